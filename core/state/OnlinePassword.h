#pragma once
// Where the help desk's password is kept. It has to be sent to the help desk
// as typed, so it cannot be hashed: it lives in the desktop's secret store
// when one answers, otherwise in the settings row of the data file (which is
// private to the user). A password found in the row moves into the store as
// soon as the store takes it. The password is never logged or shown.

#include "core/data/Database.h"

#include <QString>

#include <functional>
#include <optional>

namespace brivna {

enum class PasswordPlace { SecretStore, SettingsRow };

struct OnlinePassword {
    QString text;
    PasswordPlace place = PasswordPlace::SettingsRow;
};

// The entry of the secret store that holds the password.
inline const QString OnlinePasswordKey = QStringLiteral("helpdesk-password");

// The password wherever it is kept, given what the settings row holds of it:
// a password in the row is taken from there and moved into the store when
// the store takes it (the row is emptied only after that); an empty row
// leaves the store to answer. Without an answering store the row's text is
// the password. With `mayMove`, the move is made only when it allows it,
// asked once the store has answered (the start's check of every page).
OnlinePassword TakeOnlinePassword(Database& db, const QString& rowPassword, const std::function<bool()>& mayMove = {});

// Keeps a new online account: the password into the store when it takes it
// (the row's column emptied), else into the row. Nothing when the row could
// not be written; the account, and what the store held, stay as they were.
std::optional<PasswordPlace> SaveOnlineAccountWithPassword(Database& db, const QString& userId,
                                                           const QString& password);

}  // namespace brivna
