#pragma once
// What the settings windows read from and write to the settings row. Each
// save is one statement with bound values; it reports whether the row took
// the values (false when the statement failed or there is no row).

#include "core/data/Database.h"
#include "core/state/SharedState.h"

#include <QString>

#include <optional>

namespace brivna {

// The user's own data and the stored program password (its salted hash; empty for none).
struct UserSettingsRow {
    QString imie, nazwisko, miasto, ulica;
    QString lk, bank, konto;
    QString haslo;
    bool operator==(const UserSettingsRow&) const = default;
};

// The row's values; nothing when there is no row or it cannot be read.
std::optional<UserSettingsRow> QueryUserSettings(Database& db);
bool SaveUserSettings(Database& db, const UserSettingsRow& row);

// The nine colour texts of the row.
bool SaveColourProfile(Database& db, const ColourProfile& colours);

// Whether the program, or its reminder mode, starts when the user logs in.
bool SaveAutoStartFlags(Database& db, bool program, bool reminder);

}  // namespace brivna
