#pragma once
// The statements that the core and several subsystems read: record captions,
// name days, the user's name, the reminder export's planned items, the six
// months' sums of the main chart, and the checks of an empty or abandoned
// first-run data file. Free functions over a Database, returning rows.

#include "core/data/Database.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace brivna {

// ---- Record captions --------------------------------------------------------------------

struct AccountCaptionRow {
    QString name;
    int kind = 0;
    double limit = 0;
};
std::optional<AccountCaptionRow> QueryAccountCaption(Database& db, qint64 accountId);
// The day the account was created; null when there is no such account.
QDate QueryAccountCreationDate(Database& db, qint64 accountId);

struct CategoryNameRow {
    QString code;
    QString name;
};
// The category of a code and its ancestors (every prefix of the code that
// names a category of the kind), top level first; none when they cannot be read.
std::vector<CategoryNameRow> QueryCategoryLine(Database& db, int kind, const QString& code);

// The counterparty's short name as stored; empty when there is none.
QString QueryCounterpartyShortName(Database& db, qint64 counterpartyId);
bool CounterpartyExists(Database& db, qint64 counterpartyId);

// ---- Name days and the user -----------------------------------------------------------------

// The names of a day; null when the table has no row for it.
std::optional<QString> QueryNameDays(Database& db, const QDate& day);
// The user's first name of the settings row; empty when there is none.
QString QueryUserFirstName(Database& db);

// ---- Planned items up to a day (the reminder export) -------------------------------------------

struct PlannedItemRow {
    QDate date;
    double income = 0;
    double expense = 0;
    QString account, category, counterparty, description;
};
// Planned incomes and expenses on or before a day: earliest first, within a
// day the newest first; null when they cannot be read.
std::optional<std::vector<PlannedItemRow>> QueryPlannedItemsDue(Database& db, const QDate& day);

struct PlannedTransferRow {
    QDate date;
    double amount = 0;
    QString fromAccount, toAccount, description;
};
// Planned transfers on or before a day: latest first, within a day the newest
// first; null when they cannot be read.
std::optional<std::vector<PlannedTransferRow>> QueryPlannedTransfersDue(Database& db, const QDate& day);

// ---- Month sums of done incomes and expenses ------------------------------------------------

struct MonthSumsRow {
    QDate month;  // first day
    double income = 0;
    double expense = 0;
};
// Sums of done entries per calendar month, whole months from the month of
// `from` to the month of `to`, entries of accounts that are gone included;
// months without entries left out; none when they cannot be read.
std::vector<MonthSumsRow> QueryMonthSums(Database& db, const QDate& from, const QDate& to);

}  // namespace brivna
