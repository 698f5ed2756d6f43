#include "archive/PageSalvage.h"

#include "archive/FileHeader.h"

#include <QFile>

#include <algorithm>
#include <bit>
#include <limits>
#include <optional>
#include <set>

namespace brivna {

namespace {

constexpr qint64 Lowest = std::numeric_limits<qint64>::min();
constexpr qint64 Highest = std::numeric_limits<qint64>::max();
constexpr RowidRange EveryRowid{Lowest, Highest};
// The engine builds no deeper tree.
constexpr int MaxDepth = 20;
constexpr uchar TableInteriorPage = 0x05;
constexpr uchar TableLeafPage = 0x0d;
// Page 1 begins with the file header; the page's own header follows it.
constexpr int FileHeaderSize = 100;
// The schema's own table: its tree starts on page 1.
constexpr qint64 SchemaRootPage = 1;

enum class TextEncoding { Utf8, Utf16le, Utf16be };

const uchar* bytesOf(const QByteArray& bytes) { return reinterpret_cast<const uchar*>(bytes.constData()); }

quint32 bigEndian(const uchar* at, int length)
{
    quint32 value = 0;
    for (int i = 0; i < length; ++i)
        value = (value << 8) | at[i];
    return value;
}

qint64 signedBigEndian(const uchar* at, int length)
{
    quint64 value = (at[0] & 0x80) ? ~quint64(0) : 0;
    for (int i = 0; i < length; ++i)
        value = (value << 8) | at[i];
    return qint64(value);
}

// The format's variable-length integers, read as the header reader reads them.
constexpr auto readVarint = &ReadVarint;

// The file opened for reading, and what its header tells of its pages.
class PageFile {
public:
    bool open(const QString& path)
    {
        file_.setFileName(path);
        if (!file_.open(QIODevice::ReadOnly))
            return false;
        // A damaged header has been mended in the copy read here; what
        // cannot be mended leaves nothing to read.
        const std::optional<FileHeader> header = ReadFileHeader(file_.fileName());
        if (!header)
            return false;
        pageSize_ = header->pageSize;
        usable_ = pageSize_ - header->reservedBytes;
        // The length of the file is what can be read, whatever the header says.
        pageCount_ = header->pageCount;
        firstFreeTrunk_ = header->firstFreeTrunk;
        encoding_ = header->textEncoding == 2   ? TextEncoding::Utf16le
                    : header->textEncoding == 3 ? TextEncoding::Utf16be
                                                : TextEncoding::Utf8;
        return pageCount_ > 0;
    }

    qint64 pageCount() const { return pageCount_; }
    int usable() const { return usable_; }
    TextEncoding encoding() const { return encoding_; }
    quint32 firstFreeTrunk() const { return firstFreeTrunk_; }
    bool isPage(qint64 number) const { return number >= 1 && number <= pageCount_; }

    // The page's bytes; empty when there is no such page or it cannot be read.
    QByteArray page(qint64 number) const
    {
        if (!isPage(number) || !file_.seek((number - 1) * pageSize_))
            return {};
        QByteArray bytes = file_.read(pageSize_);
        return bytes.size() == pageSize_ ? bytes : QByteArray();
    }

private:
    mutable QFile file_;
    int pageSize_ = 0;
    int usable_ = 0;
    qint64 pageCount_ = 0;
    quint32 firstFreeTrunk_ = 0;
    TextEncoding encoding_ = TextEncoding::Utf8;
};

// A page of a table's tree whose header and cell pointers hold together.
struct TablePage {
    bool leaf = false;
    quint32 rightChild = 0;
    std::vector<int> cells;  // where each cell starts on the page
};

std::optional<TablePage> readTablePage(const QByteArray& bytes, qint64 number, int usable)
{
    if (bytes.size() < usable)
        return std::nullopt;
    const uchar* p = bytesOf(bytes);
    const int at = number == 1 ? FileHeaderSize : 0;
    if (p[at] != TableLeafPage && p[at] != TableInteriorPage)
        return std::nullopt;
    TablePage page;
    page.leaf = p[at] == TableLeafPage;
    const int headerSize = page.leaf ? 8 : 12;
    const int count = int(bigEndian(p + at + 3, 2));
    int contentStart = int(bigEndian(p + at + 5, 2));
    if (contentStart == 0)
        contentStart = 65536;
    const int pointersEnd = at + headerSize + 2 * count;
    if (pointersEnd > usable || contentStart < pointersEnd || contentStart > usable)
        return std::nullopt;
    if (!page.leaf)
        page.rightChild = bigEndian(p + at + 8, 4);
    page.cells.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int cell = int(bigEndian(p + at + headerSize + 2 * i, 2));
        if (cell < contentStart || cell >= usable)
            return std::nullopt;
        page.cells.push_back(cell);
    }
    return page;
}

// The part of a payload of `size` bytes that a table leaf keeps on the page.
int localPayloadSize(quint64 size, int usable)
{
    const quint64 most = quint64(usable) - 35;
    if (size <= most)
        return int(size);
    const quint64 least = (quint64(usable) - 12) * 32 / 255 - 23;
    const quint64 kept = least + (size - least) % (quint64(usable) - 4);
    return int(kept <= most ? kept : least);
}

struct LeafCell {
    qint64 rowid = 0;
    quint64 payloadSize = 0;
    int payloadAt = 0;         // where the payload starts on the page
    int localSize = 0;         // how much of it is on the page
    quint32 overflowPage = 0;  // the first page it runs on to; 0 when none
};

std::optional<LeafCell> readLeafCell(const QByteArray& bytes, int at, int usable)
{
    const uchar* p = bytesOf(bytes);
    const uchar* end = p + usable;
    quint64 size = 0, key = 0;
    const int sizeLength = readVarint(p + at, end, &size);
    if (sizeLength == 0)
        return std::nullopt;
    const int keyLength = readVarint(p + at + sizeLength, end, &key);
    if (keyLength == 0)
        return std::nullopt;
    LeafCell cell;
    cell.rowid = qint64(key);
    cell.payloadSize = size;
    cell.payloadAt = at + sizeLength + keyLength;
    cell.localSize = localPayloadSize(size, usable);
    const bool overflows = quint64(cell.localSize) < size;
    if (qint64(cell.payloadAt) + cell.localSize + (overflows ? 4 : 0) > usable)
        return std::nullopt;
    if (overflows)
        cell.overflowPage = bigEndian(p + cell.payloadAt + cell.localSize, 4);
    return cell;
}

// Every cell of a leaf page, when each can be read and their rowids rise
// within `range`.
std::optional<std::vector<LeafCell>> readLeafCells(const QByteArray& bytes, const TablePage& page, int usable,
                                                   RowidRange range)
{
    std::vector<LeafCell> cells;
    cells.reserve(page.cells.size());
    for (const int at : page.cells) {
        const std::optional<LeafCell> cell = readLeafCell(bytes, at, usable);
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
        const quint32 child = bigEndian(p + at, 4);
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
        return std::bit_cast<double>((quint64(bigEndian(at, 4)) << 32) | bigEndian(at + 4, 4));
    case 8:
        return qint64(0);
    case 9:
        return qint64(1);
    default:
        if (serialType < 7)
            return signedBigEndian(at, length);
        if (serialType % 2 == 0)
            return QByteArray(reinterpret_cast<const char*>(at), length);
        return decodeText(at, length, encoding);
    }
}

// The columns of a record; nothing when it is not well formed: its header
// must end inside it and the lengths of its columns add up to its own.
std::optional<QVariantList> decodeRecord(const QByteArray& payload, TextEncoding encoding)
{
    const uchar* p = bytesOf(payload);
    const uchar* end = p + payload.size();
    quint64 headerSize = 0;
    const int sizeLength = readVarint(p, end, &headerSize);
    if (sizeLength == 0 || headerSize < quint64(sizeLength) || headerSize > quint64(payload.size()))
        return std::nullopt;
    const uchar* type = p + sizeLength;
    const uchar* headerEnd = p + headerSize;
    const uchar* body = headerEnd;
    QVariantList values;
    while (type < headerEnd) {
        quint64 serialType = 0;
        const int length = readVarint(type, headerEnd, &serialType);
        if (length == 0)
            return std::nullopt;
        type += length;
        const std::optional<quint64> size = contentSize(serialType);
        if (!size || *size > quint64(end - body))
            return std::nullopt;
        values.append(decodeValue(serialType, body, int(*size), encoding));
        body += *size;
    }
    if (body != end)
        return std::nullopt;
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

// Whether a record can be a row of the table: the engine writes the rowid
// column empty, keeps text columns text and numeric columns numbers (or text
// that is no number), and writes a value for every column the row had when
// it was written (later columns must be addable).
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
            continue;
        }
        const QVariant& value = values[i];
        if (i == shape.rowidColumn) {
            if (!value.isNull())
                return false;
            continue;
        }
        if (value.isNull()) {
            if (column.notNull)
                return false;
            continue;
        }
        const bool number = value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Double;
        const bool text = value.typeId() == QMetaType::QString;
        switch (column.affinity) {
        case ColumnAffinity::Text:
            if (number)
                return false;
            break;
        case ColumnAffinity::Numeric:
        case ColumnAffinity::Integer:
        case ColumnAffinity::Real:
            if (text && looksNumeric(value.toString()))
                return false;
            break;
        case ColumnAffinity::Blob:
            break;
        }
    }
    return true;
}

}  // namespace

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
        std::vector<qint64> leaves;  // reached from the root, in rowid order
        std::vector<RowidRange> damaged;
        std::vector<qint64> given;  // leaves no tree reaches, given to this table
    };

    PageFile file;
    std::vector<Tree> trees;
    std::vector<quint8> claims;  // whether the first walk met each page once (1) or more often (2)
    std::vector<bool> reached;   // pages of the trees as far as they hold together
    std::vector<bool> free;      // on the list of free pages

    void walk(Tree& tree, qint64 number, RowidRange range, int depth, bool claiming);
    void markFreePages();
    void giveUnreachedLeaves();
    std::optional<QByteArray> payloadOf(const QByteArray& page, const LeafCell& cell) const;
    std::optional<SalvagedLeaf> readLeaf(qint64 number) const;
    const Tree* find(const QString& table) const;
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
    } else if (claims[size_t(number)] != 1) {
        return damaged();
    }
    const QByteArray bytes = file.page(number);
    const std::optional<TablePage> page = readTablePage(bytes, number, file.usable());
    if (!page)
        return damaged();
    if (page->leaf) {
        // Only a root may be an empty leaf.
        if ((page->cells.empty() && depth > 0) || !readLeafCells(bytes, *page, file.usable(), range))
            return damaged();
        if (!claiming) {
            reached[size_t(number)] = true;
            tree.leaves.push_back(number);
        }
        return;
    }
    const std::optional<std::vector<Child>> children = childrenOf(bytes, *page, file, range);
    if (!children)
        return damaged();
    if (!claiming)
        reached[size_t(number)] = true;
    for (const Child& child : *children)
        walk(tree, child.page, child.rowids, depth + 1, claiming);
}

// Free pages may still hold the rows they held before they were freed.
void PageSalvage::Survey::markFreePages()
{
    std::set<qint64> trunks;
    for (qint64 trunk = file.firstFreeTrunk(); trunk != 0;) {
        if (trunk < 2 || !file.isPage(trunk) || !trunks.insert(trunk).second)
            return;
        free[size_t(trunk)] = true;
        const QByteArray bytes = file.page(trunk);
        if (bytes.isEmpty())
            return;
        const uchar* p = bytesOf(bytes);
        const quint32 count = bigEndian(p + 4, 4);
        if (count > quint32(file.usable() - 8) / 4)
            return;
        for (quint32 i = 0; i < count; ++i) {
            const qint64 leaf = bigEndian(p + 8 + 4 * i, 4);
            if (file.isPage(leaf))
                free[size_t(leaf)] = true;
        }
        trunk = bigEndian(p, 4);
    }
}

// Gives each table leaf page that no tree reaches to the one damaged table
// it fits (see the header). Overflow pages, pointer-map pages, index pages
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
    struct Candidate {
        Tree* tree;
        qint64 page;
        RowidRange rowids;
        bool overlaps = false;
    };
    std::vector<Candidate> candidates;
    for (qint64 number = 2; number <= file.pageCount(); ++number) {
        if (reached[size_t(number)] || free[size_t(number)])
            continue;
        const std::optional<SalvagedLeaf> leaf = readLeaf(number);
        if (!leaf || leaf->rows.empty())
            continue;
        Tree* owner = nullptr;
        int fitting = 0;
        for (Tree* tree : damagedTrees) {
            const bool inDamage = std::any_of(tree->damaged.begin(), tree->damaged.end(), [&](RowidRange range) {
                return range.contains(leaf->rowids.first) && range.contains(leaf->rowids.last);
            });
            const bool fits = std::all_of(leaf->rows.begin(), leaf->rows.end(),
                                          [&](const SalvagedRow& row) { return fitsLayout(row.values, tree->shape); });
            if (inDamage && fits) {
                owner = tree;
                ++fitting;
            }
        }
        if (fitting == 1)
            candidates.push_back({owner, number, leaf->rowids});
    }
    // Two pages of one table with rowids in common: one of them is an old
    // copy, and which one cannot be told.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.tree != b.tree ? a.tree < b.tree : a.rowids.first < b.rowids.first;
    });
    for (size_t i = 1; i < candidates.size(); ++i) {
        if (candidates[i].tree == candidates[i - 1].tree && candidates[i].rowids.first <= candidates[i - 1].rowids.last)
            candidates[i].overlaps = candidates[i - 1].overlaps = true;
    }
    for (const Candidate& candidate : candidates) {
        if (!candidate.overlaps)
            candidate.tree->given.push_back(candidate.page);
    }
}

// The whole payload of a cell, its overflow pages followed; nothing when the
// chain breaks off, comes back on itself or runs past the file.
std::optional<QByteArray> PageSalvage::Survey::payloadOf(const QByteArray& page, const LeafCell& cell) const
{
    QByteArray payload = page.mid(cell.payloadAt, cell.localSize);
    quint64 remaining = cell.payloadSize - quint64(cell.localSize);
    const int perPage = file.usable() - 4;
    if (remaining > quint64(file.pageCount()) * quint64(perPage))
        return std::nullopt;
    std::set<qint64> seen;
    for (qint64 next = cell.overflowPage; remaining > 0;) {
        if (next < 2 || !seen.insert(next).second)
            return std::nullopt;
        const QByteArray overflow = file.page(next);
        if (overflow.isEmpty())
            return std::nullopt;
        const int taken = int(std::min<quint64>(remaining, quint64(perPage)));
        payload.append(overflow.constData() + 4, taken);
        remaining -= quint64(taken);
        next = bigEndian(bytesOf(overflow), 4);
    }
    return payload;
}

// The rows of a table leaf page; nothing when it is no such page or its
// cells do not hold together.
std::optional<SalvagedLeaf> PageSalvage::Survey::readLeaf(qint64 number) const
{
    const QByteArray bytes = file.page(number);
    const std::optional<TablePage> page = readTablePage(bytes, number, file.usable());
    if (!page || !page->leaf)
        return std::nullopt;
    const std::optional<std::vector<LeafCell>> cells = readLeafCells(bytes, *page, file.usable(), EveryRowid);
    if (!cells)
        return std::nullopt;
    SalvagedLeaf leaf;
    leaf.page = number;
    if (!cells->empty())
        leaf.rowids = {cells->front().rowid, cells->back().rowid};
    for (const LeafCell& cell : *cells) {
        const std::optional<QByteArray> payload = payloadOf(bytes, cell);
        std::optional<QVariantList> values = payload ? decodeRecord(*payload, file.encoding()) : std::nullopt;
        if (values)
            leaf.rows.push_back({cell.rowid, std::move(*values)});
        else
            leaf.unreadable.push_back(cell.rowid);
    }
    return leaf;
}

const PageSalvage::Survey::Tree* PageSalvage::Survey::find(const QString& table) const
{
    const auto tree = std::find_if(trees.begin(), trees.end(), [&](const Tree& t) {
        return t.shape.rootPage != SchemaRootPage && t.shape.name == table;
    });
    return tree == trees.end() ? nullptr : &*tree;
}

PageSalvage::PageSalvage(const QString& path, const std::vector<TableShape>& tables) :
    survey_(std::make_unique<Survey>())
{
    Survey& s = *survey_;
    if (!s.file.open(path))
        return;
    TableShape schema;
    schema.name = QStringLiteral("sqlite_schema");
    schema.rootPage = SchemaRootPage;
    s.trees.push_back({schema, {}, {}, {}});
    for (const TableShape& table : tables) {
        if (!table.withoutRowid)
            s.trees.push_back({table, {}, {}, {}});
    }
    const size_t pages = size_t(s.file.pageCount()) + 1;
    s.claims.assign(pages, 0);
    s.reached.assign(pages, false);
    s.free.assign(pages, false);
    for (const bool claiming : {true, false}) {
        for (Survey::Tree& tree : s.trees)
            s.walk(tree, tree.shape.rootPage, EveryRowid, 0, claiming);
    }
    s.markFreePages();
    s.giveUnreachedLeaves();
}

PageSalvage::~PageSalvage() = default;

bool PageSalvage::isValid() const { return survey_->file.pageCount() > 0; }

void PageSalvage::forEachLeaf(const QString& table, const std::function<void(const SalvagedLeaf&)>& visit) const
{
    const Survey::Tree* tree = survey_->find(table);
    if (!tree)
        return;
    const auto columns = qsizetype(tree->shape.columns.size());
    for (const std::vector<qint64>* pages : {&tree->leaves, &tree->given}) {
        for (const qint64 page : *pages) {
            std::optional<SalvagedLeaf> leaf = survey_->readLeaf(page);
            if (!leaf)
                continue;
            // Columns beyond the table's are not its own: the engine reads none of them.
            for (SalvagedRow& row : leaf->rows) {
                if (row.values.size() > columns)
                    row.values.resize(columns);
                if (tree->shape.rowidColumn >= 0 && tree->shape.rowidColumn < row.values.size())
                    row.values[tree->shape.rowidColumn] = row.rowid;
            }
            visit(*leaf);
        }
    }
}

std::vector<RowidRange> PageSalvage::damagedRanges(const QString& table) const
{
    const Survey::Tree* tree = survey_->find(table);
    return tree ? tree->damaged : std::vector<RowidRange>{};
}

}  // namespace brivna
