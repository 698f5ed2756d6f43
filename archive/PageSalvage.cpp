#include "archive/PageSalvage.h"

#include "archive/BigEndian.h"
#include "archive/FileHeader.h"
#include "archive/SideBySide.h"

#include <QFile>
#include <QVarLengthArray>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <limits>
#include <optional>
#include <set>
#include <unistd.h>
#include <utility>

namespace brivna {

namespace {

constexpr qint64 Lowest = std::numeric_limits<qint64>::min();
constexpr qint64 Highest = std::numeric_limits<qint64>::max();
constexpr RowidRange EveryRowid{Lowest, Highest};
// The engine builds no deeper tree.
constexpr int MaxDepth = 20;
constexpr uchar TableInteriorPage = 0x05;
constexpr uchar TableLeafPage = 0x0d;
constexpr uchar IndexInteriorPage = 0x02;
constexpr uchar IndexLeafPage = 0x0a;
// Page 1 begins with the file header; the page's own header follows it.
constexpr int FileHeaderSize = 100;
// The schema's own table: its tree starts on page 1.
constexpr qint64 SchemaRootPage = 1;

enum class TextEncoding { Utf8, Utf16le, Utf16be };

const uchar* bytesOf(const QByteArray& bytes) { return reinterpret_cast<const uchar*>(bytes.constData()); }

// The format's variable-length integers, read as the header reader reads them.
constexpr auto readVarint = &ReadVarint;

// The file opened for reading, and what its header tells of its pages.
class PageFile {
public:
    bool open(const QString& path)
    {
        file_.setFileName(path);
        if (!file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            return false;
        // A damaged header has been mended in the copy read here; what
        // cannot be mended leaves nothing to read.
        const std::optional<FileHeader> header = ReadFileHeader(file_.fileName());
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
    QByteArray page(qint64 number) const
    {
        if (!isPage(number))
            return {};
        QByteArray bytes(pageSize_, Qt::Uninitialized);
        for (qint64 got = 0; got < pageSize_;) {
            const ssize_t read = ::pread(file_.handle(), bytes.data() + got, size_t(pageSize_ - got),
                                         off_t((number - 1) * pageSize_ + got));
            if (read < 0 && errno == EINTR)
                continue;
            if (read <= 0)
                return {};
            got += read;
        }
        return bytes;
    }

private:
    QFile file_;
    int pageSize_ = 0;
    qint64 pageCount_ = 0;
    quint32 firstFreeTrunk_ = 0;
    TextEncoding encoding_ = TextEncoding::Utf8;
};

// The two kinds of tree: a table's, keyed by rowid, and an index's, whose
// entries are records of the indexed columns followed by the rowid.
enum class TreeKind { Table, Index };

// A page of a tree whose header and cell pointers hold together.
struct TablePage {
    bool leaf = false;
    quint32 rightChild = 0;
    std::vector<int> cells;  // where each cell starts on the page
    int header = 0;          // where the page's own header starts
    int contentStart = 0;    // where its cell area starts
};

// Bytes of a page from `from` to before `to`.
struct Extent {
    int from = 0;
    int to = 0;
};

// Where the first free block of a tree page lies, the count of bytes its
// header says lie in fragments, and where its cell area starts.
int firstFreeBlock(const uchar* p, int header) { return int(BigEndian(p + header + 1, 2)); }
int fragmentedBytes(const uchar* p, int header) { return p[header + 7]; }
int contentStartOf(const uchar* p, int header)
{
    const int start = int(BigEndian(p + header + 5, 2));
    return start == 0 ? 65536 : start;
}

std::optional<TablePage> readTreePage(const QByteArray& bytes, qint64 number, int usable, TreeKind kind)
{
    if (bytes.size() < usable)
        return std::nullopt;
    const uchar* p = bytesOf(bytes);
    const int at = number == 1 ? FileHeaderSize : 0;
    const uchar leafMark = kind == TreeKind::Table ? TableLeafPage : IndexLeafPage;
    const uchar interiorMark = kind == TreeKind::Table ? TableInteriorPage : IndexInteriorPage;
    if (p[at] != leafMark && p[at] != interiorMark)
        return std::nullopt;
    TablePage page;
    page.leaf = p[at] == leafMark;
    const int headerSize = page.leaf ? 8 : 12;
    const int count = int(BigEndian(p + at + 3, 2));
    const int contentStart = contentStartOf(p, at);
    const int pointersEnd = at + headerSize + 2 * count;
    if (pointersEnd > usable || contentStart < pointersEnd || contentStart > usable)
        return std::nullopt;
    if (!page.leaf)
        page.rightChild = BigEndian(p + at + 8, 4);
    page.header = at;
    page.contentStart = contentStart;
    page.cells.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int cell = int(BigEndian(p + at + headerSize + 2 * i, 2));
        if (cell < contentStart || cell >= usable)
            return std::nullopt;
        page.cells.push_back(cell);
    }
    return page;
}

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

struct LeafCell {
    Extent bytes;  // what the cell takes of its page
    qint64 rowid = 0;
    quint64 payloadSize = 0;
    int payloadAt = 0;         // where the payload starts on the page
    int localSize = 0;         // how much of it is on the page
    quint32 overflowPage = 0;  // the first page it runs on to; 0 when none
};

// A cell holding a payload: a table leaf's (its size, then its rowid) or an
// index page's (its size alone; the rowid is the payload's last column).
std::optional<LeafCell> readPayloadCell(const QByteArray& bytes, int at, int usable, TreeKind kind)
{
    const uchar* p = bytesOf(bytes);
    const uchar* end = p + usable;
    quint64 size = 0, key = 0;
    const int sizeLength = readVarint(p + at, end, &size);
    if (sizeLength == 0)
        return std::nullopt;
    const int keyLength = kind == TreeKind::Table ? readVarint(p + at + sizeLength, end, &key) : 0;
    if (kind == TreeKind::Table && keyLength == 0)
        return std::nullopt;
    LeafCell cell;
    cell.rowid = qint64(key);
    cell.payloadSize = size;
    cell.payloadAt = at + sizeLength + keyLength;
    cell.localSize = localPayloadSize(size, usable, kind);
    const bool overflows = quint64(cell.localSize) < size;
    const qint64 cellEnd = qint64(cell.payloadAt) + cell.localSize + (overflows ? 4 : 0);
    if (cellEnd > usable)
        return std::nullopt;
    if (overflows)
        cell.overflowPage = BigEndian(p + cell.payloadAt + cell.localSize, 4);
    // The engine gives no cell fewer than four bytes.
    cell.bytes = {at, std::max(int(cellEnd), at + 4)};
    return cell;
}

// The runs of bytes of a table leaf's cell area that neither `cells` nor
// the free blocks on the page's list take, in page order; nothing where two
// of them overlap or lie outside the cell area. A garbled list of free
// blocks is followed only as far as it holds together.
std::optional<std::vector<Extent>> unaccountedBytes(const QByteArray& bytes, int header, int contentStart, int usable,
                                                    std::vector<Extent> cells)
{
    const uchar* p = bytesOf(bytes);
    for (int block = firstFreeBlock(p, header); block != 0;) {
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

// Whether the cells of a table leaf account for its cell area, as the
// engine's own check counts it: the cells and the free blocks on the page's
// list overlap nowhere, and the bytes between them are as many as its header
// says lie in fragments. A cell whose pointer was lost with a count of cells
// made smaller leaves its bytes unaccounted for.
bool cellAreaAccounted(const QByteArray& bytes, const TablePage& page, const std::vector<LeafCell>& cells, int usable)
{
    std::vector<Extent> taken;
    taken.reserve(cells.size());
    for (const LeafCell& cell : cells)
        taken.push_back(cell.bytes);
    const std::optional<std::vector<Extent>> runs =
        unaccountedBytes(bytes, page.header, page.contentStart, usable, std::move(taken));
    if (!runs)
        return false;
    int unaccounted = 0;
    for (const Extent& run : *runs)
        unaccounted += run.to - run.from;
    return unaccounted == fragmentedBytes(bytesOf(bytes), page.header);
}

// The cells of a table leaf whose cells do not hold together, read one by
// one: `listed` those its cell pointers lead to that can be read, in the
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

std::optional<LooseCells> readCellsOneByOne(const QByteArray& bytes, qint64 number, int usable)
{
    if (bytes.size() < usable)
        return std::nullopt;
    const uchar* p = bytesOf(bytes);
    const int header = number == 1 ? FileHeaderSize : 0;
    if (p[header] != TableLeafPage)
        return std::nullopt;
    constexpr int HeaderSize = 8;
    const int pointers = header + HeaderSize;
    const int count = int(BigEndian(p + header + 3, 2));
    const int pointersEnd = std::min(pointers + 2 * count, usable - 1);
    LooseCells cells;
    std::map<int, int> taken;  // from where to where the cells read lie
    for (int slot = pointers; slot + 2 <= pointersEnd; slot += 2) {
        const int at = int(BigEndian(p + slot, 2));
        std::optional<LeafCell> cell =
            at < pointersEnd || at >= usable ? std::nullopt : readPayloadCell(bytes, at, usable, TreeKind::Table);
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
        const int start = std::clamp(contentStartOf(p, header), pointersEnd, usable);
        return unaccountedBytes(bytes, header, std::min(start, taken.empty() ? start : taken.begin()->first), usable,
                                listed)
            .value_or(std::vector<Extent>{});
    };
    const auto within = [](const std::vector<Extent>& runs, const Extent& e) {
        return std::any_of(runs.begin(), runs.end(),
                           [&](const Extent& run) { return run.from <= e.from && e.to <= run.to; });
    };
    // Pointers past the count, in the bytes between the pointers and the
    // cells, each to a cell whose bytes nothing else accounts for.
    for (int slot = pointersEnd; slot + 2 <= usable && (taken.empty() || slot + 2 <= taken.begin()->first); slot += 2) {
        const std::vector<Extent> runs = unaccounted();
        const int at = int(BigEndian(p + slot, 2));
        const std::optional<LeafCell> cell =
            readPayloadCell(bytes, std::clamp(at, 0, usable - 1), usable, TreeKind::Table);
        if (at < pointersEnd || !cell || !within(runs, cell->bytes))
            break;
        taken.emplace(cell->bytes.from, cell->bytes.to);
        cells.found.push_back(*cell);
    }
    // The cells that fill the bytes still unaccounted for (the pointer of a
    // cell lost): a free block the engine would have noted holds none.
    for (const Extent& run : unaccounted()) {
        for (int at = run.from; at < run.to;) {
            const std::optional<LeafCell> cell = readPayloadCell(bytes, at, usable, TreeKind::Table);
            if (!cell || cell->payloadSize == 0 || cell->bytes.to > run.to)
                break;
            cells.found.push_back(*cell);
            at = cell->bytes.to;
        }
    }
    return cells;
}

// Every cell of a leaf page, when each can be read and their rowids rise
// within `range`.
std::optional<std::vector<LeafCell>> readLeafCells(const QByteArray& bytes, const TablePage& page, int usable,
                                                   RowidRange range)
{
    std::vector<LeafCell> cells;
    cells.reserve(page.cells.size());
    for (const int at : page.cells) {
        const std::optional<LeafCell> cell = readPayloadCell(bytes, at, usable, TreeKind::Table);
        if (!cell || !range.contains(cell->rowid) || (!cells.empty() && cell->rowid <= cells.back().rowid))
            return std::nullopt;
        cells.push_back(*cell);
    }
    return cells;
}

struct Child {
    qint64 page = 0;
    RowidRange rowids;
};

// The children of an interior page with the rowids each may hold; nothing
// when a cell cannot be read, a child is no page of the file, or the keys do
// not rise within `range` (a child's rowids are at most its key, those of
// the next child above it).
std::optional<std::vector<Child>> childrenOf(const QByteArray& bytes, const TablePage& page, const PageFile& file,
                                             RowidRange range)
{
    const uchar* p = bytesOf(bytes);
    const uchar* end = p + file.usable();
    std::vector<Child> children;
    qint64 low = range.first;
    for (const int at : page.cells) {
        if (at + 4 > file.usable())
            return std::nullopt;
        const quint32 child = BigEndian(p + at, 4);
        quint64 key = 0;
        if (readVarint(p + at + 4, end, &key) == 0)
            return std::nullopt;
        const qint64 rowid = qint64(key);
        if (child < 2 || !file.isPage(child) || rowid < low || rowid > range.last || rowid == Highest)
            return std::nullopt;
        children.push_back({child, {low, rowid}});
        low = rowid + 1;
    }
    if (page.rightChild < 2 || !file.isPage(page.rightChild))
        return std::nullopt;
    children.push_back({page.rightChild, {low, range.last}});
    return children;
}

std::optional<quint64> contentSize(quint64 serialType)
{
    static constexpr int Fixed[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
    if (serialType < 10)
        return Fixed[serialType];
    if (serialType < 12)
        return std::nullopt;  // reserved, never written
    return (serialType - 12) / 2;
}

bool isIntegerType(quint64 serialType)
{
    return (serialType >= 1 && serialType <= 6) || serialType == 8 || serialType == 9;
}

QString decodeText(const uchar* at, int length, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8)
        return QString::fromUtf8(reinterpret_cast<const char*>(at), length);
    QString text(length / 2, Qt::Uninitialized);
    for (int i = 0; i < length / 2; ++i) {
        const uchar first = at[2 * i], second = at[2 * i + 1];
        text[i] = encoding == TextEncoding::Utf16le ? QChar(ushort(first | (second << 8)))
                                                    : QChar(ushort((first << 8) | second));
    }
    return text;
}

QVariant decodeValue(quint64 serialType, const uchar* at, int length, TextEncoding encoding)
{
    switch (serialType) {
    case 0:
        return {};
    case 7:
        return std::bit_cast<double>((quint64(BigEndian(at, 4)) << 32) | BigEndian(at + 4, 4));
    case 8:
        return qint64(0);
    case 9:
        return qint64(1);
    default:
        if (serialType < 7)
            return SignedBigEndian(at, length);
        if (serialType % 2 == 0)
            return QByteArray(reinterpret_cast<const char*>(at), length);
        return decodeText(at, length, encoding);
    }
}

// A column of a record as it lies in the record's bytes.
struct StoredField {
    quint64 serialType = 0;
    const uchar* at = nullptr;
    int size = 0;
};
// The columns of a record, read in place.
using StoredFields = QVarLengthArray<StoredField, 16>;

// Reads the columns of the record of `size` bytes at `p` into `fields`;
// false when it is not well formed: its header must end inside it and the
// lengths of its columns add up to its own.
bool readFields(const uchar* p, qsizetype size, StoredFields* fields)
{
    const uchar* end = p + size;
    quint64 headerSize = 0;
    const int sizeLength = readVarint(p, end, &headerSize);
    if (sizeLength == 0 || headerSize < quint64(sizeLength) || headerSize > quint64(size))
        return false;
    const uchar* type = p + sizeLength;
    const uchar* headerEnd = p + headerSize;
    const uchar* body = headerEnd;
    fields->clear();
    while (type < headerEnd) {
        quint64 serialType = 0;
        const int length = readVarint(type, headerEnd, &serialType);
        if (length == 0)
            return false;
        type += length;
        const std::optional<quint64> contentLength = contentSize(serialType);
        if (!contentLength || *contentLength > quint64(end - body))
            return false;
        fields->append({serialType, body, int(*contentLength)});
        body += *contentLength;
    }
    return body == end;
}

QVariant decodeField(const StoredField& field, TextEncoding encoding)
{
    return decodeValue(field.serialType, field.at, field.size, encoding);
}

// The whole number a field of an integer type holds.
qint64 integerOf(const StoredField& field)
{
    return field.serialType == 8 ? 0 : field.serialType == 9 ? 1 : SignedBigEndian(field.at, field.size);
}

// The columns of a record; nothing when it is not well formed (readFields).
std::optional<QVariantList> decodeRecord(const QByteArray& payload, TextEncoding encoding)
{
    StoredFields fields;
    if (!readFields(bytesOf(payload), payload.size(), &fields))
        return std::nullopt;
    QVariantList values;
    values.reserve(fields.size());
    for (const StoredField& field : fields)
        values.append(decodeField(field, encoding));
    return values;
}

// The columns of a record that cannot be read whole, in order, as far as
// they can be: up to the first whose type is none or whose bytes `payload`
// (which may stop short of the record's end) does not hold.
QVariantList decodeRecordAsFarAsItGoes(const QByteArray& payload, TextEncoding encoding)
{
    const uchar* p = bytesOf(payload);
    const uchar* end = p + payload.size();
    quint64 headerSize = 0;
    const int sizeLength = readVarint(p, end, &headerSize);
    QVariantList values;
    if (sizeLength == 0 || headerSize < quint64(sizeLength))
        return values;
    const uchar* headerEnd = p + std::min(headerSize, quint64(payload.size()));
    quint64 body = headerSize;  // where the next column's bytes begin
    for (const uchar* type = p + sizeLength; type < headerEnd;) {
        quint64 serialType = 0;
        const int length = readVarint(type, headerEnd, &serialType);
        const std::optional<quint64> contentLength = length > 0 ? contentSize(serialType) : std::nullopt;
        if (!contentLength || *contentLength > quint64(payload.size()) - std::min(body, quint64(payload.size())))
            break;
        type += length;
        values.append(decodeField({serialType, p + body, int(*contentLength)}, encoding));
        body += *contentLength;
    }
    return values;
}

// Text the engine would have turned into a number in a column of numeric affinity.
bool looksNumeric(const QString& text)
{
    bool number = false;
    const QString trimmed = text.trimmed();
    trimmed.toDouble(&number);
    return number && std::any_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.isDigit(); });
}

bool isNumber(const QVariant& value)
{
    return value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Double;
}

// Whether a value can be stored in the column: the engine keeps text columns
// text and numeric columns numbers (or text that is no number).
bool fitsColumn(const QVariant& value, const ColumnShape& column)
{
    if (value.isNull())
        return !column.notNull;
    switch (column.affinity) {
    case ColumnAffinity::Text:
        return !isNumber(value);
    case ColumnAffinity::Numeric:
    case ColumnAffinity::Integer:
    case ColumnAffinity::Real:
        return value.typeId() != QMetaType::QString || !looksNumeric(value.toString());
    case ColumnAffinity::Blob:
        break;
    }
    return true;
}

// fitsColumn of a value as it lies in a record: only a text in a column of
// numbers is decoded to be asked.
bool fieldFitsColumn(const StoredField& field, const ColumnShape& column, TextEncoding encoding)
{
    if (field.serialType == 0)
        return !column.notNull;
    const bool number = field.serialType <= 9;
    const bool text = !number && field.serialType % 2 == 1;
    switch (column.affinity) {
    case ColumnAffinity::Text:
        return !number;
    case ColumnAffinity::Numeric:
    case ColumnAffinity::Integer:
    case ColumnAffinity::Real:
        return !text || !looksNumeric(decodeText(field.at, field.size, encoding));
    case ColumnAffinity::Blob:
        break;
    }
    return true;
}

// Whether a record can be a row of the table: the engine writes the rowid
// column empty, each other column as it can be stored (fitsColumn), and a
// value for every column the row had when it was written (later columns
// must be addable).
bool fitsLayout(const QVariantList& values, const TableShape& shape)
{
    const auto count = qsizetype(shape.columns.size());
    if (values.isEmpty() || values.size() > count)
        return false;
    for (qsizetype i = 0; i < count; ++i) {
        const ColumnShape& column = shape.columns[size_t(i)];
        if (i >= values.size()) {
            if (!column.addable)
                return false;
        } else if (i == shape.rowidColumn ? !values[i].isNull() : !fitsColumn(values[i], column)) {
            return false;
        }
    }
    return true;
}

// Whether two stored values are one value: numbers are compared as numbers
// (a column of REAL affinity stores a whole number as an integer).
bool sameValue(const QVariant& a, const QVariant& b)
{
    if (isNumber(a) && isNumber(b)) {
        if (a.typeId() == QMetaType::LongLong && b.typeId() == QMetaType::LongLong)
            return a.toLongLong() == b.toLongLong();
        return a.toDouble() == b.toDouble();
    }
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a.typeId() == b.typeId() && a == b;
}

// The engine's order of stored values: nulls, numbers by value, texts by
// their bytes (the indexes here use no other collation), blobs by their bytes.
int compareValues(const QVariant& a, const QVariant& b)
{
    const auto rank = [](const QVariant& v) {
        return v.isNull() ? 0 : isNumber(v) ? 1 : v.typeId() == QMetaType::QString ? 2 : 3;
    };
    if (rank(a) != rank(b))
        return rank(a) < rank(b) ? -1 : 1;
    switch (rank(a)) {
    case 0:
        return 0;
    case 1:
        if (a.typeId() == QMetaType::LongLong && b.typeId() == QMetaType::LongLong)
            return a.toLongLong() < b.toLongLong() ? -1 : a.toLongLong() > b.toLongLong() ? 1 : 0;
        return a.toDouble() < b.toDouble() ? -1 : a.toDouble() > b.toDouble() ? 1 : 0;
    case 2:
        return a.toString().toUtf8().compare(b.toString().toUtf8());
    default:
        return a.toByteArray().compare(b.toByteArray());
    }
}

// Index entries in the index's order: column by column, a shorter one first.
int compareEntries(const QVariantList& a, const QVariantList& b)
{
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (const int order = compareValues(a[i], b[i]))
            return order;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

}  // namespace

bool FitsLayout(const QVariantList& values, const TableShape& shape) { return fitsLayout(values, shape); }

bool SameRowValues(const QVariantList& a, const QVariantList& b, const TableShape& shape)
{
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        if (i == shape.rowidColumn)
            continue;
        const QVariant& x = i < a.size() ? a[i] : QVariant();
        const QVariant& y = i < b.size() ? b[i] : QVariant();
        if (!sameValue(x, y))
            return false;
    }
    return true;
}

ColumnAffinity AffinityOf(const QString& declaredType)
{
    const QString type = declaredType.toUpper();
    if (type.contains(QLatin1String("INT")))
        return ColumnAffinity::Integer;
    if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB"))
        || type.contains(QLatin1String("TEXT")))
        return ColumnAffinity::Text;
    if (type.isEmpty() || type.contains(QLatin1String("BLOB")))
        return ColumnAffinity::Blob;
    if (type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("FLOA"))
        || type.contains(QLatin1String("DOUB")))
        return ColumnAffinity::Real;
    return ColumnAffinity::Numeric;
}

struct PageSalvage::Survey {
    struct Tree {
        TableShape shape;
        std::vector<qint64> leaves;          // reached from the root, in rowid order
        std::vector<SoundStretch> leafRows;  // the rowids below each of them and how many rows it holds
        std::vector<RowidRange> damaged;
        std::vector<qint64> given;  // leaves no tree reaches, given to this table
        // Leaves its tree reaches whose cells do not hold together, with the
        // rowids they may hold.
        struct Broken {
            qint64 page = 0;
            RowidRange rowids;
            bool foreign = false;  // a record on it has another layout than the table's
            qint64 cells = 0;      // of a foreign one
        };
        std::vector<Broken> broken;

        // What the table's indexes hold, read from their pages.
        struct Index {
            QString name;
            qint64 rootPage = 0;
            std::vector<int> columns;  // the table's column of each indexed column
            bool whole = true;         // its tree held together throughout
            bool misshapen = false;    // a page of it holds entries of another layout
            // By page: the leaves read whole under pages that held together.
            // Each holds every entry between the entries of those pages on
            // either side of it; empty where there is none.
            std::vector<bool> coveringLeaves;
        };
        struct Indexed {
            std::vector<std::optional<QVariant>> values;  // by column of the table, where an entry holds it
            bool disagree = false;                        // two entries hold different values for a column
        };
        std::vector<Index> indexes;
        std::map<qint64, Indexed> indexed;
        bool indexWhole = false;     // an index read whole: it holds every live row
        bool indexCovers = false;    // an index has intact leaves that tell rows apart
        std::set<qint64> ambiguous;  // rows whose copies on given pages differ
    };
    // What a table's index entries say of a row read from a page.
    enum class Agreement { NotHeld, Agrees, Differs, EntriesDisagree };
    // What becomes of a row of a given page.
    enum class Verdict { Keep, KeepUndecided, Drop, Found };

    PageFile file;
    std::vector<Tree> trees;
    std::vector<quint8> claims;          // whether the first walk met each page once (1) or more often (2)
    std::vector<quint8> indexClaims;     // the same for the walks of the indexes
    std::vector<bool> reached;           // pages of the trees as far as they hold together
    std::vector<bool> free;              // on the list of free pages
    std::vector<int> owners;             // the tree whose walk met each page (or whose index's did), -1 for none
    bool freeListWhole = false;          // that list was read to its end and holds as many pages as the header says
    std::map<QString, qint64> counters;  // the id counter of each table that keeps one
    KeptRowCheck kept;

    void walk(Tree& tree, qint64 number, RowidRange range, int depth, bool claiming);
    void readIndexes();
    // What one reading walk of an index found, kept apart from the walks
    // that run beside it: the entries of rows under damaged pages, and the
    // pages it met that other walks met as well.
    struct IndexWalk {
        std::map<qint64, Tree::Indexed> indexed;
        std::vector<qint64> shared;
        // The rows whose entries it notes; those under damaged pages where none.
        const std::set<qint64>* wanted = nullptr;
    };
    // Joins the entries a walk noted to those of the table's other walks.
    static void joinEntries(const Tree& tree, const IndexWalk& walk, std::map<qint64, Tree::Indexed>& indexed);
    // The rows rebuilt from the entries of `indexed`, as rowsFromIndexes gives them.
    static std::map<qint64, std::optional<QVariantList>> rowsOf(const Tree& tree,
                                                                const std::map<qint64, Tree::Indexed>& indexed);
    // `found` is null for the first walk, which only counts the pages met.
    void walkIndex(Tree& tree, Tree::Index& index, qint64 number, int depth, IndexWalk* found, bool bounded);
    bool coveredByAnIndex(const Tree& tree, const SalvagedRow& row) const;
    bool coveredBy(const Tree::Index& index, const QVariantList& entry) const;
    // A loose leaf given to a table, and one that fits more than one table.
    struct Candidate {
        Tree* tree;
        qint64 page;
        RowidRange rowids;
        bool overlaps = false;
    };
    struct Undecided {
        qint64 page;
        RowidRange rowids;
        std::vector<Tree*> fitting;
    };
    void decideTwinsByRowids(std::vector<Candidate>& candidates, std::vector<Undecided>& open) const;
    static bool addIndexEntry(const Tree& tree, const Tree::Index& index, const StoredFields& fields,
                              TextEncoding encoding, IndexWalk& walk);
    void markFreePages();
    void readCounters();
    void refuseLeavesAboveCounters();
    std::optional<qint64> counterOf(const Tree& tree) const;
    bool recordsFitLayout(const QByteArray& bytes, const std::vector<LeafCell>& cells, const TableShape& shape) const;
    bool entriesFitIndex(const QByteArray& bytes, const TablePage& page, const Tree& tree,
                         const Tree::Index& index) const;
    Verdict verdictOnLooseRow(const Tree& tree, const SalvagedRow& row) const;
    static std::optional<Verdict> verdictOfIndexes(const Tree& tree, const SalvagedRow& row);
    void giveUnreachedLeaves();
    Tree* ownerByIndexes(const std::vector<Tree*>& fitting, const SalvagedLeaf& leaf) const;
    static Agreement agreement(const Tree& tree, const SalvagedRow& row);
    Verdict verdictOnGivenRow(const Tree& tree, const SalvagedRow& row) const;
    std::optional<QByteArray> payloadOf(const QByteArray& page, const LeafCell& cell, bool partly = false) const;
    std::optional<QVariantList> recordOf(const QByteArray& page, const LeafCell& cell) const;
    void notePartlyRead(const QByteArray& page, const LeafCell& cell, SalvagedLeaf* leaf) const;
    // Nothing for a leaf that cannot be read, or that `held` passes over.
    std::optional<SalvagedLeaf> readLeaf(qint64 number, const HeldLeaf& held = {}) const;
    std::optional<SalvagedLeaf> readBrokenLeaf(const Tree& tree, const Tree::Broken& broken) const;
    const Tree* find(const QString& table) const;
    Tree* find(const QString& table) { return const_cast<Tree*>(std::as_const(*this).find(table)); }
};

// Walks a table's tree below page `number`, whose rowids lie in `range`. The
// first walk (claiming) counts how often each page is met; the second
// reaches only pages met once, so that a page two trees point to (one of
// them through garbled pages) is no one's, and notes the range below every
// page it cannot read as damaged.
void PageSalvage::Survey::walk(Tree& tree, qint64 number, RowidRange range, int depth, bool claiming)
{
    const auto damaged = [&] {
        if (!claiming)
            tree.damaged.push_back(range);
    };
    if (!file.isPage(number) || depth > MaxDepth)
        return damaged();
    if (claiming) {
        quint8& claim = claims[size_t(number)];
        const bool metBefore = claim > 0;
        claim = metBefore ? 2 : 1;
        if (metBefore)
            return;  // not followed again
    } else {
        owners[size_t(number)] = int(&tree - trees.data());
        if (claims[size_t(number)] != 1)
            return damaged();
    }
    const QByteArray bytes = file.page(number);
    const std::optional<TablePage> page = readTreePage(bytes, number, file.usable(), TreeKind::Table);
    if (page && page->leaf) {
        if (claiming)
            return;
        // Only a root may be an empty leaf.
        const std::optional<std::vector<LeafCell>> cells =
            page->cells.empty() && depth > 0 ? std::nullopt : readLeafCells(bytes, *page, file.usable(), range);
        reached[size_t(number)] = true;
        if (!cells || !cellAreaAccounted(bytes, *page, *cells, file.usable())) {
            tree.broken.push_back({number, range});
            return damaged();
        }
        if (!recordsFitLayout(bytes, *cells, tree.shape)) {
            tree.broken.push_back({number, range, true, qint64(cells->size())});
            return damaged();
        }
        tree.leaves.push_back(number);
        tree.leafRows.push_back({range, qint64(page->cells.size())});
        return;
    }
    // A leaf whose pointers do not hold together is still read cell by cell.
    if (!claiming && readCellsOneByOne(bytes, number, file.usable())) {
        reached[size_t(number)] = true;
        tree.broken.push_back({number, range});
        return damaged();
    }
    if (!page)
        return damaged();
    const std::optional<std::vector<Child>> children = childrenOf(bytes, *page, file, range);
    if (!children)
        return damaged();
    if (!claiming)
        reached[size_t(number)] = true;
    for (const Child& child : *children)
        walk(tree, child.page, child.rowids, depth + 1, claiming);
}

// Reads the index entries of every damaged table from the pages of its
// indexes, and walks those of the other tables. Like the tables' walk, the
// first walk counts how often each page is met, and the second reads only
// pages met once.
void PageSalvage::Survey::readIndexes()
{
    for (Tree& tree : trees) {
        for (const IndexShape& shape : tree.shape.indexes) {
            Tree::Index index;
            index.name = shape.name;
            index.rootPage = shape.rootPage;
            for (const QString& name : shape.columns) {
                const auto column = std::find_if(tree.shape.columns.begin(), tree.shape.columns.end(),
                                                 [&](const ColumnShape& c) { return c.name == name; });
                if (column == tree.shape.columns.end())
                    break;
                index.columns.push_back(int(column - tree.shape.columns.begin()));
            }
            if (!index.columns.empty() && index.columns.size() == size_t(shape.columns.size()))
                tree.indexes.push_back(index);
        }
    }
    struct Walk {
        Tree* tree;
        Tree::Index* index;
        IndexWalk found;
    };
    std::vector<Walk> walks;
    for (Tree& tree : trees) {
        for (Tree::Index& index : tree.indexes) {
            walkIndex(tree, index, index.rootPage, 0, nullptr, true);
            walks.push_back({&tree, &index, {}});
        }
    }
    // The reading walks, which decode a million entries, run side by side:
    // each reads only pages no other walk reads. What they found is joined
    // in the order of walks one after another.
    RunSideBySide(walks.size(), [&](size_t i) {
        Walk& walk = walks[i];
        walkIndex(*walk.tree, *walk.index, walk.index->rootPage, 0, &walk.found, true);
    });
    for (Walk& walk : walks) {
        joinEntries(*walk.tree, walk.found, walk.tree->indexed);
        for (const qint64 page : walk.found.shared)
            owners[size_t(page)] = int(walk.tree - trees.data());
    }
    for (Tree& tree : trees) {
        tree.indexWhole =
            std::any_of(tree.indexes.begin(), tree.indexes.end(), [](const Tree::Index& i) { return i.whole; });
        tree.indexCovers = std::any_of(tree.indexes.begin(), tree.indexes.end(),
                                       [](const Tree::Index& i) { return !i.coveringLeaves.empty(); });
    }
}

void PageSalvage::Survey::joinEntries(const Tree& tree, const IndexWalk& walk, std::map<qint64, Tree::Indexed>& indexed)
{
    for (const auto& [rowid, found] : walk.indexed) {
        Tree::Indexed& row = indexed[rowid];
        row.values.resize(tree.shape.columns.size());
        row.disagree = row.disagree || found.disagree;
        for (size_t column = 0; column < found.values.size(); ++column) {
            if (!found.values[column])
                continue;
            std::optional<QVariant>& known = row.values[column];
            if (!known)
                known = found.values[column];
            else if (!sameValue(*known, *found.values[column]))
                row.disagree = true;
        }
    }
}

// Walks an index's tree below page `number`; the entries of interior pages
// are entries of the index as well as those of its leaves. `bounded`: every
// page above held together, and the entries of those pages on either side
// of this one were read, so every entry between them lies below it. A leaf
// read whole under such pages covers that stretch of the index.
void PageSalvage::Survey::walkIndex(Tree& tree, Tree::Index& index, qint64 number, int depth, IndexWalk* found,
                                    bool bounded)
{
    const bool claiming = !found;
    const auto damaged = [&] {
        if (!claiming)
            index.whole = false;
    };
    if (number < 2 || !file.isPage(number) || depth > MaxDepth)
        return damaged();
    quint8& claim = indexClaims[size_t(number)];
    if (claiming) {
        const bool metBefore = claim > 0;
        claim = metBefore ? 2 : 1;
        if (metBefore)
            return;
    } else if (claim != 1) {
        found->shared.push_back(number);
        return damaged();
    } else if (!found->wanted) {
        owners[size_t(number)] = int(&tree - trees.data());
    }
    const QByteArray bytes = file.page(number);
    const std::optional<TablePage> page = readTreePage(bytes, number, file.usable(), TreeKind::Index);
    if (!page)
        return damaged();
    // A page of another index's entries is damage: none of them is taken
    // for an entry of this one.
    if (!claiming && !entriesFitIndex(bytes, *page, tree, index)) {
        index.misshapen = true;
        return damaged();
    }
    // The entries of a sound table are not needed: its pages are walked
    // only to know whose they are.
    const bool reading = !claiming && (found->wanted || !tree.damaged.empty());
    const int childPointer = page->leaf ? 0 : 4;
    bool below = bounded;  // of the next child
    bool whole = true;
    for (const int at : page->cells) {
        if (at + childPointer > file.usable())
            return damaged();
        bool read = false;  // the entry was read as one of the index's
        if (reading) {
            // Most entries are only checked, in place on their page: a
            // payload that runs on to other pages is put together first.
            const std::optional<LeafCell> cell =
                readPayloadCell(bytes, at + childPointer, file.usable(), TreeKind::Index);
            const bool inPlace = cell && cell->payloadSize == quint64(cell->localSize);
            const std::optional<QByteArray> joined =
                cell && !inPlace ? payloadOf(bytes, *cell) : std::optional<QByteArray>();
            const uchar* payload = inPlace ? bytesOf(bytes) + cell->payloadAt : joined ? bytesOf(*joined) : nullptr;
            const qsizetype size = inPlace ? cell->localSize : joined ? joined->size() : 0;
            StoredFields fields;
            read = payload && readFields(payload, size, &fields)
                   && addIndexEntry(tree, index, fields, file.encoding(), *found);
            if (!read) {
                whole = false;
                damaged();
            }
        }
        if (!page->leaf) {
            walkIndex(tree, index, BigEndian(bytesOf(bytes) + at, 4), depth + 1, found, below && read);
            below = bounded && read;
        }
    }
    if (!page->leaf) {
        walkIndex(tree, index, page->rightChild, depth + 1, found, below);
    } else if (reading && whole && bounded) {
        if (index.coveringLeaves.empty())
            index.coveringLeaves.resize(size_t(file.pageCount()) + 1);
        index.coveringLeaves[size_t(number)] = true;
    }
}

// Notes what an index entry holds of its row; false when it is no entry of
// the index: another count of columns, no rowid at its end, a value its
// column cannot hold, or (for the rowid column) another number than the rowid.
bool PageSalvage::Survey::addIndexEntry(const Tree& tree, const Tree::Index& index, const StoredFields& fields,
                                        TextEncoding encoding, IndexWalk& walk)
{
    const auto count = qsizetype(index.columns.size());
    if (fields.size() != count + 1 || !isIntegerType(fields.last().serialType))
        return false;
    const qint64 rowid = integerOf(fields.last());
    for (qsizetype i = 0; i < count; ++i) {
        const int column = index.columns[size_t(i)];
        const StoredField& field = fields[i];
        const bool fits = column == tree.shape.rowidColumn
                              ? isIntegerType(field.serialType) && integerOf(field) == rowid
                              : fieldFitsColumn(field, tree.shape.columns[size_t(column)], encoding);
        if (!fits)
            return false;
    }
    // Only rows under damaged pages are looked up unless others are wanted:
    // those of loose pages and those to rebuild.
    const bool wanted = walk.wanted ? walk.wanted->count(rowid) > 0
                                    : std::any_of(tree.damaged.begin(), tree.damaged.end(),
                                                  [&](RowidRange range) { return range.contains(rowid); });
    if (!wanted)
        return true;
    Tree::Indexed& row = walk.indexed[rowid];
    row.values.resize(tree.shape.columns.size());
    for (qsizetype i = 0; i < count; ++i) {
        const QVariant value = decodeField(fields[i], encoding);
        std::optional<QVariant>& known = row.values[size_t(index.columns[size_t(i)])];
        if (!known)
            known = value;
        else if (!sameValue(*known, value))
            row.disagree = true;
    }
    return true;
}

// The serial types of a record's header, read from the part of the cell on
// its page; an empty list where the header runs on to an overflow page (not
// read here), nothing where it cannot be read.
std::optional<std::vector<quint64>> recordSerialTypes(const uchar* payload, int localSize)
{
    const uchar* end = payload + localSize;
    quint64 headerSize = 0;
    const int sizeLength = readVarint(payload, end, &headerSize);
    if (sizeLength == 0 || headerSize < quint64(sizeLength))
        return std::nullopt;
    std::vector<quint64> types;
    if (headerSize > quint64(localSize))
        return types;
    for (const uchar* type = payload + sizeLength; type < payload + headerSize;) {
        quint64 serialType = 0;
        const int length = readVarint(type, payload + headerSize, &serialType);
        if (length == 0)
            return std::nullopt;
        type += length;
        types.push_back(serialType);
    }
    if (types.empty())
        return std::nullopt;
    return types;
}

// Whether a value of the serial type can be stored in the column: empty only
// where it takes no value, no number in a column of text.
bool serialTypeFits(quint64 serialType, const ColumnShape& column)
{
    const bool empty = serialType == 0;
    const bool number = serialType >= 1 && serialType <= 9;
    return !(empty && column.notNull) && !(number && column.affinity == ColumnAffinity::Text);
}

// Whether the record of every cell of a leaf can be a row of the table, as
// far as the headers of the records tell: as many columns as the table has
// at most, none missing that every row has, the rowid column stored empty,
// an empty value only where the column takes one, and a number in no column
// of text. The schema's own table is not checked.
bool PageSalvage::Survey::recordsFitLayout(const QByteArray& bytes, const std::vector<LeafCell>& cells,
                                           const TableShape& shape) const
{
    if (shape.rootPage == SchemaRootPage)
        return true;
    for (const LeafCell& cell : cells) {
        const std::optional<std::vector<quint64>> types =
            recordSerialTypes(bytesOf(bytes) + cell.payloadAt, cell.localSize);
        if (!types || types->size() > shape.columns.size())
            return false;
        for (size_t column = 0; column < types->size(); ++column) {
            const quint64 type = (*types)[column];
            if (int(column) == shape.rowidColumn ? type != 0 : !serialTypeFits(type, shape.columns[column]))
                return false;
        }
        const size_t count = types->size();
        if (!types->empty() && count < shape.columns.size() && !shape.columns[count].addable)
            return false;
    }
    return true;
}

// Whether the record of every cell of an index page can be an entry of the
// index, as far as the headers of the records tell: a value for each indexed
// column as its column can be stored (the rowid column a whole number), and
// the rowid last. An entry of another index's layout is damage, no entry.
bool PageSalvage::Survey::entriesFitIndex(const QByteArray& bytes, const TablePage& page, const Tree& tree,
                                          const Tree::Index& index) const
{
    const int childPointer = page.leaf ? 0 : 4;
    for (const int at : page.cells) {
        // A cell that cannot be read is damage the reading meets itself.
        const std::optional<LeafCell> cell =
            at + childPointer > file.usable()
                ? std::nullopt
                : readPayloadCell(bytes, at + childPointer, file.usable(), TreeKind::Index);
        if (!cell)
            continue;
        const std::optional<std::vector<quint64>> types =
            recordSerialTypes(bytesOf(bytes) + cell->payloadAt, cell->localSize);
        if (!types || (!types->empty() && (types->size() != index.columns.size() + 1 || !isIntegerType(types->back()))))
            return false;
        for (size_t i = 0; i < types->size() && i < index.columns.size(); ++i) {
            const int column = index.columns[i];
            const quint64 type = (*types)[i];
            if (column == tree.shape.rowidColumn ? !isIntegerType(type)
                                                 : !serialTypeFits(type, tree.shape.columns[size_t(column)]))
                return false;
        }
    }
    return true;
}

// The table's id counter, where the file keeps one for it.
std::optional<qint64> PageSalvage::Survey::counterOf(const Tree& tree) const
{
    const auto counter = counters.find(tree.shape.name);
    return counter == counters.end() ? std::nullopt : std::optional<qint64>(counter->second);
}

// No row of a table has an id above its counter: a leaf of its tree that
// holds one is read as a leaf whose cells do not hold together. Where more
// than one row lies above it, the counter is the damage (a garbled rowid
// is one cell's), and it is no witness.
void PageSalvage::Survey::refuseLeavesAboveCounters()
{
    for (Tree& tree : trees) {
        const std::optional<qint64> counter = counterOf(tree);
        if (!counter)
            continue;
        std::vector<size_t> above;  // the leaves that hold a row above it
        qint64 rowsAbove = 0;
        for (size_t i = 0; i < tree.leaves.size() && rowsAbove <= 1; ++i) {
            if (tree.leafRows[i].rowids.last <= *counter)
                continue;
            const std::optional<SalvagedLeaf> leaf = readLeaf(tree.leaves[i]);
            if (!leaf || leaf->rowids.last <= *counter)
                continue;
            above.push_back(i);
            rowsAbove += std::count_if(leaf->rows.begin(), leaf->rows.end(),
                                       [&](const SalvagedRow& row) { return row.rowid > *counter; });
        }
        if (rowsAbove > 1) {
            counters.erase(tree.shape.name);
            continue;
        }
        for (size_t k = 0; k < above.size(); ++k) {
            const auto i = qsizetype(above[k] - k);  // the leaves before it are taken out already
            const SoundStretch stretch = tree.leafRows[size_t(i)];
            tree.broken.push_back({tree.leaves[size_t(i)], stretch.rowids});
            tree.damaged.push_back(stretch.rowids);
            tree.leaves.erase(tree.leaves.begin() + i);
            tree.leafRows.erase(tree.leafRows.begin() + i);
        }
    }
}

// Free pages may still hold the rows they held before they were freed.
void PageSalvage::Survey::markFreePages()
{
    std::set<qint64> trunks;
    quint32 marked = 0;
    bool garbled = false;  // a page number that is no page of the file, or one listed twice
    for (qint64 trunk = file.firstFreeTrunk(); trunk != 0;) {
        if (trunk < 2 || !file.isPage(trunk) || !trunks.insert(trunk).second)
            return;
        free[size_t(trunk)] = true;
        ++marked;
        const QByteArray bytes = file.page(trunk);
        if (bytes.isEmpty())
            return;
        const uchar* p = bytesOf(bytes);
        const quint32 count = BigEndian(p + 4, 4);
        if (count > quint32(file.usable() - 8) / 4)
            return;
        for (quint32 i = 0; i < count; ++i) {
            const qint64 leaf = BigEndian(p + 8 + 4 * i, 4);
            if (file.isPage(leaf) && !free[size_t(leaf)]) {
                free[size_t(leaf)] = true;
                ++marked;
            } else {
                garbled = true;
            }
        }
        trunk = BigEndian(p, 4);
    }
    // A zeroed trunk page ends the list early without a sign: the header's
    // count of free pages tells.
    const QByteArray first = file.page(1);
    freeListWhole = !garbled && !first.isEmpty() && BigEndian(bytesOf(first) + 36, 4) == marked;
}

// Gives each table leaf page that no tree reaches to the one damaged table
// it fits, or, of the tables it fits, to the one whose index entries hold a
// row of it (see the header). Overflow pages, pointer-map pages, index pages
// and pages of the free-page list never read as table leaves: their first
// byte is never the leaf's mark.
void PageSalvage::Survey::giveUnreachedLeaves()
{
    std::vector<Tree*> damagedTrees;
    for (Tree& tree : trees) {
        if (!tree.damaged.empty() && tree.shape.rootPage != SchemaRootPage)
            damagedTrees.push_back(&tree);
    }
    if (damagedTrees.empty())
        return;
    std::vector<Candidate> candidates;
    std::vector<Undecided> open;
    for (qint64 number = 2; number <= file.pageCount(); ++number) {
        if (reached[size_t(number)] || free[size_t(number)])
            continue;
        const std::optional<SalvagedLeaf> leaf = readLeaf(number);
        if (!leaf || leaf->rows.empty())
            continue;
        std::vector<Tree*> fitting;
        for (Tree* tree : damagedTrees) {
            // No row of a table has an id above its counter.
            const auto counter = counters.find(tree->shape.name);
            if (counter != counters.end() && leaf->rowids.last > counter->second)
                continue;
            const bool inDamage = std::any_of(tree->damaged.begin(), tree->damaged.end(), [&](RowidRange range) {
                return range.contains(leaf->rowids.first) && range.contains(leaf->rowids.last);
            });
            const bool fits = std::all_of(leaf->rows.begin(), leaf->rows.end(),
                                          [&](const SalvagedRow& row) { return fitsLayout(row.values, tree->shape); });
            if (inDamage && fits)
                fitting.push_back(tree);
        }
        // A page with a row that the totals the file keeps of a table do not count is not that table's.
        if (fitting.size() > 1 && kept) {
            std::erase_if(fitting, [&](const Tree* tree) {
                return std::any_of(leaf->rows.begin(), leaf->rows.end(),
                                   [&](const SalvagedRow& row) { return !kept(tree->shape.name, row.values); });
            });
        }
        Tree* owner = fitting.size() == 1 ? fitting.front() : ownerByIndexes(fitting, *leaf);
        if (owner)
            candidates.push_back({owner, number, leaf->rowids});
        else if (fitting.size() > 1)
            open.push_back({number, leaf->rowids, fitting});
    }
    // A page left over by an earlier state of the file may share rowids with
    // a live page of its own table: only where every free page is known are
    // the pages of one table taken to share none.
    if (freeListWhole)
        decideTwinsByRowids(candidates, open);
    // Two pages of one table with rowids in common: one of them holds old
    // copies. Where an index is read whole, it tells row by row which copy
    // is the live one; otherwise which page is cannot be told.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.tree != b.tree ? a.tree < b.tree : a.rowids.first < b.rowids.first;
    });
    for (size_t i = 1; i < candidates.size(); ++i) {
        if (candidates[i].tree == candidates[i - 1].tree && candidates[i].rowids.first <= candidates[i - 1].rowids.last)
            candidates[i].overlaps = candidates[i - 1].overlaps = true;
    }
    for (const Candidate& candidate : candidates) {
        if (!candidate.overlaps || candidate.tree->indexWhole || candidate.tree->indexCovers)
            candidate.tree->given.push_back(candidate.page);
    }
    // Copies of one row kept from two given pages that differ: which is
    // the live one cannot be told (the indexes do not hold every column).
    for (Tree* tree : damagedTrees) {
        std::map<qint64, QVariantList> kept;
        for (const qint64 page : tree->given) {
            const std::optional<SalvagedLeaf> leaf = readLeaf(page);
            for (const SalvagedRow& row : leaf ? leaf->rows : std::vector<SalvagedRow>()) {
                if (verdictOnGivenRow(*tree, row) == Verdict::Drop)
                    continue;
                const auto [copy, first] = kept.emplace(row.rowid, row.values);
                if (!first && copy->second != row.values)
                    tree->ambiguous.insert(row.rowid);
            }
        }
    }
}

// Pages that fit more than one table where no index tells whose they are
// (the entries and the planned entries, their indexes lost): two pages of
// one table never hold the same rowid, so a page that shares rowids with a
// page given to one of the tables is not that table's. Each page so decided
// decides the next; what is still open then is left out.
void PageSalvage::Survey::decideTwinsByRowids(std::vector<Candidate>& candidates, std::vector<Undecided>& open) const
{
    // The rowid ranges of each table's pages, by their first rowid.
    std::map<const Tree*, std::multimap<qint64, qint64>> ranges;
    for (const Candidate& candidate : candidates)
        ranges[candidate.tree].emplace(candidate.rowids.first, candidate.rowids.last);
    const auto sharesRowids = [&](const Tree* tree, RowidRange rowids) {
        const auto table = ranges.find(tree);
        if (table == ranges.end())
            return false;
        // Pages that begin at or before this one's last rowid and end at or after its first.
        for (auto range = table->second.begin(); range != table->second.upper_bound(rowids.last); ++range) {
            if (range->second >= rowids.first)
                return true;
        }
        return false;
    };
    for (bool decided = true; decided;) {
        decided = false;
        for (Undecided& page : open) {
            if (page.fitting.size() < 2)
                continue;
            std::erase_if(page.fitting, [&](Tree* tree) { return sharesRowids(tree, page.rowids); });
            if (page.fitting.size() == 1) {
                candidates.push_back({page.fitting.front(), page.page, page.rowids});
                ranges[page.fitting.front()].emplace(page.rowids.first, page.rowids.last);
                decided = true;
            }
        }
    }
}

// The id counters the file keeps (AUTOINCREMENT), as far as their table's
// leaves can be read.
void PageSalvage::Survey::readCounters()
{
    for (const Tree& tree : trees) {
        if (tree.shape.name != QLatin1String("sqlite_sequence"))
            continue;
        for (const qint64 page : tree.leaves) {
            const std::optional<SalvagedLeaf> leaf = readLeaf(page);
            for (const SalvagedRow& row : leaf ? leaf->rows : std::vector<SalvagedRow>()) {
                if (row.values.size() == 2 && row.values[0].typeId() == QMetaType::QString
                    && row.values[1].typeId() == QMetaType::LongLong)
                    counters[row.values[0].toString()] = row.values[1].toLongLong();
            }
        }
    }
}

// Of the tables a page fits, the one whose index entries hold a row of it
// with the same values; nothing when none or more than one do.
PageSalvage::Survey::Tree* PageSalvage::Survey::ownerByIndexes(const std::vector<Tree*>& fitting,
                                                               const SalvagedLeaf& leaf) const
{
    Tree* owner = nullptr;
    for (Tree* tree : fitting) {
        const bool holds = std::any_of(leaf.rows.begin(), leaf.rows.end(), [&](const SalvagedRow& row) {
            return agreement(*tree, row) == Agreement::Agrees;
        });
        if (holds && owner)
            return nullptr;
        if (holds)
            owner = tree;
    }
    return owner;
}

PageSalvage::Survey::Agreement PageSalvage::Survey::agreement(const Tree& tree, const SalvagedRow& row)
{
    const auto entries = tree.indexed.find(row.rowid);
    if (entries == tree.indexed.end())
        return Agreement::NotHeld;
    if (entries->second.disagree)
        return Agreement::EntriesDisagree;
    const std::vector<std::optional<QVariant>>& values = entries->second.values;
    for (size_t column = 0; column < values.size(); ++column) {
        // A column the row was written without takes its default.
        if (int(column) == tree.shape.rowidColumn || !values[column] || qsizetype(column) >= row.values.size())
            continue;
        if (!sameValue(*values[column], row.values[qsizetype(column)]))
            return Agreement::Differs;
    }
    return Agreement::Agrees;
}

// A row of a page given to a table is kept when the table's index entries
// hold it with its values. One they hold otherwise is an old copy; one they
// do not hold, where an index was read whole, was deleted. Where no index
// was, a row of a page that may have been freed (the list of free pages is
// damaged) is kept, undecided.
PageSalvage::Survey::Verdict PageSalvage::Survey::verdictOnGivenRow(const Tree& tree, const SalvagedRow& row) const
{
    if (const std::optional<Verdict> witnessed = verdictOfIndexes(tree, row))
        return *witnessed;
    if (tree.indexWhole || coveredByAnIndex(tree, row))
        return Verdict::Drop;
    return freeListWhole ? Verdict::Keep : Verdict::KeepUndecided;
}

// What the table's index entries decide of a row read from a page: kept
// where they hold it with its values, left out where they hold it otherwise
// (an old copy, or one made of other bytes) or where its copies on given
// pages differ; nothing where they do not hold it.
std::optional<PageSalvage::Survey::Verdict> PageSalvage::Survey::verdictOfIndexes(const Tree& tree,
                                                                                  const SalvagedRow& row)
{
    if (tree.ambiguous.count(row.rowid))
        return Verdict::Drop;
    switch (agreement(tree, row)) {
    case Agreement::Agrees:
    case Agreement::EntriesDisagree:  // kept as read; the comparison with the indexes names it
        return Verdict::Keep;
    case Agreement::Differs:
        return Verdict::Drop;
    case Agreement::NotHeld:
        break;
    }
    return std::nullopt;
}

// A record of a leaf of the table's tree that does not lie in its place is
// what the index entries decide; one they do not hold is found in damaged
// bytes: nothing tells that the table held it.
PageSalvage::Survey::Verdict PageSalvage::Survey::verdictOnLooseRow(const Tree& tree, const SalvagedRow& row) const
{
    return verdictOfIndexes(tree, row).value_or(Verdict::Found);
}

// Whether an intact leaf of one of the table's indexes covers the place
// where the row's entry would lie: it would hold the entry if the row were live.
bool PageSalvage::Survey::coveredByAnIndex(const Tree& tree, const SalvagedRow& row) const
{
    for (const Tree::Index& index : tree.indexes) {
        QVariantList entry;
        for (const int column : index.columns) {
            if (column == tree.shape.rowidColumn)
                entry << row.rowid;
            else if (column < row.values.size())
                entry << row.values[column];
            else
                break;  // a column added after the row was written: its value is not known here
        }
        if (entry.size() != qsizetype(index.columns.size()))
            continue;
        entry << row.rowid;
        if (coveredBy(index, entry))
            return true;
    }
    return false;
}

// Whether the index's leaf where the entry would lie is one that covers its
// stretch of the index: the index's tree is descended to it by the entries
// of its interior pages, which the walk read on the way to that leaf.
bool PageSalvage::Survey::coveredBy(const Tree::Index& index, const QVariantList& entry) const
{
    if (index.coveringLeaves.empty())
        return false;
    qint64 number = index.rootPage;
    for (int depth = 0; depth <= MaxDepth && number >= 2 && file.isPage(number); ++depth) {
        const QByteArray bytes = file.page(number);
        const std::optional<TablePage> page = readTreePage(bytes, number, file.usable(), TreeKind::Index);
        if (!page)
            return false;
        if (page->leaf)
            return index.coveringLeaves[size_t(number)];
        qint64 child = page->rightChild;
        for (const int at : page->cells) {
            if (at + 4 > file.usable())
                return false;
            const std::optional<LeafCell> cell = readPayloadCell(bytes, at + 4, file.usable(), TreeKind::Index);
            const std::optional<QVariantList> bound = cell ? recordOf(bytes, *cell) : std::nullopt;
            if (!bound)
                return false;
            if (compareEntries(entry, *bound) <= 0) {
                child = BigEndian(bytesOf(bytes) + at, 4);
                break;
            }
        }
        number = child;
    }
    return false;
}

// The whole payload of a cell, its overflow pages followed; nothing when the
// chain breaks off, comes back on itself or runs past the file, or, `partly`,
// the payload as far as the chain could be followed.
std::optional<QByteArray> PageSalvage::Survey::payloadOf(const QByteArray& page, const LeafCell& cell,
                                                         bool partly) const
{
    QByteArray payload = page.mid(cell.payloadAt, cell.localSize);
    const std::optional<QByteArray> brokenOff = partly ? std::optional<QByteArray>(payload) : std::nullopt;
    quint64 remaining = cell.payloadSize - quint64(cell.localSize);
    const int perPage = file.usable() - 4;
    if (remaining > quint64(file.pageCount()) * quint64(perPage))
        return brokenOff;
    std::set<qint64> seen;
    for (qint64 next = cell.overflowPage; remaining > 0;) {
        if (next < 2 || !seen.insert(next).second)
            return partly ? std::optional<QByteArray>(payload) : std::nullopt;
        const QByteArray overflow = file.page(next);
        if (overflow.isEmpty())
            return partly ? std::optional<QByteArray>(payload) : std::nullopt;
        const int taken = int(std::min<quint64>(remaining, quint64(perPage)));
        payload.append(overflow.constData() + 4, taken);
        remaining -= quint64(taken);
        next = BigEndian(bytesOf(overflow), 4);
    }
    return payload;
}

// The rows of a table leaf page; nothing when it is no such page or its
// cells do not hold together.
std::optional<SalvagedLeaf> PageSalvage::Survey::readLeaf(qint64 number, const HeldLeaf& held) const
{
    const QByteArray bytes = file.page(number);
    const std::optional<TablePage> page = readTreePage(bytes, number, file.usable(), TreeKind::Table);
    if (!page || !page->leaf)
        return std::nullopt;
    const std::optional<std::vector<LeafCell>> cells = readLeafCells(bytes, *page, file.usable(), EveryRowid);
    if (!cells)
        return std::nullopt;
    SalvagedLeaf leaf;
    leaf.page = number;
    if (!cells->empty())
        leaf.rowids = {cells->front().rowid, cells->back().rowid};
    if (held && held(leaf.rowids, qint64(cells->size())))
        return std::nullopt;
    for (const LeafCell& cell : *cells) {
        std::optional<QVariantList> values = recordOf(bytes, cell);
        if (values) {
            leaf.rows.push_back({cell.rowid, std::move(*values)});
        } else {
            leaf.unreadable.push_back(cell.rowid);
            notePartlyRead(bytes, cell, &leaf);
        }
    }
    return leaf;
}

std::optional<QVariantList> PageSalvage::Survey::recordOf(const QByteArray& page, const LeafCell& cell) const
{
    const std::optional<QByteArray> payload = payloadOf(page, cell);
    return payload ? decodeRecord(*payload, file.encoding()) : std::nullopt;
}

// Notes what can be read of the record of a cell that cannot be read whole.
void PageSalvage::Survey::notePartlyRead(const QByteArray& page, const LeafCell& cell, SalvagedLeaf* leaf) const
{
    if (QVariantList values = decodeRecordAsFarAsItGoes(*payloadOf(page, cell, true), file.encoding());
        !values.isEmpty())
        leaf->partlyRead.push_back({cell.rowid, std::move(values)});
}

// The rows of a leaf of the table's tree whose cells do not hold together,
// read cell by cell (readCellsOneByOne). A row is kept as read where its
// cell lies in its place: a pointer within the count leads to it, and its
// rowid lies inside the leaf's and between those of the cells listed before
// and after it. Any other row of the leaf's rowids is kept only as a row of
// a page given to the table would be: the index entries decide. So is every
// row of a leaf on the list of free pages, which a garbled pointer led to.
std::optional<SalvagedLeaf> PageSalvage::Survey::readBrokenLeaf(const Tree& tree, const Tree::Broken& broken) const
{
    const QByteArray bytes = file.page(broken.page);
    const std::optional<LooseCells> cells = readCellsOneByOne(bytes, broken.page, file.usable());
    if (!cells)
        return std::nullopt;
    SalvagedLeaf leaf;
    leaf.page = broken.page;
    leaf.rowids = broken.rowids;
    const std::vector<LeafCell>& listed = cells->listed;
    const std::optional<qint64> counter = counterOf(tree);
    std::vector<const LeafCell*> loose;
    for (size_t i = 0; i < listed.size(); ++i) {
        const qint64 rowid = listed[i].rowid;
        std::optional<QVariantList> values = recordOf(bytes, listed[i]);
        const bool inPlace = !free[size_t(broken.page)] && !broken.foreign && !cells->overlapping[i]
                             && (!values || fitsLayout(*values, tree.shape)) && broken.rowids.contains(rowid)
                             && (!counter || rowid <= *counter) && (i == 0 || listed[i - 1].rowid < rowid)
                             && (i + 1 == listed.size() || rowid < listed[i + 1].rowid);
        if (!inPlace) {
            loose.push_back(&listed[i]);
        } else if (values) {
            leaf.rows.push_back({rowid, std::move(*values)});
        } else {
            leaf.unreadable.push_back(rowid);
            notePartlyRead(bytes, listed[i], &leaf);
        }
    }
    for (const LeafCell& cell : cells->found)
        loose.push_back(&cell);
    for (const LeafCell* cell : loose) {
        std::optional<QVariantList> values = recordOf(bytes, *cell);
        if (!values)
            continue;
        SalvagedRow row{cell->rowid, std::move(*values)};
        leaf.loose.push_back(row);
        // A record of another layout, or outside the leaf's rowids, is no row of the table's.
        const Verdict verdict = broken.rowids.contains(row.rowid) && fitsLayout(row.values, tree.shape)
                                    ? verdictOnLooseRow(tree, row)
                                    : Verdict::Found;
        if (verdict == Verdict::Found)
            leaf.found.push_back(std::move(row));
        else if (verdict != Verdict::Drop)
            leaf.rows.push_back(std::move(row));
    }
    return leaf;
}

const PageSalvage::Survey::Tree* PageSalvage::Survey::find(const QString& table) const
{
    // The schema's own tree comes first; no table of a file takes its name.
    if (table == SchemaTable)
        return trees.empty() ? nullptr : &trees.front();
    const auto tree = std::find_if(trees.begin(), trees.end(), [&](const Tree& t) {
        return t.shape.rootPage != SchemaRootPage && t.shape.name == table;
    });
    return tree == trees.end() ? nullptr : &*tree;
}

PageSalvage::PageSalvage(const QString& path, const std::vector<TableShape>& tables, KeptRowCheck kept) :
    survey_(std::make_unique<Survey>())
{
    Survey& s = *survey_;
    s.kept = std::move(kept);
    if (!s.file.open(path))
        return;
    // Its rows: type, name, table, root page and statement.
    TableShape schema;
    schema.name = SchemaTable;
    schema.rootPage = SchemaRootPage;
    schema.columns.resize(5, ColumnShape{QString(), ColumnAffinity::Blob, false, false});
    s.trees.push_back({schema, {}, {}, {}, {}, {}, {}, {}, false, false, {}});
    for (const TableShape& table : tables) {
        if (!table.withoutRowid)
            s.trees.push_back({table, {}, {}, {}, {}, {}, {}, {}, false, false, {}});
    }
    const size_t pages = size_t(s.file.pageCount()) + 1;
    s.claims.assign(pages, 0);
    s.indexClaims.assign(pages, 0);
    s.reached.assign(pages, false);
    s.owners.assign(pages, -1);
    s.free.assign(pages, false);
    for (const bool claiming : {true, false}) {
        for (Survey::Tree& tree : s.trees)
            s.walk(tree, tree.shape.rootPage, EveryRowid, 0, claiming);
    }
    // The counters tell which leaves the indexes are read for.
    s.readCounters();
    s.refuseLeavesAboveCounters();
    s.readIndexes();
    s.markFreePages();
    s.giveUnreachedLeaves();
}

PageSalvage::~PageSalvage() = default;

bool PageSalvage::isValid() const { return survey_->file.pageCount() > 0; }

void PageSalvage::forEachLeaf(const QString& table, const std::function<void(const SalvagedLeaf&)>& visit,
                              const HeldLeaf& held) const
{
    const Survey::Tree* tree = survey_->find(table);
    if (!tree)
        return;
    const auto columns = qsizetype(tree->shape.columns.size());
    // Columns beyond the table's are not its own: the engine reads none of them.
    const auto visitRows = [&](SalvagedLeaf& leaf) {
        for (SalvagedRow& row : leaf.rows) {
            if (row.values.size() > columns)
                row.values.resize(columns);
            if (tree->shape.rowidColumn >= 0 && tree->shape.rowidColumn < row.values.size())
                row.values[tree->shape.rowidColumn] = row.rowid;
        }
        // Of a record read in part, the values up to the first that does not
        // fit its column: past a garbled type the bytes are no longer its values.
        for (SalvagedRow& row : leaf.partlyRead) {
            qsizetype fitting = 0;
            while (fitting < std::min(row.values.size(), columns)
                   && (fitting == tree->shape.rowidColumn
                       || fitsColumn(row.values[fitting], tree->shape.columns[size_t(fitting)])))
                ++fitting;
            row.values.resize(fitting);
            if (tree->shape.rowidColumn >= 0 && tree->shape.rowidColumn < row.values.size())
                row.values[tree->shape.rowidColumn] = row.rowid;
        }
        visit(leaf);
    };
    for (const qint64 page : tree->leaves) {
        if (std::optional<SalvagedLeaf> leaf = survey_->readLeaf(page, held))
            visitRows(*leaf);
    }
    // A leaf whose cells do not hold together is never passed over: the
    // rows the engine read of it are no proof that it holds no others.
    for (const Survey::Tree::Broken& broken : tree->broken) {
        if (std::optional<SalvagedLeaf> leaf = survey_->readBrokenLeaf(*tree, broken))
            visitRows(*leaf);
    }
    for (const qint64 page : tree->given) {
        std::optional<SalvagedLeaf> leaf = survey_->readLeaf(page);
        if (!leaf)
            continue;
        std::vector<SalvagedRow> rows;
        for (SalvagedRow& row : leaf->rows) {
            const Survey::Verdict verdict = survey_->verdictOnGivenRow(*tree, row);
            if (verdict == Survey::Verdict::Drop)
                continue;
            if (verdict == Survey::Verdict::KeepUndecided)
                leaf->undecided.push_back(row.rowid);
            rows.push_back(std::move(row));
        }
        leaf->rows = std::move(rows);
        // A cell of a deleted row is no row lost.
        if (tree->indexWhole)
            std::erase_if(leaf->unreadable, [&](qint64 rowid) { return !tree->indexed.count(rowid); });
        if (!held || !held(leaf->rowids, qint64(leaf->rows.size() + leaf->unreadable.size())))
            visitRows(*leaf);
    }
}

std::vector<RowidRange> PageSalvage::damagedRanges(const QString& table) const
{
    const Survey::Tree* tree = survey_->find(table);
    return tree ? tree->damaged : std::vector<RowidRange>{};
}

std::vector<SoundStretch> PageSalvage::soundStretches(const QString& table) const
{
    const Survey::Tree* tree = survey_->find(table);
    if (!tree)
        return {};
    std::vector<RowidRange> damaged = tree->damaged;
    std::sort(damaged.begin(), damaged.end(), [](RowidRange a, RowidRange b) { return a.first < b.first; });
    std::vector<SoundStretch> stretches;
    std::optional<qint64> from = EveryRowid.first;  // the first rowid above the damage met so far
    for (const RowidRange& stretch : damaged) {
        if (!from)
            break;
        if (stretch.first > *from)
            stretches.push_back({{*from, stretch.first - 1}, 0});
        if (stretch.last >= *from)
            from = stretch.last < EveryRowid.last ? std::optional<qint64>(stretch.last + 1) : std::nullopt;
    }
    if (from)
        stretches.push_back({{*from, EveryRowid.last}, 0});
    // The leaves below intact pages lie side by side between the damaged
    // stretches; one that reaches over the end of a stretch leaves its count unknown.
    for (const SoundStretch& leaf : tree->leafRows) {
        auto stretch = std::upper_bound(stretches.begin(), stretches.end(), leaf.rowids.first,
                                        [](qint64 rowid, const SoundStretch& s) { return rowid < s.rowids.first; });
        if (stretch != stretches.begin() && std::prev(stretch)->rowids.contains(leaf.rowids.last)) {
            if (std::prev(stretch)->rows >= 0)
                std::prev(stretch)->rows += leaf.rows;
            continue;
        }
        if (stretch != stretches.begin())
            --stretch;
        for (; stretch != stretches.end() && stretch->rowids.first <= leaf.rowids.last; ++stretch) {
            if (stretch->rowids.last >= leaf.rowids.first)
                stretch->rows = -1;
        }
    }
    return stretches;
}

std::map<qint64, std::optional<QVariantList>> PageSalvage::rowsFromIndexes(const QString& table) const
{
    const Survey::Tree* tree = survey_->find(table);
    return tree ? Survey::rowsOf(*tree, tree->indexed) : std::map<qint64, std::optional<QVariantList>>{};
}

std::map<qint64, std::optional<QVariantList>> PageSalvage::rowsFromIndexes(const QString& table,
                                                                           const std::set<qint64>& rowids) const
{
    Survey& s = *survey_;
    Survey::Tree* tree = s.find(table);
    if (!tree || rowids.empty())
        return {};
    // The indexes' pages are walked again, each on a thread of its own, the
    // survey's own findings left as they were.
    std::vector<Survey::IndexWalk> walks(tree->indexes.size());
    RunSideBySide(walks.size(), [&](size_t i) {
        Survey::Tree::Index index = tree->indexes[i];
        walks[i].wanted = &rowids;
        s.walkIndex(*tree, index, index.rootPage, 0, &walks[i], true);
    });
    std::map<qint64, Survey::Tree::Indexed> indexed;
    for (const Survey::IndexWalk& walk : walks)
        Survey::joinEntries(*tree, walk, indexed);
    return Survey::rowsOf(*tree, indexed);
}

std::map<qint64, std::optional<QVariantList>> PageSalvage::Survey::rowsOf(
    const Tree& tree, const std::map<qint64, Tree::Indexed>& indexed)
{
    std::map<qint64, std::optional<QVariantList>> rows;
    for (const auto& [rowid, entries] : indexed) {
        std::optional<QVariantList>& row = rows[rowid];
        if (entries.disagree)
            continue;
        QVariantList values;
        for (size_t column = 0; column < entries.values.size(); ++column) {
            if (int(column) == tree.shape.rowidColumn)
                values << rowid;
            else if (entries.values[column])
                values << *entries.values[column];
            else
                break;
        }
        if (values.size() == qsizetype(entries.values.size()))
            row = values;
    }
    return rows;
}

std::map<QString, qint64> PageSalvage::otherLayoutRecords() const
{
    std::map<QString, qint64> records;
    for (const Survey::Tree& tree : survey_->trees) {
        for (const Survey::Tree::Broken& broken : tree.broken) {
            if (broken.foreign)
                records[tree.shape.name] += broken.cells;
        }
    }
    return records;
}

QStringList PageSalvage::misshapenIndexes() const
{
    QStringList names;
    for (const Survey::Tree& tree : survey_->trees) {
        for (const Survey::Tree::Index& index : tree.indexes) {
            if (index.misshapen)
                names << index.name;
        }
    }
    return names;
}

std::vector<TableShape> WithoutIndexes(std::vector<TableShape> tables, const QStringList& indexes)
{
    for (TableShape& table : tables)
        std::erase_if(table.indexes, [&](const IndexShape& index) { return indexes.contains(index.name); });
    return tables;
}

namespace {

// The records of a page's cells that lie whole on it, each with its cell's
// rowid (0 on an index page, whose records end with theirs).
std::vector<std::pair<qint64, QVariantList>> recordsOnPage(const QByteArray& bytes, const TablePage& page,
                                                           const PageFile& file, TreeKind kind)
{
    std::vector<std::pair<qint64, QVariantList>> records;
    for (const int at : page.cells) {
        const std::optional<LeafCell> cell = readPayloadCell(bytes, at, file.usable(), kind);
        if (!cell || cell->payloadSize != quint64(cell->localSize))
            continue;
        if (std::optional<QVariantList> values =
                decodeRecord(bytes.mid(cell->payloadAt, cell->localSize), file.encoding()))
            records.emplace_back(cell->rowid, std::move(*values));
    }
    return records;
}

// The records of the first leaf of a tree, reached through the first child
// of each interior page (a table's and an index's interior cells both begin
// with the child's page number).
std::vector<QVariantList> recordsOfFirstLeaf(const PageFile& file, qint64 rootPage, TreeKind kind)
{
    qint64 number = rootPage;
    for (int depth = 0; depth <= MaxDepth && file.isPage(number); ++depth) {
        const QByteArray bytes = file.page(number);
        const std::optional<TablePage> page = readTreePage(bytes, number, file.usable(), kind);
        if (!page)
            return {};
        if (!page->leaf) {
            number = page->cells.empty() || page->cells.front() + 4 > file.usable()
                         ? qint64(page->rightChild)
                         : qint64(BigEndian(bytesOf(bytes) + page->cells.front(), 4));
            continue;
        }
        std::vector<QVariantList> records;
        for (auto& [rowid, values] : recordsOnPage(bytes, *page, file, kind))
            records.push_back(std::move(values));
        return records;
    }
    return {};
}

// The record of the row `rowid` of the table tree whose root is `rootPage`,
// found down from the root by its rowid; nothing where it is not there, a
// page on the way cannot be read, or the record runs on to overflow pages.
std::optional<QVariantList> recordOfRowid(const PageFile& file, qint64 rootPage, qint64 rowid)
{
    qint64 number = rootPage;
    RowidRange range{Lowest, Highest};
    for (int depth = 0; depth <= MaxDepth && file.isPage(number); ++depth) {
        const QByteArray bytes = file.page(number);
        const std::optional<TablePage> page = readTreePage(bytes, number, file.usable(), TreeKind::Table);
        if (!page)
            return std::nullopt;
        if (page->leaf) {
            for (auto& [cellRowid, values] : recordsOnPage(bytes, *page, file, TreeKind::Table)) {
                if (cellRowid == rowid)
                    return std::move(values);
            }
            return std::nullopt;
        }
        const std::optional<std::vector<Child>> children = childrenOf(bytes, *page, file, range);
        if (!children)
            return std::nullopt;
        const auto child =
            std::find_if(children->begin(), children->end(), [&](const Child& c) { return c.rowids.contains(rowid); });
        if (child == children->end())
            return std::nullopt;
        number = child->page;
        range = child->rowids;
    }
    return std::nullopt;
}

}  // namespace

std::optional<qint64> HighestRowid(const QString& path, qint64 rootPage)
{
    PageFile file;
    qint64 number = file.open(path) ? rootPage : 0;
    for (int depth = 0; depth <= MaxDepth && file.isPage(number); ++depth) {
        const QByteArray bytes = file.page(number);
        const std::optional<TablePage> page = readTreePage(bytes, number, file.usable(), TreeKind::Table);
        if (!page)
            return std::nullopt;
        if (!page->leaf) {
            number = page->rightChild;
            continue;
        }
        const std::optional<LeafCell> last =
            page->cells.empty() ? std::nullopt
                                : readPayloadCell(bytes, page->cells.back(), file.usable(), TreeKind::Table);
        return last ? std::optional<qint64>(last->rowid) : std::nullopt;
    }
    return std::nullopt;
}

std::vector<QVariantList> RecordsOfFirstLeaf(const QString& path, qint64 rootPage)
{
    PageFile file;
    return file.open(path) ? recordsOfFirstLeaf(file, rootPage, TreeKind::Table) : std::vector<QVariantList>{};
}

int IndexEntriesHeldUnder(const QString& path, const TableShape& table, const IndexShape& index, qint64 tableRoot,
                          int most)
{
    PageFile file;
    if (!file.open(path))
        return 0;
    std::vector<int> columns;
    for (const QString& name : index.columns) {
        const auto column = std::find_if(table.columns.begin(), table.columns.end(),
                                         [&](const ColumnShape& c) { return c.name == name; });
        if (column == table.columns.end())
            return 0;
        columns.push_back(int(column - table.columns.begin()));
    }
    int held = 0, lookedUp = 0;
    for (const QVariantList& entry : recordsOfFirstLeaf(file, index.rootPage, TreeKind::Index)) {
        if (lookedUp == most)
            break;
        if (entry.size() != qsizetype(columns.size()) + 1 || entry.last().typeId() != QMetaType::LongLong)
            continue;
        ++lookedUp;
        const qint64 rowid = entry.last().toLongLong();
        const std::optional<QVariantList> row = recordOfRowid(file, tableRoot, rowid);
        bool same = row.has_value();
        for (size_t i = 0; i < columns.size() && same; ++i) {
            const int column = columns[i];
            same = column == table.rowidColumn ? sameValue(entry[qsizetype(i)], rowid)
                                               : column < row->size() && sameValue(entry[qsizetype(i)], (*row)[column]);
        }
        held += same ? 1 : 0;
    }
    return held;
}

QString PageSalvage::tableOfPage(qint64 page) const
{
    const Survey& s = *survey_;
    if (!s.file.isPage(page) || s.owners[size_t(page)] < 0)
        return {};
    const Survey::Tree& tree = s.trees[size_t(s.owners[size_t(page)])];
    return tree.shape.rootPage == SchemaRootPage ? QString() : tree.shape.name;
}

}  // namespace brivna
