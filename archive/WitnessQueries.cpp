#include "archive/WitnessQueries.h"

#include "archive/QueryHelpers.h"
#include "archive/RowQueries.h"

#include <sqlite3.h>

#include <cstring>

namespace brivna {

std::optional<std::vector<QVariantList>> ReadDistinctValues(Database& db, const QString& table,
                                                            const QStringList& columns)
{
    const QStringList held = db.columnNames(table);
    QStringList names;
    for (const QString& column : columns) {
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
    QStringList names;
    for (const QString& column : columns)
        names << quoted(column);
    const QString list = names.join(u',');
    const QString none =
        noneAllowed ? QStringLiteral(" AND NOT (d.%1 IS 0 OR d.%1 IS '')").arg(quoted(columns.back())) : QString();
    return TryReadRows(
        db.query(QStringLiteral("SELECT rowid FROM %1 WHERE (%2) IN (SELECT %2 FROM (SELECT DISTINCT %2 FROM %1) AS d "
                                "WHERE %3%4) ORDER BY rowid")
                     .arg(quoted(table), list, condition, none)),
        firstNumber);
}

}  // namespace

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

std::optional<std::vector<std::pair<qint64, QVariant>>> ReadRowsNamingNoId(Database& db, const QString& table,
                                                                           const QString& column, bool noneAllowed,
                                                                           qint64 highestId)
{
    // The highest id is a number the program read, never text of the file.
    const std::optional<std::vector<qint64>> rowids = rowsHoldingValues(
        db, table, {column},
        QStringLiteral("NOT (typeof(d.%1) = 'integer' AND d.%1 > 0 AND d.%1 <= %2)").arg(quoted(column)).arg(highestId),
        noneAllowed);
    if (!rowids)
        return std::nullopt;
    std::vector<std::pair<qint64, QVariant>> rows;
    for (const auto& [rowid, values] : ReadRowsByRowid(db, table, *rowids))
        rows.push_back({rowid, values.value(int(db.columnNames(table).indexOf(column)))});
    return rows;
}

namespace {

bool noUtf8(const char* bytes, int size) { return !QUtf8StringView(bytes, size).isValidUtf8(); }
bool holdsZero(const char* bytes, int size) { return std::memchr(bytes, 0, size_t(size)) != nullptr; }

// An SQL function of any number of values: 1 where the bytes of one that is
// a text meet `meets`, else 0. Read as a blob, a text is read as stored: as
// a text it would be copied to end it in a zero byte. A file that keeps its
// texts in UTF-16 gives them converted to UTF-8 (`stored` false), so that
// the test is of the text, not of its encoding: a zero character converts
// to a zero byte (a garbled UTF-16 text is found where the engine's
// conversion of it gives bytes that are no UTF-8).
template <bool (*meets)(const char*, int), bool stored>
void anyTextMeets(sqlite3_context* context, int count, sqlite3_value** values)
{
    for (int i = 0; i < count; ++i) {
        if (sqlite3_value_type(values[i]) != SQLITE_TEXT)
            continue;
        const auto* bytes = static_cast<const char*>(stored ? sqlite3_value_blob(values[i])
                                                            : static_cast<const void*>(sqlite3_value_text(values[i])));
        if (bytes && meets(bytes, sqlite3_value_bytes(values[i]))) {
            sqlite3_result_int(context, 1);
            return;
        }
    }
    sqlite3_result_int(context, 0);
}

// The rows of each table (of `tables`, as declared) of which a column of
// text meets `meets`, by table (in rowid order); tables without such rows
// are left out. One read of each table: the function `name` is given its
// columns of text together.
template <bool (*meets)(const char*, int)>
std::map<QString, std::vector<qint64>> rowsWithTextMeeting(Database& db, const std::vector<TableShape>& tables,
                                                           const char* name)
{
    std::map<QString, std::vector<qint64>> found;
    if (sqlite3_create_function_v2(db.handle(), name, -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   db.textsInUtf8() ? anyTextMeets<meets, true> : anyTextMeets<meets, false>, nullptr,
                                   nullptr, nullptr)
        != SQLITE_OK)
        return found;
    // A call of a function takes no more values than the engine's limit.
    const qsizetype valuesInACall = sqlite3_limit(db.handle(), SQLITE_LIMIT_FUNCTION_ARG, -1);
    for (const TableShape& shape : tables) {
        QStringList columns;
        for (const ColumnShape& column : shape.columns) {
            if (column.affinity == ColumnAffinity::Text)
                columns << quoted(column.name);
        }
        if (columns.isEmpty() || shape.withoutRowid)
            continue;
        QStringList calls;
        for (qsizetype i = 0; i < columns.size(); i += valuesInACall)
            calls << QStringLiteral("%1(%2)").arg(QLatin1String(name),
                                                  columns.mid(i, valuesInACall).join(QStringLiteral(", ")));
        std::vector<qint64> rowids =
            ReadRows(db.query(QStringLiteral("SELECT rowid FROM %1 WHERE %2 ORDER BY rowid")
                                  .arg(quoted(shape.name), calls.join(QStringLiteral(" OR ")))),
                     [](const Recordset& rs) { return rs.integer(0); });
        if (!rowids.empty())
            found[shape.name] = std::move(rowids);
    }
    return found;
}

}  // namespace

std::map<QString, std::vector<qint64>> ReadRowsWithBrokenText(Database& db, const std::vector<TableShape>& tables)
{
    return rowsWithTextMeeting<noUtf8>(db, tables, "brivna_no_utf8");
}

std::map<QString, std::vector<qint64>> ReadRowsWithZeroInText(Database& db, const std::vector<TableShape>& tables)
{
    return rowsWithTextMeeting<holdsZero>(db, tables, "brivna_zero_byte");
}

bool WriteValuesAt(Database& db, const QString& table, const QStringList& columns, qint64 rowid,
                   const QVariantList& values)
{
    QStringList set;
    for (const QString& column : columns)
        set << QStringLiteral("%1 = ?").arg(quoted(column));
    return db.execute({QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(quoted(table), set.join(u',')),
                       values + QVariantList{rowid}});
}

}  // namespace brivna
