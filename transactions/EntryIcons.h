#pragma once
// The pictures of the entry windows, drawn in code: the window icons of an
// income, an expense and a transfer, and the calculator and help buttons.

#include <QIcon>

namespace brivna {

enum class EntryIconKind { Income, Expense, Transfer, Calculator, Help };

QIcon EntryIcon(EntryIconKind kind);

}  // namespace brivna
