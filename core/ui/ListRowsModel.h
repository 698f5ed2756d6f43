#pragma once
// The rows of a list browser as a table model: the rows are kept as read and
// their cells are formatted only when the view shows them.
//
// A list is either a fixed set of rows given whole, or read from the data
// file a page at a time as the view asks for more (canFetchMore/fetchMore):
// 256 rows first, each further page twice the last up to 65 536, each going
// on from the last row read in the list's order. The rows read are one
// stretch of the list, from its start; or, once the view goes to the end
// (showEnd), from its end, with a page read before the first row each time
// the view goes up past it (fetchPrevious). Its count and sums are read apart,
// without reading its rows.
//
// A click on a text column's header sorts the list by that text as people
// read it (the locale's collation, letter case aside), the rows of equal text
// in the list's own order, newest first; the list is read again from its
// start in that order, a page at a time as before, never sorted whole.

#include "core/data/ListQueries.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QStringList>
#include <QTreeView>

#include <algorithm>
#include <deque>
#include <functional>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace brivna {

// The width a list's column needs to show whole any amount a user can type
// (up to LargestAmount, every digit the widest of the list's font), as the
// list's style lays out a cell.
int AmountColumnWidth(const QAbstractItemView* list);
// Widens each of a list's amount columns that is narrower than amountWidth
// to it, in the columns' widths, and takes the room from the last column
// (the description's), so that the columns keep their width together.
void KeepAmountsWhole(std::vector<int>& widths, const std::vector<int>& amountColumns, int amountWidth);

class ListRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void setHeaders(const QStringList& captions);

    // A page follows the rows read, unless fetching is held.
    bool canFetchMore(const QModelIndex& parent) const override;
    // Reads the next page of the list.
    void fetchMore(const QModelIndex& parent) override;
    // While held, a view is told no page follows (ListRowsView holds it while
    // it lays the rows out). Returns whether it was held before.
    bool holdFetching(bool hold) { return std::exchange(fetchingHeld_, hold); }
    // Rows of the list precede the first row read: the rows read are its end.
    bool rowsPrecede() const { return fromEnd_ && rowsBeyond_; }
    // Reads the page before the first row read; how many rows it put on top.
    int fetchPrevious();
    // The list's first page, or its last, in place of the rows read, unless
    // they already are the list's start (its end).
    void showStart();
    void showEnd();
    // The view row of a position of the list (counted from 0), read from the
    // list's nearer end when it has not been read yet; -1 when the list has
    // no such row or it could not be read.
    int revealPosition(qint64 position);
    // The position in the list of the row at a view row.
    qint64 positionOf(int viewRow) const { return firstPosition() + viewRow; }
    // The number of the list's rows, read or not (the rows read where it
    // could not be read).
    virtual qint64 listedCount() const = 0;

    static constexpr int FirstPageRows = 256;
    static constexpr int LargestPageRows = 65536;

    // A click on a column header: a text column of a list read from the data
    // file sorts ascending, or flips when the list is already sorted by it,
    // and the list is read anew from its start (true); other columns leave
    // the order (false).
    bool sortByColumn(int column);
    bool isSorted() const { return sortColumn_ >= 0; }
    int sortColumn() const { return sortColumn_; }
    Qt::SortOrder sortOrder() const { return sort_.descending ? Qt::DescendingOrder : Qt::AscendingOrder; }

    // The id of the row shown at a view row.
    qint64 idAt(int viewRow) const { return rowId(viewRow); }
    const std::vector<int>& amountColumns() const { return amountColumns_; }
    // A part of the list could not be read since it was loaded: it shows
    // fewer rows than it holds.
    bool incomplete() const { return incomplete_; }

signals:
    // A page read after the list's first could not be read (nor the first
    // page of a new sort): the rows read so far stay, and no page follows them.
    void partNotRead();

protected:
    // The columns a click sorts by, each with the text it sorts by.
    using TextColumns = std::vector<std::pair<int, ListText>>;
    ListRowsModel(TextColumns textColumns, std::vector<int> amountColumns, QObject* parent);

    virtual int storedCount() const = 0;
    virtual qint64 rowId(int row) const = 0;
    virtual QString cell(int row, int column) const = 0;
    // Reads a part of the list from the data file and puts its rows in place
    // (placeRows); where it ends, or nothing when it could not be read.
    virtual std::optional<ListPartEnd> readPart(const ListPage& page) = 0;
    // Drops the rows read, between beginResetModel and endResetModel.
    virtual void dropStored() = 0;
    // The groups of equal text of a column that the list, sorted by it, is
    // read by; none to read it in one statement.
    virtual std::optional<TextGroups> queryGroups(Database& db, ListText column) const = 0;
    // The data file the list is read from; null when it cannot be opened.
    static Database* DataFile();
    // Shows `count` rows that `put` adds to the stored rows, on top of them
    // (a part read backwards) or after them.
    void placeRows(int count, bool onTop, const std::function<void()>& put);

    // Subclasses replace their rows between these two.
    void beginRowsReplaced();
    void endRowsReplaced();
    // Between the two: the list is read from the data file from its first
    // page on; false when its first page could not be read. Without it the
    // stored rows are the whole list.
    bool startReading();
    // Rows of a list read from the data file have not been read, or none has
    // been tried yet.
    bool rowsUnread() const { return paged_ && (!partTried_ || rowsBeyond_); }

private:
    std::optional<ListText> textOf(int column) const;
    // Amount columns, their headers included, are aligned right; others left.
    int alignment(int column) const;
    qint64 firstPosition() const;
    // Reads the list's first page from one of its ends in place of the rows
    // read; false when it could not be read.
    bool readFrom(bool end);
    // Reads a part of the list beyond the rows read, at the end they are open
    // to; false when it could not be read (no part follows it then).
    bool readNext();
    // The same when the view asked for it: a failure is told.
    bool readMore();

    TextColumns textColumns_;
    std::vector<int> amountColumns_;
    QIcon sortedDown_;  // the header mark of a descending sort
    QIcon sortedUp_;    // and of an ascending one
    QStringList headers_;
    int sortColumn_ = -1;
    ListSort sort_;
    std::optional<TextGroups> groups_;  // of a long sorted list, read with its first page
    ListText groupsColumn_ = ListText::None;
    bool replacing_ = false;  // between beginRowsReplaced and endRowsReplaced
    bool paged_ = false;      // the rows are read from the data file
    bool fetchingHeld_ = false;
    bool fromEnd_ = false;            // the rows read are the list's end, read backwards
    bool rowsBeyond_ = false;         // rows follow the rows read (precede them, from the end)
    bool partTried_ = false;          // a part has been read, or tried, since the rows were dropped
    std::optional<ListKey> openKey_;  // the row read last, which the next part goes on from
    int pageRows_ = FirstPageRows;    // the length of the next part
    bool incomplete_ = false;
};

// The view of a list read a page at a time. Laying the rows out reads no page
// (a tree view would read one at each layout, and each page read lays the
// rows out again, until the whole list is read); the view reads the next page
// when it is scrolled to the end of the rows read, or while they do not fill
// it, and the page before when it is scrolled to their top while they are
// the list's end. End and Home (with Ctrl too) go to the list's last and
// first row, read or not.
class ListRowsView : public QTreeView {
    Q_OBJECT
public:
    explicit ListRowsView(QWidget* parent = nullptr);
    void doItemsLayout() override;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    ListRowsModel* list() const;
    // Reads the page before the rows read, the rows in sight staying in sight.
    void fetchPrevious();
};

// ---- The two lists -------------------------------------------------------------------

// What the two lists share: their rows and the filter they are read by, and
// their count and sums, read once a list: the sums of the rows when all are
// read, else from the data file. A list whose count could not be read, or
// whose rows were not all read when they were to be counted, has none: its
// figures are unknown, never those of the rows read.
template <typename Row, typename Filter, typename Totals>
class ListRowsOf : public ListRowsModel {
public:
    const Row& row(int viewRow) const { return rows_[std::size_t(viewRow)]; }
    // The list's count and sums; none when they could not be read.
    const std::optional<Totals>& listTotals() const
    {
        if (!totalsTried_) {
            totalsTried_ = true;
            if (rowsUnread()) {
                Database* db = DataFile();
                totals_ = db ? queryTotals_(*db, filter_) : std::nullopt;
            } else if (!incomplete()) {
                totals_ = Totals{};
                for (int row = 0; row < storedCount(); ++row)
                    addRow(*totals_, row);
            }
        }
        return totals_;
    }
    qint64 listedCount() const override { return listTotals() ? listTotals()->count : storedCount(); }

protected:
    using PartQuery = std::optional<ListPartEnd> (*)(Database&, const Filter&, ListOrder, const ListPage&,
                                                     std::vector<Row>&);
    using TotalsQuery = std::optional<Totals> (*)(Database&, const Filter&);
    using GroupsQuery = std::optional<TextGroups> (*)(Database&, Ledger, ListText, qint64);

    ListRowsOf(TextColumns textColumns, std::vector<int> amountColumns, PartQuery queryPart, TotalsQuery queryTotals,
               GroupsQuery queryGroups, QObject* parent) :
        ListRowsModel(std::move(textColumns), std::move(amountColumns), parent),
        queryPart_(queryPart), queryTotals_(queryTotals), queryGroups_(queryGroups)
    {}

    // A fixed set of rows, the whole list.
    void replaceRows(std::vector<Row> rows)
    {
        beginRowsReplaced();
        rows_.assign(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
        forgetTotals();
        endRowsReplaced();
    }
    // The filter's list newest first (or in its sort), read from the data
    // file a page at a time; false, with an empty list, when it could not be read.
    bool readRows(const Filter& filter)
    {
        beginRowsReplaced();
        rows_.clear();
        filter_ = filter;
        forgetTotals();
        const bool read = startReading();
        endRowsReplaced();
        return read;
    }
    std::optional<ListPartEnd> readPart(const ListPage& page) override
    {
        Database* db = DataFile();
        if (!db)
            return std::nullopt;
        std::vector<Row> part;
        const std::optional<ListPartEnd> end = queryPart_(*db, filter_, ListOrder::NewestFirst, page, part);
        if (!end)
            return std::nullopt;
        if (page.backwards)
            std::reverse(part.begin(), part.end());
        placeRows(int(part.size()), page.backwards, [&] {
            rows_.insert(page.backwards ? rows_.begin() : rows_.end(), std::make_move_iterator(part.begin()),
                         std::make_move_iterator(part.end()));
        });
        return end;
    }
    void dropStored() override { rows_.clear(); }
    std::optional<TextGroups> queryGroups(Database& db, ListText column) const override
    {
        return queryGroups_(db, filter_.Book, column, listedCount());
    }
    // Counts a stored row into totals.
    virtual void addRow(Totals& totals, int storedRow) const = 0;

    int storedCount() const override { return int(rows_.size()); }
    qint64 rowId(int row) const override { return rows_[std::size_t(row)].id; }

private:
    void forgetTotals()
    {
        totals_.reset();
        totalsTried_ = false;
    }

    std::deque<Row> rows_;
    Filter filter_;
    PartQuery queryPart_;
    TotalsQuery queryTotals_;
    GroupsQuery queryGroups_;
    mutable std::optional<Totals> totals_;
    mutable bool totalsTried_ = false;  // totals_ holds what could be read
};

// Income and expense entries: date, income, expense, category, account,
// counterparty, description.
class EntryListModel : public ListRowsOf<EntryListRow, EntryListFilter, EntryListTotals> {
    Q_OBJECT
public:
    enum Column { Date, Income, Expense, Category, Account, Counterparty, Description };
    explicit EntryListModel(QObject* parent = nullptr);

    // A fixed set of rows, or the filter's entries read a page at a time (readRows).
    void setRows(std::vector<EntryListRow> rows) { replaceRows(std::move(rows)); }
    bool readList(const EntryListFilter& filter) { return readRows(filter); }

protected:
    QString cell(int row, int column) const override;
    void addRow(EntryListTotals& totals, int storedRow) const override;
};

// Transfers: date, amount, source account, destination account, description.
// The amount is counted relative to an account kind or one account when the
// opener names one (TransferShownCents).
class TransferListModel : public ListRowsOf<TransferListRow, TransferListFilter, TransferListTotals> {
    Q_OBJECT
public:
    enum Column { Date, Amount, Source, Destination, Description };
    explicit TransferListModel(QObject* parent = nullptr);

    // A fixed set of rows, or the filter's transfers read a page at a time
    // (readRows), counted relative to its account scope.
    void setRows(std::vector<TransferListRow> rows, const AccountScope& scope);
    bool readList(const TransferListFilter& filter);
    qint64 shownCents(int storedRow) const { return TransferShownCents(row(storedRow), scope_); }

protected:
    QString cell(int row, int column) const override;
    void addRow(TransferListTotals& totals, int storedRow) const override;

private:
    AccountScope scope_;
};

}  // namespace brivna
