// The survey's walks of the tables' and the indexes' trees, and what they
// note on the way: the leaves reached, the damaged stretches, the id
// counters, the list of free pages and the index entries of damaged tables.

#include "archive/PageSurvey.h"
#include "archive/SideBySide.h"

#include <algorithm>

namespace brivna {

// Walks every tree twice (see walk): the first walks count the pages each
// meets, the second read them.
void PageSalvage::Survey::walkTrees()
{
    for (const bool claiming : {true, false}) {
        for (Tree& tree : trees)
            walk(tree, tree.shape.rootPage, EveryRowid, 0, claiming);
    }
}

// Walks a table's tree below page `number`, whose rowids lie in `range`. The
// first walk (claiming) counts how often each page is met; the second
// reaches only pages met once, so that a page two trees point to (one of
// them through garbled pages) is no one's, and notes the range below every
// page it cannot read as damaged.
void PageSalvage::Survey::walk(Tree& tree, qint64 number, RowidRange range, int depth, bool claiming)
{
    const auto damaged = [&] {
        if (!claiming)
            tree.damaged.push_back(range);
    };
    if (claiming && number > file.pageCount())
        tree.leadsPastTheEnd = true;
    if (!file.isPage(number) || depth > MaxTreeDepth)
        return damaged();
    if (claiming) {
        quint8& claim = claims[size_t(number)];
        const bool metBefore = claim > 0;
        claim = metBefore ? 2 : 1;
        if (metBefore)
            return;  // not followed again
    } else {
        owners[size_t(number)] = int(&tree - trees.data());
        if (claims[size_t(number)] != 1)
            return damaged();
    }
    const QByteArray bytes = file.page(number);
    const std::optional<TreePage> page = ReadTreePage(bytes, number, file.usable(), TreeKind::Table);
    if (page && page->leaf) {
        if (claiming)
            return;
        // Only a root may be an empty leaf.
        const std::optional<std::vector<LeafCell>> cells =
            page->cells.empty() && depth > 0 ? std::nullopt : ReadLeafCells(bytes, *page, file.usable(), range);
        reached[size_t(number)] = true;
        if (!cells || !CellAreaAccounted(bytes, *page, *cells, file.usable())) {
            tree.broken.push_back({number, range});
            return damaged();
        }
        if (!recordsFitLayout(bytes, *cells, tree.shape)) {
            tree.broken.push_back({number, range, true, qint64(cells->size())});
            return damaged();
        }
        tree.leaves.push_back(number);
        tree.leafRows.push_back({range, qint64(page->cells.size())});
        tree.leafCells.push_back(cells->empty() ? RowidRange{} : RowidRange{cells->front().rowid, cells->back().rowid});
        return;
    }
    // A leaf whose pointers do not hold together is still read cell by cell.
    if (!claiming && ReadCellsOneByOne(bytes, number, file.usable())) {
        reached[size_t(number)] = true;
        tree.broken.push_back({number, range});
        return damaged();
    }
    // A page whose own header is lost may be a leaf whose cells still lie on it.
    if (!claiming && !bytes.isEmpty() && !ReadTreePageHeader(BytesOf(bytes), TreeHeaderAt(number))) {
        tree.broken.push_back({number, range, false, 0, true});
        return damaged();
    }
    if (!page)
        return damaged();
    const std::optional<std::vector<Child>> children = ChildrenOf(bytes, *page, file, range);
    if (!children) {
        // The page is refused whole; a child past the end still tells what was lost.
        if (claiming && LeadsPastTheEnd(bytes, *page, file))
            tree.leadsPastTheEnd = true;
        return damaged();
    }
    if (!claiming)
        reached[size_t(number)] = true;
    for (const Child& child : *children)
        walk(tree, child.page, child.rowids, depth + 1, claiming);
}

// The indexes of each table that the survey reads, and the first walk of
// each: like the tables' walk, it counts how often each page is met (the
// reading walk reads only pages met once), and notes the pages it reads as
// pages of an index.
void PageSalvage::Survey::claimIndexPages()
{
    for (Tree& tree : trees) {
        for (const IndexShape& shape : tree.shape.indexes) {
            Tree::Index index;
            index.name = shape.name;
            index.rootPage = shape.rootPage;
            for (const QString& name : shape.columns) {
                const auto column = std::find_if(tree.shape.columns.begin(), tree.shape.columns.end(),
                                                 [&](const ColumnShape& c) { return c.name == name; });
                if (column == tree.shape.columns.end())
                    break;
                index.columns.push_back(int(column - tree.shape.columns.begin()));
            }
            if (!index.columns.empty() && index.columns.size() == size_t(shape.columns.size()))
                tree.indexes.push_back(index);
        }
    }
    markIndexesUnderOthersRoots();
    for (Tree& tree : trees) {
        for (Tree::Index& index : tree.indexes) {
            // Another index's tree is walked as that index's alone.
            if (!index.misshapen)
                walkIndex(tree, index, index.rootPage, 0, nullptr, true);
        }
    }
}

// Reads the index entries of the rows of every table whose tree is damaged
// or has unreached stretches, and walks the indexes of the other tables.
void PageSalvage::Survey::readIndexes()
{
    struct Walk {
        Tree* tree;
        Tree::Index* index;
        IndexWalk found;
    };
    std::vector<Walk> walks;
    for (Tree& tree : trees) {
        for (Tree::Index& index : tree.indexes) {
            if (index.misshapen)
                continue;
            IndexWalk found;
            found.store = entries.get();
            found.table = int(&tree - trees.data());
            found.index = int(&index - tree.indexes.data());
            walks.push_back({&tree, &index, found});
        }
    }
    // The reading walks, which decode a million entries, run side by side:
    // each reads only pages no other walk reads.
    RunSideBySide(walks.size(), [&](size_t i) {
        Walk& walk = walks[i];
        walkIndex(*walk.tree, *walk.index, walk.index->rootPage, 0, &walk.found, true);
        walk.found.keepPending();
    });
    for (Walk& walk : walks) {
        // An index whose entries could not all be kept holds no row's place.
        if (walk.found.lost) {
            walk.index->whole = false;
            walk.index->coveringLeaves.clear();
        }
        for (const qint64 page : walk.found.shared)
            owners[size_t(page)] = int(walk.tree - trees.data());
    }
    for (Tree& tree : trees) {
        tree.indexWhole =
            std::any_of(tree.indexes.begin(), tree.indexes.end(), [](const Tree::Index& i) { return i.whole; });
        tree.indexCovers = std::any_of(tree.indexes.begin(), tree.indexes.end(),
                                       [](const Tree::Index& i) { return !i.coveringLeaves.empty(); });
    }
}

// An index tree is known by what it holds, not by the root the schema
// gives: where the schema gives two indexes one root, an index whose entries
// do not fit the tree's is given another's, and where more than one fit,
// which of them the tree is cannot be told. Neither is walked or taken for
// a witness of its table's rows; an index that alone fits keeps its tree.
void PageSalvage::Survey::markIndexesUnderOthersRoots()
{
    std::map<qint64, std::vector<std::pair<const Tree*, Tree::Index*>>> byRoot;
    for (Tree& tree : trees) {
        for (Tree::Index& index : tree.indexes)
            byRoot[index.rootPage].push_back({&tree, &index});
    }
    for (const auto& [root, sharing] : byRoot) {
        if (sharing.size() < 2 || !file.isPage(root))
            continue;
        const QByteArray bytes = file.page(root);
        const std::optional<TreePage> page = ReadTreePage(bytes, root, file.usable(), TreeKind::Index);
        std::vector<Tree::Index*> fitting;
        for (const auto& [tree, index] : sharing) {
            if (page && entriesFitIndex(bytes, *page, *tree, *index))
                fitting.push_back(index);
            else
                index->misshapen = true;
        }
        if (fitting.size() > 1) {
            for (Tree::Index* index : fitting)
                index->misshapen = true;
        }
        for (const auto& [tree, index] : sharing) {
            if (index->misshapen)
                index->whole = false;
        }
    }
}

namespace {

// Joins a value an entry holds for a column to what other entries held.
void JoinValue(std::optional<QVariant>& known, const QVariant& value, bool* disagree)
{
    if (!known)
        known = value;
    else if (!SameValue(*known, value))
        *disagree = true;
}

// Batches of entries are kept in the store as a walk meets them.
constexpr size_t EntriesInABatch = 8192;

}  // namespace

void PageSalvage::Survey::joinIndex(Tree::Indexed& row, const Tree::Indexed& ofIndex)
{
    row.disagree = row.disagree || ofIndex.disagree;
    for (size_t column = 0; column < ofIndex.values.size(); ++column) {
        if (ofIndex.values[column])
            JoinValue(row.values[column], *ofIndex.values[column], &row.disagree);
    }
}

void PageSalvage::Survey::IndexWalk::keepPending()
{
    lost = !store->add(table, index, pending) || lost;
    pending.clear();
}

void PageSalvage::Survey::readIndexed(
    IndexEntryStore& store, const Tree& tree, RowidRange rowids,
    const std::function<void(qint64 rowid, const Tree::Indexed& entries)>& visit) const
{
    const size_t columns = tree.shape.columns.size();
    std::optional<qint64> rowid;  // of the row whose entries are being joined
    int index = -1;               // of the entries being joined, -1 before the row's first
    Tree::Indexed row;
    Tree::Indexed ofIndex;
    const auto endIndex = [&] {
        if (index >= 0)
            joinIndex(row, ofIndex);
        index = -1;
    };
    const auto endRow = [&] {
        endIndex();
        if (rowid)
            visit(*rowid, row);
        rowid.reset();
    };
    StoredFields fields;
    store.forEach(int(&tree - trees.data()), rowids, [&](qint64 at, int of, QByteArrayView record) {
        if (at != rowid) {
            endRow();
            rowid = at;
            row = {std::vector<std::optional<QVariant>>(columns), false};
        }
        if (of != index) {
            endIndex();
            index = of;
            ofIndex = {std::vector<std::optional<QVariant>>(columns), false};
        }
        // Every entry kept was read so when its walk met it.
        const std::vector<int>& indexed = tree.indexes[size_t(of)].columns;
        if (!ReadFields(reinterpret_cast<const uchar*>(record.data()), record.size(), &fields))
            return;
        for (size_t i = 0; i < indexed.size(); ++i)
            JoinValue(ofIndex.values[size_t(indexed[i])], DecodeField(fields[qsizetype(i)], file.encoding()),
                      &ofIndex.disagree);
    });
    endRow();
}

PageSalvage::Survey::IndexedRows PageSalvage::Survey::indexedOf(const Tree& tree, const std::vector<SalvagedRow>& rows,
                                                                std::vector<qint64> rowids) const
{
    for (const SalvagedRow& row : rows)
        rowids.push_back(row.rowid);
    IndexedRows indexed;
    if (rowids.empty())
        return indexed;
    std::sort(rowids.begin(), rowids.end());
    // One reading of the stretch the rows lie in, only theirs kept.
    readIndexed(*entries, tree, {rowids.front(), rowids.back()}, [&](qint64 rowid, const Tree::Indexed& entries) {
        if (std::binary_search(rowids.begin(), rowids.end(), rowid))
            indexed.emplace(rowid, entries);
    });
    return indexed;
}

// Walks an index's tree below page `number`; the entries of interior pages
// are entries of the index as well as those of its leaves. `bounded`: every
// page above held together, and the entries of those pages on either side
// of this one were read, so every entry between them lies below it. A leaf
// read whole under such pages covers that stretch of the index.
void PageSalvage::Survey::walkIndex(Tree& tree, Tree::Index& index, qint64 number, int depth, IndexWalk* found,
                                    bool bounded)
{
    const bool claiming = !found;
    const auto damaged = [&] {
        if (!claiming)
            index.whole = false;
    };
    // Only the first walks, one after another, note it: the reading walks run side by side.
    if (claiming && number > file.pageCount())
        tree.leadsPastTheEnd = true;
    if (number < 2 || !file.isPage(number) || depth > MaxTreeDepth)
        return damaged();
    quint8& claim = indexClaims[size_t(number)];
    if (claiming) {
        const bool metBefore = claim > 0;
        claim = metBefore ? 2 : 1;
        if (metBefore)
            return;
    } else if (claim != 1) {
        found->shared.push_back(number);
        return damaged();
    } else if (!found->wanted) {
        owners[size_t(number)] = int(&tree - trees.data());
    }
    const QByteArray bytes = file.page(number);
    const std::optional<TreePage> page = ReadTreePage(bytes, number, file.usable(), TreeKind::Index);
    if (!page)
        return damaged();
    if (claiming)
        indexPages[size_t(number)] = true;
    // A page of another index's entries is damage: none of them is taken
    // for an entry of this one.
    if (!claiming && !entriesFitIndex(bytes, *page, tree, index)) {
        index.misshapen = true;
        return damaged();
    }
    // The entries of a sound table are not needed: its pages are walked
    // only to know whose they are.
    const bool reading = !claiming && (found->wanted || !tree.damaged.empty() || !tree.unreached.empty());
    const int childPointer = page->leaf ? 0 : 4;
    bool below = bounded;  // of the next child
    bool whole = true;
    for (const int at : page->cells) {
        if (at + childPointer > file.usable())
            return damaged();
        bool read = false;  // the entry was read as one of the index's
        if (reading) {
            // Most entries are only checked, in place on their page: a
            // payload that runs on to other pages is put together first.
            const std::optional<LeafCell> cell =
                ReadPayloadCell(bytes, at + childPointer, file.usable(), TreeKind::Index);
            const bool inPlace = cell && cell->payloadSize == quint64(cell->localSize);
            const std::optional<QByteArray> joined =
                cell && !inPlace ? payloadOf(bytes, *cell) : std::optional<QByteArray>();
            const uchar* payload = inPlace ? BytesOf(bytes) + cell->payloadAt : joined ? BytesOf(*joined) : nullptr;
            const qsizetype size = inPlace ? cell->localSize : joined ? joined->size() : 0;
            StoredFields fields;
            read = payload && ReadFields(payload, size, &fields)
                   && addIndexEntry(tree, index, fields, file.encoding(),
                                    QByteArrayView(reinterpret_cast<const char*>(payload), size), *found);
            if (!read) {
                whole = false;
                damaged();
            }
        }
        if (!page->leaf) {
            // The cell's child number lies on the page: checked above.
            walkIndex(tree, index, *ChildOfCell(BytesOf(bytes), at, file.usable()), depth + 1, found, below && read);
            below = bounded && read;
        }
    }
    if (!page->leaf) {
        walkIndex(tree, index, page->rightChild, depth + 1, found, below);
    } else if (reading && whole && bounded) {
        if (index.coveringLeaves.empty())
            index.coveringLeaves.resize(size_t(file.pageCount()) + 1);
        index.coveringLeaves[size_t(number)] = true;
    }
}

// Notes what an index entry holds of its row; false when it is no entry of
// the index: another count of columns, no rowid at its end, a value its
// column cannot hold, or (for the rowid column) another number than the rowid.
bool PageSalvage::Survey::addIndexEntry(const Tree& tree, const Tree::Index& index, const StoredFields& fields,
                                        TextEncoding encoding, QByteArrayView record, IndexWalk& walk)
{
    const auto count = qsizetype(index.columns.size());
    if (fields.size() != count + 1 || !IsIntegerType(fields.last().serialType))
        return false;
    const qint64 rowid = IntegerOf(fields.last());
    for (qsizetype i = 0; i < count; ++i) {
        const int column = index.columns[size_t(i)];
        const StoredField& field = fields[i];
        const bool fits = column == tree.shape.rowidColumn
                              ? IsIntegerType(field.serialType) && IntegerOf(field) == rowid
                              : FieldFitsColumn(field, tree.shape.columns[size_t(column)], encoding);
        if (!fits)
            return false;
    }
    // Only rows under damaged pages or in unreached stretches are looked up
    // unless others are wanted: those of loose pages and those to rebuild.
    const bool wanted = walk.wanted ? walk.wanted->count(rowid) > 0 : tree.inDoubt(rowid);
    if (!wanted)
        return true;
    walk.pending.push_back({rowid, record.toByteArray()});
    if (walk.pending.size() >= EntriesInABatch)
        walk.keepPending();
    return true;
}

// Whether the record of every cell of a leaf can be a row of the table, as
// far as the headers of the records tell: as many columns as the table has
// at most, none missing that every row has, the rowid column stored empty,
// an empty value only where the column takes one, and a number in no column
// of text. The schema's own table is not checked.
bool PageSalvage::Survey::recordsFitLayout(const QByteArray& bytes, const std::vector<LeafCell>& cells,
                                           const TableShape& shape) const
{
    if (shape.rootPage == SchemaRootPage)
        return true;
    for (const LeafCell& cell : cells) {
        const std::optional<std::vector<quint64>> types =
            RecordSerialTypes(BytesOf(bytes) + cell.payloadAt, cell.localSize);
        if (!types || types->size() > shape.columns.size())
            return false;
        for (size_t column = 0; column < types->size(); ++column) {
            const quint64 type = (*types)[column];
            if (int(column) == shape.rowidColumn ? type != 0 : !SerialTypeFits(type, shape.columns[column]))
                return false;
        }
        const size_t count = types->size();
        if (!types->empty() && count < shape.columns.size() && !shape.columns[count].addable)
            return false;
    }
    return true;
}

// Whether the record of every cell of an index page can be an entry of the
// index, as far as the headers of the records tell: a value for each indexed
// column as its column can be stored (the rowid column a whole number), and
// the rowid last. An entry of another index's layout is damage, no entry.
bool PageSalvage::Survey::entriesFitIndex(const QByteArray& bytes, const TreePage& page, const Tree& tree,
                                          const Tree::Index& index) const
{
    const int childPointer = page.leaf ? 0 : 4;
    for (const int at : page.cells) {
        // A cell that cannot be read is damage the reading meets itself.
        const std::optional<LeafCell> cell =
            at + childPointer > file.usable()
                ? std::nullopt
                : ReadPayloadCell(bytes, at + childPointer, file.usable(), TreeKind::Index);
        if (!cell)
            continue;
        const std::optional<std::vector<quint64>> types =
            RecordSerialTypes(BytesOf(bytes) + cell->payloadAt, cell->localSize);
        if (!types || (!types->empty() && (types->size() != index.columns.size() + 1 || !IsIntegerType(types->back()))))
            return false;
        for (size_t i = 0; i < types->size() && i < index.columns.size(); ++i) {
            const int column = index.columns[i];
            const quint64 type = (*types)[i];
            if (column == tree.shape.rowidColumn ? !IsIntegerType(type)
                                                 : !SerialTypeFits(type, tree.shape.columns[size_t(column)]))
                return false;
        }
    }
    return true;
}

// The table's id counter, where the file keeps one for it.
std::optional<qint64> PageSalvage::Survey::counterOf(const Tree& tree) const
{
    const auto counter = counters.find(tree.shape.name);
    return counter == counters.end() ? std::nullopt : std::optional<qint64>(counter->second);
}

// No row of a table has an id above its counter: a leaf of its tree that
// holds one is read as a leaf whose cells do not hold together. Where more
// than one row lies above it, the counter is the damage (a garbled rowid
// is one cell's), and it is no witness.
void PageSalvage::Survey::refuseLeavesAboveCounters()
{
    for (Tree& tree : trees) {
        const std::optional<qint64> counter = counterOf(tree);
        if (!counter)
            continue;
        std::vector<size_t> above;  // the leaves that hold a row above it
        qint64 rowsAbove = 0;
        for (size_t i = 0; i < tree.leaves.size() && rowsAbove <= 1; ++i) {
            if (tree.leafRows[i].rowids.last <= *counter)
                continue;
            const std::optional<SalvagedLeaf> leaf = readLeaf(tree.leaves[i]);
            if (!leaf || leaf->rowids.last <= *counter)
                continue;
            above.push_back(i);
            rowsAbove += std::count_if(leaf->rows.begin(), leaf->rows.end(),
                                       [&](const SalvagedRow& row) { return row.rowid > *counter; });
        }
        // So do the cells in their place on leaves whose cells do not hold
        // together: a counter of 0 over a table whose only leaf lost its
        // count of cells would otherwise leave every row of it out, as
        // records no witness confirms.
        for (size_t i = 0; i < tree.broken.size() && rowsAbove <= 1; ++i) {
            if (tree.broken[i].rowids.last <= *counter)
                continue;
            const std::optional<BrokenCells> read = readBrokenCells(tree, tree.broken[i]);
            for (size_t cell = 0; read && cell < read->cells.listed.size(); ++cell)
                rowsAbove += read->inPlace[cell] && read->cells.listed[cell].rowid > *counter;
        }
        if (rowsAbove > 1) {
            counters.erase(tree.shape.name);
            continue;
        }
        for (size_t k = 0; k < above.size(); ++k) {
            const auto i = qsizetype(above[k] - k);  // the leaves before it are taken out already
            const SoundStretch stretch = tree.leafRows[size_t(i)];
            tree.broken.push_back({tree.leaves[size_t(i)], stretch.rowids});
            tree.damaged.push_back(stretch.rowids);
            tree.leaves.erase(tree.leaves.begin() + i);
            tree.leafRows.erase(tree.leafRows.begin() + i);
            tree.leafCells.erase(tree.leafCells.begin() + i);
        }
    }
}

// Free pages may still hold the rows they held before they were freed.
void PageSalvage::Survey::markFreePages()
{
    const FreeList list = ReadFreeList(file);
    for (const qint64 page : list.pages)
        free[size_t(page)] = true;
    freeListWhole = list.whole;
}

// The id counters the file keeps (AUTOINCREMENT), as far as their table's
// leaves can be read; none that the engine cannot have written.
void PageSalvage::Survey::readCounters()
{
    for (const Tree& tree : trees) {
        if (tree.shape.name != QLatin1String("sqlite_sequence"))
            continue;
        for (const qint64 page : tree.leaves) {
            const std::optional<SalvagedLeaf> leaf = readLeaf(page);
            for (const SalvagedRow& row : leaf ? leaf->rows : std::vector<SalvagedRow>()) {
                if (row.values.size() == 2 && row.values[0].typeId() == QMetaType::QString
                    && row.values[1].typeId() == QMetaType::LongLong
                    && CounterTheEngineCanWrite(row.values[1].toLongLong()))
                    counters[row.values[0].toString()] = row.values[1].toLongLong();
            }
        }
    }
}

std::optional<QVariantList> PageSalvage::Survey::rowOf(const Tree& tree, qint64 rowid, const Tree::Indexed& entries)
{
    if (entries.disagree)
        return std::nullopt;
    QVariantList values;
    for (size_t column = 0; column < entries.values.size(); ++column) {
        if (int(column) == tree.shape.rowidColumn)
            values << rowid;
        else if (entries.values[column])
            values << *entries.values[column];
        else
            return std::nullopt;
    }
    return values;
}

}  // namespace brivna
