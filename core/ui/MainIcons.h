#pragma once
// The pictures of the main window's buttons and panels, drawn in code; the
// basic help page shows the command-bar buttons it explains with them too.

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace brivna {

enum class MainIconKind {
    // The command bar, in the order of its buttons.
    NewIncome,
    NewExpense,
    NewTransfer,
    PlannedIncome,
    PlannedExpense,
    PlannedTransfer,
    IncomeTemplates,
    ExpenseTemplates,
    TransferTemplates,
    IncomeCategories,
    ExpenseCategories,
    Accounts,
    Counterparties,
    Printing,
    WorkingDate,
    UserSettings,
    Colours,
    Calculator,
    Exit,
    Help,
    Calendar,
    WebPage,
    NewReceipt,
    // The other pictures.
    Search,
    More,
    Magnifier,
    Alarm,
    Play,
    Pause,
    Hide,
    Show,
    Clear,
    Copy,
    Paste,
    Logo,
};

QIcon MainIcon(MainIconKind kind);

// The pictures of a limit's state, 32 × 32, shared by the browsers that show
// how much of a limit is used: a black tick (within), a black exclamation
// mark in a circle of the given colour (a warning), a red stop sign (over).
enum class LimitPictureKind { Within, Warning, Over };
QPixmap LimitPicture(LimitPictureKind kind, const QColor& warningCircle = Qt::white);

}  // namespace brivna
