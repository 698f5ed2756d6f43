#pragma once
// What the main window reads from and writes to the data file: its four short
// lists, the planned totals, the current month's totals, the planned items
// that are due, the calendar's days, the deletes
// of its lists and of starting over (the balances by account kind come from
// core/data/AccountTotals.h). Each function runs its statements on the given
// connection; "today" is the computer's date, never the working date.

#include "core/data/Database.h"
#include "core/data/ListQueries.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace brivna {

// The short lists, read as every list is (core/data/ListQueries); a list
// that cannot be read is empty.
// The ten latest done incomes and expenses, newest first.
std::vector<EntryListRow> QueryLatestEntries(Database& db);
// The three earliest planned incomes and expenses; on one date the highest id first.
std::vector<EntryListRow> QueryNextPlannedEntries(Database& db);
// The ten latest done transfers, newest first.
std::vector<TransferListRow> QueryLatestTransfers(Database& db);
// The three planned transfers with the latest dates, latest first.
std::vector<TransferListRow> QueryLatestPlannedTransfers(Database& db);

// All planned incomes and expenses, and those dated before today; none when
// they cannot be read.
struct PlannedTotals {
    double income = 0;
    double expense = 0;
    double overdueIncome = 0;
    double overdueExpense = 0;
};
std::optional<PlannedTotals> QueryPlannedTotals(Database& db, const QDate& today);

// Done incomes and expenses of the calendar month of a date; none when they
// cannot be read.
struct MonthTotals {
    double income = 0;
    double expense = 0;
};
std::optional<MonthTotals> QueryMonthTotals(Database& db, const QDate& today);

// The planned items dated today or earlier, oldest first.
struct DueEntry {
    double amount = 0;
    QString category;
    QString description;
};
struct DueTransfer {
    double amount = 0;
    QString fromAccount;
    QString toAccount;
    QString description;
};
struct DueItems {
    std::vector<DueEntry> incomes;
    std::vector<DueEntry> expenses;
    std::vector<DueTransfer> transfers;
};
DueItems QueryDueItems(Database& db, const QDate& today);

// The four lists of the main window and the tables they show.
enum class MainList { Transactions, Planned, Transfers, PlannedTransfers };
// Deletes one row of the list's table by its id.
RowDelete DeleteListRow(Database& db, MainList list, qint64 id);

// The planned items of the days of a month (first..last), per day of the month:
// one row per day with entries and one per day with transfers.
struct PlannedDayRow {
    int day = 0;  // 0 when the stored date has no readable day
    qint64 entries = 0;
    double income = 0;
    double expense = 0;
    qint64 transfers = 0;
    double transferSum = 0;
};
std::vector<PlannedDayRow> QueryPlannedDays(Database& db, const QDate& first, const QDate& last);

// Starting over: every category, account, counterparty, template, entry and
// transfer goes, all or nothing; true when all went.
bool DeleteAllBookkeeping(Database& db);

}  // namespace brivna
