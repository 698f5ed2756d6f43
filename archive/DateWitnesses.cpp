#include "archive/DateWitnesses.h"

#include "archive/IndexQueries.h"
#include "archive/RowQueries.h"
#include "archive/RuleQueries.h"
#include "archive/SchemaQueries.h"
#include "archive/WitnessQueries.h"

#include <map>
#include <set>

namespace brivna {

namespace {

const QString DateColumn = QStringLiteral("data");

// The date every index of the damaged file that carries it and names the
// row holds, where they agree on one that is a date; by rowid.
std::map<qint64, QString> indexedDates(Database& damaged, const TableShape& shape, const std::vector<qint64>& rowids)
{
    std::map<qint64, std::set<QString>> held;
    std::set<qint64> noDate;
    for (const IndexShape& index : shape.indexes) {
        if (!index.columns.contains(DateColumn))
            continue;
        for (const auto& [rowid, values] : ReadIndexedValues(damaged, shape, index, {DateColumn}, rowids)) {
            if (IsDate(values.value(0)))
                held[rowid].insert(values.value(0).toString());
            else
                noDate.insert(rowid);
        }
    }
    std::map<qint64, QString> agreed;
    for (const auto& [rowid, dates] : held) {
        if (dates.size() == 1 && !noDate.count(rowid))
            agreed[rowid] = *dates.begin();
    }
    return agreed;
}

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
        const TableShape* shape = ShapeOf(shapes, table);
        const std::map<qint64, QString> indexed =
            shape ? indexedDates(damaged, *shape, *rowids) : std::map<qint64, QString>{};
        const int at = int(rebuilt.columnNames(table).indexOf(DateColumn));
        for (const auto& [rowid, values] : ReadRowsByRowid(rebuilt, table, *rowids)) {
            const auto witness = indexed.find(rowid);
            DateMended date{table, rowid, values.value(at).toString(),
                            witness != indexed.end() ? witness->second : EarliestDate, witness != indexed.end()};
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
