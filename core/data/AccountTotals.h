#pragma once
// The balances of the accounts over all dates, read from the per-account
// totals that the data file keeps itself, and the monthly totals that
// figures over a period are summed from.
//
// The table `sumykont` holds for every account that ever had a done entry or
// transfer the sums of its done incomes and expenses and of its done transfers
// in and out, in whole cents so that they never drift, and the count of its
// done entries. `sumymiesiecznekont` holds the same per account and month
// ('YYYY-MM', the first seven characters of the date),
// `sumymiesiecznekategorii` the sums and count of the done entries per kind,
// category code and month, and `sumymiesiecznekontrahentow` the same per
// counterparty and month (counterparty 0: entries without one). Triggers on
// `transakcje` and `wewnetrzne` keep all four right whoever writes the file
// (the stock sqlite3 tool included); planned items never enter them. Rows of
// accounts that are gone stay in them and are left out when balances are read,
// as balances are always read joined to `konta`; rows that came down to
// nothing stay too.

#include "core/data/Database.h"
#include "core/data/SchemaUpgrade.h"

#include <cmath>
#include <optional>
#include <vector>

namespace brivna {

// An amount in whole cents.
using Cents = qint64;
// The amount as the program holds amounts (a double rounded to the cent).
inline double CentsToAmount(Cents cents) { return double(cents) / 100; }
// An amount the program holds, in whole cents.
inline Cents ToCents(double amount) { return std::llround(amount * 100); }
// The largest amount the program counts, one bound for the totals' triggers,
// the check of a data file and its repair: every sum is exact while it stays
// below 2^53 cents (a double holds it, and whole cents in 64 bits with room
// to spare). The amount boxes take less (LargestAmount); an amount above
// theirs that an older version or the sqlite3 tool wrote is counted all the
// same, never refused or dropped.
inline constexpr double LargestCountedAmount = 9007199254740992.0 / 100;
// Whether the program counts an amount: one from 0.00 to LargestCountedAmount
// (no NaN).
inline bool IsCountedAmount(double amount) { return amount >= 0 && amount <= LargestCountedAmount; }
// The opposite test in a statement, for an amount as SQL: true where it lies
// below 0.00 or above LargestCountedAmount, null for nothing, false for a
// text or bytes. The totals' triggers refuse a row where it holds, the check
// of a data file refuses such an amount and the repair mends it: the one
// bound, written as the triggers hold it.
QString AmountOutsideCounted(const QString& amount);
// An amount column of a statement in whole cents, as the kept totals count it.
// Every figure that adds stored amounts sums this: a sum of the stored values
// themselves adds in floating point and drifts by cents over many rows.
QString CentsOf(const QString& amount);
// A field of the current row that holds whole cents (a sum of CentsOf), as
// an amount; 0 for a sum over no rows.
double AmountFromCents(const Recordset& rs, int field);

// The figures of one account or of a group of accounts, over all dates.
struct TotalsInCents {
    Cents opening = 0;       // opening balance, konta.bowinien
    Cents openingDebt = 0;   // opening debt, konta.boma
    Cents incomes = 0;       // done incomes
    Cents expenses = 0;      // done expenses
    Cents transfersIn = 0;   // done transfers onto the account(s)
    Cents transfersOut = 0;  // done transfers from the account(s)

    Cents raising() const { return opening + incomes + transfersIn; }
    Cents lowering() const { return openingDebt + expenses + transfersOut; }
    // No sum comes near the 64-bit bounds: the triggers take no amount above
    // LargestCountedAmount, nor below zero, and the account dialog none
    // either; a file whose amounts together pass it is no sound one.
    Cents balance() const { return raising() - lowering(); }
};

struct AccountTotalsRow {
    qint64 account = 0;  // konta.id
    int kind = 0;        // konta.rodzaj
    TotalsInCents totals;
    qint64 entries = 0;  // done incomes and expenses
};

struct KindTotalsRow {
    int kind = 0;  // konta.rodzaj
    TotalsInCents totals;
    qint64 entries = 0;  // done incomes and expenses
};

// Every existing account, by id. A transfer between two accounts counts in
// and out, each on its own account. The lists below are read whole or are
// empty: balances from part of the figures would be wrong.
std::vector<AccountTotalsRow> QueryAccountTotals(Database& db);
// One existing account; none when there is no such account.
std::optional<AccountTotalsRow> QueryAccountTotalsOf(Database& db, qint64 accountId);
// Every account kind that has accounts, by kind: the sums of its accounts. A
// transfer between two accounts of one kind counts in and out of that kind.
// None when they cannot be read: no kind's balance is then known.
std::optional<std::vector<KindTotalsRow>> QueryKindTotals(Database& db);

// The four totals tables and their triggers, as the schema upgrade makes them.
const std::vector<SchemaObject>& AccountTotalsSchema();
// For a load of many rows that counts the totals once at its end: the
// condition under which a row of `table` is one the totals' triggers refuse
// (an amount out of range, an account that is no whole number), over the
// table's own columns; empty for a table the totals do not count.
QString TotalsRulesBroken(const QString& table);
// Recounts the four tables from the done entries and transfers.
bool RefillAccountTotals(Database& db);
// One group the file keeps totals of: its table, its key (an account; a
// kind and a category code; a counterparty) and its month ("YYYY-MM",
// empty for an account's totals over all months).
struct KeptTotalsGroup {
    QString table;
    QVariantList key;
    QString month;
    bool operator==(const KeptTotalsGroup&) const = default;
};
// The groups whose kept totals differ from a recount of the done entries
// and transfers (rows that came down to nothing left aside), table by
// table in key order; empty when every group agrees, none when the tables
// cannot be read. Each recount runs once.
std::optional<std::vector<KeptTotalsGroup>> KeptTotalsDifferingFromRecount(Database& db);
// The same, with what the recount's one pass over the done entries and
// transfers found of their amounts: whether each is one the program counts
// (IsCountedAmount; false where a table could not be read whole), and
// their sum.
struct KeptTotalsRecount {
    std::optional<std::vector<KeptTotalsGroup>> differing;
    bool countedAmountsOnly = false;
    double amountsTogether = 0;
};
KeptTotalsRecount RecountAgainstKeptTotals(Database& db);

}  // namespace brivna
