/*
 * Does the date arithmetic of the month grid and turns planned items into what its cells show.
 * LoadMonthFigures sorts the queried rows into an array indexed by day, and DescribeDay turns one
 * element of it into texts and icon flags. The functions share no state.
 */
#include "mainwindow/CalendarMonth.h"

#include "core/data/Database.h"
#include "mainwindow/MainQueries.h"
#include "mainwindow/MainTexts.h"

namespace brivna {

int FirstWeekdayOfMonth(int year, int month) { return QDate(year, month, 1).dayOfWeek(); }

int MonthLength(int year, int month) { return QDate(year, month, 1).daysInMonth(); }

void StepToNextMonth(int& month, int& year)
{
    // Stepping on from 12/2024 makes month 13, which becomes 1/2025.
    if (++month == 13) {
        month = 1;
        ++year;
    }
}

void StepToPreviousMonth(int& month, int& year)
{
    if (--month == 0) {
        month = 12;
        --year;
    }
}

MonthFigures LoadMonthFigures(Database* db, int year, int month)
{
    MonthFigures figures{};
    if (!db)
        return figures;
    const QDate first(year, month, 1);
    for (const PlannedDayRow& row : QueryPlannedDays(*db, first, QDate(year, month, first.daysInMonth()))) {
        // A row without a readable day counts nowhere.
        if (row.day < 1 || row.day > 31)
            continue;
        DayFigures& day = figures[row.day];
        // Each row fills only one half of its day, so a row of entries and a row of transfers for
        // the same day add up to full figures. Values are assigned, so a second row of the same
        // kind would replace the first.
        if (row.entries > 0) {
            day.Entries = row.entries;
            day.Income = row.income;
            day.Expense = row.expense;
        } else {
            day.Transfers = row.transfers;
            day.TransferSum = row.transferSum;
        }
    }
    return figures;
}

DayCellTexts DescribeDay(const DayFigures& day)
{
    DayCellTexts cell;
    const qint64 count = day.Entries + day.Transfers;
    if (count != 0)
        cell.Count = QString::number(count);
    // A sum of 0 leaves its text empty and its icon off, though the entries behind it still show
    // in Count.
    if (day.Income != 0) {
        cell.Income = PlainNumberText(day.Income);
        cell.IncomeIcon = true;
    }
    if (day.Expense != 0) {
        cell.Expense = PlainNumberText(day.Expense);
        cell.ExpenseIcon = true;
    }
    // Transfers are told by their count: a day of transfers of 0 still shows them.
    if (day.Transfers != 0) {
        cell.Transfers = PlainNumberText(day.TransferSum);
        cell.TransferIcon = true;
    }
    return cell;
}

}  // namespace brivna
