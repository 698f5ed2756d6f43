#include "archive/RowRecovery.h"

#include "archive/ArchiveQueries.h"

#include <algorithm>
#include <limits>
#include <set>

namespace brivna {

namespace {

constexpr qint64 Lowest = std::numeric_limits<qint64>::min();
constexpr qint64 Highest = std::numeric_limits<qint64>::max();

}  // namespace

std::vector<DoubtfulRows> FindDoubtfulRows(Database& db, const std::vector<TableShape>& tables,
                                           const QString& rowsSchema, const QString& indexSchema)
{
    std::vector<DoubtfulRows> doubtful;
    for (const TableShape& table : tables) {
        if (table.withoutRowid)
            continue;
        std::set<qint64> rowids;
        for (const IndexShape& index : table.indexes) {
            if (const auto differing = RowsDifferingFromIndex(db, table, index, rowsSchema, indexSchema))
                rowids.insert(differing->begin(), differing->end());
        }
        if (!rowids.empty())
            doubtful.push_back({table.name, std::vector<qint64>(rowids.begin(), rowids.end())});
    }
    return doubtful;
}

RowRecovery::RowRecovery(Database& source, QString sourcePath) :
    source_(source), sourcePath_(std::move(sourcePath)), shapes_(ReadTableShapes(source))
{
    CheckCellsOnRead(source_);
}

RowRecovery::~RowRecovery() = default;

const PageSalvage& RowRecovery::pages()
{
    if (!pages_)
        pages_ = std::make_unique<PageSalvage>(sourcePath_, shapes_);
    return *pages_;
}

TableRecovery RowRecovery::recover(Database& target, const QString& table)
{
    TableRecovery recovery;
    recovery.table = table;
    const auto shape =
        std::find_if(shapes_.begin(), shapes_.end(), [&](const TableShape& s) { return s.name == table; });
    if (shape == shapes_.end())
        return recovery;
    recovered_.push_back(*shape);
    RowWriter writer(target, *shape);
    if (shape->withoutRowid) {
        recovery.whole = CopyRowsInKeyOrder(source_, writer);
    } else {
        recovery.whole = copyThroughEngine(writer);
        if (!recovery.whole) {
            recovery.lostAtLeast = copyFromPages(writer);
            recovery.lost = lostByIndex(target, *shape);
            if (!recovery.lost) {
                recovery.lostAtMost = lostAtMost(target, *shape);
                if (recovery.lostAtMost == recovery.lostAtLeast)
                    recovery.lost = recovery.lostAtLeast;
            }
        }
    }
    // Every row was read: those lost are those the new file refused.
    if (recovery.whole)
        recovery.lost = qint64(writer.refusedRowids().size()) + writer.refusedWithoutRowid();
    recovery.saved = CountRows(target, table);
    return recovery;
}

std::vector<DoubtfulRows> RowRecovery::doubtfulRows(Database& target)
{
    const QString damaged = QStringLiteral("damaged");
    if (!AttachDatabase(target, sourcePath_, damaged))
        return {};
    std::vector<DoubtfulRows> doubtful = FindDoubtfulRows(target, recovered_, QStringLiteral("main"), damaged);
    DetachDatabase(target, damaged);
    return doubtful;
}

// Reads upwards in rowid order; after a row that cannot be read, tries again
// one rowid further on, then twice as far each time the try fails at once.
// When a try reads rows, the stretch it skipped is read downwards from it to
// the damage. True when the engine read every row without an error.
bool RowRecovery::copyThroughEngine(RowWriter& target)
{
    bool whole = true;
    qint64 next = Lowest;  // every rowid below has been tried
    qint64 skip = 0;       // how far above `next` the try starts
    for (;;) {
        qint64 start = 0;
        if (__builtin_add_overflow(next, skip, &start))
            return false;
        const RowRun up = CopyRowRun(source_, target, {start, Highest}, false);
        if (up.read > 0 || up.clean) {
            if (start > next)
                CopyRowRun(source_, target, {next, start - 1}, true);
            if (up.clean)
                return whole;
            if (up.last == Highest)
                return false;
            next = up.last + 1;
            skip = 1;
        } else if (skip == 0) {
            skip = 1;
        } else if (skip > Highest / 2) {
            return false;
        } else {
            skip *= 2;
        }
        whole = false;
    }
}

// Copies the rows of the table's readable leaf pages that the new file does
// not hold yet. Returns how many rows at least could not be read.
qint64 RowRecovery::copyFromPages(RowWriter& writer)
{
    Database& target = writer.target();
    const TableShape& shape = writer.shape();
    std::set<qint64> unreadable;
    pages().forEachLeaf(shape.name, [&](const SalvagedLeaf& leaf) {
        const auto cells = qint64(leaf.rows.size() + leaf.unreadable.size());
        // A page whose every row the engine read is passed over.
        if (cells == 0 || CountRows(target, shape.name, leaf.rowids) == cells)
            return;
        for (const SalvagedRow& row : leaf.rows)
            writer.insert(row.rowid, row.values);
        unreadable.insert(leaf.unreadable.begin(), leaf.unreadable.end());
    });
    // The rows the new file refused are lost as well.
    unreadable.insert(writer.refusedRowids().begin(), writer.refusedRowids().end());
    qint64 lost = 0;
    for (const qint64 rowid : unreadable) {
        if (CountRows(target, shape.name, {rowid, rowid}) == 0)
            ++lost;
    }
    // A damaged stretch held at least one row: one that gave neither a saved
    // row nor a cell that could not be read counts as one row lost.
    for (const RowidRange& range : pages().damagedRanges(shape.name)) {
        const auto seen = unreadable.lower_bound(range.first);
        if ((seen == unreadable.end() || *seen > range.last) && CountRows(target, shape.name, range) == 0)
            ++lost;
    }
    return lost;
}

std::optional<qint64> RowRecovery::lostByIndex(Database& target, const TableShape& shape)
{
    std::optional<std::vector<qint64>> listed = ReadIndexedRowids(source_, shape);
    if (!listed)
        return std::nullopt;
    std::sort(listed->begin(), listed->end());
    const std::vector<qint64> saved = ReadRowids(target, shape.name);
    // A saved row the index does not list: the index is not to be trusted.
    if (!std::includes(listed->begin(), listed->end(), saved.begin(), saved.end()))
        return std::nullopt;
    return qint64(listed->size() - saved.size());
}

// Ids run from 1 to the counter, and ids of deleted rows are never given
// again: the ids missing from what was saved are the most rows that can
// have been lost.
std::optional<qint64> RowRecovery::lostAtMost(Database& target, const TableShape& shape)
{
    const std::optional<qint64> counter = ReadIdCounter(source_, shape.name);
    if (!counter || *counter < 0)
        return std::nullopt;
    const qint64 saved = CountRows(target, shape.name, {1, *counter});
    if (saved != CountRows(target, shape.name))
        return std::nullopt;  // a saved id above the counter: the counter is not to be trusted
    return *counter - saved;
}

}  // namespace brivna
