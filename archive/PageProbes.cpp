// Looks into one tree at the cost of a few pages, without a survey of the
// file: its first leaf, its highest rowid, the rows its index names.

#include "archive/PageFormat.h"
#include "archive/PageRecords.h"
#include "archive/PageSalvage.h"

#include <algorithm>

namespace brivna {

namespace {

// The records of a page's cells that lie whole on it, each with its cell's
// rowid (0 on an index page, whose records end with theirs).
std::vector<std::pair<qint64, QVariantList>> recordsOnPage(const QByteArray& bytes, const TreePage& page,
                                                           const PageFile& file, TreeKind kind)
{
    std::vector<std::pair<qint64, QVariantList>> records;
    for (const int at : page.cells) {
        const std::optional<LeafCell> cell = ReadPayloadCell(bytes, at, file.usable(), kind);
        if (!cell || cell->payloadSize != quint64(cell->localSize))
            continue;
        if (std::optional<QVariantList> values =
                DecodeRecord(bytes.mid(cell->payloadAt, cell->localSize), file.encoding()))
            records.emplace_back(cell->rowid, std::move(*values));
    }
    return records;
}

// The records of the first leaf of a tree, reached through the first child
// of each interior page (a table's and an index's interior cells both begin
// with the child's page number).
std::vector<QVariantList> recordsOfFirstLeaf(const PageFile& file, qint64 rootPage, TreeKind kind)
{
    qint64 number = rootPage;
    for (int depth = 0; depth <= MaxTreeDepth && file.isPage(number); ++depth) {
        const QByteArray bytes = file.page(number);
        const std::optional<TreePage> page = ReadTreePage(bytes, number, file.usable(), kind);
        if (!page)
            return {};
        if (!page->leaf) {
            const std::optional<quint32> first =
                page->cells.empty() ? std::nullopt : ChildOfCell(BytesOf(bytes), page->cells.front(), file.usable());
            number = first.value_or(page->rightChild);
            continue;
        }
        std::vector<QVariantList> records;
        for (auto& [rowid, values] : recordsOnPage(bytes, *page, file, kind))
            records.push_back(std::move(values));
        return records;
    }
    return {};
}

// The record of the row `rowid` of the table tree whose root is `rootPage`,
// found down from the root by its rowid; nothing where it is not there, a
// page on the way cannot be read, or the record runs on to overflow pages.
std::optional<QVariantList> recordOfRowid(const PageFile& file, qint64 rootPage, qint64 rowid)
{
    qint64 number = rootPage;
    RowidRange range = EveryRowid;
    for (int depth = 0; depth <= MaxTreeDepth && file.isPage(number); ++depth) {
        const QByteArray bytes = file.page(number);
        const std::optional<TreePage> page = ReadTreePage(bytes, number, file.usable(), TreeKind::Table);
        if (!page)
            return std::nullopt;
        if (page->leaf) {
            for (auto& [cellRowid, values] : recordsOnPage(bytes, *page, file, TreeKind::Table)) {
                if (cellRowid == rowid)
                    return std::move(values);
            }
            return std::nullopt;
        }
        const std::optional<std::vector<Child>> children = ChildrenOf(bytes, *page, file, range);
        if (!children)
            return std::nullopt;
        const auto child =
            std::find_if(children->begin(), children->end(), [&](const Child& c) { return c.rowids.contains(rowid); });
        if (child == children->end())
            return std::nullopt;
        number = child->page;
        range = child->rowids;
    }
    return std::nullopt;
}

}  // namespace

std::optional<qint64> HighestRowid(const PageFile& file, qint64 rootPage)
{
    qint64 number = rootPage;
    for (int depth = 0; depth <= MaxTreeDepth && file.isPage(number); ++depth) {
        const QByteArray bytes = file.page(number);
        const std::optional<TreePage> page = ReadTreePage(bytes, number, file.usable(), TreeKind::Table);
        if (!page)
            return std::nullopt;
        if (!page->leaf) {
            number = page->rightChild;
            continue;
        }
        const std::optional<LeafCell> last =
            page->cells.empty() ? std::nullopt
                                : ReadPayloadCell(bytes, page->cells.back(), file.usable(), TreeKind::Table);
        return last ? std::optional<qint64>(last->rowid) : std::nullopt;
    }
    return std::nullopt;
}

std::vector<QVariantList> RecordsOfFirstLeaf(const PageFile& file, qint64 rootPage, bool withoutRowid)
{
    return recordsOfFirstLeaf(file, rootPage, withoutRowid ? TreeKind::Index : TreeKind::Table);
}

int IndexEntriesHeldUnder(const PageFile& file, const TableShape& table, const IndexShape& index, qint64 tableRoot,
                          int most)
{
    std::vector<int> columns;
    for (const QString& name : index.columns) {
        const auto column = std::find_if(table.columns.begin(), table.columns.end(),
                                         [&](const ColumnShape& c) { return c.name == name; });
        if (column == table.columns.end())
            return 0;
        columns.push_back(int(column - table.columns.begin()));
    }
    int held = 0, lookedUp = 0;
    for (const QVariantList& entry : recordsOfFirstLeaf(file, index.rootPage, TreeKind::Index)) {
        if (lookedUp == most)
            break;
        if (entry.size() != qsizetype(columns.size()) + 1 || entry.last().typeId() != QMetaType::LongLong)
            continue;
        ++lookedUp;
        const qint64 rowid = entry.last().toLongLong();
        const std::optional<QVariantList> row = recordOfRowid(file, tableRoot, rowid);
        bool same = row.has_value();
        for (size_t i = 0; i < columns.size() && same; ++i) {
            const int column = columns[i];
            same = column == table.rowidColumn ? SameValue(entry[qsizetype(i)], rowid)
                                               : column < row->size() && SameValue(entry[qsizetype(i)], (*row)[column]);
        }
        held += same ? 1 : 0;
    }
    return held;
}

}  // namespace brivna
