#pragma once
// The lists of income and expense entries and of transfers, as every window
// reads them (the main window's short lists, the browsers, the reports): a filter (core/state/ListFilters.h) turned
// into one statement with its bound parameters. Amounts come in whole cents.

#include "core/data/Database.h"
#include "core/state/ListFilters.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace brivna {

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

}  // namespace brivna
