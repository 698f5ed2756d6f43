// The four lists, the planned totals with their alarms, and the list commands.
#include "core/data/AccountTotals.h"
#include "core/data/Formats.h"
#include "core/data/Texts.h"
#include "core/state/Captions.h"
#include "core/state/SharedState.h"
#include "core/ui/Colouring.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "core/ui/ListRowsModel.h"
#include "core/ui/MessageBox.h"
#include "mainwindow/MainQueries.h"
#include "mainwindow/MainTexts.h"
#include "mainwindow/frmMain.h"

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <QTreeView>

namespace brivna {

namespace {

constexpr int DeleteKey = 46;   // the key code of Delete
constexpr int RightButton = 2;  // mouse buttons: 1 left, 2 right, 4 middle

// Lays the list colours of the settings under a list's rows, which are one
// row high as the list now holds them.
void stripe(QTreeView* list) { ColourListViewRows(list, SetupCopy.listajeden, SetupCopy.listadwa); }

// The view position of the list's selected row, or -1 when it has none (an
// empty list included).
int selectedRow(const QTreeView* list)
{
    const QModelIndexList selected = list->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

// Selects the row at a view position.
void selectRow(QTreeView* list, int row)
{
    const QModelIndex index = list->model()->index(row, 0);
    list->setCurrentIndex(index);
    list->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Selects the row at a 1-based position; a position past the end selects nothing.
void selectPosition(QTreeView* list, qint64 position)
{
    list->clearSelection();
    if (position >= 1 && position <= list->model()->rowCount())
        selectRow(list, int(position - 1));
}

// Edits the selected income/expense row of the done or the planned list.
void editEntry(QTreeView* list, const EntryListModel& rows, ListSources source)
{
    const int selected = selectedRow(list);
    if (selected < 0)
        return;
    HandOver.Editor.EditListIndex = selected + 1;
    HandOver.Editor.EditRecordId = rows.idAt(selected);
    HandOver.Editor.EditRecordType =
        rows.row(selected).incomeCents == 0 ? EditRecordTypes::Expense : EditRecordTypes::Income;
    HandOver.Picked.CurrentCategory.Kind = KindOf(HandOver.Editor.EditRecordType);
    HandOver.Editor.ListSource = source;
    ShowModal(FormNames::frmEdycjaTransakcji);
    // A planned entry that the editor realised has left the list.
    const bool reselect = source == ListSources::Done ? HandOver.Editor.EditListIndex > 0
                                                      : HandOver.Editor.ListSource != ListSources::Realise
                                                            && HandOver.Editor.EditListIndex >= 1;
    if (reselect)
        selectPosition(list, HandOver.Editor.EditListIndex);
}

void editTransfer(QTreeView* list, const TransferListModel& rows, ListSources source)
{
    const int selected = selectedRow(list);
    if (selected < 0)
        return;
    HandOver.Editor.TransferListIndex = selected + 1;
    HandOver.Editor.EditTransferId = rows.idAt(selected);
    HandOver.Editor.ListSource = source;
    ShowModal(FormNames::frmEdycjaTransakcjiWewnetrznej);
    const bool reselect = source == ListSources::Done ? HandOver.Editor.TransferListIndex > 0
                                                      : HandOver.Editor.ListSource != ListSources::Realise
                                                            && HandOver.Editor.TransferListIndex >= 1;
    if (reselect)
        selectPosition(list, HandOver.Editor.TransferListIndex);
}

// Asks whether to delete the selected row and deletes it by its id after a
// Yes; true when the list is to be refreshed: the row went, or had already
// gone. A delete that fails says so and changes nothing.
bool askAndDelete(QTreeView* list, const ListRowsModel& rows, MainList table, const QString& question,
                  const QString& title)
{
    const int selected = selectedRow(list);
    if (selected < 0)
        return false;
    const bool transfer = table == MainList::Transfers || table == MainList::PlannedTransfers;
    const int descriptionColumn = transfer ? int(TransferListModel::Description) : int(EntryListModel::Description);
    const QString description = rows.index(selected, descriptionColumn).data().toString();
    const QString text = question + (transfer ? QStringLiteral(" ") : QString())
                         + frmMain::MainQuoteIfNotEmpty(description) + QStringLiteral(" ?");
    if (MyMsgBox(text, 2, title, 1) != 2)
        return false;
    const qint64 id = rows.idAt(selected);
    (transfer ? HandOver.Editor.EditTransferId : HandOver.Editor.EditRecordId) = id;
    if (!ConnectDatabase() || DeleteListRow(*SharedDatabase(), table, id) == RowDelete::Failed) {
        SayNotDeleted();
        return false;
    }
    return true;
}

// Selects the item under the pointer; the right button then sets the list
// source and returns the index of the context-menu entry chosen (-1: none).
template <size_t N>
int pressOnList(QTreeView* list, int button, int x, int y, ListSources source, QMenu* menu,
                const std::array<QAction*, N>& entries)
{
    const QModelIndex at = list->indexAt(QPoint(x, y));
    if (!at.isValid())
        return -1;
    selectRow(list, at.row());
    if (button != RightButton)
        return -1;
    HandOver.Editor.ListSource = source;
    QAction* chosen = ExecPopupMenu(menu, list->viewport()->mapToGlobal(QPoint(x, y)));
    for (size_t i = 0; i < N; ++i)
        if (chosen && entries[i] == chosen)
            return int(i);
    return -1;
}

}  // namespace

// ---- Refreshing the lists -----------------------------------------------------

void frmMain::OdswiezMain()
{
    doneEntries_->setRows(ConnectDatabase() ? QueryLatestEntries(*SharedDatabase()) : std::vector<EntryListRow>{});
    stripe(lvwTransakcje);
}

void frmMain::OdswiezMainZaplanowane()
{
    plannedEntries_->setRows(ConnectDatabase() ? QueryNextPlannedEntries(*SharedDatabase())
                                               : std::vector<EntryListRow>{});
    stripe(lvwZaplanowane);
    MainShowScheduledTotals();
    MainBuildReminderText();
}

void frmMain::OdswiezMainWewnetrzne()
{
    doneTransfers_->setRows(
        ConnectDatabase() ? QueryLatestTransfers(*SharedDatabase()) : std::vector<TransferListRow>{}, {});
    stripe(lvwWewnetrzne);
}

void frmMain::OdswiezMainWewnetrzneZaplanowane()
{
    plannedTransfers_->setRows(
        ConnectDatabase() ? QueryLatestPlannedTransfers(*SharedDatabase()) : std::vector<TransferListRow>{}, {});
    stripe(lvwWewnetrzneZaplanowane);
    MainBuildReminderText();
}

void frmMain::MainShowScheduledTotals()
{
    // Totals that could not be read stay blank, never 0.
    const std::optional<PlannedTotals> totals =
        SharedDatabase() ? QueryPlannedTotals(*SharedDatabase(), Today()) : std::nullopt;
    const PlannedTotals figures = totals.value_or(PlannedTotals{});
    const auto text = [&](double figure) { return totals ? PlainNumberText(figure) : QString(); };
    lblZaplanowanePrzychody->setText(text(figures.income));
    lblZaplanowaneWydatki->setText(text(figures.expense));
    lblZaleglePrzychody->setText(text(figures.overdueIncome));
    lblZalegleWydatki->setText(text(figures.overdueExpense));
    imgAlarmy[0]->setVisible(figures.overdueIncome > 0);
    imgAlarmy[1]->setVisible(figures.overdueExpense > 0);
}

// ---- Editing ------------------------------------------------------------------

void frmMain::lvwTransakcje_DblClick() { editEntry(lvwTransakcje, *doneEntries_, ListSources::Done); }
void frmMain::lvwZaplanowane_DblClick() { editEntry(lvwZaplanowane, *plannedEntries_, ListSources::Planned); }
void frmMain::lvwWewnetrzne_DblClick() { editTransfer(lvwWewnetrzne, *doneTransfers_, ListSources::Done); }
void frmMain::lvwWewnetrzneZaplanowane_DblClick()
{
    editTransfer(lvwWewnetrzneZaplanowane, *plannedTransfers_, ListSources::Planned);
}

// ---- Deleting -----------------------------------------------------------------

void frmMain::MainDeleteTransaction()
{
    if (askAndDelete(lvwTransakcje, *doneEntries_, MainList::Transactions, GetText(QStringLiteral("frmMain183")),
                     GetText(QStringLiteral("frmMain184")))) {
        OdswiezMain();
        StanKont();
    }
}

void frmMain::MainDeleteScheduled()
{
    if (askAndDelete(lvwZaplanowane, *plannedEntries_, MainList::Planned, GetText(QStringLiteral("frmMain185")),
                     GetText(QStringLiteral("frmMain186"))))
        OdswiezMainZaplanowane();
}

void frmMain::MainDeleteTransfer()
{
    if (askAndDelete(lvwWewnetrzne, *doneTransfers_, MainList::Transfers, GetText(QStringLiteral("frmMain187")),
                     GetText(QStringLiteral("frmMain188")))) {
        OdswiezMainWewnetrzne();
        StanKont();
    }
}

void frmMain::MainDeleteScheduledTransfer()
{
    if (askAndDelete(lvwWewnetrzneZaplanowane, *plannedTransfers_, MainList::PlannedTransfers,
                     GetText(QStringLiteral("frmMain189")), GetText(QStringLiteral("frmMain190"))))
        OdswiezMainWewnetrzneZaplanowane();
}

void frmMain::lvwTransakcje_KeyDown(int keyCode, int)
{
    if (keyCode == DeleteKey)
        MainDeleteTransaction();
}

void frmMain::lvwZaplanowane_KeyDown(int keyCode, int)
{
    if (keyCode == DeleteKey)
        MainDeleteScheduled();
}

void frmMain::lvwWewnetrzne_KeyDown(int keyCode, int)
{
    if (keyCode == DeleteKey)
        MainDeleteTransfer();
}

void frmMain::lvwWewnetrzneZaplanowane_KeyDown(int keyCode, int)
{
    if (keyCode == DeleteKey)
        MainDeleteScheduledTransfer();
}

// ---- Context menus: the command runs from a timer after the menu has closed ----

void frmMain::lvwTransakcje_MouseDown(int button, int, int x, int y)
{
    const int chosen =
        pressOnList(lvwTransakcje, button, x, y, ListSources::Done, mnuNiewidTransakcje, mnuNiewidTransakcjeOpcje);
    if (chosen >= 0)
        mnuNiewidTransakcjeOpcje_Click(chosen);
}

void frmMain::lvwZaplanowane_MouseDown(int button, int, int x, int y)
{
    const int chosen =
        pressOnList(lvwZaplanowane, button, x, y, ListSources::Planned, mnuNiewidTransakcje, mnuNiewidTransakcjeOpcje);
    if (chosen >= 0)
        mnuNiewidTransakcjeOpcje_Click(chosen);
}

void frmMain::lvwWewnetrzne_MouseDown(int button, int, int x, int y)
{
    const int chosen =
        pressOnList(lvwWewnetrzne, button, x, y, ListSources::Done, mnuNiewidWewnetrzne, mnuNiewidWewnetrzneOpcje);
    if (chosen >= 0)
        mnuNiewidWewnetrzneOpcje_Click(chosen);
}

void frmMain::lvwWewnetrzneZaplanowane_MouseDown(int button, int, int x, int y)
{
    const int chosen = pressOnList(lvwWewnetrzneZaplanowane, button, x, y, ListSources::Planned, mnuNiewidWewnetrzne,
                                   mnuNiewidWewnetrzneOpcje);
    if (chosen >= 0)
        mnuNiewidWewnetrzneOpcje_Click(chosen);
}

void frmMain::mnuNiewidTransakcjeOpcje_Click(int index)
{
    PendingContextCommand = index;
    tmrBugTransakcje->start();
}

void frmMain::mnuNiewidWewnetrzneOpcje_Click(int index)
{
    PendingContextCommand = index;
    tmrBugWewnetrzne->start();
}

void frmMain::tmrBugTransakcje_Timer()
{
    tmrBugTransakcje->stop();
    const bool done = HandOver.Editor.ListSource == ListSources::Done;
    switch (PendingContextCommand) {
    case 0:
        done ? lvwTransakcje_DblClick() : lvwZaplanowane_DblClick();
        break;
    case 1:
        done ? MainDeleteTransaction() : MainDeleteScheduled();
        break;
    case 2:
        MainBrowseTransactions();
        break;
    case 3:
        MainNewIncome();
        break;
    case 4:
        MainNewExpense();
        break;
    default:
        break;
    }
}

void frmMain::tmrBugWewnetrzne_Timer()
{
    tmrBugWewnetrzne->stop();
    const bool done = HandOver.Editor.ListSource == ListSources::Done;
    switch (PendingContextCommand) {
    case 0:
        done ? lvwWewnetrzne_DblClick() : lvwWewnetrzneZaplanowane_DblClick();
        break;
    case 1:
        done ? MainDeleteTransfer() : MainDeleteScheduledTransfer();
        break;
    case 2:
        MainBrowseTransfers();
        break;
    case 3:
        MainNewTransfer();
        break;
    default:
        break;
    }
}

// ---- Browsing -----------------------------------------------------------------

void frmMain::picWiecej_Click(int index)
{
    switch (index) {
    case 0:
        HandOver.Editor.ListSource = ListSources::Done;
        MainBrowseTransactions();
        break;
    case 1:
        HandOver.Editor.ListSource = ListSources::Planned;
        MainBrowseTransactions();
        break;
    case 2:
        HandOver.Editor.ListSource = ListSources::Done;
        MainBrowseTransfers();
        break;
    case 3:
        HandOver.Editor.ListSource = ListSources::Planned;
        MainBrowseTransfers();
        break;
    default:
        break;
    }
}

void frmMain::lblTransakcje_Click() { picWiecej_Click(0); }
void frmMain::lblZaplanowane_Click() { picWiecej_Click(1); }
void frmMain::lblWewnetrzne_Click() { picWiecej_Click(2); }
void frmMain::lblWewnetrzneZaplanowane_Click() { picWiecej_Click(3); }

void frmMain::MainBrowseTransactions()
{
    HandOver.Browser.TransactionFilter.Filter = {};
    HandOver.Browser.TransactionFilter.Caption = GetText(QStringLiteral("frmMain176"));
    HandOver.Editor.EditListIndex = 0;
    ShowModal(FormNames::frmPrzegladTransakcji);
}

void frmMain::MainBrowseTransfers()
{
    HandOver.Browser.TransferFilter.Filter = {};
    HandOver.Browser.TransferFilter.Caption = GetText(QStringLiteral("frmMain177"));
    HandOver.Editor.TransferListIndex = 0;
    ShowModal(FormNames::frmPrzegladTransakcjiWewnetrznych);
}

// ---- Drill-downs of the planned panel and the balance panel -----------------------

void frmMain::lblLupka_Click(int index) { picZaplanowane_Click(index); }

void frmMain::picZaplanowane_Click(int index)
{
    static const char* const captionKeys[] = {"frmMain210", "frmMain211", "frmMain212", "frmMain213"};
    if (index < 0 || index > 3)
        return;
    // The browser's own period and filter must not outlive it.
    KeepShared keep(HandOver.Period.PeriodKind, HandOver.Browser.TransactionFilter, HandOver.Period.DateRangeFrom,
                    HandOver.Period.DateRangeTo);

    HandOver.Editor.ListSource = ListSources::Planned;
    const bool overdue = index == 1 || index == 3;
    HandOver.Period.PeriodKind = overdue ? PeriodKinds::Range : PeriodKinds::All;
    if (overdue) {
        HandOver.Period.DateRangeFrom = QDate(2001, 1, 1);
        HandOver.Period.DateRangeTo = Today().addDays(-1);
    }
    HandOver.Browser.TransactionFilter.Filter = {};
    HandOver.Browser.TransactionFilter.Filter.Side = index < 2 ? EntrySide::Incomes : EntrySide::Expenses;
    HandOver.Browser.TransactionFilter.Caption = GetText(QString::fromLatin1(captionKeys[index]));
    HandOver.Editor.EditListIndex = 0;
    ShowModal(FormNames::frmPrzegladTransakcji);
}

void frmMain::lblStanObrotow_Click(int index)
{
    HandOver.Browser.TransactionFilter.Filter = {};
    HandOver.Browser.TransactionFilter.Filter.Side = index == 0 ? EntrySide::WithoutExpense : EntrySide::WithoutIncome;
    HandOver.Browser.TransactionFilter.Caption = GetText(QStringLiteral("frmMain178"));
    HandOver.Period.PeriodKind = PeriodKinds::Month;
    HandOver.Editor.EditListIndex = 0;
    HandOver.Editor.ListSource = ListSources::Done;
    ShowModal(FormNames::frmPrzegladTransakcji);
}

void frmMain::lblStanKont_Click(int index)
{
    const int kind = index + 1;
    HandOver.Browser.TransactionFilter.Filter = {};
    HandOver.Browser.TransactionFilter.Filter.Account = AccountScope::kind(kind);
    HandOver.Browser.TransactionFilter.Caption = GetText(QStringLiteral("frmMain182")) + u' ' + AccountKindName(kind);
    HandOver.Period.PeriodKind = PeriodKinds::Month;
    HandOver.Editor.EditListIndex = 0;
    HandOver.Editor.ListSource = ListSources::Done;
    ShowModal(FormNames::frmPrzegladTransakcji);
}

}  // namespace brivna
