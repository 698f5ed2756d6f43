/*
 * Sorts the rows of a result database into missing, differing and added against the original's,
 * matching them by rowid within each table. The sets CompareRows fills are what the total and the
 * failure text are then drawn from. Only tables the original names are read.
 */
#include "tests/support/RowComparison.h"

#include "core/data/Database.h"

#include <QVariant>

namespace brivna::test {

RowComparison CompareRows(Database& result, const std::map<QString, RowsByRowid>& original)
{
    RowComparison comparison;
    for (const auto& [table, rows] : original) {
        TableComparison& compared = comparison[table];
        compared.saved = RowsOf(result, table);
        for (const auto& [rowid, values] : rows) {
            const auto row = compared.saved.find(rowid);
            if (row == compared.saved.end())
                compared.missing.insert(rowid);
            else if (!SameRow(row->second, values))
                compared.differing.insert(rowid);
        }
        // The pass above visits only the original's rowids, so extra rows need this second one.
        // Original rows 1, 2, 3 against saved 2, 3, 4 with 3 changed give missing 1, differing 3,
        // added 4: three not equal.
        for (const auto& [rowid, values] : compared.saved) {
            if (!rows.count(rowid))
                compared.added.insert(rowid);
        }
    }
    return comparison;
}

qint64 RowsNotEqual(const RowComparison& comparison)
{
    qint64 notEqual = 0;
    for (const auto& [table, compared] : comparison)
        notEqual += compared.notEqual();
    return notEqual;
}

std::string DescribeRow(const QString& table, qint64 rowid, const TableComparison& compared,
                        const RowsByRowid& original)
{
    const auto values = [](const RowsByRowid& rows, qint64 id) {
        const auto row = rows.find(id);
        return row == rows.end() ? std::string() : QVariant(row->second).toStringList().join(u'|').toStdString();
    };
    std::string line = table.toStdString() + " row " + std::to_string(rowid);
    if (compared.missing.count(rowid))
        return line + " missing, was " + values(original, rowid);
    if (compared.added.count(rowid))
        return line + " the original lacked: " + values(compared.saved, rowid);
    // Any row in neither set above ends here, even an equal one, so callers should pass only rows
    // that are not equal.
    return line + " differs: " + values(compared.saved, rowid) + " was " + values(original, rowid);
}

}  // namespace brivna::test
