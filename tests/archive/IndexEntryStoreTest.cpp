// The file a page survey keeps index entries in beside the damaged file:
// entries added by walks side by side come back in rowid order, then in the
// order of their indexes, then as each walk added them, only the table's
// and only within the stretch asked; and the file goes with the store.
#include "archive/IndexEntryQueries.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>
#include <thread>
#include <tuple>
#include <vector>

namespace brivna {
namespace {

using Read = std::tuple<qint64, int, QByteArray>;  // rowid, index, record

std::vector<Read> readBack(IndexEntryStore& store, int table, RowidRange rowids)
{
    std::vector<Read> read;
    EXPECT_TRUE(store.forEach(table, rowids, [&](qint64 rowid, int index, QByteArrayView record) {
        read.emplace_back(rowid, index, record.toByteArray());
    }));
    return read;
}

struct StretchCase {
    const char* name;
    int table;
    RowidRange rowids;
    std::vector<Read> expected;
};

class IndexEntryStoreTest : public ::testing::TestWithParam<StretchCase> {};

TEST_P(IndexEntryStoreTest, EntriesComeBackByRowidThenIndexThenAsAdded)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString damaged = folder.filePath(QStringLiteral("fendro.fns"));
    {
        IndexEntryStore store(damaged);
        // Two walks of table 1 side by side, each in its index's order (not
        // the rowids'), the second meeting rowid 7 twice, and one of table 2.
        std::thread second([&] {
            EXPECT_TRUE(store.add(1, 1, {{7, "b7"}, {-3, "b-3"}}));
            EXPECT_TRUE(store.add(1, 1, {{7, "b7again"}}));
        });
        std::thread first([&] { EXPECT_TRUE(store.add(1, 0, {{7, "a7"}, {2, "a2"}, {-3, "a-3"}})); });
        EXPECT_TRUE(store.add(2, 0, {{2, "other"}}));
        second.join();
        first.join();
        const StretchCase& c = GetParam();
        EXPECT_EQ(readBack(store, c.table, c.rowids), c.expected);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

constexpr qint64 Lowest = std::numeric_limits<qint64>::min();
constexpr qint64 Highest = std::numeric_limits<qint64>::max();

INSTANTIATE_TEST_SUITE_P(
    Stretches, IndexEntryStoreTest,
    ::testing::Values(
        StretchCase{"every_rowid",
                    1,
                    {Lowest, Highest},
                    {{-3, 0, "a-3"}, {-3, 1, "b-3"}, {2, 0, "a2"}, {7, 0, "a7"}, {7, 1, "b7"}, {7, 1, "b7again"}}},
        StretchCase{"one_rowid", 1, {7, 7}, {{7, 0, "a7"}, {7, 1, "b7"}, {7, 1, "b7again"}}},
        StretchCase{"between_rowids", 1, {3, 6}, {}},
        StretchCase{"another_table", 2, {Lowest, Highest}, {{2, 0, "other"}}}),
    [](const ::testing::TestParamInfo<StretchCase>& info) { return std::string(info.param.name); });

TEST(IndexEntryStoreFileTest, NothingIsMadeUntilAnEntryIsAdded)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    IndexEntryStore store(folder.filePath(QStringLiteral("fendro.fns")));
    EXPECT_TRUE(readBack(store, 1, {Lowest, Highest}).empty());
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

}  // namespace
}  // namespace brivna
