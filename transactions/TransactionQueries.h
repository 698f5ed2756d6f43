#pragma once
// Every statement of the entry windows, by topic: what the editors read of an
// account, income and expense entries, transfers. Free functions on a
// connection, returning rows; no texts, shared state or widgets. Dates are
// bound as ISO dates, amounts as numbers rounded to the cent, ids as 64-bit
// integers, texts as they were typed.

#include "core/data/Database.h"
#include "core/data/ListFilters.h"
#include "core/data/ListQueries.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace brivna {

// A Ledger names the pair of tables a statement works on: the planned items
// (zaplanowane, zaplanowanewewnetrzne) or the done ones (transakcje, wewnetrzne).

// ---- Accounts as the editors read them -------------------------------------------

// The account's balance over all dates, to the cent: opening balance − opening
// debt + done incomes − done expenses + transfers in − transfers out. Planned
// items do not count. Read from the per-account totals.
double QueryAccountBalance(Database& db, qint64 accountId);

// What saving an entry is checked against: the account's creation day (null
// when it has none) and its balance as above.
struct AccountFiguresRow {
    QDate created;
    double balance = 0;
};
AccountFiguresRow QueryAccountFigures(Database& db, qint64 accountId);

// ---- Income and expense entries --------------------------------------------------

// A stored entry with the names of its category, account and counterparty.
// An entry whose account or category (of its own kind) is gone is not found.
struct StoredEntry {
    qint64 id = 0;
    int kind = 0;  // 1 income, 2 expense
    QDate date;
    double income = 0;
    double expense = 0;
    QString description;  // as stored, trailing blanks included
    qint64 counterpartyId = 0;
    QString categoryCode;
    qint64 accountId = 0;
    QString categoryName;
    QString counterpartyShortName;  // empty when the entry has none
    QString accountName;
    int accountKind = 0;
};
std::optional<StoredEntry> QueryEntry(Database& db, Ledger ledger, qint64 id);

// What an editor writes into an entry row.
struct EntryValues {
    QDate date;
    int kind = 2;  // 1 income, 2 expense
    double income = 0;
    double expense = 0;
    QString description;
    QString categoryCode;
    qint64 accountId = 0;
    qint64 counterpartyId = 0;  // 0 = none
};

// A new row; its id, or 0 when the statement failed.
qint64 InsertEntry(Database& db, Ledger ledger, const EntryValues& values);
// Rewrites the row's date, amounts, description, category, account and
// counterparty; its kind stays. False when the statement failed.
bool UpdateEntry(Database& db, Ledger ledger, qint64 id, const EntryValues& values);
// Turns a planned entry into a done one: inserts the done row and deletes the
// planned row in one transaction. The done row's id, or 0 when anything
// failed, and then the file is as it was.
qint64 RealiseEntry(Database& db, qint64 plannedId, const EntryValues& values);

// ---- Transfers between own accounts ------------------------------------------------

// A stored transfer with the names and kinds of both accounts. A transfer
// whose source or destination account is gone is not found.
struct StoredTransfer {
    qint64 id = 0;
    QDate date;
    double amount = 0;
    QString description;  // as stored, trailing blanks included
    qint64 sourceAccountId = 0;
    qint64 destinationAccountId = 0;
    QString sourceName;
    int sourceKind = 0;
    QString destinationName;
    int destinationKind = 0;
};
std::optional<StoredTransfer> QueryTransfer(Database& db, Ledger ledger, qint64 id);

// What the transfer editor writes into a transfer row.
struct TransferValues {
    QDate date;
    double amount = 0;
    QString description;
    qint64 sourceAccountId = 0;
    qint64 destinationAccountId = 0;
};

qint64 InsertTransfer(Database& db, Ledger ledger, const TransferValues& values);
bool UpdateTransfer(Database& db, Ledger ledger, qint64 id, const TransferValues& values);
// Inserts the done transfer and deletes the planned one in one transaction;
// the done row's id, or 0 (the file as it was).
qint64 RealiseTransfer(Database& db, qint64 plannedId, const TransferValues& values);

}  // namespace brivna
