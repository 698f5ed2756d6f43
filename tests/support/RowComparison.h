#pragma once
// A repaired file's rows held against the original's, table by table and
// row by row: what each repair test compares before it asks what the
// summary and the log said of the rows.

#include "tests/support/DamagedFile.h"

#include <QString>

#include <map>
#include <set>
#include <string>

namespace brivna {
class Database;
}

namespace brivna::test {

// One table of the result against the same table of the original.
struct TableComparison {
    RowsByRowid saved;           // the result's rows
    std::set<qint64> missing;    // the original's rows the result lacks
    std::set<qint64> differing;  // rows in both that the result holds otherwise (see SameRow)
    std::set<qint64> added;      // the result's rows the original lacked
    // Whether the row of the original is in the result as it was.
    bool equal(qint64 rowid) const { return !missing.count(rowid) && !differing.count(rowid); }
    qint64 notEqual() const { return qint64(missing.size() + differing.size() + added.size()); }
};
using RowComparison = std::map<QString, TableComparison>;

// Every table of `original` compared with the same table of `result`.
RowComparison CompareRows(Database& result, const std::map<QString, RowsByRowid>& original);
// How many rows of all tables are missing, differ or were added.
qint64 RowsNotEqual(const RowComparison& comparison);
// "transakcje row 17 missing", "... differs: <values> was <values>",
// "... the original lacked: <values>", for a failure's message.
std::string DescribeRow(const QString& table, qint64 rowid, const TableComparison& compared,
                        const RowsByRowid& original);

}  // namespace brivna::test
