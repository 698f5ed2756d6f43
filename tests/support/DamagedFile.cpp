/*
 * Damages SQLite files at chosen places for tests, and reads rows, pages, cells and values back so
 * that the damage can be aimed and its effect compared. Page edits take the size from pageSizeOf,
 * read the page, change bytes and write it back whole through writePage. Cell helpers follow the
 * file format: the page header leads to the cell pointers, a pointer to its cell, and the cell's
 * variable-length integers to rowid and record. Pages count from 1, cells and columns from 0.
 * Edits bypass the engine, so an already open connection may still hold older pages in its cache.
 */
#include "tests/support/DamagedFile.h"

#include "core/data/Database.h"

#include <QFile>
#include <QRandomGenerator>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <memory>

namespace brivna::test {

namespace {

// Gives 0 when neither the header nor the engine yields a size. Callers that write a whole page
// assert against that first.
qint64 pageSizeOf(const QString& file)
{
    // Read from a sound header without the engine, which would roll back a
    // journal beside the file.
    QFile f(file);
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray header = f.read(18);
        if (header.startsWith(QByteArray("SQLite format 3\0", 16)) && header.size() == 18) {
            const int size = (quint8(header[16]) << 8) | quint8(header[17]);
            // 65536 does not fit into the two bytes, so the format writes 1 for it.
            if (size == 1)
                return 65536;
            // A power of two has a single bit set: 4096 & 4095 is 0, while 4097 & 4096 is not. Any
            // other number means a damaged header, and the engine is asked instead.
            if (size >= 512 && (size & (size - 1)) == 0)
                return size;
        }
    }
    std::unique_ptr<Database> db = Database::openExisting(file);
    return db ? db->scalar("PRAGMA page_size").toLongLong() : 0;
}

// Page 3 of a file with 4096-byte pages starts at byte 8192. A page beyond the end comes back
// short or empty, so callers must check the length where it matters.
QByteArray readPage(const QString& file, qint64 page, qint64 size)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly) || !f.seek((page - 1) * size))
        return {};
    return f.read(size);
}

// The place is worked out from the length of `bytes`, so they must be one whole page; a shorter
// array would land at the wrong offset. ReadWrite matters too, as opening with WriteOnly alone
// would empty the file.
void writePage(const QString& file, qint64 page, const QByteArray& bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek((page - 1) * bytes.size()));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Where the b-tree page's header begins, and where its cell pointers.
qsizetype headerOffset(qint64 page) { return page == 1 ? 100 : 0; }
// Interior pages (types 2 and 5) have four more header bytes, for their rightmost child. On page 1
// the 100-byte file header comes first, so the pointers of a leaf there start at 108.
qsizetype cellPointersOffset(const QByteArray& bytes, qint64 page)
{
    const qsizetype header = headerOffset(page);
    const char type = bytes.at(header);
    return header + (type == 0x02 || type == 0x05 ? 12 : 8);
}

int bigEndian16(const QByteArray& bytes, qsizetype at)
{
    return (quint8(bytes.at(at)) << 8) | quint8(bytes.at(at + 1));
}

QByteArray twoBytes(int value)
{
    QByteArray bytes(2, '\0');
    bytes[0] = char(value >> 8);
    bytes[1] = char(value & 0xff);
    return bytes;
}

// A variable-length integer at `at`: its value and the bytes it takes.
std::pair<qint64, qsizetype> varint(const QByteArray& bytes, qsizetype at)
{
    quint64 value = 0;
    for (qsizetype length = 1; length <= 9; ++length) {
        const auto byte = quint8(bytes.at(at + length - 1));
        // The first eight bytes give seven bits each and a flag for "more follows"; the ninth
        // gives all its eight bits, which makes 64. For example 0x81 0x00 is 1 << 7 = 128 in two
        // bytes.
        if (length == 9)
            return {qint64((value << 8) | byte), length};
        value = (value << 7) | (byte & 0x7f);
        if (!(byte & 0x80))
            return {qint64(value), length};
    }
    return {};
}

}  // namespace

RowsByRowid RowsOf(Database& db, const QString& table)
{
    RowsByRowid rows;
    // The rowid is selected first, so it is field 0 and the table's own columns start at 1. A
    // table without rowid fails this query.
    Recordset rs = db.query(QStringLiteral("SELECT rowid, * FROM \"%1\"").arg(table));
    for (; !rs.isEof(); rs.moveNext()) {
        QVariantList values;
        for (int i = 1; i < rs.fieldCount(); ++i)
            values << rs.value(i);
        rows[rs.value(0).toLongLong()] = values;
    }
    // Asked after the loop, so that a read that broke off is not taken for a table with fewer
    // rows.
    EXPECT_TRUE(rs.ok()) << table.toStdString();
    return rows;
}

std::map<QString, RowsByRowid> HouseholdRows(Database& db)
{
    std::map<QString, RowsByRowid> tables;
    for (Recordset rs = db.query("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite%' "
                                 "AND name NOT LIKE 'sumy%'");
         !rs.isEof(); rs.moveNext())
        tables[rs.value(0).toString()] = {};
    for (auto& [table, rows] : tables)
        rows = RowsOf(db, table);
    return tables;
}

// The saved row may have more columns than the original, as long as the extra ones are null: (1,
// a, null) matches (1, a), but (1, a, 0) does not. A saved row with fewer columns never matches.
bool SameRow(const QVariantList& saved, const QVariantList& original)
{
    return saved.mid(0, original.size()) == original
           && std::all_of(saved.begin() + std::min(saved.size(), original.size()), saved.end(),
                          [](const QVariant& value) { return value.isNull(); });
}

std::vector<qint64> TreePages(const QString& file, const QString& tree, const QString& pageType)
{
    std::vector<qint64> pages;
    std::unique_ptr<Database> db = Database::openExisting(file);
    if (!db)
        return pages;
    // dbstat has a row for each page of a tree, and the order by path puts the root first and then
    // goes through the tree from left to right. An empty page type takes pages of any kind. The
    // list is empty if the file cannot be opened.
    for (Recordset rs = db->query({"SELECT pageno FROM dbstat WHERE name=? AND (?='' OR pagetype=?) ORDER BY path",
                                   {tree, pageType, pageType}});
         !rs.isEof(); rs.moveNext())
        pages.push_back(rs.value(0).toLongLong());
    return pages;
}

void ZeroPage(const QString& file, qint64 page)
{
    // The size must be read before the write: zeroing page 1 also wipes the file header that holds
    // it.
    const qint64 size = pageSizeOf(file);
    ASSERT_GT(size, 0);
    writePage(file, page, QByteArray(int(size), '\0'));
}

void GarblePage(const QString& file, qint64 page)
{
    const qint64 size = pageSizeOf(file);
    ASSERT_GT(size, 0);
    // Seeded with the page number, so the same page gets the same bytes in each run and a failure
    // can be repeated.
    QRandomGenerator random{quint32(page)};
    QByteArray bytes(int(size), '\0');
    for (char& byte : bytes)
        byte = char(random.bounded(256));
    writePage(file, page, bytes);
}

void DamagePage(const QString& file, qint64 page, PageDamage damage)
{
    if (damage == PageDamage::Zeroed)
        ZeroPage(file, page);
    else
        GarblePage(file, page);
}

void OverwriteInFile(const QString& file, qint64 at, const QByteArray& bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(at));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A length beyond the present end would make the file longer instead.
void CutFile(const QString& file, qint64 length) { ASSERT_TRUE(QFile::resize(file, length)); }

void FlipFourBytes(const QString& file, qint64 at)
{
    QByteArray bytes = FileBytes(file).mid(at, 4);
    ASSERT_EQ(bytes.size(), 4);
    // Turning over each bit changes a byte whatever it held, zero included, and a second call
    // restores it.
    for (char& byte : bytes)
        byte = char(byte ^ 0xff);
    OverwriteInFile(file, at, bytes);
}

void ZeroSecondHalfOfPageOne(const QString& file)
{
    // With 4096-byte pages, bytes 2048 to 4095 are cleared. The file header, the b-tree header and
    // the first cell pointers stay, so the page still looks valid at its start.
    const qsizetype half = PageBytes(file, 1).size() / 2;
    OverwriteInPage(file, 1, half, QByteArray(half, '\0'));
}

void CopyInUtf16(const QString& file)
{
    const QString copy = file + QStringLiteral(".utf16");
    QFile::remove(copy);
    {
        // Both connections belong to this block, so they are closed before the file is replaced
        // below.
        std::unique_ptr<Database> from = Database::openExisting(file);
        std::unique_ptr<Database> into = Database::create(copy);
        ASSERT_TRUE(from && into);
        ASSERT_TRUE(into->executeScript("PRAGMA encoding='UTF-16le'; BEGIN;"));
        struct Object {
            QString type, name, sql;
        };
        std::vector<Object> objects;
        // Indexes that the engine makes by itself have no SQL and come back with their tables. The
        // underscore is escaped because LIKE takes it for any character.
        for (Recordset rs = from->query("SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL "
                                        "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid");
             !rs.isEof(); rs.moveNext())
            objects.push_back({rs.string(0), rs.string(1), rs.string(2)});
        ASSERT_FALSE(objects.empty());
        // The tables with their rows first, so that no trigger counts a row copied.
        for (const Object& table : objects) {
            if (table.type != QLatin1String("table"))
                continue;
            ASSERT_TRUE(into->execute(table.sql)) << into->lastError().toStdString();
            // The rowids are copied too, since a plain insert would number the rows afresh and
            // close the gaps. A table without rowid has none to select.
            const bool withoutRowid = table.sql.contains(QLatin1String("WITHOUT ROWID"), Qt::CaseInsensitive);
            Recordset rows = from->query(QStringLiteral("SELECT %1* FROM \"%2\"")
                                             .arg(withoutRowid ? QString() : QStringLiteral("rowid, "), table.name));
            for (; !rows.isEof(); rows.moveNext()) {
                QVariantList values;
                for (int i = 0; i < rows.fieldCount(); ++i)
                    values << rows.value(i);
                const QString marks = QStringLiteral("?,").repeated(values.size()).chopped(1);
                // The names start at field 1, because field 0 is the rowid put in front by the
                // query above.
                const QString columns = withoutRowid ? QString() : QStringLiteral("(rowid, %1)").arg([&] {
                    QStringList names;
                    for (int i = 1; i < rows.fieldCount(); ++i)
                        names << u'"' + rows.fieldName(i) + u'"';
                    return names.join(u',');
                }());
                ASSERT_TRUE(into->execute(
                    {QStringLiteral("INSERT INTO \"%1\" %2 VALUES (%3)").arg(table.name, columns, marks), values}))
                    << into->lastError().toStdString();
            }
            ASSERT_TRUE(rows.ok());
        }
        if (from->scalar("SELECT COUNT(*) FROM sqlite_master WHERE name = 'sqlite_sequence'").toLongLong() > 0) {
            // The inserts above have already made entries from the highest rowid copied. The
            // original counter may be higher, if the last rows were deleted, so its values replace
            // them.
            ASSERT_TRUE(into->execute("DELETE FROM sqlite_sequence"));
            for (Recordset rs = from->query("SELECT name, seq FROM sqlite_sequence"); !rs.isEof(); rs.moveNext()) {
                ASSERT_TRUE(into->execute(
                    {"INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)", {rs.value(0), rs.value(1)}}));
            }
        }
        for (const Object& object : objects) {
            if (object.type != QLatin1String("table")) {
                ASSERT_TRUE(into->execute(object.sql)) << into->lastError().toStdString();
            }
        }
        ASSERT_TRUE(into->execute("COMMIT"));
        ASSERT_EQ(into->scalar("PRAGMA encoding").toString(), QStringLiteral("UTF-16le"));
    }
    // QFile::rename does not overwrite, so the old file has to go first.
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::rename(copy, file));
}

QByteArray FileBytes(const QString& file)
{
    QFile whole(file);
    EXPECT_TRUE(whole.open(QIODevice::ReadOnly)) << file.toStdString();
    return whole.readAll();
}

void CrashWrite(const QString& file, const QString& statements, int cachePages)
{
    const QString journal = file + QStringLiteral("-journal");
    QByteArray crashed, crashedJournal;
    {
        std::unique_ptr<Database> db = Database::openExisting(file);
        ASSERT_TRUE(db);
        // With a cache of few pages the engine must write changed pages to the file before the
        // commit, after saving their old contents in the journal.
        ASSERT_TRUE(db->executeScript(QStringLiteral("PRAGMA cache_size=%1; BEGIN; ").arg(cachePages) + statements))
            << db->lastError().toStdString();
        crashed = FileBytes(file);
        crashedJournal = FileBytes(journal);
        // The snapshots were taken within the open transaction. The rollback restores the file, so
        // the comparison below proves that changed pages had really reached it.
        ASSERT_TRUE(db->executeScript("ROLLBACK;"));
    }
    ASSERT_FALSE(crashedJournal.isEmpty());
    ASSERT_NE(crashed, FileBytes(file));
    // File and journal go back as they stood in mid-transaction, the state a process leaves when
    // it dies there.
    for (const auto& [path, bytes] : {std::pair{file, crashed}, std::pair{journal, crashedJournal}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
}

void FlipBitsOfValue(const QString& file, const QString& tree, const QByteArray& value, char mask)
{
    const qint64 size = pageSizeOf(file);
    ASSERT_GT(size, 0);
    for (const qint64 page : TreePages(file, tree, QStringLiteral("leaf"))) {
        QByteArray bytes = readPage(file, page, size);
        if (const qsizetype at = bytes.indexOf(value); at >= 0) {
            // Only the last byte of the first match changes, so the lengths and the page's
            // structure stay valid and just the content is wrong. A mask of 0 would change
            // nothing.
            bytes[at + value.size() - 1] = char(bytes[at + value.size() - 1] ^ mask);
            writePage(file, page, bytes);
            return;
        }
    }
    FAIL() << "no leaf of " << tree.toStdString() << " holds " << value.toStdString();
}

QByteArray PageBytes(const QString& file, qint64 page) { return readPage(file, page, pageSizeOf(file)); }

void OverwriteInPage(const QString& file, qint64 page, qsizetype at, const QByteArray& bytes)
{
    QByteArray content = PageBytes(file, page);
    // Keeps the edit inside the page, unlike OverwriteInFile. It also stops when the page could
    // not be read, since its content is then empty.
    ASSERT_LE(at + bytes.size(), content.size());
    content.replace(at, bytes.size(), bytes);
    writePage(file, page, content);
}

void FlipBitsInPage(const QString& file, qint64 page, qsizetype at, char mask)
{
    OverwriteInPage(file, page, at, QByteArray(1, char(PageBytes(file, page).at(at) ^ mask)));
}

void CopyPage(const QString& file, qint64 from, qint64 to) { writePage(file, to, PageBytes(file, from)); }

// The count is in bytes 3 and 4 of the b-tree header, after the page type and the first free
// block.
int CellCount(const QString& file, qint64 page) { return bigEndian16(PageBytes(file, page), headerOffset(page) + 3); }

void SetCellCount(const QString& file, qint64 page, int cells)
{
    // Just the number changes, not pointers or cells: a larger count makes the page claim pointers
    // it does not have.
    OverwriteInPage(file, page, headerOffset(page) + 3, twoBytes(cells));
}

qsizetype CellOffset(const QString& file, qint64 page, int cell)
{
    const QByteArray bytes = PageBytes(file, page);
    // Pointers take two bytes each: on a leaf other than page 1, cell 3 has its pointer at 8 + 6 =
    // 14. The offset found there counts from the start of the page, on page 1 as well.
    return bigEndian16(bytes, cellPointersOffset(bytes, page) + 2 * cell);
}

void SetCellPointer(const QString& file, qint64 page, int cell, qsizetype offset)
{
    OverwriteInPage(file, page, cellPointersOffset(PageBytes(file, page), page) + 2 * cell, twoBytes(int(offset)));
}

std::vector<int> CellPointers(const QString& file, qint64 page)
{
    std::vector<int> pointers;
    for (int cell = 0; cell < CellCount(file, page); ++cell)
        pointers.push_back(int(CellOffset(file, page, cell)));
    return pointers;
}

void SetCellPointers(const QString& file, qint64 page, const std::vector<int>& pointers)
{
    // The cells themselves do not move, so a list may repeat a cell, leave one out or change their
    // order.
    SetCellCount(file, page, int(pointers.size()));
    for (size_t cell = 0; cell < pointers.size(); ++cell)
        SetCellPointer(file, page, int(cell), pointers[cell]);
}

qint64 CellRowid(const QString& file, qint64 page, int cell)
{
    const QByteArray bytes = PageBytes(file, page);
    const qsizetype at = CellOffset(file, page, cell);
    // Holds for table leaves only, where a cell starts with the payload's size and then the rowid.
    return varint(bytes, at + varint(bytes, at).second).first;
}

void SetCellRowid(const QString& file, qint64 page, int cell, qint64 rowid)
{
    const QByteArray bytes = PageBytes(file, page);
    const qsizetype cellAt = CellOffset(file, page, cell);
    const qsizetype at = cellAt + varint(bytes, cellAt).second;
    const qsizetype length = varint(bytes, at).second;
    // Leading bytes of no value pad a variable-length integer to the length.
    ASSERT_TRUE(length < 9 && rowid >= 0 && rowid < (qint64(1) << (7 * length)))
        << "rowid " << rowid << " in " << length << " bytes";
    QByteArray stored(length, '\0');
    // The rowid keeps its old length, so the record behind it does not shift. Rowid 5 in two bytes
    // becomes 0x80 0x05, and two bytes can hold up to 16383.
    for (qsizetype i = 0; i < length; ++i)
        stored[i] = char(((rowid >> (7 * (length - 1 - i))) & 0x7f) | (i + 1 < length ? 0x80 : 0));
    OverwriteInPage(file, page, at, stored);
}

qsizetype RecordOffset(const QString& file, qint64 page, int cell)
{
    const QByteArray bytes = PageBytes(file, page);
    const qsizetype at = CellOffset(file, page, cell);
    const qsizetype rowidAt = at + varint(bytes, at).second;
    return rowidAt + varint(bytes, rowidAt).second;
}

namespace {

bool isTableLeaf(const QByteArray& bytes, qint64 page) { return bytes.at(headerOffset(page)) == 0x0d; }

// Where a leaf cell's payload begins, how long it is whole and how much of
// it the page holds, as the file format splits a payload between the page
// and its overflow pages.
struct Payload {
    qsizetype at = 0;
    qint64 size = 0;
    qint64 onPage = 0;
};

Payload payloadOf(const QByteArray& bytes, qint64 page, qsizetype cell)
{
    Payload payload;
    const auto [size, sizeLength] = varint(bytes, cell);
    payload.size = size;
    payload.at = cell + sizeLength;
    const bool table = isTableLeaf(bytes, page);
    // Only a table leaf has a rowid between the size and the payload; in an index the rowid is
    // part of the record.
    if (table)
        payload.at += varint(bytes, payload.at).second;
    const qint64 usable = bytes.size();
    // For 4096-byte pages a table leaf keeps up to 4061 bytes, an index leaf 1002, and 489 is the
    // least when a payload spills. The whole page counts as usable, so this fits files without
    // reserved bytes at the page ends.
    const qint64 most = table ? usable - 35 : (usable - 12) * 64 / 255 - 23;
    const qint64 least = (usable - 12) * 32 / 255 - 23;
    if (size <= most) {
        payload.onPage = size;
    } else {
        // Chosen so that the overflow pages come out full where possible: of 5000 bytes, 489 +
        // 4511 % 4092 = 908 stay and 4092 fill one overflow page. For 4100 bytes the sum is 4100,
        // more than 4061, so only 489 stay.
        const qint64 spread = least + (size - least) % (usable - 4);
        payload.onPage = spread <= most ? spread : least;
    }
    return payload;
}

// How many bytes a value of a record's serial type takes.
qint64 valueLength(qint64 type)
{
    static constexpr qint64 IntegerLengths[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
    // From 12 on, even types are blobs and odd ones texts: 22 and 23 both take five bytes.
    return type < 10 ? IntegerLengths[type] : type >= 12 ? (type - 12) / 2 : 0;
}

QVariant valueOf(const QByteArray& bytes, qsizetype at, qint64 type)
{
    if (type == 0)
        return {};
    // Types 8 and 9 are the integers 0 and 1 themselves, with no bytes in the record.
    if (type == 8 || type == 9)
        return qint64(type - 8);
    const qint64 length = valueLength(type);
    if (type >= 12) {
        const QByteArray value = bytes.mid(at, length);
        return type % 2 ? QVariant(QString::fromUtf8(value)) : QVariant(value);
    }
    // Starting from all ones keeps a short negative number negative: the single byte 0xFE becomes
    // -2 and not 254.
    quint64 number = quint8(bytes.at(at)) & 0x80 ? ~quint64(0) : 0;  // sign-extended
    for (qint64 i = 0; i < length; ++i)
        number = (number << 8) | quint8(bytes.at(at + i));
    return type == 7 ? QVariant(std::bit_cast<double>(number)) : QVariant(qint64(number));
}

// Where each value of a leaf cell's record lies on its page, as far as the
// page holds the values whole.
std::vector<StoredValue> storedValues(const QByteArray& bytes, qint64 page, qsizetype cell)
{
    const Payload payload = payloadOf(bytes, page, cell);
    const qsizetype end = payload.at + payload.onPage;
    const auto [headerLength, lengthLength] = varint(bytes, payload.at);
    std::vector<StoredValue> values;
    qsizetype type = payload.at + lengthLength;
    // The header's length counts its own bytes too, so the first value follows directly. For (5,
    // 'abc') the header is 3, 1, 19: the values start 3 and 4 bytes into the payload, and the loop
    // moves through types and values together.
    qsizetype value = payload.at + headerLength;
    while (type < payload.at + headerLength) {
        const auto [serialType, typeLength] = varint(bytes, type);
        const qsizetype length = valueLength(serialType);
        // The first value that runs into the overflow pages ends the list, so later columns are
        // missing as well.
        if (value + length > end)
            break;
        values.push_back({type, serialType, value, length});
        type += typeLength;
        value += length;
    }
    return values;
}

}  // namespace

qsizetype CellLength(const QString& file, qint64 page, int cell)
{
    const QByteArray bytes = PageBytes(file, page);
    const qsizetype at = CellOffset(file, page, cell);
    const Payload payload = payloadOf(bytes, page, at);
    // A payload that spills is followed by the four-byte number of its first overflow page. The
    // 5000-byte example with rowid 5 takes 2 + 1 + 908 + 4 = 915 bytes.
    return payload.at - at + payload.onPage + (payload.onPage < payload.size ? 4 : 0);
}

QVariantList CellValues(const QString& file, qint64 page, int cell)
{
    const QByteArray bytes = PageBytes(file, page);
    QVariantList values;
    // An INTEGER PRIMARY KEY column comes out null here, because the record leaves its value to
    // the rowid.
    for (const StoredValue& value : storedValues(bytes, page, CellOffset(file, page, cell)))
        values << valueOf(bytes, value.at, value.type);
    return values;
}

StoredValue ValueInCell(const QString& file, qint64 page, int cell, int column)
{
    const std::vector<StoredValue> values = storedValues(PageBytes(file, page), page, CellOffset(file, page, cell));
    // A default StoredValue means that the column does not exist in the record or is not whole on
    // the page.
    return column >= 0 && size_t(column) < values.size() ? values[size_t(column)] : StoredValue{};
}

qint64 PageNumberInPage(const QString& file, qint64 page, qsizetype at)
{
    const QByteArray bytes = PageBytes(file, page);
    // Four bytes, high half first: 0x0001 and 0x0002 make page 65538.
    return (qint64(bigEndian16(bytes, at)) << 16) | bigEndian16(bytes, at + 2);
}

void SetPageNumberInPage(const QString& file, qint64 page, qsizetype at, qint64 number)
{
    OverwriteInPage(file, page, at, twoBytes(int(number >> 16)) + twoBytes(int(number & 0xffff)));
}

void SetJournalRecordPage(const QString& file, quint32 page)
{
    const QString journal = file + QStringLiteral("-journal");
    const QByteArray bytes = FileBytes(journal);
    ASSERT_GE(bytes.size(), 28);
    // The journal header fills a whole sector, so the first record starts at the sector size. A
    // record is the page number, the page and a checksum: 4 + 4096 + 4 = 4104 bytes for 4096-byte
    // pages.
    const qint64 sectorSize = qFromBigEndian<quint32>(bytes.constData() + 20);
    const qint64 recordSize = 8 + qint64(qFromBigEndian<quint32>(bytes.constData() + 24));
    for (qint64 at = sectorSize; at + recordSize <= bytes.size(); at += recordSize) {
        if (qFromBigEndian<quint32>(bytes.constData() + at) != 1) {
            QByteArray number(4, '\0');
            qToBigEndian(page, number.data());
            // The checksum covers the page's data but not its number, so the record still passes
            // as valid and would be played back onto another page. Only the first suitable record
            // is changed.
            OverwriteInFile(journal, at, number);
            return;
        }
    }
    ADD_FAILURE() << "no record of a page other than page 1 in " << journal.toStdString();
}

void PutBackStaleJournal(const QString& file, const QString& first, const QString& then, const QStringList& later)
{
    QByteArray stale;
    {
        std::unique_ptr<Database> db = Database::openExisting(file);
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->executeScript(QStringLiteral("PRAGMA cache_size=5; BEGIN; ") + first))
            << db->lastError().toStdString();
        // Read before the commit, which ends the journal. It holds pages as they were before
        // `first`.
        stale = FileBytes(file + QStringLiteral("-journal"));
        ASSERT_TRUE(db->executeScript(then + QStringLiteral("; COMMIT;"))) << db->lastError().toStdString();
        for (const QString& statement : later)
            ASSERT_TRUE(db->executeScript(statement)) << db->lastError().toStdString();
    }
    ASSERT_FALSE(stale.isEmpty());
    // Written after the connection has closed, so the old journal now lies beside a file that has
    // moved on through the commit and the later statements.
    QFile journal(file + QStringLiteral("-journal"));
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(journal.write(stale), stale.size());
}

}  // namespace brivna::test
