/*
 * Feeds a tree view with rows read from the database a page at a time, from the start of the list
 * or from its end. Each part is read by readNext, which continues from the key where the previous
 * part stopped. Sorting or changing ends drops the rows and begins again through readFrom, while
 * scrolling adds pages to what is there. The view asks for pages above the rows read, and the two
 * list models at the end supply the cells and the totals. A part that cannot be read ends the list
 * and is reported by partNotRead.
 */
#include "core/ui/ListRowsModel.h"

#include "core/data/AccountTotals.h"
#include "core/data/Environment.h"
#include "core/data/Formats.h"
#include "core/platform/DrawnPicture.h"

#include <QFontMetrics>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <algorithm>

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

ListRowsModel::ListRowsModel(TextColumns textColumns, std::vector<int> amountColumns, QObject* parent) :
    QAbstractTableModel(parent), textColumns_(std::move(textColumns)), amountColumns_(std::move(amountColumns)),
    sortedDown_(SortMark(Qt::DescendingOrder)), sortedUp_(SortMark(Qt::AscendingOrder))
{}

// The list is flat: a valid parent is a row, and rows have no children.
int ListRowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : storedCount(); }

int ListRowsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(headers_.size()); }

QVariant ListRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= storedCount())
        return {};
    if (role == Qt::DisplayRole)
        return cell(index.row(), index.column());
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
        return sort_.descending ? sortedDown_ : sortedUp_;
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

int AmountColumnWidth(const QAbstractItemView* list)
{
    const QFontMetrics metrics(list->font());
    // Digits can differ in width in some fonts. The widest one replaces each digit of the largest
    // amount, so that no mix of digits needs more room.
    QChar widest = u'0';
    for (char16_t digit = u'1'; digit <= u'9'; ++digit) {
        if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(widest))
            widest = QChar(digit);
    }
    QString text = FormatAmount(LargestAmount);
    for (QChar& c : text) {
        if (c.isDigit())
            c = widest;
    }
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.font = list->font();
    option.fontMetrics = metrics;
    option.features = QStyleOptionViewItem::HasDisplay;
    option.displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    option.text = text;
    option.widget = list;
    // Measured by the style, so that its item margins are counted along with the text.
    return list->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), list).width();
}

// Raises narrow amount columns to the given width and takes the difference from the last column.
// With widths 80, 60, 200, amount column 1 and a width of 90, the result is 80, 90, 170 and the
// sum stays 340. If the last column cannot give enough, it ends at 0 and the sum grows. The column
// numbers must lie within the widths.
void KeepAmountsWhole(std::vector<int>& widths, const std::vector<int>& amountColumns, int amountWidth)
{
    if (widths.empty())
        return;
    for (const int column : amountColumns) {
        int& width = widths[std::size_t(column)];
        if (width < amountWidth) {
            widths.back() -= amountWidth - width;
            width = amountWidth;
        }
    }
    widths.back() = std::max(widths.back(), 0);
}

std::optional<ListText> ListRowsModel::textOf(int column) const
{
    for (const auto& [textColumn, text] : textColumns_) {
        if (textColumn == column)
            return text;
    }
    return std::nullopt;
}

// Sorts by a text column, and returns false for other columns or when the rows were not read by
// pages. A failed read still returns true and is reported by the signal.
bool ListRowsModel::sortByColumn(int column)
{
    const std::optional<ListText> text = textOf(column);
    if (!text || !paged_)
        return false;
    // A newly chosen column starts ascending, and choosing it again turns the order round each
    // time.
    sort_ = {*text, sortColumn_ == column && !sort_.descending};
    sortColumn_ = column;
    // The mark leaves one column and appears on another, so the whole header is announced.
    emit headerDataChanged(Qt::Horizontal, 0, int(headers_.size()) - 1);
    if (!readFrom(false))
        emit partNotRead();
    return true;
}

// Opens a model reset that endRowsReplaced must close. In between, placeRows stores rows without
// announcing them, as the reset covers them.
void ListRowsModel::beginRowsReplaced()
{
    beginResetModel();
    replacing_ = true;
    paged_ = false;
    fromEnd_ = false;
    rowsBeyond_ = false;
    partTried_ = false;
    openKey_.reset();
    groups_.reset();
    groupsColumn_ = ListText::None;
    incomplete_ = false;
}

void ListRowsModel::endRowsReplaced()
{
    replacing_ = false;
    endResetModel();
}

// ---- Reading a page at a time --------------------------------------------------------

Database* ListRowsModel::DataFile() { return ConnectDatabase() ? SharedDatabase() : nullptr; }

bool ListRowsModel::startReading()
{
    // beginRowsReplaced clears this flag, so reading has to start after it.
    paged_ = true;
    pageRows_ = FirstPageRows;
    return readNext();
}

// Starts the list over from one end inside a single model reset. The groups are kept, as the sort
// column may be unchanged; incomplete_ also stays as it is.
bool ListRowsModel::readFrom(bool end)
{
    beginResetModel();
    replacing_ = true;
    dropStored();
    fromEnd_ = end;
    rowsBeyond_ = false;
    partTried_ = false;
    openKey_.reset();
    pageRows_ = FirstPageRows;
    const bool read = readNext();
    replacing_ = false;
    endResetModel();
    return read;
}

bool ListRowsModel::readNext()
{
    ListPage page;
    page.limit = pageRows_;
    page.after = openKey_;
    page.backwards = fromEnd_;
    if (isSorted()) {
        page.sort = sort_;
        // A long list sorted by a text is read group by group of equal text;
        // the groups of a column serve both directions until the list is read anew.
        if (groupsColumn_ != sort_.by) {
            Database* db = DataFile();
            groups_ = db ? queryGroups(*db, sort_.by) : std::nullopt;
            // Set even when the groups could not be read, so a failed query is not repeated for
            // each page.
            groupsColumn_ = sort_.by;
        }
        page.groups = groups_ ? &*groups_ : nullptr;
    }
    const std::optional<ListPartEnd> end = readPart(page);
    // Pages grow from FirstPageRows to twice and four times that, up to LargestPageRows: the first
    // rows come quickly and a long list needs fewer reads.
    pageRows_ = std::min(2 * pageRows_, LargestPageRows);
    partTried_ = true;
    // A part that cannot be read ends the list where it stands.
    rowsBeyond_ = end && end->more;
    if (rowsBeyond_)
        openKey_ = end->last;
    // Once a part has failed this stays true until beginRowsReplaced, even if later parts can be
    // read.
    incomplete_ = incomplete_ || !end;
    return end.has_value();
}

bool ListRowsModel::readMore()
{
    if (readNext())
        return true;
    emit partNotRead();
    return false;
}

// Runs put, which must add exactly count rows, between the insert signals. With 50 rows stored, 20
// more are announced as rows 50 to 69, or as 0 to 19 on top.
void ListRowsModel::placeRows(int count, bool onTop, const std::function<void()>& put)
{
    if (replacing_ || count == 0) {
        put();
        return;
    }
    const int first = onTop ? 0 : storedCount();
    beginInsertRows({}, first, first + count - 1);
    put();
    endInsertRows();
}

bool ListRowsModel::canFetchMore(const QModelIndex& parent) const
{
    // Only a list read from its start grows downwards on the view's request. One read from its end
    // grows upwards, through fetchPrevious.
    return !parent.isValid() && !fetchingHeld_ && !fromEnd_ && rowsBeyond_;
}

void ListRowsModel::fetchMore(const QModelIndex& parent)
{
    if (canFetchMore(parent))
        readMore();
}

int ListRowsModel::fetchPrevious()
{
    const int before = storedCount();
    if (rowsPrecede())
        readMore();
    return storedCount() - before;
}

void ListRowsModel::showStart()
{
    if (rowsPrecede() && !readFrom(false))
        emit partNotRead();
}

void ListRowsModel::showEnd()
{
    // Nothing to do when the list is already read from its end, or when all its rows are here.
    if (fromEnd_ || !rowsBeyond_)
        return;
    // The list's start is read again when its end cannot be read.
    if (!readFrom(true)) {
        readFrom(false);
        emit partNotRead();
    }
}

qint64 ListRowsModel::firstPosition() const
{
    // With 1000 rows listed and the last 80 stored, the first stored row is at position 920.
    return fromEnd_ ? std::max<qint64>(0, listedCount() - storedCount()) : 0;
}

// Gives the row of a list position, reading as far as needed, or -1 if it is not reached. Of 1000
// rows, position 900 has 99 after it and 900 before it, so reading goes from the end: with 80 rows
// stored the first is at 920, too late, and with 160 it is at 840, which makes position 900 row
// 60.
int ListRowsModel::revealPosition(qint64 position)
{
    // Worked out anew on each call, since rows added on top move the first position.
    auto viewRow = [&] {
        const qint64 row = position - firstPosition();
        return row >= 0 && row < storedCount() ? int(row) : -1;
    };
    if (position < 0 || position >= listedCount() || viewRow() >= 0 || !rowsBeyond_)
        return viewRow();
    // Not read yet: the list is read from its nearer end towards the position.
    const bool nearerEnd = listedCount() - 1 - position < position;
    // If the list is already read from the nearer end, its rows are kept and reading goes on from
    // them.
    if (nearerEnd != fromEnd_ && !readFrom(nearerEnd)) {
        emit partNotRead();
        return -1;
    }
    while (viewRow() < 0 && rowsBeyond_ && readMore()) {
    }
    return viewRow();
}

ListRowsView::ListRowsView(QWidget* parent) : QTreeView(parent)
{
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // Reaching the top of the scroll range brings in the page before, if there is one.
        if (value == verticalScrollBar()->minimum() && list() && list()->rowsPrecede())
            fetchPrevious();
    });
}

ListRowsModel* ListRowsView::list() const { return qobject_cast<ListRowsModel*>(model()); }

void ListRowsView::doItemsLayout()
{
    ListRowsModel* rows = list();
    // A tree view's layout may itself ask the model for more rows. Holding that back keeps a mere
    // relayout from reading pages. The earlier state is put back afterwards, so nested layouts do
    // not release the hold too soon.
    const bool held = rows && rows->holdFetching(true);
    QTreeView::doItemsLayout();
    if (rows)
        rows->holdFetching(held);
}

void ListRowsView::fetchPrevious()
{
    const int added = list()->fetchPrevious();
    // The former first row now has the number added. Scrolling to it keeps the same rows in sight.
    if (added > 0)
        scrollTo(model()->index(added, 0), QAbstractItemView::PositionAtTop);
}

QModelIndex ListRowsView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    ListRowsModel* rows = list();
    if (!rows)
        return QTreeView::moveCursor(action, modifiers);
    switch (action) {
    case MoveEnd:
        rows->showEnd();
        // The count is taken after showEnd, which may have replaced the rows. An empty list gives
        // row -1 and so an invalid index.
        return rows->index(rows->rowCount() - 1, 0);
    case MoveHome:
        rows->showStart();
        return rows->index(0, 0);
    case MoveUp:
    // Having no current row (-1) counts as being at the top.
    case MovePageUp:
        // Going up from the top of the rows read reads the page before them first.
        if (rows->rowsPrecede() && currentIndex().row() <= 0)
            fetchPrevious();
        break;
    default:
        break;
    }
    return QTreeView::moveCursor(action, modifiers);
}

// ---- The two lists -------------------------------------------------------------------

namespace {

QString ListDate(const QDate& date) { return FormatDateWithPattern(date, Env.pubFormatDaty_ddpmmm); }

QString ListAmount(qint64 cents) { return FormatAmount(CentsToAmount(cents)); }

}  // namespace

// Only the columns paired with a ListText can be sorted, so sortByColumn refuses the date and the
// amounts. Income and Expense are the right-aligned ones.
EntryListModel::EntryListModel(QObject* parent) :
    ListRowsOf({{Category, ListText::Category},
                {Account, ListText::Account},
                {Counterparty, ListText::Counterparty},
                {Description, ListText::Description}},
               {Income, Expense}, QueryEntryPart, QueryEntryTotals, QueryEntryGroupsToRead, parent)
{}

void EntryListModel::addRow(EntryListTotals& totals, int storedRow) const
{
    ++totals.count;
    // Summed in whole cents, so no rounding builds up.
    totals.incomeCents += row(storedRow).incomeCents;
    totals.expenseCents += row(storedRow).expenseCents;
}

QString EntryListModel::cell(int row, int column) const
{
    // The parameter hides the member function of the same name, hence this->.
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
    ListRowsOf({{Source, ListText::Source}, {Destination, ListText::Destination}, {Description, ListText::Description}},
               {Amount}, QueryTransferPart, QueryTransferTotals, QueryTransferGroupsToRead, parent)
{}

void TransferListModel::setRows(std::vector<TransferListRow> rows, const AccountScope& scope)
{
    // Set first, so that code run while the rows are replaced sees the new scope.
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
    // The same value as the Amount cell shows, so the total agrees with the column.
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
