// The comparison of a file's rows with the index of another file, read side
// by side in the index's order, held against the lookup of each row: both
// name the same rows where the index reads in order, and the side-by-side
// reading gives way to the lookups where it does not, or where too many rows
// differ for looking up each one to pay.
#include "archive/EngineQueries.h"
#include "archive/IndexQueries.h"
#include "archive/SchemaQueries.h"
#include "core/data/Database.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace brivna {
namespace {

constexpr qint64 Lowest = std::numeric_limits<qint64>::min();
constexpr qint64 Highest = std::numeric_limits<qint64>::max();

struct ComparisonCase {
    const char* name;
    QString rows;                                 // statements filling t in the rows' file
    QString indexed;                              // and in the file of the index
    QString indexOrder = QStringLiteral("a, b");  // the columns of the index of the second file
    bool readInOrder = true;                      // false: the side-by-side reading gives way
};

std::vector<ComparisonCase> Cases()
{
    const QString some = QStringLiteral("INSERT INTO t VALUES (1, 'x', 10), (2, 'y', 20), (3, NULL, 30), (4, 5, 40);");
    return {
        {"the same rows", some, some},
        {"a value changed, a row missing and one more in the index", some,
         QStringLiteral("INSERT INTO t VALUES (1, 'x', 11), (3, NULL, 30), (4, 5, 40), (9, 'z', 90);")},
        // A whole number and a real of the same value are the same to the
        // engine; a text and a blob of the same bytes are not, nor nothing and 0.
        {"numbers, texts and nothing alike or not", some,
         QStringLiteral("INSERT INTO t VALUES (1, CAST('x' AS BLOB), 10), (2, 'y', 20.0), (3, 0, 30), (4, 5.0, 40);")},
        {"many rows alike",
         QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                        "INSERT INTO t SELECT i, 'row ' || (i % 7), i * 2 FROM n;"),
         QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                        "INSERT INTO t SELECT i, 'row ' || (i % 7), i * 2 + (i = 1500) FROM n;")},
        {"too many rows differing",
         QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                        "INSERT INTO t SELECT i, 'row', i FROM n;"),
         QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                        "INSERT INTO t SELECT i, 'row', -i FROM n;"),
         QStringLiteral("a, b"), false},
        // An index the engine orders otherwise than byte by byte reads as
        // out of order.
        {"an index out of byte order", QStringLiteral("INSERT INTO t VALUES (1, 'a', 1), (2, 'B', 2);"),
         QStringLiteral("INSERT INTO t VALUES (1, 'a', 1), (2, 'B', 2);"), QStringLiteral("a COLLATE NOCASE, b"),
         false},
    };
}

std::unique_ptr<Database> MakeFile(const QString& path, const QString& fill, const QString& indexOrder)
{
    std::unique_ptr<Database> db = Database::create(path);
    if (!db || !db->execute("CREATE TABLE t (id INTEGER PRIMARY KEY, a, b)")
        || !db->execute(QStringLiteral("CREATE INDEX t_ab ON t (%1)").arg(indexOrder)))
        return {};
    for (const QString& statement : fill.split(u';', Qt::SkipEmptyParts)) {
        if (!statement.trimmed().isEmpty() && !db->execute(statement))
            return {};
    }
    return db;
}

TEST(IndexComparisonTest, ReadingSideBySideNamesTheRowsALookupOfEachNames)
{
    for (const ComparisonCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString rowsFile = folder.filePath(QStringLiteral("rows.fns"));
        const QString indexFile = folder.filePath(QStringLiteral("indexed.fns"));
        ASSERT_TRUE(MakeFile(rowsFile, c.rows, QStringLiteral("a, b")));
        std::unique_ptr<Database> indexed = MakeFile(indexFile, c.indexed, c.indexOrder);
        ASSERT_TRUE(indexed);
        indexed.reset();

        std::unique_ptr<Database> db = Database::openExisting(rowsFile);
        ASSERT_TRUE(db);
        ASSERT_TRUE(AttachDatabase(*db, indexFile, QStringLiteral("indexed")));
        const std::vector<TableShape> shapes = ReadTableShapes(*db);
        const auto table =
            std::find_if(shapes.begin(), shapes.end(), [](const TableShape& s) { return s.name == "t"; });
        ASSERT_NE(table, shapes.end());
        ASSERT_EQ(table->indexes.size(), 1u);
        const IndexShape& index = table->indexes.front();
        const QString main = QStringLiteral("main"), other = QStringLiteral("indexed");

        const std::optional<std::vector<qint64>> lookedUp =
            RowsDifferingFromIndex(*db, *table, index, {Lowest, Highest}, main, other);
        const std::optional<std::vector<qint64>> sideBySide =
            RowsDifferingFromIndexInOrder(*db, *table, index, main, other);
        ASSERT_TRUE(lookedUp);
        ASSERT_EQ(sideBySide.has_value(), c.readInOrder);
        if (sideBySide) {
            std::vector<qint64> expected = *lookedUp, found = *sideBySide;
            std::sort(expected.begin(), expected.end());
            std::sort(found.begin(), found.end());
            EXPECT_EQ(found, expected);
        }
    }
}

}  // namespace
}  // namespace brivna
