/*
 * Asks SQLite which pages a tree takes, then overwrites a page through plain file access beneath
 * the engine, so the numbers PagesOf returns are what DamagePage takes.
 */
#include "tests/support/DamagedPages.h"

#include "core/data/Database.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace brivna::test {

namespace {

qint64 pageSizeOf(Database& db) { return db.scalar("PRAGMA page_size").toLongLong(); }

}  // namespace

std::vector<qint64> PagesOf(const QString& path, const QString& name, const QString& pageType)
{
    std::vector<qint64> pages;
    std::unique_ptr<Database> db = Database::openExisting(path);
    // EXPECT, since gtest's ASSERT returns without a value and so fits void functions only.
    EXPECT_TRUE(db) << path.toStdString();
    if (!db)
        return pages;
    Recordset rs = db->query(
        {"SELECT pageno FROM dbstat WHERE name=? AND (?='' OR pagetype=?) ORDER BY path", {name, pageType, pageType}});
    for (; !rs.isEof(); rs.moveNext())
        pages.push_back(rs.value(0).toLongLong());
    // A query that fails midway may end the loop like one that ran out of rows.
    EXPECT_TRUE(rs.ok()) << db->lastError().toStdString();
    return pages;
}

void DamagePage(const QString& path, qint64 page, PageDamage damage)
{
    // The inner scope closes this connection before the raw write begins.
    qint64 pageSize = 0;
    {
        std::unique_ptr<Database> db = Database::openExisting(path);
        ASSERT_TRUE(db) << path.toStdString();
        pageSize = pageSizeOf(*db);
    }
    ASSERT_GT(pageSize, 0);
    QByteArray bytes(int(pageSize), '\0');
    if (damage == PageDamage::Garbled) {
        // Byte 0 is 7, byte 1 is 138, byte 2 is 269 % 251 = 18; the pattern repeats every 251
        // bytes.
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char((i * 131 + 7) % 251);
    }
    QFile file(path);
    // WriteOnly alone would truncate the file and lose the other pages.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << path.toStdString();
    // Pages count from 1: with 4096-byte pages, page 3 starts at 8192.
    ASSERT_TRUE(file.seek((page - 1) * pageSize));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

}  // namespace brivna::test
