// The compact set of rowids the repair's closing account holds a table's
// rows in, held against a plain set of the same rowids: dense runs, runs
// that turn a block from a list into bits, lone rowids far apart, negative
// ones and both ends of the 64-bit range.
#include "archive/RowidSet.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <vector>

namespace brivna {
namespace {

constexpr qint64 Lowest = std::numeric_limits<qint64>::min();
constexpr qint64 Highest = std::numeric_limits<qint64>::max();

struct RowidCase {
    const char* name;
    std::vector<qint64> rowids;  // ascending
};

std::vector<qint64> run(qint64 first, qint64 count, qint64 step = 1)
{
    std::vector<qint64> rowids;
    for (qint64 i = 0; i < count; ++i)
        rowids.push_back(first + i * step);
    return rowids;
}

std::vector<qint64> joined(std::initializer_list<std::vector<qint64>> parts)
{
    std::vector<qint64> rowids;
    for (const std::vector<qint64>& part : parts)
        rowids.insert(rowids.end(), part.begin(), part.end());
    return rowids;
}

std::vector<RowidCase> Cases()
{
    return {
        {"empty", {}},
        {"a table's ids from 1", run(1, 200000)},
        {"ids with gaps, every third missing", run(1, 90000, 3)},
        // 4096 low bits are listed; one more turns the block into bits.
        {"a block listed to the full", run(0, 4096, 16)},
        {"a block one past its list", run(0, 4097, 16)},
        {"lone ids far apart", run(-5 * 65536, 40, 65536 + 7)},
        {"negative ids and zero", joined({run(-70000, 100), run(-1, 3)})},
        {"both ends of the range", {Lowest, Lowest + 1, -1, 0, 1, Highest - 1, Highest}},
        {"a dense run, a gap, and one far beyond", joined({run(10, 70000), {1LL << 40}})},
    };
}

// A set of the rowids, each appended in turn.
RowidSet appended(const std::vector<qint64>& rowids)
{
    RowidSet set;
    for (const qint64 rowid : rowids)
        EXPECT_TRUE(set.append(rowid)) << rowid;
    return set;
}

TEST(RowidSetTest, HoldsExactlyTheRowidsAppended)
{
    for (const RowidCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        RowidSet set = appended(c.rowids);
        const std::set<qint64> expected(c.rowids.begin(), c.rowids.end());
        EXPECT_EQ(set.size(), qint64(expected.size()));
        EXPECT_EQ(set.empty(), expected.empty());
        if (!expected.empty()) {
            EXPECT_EQ(set.lowest(), *expected.begin());
            EXPECT_EQ(set.highest(), *expected.rbegin());
        }
        // Each rowid held, and its neighbours held only where appended.
        for (const qint64 rowid : c.rowids) {
            EXPECT_TRUE(set.contains(rowid)) << rowid;
            if (rowid > Lowest) {
                EXPECT_EQ(set.contains(rowid - 1), expected.count(rowid - 1) > 0) << rowid - 1;
            }
            if (rowid < Highest) {
                EXPECT_EQ(set.contains(rowid + 1), expected.count(rowid + 1) > 0) << rowid + 1;
            }
        }
        for (const qint64 rowid :
             {Lowest, qint64(-65536), qint64(-1), qint64(0), qint64(65535), qint64(65536), qint64(1) << 40, Highest})
            EXPECT_EQ(set.contains(rowid), expected.count(rowid) > 0) << rowid;
    }
}

// Every other rowid held marked, some twice, and rowids not held: each
// rowid held is marked once, none other, and the marks clear.
TEST(RowidSetTest, MarksEachRowidHeldOnce)
{
    for (const RowidCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        RowidSet set = appended(c.rowids);
        const std::set<qint64> expected(c.rowids.begin(), c.rowids.end());
        qint64 marked = 0;
        for (size_t i = 0; i < c.rowids.size(); i += 2) {
            const qint64 rowid = c.rowids[i];
            EXPECT_TRUE(set.mark(rowid)) << rowid;
            EXPECT_FALSE(set.mark(rowid)) << rowid;
            ++marked;
            if (rowid < Highest && !expected.count(rowid + 1)) {
                EXPECT_FALSE(set.mark(rowid + 1)) << rowid + 1;
            }
        }
        EXPECT_EQ(set.marked(), marked);
        for (size_t i = 1; i < c.rowids.size(); i += 2)
            EXPECT_TRUE(set.mark(c.rowids[i])) << c.rowids[i];
        EXPECT_EQ(set.marked(), set.size());
        set.clearMarks();
        EXPECT_EQ(set.marked(), 0);
        if (!c.rowids.empty()) {
            EXPECT_TRUE(set.mark(c.rowids.back()));
        }
    }
}

TEST(RowidSetTest, RefusesARowidNotAboveThoseHeld)
{
    RowidSet set;
    ASSERT_TRUE(set.append(70000));
    EXPECT_FALSE(set.append(70000));
    EXPECT_FALSE(set.append(5));
    EXPECT_EQ(set.size(), 1);
    EXPECT_FALSE(set.contains(5));
    EXPECT_TRUE(set.append(70001));
    EXPECT_EQ(set.highest(), 70001);
}

}  // namespace
}  // namespace brivna
