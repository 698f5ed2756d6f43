/*
 * Runs the SQL with which data files are checked, copied, compared and repaired. ReadTableShapes
 * describes a file's tables, and the copying and comparing functions build their statements from
 * those shapes, with names quoted and values bound. Rows go into a new file through RowWriter,
 * which sets empty amounts to 0 and remembers refused and unchecked rows; its
 * refuseRowsBreakingRules has to run after the inserts to mend or remove what breaks the rules.
 * Further functions compare tables with their indexes, recount the kept totals and find references
 * that lead nowhere. Where a result is optional, nothing means the reading failed and an empty
 * result means there was nothing to find.
 */
#include "archive/ArchiveQueries.h"

#include "archive/AmountQueries.h"
#include "core/data/AccountTotals.h"
#include "core/data/Formats.h"
#include "core/data/ShippedRows.h"

#include <QFile>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace brivna {

namespace {

// A name read from the file, quoted as an identifier: it never becomes part
// of a statement as anything but a name.
QString quoted(const QString& name)
{
    // A quote inside the name is doubled, so a"b becomes "a""b" and cannot end the identifier
    // early.
    QString doubled = name;
    doubled.replace(u'"', QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

qint64 firstNumber(const Recordset& row) { return row.integer(0); }
CategoryKey categoryKey(const Recordset& row) { return {int(row.integer(0)), row.string(1)}; }
// The numbers in the first column of a query's rows; none when it fails
// at once or part-way.
std::vector<qint64> readNumbers(Recordset rs) { return ReadRows(std::move(rs), firstNumber); }
// The same as far as they read, where a part of a damaged file tells what it can.
std::vector<qint64> readNumbersAsFarAsTheyRead(Recordset rs)
{
    std::vector<qint64> numbers;
    for (; !rs.isEof(); rs.moveNext())
        numbers.push_back(rs.integer(0));
    return numbers;
}
// Every row of a query made by `read`, gathered into a set or a map (of
// pairs); nothing when the query fails at once or part-way.
template <typename Container, typename Read>
std::optional<Container> tryReadInto(Recordset rs, Read read)
{
    // The rows are gathered whole first, so a query that breaks off part-way gives nothing rather
    // than a container that looks complete.
    const auto rows = TryReadRows(std::move(rs), read);
    return rows ? std::optional<Container>(Container(rows->begin(), rows->end())) : std::nullopt;
}

// A column of a table that names an account, a category or a counterparty,
// with the column of its date where the table has one.
struct NamingColumn {
    const char* table;
    const char* column;
    const char* day = nullptr;
};

// The SELECTs of the naming columns whose tables and columns the file
// holds, joined into one statement with UNION ALL: each gives every `name`
// once (with `kind` where a category's kind is wanted) and its first `day`,
// null for a table without dates. Grouped table by table, they read the
// index that leads with the column in its order, where one sort of every
// row of all the tables together would take most of the time.
// Nothing when the file holds none of them.
QString namingSelects(Database& db, const std::vector<NamingColumn>& columns, bool withKind)
{
    QStringList selects;
    for (const NamingColumn& naming : columns) {
        const QString table = QLatin1String(naming.table);
        const QStringList held = db.columnNames(table);
        QStringList needed{QLatin1String(naming.column)};
        if (naming.day)
            needed << QLatin1String(naming.day);
        if (withKind)
            needed << QStringLiteral("rodzaj");
        // A file of another schema, or a damaged one, may lack a table or a column; a statement
        // naming it would fail for all the tables, so that part alone is left out.
        if (!std::all_of(needed.begin(), needed.end(), [&](const QString& c) { return held.contains(c); }))
            continue;
        // For the entries' account this gives SELECT konto AS name, MIN(data) AS day FROM
        // transakcje GROUP BY konto. With kinds, rodzaj is selected too and leads the grouping, as
        // a code means nothing without its kind.
        selects << QStringLiteral("SELECT %1 AS name, %2 AS day%3 FROM %4 GROUP BY %5%1")
                       .arg(QLatin1String(naming.column),
                            naming.day ? QStringLiteral("MIN(%1)").arg(QLatin1String(naming.day))
                                       : QStringLiteral("NULL"),
                            withKind ? QStringLiteral(", rodzaj AS kind") : QString(), table,
                            withKind ? QStringLiteral("rodzaj, ") : QString());
    }
    return selects.join(QStringLiteral(" UNION ALL "));
}

// A transfer names two accounts and so stands here twice, once for each column. Templates have no
// date, and their accounts come with a null day.
const std::vector<NamingColumn> AccountNaming{{"transakcje", "konto", "data"},
                                              {"zaplanowane", "konto", "data"},
                                              {"wewnetrzne", "zkonta", "data"},
                                              {"wewnetrzne", "nakonto", "data"},
                                              {"zaplanowanewewnetrzne", "zkonta", "data"},
                                              {"zaplanowanewewnetrzne", "nakonto", "data"},
                                              {"szablony", "konto"},
                                              {"szablonywewnetrzne", "zkonta"},
                                              {"szablonywewnetrzne", "nakonto"}};
const std::vector<NamingColumn> CounterpartyNaming{
    {"transakcje", "kontrahent"}, {"zaplanowane", "kontrahent"}, {"szablony", "kontrahent"}};

// With a connection, the message and the system's error come from its last failure, so it must be
// asked before another call on that connection. Without one only the engine's general words for
// the code are given.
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

// The engine is handed the address of `tick`, not a copy: the function must live as long as
// statements run on this connection with the handler set. An empty `tick` changes nothing, so a
// handler set before stays.
void ReportEngineProgress(Database& db, const std::function<void()>& tick)
{
    if (tick)
        sqlite3_progress_handler(db.handle(), StepsPerTick, callTick,
                                 const_cast<void*>(static_cast<const void*>(&tick)));
}

// Gives one line for each problem and an empty list for a file without any. Both forms of the
// check answer with the single row ok in that case, which is why that word is dropped.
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

// The dbstat table has a row for each page of a table or index, so one row found for this name and
// page answers the question.
bool TreeHoldsPage(Database& db, const QString& tree, qint64 page)
{
    return !db.scalar({"SELECT 1 FROM dbstat WHERE name = ? AND pageno = ?", {tree, page}}).isNull();
}

// Opening a file reads nothing of it yet. The first statement that reads, here the one for the
// schema's version, makes the engine find a journal left by a broken-off write and roll it back,
// which needs the file open for writing. Without the flag to create, a missing file is not made.
// No failure is reported.
void RollBackJournal(const QString& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
        sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    // Closed even when the open failed, since the engine can hand out a connection then too;
    // closing a null one does nothing.
    sqlite3_close(db);
}

bool Reindex(Database& db) { return db.execute("REINDEX"); }

// The path is bound as a value, so a quote in it needs no care. `error` is written only on
// failure.
bool VacuumInto(Database& db, const QString& path, EngineError* error)
{
    if (db.execute({"VACUUM INTO ?", {path}}))
        return true;
    *error = engineError(db.handle(), sqlite3_extended_errcode(db.handle()));
    return false;
}

bool BackupInto(Database& source, const QString& path, EngineError* error)
{
    QString openError;
    std::unique_ptr<Database> target = Database::create(path, &openError);
    if (!target) {
        *error = {SQLITE_CANTOPEN, openError};
        return false;
    }
    // The engine records what goes wrong in starting a backup on the target's connection, so the
    // error is read from there and not from the source.
    sqlite3_backup* backup = sqlite3_backup_init(target->handle(), "main", source.handle(), "main");
    if (!backup) {
        *error = engineError(target->handle(), sqlite3_extended_errcode(target->handle()));
        return false;
    }
    // With -1 every page is copied in this one step, so any result but SQLITE_DONE is a failure, a
    // locked file included. The finish has to follow in either case, as it frees the backup.
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE || finished != SQLITE_OK) {
        // The step's own result tells what failed; the target's connection
        // holds the system's error behind it.
        *error = engineError(nullptr, stepped != SQLITE_DONE ? stepped : finished);
        error->systemError = sqlite3_system_errno(target->handle());
        return false;
    }
    return true;
}

// Opening a file for writing does not prove that it can be written. Making a table does, as the
// engine has to take the write lock for it. The transaction is never committed, so the file is
// left without that table.
bool TryWrite(Database& db, QString* error)
{
    Transaction write(db);
    if (!write.active() || !db.execute("CREATE TABLE brivna_write_check (x)")) {
        *error = db.lastError();
        return false;
    }
    return true;  // the transaction rolls back as it goes
}

// Gathers the amounts the program cannot count: one cheap pass over each table, and a closer
// reading, column by column, only of the tables where that pass found some. Any query that fails
// makes the whole answer nothing, so a count is never given for part of the file.
std::optional<UncountedAmounts> ReadUncountedAmounts(Database& db, int shown)
{
    struct AmountTable {
        const char* table;
        QStringList columns;
        // The amount (column %1), the account's name, a transfer's
        // to-account, the date and the description of the rows of `t`.
        const char* rows;
    };
    static const AmountTable tables[] = {
        {"konta",
         {QStringLiteral("bowinien"), QStringLiteral("boma")},
         "SELECT t.%1, t.nazwa, NULL, NULL, NULL FROM konta t"},
        {"transakcje",
         {QStringLiteral("przychod"), QStringLiteral("wydatek")},
         "SELECT t.%1, k.nazwa, NULL, t.data, t.opis FROM transakcje t LEFT JOIN konta k ON k.id = t.konto"},
        {"zaplanowane",
         {QStringLiteral("przychod"), QStringLiteral("wydatek")},
         "SELECT t.%1, k.nazwa, NULL, t.data, t.opis FROM zaplanowane t LEFT JOIN konta k ON k.id = t.konto"},
        {"wewnetrzne",
         {QStringLiteral("kwota")},
         "SELECT t.%1, z.nazwa, n.nazwa, t.data, t.opis FROM wewnetrzne t "
         "LEFT JOIN konta z ON z.id = t.zkonta LEFT JOIN konta n ON n.id = t.nakonto"},
        {"zaplanowanewewnetrzne",
         {QStringLiteral("kwota")},
         "SELECT t.%1, z.nazwa, n.nazwa, t.data, t.opis FROM zaplanowanewewnetrzne t "
         "LEFT JOIN konta z ON z.id = t.zkonta LEFT JOIN konta n ON n.id = t.nakonto"},
    };
    // Names of ours; the bound is ?1.
    const auto uncounted = [](const QString& column) {
        return QStringLiteral("(typeof(t.%1) NOT IN ('integer', 'real') OR t.%1 < 0 OR t.%1 > ?1)").arg(column);
    };
    UncountedAmounts found;
    double together = 0;
    for (const auto& [table, columns, rows] : tables) {
        // One pass over the table: whether any amount is uncounted, and their
        // sum. An amount is counted where it lies between 0 and the bound,
        // which no text, bytes or nothing does (the cheap form of the
        // condition above, for a million rows).
        QStringList counted, sums;
        for (const QString& column : columns) {
            counted << QStringLiteral("total(t.%1 BETWEEN 0 AND ?1)").arg(column);
            sums << QStringLiteral("total(t.%1)").arg(column);
        }
        // The first number is how many amounts there should be less how many are counted. With 3
        // entries of two columns and one income of -5, that is 3 * 2 - 5 = 1. An empty amount
        // satisfies no BETWEEN, and total passes over it, so it shows up as missing. On an empty
        // table total gives 0 and not null.
        Recordset rs = db.query({QStringLiteral("SELECT COUNT(*) * %2 - (%3), %4 FROM %1 t")
                                     .arg(QLatin1String(table))
                                     .arg(columns.size())
                                     .arg(counted.join(QStringLiteral(" + ")), sums.join(QStringLiteral(" + "))),
                                 {LargestCountedAmount}});
        if (!rs.ok() || rs.isEof())
            return std::nullopt;
        const bool any = rs.value(0).toDouble() != 0;
        together += rs.value(1).toDouble();
        rs.close();
        for (const QString& column : any ? columns : QStringList()) {
            const QString condition = QStringLiteral(" WHERE ") + uncounted(column);
            const QVariant count =
                db.scalar({QStringLiteral("SELECT COUNT(*) FROM %1 t").arg(QLatin1String(table)) + condition,
                           {LargestCountedAmount}});
            // How many more may be shown. Once the limit is reached this is 0 and no further rows
            // are read, but the counting goes on.
            const qint64 left = qint64(shown) - qint64(found.shown.size());
            const std::optional<std::vector<UncountedAmount>> first = TryReadRows(
                db.query({QString::fromLatin1(rows).arg(column) + condition + QStringLiteral(" ORDER BY t.id LIMIT ?2"),
                          {LargestCountedAmount, std::max<qint64>(left, 0)}}),
                [&](const Recordset& r) {
                return UncountedAmount{QLatin1String(table),
                                       column,
                                       r.value(0),
                                       r.value(1).toString(),
                                       r.value(2).toString(),
                                       r.value(3).toString(),
                                       r.value(4).toString()};
                });
            if (!count.isValid() || !first)
                return std::nullopt;
            found.count += count.toLongLong();
            found.shown.insert(found.shown.end(), first->begin(), first->end());
        }
    }
    // Asked only where each amount can be counted alone: a single damaged one would make the sum
    // meaningless.
    found.tooMuchTogether = found.count == 0 && together > LargestCountedAmount;
    return found;
}

// Every statement gives the same ten columns in the same order, with NULL for what the table
// lacks, so that one piece of code can take up the rows of any table. The names are joined with
// LEFT JOIN: a row whose account or category is missing still comes, with an empty name. A table
// without a statement gives no rows.
std::vector<ShownRow> ReadShownRows(Database& db, const QString& table, const std::vector<qint64>& rowids)
{
    // Date, income, expense, amount, account, to-account, category,
    // counterparty, name, description of the row of `t` with rowid ?1.
    static const std::map<QString, const char*> statements = {
        {QStringLiteral("transakcje"),
         "SELECT t.data, t.przychod, t.wydatek, NULL, k.nazwa, NULL, c.nazwa, kh.skrocona, NULL, t.opis "
         "FROM transakcje t LEFT JOIN konta k ON k.id = t.konto "
         "LEFT JOIN kategorie c ON c.rodzaj = t.rodzaj AND c.identyfikator = t.kategoria "
         "LEFT JOIN kontrahent kh ON kh.id = t.kontrahent WHERE t.rowid = ?1"},
        {QStringLiteral("zaplanowane"),
         "SELECT t.data, t.przychod, t.wydatek, NULL, k.nazwa, NULL, c.nazwa, kh.skrocona, NULL, t.opis "
         "FROM zaplanowane t LEFT JOIN konta k ON k.id = t.konto "
         "LEFT JOIN kategorie c ON c.rodzaj = t.rodzaj AND c.identyfikator = t.kategoria "
         "LEFT JOIN kontrahent kh ON kh.id = t.kontrahent WHERE t.rowid = ?1"},
        {QStringLiteral("wewnetrzne"),
         "SELECT t.data, NULL, NULL, t.kwota, z.nazwa, n.nazwa, NULL, NULL, NULL, t.opis FROM wewnetrzne t "
         "LEFT JOIN konta z ON z.id = t.zkonta LEFT JOIN konta n ON n.id = t.nakonto WHERE t.rowid = ?1"},
        {QStringLiteral("zaplanowanewewnetrzne"),
         "SELECT t.data, NULL, NULL, t.kwota, z.nazwa, n.nazwa, NULL, NULL, NULL, t.opis "
         "FROM zaplanowanewewnetrzne t "
         "LEFT JOIN konta z ON z.id = t.zkonta LEFT JOIN konta n ON n.id = t.nakonto WHERE t.rowid = ?1"},
        {QStringLiteral("konta"),
         "SELECT datautworzenia, NULL, NULL, NULL, NULL, NULL, NULL, NULL, nazwa, opis FROM konta WHERE rowid = ?1"},
        {QStringLiteral("kategorie"),
         "SELECT NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, nazwa, opis FROM kategorie WHERE rowid = ?1"},
        {QStringLiteral("kontrahent"),
         "SELECT NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, skrocona, nazwa FROM kontrahent WHERE rowid = ?1"},
        {QStringLiteral("szablony"),
         "SELECT NULL, NULL, NULL, NULL, k.nazwa, NULL, c.nazwa, kh.skrocona, t.nazwa, t.opis "
         "FROM szablony t LEFT JOIN konta k ON k.id = t.konto "
         "LEFT JOIN kategorie c ON c.rodzaj = t.rodzaj AND c.identyfikator = t.kategoria "
         "LEFT JOIN kontrahent kh ON kh.id = t.kontrahent WHERE t.rowid = ?1"},
        {QStringLiteral("szablonywewnetrzne"),
         "SELECT NULL, NULL, NULL, NULL, z.nazwa, n.nazwa, NULL, NULL, t.nazwa, t.opis FROM szablonywewnetrzne t "
         "LEFT JOIN konta z ON z.id = t.zkonta LEFT JOIN konta n ON n.id = t.nakonto WHERE t.rowid = ?1"},
    };
    std::vector<ShownRow> rows;
    const auto statement = statements.find(table);
    if (statement == statements.end())
        return rows;
    for (const qint64 rowid : rowids) {
        Recordset rs = db.query({statement->second, {rowid}});
        // A row that is gone or cannot be read is passed over, so the result can be shorter than
        // `rowids`; each row carries its own rowid to be matched by.
        if (!rs.ok() || rs.isEof())
            continue;
        rows.push_back({rowid, rs.value(0).toString(), rs.value(1), rs.value(2), rs.value(3), rs.value(4).toString(),
                        rs.value(5).toString(), rs.value(6).toString(), rs.value(7).toString(), rs.value(8).toString(),
                        rs.value(9).toString()});
    }
    return rows;
}

// A name that is empty or not stored as text is left out, as if the account had none. A failed
// reading gives an empty map, which the caller cannot tell from a file without names; the two
// readers below do the same.
std::map<qint64, QString> ReadAccountNames(Database& db)
{
    const auto rows = TryReadRows(db.query("SELECT id, nazwa FROM konta WHERE typeof(nazwa)='text' AND nazwa<>''"),
                                  [](const Recordset& rs) {
        return std::pair{rs.integer(0), rs.string(1)};
    });
    return rows ? std::map<qint64, QString>(rows->begin(), rows->end()) : std::map<qint64, QString>();
}

std::map<std::pair<int, QString>, QString> ReadCategoryNames(Database& db)
{
    const auto rows = TryReadRows(db.query("SELECT rodzaj, identyfikator, nazwa FROM kategorie "
                                           "WHERE typeof(nazwa)='text' AND nazwa<>''"),
                                  [](const Recordset& rs) {
        return std::pair{std::pair{int(rs.integer(0)), rs.string(1)}, rs.string(2)};
    });
    return rows ? std::map<std::pair<int, QString>, QString>(rows->begin(), rows->end())
                : std::map<std::pair<int, QString>, QString>();
}

// The short name is taken, and the full one where the short one is empty or null: a null fails the
// comparison in the CASE and falls to the ELSE. The filter then tests the name chosen, not both.
std::map<qint64, QString> ReadCounterpartyNames(Database& db)
{
    const auto rows = TryReadRows(db.query("SELECT id, CASE WHEN skrocona<>'' THEN skrocona ELSE nazwa END AS n "
                                           "FROM kontrahent WHERE typeof(n)='text' AND n<>''"),
                                  [](const Recordset& rs) {
        return std::pair{rs.integer(0), rs.string(1)};
    });
    return rows ? std::map<qint64, QString>(rows->begin(), rows->end()) : std::map<qint64, QString>();
}

std::optional<std::vector<VersionRow>> ReadVersionRows(Database& db)
{
    return TryReadRows(db.query("SELECT wersja, dostep FROM wersjabazy"), [](const Recordset& rs) {
        return VersionRow{rs.value(0), rs.value(1).toString()};
    });
}

// No row, a second row and a failed reading all count as another version, not just a different
// number.
bool OneRowOfThisVersion(const std::optional<std::vector<VersionRow>>& rows)
{
    return rows && rows->size() == 1 && rows->front().version == QVariant(qint64(DataFileSchemaVersion));
}

// The order of the rows is the one the objects are to be made in again: an index or trigger needs
// its table first. The underscore is escaped because LIKE takes it for any character. Objects
// without a statement are the engine's own indexes, which come with their tables. On failure
// `objects` keeps what was read until then.
bool ReadSchema(Database& db, std::vector<SchemaObject>* objects)
{
    Recordset rs = db.query(
        "SELECT type, name, sql FROM sqlite_master "
        "WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid");
    for (; !rs.isEof(); rs.moveNext())
        objects->push_back(
            {rs.text(QStringLiteral("type")), rs.text(QStringLiteral("name")), rs.text(QStringLiteral("sql"))});
    return rs.ok();
}

bool MakeObject(Database& db, const SchemaObject& object) { return db.execute(object.sql); }

// Trades protection for speed: with the journal in memory and no waiting for the disk, a crash can
// leave the file unusable. It suits only a file still being built, which can be thrown away and
// made again.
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

// The setting stays on for the connection after this call; ReplaceSchemaRows turns it off again
// when it succeeds.
std::optional<std::vector<SchemaRow>> ReadSchemaRows(Database& db)
{
    // The engine reads the rows themselves even where it cannot take a statement.
    if (!db.execute("PRAGMA writable_schema=ON"))
        return std::nullopt;
    return TryReadRows(db.query("SELECT type, name, tbl_name, rootpage, sql FROM sqlite_master ORDER BY rowid"),
                       [](const Recordset& rs) {
        return SchemaRow{rs.value(0).toString(), rs.value(1).toString(), rs.value(2).toString(),
                         rs.value(3).toLongLong(), rs.value(4)};
    });
}

// The old rows are deleted and the new ones written in one transaction, so a failure leaves the
// schema as it was. The engine does not check the root pages written this way: each must be the
// page on which that table or index really starts.
bool ReplaceSchemaRows(Database& db, const std::vector<SchemaRow>& rows)
{
    if (!db.execute("PRAGMA writable_schema=ON"))
        return false;
    Transaction transaction(db);
    if (!transaction.active() || !db.execute("DELETE FROM sqlite_master"))
        return false;
    for (const SchemaRow& row : rows) {
        if (!db.execute({"INSERT INTO sqlite_master (type, name, tbl_name, rootpage, sql) VALUES (?, ?, ?, ?, ?)",
                         {row.type, row.name, row.table, row.rootPage, row.sql}}))
            return false;
    }
    return transaction.commit() && db.execute("PRAGMA writable_schema=OFF");
}

namespace {

// A database in memory holding the shipped schema, brought up to date by
// the upgrade or not; none when it cannot be made.
std::unique_ptr<Database> programSchemaDatabase(bool upgraded = true)
{
    QFile schema(QStringLiteral(":/data/schema.sql"));
    std::unique_ptr<Database> db = Database::create(QStringLiteral(":memory:"));
    // The order counts: the shipped schema must be in place before the upgrade can run on it. A
    // failure at any step gives no database, never one with half a schema.
    if (schema.open(QIODevice::ReadOnly) && db && db->executeScript(QString::fromUtf8(schema.readAll()))
        && (!upgraded || UpgradeSchema(*db)))
        return db;
    return nullptr;
}

std::vector<SchemaRow> schemaRows(bool upgraded)
{
    std::unique_ptr<Database> db = programSchemaDatabase(upgraded);
    return (db ? ReadSchemaRows(*db) : std::nullopt).value_or(std::vector<SchemaRow>{});
}

}  // namespace

// Built at the first call and kept for the program's run. A first build that fails leaves an empty
// list for good, so an empty list here means the schema could not be made.
const std::vector<SchemaRow>& ProgramSchemaRows()
{
    static const std::vector<SchemaRow> rows = schemaRows(true);
    return rows;
}

const std::vector<SchemaRow>& ShippedSchemaRows()
{
    static const std::vector<SchemaRow> rows = schemaRows(false);
    return rows;
}

// The pointer leads into `shapes` and holds only as long as that vector lives unchanged; a vector
// made for the call alone must not be passed. Null when the table is not among them.
const TableShape* ShapeOf(const std::vector<TableShape>& shapes, const QString& table)
{
    const auto shape = std::find_if(shapes.begin(), shapes.end(), [&](const TableShape& s) { return s.name == table; });
    return shape == shapes.end() ? nullptr : &*shape;
}

// The shapes of the upgraded schema, with `addable` set anew by comparison with the shipped one,
// because the general rule in ReadTableShapes also takes in columns that were there from the
// start.
const std::vector<TableShape>& ProgramTableShapes()
{
    static const std::vector<TableShape> shapes = [] {
        std::unique_ptr<Database> db = programSchemaDatabase();
        std::unique_ptr<Database> shipped = programSchemaDatabase(false);
        if (!db || !shipped)
            return std::vector<TableShape>{};
        std::vector<TableShape> upgraded = ReadTableShapes(*db);
        // Only the columns the upgrade added can be missing from a row.
        for (TableShape& shape : upgraded) {
            // Added columns stand after the shipped ones, so their position tells them apart: with
            // 8 columns shipped and 10 after the upgrade, positions 8 and 9 are addable. A table
            // the shipped schema does not have gives 0, and none of its columns is.
            const qsizetype first = shipped->columnNames(shape.name).size();
            for (size_t i = 0; i < shape.columns.size(); ++i)
                shape.columns[i].addable = first > 0 && qsizetype(i) >= first;
        }
        return upgraded;
    }();
    return shapes;
}

// Makes of the cached rows the same choice ReadSchema makes of a file: objects with a statement,
// without the engine's own.
const std::vector<SchemaObject>& ProgramSchema()
{
    static const std::vector<SchemaObject> objects = [] {
        std::vector<SchemaObject> own;
        for (const SchemaRow& row : ProgramSchemaRows()) {
            if (!row.sql.isNull() && !row.name.startsWith(QLatin1String("sqlite_")))
                own.push_back({row.type, row.name, row.sql.toString()});
        }
        return own;
    }();
    return objects;
}

// Lists the tables first, then asks for each one's columns and indexes. A table whose columns
// cannot be read is left out, and a list that breaks off gives the tables read until then, so a
// damaged file still yields the shapes it can.
std::vector<TableShape> ReadTableShapes(Database& db)
{
    std::vector<TableShape> shapes;
    Recordset tables = db.query(
        "SELECT m.name, m.rootpage, l.wr FROM sqlite_master AS m "
        "JOIN pragma_table_list AS l ON l.schema = 'main' AND l.name = m.name "
        "WHERE m.type = 'table' ORDER BY m.rowid");
    for (; !tables.isEof(); tables.moveNext()) {
        TableShape shape;
        shape.name = tables.value(0).toString();
        shape.rootPage = tables.value(1).toLongLong();
        shape.withoutRowid = tables.value(2).toInt() != 0;
        shapes.push_back(shape);
    }
    std::vector<TableShape> readable;
    for (TableShape& shape : shapes) {
        int keyColumns = 0;
        QString keyType;
        Recordset columns = db.query(
            {"SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?) ORDER BY cid", {shape.name}});
        for (; !columns.isEof(); columns.moveNext()) {
            const bool notNull = columns.value(2).toInt() != 0;
            const bool key = columns.value(4).toInt() > 0;
            // A column added later may not be a key, and one that takes no
            // empty value needs a default.
            const bool addable = !key && (!notNull || !columns.value(3).isNull());
            // For a key of several columns this holds the last one seen; the test after the loop
            // sets it back to -1 unless the key is a single INTEGER column.
            if (key) {
                ++keyColumns;
                keyType = columns.value(1).toString();
                shape.rowidColumn = int(shape.columns.size());
            }
            shape.columns.push_back(
                {columns.value(0).toString(), AffinityOf(columns.value(1).toString()), notNull, addable});
        }
        // Without its columns no statement could be built for the table, so it is dropped from the
        // result.
        if (!columns.ok() || shape.columns.empty())
            continue;
        // Only a lone key declared INTEGER is the rowid itself.
        if (shape.withoutRowid || keyColumns != 1
            || keyType.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) != 0)
            shape.rowidColumn = -1;
        // Partial indexes are left out: they lack rows by design, and a row missing there would
        // tell nothing. An index without a row of its own in the schema still comes, with root
        // page 0.
        Recordset indexes =
            db.query({"SELECT l.name, m.rootpage FROM pragma_index_list(?) AS l "
                      "LEFT JOIN sqlite_master AS m ON m.type = 'index' AND m.name = l.name WHERE l.partial = 0",
                      {shape.name}});
        for (; !indexes.isEof(); indexes.moveNext())
            shape.indexes.push_back({indexes.value(0).toString(), {}, indexes.value(1).toLongLong()});
        // The columns are the index's keys in their order; the rowid the engine adds at the end of
        // each entry is not among them. Those who compare or order by an index rely on that order.
        for (IndexShape& index : shape.indexes) {
            // An index over an expression (no column: cid -2) is left without columns.
            Recordset columns =
                db.query({"SELECT name FROM pragma_index_xinfo(?) WHERE key = 1 AND cid >= 0 AND "
                          "NOT EXISTS (SELECT 1 FROM pragma_index_xinfo(?) WHERE cid = -2) ORDER BY seqno",
                          {index.name, index.name}});
            for (; !columns.isEof(); columns.moveNext())
                index.columns << columns.value(0).toString();
        }
        readable.push_back(shape);
    }
    return readable;
}

bool CheckCellsOnRead(Database& db) { return db.execute("PRAGMA cell_size_check=ON"); }

// The engine can let go only of pages no running statement holds, so statements on damaged pages
// must be reset first, as CopyRowRun does. What is read after that comes from the file again.
void ForgetLoadedPages(Database& db) { sqlite3_db_release_memory(db.handle()); }

// A negative size is taken in kilobytes, a positive one in pages, hence the minus sign. Reading in
// order does not come back to a page, so a larger cache would only hold memory. Stops at the first
// schema that refuses.
bool CacheForReadingInOrder(Database& db, const QStringList& schemas)
{
    constexpr int CacheKilobytes = 256;
    return std::all_of(schemas.begin(), schemas.end(), [&](const QString& schema) {
        return db.execute(QStringLiteral("PRAGMA %1.cache_size=%2").arg(quoted(schema)).arg(-CacheKilobytes));
    });
}

// Marks by position the columns whose empty amount goes in as 0. An amount the schema lets be
// empty is not marked and stays empty.
RowWriter::RowWriter(Database& target, const TableShape& shape) :
    target_(target), shape_(shape), amountColumns_(shape.columns.size())
{
    for (const AmountColumn& amount : AmountColumnsOf(shape.name)) {
        for (size_t i = 0; i < shape.columns.size(); ++i)
            amountColumns_[i] = amountColumns_[i] || (shape.columns[i].name == amount.column && !amount.nullable);
    }
}

// The prepared statements belong to the target's connection, so the writer has to go before that
// database is closed.
RowWriter::~RowWriter()
{
    for (const auto& [key, statement] : statements_)
        sqlite3_finalize(statement);
}

// One insert is kept for each number of values and each way of giving the rowid. Two values with a
// leading rowid give INSERT OR IGNORE INTO "t" (rowid,"a","b") VALUES (?,?,?). Columns beyond
// `count` are not named and take their defaults. A statement that fails to prepare is stored as
// null and tried again at the next row.
sqlite3_stmt* RowWriter::statement(qsizetype count, bool leadingRowid)
{
    sqlite3_stmt*& statement = statements_[{count, leadingRowid}];
    if (!statement) {
        QStringList columns;
        if (leadingRowid)
            columns << QStringLiteral("rowid");
        for (qsizetype i = 0; i < count; ++i)
            columns << quoted(shape_.columns[size_t(i)].name);
        const QByteArray sql =
            QStringLiteral("INSERT OR IGNORE INTO %1 (%2) VALUES (%3)")
                .arg(quoted(shape_.name), columns.join(u','), QStringLiteral("?,").repeated(columns.size()).chopped(1))
                .toUtf8();
        if (sqlite3_prepare_v3(target_.handle(), sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT,
                               &statement, nullptr)
            != SQLITE_OK) {
            sqlite3_finalize(statement);
            statement = nullptr;
        }
    }
    return statement;
}

// Tells three outcomes apart. A row that went in is noted for the later check of the rules. A row
// the engine ignored, for instance because its rowid is taken, changes nothing and gives false
// without being noted. A row that failed, or had no statement to go in with, is noted as refused,
// by its rowid where it has one.
bool RowWriter::put(sqlite3_stmt* statement, std::optional<qint64> rowid)
{
    const bool done = statement && sqlite3_step(statement) == SQLITE_DONE;
    if (statement)
        sqlite3_reset(statement);
    if (done) {
        const bool put = sqlite3_changes(target_.handle()) > 0;
        if (put)
            noteUnchecked(rowid);
        return put;
    }
    if (rowid)
        refusedRowids_.insert(*rowid);
    else
        ++refusedWithoutRowid_;
    return false;
}

// Takes a row as values in the table's column order. Values beyond the table's columns are
// dropped, and a short row leaves the rest to the defaults. Unlike insertRow, it can take a row
// whose rowid is not known, which then gets a new one or needs none.
bool RowWriter::insert(std::optional<qint64> rowid, QVariantList values)
{
    const qsizetype count = std::min(values.size(), qsizetype(shape_.columns.size()));
    values.resize(count);
    const bool storedRowid = shape_.rowidColumn >= 0 && shape_.rowidColumn < count;
    const bool leadingRowid = rowid && !storedRowid;
    std::vector<int> zeroed;
    // The amounts are looked at before a rowid is put in front, as that would move every value one
    // place away from its column. A NaN is treated as empty, because the engine stores it as null.
    for (qsizetype i = 0; i < count; ++i) {
        const bool empty =
            values[i].isNull() || (values[i].typeId() == QMetaType::Double && std::isnan(values[i].toDouble()));
        if (goesInAsZero(int(i), empty)) {
            values[i] = 0;
            zeroed.push_back(int(i));
        }
    }
    // Where a column is the rowid itself, the given rowid replaces what the record held there,
    // which the engine commonly leaves empty: rowid 42 with the values null and "x" goes in as 42
    // and "x". Other tables get the rowid as an extra value in front.
    if (rowid && storedRowid)
        values[shape_.rowidColumn] = *rowid;
    else if (leadingRowid)
        values.prepend(*rowid);
    sqlite3_stmt* insert = statement(count, leadingRowid);
    // Values that cannot be bound are passed on as a missing statement, so that put counts the row
    // among the refused ones.
    return noteZeroed(put(insert && BindValues(insert, values) == SQLITE_OK ? insert : nullptr, rowid), rowid, zeroed);
}

// Copies the row another statement stands on, value by value, without turning it into Qt's types.
// `first` is the column where the table's own values begin, the ones before it being the caller's.
bool RowWriter::insertRow(sqlite3_stmt* row, int first, qint64 rowid)
{
    const int count = std::min(sqlite3_column_count(row) - first, int(shape_.columns.size()));
    const bool storedRowid = shape_.rowidColumn >= 0 && shape_.rowidColumn < count;
    sqlite3_stmt* insert = statement(count, !storedRowid);
    std::vector<int> zeroed;
    if (insert) {
        // Parameters are numbered from 1. Column 0 therefore goes to parameter 1, or to parameter
        // 2 where the rowid takes the first.
        const int shift = storedRowid ? 1 : 2;
        if (!storedRowid)
            sqlite3_bind_int64(insert, 1, rowid);
        for (int i = 0; i < count; ++i) {
            sqlite3_value* value = sqlite3_column_value(row, first + i);
            // For a table without a rowid column of its own this is never true, since the position
            // is then -1 or beyond `count`, and the rowid was bound above.
            if (i == shape_.rowidColumn)
                sqlite3_bind_int64(insert, i + shift, rowid);
            else if (goesInAsZero(i, sqlite3_value_type(value) == SQLITE_NULL)) {
                sqlite3_bind_int(insert, i + shift, 0);
                zeroed.push_back(i);
            } else {
                sqlite3_bind_value(insert, i + shift, value);
            }
        }
    }
    return noteZeroed(put(insert, rowid), rowid, zeroed);
}

void RowWriter::noteUnchecked(std::optional<qint64> rowid)
{
    // Past this many rows one reading of the whole table costs less than
    // looking each of them up.
    constexpr size_t MostLookedUp = 10000;
    if (allUnchecked_)
        return;
    // The first 10000 rows are remembered one by one; the next one drops the list and marks the
    // whole table. A row stored without a known rowid does so at once, since it could not be
    // looked up. The mark holds until refuseRowsBreakingRules has run.
    if (rowid && unchecked_.size() < MostLookedUp) {
        unchecked_.push_back(*rowid);
        return;
    }
    allUnchecked_ = true;
    unchecked_.clear();
}

bool RowWriter::goesInAsZero(int column, bool empty) const { return empty && amountColumns_[size_t(column)]; }

bool RowWriter::noteZeroed(bool put, std::optional<qint64> rowid, const std::vector<int>& zeroed)
{
    // Only a row that went in under a known rowid has its zeroed amounts listed, so the list never
    // names a row the target does not hold from here. The value read is given as empty, which is
    // what it was.
    for (const int column : put&& rowid ? zeroed : std::vector<int>{})
        amountsMended_.push_back({shape_.name, *rowid, shape_.columns[size_t(column)].name, QVariant()});
    return put;
}

// To be called once rows have been inserted: it mends the amounts the program cannot use, deletes
// the rows that then still break the rules of the totals, and gives the rowids of the deleted
// ones. A table without rowids, or one that no rule concerns, is left untouched.
std::set<qint64> RowWriter::refuseRowsBreakingRules()
{
    const QString unusable = UnusableAmountsCondition(shape_.name);
    const QString broken = TotalsRulesBroken(shape_.name);
    if ((unusable.isEmpty() && broken.isEmpty()) || shape_.withoutRowid)
        return {};
    const QString table = quoted(shape_.name);
    // One reading of the rows for both: the rows that need either, then each of them.
    QStringList conditions;
    for (const QString& condition : {unusable, broken}) {
        if (!condition.isEmpty())
            conditions << QStringLiteral("(%1)").arg(condition);
    }
    const QString either = conditions.join(QStringLiteral(" OR "));
    std::vector<qint64> candidates;
    // When the whole table is marked, every row in it is read, those there before the writer's
    // inserts included.
    if (allUnchecked_) {
        candidates = readNumbers(target_.query(QStringLiteral("SELECT rowid FROM %1 WHERE %2").arg(table, either)));
    } else {
        const QString needs = QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ? AND (%2)").arg(table, either);
        for (const qint64 rowid : unchecked_) {
            if (target_.scalar({needs, {rowid}}).isValid())
                candidates.push_back(rowid);
        }
    }
    unchecked_.clear();
    allUnchecked_ = false;
    if (!unusable.isEmpty() && !candidates.empty()) {
        const std::vector<AmountMended> mended =
            ZeroUnusableAmounts(target_, shape_.name, candidates).value_or(std::vector<AmountMended>{});
        amountsMended_.insert(amountsMended_.end(), mended.begin(), mended.end());
    }
    std::vector<qint64> rowids;
    // The rule is tested after the amounts were set to 0, so each row is judged by what it holds
    // now and not by the value it was read with.
    const QString breaks = QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ? AND (%2)").arg(table, broken);
    for (const qint64 rowid : broken.isEmpty() ? std::vector<qint64>{} : candidates) {
        if (target_.scalar({breaks, {rowid}}).isValid())
            rowids.push_back(rowid);
    }
    DeleteRows(target_, shape_.name, rowids);
    refusedRowids_.insert(rowids.begin(), rowids.end());
    return {rowids.begin(), rowids.end()};
}

// Copies rows until the range ends or one cannot be read. `last` and `read` tell how far it came,
// so that a caller who meets damage can start again from the other end with `downwards`. Rows the
// writer refuses still count as read; the writer keeps account of them.
RowRun CopyRowRun(Database& source, RowWriter& target, RowidRange rowids, bool downwards)
{
    RowRun run;
    // The rows go over as the engine holds them, with no conversion on the way.
    const QByteArray sql = QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid BETWEEN ? AND ? ORDER BY rowid%2")
                               .arg(quoted(target.shape().name), downwards ? QStringLiteral(" DESC") : QString())
                               .toUtf8();
    sqlite3_stmt* prepared = nullptr;
    const int result = sqlite3_prepare_v2(source.handle(), sql.constData(), int(sql.size()), &prepared, nullptr);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> rows(prepared, sqlite3_finalize);
    // A table that cannot even be prepared for reading gives a run of no rows.
    if (result != SQLITE_OK)
        return run;
    sqlite3_bind_int64(rows.get(), 1, rowids.first);
    sqlite3_bind_int64(rows.get(), 2, rowids.last);
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(rows.get())) == SQLITE_ROW) {
        const qint64 rowid = sqlite3_column_int64(rows.get(), 0);
        // The engine trusts the tree for the order: a damaged tree can give
        // rowids out of order or out of the range, and the run ends there.
        const bool inOrder = run.read == 0 || (downwards ? rowid < run.last : rowid > run.last);
        if (!inOrder || !rowids.contains(rowid))
            return run;
        run.last = rowid;
        ++run.read;
        target.insertRow(rows.get(), 1, rowid);
    }
    run.clean = step == SQLITE_DONE;
    if (!run.clean) {
        // The reset lets go of the page the statement stopped on; without it that page could not
        // be dropped from the cache in the next line.
        sqlite3_reset(rows.get());
        ForgetLoadedPages(source);
    }
    return run;
}

// Lets the engine copy a stretch in one statement from a file attached as `schema`. The rows do
// not pass through the writer's inserts: no amount is set to 0, and none is noted as refused or
// unchecked. It succeeds only if exactly the expected number went in. With fewer the answer is
// false but those rows stay, and undoing them is left to the caller.
bool CopyRowsAtOnce(const QString& schema, RowWriter& target, const SoundStretch& stretch)
{
    const TableShape& shape = target.shape();
    QStringList columns;
    // A table with no column that is the rowid needs it named, or the copied rows would be
    // numbered anew.
    if (shape.rowidColumn < 0)
        columns << QStringLiteral("rowid");
    for (const ColumnShape& column : shape.columns)
        columns << quoted(column.name);
    Database& db = target.target();
    return db.execute({QStringLiteral("INSERT OR IGNORE INTO main.%1 (%2) SELECT %2 FROM %3.%1 "
                                      "WHERE rowid BETWEEN ? AND ? ORDER BY rowid LIMIT ?")
                           .arg(quoted(shape.name), columns.join(u','), quoted(schema)),
                       {stretch.rowids.first, stretch.rowids.last, stretch.rows}})
           && db.changes() == stretch.rows;
}

// For a table without rowids: the rows come as the engine stores them and are inserted without
// one, so refused rows are only counted. A false answer means the reading broke off; the rows
// copied before that stay in the target.
bool CopyRowsInKeyOrder(Database& source, RowWriter& target)
{
    Recordset rows = source.query(QStringLiteral("SELECT * FROM %1").arg(quoted(target.shape().name)));
    for (; !rows.isEof(); rows.moveNext()) {
        QVariantList values;
        for (int i = 0; i < rows.fieldCount(); ++i)
            values << rows.value(i);
        target.insert(std::nullopt, values);
    }
    return rows.ok();
}

// Each row is asked for by itself, so a damaged page costs only the rows on it and not the rest of
// the list. Rows that are missing or cannot be read have no entry, and the values stand in the
// table's column order.
std::map<qint64, QVariantList> ReadRowsByRowid(Database& db, const QString& table, const std::vector<qint64>& rowids)
{
    std::map<qint64, QVariantList> rows;
    for (const qint64 rowid : rowids) {
        Recordset row = db.query({QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(quoted(table)), {rowid}});
        if (row.isEof())
            continue;
        QVariantList& values = rows[rowid];
        for (int i = 0; i < row.fieldCount(); ++i)
            values << row.value(i);
    }
    return rows;
}

// Deletes the row only while it still holds the given values, so that a different row stored under
// the same rowid is not lost. False when there is no such row, when the values differ or when the
// delete fails.
bool DeleteRowHolding(Database& db, const TableShape& shape, qint64 rowid, const QVariantList& values)
{
    const std::map<qint64, QVariantList> rows = ReadRowsByRowid(db, shape.name, {rowid});
    if (rows.empty())
        return false;
    const QVariantList& held = rows.begin()->second;
    // The engine reads as many columns as the table declares, and their
    // defaults where the record holds fewer: the columns both hold are
    // compared, as the new file stores them (a number in a column of text
    // as its text).
    const qsizetype both = std::min(held.size(), values.size());
    for (qsizetype i = 0; i < both; ++i) {
        // The rowid's column is passed over, as the row was found by it. Values that differ by
        // type are compared as text, so 5 and "5" are the same, but an empty value never equals a
        // written one.
        if (i != shape.rowidColumn && !SameRowValues({held[i]}, {values[i]}, {})
            && (held[i].isNull() || values[i].isNull() || held[i].toString() != values[i].toString()))
            return false;
    }
    return db.execute({QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoted(shape.name)), {rowid}})
           && db.changes() > 0;
}

qint64 CountRows(Database& db, const QString& table)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(quoted(table))).toLongLong();
}

qint64 CountRows(Database& db, const QString& table, RowidRange rowids)
{
    return db
        .scalar({QStringLiteral("SELECT COUNT(*) FROM %1 WHERE rowid BETWEEN ? AND ?").arg(quoted(table)),
                 {rowids.first, rowids.last}})
        .toLongLong();
}

// A reading that breaks off is not reported: the set then holds the rowids up to that place.
RowidSet ReadRowidsCompactly(Database& db, const QString& table)
{
    RowidSet rowids;
    Recordset rs = db.query(QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(quoted(table)));
    for (; !rs.isEof(); rs.moveNext())
        rowids.append(rs.integer(0));
    return rowids;
}

// Tries the indexes in turn until one can be read to its end. `begin` is called before each, so
// the caller can throw away what a broken one gave: if the first stops after 500 entries, those
// 500 must not be added to the second's. When the answer is false, what was visited last is
// incomplete.
bool VisitWholeIndexRowids(Database& db, const TableShape& shape, const std::function<void()>& begin,
                           const std::function<void(qint64)>& visit)
{
    for (const IndexShape& index : shape.indexes) {
        begin();
        Recordset rs =
            db.query(QStringLiteral("SELECT rowid FROM %1 INDEXED BY %2").arg(quoted(shape.name), quoted(index.name)));
        for (; !rs.isEof(); rs.moveNext())
            visit(rs.integer(0));
        if (rs.ok())
            return true;
    }
    return false;
}

// Gives the rows whose values the index does not hold under their rowid, whether the entry is
// missing or differs. Entries without a row are not looked for. An index over an expression has no
// columns to compare and gives nothing.
std::optional<std::vector<qint64>> RowsDifferingFromIndex(Database& db, const TableShape& shape,
                                                          const IndexShape& index, RowidRange rowids,
                                                          const QString& rowsSchema, const QString& indexSchema)
{
    if (index.columns.isEmpty())
        return std::nullopt;
    // IS is used in place of an equals sign so that two empty values match. NOT INDEXED in the
    // statement keeps the engine from reading the rows through the same index, which would then be
    // compared with itself.
    QStringList same;
    for (const QString& column : index.columns)
        same << QStringLiteral("i.%1 IS t.%1").arg(quoted(column));
    // The rows are read from the table itself, the values to compare from the index alone.
    return TryReadRows(
        db.query(
            {QStringLiteral("SELECT t.rowid FROM %1.%2 AS t NOT INDEXED WHERE t.rowid BETWEEN ? AND ? AND NOT EXISTS ("
                            "SELECT 1 FROM %3.%2 AS i INDEXED BY %4 WHERE %5 AND i.rowid = t.rowid)")
                 .arg(quoted(rowsSchema), quoted(shape.name), quoted(indexSchema), quoted(index.name),
                      same.join(QStringLiteral(" AND "))),
             {rowids.first, rowids.last}}),
        [](const Recordset& rs) { return rs.value(0).toLongLong(); });
}

namespace {

// A value of an index entry as the engine orders the entries: nothing, then
// numbers, texts and blobs, texts and blobs byte by byte.
struct EntryValue {
    int type = SQLITE_NULL;
    qint64 integer = 0;
    double real = 0;
    std::string bytes;
};

// The entry a statement stands on: its columns, the rowid last.
void readEntry(sqlite3_stmt* statement, std::vector<EntryValue>* entry)
{
    entry->resize(size_t(sqlite3_column_count(statement)));
    for (int i = 0; i < int(entry->size()); ++i) {
        // The entry is filled again for each row, so the members its type does not name can hold
        // what an earlier row left there. Only the member that goes with `type` may be read.
        EntryValue& value = (*entry)[size_t(i)];
        value.type = sqlite3_column_type(statement, i);
        if (value.type == SQLITE_INTEGER) {
            value.integer = sqlite3_column_int64(statement, i);
        } else if (value.type == SQLITE_FLOAT) {
            value.real = sqlite3_column_double(statement, i);
        } else if (value.type != SQLITE_NULL) {
            // The text has to be fetched before its length is asked for, as the engine may convert
            // it first. An empty blob comes as a null pointer, which is why an empty string stands
            // in for it.
            const auto* bytes = static_cast<const char*>(
                value.type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(statement, i))
                                          : sqlite3_column_blob(statement, i));
            value.bytes.assign(bytes ? bytes : "", size_t(sqlite3_column_bytes(statement, i)));
        }
    }
}

// How two entries of one index compare in the engine's order, and whether
// they hold the very same values (a whole number and a real of the same
// value stand at the same place but are not the same).
struct EntryOrder {
    int order = 0;
    bool same = true;
};
EntryOrder compareEntries(const std::vector<EntryValue>& a, const std::vector<EntryValue>& b)
{
    // Whole numbers and reals share one rank, since the engine orders them by value among each
    // other. Any null comes before any number, and any text before any blob.
    const auto rank = [](int type) {
        return type == SQLITE_NULL ? 0 : type == SQLITE_TEXT ? 2 : type == SQLITE_BLOB ? 3 : 1;
    };
    EntryOrder result;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const EntryValue& x = a[i];
        const EntryValue& y = b[i];
        int order = rank(x.type) - rank(y.type);
        if (order == 0 && rank(x.type) == 1) {
            // A double cannot hold every 64-bit whole number: 9007199254740993 would become
            // 9007199254740992 and seem equal to it. A long double keeps them apart where it is
            // wider.
            const long double p = x.type == SQLITE_INTEGER ? x.integer : x.real;
            const long double q = y.type == SQLITE_INTEGER ? y.integer : y.real;
            order = p < q ? -1 : q < p ? 1 : 0;
            if (order == 0 && x.type != y.type)
                result.same = false;
        } else if (order == 0 && rank(x.type) > 1) {
            // Compares byte by byte and puts the shorter first where it begins the longer, which
            // is the engine's plain binary order.
            order = x.bytes.compare(y.bytes);
        }
        // The first column that differs decides the place of the entry; the later ones are not
        // looked at.
        if (order != 0)
            return {order, false};
    }
    return result;
}

// A statement of its own, finalized when it goes.
using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;
// A statement that cannot be prepared, such as one naming an index the file lacks, gives an empty
// pointer, which callers have to test.
Statement prepareStatement(Database& db, const QString& sql)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(db.handle(), text.constData(), int(text.size()), &prepared, nullptr) != SQLITE_OK) {
        sqlite3_finalize(prepared);
        prepared = nullptr;
    }
    return {prepared, sqlite3_finalize};
}

}  // namespace

// Finds what RowsDifferingFromIndex finds, but by reading the index in both schemas side by side,
// once each, as in a merge. With rows (a,1), (b,2), (c,3) and entries (a,1), (c,3), the row (b,2)
// meets (c,3), comes before it and so has no entry. Nothing is returned where this way cannot
// answer: a broken reading, entries out of order, or too many rows without a match. The caller can
// then still use the lookups.
std::optional<std::vector<qint64>> RowsDifferingFromIndexInOrder(Database& db, const TableShape& shape,
                                                                 const IndexShape& index, const QString& rowsSchema,
                                                                 const QString& indexSchema)
{
    if (index.columns.isEmpty())
        return std::nullopt;
    QStringList columns;
    for (const QString& column : index.columns)
        columns << quoted(column);
    // Each index alone is read, in its own order.
    const auto entries = [&](const QString& schema) {
        return prepareStatement(db,
                                QStringLiteral("SELECT %1, rowid FROM %2.%3 INDEXED BY %4")
                                    .arg(columns.join(u','), quoted(schema), quoted(shape.name), quoted(index.name)));
    };
    const Statement rows = entries(rowsSchema);
    const Statement indexed = entries(indexSchema);
    if (!rows || !indexed)
        return std::nullopt;
    std::vector<EntryValue> row, entry, previous;
    const auto nextEntry = [&] {
        // The entry just left is kept, so that the next one can be compared with it to see whether
        // the index is in order.
        std::swap(entry, previous);
        const int step = sqlite3_step(indexed.get());
        if (step == SQLITE_ROW)
            readEntry(indexed.get(), &entry);
        else
            entry.clear();
        return step;
    };
    // The rows the entries of the index do not match as they go by.
    std::vector<qint64> unmatched;
    int rowStep = 0, entryStep = nextEntry();
    while ((rowStep = sqlite3_step(rows.get())) == SQLITE_ROW) {
        readEntry(rows.get(), &row);
        for (;;) {
            // With the index read to its end, every further row is without an entry. If it ended
            // in an error instead, what is missing cannot be told.
            if (entryStep != SQLITE_ROW) {
                if (entryStep != SQLITE_DONE)
                    return std::nullopt;
                unmatched.push_back(row.back().integer);
                break;
            }
            const EntryOrder order = compareEntries(row, entry);
            // The row would stand before this entry, so the index passed its place without holding
            // it. An equal place with a whole number on one side and a real on the other is no
            // match either. The entry is kept for the next row in both cases.
            if (order.order < 0 || (order.order == 0 && !order.same)) {
                unmatched.push_back(row.back().integer);
                break;
            }
            entryStep = nextEntry();
            // An entry smaller than the one before it means a damaged index. Side by side reading
            // relies on the order, and rows would be taken for missing that stand further on.
            if (entryStep == SQLITE_ROW && compareEntries(previous, entry).order > 0)
                return std::nullopt;
            if (order.order == 0)
                break;
        }
    }
    if (rowStep != SQLITE_DONE)
        return std::nullopt;
    // The rest of the index is read for what it can tell of its order.
    while (entryStep == SQLITE_ROW) {
        entryStep = nextEntry();
        if (entryStep == SQLITE_ROW && compareEntries(previous, entry).order > 0)
            return std::nullopt;
    }
    if (entryStep != SQLITE_DONE)
        return std::nullopt;
    // A row the entries did not match is looked up as it always is; where
    // many are, the lookups in parts take less time.
    constexpr size_t MostLookedUp = 1000;
    if (unmatched.size() > MostLookedUp)
        return std::nullopt;
    std::vector<qint64> differing;
    // Each row is asked for as a range of one, and only those the lookup confirms are given back.
    for (const qint64 rowid : unmatched) {
        const std::optional<std::vector<qint64>> lookedUp =
            RowsDifferingFromIndex(db, shape, index, {rowid, rowid}, rowsSchema, indexSchema);
        if (!lookedUp)
            return std::nullopt;
        differing.insert(differing.end(), lookedUp->begin(), lookedUp->end());
    }
    return differing;
}

// Visits the rowids an index holds. If reading forwards breaks off, the index is read again from
// its other end to reach the entries behind the damage, so a rowid can be visited twice. The
// answer tells only whether the forward reading was whole; an index without known columns is not
// read backwards.
bool VisitIndexedRowids(Database& db, const TableShape& shape, const IndexShape& index,
                        const std::function<void(qint64)>& visit)
{
    QStringList backwards;
    for (const QString& column : index.columns)
        backwards << quoted(column) + QStringLiteral(" DESC");
    // The index alone is read, in its own order.
    const QString query =
        QStringLiteral("SELECT rowid FROM %1 INDEXED BY %2").arg(quoted(shape.name), quoted(index.name));
    const auto read = [&](const QString& statement) {
        Recordset rs = db.query(statement);
        for (; !rs.isEof(); rs.moveNext())
            visit(rs.integer(0));
        return rs.ok();
    };
    const bool whole = read(query);
    if (!whole && !index.columns.isEmpty()) {
        // Otherwise the second reading could be given the pages the first one loaded.
        ForgetLoadedPages(db);
        read(query + QStringLiteral(" ORDER BY ") + backwards.join(QStringLiteral(", ")));
    }
    return whole;
}

// Reads through the whole index once and picks out the wanted rows, as an index cannot be searched
// by rowid. `rowids` must be in rising order for the search by halves. `columns` must be ones the
// index holds, or the engine would fetch them from the table, which may be the damaged part.
std::map<qint64, QVariantList> ReadIndexedValues(Database& db, const TableShape& shape, const IndexShape& index,
                                                 const QStringList& columns, const std::vector<qint64>& rowids)
{
    QStringList selected;
    for (const QString& column : columns)
        selected << quoted(column);
    std::map<qint64, QVariantList> entries;
    Recordset rs = db.query(QStringLiteral("SELECT rowid, %1 FROM %2 INDEXED BY %3")
                                .arg(selected.join(u','), quoted(shape.name), quoted(index.name)));
    for (; !rs.isEof(); rs.moveNext()) {
        const qint64 rowid = rs.integer(0);
        if (!std::binary_search(rowids.begin(), rowids.end(), rowid))
            continue;
        QVariantList& values = entries[rowid];
        for (int i = 1; i < rs.fieldCount(); ++i)
            values << rs.value(i);
    }
    return entries;
}

// Gives the count, the lowest and the highest rowid. An empty table gives three zeros and so does
// a failed query, so the bounds mean something only where the count is above 0.
std::tuple<qint64, qint64, qint64> ReadRowidSpan(Database& db, const QString& table)
{
    Recordset rs = db.query(
        QStringLiteral("SELECT COUNT(*), IFNULL(MIN(rowid), 0), IFNULL(MAX(rowid), 0) FROM %1").arg(quoted(table)));
    return rs.isEof() ? std::tuple<qint64, qint64, qint64>{} : std::tuple{rs.integer(0), rs.integer(1), rs.integer(2)};
}

// The name of a schema cannot be bound as a value, so it is quoted into the statement, while the
// path is bound.
bool AttachDatabase(Database& db, const QString& path, const QString& schema)
{
    return db.execute({QStringLiteral("ATTACH DATABASE ? AS %1").arg(quoted(schema)), {path}});
}

bool DetachDatabase(Database& db, const QString& schema)
{
    return db.execute(QStringLiteral("DETACH DATABASE %1").arg(quoted(schema)));
}

// The engine makes its table of counters only with the first table that needs one, so its presence
// is checked before it is read. Nothing means that no counter is kept for the table, which is not
// the same as a counter of 0.
std::optional<qint64> ReadIdCounter(Database& db, const QString& table)
{
    if (!db.scalar("SELECT 1 FROM sqlite_master WHERE name='sqlite_sequence'").isValid())
        return std::nullopt;
    const QVariant counter = db.scalar({"SELECT seq FROM sqlite_sequence WHERE name=?", {table}});
    return counter.isValid() ? std::optional<qint64>(counter.toLongLong()) : std::nullopt;
}

// Gives the counter only if it fits the rows known. With 100 rows from 1 to 118, a counter of 120
// is believed. A highest rowid of 130 contradicts it, and so does a lowest below 1, since counted
// ids start at 1. Without rows the bounds are not looked at.
std::optional<qint64> IdCounterWitness(Database& damaged, const QString& table, qint64 count, qint64 lowest,
                                       qint64 highest)
{
    const std::optional<qint64> counter = ReadIdCounter(damaged, table);
    if (!counter || *counter < 0 || (count > 0 && (lowest < 1 || highest > *counter))
        || !IdsMissingFitTheFile(damaged, *counter, count))
        return std::nullopt;
    return counter;
}

// Ids missing below the highest are taken as rows the file once held, so there cannot be more of
// them than would fit in it. A file of 10 pages of 4096 bytes has room for 40960 / 6 = 6826 rows:
// a highest id of 7000 with 100 rows leaves 6900 missing and is refused.
bool IdsMissingFitTheFile(Database& db, qint64 highest, qint64 count)
{
    // A row takes a cell of at least four bytes on a page and its two-byte pointer.
    constexpr qint64 FewestBytesOfARow = 6;
    const qint64 fileBytes = db.scalar("PRAGMA page_count").toLongLong() * db.scalar("PRAGMA page_size").toLongLong();
    return highest - count <= fileBytes / FewestBytesOfARow;
}

// To be called after the rows are copied, as each counter is judged against the rows the target
// holds by then.
bool CopyIdCounters(Database& source, Database& target)
{
    // A file without a table of its own counter holds no counters.
    if (!source.scalar("SELECT 1 FROM sqlite_master WHERE name='sqlite_sequence'").isValid())
        return true;
    Recordset rs = source.query("SELECT name, seq FROM sqlite_sequence");
    for (; !rs.isEof(); rs.moveNext()) {
        const QVariant name = rs.value(QStringLiteral("name"));
        const QVariant seq = rs.value(QStringLiteral("seq"));
        // A counter that is damage gives no ids: the target's own, above
        // the rows it holds, stands.
        const auto [count, lowest, highest] = ReadRowidSpan(target, name.toString());
        if (!IdCounterWitness(source, name.toString(), count, lowest, highest))
            continue;
        // The larger counter wins, so ids the target has given out since are not given again. The
        // update comes first and a row is inserted only if none was changed, because the engine's
        // table has no unique name that a replacing insert could rely on.
        if (!target.execute({"UPDATE sqlite_sequence SET seq=MAX(seq, ?) WHERE name=?", {seq, name}}))
            return false;
        if (target.changes() == 0
            && !target.execute({"INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)", {name, seq}}))
            return false;
    }
    return rs.ok();
}

// Whether totals were there has to be asked before the upgrade, since afterwards they always are.
// Only totals that existed are refilled; new ones were filled as they were made. All of it is one
// transaction, so a failure leaves the old totals.
bool RecountKeptTotals(Database& db)
{
    // Where the file has no totals, the upgrade makes and fills them.
    const bool kept = db.scalar("SELECT 1 FROM sqlite_master WHERE name='sumykont'").isValid();
    Transaction transaction(db);
    return UpgradeDerivedSchema(db) && (!kept || RefillAccountTotals(db)) && transaction.commit();
}

namespace {

// This order is relied on throughout: incomes, expenses, transfers in, transfers out, number of
// entries are figures 0 to 4 wherever an array of five holds them.
const char* const KeptFigures = "przychody, wydatki, przelewyna, przelewyz, ile";

// The first column of the query is its key, the account or the month, so the figures start at
// column 1.
KeptAccountTotals keptTotalsAt(const Recordset& rs, qint64 account, const QString& month)
{
    KeptAccountTotals totals{account, month, {}};
    for (int i = 0; i < int(totals.figures.size()); ++i)
        totals.figures[size_t(i)] = rs.integer(i + 1);
    return totals;
}

}  // namespace

// Both tables are asked, as in a damaged file an account can be missing from one of them. UNION
// gives each account once.
std::optional<std::set<qint64>> ReadAccountsWithTotals(Database& db)
{
    return tryReadInto<std::set<qint64>>(
        db.query("SELECT konto FROM sumykont UNION SELECT konto FROM sumymiesiecznekont"), firstNumber);
}

std::optional<std::vector<KeptAccountTotals>> ReadKeptMonths(Database& db, qint64 account)
{
    return TryReadRows(
        db.query({QStringLiteral("SELECT miesiac, %1 FROM sumymiesiecznekont WHERE konto=? ORDER BY miesiac")
                      .arg(QLatin1String(KeptFigures)),
                  {account}}),
        [account](const Recordset& rs) { return keptTotalsAt(rs, account, rs.string(0)); });
}

// An account without a row gets five zeros, the same as one that counts nothing. Only a failed
// reading gives nothing. The empty month marks totals over all time.
std::optional<KeptAccountTotals> ReadKeptAccountTotals(Database& db, qint64 account)
{
    const auto rows = TryReadRows(
        db.query({QStringLiteral("SELECT konto, %1 FROM sumykont WHERE konto=?").arg(QLatin1String(KeptFigures)),
                  {account}}),
        [account](const Recordset& rs) { return keptTotalsAt(rs, account, QString()); });
    if (!rows)
        return std::nullopt;
    return rows->empty() ? KeptAccountTotals{account, QString(), {}} : rows->front();
}

// Months that hold only transfers are not given, as those do not add to the number of entries.
std::optional<std::set<std::pair<qint64, QString>>> ReadMonthsWithEntries(Database& db)
{
    return tryReadInto<std::set<std::pair<qint64, QString>>>(
        db.query("SELECT konto, miesiac FROM sumymiesiecznekont WHERE ile > 0"), [](const Recordset& rs) {
            return std::pair{rs.integer(0), rs.string(1)};
        });
}

// Makes a test of whether the kept totals know of an entry: one of account 3 dated 2024-05-17
// passes if account 3 has entries counted in 2024-05. Rows of other tables pass unasked. Without
// the table's shape or the months the function returned is empty, and calling it would throw, so
// it must be tested first.
KeptRowCheck CountedEntries(Database& db, const std::vector<TableShape>& shapes)
{
    const QString entries = QStringLiteral("transakcje");
    const TableShape* shape = ShapeOf(shapes, entries);
    std::optional<std::set<std::pair<qint64, QString>>> months = ReadMonthsWithEntries(db);
    if (!shape || !months)
        return {};
    const auto column = [&](const char* name) {
        const auto found = std::find_if(shape->columns.begin(), shape->columns.end(),
                                        [&](const ColumnShape& c) { return c.name == QLatin1String(name); });
        return qsizetype(found - shape->columns.begin());
    };
    const qsizetype account = column("konto"), day = column("data");
    // The months and positions are held by the function itself, so it needs neither `db` nor
    // `shapes` after this.
    return [entries, account, day, months = std::move(*months)](const QString& table, const QVariantList& values) {
        return table != entries
               || (account < values.size() && day < values.size()
                   && months.count({values[account].toLongLong(), values[day].toString().left(7)}));
    };
}

QString ReadAccountName(Database& db, qint64 account)
{
    return db.scalar({"SELECT nazwa FROM konta WHERE id=?", {account}}).toString();
}

// Gives the rowids by table for one account and month; a null or empty month stands for all of
// them. Both accounts of a transfer are tested in one condition, so one that names the account
// twice is listed once.
std::map<QString, std::vector<qint64>> ReadRowsCountingIn(Database& db, qint64 account, const QString& month)
{
    // The month as the kept totals key it: the first seven characters of the date.
    const QString inMonth = QStringLiteral("(IFNULL(?2, '') = '' OR substr(data, 1, 7) = ?2)");
    std::map<QString, std::vector<qint64>> rows;
    for (const auto& [table, accountColumns] :
         {std::pair{QStringLiteral("transakcje"), QStringLiteral("konto = ?1")},
          std::pair{QStringLiteral("wewnetrzne"), QStringLiteral("(zkonta = ?1 OR nakonto = ?1)")}}) {
        rows[table] = readNumbers(db.query(
            {QStringLiteral("SELECT rowid FROM %1 WHERE %2 AND %3 ORDER BY rowid").arg(table, accountColumns, inMonth),
             {account, month}}));
    }
    return rows;
}

namespace {

// What each done entry and transfer adds to the monthly totals of an account
// (two rows for a transfer: what it takes from one account, what it brings
// to the other), as the kept totals' triggers count it: its table, rowid,
// account, month, then the figures in the order of KeptFigures.
QString countedRowsSelect()
{
    // A transfer of 25.00 from account 3 to account 7 gives two rows: 2500 as transfers in for
    // account 7 and 2500 as transfers out for account 3. Both have 0 entries, so the number of
    // entries never tells of a lost transfer.
    const QString amount = CentsOf(QStringLiteral("kwota"));
    return QStringLiteral(
               "SELECT 'transakcje' AS tbl, rowid AS id, konto AS account, substr(data, 1, 7) AS month, "
               "%1 AS incomes, %2 AS expenses, 0 AS transfersIn, 0 AS transfersOut, 1 AS entries "
               "FROM transakcje "
               "UNION ALL SELECT 'wewnetrzne', rowid, nakonto, substr(data, 1, 7), 0, 0, %3, 0, 0 "
               "FROM wewnetrzne "
               "UNION ALL SELECT 'wewnetrzne', rowid, zkonta, substr(data, 1, 7), 0, 0, 0, %3, 0 "
               "FROM wewnetrzne")
        .arg(CentsOf(QStringLiteral("przychod")), CentsOf(QStringLiteral("wydatek")), amount);
}

}  // namespace

// These must stay the tables that countedRowsSelect reads.
bool CountedInKeptTotals(const QString& table)
{
    return table == QLatin1String("transakcje") || table == QLatin1String("wewnetrzne");
}

// Gives a transfer twice under its rowid, once for each account. Rows whose account is not a whole
// number are left out, as no account's totals could hold them.
std::vector<std::pair<qint64, KeptAccountTotals>> ReadCountedFigures(Database& db, const QString& table,
                                                                     const std::vector<qint64>& rowids)
{
    QStringList list;
    for (const qint64 rowid : rowids)
        list << QString::number(rowid);
    // The rowids go in as one bound JSON array, so their number is not held down by the engine's
    // limit on bound values.
    return ReadRows(db.query({QStringLiteral("SELECT * FROM (%1) WHERE tbl = ? AND typeof(account) = 'integer' "
                                             "AND id IN (SELECT value FROM json_each(?)) ORDER BY id")
                                  .arg(countedRowsSelect()),
                              {table, u'[' + list.join(u',') + u']'}}),
                    [](const Recordset& rs) {
        KeptAccountTotals counted{rs.integer(2), rs.string(3), {}};
        for (int i = 0; i < int(counted.figures.size()); ++i)
            counted.figures[size_t(i)] = rs.integer(4 + i);
        return std::pair{rs.integer(1), counted};
    });
}

// Counts afresh from the rows what the kept totals should hold. The sum of no rows is null, and
// IFNULL turns it into the 0 that a month without rows counts.
std::array<qint64, 5> CountAccountMonth(Database& db, qint64 account, const QString& month)
{
    std::array<qint64, 5> figures{};
    Recordset rs = db.query({QStringLiteral("SELECT IFNULL(SUM(incomes), 0), IFNULL(SUM(expenses), 0), "
                                            "IFNULL(SUM(transfersIn), 0), IFNULL(SUM(transfersOut), 0), "
                                            "IFNULL(SUM(entries), 0) FROM (%1) WHERE account = ? AND month = ?")
                                 .arg(countedRowsSelect()),
                             {account, month}});
    for (int i = 0; !rs.isEof() && i < int(figures.size()); ++i)
        figures[size_t(i)] = rs.integer(i);
    return figures;
}

// ---- Placeholders -----------------------------------------------------------

std::optional<std::vector<NamedAccount>> ReadNamedAccounts(Database& db)
{
    // With none of the naming tables in the file nothing is named, which is an empty list and not
    // a failure.
    const QString named = namingSelects(db, AccountNaming, false);
    if (named.isEmpty())
        return std::vector<NamedAccount>{};
    // Each table gave its own first day, and the earliest of these is kept: an account first met
    // on 2021-03-02 in the entries and on 2020-11-30 in the transfers gets the latter. Names that
    // are no whole number above 0 cannot be an account's id and are passed over.
    return TryReadRows(
        db.query(QStringLiteral("SELECT name, MIN(day) FROM (%1) WHERE typeof(name)='integer' AND name>0 "
                                "GROUP BY name ORDER BY name")
                     .arg(named)),
        [](const Recordset& rs) {
        return NamedAccount{rs.integer(0), rs.isoDate(1)};
        });
}

std::optional<std::set<CategoryKey>> ReadNamedCategories(Database& db)
{
    // The kind is read with the code, since the same code can stand for one category among incomes
    // and another among expenses.
    const QString named =
        namingSelects(db, {{"transakcje", "kategoria"}, {"zaplanowane", "kategoria"}, {"szablony", "kategoria"}}, true);
    if (named.isEmpty())
        return std::set<CategoryKey>{};
    return tryReadInto<std::set<CategoryKey>>(
        db.query(QStringLiteral("SELECT DISTINCT kind, name FROM (%1) "
                                "WHERE typeof(kind)='integer' AND typeof(name)='text' AND name<>''")
                     .arg(named)),
        categoryKey);
}

std::optional<std::set<qint64>> ReadNamedCounterparties(Database& db)
{
    const QString named = namingSelects(db, CounterpartyNaming, false);
    if (named.isEmpty())
        return std::set<qint64>{};
    return tryReadInto<std::set<qint64>>(
        db.query(QStringLiteral("SELECT DISTINCT name FROM (%1) WHERE typeof(name)='integer' AND name>0").arg(named)),
        firstNumber);
}

std::optional<std::set<qint64>> ReadRowidSet(Database& db, const QString& table)
{
    return tryReadInto<std::set<qint64>>(db.query(QStringLiteral("SELECT rowid FROM %1").arg(quoted(table))),
                                         firstNumber);
}

namespace {

// The query must give the kind, the code and the id in this order.
std::optional<std::map<CategoryKey, qint64>> categoryIds(Recordset rs)
{
    return tryReadInto<std::map<CategoryKey, qint64>>(std::move(rs), [](const Recordset& row) {
        return std::pair<CategoryKey, qint64>{{int(row.integer(0)), row.string(1)}, row.integer(2)};
    });
}

}  // namespace

std::optional<std::map<CategoryKey, qint64>> ReadCategoryIds(Database& db)
{
    return categoryIds(db.query("SELECT rodzaj, identyfikator, id FROM kategorie"));
}

// INDEXED BY makes the query fail where the file lacks the index, instead of quietly reading the
// table, so an answer here is always the index's own.
std::optional<std::map<qint64, int>> ReadIndexedAccountKinds(Database& db)
{
    return tryReadInto<std::map<qint64, int>>(db.query("SELECT id, rodzaj FROM konta INDEXED BY konta_rodzaj"),
                                              [](const Recordset& rs) {
        return std::pair<qint64, int>{rs.integer(0), int(rs.integer(1))};
    });
}

std::optional<std::map<CategoryKey, qint64>> ReadIndexedCategoryIds(Database& db)
{
    return categoryIds(db.query("SELECT rodzaj, identyfikator, id FROM kategorie INDEXED BY kategorie_kod"));
}

// The opening balances and the limit go in as 0, so the account adds no money the file did not
// hold. The word limit is quoted because it is a keyword of SQL.
bool InsertPlaceholderAccount(Database& db, qint64 id, int kind, const QString& name, const QString& description,
                              const QDate& created)
{
    return db.execute(
        {"INSERT INTO konta (id, nazwa, opis, rodzaj, bowinien, boma, \"limit\", datautworzenia) "
         "VALUES (?, ?, ?, ?, 0, 0, 0, ?)",
         {id, name, description, kind, created}});
}

bool InsertPlaceholderCategory(Database& db, qint64 id, const CategoryKey& key, const QString& parent,
                               const QString& name, const QString& description)
{
    return db.execute(
        {"INSERT INTO kategorie (id, identyfikator, kategoria, nazwa, opis, rodzaj, \"limit\", oszczednosc) "
         "VALUES (?, ?, ?, ?, ?, ?, 0, 0)",
         {id, key.second, parent, name, description, key.first}});
}

// The one name given serves as both the short and the full one.
bool InsertPlaceholderCounterparty(Database& db, qint64 id, const QString& name, const QString& description)
{
    return db.execute(
        {"INSERT INTO kontrahent (id, skrocona, nazwa, opis) VALUES (?, ?, ?, ?)", {id, name, name, description}});
}

// ---- Content witnesses ------------------------------------------------------

namespace {

// The condition that the columns hold the values bound in their order, as
// the engine stores them.
// An entry's income and expense in whole cents.
constexpr const char* EntryCents =
    "CAST(round(przychod*100) AS INTEGER) AS income, CAST(round(wydatek*100) AS INTEGER) AS expense";

// The values have to be bound in the order of `columns`. IS lets an empty value match an empty
// column, which an equals sign never does.
QString holdingValues(const QStringList& columns)
{
    QStringList same;
    for (const QString& column : columns)
        same << QStringLiteral("%1 IS ?").arg(quoted(column));
    return same.join(QStringLiteral(" AND "));
}

}  // namespace

std::optional<std::vector<QVariantList>> ReadDistinctValues(Database& db, const QString& table,
                                                            const QStringList& columns)
{
    const QStringList held = db.columnNames(table);
    QStringList names;
    for (const QString& column : columns) {
        // The check is needed because the engine takes a quoted name it does not know for a text:
        // every row would then seem to hold the column's name as its value, and the query would
        // not fail.
        if (!held.contains(column))
            return std::nullopt;
        names << quoted(column);
    }
    const QString list = names.join(QStringLiteral(", "));
    return TryReadRows(db.query(QStringLiteral("SELECT %1 FROM %2 GROUP BY %1").arg(list, quoted(table))),
                       [n = int(columns.size())](const Recordset& rs) {
        QVariantList values;
        for (int i = 0; i < n; ++i)
            values << rs.value(i);
        return values;
    });
}

// A failed query gives an empty list, the same as no row holding the values.
std::vector<qint64> ReadRowidsHolding(Database& db, const QString& table, const QStringList& columns,
                                      const QVariantList& values)
{
    return readNumbers(db.query(
        {QStringLiteral("SELECT rowid FROM %1 WHERE %2 ORDER BY rowid").arg(quoted(table), holdingValues(columns)),
         values}));
}

namespace {

// The rowids (in order) of the rows of a table whose `columns` hold values
// that keep `condition` (on them as `d`'s columns), leaving out 0 and an
// empty code where `noneAllowed`. Each value is looked at once, read through
// the index that leads with the columns; the rows only of those that keep it.
std::optional<std::vector<qint64>> rowsHoldingValues(Database& db, const QString& table, const QStringList& columns,
                                                     const QString& condition, bool noneAllowed)
{
    // Rows with an empty value in one of the columns are never given: an empty value is not found
    // by IN, whatever the condition says of it.
    QStringList names;
    for (const QString& column : columns)
        names << quoted(column);
    const QString list = names.join(u',');
    // The last column is the one that names: an id, or the code that follows a category's kind.
    // Its 0 or empty text then stands for naming nothing and is no fault of the row.
    const QString none =
        noneAllowed ? QStringLiteral(" AND NOT (d.%1 IS 0 OR d.%1 IS '')").arg(quoted(columns.back())) : QString();
    return TryReadRows(
        db.query(QStringLiteral("SELECT rowid FROM %1 WHERE (%2) IN (SELECT %2 FROM (SELECT DISTINCT %2 FROM %1) AS d "
                                "WHERE %3%4) ORDER BY rowid")
                     .arg(quoted(table), list, condition, none)),
        firstNumber);
}

}  // namespace

// Finds rows whose reference leads nowhere. The columns are paired by position, so for a category
// the kind and the code must stand in the same order in both lists.
std::optional<std::vector<qint64>> ReadRowsNamingNoRow(Database& db, const QString& table, const QStringList& columns,
                                                       const QString& referred, const QStringList& referredColumns,
                                                       bool noneAllowed)
{
    QStringList same;
    for (qsizetype i = 0; i < columns.size(); ++i)
        same << QStringLiteral("r.%1 = d.%2").arg(quoted(referredColumns.value(i)), quoted(columns[i]));
    return rowsHoldingValues(db, table, columns,
                             QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 AS r WHERE %2)")
                                 .arg(quoted(referred), same.join(QStringLiteral(" AND "))),
                             noneAllowed);
}

// Finds rows whose reference could not be an id at all, with what they hold. With a highest id of
// 120, the values 121, -3 and a text are given, while 0 is not where `noneAllowed`. Without a
// highest id any whole number above 0 passes.
std::optional<std::vector<std::pair<qint64, QVariant>>> ReadRowsNamingNoId(Database& db, const QString& table,
                                                                           const QString& column, bool noneAllowed,
                                                                           std::optional<qint64> highestId)
{
    // The highest id is a number the program read, never text of the file.
    const QString below = highestId ? QStringLiteral(" AND d.%1 <= %2").arg(quoted(column)).arg(*highestId) : QString();
    const std::optional<std::vector<qint64>> rowids = rowsHoldingValues(
        db, table, {column}, QStringLiteral("NOT (typeof(d.%1) = 'integer' AND d.%1 > 0%2)").arg(quoted(column), below),
        noneAllowed);
    if (!rowids)
        return std::nullopt;
    std::vector<std::pair<qint64, QVariant>> rows;
    for (const auto& [rowid, values] : ReadRowsByRowid(db, table, *rowids))
        rows.push_back({rowid, values.value(int(db.columnNames(table).indexOf(column)))});
    return rows;
}

namespace {

// The SQL function brivna_utf8(x): 0 for a text whose bytes are no UTF-8,
// otherwise 1.
void isUtf8(sqlite3_context* context, int, sqlite3_value** values)
{
    const bool text = sqlite3_value_type(values[0]) == SQLITE_TEXT;
    // A number, a blob or an empty value gives no bytes here and is answered with 1: only texts
    // are judged.
    const auto* bytes = reinterpret_cast<const char*>(text ? sqlite3_value_text(values[0]) : nullptr);
    sqlite3_result_int(context, !bytes || QUtf8StringView(bytes, sqlite3_value_bytes(values[0])).isValidUtf8());
}

}  // namespace

std::map<QString, std::vector<qint64>> ReadRowsWithBrokenText(Database& db, const std::vector<TableShape>& tables)
{
    std::map<QString, std::vector<qint64>> found;
    // The function belongs to this connection, and registering it again only replaces it. If it
    // cannot be registered, the result is empty, as if no text were broken.
    if (sqlite3_create_function_v2(db.handle(), "brivna_utf8", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, isUtf8,
                                   nullptr, nullptr, nullptr)
        != SQLITE_OK)
        return found;
    for (const TableShape& shape : tables) {
        QStringList broken;
        for (const ColumnShape& column : shape.columns) {
            if (column.affinity == ColumnAffinity::Text)
                broken << QStringLiteral("NOT brivna_utf8(%1)").arg(quoted(column.name));
        }
        // A table with no columns of text has nothing to test, and one without rowids could not
        // have its rows named in the result.
        if (broken.isEmpty() || shape.withoutRowid)
            continue;
        std::vector<qint64> rowids =
            ReadRows(db.query(QStringLiteral("SELECT rowid FROM %1 WHERE %2 ORDER BY rowid")
                                  .arg(quoted(shape.name), broken.join(QStringLiteral(" OR ")))),
                     [](const Recordset& rs) { return rs.integer(0); });
        if (!rowids.empty())
            found[shape.name] = std::move(rowids);
    }
    return found;
}

// The rowid is bound last, as its place in the statement comes after the new values. Writing to a
// rowid no row holds succeeds and changes nothing.
bool WriteValuesAt(Database& db, const QString& table, const QStringList& columns, qint64 rowid,
                   const QVariantList& values)
{
    QStringList set;
    for (const QString& column : columns)
        set << QStringLiteral("%1 = ?").arg(quoted(column));
    return db.execute({QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(quoted(table), set.join(u',')),
                       values + QVariantList{rowid}});
}

// Gives the keys as they are stored, so that a damaged one can be seen, but the figures as whole
// numbers. Each row has them in the order of `keys` and `figures`.
std::optional<std::vector<KeptTotalsRow>> ReadKeptTotalsRows(Database& db, const QString& table,
                                                             const QStringList& keys, const QStringList& figures)
{
    QStringList columns;
    for (const QString& column : keys + figures)
        columns << quoted(column);
    return TryReadRows(
        db.query(QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QStringLiteral(", ")), quoted(table))),
        [k = int(keys.size()), f = int(figures.size())](const Recordset& rs) {
        KeptTotalsRow row;
        for (int i = 0; i < k; ++i)
            row.key << rs.value(i);
        for (int i = 0; i < f; ++i)
            row.figures.push_back(rs.integer(k + i));
        return row;
        });
}

// The month is bound after the group's values, as its condition comes last in the statement. The
// amounts come in whole cents, which can be compared exactly with the kept totals.
std::vector<EntryAmounts> ReadEntriesOfGroup(Database& db, const QStringList& columns, const QVariantList& values,
                                             const QString& month)
{
    return ReadRows(db.query({QStringLiteral("SELECT rowid, %1 FROM transakcje "
                                             "WHERE %2 AND substr(data, 1, 7) = ? ORDER BY rowid")
                                  .arg(QLatin1String(EntryCents), holdingValues(columns)),
                              values + QVariantList{month}}),
                    [](const Recordset& rs) {
        return EntryAmounts{rs.integer(0), rs.integer(1), rs.integer(2)};
    });
}

std::vector<std::pair<QString, EntryAmounts>> ReadEntriesAt(Database& db, const std::vector<qint64>& rowids)
{
    QStringList list;
    for (const qint64 rowid : rowids)
        list << QString::number(rowid);
    return ReadRows(db.query({QStringLiteral("SELECT substr(data, 1, 7), rowid, %1 FROM transakcje "
                                             "WHERE rowid IN (SELECT value FROM json_each(?)) ORDER BY rowid")
                                  .arg(QLatin1String(EntryCents)),
                              {u'[' + list.join(u',') + u']'}}),
                    [](const Recordset& rs) {
        return std::pair{rs.string(0), EntryAmounts{rs.integer(1), rs.integer(2), rs.integer(3)}};
    });
}

std::vector<KeptTotalsRow> CountEntriesOfMonth(Database& db, const QStringList& columns, const QString& month)
{
    QStringList names;
    for (const QString& column : columns)
        names << quoted(column);
    // Read through the entries' index of dates: the month's are one range of it.
    const QDate first = QDate::fromString(month + QStringLiteral("-01"), Qt::ISODate);
    // For 2024-12 the range runs from 2024-12 up to but not including 2025-01. A damaged date such
    // as 2024-13-05 lies in it too, which is why the first seven characters are tested as well. A
    // month that is no date gives an empty range and so no groups.
    const QString next = first.isValid() ? first.addMonths(1).toString(QStringLiteral("yyyy-MM")) : month;
    return ReadRows(db.query({QStringLiteral("SELECT %1, COUNT(*), SUM(%2), SUM(%3) FROM (SELECT %1, %4 FROM "
                                             "transakcje WHERE data >= ?1 AND data < ?2 AND substr(data, 1, 7) = ?1) "
                                             "GROUP BY %1")
                                  .arg(names.join(u','), QStringLiteral("income"), QStringLiteral("expense"),
                                       QLatin1String(EntryCents)),
                              {month, next}}),
                    [n = int(columns.size())](const Recordset& rs) {
        KeptTotalsRow row;
        for (int i = 0; i < n; ++i)
            row.key << rs.value(i);
        // The three figures are the number of entries, their incomes and their expenses, in this
        // order.
        for (int i = n; i < n + 3; ++i)
            row.figures.push_back(rs.integer(i));
        return row;
    });
}

// A sum of whole numbers that overflows is an error for the engine, so damaged totals of that size
// give nothing rather than a wrong sum. An empty table gives 0.
std::optional<qint64> ReadKeptSum(Database& db, const QString& table, const QString& figure)
{
    const auto sums = TryReadRows(
        db.query(QStringLiteral("SELECT IFNULL(SUM(%1), 0) FROM %2").arg(quoted(figure), quoted(table))), firstNumber);
    if (!sums || sums->size() != 1)
        return std::nullopt;
    return sums->front();
}

// ---- Program rules ----------------------------------------------------------

namespace {

// The condition that a row `e` names a category of its kind and code that
// no category holds.
const char* const NoCategoryHoldsCode =
    "NOT EXISTS (SELECT 1 FROM kategorie AS k WHERE k.rodzaj = e.rodzaj AND k.identyfikator = e.kategoria)";

// Where the references of a table's rows are read: the table itself, or
// the kept totals that count its rows (`counted` the condition of a group
// that counts any), and which table they name.
struct References {
    const char* table;
    const char* from;
    const char* counted;
    const char* column;  // an id; for the categories, the kind and code
    const char* named;
};
// `from` differs from `table` only for the done entries and transfers: their kept totals name the
// same accounts, counterparties and categories once for each group instead of once for each row.
// The name of `table` is the one reported in both cases.
const References ReferenceColumns[] = {
    {"transakcje", "sumykont", "przychody <> 0 OR wydatki <> 0 OR ile <> 0", "konto", "konta"},
    {"wewnetrzne", "sumykont", "przelewyna <> 0 OR przelewyz <> 0", "konto", "konta"},
    {"zaplanowane", "zaplanowane", nullptr, "konto", "konta"},
    {"zaplanowanewewnetrzne", "zaplanowanewewnetrzne", nullptr, "zkonta", "konta"},
    {"zaplanowanewewnetrzne", "zaplanowanewewnetrzne", nullptr, "nakonto", "konta"},
    {"szablony", "szablony", nullptr, "konto", "konta"},
    {"szablonywewnetrzne", "szablonywewnetrzne", nullptr, "zkonta", "konta"},
    {"szablonywewnetrzne", "szablonywewnetrzne", nullptr, "nakonto", "konta"},
    {"transakcje", "sumymiesiecznekontrahentow", "ile <> 0", "kontrahent", "kontrahent"},
    {"zaplanowane", "zaplanowane", nullptr, "kontrahent", "kontrahent"},
    {"szablony", "szablony", nullptr, "kontrahent", "kontrahent"},
    {"transakcje", "sumymiesiecznekategorii", "ile <> 0", nullptr, "kategorie"},
    {"zaplanowane", "zaplanowane", nullptr, nullptr, "kategorie"},
    {"szablony", "szablony", nullptr, nullptr, "kategorie"},
};

}  // namespace

// Finds rows holding a value of a type the column should not have, which the engine stores without
// complaint. In a column of whole numbers only an integer is right, while a column of reals may
// hold an integer too. The rowid's column is left out, as it cannot hold anything else.
std::vector<qint64> ReadRowidsOfWrongTypes(Database& db, const TableShape& shape)
{
    QStringList wrong;
    for (int i = 0; i < int(shape.columns.size()); ++i) {
        if (i == shape.rowidColumn)
            continue;
        const ColumnShape& column = shape.columns[size_t(i)];
        QStringList types = column.affinity == ColumnAffinity::Integer ? QStringList{"'integer'"}
                            : column.affinity == ColumnAffinity::Real  ? QStringList{"'real'", "'integer'"}
                            : column.affinity == ColumnAffinity::Text
                                ? QStringList{"'text'"}
                                : QStringList{"'integer'", "'real'", "'text'", "'blob'"};
        if (!column.notNull)
            types << QStringLiteral("'null'");
        // All five types listed means that the column takes anything, and no condition is needed.
        // A column of no particular type that must not be empty has four, and is tested for that
        // alone.
        if (types.size() < 5)
            wrong << QStringLiteral("typeof(%1) NOT IN (%2)").arg(quoted(column.name), types.join(u','));
    }
    if (wrong.isEmpty())
        return {};
    return readNumbersAsFarAsTheyRead(db.query(
        QStringLiteral("SELECT rowid FROM %1 WHERE %2").arg(quoted(shape.name), wrong.join(QStringLiteral(" OR ")))));
}

// Finds rows of one table that repeat the other table's row under the same rowid, as when a page
// of one is read as the other's. The columns are compared by position, as far as both tables have
// them.
std::vector<qint64> ReadRowidsHoldingOthersRecords(Database& db, const TableShape& table, const TableShape& other)
{
    QStringList same, held;
    const int both = int(std::min(table.columns.size(), other.columns.size()));
    for (int i = 0; i < both; ++i) {
        if (i == table.rowidColumn || i == other.rowidColumn)
            continue;
        const QString a = QStringLiteral("a.") + quoted(table.columns[size_t(i)].name);
        const QString b = QStringLiteral("b.") + quoted(other.columns[size_t(i)].name);
        same << QStringLiteral("%1 IS %2").arg(a, b);
        // At least one compared value has to hold something; otherwise two rows with nothing in
        // them would pass for copies of each other.
        held << QStringLiteral("(%1 IS NOT NULL AND %1 <> '')").arg(a);
    }
    if (same.isEmpty())
        return {};
    return readNumbersAsFarAsTheyRead(
        db.query(QStringLiteral("SELECT a.rowid FROM %1 AS a JOIN %2 AS b ON b.rowid = a.rowid WHERE %3 AND (%4)")
                     .arg(quoted(table.name), quoted(other.name), same.join(QStringLiteral(" AND ")),
                          held.join(QStringLiteral(" OR ")))));
}

// Counts the missing things named, not the rows that name them: 200 planned entries of one missing
// account count as 1. Each reference is counted by itself and added under its table, so an account
// missing on both sides of planned transfers counts twice. Tables with none missing have no entry.
std::map<QString, qint64> CountUnresolvedReferences(Database& db)
{
    std::map<QString, qint64> unresolved;
    for (const References& references : ReferenceColumns) {
        const QString from = QLatin1String(references.from);
        const QString named = QLatin1String(references.named);
        if (db.columnNames(from).isEmpty() || db.columnNames(named).isEmpty())
            continue;
        const QString counted =
            references.counted ? QStringLiteral(" AND (%1)").arg(QLatin1String(references.counted)) : QString();
        // A value of the kept totals is one the program wrote; a row's own
        // may be garbled into one no row can have (0 names none).
        const QString sql =
            references.column
                ? QStringLiteral("SELECT COUNT(DISTINCT %1) FROM %2 WHERE %5%3 AND %1 NOT IN (SELECT id FROM %4)")
                      .arg(QLatin1String(references.column), from, counted, named,
                           references.counted ? QStringLiteral("typeof(%1) = 'integer' AND %1 > 0")
                                                    .arg(QLatin1String(references.column))
                                              : QStringLiteral("%1 IS NOT 0").arg(QLatin1String(references.column)))
                : QStringLiteral(
                      "SELECT COUNT(*) FROM (SELECT DISTINCT rodzaj, kategoria FROM %1 AS e WHERE "
                      "%3 AND kategoria IS NOT ''%2 AND %4)")
                      .arg(from, counted,
                           references.counted
                               ? QStringLiteral("typeof(rodzaj) = 'integer' AND typeof(kategoria) = 'text'")
                               : QStringLiteral("1"),
                           QLatin1String(NoCategoryHoldsCode));
        if (const qint64 n = db.scalar(sql).toLongLong(); n > 0)
            unresolved[QLatin1String(references.table)] += n;
    }
    return unresolved;
}

// Fills a database in memory with the shipped rows, attaches the file to it and lets the engine
// compare table by table. It is the file on disk that is attached, so changes not yet committed on
// `db` are not seen. An empty list comes also when the comparison could not be set up.
QStringList ShippedTablesDiffering(Database& db, const QString& shippedData, bool byContent)
{
    const std::pair<const char*, const char*> keys[] = {
        {"jezyki", "kontrolka"}, {"imieniny", "miesiac, dzien"}, {"kreatorkategorie", "id"}};
    const char* const path = sqlite3_db_filename(db.handle(), "main");
    std::unique_ptr<Database> shipped = programSchemaDatabase(false);
    if (!path || !shipped)
        return {};
    const QString checked = QStringLiteral("checked");
    if (!InsertShippedRows(*shipped, shippedData, ShippedRowsWanted::Every).isEmpty()
        || !AttachDatabase(*shipped, QString::fromUtf8(path), checked))
        return {};
    QStringList differing;
    for (const auto& [table, key] : keys) {
        QStringList columns;
        for (const QString& column : shipped->columnNames(QLatin1String(table)))
            columns << quoted(column);
        // By key, a table differs if it holds a key the shipped one has not. By content, all
        // columns are compared in both directions, so a changed text, a missing row and an extra
        // row are all found.
        QString differs = QStringLiteral("EXISTS (SELECT %2 FROM checked.%1 EXCEPT SELECT %2 FROM main.%1)");
        if (byContent)
            differs += QStringLiteral(" OR EXISTS (SELECT %2 FROM main.%1 EXCEPT SELECT %2 FROM checked.%1)");
        const QVariant found =
            shipped->scalar(QStringLiteral("SELECT ")
                            + differs.arg(QLatin1String(table), byContent ? columns.join(u',') : QLatin1String(key)));
        if (found.isValid() && found.toBool())
            differing << QLatin1String(table);
    }
    DetachDatabase(*shipped, checked);
    return differing;
}

// The delete stands before `all` in the condition, so one row that fails does not keep the rest
// from being deleted. The answer is true only if none failed; a rowid no row holds is no failure.
bool DeleteRows(Database& db, const QString& table, const std::vector<qint64>& rowids)
{
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoted(table));
    bool all = true;
    for (const qint64 rowid : rowids)
        all = db.execute({sql, {rowid}}) && all;
    return all;
}

bool DeleteEveryRow(Database& db, const QString& table)
{
    return db.execute(QStringLiteral("DELETE FROM %1").arg(quoted(table)));
}

// Groups the rows of categories whose kind and code are held more than once, each group in the
// order of the rowids. A reading that breaks off gives no groups at all, as one with rows missing
// would seem smaller than it is.
std::map<CategoryKey, std::vector<qint64>> ReadCategoriesSharingCodes(Database& db)
{
    std::map<CategoryKey, std::vector<qint64>> sharing;
    Recordset rs = db.query(
        "SELECT rowid, rodzaj, identyfikator FROM kategorie WHERE (rodzaj, identyfikator) IN (SELECT rodzaj, "
        "identyfikator FROM kategorie GROUP BY rodzaj, identyfikator HAVING COUNT(*) > 1) ORDER BY rowid");
    for (; !rs.isEof(); rs.moveNext())
        sharing[{int(rs.integer(1)), rs.string(2)}].push_back(rs.integer(0));
    return rs.ok() ? sharing : std::map<CategoryKey, std::vector<qint64>>{};
}

// The codes named as parents, each with the kind of the category naming it. A dash marks a
// category without a parent and is left out.
std::set<CategoryKey> ReadParentCodes(Database& db)
{
    return tryReadInto<std::set<CategoryKey>>(
               db.query("SELECT rodzaj, kategoria FROM kategorie WHERE kategoria <> '-'"), categoryKey)
        .value_or(std::set<CategoryKey>{});
}

bool SetCategoryCode(Database& db, qint64 rowid, const QString& code)
{
    return db.execute({"UPDATE kategorie SET identyfikator = ? WHERE rowid = ?", {code, rowid}});
}

// Gives by rowid the kind and code of a category and then its parent's code. A reading that breaks
// off is not reported, and the map holds the rows read before it.
std::map<qint64, std::pair<CategoryKey, QString>> ReadCategoryPlaces(Database& db)
{
    std::map<qint64, std::pair<CategoryKey, QString>> places;
    for (Recordset rs = db.query("SELECT rowid, rodzaj, identyfikator, kategoria FROM kategorie"); !rs.isEof();
         rs.moveNext())
        places[rs.integer(0)] = {{int(rs.integer(1)), rs.string(2)}, rs.string(3)};
    return places;
}

// The condition keeps the rowid from being given where there are several rows, as only one could
// have it. With no row or several the statement changes nothing and still succeeds.
bool NumberOnlyRow(Database& db, const QString& table, qint64 rowid)
{
    return db.execute(
        {QStringLiteral("UPDATE %1 SET rowid = ? WHERE (SELECT COUNT(*) FROM %1) = 1").arg(quoted(table)), {rowid}});
}

// Rewrites codes whose bytes are no valid text as the program reads them, so that what is stored
// and what is read become the same. Only codes that no category holds are looked at. It gives the
// rowids of the rows changed. No transaction is opened here, so after a failure the codes written
// before it stay.
std::optional<std::vector<qint64>> WriteUnreadableCategoryCodesAsRead(Database& db, const QString& table)
{
    const auto codes =
        ReadRows(db.query(QStringLiteral("SELECT rodzaj, hex(kategoria) FROM (SELECT DISTINCT rodzaj, "
                                         "kategoria FROM %1) AS e WHERE typeof(kategoria) = 'text' AND %2")
                              .arg(quoted(table), QLatin1String(NoCategoryHoldsCode))),
                 [](const Recordset& rs) {
        return std::pair{rs.integer(0), rs.string(1)};
        });
    std::vector<qint64> rowids;
    for (const auto& [kind, hex] : codes) {
        const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
        // Valid bytes come back unchanged from this round trip and need no rewriting. An invalid
        // byte FF is read as the replacement character, whose bytes EF BF BD differ from it.
        if (QString::fromUtf8(bytes).toUtf8() == bytes)
            continue;
        // Bound as its hexadecimal text: a value bound is bound as text.
        const SqlCondition holding{QStringLiteral(" WHERE rodzaj = ? AND hex(kategoria) = ?"), {kind, hex}};
        // The rows have to be looked up before the update: afterwards their bytes have changed and
        // the condition no longer finds them.
        const std::vector<qint64> held =
            readNumbers(db.query(QStringLiteral("SELECT rowid FROM %1").arg(quoted(table)) + holding));
        rowids.insert(rowids.end(), held.begin(), held.end());
        if (!db.execute(SqlCondition(QStringLiteral("UPDATE %1 SET kategoria = ?").arg(quoted(table)),
                                     {QString::fromUtf8(bytes)})
                        + holding))
            return std::nullopt;
    }
    return rowids;
}

}  // namespace brivna
