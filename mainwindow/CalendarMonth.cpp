#include "mainwindow/CalendarMonth.h"

#include "core/data/Database.h"
#include "core/data/Formats.h"
#include "mainwindow/MainQueries.h"

namespace brivna {

int FirstWeekdayOfMonth(int year, int month) { return QDate(year, month, 1).dayOfWeek(); }

int MonthLength(int year, int month) { return QDate(year, month, 1).daysInMonth(); }

void StepToNextMonth(int& month, int& year)
{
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

namespace {

// The day of the month of a row's date, or 0 when it is not one.
int RowDay(const Recordset& rs)
{
    const int day = rs.value(QStringLiteral("dzien")).toInt();
    return day >= 1 && day <= 31 ? day : 0;
}

}  // namespace

MonthFigures LoadMonthFigures(Database* db, int year, int month)
{
    MonthFigures figures{};
    if (!db)
        return figures;
    const QDate first(year, month, 1);
    const QDate last(year, month, first.daysInMonth());

    Recordset entries = db->query({"SELECT CAST(substr(data, 9, 2) AS INTEGER) AS dzien, COUNT(id) AS ile, "
                                   "SUM(przychod) AS sumprzychod, SUM(wydatek) AS sumwydatek "
                                   "FROM zaplanowane WHERE data >= ? AND data <= ? GROUP BY dzien",
                                   {first, last}});
    for (; !entries.isEof(); entries.moveNext()) {
        DayFigures& day = figures[RowDay(entries)];
        day.Entries = entries.value(QStringLiteral("ile")).toLongLong();
        day.Income = GetFieldNumber(entries, QStringLiteral("sumprzychod"));
        day.Expense = GetFieldNumber(entries, QStringLiteral("sumwydatek"));
    }

    Recordset transfers = db->query({"SELECT CAST(substr(data, 9, 2) AS INTEGER) AS dzien, COUNT(id) AS ile, "
                                     "SUM(kwota) AS sumkwota "
                                     "FROM zaplanowanewewnetrzne WHERE data >= ? AND data <= ? GROUP BY dzien",
                                     {first, last}});
    for (; !transfers.isEof(); transfers.moveNext()) {
        DayFigures& day = figures[RowDay(transfers)];
        day.Transfers = transfers.value(QStringLiteral("ile")).toLongLong();
        day.TransferSum = GetFieldNumber(transfers, QStringLiteral("sumkwota"));
    }
    figures[0] = DayFigures{};  // rows without a readable day
    return figures;
}

DayCellTexts DescribeDay(const DayFigures& day)
{
    DayCellTexts cell;
    const qint64 count = day.Entries + day.Transfers;
    if (count != 0)
        cell.Count = QString::number(count);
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
