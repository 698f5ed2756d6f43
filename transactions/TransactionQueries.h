#pragma once
// Every statement of the entry windows, by topic: what the editors read of an
// account, income and expense entries, transfers. Free functions on a
// connection, returning rows; no texts, shared state or widgets. Dates are
// bound as ISO dates, amounts as numbers rounded to the cent, ids as 64-bit
// integers, texts as they were typed.

#include "core/data/Database.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace brivna {

// Which pair of tables a statement works on: the planned items (zaplanowane,
// zaplanowanewewnetrzne) or the done ones (transakcje, wewnetrzne).
enum class Ledger { Planned, Done };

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
// Deletes the one entry with this id; false when none was deleted.
bool DeleteEntry(Database& db, Ledger ledger, qint64 id);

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
// Deletes the one transfer with this id; false when none was deleted.
bool DeleteTransfer(Database& db, Ledger ledger, qint64 id);

// ---- The lists of entries and transfers --------------------------------------------
// A list statement is the opener's condition and the period appended to a
// fixed query, newest first; the same statement is handed to the list report.
// The opener's condition may name the listed table (transakcje or zaplanowane,
// wewnetrzne or zaplanowanewewnetrzne) and the joined tables under their own
// names: konta, kategorie and kontrahent for entries; konta (the source
// account) and kontaprim (the destination account) for transfers.

// The entries with their account and their category of the same kind (an
// entry whose account or category is gone is left out) and their counterparty
// when they have one. Columns: id, data, przychod, wydatek, opis, kategoria,
// kontrahent, konto.
SqlCondition EntryListStatement(Ledger ledger, const SqlCondition& condition, const SqlCondition& period);

struct EntryListRow {
    qint64 id = 0;
    QDate date;
    qint64 incomeCents = 0;
    qint64 expenseCents = 0;
    QString category;
    QString account;
    QString counterparty;  // empty when the entry has none
    QString description;
};
// The rows of a list statement in its order; nothing when it failed.
std::optional<std::vector<EntryListRow>> QueryEntryList(Database& db, const SqlCondition& statement);

// The transfers with both accounts (a transfer whose account is gone is left
// out). Columns: id, data, kwota, opis, zkonta, nakonto (the account names),
// numerzkonta, numernakonto, rodzajzkonta, rodzajnakonto.
SqlCondition TransferListStatement(Ledger ledger, const SqlCondition& condition, const SqlCondition& period);

struct TransferListRow {
    qint64 id = 0;
    QDate date;
    qint64 amountCents = 0;
    QString source;
    QString destination;
    QString description;
    qint64 sourceId = 0;
    qint64 destinationId = 0;
    int sourceKind = 0;
    int destinationKind = 0;
};
std::optional<std::vector<TransferListRow>> QueryTransferList(Database& db, const SqlCondition& statement);

}  // namespace brivna
