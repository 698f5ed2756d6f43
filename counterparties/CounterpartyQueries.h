#pragma once
// Every statement of the counterparties folder: the list by short name, the
// planned items of one counterparty with their sums, the done entries of a
// period, the dialog's row, the reference count and the delete, the delete of
// one planned item, and the filter handed to the transaction list.
//
// Amounts come back rounded to the cent; sums are added up in whole cents.

#include "core/data/Database.h"
#include "core/data/ListFilters.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace brivna {

// ---- The list ---------------------------------------------------------------------

struct CounterpartyListRow {
    qint64 id = 0;
    QString shortName;    // skrocona, as stored
    QString description;  // opis
};
// Every counterparty by short name (letter case ignored, the user's alphabet),
// then by id; none when they cannot all be read.
std::vector<CounterpartyListRow> QueryCounterpartyList(Database& db);

// ---- Planned items ------------------------------------------------------------------

struct ScheduledItemRow {
    qint64 id = 0;
    QDate date;
    double income = 0;
    double expense = 0;
    QString description;
};

// The planned items of one counterparty, earliest date first and within a
// date the highest id first, with the sums of all of them and of the overdue
// ones (dated before the working date), in whole cents; no items and no sums
// when they cannot all be read.
struct CounterpartySchedule {
    std::vector<ScheduledItemRow> items;
    qint64 incomeCents = 0;
    qint64 expenseCents = 0;
    qint64 overdueIncomeCents = 0;
    qint64 overdueExpenseCents = 0;
};
CounterpartySchedule QueryCounterpartySchedule(Database& db, qint64 counterpartyId, const QDate& workingDate);

// Deletes one planned income or expense; false when the statement failed.
bool DeleteScheduledItem(Database& db, qint64 id);

// ---- Done entries of a period -----------------------------------------------------------

// Whose done entries count: a CounterpartyScope (core/data/ListFilters.h).
struct CounterpartyPeriodTotals {
    qint64 count = 0;
    double incomes = 0;
    double expenses = 0;
};
// The number and the sums of the scope's done entries from first to last
// (null dates leave that side open).
CounterpartyPeriodTotals QueryCounterpartyPeriodTotals(Database& db, const CounterpartyScope& scope, const QDate& first,
                                                       const QDate& last);

// ---- One counterparty -------------------------------------------------------------------

// The nine texts of a counterparty, stored exactly as typed.
struct CounterpartyDetails {
    qint64 id = 0;
    QString shortName;    // skrocona
    QString description;  // opis
    QString fullName;     // nazwa
    QString street;       // adres
    QString town;         // miasto
    QString telephone;    // telefon
    QString account;      // konto
    QString bank;         // bank
    QString checkNumber;  // lk
    bool operator==(const CounterpartyDetails&) const = default;
};

std::optional<CounterpartyDetails> QueryCounterparty(Database& db, qint64 id);
// How many counterparties bear the short name, letter case ignored in every alphabet.
int CountCounterpartiesNamed(Database& db, const QString& shortName);
// Stores a new counterparty; returns its id, 0 on failure.
qint64 InsertCounterparty(Database& db, const CounterpartyDetails& counterparty);
// Rewrites the nine texts of counterparty.id; false when the statement failed
// or no such row exists.
bool UpdateCounterparty(Database& db, const CounterpartyDetails& counterparty);

// ---- Deleting -------------------------------------------------------------------------------

// Done and planned entries that name the counterparty (templates do not
// count); -1 when the count failed.
int CountCounterpartyReferences(Database& db, qint64 id);

enum class CounterpartyDeletion { Deleted, Referenced, Failed };
// Deletes a counterparty that no entry names, with the income/expense
// templates that name it, in one transaction. An id below 1 (no counterparty:
// templates without one name 0), a counterparty with entries, or a failure
// leaves the file as it was.
CounterpartyDeletion DeleteUnusedCounterparty(Database& db, qint64 id);

}  // namespace brivna
