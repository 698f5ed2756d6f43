#pragma once
// The rows of a list browser as a table model: the rows are kept as read,
// their cells are formatted only when the view shows them, and a sort by a
// text column keeps a permutation of the rows in place of moving them.
//
// A text column sorts as people read: by the locale's collation, ignoring
// case, with the rows of equal text in the order of the query. Each column's
// collation ranks are computed once per load, on its first sort.

#include "core/state/ListQueries.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QStringList>

#include <map>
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

    // A click on a column header: a text column sorts ascending, or flips
    // when the list is already sorted by it; other columns leave the order.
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

    // Subclasses replace their rows between these two: the view is told, the
    // order starts over as read and the chosen sort is applied again.
    void beginRowsReplaced();
    void endRowsReplaced();

private:
    bool isTextColumn(int column) const;
    // Amount columns, their headers included, are aligned right; others left.
    int alignment(int column) const;
    const std::vector<int>& ranks(int column);
    void applySort();

    std::vector<int> textColumns_;
    std::vector<int> amountColumns_;
    QIcon sortedDown_;  // the header mark of a descending sort
    QIcon sortedUp_;    // and of an ascending one
    QStringList headers_;
    std::vector<int> order_;
    std::map<int, std::vector<int>> ranks_;  // collation rank of each stored row, by column
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

// ---- The two lists -------------------------------------------------------------------

// Income and expense entries: date, income, expense, category, account,
// counterparty, description.
class EntryListModel : public ListRowsModel {
    Q_OBJECT
public:
    enum Column { Date, Income, Expense, Category, Account, Counterparty, Description };
    explicit EntryListModel(QObject* parent = nullptr);

    void setRows(std::vector<EntryListRow> rows);
    const EntryListRow& row(int storedRow) const { return rows_[std::size_t(storedRow)]; }
    // The sums of the listed incomes and expenses, to the cent.
    qint64 incomeCents() const;
    qint64 expenseCents() const;

protected:
    int storedCount() const override { return int(rows_.size()); }
    qint64 rowId(int row) const override { return rows_[std::size_t(row)].id; }
    QString cell(int row, int column) const override;

private:
    std::vector<EntryListRow> rows_;
};

// Transfers: date, amount, source account, destination account, description.
// The amount is counted relative to an account kind or one account when the
// opener names one: a transfer between two accounts of the same kind shows
// its amount; otherwise the amount counts once for each side of the transfer
// that lies in the kind (or is the account), so a transfer outside shows 0.
class TransferListModel : public ListRowsModel {
    Q_OBJECT
public:
    enum Column { Date, Amount, Source, Destination, Description };
    explicit TransferListModel(QObject* parent = nullptr);

    void setRows(std::vector<TransferListRow> rows, const AccountScope& scope);
    const TransferListRow& row(int storedRow) const { return rows_[std::size_t(storedRow)]; }
    qint64 shownCents(int storedRow) const { return shown_[std::size_t(storedRow)]; }

protected:
    int storedCount() const override { return int(rows_.size()); }
    qint64 rowId(int row) const override { return rows_[std::size_t(row)].id; }
    QString cell(int row, int column) const override;

private:
    std::vector<TransferListRow> rows_;
    std::vector<qint64> shown_;
};

}  // namespace brivna
