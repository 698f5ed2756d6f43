/*
 * Checks how BuildPeriodFilter turns a kind of period into a first day, a last day and captions.
 * The dates it works from are in the shared HandOver.Period, so each test sets them before the
 * call. The fixture fills the data file with one entry a day, and selected() runs the resulting
 * range as a query, so ranges are judged by the rows they pick as well as by their bounds. The
 * remaining tests cover the period button's tooltip, month names and week numbers.
 */
#include "core/data/Formats.h"
#include "core/state/PeriodFilter.h"
#include "core/state/SharedState.h"
#include "core/ui/PeriodButtons.h"
#include "tests/support/TestDataFile.h"

#include <QPushButton>

#include <gtest/gtest.h>

using namespace brivna;
using brivna::test::DataFileTest;
using brivna::test::ScopedLocale;

class PeriodFilterTest : public DataFileTest {
protected:
    void SetUp() override
    {
        DataFileTest::SetUp();
        // The captions expected below are written in this date format, as in 01/Jan/2009.
        Env.pubFormatDaty_ddlmmmlyyyy = QStringLiteral("dd/mmm/yyyy");
        const qint64 account = addAccount(QStringLiteral("Cash"), 1);
        // One entry a day from 20 December 2008 to 10 January 2010.
        Transaction t(db());
        // The entries reach past both ends of 2009, so a year or a week that ran over its bounds
        // would pick up extra rows.
        for (QDate d(2008, 12, 20); d <= QDate(2010, 1, 10); d = d.addDays(1))
            addEntry("transakcje", d, 2, 1.0, account);
        // One commit covers all 387 entries: 12 in 2008, 365 in 2009 and 10 in 2010.
        t.commit();
    }
    // The first and last day of the entries that the period's range selects.
    std::pair<QDate, QDate> selected(const PeriodFilterRecord& period)
    {
        // The constant condition gives the range something to be appended to, even when both dates
        // are null and nothing limits the rows.
        SqlCondition q = SqlCondition("SELECT MIN(data), MAX(data), COUNT(*) FROM transakcje WHERE 1=1")
                         + DateRangeCondition(QStringLiteral("data"), period.First, period.Last);
        Recordset rs = db().query(q);
        // MIN and MAX of no rows are NULL, which parses to an invalid date; that is how an empty
        // selection shows.
        return {QDate::fromString(rs.text(QStringLiteral("MIN(data)")), Qt::ISODate),
                QDate::fromString(rs.value(1).toString(), Qt::ISODate)};
    }
    ScopedLocale locale{QLocale(QLocale::English, QLocale::UnitedKingdom)};
};

TEST_F(PeriodFilterTest, RangesSelectThePeriod)
{
    // Weeks run from Monday to Sunday but never cross a year. 30 December 2008 is a Tuesday whose
    // week would end on 4 January, so it is cut to 29 to 31 December, and 1 January 2009 gets the
    // rest.
    struct Case {
        PeriodKinds kind;
        QDate working, first, last;
    } cases[] = {
        {PeriodKinds::Day, {2009, 5, 14}, {2009, 5, 14}, {2009, 5, 14}},
        {PeriodKinds::Week, {2009, 1, 1}, {2009, 1, 1}, {2009, 1, 4}},        // week 1 cut at 1 January
        {PeriodKinds::Week, {2008, 12, 30}, {2008, 12, 29}, {2008, 12, 31}},  // last week cut at 31 December
        {PeriodKinds::Week, {2009, 1, 5}, {2009, 1, 5}, {2009, 1, 11}},
        {PeriodKinds::Week, {2009, 6, 7}, {2009, 6, 1}, {2009, 6, 7}},  // Sunday belongs to Monday's week
        {PeriodKinds::Month, {2009, 2, 15}, {2009, 2, 1}, {2009, 2, 28}},
        {PeriodKinds::Month, {2009, 12, 31}, {2009, 12, 1}, {2009, 12, 31}},
        {PeriodKinds::Quarter, {2009, 4, 1}, {2009, 4, 1}, {2009, 6, 30}},
        {PeriodKinds::Quarter, {2009, 12, 1}, {2009, 10, 1}, {2009, 12, 31}},
        {PeriodKinds::Year, {2009, 7, 1}, {2009, 1, 1}, {2009, 12, 31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        SCOPED_TRACE(c.working.toString(Qt::ISODate).toStdString());
        HandOver.Period.WorkingDate = c.working;
        const PeriodFilterRecord f = BuildPeriodFilter(c.kind);
        // The fixture has an entry on each expected bound, so the rows and the filter's own dates
        // must give the same pair.
        EXPECT_EQ(selected(f), std::make_pair(c.first, c.last));
        EXPECT_EQ(std::make_pair(f.First, f.Last), std::make_pair(c.first, c.last));
    }
}

TEST_F(PeriodFilterTest, AllTimeAndRanges)
{
    PeriodFilterRecord all = BuildPeriodFilter(PeriodKinds::All);
    EXPECT_EQ(selected(all), std::make_pair(QDate(2008, 12, 20), QDate(2010, 1, 10)));
    EXPECT_TRUE(all.First.isNull() && all.Last.isNull());

    HandOver.Period.DateRangeFrom = QDate(2009, 3, 3);
    HandOver.Period.DateRangeTo = QDate(2009, 3, 9);
    EXPECT_EQ(selected(BuildPeriodFilter(PeriodKinds::Range)),
              std::make_pair(HandOver.Period.DateRangeFrom, HandOver.Period.DateRangeTo));
    std::swap(HandOver.Period.DateRangeFrom, HandOver.Period.DateRangeTo);  // from after to selects nothing
    EXPECT_FALSE(selected(BuildPeriodFilter(PeriodKinds::Range)).first.isValid());

    // An unknown kind leaves the record empty. Its null dates are the same as those of All, so
    // only the empty texts tell the two apart.
    const PeriodFilterRecord none = BuildPeriodFilter(PeriodKinds(7));
    EXPECT_TRUE(none.First.isNull() && none.Last.isNull() && none.Text.isEmpty() && none.WhenText.isEmpty());
}

TEST_F(PeriodFilterTest, CaptionsNameThePeriod)
{
    HandOver.Period.WorkingDate = QDate(2009, 1, 1);
    HandOver.Period.DateRangeFrom = QDate(2009, 3, 3);
    HandOver.Period.DateRangeTo = QDate(2009, 3, 9);
    // The blanks are part of the expected texts: one at the end for all time, two after the colon
    // for a named period. For a range WhenText gives only the first day, while Text gives both.
    const std::tuple<PeriodKinds, const char*, const char*> cases[] = {
        {PeriodKinds::All, "Opening balance ", "Period: all time"},
        {PeriodKinds::Day, "Opening balance (day 01/Jan/2009)", "Period:  (day 01/Jan/2009)"},
        {PeriodKinds::Week, "Opening balance (week 1)", "Period:  (week 1)"},
        {PeriodKinds::Month, "Opening balance (month January)", "Period:  (month January)"},
        {PeriodKinds::Quarter, "Opening balance (quarter 1)", "Period:  (quarter 1)"},
        {PeriodKinds::Year, "Opening balance (year 2009)", "Period:  (year 2009)"},
        {PeriodKinds::Range, "Opening balance from 03/Mar/2009", "Period: from 03/Mar/2009 to 09/Mar/2009"},
    };
    for (const auto& [kind, when, text] : cases) {
        const PeriodFilterRecord f = BuildPeriodFilter(kind);
        EXPECT_EQ(f.WhenText.toStdString(), when);
        EXPECT_EQ(f.Text.toStdString(), text);
    }
    QPushButton button;
    ShowPeriodCaption(&button, PeriodKinds::Week);
    EXPECT_EQ(button.toolTip(), QStringLiteral("Period: week (1)"));
    ShowPeriodCaption(&button, PeriodKinds::Range);
    EXPECT_EQ(button.toolTip(), QStringLiteral("Period: date range from 03/Mar/2009 to 09/Mar/2009"));
    ShowPeriodCaption(&button, PeriodKinds(7));
    // An unknown kind leaves the button as it was, so the range's tooltip is still there.
    EXPECT_EQ(button.toolTip(), QStringLiteral("Period: date range from 03/Mar/2009 to 09/Mar/2009"));
}

TEST_F(PeriodFilterTest, MonthNamesIncludeMay)
{
    EXPECT_EQ(GetMonthName(QStringLiteral("5")), QStringLiteral("May"));
    // A text may be a month number or a whole ISO date; an integer works as well.
    EXPECT_EQ(GetMonthName(QStringLiteral("2009-05-14")), QStringLiteral("May"));
    EXPECT_EQ(GetMonthName(12), QStringLiteral("December"));
    // Months outside 1 to 12 give an empty name, at both ends.
    EXPECT_EQ(GetMonthName(QStringLiteral("13")), QString());
    EXPECT_EQ(GetMonthName(0), QString());
    Env.EditionLanguage = 1;
    EXPECT_EQ(GetMonthName(5), QStringLiteral("Maj"));
}

TEST(WeekOfYear, MondayWeeksCountedFromFirstJanuary)
{
    // Week 1 runs from 1 January to the first Sunday, however short: in 2009 from Thursday the 1st
    // to the 4th, so Monday the 5th opens week 2.
    EXPECT_EQ(WeekOfYear(QDate(2009, 1, 1)), 1);
    EXPECT_EQ(WeekOfYear(QDate(2009, 1, 4)), 1);
    EXPECT_EQ(WeekOfYear(QDate(2009, 1, 5)), 2);
    // This is not ISO numbering, which would put this Monday in week 1 of 2009. In 2008 week 2
    // starts on 7 January, and 29 December is 51 weeks later, hence 53.
    EXPECT_EQ(WeekOfYear(QDate(2008, 12, 29)), 53);
    EXPECT_EQ(WeekOfYear(QDate(2007, 1, 1)), 1);  // a Monday
    EXPECT_EQ(WeekOfYear(QDate(2007, 1, 8)), 2);
}
