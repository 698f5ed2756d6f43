#include "archive/FileHeader.h"

#include "archive/BigEndian.h"
#include "archive/PageFormat.h"
#include "archive/PageRecords.h"
#include "archive/SchemaQueries.h"
#include "core/data/Database.h"

#include <QFile>

#include <algorithm>
#include <array>

namespace brivna {

namespace {

const QByteArray MagicText("SQLite format 3\0", 16);
// The pages the page size is judged by: enough for every size, read once.
constexpr qint64 SampleBytes = 4 << 20;
// The schema's types of object, the first column of each of its rows.
const std::array<QByteArray, 4> ObjectTypes{"table", "index", "view", "trigger"};
constexpr int TickPages = 256;

// The bytes of a varint holding `value`, at most 9.
QByteArray varint(quint64 value)
{
    if (value > 0x00ffffffffffffffULL) {
        QByteArray bytes(9, '\0');
        bytes[8] = char(value & 0xff);
        value >>= 8;
        for (int i = 7; i >= 0; --i, value >>= 7)
            bytes[i] = char((value & 0x7f) | 0x80);
        return bytes;
    }
    QByteArray bytes;
    do {
        bytes.prepend(char((value & 0x7f) | (bytes.isEmpty() ? 0 : 0x80)));
        value >>= 7;
    } while (value);
    return bytes;
}

bool isPageSize(quint32 size) { return size >= 512 && size <= 65536 && (size & (size - 1)) == 0; }

// The b-tree page (`usable` bytes of it for content) whose header at `at`
// holds together as a page the engine wrote: a page that holds together
// (ReadTreePage), a cell area that leaves room for a cell's least bytes
// after each cell's start, a list of free blocks that starts inside it, few
// fragmented bytes and a child that is a page of the file.
std::optional<TreePage> writtenTreePage(const uchar* page, int at, int usable, qint64 pageCount)
{
    std::optional<TreePage> tree = ReadTreePage(page, at, usable);
    if (!tree)
        return std::nullopt;
    // Only page 1 (its header after the file's) may hold no cell: an empty
    // schema, or a root whose one child is its right child.
    if ((tree->cells.empty() && at != FileHeaderSize) || tree->fragmentedBytes > 60)
        return std::nullopt;
    if (tree->firstFreeBlock != 0 && (tree->firstFreeBlock < tree->contentStart || tree->firstFreeBlock > usable - 4))
        return std::nullopt;
    if (!tree->leaf && (tree->rightChild < 2 || tree->rightChild > pageCount))
        return std::nullopt;
    if (std::any_of(tree->cells.begin(), tree->cells.end(), [&](int cell) { return cell > usable - 4; }))
        return std::nullopt;
    return tree;
}

// How many pages after the first hold together at a page size.
qint64 pagesHoldingTogether(const QByteArray& sample, qint64 fileSize, int size)
{
    const auto* bytes = reinterpret_cast<const uchar*>(sample.constData());
    qint64 count = 0;
    for (qint64 offset = size; offset + size <= sample.size(); offset += size)
        count += writtenTreePage(bytes + offset, 0, size, fileSize / size) ? 1 : 0;
    return count;
}

// The page size at which the most pages hold together; 0 when none does at
// any size. At twice the true size half as many do, at half of it hardly any
// (their cells lie beyond its end).
int pageSizeFromPages(const QByteArray& sample, qint64 fileSize, qint64* most)
{
    int best = 0;
    *most = 0;
    for (int size = 512; size <= 65536; size *= 2) {
        if (const qint64 count = pagesHoldingTogether(sample, fileSize, size); count > *most) {
            best = size;
            *most = count;
        }
    }
    return best;
}

// Encodes one of the schema's type words in a text encoding.
QByteArray encoded(const QByteArray& word, quint32 encoding)
{
    if (encoding == 1)
        return word;
    QByteArray wide;
    for (const char c : word)
        wide += encoding == 2 ? QByteArray{c, '\0'} : QByteArray{'\0', c};
    return wide;
}

// Whether a b-tree page that holds together (writtenTreePage) is a table
// leaf that holds rows of the schema table alone, and in which text encoding
// their type words are written (0 when it is no such page). A row whose
// statement runs on over overflow pages keeps its first columns on the page,
// which is all that is read.
quint32 schemaLeafEncoding(const uchar* page, const TreePage& leaf, int usable)
{
    if (leaf.type != TableLeafPage)
        return 0;
    const uchar* end = page + usable;
    quint32 encoding = 0;
    for (const int cell : leaf.cells) {
        const std::optional<PayloadCellStart> start = ReadPayloadCellStart(page, cell, usable, TreeKind::Table);
        if (!start)
            return 0;
        const uchar* record = page + start->payloadAt;
        std::optional<RecordHeader> header = RecordHeader::Read(record, end);
        if (!header || header->size() > quint64(end - record) || header->size() > start->payloadSize)
            return 0;
        const quint64 headerSize = header->size();
        std::array<quint64, 5> types{};
        int columns = 0;
        while (!header->atEnd()) {
            const std::optional<quint64> serial = header->next();
            if (!serial || columns == 5)
                return 0;
            types[size_t(columns++)] = *serial;
        }
        const bool textFirst = types[0] >= 13 && types[0] % 2 == 1;
        const bool rootPage = types[3] <= 6 || types[3] == 8 || types[3] == 9;
        const bool statement = types[4] == 0 || (types[4] >= 13 && types[4] % 2 == 1);
        if (columns != 5 || !textFirst || !rootPage || !statement)
            return 0;
        const QByteArray first(reinterpret_cast<const char*>(record + headerSize),
                               int(std::min<quint64>((types[0] - 13) / 2, quint64(end - record) - headerSize)));
        quint32 found = 0;
        for (quint32 candidate = 1; candidate <= 3 && !found; ++candidate) {
            for (const QByteArray& word : ObjectTypes) {
                if (first == encoded(word, candidate))
                    found = candidate;
            }
        }
        if (found == 0 || (encoding != 0 && found != encoding))
            return 0;
        encoding = found;
    }
    return encoding;
}

// The rowid of the cell at `cell` of a table leaf page.
qint64 cellRowid(const uchar* page, int cell, int usable)
{
    const std::optional<PayloadCellStart> start = ReadPayloadCellStart(page, cell, usable, TreeKind::Table);
    return start ? start->rowid : 0;
}

// Calls `visit` with each leaf page of the schema table from page `first`
// on (its number, its bytes, the page as read, the encoding of its rows),
// until `visit` returns false or a page cannot be read.
void forEachSchemaLeaf(QFile& file, const FileHeader& header, qint64 first, const std::function<void()>& tick,
                       const std::function<bool(qint64, const uchar*, const TreePage&, quint32)>& visit)
{
    const int usable = header.pageSize;
    for (qint64 number = first; number <= header.pageCount; ++number) {
        if (tick && number % TickPages == 0)
            tick();
        if (!file.seek((number - 1) * header.pageSize))
            return;
        const QByteArray page = file.read(header.pageSize);
        if (page.size() != header.pageSize)
            return;
        const auto* bytes = reinterpret_cast<const uchar*>(page.constData());
        const std::optional<TreePage> leaf = writtenTreePage(bytes, TreeHeaderAt(number), usable, header.pageCount);
        if (!leaf)
            continue;
        if (const quint32 encoding = schemaLeafEncoding(bytes, *leaf, usable);
            encoding && !visit(number, bytes, *leaf, encoding))
            return;
    }
}

// The schema table's leaf pages among all pages but the first, in rowid
// order, with the encoding their rows are written in. A leaf whose rowids
// overlap those of a leaf before it is a stale one off the list of free
// pages, and is left out.
std::vector<std::pair<quint32, qint64>> findSchemaLeaves(QFile& file, const FileHeader& header, quint32* encoding,
                                                         const std::function<void()>& tick)
{
    struct Leaf {
        qint64 first = 0;
        qint64 last = 0;
        quint32 page = 0;
    };
    std::vector<Leaf> leaves;
    const int usable = header.pageSize;
    forEachSchemaLeaf(file, header, 2, tick,
                      [&](qint64 number, const uchar* bytes, const TreePage& leaf, quint32 pageEncoding) {
        if (*encoding == 0 || pageEncoding == *encoding) {
            *encoding = pageEncoding;
            leaves.push_back({cellRowid(bytes, leaf.cells.front(), usable), cellRowid(bytes, leaf.cells.back(), usable),
                              quint32(number)});
        }
        return true;
    });
    std::sort(leaves.begin(), leaves.end(), [](const Leaf& a, const Leaf& b) { return a.first < b.first; });
    std::vector<std::pair<quint32, qint64>> kept;
    for (const Leaf& leaf : leaves) {
        if (leaf.first <= leaf.last && (kept.empty() || leaf.first > kept.back().second))
            kept.push_back({leaf.page, leaf.last});
    }
    return kept;
}

// The encoding of the first schema leaf among the pages, page 1 first; 0 when none is found.
quint32 schemaEncoding(QFile& file, const FileHeader& header, const std::function<void()>& tick)
{
    quint32 found = 0;
    forEachSchemaLeaf(file, header, 1, tick, [&](qint64, const uchar*, const TreePage&, quint32 encoding) {
        found = encoding;
        return false;
    });
    return found;
}

// Whether the file's first bytes (`sample`) begin page 1 of a data base as
// far as the file holds them: the engine's header, with no application id
// (the program writes none), over the schema table's root: a table page,
// leaf or interior, whose header the file holds whole and that holds
// together with the cell pointers the file holds. Such a file, cut short
// before the schema's leaves or within page 1, still holds the start of its
// data base; the engine's header alone is alike in every program's file.
bool beginsPageOne(const QByteArray& sample, int pageSize)
{
    if (!sample.startsWith(MagicText) || BigEndian(BytesOf(sample) + 68, 4) != 0)
        return false;
    QByteArray pageOne = sample.left(pageSize);
    const qsizetype held = pageOne.size();
    pageOne.resize(pageSize, '\0');
    auto* bytes = reinterpret_cast<uchar*>(pageOne.data());
    const std::optional<TreePageHeader> root = ReadTreePageHeader(bytes, FileHeaderSize);
    if (!root || !root->isTable() || (!root->leaf && root->rightChild < 2) || held < root->pointers())
        return false;
    // Pointers cut off tell nothing: only those held are read.
    const qsizetype pointersHeld = std::min<qsizetype>(root->cellCount, (held - root->pointers()) / 2);
    PutBigEndian(bytes + FileHeaderSize + 3, 2, quint32(pointersHeld));
    return ReadTreePage(bytes, FileHeaderSize, pageSize).has_value();
}

// Makes the page (of `size` bytes, page 1's header aside) an empty leaf of
// the schema table.
void makeEmptySchemaLeaf(uchar* page, int size)
{
    std::fill(page + FileHeaderSize, page + size, uchar(0));
    page[FileHeaderSize] = TableLeafPage;
    PutBigEndian(page + FileHeaderSize + 5, 2, size == 65536 ? 0 : quint32(size));
}

}  // namespace

QString HeaderFaultFinding(HeaderFault fault)
{
    // In the order of HeaderFault.
    static const char* const findings[] = {
        "not the text a database file begins with",   "a page size that is not the pages' own",
        "file format versions neither 1 nor 2",       "payload fractions other than 64, 32 and 32",
        "a count of pages above what the file holds", "a schema format neither 1, 2, 3 nor 4",
        "the first page is no b-tree page",           "a text encoding other than the schema's",
        "bytes reserved at the end of each page",     "a length that ends within a page",
    };
    return QStringLiteral("File header: ") + QLatin1String(findings[size_t(fault)]);
}

std::optional<FileHeader> ReadFileHeader(const QString& path, const std::function<void()>& tick, bool remakePageOne)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 fileSize = file.size();
    const QByteArray sample = file.read(SampleBytes);
    if (sample.size() < FileHeaderSize)
        return std::nullopt;
    QByteArray h = sample.left(FileHeaderSize);
    auto* at = reinterpret_cast<uchar*>(h.data());
    FileHeader header;
    const auto fault = [&](HeaderFault found) { header.faults.push_back(found); };

    if (!h.startsWith(MagicText)) {
        fault(HeaderFault::MagicText);
        h.replace(0, MagicText.size(), MagicText);
    }
    // The program never reserves bytes at the end of a page: any count of
    // them is damage, however few. The engine would take the pages' last
    // cells for damaged where a few bytes are counted, though the pages hold
    // together nearly as well.
    if (at[20] != 0)
        fault(HeaderFault::ReservedBytes);
    quint32 stated = BigEndian(at + 16, 2);
    if (stated == 1)
        stated = 65536;
    // The stated size stands unless far fewer pages hold together at it than at another.
    qint64 most = 0;
    const int found = pageSizeFromPages(sample, fileSize, &most);
    const bool statedHolds = isPageSize(stated) && 4 * pagesHoldingTogether(sample, fileSize, int(stated)) >= 3 * most;
    header.pageSize = statedHolds ? int(stated) : found;
    if (header.pageSize == 0)
        return std::nullopt;
    at[20] = 0;
    if (header.pageSize != int(stated)) {
        fault(HeaderFault::PageSize);
        PutBigEndian(at + 16, 2, header.pageSize == 65536 ? 1 : quint32(header.pageSize));
    }
    if (at[18] < 1 || at[18] > 2 || at[19] < 1 || at[19] > 2)
        fault(HeaderFault::FormatVersions);
    // The copy is read with a rollback journal, as the data file always is.
    at[18] = at[19] = 1;
    if (at[21] != 64 || at[22] != 32 || at[23] != 32) {
        fault(HeaderFault::PayloadFractions);
        at[21] = 64;
        at[22] = at[23] = 32;
    }
    // A file cut within page 1 holds it, made anew below.
    header.pageCount = std::max<qint64>(fileSize / header.pageSize, 1);
    // The engine takes the stated count only where it is valid for the change
    // counter beside it (else the file's length), and refuses one above the
    // pages there are. Pages past a count below them are those a write that
    // crashed had added, which its journal takes away again.
    const bool countValid = BigEndian(at + 24, 4) == BigEndian(at + 92, 4);
    if (countValid && BigEndian(at + 28, 4) > header.pageCount)
        fault(HeaderFault::PageCount);
    if (fileSize % header.pageSize != 0)
        fault(HeaderFault::EndsWithinAPage);

    // The list of free pages and the largest root page are kept where they are pages of the file.
    header.firstFreeTrunk = BigEndian(at + 32, 4);
    if (header.firstFreeTrunk > header.pageCount || BigEndian(at + 36, 4) > header.pageCount) {
        header.firstFreeTrunk = 0;
        PutBigEndian(at + 32, 8, 0);
    }
    if (BigEndian(at + 52, 4) > header.pageCount)
        PutBigEndian(at + 52, 4, 0);

    const quint32 schemaFormat = BigEndian(at + 44, 4);
    if (schemaFormat < 1 || schemaFormat > 4) {
        fault(HeaderFault::SchemaFormat);
        PutBigEndian(at + 44, 4, 4);
    }

    // Page 1 below the header: the schema table's root.
    const QByteArray pageOne = sample.left(header.pageSize);
    quint32 encoding = 0;
    if (remakePageOne || pageOne.size() < header.pageSize
        || !writtenTreePage(BytesOf(pageOne), FileHeaderSize, header.pageSize, header.pageCount)) {
        header.schemaLeaves = findSchemaLeaves(file, header, &encoding, tick);
        // Without a leaf of the schema, page 1 is made an empty one where
        // the file begins a data base's page 1 (cut short before the
        // schema's leaves, or within page 1): the program's own schema then
        // stands in for what is cut off.
        if (header.schemaLeaves.empty() && (remakePageOne || !beginsPageOne(sample, header.pageSize)))
            return std::nullopt;
        fault(HeaderFault::PageOne);
    } else {
        encoding = schemaEncoding(file, header, tick);
    }
    const quint32 statedEncoding = BigEndian(at + 56, 4);
    header.textEncoding = encoding ? encoding : (statedEncoding >= 1 && statedEncoding <= 3 ? statedEncoding : 1);
    if (header.textEncoding != statedEncoding) {
        fault(HeaderFault::TextEncoding);
        PutBigEndian(at + 56, 4, header.textEncoding);
    }
    if (BigEndian(at + 64, 4) > 1)
        PutBigEndian(at + 64, 4, 0);
    // The page count is valid for the change counter that stands beside it.
    PutBigEndian(at + 28, 4, quint32(header.pageCount));
    PutBigEndian(at + 92, 4, BigEndian(at + 24, 4));
    std::fill(at + 72, at + 92, uchar(0));
    header.mended = h;
    return header;
}

std::optional<qint64> AppendEmptyPage(const QString& copy, FileStepError* error)
{
    QFile file(copy);
    if (!file.open(QIODevice::ReadWrite)) {
        *error = {FileStepError::Kind::Other, copy + QStringLiteral(": ") + file.errorString()};
        return std::nullopt;
    }
    QByteArray h = file.read(FileHeaderSize);
    auto* at = reinterpret_cast<uchar*>(h.data());
    quint32 pageSize = h.size() == FileHeaderSize ? BigEndian(at + 16, 2) : 0;
    if (pageSize == 1)
        pageSize = 65536;
    if (!isPageSize(pageSize) || file.size() % pageSize != 0) {
        *error = {FileStepError::Kind::Other, copy};
        return std::nullopt;
    }
    const qint64 page = file.size() / pageSize + 1;
    // The page count is valid for the change counter that stands beside it.
    PutBigEndian(at + 28, 4, quint32(page));
    PutBigEndian(at + 92, 4, BigEndian(at + 24, 4));
    if (!file.seek(0) || file.write(h) != h.size() || !file.seek(file.size())
        || file.write(QByteArray(int(pageSize), '\0')) != qint64(pageSize) || !file.flush()) {
        *error = {IsNoRoomError(errno) ? FileStepError::Kind::NoRoom : FileStepError::Kind::Other,
                  copy + QStringLiteral(": ") + file.errorString()};
        return std::nullopt;
    }
    return page;
}

namespace {

// A copy of the program's own with a sound header, open to be written: its
// header and page size, or nothing where it could not be read (`error` set).
struct OpenCopy {
    QFile file;
    QByteArray header;
    quint32 pageSize = 0;
    bool failed(FileStepError* error)
    {
        *error = {IsNoRoomError(errno) ? FileStepError::Kind::NoRoom : FileStepError::Kind::Other,
                  file.fileName() + QStringLiteral(": ") + file.errorString()};
        return false;
    }
};
bool openCopy(const QString& copy, OpenCopy* open, FileStepError* error)
{
    open->file.setFileName(copy);
    if (!open->file.open(QIODevice::ReadWrite))
        return open->failed(error);
    open->header = open->file.read(FileHeaderSize);
    const auto* at = reinterpret_cast<const uchar*>(open->header.constData());
    open->pageSize = open->header.size() == FileHeaderSize ? BigEndian(at + 16, 2) : 0;
    if (open->pageSize == 1)
        open->pageSize = 65536;
    if (!isPageSize(open->pageSize)) {
        *error = {FileStepError::Kind::Other, copy};
        return false;
    }
    return true;
}

// Whether the list of free pages that starts at `trunk` holds together
// among the file's `pageCount` pages and holds `count` pages.
bool freeListHolds(QFile& file, quint32 pageSize, qint64 pageCount, quint32 trunk, quint32 count)
{
    const auto page = [&](qint64 number) {
        return file.seek((number - 1) * qint64(pageSize)) ? file.read(pageSize) : QByteArray();
    };
    return ReadFreeList(trunk, pageCount, int(pageSize), count, page).whole;
}

// Whether page 2 reads as auto-vacuum's first page of its pointer map: an
// entry of a known kind for each page it maps that the file holds.
bool pointerMapAtPageTwo(QFile& file, quint32 pageSize, qint64 pageCount)
{
    if (pageCount < 3 || !file.seek(pageSize))
        return pageCount < 3;
    const QByteArray page = file.read(pageSize);
    if (page.size() != qsizetype(pageSize))
        return false;
    const qint64 mapped = std::min<qint64>(pageCount - 2, pageSize / 5);
    for (qint64 entry = 0; entry < mapped; ++entry) {
        const auto kind = quint8(page.at(entry * 5));
        if (kind < 1 || kind > 5)
            return false;
    }
    return true;
}

}  // namespace

bool ClearSchemaTree(const QString& copy, FileStepError* error)
{
    OpenCopy open;
    if (!openCopy(copy, &open, error))
        return false;
    auto* at = reinterpret_cast<uchar*>(open.header.data());
    // No list of free pages: the engine then takes none of its pages, which
    // a damaged list may share with live ones, for the new schema's.
    PutBigEndian(at + 32, 4, 0);
    PutBigEndian(at + 36, 4, 0);
    QByteArray page = open.header;
    page.resize(qsizetype(open.pageSize));
    makeEmptySchemaLeaf(reinterpret_cast<uchar*>(page.data()), int(open.pageSize));
    if (!open.file.seek(0) || open.file.write(page) != page.size() || !open.file.flush())
        return open.failed(error);
    return true;
}

bool LeadWritesByThePages(const QString& copy, FileStepError* error)
{
    OpenCopy open;
    if (!openCopy(copy, &open, error))
        return false;
    const QByteArray before = open.header;
    auto* at = reinterpret_cast<uchar*>(open.header.data());  // detached from `before`
    const qint64 pageCount = open.file.size() / open.pageSize;
    if (!freeListHolds(open.file, open.pageSize, pageCount, BigEndian(at + 32, 4), BigEndian(at + 36, 4))) {
        PutBigEndian(at + 32, 4, 0);
        PutBigEndian(at + 36, 4, 0);
    }
    if (BigEndian(at + 52, 4) != 0 && !pointerMapAtPageTwo(open.file, open.pageSize, pageCount)) {
        PutBigEndian(at + 52, 4, 0);
        PutBigEndian(at + 64, 4, 0);
    }
    if (open.header == before)
        return true;
    if (!open.file.seek(0) || open.file.write(open.header) != open.header.size() || !open.file.flush())
        return open.failed(error);
    return true;
}

bool WriteMendedCopy(const QString& path, const FileHeader& header, const QString& copy, FileStepError* error,
                     const std::function<void()>& tick)
{
    QFile source(path);
    QFile target(copy);
    if (!source.open(QIODevice::ReadOnly)) {
        *error = {FileStepError::Kind::Unreadable, path + QStringLiteral(": ") + source.errorString()};
        return false;
    }
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = {FileStepError::Kind::Other, target.errorString()};
        return false;
    }
    const int size = header.pageSize;
    for (qint64 number = 1; number <= header.pageCount; ++number) {
        if (tick && number % TickPages == 0)
            tick();
        // The pages are read in order, whole ones only, but for a page 1
        // made anew, which needs only the header.
        QByteArray page = source.read(size);
        if (number == 1 && header.remakesPageOne() && page.size() >= FileHeaderSize)
            page.resize(size, '\0');
        if (page.size() != size) {
            *error = {FileStepError::Kind::Other, path + QStringLiteral(": ") + source.errorString()};
            return false;
        }
        if (number == 1) {
            page.replace(0, FileHeaderSize, header.mended);
            if (header.remakesPageOne() && header.schemaLeaves.empty()) {
                makeEmptySchemaLeaf(reinterpret_cast<uchar*>(page.data()), size);
            } else if (!header.schemaLeaves.empty()) {
                // An interior page over the leaves found: each but the last
                // under the largest rowid it holds, the last as the right
                // child (page 1 alone may hold no cell besides).
                auto* p = reinterpret_cast<uchar*>(page.data());
                std::fill(p + FileHeaderSize, p + size, uchar(0));
                int content = size;
                const int cells = int(header.schemaLeaves.size()) - 1;
                for (int i = 0; i < cells; ++i) {
                    QByteArray cell(4, '\0');
                    PutBigEndian(reinterpret_cast<uchar*>(cell.data()), 4, header.schemaLeaves[size_t(i)].first);
                    cell += varint(quint64(header.schemaLeaves[size_t(i)].second));
                    content -= int(cell.size());
                    if (content < FileHeaderSize + 12 + 2 * cells) {
                        *error = {FileStepError::Kind::Other, path};
                        return false;
                    }
                    std::copy(cell.begin(), cell.end(), page.begin() + content);
                    PutBigEndian(p + FileHeaderSize + 12 + 2 * i, 2, quint32(content));
                }
                p[FileHeaderSize] = TableInteriorPage;
                PutBigEndian(p + FileHeaderSize + 3, 2, quint32(cells));
                PutBigEndian(p + FileHeaderSize + 5, 2, quint32(content == 65536 ? 0 : content));
                PutBigEndian(p + FileHeaderSize + 8, 4, header.schemaLeaves.back().first);
            }
        }
        if (target.write(page) != page.size()) {
            *error = {IsNoRoomError(errno) ? FileStepError::Kind::NoRoom : FileStepError::Kind::Other,
                      target.errorString()};
            return false;
        }
    }
    if (!target.flush()) {
        *error = {FileStepError::Kind::Other, target.errorString()};
        return false;
    }
    return true;
}

bool DeclaresOtherTablesAlone(const QString& path, const FileHeader& header)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const TextEncoding encoding = header.textEncoding == 2   ? TextEncoding::Utf16le
                                  : header.textEncoding == 3 ? TextEncoding::Utf16be
                                                             : TextEncoding::Utf8;
    const int usable = header.pageSize;
    bool declares = false;
    bool programs = false;
    forEachSchemaLeaf(file, header, 1, {}, [&](qint64, const uchar* page, const TreePage& leaf, quint32) {
        for (const int cell : leaf.cells) {
            const std::optional<PayloadCellStart> start = ReadPayloadCellStart(page, cell, usable, TreeKind::Table);
            if (!start)
                continue;
            // The type and the name lead the row, on its page.
            const QByteArray payload(reinterpret_cast<const char*>(page + start->payloadAt),
                                     int(std::min<quint64>(start->payloadSize, quint64(usable - start->payloadAt))));
            const QVariantList row = DecodeRecordAsFarAsItGoes(payload, encoding);
            if (row.size() < 2 || row[0].toString() != QLatin1String("table")
                || row[1].toString().startsWith(QLatin1String("sqlite_")))
                continue;
            declares = true;
            programs = programs || ShapeOf(ProgramTableShapes(), row[1].toString());
        }
        return !programs;
    });
    return declares && !programs;
}

bool HoldsOtherDataBase(const QString& path)
{
    std::unique_ptr<Database> db = Database::openExisting(path);
    std::vector<SchemaObject> schema;
    if (!db || !ReadSchema(*db, &schema))
        return false;
    const bool programsTable = std::any_of(schema.begin(), schema.end(), [](const SchemaObject& object) {
        return object.type == QLatin1String("table") && ShapeOf(ProgramTableShapes(), object.name);
    });
    return !programsTable && db->scalar("PRAGMA quick_check").toString() == QLatin1String("ok");
}

}  // namespace brivna
