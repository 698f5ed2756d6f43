#include "archive/Reconciliation.h"

#include "archive/ArchiveQueries.h"
#include "archive/DevededuTexts.h"
#include "archive/SideBySide.h"
#include "core/data/AccountTotals.h"
#include "core/data/ShippedRows.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <set>

namespace brivna {

namespace {

const QString Entries = QStringLiteral("transakcje");

QString tableOf(Placeholder::Kind kind)
{
    switch (kind) {
    case Placeholder::Kind::Account:
        return QStringLiteral("konta");
    case Placeholder::Kind::Category:
        return QStringLiteral("kategorie");
    case Placeholder::Kind::Counterparty:
        break;
    }
    return QStringLiteral("kontrahent");
}

// What the damaged file's indexes name: the rowids of each table that the
// result lacks, in order, and the tables of which an index was read whole.
struct IndexWitness {
    std::map<QString, std::vector<qint64>> lacking;
    std::set<QString> readWhole;
};

// Each index read on a thread with a connection of its own, each rowid it
// names looked up in the result's rowids as it is read (`held`, by table):
// only those the result lacks are kept, so a million rowids an index take no
// room. The indexes alone are read, as a million lookups in the result's
// table would take as long again.
IndexWitness askIndexes(const QString& damagedFile, const std::vector<TableShape>& tables,
                        const std::map<QString, RowidSet>& held)
{
    struct Reading {
        const TableShape* table;
        const IndexShape* index;
        const RowidSet* held;
        std::vector<qint64> lacking;
        bool whole = false;
    };
    std::vector<Reading> readings;
    for (const TableShape& table : tables) {
        const auto rows = held.find(table.name);
        if (table.withoutRowid || rows == held.end())
            continue;
        for (const IndexShape& index : table.indexes)
            readings.push_back({&table, &index, &rows->second, {}, false});
    }
    RunSideBySide(readings.size(), [&](size_t i) {
        std::unique_ptr<Database> db = Database::openExisting(damagedFile);
        if (!db || !CheckCellsOnRead(*db) || !CacheForReadingInOrder(*db, {QStringLiteral("main")}))
            return;
        Reading& reading = readings[i];
        reading.whole = VisitIndexedRowids(*db, *reading.table, *reading.index, [&](qint64 rowid) {
            if (!reading.held->contains(rowid))
                reading.lacking.push_back(rowid);
        });
    });
    IndexWitness witness;
    for (Reading& reading : readings) {
        std::vector<qint64>& lacking = witness.lacking[reading.table->name];
        lacking.insert(lacking.end(), reading.lacking.begin(), reading.lacking.end());
        if (reading.whole)
            witness.readWhole.insert(reading.table->name);
    }
    for (auto& [table, lacking] : witness.lacking) {
        std::sort(lacking.begin(), lacking.end());
        lacking.erase(std::unique(lacking.begin(), lacking.end()), lacking.end());
    }
    return witness;
}

// Ids run from 1 to the table's counter and are never given twice: the ids
// up to it that no row of the result holds. Nothing where the table keeps no
// counter, or a row outside them shows the counter wrong; the rows above it
// that are `standIns` (placeholders for values no row of the file held) aside.
std::optional<std::vector<qint64>> idsNotHeld(Database& damaged, Database& result, const QString& table,
                                              const RowidSet& inResult, qint64 standIns)
{
    const std::optional<qint64> counter = ReadIdCounter(damaged, table);
    if (!counter || *counter < 0 || (!inResult.empty() && inResult.lowest() < 1))
        return std::nullopt;
    if (inResult.highest() > *counter
        && CountRows(result, table, {*counter + 1, std::numeric_limits<qint64>::max()}) > standIns)
        return std::nullopt;
    std::vector<qint64> ids;
    for (qint64 id = 1; id <= *counter; ++id) {
        if (!inResult.contains(id))
            ids.push_back(id);
    }
    return ids;
}

}  // namespace

std::vector<TableRecovery> Reconcile(const QString& damagedFile, const QString& resultFile, const RepairRecord& record)
{
    std::unique_ptr<Database> damaged = Database::openExisting(damagedFile);
    std::unique_ptr<Database> result = Database::openExisting(resultFile);
    if (!damaged || !result || !CheckCellsOnRead(*damaged))
        return record.recovered;
    QStringList derived;
    for (const SchemaObject& object : AccountTotalsSchema())
        derived << object.name;
    std::set<QString> inResult;
    std::vector<QString> tables;
    for (const TableShape& shape : ReadTableShapes(*result)) {
        if (!shape.name.startsWith(QLatin1String("sqlite_")) && !derived.contains(shape.name)) {
            inResult.insert(shape.name);
            tables.push_back(shape.name);
        }
    }
    // The result's rowids of each table, held in about a bit each.
    std::map<QString, RowidSet> held;
    for (const QString& table : tables)
        held.emplace(table, ReadRowidsCompactly(*result, table));
    const std::vector<TableShape> declared = WithoutIndexes(ReadTableShapes(*damaged), record.misshapenIndexes);
    const IndexWitness indexes = askIndexes(damagedFile, declared, held);

    std::vector<TableRecovery> accounted;
    for (const QString& table : tables) {
        const auto read = std::find_if(record.recovered.begin(), record.recovered.end(),
                                       [&](const TableRecovery& r) { return r.table == table; });
        const bool wasRead = read != record.recovered.end();
        TableRecovery account;
        account.table = table;
        account.notFound = record.tablesNotFound.contains(table);
        if (wasRead) {
            account.rebuilt = read->rebuilt;
            account.undecided = read->undecided;
            account.found = read->found;
        }
        for (const Placeholder& placeholder : record.placeholders) {
            if (tableOf(placeholder.kind) == table)
                account.placeholders.push_back(placeholder.id);
        }
        std::sort(account.placeholders.begin(), account.placeholders.end());
        // A placeholder stands in for a value a row kept holds, not for a
        // row the file had, where its id lies above the id counter (an
        // account, a counterparty) or the categories' index read whole
        // holds no such category: it is no row lost.
        const std::optional<qint64> counter = ReadIdCounter(*damaged, table);
        std::set<qint64> indexedCategories;
        const bool categoriesIndexed = table == QLatin1String("kategorie") && [&] {
            const auto ids = ReadIndexedCategoryIds(*damaged);
            for (const auto& [key, id] : ids.value_or(std::map<CategoryKey, qint64>{}))
                indexedCategories.insert(id);
            return ids.has_value();
        }();
        const auto standsInForAValue = [&](qint64 id) {
            if (table == QLatin1String("kategorie"))
                return categoriesIndexed && !indexedCategories.count(id);
            return counter && id > *counter;
        };
        const RowidSet& rows = held.at(table);
        account.saved = rows.size() - qint64(account.placeholders.size());
        const auto standIns = qint64(std::count_if(account.placeholders.begin(), account.placeholders.end(),
                                                   [&](qint64 id) { return standsInForAValue(id); }));
        const qint64 placeholdersLost = qint64(account.placeholders.size()) - standIns;

        // The rows the witnesses name that the result lacks: those the
        // indexes name, and the cells the reading of the pages found.
        if (const auto lacking = indexes.lacking.find(table); lacking != indexes.lacking.end())
            account.lostRowids = lacking->second;
        if (wasRead) {
            for (const qint64 rowid : read->lostRowids) {
                if (!rows.contains(rowid))
                    account.lostRowids.push_back(rowid);
            }
            std::sort(account.lostRowids.begin(), account.lostRowids.end());
            account.lostRowids.erase(std::unique(account.lostRowids.begin(), account.lostRowids.end()),
                                     account.lostRowids.end());
        }
        const auto notSaved = qint64(account.lostRowids.size()) + placeholdersLost;
        // An index read whole names every row the table held; so does the
        // table itself, read whole where the file declared it.
        const bool declaredByFile =
            std::any_of(declared.begin(), declared.end(), [&](const TableShape& shape) { return shape.name == table; });
        // The engine's reading of a table it found damage in is no such
        // witness: a leaf whose cell count was lowered reads without an error.
        const bool readWhole =
            declaredByFile && !account.notFound && (!wasRead || read->whole) && !record.damagedTables.contains(table);
        if (indexes.readWhole.count(table) || readWhole) {
            account.lost = notSaved;
        } else {
            account.lostAtLeast = std::max(notSaved, (wasRead ? read->lostAtLeast : 0) + placeholdersLost);
            // The ids given that no row holds and no witness names, and a
            // placeholder's, are the most rows that can have been lost.
            // Without a counter, nothing tells how many more of the
            // household's rows there were; the program's shipped tables are
            // held against what the program ships. Its other tables (the
            // settings row, the wizard's mark) have no such witness where
            // their pages were damaged.
            const std::optional<std::vector<qint64>> ids = idsNotHeld(*damaged, *result, table, rows, standIns);
            const bool heldAgainstShipped =
                IsProgramTable(table) && (ShippedTables().contains(table) || !record.damagedTables.contains(table));
            if (!ids && heldAgainstShipped) {
                account.lost = account.lostAtLeast;
            } else if (ids) {
                std::set_difference(ids->begin(), ids->end(), account.lostRowids.begin(), account.lostRowids.end(),
                                    std::back_inserter(account.perhapsLost));
                account.lostAtMost = qint64(ids->size()) + placeholdersLost;
                if (*account.lostAtMost < account.lostAtLeast)
                    account.lostAtMost.reset();
                if (account.lostAtMost == account.lostAtLeast) {
                    account.lost = account.lostAtLeast;
                    account.perhapsLost.clear();
                }
            }
        }
        // The kept totals count every done entry: more than the result holds
        // were lost, whatever else tells; exactly that many where the
        // totals prove their count.
        if (table == Entries && record.entriesKept) {
            const qint64 beyond = std::max<qint64>(0, *record.entriesKept - qint64(rows.size()));
            if (record.entriesProven && beyond >= account.lost.value_or(account.lostAtLeast)) {
                account.lost = beyond;
            } else if (beyond > account.lost.value_or(account.lostAtLeast)) {
                account.lost.reset();
                account.lostAtLeast = beyond;
                if (account.lostAtMost && *account.lostAtMost < beyond)
                    account.lostAtMost.reset();
            }
        }
        if (!account.lost && account.lostAtMost == account.lostAtLeast)
            account.lost = account.lostAtLeast;
        // Rows the reading tells may have been lost, where no counter does.
        if (wasRead && account.perhapsLost.empty()) {
            for (const qint64 rowid : read->perhapsLost) {
                if (!rows.contains(rowid))
                    account.perhapsLost.push_back(rowid);
            }
        }
        accounted.push_back(std::move(account));
    }
    return accounted;
}

bool EveryRowSaved(const std::vector<TableRecovery>& tables)
{
    return std::all_of(tables.begin(), tables.end(), [](const TableRecovery& table) {
        return table.lost == 0 && table.placeholders.empty() && !table.notFound && table.found.empty();
    });
}

}  // namespace brivna
