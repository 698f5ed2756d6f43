#pragma once
// The reads of the content witnesses: the values the tables hold, the rows
// holding given values, the rows naming rows or ids the file lacks or
// holding text that is no UTF-8 or holds a zero byte, and values written
// back into a row.

#include "archive/PageSalvage.h"
#include "core/data/Database.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace brivna {

// The values of the columns of a table, each combination once, read from the
// index that leads with them where there is one; nothing when they cannot be
// read whole (or the file lacks the table or a column).
std::optional<std::vector<QVariantList>> ReadDistinctValues(Database& db, const QString& table,
                                                            const QStringList& columns);
// The rowids of the rows of a table whose columns hold `values` (compared as
// the engine stores them), in order.
std::vector<qint64> ReadRowidsHolding(Database& db, const QString& table, const QStringList& columns,
                                      const QVariantList& values);
// The rowids (in order) of the rows of a table whose `columns` hold values
// that no row of `referred` holds in `referredColumns`, compared as the
// engine stores them (a code's bytes stored as a blob name no code). With
// `noneAllowed`, 0 and an empty code name no row on purpose and are left
// out. Nothing when they cannot be read.
std::optional<std::vector<qint64>> ReadRowsNamingNoRow(Database& db, const QString& table, const QStringList& columns,
                                                       const QString& referred, const QStringList& referredColumns,
                                                       bool noneAllowed);
// The rows (in rowid order) of a table whose `column` holds a value no id
// can be (0 or below, no number, or above `highestId`), with the value; 0
// left out where `noneAllowed`. Nothing when they cannot be read.
std::optional<std::vector<std::pair<qint64, QVariant>>> ReadRowsNamingNoId(Database& db, const QString& table,
                                                                           const QString& column, bool noneAllowed,
                                                                           qint64 highestId);
// The rows of each table (of `tables`, as declared) that hold, in a column
// of text, bytes that are no UTF-8: text the program never writes, a byte
// of it garbled, by table (in rowid order). Tables without such rows are
// left out.
std::map<QString, std::vector<qint64>> ReadRowsWithBrokenText(Database& db, const std::vector<TableShape>& tables);
// The rows of each table (of `tables`, as declared) that hold, in a column
// of text, a zero byte: the program never writes one (BindValues drops
// them), and a text whose last page of overflow was zeroed reads as them.
// By table (in rowid order); tables without such rows left out. One read of
// each table; only columns of text are looked at.
std::map<QString, std::vector<qint64>> ReadRowsWithZeroInText(Database& db, const std::vector<TableShape>& tables);
// Writes `values` into `columns` of the row of a table under `rowid`.
bool WriteValuesAt(Database& db, const QString& table, const QStringList& columns, qint64 rowid,
                   const QVariantList& values);

}  // namespace brivna
