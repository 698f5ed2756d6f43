#include "core/state/OnlinePassword.h"

#include "core/platform/SecretStore.h"
#include "core/state/SetupQueries.h"

namespace brivna {

OnlinePassword TakeOnlinePassword(Database& db, const QString& rowPassword, const std::function<bool()>& mayMove)
{
    SecretStore& store = Secrets();
    if (!rowPassword.isEmpty()) {
        // A row that still holds the password empties only once the store keeps it.
        const bool moving = !mayMove || (store.read(OnlinePasswordKey) && mayMove());
        if (moving && store.write(OnlinePasswordKey, rowPassword) && SaveOnlinePasswordColumn(db, QString()))
            return {rowPassword, PasswordPlace::SecretStore};
        return {rowPassword, PasswordPlace::SettingsRow};
    }
    if (const std::optional<QString> kept = store.read(OnlinePasswordKey))
        return {*kept, PasswordPlace::SecretStore};
    return {QString(), PasswordPlace::SettingsRow};
}

std::optional<PasswordPlace> SaveOnlineAccountWithPassword(Database& db, const QString& userId, const QString& password)
{
    SecretStore& store = Secrets();
    // The store first, and back to what it held should the row then fail:
    // the old account stays whole.
    const std::optional<QString> before = store.read(OnlinePasswordKey);
    if (before && store.write(OnlinePasswordKey, password)) {
        if (SaveOnlineAccount(db, userId, QString()))
            return PasswordPlace::SecretStore;
        store.write(OnlinePasswordKey, *before);
        return std::nullopt;
    }
    if (!SaveOnlineAccount(db, userId, password))
        return std::nullopt;
    return PasswordPlace::SettingsRow;
}

}  // namespace brivna
