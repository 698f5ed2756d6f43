#pragma once
// Every statement of the archive utility: the engine's checks, reindexing,
// compaction, the copy of a whole database through the engine's online
// backup, and the recovery of a damaged file table by table.

#include "core/data/Database.h"
#include "core/data/SchemaUpgrade.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

namespace brivna {

// What went wrong in the engine: its error code and its description.
struct EngineError {
    int code = 0;
    QString description;
    int systemError = 0;  // the system's error number behind it (errno), 0 for none
};

// The problems the engine's check finds; empty for a sound file. `quick`
// leaves out the comparison of the indexes with their tables. A file that
// cannot be read at all gives its error as the one problem.
QStringList CheckDatabase(Database& db, bool quick);
// Rebuilds every index from its table.
bool Reindex(Database& db);
// Writes a compact copy of the database into a new (or empty) file.
bool VacuumInto(Database& db, const QString& path, EngineError* error);
// Copies the whole database, page by page, into a new (or empty) file.
bool BackupInto(Database& source, const QString& path, EngineError* error);

// One row of the schema-version table: its version number and the data
// file's access verifier.
struct VersionRow {
    QVariant version;
    QString verifier;
};
// Every row of the schema-version table; none when it cannot be read.
std::optional<std::vector<VersionRow>> ReadVersionRows(Database& db);

// ---- Recovery ---------------------------------------------------------------

// The tables, indexes, views and triggers of a file as it declares them
// (the engine's own objects left out), in the order they were made.
bool ReadSchema(Database& db, std::vector<SchemaObject>* objects);
// Makes an object in a file from its declaration.
bool MakeObject(Database& db, const SchemaObject& object);

// What could be read of one table.
struct TableRecovery {
    QString table;
    qint64 rows = 0;
    bool whole = false;  // every row was read
};
// Copies every row of a table that can be read from `source` into the same
// table of `target`: first from the start up to a damaged page, then from
// the end back to it, so rows on both sides of the damage are kept.
TableRecovery CopyReadableRows(Database& source, Database& target, const QString& table);
// Carries the id counters over, so that no id of a lost row is given again.
bool CopyIdCounters(Database& source, Database& target);

}  // namespace brivna
