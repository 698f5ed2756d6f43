#pragma once
// The rows of a list browser as a table model: the rows are kept as read,
// their cells are formatted only when the view shows them, and a sort by a
// text column keeps a permutation of the rows in place of moving them.
//
// A list is either a fixed set of rows given whole, or read from the data
// file a page at a time as the view asks for more (canFetchMore/fetchMore):
// 256 rows first, each further page twice the last up to 65 536, each going
// on from the last row read in the list's order. Its count and sums are read
// apart, without reading its rows. A sort first reads the rows not read yet.
//
// A text column sorts as people read: by the locale's collation, ignoring
// case, with the rows of equal text in the order of the query. Each column's
// collation ranks are computed once per load, on its first sort.

#include "core/data/ListQueries.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QStringList>
#include <QTreeView>

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace brivna {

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
    // Reads pages until at least `rows` rows are read or none is left.
    void fetchUpTo(int rows);
    // Reads every row not read yet.
    void fetchAll();

    static constexpr int FirstPageRows = 256;
    static constexpr int LargestPageRows = 65536;

    // A click on a column header: a text column sorts ascending, or flips
    // when the list is already sorted by it; other columns leave the order.
    // The rows not read yet are read first.
    void sortByColumn(int column);
    bool isSorted() const { return sortColumn_ >= 0; }
    int sortColumn() const { return sortColumn_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }

    // The stored row shown at a position of the view.
    int storedRow(int viewRow) const { return order_[std::size_t(viewRow)]; }
    // The id of the row shown at a position of the view.
    qint64 idAt(int viewRow) const { return rowId(storedRow(viewRow)); }

protected:
    explicit ListRowsModel(std::vector<int> textColumns, std::vector<int> amountColumns, QObject* parent);

    virtual int storedCount() const = 0;
    virtual qint64 rowId(int row) const = 0;
    virtual QString cell(int row, int column) const = 0;
    // Reads a part of the list from the data file after the stored rows (with
    // appendRows); where it ends, or nothing when it could not be read.
    virtual std::optional<ListPartEnd> readPart(const ListPage& page) = 0;
    // The data file the list is read from; null when it cannot be opened.
    static Database* DataFile();
    // Runs `read`, which puts rows after the stored rows, and shows them.
    std::optional<ListPartEnd> appendRows(const std::function<std::optional<ListPartEnd>()>& read);

    // Subclasses replace their rows between these two: the view is told, the
    // order starts over as read and the chosen sort is applied again.
    void beginRowsReplaced();
    void endRowsReplaced();
    // Between the two: the list is read from the data file from its first
    // page on (all of it when sorted); false when its first page could not be
    // read. Without it the stored rows are the whole list.
    bool startReading();
    // Rows follow those read.
    bool rowsFollow() const { return continueAfter_.has_value(); }

private:
    bool isTextColumn(int column) const;
    // Amount columns, their headers included, are aligned right; others left.
    int alignment(int column) const;
    const std::vector<int>& ranks(int column);
    void applySort();
    // Reads a part of the list after the rows read so far (limit 0: all the
    // rest); false when it could not be read.
    bool readNext(int limit);

    std::vector<int> textColumns_;
    std::vector<int> amountColumns_;
    QIcon sortedDown_;  // the header mark of a descending sort
    QIcon sortedUp_;    // and of an ascending one
    QStringList headers_;
    std::vector<int> order_;
    std::map<int, std::vector<int>> ranks_;  // collation rank of each stored row, by column
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    bool replacing_ = false;  // between beginRowsReplaced and endRowsReplaced
    bool fetchingHeld_ = false;
    std::optional<ListKey> continueAfter_;  // the last row read, while rows follow it
    int pageRows_ = FirstPageRows;          // the length of the next page
};

// The view of a list read a page at a time. Laying the rows out reads no page
// (a tree view would read one at each layout, and each page read lays the
// rows out again, until the whole list is read); the view reads the next page
// when it is scrolled to the end of the rows read, or while they do not fill it.
class ListRowsView : public QTreeView {
    Q_OBJECT
public:
    using QTreeView::QTreeView;
    void doItemsLayout() override;
};

// ---- The two lists -------------------------------------------------------------------

// What the two lists share: their rows and the filter they are read by, and
// their count and sums, read once a list: the sums of the rows when all are
// read, else from the data file (the sums of the rows read when that fails).
template <typename Row, typename Filter, typename Totals>
class ListRowsOf : public ListRowsModel {
public:
    const Row& row(int storedRow) const { return rows_[std::size_t(storedRow)]; }
    // The number of the list's rows, read or not.
    qint64 listedCount() const { return totals().count; }

protected:
    using PartQuery = std::optional<ListPartEnd> (*)(Database&, const Filter&, ListOrder, const ListPage&,
                                                     std::vector<Row>&);
    using TotalsQuery = std::optional<Totals> (*)(Database&, const Filter&);

    ListRowsOf(std::vector<int> textColumns, std::vector<int> amountColumns, PartQuery queryPart,
               TotalsQuery queryTotals, QObject* parent) :
        ListRowsModel(std::move(textColumns), std::move(amountColumns), parent),
        queryPart_(queryPart), queryTotals_(queryTotals)
    {}

    // A fixed set of rows, the whole list.
    void replaceRows(std::vector<Row> rows)
    {
        beginRowsReplaced();
        rows_ = std::move(rows);
        totals_.reset();
        endRowsReplaced();
    }
    // The filter's list newest first, read from the data file a page at a
    // time; false, with an empty list, when it could not be read.
    bool readRows(const Filter& filter)
    {
        beginRowsReplaced();
        rows_.clear();
        filter_ = filter;
        totals_.reset();
        const bool read = startReading();
        endRowsReplaced();
        return read;
    }
    std::optional<ListPartEnd> readPart(const ListPage& page) override
    {
        Database* db = DataFile();
        if (!db)
            return std::nullopt;
        return appendRows([&] { return queryPart_(*db, filter_, ListOrder::NewestFirst, page, rows_); });
    }
    const Totals& totals() const
    {
        if (!totals_) {
            Database* db = rowsFollow() ? DataFile() : nullptr;
            totals_ = db ? queryTotals_(*db, filter_) : std::nullopt;
        }
        if (!totals_) {
            totals_ = Totals{};
            for (int row = 0; row < storedCount(); ++row)
                addRow(*totals_, row);
        }
        return *totals_;
    }
    // Counts a stored row into totals.
    virtual void addRow(Totals& totals, int storedRow) const = 0;

    int storedCount() const override { return int(rows_.size()); }
    qint64 rowId(int row) const override { return rows_[std::size_t(row)].id; }

private:
    std::vector<Row> rows_;
    Filter filter_;
    PartQuery queryPart_;
    TotalsQuery queryTotals_;
    mutable std::optional<Totals> totals_;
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
    // The sums of the list's incomes and expenses, read or not, to the cent.
    qint64 incomeCents() const { return totals().incomeCents; }
    qint64 expenseCents() const { return totals().expenseCents; }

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
    // The sum of the amounts shown for the list's transfers, read or not.
    qint64 shownTotalCents() const { return totals().shownCents; }

protected:
    QString cell(int row, int column) const override;
    void addRow(TransferListTotals& totals, int storedRow) const override;

private:
    AccountScope scope_;
};

}  // namespace brivna
