// The four lists, the planned totals with their alarms, and the list commands.
#include "core/data/AccountTotals.h"
#include "core/data/Formats.h"
#include "core/data/Texts.h"
#include "core/state/Captions.h"
#include "core/state/SharedState.h"
#include "core/ui/Colouring.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "core/ui/MessageBox.h"
#include "mainwindow/MainQueries.h"
#include "mainwindow/MainTexts.h"
#include "mainwindow/frmMain.h"

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <QTreeWidget>

namespace brivna {

namespace {

// Every item keeps its record's key ("a" followed by the id) in its first
// column, and the income/expense lists keep the income amount in the second.
constexpr int KeyRole = Qt::UserRole;
constexpr int IncomeColumn = 1;
constexpr int EntryDescriptionColumn = 6;
constexpr int TransferDescriptionColumn = 4;
constexpr int DeleteKey = 46;   // the key code of Delete
constexpr int RightButton = 2;  // mouse buttons: 1 left, 2 right, 4 middle

QString listKey(qint64 id) { return QStringLiteral("a") + QString::number(id); }

QString listDate(const QDate& date) { return FormatDateWithPattern(date, Env.pubFormatDaty_ddpmmm); }

void fillEntries(QTreeWidget* list, const std::vector<EntryListRow>& rows)
{
    list->clear();
    for (const EntryListRow& row : rows) {
        const double income = CentsToAmount(row.incomeCents);
        auto* item = new QTreeWidgetItem(
            list, {listDate(row.date), FormatAmount(income), FormatAmount(CentsToAmount(row.expenseCents)),
                   row.category, row.account, row.counterparty, row.description});
        item->setData(0, KeyRole, listKey(row.id));
        item->setData(IncomeColumn, KeyRole, income);
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
    ColourListViewRows(list, SetupCopy.listajeden, SetupCopy.listadwa);
}

void fillTransfers(QTreeWidget* list, const std::vector<TransferListRow>& rows)
{
    list->clear();
    for (const TransferListRow& row : rows) {
        auto* item = new QTreeWidgetItem(list, {listDate(row.date), FormatAmount(CentsToAmount(row.amountCents)),
                                                row.source, row.destination, row.description});
        item->setData(0, KeyRole, listKey(row.id));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    ColourListViewRows(list, SetupCopy.listajeden, SetupCopy.listadwa);
}

// The list's selected item, or null when it has none (an empty list included).
QTreeWidgetItem* selectedItem(QTreeWidget* list)
{
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

qint64 itemId(const QTreeWidgetItem* item) { return IdFromKey(item->data(0, KeyRole).toString()); }

// Selects the row at a 1-based position; a position past the end selects nothing.
void selectPosition(QTreeWidget* list, qint64 position)
{
    list->clearSelection();
    if (position >= 1 && position <= list->topLevelItemCount()) {
        QTreeWidgetItem* item = list->topLevelItem(int(position - 1));
        list->setCurrentItem(item);
        item->setSelected(true);
    }
}

// Edits the selected income/expense row of the done or the planned list.
void editEntry(QTreeWidget* list, ListSources source)
{
    QTreeWidgetItem* item = selectedItem(list);
    if (!item)
        return;
    HandOver.Editor.EditListIndex = list->indexOfTopLevelItem(item) + 1;
    HandOver.Editor.EditRecordId = itemId(item);
    HandOver.Editor.EditRecordType =
        item->data(IncomeColumn, KeyRole).toDouble() == 0 ? EditRecordTypes::Expense : EditRecordTypes::Income;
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

void editTransfer(QTreeWidget* list, ListSources source)
{
    QTreeWidgetItem* item = selectedItem(list);
    if (!item)
        return;
    HandOver.Editor.TransferListIndex = list->indexOfTopLevelItem(item) + 1;
    HandOver.Editor.EditTransferId = itemId(item);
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
bool askAndDelete(QTreeWidget* list, MainList table, const QString& question, const QString& title)
{
    QTreeWidgetItem* item = selectedItem(list);
    if (!item)
        return false;
    const bool transfer = table == MainList::Transfers || table == MainList::PlannedTransfers;
    const QString description = item->text(transfer ? TransferDescriptionColumn : EntryDescriptionColumn);
    const QString text = question + (transfer ? QStringLiteral(" ") : QString())
                         + frmMain::MainQuoteIfNotEmpty(description) + QStringLiteral(" ?");
    if (MyMsgBox(text, 2, title, 1) != 2)
        return false;
    const qint64 id = itemId(item);
    (transfer ? HandOver.Editor.EditTransferId : HandOver.Editor.EditRecordId) = id;
    if (!ConnectDatabase() || DeleteListRow(*SharedDatabase(), table, id) == RowDelete::Failed) {
        MyMsgBox(GetText(QStringLiteral("frmMainBladUsuwania"),
                         QStringLiteral("Nie udało się usunąć tej pozycji; plik danych pozostał bez zmian.")),
                 1, GetText(QStringLiteral("OgolneBladPlikuDanychTytul"), QStringLiteral("Błąd pliku danych")), 2);
        return false;
    }
    return true;
}

// Selects the item under the pointer; the right button then sets the list
// source and returns the index of the context-menu entry chosen (-1: none).
template <size_t N>
int pressOnList(QTreeWidget* list, int button, int x, int y, ListSources source, QMenu* menu,
                const std::array<QAction*, N>& entries)
{
    QTreeWidgetItem* item = list->itemAt(x, y);
    if (!item)
        return -1;
    list->clearSelection();
    list->setCurrentItem(item);
    item->setSelected(true);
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
    fillEntries(lvwTransakcje, ConnectDatabase() ? QueryLatestEntries(*SharedDatabase()) : std::vector<EntryListRow>{});
}

void frmMain::OdswiezMainZaplanowane()
{
    fillEntries(lvwZaplanowane,
                ConnectDatabase() ? QueryNextPlannedEntries(*SharedDatabase()) : std::vector<EntryListRow>{});
    MainShowScheduledTotals();
    MainBuildReminderText();
}

void frmMain::OdswiezMainWewnetrzne()
{
    fillTransfers(lvwWewnetrzne,
                  ConnectDatabase() ? QueryLatestTransfers(*SharedDatabase()) : std::vector<TransferListRow>{});
}

void frmMain::OdswiezMainWewnetrzneZaplanowane()
{
    fillTransfers(lvwWewnetrzneZaplanowane,
                  ConnectDatabase() ? QueryLatestPlannedTransfers(*SharedDatabase()) : std::vector<TransferListRow>{});
    MainBuildReminderText();
}

void frmMain::MainShowScheduledTotals()
{
    const PlannedTotals totals = SharedDatabase() ? QueryPlannedTotals(*SharedDatabase(), Today()) : PlannedTotals{};
    lblZaplanowanePrzychody->setText(PlainNumberText(totals.income));
    lblZaplanowaneWydatki->setText(PlainNumberText(totals.expense));
    lblZaleglePrzychody->setText(PlainNumberText(totals.overdueIncome));
    lblZalegleWydatki->setText(PlainNumberText(totals.overdueExpense));
    imgAlarmy[0]->setVisible(totals.overdueIncome > 0);
    imgAlarmy[1]->setVisible(totals.overdueExpense > 0);
}

// ---- Editing ------------------------------------------------------------------

void frmMain::lvwTransakcje_DblClick() { editEntry(lvwTransakcje, ListSources::Done); }
void frmMain::lvwZaplanowane_DblClick() { editEntry(lvwZaplanowane, ListSources::Planned); }
void frmMain::lvwWewnetrzne_DblClick() { editTransfer(lvwWewnetrzne, ListSources::Done); }
void frmMain::lvwWewnetrzneZaplanowane_DblClick() { editTransfer(lvwWewnetrzneZaplanowane, ListSources::Planned); }

// ---- Deleting -----------------------------------------------------------------

void frmMain::MainDeleteTransaction()
{
    if (askAndDelete(lvwTransakcje, MainList::Transactions, GetText(QStringLiteral("frmMain183")),
                     GetText(QStringLiteral("frmMain184")))) {
        OdswiezMain();
        StanKont();
    }
}

void frmMain::MainDeleteScheduled()
{
    if (askAndDelete(lvwZaplanowane, MainList::Planned, GetText(QStringLiteral("frmMain185")),
                     GetText(QStringLiteral("frmMain186"))))
        OdswiezMainZaplanowane();
}

void frmMain::MainDeleteTransfer()
{
    if (askAndDelete(lvwWewnetrzne, MainList::Transfers, GetText(QStringLiteral("frmMain187")),
                     GetText(QStringLiteral("frmMain188")))) {
        OdswiezMainWewnetrzne();
        StanKont();
    }
}

void frmMain::MainDeleteScheduledTransfer()
{
    if (askAndDelete(lvwWewnetrzneZaplanowane, MainList::PlannedTransfers, GetText(QStringLiteral("frmMain189")),
                     GetText(QStringLiteral("frmMain190"))))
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
