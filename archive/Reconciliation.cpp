#include "archive/Reconciliation.h"

#include "archive/DevededuTexts.h"
#include "archive/EngineQueries.h"
#include "archive/IndexQueries.h"
#include "archive/PlaceholderQueries.h"
#include "archive/RowQueries.h"
#include "archive/SchemaQueries.h"
#include "archive/SideBySide.h"
#include "archive/WitnessQueries.h"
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

// Whether a rowid is one the program can have given a row of a table:
// ids are positive and, where its counter is a witness, at most that.
bool canBeGiven(qint64 rowid, const std::optional<qint64>& counter)
{
    return rowid >= 1 && (!counter || rowid <= *counter);
}

// What the damaged file's indexes name: the rowids of each table that the
// result lacks, in order, and the tables of which an index was read whole.
// An entry that names a rowid no row can hold, or whose values are those of
// a row held that the index names under no rowid of its own, is a damaged
// entry, not a lost row. One of the first kind makes its index no whole
// witness: which row's entry it was cannot be told. An index that names
// more than one id above the table's counter tells of the counter, not of
// its entries (a garbled rowid is one entry's): the counter is then no
// witness, and those ids are rows the result lacks.
struct IndexWitness {
    std::map<QString, std::vector<qint64>> lacking;
    std::set<QString> readWhole;
    std::set<QString> counterDenied;
};

// One index of the damaged file held against the result's rows.
struct IndexReading {
    const TableShape* table;
    const IndexShape* index;
    RowidSet named;  // the result's rowids of the table, each marked where the index names it
    std::optional<qint64> counter;
    std::vector<qint64> lacking;
    std::vector<qint64> aboveCounter;
    bool whole = false;
    bool damagedEntry = false;
};

// Takes out of the rowids the index names that the result lacks those of
// entries whose values are a row's of the result that the index names under
// no rowid of its own: that row's entry, its rowid garbled.
void dropGarbledEntries(Database& damaged, const QString& resultFile, IndexReading* reading)
{
    std::vector<qint64>& lacking = reading->lacking;
    std::sort(lacking.begin(), lacking.end());
    lacking.erase(std::unique(lacking.begin(), lacking.end()), lacking.end());
    // The engine reads the rowid column of an index entry from its rowid.
    const TableShape& table = *reading->table;
    QStringList columns = reading->index->columns;
    if (table.rowidColumn >= 0)
        columns.removeAll(table.columns[size_t(table.rowidColumn)].name);
    if (columns.isEmpty())
        return;
    const std::map<qint64, QVariantList> entries = ReadIndexedValues(damaged, table, *reading->index, columns, lacking);
    std::unique_ptr<Database> result = Database::openExisting(resultFile);
    if (!result)
        return;
    std::erase_if(lacking, [&](qint64 rowid) {
        const auto entry = entries.find(rowid);
        if (entry == entries.end())
            return false;
        const std::vector<qint64> holding = ReadRowidsHolding(*result, table.name, columns, entry->second);
        return std::any_of(holding.begin(), holding.end(), [&](qint64 row) { return !reading->named.isMarked(row); });
    });
}

// Each index read on a thread with a connection of its own, each rowid it
// names looked up in the result's rowids as it is read (`held`, by table):
// only those the result lacks are kept, so a million rowids an index take no
// room. The indexes alone are read, as a million lookups in the result's
// table would take as long again.
IndexWitness askIndexes(const QString& damagedFile, const QString& resultFile, const std::vector<TableShape>& tables,
                        const std::map<QString, RowidSet>& held,
                        const std::map<QString, std::optional<qint64>>& counters)
{
    std::vector<IndexReading> readings;
    for (const TableShape& table : tables) {
        const auto rows = held.find(table.name);
        if (table.withoutRowid || rows == held.end())
            continue;
        for (const IndexShape& index : table.indexes)
            readings.push_back({&table, &index, rows->second, counters.at(table.name), {}, {}, false, false});
    }
    RunSideBySide(readings.size(), [&](size_t i) {
        std::unique_ptr<Database> db = Database::openExisting(damagedFile);
        if (!db || !CheckCellsOnRead(*db) || !CacheForReadingInOrder(*db, {QStringLiteral("main")}))
            return;
        IndexReading& reading = readings[i];
        reading.whole = VisitIndexedRowids(*db, *reading.table, *reading.index, [&](qint64 rowid) {
            if (reading.named.mark(rowid) || reading.named.contains(rowid))
                return;
            if (canBeGiven(rowid, reading.counter))
                reading.lacking.push_back(rowid);
            else if (canBeGiven(rowid, std::nullopt))
                reading.aboveCounter.push_back(rowid);
            else
                reading.damagedEntry = true;
        });
        std::sort(reading.aboveCounter.begin(), reading.aboveCounter.end());
        reading.aboveCounter.erase(std::unique(reading.aboveCounter.begin(), reading.aboveCounter.end()),
                                   reading.aboveCounter.end());
        if (reading.aboveCounter.size() > 1)
            reading.lacking.insert(reading.lacking.end(), reading.aboveCounter.begin(), reading.aboveCounter.end());
        else if (!reading.aboveCounter.empty())
            reading.damagedEntry = true;
        if (!reading.lacking.empty() && reading.named.marked() < reading.named.size())
            dropGarbledEntries(*db, resultFile, &reading);
    });
    IndexWitness witness;
    for (IndexReading& reading : readings) {
        std::vector<qint64>& lacking = witness.lacking[reading.table->name];
        lacking.insert(lacking.end(), reading.lacking.begin(), reading.lacking.end());
        if (reading.whole && !reading.damagedEntry)
            witness.readWhole.insert(reading.table->name);
        if (reading.aboveCounter.size() > 1)
            witness.counterDenied.insert(reading.table->name);
    }
    for (auto& [table, lacking] : witness.lacking) {
        std::sort(lacking.begin(), lacking.end());
        lacking.erase(std::unique(lacking.begin(), lacking.end()), lacking.end());
    }
    return witness;
}

// Ids run from 1 to the table's counter and are never given twice: the ids
// up to it that no row of the result holds. Nothing where the counter is no
// witness (IdCounterWitness).
std::optional<std::vector<qint64>> idsNotHeld(const std::optional<qint64>& counter, const RowidSet& inResult)
{
    if (!counter)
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
    // The id counters that can be true of the rows held.
    std::map<QString, std::optional<qint64>> counters;
    for (const auto& [table, rows] : held) {
        // Placeholders numbered above the counter stand in for values rows
        // hold, not for rows of the file: they tell nothing of the counter.
        const std::optional<qint64> read = ReadIdCounter(*damaged, table);
        const auto standIns = qint64(std::count_if(record.placeholders.begin(), record.placeholders.end(),
                                                   [&](const Placeholder& placeholder) {
            return PlaceholderTable(placeholder.kind) == table && read && placeholder.id > *read;
        }));
        const bool onlyStandInsAbove =
            standIns > 0 && CountRows(*result, table, {*read + 1, std::numeric_limits<qint64>::max()}) == standIns;
        const qint64 highest = rows.empty() ? 0 : onlyStandInsAbove ? *read : rows.highest();
        counters[table] =
            IdCounterWitness(*damaged, table, rows.size() - standIns, rows.empty() ? 0 : rows.lowest(), highest);
    }
    const std::vector<TableShape> declared = WithoutIndexes(ReadTableShapes(*damaged), record.misshapenIndexes);
    const IndexWitness indexes = askIndexes(damagedFile, resultFile, declared, held, counters);
    for (const QString& table : indexes.counterDenied)
        counters[table].reset();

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
            account.partlyRead = read->partlyRead;
        }
        // Placeholders made under the id given to a value no id can be (an
        // account, a counterparty).
        std::set<qint64> standingForValues;
        for (const Placeholder& placeholder : record.placeholders) {
            if (PlaceholderTable(placeholder.kind) != table)
                continue;
            account.placeholders.push_back(placeholder.id);
            if (placeholder.standsForAValue)
                standingForValues.insert(placeholder.id);
        }
        std::sort(account.placeholders.begin(), account.placeholders.end());
        // An index read whole names every row the table held; so does the
        // table itself, read whole where the file declared it. The engine's
        // reading of a table it found damage in is no such witness: a leaf
        // whose cell count was lowered reads without an error.
        const bool declaredByFile =
            std::any_of(declared.begin(), declared.end(), [&](const TableShape& shape) { return shape.name == table; });
        const bool readWhole = declaredByFile && !account.notFound && (!wasRead || read->whole)
                               && !record.damagedTables.contains(table) && !record.changeUnbounded;
        // A placeholder stands in for a value a row kept holds, not for a
        // row the file had, where the table was read whole, it stands for
        // a value or the categories' index read whole holds no such
        // category: it is no row lost. An id counter, which may be no
        // witness, tells nothing of it.
        std::set<qint64> indexedCategories;
        const bool categoriesIndexed = table == QLatin1String("kategorie") && [&] {
            const auto ids = ReadIndexedCategoryIds(*damaged);
            for (const auto& [key, id] : ids.value_or(std::map<CategoryKey, qint64>{}))
                indexedCategories.insert(id);
            return ids.has_value();
        }();
        const auto standsInForAValue = [&](qint64 id) {
            if (readWhole || standingForValues.count(id))
                return true;
            return categoriesIndexed && !indexedCategories.count(id);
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
                // The version row, without which Brivna opens no file, is
                // made anew in place of one lost: it is not saved.
                const bool madeAnew = table == QLatin1String("wersjabazy") && rows.contains(rowid);
                if ((!rows.contains(rowid) || madeAnew) && canBeGiven(rowid, counters.at(table))) {
                    account.lostRowids.push_back(rowid);
                    account.saved -= madeAnew;
                }
            }
            std::sort(account.lostRowids.begin(), account.lostRowids.end());
            account.lostRowids.erase(std::unique(account.lostRowids.begin(), account.lostRowids.end()),
                                     account.lostRowids.end());
        }
        const auto notSaved = qint64(account.lostRowids.size()) + placeholdersLost;
        if ((indexes.readWhole.count(table) && !record.changeUnbounded) || readWhole) {
            account.lost = notSaved;
        } else {
            // The reading counted the rows it found missing before any
            // placeholder stood in for one: those are among its count.
            account.lostAtLeast = std::max(notSaved, wasRead ? read->lostAtLeast : 0);
            // The ids given that no row holds and no witness names, and a
            // placeholder's, are the most rows that can have been lost.
            // Without a counter, nothing tells how many more of the
            // household's rows there were; the program's shipped tables are
            // held against what the program ships. Its other tables (the
            // settings row, the wizard's mark) have no such witness where
            // their pages were damaged.
            const std::optional<std::vector<qint64>> ids = idsNotHeld(counters.at(table), rows);
            const bool heldAgainstShipped =
                IsProgramTable(table)
                && (ShippedTables().contains(table)
                    || (!record.damagedTables.contains(table) && (!wasRead || read->whole)));
            if (!ids && heldAgainstShipped) {
                account.lost = account.lostAtLeast;
            } else if (!ids && !IsProgramTable(table) && !rows.empty()
                       && IdsMissingFitTheFile(*damaged, rows.highest(), rows.size())) {
                // Ids are given one after another: those below the highest
                // held that no row holds were given to rows lost or deleted.
                const std::optional<std::vector<qint64>> given = idsNotHeld(rows.highest(), rows);
                std::set_difference(given->begin(), given->end(), account.lostRowids.begin(), account.lostRowids.end(),
                                    std::back_inserter(account.perhapsLost));
            } else if (ids) {
                std::set_difference(ids->begin(), ids->end(), account.lostRowids.begin(), account.lostRowids.end(),
                                    std::back_inserter(account.perhapsLost));
                account.lostAtMost = qint64(ids->size()) + placeholdersLost;
                if (*account.lostAtMost < account.lostAtLeast)
                    account.lostAtMost.reset();
                // As many rows lost as ids given that no row holds: every
                // one of those ids was a row lost, and is named as one.
                if (account.lostAtMost == account.lostAtLeast) {
                    account.lost = account.lostAtLeast;
                    account.lostRowids.insert(account.lostRowids.end(), account.perhapsLost.begin(),
                                              account.perhapsLost.end());
                    std::sort(account.lostRowids.begin(), account.lostRowids.end());
                    account.perhapsLost.clear();
                }
            }
        }
        // The kept totals count every done entry: more than the result holds
        // were lost, whatever else tells; exactly that many where the
        // totals prove their count.
        if (table == Entries && record.entriesKept) {
            const qint64 beyond = std::max<qint64>(0, *record.entriesKept - qint64(rows.size()));
            if (record.entriesProven && !record.changeUnbounded
                && beyond >= account.lost.value_or(account.lostAtLeast)) {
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
                if (!rows.contains(rowid)
                    && !std::binary_search(account.lostRowids.begin(), account.lostRowids.end(), rowid))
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
