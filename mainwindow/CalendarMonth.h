#pragma once
// The month grid of the calendar of planned items, apart from its window so
// that tests and benchmarks drive it directly.
//
// A month is drawn on 37 day cells in rows of seven, Monday first: cell i
// stands in column i mod 7 and row i div 7. Day 1 stands in the column of its
// weekday in the first row, so a 31-day month that starts on a Sunday ends in
// cell 36.

#include <QDate>
#include <QString>

#include <array>

namespace brivna {

class Database;

inline constexpr int CalendarCellCount = 37;

// Weekday of the month's first day: 1 Monday ... 7 Sunday.
int FirstWeekdayOfMonth(int year, int month);
int MonthLength(int year, int month);

// The cell of a day and the day of a cell, for a month whose first day falls
// on firstWeekday.
constexpr int CellOfDay(int day, int firstWeekday) { return day + firstWeekday - 2; }
constexpr int DayOfCell(int cell, int firstWeekday) { return cell - firstWeekday + 2; }
// True for the cells that hold a day of the month.
constexpr bool IsCellShown(int cell, int firstWeekday, int monthLength)
{
    return cell >= firstWeekday - 1 && cell <= monthLength + firstWeekday - 2;
}

// Steps a month (1..12) and its year one month forward or back.
void StepToNextMonth(int& month, int& year);
void StepToPreviousMonth(int& month, int& year);

// The planned items of one day.
struct DayFigures {
    qint64 Entries = 0;      // planned incomes and expenses
    double Income = 0;       // sum of their incomes
    double Expense = 0;      // sum of their expenses
    qint64 Transfers = 0;    // planned transfers
    double TransferSum = 0;  // sum of their amounts
};

// Indexed by the day of the month (index 0 unused).
using MonthFigures = std::array<DayFigures, 32>;

// The planned items of a month per day, sums rounded to the cent. A query that
// cannot run leaves its figures 0.
MonthFigures LoadMonthFigures(Database* db, int year, int month);

// What one cell shows of its day's figures: empty texts where there is nothing.
// Figures are written as plain decimals (1500, 12.5), not as amounts.
struct DayCellTexts {
    QString Count;
    QString Income;
    QString Expense;
    QString Transfers;
    bool IncomeIcon = false;
    bool ExpenseIcon = false;
    bool TransferIcon = false;
};
DayCellTexts DescribeDay(const DayFigures& day);

}  // namespace brivna
