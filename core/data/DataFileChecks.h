#pragma once
// Checks of the data file that the start makes before it works on it, each
// with its own message there: whether the file can be read and changed, and
// whether an opened file holds every table and column the program reads.

#include <QString>
#include <QStringList>

namespace brivna {

class Database;

enum class DataFileAccess {
    Ready,           // the file can be read and changed
    Missing,         // no file of that name
    Unreadable,      // the user may not read it
    ReadOnly,        // the user may read it but not change it
    FolderReadOnly,  // the folder takes no new file: no change could be written
};

// The archive program installed beside the data file (Devededu), which
// archives, restores and repairs it: its full path, for the messages that
// send the user there.
QString ArchiveProgramPath();

// What stands between the program and the file at path. Each change to the
// file writes a journal beside it, so its folder must take new files too.
DataFileAccess CheckDataFileAccess(const QString& path);

// The tables and columns the program reads that the opened file lacks, as
// "table" or "table.column"; empty for a whole file. Only reads the file.
// What the start's upgrade adds (the date patterns, the kept totals) is not
// asked for.
QStringList MissingTablesAndColumns(Database& db);

// Whether the file's schema-version rows, where they read, are not one row
// of the version this program writes holding an access verifier: none,
// several, another version, or another table's record there, damage a
// repair mends. Only reads the file.
bool VersionRowsAmiss(Database& db);

// Whether the file declares an object of a name the upgrade makes anew that
// the upgrade cannot make anew (see UpgradeRenews): damage a repair mends,
// not an older definition. Only reads the file.
bool RenewedObjectsAmiss(Database& db);

}  // namespace brivna
