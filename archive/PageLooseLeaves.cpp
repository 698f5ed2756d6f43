// The leaves no tree reaches given to the tables they fit, and the
// verdicts on the rows of such leaves and of leaves whose cells do not hold
// together: kept, kept undecided, left out, or found in damaged bytes.

#include "archive/PageSurvey.h"

#include <algorithm>

namespace brivna {

bool PageSalvage::Survey::Tree::inDoubt(qint64 rowid) const
{
    const auto holds = [&](RowidRange range) { return range.contains(rowid); };
    return std::any_of(damaged.begin(), damaged.end(), holds) || std::any_of(unreached.begin(), unreached.end(), holds);
}

std::optional<RowidRange> PageSalvage::Survey::Tree::doubtfulRangeOf(RowidRange rowids) const
{
    for (const std::vector<RowidRange>* ranges : {&damaged, &unreached}) {
        for (const RowidRange& range : *ranges) {
            if (range.contains(rowids.first) && range.contains(rowids.last))
                return range;
        }
    }
    return std::nullopt;
}

std::optional<RowidRange> PageSalvage::Survey::Tree::stretchBetweenLeaves(RowidRange rowids) const
{
    // Only a root may be an empty leaf: then the tree holds no row.
    if (leaves.size() == 1 && leafRows.front().rows == 0)
        return EveryRowid;
    // The first leaf whose rows end at or above the stretch's first rowid.
    const auto next = std::partition_point(leafCells.begin(), leafCells.end(),
                                           [&](const RowidRange& cells) { return cells.last < rowids.first; });
    if (next != leafCells.end() && next->first <= rowids.last)
        return std::nullopt;
    return RowidRange{next == leafCells.begin() ? EveryRowid.first : std::prev(next)->last + 1,
                      next == leafCells.end() ? EveryRowid.last : next->first - 1};
}

void PageSalvage::Survey::Tree::markDamaged(RowidRange stretch)
{
    damaged.push_back(stretch);
    for (SoundStretch& leaf : leafRows) {
        if (leaf.rows == 0)  // an empty root, the tree's only leaf
            continue;
        if (stretch.contains(leaf.rowids.first))
            leaf.rowids.first = stretch.last + 1;
        if (stretch.contains(leaf.rowids.last))
            leaf.rowids.last = stretch.first - 1;
    }
}

// Notes the table leaves that no tree reaches and that are not on the list
// of free pages, and for each table with indexes whose layout one fits,
// where its tree is not damaged there, the stretch between the rows of the
// tree's leaves it lies in. A file whose trees reach every leaf reads no
// page here but those no walk met: overflow pages and the pages of tables
// without rowids.
void PageSalvage::Survey::findLooseLeaves()
{
    for (qint64 number = 2; number <= file.pageCount(); ++number) {
        if (reached[size_t(number)] || free[size_t(number)] || indexPages[size_t(number)])
            continue;
        const QByteArray bytes = file.page(number);
        const std::optional<TreePage> page = ReadTreePage(bytes, number, file.usable(), TreeKind::Table);
        const std::optional<std::vector<LeafCell>> cells =
            page && page->leaf ? ReadLeafCells(bytes, *page, file.usable(), EveryRowid) : std::nullopt;
        if (!cells || cells->empty())
            continue;
        looseLeaves.push_back(number);
        const RowidRange rowids{cells->front().rowid, cells->back().rowid};
        for (Tree& tree : trees) {
            const std::optional<qint64> counter = counterOf(tree);
            // Only the indexes can confirm a row of a page no tree reaches.
            if (tree.indexes.empty() || (counter && rowids.last > *counter) || tree.doubtfulRangeOf(rowids)
                || !recordsFitLayout(bytes, *cells, tree.shape))
                continue;
            const std::optional<RowidRange> stretch = tree.stretchBetweenLeaves(rowids);
            // The stretches between leaves are one another's or apart.
            if (stretch && !tree.doubtfulRangeOf(*stretch))
                tree.unreached.push_back(*stretch);
        }
    }
}

// Gives each loose leaf to the one table it fits where its rowids lie in a
// damaged range or an unreached stretch, or, of the tables it fits, to the
// one whose index entries hold a row of it (see PageSalvage.h). Overflow
// pages, pointer-map pages, index pages and pages of the free-page list
// never read as table leaves: their first byte is never the leaf's mark. A
// leaf in an unreached stretch makes the stretch a damaged range of its
// table where a row of it is kept: the tree lost the page above it.
void PageSalvage::Survey::giveUnreachedLeaves()
{
    std::vector<Tree*> damagedTrees;
    for (Tree& tree : trees) {
        if ((!tree.damaged.empty() || !tree.unreached.empty()) && tree.shape.rootPage != SchemaRootPage)
            damagedTrees.push_back(&tree);
    }
    if (damagedTrees.empty())
        return;
    std::vector<Candidate> candidates;
    std::vector<Undecided> open;
    for (const qint64 number : looseLeaves) {
        const std::optional<SalvagedLeaf> leaf = readLeaf(number);
        if (!leaf || leaf->rows.empty())
            continue;
        std::vector<Tree*> fitting;
        for (Tree* tree : damagedTrees) {
            // No row of a table has an id above its counter.
            const auto counter = counters.find(tree->shape.name);
            if (counter != counters.end() && leaf->rowids.last > counter->second)
                continue;
            const bool fits = std::all_of(leaf->rows.begin(), leaf->rows.end(),
                                          [&](const SalvagedRow& row) { return FitsLayout(row.values, tree->shape); });
            if (tree->doubtfulRangeOf(leaf->rowids) && fits)
                fitting.push_back(tree);
        }
        // A page with a row that the totals the file keeps of a table do not count is not that table's.
        if (fitting.size() > 1 && kept) {
            std::erase_if(fitting, [&](const Tree* tree) {
                return std::any_of(leaf->rows.begin(), leaf->rows.end(),
                                   [&](const SalvagedRow& row) { return !kept(tree->shape.name, row.values); });
            });
        }
        Tree* owner = fitting.size() == 1 ? fitting.front() : ownerByIndexes(fitting, *leaf);
        if (owner)
            candidates.push_back({owner, number, leaf->rowids});
        else if (fitting.size() > 1)
            open.push_back({number, leaf->rowids, fitting});
    }
    // A page left over by an earlier state of the file may share rowids with
    // a live page of its own table: only where every free page is known are
    // the pages of one table taken to share none.
    if (freeListWhole)
        decideTwinsByRowids(candidates, open);
    // Two pages of one table with rowids in common: one of them holds old
    // copies. Where an index is read whole, it tells row by row which copy
    // is the live one; otherwise which page is cannot be told.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.tree != b.tree ? a.tree < b.tree : a.rowids.first < b.rowids.first;
    });
    for (size_t i = 1; i < candidates.size(); ++i) {
        if (candidates[i].tree == candidates[i - 1].tree && candidates[i].rowids.first <= candidates[i - 1].rowids.last)
            candidates[i].overlaps = candidates[i - 1].overlaps = true;
    }
    std::vector<Candidate> given;
    for (const Candidate& candidate : candidates) {
        if (!candidate.overlaps || candidate.tree->indexWhole || candidate.tree->indexCovers) {
            candidate.tree->given.push_back(candidate.page);
            given.push_back(candidate);
        }
    }
    noteAmbiguousRows(given);
    for (const Candidate& candidate : given) {
        Tree& tree = *candidate.tree;
        const bool inDamage = std::any_of(tree.damaged.begin(), tree.damaged.end(), [&](RowidRange range) {
            return range.contains(candidate.rowids.first) && range.contains(candidate.rowids.last);
        });
        if (inDamage)
            continue;
        // A leaf that gives no row is no sign that the tree lost a page:
        // it may have been freed with a list of free pages now damaged.
        if (givesARow(tree, candidate.page))
            tree.markDamaged(*tree.doubtfulRangeOf(candidate.rowids));
        else
            std::erase(tree.given, candidate.page);
    }
}

// Whether a row of a leaf given to the table is kept.
bool PageSalvage::Survey::givesARow(const Tree& tree, qint64 page) const
{
    const std::optional<SalvagedLeaf> leaf = readLeaf(page);
    if (!leaf)
        return false;
    const IndexedRows indexed = indexedOf(tree, leaf->rows);
    return std::any_of(leaf->rows.begin(), leaf->rows.end(),
                       [&](const SalvagedRow& row) { return verdictOnGivenRow(tree, row, indexed) != Verdict::Drop; });
}

// Copies of one row kept from two given pages that differ: which is the
// live one cannot be told (the indexes do not hold every column). Only rows
// of pages whose rowids reach into another given page's of their table are
// compared (`given` in order of table and first rowid): no other row has
// two copies, and a million rows need not be held.
void PageSalvage::Survey::noteAmbiguousRows(const std::vector<Candidate>& given)
{
    for (size_t from = 0; from < given.size();) {
        Tree* tree = given[from].tree;
        size_t to = from;
        while (to < given.size() && given[to].tree == tree)
            ++to;
        std::map<qint64, QVariantList> kept;
        qint64 reach = EveryRowid.first;  // the highest rowid of the pages before
        for (size_t i = from; i < to; ++i) {
            const bool shares = (i > from && given[i].rowids.first <= reach)
                                || (i + 1 < to && given[i + 1].rowids.first <= given[i].rowids.last);
            reach = std::max(reach, given[i].rowids.last);
            if (!shares)
                continue;
            const std::optional<SalvagedLeaf> leaf = readLeaf(given[i].page);
            if (!leaf)
                continue;
            const IndexedRows indexed = indexedOf(*tree, leaf->rows);
            for (const SalvagedRow& row : leaf->rows) {
                if (verdictOnGivenRow(*tree, row, indexed) == Verdict::Drop)
                    continue;
                const auto [copy, first] = kept.emplace(row.rowid, row.values);
                if (!first && copy->second != row.values)
                    tree->ambiguous.insert(row.rowid);
            }
        }
        from = to;
    }
}

// Pages that fit more than one table where no index tells whose they are
// (the entries and the planned entries, their indexes lost): two pages of
// one table never hold the same rowid, so a page that shares rowids with a
// page given to one of the tables is not that table's. Each page so decided
// decides the next; what is still open then is left out.
void PageSalvage::Survey::decideTwinsByRowids(std::vector<Candidate>& candidates, std::vector<Undecided>& open) const
{
    // The rowid ranges of each table's pages, by their first rowid.
    std::map<const Tree*, std::multimap<qint64, qint64>> ranges;
    for (const Candidate& candidate : candidates)
        ranges[candidate.tree].emplace(candidate.rowids.first, candidate.rowids.last);
    const auto sharesRowids = [&](const Tree* tree, RowidRange rowids) {
        const auto table = ranges.find(tree);
        if (table == ranges.end())
            return false;
        // Pages that begin at or before this one's last rowid and end at or after its first.
        for (auto range = table->second.begin(); range != table->second.upper_bound(rowids.last); ++range) {
            if (range->second >= rowids.first)
                return true;
        }
        return false;
    };
    for (bool decided = true; decided;) {
        decided = false;
        for (Undecided& page : open) {
            if (page.fitting.size() < 2)
                continue;
            std::erase_if(page.fitting, [&](Tree* tree) { return sharesRowids(tree, page.rowids); });
            if (page.fitting.size() == 1) {
                candidates.push_back({page.fitting.front(), page.page, page.rowids});
                ranges[page.fitting.front()].emplace(page.rowids.first, page.rowids.last);
                decided = true;
            }
        }
    }
}

// Of the tables a page fits, the one whose index entries hold a row of it
// with the same values; nothing when none or more than one do.
PageSalvage::Survey::Tree* PageSalvage::Survey::ownerByIndexes(const std::vector<Tree*>& fitting,
                                                               const SalvagedLeaf& leaf) const
{
    Tree* owner = nullptr;
    for (Tree* tree : fitting) {
        const IndexedRows indexed = indexedOf(*tree, leaf.rows);
        const bool holds = std::any_of(leaf.rows.begin(), leaf.rows.end(), [&](const SalvagedRow& row) {
            return agreement(*tree, row, indexed) == Agreement::Agrees;
        });
        if (holds && owner)
            return nullptr;
        if (holds)
            owner = tree;
    }
    return owner;
}

PageSalvage::Survey::Agreement PageSalvage::Survey::agreement(const Tree& tree, const SalvagedRow& row,
                                                              const IndexedRows& indexed)
{
    const auto entries = indexed.find(row.rowid);
    if (entries == indexed.end())
        return Agreement::NotHeld;
    if (entries->second.disagree)
        return Agreement::EntriesDisagree;
    const std::vector<std::optional<QVariant>>& values = entries->second.values;
    for (size_t column = 0; column < values.size(); ++column) {
        // A column the row was written without takes its default.
        if (int(column) == tree.shape.rowidColumn || !values[column] || qsizetype(column) >= row.values.size())
            continue;
        if (!SameValue(*values[column], row.values[qsizetype(column)]))
            return Agreement::Differs;
    }
    return Agreement::Agrees;
}

// A row of a page given to a table is kept when the table's index entries
// hold it with its values. One they hold otherwise is an old copy; one they
// do not hold, where an index was read whole, was deleted. Where no index
// was, a row of a page that may have been freed (the list of free pages is
// damaged) is kept, undecided.
PageSalvage::Survey::Verdict PageSalvage::Survey::verdictOnGivenRow(const Tree& tree, const SalvagedRow& row,
                                                                    const IndexedRows& indexed) const
{
    if (const std::optional<Verdict> witnessed = verdictOfIndexes(tree, row, indexed))
        return *witnessed;
    if (tree.indexWhole || coveredByAnIndex(tree, row))
        return Verdict::Drop;
    return freeListWhole ? Verdict::Keep : Verdict::KeepUndecided;
}

// What the table's index entries decide of a row read from a page: kept
// where they hold it with its values, left out where they hold it otherwise
// (an old copy, or one made of other bytes) or where its copies on given
// pages differ; nothing where they do not hold it.
std::optional<PageSalvage::Survey::Verdict> PageSalvage::Survey::verdictOfIndexes(const Tree& tree,
                                                                                  const SalvagedRow& row,
                                                                                  const IndexedRows& indexed)
{
    if (tree.ambiguous.count(row.rowid))
        return Verdict::Drop;
    switch (agreement(tree, row, indexed)) {
    case Agreement::Agrees:
    case Agreement::EntriesDisagree:  // kept as read; the comparison with the indexes names it
        return Verdict::Keep;
    case Agreement::Differs:
        return Verdict::Drop;
    case Agreement::NotHeld:
        break;
    }
    return std::nullopt;
}

// A record of a leaf of the table's tree that does not lie in its place is
// what the index entries decide; one they do not hold is found in damaged
// bytes: nothing tells that the table held it.
PageSalvage::Survey::Verdict PageSalvage::Survey::verdictOnLooseRow(const Tree& tree, const SalvagedRow& row,
                                                                    const IndexedRows& indexed) const
{
    return verdictOfIndexes(tree, row, indexed).value_or(Verdict::Found);
}

// The entry the row would have in the index: its values of the indexed
// columns, then its rowid; nothing where the row lacks one of them (a
// column added after the row was written: its value is not known here).
std::optional<QVariantList> PageSalvage::Survey::entryOf(const Tree& tree, const Tree::Index& index,
                                                         const SalvagedRow& row)
{
    QVariantList entry;
    for (const int column : index.columns) {
        if (column == tree.shape.rowidColumn)
            entry << row.rowid;
        else if (column < row.values.size())
            entry << row.values[column];
        else
            return std::nullopt;
    }
    entry << row.rowid;
    return entry;
}

// Whether an intact leaf of one of the table's indexes covers the place
// where the row's entry would lie: it would hold the entry if the row were live.
bool PageSalvage::Survey::coveredByAnIndex(const Tree& tree, const SalvagedRow& row) const
{
    return std::any_of(tree.indexes.begin(), tree.indexes.end(), [&](const Tree::Index& index) {
        if (index.coveringLeaves.empty())
            return false;
        const std::optional<QVariantList> entry = entryOf(tree, index, row);
        const std::optional<EntryPlace> place = entry ? placeOf(index, *entry) : std::nullopt;
        return place && index.coveringLeaves[size_t(place->leaf)];
    });
}

// The leaf of the index's tree where the entry lies or would lie, descended
// to by the entries of its interior pages, which are entries of the index
// as well; nothing where a page on the way cannot be read.
std::optional<PageSalvage::Survey::EntryPlace> PageSalvage::Survey::placeOf(const Tree::Index& index,
                                                                            const QVariantList& entry) const
{
    EntryPlace place;
    qint64 number = index.rootPage;
    for (int depth = 0; depth <= MaxTreeDepth && number >= 2 && file.isPage(number); ++depth) {
        const QByteArray bytes = file.page(number);
        const std::optional<TreePage> page = ReadTreePage(bytes, number, file.usable(), TreeKind::Index);
        if (!page)
            return std::nullopt;
        if (page->leaf) {
            place.leaf = number;
            return place;
        }
        qint64 child = page->rightChild;
        for (const int at : page->cells) {
            const std::optional<quint32> below = ChildOfCell(BytesOf(bytes), at, file.usable());
            if (!below)
                return std::nullopt;
            const std::optional<LeafCell> cell = ReadPayloadCell(bytes, at + 4, file.usable(), TreeKind::Index);
            const std::optional<QVariantList> bound = cell ? recordOf(bytes, *cell) : std::nullopt;
            if (!bound)
                return std::nullopt;
            if (const int order = CompareEntries(entry, *bound); order <= 0) {
                place.held = place.held || order == 0;
                child = *below;
                place.before = bound;
                break;
            }
            place.after = bound;
        }
        number = child;
    }
    return std::nullopt;
}

// What the index says of the row: it holds the row's entry (the row's
// values of its columns under the row's rowid), its leaf where that entry
// would lie reads whole without it, or the pages that would tell cannot be
// read. A leaf whose entries do not lie between those of the interior pages
// on either side of it is no leaf of that place (another leaf copied over
// it): it tells nothing of the entry.
PageSalvage::Survey::Holding PageSalvage::Survey::holding(const Tree& tree, const Tree::Index& index,
                                                          const SalvagedRow& row) const
{
    const std::optional<QVariantList> entry = entryOf(tree, index, row);
    const std::optional<EntryPlace> place = entry ? placeOf(index, *entry) : std::nullopt;
    if (place && place->held)
        return Holding::Held;
    if (!place)
        return Holding::Unread;
    const QByteArray bytes = file.page(place->leaf);
    const std::optional<TreePage> page = ReadTreePage(bytes, place->leaf, file.usable(), TreeKind::Index);
    if (!page)
        return Holding::Unread;
    bool inPlace = true;
    for (const int at : page->cells) {
        const std::optional<LeafCell> cell = ReadPayloadCell(bytes, at, file.usable(), TreeKind::Index);
        const std::optional<QVariantList> read = cell ? recordOf(bytes, *cell) : std::nullopt;
        if (!read)
            return Holding::Unread;
        if (CompareEntries(*entry, *read) == 0)
            return Holding::Held;
        inPlace = inPlace && !(place->after && CompareEntries(*read, *place->after) <= 0)
                  && !(place->before && CompareEntries(*read, *place->before) >= 0);
    }
    return inPlace ? Holding::Lacking : Holding::Unread;
}

// Whether the table's indexes confirm a record as one of its rows: one of
// them at least holds its entry, and each of the others holds it too or
// cannot be read where it would lie (or, in a file holding part of a change
// no journal bounds, lacks it: its leaf may be one that change wrote). Every
// value the indexes hold is then the record's, under its rowid, wherever on
// the pages the record was found.
bool PageSalvage::Survey::confirmedByIndexes(const Tree& tree, const SalvagedRow& row) const
{
    bool held = false;
    for (const Tree::Index& index : tree.indexes) {
        switch (holding(tree, index, row)) {
        case Holding::Held:
            held = true;
            break;
        case Holding::Lacking:
            if (changeUnbounded)
                break;
            return false;
        case Holding::Unread:
            break;
        }
    }
    return held;
}

std::optional<PageSalvage::Survey::BrokenCells> PageSalvage::Survey::readBrokenCells(const Tree& tree,
                                                                                     const Tree::Broken& broken) const
{
    BrokenCells read;
    read.bytes = file.page(broken.page);
    std::optional<LooseCells> cells = broken.headerLost
                                          ? std::optional(FindCellsByTheirBytes(read.bytes, broken.page, file.usable()))
                                          : ReadCellsOneByOne(read.bytes, broken.page, file.usable());
    if (!cells)
        return std::nullopt;
    read.cells = std::move(*cells);
    const std::vector<LeafCell>& listed = read.cells.listed;
    for (size_t i = 0; i < listed.size(); ++i) {
        const qint64 rowid = listed[i].rowid;
        std::optional<QVariantList>& values = read.records.emplace_back(recordOf(read.bytes, listed[i]));
        read.inPlace.push_back(!free[size_t(broken.page)] && !broken.foreign && !read.cells.overlapping[i]
                               && (!values || FitsLayout(*values, tree.shape)) && broken.rowids.contains(rowid)
                               && (i == 0 || listed[i - 1].rowid < rowid)
                               && (i + 1 == listed.size() || rowid < listed[i + 1].rowid));
    }
    return read;
}

// The rows of a leaf of the table's tree whose cells do not hold together,
// read cell by cell (readBrokenCells). A row is kept as read where its cell
// lies in its place and its rowid is within the table's id counter. Any
// other row of the leaf's rowids is kept only as a row of a page given to
// the table would be: the index entries decide. So is every row of a leaf on
// the list of free pages, which a garbled pointer led to.
std::optional<SalvagedLeaf> PageSalvage::Survey::readBrokenLeaf(const Tree& tree, const Tree::Broken& broken) const
{
    std::optional<BrokenCells> read = readBrokenCells(tree, broken);
    if (!read)
        return std::nullopt;
    const QByteArray& bytes = read->bytes;
    SalvagedLeaf leaf;
    leaf.page = broken.page;
    leaf.rowids = broken.rowids;
    const std::vector<LeafCell>& listed = read->cells.listed;
    const std::optional<qint64> counter = counterOf(tree);
    std::vector<const LeafCell*> loose;
    for (size_t i = 0; i < listed.size(); ++i) {
        const qint64 rowid = listed[i].rowid;
        std::optional<QVariantList>& values = read->records[i];
        if (!read->inPlace[i] || (counter && rowid > *counter)) {
            loose.push_back(&listed[i]);
        } else if (values) {
            leaf.rows.push_back({rowid, std::move(*values)});
        } else {
            leaf.unreadable.push_back(rowid);
            notePartlyRead(bytes, listed[i], &leaf);
        }
    }
    std::vector<SalvagedRow> looseRows;
    for (const LeafCell* cell : loose) {
        if (std::optional<QVariantList> values = recordOf(bytes, *cell))
            looseRows.push_back({cell->rowid, std::move(*values)});
    }
    // The engine reads only the cells the page's pointers list: what it made
    // of those goes from the new file, and nothing else it read (a row on
    // another, intact leaf) goes for bytes found here.
    leaf.loose = looseRows;
    for (const LeafCell& cell : read->cells.found) {
        std::optional<QVariantList> values = recordOf(bytes, cell);
        // Every byte of a leaf whose header is lost is tried as the start of
        // a cell: a record of another layout there (of no column at all, in
        // a few bytes left over in its unused space) is what bytes read as
        // by chance, not a cell of the table's leaf.
        if (values && (!broken.headerLost || FitsLayout(*values, tree.shape)))
            looseRows.push_back({cell.rowid, std::move(*values)});
    }
    const IndexedRows indexed = indexedOf(tree, looseRows);
    for (SalvagedRow& row : looseRows) {
        // A record of no column is no row and holds nothing to enter again.
        if (row.values.isEmpty())
            continue;
        // A record of another layout is no row of the table's; one outside
        // the leaf's rowids is one only where the indexes confirm it (a write
        // cut short left the leaf under another stretch of the tree).
        const bool fits = FitsLayout(row.values, tree.shape);
        Verdict verdict =
            fits && broken.rowids.contains(row.rowid) ? verdictOnLooseRow(tree, row, indexed) : Verdict::Found;
        if (verdict == Verdict::Found && fits && confirmedByIndexes(tree, row))
            verdict = Verdict::Keep;
        if (verdict == Verdict::Found)
            leaf.found.push_back(std::move(row));
        else if (verdict != Verdict::Drop)
            leaf.rows.push_back(std::move(row));
    }
    return leaf;
}

}  // namespace brivna
