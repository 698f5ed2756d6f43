#pragma once
// Damage made on purpose in a closed database file, where SQLite's dbstat
// table finds it: a page of a table's or an index's tree zeroed or garbled,
// or one bit flipped in a value stored on it.

#include <QByteArray>
#include <QString>
#include <QVariantList>

#include <map>
#include <vector>

namespace brivna {
class Database;
}

namespace brivna::test {

// The pages of a table's or an index's tree, the root first (in the order of
// their path from the root); `pageType` "internal" or "leaf" keeps only those.
std::vector<qint64> TreePages(const QString& file, const QString& tree, const QString& pageType = QString());

// Overwrites one page with zeros.
void ZeroPage(const QString& file, qint64 page);
// Overwrites one page with bytes that follow no format (the same for a page each time).
void GarblePage(const QString& file, qint64 page);
// One of the two, for tables of cases.
enum class PageDamage { Zeroed, Garbled };
void DamagePage(const QString& file, qint64 page, PageDamage damage);
// Flips the bits of `mask` in the last byte of the first `value` stored on a
// leaf page of the tree.
void FlipBitsOfValue(const QString& file, const QString& tree, const QByteArray& value, char mask);

// The bytes of one page, and a change of some of them from `at` on.
QByteArray PageBytes(const QString& file, qint64 page);
void OverwriteInPage(const QString& file, qint64 page, qsizetype at, const QByteArray& bytes);

// The cells of a tree page, by where each starts on the page, in the order
// of its cell pointers (as many as its header counts); and the pointers put
// in their place, with the header's count set to as many.
std::vector<int> CellPointers(const QString& file, qint64 page);
void SetCellPointers(const QString& file, qint64 page, const std::vector<int>& pointers);
// Stores `rowid` as the key of a cell of a table leaf (the cell starting at
// `cell`), in as many bytes as the cell's own key takes.
void SetCellRowid(const QString& file, qint64 page, int cell, qint64 rowid);
// Puts a copy of page `from` over page `to`.
void CopyPage(const QString& file, qint64 from, qint64 to);

// Bytes changed at an offset of the file, and the file cut to a length: for
// damage to its header, which the engine then cannot read to find its pages.
void OverwriteInFile(const QString& file, qint64 at, const QByteArray& bytes);
void CutFile(const QString& file, qint64 length);

// The rows of a table by rowid, each with its columns in order, to compare
// what a repair saved with the original row by row.
using RowsByRowid = std::map<qint64, QVariantList>;
RowsByRowid RowsOf(Database& db, const QString& table);
// The rows of every table a household holds (all but the engine's own and
// the kept totals, which a repair counts afresh), by table.
std::map<QString, RowsByRowid> HouseholdRows(Database& db);
// A saved row holds the original's values; where the program's own
// declaration of its table stood in for a lost one, the columns the
// program's start adds follow them, empty.
bool SameRow(const QVariantList& saved, const QVariantList& original);

// The whole content of a file, to compare a file left alone byte for byte.
QByteArray FileBytes(const QString& file);

// Leaves the file and its journal as a write (`statements`) that crashed
// after some of its pages reached the file leaves them: a cache of a few
// pages spills the changed pages before the commit, and the file and the
// journal are taken as they stand then.
void CrashWrite(const QString& file, const QString& statements);

}  // namespace brivna::test
