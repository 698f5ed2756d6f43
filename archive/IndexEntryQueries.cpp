/*
 * Spills index entries to a temporary SQLite database and streams them back sorted. The first
 * batch that is not empty makes the file through open(), each batch is one transaction, and the
 * first read builds the index that gives the order. Adding and reading take the same mutex, so
 * batches from several threads go in one after another. A failure to open or add is remembered in
 * failed_, and from then on both add() and forEach() answer false.
 */
#include "archive/IndexEntryQueries.h"

#include "core/data/Database.h"
#include "core/platform/TemporaryNames.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

namespace brivna {

IndexEntryStore::IndexEntryStore(QString path) : beside_(std::move(path)) {}

// The connection goes before its file.
IndexEntryStore::~IndexEntryStore()
{
    db_.reset();
    file_.reset();
}

// Nothing of it needs to outlive the run: no journal, no syncing, and sorts
// spill to files rather than growing in memory.
bool IndexEntryStore::open()
{
    // The outcome of the first call stands: a store that could not be opened is not tried again.
    if (db_ || failed_)
        return !failed_;
    const QFileInfo place(beside_);
    const QString stoodFor = FileOfTemporaryName(place.fileName());
    file_ = std::make_unique<QTemporaryFile>(
        QDir(place.absolutePath()).filePath(TemporaryNameTemplate(stoodFor.isEmpty() ? place.fileName() : stoodFor)));
    db_ = file_->open() ? Database::create(file_->fileName()) : nullptr;
    // A negative cache_size counts KiB, so the page cache stays near 4 MiB. The ids rise as rows
    // are inserted, which is what later keeps entries of one row and index in the order added.
    failed_ = !db_
              || !db_->executeScript(QStringLiteral(
                  "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA temp_store=FILE; PRAGMA cache_size=-4096;"
                  "CREATE TABLE entry (id INTEGER PRIMARY KEY, tab INTEGER, row INTEGER, idx INTEGER, record BLOB);"));
    return !failed_;
}

bool IndexEntryStore::add(int table, int index, const std::vector<Entry>& entries)
{
    const std::lock_guard lock(mutex_);
    if (entries.empty())
        return !failed_;
    if (!open())
        return false;
    Transaction transaction(*db_);
    const QByteArray sql = QByteArrayLiteral("INSERT INTO entry (tab, row, idx, record) VALUES (?, ?, ?, ?)");
    sqlite3_stmt* prepared = nullptr;
    sqlite3_prepare_v2(db_->handle(), sql.constData(), int(sql.size()), &prepared, nullptr);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> insert(prepared, sqlite3_finalize);
    bool done = insert != nullptr;
    for (size_t i = 0; done && i < entries.size(); ++i) {
        sqlite3_bind_int(insert.get(), 1, table);
        sqlite3_bind_int64(insert.get(), 2, entries[i].rowid);
        sqlite3_bind_int(insert.get(), 3, index);
        // SQLITE_STATIC makes SQLite read the bytes where they lie, so the record must stay
        // unchanged until the step below has run.
        sqlite3_bind_blob(insert.get(), 4, entries[i].record.constData(), int(entries[i].record.size()), SQLITE_STATIC);
        done = sqlite3_step(insert.get()) == SQLITE_DONE;
        // Without the reset the statement could not be bound and run for the next entry.
        sqlite3_reset(insert.get());
    }
    // The commit is not tried when an insert failed.
    failed_ = !done || !transaction.commit();
    return !failed_;
}

// The mutex is held while `visit` runs, so a visitor that calls add() or forEach() of the same
// store would lock up.
bool IndexEntryStore::forEach(int table, RowidRange rowids, const Visit& visit)
{
    const std::lock_guard lock(mutex_);
    if (failed_)
        return false;
    if (!db_)
        return true;  // nothing was added
    // Made once every walk has added its entries: one sort, where an index
    // kept up entry by entry would be written all over.
    if (!ordered_)
        ordered_ = db_->execute("CREATE INDEX entry_order ON entry (tab, row, idx, id, record)");
    // The order asked for is that of entry_order, which also carries the record, so the rows can
    // stream from that index without a sort. If the index could not be made, the query still sorts
    // for itself. BETWEEN takes in both ends.
    const QByteArray sql = QByteArrayLiteral(
        "SELECT row, idx, record FROM entry WHERE tab = ? AND row BETWEEN ? AND ? ORDER BY tab, row, idx, id");
    sqlite3_stmt* prepared = nullptr;
    sqlite3_prepare_v2(db_->handle(), sql.constData(), int(sql.size()), &prepared, nullptr);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> select(prepared, sqlite3_finalize);
    if (!select)
        return false;
    sqlite3_bind_int(select.get(), 1, table);
    sqlite3_bind_int64(select.get(), 2, rowids.first);
    sqlite3_bind_int64(select.get(), 3, rowids.last);
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(select.get())) == SQLITE_ROW) {
        const auto* record = static_cast<const char*>(sqlite3_column_blob(select.get(), 2));
        // The view points into memory of the statement that the next step may overwrite, so a
        // visitor must copy what it keeps.
        visit(sqlite3_column_int64(select.get(), 0), sqlite3_column_int(select.get(), 1),
              QByteArrayView(record, sqlite3_column_bytes(select.get(), 2)));
    }
    // A read that breaks off part way gives false, though the entries before the break have been
    // visited.
    return step == SQLITE_DONE;
}

}  // namespace brivna
