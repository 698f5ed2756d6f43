#pragma once
// Reading and selecting the rows of a list shown over a list model
// (core/ui/ListRowsModel): the main window's lists and the list browsers.

#include "core/ui/ListRowsModel.h"

#include <QAbstractItemDelegate>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyleOptionViewItem>
#include <QTreeView>

namespace brivna::test {

inline ListRowsModel& ListModel(const QTreeView* list) { return *static_cast<ListRowsModel*>(list->model()); }

inline int ListRowCount(const QTreeView* list) { return list->model()->rowCount(); }

// The text of a cell as the list shows it.
inline QString ListCell(const QTreeView* list, int row, int column)
{
    return list->model()->index(row, column).data().toString();
}

// Whether a cell shows its text whole in the list as laid out now: its
// column gives at least the room the list's style and font need for it.
inline bool CellShownWhole(const QTreeView* list, int row, int column)
{
    const QModelIndex index = list->model()->index(row, column);
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.font = list->font();
    option.fontMetrics = QFontMetrics(list->font());
    option.widget = list;
    const int needed = list->itemDelegateForIndex(index)->sizeHint(option, index).width();
    return list->header()->sectionSize(column) >= needed;
}

// The record id of the row at a view position.
inline qint64 ListRowId(const QTreeView* list, int row) { return ListModel(list).idAt(row); }

// Selects the row at a view position, as a click does.
inline void SelectListRow(QTreeView* list, int row)
{
    const QModelIndex index = list->model()->index(row, 0);
    list->setCurrentIndex(index);
    list->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// The view position of the selected row, or -1.
inline int SelectedListRow(const QTreeView* list)
{
    const QModelIndexList rows = list->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

}  // namespace brivna::test
