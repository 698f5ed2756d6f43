#include "archive/PageFormat.h"

#include "archive/BigEndian.h"
#include "archive/FileHeader.h"
#include "archive/PageRecords.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <unistd.h>
#include <utility>

namespace brivna {

int ReadVarint(const uchar* at, const uchar* end, quint64* value)
{
    quint64 result = 0;
    for (int i = 0; i < 9; ++i) {
        if (at + i >= end)
            return 0;
        if (i == 8) {
            *value = (result << 8) | at[i];
            return 9;
        }
        result = (result << 7) | (at[i] & 0x7f);
        if (!(at[i] & 0x80)) {
            *value = result;
            return i + 1;
        }
    }
    return 0;
}

std::optional<TreePageHeader> ReadTreePageHeader(const uchar* page, int at)
{
    const uchar type = page[at];
    if (type != IndexInteriorPage && type != TableInteriorPage && type != IndexLeafPage && type != TableLeafPage)
        return std::nullopt;
    TreePageHeader header;
    header.type = type;
    header.leaf = type == IndexLeafPage || type == TableLeafPage;
    header.header = at;
    header.firstFreeBlock = int(BigEndian(page + at + 1, 2));
    header.cellCount = int(BigEndian(page + at + 3, 2));
    const int contentStart = int(BigEndian(page + at + 5, 2));
    header.contentStart = contentStart == 0 ? 65536 : contentStart;
    header.fragmentedBytes = page[at + 7];
    if (!header.leaf)
        header.rightChild = BigEndian(page + at + 8, 4);
    return header;
}

namespace {

// The header of an image of page `number` (a damaged one too), and where
// each of its cells starts, as far as its pointers lie within the image
// and lead past them; nothing where it is no b-tree page.
std::optional<std::pair<TreePageHeader, std::vector<int>>> cellsOfAnImage(const QByteArray& image, qint64 number)
{
    const int at = TreeHeaderAt(number);
    if (image.size() < at + 12)
        return std::nullopt;
    const uchar* page = BytesOf(image);
    const std::optional<TreePageHeader> header = ReadTreePageHeader(page, at);
    if (!header)
        return std::nullopt;
    std::vector<int> cells;
    for (int i = 0; i < header->cellCount; ++i) {
        const std::optional<int> cell = CellPointer(page, *header, i, int(image.size()));
        if (!cell)
            break;
        if (*cell >= header->pointersEnd())
            cells.push_back(*cell);
    }
    return std::pair{*header, std::move(cells)};
}

}  // namespace

std::vector<qint64> RowidsOfALeafImage(const QByteArray& image, qint64 number)
{
    std::vector<qint64> rowids;
    const auto cells = cellsOfAnImage(image, number);
    if (!cells || cells->first.type != TableLeafPage)
        return rowids;
    const uchar* page = BytesOf(image);
    const uchar* end = page + image.size();
    for (const int cell : cells->second) {
        quint64 payload = 0, rowid = 0;
        const int length = ReadVarint(page + cell, end, &payload);
        if (length > 0 && ReadVarint(page + cell + length, end, &rowid) > 0 && qint64(rowid) > 0)
            rowids.push_back(qint64(rowid));
    }
    return rowids;
}

std::vector<quint32> ChildrenOfAnInteriorImage(const QByteArray& image, qint64 number)
{
    std::vector<quint32> children;
    const auto cells = cellsOfAnImage(image, number);
    if (!cells || cells->first.leaf)
        return children;
    for (const int cell : cells->second) {
        if (cell + 4 <= image.size())
            children.push_back(quint32(BigEndian(BytesOf(image) + cell, 4)));
    }
    children.push_back(cells->first.rightChild);
    return children;
}

std::optional<TreePage> ReadTreePage(const uchar* page, int at, int usable)
{
    const std::optional<TreePageHeader> header = ReadTreePageHeader(page, at);
    if (!header)
        return std::nullopt;
    TreePage tree;
    static_cast<TreePageHeader&>(tree) = *header;
    const int pointersEnd = tree.pointersEnd();
    if (pointersEnd > usable || tree.contentStart < pointersEnd || tree.contentStart > usable)
        return std::nullopt;
    tree.cells.reserve(size_t(tree.cellCount));
    for (int i = 0; i < tree.cellCount; ++i) {
        const std::optional<int> cell = CellPointer(page, tree, i, usable);
        if (!cell || *cell < tree.contentStart || *cell >= usable)
            return std::nullopt;
        tree.cells.push_back(*cell);
    }
    return tree;
}

std::optional<TreePage> ReadTreePage(const QByteArray& bytes, qint64 number, int usable, TreeKind kind)
{
    if (bytes.size() < usable)
        return std::nullopt;
    std::optional<TreePage> page = ReadTreePage(BytesOf(bytes), TreeHeaderAt(number), usable);
    if (!page || page->isTable() != (kind == TreeKind::Table))
        return std::nullopt;
    return page;
}

bool PageFile::open(const QString& path, const std::optional<FileHeader>& header)
{
    file_.setFileName(path);
    if (!file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    // A damaged header has been mended in the copy read here; what
    // cannot be mended leaves nothing to read.
    if (!header)
        return false;
    pageSize_ = header->pageSize;
    // The length of the file is what can be read, whatever the header says.
    pageCount_ = header->pageCount;
    firstFreeTrunk_ = header->firstFreeTrunk;
    encoding_ = header->textEncoding == 2   ? TextEncoding::Utf16le
                : header->textEncoding == 3 ? TextEncoding::Utf16be
                                            : TextEncoding::Utf8;
    return pageCount_ > 0;
}

QByteArray PageFile::page(qint64 number) const
{
    if (!isPage(number))
        return {};
    QByteArray bytes(pageSize_, Qt::Uninitialized);
    for (qint64 got = 0; got < pageSize_;) {
        const ssize_t read =
            ::pread(file_.handle(), bytes.data() + got, size_t(pageSize_ - got), off_t((number - 1) * pageSize_ + got));
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0)
            return {};
        got += read;
    }
    return bytes;
}

FreeList ReadFreeList(qint64 firstTrunk, qint64 pageCount, int usable, quint32 counted,
                      const std::function<QByteArray(qint64 number)>& page)
{
    FreeList list;
    std::vector<bool> listed(size_t(std::max<qint64>(pageCount, 0)) + 1);
    // Page 1 holds the schema's root: it is never free.
    const auto add = [&](qint64 number) {
        if (number < 2 || number > pageCount || listed[size_t(number)])
            return false;
        listed[size_t(number)] = true;
        list.pages.push_back(number);
        return true;
    };
    bool garbled = false;  // a leaf number that is no page of the file, or one listed twice
    for (qint64 trunk = firstTrunk; trunk != 0;) {
        if (!add(trunk))
            return list;
        const QByteArray bytes = page(trunk);
        if (bytes.size() < usable)
            return list;
        const uchar* p = BytesOf(bytes);
        const quint32 count = BigEndian(p + 4, 4);
        if (count > quint32(usable - 8) / 4)
            return list;
        for (quint32 i = 0; i < count; ++i)
            garbled = !add(BigEndian(p + 8 + 4 * i, 4)) || garbled;
        trunk = BigEndian(p, 4);
    }
    // A zeroed trunk page ends the list early without a sign: the header's
    // count of free pages tells.
    list.whole = !garbled && counted == list.pages.size();
    return list;
}

FreeList ReadFreeList(const PageFile& file)
{
    const QByteArray first = file.page(1);
    if (first.isEmpty())
        return {};
    return ReadFreeList(file.firstFreeTrunk(), file.pageCount(), file.usable(), BigEndian(BytesOf(first) + 36, 4),
                        [&file](qint64 number) { return file.page(number); });
}

namespace {

// The part of a payload of `size` bytes that a cell of a table leaf or of
// an index page keeps on the page.
int localPayloadSize(quint64 size, int usable, TreeKind kind)
{
    const quint64 most = kind == TreeKind::Table ? quint64(usable) - 35 : (quint64(usable) - 12) * 64 / 255 - 23;
    if (size <= most)
        return int(size);
    const quint64 least = (quint64(usable) - 12) * 32 / 255 - 23;
    const quint64 kept = least + (size - least) % (quint64(usable) - 4);
    return int(kept <= most ? kept : least);
}

// The runs of bytes of a table leaf's cell area that neither `cells` nor
// the free blocks on the page's list take, in page order; nothing where two
// of them overlap or lie outside the cell area. A garbled list of free
// blocks is followed only as far as it holds together.
std::optional<std::vector<Extent>> unaccountedBytes(const QByteArray& bytes, int firstFreeBlock, int contentStart,
                                                    int usable, std::vector<Extent> cells)
{
    const uchar* p = BytesOf(bytes);
    for (int block = firstFreeBlock; block != 0;) {
        const int size = block + 4 <= usable ? int(BigEndian(p + block + 2, 2)) : 0;
        if (block < contentStart || size < 4 || block + size > usable)
            break;
        cells.push_back({block, block + size});
        const int next = int(BigEndian(p + block, 2));
        block = next > block ? next : 0;  // the list runs upwards, so it cannot come back on itself
    }
    std::sort(cells.begin(), cells.end(), [](Extent a, Extent b) { return a.from < b.from; });
    std::vector<Extent> runs;
    int from = contentStart;
    for (const Extent& taken : cells) {
        if (taken.from < from || taken.to > usable)
            return std::nullopt;
        if (taken.from > from)
            runs.push_back({from, taken.from});
        from = taken.to;
    }
    if (from < usable)
        runs.push_back({from, usable});
    return runs;
}

}  // namespace

std::optional<PayloadCellStart> ReadPayloadCellStart(const uchar* page, int at, int usable, TreeKind kind)
{
    const uchar* end = page + usable;
    quint64 size = 0, key = 0;
    const int sizeLength = ReadVarint(page + at, end, &size);
    if (sizeLength == 0)
        return std::nullopt;
    const int keyLength = kind == TreeKind::Table ? ReadVarint(page + at + sizeLength, end, &key) : 0;
    if (kind == TreeKind::Table && keyLength == 0)
        return std::nullopt;
    return PayloadCellStart{size, qint64(key), at + sizeLength + keyLength};
}

std::optional<LeafCell> ReadPayloadCell(const QByteArray& bytes, int at, int usable, TreeKind kind)
{
    const uchar* p = BytesOf(bytes);
    const std::optional<PayloadCellStart> start = ReadPayloadCellStart(p, at, usable, kind);
    if (!start)
        return std::nullopt;
    LeafCell cell;
    cell.rowid = start->rowid;
    cell.payloadSize = start->payloadSize;
    cell.payloadAt = start->payloadAt;
    cell.localSize = localPayloadSize(cell.payloadSize, usable, kind);
    const bool overflows = quint64(cell.localSize) < cell.payloadSize;
    const qint64 cellEnd = qint64(cell.payloadAt) + cell.localSize + (overflows ? 4 : 0);
    if (cellEnd > usable)
        return std::nullopt;
    if (overflows)
        cell.overflowPage = BigEndian(p + cell.payloadAt + cell.localSize, 4);
    // The engine gives no cell fewer than four bytes.
    cell.bytes = {at, std::max(int(cellEnd), at + 4)};
    return cell;
}

bool CellAreaAccounted(const QByteArray& bytes, const TreePage& page, const std::vector<LeafCell>& cells, int usable)
{
    std::vector<Extent> taken;
    taken.reserve(cells.size());
    for (const LeafCell& cell : cells)
        taken.push_back(cell.bytes);
    const std::optional<std::vector<Extent>> runs =
        unaccountedBytes(bytes, page.firstFreeBlock, page.contentStart, usable, std::move(taken));
    if (!runs)
        return false;
    int unaccounted = 0;
    for (const Extent& run : *runs)
        unaccounted += run.to - run.from;
    return unaccounted == page.fragmentedBytes;
}

std::optional<LooseCells> ReadCellsOneByOne(const QByteArray& bytes, qint64 number, int usable)
{
    if (bytes.size() < usable)
        return std::nullopt;
    const uchar* p = BytesOf(bytes);
    const std::optional<TreePageHeader> page = ReadTreePageHeader(p, TreeHeaderAt(number));
    if (!page || page->type != TableLeafPage)
        return std::nullopt;
    const int pointersEnd = std::min(page->pointersEnd(), usable - 1);
    // A pointer outside the cell area leads to no cell, as the engine's own
    // check has it: one past a count of cells made larger may be left from
    // a cell removed before, or be no pointer at all.
    const int area = std::clamp(page->contentStart, pointersEnd, usable);
    LooseCells cells;
    std::map<int, int> taken;  // from where to where the cells read lie
    for (int i = 0; i < page->cellCount; ++i) {
        const std::optional<int> at = CellPointer(p, *page, i, usable);
        if (!at)
            break;
        std::optional<LeafCell> cell =
            *at < area || *at >= usable ? std::nullopt : ReadPayloadCell(bytes, *at, usable, TreeKind::Table);
        if (cell && cell->bytes.to <= usable)
            cells.listed.push_back(*cell);
    }
    // Listed cells in page order: each overlaps those that start before
    // the end of the one before it.
    cells.overlapping.assign(cells.listed.size(), false);
    std::vector<size_t> inPageOrder(cells.listed.size());
    for (size_t i = 0; i < inPageOrder.size(); ++i)
        inPageOrder[i] = i;
    std::sort(inPageOrder.begin(), inPageOrder.end(),
              [&](size_t a, size_t b) { return cells.listed[a].bytes.from < cells.listed[b].bytes.from; });
    for (size_t k = 1, reach = 0; k < inPageOrder.size(); ++k) {
        const LeafCell& cell = cells.listed[inPageOrder[k]];
        if (cell.bytes.from < cells.listed[inPageOrder[reach]].bytes.to) {
            cells.overlapping[inPageOrder[k]] = true;
            cells.overlapping[inPageOrder[reach]] = true;
        }
        if (cell.bytes.to > cells.listed[inPageOrder[reach]].bytes.to)
            reach = k;
    }
    // The bytes the listed cells take, overlapping ones joined.
    for (const size_t i : inPageOrder) {
        const Extent& e = cells.listed[i].bytes;
        const auto last = taken.empty() ? taken.end() : std::prev(taken.end());
        if (last != taken.end() && e.from < last->second)
            last->second = std::max(last->second, e.to);
        else
            taken.emplace(e.from, e.to);
    }
    const auto unaccounted = [&] {
        std::vector<Extent> listed;
        for (const auto& [from, to] : taken)
            listed.push_back({from, to});
        return unaccountedBytes(bytes, page->firstFreeBlock, area, usable, listed).value_or(std::vector<Extent>{});
    };
    const auto within = [](const std::vector<Extent>& runs, const Extent& e) {
        return std::any_of(runs.begin(), runs.end(),
                           [&](const Extent& run) { return run.from <= e.from && e.to <= run.to; });
    };
    // Pointers past the count, in the bytes between the pointers and the
    // cells, each to a cell whose bytes nothing else accounts for.
    for (int i = page->cellCount; taken.empty() || page->pointerAt(i + 1) <= taken.begin()->first; ++i) {
        const std::optional<int> at = CellPointer(p, *page, i, usable);
        if (!at)
            break;
        const std::vector<Extent> runs = unaccounted();
        const std::optional<LeafCell> cell =
            ReadPayloadCell(bytes, std::clamp(*at, 0, usable - 1), usable, TreeKind::Table);
        if (*at < pointersEnd || !cell || !within(runs, cell->bytes))
            break;
        taken.emplace(cell->bytes.from, cell->bytes.to);
        cells.found.push_back(*cell);
    }
    // The cells that fill the bytes still unaccounted for (the pointer of a
    // cell lost): a free block the engine would have noted holds none.
    for (const Extent& run : unaccounted()) {
        for (int at = run.from; at < run.to;) {
            const std::optional<LeafCell> cell = ReadPayloadCell(bytes, at, usable, TreeKind::Table);
            if (!cell || cell->payloadSize == 0 || cell->bytes.to > run.to)
                break;
            cells.found.push_back(*cell);
            at = cell->bytes.to;
        }
    }
    return cells;
}

LooseCells FindCellsByTheirBytes(const QByteArray& bytes, qint64 number, int usable)
{
    LooseCells cells;
    if (bytes.size() < usable)
        return cells;
    StoredFields fields;
    for (int at = TreeHeaderAt(number) + 8; at < usable;) {
        const std::optional<LeafCell> cell = ReadPayloadCell(bytes, at, usable, TreeKind::Table);
        const bool whole = cell && cell->payloadSize > 0 && cell->payloadSize == quint64(cell->localSize)
                           && ReadFields(BytesOf(bytes) + cell->payloadAt, cell->localSize, &fields);
        if (!whole) {
            ++at;
            continue;
        }
        cells.found.push_back(*cell);
        at = cell->bytes.to;
    }
    return cells;
}

std::optional<std::vector<LeafCell>> ReadLeafCells(const QByteArray& bytes, const TreePage& page, int usable,
                                                   RowidRange range)
{
    std::vector<LeafCell> cells;
    cells.reserve(page.cells.size());
    for (const int at : page.cells) {
        const std::optional<LeafCell> cell = ReadPayloadCell(bytes, at, usable, TreeKind::Table);
        if (!cell || !range.contains(cell->rowid) || (!cells.empty() && cell->rowid <= cells.back().rowid))
            return std::nullopt;
        cells.push_back(*cell);
    }
    return cells;
}

std::optional<quint32> ChildOfCell(const uchar* page, int at, int usable)
{
    return at + 4 > usable ? std::nullopt : std::optional<quint32>(BigEndian(page + at, 4));
}

std::optional<std::vector<Child>> ChildrenOf(const QByteArray& bytes, const TreePage& page, const PageFile& file,
                                             RowidRange range)
{
    const uchar* p = BytesOf(bytes);
    const uchar* end = p + file.usable();
    std::vector<Child> children;
    qint64 low = range.first;
    for (const int at : page.cells) {
        const std::optional<quint32> child = ChildOfCell(p, at, file.usable());
        quint64 key = 0;
        if (!child || ReadVarint(p + at + 4, end, &key) == 0)
            return std::nullopt;
        const qint64 rowid = qint64(key);
        if (*child < 2 || !file.isPage(*child) || rowid < low || rowid > range.last || rowid == EveryRowid.last)
            return std::nullopt;
        children.push_back({*child, {low, rowid}});
        low = rowid + 1;
    }
    if (page.rightChild < 2 || !file.isPage(page.rightChild))
        return std::nullopt;
    children.push_back({page.rightChild, {low, range.last}});
    return children;
}

bool LeadsPastTheEnd(const QByteArray& bytes, const TreePage& page, const PageFile& file)
{
    if (page.leaf)
        return false;
    const auto pastTheEnd = [&](qint64 child) { return child > file.pageCount(); };
    return pastTheEnd(page.rightChild) || std::any_of(page.cells.begin(), page.cells.end(), [&](int at) {
               const std::optional<quint32> child = ChildOfCell(BytesOf(bytes), at, file.usable());
               return child && pastTheEnd(*child);
           });
}

}  // namespace brivna
