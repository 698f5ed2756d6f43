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

// What an SQL function of text flaws tells of a value, as bits.
constexpr int HoldsZeroByte = 1;
constexpr int HoldsNoUtf8 = 2;

// An SQL function of any number of values: the flaws of those that are
// texts together (HoldsZeroByte, HoldsNoUtf8), 0 where none has any. Read as
// a blob, a text is read as stored: as a text it would be copied to end it
// in a zero byte. A file that keeps its texts in UTF-16 gives them converted
// to UTF-8 (`stored` false), so that the test is of the text, not of its
// encoding: a zero character converts to a zero byte (a garbled UTF-16 text
// is found where the engine's conversion of it gives bytes that are no
// UTF-8).
template <bool stored>
void textFlaws(sqlite3_context* context, int count, sqlite3_value** values)
{
    int flaws = 0;
    for (int i = 0; i < count; ++i) {
        if (sqlite3_value_type(values[i]) != SQLITE_TEXT)
            continue;
        const auto* bytes = static_cast<const char*>(stored ? sqlite3_value_blob(values[i])
                                                            : static_cast<const void*>(sqlite3_value_text(values[i])));
        const int size = sqlite3_value_bytes(values[i]);
        if (!bytes)
            continue;
        if (std::memchr(bytes, 0, size_t(size)))
            flaws |= HoldsZeroByte;
        if (!QUtf8StringView(bytes, size).isValidUtf8())
            flaws |= HoldsNoUtf8;
    }
    sqlite3_result_int(context, flaws);
}

}  // namespace

std::map<QString, std::vector<FlawedText>> ReadFlawedTexts(Database& db, const std::vector<TableShape>& tables)
{
    std::map<QString, std::vector<FlawedText>> found;
    const char* const name = "brivna_text_flaws";
    if (sqlite3_create_function_v2(db.handle(), name, -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   db.textsInUtf8() ? textFlaws<true> : textFlaws<false>, nullptr, nullptr, nullptr)
        != SQLITE_OK)
        return found;
    // A call of a function takes no more values than the engine's limit.
    const qsizetype valuesInACall = sqlite3_limit(db.handle(), SQLITE_LIMIT_FUNCTION_ARG, -1);
    for (const TableShape& shape : tables) {
        QStringList columns, each;
        for (const ColumnShape& column : shape.columns) {
            if (column.affinity == ColumnAffinity::Text) {
                columns << column.name;
                each << QStringLiteral("%1(%2)").arg(QLatin1String(name), quoted(column.name));
            }
        }
        if (columns.isEmpty() || shape.withoutRowid)
            continue;
        QStringList calls;
        for (qsizetype i = 0; i < columns.size(); i += valuesInACall) {
            QStringList some;
            for (const QString& column : columns.mid(i, valuesInACall))
                some << quoted(column);
            calls << QStringLiteral("%1(%2) <> 0").arg(QLatin1String(name), some.join(QStringLiteral(", ")));
        }
        std::vector<FlawedText> flawed;
        for (Recordset rs = db.query(
                 QStringLiteral("SELECT rowid, %1 FROM %2 WHERE %3 ORDER BY rowid")
                     .arg(each.join(QStringLiteral(", ")), quoted(shape.name), calls.join(QStringLiteral(" OR "))));
             !rs.isEof(); rs.moveNext()) {
            for (int i = 0; i < int(columns.size()); ++i) {
                const qint64 flaws = rs.integer(i + 1);
                if (flaws != 0)
                    flawed.push_back(
                        {rs.integer(0), columns[i], (flaws & HoldsZeroByte) != 0, (flaws & HoldsNoUtf8) != 0});
            }
        }
        if (!flawed.empty())
            found[shape.name] = std::move(flawed);
    }
    return found;
}

std::optional<QByteArray> ReadTextBytes(Database& db, const QString& table, const QString& column, qint64 rowid)
{
    Recordset rs =
        db.query({QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(quoted(column), quoted(table)), {rowid}});
    if (rs.isEof() || rs.type(0) != SQLITE_TEXT)
        return std::nullopt;
    return rs.bytes(0).toByteArray();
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
