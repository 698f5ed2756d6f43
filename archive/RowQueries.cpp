/*
 * Carries rows from one database into a table of another, and answers the small queries by rowid
 * that go with it. A RowWriter is made for one table's shape; insert and insertRow bind a row to a
 * statement the writer caches, and put runs it and sorts the outcome into put, ignored or refused.
 * Rows put stay noted as unchecked until refuseRowsBreakingRules looks at them, so that call
 * belongs after the inserts. CopyRowRun and CopyRowsInKeyOrder feed a writer row by row, while
 * CopyRowsAtOnce uses only its column lists and writes with one statement of its own. The id
 * counters are copied last, for they are weighed against the rows the target already holds.
 */
#include "archive/RowQueries.h"

#include "archive/EngineQueries.h"
#include "archive/QueryHelpers.h"
#include "archive/SchemaQueries.h"
#include "core/data/AccountTotals.h"

#include <QStringList>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace brivna {

// Settles once per table which columns go over, which are filled in and which amounts may not stay
// empty. Every column starts as kept, and stays so where the target names no columns for the
// table.
RowWriter::RowWriter(Database& target, const TableShape& shape) :
    target_(target), shape_(shape), kept_(shape.columns.size(), true), amountColumns_(shape.columns.size())
{
    // A column the table was given by hand, which the program does not
    // know, is left behind; the target gives every column the rows lack its
    // default.
    if (const QStringList columns = target.columnNames(shape.name); !columns.isEmpty()) {
        for (size_t i = 0; i < shape.columns.size(); ++i)
            kept_[i] = columns.contains(shape.columns[i].name, Qt::CaseInsensitive);
    }
    // One that takes no empty value and has no default is given the empty
    // value of its type: a row is never refused for a column its table lacked.
    if (const TableShape* own = ShapeOf(ProgramTableShapes(), shape.name)) {
        // A table that is not one of the program's has no shape here, and nothing is filled in for
        // it.
        for (const ColumnShape& column : own->columns) {
            const bool declared = std::any_of(shape.columns.begin(), shape.columns.end(),
                                              [&](const ColumnShape& c) { return c.name == column.name; });
            // Both halves of the pair are SQL text: the name is already quoted, and the value is
            // written into the statement as it stands, never bound.
            if (!declared && column.notNull && column.declaredDefault.isNull())
                filled_.emplace_back(quoted(column.name), ValueForLackingColumn(column).toString());
        }
    }
    // Only an amount that may not be null is marked; in a nullable one an empty value goes in as
    // it was read.
    for (const AmountColumn& amount : AmountColumnsOf(shape.name)) {
        for (size_t i = 0; i < shape.columns.size(); ++i)
            amountColumns_[i] = amountColumns_[i] || (shape.columns[i].name == amount.column && !amount.nullable);
    }
}

// The statements were prepared on the target's connection and live as long as the writer. One
// whose preparation failed is held as null, which finalizing passes over.
RowWriter::~RowWriter()
{
    for (const auto& [key, statement] : statements_)
        sqlite3_finalize(statement);
}

// There is one statement for each number of columns a record holds, with and without a rowid in
// front. For columns a, b, c of which b is not kept, a count of 3 with a leading rowid gives the
// columns rowid, a, c and three parameters; a count of 1 gives rowid and a.
sqlite3_stmt* RowWriter::statement(qsizetype count, bool leadingRowid)
{
    // A reference into the map, so that preparing fills the cache itself. After a failure the
    // entry is null again and the next call tries anew.
    sqlite3_stmt*& statement = statements_[{count, leadingRowid}];
    if (!statement) {
        QStringList columns;
        if (leadingRowid)
            columns << QStringLiteral("rowid");
        // Columns past the record's end are not named, so that the target's defaults stand for
        // them instead of a null.
        for (qsizetype i = 0; i < count; ++i) {
            if (kept_[size_t(i)])
                columns << quoted(shape_.columns[size_t(i)].name);
        }
        // The parameters are counted before the filled columns join the list: those bring their
        // value as text, and a parameter too many would go in as null.
        QStringList values(columns.size(), QStringLiteral("?"));
        for (const auto& [column, value] : filled_) {
            columns << column;
            values << value;
        }
        // A row that breaks a unique key or a NOT NULL is skipped with no error, so one duplicate
        // does not stop the run; put tells it by the count of changes.
        const QByteArray sql = QStringLiteral("INSERT OR IGNORE INTO %1 (%2) VALUES (%3)")
                                   .arg(quoted(shape_.name), columns.join(u','), values.join(u','))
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

// Answers true only where a row was added. A row the engine ignored gives false and is noted
// nowhere; one whose statement is null or failed gives false and counts as refused, by its rowid
// where it has one.
bool RowWriter::put(sqlite3_stmt* statement, std::optional<qint64> rowid)
{
    const bool done = statement && sqlite3_step(statement) == SQLITE_DONE;
    // Without the reset the statement could not be bound for the next row. The old values stay
    // bound, which does no harm as each row binds every parameter again.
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

// Takes a row as loose values, with or without a rowid. Values past the declared columns are cut
// off, and a short row keeps its own count.
bool RowWriter::insert(std::optional<qint64> rowid, QVariantList values)
{
    const qsizetype count = std::min(values.size(), qsizetype(shape_.columns.size()));
    values.resize(count);
    // Where a column is itself the rowid and the record reaches it, the rowid goes in there;
    // otherwise it goes in front as a column of its own. Naming both would give the engine the
    // same value twice.
    const bool storedRowid = shape_.rowidColumn >= 0 && shape_.rowidColumn < count;
    const bool leadingRowid = rowid && !storedRowid;
    std::vector<int> zeroed;
    for (qsizetype i = 0; i < count; ++i) {
        // SQLite stores a NaN as null, so one counts as empty here and cannot slip past as a
        // number.
        const bool empty =
            values[i].isNull() || (values[i].typeId() == QMetaType::Double && std::isnan(values[i].toDouble()));
        if (goesInAsZero(int(i), empty)) {
            values[i] = 0;
            zeroed.push_back(int(i));
        }
    }
    // A record stores null in the column that is the rowid, as the true number lies in the cell's
    // header; it is put in from there.
    if (rowid && storedRowid)
        values[shape_.rowidColumn] = *rowid;
    QVariantList bound;
    if (leadingRowid)
        bound << *rowid;
    for (qsizetype i = 0; i < count; ++i) {
        if (kept_[size_t(i)])
            bound << values[i];
    }
    // A failed binding hands put a null statement, so the row is counted as refused instead of
    // going in half bound.
    sqlite3_stmt* insert = statement(count, leadingRowid);
    return noteZeroed(
        put(insert && BindValues(insert, bound, TextBinding::AsRead) == SQLITE_OK ? insert : nullptr, rowid), rowid,
        zeroed);
}

// The same as insert for a row a query stands on, but the values pass straight from one statement
// to the other, without a QVariant between. `first` is the query's column where the table's own
// begin: 1 where the rowid was selected in front.
bool RowWriter::insertRow(sqlite3_stmt* row, int first, qint64 rowid)
{
    const int count = std::min(sqlite3_column_count(row) - first, int(shape_.columns.size()));
    const bool storedRowid = shape_.rowidColumn >= 0 && shape_.rowidColumn < count;
    sqlite3_stmt* insert = statement(count, !storedRowid);
    std::vector<int> zeroed;
    if (insert) {
        // It moves on only for columns kept, which keeps it in step with the parameters that
        // statement() wrote.
        int at = 1;  // the parameter the next value binds
        if (!storedRowid)
            sqlite3_bind_int64(insert, at++, rowid);
        for (int i = 0; i < count; ++i) {
            if (!kept_[size_t(i)])
                continue;
            sqlite3_value* value = sqlite3_column_value(row, first + i);
            if (i == shape_.rowidColumn)
                sqlite3_bind_int64(insert, at++, rowid);
            else if (goesInAsZero(i, sqlite3_value_type(value) == SQLITE_NULL)) {
                sqlite3_bind_int(insert, at++, 0);
                zeroed.push_back(i);
            } else {
                sqlite3_bind_value(insert, at++, value);
            }
        }
    }
    return noteZeroed(put(insert, rowid), rowid, zeroed);
}

// Remembers a row for refuseRowsBreakingRules. The first 10000 are listed; the next one, or any
// row without a rowid, drops the list and marks the whole table for reading.
void RowWriter::noteUnchecked(std::optional<qint64> rowid)
{
    // Past this many rows one reading of the whole table costs less than
    // looking each of them up.
    constexpr size_t MostLookedUp = 10000;
    if (allUnchecked_)
        return;
    if (rowid && unchecked_.size() < MostLookedUp) {
        unchecked_.push_back(*rowid);
        return;
    }
    allUnchecked_ = true;
    unchecked_.clear();
}

bool RowWriter::goesInAsZero(int column, bool empty) const { return empty && amountColumns_[size_t(column)]; }

// Hands on what put answered, and on the way names each amount set to 0, with an empty value as
// the one read. A row that did not go in, or has no rowid to be named by, adds nothing.
bool RowWriter::noteZeroed(bool put, std::optional<qint64> rowid, const std::vector<int>& zeroed)
{
    for (const int column : put&& rowid ? zeroed : std::vector<int>{})
        amountsMended_.push_back({shape_.name, *rowid, shape_.columns[size_t(column)].name, QVariant()});
    return put;
}

// Mends or takes out the rows put since the last call, and returns the rowids taken out. Amounts
// are zeroed before the totals' rules are asked, so a row that broke them only by such an amount
// is kept.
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
    // A condition that finds the row gives a valid value, even if it is only 1; no row gives an
    // invalid one. The lookups below rest on that.
    if (allUnchecked_) {
        candidates = readNumbers(target_.query(QStringLiteral("SELECT rowid FROM %1 WHERE %2").arg(table, either)));
    } else {
        const QString needs = QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ? AND (%2)").arg(table, either);
        for (const qint64 rowid : unchecked_) {
            if (target_.scalar({needs, {rowid}}).isValid())
                candidates.push_back(rowid);
        }
    }
    // The next call starts afresh and looks only at rows put after this one.
    unchecked_.clear();
    allUnchecked_ = false;
    if (!unusable.isEmpty() && !candidates.empty()) {
        const std::vector<AmountMended> mended =
            ZeroUnusableAmounts(target_, shape_.name, candidates).value_or(std::vector<AmountMended>{});
        amountsMended_.insert(amountsMended_.end(), mended.begin(), mended.end());
    }
    std::vector<qint64> rowids;
    const QString breaks = QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ? AND (%2)").arg(table, broken);
    // The rules are asked again of each candidate, as the amounts may have changed since the first
    // reading.
    for (const qint64 rowid : broken.isEmpty() ? std::vector<qint64>{} : candidates) {
        if (target_.scalar({breaks, {rowid}}).isValid())
            rowids.push_back(rowid);
    }
    // Rows taken out afterwards join those the engine refused, so a caller finds both in one
    // place.
    DeleteRows(target_, shape_.name, rowids);
    refusedRowids_.insert(rowids.begin(), rowids.end());
    return {rowids.begin(), rowids.end()};
}

// Copies rows until the range ends or the tree misleads, and tells how far it came. For the range
// 10 to 20, a tree giving 10, 11, 15, 12 ends with 3 rows read, 15 as the last and `clean` false.
// Reading downwards comes at the same range from its other end.
RowRun CopyRowRun(Database& source, RowWriter& target, RowidRange rowids, bool downwards)
{
    RowRun run;
    // The rows go over as the engine holds them, with no conversion on the way.
    const QByteArray sql = QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid BETWEEN ? AND ? ORDER BY rowid%2")
                               .arg(quoted(target.shape().name), downwards ? QStringLiteral(" DESC") : QString())
                               .toUtf8();
    sqlite3_stmt* prepared = nullptr;
    const int result = sqlite3_prepare_v2(source.handle(), sql.constData(), int(sql.size()), &prepared, nullptr);
    // Owned before the result is looked at, so that each return finalizes it.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> rows(prepared, sqlite3_finalize);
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
        // Counts rows read, not rows saved: one the target refuses or ignores still moves the run
        // on.
        run.last = rowid;
        ++run.read;
        target.insertRow(rows.get(), 1, rowid);
    }
    // Only a range read to its end is clean; the return above, for a rowid out of order, leaves it
    // false.
    run.clean = step == SQLITE_DONE;
    if (!run.clean) {
        // The reset ends this statement's read before ForgetLoadedPages works on the connection.
        sqlite3_reset(rows.get());
        ForgetLoadedPages(source);
    }
    return run;
}

// Copies a stretch whole or not at all: of 500 rows expected, 499 added means a rollback and
// false, and the target is as before. It must be called outside a transaction, since SQLite
// refuses a BEGIN within one.
bool CopyRowsAtOnce(const QString& schema, RowWriter& target, const SoundStretch& stretch)
{
    const TableShape& shape = target.shape();
    QStringList columns;
    if (shape.rowidColumn < 0)
        columns << QStringLiteral("rowid");
    for (size_t i = 0; i < shape.columns.size(); ++i) {
        if (target.keeps(i))
            columns << quoted(shape.columns[i].name);
    }
    // Kept columns are selected under their own names; filled ones are selected as the literal
    // value, the same for each row.
    QStringList values = columns;
    for (const auto& [column, value] : target.filled()) {
        columns << column;
        values << value;
    }
    Database& db = target.target();
    // A deferred transaction takes the write lock of the target alone and
    // only reads the attached file: its commit is one file's. A transaction
    // that began with the write locks of both would, at its commit, wait for
    // the engine's check that reads the attached file on another connection.
    if (!db.executeScript(QStringLiteral("BEGIN DEFERRED")))
        return false;
    // The LIMIT stops the reading at the number of rows expected, so the count shows rows that
    // were missing or ignored.
    const bool copied = db.execute({QStringLiteral("INSERT OR IGNORE INTO main.%1 (%2) SELECT %4 FROM %3.%1 "
                                                   "WHERE rowid BETWEEN ? AND ? ORDER BY rowid LIMIT ?")
                                        .arg(quoted(shape.name), columns.join(u','), quoted(schema), values.join(u',')),
                                    {stretch.rowids.first, stretch.rowids.last, stretch.rows}})
                        && db.changes() == stretch.rows;
    if (copied && db.executeScript(QStringLiteral("COMMIT")))
        return true;
    // Some errors make SQLite roll back by itself, and a second ROLLBACK would then fail; a COMMIT
    // that failed can leave the transaction open.
    if (!sqlite3_get_autocommit(db.handle()))
        db.executeScript(QStringLiteral("ROLLBACK"));
    return false;
}

// Copies a table without asking for rowids, so refused rows are only counted. False means the
// reading broke off; the rows put before that stay.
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

// Rows that are not found are left out of the map. Each rowid should be given once, as values are
// appended to its entry.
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

std::map<qint64, QVariantList> ReadRowsIn(Database& db, const QString& table, RowidRange rowids)
{
    std::map<qint64, QVariantList> rows;
    for (Recordset row =
             db.query({QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid BETWEEN ? AND ?").arg(quoted(table)),
                       {rowids.first, rowids.last}});
         !row.isEof(); row.moveNext()) {
        QVariantList& values = rows[row.value(0).toLongLong()];
        for (int i = 1; i < row.fieldCount(); ++i)
            values << row.value(i);
    }
    return rows;
}

namespace {

// What the engine reads of a column a record lacks: the default its
// declaration writes (a quoted text or a number), or null for none.
QVariant defaultRead(const ColumnShape& column)
{
    // The declaration's text `'it''s'` becomes it's, while 5 is returned as it is. The length test
    // keeps a lone quote from passing as a quoted text.
    const QString literal = column.declaredDefault.toString();
    if (literal.size() >= 2 && literal.startsWith(u'\'') && literal.endsWith(u'\''))
        return literal.mid(1, literal.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
    return column.declaredDefault;
}

}  // namespace

// Deletes the row only if it still holds the given values. No such row, one value that differs and
// a failed deletion all give false.
bool DeleteRowHolding(Database& db, const TableShape& shape, qint64 rowid, const QVariantList& values)
{
    const std::map<qint64, QVariantList> rows = ReadRowsByRowid(db, shape.name, {rowid});
    if (rows.empty())
        return false;
    const QVariantList& held = rows.begin()->second;
    // The engine reads as many columns as the table declares, and their
    // defaults where the record holds fewer: each column is compared with
    // what the engine read of the record, as the new file stores it (a
    // number in a column of text as its text). A record of fewer columns
    // is thus no match for a row of another record that holds more.
    for (qsizetype i = 0; i < held.size(); ++i) {
        // With 3 values for a row of 5 columns, the last two are compared with their declared
        // defaults; a column past the shape's own is compared with null.
        const QVariant read = i < values.size()                  ? values[i]
                              : size_t(i) < shape.columns.size() ? defaultRead(shape.columns[size_t(i)])
                                                                 : QVariant();
        // The rowid's column is passed over, as the row was looked up by it. The comparison as
        // text lets a number 12 match a text 12; the null tests before it keep a null from
        // matching an empty text.
        if (i != shape.rowidColumn && !SameRowValues({held[i]}, {read}, {})
            && (held[i].isNull() || read.isNull() || held[i].toString() != read.toString()))
            return false;
    }
    return db.execute({QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoted(shape.name)), {rowid}})
           && db.changes() > 0;
}

// A rowid no row has is no failure; false means that at least one statement failed.
bool DeleteRows(Database& db, const QString& table, const std::vector<qint64>& rowids)
{
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoted(table));
    bool all = true;
    // The deletion stands left of the `&&`, so the remaining rows are still tried after one fails.
    for (const qint64 rowid : rowids)
        all = db.execute({sql, {rowid}}) && all;
    return all;
}

bool DeleteEveryRow(Database& db, const QString& table)
{
    return db.execute(QStringLiteral("DELETE FROM %1").arg(quoted(table)));
}

// Positions count from 1 in rowid order: position 3 skips two rows. Past the last row there is no
// answer.
std::optional<qint64> RowidAtPosition(Database& db, const QString& table, qint64 position)
{
    const QVariant rowid = db.scalar(
        {QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid LIMIT 1 OFFSET ?").arg(quoted(table)), {position - 1}});
    // SQLite reads a negative offset as 0, so without this test position 0 would give the first
    // row.
    if (position < 1 || rowid.isNull())
        return std::nullopt;
    return rowid.toLongLong();
}

// Where the query gives no value the answer is 0, the same as for an empty table.
qint64 CountRows(Database& db, const QString& table)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(quoted(table))).toLongLong();
}

// Both ends of the range are counted in.
qint64 CountRows(Database& db, const QString& table, RowidRange rowids)
{
    return db
        .scalar({QStringLiteral("SELECT COUNT(*) FROM %1 WHERE rowid BETWEEN ? AND ?").arg(quoted(table)),
                 {rowids.first, rowids.last}})
        .toLongLong();
}

RowidSet ReadRowidsCompactly(Database& db, const QString& table)
{
    RowidSet rowids;
    // The order is asked for because the engine may otherwise read the rowids from an index, in
    // that index's order.
    Recordset rs = db.query(QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(quoted(table)));
    for (; !rs.isEof(); rs.moveNext())
        rowids.append(rs.integer(0));
    return rowids;
}

// Gives the count, the lowest and the highest rowid. An empty table gives three zeros, so it is
// the count that tells it from a table whose rowid is 0.
std::tuple<qint64, qint64, qint64> ReadRowidSpan(Database& db, const QString& table)
{
    Recordset rs = db.query(
        QStringLiteral("SELECT COUNT(*), IFNULL(MIN(rowid), 0), IFNULL(MAX(rowid), 0) FROM %1").arg(quoted(table)));
    return rs.isEof() ? std::tuple<qint64, qint64, qint64>{} : std::tuple{rs.integer(0), rs.integer(1), rs.integer(2)};
}

// SQLite makes sqlite_sequence only once a table with AUTOINCREMENT is declared, so its presence
// is asked first; a table with no entry there has no counter either.
std::optional<qint64> ReadIdCounter(Database& db, const QString& table)
{
    if (!db.scalar("SELECT 1 FROM sqlite_master WHERE name='sqlite_sequence'").isValid())
        return std::nullopt;
    const QVariant counter = db.scalar({"SELECT seq FROM sqlite_sequence WHERE name=?", {table}});
    return counter.isValid() ? std::optional<qint64>(counter.toLongLong()) : std::nullopt;
}

// Takes the damaged file's counter as evidence only where it agrees with the rows. With 3 rows
// from 1 to 9, a counter of 12 can stand; one of 8 cannot, as row 9 lies above it, nor can any
// where a rowid is below 1. With no rows only the other tests count.
std::optional<qint64> IdCounterWitness(Database& damaged, const QString& table, qint64 count, qint64 lowest,
                                       qint64 highest)
{
    const std::optional<qint64> counter = ReadIdCounter(damaged, table);
    if (!counter || !CounterTheEngineCanWrite(*counter) || (count > 0 && (lowest < 1 || highest > *counter))
        || !IdsMissingFitTheFile(damaged, *counter, count))
        return std::nullopt;
    return counter;
}

// An upper bound: the rows present and as many lost ones as the whole file could have held. With
// 1000 rows and 100 pages of 4096 bytes, 409600 / 6 gives 68266, so the bound is 69266 and a
// counter in the millions is refused.
qint64 HighestIdTheFileFits(Database& db, qint64 count)
{
    // A row takes a cell of at least four bytes on a page and its two-byte pointer.
    constexpr qint64 FewestBytesOfARow = 6;
    const qint64 fileBytes = db.scalar("PRAGMA page_count").toLongLong() * db.scalar("PRAGMA page_size").toLongLong();
    return count + fileBytes / FewestBytesOfARow;
}

bool IdsMissingFitTheFile(Database& db, qint64 highest, qint64 count)
{
    return highest <= HighestIdTheFileFits(db, count);
}

// Carries over the counters, so that ids of rows deleted or lost are not given out again. The rows
// must be in the target first, as each counter is held against their span there.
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
        // A counter is never lowered: with 40 in the target, 55 raises it and 30 leaves it.
        if (!target.execute({"UPDATE sqlite_sequence SET seq=MAX(seq, ?) WHERE name=?", {seq, name}}))
            return false;
        // A table that has had no row inserted has no entry yet, so the update changes nothing and
        // the entry is added.
        if (target.changes() == 0
            && !target.execute({"INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)", {name, seq}}))
            return false;
    }
    return rs.ok();
}

}  // namespace brivna
