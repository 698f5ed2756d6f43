#pragma once
// What the report windows read from the data file. Each function runs its
// statements on the given connection and returns rows; amounts are summed in
// whole cents, so no cent is lost however many entries a report covers.
// A period arrives as its first and last day; a null date leaves that side
// open. The lists of entries and transfers are read by core/data/ListQueries.

#include "core/data/AccountTotals.h"
#include "core/data/Database.h"

#include <QDate>
#include <QString>

#include <vector>

namespace brivna {

// ---- Months --------------------------------------------------------------------

// One calendar month as a date range, first day to last day.
struct MonthRange {
    QDate first;
    QDate last;
    bool operator==(const MonthRange&) const = default;
};

// The count calendar months that end with the month of date, oldest first
// (reaching back over the year's start where they must).
std::vector<MonthRange> MonthsEndingWith(const QDate& date, int count);

// An amount per month, in the order of the months asked for.
using MonthlyCents = std::vector<Cents>;

// ---- Accounts ------------------------------------------------------------------

// The figures of one account or of a group of accounts for a period.
struct AccountFigures {
    Cents opening = 0;       // bowinien
    Cents openingDebt = 0;   // boma
    Cents incomeBefore = 0;  // done entries and transfers before the period
    Cents expenseBefore = 0;
    Cents transfersInBefore = 0;
    Cents transfersOutBefore = 0;
    Cents income = 0;  // within the period
    Cents expense = 0;
    Cents transfersIn = 0;
    Cents transfersOut = 0;

    Cents start() const
    {
        return opening - openingDebt + incomeBefore - expenseBefore + transfersInBefore - transfersOutBefore;
    }
    Cents end() const { return start() + income - expense + transfersIn - transfersOut; }
    Cents change() const { return end() - start(); }
    AccountFigures& operator+=(const AccountFigures& other);
};

struct AccountReportRow {
    qint64 id = 0;
    QString name;
    int kind = 0;
    AccountFigures figures;
};

// Every account with its figures for a period, by kind and then by id: the
// period's first and last day (null for all time). A transfer
// between two accounts counts out of the one and into the other; entries of
// accounts that no longer exist count nowhere.
std::vector<AccountReportRow> QueryAccountFigures(Database& db, const QDate& first, const QDate& last);

// ---- Categories ----------------------------------------------------------------

struct CategoryReportRow {
    QString code;
    QString name;
    Cents total = 0;  // its own entries and those of every category below it
    Cents base = 0;   // what its parent's subcategories hold together (the kind's sum for a top level)
};

// The categories of a kind in code order, each directly before its subtree:
// all of them for "Root", else the category of the code and its subtree.
// The sums cover the done entries of the kind within the period.
std::vector<CategoryReportRow> QueryCategoryReport(Database& db, const QString& code, int kind, const QDate& first,
                                                   const QDate& last);

// The categories of a kind in code order, as QueryCategoryReport lists them,
// each with the sums of each month (its own entries and those of every
// category below it), and the kind's sums of each month over every entry,
// codes without a category included. The entries counted are those from the
// first month's first day to the last month's last day; the whole months
// among them are read from the monthly totals, only the days of a month cut
// at either end from the entries.
struct CategoryMonthsRow {
    QString code;
    QString name;
    MonthlyCents sums;
};
struct CategoryMonths {
    std::vector<CategoryMonthsRow> rows;
    MonthlyCents kindTotals;
};
CategoryMonths QueryCategoryMonths(Database& db, const QString& code, int kind, const std::vector<MonthRange>& months);

// ---- Accounts over months --------------------------------------------------------

// Every account by id, with its balance at the end of each month: its opening
// balance once it was created by then, and its done entries and transfers
// dated up to that day. The months are calendar months (a month is the one
// of its first day). Worked out from the totals the data file keeps, less
// what its monthly totals hold for the months after each one.
struct AccountMonthsRow {
    qint64 id = 0;
    QString name;
    int kind = 0;
    MonthlyCents balances;
};
std::vector<AccountMonthsRow> QueryAccountMonthEndBalances(Database& db, const std::vector<MonthRange>& months);

// ---- Counterparties ------------------------------------------------------------

struct CounterpartySumRow {
    qint64 id = 0;
    QString shortName;  // empty when the counterparty is gone
    Cents income = 0;
    Cents expense = 0;
};

// The done entries per counterparty within the period, by counterparty id:
// all counterparties for id 0 (entries without one never count), else one.
std::vector<CounterpartySumRow> QueryCounterpartySums(Database& db, qint64 counterpartyId, const QDate& first,
                                                      const QDate& last);

// The counterparties by short name (all for id 0, else the one), each with
// its done incomes and expenses of each month together; one without entries
// has sums of 0.
struct CounterpartyMonthsRow {
    qint64 id = 0;
    QString shortName;
    MonthlyCents sums;
};
std::vector<CounterpartyMonthsRow> QueryCounterpartyMonths(Database& db, qint64 counterpartyId,
                                                           const std::vector<MonthRange>& months);

}  // namespace brivna
