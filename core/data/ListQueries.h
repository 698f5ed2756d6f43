#pragma once
// The lists of income and expense entries and of transfers, as every window
// reads them (the main window's short lists, the browsers, the reports): a filter (core/data/ListFilters.h) turned
// into one statement with its bound parameters. Amounts come in whole cents.
//
// A long list is read a part at a time: each part goes on from the key (date
// and id) of the last row read, in the list's order, which orders by date and
// then by id and so puts every row in one place. A list is read from its
// start, or from its end for its last rows. The count and sums of a list are
// read apart from its rows.
//
// A list may be shown sorted by one of its texts: the rows in the order of
// that text as the lists' collation compares it (ListSortCollation), ascending
// or descending; rows of equal text keep the list's own order either way. A
// part of a sorted list is read in that order too, never the whole list
// sorted: a long list group by group of equal text, each group through an
// index on the column the text comes from.

#include "core/data/Database.h"
#include "core/data/ListFilters.h"

#include <QDate>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>
#include <vector>

namespace brivna {

// The texts a list can be sorted by: of an entry list its category, account,
// counterparty and description; of a transfer list its source and
// destination accounts and its description.
enum class ListText { None, Category, Account, Counterparty, Description, Source, Destination };

struct ListSort {
    ListText by = ListText::None;
    bool descending = false;
    bool operator==(const ListSort&) const = default;
};

// Where a row stands in a list's order: its date as stored and its id; in a
// sorted list also its text, or the group of equal text it was read in.
struct ListKey {
    QString date{};
    qint64 id = 0;
    QString text{};
    int group = 0;
    bool operator==(const ListKey&) const = default;
};

// The groups of equal text of a column that a list can be sorted by, in the
// text's ascending order; each holds the keys its rows are found by: the ids
// of the categories, accounts or counterparties of that name, or the
// descriptions themselves.
struct TextGroup {
    QVariantList keys;
};
using TextGroups = std::vector<TextGroup>;

// A part of a list in its order: at most `limit` rows (0 for all of them)
// that follow the row at `after`, or from the first row when there is none;
// backwards, the rows that precede `after`, or from the last row, nearest
// first. A sorted list is read group by group when the groups of its column
// are given (a long list), else in one statement over the whole list.
struct ListPage {
    int limit = 0;
    std::optional<ListKey> after{};
    ListSort sort{};
    const TextGroups* groups = nullptr;
    bool backwards = false;
};

// Where a part of a list ends: the key of its last row, from which the next
// part goes on, and whether any row follows it (precedes it, backwards).
struct ListPartEnd {
    ListKey last{};
    bool more = false;
};

// The groups of a column of the done entries or transfers, in the order of
// its text; nothing when the statement failed.
std::optional<TextGroups> QueryEntryTextGroups(Database& db, ListText column);
std::optional<TextGroups> QueryTransferTextGroups(Database& db, ListText column);
// The groups a sorted list of this many rows is read by: a long list of done
// entries or transfers (over 20 000 rows and a quarter of its table), whose
// sorted columns all have an index for it. Nothing for any other list, which
// one statement reads at a cost that grows with its rows (or when the
// statement failed).
std::optional<TextGroups> QueryEntryGroupsToRead(Database& db, Ledger ledger, ListText column, qint64 listedRows);
std::optional<TextGroups> QueryTransferGroupsToRead(Database& db, Ledger ledger, ListText column, qint64 listedRows);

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
// The filter's entries in the order (the first `limit` of them; 0 for all),
// with the names of their category, account and counterparty; nothing when
// the statement failed.
std::optional<std::vector<EntryListRow>> QueryEntryList(Database& db, const EntryListFilter& filter, ListOrder order,
                                                        int limit = 0);
// Hands the filter's entries in the order to `take` one at a time, as the
// statement reads them, until `take` answers false: a long list is never held
// whole. False when the statement failed (at once or part-way).
bool ForEachEntry(Database& db, const EntryListFilter& filter, ListOrder order,
                  const std::function<bool(const EntryListRow&)>& take);
// Appends a part of the same list to `rows`; where it ends, or nothing (and
// nothing appended) when the statement failed.
std::optional<ListPartEnd> QueryEntryPart(Database& db, const EntryListFilter& filter, ListOrder order,
                                          const ListPage& page, std::vector<EntryListRow>& rows);

// How many entries a list holds and the sums of their amounts, to the cent.
struct EntryListTotals {
    qint64 count = 0;
    qint64 incomeCents = 0;
    qint64 expenseCents = 0;
    bool operator==(const EntryListTotals&) const = default;
};
// The totals of the filter's entries, without reading them: every done entry
// with no condition from the per-account totals, any other list from one
// aggregate over the list's own joins and conditions. Nothing when the
// statement failed.
std::optional<EntryListTotals> QueryEntryTotals(Database& db, const EntryListFilter& filter);

struct TransferListRow {
    qint64 id = 0;
    QDate date;
    qint64 amountCents = 0;
    QString source;  // the names of the accounts
    QString destination;
    QString description;
    qint64 sourceId = 0;
    qint64 destinationId = 0;
    int sourceKind = 0;
    int destinationKind = 0;
};
// The filter's transfers in the order (the first `limit`; 0 for all), with
// both accounts; nothing when the statement failed.
std::optional<std::vector<TransferListRow>> QueryTransferList(Database& db, const TransferListFilter& filter,
                                                              ListOrder order, int limit = 0);
bool ForEachTransfer(Database& db, const TransferListFilter& filter, ListOrder order,
                     const std::function<bool(const TransferListRow&)>& take);
std::optional<ListPartEnd> QueryTransferPart(Database& db, const TransferListFilter& filter, ListOrder order,
                                             const ListPage& page, std::vector<TransferListRow>& rows);

// How many transfers a list holds and the sum of the amounts it shows for
// them: each transfer's amount counted relative to the filter's account scope
// (TransferShownCents).
struct TransferListTotals {
    qint64 count = 0;
    qint64 shownCents = 0;
    bool operator==(const TransferListTotals&) const = default;
};
std::optional<TransferListTotals> QueryTransferTotals(Database& db, const TransferListFilter& filter);

// The amount a transfer list shows for a transfer, relative to the opener's
// account scope: a transfer between two accounts of one kind shows its
// amount; otherwise the amount counts once for each side of the transfer that
// lies in the kind (or is the account), so a transfer outside shows 0.
qint64 TransferShownCents(const TransferListRow& row, const AccountScope& scope);

// The tables of a ledger's income and expense entries and of its transfers.
QString EntryTable(Ledger ledger);
QString TransferTable(Ledger ledger);

// Deletes one listed row by its id; NotFound when it had already gone.
enum class RowDelete { Deleted, NotFound, Failed };
RowDelete DeleteEntryRow(Database& db, Ledger ledger, qint64 id);
RowDelete DeleteTransferRow(Database& db, Ledger ledger, qint64 id);

}  // namespace brivna
