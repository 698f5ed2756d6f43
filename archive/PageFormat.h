#pragma once
// The pages of a database file (SQLite's file format, version 3) as the
// repair's own readers see them: the kinds of b-tree page, a page's own
// header and its cell pointers, the cells that hold a payload, and the file
// opened page by page. The header reader (FileHeader.cpp), the reader of
// rows from damaged pages (PageSalvage.h) and the schema's mending read
// pages through what is declared here, and the records in their cells
// through PageRecords.h, and nowhere else.
//
// Every number read from a page is checked before it is used: offsets
// against the page, sizes against what is left of it.

#include "archive/BigEndian.h"
#include "archive/FileHeader.h"
#include "archive/PageSalvage.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace brivna {

// Page 1 begins with the file header; the page's own header follows it.
inline constexpr int FileHeaderSize = 100;
// The kinds of b-tree page, by the first byte of the page's header.
inline constexpr uchar IndexInteriorPage = 0x02;
inline constexpr uchar TableInteriorPage = 0x05;
inline constexpr uchar IndexLeafPage = 0x0a;
inline constexpr uchar TableLeafPage = 0x0d;
// The engine builds no deeper tree.
inline constexpr int MaxTreeDepth = 20;
// The schema's own table: its tree starts on page 1.
inline constexpr qint64 SchemaRootPage = 1;
inline constexpr RowidRange EveryRowid{std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()};

enum class TextEncoding { Utf8, Utf16le, Utf16be };

inline const uchar* BytesOf(const QByteArray& bytes) { return reinterpret_cast<const uchar*>(bytes.constData()); }

// Reads a variable-length integer of the format (1 to 9 bytes, the ninth
// with all eight bits); the bytes it takes, or 0 when it would run past `end`.
int ReadVarint(const uchar* at, const uchar* end, quint64* value);

// Where the own header of page `number` starts.
inline int TreeHeaderAt(qint64 number) { return number == 1 ? FileHeaderSize : 0; }

// The own header of a b-tree page, as it stands: nothing of it checked.
struct TreePageHeader {
    uchar type = 0;
    bool leaf = false;
    int header = 0;  // where it starts on the page
    int firstFreeBlock = 0;
    int cellCount = 0;
    int contentStart = 0;  // where the cell area starts
    int fragmentedBytes = 0;
    quint32 rightChild = 0;  // of an interior page

    bool isTable() const { return type == TableInteriorPage || type == TableLeafPage; }
    // Where its cell pointers start, where pointer `i` lies (past its count
    // of cells too), and where they end by its count of cells.
    int pointers() const { return header + (leaf ? 8 : 12); }
    int pointerAt(int i) const { return pointers() + 2 * i; }
    int pointersEnd() const { return pointerAt(cellCount); }
};

// Where the cell that pointer `i` of the page leads to starts on the page,
// as the pointer says (`i` may lie past the page's count of cells); nothing
// where the pointer's two bytes run past the `usable` bytes of the page.
inline std::optional<int> CellPointer(const uchar* page, const TreePageHeader& header, int i, int usable)
{
    const int at = header.pointerAt(i);
    return at + 2 > usable ? std::nullopt : std::optional<int>(int(BigEndian(page + at, 2)));
}

// The header of the b-tree page whose own header is at `at` (the page's
// bytes reach at least 12 past it); nothing where its first byte is no kind
// of b-tree page.
std::optional<TreePageHeader> ReadTreePageHeader(const uchar* page, int at);

// A b-tree page whose header and cell pointers hold together: the pointers
// end before the cell area, which ends inside the `usable` bytes of the
// page, and every pointer leads into the cell area.
struct TreePage : TreePageHeader {
    std::vector<int> cells;  // where each cell starts on the page
};

// The b-tree page whose own header is at `at`, of `usable` bytes; nothing
// where it does not hold together.
std::optional<TreePage> ReadTreePage(const uchar* page, int at, int usable);

// The two kinds of tree: a table's, keyed by rowid, and an index's, whose
// entries are records of the indexed columns followed by the rowid.
enum class TreeKind { Table, Index };

// Page `number` of `bytes` read as a page of the kind of tree; nothing where
// it is of another kind or does not hold together.
std::optional<TreePage> ReadTreePage(const QByteArray& bytes, qint64 number, int usable, TreeKind kind);

// The rowids of the cells of a table leaf's image of page `number` (a
// damaged one too): every cell whose pointer and rowid lie within the page,
// however much of the rest was lost.
std::vector<qint64> RowidsOfALeafImage(const QByteArray& image, qint64 number);

// The pages an interior page's image of page `number` leads to: each
// cell's child and its right child, as far as they lie within the image.
std::vector<quint32> ChildrenOfAnInteriorImage(const QByteArray& image, qint64 number);

// The file opened for reading, and what its header tells of its pages.
class PageFile {
public:
    // Opens the file at `path` with `header`, what ReadFileHeader read of
    // that file as it stands (nothing where it could not be read): the
    // header is read once and handed to each reader of the file's pages.
    bool open(const QString& path, const std::optional<FileHeader>& header);

    QString path() const { return file_.fileName(); }

    qint64 pageCount() const { return pageCount_; }
    // The bytes of a page that hold its cells: all of them, as the program's
    // files reserve none (a header that says otherwise is mended first).
    int usable() const { return pageSize_; }
    TextEncoding encoding() const { return encoding_; }
    quint32 firstFreeTrunk() const { return firstFreeTrunk_; }
    bool isPage(qint64 number) const { return number >= 1 && number <= pageCount_; }

    // The page's bytes; empty when there is no such page or it cannot be
    // read. Reads at the page's place without moving the file's position,
    // so that walks on several threads read side by side.
    QByteArray page(qint64 number) const;

private:
    QFile file_;
    int pageSize_ = 0;
    qint64 pageCount_ = 0;
    quint32 firstFreeTrunk_ = 0;
    TextEncoding encoding_ = TextEncoding::Utf8;
};

// The list of free pages, from the first trunk page the header names:
// each trunk page holds the number of the next trunk, a count, and that
// many numbers of leaf pages. It is followed as far as it holds together:
// up to a trunk number that is no page of the file or one met before, a
// trunk that cannot be read, or a count larger than a trunk page holds. Such
// a count is no count, and the numbers on that page cannot be told from
// bytes left over, so none of them is taken: a page taken for free whose
// rows are live is never read again, while a free page taken for live is
// still judged by what it holds.
struct FreeList {
    std::vector<qint64> pages;  // trunks and leaves, each once, in the order of the list
    // Read to its end, with no leaf number that is no page or listed twice,
    // and as many pages as the file's header counts.
    bool whole = false;
};

// The free list among `pageCount` pages of `usable` bytes, from
// `firstTrunk`, each page read through `page` (empty where it cannot be);
// whole only where it holds as many pages as `counted` (the file header's
// count). The file's header is mended through this before the file opens.
FreeList ReadFreeList(qint64 firstTrunk, qint64 pageCount, int usable, quint32 counted,
                      const std::function<QByteArray(qint64 number)>& page);
FreeList ReadFreeList(const PageFile& file);

// Bytes of a page from `from` to before `to`.
struct Extent {
    int from = 0;
    int to = 0;
};

struct LeafCell {
    Extent bytes;  // what the cell takes of its page
    qint64 rowid = 0;
    quint64 payloadSize = 0;
    int payloadAt = 0;         // where the payload starts on the page
    int localSize = 0;         // how much of it is on the page
    quint32 overflowPage = 0;  // the first page it runs on to; 0 when none
};

// What a cell holding a payload begins with: the payload's size, then in a
// table leaf's cell its rowid (in an index page's cell the rowid is the
// payload's last column, and `rowid` is 0).
struct PayloadCellStart {
    quint64 payloadSize = 0;
    qint64 rowid = 0;
    int payloadAt = 0;  // where the payload starts on the page
};

// The start of the cell at `at`; nothing where its numbers run past the
// `usable` bytes of the page. The payload after it is not looked at.
std::optional<PayloadCellStart> ReadPayloadCellStart(const uchar* page, int at, int usable, TreeKind kind);

// A cell holding a payload, whose payload's part on the page (and the
// number of its first overflow page, where it runs on) lies inside the
// `usable` bytes of the page.
std::optional<LeafCell> ReadPayloadCell(const QByteArray& bytes, int at, int usable, TreeKind kind);

// Whether the cells of a table leaf account for its cell area, as the
// engine's own check counts it: the cells and the free blocks on the page's
// list overlap nowhere, and the bytes between them are as many as its header
// says lie in fragments. A cell whose pointer was lost with a count of cells
// made smaller leaves its bytes unaccounted for.
bool CellAreaAccounted(const QByteArray& bytes, const TreePage& page, const std::vector<LeafCell>& cells, int usable);

// The cells of a table leaf whose cells do not hold together, read one by
// one: `listed` those its cell pointers lead to that lie in the cell area
// (from the start its header gives) and can be read, in the
// order of the pointers, each marked where another one overlaps it (one of
// them is made of the other's bytes, and which cannot be told); `found` those
// lying where the cell area has bytes no cell or free block accounts for:
// first those that pointers past the page's count of cells lead to, then
// those that fill such bytes one after another.
struct LooseCells {
    std::vector<LeafCell> listed;
    std::vector<bool> overlapping;  // of each listed cell: another listed cell shares bytes with it
    std::vector<LeafCell> found;
};

std::optional<LooseCells> ReadCellsOneByOne(const QByteArray& bytes, qint64 number, int usable);

// The cells of a table leaf whose own header and cell pointers are lost
// (zeroed), found by their bytes alone, as `found`: from where the pointers
// would begin on, each place that reads as a cell whose record lies whole on
// the page and is well formed, the next one sought past its end.
LooseCells FindCellsByTheirBytes(const QByteArray& bytes, qint64 number, int usable);

// Every cell of a leaf page, when each can be read and their rowids rise
// within `range`.
std::optional<std::vector<LeafCell>> ReadLeafCells(const QByteArray& bytes, const TreePage& page, int usable,
                                                   RowidRange range);

// The number of the child page the cell at `at` of an interior page begins
// with (a table's and an index's interior cells alike); nothing where its
// four bytes run past the `usable` bytes of the page.
std::optional<quint32> ChildOfCell(const uchar* page, int at, int usable);

struct Child {
    qint64 page = 0;
    RowidRange rowids;
};

// The children of an interior page with the rowids each may hold; nothing
// when a cell cannot be read, a child is no page of the file, or the keys do
// not rise within `range` (a child's rowids are at most its key, those of
// the next child above it).
std::optional<std::vector<Child>> ChildrenOf(const QByteArray& bytes, const TreePage& page, const PageFile& file,
                                             RowidRange range);
// Whether a child pointer of the interior page (of a table's tree or an
// index's) names a page past the file's last: in a file cut short, a page
// of its tree lost with the end of the file.
bool LeadsPastTheEnd(const QByteArray& bytes, const TreePage& page, const PageFile& file);

}  // namespace brivna
