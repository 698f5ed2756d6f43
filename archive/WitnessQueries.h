#pragma once
// The reads of the content witnesses: the values the tables hold, the rows
// holding given values, the rows naming rows or ids the file lacks, the
// texts that are no UTF-8 or hold a zero byte, and values written back
// into a row.

#include "archive/PageSalvage.h"
#include "core/data/Database.h"

#include <QByteArray>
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
// A text of a row that the program never writes: one that holds a zero
// byte (BindValues drops them, and a text whose last page of overflow was
// zeroed reads as them) or bytes that are no UTF-8 (a byte of it garbled).
struct FlawedText {
    qint64 rowid = 0;
    QString column;
    bool zeroByte = false;
    bool noUtf8 = false;
};
// The flawed texts of each table (of `tables`, as declared), by table, in
// rowid order and then the order of the columns; tables without any left
// out. One read of each table: only its columns of text are looked at, and
// the columns of a row only where one of them is flawed. A file that keeps
// its texts in UTF-16 is read through the engine's conversion to UTF-8.
std::map<QString, std::vector<FlawedText>> ReadFlawedTexts(Database& db, const std::vector<TableShape>& tables);
// The bytes of a text of a row, as the engine gives them in UTF-8.
std::optional<QByteArray> ReadTextBytes(Database& db, const QString& table, const QString& column, qint64 rowid);
// Writes `values` into `columns` of the row of a table under `rowid`.
bool WriteValuesAt(Database& db, const QString& table, const QStringList& columns, qint64 rowid,
                   const QVariantList& values);

}  // namespace brivna
