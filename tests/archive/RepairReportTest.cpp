// The repair's report written as the summary and as the log by one writer:
// of every part, whatever its shape and length, each item the summary leaves
// out is in the log, the summary says how many it left out, and the log holds
// every item, in the summary's order; each phrase that counts says its count
// in the form the count takes.
#include "archive/RepairReport.h"
#include "tests/support/RepairLog.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace brivna {
namespace {

using Shown = ReportPart::Shown;

// The shape test writes and checks its report in English: 2 is the language whose cases
// countedCaseName labels English.
const DevededuTexts& texts() { return DevededuTextsFor(2); }

// A part of `count` items in `groups` groups (titled where more than one),
// each item of two lines, as a row with its note.
ReportPart partOf(Shown shown, qsizetype count, int groups)
{
    // The heading carries the shape's number and the count, which sets it apart from "Before:" and
    // "After:", so the lines below it can be looked up in both texts.
    ReportPart part{shown, QStringLiteral("Heading %1 x %2:").arg(int(shown)).arg(count), {}};
    // The groups must exist before the items are dealt out, since the next loop indexes into them.
    // `groups` must be at least 1, or the remainder there divides by zero.
    for (int g = 0; g < groups; ++g)
        part.groups.push_back({groups > 1 ? QStringLiteral("table %1").arg(g) : QString(), {}});
    // Items are dealt out in turn, so groups differ in size by one at most and a group's rows are
    // not consecutive: 25 items in 3 groups give 9, 8 and 8, with rows 0, 3, 6 and so on in the
    // first.
    for (qsizetype i = 0; i < count; ++i)
        part.groups[i % groups].items.push_back(
            {{QStringLiteral("    row %1").arg(i), QStringLiteral("      note %1").arg(i)},
             QStringLiteral("name %1").arg(i)});
    return part;
}

// One part to build and check: its shape, its number of items over all groups together, and the
// number of groups those are dealt into.
struct ShapeCase {
    Shown shown;
    qsizetype count;
    int groups;
};

class RepairReportTest : public testing::TestWithParam<ShapeCase> {};

TEST_P(RepairReportTest, WhatTheSummaryLeavesOutTheLogHolds)
{
    const ShapeCase c = GetParam();
    // Kept apart from the report because the expected lines below are worked out from this part,
    // not from what the writer returns.
    const ReportPart part = partOf(c.shown, c.count, c.groups);
    // Between parts the summary shows whole and the log leaves out, and one
    // only the log holds.
    const RepairReport report{{Shown::InSummaryOnly, QStringLiteral("Before:"), {{QString(), {{{"  before"}, {}}}}}},
                              part,
                              {Shown::InLogOnly, QStringLiteral("After:"), {{QString(), {{{"  after"}, {}}}}}}};
    // Starts false, so the last check of the test holds for an uncut part only if the summary
    // leaves it so.
    bool cut = false;
    const QStringList summary = ReportSummary(report, texts(), &cut);
    const QStringList log = ReportLog(report);
    // Both texts in full, printed with a failed check so that the summary can be read against the
    // log.
    const std::string said = (summary.join(u'\n') + "\n----\n" + log.join(u'\n')).toStdString();

    // The log: every item of every group, each group under its title.
    QStringList every;
    // The expected log is written out by hand from the part: a title line only where the group has
    // both a title and items, then the lines of its items in order.
    for (const ReportGroup& group : part.groups) {
        if (!group.title.isEmpty() && !group.items.empty())
            every << QStringLiteral("  %1:").arg(group.title);
        for (const ReportItem& item : group.items)
            every << item.lines;
    }
    // Whole lists are compared, so a line missing, added, repeated or out of order fails.
    EXPECT_EQ(test::LinesBelow(log, part.heading), every) << said;
    // These look for a whole line equal to the text, indent included, not for a piece of a line.
    EXPECT_TRUE(log.contains(QStringLiteral("  after")) && !log.contains(QStringLiteral("  before"))) << said;
    EXPECT_TRUE(summary.contains(QStringLiteral("  before")) && !summary.contains(QStringLiteral("  after"))) << said;

    const QStringList shown = test::LinesBelow(summary, part.heading);
    // Counts the part as a whole, over its groups, which is how the limit applies to the first
    // items. For names it applies to each group by itself.
    const bool longer = c.count > ShownInSummary;
    const QString more = QStringLiteral("... and %1 more, listed in the repair's log");
    switch (c.shown) {
    // Titles take up lines but do not count as items. With a limit of 10, 25 items in 3 groups
    // show the first title, its 9 items, the second title and 1 item, then the line that counts
    // the other 15.
    case Shown::FirstItems: {
        // The first lines of the log's part, then how many items it holds besides.
        const QStringList first = shown.mid(0, shown.size() - (longer ? 1 : 0));
        // This alone would pass on a list that is too short, even an empty one, because the
        // expected lines are cut to its length. The next check settles how many items there must
        // be.
        EXPECT_EQ(first, every.mid(0, first.size())) << said;
        // Each item has exactly one note line and no title contains the word, so counting notes
        // counts items. An item cut off after its row line would leave the count one short.
        EXPECT_EQ(first.filter(QStringLiteral("note")).size(), std::min(c.count, ShownInSummary)) << said;
        if (longer) {
            EXPECT_EQ(shown.back(), QStringLiteral("  ") + more.arg(c.count - ShownInSummary)) << said;
        }
        break;
    }
    case Shown::Names:
        // Stops the test here on a wrong number of lines, since the loop indexes the shown lines
        // by group.
        ASSERT_EQ(shown.size(), c.groups) << said;
        for (int g = 0; g < c.groups; ++g) {
            const std::vector<ReportItem>& items = part.groups[g].items;
            QStringList names;
            for (size_t i = 0; i < items.size() && i < size_t(ShownInSummary); ++i)
                names << items[i].name;
            // A group's names stand on one line without its title. With a limit of 10, 25 items in
            // 2 groups make 13 and 12, so the lines end in 3 more and 2 more.
            QString line = QStringLiteral("  ") + names.join(QStringLiteral(", "));
            // The remainder follows on the same line after a space, not a comma, and counts this
            // group's names only.
            if (qsizetype(items.size()) > ShownInSummary)
                line += u' ' + more.arg(items.size() - ShownInSummary);
            EXPECT_EQ(shown[g], line) << said;
        }
        break;
    // One line a group, with no item shown: 25 items in 3 groups read 9, 8 and 8. A single group
    // has no title, so its line is just the indent, a colon and the number.
    case Shown::Counts:
        ASSERT_EQ(shown.size(), c.groups) << said;
        for (int g = 0; g < c.groups; ++g) {
            EXPECT_EQ(shown[g], QStringLiteral("  %1: %2").arg(part.groups[g].title).arg(part.groups[g].items.size()))
                << said;
        }
        break;
    // Without this, a case of another shape added to the list below would pass with its summary
    // lines unchecked.
    default:
        FAIL() << "a shape this test does not cover";
    }
    // Asked group by group, because the total does not tell: with a limit of 10, 15 names in 2
    // groups make 8 and 7, and nothing is cut.
    const bool namesCut = c.shown == Shown::Names
                          && std::any_of(part.groups.begin(), part.groups.end(),
                                         [](const auto& g) { return qsizetype(g.items.size()) > ShownInSummary; });
    // Counts is expected to leave the flag false, although its summary shows none of the items.
    EXPECT_EQ(cut, (c.shown == Shown::FirstItems && longer) || namesCut) << said;
}

// Gives names such as FirstItems_25_in_3. They must be unique within the suite and made of
// letters, digits and underscores, as GoogleTest requires.
std::string caseName(const testing::TestParamInfo<ShapeCase>& info)
{
    // Indexed by the value of the shape, so the order here must follow the enumerators of
    // ReportPart::Shown.
    const char* shapes[] = {"Whole", "Heading", "FirstItems", "Names", "Counts", "InLogOnly", "InSummaryOnly"};
    return std::string(shapes[int(info.param.shown)]) + "_" + std::to_string(info.param.count) + "_in_"
           + std::to_string(info.param.groups);
}

// The lengths lie at the limit's edges and far from them: 1, 10, 11 and 222, with 25 spread over
// groups to tell a limit on the part from a limit on a group.
INSTANTIATE_TEST_SUITE_P(Shapes, RepairReportTest,
                         testing::Values(ShapeCase{Shown::FirstItems, 1, 1}, ShapeCase{Shown::FirstItems, 10, 1},
                                         ShapeCase{Shown::FirstItems, 11, 1}, ShapeCase{Shown::FirstItems, 222, 1},
                                         ShapeCase{Shown::FirstItems, 25, 3}, ShapeCase{Shown::Names, 10, 1},
                                         ShapeCase{Shown::Names, 222, 1}, ShapeCase{Shown::Names, 25, 2},
                                         ShapeCase{Shown::Counts, 222, 1}, ShapeCase{Shown::Counts, 25, 3}),
                         caseName);

// Each phrase of the summary and the log that counts takes the form of its
// count, in both languages: one, a few (Polish 2 to 4, 22 to 24, not 12 to
// 14) and many; a phrase whose count is 0 says it as many, or is left out.
struct CountedCase {
    int language;
    qint64 count;
    std::vector<const char*> said;  // each in the summary or the log, a line's end marked by "\n"
};

class CountedPhrasesTest : public testing::TestWithParam<CountedCase> {};

// A single count drives the whole case: the outcome is filled so that the phrases under test say
// n, or n + 1 for the entries after the repair, and the expected pieces are then looked for in the
// joined text.
TEST_P(CountedPhrasesTest, EachTakesTheFormOfItsCount)
{
    const CountedCase c = GetParam();
    const DevededuTexts& texts = DevededuTextsFor(c.language);
    const qint64 n = c.count;
    RepairOutcome outcome;
    TableRecovery entries;
    entries.table = QStringLiteral("transakcje");
    // Held at 100 whatever the count, so that only the phrases after it on the line change.
    entries.saved = 100;
    entries.whole = true;
    entries.lost = 0;
    // The three lists start at 1000, 2000 and 3000, so no id is in two of them while n stays below
    // 1000. For 0 they are empty, and the line must end right after the saved count.
    for (qint64 i = 0; i < n; ++i) {
        entries.rebuilt.push_back(1000 + i);
        entries.undecided.push_back(2000 + i);
        entries.found.push_back({3000 + i, {QStringLiteral("found")}});
    }
    // The list takes a copy, so the entries must be filled in before this.
    outcome.recovered.push_back(entries);
    // The two totals differ by one whatever n is, so the group truly differs even when n is 0.
    outcome.groupsDiffer.push_back(
        {QStringLiteral("sumymiesiecznekontrahentow"), {0}, QStringLiteral("2024-03"), {n, 0, 0}, {n + 1, 0, 0}});
    outcome.usersObjectsNotKept.push_back({QStringLiteral("table"), QStringLiteral("notes"), n});
    // The full text is the kept one with n characters more, so exactly n are cut off. For 0 the
    // two are equal, and the phrase is still expected, saying 0 characters.
    outcome.rules.textsCut.push_back({QStringLiteral("transakcje"), 7, QStringLiteral("opis"),
                                      QStringLiteral("ab") + QString(n, u'x'), QStringLiteral("ab")});
    RepairReport report = BuildRepairReport(outcome, nullptr, {}, texts);
    // Goes over the limit by n, which makes the closing line say n more. For 0 the part just fits,
    // so those cases expect no such line.
    report.push_back(partOf(Shown::FirstItems, ShownInSummary + n, 1));
    bool cut = false;
    // The journal's lines go at the head of the report as the repair writes them.
    const QString said =
        QStringList{ForCount(texts.journalPutBack, n).arg(n), ForCount(texts.journalPagesUnproven, n).arg(n),
                    ReportSummary(report, texts, &cut).join(u'\n'), ReportLog(report).join(u'\n')}
            .join(u'\n')
        + u'\n';
    // The pieces are matched anywhere in the text, which ends in a line break of its own, so a
    // piece that closes with one can match the last line too.
    for (const char* words : c.said)
        EXPECT_TRUE(said.contains(QString::fromUtf8(words))) << words << "\n----\n" << said.toStdString();
}

std::string countedCaseName(const testing::TestParamInfo<CountedCase>& info)
{
    return std::string(info.param.language == 1 ? "Polish_" : "English_") + std::to_string(info.param.count);
}

// Polish 2, 12 and 22 end in the same digit, yet 12 takes the form of many. The form also depends
// on the sentence: for 2, the pages put back are "strony" but those that could not be read are
// "stron", so one phrase's forms cannot serve another.
INSTANTIATE_TEST_SUITE_P(
    Counts, CountedPhrasesTest,
    testing::Values(
        CountedCase{
            2,
            0,
            {"  entries: 100 saved\n", ": 0 entries kept, 1 after the repair", "notes: 0 rows\n",
             "the 0 characters from it on not kept", "damaged: the 0 pages it proves were put back as they were",
             "0 pages the journal counts could not be read: the rows on them may"}},
        CountedCase{2,
                    1,
                    {"  entries: 100 saved (1 of them rebuilt from the indexes), 1 of them perhaps deleted before the "
                     "damage, 1 found in damaged bytes not kept\n",
                     ": 1 entry kept, 2 after the repair", "notes: 1 row\n", "the 1 character from it on not kept",
                     "damaged: the 1 page it proves was put back as it was before",
                     "1 page the journal counts could not be read: the rows on it may",
                     "  ... and 1 more, listed in the repair's log\n"}},
        CountedCase{2,
                    2,
                    {"  entries: 100 saved (2 of them rebuilt from the indexes), 2 of them perhaps deleted before the "
                     "damage, 2 found in damaged bytes not kept\n",
                     ": 2 entries kept, 3 after the repair", "notes: 2 rows\n", "the 2 characters from it on not kept",
                     "damaged: the 2 pages it proves were put back as they were",
                     "2 pages the journal counts could not be read: the rows on them may",
                     "  ... and 2 more, listed in the repair's log\n"}},
        CountedCase{
            2,
            22,
            {": 22 entries kept, 23 after the repair", "notes: 22 rows\n", "the 22 characters from it on not kept",
             "damaged: the 22 pages it proves were put back", "22 pages the journal counts could not be read"}},
        CountedCase{1,
                    0,
                    {"  transakcje: zapisano 100\n", ": zapisano 0 transakcji, po naprawie 1", "notes: 0 wierszy\n",
                     "uszkodzony: 0 stron, które potwierdza, przywrócono",
                     "0 stron, które dziennik liczy, nie dało się odczytać: zapisy na nich"}},
        CountedCase{1,
                    1,
                    {"  transakcje: zapisano 100 (w tym 1 odbudowany z indeksów), w tym 1 być może usunięty przed "
                     "uszkodzeniem, a 1 znalezionego w uszkodzonych bajtach nie zachowano\n",
                     ": zapisano 1 transakcję, po naprawie 2", "notes: 1 wiersz\n",
                     "uszkodzony: 1 stronę, którą potwierdza, przywrócono",
                     "1 strony, którą dziennik liczy, nie dało się odczytać: zapisy na niej",
                     "  ... i jeszcze 1 pozycja, wymieniona w dzienniku naprawy\n"}},
        CountedCase{1,
                    2,
                    {"  transakcje: zapisano 100 (w tym 2 odbudowane z indeksów), w tym 2 być może usunięte przed "
                     "uszkodzeniem, a 2 znalezionych w uszkodzonych bajtach nie zachowano\n",
                     ": zapisano 2 transakcje, po naprawie 3", "notes: 2 wiersze\n",
                     "uszkodzony: 2 strony, które potwierdza, przywrócono",
                     "2 stron, które dziennik liczy, nie dało się odczytać: zapisy na nich",
                     "  ... i jeszcze 2 pozycje, wymienione w dzienniku naprawy\n"}},
        CountedCase{
            1,
            5,
            {"(w tym 5 odbudowanych z indeksów), w tym 5 być może usuniętych przed uszkodzeniem, a 5 "
             "znalezionych",
             ": zapisano 5 transakcji, po naprawie 6", "notes: 5 wierszy\n", "uszkodzony: 5 stron, które potwierdza",
             "  ... i jeszcze 5 pozycji, wymienionych w dzienniku naprawy\n"}},
        CountedCase{1,
                    12,
                    {"(w tym 12 odbudowanych z indeksów), w tym 12 być może usuniętych",
                     ": zapisano 12 transakcji, po naprawie 13", "notes: 12 wierszy\n",
                     "uszkodzony: 12 stron, które potwierdza", "  ... i jeszcze 12 pozycji, wymienionych"}},
        CountedCase{1,
                    22,
                    {"(w tym 22 odbudowane z indeksów), w tym 22 być może usunięte",
                     ": zapisano 22 transakcje, po naprawie 23", "notes: 22 wiersze\n",
                     "uszkodzony: 22 strony, które potwierdza", "  ... i jeszcze 22 pozycje, wymienione"}}),
    countedCaseName);

}  // namespace
}  // namespace brivna
