#pragma once
// The reads and writes of the program's rules on a data file's rows: values
// their columns do not take, records of another table, references no row
// holds, the shipped tables' rows, and the categories' codes.

#include "archive/PageSalvage.h"
#include "archive/PlaceholderQueries.h"
#include "core/data/Database.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace brivna {

// The rowids of the rows holding a value their column's declared type or
// NOT NULL does not take, as far as they read.
std::vector<qint64> ReadRowidsOfWrongTypes(Database& db, const TableShape& shape);
// The rowids of the rows of `table` that hold, under their rowid, the record
// of the row of `other` under it: each value in its place in the record,
// the rowid columns aside, the same, and one of them not empty, as far as
// they read. None where the two have no column in the same place to compare.
std::vector<qint64> ReadRowidsHoldingOthersRecords(Database& db, const TableShape& table, const TableShape& other);
// How many rows of the engine's id counters name no table of the file, or
// hold a count that is no whole number: the engine writes a counter under
// a table's own name only, so such a row is another table's record on the
// counters' page, or a garbled one. 0 where the file keeps no counters.
qint64 CountCountersOfNoTable(Database& db);
// How many values the rows of each table name that no row of the file holds
// (0 and an empty code name none). The done entries and transfers are read
// through the kept totals that count them: a million rows need not be read.
std::map<QString, qint64> CountUnresolvedReferences(Database& db);
// The shipped tables of the file whose rows are not those of `shippedData`,
// read beside them in a file of the program's own in memory: a row under a
// key the program does not ship, or `byContent` a row it does not ship as
// the file holds it, or one it ships that the file lacks (the texts, whose
// wording each build chooses, by their keys only). One query a table.
QStringList ShippedTablesDiffering(Database& db, const QString& shippedData, bool byContent);
// The rowids of the categories that share their kind and code with
// another, by kind and code, in rowid order; none when they cannot be read whole.
std::map<CategoryKey, std::vector<qint64>> ReadCategoriesSharingCodes(Database& db);
// The kinds and codes the categories name as their parents ("-", the top, left out).
std::set<CategoryKey> ReadParentCodes(Database& db);
bool SetCategoryCode(Database& db, qint64 rowid, const QString& code);
// Each category's kind and code, and its parent column, by rowid.
std::map<qint64, std::pair<CategoryKey, QString>> ReadCategoryPlaces(Database& db);
// The tables whose rows carry a date (`data`): the entries, transfers and
// their planned ones.
const QStringList& DatedTables();
// The rowids of the rows of a table whose date is no date the program
// writes ('YYYY-MM-DD' of a day that is): text that is no date, a month or
// day out of its range, bytes that are no UTF-8. Read from the index that
// leads with the date. Nothing when they cannot be read.
std::optional<std::vector<qint64>> ReadRowidsWithNoDate(Database& db, const QString& table);
// Whether `value` is a date the program writes.
bool IsDate(const QVariant& value);
// Gives the row of a table that holds one row the rowid `rowid`.
bool NumberOnlyRow(Database& db, const QString& table, qint64 rowid);

}  // namespace brivna
