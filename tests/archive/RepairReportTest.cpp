// The repair's report written as the summary and as the log by one writer:
// of every part, whatever its shape and length, each item the summary leaves
// out is in the log, the summary says how many it left out, and the log holds
// every item, in the summary's order.
#include "archive/RepairReport.h"
#include "tests/support/RepairLog.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace brivna {
namespace {

using Shown = ReportPart::Shown;

const DevededuTexts& texts() { return DevededuTextsFor(2); }

// A part of `count` items in `groups` groups (titled where more than one),
// each item of two lines, as a row with its note.
ReportPart partOf(Shown shown, qsizetype count, int groups)
{
    ReportPart part{shown, QStringLiteral("Heading %1 x %2:").arg(int(shown)).arg(count), {}};
    for (int g = 0; g < groups; ++g)
        part.groups.push_back({groups > 1 ? QStringLiteral("table %1").arg(g) : QString(), {}});
    for (qsizetype i = 0; i < count; ++i)
        part.groups[i % groups].items.push_back(
            {{QStringLiteral("    row %1").arg(i), QStringLiteral("      note %1").arg(i)},
             QStringLiteral("name %1").arg(i)});
    return part;
}

struct ShapeCase {
    Shown shown;
    qsizetype count;
    int groups;
};

class RepairReportTest : public testing::TestWithParam<ShapeCase> {};

TEST_P(RepairReportTest, WhatTheSummaryLeavesOutTheLogHolds)
{
    const ShapeCase c = GetParam();
    const ReportPart part = partOf(c.shown, c.count, c.groups);
    // Between parts the summary shows whole and the log leaves out, and one
    // only the log holds.
    const RepairReport report{{Shown::InSummaryOnly, QStringLiteral("Before:"), {{QString(), {{{"  before"}, {}}}}}},
                              part,
                              {Shown::InLogOnly, QStringLiteral("After:"), {{QString(), {{{"  after"}, {}}}}}}};
    bool cut = false;
    const QStringList summary = ReportSummary(report, texts(), &cut);
    const QStringList log = ReportLog(report);
    const std::string said = (summary.join(u'\n') + "\n----\n" + log.join(u'\n')).toStdString();

    // The log: every item of every group, each group under its title.
    QStringList every;
    for (const ReportGroup& group : part.groups) {
        if (!group.title.isEmpty() && !group.items.empty())
            every << QStringLiteral("  %1:").arg(group.title);
        for (const ReportItem& item : group.items)
            every << item.lines;
    }
    EXPECT_EQ(test::LinesBelow(log, part.heading), every) << said;
    EXPECT_TRUE(log.contains(QStringLiteral("  after")) && !log.contains(QStringLiteral("  before"))) << said;
    EXPECT_TRUE(summary.contains(QStringLiteral("  before")) && !summary.contains(QStringLiteral("  after"))) << said;

    const QStringList shown = test::LinesBelow(summary, part.heading);
    const bool longer = c.count > ShownInSummary;
    const QString more = QStringLiteral("... and %1 more, listed in the repair's log");
    switch (c.shown) {
    case Shown::FirstItems: {
        // The first lines of the log's part, then how many items it holds besides.
        const QStringList first = shown.mid(0, shown.size() - (longer ? 1 : 0));
        EXPECT_EQ(first, every.mid(0, first.size())) << said;
        EXPECT_EQ(first.filter(QStringLiteral("note")).size(), std::min(c.count, ShownInSummary)) << said;
        if (longer) {
            EXPECT_EQ(shown.back(), QStringLiteral("  ") + more.arg(c.count - ShownInSummary)) << said;
        }
        break;
    }
    case Shown::Names:
        ASSERT_EQ(shown.size(), c.groups) << said;
        for (int g = 0; g < c.groups; ++g) {
            const std::vector<ReportItem>& items = part.groups[g].items;
            QStringList names;
            for (size_t i = 0; i < items.size() && i < size_t(ShownInSummary); ++i)
                names << items[i].name;
            QString line = QStringLiteral("  ") + names.join(QStringLiteral(", "));
            if (qsizetype(items.size()) > ShownInSummary)
                line += u' ' + more.arg(items.size() - ShownInSummary);
            EXPECT_EQ(shown[g], line) << said;
        }
        break;
    case Shown::Counts:
        ASSERT_EQ(shown.size(), c.groups) << said;
        for (int g = 0; g < c.groups; ++g) {
            EXPECT_EQ(shown[g], QStringLiteral("  %1: %2").arg(part.groups[g].title).arg(part.groups[g].items.size()))
                << said;
        }
        break;
    default:
        FAIL() << "a shape this test does not cover";
    }
    const bool namesCut = c.shown == Shown::Names
                          && std::any_of(part.groups.begin(), part.groups.end(),
                                         [](const auto& g) { return qsizetype(g.items.size()) > ShownInSummary; });
    EXPECT_EQ(cut, (c.shown == Shown::FirstItems && longer) || namesCut) << said;
}

std::string caseName(const testing::TestParamInfo<ShapeCase>& info)
{
    const char* shapes[] = {"Whole", "Heading", "FirstItems", "Names", "Counts", "InLogOnly", "InSummaryOnly"};
    return std::string(shapes[int(info.param.shown)]) + "_" + std::to_string(info.param.count) + "_in_"
           + std::to_string(info.param.groups);
}

INSTANTIATE_TEST_SUITE_P(Shapes, RepairReportTest,
                         testing::Values(ShapeCase{Shown::FirstItems, 1, 1}, ShapeCase{Shown::FirstItems, 10, 1},
                                         ShapeCase{Shown::FirstItems, 11, 1}, ShapeCase{Shown::FirstItems, 222, 1},
                                         ShapeCase{Shown::FirstItems, 25, 3}, ShapeCase{Shown::Names, 10, 1},
                                         ShapeCase{Shown::Names, 222, 1}, ShapeCase{Shown::Names, 25, 2},
                                         ShapeCase{Shown::Counts, 222, 1}, ShapeCase{Shown::Counts, 25, 3}),
                         caseName);

}  // namespace
}  // namespace brivna
