#pragma once
// The pictures of the main window's buttons and panels, drawn in code; the
// basic help page shows the command-bar buttons it explains with them too.

#include <QIcon>

namespace brivna {

enum class MainIconKind {
    // The command bar, in the order of its buttons.
    NewIncome, NewExpense, NewTransfer, PlannedIncome, PlannedExpense, PlannedTransfer,
    IncomeTemplates, ExpenseTemplates, TransferTemplates, IncomeCategories, ExpenseCategories,
    Accounts, Counterparties, Printing, WorkingDate, UserSettings, Colours, Calculator, Exit,
    Help, Calendar, WebPage, NewReceipt,
    // The other pictures.
    Search, More, Magnifier, Alarm, Play, Pause, Hide, Show, Clear, Copy, Paste, Logo,
};

QIcon MainIcon(MainIconKind kind);

}  // namespace brivna
