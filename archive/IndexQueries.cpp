/*
 * Reads tables through their indexes, naming each with INDEXED BY so that SQLite fails the query
 * rather than choose another way. Rows are compared with an index either by one lookup per row, or
 * by a merge of two ordered reads that leaves lookups for the rows it could not match. The other
 * functions gather the rowids or values an index still yields, keeping what came before a failure.
 * In the comparisons an empty optional means the question could not be answered, while an empty
 * list means no row differs.
 */
#include "archive/IndexQueries.h"

#include "archive/EngineQueries.h"
#include "archive/QueryHelpers.h"

#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace brivna {

// An index that breaks off has already handed its first rowids to `visit`, so `begin` has to drop
// whatever was gathered before. A table without indexes gives false with `begin` never called.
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

std::optional<std::vector<qint64>> RowsDifferingFromIndex(Database& db, const TableShape& shape,
                                                          const IndexShape& index, RowidRange rowids,
                                                          const QString& rowsSchema, const QString& indexSchema)
{
    // Without columns the condition below would start with a bare AND and not parse.
    if (index.columns.isEmpty())
        return std::nullopt;
    QStringList same;
    // IS counts two nulls as equal. With = the comparison would give null, and each row holding a
    // null would be reported as differing.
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
    // The vector is reused from entry to entry, so a value may still carry a number or bytes of an
    // earlier one; `type` tells which field counts.
    entry->resize(size_t(sqlite3_column_count(statement)));
    for (int i = 0; i < int(entry->size()); ++i) {
        EntryValue& value = (*entry)[size_t(i)];
        value.type = sqlite3_column_type(statement, i);
        if (value.type == SQLITE_INTEGER) {
            value.integer = sqlite3_column_int64(statement, i);
        } else if (value.type == SQLITE_FLOAT) {
            value.real = sqlite3_column_double(statement, i);
        } else if (value.type != SQLITE_NULL) {
            // The text or blob is fetched before its length is asked for, since fetching may
            // convert the value and change its size. An empty blob comes back as a null pointer,
            // hence the fallback to "".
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
    // Whole numbers and reals share rank 1, so they are compared by value and not by type.
    const auto rank = [](int type) {
        return type == SQLITE_NULL ? 0 : type == SQLITE_TEXT ? 2 : type == SQLITE_BLOB ? 3 : 1;
    };
    EntryOrder result;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const EntryValue& x = a[i];
        const EntryValue& y = b[i];
        int order = rank(x.type) - rank(y.type);
        if (order == 0 && rank(x.type) == 1) {
            const long double p = x.type == SQLITE_INTEGER ? x.integer : x.real;
            const long double q = y.type == SQLITE_INTEGER ? y.integer : y.real;
            order = p < q ? -1 : q < p ? 1 : 0;
            if (order == 0 && x.type != y.type)
                result.same = false;
        } else if (order == 0 && rank(x.type) > 1) {
            // The bytes compare as unsigned, and a prefix comes first: "ab" stands before "abc".
            order = x.bytes.compare(y.bytes);
        }
        // The first value that differs decides. Entries (1, 7) and (1.0, 7) differ at none, so
        // their order is 0 with `same` false.
        if (order != 0)
            return {order, false};
    }
    return result;
}

// A statement of its own, finalized when it goes.
using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;
// Gives an empty pointer when the statement cannot be prepared, for instance because the schema
// lacks the index it names.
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

// Walks both indexes side by side as a merge. With rows (2, rowid 20) and (4, rowid 40) against
// entries (3, rowid 20) and (4, rowid 40), row 20 stands before its entry and is set aside, then
// the entry 3 is passed and row 40 matches. Row 20 is looked up at the end, and that lookup
// decides whether it differs.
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
        // Index entries are ordered by their columns and then by rowid, so selecting the rowid
        // last lets whole entries be compared in one go.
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
        // The swap keeps the entry just left for the check of the order and reuses the older one's
        // buffers.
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
            // Once the index has ended, the remaining rows are all unmatched. A step that ended in
            // an error instead gives no answer at all.
            if (entryStep != SQLITE_ROW) {
                if (entryStep != SQLITE_DONE)
                    return std::nullopt;
                unmatched.push_back(row.back().integer);
                break;
            }
            const EntryOrder order = compareEntries(row, entry);
            // Entries rise, so once the row stands before the current one, no later entry can
            // match it. The entry is kept for the next row. A row at the same place with another
            // number type, 1 against 1.0, is left to the lookup too.
            if (order.order < 0 || (order.order == 0 && !order.same)) {
                unmatched.push_back(row.back().integer);
                break;
            }
            // The entry is either matched or behind the row, so it is passed. `order` was taken
            // before this and still tells which of the two it was.
            entryStep = nextEntry();
            // The merge relies on rising entries. An index kept in another order, such as a
            // descending one, is given up here as well once two neighbours show it. Equal
            // neighbours are allowed.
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
    // Exactly 1000 unmatched rows are still looked up, while 1001 give no answer. That says
    // nothing of damage, just that the caller has to compare by RowsDifferingFromIndex.
    if (unmatched.size() > MostLookedUp)
        return std::nullopt;
    std::vector<qint64> differing;
    for (const qint64 rowid : unmatched) {
        // Each lookup covers a single rowid and adds it or nothing, so the result follows the
        // order of the rows' index, not that of the rowids.
        const std::optional<std::vector<qint64>> lookedUp =
            RowsDifferingFromIndex(db, shape, index, {rowid, rowid}, rowsSchema, indexSchema);
        if (!lookedUp)
            return std::nullopt;
        differing.insert(differing.end(), lookedUp->begin(), lookedUp->end());
    }
    return differing;
}

bool VisitIndexedRowids(Database& db, const TableShape& shape, const IndexShape& index,
                        const std::function<void(qint64)>& visit)
{
    // With each column descending, the engine can walk an ascending index from its end without
    // sorting.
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
    // If the middle one of five leaves A to E cannot be read, the first read yields A and B and
    // this one E and D. The answer stays false even so, as it tells of the first read.
    if (!whole && !index.columns.isEmpty()) {
        ForgetLoadedPages(db);
        read(query + QStringLiteral(" ORDER BY ") + backwards.join(QStringLiteral(", ")));
    }
    return whole;
}

// Goes through the index from its start and picks out the wanted entries, so the cost follows the
// size of the index, not the number of rowids. A failure part way is not reported: the map just
// holds what came before it. Columns the index lacks would send the query to the table.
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
        // The binary search needs `rowids` in ascending order; in another order wanted rows would
        // be missed.
        if (!std::binary_search(rowids.begin(), rowids.end(), rowid))
            continue;
        // A rowid the index names twice gets the values of both entries in one list, those of the
        // entry read first in front.
        QVariantList& values = entries[rowid];
        for (int i = 1; i < rs.fieldCount(); ++i)
            values << rs.value(i);
    }
    return entries;
}

std::map<qint64, QVariant> ReadValuesIndexesAgreeOn(
    Database& db, const TableShape& shape, const QString& column, const std::vector<qint64>& rowids,
    const std::function<std::optional<QVariant>(const QVariant&)>& usable)
{
    // An index that yields no entry for a row has no say on it. With two indexes, 5 and 5 give 5,
    // 5 alone gives 5, but 5 and 6, or 5 and an unusable value, leave the row out.
    std::map<qint64, QVariantList> held;
    std::set<qint64> unusable;
    for (const IndexShape& index : shape.indexes) {
        if (!index.columns.contains(column))
            continue;
        for (const auto& [rowid, values] : ReadIndexedValues(db, shape, index, {column}, rowids)) {
            if (const std::optional<QVariant> value = usable(values.value(0)))
                held[rowid].push_back(*value);
            else
                unusable.insert(rowid);
        }
    }
    std::map<qint64, QVariant> agreed;
    for (const auto& [rowid, values] : held) {
        // A list in `held` is made by its first value, so it is not empty and front() is valid.
        if (!unusable.count(rowid) && std::all_of(values.begin(), values.end(), [&](const QVariant& value) {
                return value == values.front();
            }))
            agreed[rowid] = values.front();
    }
    return agreed;
}

}  // namespace brivna
