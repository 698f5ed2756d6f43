#pragma once
// The reading of a table's indexes on their own: the rowids and values they
// hold, in their order, as far as a damaged file lets them be read, and the
// rows whose values differ from what an index holds for them.

#include "archive/PageSalvage.h"
#include "core/data/Database.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace brivna {

// Visits the rowids the table's first index that can be read whole lists,
// read from the index alone in its order; `begin` is called before each
// index is read from its start. False when no index can be read whole.
bool VisitWholeIndexRowids(Database& db, const TableShape& shape, const std::function<void()>& begin,
                           const std::function<void(qint64)>& visit);

// The rows of `rowids` of the table in schema `rowsSchema` whose values
// differ from what the index in schema `indexSchema` holds for their rowid
// (or that it lacks); nothing when the index covers no plain columns or
// cannot be read where those rows lie.
std::optional<std::vector<qint64>> RowsDifferingFromIndex(Database& db, const TableShape& shape,
                                                          const IndexShape& index, RowidRange rowids,
                                                          const QString& rowsSchema, const QString& indexSchema);
// The same for every row of the table in schema `rowsSchema`, an index the
// engine made from them, read beside the index in schema `indexSchema`, both
// in the index's order: each row is looked up only where the two differ.
// Nothing when the index in `indexSchema` cannot be read whole or holds its
// entries out of order, where only looking up each row (RowsDifferingFromIndex)
// tells what a lookup finds.
std::optional<std::vector<qint64>> RowsDifferingFromIndexInOrder(Database& db, const TableShape& shape,
                                                                 const IndexShape& index, const QString& rowsSchema,
                                                                 const QString& indexSchema);
// Calls `visit` with each rowid that the index names, in the index's order,
// as far as it can be read: from its start up to a page that cannot be read,
// then from its end down to one (a rowid may come twice). True when it was
// read from start to end.
bool VisitIndexedRowids(Database& db, const TableShape& shape, const IndexShape& index,
                        const std::function<void(qint64)>& visit);
// The values of `columns` (of those the index holds) of each entry of the
// index that names one of `rowids` (in order), by rowid; the index alone is
// read, from its start as far as it can be.
std::map<qint64, QVariantList> ReadIndexedValues(Database& db, const TableShape& shape, const IndexShape& index,
                                                 const QStringList& columns, const std::vector<qint64>& rowids);
// The value of `column` that every index of the table carrying it holds for
// each of `rowids`, by rowid, where they agree on one that `usable` takes
// (it gives the value as compared, or none); a row any index holds an
// unusable value for is left out.
std::map<qint64, QVariant> ReadValuesIndexesAgreeOn(
    Database& db, const TableShape& shape, const QString& column, const std::vector<qint64>& rowids,
    const std::function<std::optional<QVariant>(const QVariant&)>& usable);

}  // namespace brivna
