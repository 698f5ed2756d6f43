#include "core/ui/ListRowsModel.h"

#include "core/data/AccountTotals.h"
#include "core/data/Environment.h"
#include "core/data/Formats.h"
#include "core/platform/DrawnPicture.h"

#include <QCollator>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <numeric>

namespace brivna {

namespace {

// The header mark of a list sorted down (descending) or up (ascending): a
// triangle on a 32 × 32 grid, drawn at 16 and 32 pixels.
QIcon SortMark(Qt::SortOrder order)
{
    return DrawnIcon({16, 32}, [order](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(90, 90, 100));
        if (order == Qt::DescendingOrder)
            p.drawPolygon(QPolygonF{{7, 11}, {25, 11}, {16, 22}});
        else
            p.drawPolygon(QPolygonF{{7, 22}, {25, 22}, {16, 11}});
    });
}

}  // namespace

ListRowsModel::ListRowsModel(std::vector<int> textColumns, std::vector<int> amountColumns, QObject* parent) :
    QAbstractTableModel(parent), textColumns_(std::move(textColumns)), amountColumns_(std::move(amountColumns)),
    sortedDown_(SortMark(Qt::DescendingOrder)), sortedUp_(SortMark(Qt::AscendingOrder))
{}

int ListRowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(order_.size()); }

int ListRowsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(headers_.size()); }

QVariant ListRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(order_.size()))
        return {};
    if (role == Qt::DisplayRole)
        return cell(storedRow(index.row()), index.column());
    if (role == Qt::TextAlignmentRole)
        return alignment(index.column());
    return {};
}

QVariant ListRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= headers_.size())
        return {};
    if (role == Qt::DisplayRole)
        return headers_[section];
    if (role == Qt::TextAlignmentRole)
        return alignment(section);
    if (role == Qt::DecorationRole && section == sortColumn_)
        return sortOrder_ == Qt::DescendingOrder ? sortedDown_ : sortedUp_;
    return {};
}

void ListRowsModel::setHeaders(const QStringList& captions)
{
    headers_ = captions;
    emit headerDataChanged(Qt::Horizontal, 0, int(headers_.size()) - 1);
}

int ListRowsModel::alignment(int column) const
{
    const bool amount = std::find(amountColumns_.begin(), amountColumns_.end(), column) != amountColumns_.end();
    return int((amount ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

bool ListRowsModel::isTextColumn(int column) const
{
    return std::find(textColumns_.begin(), textColumns_.end(), column) != textColumns_.end();
}

void ListRowsModel::sortByColumn(int column)
{
    if (!isTextColumn(column))
        return;
    fetchAll();
    if (sortColumn_ == column) {
        sortOrder_ = sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    } else {
        sortColumn_ = column;
        sortOrder_ = Qt::AscendingOrder;
    }
    emit layoutAboutToBeChanged();
    applySort();
    emit layoutChanged();
    emit headerDataChanged(Qt::Horizontal, 0, int(headers_.size()) - 1);
}

void ListRowsModel::beginRowsReplaced()
{
    beginResetModel();
    replacing_ = true;
    continueAfter_.reset();
}

void ListRowsModel::endRowsReplaced()
{
    replacing_ = false;
    ranks_.clear();
    applySort();
    endResetModel();
}

// ---- Reading a page at a time --------------------------------------------------------

Database* ListRowsModel::DataFile() { return ConnectDatabase() ? SharedDatabase() : nullptr; }

bool ListRowsModel::startReading()
{
    pageRows_ = FirstPageRows;
    // A sorted list is sorted whole, so it is read whole.
    const bool read = readNext(isSorted() ? 0 : pageRows_);
    pageRows_ = std::min(2 * pageRows_, LargestPageRows);
    return read;
}

bool ListRowsModel::readNext(int limit)
{
    const std::optional<ListPartEnd> end = readPart({limit, continueAfter_});
    // A part that cannot be read ends the list where it stands.
    continueAfter_.reset();
    if (end && end->more)
        continueAfter_ = end->last;
    return end.has_value();
}

std::optional<ListPartEnd> ListRowsModel::appendRows(const std::function<std::optional<ListPartEnd>()>& read)
{
    if (replacing_)
        return read();
    // The view sees the rows of order_ only, so the rows are read before it is told of them.
    const int first = storedCount();
    const std::optional<ListPartEnd> end = read();
    const int count = storedCount() - first;
    if (count == 0)
        return end;
    // Rows follow only while the list is unsorted (a sort reads them all), so
    // the new rows show at the end in the order read.
    beginInsertRows({}, first, first + count - 1);
    order_.resize(std::size_t(first + count));
    std::iota(order_.begin() + first, order_.end(), first);
    ranks_.clear();
    endInsertRows();
    return end;
}

bool ListRowsModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !fetchingHeld_ && rowsFollow();
}

void ListRowsModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    readNext(pageRows_);
    pageRows_ = std::min(2 * pageRows_, LargestPageRows);
}

void ListRowsModel::fetchUpTo(int rows)
{
    const bool held = holdFetching(false);
    while (rowCount() < rows && canFetchMore({}))
        fetchMore({});
    holdFetching(held);
}

void ListRowsModel::fetchAll()
{
    if (rowsFollow())
        readNext(0);
}

void ListRowsView::doItemsLayout()
{
    auto* list = qobject_cast<ListRowsModel*>(model());
    const bool held = list && list->holdFetching(true);
    QTreeView::doItemsLayout();
    if (list)
        list->holdFetching(held);
}

void ListRowsModel::applySort()
{
    order_.resize(std::size_t(storedCount()));
    std::iota(order_.begin(), order_.end(), 0);
    if (!isSorted())
        return;
    const std::vector<int>& rank = ranks(sortColumn_);
    if (sortOrder_ == Qt::AscendingOrder)
        std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) { return rank[a] < rank[b]; });
    else
        std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) { return rank[a] > rank[b]; });
}

const std::vector<int>& ListRowsModel::ranks(int column)
{
    if (auto found = ranks_.find(column); found != ranks_.end())
        return found->second;

    // Each distinct text is collated once; the rows get the rank of their text.
    const int count = storedCount();
    QHash<QString, int> distinct;
    QStringList values;
    std::vector<int> valueOfRow(static_cast<std::size_t>(count));
    for (int row = 0; row < count; ++row) {
        const QString text = cell(row, column);
        auto it = distinct.find(text);
        if (it == distinct.end()) {
            it = distinct.insert(text, int(values.size()));
            values << text;
        }
        valueOfRow[std::size_t(row)] = it.value();
    }

    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(std::size_t(values.size()));
    for (const QString& value : values)
        keys.push_back(collator.sortKey(value));
    std::vector<int> byKey(keys.size());
    std::iota(byKey.begin(), byKey.end(), 0);
    std::sort(byKey.begin(), byKey.end(), [&](int a, int b) { return keys[a].compare(keys[b]) < 0; });
    std::vector<int> rankOfValue(keys.size());
    int rank = 0;
    for (std::size_t i = 0; i < byKey.size(); ++i) {
        if (i > 0 && keys[byKey[i - 1]].compare(keys[byKey[i]]) != 0)
            ++rank;
        rankOfValue[std::size_t(byKey[i])] = rank;
    }

    std::vector<int>& result = ranks_[column];
    result.resize(std::size_t(count));
    for (std::size_t row = 0; row < result.size(); ++row)
        result[row] = rankOfValue[std::size_t(valueOfRow[row])];
    return result;
}

// ---- The two lists -------------------------------------------------------------------

namespace {

QString ListDate(const QDate& date) { return FormatDateWithPattern(date, Env.pubFormatDaty_ddpmmm); }

QString ListAmount(qint64 cents) { return FormatAmount(CentsToAmount(cents)); }

}  // namespace

EntryListModel::EntryListModel(QObject* parent) :
    ListRowsOf({Category, Account, Counterparty, Description}, {Income, Expense}, QueryEntryPart, QueryEntryTotals,
               parent)
{}

void EntryListModel::addRow(EntryListTotals& totals, int storedRow) const
{
    ++totals.count;
    totals.incomeCents += row(storedRow).incomeCents;
    totals.expenseCents += row(storedRow).expenseCents;
}

QString EntryListModel::cell(int row, int column) const
{
    const EntryListRow& r = this->row(row);
    switch (column) {
    case Date:
        return ListDate(r.date);
    case Income:
        return ListAmount(r.incomeCents);
    case Expense:
        return ListAmount(r.expenseCents);
    case Category:
        return r.category;
    case Account:
        return r.account;
    case Counterparty:
        return r.counterparty;
    case Description:
        return r.description;
    default:
        return {};
    }
}

TransferListModel::TransferListModel(QObject* parent) :
    ListRowsOf({Source, Destination, Description}, {Amount}, QueryTransferPart, QueryTransferTotals, parent)
{}

void TransferListModel::setRows(std::vector<TransferListRow> rows, const AccountScope& scope)
{
    scope_ = scope;
    replaceRows(std::move(rows));
}

bool TransferListModel::readList(const TransferListFilter& filter)
{
    scope_ = filter.Account;
    return readRows(filter);
}

void TransferListModel::addRow(TransferListTotals& totals, int storedRow) const
{
    ++totals.count;
    totals.shownCents += shownCents(storedRow);
}

QString TransferListModel::cell(int row, int column) const
{
    const TransferListRow& r = this->row(row);
    switch (column) {
    case Date:
        return ListDate(r.date);
    case Amount:
        return ListAmount(shownCents(row));
    case Source:
        return r.source;
    case Destination:
        return r.destination;
    case Description:
        return r.description;
    default:
        return {};
    }
}

}  // namespace brivna
