#pragma once
// The pictures of the entry windows, drawn in code: the window icons of an
// income, an expense and a transfer, and the calculator, help and clear buttons.

#include <QIcon>

namespace brivna {

enum class EntryIconKind { Income, Expense, Transfer, Calculator, Help, Delete };

QIcon EntryIcon(EntryIconKind kind);

}  // namespace brivna
