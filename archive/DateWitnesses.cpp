/*
 * Lists, table by table, the rows of the rebuilt file whose date is none, asks the damaged file's
 * indexes for those rows' dates, writes the answer or the fallback into each row, and notes the
 * text read beside the text given. The notes are handed out only after the commit has succeeded.
 */
#include "archive/DateWitnesses.h"

#include "archive/IndexQueries.h"
#include "archive/RowQueries.h"
#include "archive/RuleQueries.h"
#include "archive/SchemaQueries.h"
#include "archive/WitnessQueries.h"

#include <map>

namespace brivna {

namespace {

const QString DateColumn = QStringLiteral("data");

}  // namespace

std::optional<std::vector<DateMended>> GiveBackDates(Database& damaged, Database& rebuilt)
{
    std::vector<DateMended> mended;
    const std::vector<TableShape> shapes = ReadTableShapes(damaged);
    Transaction transaction(rebuilt);
    for (const QString& table : DatedTables()) {
        const std::optional<std::vector<qint64>> rowids = ReadRowidsWithNoDate(rebuilt, table);
        if (!rowids)
            return std::nullopt;
        if (rowids->empty())
            continue;
        // No shape means the damaged file's schema does not show the table: no index is asked
        // then, and each of its listed rows gets EarliestDate.
        const TableShape* shape = ShapeOf(shapes, table);
        // The date every index that carries it holds, where they agree on one.
        const std::map<qint64, QVariant> indexed =
            shape ? ReadValuesIndexesAgreeOn(
                damaged, *shape, DateColumn, *rowids,
                [](const QVariant& value) { return IsDate(value) ? std::optional<QVariant>(value) : std::nullopt; })
                  : std::map<qint64, QVariant>{};
        const int at = int(rebuilt.columnNames(table).indexOf(DateColumn));
        for (const auto& [rowid, values] : ReadRowsByRowid(rebuilt, table, *rowids)) {
            const auto witness = indexed.find(rowid);
            // Keeps the text read, which the write below replaces in the file. The last flag is
            // true for a date the indexes gave and false for the fallback.
            DateMended date{table, rowid, values.value(at).toString(),
                            witness != indexed.end() ? witness->second.toString() : EarliestDate,
                            witness != indexed.end()};
            if (!WriteValuesAt(rebuilt, table, {DateColumn}, rowid, {date.given}))
                return std::nullopt;
            mended.push_back(std::move(date));
        }
    }
    if (!transaction.commit())
        return std::nullopt;
    return mended;
}

}  // namespace brivna
