#pragma once
// The pictures of the entry windows, drawn in code: the window icons of an
// income, an expense and a transfer, the calculator, help and clear buttons,
// and the marks of a list sorted down (descending) or up (ascending).

#include <QIcon>

namespace brivna {

enum class EntryIconKind { Income, Expense, Transfer, Calculator, Help, Delete, SortDescending, SortAscending };

QIcon EntryIcon(EntryIconKind kind);

}  // namespace brivna
