#pragma once
// The statements of the settings row (table setup): read into a SetupRecord,
// the first row of a new file, the notepad's save and the program password's.

#include "core/data/Database.h"
#include "core/state/SharedState.h"

namespace brivna {

enum class SetupRowRead { Read, Empty, Failed };

// Reads the first settings row into `setup` (a colour that is null keeps the
// value `setup` had); says whether a row was read, the table was empty, or
// the read failed.
SetupRowRead ReadSetupRow(Database& db, SetupRecord& setup);
// Adds the row of a new file: the default colours, the reminder's auto-start on.
bool InsertDefaultSetupRow(Database& db);
// The notepad's text into the settings row; false when it was not stored
// (the statement failed, or there is no row to hold it).
bool SaveNotepad(Database& db, const QString& text);
// The program password's stored form (MakeStoredPassword) into the settings row.
bool SaveProgramPassword(Database& db, const QString& stored);
// The online account: the user id and what the row keeps of its password
// ("" when the password is kept in the desktop's secret store).
bool SaveOnlineAccount(Database& db, const QString& userId, const QString& rowPassword);
// Only the password column of the online account.
bool SaveOnlinePasswordColumn(Database& db, const QString& rowPassword);

}  // namespace brivna
