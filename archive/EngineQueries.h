#pragma once
// The engine's own work on a data file as the archive utility asks it: its
// checks, reindexing, compaction, the copy of a whole database through its
// online backup, a trial write, other files attached, and the settings of a
// connection for reading a damaged file or writing many rows.

#include "core/data/Database.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <set>

namespace brivna {

// What went wrong in the engine: its error code and its description.
struct EngineError {
    int code = 0;
    QString description;
    int systemError = 0;  // the system's error number behind it (errno), 0 for none
};

// Has the engine call `tick` every few thousand steps of its work on the
// connection (a long check, a rebuild), for a window to show that the work
// goes on. `tick` must outlive the connection; an empty one calls nothing.
void ReportEngineProgress(Database& db, const std::function<void()>& tick);

// The problems the engine's check finds; empty for a sound file. `quick`
// leaves out the comparison of the indexes with their tables. A file that
// cannot be read at all gives its error as the one problem.
QStringList CheckDatabase(Database& db, bool quick);
// Whether the page is one of a table's or an index's tree, as the engine's
// page statistics walk it (only that tree, past pages it cannot read).
bool TreeHoldsPage(Database& db, const QString& tree, qint64 page);
// The tables whose trees (their own or an index's) hold any of `pages`, as
// far as the engine's page statistics can walk them.
std::set<QString> TablesHoldingPages(Database& db, const std::set<quint32>& pages);
// Lets the engine roll back the journal beside the file at `path` (it does
// so on its first read, before it looks at the file's header).
void RollBackJournal(const QString& path);
// Rebuilds every index from its table.
bool Reindex(Database& db);
// Writes a compact copy of the database into a new (or empty) file.
bool VacuumInto(Database& db, const QString& path, EngineError* error);

// Begins a write (a table made) and rolls it back, the file's bytes left as
// they were: false, with the engine's error, when the engine refuses to
// write the file (a file format it may only read, a read-only file).
bool TryWrite(Database& db, QString* error);
// Sets a connection to a file of the program's own, which takes the place of
// another only once it is whole and synced, to write many rows at once: its
// changes keep no journal on disk and are not synced as they go.
void LoadInBulk(Database& db);
// Has the engine check each cell of a page before it reads it, so that a
// damaged page gives an error, not garbled rows.
bool CheckCellsOnRead(Database& db);
// The engine checks a page's cells only when it loads the page: one it
// refused stays loaded in the connection's cache, and a later read takes
// its cells unchecked (a cell pointer of zero reads as a row made of the
// page's header). After a read that met damage, the pages go from the
// cache, so that the next read checks them again.
void ForgetLoadedPages(Database& db);
// Gives each file the connection has open (`schemas`) a small page cache:
// reading indexes in their order needs no more than the pages on the way
// down each, where the engine's usual cache on every thread of a job would
// take tens of megabytes for nothing.
bool CacheForReadingInOrder(Database& db, const QStringList& schemas);
// Opens another database file on the connection under a schema name, and closes it.
bool AttachDatabase(Database& db, const QString& path, const QString& schema);
bool DetachDatabase(Database& db, const QString& schema);

}  // namespace brivna
