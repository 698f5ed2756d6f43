#pragma once
// Every statement of the accounts folder: the account tree, the balances and
// period figures of a scope (all accounts, one kind, one account), the
// account dialog's row, the reference count and the delete.
//
// Amounts come back rounded to the cent. A balance counts only accounts that
// exist: entries and transfers whose account is gone count nowhere.

#include "core/data/Database.h"
#include "core/data/ListFilters.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace brivna {

// The accounts a figure is taken over: an AccountScope (core/data/ListFilters.h).

// ---- The tree -------------------------------------------------------------------

struct AccountTreeRow {
    qint64 id = 0;
    QString name;
    int kind = 0;
    double limit = 0;
};
// Every account, by kind and then by id.
std::vector<AccountTreeRow> QueryAccountTree(Database& db);

// ---- Balances -------------------------------------------------------------------

// The sums that make a balance: opening balance and opening debt of the
// accounts, done incomes and expenses, done transfers in and out.
struct AccountFlows {
    double opening = 0;  // konta.bowinien
    double debt = 0;     // konta.boma
    double incomes = 0;
    double expenses = 0;
    double transfersIn = 0;
    double transfersOut = 0;

    double openingBalance() const;  // opening − debt
    double movement() const;        // incomes − expenses + transfers in − transfers out
    double balance() const;         // opening balance + movement
};

// A scope's sums over all dates. A transfer between two accounts of the scope
// counts in and out, so it leaves the balance unchanged.
AccountFlows QueryScopeFlows(Database& db, const AccountScope& scope);

// A scope's figures for a period. Accounts are placed in time by their
// creation day; entries and transfers by their date.
struct PeriodFigures {
    AccountFlows before;  // accounts created and entries dated before the first day
    AccountFlows within;  // accounts created and entries dated from the first to the last day

    double startBalance() const { return before.balance(); }
    double endBalance() const;
    double openingShown() const;  // the opening balances before and within
    double change() const;
};

// The figures of the period from first to last (both included); a null first
// day means all time: nothing lies before it and everything within it.
// Accounts created after the last day count nowhere.
PeriodFigures QueryPeriodFigures(Database& db, const AccountScope& scope, const QDate& first, const QDate& last);

// ---- One account ----------------------------------------------------------------

struct AccountDetails {
    qint64 id = 0;
    QString name;
    QString description;
    int kind = 0;
    double opening = 0;  // bowinien
    double debt = 0;     // boma
    double limit = 0;
    QDate created;
};

std::optional<AccountDetails> QueryAccount(Database& db, qint64 id);
// How many accounts bear the name, letter case ignored in every alphabet.
int CountAccountsNamed(Database& db, const QString& name);
// Stores a new account created on account.created; returns its id, 0 on failure.
qint64 InsertAccount(Database& db, const AccountDetails& account);
// Changes name, description, kind and the three amounts of account.id; the
// creation day stays. False when the statement failed.
bool UpdateAccount(Database& db, const AccountDetails& account);

// ---- Deleting ---------------------------------------------------------------------

// Done and planned entries and transfers that name the account (a transfer
// as its source or its destination).
int CountAccountReferences(Database& db, qint64 id);

enum class AccountDeletion { Deleted, Referenced, Failed };
// Deletes an account that nothing refers to, with the income/expense and
// transfer templates that use it, in one transaction. An account with
// references, or a failure, leaves the file as it was.
AccountDeletion DeleteUnusedAccount(Database& db, qint64 id);

}  // namespace brivna
