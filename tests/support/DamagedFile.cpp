#include "tests/support/DamagedFile.h"

#include "core/data/Database.h"

#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace brivna::test {

namespace {

qint64 pageSizeOf(const QString& file)
{
    // Read from a sound header without the engine, which would roll back a
    // journal beside the file.
    QFile f(file);
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray header = f.read(18);
        if (header.startsWith(QByteArray("SQLite format 3\0", 16)) && header.size() == 18) {
            const int size = (quint8(header[16]) << 8) | quint8(header[17]);
            if (size == 1)
                return 65536;
            if (size >= 512 && (size & (size - 1)) == 0)
                return size;
        }
    }
    std::unique_ptr<Database> db = Database::openExisting(file);
    return db ? db->scalar("PRAGMA page_size").toLongLong() : 0;
}

QByteArray readPage(const QString& file, qint64 page, qint64 size)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly) || !f.seek((page - 1) * size))
        return {};
    return f.read(size);
}

void writePage(const QString& file, qint64 page, const QByteArray& bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek((page - 1) * bytes.size()));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

}  // namespace

RowsByRowid RowsOf(Database& db, const QString& table)
{
    RowsByRowid rows;
    Recordset rs = db.query(QStringLiteral("SELECT rowid, * FROM \"%1\"").arg(table));
    for (; !rs.isEof(); rs.moveNext()) {
        QVariantList values;
        for (int i = 1; i < rs.fieldCount(); ++i)
            values << rs.value(i);
        rows[rs.value(0).toLongLong()] = values;
    }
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
    for (Recordset rs = db->query({"SELECT pageno FROM dbstat WHERE name=? AND (?='' OR pagetype=?) ORDER BY path",
                                   {tree, pageType, pageType}});
         !rs.isEof(); rs.moveNext())
        pages.push_back(rs.value(0).toLongLong());
    return pages;
}

void ZeroPage(const QString& file, qint64 page)
{
    const qint64 size = pageSizeOf(file);
    ASSERT_GT(size, 0);
    writePage(file, page, QByteArray(int(size), '\0'));
}

void GarblePage(const QString& file, qint64 page)
{
    const qint64 size = pageSizeOf(file);
    ASSERT_GT(size, 0);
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

void CutFile(const QString& file, qint64 length) { ASSERT_TRUE(QFile::resize(file, length)); }

QByteArray FileBytes(const QString& file)
{
    QFile whole(file);
    EXPECT_TRUE(whole.open(QIODevice::ReadOnly)) << file.toStdString();
    return whole.readAll();
}

void CrashWrite(const QString& file, const QString& statements)
{
    const QString journal = file + QStringLiteral("-journal");
    QByteArray crashed, crashedJournal;
    {
        std::unique_ptr<Database> db = Database::openExisting(file);
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->executeScript(QStringLiteral("PRAGMA cache_size=5; BEGIN; ") + statements));
        crashed = FileBytes(file);
        crashedJournal = FileBytes(journal);
        ASSERT_TRUE(db->executeScript("ROLLBACK;"));
    }
    ASSERT_FALSE(crashedJournal.isEmpty());
    ASSERT_NE(crashed, FileBytes(file));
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
    ASSERT_LE(at + bytes.size(), content.size());
    content.replace(at, bytes.size(), bytes);
    writePage(file, page, content);
}

namespace {

// Where a tree page's own header starts: page 1 begins with the file's.
int treeHeaderOf(qint64 page) { return page == 1 ? 100 : 0; }

int twoBytes(const QByteArray& bytes, qsizetype at) { return (quint8(bytes[at]) << 8) | quint8(bytes[at + 1]); }

// The length of the variable-length integer at `at`.
int varintLength(const QByteArray& bytes, qsizetype at)
{
    int length = 1;
    while (length < 9 && (quint8(bytes[at + length - 1]) & 0x80))
        ++length;
    return length;
}

}  // namespace

std::vector<int> CellPointers(const QString& file, qint64 page)
{
    const QByteArray bytes = PageBytes(file, page);
    const int header = treeHeaderOf(page);
    // Interior pages have four bytes more of header: the right child.
    const int pointers = header + ((quint8(bytes[header]) & 0x08) ? 8 : 12);
    std::vector<int> cells;
    for (int i = 0; i < twoBytes(bytes, header + 3); ++i)
        cells.push_back(twoBytes(bytes, pointers + 2 * i));
    return cells;
}

void SetCellPointers(const QString& file, qint64 page, const std::vector<int>& pointers)
{
    const QByteArray bytes = PageBytes(file, page);
    const int header = treeHeaderOf(page);
    QByteArray count(2, '\0');
    count[0] = char(pointers.size() >> 8);
    count[1] = char(pointers.size() & 0xff);
    OverwriteInPage(file, page, header + 3, count);
    QByteArray stored;
    for (const int pointer : pointers)
        stored.append(char(pointer >> 8)).append(char(pointer & 0xff));
    OverwriteInPage(file, page, header + ((quint8(bytes[header]) & 0x08) ? 8 : 12), stored);
}

void SetCellRowid(const QString& file, qint64 page, int cell, qint64 rowid)
{
    const QByteArray bytes = PageBytes(file, page);
    const qsizetype at = cell + varintLength(bytes, cell);  // past the payload's size
    const int length = varintLength(bytes, at);
    ASSERT_LT(length, 9);
    ASSERT_GE(rowid, 0);
    ASSERT_LT(rowid, qint64(1) << (7 * length)) << "a key of " << length << " bytes";
    QByteArray stored(length, '\0');
    for (int i = length - 1; i >= 0; --i, rowid >>= 7)
        stored[i] = char((rowid & 0x7f) | (i + 1 < length ? 0x80 : 0));
    OverwriteInPage(file, page, at, stored);
}

void CopyPage(const QString& file, qint64 from, qint64 to)
{
    const QByteArray bytes = PageBytes(file, from);
    ASSERT_FALSE(bytes.isEmpty());
    writePage(file, to, bytes);
}

}  // namespace brivna::test
