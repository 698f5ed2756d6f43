#pragma once
// The totals a data file keeps of its accounts and months, and the figures
// its done entries and transfers add up to: read, counted afresh and compared
// by a repair.

#include "archive/PageSalvage.h"
#include "core/data/Database.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace brivna {

// Counts the per-account and monthly totals afresh from the entries and
// transfers the file holds, making their tables and triggers where it lacks
// them, in one transaction.
bool RecountKeptTotals(Database& db);

// The totals a file keeps of one account: over one month ("YYYY-MM"), or
// over all months when `month` is empty. The figures in whole cents:
// incomes, expenses, transfers in, transfers out, then the count of done
// entries.
struct KeptAccountTotals {
    qint64 account = 0;
    QString month;
    std::array<qint64, 5> figures{};
};
// The accounts the file keeps totals of; nothing when they cannot be read.
std::optional<std::set<qint64>> ReadAccountsWithTotals(Database& db);
// One account's monthly totals in month order, read whole or not at all.
std::optional<std::vector<KeptAccountTotals>> ReadKeptMonths(Database& db, qint64 account);
// One account's totals over all months (zeros when it has no row); nothing
// when they cannot be read.
std::optional<KeptAccountTotals> ReadKeptAccountTotals(Database& db, qint64 account);
// One group of the done entries' monthly totals per category
// (sumymiesiecznekategorii, keyed by rodzaj and kategoria) or per
// counterparty (sumymiesiecznekontrahentow, keyed by kontrahent): its count
// of entries, incomes and expenses in whole cents (zeros when it has no
// row); nothing when it cannot be read.
std::optional<std::array<qint64, 3>> ReadKeptEntriesGroup(Database& db, const QString& table, const QStringList& keys,
                                                          const QVariantList& key, const QString& month);
// One group of any table of kept totals, keyed by the columns `keys`: every
// other column's figure, in the table's order (zeros when it has no row);
// nothing when it cannot be read.
std::optional<std::vector<qint64>> ReadKeptGroupFigures(Database& db, const QString& table, const QStringList& keys,
                                                        const QVariantList& key);
// The accounts and months ("YYYY-MM") in which the kept totals count done
// entries; nothing when they cannot be read whole.
std::optional<std::set<std::pair<qint64, QString>>> ReadMonthsWithEntries(Database& db);
// A row of the entries (of `shapes`, the file's tables) is a done entry
// only where the kept totals count done entries in its account and month:
// a planned entry, of the same layout, mostly lies in months without any.
// Rows of other tables pass. Nothing when the kept totals cannot be read.
KeptRowCheck CountedEntries(Database& db, const std::vector<TableShape>& shapes);
// The rowids of the done entries and transfers that count in one account's
// totals of a month (of every month when `month` is empty), by table.
std::map<QString, std::vector<qint64>> ReadRowsCountingIn(Database& db, qint64 account, const QString& month);
// Whether the kept totals count the rows of the table (the done entries and transfers).
bool CountedInKeptTotals(const QString& table);
// What each of the done entries or transfers (`table`) under `rowids` adds
// to the kept monthly totals: a figures row (as in KeptAccountTotals) for
// each account it counts in, two for a transfer, by rowid.
std::vector<std::pair<qint64, KeptAccountTotals>> ReadCountedFigures(Database& db, const QString& table,
                                                                     const std::vector<qint64>& rowids);
// The monthly totals of one account as the done entries and transfers the
// file holds add up to, counted afresh as the kept totals count them.
std::array<qint64, 5> CountAccountMonth(Database& db, qint64 account, const QString& month);
// One row of a table of kept totals: its key's values, then its figures.
struct KeptTotalsRow {
    QVariantList key;
    std::vector<qint64> figures;
};
// Every row of a table of kept totals; nothing when it cannot be read whole.
std::optional<std::vector<KeptTotalsRow>> ReadKeptTotalsRows(Database& db, const QString& table,
                                                             const QStringList& keys, const QStringList& figures);
// A done entry's rowid and its amounts in whole cents.
struct EntryAmounts {
    qint64 rowid = 0;
    qint64 income = 0;
    qint64 expense = 0;
};
// The done entries whose columns hold `values` and whose date lies in the
// month ("YYYY-MM"), in rowid order.
std::vector<EntryAmounts> ReadEntriesOfGroup(Database& db, const QStringList& columns, const QVariantList& values,
                                             const QString& month);
// The month ("YYYY-MM") and amounts of the done entries under `rowids`.
std::vector<std::pair<QString, EntryAmounts>> ReadEntriesAt(Database& db, const std::vector<qint64>& rowids);
// The done entries of a month counted by the values of `columns`, as the
// kept totals count them: each group's values, then its count, incomes and
// expenses in whole cents.
std::vector<KeptTotalsRow> CountEntriesOfMonth(Database& db, const QStringList& columns, const QString& month);
}  // namespace brivna
