// The counterparty browser's details panel: the selected counterparty's
// planned items with their sums and the six commands on them, and the done
// entries of the period with the transaction list and the three reports.
#include "core/data/Environment.h"
#include "core/data/Formats.h"
#include "core/data/Texts.h"
#include "core/state/PeriodFilter.h"
#include "core/ui/Controls.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "core/ui/ListRowsModel.h"
#include "core/ui/MainWindowLink.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Twips.h"
#include "counterparties/CounterpartyQueries.h"
#include "counterparties/frmPrzegladKontrahentow.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <vector>

namespace brivna {

namespace {

// Held in column 0 of each planned row: the list key that LoadCounterpartyScheduled writes and
// selectedScheduledId turns back into an id.
constexpr int KeyRole = Qt::UserRole;
// The row's income as a whole number of cents, kept beside the formatted text, so that
// editOrRealise and cmdPrzelew_Click can compare it with 0 without parsing a localised amount.
constexpr int IncomeCentsRole = Qt::UserRole + 1;

// A sum in cents as the plain text of the number: no grouping, no trailing
// zero decimals, the locale's decimal separator (1234.75, 1234.5, 0).
QString PlainSum(qint64 cents)
{
    // The sign is taken off before the division, because the remainder of a negative number is
    // negative too. -123450 gives whole 1234 and fraction 50, and the minus comes back at the end:
    // -1234.5.
    const qint64 whole = std::abs(cents) / 100;
    const int fraction = int(std::abs(cents) % 100);
    QString text = QString::number(whole);
    if (fraction != 0) {
        // Padded to two digits: 5 cents must become "05", or 0.05 would read as 0.5.
        QString decimals = QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0'));
        // The fraction is not 0 here, so at most one zero can end it: 50 becomes "5", while 05
        // stays as it is.
        if (decimals.endsWith(u'0'))
            decimals.chop(1);
        text += Env.DecimalSeparator + decimals;
    }
    return cents < 0 ? u'-' + text : text;
}

// The description column narrows when the list holds 5 or more rows (room for the scroll bar).
int PlannedDescriptionWidth(int rows) { return rows >= 5 ? 2700 : 2895; }

// Date, income, expense and description; the amount columns as wide as the
// largest amount needs.
void SizePlannedColumns(QTreeWidget* list, int rows)
{
    // In column order: date, income, expense, description. The starting widths are in twips and
    // are turned into pixels here.
    std::vector<int> widths{Pixels(1000), Pixels(1000), Pixels(1000), Pixels(PlannedDescriptionWidth(rows))};
    // Columns 1 and 2 are the income and the expense. They are settled before the header sections
    // are resized, so the list takes its final widths in one pass.
    KeepAmountsWhole(widths, {1, 2}, AmountColumnWidth(list));
    for (std::size_t column = 0; column < widths.size(); ++column)
        list->header()->resizeSection(int(column), widths[column]);
}

}  // namespace

// Builds the two group boxes of the panel with their controls and connects them to the handlers.
// The controls are created first and connected last: a button pointer is null until its control
// has been made.
void frmPrzegladKontrahentow::createDetailControls()
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;

    frmDokonane = New<QGroupBox>(this, "frmDokonane");
    Place(frmDokonane, 3600, 480, 5175, 2655);
    for (int i = 0; i < 2; ++i) {
        auto* option = New<QRadioButton>(frmDokonane, i == 0 ? "optWszyscy_0" : "optWszyscy_1");
        optWszyscy[std::size_t(i)] = option;
        // The index is captured by value, since the lambda outlives the loop variable.
        connect(option, &QRadioButton::clicked, this, [this, i] { optWszyscy_Click(i); });
    }
    Place(optWszyscy[0], 360, 360, 2295, 255);
    Place(optWszyscy[1], 2640, 360, 2415, 255);
    lblOkres = NewLabel(frmDokonane, "lblOkres");
    QFont bold = lblOkres->font();
    bold.setBold(true);
    lblOkres->setFont(bold);
    Place(lblOkres, 240, 840, 4815, 255);
    Label1 = NewLabel(frmDokonane, "Label1");
    Label2 = NewLabel(frmDokonane, "Label2");
    Label4 = NewLabel(frmDokonane, "Label4");
    lblIlosc = NewLabel(frmDokonane, "lblIlosc", right);
    lblPrzychod = NewLabel(frmDokonane, "lblPrzychod", right);
    lblWydatek = NewLabel(frmDokonane, "lblWydatek", right);
    // Three rows of caption and figure, 240 twips apart: tops 1140, 1380 and 1620.
    int top = 1140;
    for (const auto& [caption, figure] :
         {std::pair{Label1, lblIlosc}, std::pair{Label2, lblPrzychod}, std::pair{Label4, lblWydatek}}) {
        Place(caption, 240, top, 1575, 255);
        Place(figure, 1440 + 360, top, 1215, 255);
        top += 240;
    }
    cmdPrzegladKontrahentawCzasie = NewCommand(frmDokonane, "cmdPrzegladKontrahentawCzasie");
    Place(cmdPrzegladKontrahentawCzasie, 3480, 1560, 1455, 375);
    cmdPrzegladDokonanych = NewCommand(frmDokonane, "cmdPrzegladDokonanych");
    Place(cmdPrzegladDokonanych, 240, 2160, 1455, 375);
    cmdRaportZbiorczy = NewCommand(frmDokonane, "cmdRaportZbiorczy");
    Place(cmdRaportZbiorczy, 1860, 2160, 1455, 375);
    cmdRaportDetaliczny = NewCommand(frmDokonane, "cmdRaportDetaliczny");
    Place(cmdRaportDetaliczny, 3480, 2160, 1455, 375);

    frmZaplanowane = New<QGroupBox>(this, "frmZaplanowane");
    Place(frmZaplanowane, 3600, 3360, 6255, 3135);
    // The sums form a grid: incomes at 1920 and expenses at 3840, all items in the row at 600 and
    // overdue ones in the row at 840.
    Label7 = NewLabel(frmZaplanowane, "Label7", right);
    Place(Label7, 1920, 300, 1575, 255);
    Label8 = NewLabel(frmZaplanowane, "Label8", right);
    Place(Label8, 3840, 300, 1575, 255);
    Label5 = NewLabel(frmZaplanowane, "Label5");
    Place(Label5, 240, 600, 1575, 255);
    Label6 = NewLabel(frmZaplanowane, "Label6");
    Place(Label6, 240, 840, 1575, 255);
    lblSumaZaplanowanychPrzychodow = NewLabel(frmZaplanowane, "lblSumaZaplanowanychPrzychodow", right);
    Place(lblSumaZaplanowanychPrzychodow, 1920, 600, 1575, 255);
    lblSumaZaplanowanychWydatkow = NewLabel(frmZaplanowane, "lblSumaZaplanowanychWydatkow", right);
    Place(lblSumaZaplanowanychWydatkow, 3840, 600, 1575, 255);
    lblSumaZaleglychPrzychodow = NewLabel(frmZaplanowane, "lblSumaZaleglychPrzychodow", right);
    Place(lblSumaZaleglychPrzychodow, 1920, 840, 1575, 255);
    lblSumaZaleglychWydatkow = NewLabel(frmZaplanowane, "lblSumaZaleglychWydatkow", right);
    Place(lblSumaZaleglychWydatkow, 3840, 840, 1575, 255);

    lvwZaplanowane = New<QTreeWidget>(frmZaplanowane, "lvwZaplanowane");
    lvwZaplanowane->setColumnCount(4);
    lvwZaplanowane->setRootIsDecorated(false);
    lvwZaplanowane->setAllColumnsShowFocus(true);
    lvwZaplanowane->setUniformRowHeights(true);
    lvwZaplanowane->setSelectionMode(QAbstractItemView::SingleSelection);
    // Without this the header would widen the last column by itself and override the description
    // width that SizePlannedColumns chooses for the scroll bar.
    lvwZaplanowane->header()->setStretchLastSection(false);
    lvwZaplanowane->header()->setSectionsMovable(false);
    // The list has no rows yet, so the description gets its wide size; each load sizes the columns
    // again with the real number of rows.
    SizePlannedColumns(lvwZaplanowane, 0);
    lvwZaplanowane->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    lvwZaplanowane->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    Place(lvwZaplanowane, 120, 1200, 6015, 1215);
    // Key presses in the list arrive in eventFilter, which passes them to lvwZaplanowane_KeyDown.
    lvwZaplanowane->installEventFilter(this);
    connect(lvwZaplanowane, &QTreeWidget::itemDoubleClicked, this, &frmPrzegladKontrahentow::lvwZaplanowane_DblClick);

    struct Command {
        // A reference to the member pointer itself, so that the assignment in the loop below fills
        // the member and not a copy.
        QPushButton*& button;
        const char* name;
        bool shown;
    };
    // The transfer order is a Polish form of payment: in the other edition
    // its button stays hidden and the commands after it close up.
    const bool transferOrder = Env.EditionLanguage == 1;
    // The left edges of six places in twips. The first places go to the shown commands in the
    // order of the table below.
    static const int lefts[] = {135, 1080, 2040, 3000, 3960, 4920};
    std::size_t slot = 0;
    for (const Command& c :
         {Command{cmdDodajZaplanowanyPrzychod, "cmdDodajZaplanowanyPrzychod", true},
          Command{cmdDodajZaplanowanyWydatek, "cmdDodajZaplanowanyWydatek", true},
          Command{cmdPrzelew, "cmdPrzelew", transferOrder},
          Command{cmdRealizujZaplanowana, "cmdRealizujZaplanowana", true}, Command{cmdEdytuj, "cmdEdytuj", true},
          Command{cmdUsunZaplanowana, "cmdUsunZaplanowana", true}}) {
        // Every command is created, also one that is not shown, because the connections below need
        // a valid button for each.
        c.button = NewCommand(frmZaplanowane, c.name);
        // A shown command takes the next free place; one that is not shown goes to the last place
        // without using up a number. Without the transfer order the five others take places 0 to
        // 4, so place 5 holds no other button.
        Place(c.button, lefts[c.shown ? slot++ : std::size(lefts) - 1], 2520, 930, 495);
    }

    connect(cmdDodajZaplanowanyPrzychod, &QPushButton::clicked, this,
            &frmPrzegladKontrahentow::cmdDodajZaplanowanyPrzychod_Click);
    connect(cmdDodajZaplanowanyWydatek, &QPushButton::clicked, this,
            &frmPrzegladKontrahentow::cmdDodajZaplanowanyWydatek_Click);
    connect(cmdPrzelew, &QPushButton::clicked, this, &frmPrzegladKontrahentow::cmdPrzelew_Click);
    connect(cmdRealizujZaplanowana, &QPushButton::clicked, this,
            &frmPrzegladKontrahentow::cmdRealizujZaplanowana_Click);
    connect(cmdEdytuj, &QPushButton::clicked, this, &frmPrzegladKontrahentow::cmdEdytuj_Click);
    connect(cmdUsunZaplanowana, &QPushButton::clicked, this, &frmPrzegladKontrahentow::cmdUsunZaplanowana_Click);
    connect(cmdPrzegladDokonanych, &QPushButton::clicked, this, &frmPrzegladKontrahentow::cmdPrzegladDokonanych_Click);
    connect(cmdRaportDetaliczny, &QPushButton::clicked, this, &frmPrzegladKontrahentow::cmdRaportDetaliczny_Click);
    connect(cmdRaportZbiorczy, &QPushButton::clicked, this, &frmPrzegladKontrahentow::cmdRaportZbiorczy_Click);
    connect(cmdPrzegladKontrahentawCzasie, &QPushButton::clicked, this,
            &frmPrzegladKontrahentow::cmdPrzegladKontrahentawCzasie_Click);
}

// ---- Planned items -------------------------------------------------------------------

std::optional<qint64> frmPrzegladKontrahentow::selectedScheduledId() const
{
    const QTreeWidgetItem* item = lvwZaplanowane->currentItem();
    if (!item)
        return std::nullopt;
    // IdOfKey gives nothing for a key that carries no id, so the callers need a single test for no
    // row and for a row without an id.
    return IdOfKey(item->data(0, KeyRole).toString());
}

void frmPrzegladKontrahentow::LoadCounterpartyScheduled()
{
    // The item selected before stays selected while it is listed (after an
    // edit); otherwise the first one is.
    const std::optional<qint64> kept = selectedScheduledId();
    // The list sends no signals while it is emptied and filled, so no handler sees a half-built
    // list. The id to keep was read before this, since clear deletes the items.
    const QSignalBlocker quiet(lvwZaplanowane);
    lvwZaplanowane->clear();
    CounterpartySchedule schedule;
    // The selection is tested first, so no connection is tried without a counterparty. When either
    // is missing the schedule keeps its default values and the list ends up empty.
    if (const std::optional<qint64> counterparty = selectedCounterpartyId(); counterparty && ConnectDatabase())
        schedule = QueryCounterpartySchedule(*SharedDatabase(), *counterparty, HandOver.Period.WorkingDate);
    QList<QTreeWidgetItem*> items;
    QTreeWidgetItem* first = nullptr;
    QTreeWidgetItem* keptItem = nullptr;
    for (const ScheduledItemRow& row : schedule.items) {
        auto* item = new QTreeWidgetItem({FormatDateWithPattern(row.date, Env.pubFormatDaty_ddpmmmpyy),
                                          FormatAmount(row.income), FormatAmount(row.expense), row.description});
        item->setData(0, KeyRole, QStringLiteral("a%1").arg(row.id));
        // Rounded, not cut: 19.99 * 100 is slightly below 1999 as a double, and cutting would
        // store 1998.
        item->setData(0, IncomeCentsRole, std::llround(row.income * 100));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        if (!first)
            first = item;
        if (kept && row.id == *kept)
            keptItem = item;
        items.push_back(item);
    }
    // The tree takes ownership of the items here; they are deleted by the next clear.
    lvwZaplanowane->addTopLevelItems(items);
    // After a delete the kept id is no longer in the list, so the first row is chosen. With no
    // rows at all nothing becomes current.
    QTreeWidgetItem* current = keptItem ? keptItem : first;
    if (current) {
        lvwZaplanowane->setCurrentItem(current);
        lvwZaplanowane->scrollToItem(current);
    }
    // The four sums come from the query's whole cents and are not added up from the amounts shown
    // in the rows.
    lblSumaZaplanowanychPrzychodow->setText(PlainSum(schedule.incomeCents));
    lblSumaZaplanowanychWydatkow->setText(PlainSum(schedule.expenseCents));
    lblSumaZaleglychPrzychodow->setText(PlainSum(schedule.overdueIncomeCents));
    lblSumaZaleglychWydatkow->setText(PlainSum(schedule.overdueExpenseCents));
    // Done last, when the row count that decides the description width is known.
    SizePlannedColumns(lvwZaplanowane, int(items.size()));
}

// Hands a new planned item to the shared editor. The inputs travel in HandOver, so all of them
// have to be set before openPlannedEditor, and the list is read again afterwards to show what was
// saved. Without a selected counterparty no editor opens.
void frmPrzegladKontrahentow::addPlanned(EditRecordTypes type)
{
    if (const std::optional<qint64> id = selectedCounterpartyId()) {
        HandOver.Editor.ListSource = ListSources::Planned;
        // No existing item is being edited, so an id left by an earlier edit must not reach the
        // editor.
        HandOver.Editor.EditRecordId = 0;
        HandOver.Editor.EditRecordType = type;
        // The template and the category get the same kind as the entry, so that an income is not
        // offered the kind of an expense, or the other way round.
        HandOver.Picked.CurrentTemplate.Kind = KindOf(type);
        HandOver.Picked.CurrentCategory.Kind = KindOf(type);
        HandOver.Picked.CurrentCounterparty.Id = *id;
        // Reading the selected node relies on the id found above: a list without a selection has
        // not come this far.
        HandOver.Picked.CurrentCounterparty.ShortName = lvwKontrahenci->selectedNode()->text(0);
        openPlannedEditor();
        LoadCounterpartyScheduled();
    }
    HandOver.Browser.DetailsPanelOpen = 1;
}

void frmPrzegladKontrahentow::cmdDodajZaplanowanyPrzychod_Click() { addPlanned(EditRecordTypes::Income); }

void frmPrzegladKontrahentow::cmdDodajZaplanowanyWydatek_Click() { addPlanned(EditRecordTypes::Expense); }

void frmPrzegladKontrahentow::openPlannedEditor()
{
    // The editor keeps the counterparty it is opened with.
    HandOver.Editor.CounterpartyFixed = true;
    // The flag is raised just for this call. It is shared state, so leaving it set would also fix
    // the counterparty in an editor opened later from elsewhere.
    ShowModal(FormNames::frmEdycjaTransakcji);
    HandOver.Editor.CounterpartyFixed = false;
    // The editor's pickers close the panel for themselves; here it stays open,
    // also through the reload that follows a realisation.
    HandOver.Browser.DetailsPanelOpen = 1;
}

// Editing and realising use the same editor and the same inputs; listSource tells the editor which
// of the two it is, and decides here what is loaded again afterwards.
void frmPrzegladKontrahentow::editOrRealise(ListSources listSource)
{
    if (const std::optional<qint64> id = selectedScheduledId()) {
        QTreeWidgetItem* item = lvwZaplanowane->currentItem();
        // The editor's list index counts from 1: the first row gives 1.
        HandOver.Editor.EditListIndex = lvwZaplanowane->indexOfTopLevelItem(item) + 1;
        HandOver.Editor.EditRecordId = *id;
        // The list carries no kind: an item without an income is an expense.
        const EditRecordTypes type =
            item->data(0, IncomeCentsRole).toLongLong() == 0 ? EditRecordTypes::Expense : EditRecordTypes::Income;
        HandOver.Editor.EditRecordType = type;
        HandOver.Picked.CurrentTemplate.Kind = KindOf(type);
        HandOver.Picked.CurrentCategory.Kind = KindOf(type);
        HandOver.Editor.ListSource = listSource;
        openPlannedEditor();
        // Realising reloads the counterparty list itself, while an edit needs the planned items of
        // the selected counterparty alone.
        if (listSource == ListSources::Realise)
            LoadCounterpartyList();
        else
            LoadCounterpartyScheduled();
    }
    HandOver.Browser.DetailsPanelOpen = 1;
}

void frmPrzegladKontrahentow::cmdEdytuj_Click() { editOrRealise(ListSources::Planned); }

void frmPrzegladKontrahentow::cmdRealizujZaplanowana_Click() { editOrRealise(ListSources::Realise); }

void frmPrzegladKontrahentow::lvwZaplanowane_DblClick()
{
    // An editor open below keeps its planned items to itself.
    if (!Flags.EditorOpen)
        cmdEdytuj_Click();
}

void frmPrzegladKontrahentow::cmdUsunZaplanowana_Click() { DeleteSelectedScheduled(); }

bool frmPrzegladKontrahentow::lvwZaplanowane_KeyDown(int key)
{
    // Any other key is reported as not handled, so eventFilter passes it on and the list's own
    // navigation keeps working.
    if (key != Qt::Key_Delete)
        return false;
    DeleteSelectedScheduled();
    // Delete counts as handled even when no row was selected or the user declined.
    return true;
}

// The item's id is held here: the shared editor inputs belong to an editor
// that may be open below the browser.
void frmPrzegladKontrahentow::DeleteSelectedScheduled()
{
    const std::optional<qint64> id = selectedScheduledId();
    if (!id)
        return;
    // Answer 2 confirms the delete; any other answer leaves the item alone.
    if (MyMsgBox(GetText(QStringLiteral("frmPrzegladKontrahentow66")), 2,
                 GetText(QStringLiteral("frmPrzegladKontrahentow67")), 1)
        != 2)
        return;
    // A missing connection and a failed delete end in the same message. The list is not reloaded
    // then, as nothing has been removed from it.
    if (!ConnectDatabase() || !DeleteScheduledItem(*SharedDatabase(), *id)) {
        ShowNotDeleted(QStringLiteral("frmPrzegladKontrahentow78"));
        return;
    }
    // The deleted id is still the one to keep when the reload starts; it is not found again, and
    // the selection moves to the first row.
    LoadCounterpartyScheduled();
    // The main window lists the planned items too.
    if (MainWindowRefresh* main = MainWindow())
        main->OdswiezMainZaplanowane();
}

void frmPrzegladKontrahentow::cmdPrzelew_Click()
{
    // The slip needs both the item and its counterparty, so with either missing the command does
    // nothing.
    const std::optional<qint64> id = selectedScheduledId();
    const std::optional<qint64> counterparty = selectedCounterpartyId();
    if (!id || !counterparty)
        return;
    HandOver.Picked.CurrentCounterparty.Id = *counterparty;
    // A transfer order pays an expense: for a planned income nothing opens.
    if (lvwZaplanowane->currentItem()->data(0, IncomeCentsRole).toLongLong() != 0)
        return;
    // The slip has inputs of its own in HandOver, separate from those of the income/expense
    // editor.
    HandOver.TransferSlip.CounterpartyId = *counterparty;
    HandOver.TransferSlip.ScheduledId = *id;
    ShowModal(FormNames::frmEdycjaPrzelewu);
}

bool frmPrzegladKontrahentow::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested before the cast, which is valid for key events only. A handled key stops
    // here; everything else goes to the frame's filter.
    if (watched == lvwZaplanowane && event->type() == QEvent::KeyPress
        && lvwZaplanowane_KeyDown(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return BrowserFrame::eventFilter(watched, event);
}

// ---- Done entries of the period ----------------------------------------------------------

CounterpartyScope frmPrzegladKontrahentow::chosenScope(qint64 selectedId) const
{
    // With all counterparties chosen the id is not used.
    return optWszyscy[0]->isChecked() ? CounterpartyScope::one(selectedId) : CounterpartyScope::everyone();
}

// The filter is built anew from the period kind, and the caption and the query then use the same
// one. While the panel is closed nothing is built, so the shared filter may still be that of an
// earlier period.
void frmPrzegladKontrahentow::ShowCounterpartyPeriodTotals(const CounterpartyScope& scope)
{
    if (HandOver.Browser.DetailsPanelOpen != 1)
        return;
    HandOver.Period.PeriodFilter = BuildPeriodFilter(HandOver.Period.PeriodKind);
    lblOkres->setText(HandOver.Period.PeriodFilter.Text);
    CounterpartyPeriodTotals totals;
    // Uses a connection that is already there and does not open one; without it the default totals
    // are shown.
    if (Database* db = SharedDatabase())
        totals = QueryCounterpartyPeriodTotals(*db, scope, HandOver.Period.PeriodFilter.First,
                                               HandOver.Period.PeriodFilter.Last);
    lblIlosc->setText(QString::number(totals.count));
    lblPrzychod->setText(FormatAmount(totals.incomes));
    lblWydatek->setText(FormatAmount(totals.expenses));
}

void frmPrzegladKontrahentow::BrowseEntries()
{
    // The toolbar button does nothing while the list button is off (a list is open below).
    if (cmdPrzegladDokonanych->isEnabled())
        cmdPrzegladDokonanych_Click();
}

void frmPrzegladKontrahentow::cmdPrzegladDokonanych_Click()
{
    // A selection is needed even when the list is to cover all counterparties, because the caption
    // names the selected one.
    const std::optional<qint64> id = selectedCounterpartyId();
    if (!id)
        return;
    {
        // The list's inputs are also the inputs of an editor that may be open
        // below this window: they are put back when the list has closed.
        KeepShared keep(HandOver.Editor, HandOver.Browser);
        // The keeper above restores the editor and browser inputs at the end of this block, before
        // cmdFiltr_Click runs. The period is not among them, so a change made in the list stays.
        const bool one = optWszyscy[0]->isChecked();
        // Emptied first, so that no condition of an earlier list narrows this one.
        HandOver.Browser.TransactionFilter.Filter = {};
        HandOver.Browser.TransactionFilter.Filter.Counterparty = chosenScope(*id);
        // The caption names the selected counterparty in both cases.
        HandOver.Browser.TransactionFilter.Caption =
            GetText(QString::fromLatin1(one ? "frmPrzegladKontrahentow64" : "frmPrzegladKontrahentow65")) + u' '
            + lvwKontrahenci->selectedNode()->text(0);
        HandOver.Editor.EditListIndex = 0;
        HandOver.Editor.ListSource = ListSources::Done;
        ShowModal(FormNames::frmPrzegladTransakcji);
    }
    // The list may have changed the period: the buttons and figures follow it.
    cmdFiltr_Click(HandOver.Period.PeriodKind);
}

// ---- Reports -------------------------------------------------------------------------------

// The report covers the selected counterparty or all of them (Id 0), over the
// period the window shows: built here, so that it holds also while the
// panel's totals have not run.
void frmPrzegladKontrahentow::openCounterpartyReport(const QString& formName, std::optional<bool> detailed)
{
    const std::optional<qint64> id = selectedCounterpartyId();
    if (!id)
        return;
    HandOver.Picked.CurrentCounterparty.Id = optWszyscy[0]->isChecked() ? *id : 0;
    HandOver.Period.PeriodFilter = BuildPeriodFilter(HandOver.Period.PeriodKind);
    // The report over time passes nothing here and leaves the shared choice as it was.
    if (detailed)
        HandOver.Report.ReportState.Detailed = *detailed;
    ShowModal(formName);
}

void frmPrzegladKontrahentow::cmdRaportDetaliczny_Click()
{
    // Both reports use one form; the flag alone makes this one detailed and the next one a
    // summary.
    openCounterpartyReport(FormNames::frmRaportKontrahenta, true);
}

void frmPrzegladKontrahentow::cmdRaportZbiorczy_Click()
{
    openCounterpartyReport(FormNames::frmRaportKontrahenta, false);
}

void frmPrzegladKontrahentow::cmdPrzegladKontrahentawCzasie_Click()
{
    openCounterpartyReport(FormNames::frmRaportKontrahentaWCzasie, std::nullopt);
}

}  // namespace brivna
