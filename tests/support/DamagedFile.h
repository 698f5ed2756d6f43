#pragma once
// Damage made on purpose in a closed database file, where SQLite's dbstat
// table finds it: a page of a table's or an index's tree zeroed or garbled,
// or one bit flipped in a value stored on it.

#include <QByteArray>
#include <QString>
#include <QStringList>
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

// Flips the bits of `mask` in the byte at `at` of a page.
void FlipBitsInPage(const QString& file, qint64 page, qsizetype at, char mask);
// Puts a copy of the page `from` in place of the page `to`.
void CopyPage(const QString& file, qint64 from, qint64 to);

// The parts of a b-tree page (a table's or an index's, interior or leaf) as
// the file format lays them out: the page's header (after the file's header
// on page 1), the cell count in it, the cell pointers that follow it, each
// the offset of a cell in the page, and in a cell of a table leaf the
// payload's size and the rowid, each a variable-length integer.
int CellCount(const QString& file, qint64 page);
// Writes another cell count in the page's header: cells past it drop out
// of what the engine reads, though their bytes stay on the page.
void SetCellCount(const QString& file, qint64 page, int cells);
// The offset in the page of its cell number `cell` (from 0), and a change of
// the pointer to it.
qsizetype CellOffset(const QString& file, qint64 page, int cell);
void SetCellPointer(const QString& file, qint64 page, int cell, qsizetype offset);
// The offsets of every cell the header counts, in the order of their
// pointers; and other pointers put in their place, with the header's count
// set to as many.
std::vector<int> CellPointers(const QString& file, qint64 page);
void SetCellPointers(const QString& file, qint64 page, const std::vector<int>& pointers);
// The rowid of a cell of a table leaf, and another one written in the bytes
// its own takes (an integer too long for them fails the test).
qint64 CellRowid(const QString& file, qint64 page, int cell);
void SetCellRowid(const QString& file, qint64 page, int cell, qint64 rowid);
// Where the record of a cell of a table leaf begins in the page: its bytes
// are the header's sizes and types, then the values in column order.
qsizetype RecordOffset(const QString& file, qint64 page, int cell);
// The bytes a cell of a leaf (a table's or an index's) takes on its page,
// from its payload's size to the end of its record there (and the number of
// the overflow page where the record runs on).
qsizetype CellLength(const QString& file, qint64 page, int cell);
// The values of the record a cell of a leaf holds, in column order; an
// index's record ends with the rowid of the row it names. Only what the page
// holds: a record that runs on to an overflow page ends with the last value
// the page holds whole.
QVariantList CellValues(const QString& file, qint64 page, int cell);
// Where the value of column `column` (from 0) of the record of a leaf cell
// lies in the page: the offset of its serial type in the record's header,
// the type, the offset of its bytes and how many bytes it takes. All zero
// where the page does not hold the value whole (it runs on to an overflow
// page) or the record has no such column.
struct StoredValue {
    qsizetype typeAt = 0;
    qint64 type = 0;
    qsizetype at = 0;
    qsizetype length = 0;
};
StoredValue ValueInCell(const QString& file, qint64 page, int cell, int column);

// A page number as the file stores one at `at` of a page (four bytes, most
// significant first): a child of an interior page, the next page of an
// overflow chain or of the free list, the first free-list page in the header.
qint64 PageNumberInPage(const QString& file, qint64 page, qsizetype at);
void SetPageNumberInPage(const QString& file, qint64 page, qsizetype at, qint64 number);

// Bytes changed at an offset of the file, and the file cut to a length: for
// damage to its header, which the engine then cannot read to find its pages.
void OverwriteInFile(const QString& file, qint64 at, const QByteArray& bytes);
void CutFile(const QString& file, qint64 length);
// Every bit of the four bytes from `at` on flipped: a field of the file's
// header rotted, say.
void FlipFourBytes(const QString& file, qint64 at);
// The second half of page 1 zeroed, as a write torn in the page's middle leaves it.
void ZeroSecondHalfOfPageOne(const QString& file);

// The rows of a table by rowid, each with its columns in order, to compare
// what a repair saved with the original row by row.
using RowsByRowid = std::map<qint64, QVariantList>;
RowsByRowid RowsOf(Database& db, const QString& table);
// The rows of every table a household's rows are in: all but the engine's
// own and the kept totals, which a repair counts afresh.
std::map<QString, RowsByRowid> HouseholdRows(Database& db);
// A saved row holds the original's values; where the program's own
// declaration of its table stood in for a lost one, the columns the
// program's start adds follow them, empty.
bool SameRow(const QVariantList& saved, const QVariantList& original);

// Puts in the file's place a copy of it that keeps its texts in UTF-16
// (little-endian), as a hand makes one with `PRAGMA encoding` and the rows
// copied in: every table with its rows under their rowids, the id counters,
// then the indexes and the triggers as the file declares them.
void CopyInUtf16(const QString& file);

// The whole content of a file, to compare a file left alone byte for byte.
QByteArray FileBytes(const QString& file);

// Leaves the file and its journal as a write (`statements`) that crashed
// after some of its pages reached the file leaves them: a cache of a few
// pages (`cachePages`) spills the changed pages before the commit, each
// spill beginning a section of the journal, and the file and the journal
// are taken as they stand then.
void CrashWrite(const QString& file, const QString& statements, int cachePages = 5);

// Gives the first record of the journal beside `file` that names a page
// other than page 1 the page number `page` instead. The record's checksum
// covers the page's image only and still holds.
void SetJournalRecordPage(const QString& file, quint32 page);

// Leaves beside `file` an old copy of its own journal: a write (`first`,
// then `then`) is begun, its journal copied once `first` has spilled its
// pages, the write committed, then each of `later` committed on its own,
// and the copy put back beside the file.
void PutBackStaleJournal(const QString& file, const QString& first, const QString& then, const QStringList& later = {});

}  // namespace brivna::test
