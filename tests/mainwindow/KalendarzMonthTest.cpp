// The calendar's month grid: where each day stands, which cells a month
// shows, stepping between months, and the day figures read from the data file.
#include "core/state/SharedState.h"
#include "mainwindow/CalendarMonth.h"
#include "tests/support/TestDataFile.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace brivna {
namespace {

using test::DataFileTest;
using test::ScopedLocale;

// Weekdays run from 1 for Monday to 7 for Sunday, and cells count from 0. Day 1 stands in cell
// firstWeekday - 1 and the last day length - 1 cells further: October 2023 starts on weekday 7, so
// it fills cells 6 to 36. The cells are written out in each case rather than computed, so they
// check the functions independently.
struct MonthCase {
    int year, month;
    int firstWeekday, length;
    int firstCell, lastCell;  // cells of day 1 and of the last day
};

// Names the case in test listings, instead of a dump of its bytes.
void PrintTo(const MonthCase& c, std::ostream* out) { *out << c.year << '-' << (c.month < 10 ? "0" : "") << c.month; }

class CalendarGridTest : public ::testing::TestWithParam<MonthCase> {};

TEST_P(CalendarGridTest, DaysStandInTheColumnsOfTheirWeekdays)
{
    const MonthCase c = GetParam();
    EXPECT_EQ(FirstWeekdayOfMonth(c.year, c.month), c.firstWeekday);
    EXPECT_EQ(MonthLength(c.year, c.month), c.length);
    EXPECT_EQ(CellOfDay(1, c.firstWeekday), c.firstCell);
    EXPECT_EQ(CellOfDay(c.length, c.firstWeekday), c.lastCell);
    // The loop also visits the cells before day 1 and after the last day, which must stay hidden.
    for (int cell = 0; cell < CalendarCellCount; ++cell) {
        SCOPED_TRACE(cell);
        const bool inMonth = cell >= c.firstCell && cell <= c.lastCell;
        EXPECT_EQ(IsCellShown(cell, c.firstWeekday, c.length), inMonth);
        if (inMonth) {
            // DayOfCell and CellOfDay must undo each other. In February 2024 cell 31 gives day 29
            // and day 29 gives cell 31; 31 % 7 + 1 is 4, a Thursday, as QDate says.
            const int day = DayOfCell(cell, c.firstWeekday);
            EXPECT_EQ(CellOfDay(day, c.firstWeekday), cell);
            // Each day sits in its weekday's column, Monday first.
            EXPECT_EQ(cell % 7 + 1, QDate(c.year, c.month, day).dayOfWeek());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Months, CalendarGridTest,
                         ::testing::Values(MonthCase{2024, 1, 1, 31, 0, 30},   // starts on a Monday
                                           MonthCase{2023, 10, 7, 31, 6, 36},  // Sunday, 31 days: the last cell
                                           MonthCase{2024, 2, 4, 29, 3, 31},   // leap February
                                           MonthCase{2023, 2, 3, 28, 2, 29},   // February starting on a Wednesday
                                           MonthCase{2021, 2, 1, 28, 0, 27},   // four full weeks
                                           MonthCase{2000, 12, 5, 31, 4, 34}),
                         [](const ::testing::TestParamInfo<MonthCase>& info) {
    // GoogleTest accepts only letters, digits and underscores in these names, hence "2023_10"
    // without a dash. Names must also be unique, so a month can be listed only once.
    return std::to_string(info.param.year) + "_" + std::to_string(info.param.month);
});

TEST(CalendarNavigationTest, MonthsStepOverTheYearBoundary)
{
    // Both values are changed in place, so each step starts from the result of the one before.
    int month = 12, year = 2024;
    StepToNextMonth(month, year);
    EXPECT_EQ(month, 1);
    EXPECT_EQ(year, 2025);
    StepToPreviousMonth(month, year);
    EXPECT_EQ(month, 12);
    EXPECT_EQ(year, 2024);
    // Only the month is reset; the year is still 2024, so stepping back must give December 2023.
    month = 1;
    StepToPreviousMonth(month, year);
    EXPECT_EQ(month, 12);
    EXPECT_EQ(year, 2023);
    // The year stays 2023 from the last step, and a step inside the year must not touch it.
    month = 6;
    StepToNextMonth(month, year);
    EXPECT_EQ(month, 7);
    EXPECT_EQ(year, 2023);
}

TEST(CalendarDayTest, FiguresArePlainDecimalsInTheLocale)
{
    // The values show the format: 1500 gets no thousands separator and no decimals, and 12.5 is
    // not padded to two places.
    DayFigures day;
    day.Entries = 2;
    day.Income = 1500;
    day.Expense = 12.5;
    {
        ScopedLocale dot(QLocale(QLocale::English, QLocale::UnitedStates));
        const DayCellTexts cell = DescribeDay(day);
        EXPECT_EQ(cell.Count, QStringLiteral("2"));
        EXPECT_EQ(cell.Income, QStringLiteral("1500"));
        EXPECT_EQ(cell.Expense, QStringLiteral("12.5"));
    }
    // The first locale object is gone by now. The same figures are described again, so the
    // separator must follow the locale in force when DescribeDay runs.
    ScopedLocale comma(QLocale(QLocale::Polish, QLocale::Poland));
    EXPECT_EQ(DescribeDay(day).Expense, QStringLiteral("12,5"));
}

TEST(CalendarDayTest, EmptyFiguresShowNothing)
{
    // Zero amounts and counts give empty texts rather than "0", and no icon.
    const DayCellTexts cell = DescribeDay({});
    EXPECT_TRUE(cell.Count.isEmpty());
    EXPECT_TRUE(cell.Income.isEmpty());
    EXPECT_TRUE(cell.Expense.isEmpty());
    EXPECT_TRUE(cell.Transfers.isEmpty());
    EXPECT_FALSE(cell.IncomeIcon || cell.ExpenseIcon || cell.TransferIcon);
}

TEST(CalendarDayTest, TransfersAreShownByTheirCountEvenAtZero)
{
    DayFigures day;
    // TransferSum keeps its default of zero. The count alone must turn on the icon and the "0"
    // text, unlike incomes and expenses, where a zero sum leaves the cell blank. The day's count
    // adds entries and transfers: 0 + 1 = 1.
    day.Transfers = 1;
    const DayCellTexts cell = DescribeDay(day);
    EXPECT_EQ(cell.Count, QStringLiteral("1"));
    EXPECT_EQ(cell.Transfers, QStringLiteral("0"));
    EXPECT_TRUE(cell.TransferIcon);
}

class CalendarFiguresTest : public DataFileTest {
protected:
    void SetUp() override
    {
        DataFileTest::SetUp();
        // Two accounts are needed because a transfer has two ends; plain entries use the first
        // one.
        account = addAccount(QStringLiteral("Wallet"), 1);
        savings = addAccount(QStringLiteral("Savings"), 4);
    }
    qint64 account = 0;
    qint64 savings = 0;
};

TEST_F(CalendarFiguresTest, SumsPlannedItemsPerDayOfTheMonthOnly)
{
    // March 2025: two expenses and a transfer on the 15th, an income on the 1st and
    // the 31st; neighbours on the last day before and the first day after.
    addEntry("zaplanowane", QDate(2025, 3, 15), 2, 40.10, account);
    // The number after the date decides where an amount is summed: 1 counts as income, 2 as
    // expense. The two expenses make 40.10 + 2.20 = 42.30.
    addEntry("zaplanowane", QDate(2025, 3, 15), 2, 2.20, account);
    addTransfer("zaplanowanewewnetrzne", QDate(2025, 3, 15), 500, account, savings);
    addEntry("zaplanowane", QDate(2025, 3, 1), 1, 1500, account);
    // As doubles, 0.1 + 0.2 gives slightly more than 0.3, so a raw sum could show a long tail of
    // digits in the cell.
    addEntry("zaplanowane", QDate(2025, 3, 31), 1, 0.1, account);
    addEntry("zaplanowane", QDate(2025, 3, 31), 1, 0.2, account);
    addEntry("zaplanowane", QDate(2025, 2, 28), 2, 99, account);
    addEntry("zaplanowane", QDate(2025, 4, 1), 2, 98, account);
    addTransfer("zaplanowanewewnetrzne", QDate(2025, 4, 1), 97, account, savings);
    // Same day and month as the counted transfer, so it catches a query that leaves out the year.
    addTransfer("zaplanowanewewnetrzne", QDate(2024, 3, 15), 96, account, savings);  // a year before
    // Done items are not planned ones.
    addEntry("transakcje", QDate(2025, 3, 15), 2, 1000, account);
    addTransfer("wewnetrzne", QDate(2025, 3, 15), 1000, account, savings);

    // The result is indexed by day number itself, so 1 is the first of the month and 31 must be a
    // valid index.
    const MonthFigures figures = LoadMonthFigures(&db(), 2025, 3);
    EXPECT_EQ(figures[15].Entries, 2);
    EXPECT_DOUBLE_EQ(figures[15].Expense, 42.30);
    EXPECT_DOUBLE_EQ(figures[15].Income, 0);
    EXPECT_EQ(figures[15].Transfers, 1);
    EXPECT_DOUBLE_EQ(figures[15].TransferSum, 500);
    EXPECT_EQ(figures[1].Entries, 1);
    EXPECT_DOUBLE_EQ(figures[1].Income, 1500);
    EXPECT_EQ(figures[31].Entries, 2);
    EXPECT_EQ(DescribeDay(figures[31]).Income, QStringLiteral("0.3"));  // summed to the cent
    // Day 28 is here because of the entry on 28 February: matching by day number alone would bring
    // its 99 into March.
    for (int day : {2, 14, 16, 28, 30}) {
        SCOPED_TRACE(day);
        EXPECT_EQ(figures[day].Entries + figures[day].Transfers, 0);
    }

    const DayCellTexts fifteenth = DescribeDay(figures[15]);
    // Two entries and one transfer make 3, though the figures keep the two counts apart.
    EXPECT_EQ(fifteenth.Count, QStringLiteral("3"));
    EXPECT_EQ(fifteenth.Expense, QStringLiteral("42.3"));
    EXPECT_TRUE(fifteenth.ExpenseIcon);
    EXPECT_EQ(fifteenth.Transfers, QStringLiteral("500"));
    EXPECT_TRUE(fifteenth.TransferIcon);
    EXPECT_TRUE(fifteenth.Income.isEmpty());
    EXPECT_FALSE(fifteenth.IncomeIcon);

    // Loading April shows that the items of 1 April are stored and were left out of March by their
    // date.
    const MonthFigures april = LoadMonthFigures(&db(), 2025, 4);
    EXPECT_EQ(april[1].Entries, 1);
    EXPECT_EQ(april[1].Transfers, 1);
    EXPECT_DOUBLE_EQ(april[1].TransferSum, 97);
}

TEST_F(CalendarFiguresTest, AMissingTableLeavesTheFiguresZero)
{
    addEntry("zaplanowane", QDate(2025, 3, 15), 2, 40, account);
    // Only the table of planned transfers goes. The entries must still be read, so a failure on
    // one table must not discard the figures of the other.
    ASSERT_TRUE(db().execute("DROP TABLE zaplanowanewewnetrzne"));
    const MonthFigures figures = LoadMonthFigures(&db(), 2025, 3);
    EXPECT_EQ(figures[15].Entries, 1);
    EXPECT_EQ(figures[15].Transfers, 0);
    // Without a database the loader must still return figures that can be indexed, all at zero for
    // the day checked.
    const MonthFigures none = LoadMonthFigures(nullptr, 2025, 3);
    EXPECT_EQ(none[15].Entries, 0);
}

}  // namespace
}  // namespace brivna
