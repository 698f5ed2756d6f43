#include "archive/EngineQueries.h"

#include "archive/QueryHelpers.h"

#include <sqlite3.h>

#include <algorithm>

namespace brivna {

namespace {

EngineError engineError(sqlite3* db, int code)
{
    return {code, QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(code)), db ? sqlite3_system_errno(db) : 0};
}

// The engine's steps between two calls of a progress handler: well under a
// thousandth of a second of its work, and a call costs next to nothing.
constexpr int StepsPerTick = 1000;

int callTick(void* tick)
{
    (*static_cast<const std::function<void()>*>(tick))();
    return 0;  // the work goes on
}

}  // namespace

void ReportEngineProgress(Database& db, const std::function<void()>& tick)
{
    if (tick)
        sqlite3_progress_handler(db.handle(), StepsPerTick, callTick,
                                 const_cast<void*>(static_cast<const void*>(&tick)));
}

QStringList CheckDatabase(Database& db, bool quick)
{
    QStringList problems;
    Recordset rs = db.query(quick ? "PRAGMA quick_check" : "PRAGMA integrity_check");
    for (; !rs.isEof(); rs.moveNext()) {
        const QString line = rs.value(0).toString();
        if (line != QLatin1String("ok"))
            problems << line;
    }
    // A check that stops at a page it cannot read says so in the engine's words.
    if (!rs.ok())
        problems << QString::fromUtf8(sqlite3_errmsg(db.handle()));
    return problems;
}

bool TreeHoldsPage(Database& db, const QString& tree, qint64 page)
{
    return !db.scalar({"SELECT 1 FROM dbstat WHERE name = ? AND pageno = ?", {tree, page}}).isNull();
}

std::set<QString> TablesHoldingPages(Database& db, const std::set<quint32>& pages)
{
    std::set<QString> tables;
    Recordset rs = db.query("SELECT s.tbl_name, d.pageno FROM dbstat AS d JOIN sqlite_schema AS s ON s.name = d.name");
    for (; !rs.isEof(); rs.moveNext()) {
        if (pages.contains(quint32(rs.value(1).toLongLong())))
            tables.insert(rs.value(0).toString());
    }
    return tables;
}

void RollBackJournal(const QString& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
        sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

bool Reindex(Database& db) { return db.execute("REINDEX"); }

bool VacuumInto(Database& db, const QString& path, EngineError* error)
{
    if (db.execute({"VACUUM INTO ?", {path}}))
        return true;
    *error = engineError(db.handle(), sqlite3_extended_errcode(db.handle()));
    return false;
}

bool TryWrite(Database& db, QString* error)
{
    Transaction write(db);
    if (!write.active() || !db.execute("CREATE TABLE brivna_write_check (x)")) {
        *error = db.lastError();
        return false;
    }
    return true;  // the transaction rolls back as it goes
}

void LoadInBulk(Database& db)
{
    db.execute("PRAGMA journal_mode=MEMORY");
    db.execute("PRAGMA synchronous=OFF");
    // Helper threads for the sorts that make the indexes and count the
    // totals. The sorter's share of memory follows the page cache: with the
    // engine's own small cache a sort of a million keys is cut into many
    // parts the helper threads sort side by side, where a large cache would
    // leave one thread sorting most of it alone. The parts go to temporary
    // files, which the engine removes as it goes: kept in memory, they are
    // sorted one after another.
    db.execute("PRAGMA threads=4");
    db.execute("PRAGMA temp_store=FILE");
}

bool CheckCellsOnRead(Database& db) { return db.execute("PRAGMA cell_size_check=ON"); }

void ForgetLoadedPages(Database& db) { sqlite3_db_release_memory(db.handle()); }

bool CacheForReadingInOrder(Database& db, const QStringList& schemas)
{
    constexpr int CacheKilobytes = 256;
    return std::all_of(schemas.begin(), schemas.end(), [&](const QString& schema) {
        return db.execute(QStringLiteral("PRAGMA %1.cache_size=%2").arg(quoted(schema)).arg(-CacheKilobytes));
    });
}

bool AttachDatabase(Database& db, const QString& path, const QString& schema)
{
    return db.execute({QStringLiteral("ATTACH DATABASE ? AS %1").arg(quoted(schema)), {path}});
}

bool DetachDatabase(Database& db, const QString& schema)
{
    return db.execute(QStringLiteral("DETACH DATABASE %1").arg(quoted(schema)));
}

}  // namespace brivna
