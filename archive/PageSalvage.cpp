#include "archive/PageSalvage.h"

#include "archive/BigEndian.h"
#include "archive/PageSurvey.h"
#include "archive/SideBySide.h"

#include <algorithm>
#include <set>

namespace brivna {

// The whole payload of a cell, its overflow pages followed; nothing when the
// chain breaks off, comes back on itself or runs past the file, or, `partly`,
// the payload as far as the chain could be followed.
std::optional<QByteArray> PageSalvage::Survey::payloadOf(const QByteArray& page, const LeafCell& cell,
                                                         bool partly) const
{
    QByteArray payload = page.mid(cell.payloadAt, cell.localSize);
    const std::optional<QByteArray> brokenOff = partly ? std::optional<QByteArray>(payload) : std::nullopt;
    quint64 remaining = cell.payloadSize - quint64(cell.localSize);
    const int perPage = file.usable() - 4;
    if (remaining > quint64(file.pageCount()) * quint64(perPage))
        return brokenOff;
    std::set<qint64> seen;
    for (qint64 next = cell.overflowPage; remaining > 0;) {
        if (next < 2 || !seen.insert(next).second)
            return partly ? std::optional<QByteArray>(payload) : std::nullopt;
        const QByteArray overflow = file.page(next);
        if (overflow.isEmpty())
            return partly ? std::optional<QByteArray>(payload) : std::nullopt;
        const int taken = int(std::min<quint64>(remaining, quint64(perPage)));
        payload.append(overflow.constData() + 4, taken);
        remaining -= quint64(taken);
        next = BigEndian(BytesOf(overflow), 4);
    }
    return payload;
}

// The rows of a table leaf page; nothing when it is no such page or its
// cells do not hold together.
std::optional<SalvagedLeaf> PageSalvage::Survey::readLeaf(qint64 number, const HeldLeaf& held) const
{
    const QByteArray bytes = file.page(number);
    const std::optional<TreePage> page = ReadTreePage(bytes, number, file.usable(), TreeKind::Table);
    if (!page || !page->leaf)
        return std::nullopt;
    const std::optional<std::vector<LeafCell>> cells = ReadLeafCells(bytes, *page, file.usable(), EveryRowid);
    if (!cells)
        return std::nullopt;
    SalvagedLeaf leaf;
    leaf.page = number;
    if (!cells->empty())
        leaf.rowids = {cells->front().rowid, cells->back().rowid};
    if (held && held(leaf.rowids, qint64(cells->size())))
        return std::nullopt;
    for (const LeafCell& cell : *cells) {
        std::optional<QVariantList> values = recordOf(bytes, cell);
        if (values) {
            leaf.rows.push_back({cell.rowid, std::move(*values)});
        } else {
            leaf.unreadable.push_back(cell.rowid);
            notePartlyRead(bytes, cell, &leaf);
        }
    }
    return leaf;
}

std::optional<QVariantList> PageSalvage::Survey::recordOf(const QByteArray& page, const LeafCell& cell) const
{
    const std::optional<QByteArray> payload = payloadOf(page, cell);
    return payload ? DecodeRecord(*payload, file.encoding()) : std::nullopt;
}

// Notes what can be read of the record of a cell that cannot be read whole.
void PageSalvage::Survey::notePartlyRead(const QByteArray& page, const LeafCell& cell, SalvagedLeaf* leaf) const
{
    if (QVariantList values = DecodeRecordAsFarAsItGoes(*payloadOf(page, cell, true), file.encoding());
        !values.isEmpty())
        leaf->partlyRead.push_back({cell.rowid, std::move(values)});
}

const PageSalvage::Survey::Tree* PageSalvage::Survey::find(const QString& table) const
{
    // The schema's own tree comes first; no table of a file takes its name.
    if (table == SchemaTable)
        return trees.empty() ? nullptr : &trees.front();
    const auto tree = std::find_if(trees.begin(), trees.end(), [&](const Tree& t) {
        return t.shape.rootPage != SchemaRootPage && t.shape.name == table;
    });
    return tree == trees.end() ? nullptr : &*tree;
}

// The schema's own tree first, then the tables with rowids: the walks
// read nothing of the others.
void PageSalvage::Survey::addTrees(const std::vector<TableShape>& tables)
{
    // Its rows: type, name, table, root page and statement.
    TableShape schema;
    schema.name = SchemaTable;
    schema.rootPage = SchemaRootPage;
    schema.columns.resize(5, ColumnShape{QString(), ColumnAffinity::Blob, false, false, {}});
    trees.emplace_back().shape = schema;
    for (const TableShape& table : tables) {
        if (!table.withoutRowid)
            trees.emplace_back().shape = table;
    }
    const size_t pages = size_t(file.pageCount()) + 1;
    claims.assign(pages, 0);
    indexClaims.assign(pages, 0);
    reached.assign(pages, false);
    indexPages.assign(pages, false);
    owners.assign(pages, -1);
    free.assign(pages, false);
}

PageSalvage::PageSalvage(const QString& path, const std::optional<FileHeader>& header,
                         const std::vector<TableShape>& tables, KeptRowCheck kept, bool changeUnbounded) :
    survey_(std::make_unique<Survey>())
{
    Survey& s = *survey_;
    s.kept = std::move(kept);
    s.changeUnbounded = changeUnbounded;
    s.path = path;
    s.entries = std::make_unique<IndexEntryStore>(path);
    if (!s.file.open(path, header))
        return;
    s.addTrees(tables);
    s.walkTrees();
    // The counters tell which leaves the indexes are read for.
    s.readCounters();
    s.refuseLeavesAboveCounters();
    s.markFreePages();
    // The pages of the indexes are known before the loose leaves are
    // sought among the others, and the loose leaves before the indexes'
    // entries are read for their rows.
    s.claimIndexPages();
    s.findLooseLeaves();
    s.readIndexes();
    s.giveUnreachedLeaves();
}

PageSalvage::~PageSalvage() = default;

bool PageSalvage::isValid() const { return survey_->file.pageCount() > 0; }

void PageSalvage::forEachLeaf(const QString& table, const std::function<void(const SalvagedLeaf&)>& visit,
                              const HeldLeaf& held) const
{
    const Survey::Tree* tree = survey_->find(table);
    if (!tree)
        return;
    const auto columns = qsizetype(tree->shape.columns.size());
    // Columns beyond the table's are not its own: the engine reads none of them.
    const auto visitRows = [&](SalvagedLeaf& leaf) {
        for (SalvagedRow& row : leaf.rows) {
            if (row.values.size() > columns)
                row.values.resize(columns);
            if (tree->shape.rowidColumn >= 0 && tree->shape.rowidColumn < row.values.size())
                row.values[tree->shape.rowidColumn] = row.rowid;
        }
        // Of a record read in part, the values up to the first that does not
        // fit its column: past a garbled type the bytes are no longer its values.
        for (SalvagedRow& row : leaf.partlyRead) {
            qsizetype fitting = 0;
            while (fitting < std::min(row.values.size(), columns)
                   && (fitting == tree->shape.rowidColumn
                       || FitsColumn(row.values[fitting], tree->shape.columns[size_t(fitting)])))
                ++fitting;
            row.values.resize(fitting);
            if (tree->shape.rowidColumn >= 0 && tree->shape.rowidColumn < row.values.size())
                row.values[tree->shape.rowidColumn] = row.rowid;
        }
        visit(leaf);
    };
    for (const qint64 page : tree->leaves) {
        if (std::optional<SalvagedLeaf> leaf = survey_->readLeaf(page, held))
            visitRows(*leaf);
    }
    // A leaf whose cells do not hold together is never passed over: the
    // rows the engine read of it are no proof that it holds no others.
    for (const Survey::Tree::Broken& broken : tree->broken) {
        if (std::optional<SalvagedLeaf> leaf = survey_->readBrokenLeaf(*tree, broken))
            visitRows(*leaf);
    }
    for (const qint64 page : tree->given) {
        std::optional<SalvagedLeaf> leaf = survey_->readLeaf(page);
        if (!leaf)
            continue;
        const Survey::IndexedRows indexed = survey_->indexedOf(*tree, leaf->rows, leaf->unreadable);
        std::vector<SalvagedRow> rows;
        for (SalvagedRow& row : leaf->rows) {
            const Survey::Verdict verdict = survey_->verdictOnGivenRow(*tree, row, indexed);
            if (verdict == Survey::Verdict::Drop)
                continue;
            if (verdict == Survey::Verdict::KeepUndecided)
                leaf->undecided.push_back(row.rowid);
            rows.push_back(std::move(row));
        }
        leaf->rows = std::move(rows);
        // A cell of a deleted row is no row lost.
        if (tree->indexWhole)
            std::erase_if(leaf->unreadable, [&](qint64 rowid) { return !indexed.count(rowid); });
        if (!held || !held(leaf->rowids, qint64(leaf->rows.size() + leaf->unreadable.size())))
            visitRows(*leaf);
    }
}

std::vector<RowidRange> PageSalvage::damagedRanges(const QString& table) const
{
    const Survey::Tree* tree = survey_->find(table);
    return tree ? tree->damaged : std::vector<RowidRange>{};
}

std::vector<SoundStretch> PageSalvage::soundStretches(const QString& table) const
{
    const Survey::Tree* tree = survey_->find(table);
    if (!tree)
        return {};
    std::vector<RowidRange> damaged = tree->damaged;
    std::sort(damaged.begin(), damaged.end(), [](RowidRange a, RowidRange b) { return a.first < b.first; });
    std::vector<SoundStretch> stretches;
    std::optional<qint64> from = EveryRowid.first;  // the first rowid above the damage met so far
    for (const RowidRange& stretch : damaged) {
        if (!from)
            break;
        if (stretch.first > *from)
            stretches.push_back({{*from, stretch.first - 1}, 0});
        if (stretch.last >= *from)
            from = stretch.last < EveryRowid.last ? std::optional<qint64>(stretch.last + 1) : std::nullopt;
    }
    if (from)
        stretches.push_back({{*from, EveryRowid.last}, 0});
    // The leaves below intact pages lie side by side between the damaged
    // stretches; one that reaches over the end of a stretch leaves its count unknown.
    for (const SoundStretch& leaf : tree->leafRows) {
        auto stretch = std::upper_bound(stretches.begin(), stretches.end(), leaf.rowids.first,
                                        [](qint64 rowid, const SoundStretch& s) { return rowid < s.rowids.first; });
        if (stretch != stretches.begin() && std::prev(stretch)->rowids.contains(leaf.rowids.last)) {
            if (std::prev(stretch)->rows >= 0)
                std::prev(stretch)->rows += leaf.rows;
            continue;
        }
        if (stretch != stretches.begin())
            --stretch;
        for (; stretch != stretches.end() && stretch->rowids.first <= leaf.rowids.last; ++stretch) {
            if (stretch->rowids.last >= leaf.rowids.first)
                stretch->rows = -1;
        }
    }
    return stretches;
}

void PageSalvage::forEachRowFromIndexes(const QString& table, const RowFromIndexes& visit) const
{
    const Survey& s = *survey_;
    const Survey::Tree* tree = s.find(table);
    if (!tree)
        return;
    s.readIndexed(*s.entries, *tree, EveryRowid, [&](qint64 rowid, const Survey::Tree::Indexed& entries) {
        visit(rowid, Survey::rowOf(*tree, rowid, entries));
    });
}

std::map<qint64, std::optional<QVariantList>> PageSalvage::rowsFromIndexes(const QString& table,
                                                                           const std::set<qint64>& rowids) const
{
    Survey& s = *survey_;
    Survey::Tree* tree = s.find(table);
    if (!tree || rowids.empty())
        return {};
    // The indexes' pages are walked again, each on a thread of its own, the
    // survey's own findings left as they were.
    IndexEntryStore store(s.path);
    std::vector<Survey::IndexWalk> walks(tree->indexes.size());
    RunSideBySide(walks.size(), [&](size_t i) {
        Survey::Tree::Index index = tree->indexes[i];
        walks[i].store = &store;
        walks[i].table = int(tree - s.trees.data());
        walks[i].index = int(i);
        walks[i].wanted = &rowids;
        s.walkIndex(*tree, index, index.rootPage, 0, &walks[i], true);
        walks[i].keepPending();
    });
    std::map<qint64, std::optional<QVariantList>> rows;
    s.readIndexed(store, *tree, EveryRowid, [&](qint64 rowid, const Survey::Tree::Indexed& entries) {
        rows.emplace(rowid, Survey::rowOf(*tree, rowid, entries));
    });
    return rows;
}

std::map<QString, qint64> PageSalvage::otherLayoutRecords() const
{
    std::map<QString, qint64> records;
    for (const Survey::Tree& tree : survey_->trees) {
        for (const Survey::Tree::Broken& broken : tree.broken) {
            if (broken.foreign)
                records[tree.shape.name] += broken.cells;
        }
    }
    return records;
}

std::vector<RowidRange> PageSalvage::otherLayoutRanges(const QString& table) const
{
    std::vector<RowidRange> ranges;
    if (const Survey::Tree* tree = survey_->find(table)) {
        for (const Survey::Tree::Broken& broken : tree->broken) {
            if (broken.foreign)
                ranges.push_back(broken.rowids);
        }
    }
    return ranges;
}

QStringList PageSalvage::misshapenIndexes() const
{
    QStringList names;
    for (const Survey::Tree& tree : survey_->trees) {
        for (const Survey::Tree::Index& index : tree.indexes) {
            if (index.misshapen)
                names << index.name;
        }
    }
    return names;
}

std::vector<TableShape> WithoutIndexes(std::vector<TableShape> tables, const QStringList& indexes)
{
    for (TableShape& table : tables)
        std::erase_if(table.indexes, [&](const IndexShape& index) { return indexes.contains(index.name); });
    return tables;
}

QString PageSalvage::tableOfPage(qint64 page) const
{
    const Survey& s = *survey_;
    if (!s.file.isPage(page) || s.owners[size_t(page)] < 0)
        return {};
    const Survey::Tree& tree = s.trees[size_t(s.owners[size_t(page)])];
    return tree.shape.rootPage == SchemaRootPage ? QString() : tree.shape.name;
}

QStringList PageSalvage::tablesLeadingPastTheEnd() const
{
    QStringList tables;
    for (const Survey::Tree& tree : survey_->trees) {
        if (tree.leadsPastTheEnd && tree.shape.rootPage != SchemaRootPage)
            tables << tree.shape.name;
    }
    return tables;
}

}  // namespace brivna
