#include "archive/RowRecovery.h"

#include "archive/DevededuTexts.h"
#include "archive/EngineQueries.h"
#include "archive/IndexQueries.h"
#include "archive/KeptTotalsQueries.h"
#include "archive/RowQueries.h"
#include "archive/SchemaQueries.h"
#include "archive/ShownRowQueries.h"
#include "archive/SideBySide.h"

#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <iterator>
#include <limits>
#include <set>

namespace brivna {

namespace {

constexpr qint64 Lowest = std::numeric_limits<qint64>::min();
constexpr qint64 Highest = std::numeric_limits<qint64>::max();

// The program gives the rows of the household's tables ids from 1: a rowid
// below that there is a cell of a torn or garbled page, not a row.
bool givesIdsFromOne(const QString& table) { return !IsProgramTable(table); }

// Takes the rows below rowid 1 of such a table out of `target` into `found`
// (records the damage left, which no witness confirms). True where there was one.
bool setAsideRowsBelowOne(Database& target, const QString& table, std::vector<SalvagedRow>* found)
{
    if (!givesIdsFromOne(table))
        return false;
    const std::map<qint64, QVariantList> below = ReadRowsIn(target, table, {Lowest, 0});
    std::vector<qint64> rowids;
    for (const auto& [rowid, values] : below) {
        found->push_back({rowid, values});
        rowids.push_back(rowid);
    }
    return !rowids.empty() && DeleteRows(target, table, rowids);
}

void withoutRowids(std::vector<qint64>* rowids, const std::set<qint64>& taken)
{
    rowids->erase(std::remove_if(rowids->begin(), rowids->end(), [&](qint64 rowid) { return taken.count(rowid); }),
                  rowids->end());
}

}  // namespace

std::vector<DoubtfulRows> FindDoubtfulRows(const QString& rowsFile, const QString& indexFile,
                                           const std::vector<TableShape>& tables)
{
    const QString main = QStringLiteral("main");
    const QString indexSchema = indexFile == rowsFile ? main : QStringLiteral("indexed");
    // The file of the rows, with the file of the indexes attached where it is another.
    const auto openFiles = [&]() -> std::unique_ptr<Database> {
        std::unique_ptr<Database> db = Database::openExisting(rowsFile);
        if (!db || !CheckCellsOnRead(*db) || (indexSchema != main && !AttachDatabase(*db, indexFile, indexSchema)))
            return {};
        return db;
    };
    // An index compared with its table's rows: whole, or a part of the rows.
    struct Comparison {
        const TableShape* table;
        const IndexShape* index;
        RowidRange rowids;
        std::optional<std::vector<qint64>> differing;
    };
    std::vector<Comparison> wholeIndexes;
    for (const TableShape& table : tables) {
        for (const IndexShape& index : table.indexes) {
            if (!table.withoutRowid)
                wholeIndexes.push_back({&table, &index, {Lowest, Highest}, {}});
        }
    }
    // Rows of a file of their own have an index the engine made from them:
    // it is read beside the other file's, both in their order, which takes
    // a fraction of the time of looking up each row.
    if (indexSchema != main) {
        RunSideBySide(wholeIndexes.size(), [&](size_t i) {
            Comparison& c = wholeIndexes[i];
            std::unique_ptr<Database> db = openFiles();
            if (db && CacheForReadingInOrder(*db, {main, indexSchema}))
                c.differing = RowsDifferingFromIndexInOrder(*db, *c.table, *c.index, main, indexSchema);
        });
    }
    // Each row of the others is looked up: a large table is cut into parts
    // so that every core has its share.
    constexpr qint64 RowsInAPart = 20000;
    std::vector<Comparison> comparisons;
    {
        std::unique_ptr<Database> db = Database::openExisting(rowsFile);
        if (!db)
            return {};
        for (const TableShape& table : tables) {
            const bool lookedUp = std::any_of(wholeIndexes.begin(), wholeIndexes.end(),
                                              [&](const Comparison& c) { return c.table == &table && !c.differing; });
            if (!lookedUp)
                continue;
            const auto [count, lowest, highest] = ReadRowidSpan(*db, table.name);
            const qint64 parts = std::clamp<qint64>(count / RowsInAPart, 1, 8);
            // Parts of equal width between the lowest and highest rowid (the
            // width counted unsigned, as it may not fit a signed number).
            const quint64 width = (quint64(highest) - quint64(lowest)) / quint64(parts) + 1;
            for (qint64 k = 0; k < parts; ++k) {
                const auto bound = [&](qint64 part) { return qint64(quint64(lowest) + width * quint64(part)); };
                const RowidRange rowids{k == 0 ? Lowest : bound(k), k + 1 == parts ? Highest : bound(k + 1) - 1};
                for (const Comparison& whole : wholeIndexes) {
                    if (whole.table == &table && !whole.differing)
                        comparisons.push_back({&table, whole.index, rowids, {}});
                }
            }
        }
    }
    RunSideBySide(comparisons.size(), [&](size_t i) {
        Comparison& c = comparisons[i];
        if (std::unique_ptr<Database> db = openFiles())
            c.differing = RowsDifferingFromIndex(*db, *c.table, *c.index, c.rowids, main, indexSchema);
    });
    for (Comparison& whole : wholeIndexes) {
        if (whole.differing)
            comparisons.push_back(std::move(whole));
    }

    std::vector<DoubtfulRows> doubtful;
    for (const TableShape& table : tables) {
        std::set<qint64> rowids;
        for (const IndexShape& index : table.indexes) {
            // An index counts only where every part of it was read whole.
            const auto of = [&](const Comparison& c) { return c.table == &table && c.index == &index; };
            if (std::any_of(comparisons.begin(), comparisons.end(),
                            [&](const Comparison& c) { return of(c) && !c.differing; }))
                continue;
            for (const Comparison& c : comparisons) {
                if (of(c))
                    rowids.insert(c.differing->begin(), c.differing->end());
            }
        }
        if (!rowids.empty())
            doubtful.push_back({table.name, std::vector<qint64>(rowids.begin(), rowids.end())});
    }
    return doubtful;
}

qint64 TotalsDifference::balanceChange() const
{
    const auto balance = [](const std::array<qint64, 5>& f) { return f[0] - f[1] + f[2] - f[3]; };
    return balance(now) - balance(kept);
}

std::vector<TotalsDifference> CompareKeptTotals(Database& damaged, Database& repaired)
{
    std::set<qint64> accounts = ReadAccountsWithTotals(repaired).value_or(std::set<qint64>{});
    const std::set<qint64> kept = ReadAccountsWithTotals(damaged).value_or(std::set<qint64>{});
    accounts.insert(kept.begin(), kept.end());
    std::vector<TotalsDifference> differences;
    const auto differ =
        [&](qint64 account, const QString& month, const std::array<qint64, 5>& was, const std::array<qint64, 5>& is) {
        if (was != is)
            differences.push_back({account, ReadAccountName(repaired, account), month, was, is});
    };
    for (const qint64 account : accounts) {
        const std::optional<std::vector<KeptAccountTotals>> keptMonths = ReadKeptMonths(damaged, account);
        if (keptMonths) {
            // A month without a row holds nothing, as does a row that came down to nothing.
            std::map<QString, std::array<qint64, 5>> months;
            for (const KeptAccountTotals& month : *keptMonths)
                months[month.month] = month.figures;
            std::map<QString, std::array<qint64, 5>> recounted;
            for (const KeptAccountTotals& month :
                 ReadKeptMonths(repaired, account).value_or(std::vector<KeptAccountTotals>{}))
                recounted[month.month] = month.figures;
            for (const auto& [month, figures] : recounted)
                months.emplace(month, std::array<qint64, 5>{});
            for (const auto& [month, figures] : months) {
                const auto is = recounted.find(month);
                differ(account, month, figures, is == recounted.end() ? std::array<qint64, 5>{} : is->second);
            }
        } else if (const std::optional<KeptAccountTotals> total = ReadKeptAccountTotals(damaged, account)) {
            const std::optional<KeptAccountTotals> recounted = ReadKeptAccountTotals(repaired, account);
            differ(account, QString(), total->figures, recounted ? recounted->figures : std::array<qint64, 5>{});
        }
    }
    return differences;
}

void AddRebuiltRowsOfDifferingTotals(Database& repaired, const std::vector<TotalsDifference>& differences,
                                     const std::vector<TableRecovery>& recovered, std::vector<DoubtfulRows>* doubtful)
{
    std::map<QString, std::set<qint64>> added;
    for (const TotalsDifference& difference : differences) {
        for (const auto& [table, rowids] : ReadRowsCountingIn(repaired, difference.account, difference.month)) {
            const auto recovery = std::find_if(recovered.begin(), recovered.end(),
                                               [&](const TableRecovery& r) { return r.table == table; });
            if (recovery == recovered.end())
                continue;
            const std::set<qint64> rebuilt(recovery->rebuilt.begin(), recovery->rebuilt.end());
            for (const qint64 rowid : rowids) {
                if (rebuilt.count(rowid))
                    added[table].insert(rowid);
            }
        }
    }
    for (const auto& [table, rowids] : added) {
        auto rows =
            std::find_if(doubtful->begin(), doubtful->end(), [&](const DoubtfulRows& d) { return d.table == table; });
        if (rows == doubtful->end())
            rows = doubtful->insert(doubtful->end(), DoubtfulRows{table, {}});
        std::set<qint64> all(rows->rowids.begin(), rows->rowids.end());
        all.insert(rowids.begin(), rowids.end());
        rows->rowids.assign(all.begin(), all.end());
    }
}

namespace {

// The table whose tree holds the page: of those with rowids and their
// indexes, as the survey of the pages (`pages`) found; of those without
// (the kept totals), which the survey does not walk, as the engine finds
// in the file open as `engine`.
QString tableOfPage(qint64 page, const std::vector<TableShape>& tables,
                    const std::function<const PageSalvage&()>& pages, Database* engine)
{
    if (QString table = pages().tableOfPage(page); !table.isEmpty())
        return table;
    for (const TableShape& table : tables) {
        if (table.withoutRowid && engine && TreeHoldsPage(*engine, table.name, page))
            return table.name;
    }
    return {};
}

// The findings led by the table each concerns; `pages` reads the file's pages
// when a line names a page, and `engine` is the file open (null when it
// cannot be). A page the file lacks (cut short) is named by the page of a
// tree that leads to it.
std::vector<DamageFinding> attribute(const QStringList& findings, const std::vector<TableShape>& tables,
                                     const std::function<const PageSalvage&()>& pages, Database* engine)
{
    static const QRegularExpression indexName(QStringLiteral("\\bindex (\\S+)"));
    static const QRegularExpression pageNumber(QStringLiteral("\\b[Pp]age (\\d+)"));
    static const QRegularExpression rowPosition(QStringLiteral("^row (\\d+) missing from index "));
    std::vector<DamageFinding> attributed;
    for (const QString& row : findings) {
        for (const QString& line : row.split(u'\n', Qt::SkipEmptyParts)) {
            // The heading the engine puts above the findings of each database.
            if (line.startsWith(QLatin1String("*** ")))
                continue;
            DamageFinding finding{{}, false, line, std::nullopt};
            if (line.contains(QLatin1String("freelist"), Qt::CaseInsensitive)
                || line.contains(QLatin1String("never used"))) {
                finding.freePages = true;
            } else if (const QRegularExpressionMatch index = indexName.match(line); index.hasMatch()) {
                for (const TableShape& table : tables) {
                    if (std::any_of(table.indexes.begin(), table.indexes.end(),
                                    [&](const IndexShape& i) { return i.name == index.captured(1); }))
                        finding.table = table.name;
                }
                if (const QRegularExpressionMatch row = rowPosition.match(line);
                    row.hasMatch() && engine && !finding.table.isEmpty())
                    finding.rowid = RowidAtPosition(*engine, finding.table, row.captured(1).toLongLong());
            } else if (const QRegularExpressionMatch page = pageNumber.match(line); page.hasMatch()) {
                finding.table = tableOfPage(page.captured(1).toLongLong(), tables, pages, engine);
            }
            attributed.push_back(finding);
        }
    }
    return attributed;
}

}  // namespace

std::vector<DamageFinding> AttributeDamage(const QStringList& findings, const QString& path,
                                           const std::vector<TableShape>& tables)
{
    std::unique_ptr<PageSalvage> pages;
    const std::unique_ptr<Database> db = Database::openExisting(path);
    const auto readPages = [&]() -> const PageSalvage& {
        if (!pages)
            pages = std::make_unique<PageSalvage>(path, ReadFileHeader(path), tables);
        return *pages;
    };
    return attribute(findings, tables, readPages, db.get());
}

std::vector<DamageFinding> RowRecovery::attributeDamage(const QStringList& findings)
{
    return attribute(
        findings, shapes_, [this]() -> const PageSalvage& { return pages(); }, &source_);
}

RowRecovery::RowRecovery(Database& source, QString sourcePath, const std::optional<FileHeader>& sourceHeader,
                         bool changeUnbounded) :
    source_(source),
    sourcePath_(std::move(sourcePath)), shapes_(ReadTableShapes(source))
{
    CheckCellsOnRead(source_);
    // Every row of one of the program's tables holds the columns its first
    // declaration had: a record with fewer is no row of it.
    for (TableShape& shape : shapes_) {
        const TableShape* own = ShapeOf(ProgramTableShapes(), shape.name);
        if (!own || own->columns.size() > shape.columns.size())
            continue;
        for (size_t i = 0; i < own->columns.size(); ++i) {
            if (own->columns[i].name == shape.columns[i].name)
                shape.columns[i].addable = shape.columns[i].addable && own->columns[i].addable;
        }
    }
    // The reader has its own handle of the file and copies of what it is given.
    pagesRead_ = std::async(std::launch::async, [path = sourcePath_, header = sourceHeader, shapes = shapes_,
                                                 kept = CountedEntries(source_, shapes_), changeUnbounded] {
        return std::make_unique<PageSalvage>(path, header, shapes, kept, changeUnbounded);
    });
}

RowRecovery::~RowRecovery() = default;

QStringList RowRecovery::tablesLeadingPastTheEnd() { return pages().tablesLeadingPastTheEnd(); }

bool RowRecovery::tableTreeDamaged()
{
    return std::any_of(shapes_.begin(), shapes_.end(),
                       [this](const TableShape& shape) { return !pages().damagedRanges(shape.name).empty(); });
}

const PageSalvage& RowRecovery::pages()
{
    if (!pages_)
        pages_ = pagesRead_.get();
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
        // The engine reads a leaf whose cells do not hold together without an
        // error, yet stops short of some of its rows: the pages tell.
        recovery.whole = copyThroughEngine(writer) && pages().damagedRanges(table).empty();
        if (setAsideRowsBelowOne(target, table, &recovery.found))
            recovery.whole = false;
        writer.refuseRowsBreakingRules();
        if (!recovery.whole) {
            // Each way of reading a row has its refused rows taken out before
            // the next, which may find the row whole elsewhere.
            std::set<qint64> unreadable =
                copyFromPages(writer, &recovery.undecided, &recovery.found, &recovery.partlyRead);
            setAsideRowsBelowOne(target, table, &recovery.found);
            if (givesIdsFromOne(table))
                unreadable.erase(unreadable.begin(), unreadable.lower_bound(1));
            withoutRowids(&recovery.undecided, writer.refuseRowsBreakingRules());
            // The rows saved so far, in about a bit each, held against the
            // first index that reads whole as it is read.
            RowidSet saved = ReadRowidsCompactly(target, table);
            const std::optional<std::vector<qint64>> beyond = listedBeyond(*shape, saved);
            // Rows the index lists that no page gave, under pages that read as sound.
            const std::map<qint64, std::optional<QVariantList>> listed =
                pages().rowsFromIndexes(table, notYetSaved(writer, beyond));
            // Only rows rebuilt are saved beside those read, none of them refused since.
            std::vector<qint64> indexedNotSaved;
            recovery.rebuilt = rebuildFromIndexes(writer, listed, saved, &indexedNotSaved);
            withoutRowids(&recovery.rebuilt, writer.refuseRowsBreakingRules());
            dropFoundRebuilt(target, *shape, recovery.rebuilt, &recovery.found);
            // A record found in damaged bytes is what the damage left of a
            // stretch: no row is known lost there.
            std::set<qint64> seen = unreadable;
            for (const SalvagedRow& row : recovery.found)
                seen.insert(row.rowid);
            recovery.lostAtLeast = lostAtLeast(writer, unreadable, seen);
            recovery.lostRowids = lostRowids(writer, unreadable, indexedNotSaved, beyond, saved, recovery.rebuilt);
            recovery.lost = lostByIndex(beyond, saved, recovery.rebuilt);
            recovery.highestHeld = highestHeld(target, table);
            if (!recovery.lost) {
                recovery.lostAtMost = lostAtMost(target, *shape);
                if (recovery.lostAtMost == recovery.lostAtLeast)
                    recovery.lost = recovery.lostAtLeast;
            }
        }
    }
    // Every row was read: those lost are those the new file refused.
    if (recovery.whole) {
        recovery.lost = qint64(writer.refusedRowids().size()) + writer.refusedWithoutRowid();
        recovery.lostRowids.assign(writer.refusedRowids().begin(), writer.refusedRowids().end());
    }
    recovery.saved = CountRows(target, table);
    recovery.amountsZeroed = writer.amountsMended();
    std::erase_if(recovery.partlyRead, [&](const SalvagedRow& row) {
        return CountRows(target, table, {row.rowid, row.rowid}) > 0;
    });
    return recovery;
}

std::vector<DoubtfulRows> RowRecovery::doubtfulRows(const QString& targetFile)
{
    return FindDoubtfulRows(targetFile, sourcePath_, WithoutIndexes(recovered_, misshapenIndexes()));
}

QStringList RowRecovery::misshapenIndexes() { return pages().misshapenIndexes(); }
std::map<QString, qint64> RowRecovery::otherLayoutRecords() { return pages().otherLayoutRecords(); }

std::vector<DoubtfulRows> RowRecovery::rowsOnPages(const std::map<qint64, std::vector<qint64>>& pages)
{
    std::vector<DoubtfulRows> rows;
    for (const TableShape& shape : shapes_) {
        if (shape.withoutRowid)
            continue;
        std::set<qint64> rowids;
        this->pages().forEachLeaf(shape.name, [&](const SalvagedLeaf& leaf) {
            const auto page = pages.find(leaf.page);
            if (page == pages.end())
                return;
            for (const SalvagedRow& row : leaf.rows)
                rowids.insert(row.rowid);
            rowids.insert(leaf.unreadable.begin(), leaf.unreadable.end());
            rowids.insert(page->second.begin(), page->second.end());
        });
        if (!rowids.empty())
            rows.push_back({shape.name, std::vector<qint64>(rowids.begin(), rowids.end())});
    }
    return rows;
}

void RowRecovery::copySoundStretches(Database& target, const QString& attached, const QStringList& tables)
{
    for (const TableShape& shape : shapes_) {
        if (shape.withoutRowid || !tables.contains(shape.name))
            continue;
        RowWriter writer(target, shape);
        for (const SoundStretch& stretch : pages().soundStretches(shape.name)) {
            if (stretch.rows <= 0)
                continue;
            if (CopyRowsAtOnce(attached, writer, stretch))
                copied_[shape.name].push_back(stretch.rowids);
        }
    }
}

// Copies the rows the engine reads, but for the stretches copySoundStretches
// copied and those below leaves that hold another table's records, which
// the engine would make rows of this one (the reading of the pages decides
// what of them is): row by row on the others, damaged ones among them. True
// when the engine read every row without an error.
bool RowRecovery::copyThroughEngine(RowWriter& target)
{
    std::vector<RowidRange> passed = copied_[target.shape().name];
    const std::vector<RowidRange> foreign = pages().otherLayoutRanges(target.shape().name);
    passed.insert(passed.end(), foreign.begin(), foreign.end());
    std::sort(passed.begin(), passed.end(), [](RowidRange a, RowidRange b) { return a.first < b.first; });
    bool whole = true;
    qint64 from = Lowest;  // the first rowid not yet copied, tried or passed over
    for (const RowidRange& over : passed) {
        if (over.first > from)
            whole = copyRowByRow(target, {from, over.first - 1}) && whole;
        if (over.last == Highest)
            return whole;
        from = std::max(from, over.last + 1);
    }
    return copyRowByRow(target, {from, Highest}) && whole;
}

// Reads the stretch upwards in rowid order; after a row that cannot be read,
// tries again past the damaged stretch where the file's pages tell where it
// ends, otherwise one rowid further on, then twice as far each time the try
// fails at once. When a try reads rows, the stretch it skipped is read
// downwards from it to the damage. True when the engine read every row of
// the stretch without an error.
bool RowRecovery::copyRowByRow(RowWriter& target, RowidRange span)
{
    bool whole = true;
    qint64 next = span.first;  // every rowid below has been tried
    quint64 skip = 0;          // how far above `next` the try starts
    for (;;) {
        if (skip > quint64(span.last) - quint64(next))
            return false;
        const auto start = qint64(quint64(next) + skip);
        const RowRun up = CopyRowRun(source_, target, {start, span.last}, false);
        if (up.read > 0 || up.clean) {
            if (start > next)
                CopyRowRun(source_, target, {next, start - 1}, true);
            if (up.clean)
                return whole;
            if (up.last == span.last)
                return false;
            next = up.last + 1;
            skip = 1;
        } else if (const std::optional<qint64> past = pastDamage(target.shape().name, start)) {
            skip = quint64(*past) - quint64(next);
        } else if (skip == 0) {
            skip = 1;
        } else if (skip > quint64(Highest)) {
            return false;
        } else {
            skip *= 2;
        }
        whole = false;
    }
}

// The first rowid above the damaged stretch of the table that holds `rowid`,
// as the file's pages tell; none when they know no such stretch.
std::optional<qint64> RowRecovery::pastDamage(const QString& table, qint64 rowid)
{
    for (const RowidRange& range : pages().damagedRanges(table)) {
        if (range.contains(rowid) && range.last < Highest)
            return range.last + 1;
    }
    return std::nullopt;
}

// Copies the rows of the table's readable leaf pages that the new file does
// not hold yet, noting those that may have been deleted before the damage
// and what could be read of records that could not be read whole.
// Returns the rowids of the cells that could not be read.
std::set<qint64> RowRecovery::copyFromPages(RowWriter& writer, std::vector<qint64>* undecided,
                                            std::vector<SalvagedRow>* found, std::vector<SalvagedRow>* partlyRead)
{
    Database& target = writer.target();
    const TableShape& shape = writer.shape();
    std::set<qint64> unreadable;
    // A page whose every row the engine read is passed over.
    const auto held = [&](const RowidRange& rowids, qint64 cells) {
        return cells == 0 || CountRows(target, shape.name, rowids) == cells;
    };
    pages().forEachLeaf(
        shape.name,
        [&](const SalvagedLeaf& leaf) {
        // What the engine read of the records out of their place goes: the
        // witnesses decide which of them are rows.
        for (const SalvagedRow& row : leaf.loose)
            DeleteRowHolding(target, shape, row.rowid, row.values);
        found->insert(found->end(), leaf.found.begin(), leaf.found.end());
        for (const SalvagedRow& row : leaf.rows) {
            const bool saved = writer.insert(row.rowid, row.values);
            if (saved && std::find(leaf.undecided.begin(), leaf.undecided.end(), row.rowid) != leaf.undecided.end())
                undecided->push_back(row.rowid);
        }
        unreadable.insert(leaf.unreadable.begin(), leaf.unreadable.end());
        partlyRead->insert(partlyRead->end(), leaf.partlyRead.begin(), leaf.partlyRead.end());
        },
        held);
    return unreadable;
}

// One row, one rowid: a record found in damaged bytes that holds the values
// of a row rebuilt from the indexes under its own rowid is that row under a
// damaged rowid, and no row of its own.
void RowRecovery::dropFoundRebuilt(Database& target, const TableShape& shape, const std::vector<qint64>& rebuilt,
                                   std::vector<SalvagedRow>* found)
{
    if (found->empty() || rebuilt.empty())
        return;
    const std::map<qint64, QVariantList> rows = ReadRowsByRowid(target, shape.name, rebuilt);
    std::erase_if(*found, [&](const SalvagedRow& row) {
        return std::any_of(rows.begin(), rows.end(),
                           [&](const auto& kept) { return SameRowValues(kept.second, row.values, shape); });
    });
}

std::optional<std::vector<qint64>> RowRecovery::listedBeyond(const TableShape& shape, RowidSet& saved)
{
    std::vector<qint64> beyond;
    const bool listed = VisitWholeIndexRowids(
        source_, WithoutIndexes({shape}, misshapenIndexes()).front(),
        [&] {
        saved.clearMarks();
        beyond.clear();
        },
        [&](qint64 rowid) {
        if (saved.contains(rowid))
            saved.mark(rowid);
        else
            beyond.push_back(rowid);
    });
    if (!listed)
        return std::nullopt;
    std::sort(beyond.begin(), beyond.end());
    beyond.erase(std::unique(beyond.begin(), beyond.end()), beyond.end());
    return beyond;
}

// The rows an index lists `beyond` those saved that no page gave (the new
// file refused none of them) and of which the entries read under damaged
// pages hold nothing.
std::set<qint64> RowRecovery::notYetSaved(const RowWriter& writer, const std::optional<std::vector<qint64>>& beyond)
{
    if (!beyond || beyond->empty())
        return {};
    std::set<qint64> missing(beyond->begin(), beyond->end());
    pages().forEachRowFromIndexes(writer.shape().name,
                                  [&](qint64 rowid, const std::optional<QVariantList>&) { missing.erase(rowid); });
    std::erase_if(missing, [&](qint64 rowid) { return writer.refusedRowids().count(rowid); });
    return missing;
}

// Rebuilds the rows that are not `saved` (no page gave them) from the index
// entries that hold every column of them alike: those read under damaged
// pages and those `listed` besides, in rowid order. Returns their rowids, in
// order, and notes every rowid of such entries that is not saved.
std::vector<qint64> RowRecovery::rebuildFromIndexes(RowWriter& writer,
                                                    const std::map<qint64, std::optional<QVariantList>>& listed,
                                                    const RowidSet& saved, std::vector<qint64>* indexedNotSaved)
{
    std::vector<qint64> rebuilt;
    const auto rebuild = [&](qint64 rowid, const std::optional<QVariantList>& row) {
        if (saved.contains(rowid))
            return;
        indexedNotSaved->push_back(rowid);
        if (row && writer.insert(rowid, *row))
            rebuilt.push_back(rowid);
    };
    auto next = listed.begin();
    pages().forEachRowFromIndexes(writer.shape().name, [&](qint64 rowid, const std::optional<QVariantList>& row) {
        for (; next != listed.end() && next->first < rowid; ++next)
            rebuild(next->first, next->second);
        rebuild(rowid, row);
    });
    for (; next != listed.end(); ++next)
        rebuild(next->first, next->second);
    return rebuilt;
}

// How many rows at least could not be saved: the cells that could not be
// read or that the new file refused, and one for each damaged stretch below
// the root that gave nothing, not even a record `seen` there.
qint64 RowRecovery::lostAtLeast(RowWriter& writer, std::set<qint64> unreadable, const std::set<qint64>& seen)
{
    Database& target = writer.target();
    const QString& table = writer.shape().name;
    unreadable.insert(writer.refusedRowids().begin(), writer.refusedRowids().end());
    qint64 lost = 0;
    for (const qint64 rowid : unreadable) {
        if (CountRows(target, table, {rowid, rowid}) == 0)
            ++lost;
    }
    for (const RowidRange& range : pages().damagedRanges(table)) {
        // Below any page but the root lies at least one row; a root that
        // could not be read may have been an empty leaf.
        if (range.first == Lowest && range.last == Highest)
            continue;
        const auto met = [&](const std::set<qint64>& rowids) {
            const auto first = rowids.lower_bound(range.first);
            return first != rowids.end() && *first <= range.last;
        };
        if (!met(unreadable) && !met(seen) && CountRows(target, table, range) == 0)
            ++lost;
    }
    return lost;
}

// The highest rowid the table can have held, where its tree's pages bound
// every damaged range from above: the highest of those bounds and of the
// rows the new file holds. None where a damaged range reaches past every
// page read (the last leaf, or the root, could not be read).
std::optional<qint64> RowRecovery::highestHeld(Database& target, const QString& table)
{
    qint64 highest = std::get<2>(ReadRowidSpan(target, table));
    for (const RowidRange& range : pages().damagedRanges(table)) {
        if (range.last == Highest)
            return std::nullopt;
        highest = std::max(highest, range.last);
    }
    return highest;
}

// The rowids of the rows lost that the file names: cells that could not be
// read, rows refused, and rows an index holds (`indexed`, of those not
// saved), that the new file lacks (it holds those `saved` and those `rebuilt`).
std::vector<qint64> RowRecovery::lostRowids(RowWriter& writer, const std::set<qint64>& unreadable,
                                            const std::vector<qint64>& indexed,
                                            const std::optional<std::vector<qint64>>& beyond, const RowidSet& saved,
                                            const std::vector<qint64>& rebuilt)
{
    std::vector<qint64> named = beyond.value_or(std::vector<qint64>{});
    named.insert(named.end(), unreadable.begin(), unreadable.end());
    named.insert(named.end(), writer.refusedRowids().begin(), writer.refusedRowids().end());
    named.insert(named.end(), indexed.begin(), indexed.end());
    std::sort(named.begin(), named.end());
    named.erase(std::unique(named.begin(), named.end()), named.end());
    std::erase_if(named, [&](qint64 rowid) {
        return saved.contains(rowid) || std::binary_search(rebuilt.begin(), rebuilt.end(), rowid);
    });
    return named;
}

std::optional<qint64> RowRecovery::lostByIndex(const std::optional<std::vector<qint64>>& beyond, const RowidSet& saved,
                                               const std::vector<qint64>& rebuilt)
{
    if (!beyond)
        return std::nullopt;
    // A saved row the index does not list: the index is not to be trusted.
    if (saved.marked() != saved.size()
        || !std::includes(beyond->begin(), beyond->end(), rebuilt.begin(), rebuilt.end()))
        return std::nullopt;
    return qint64(beyond->size() - rebuilt.size());
}

// Ids run from 1 to the counter, and ids of deleted rows are never given
// again: the ids missing from what was saved are the most rows that can
// have been lost.
std::optional<qint64> RowRecovery::lostAtMost(Database& target, const TableShape& shape)
{
    const auto [saved, lowest, highest] = ReadRowidSpan(target, shape.name);
    const std::optional<qint64> counter = IdCounterWitness(source_, shape.name, saved, lowest, highest);
    return counter ? std::optional<qint64>(*counter - saved) : std::nullopt;
}

}  // namespace brivna
