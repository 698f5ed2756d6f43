/*
 * Shows stored transactions in a list that can be filtered by period, sorted, edited, deleted from
 * and reported on. The constructor takes the model, text keys and column shares that make one list
 * differ from another. A period button stores its choice in the shared HandOver record, and
 * OdswiezMain builds the filter from there, loads the rows and refreshes colours, totals and
 * layout. Child windows go through ShowChild, which makes sure the list is reloaded once after
 * they close. Closing passes the changes on to the main window.
 */
#include "transactions/ListBrowserWindow.h"

#include "core/data/Texts.h"
#include "core/state/PeriodFilter.h"
#include "core/state/SharedState.h"
#include "core/ui/Colouring.h"
#include "core/ui/Controls.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "core/ui/ListRowsModel.h"
#include "core/ui/MainWindowLink.h"
#include "core/ui/MessageBox.h"
#include "core/ui/PeriodButtons.h"
#include "core/ui/Twips.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeView>

#include <algorithm>

namespace brivna {

namespace {

constexpr int Margin = 120;  // twips around the list
constexpr int ListTop = 450;
constexpr int ButtonWidth = 1000;
constexpr int StatusPanelWidth = 4500;

}  // namespace

ListBrowserWindow::ListBrowserWindow(const QString& formName, ListRowsModel* model, Keys keys,
                                     std::vector<double> columnShares, int minimumHeight, qint64& rowPosition,
                                     QWidget* parent) :
    FormWindow(formName, parent),
    model_(model), keys_(keys), columnShares_(std::move(columnShares)), rowPosition_(rowPosition)
{
    // The window becomes the model's parent and so deletes it; the caller must not delete it as
    // well.
    model_->setParent(this);
    lvwTransakcje = new ListRowsView(this);
    lvwTransakcje->setObjectName(QStringLiteral("lvwTransakcje"));
    lvwTransakcje->setModel(model_);
    lvwTransakcje->setRootIsDecorated(false);
    lvwTransakcje->setItemsExpandable(false);
    lvwTransakcje->setUniformRowHeights(true);  // lets a long list lay out without measuring every row
    lvwTransakcje->setAllColumnsShowFocus(true);
    lvwTransakcje->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwTransakcje->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwTransakcje->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwTransakcje->setContextMenuPolicy(Qt::CustomContextMenu);
    lvwTransakcje->header()->setSectionsClickable(true);
    lvwTransakcje->header()->setSortIndicatorShown(false);
    lvwTransakcje->header()->setStretchLastSection(true);
    // The list holds the keyboard focus, so the Delete key has to be caught on its way there;
    // eventFilter does it.
    lvwTransakcje->installEventFilter(this);
    connect(lvwTransakcje->header(), &QHeaderView::sectionClicked, this, &ListBrowserWindow::lvwTransakcje_ColumnClick);
    connect(lvwTransakcje, &QTreeView::doubleClicked, this, &ListBrowserWindow::lvwTransakcje_DblClick);
    connect(lvwTransakcje, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { lvwTransakcje_MouseDown(Qt::RightButton, at); });

    static const char* const periodCaptions[] = {"Wszystko", "dzień", "tydzień", "miesiąc", "kwartał", "rok", "zakres"};
    // The index is also the PeriodKinds value, so captions, buttons and the enum must keep the
    // same order.
    for (int i = 0; i < int(cmdFiltr.size()); ++i) {
        cmdFiltr[std::size_t(i)] =
            NewButton(this, QStringLiteral("cmdFiltr_%1").arg(i), QString::fromUtf8(periodCaptions[i]));
        // Only the top and height last, since Form_Resize sets the left edge and width. Button 0
        // ends at 480 + 375 = 855, where button 1 begins; button 6 starts at 855 + 255 * 5 = 2130
        // and ends at 2385, the top of cmdZakres.
        cmdFiltr[std::size_t(i)]->setGeometry(0, Pixels(i == 0 ? 480 : 855 + 255 * (i - 1)), Pixels(ButtonWidth),
                                              Pixels(i == 0 ? 375 : 255));
        connect(cmdFiltr[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdFiltr_Click(PeriodKinds(i)); });
    }
    cmdZakres = NewButton(this, QStringLiteral("cmdZakres"), QStringLiteral("zmiana zakresu"));
    cmdZakres->setGeometry(0, Pixels(2385), Pixels(ButtonWidth), Pixels(480));
    connect(cmdZakres, &QPushButton::clicked, this, &ListBrowserWindow::cmdZakres_Click);
    cmdRaport = NewButton(this, QStringLiteral("cmdRaport"), QStringLiteral("Raport"));
    // Only a size is given: this button and the one below hang from the window's bottom edge, so
    // Form_Resize places them.
    cmdRaport->resize(Pixels(ButtonWidth), Pixels(495));
    connect(cmdRaport, &QPushButton::clicked, this, &ListBrowserWindow::cmdRaport_Click);
    cmdAnuluj = NewButton(this, QStringLiteral("cmdAnuluj"), QStringLiteral("Zamknij"));
    cmdAnuluj->resize(Pixels(ButtonWidth), Pixels(480));
    connect(cmdAnuluj, &QPushButton::clicked, this, &ListBrowserWindow::cmdAnuluj_Click);

    sbrStatus = new QStatusBar(this);
    sbrStatus->setObjectName(QStringLiteral("sbrStatus"));
    // The loop variable is a reference to the pointer, so the assignment fills the member array
    // itself.
    for (QLabel*& panel : statusPanels_) {
        panel = new QLabel(sbrStatus);
        panel->setFixedWidth(Pixels(StatusPanelWidth));
        sbrStatus->addWidget(panel);
    }
    incompletePanel_ = new QLabel(sbrStatus);
    incompletePanel_->setObjectName(QStringLiteral("incompletePanel"));
    SetBold(incompletePanel_);
    incompletePanel_->hide();
    sbrStatus->addWidget(incompletePanel_, 1);
    // Queued, because the slot opens a message box: it runs from the event loop after the model
    // has finished emitting, not in the middle of its reading.
    connect(model_, &ListRowsModel::partNotRead, this, &ListBrowserWindow::SayPartNotRead, Qt::QueuedConnection);

    mnuNiewidTransakcje = new QMenu(this);
    mnuNiewidTransakcje->setObjectName(QStringLiteral("mnuNiewidTransakcje"));
    for (int i = 0; i < int(mnuNiewidTransakcjeOpcje.size()); ++i) {
        mnuNiewidTransakcjeOpcje[std::size_t(i)] =
            mnuNiewidTransakcje->addAction(QString::fromUtf8(i == 0 ? "Edytuj transakcję" : "Kasuj transakcję"));
        mnuNiewidTransakcjeOpcje[std::size_t(i)]->setObjectName(QStringLiteral("mnuNiewidTransakcjeOpcje_%1").arg(i));
    }

    setMinimumSize(Pixels(5300), Pixels(minimumHeight));
    resize(Pixels(11790), Pixels(5850));
    // Set for as long as the object lives, not just while it is visible; the destructor clears it.
    Flags.TransactionListOpen = true;
}

ListBrowserWindow::~ListBrowserWindow() { Flags.TransactionListOpen = false; }

Ledger ListBrowserWindow::ListedLedger()
{
    // Any source other than Done counts as the planned ledger.
    return HandOver.Editor.ListSource == ListSources::Done ? Ledger::Done : Ledger::Planned;
}

// The text's key is the object name followed by the number, so number 12 in a window named frmAbc
// looks up frmAbc12. Changing the object name would cut the window off from its texts.
QString ListBrowserWindow::Text(int number) const { return GetText(objectName() + QString::number(number)); }

// ---- Activation, periods and loading ---------------------------------------------------

void ListBrowserWindow::Form_Activate()
{
    FormWindow::Form_Activate();
    if (!reloadOnActivate_)
        return;
    // Cleared before loading: a failed load opens a message box, and its closing can activate this
    // window again, which would otherwise start a second load inside the first.
    reloadOnActivate_ = false;
    cmdFiltr_Click(HandOver.Period.PeriodKind);
    // The row at the position is read first when the list has not come to it yet.
    const int row = rowPosition_ >= 1 ? model_->revealPosition(rowPosition_ - 1) : -1;
    // rowPosition_ counts from 1 and the model from 0, so 3 reveals position 2. A position below 1
    // gives -1, and no row is chosen here.
    if (row >= 0)
        lvwTransakcje->setCurrentIndex(model_->index(row, 0));
}

void ListBrowserWindow::ShowChild(const QString& formName)
{
    // Set before the child opens, because the activation on its closing may arrive before
    // ShowModal returns. That activation clears the flag, and the check below then does nothing.
    reloadOnActivate_ = true;
    ShowModal(formName);
    // The activation that follows the child's closing reloads the list; where
    // the platform sends none (or not yet), it is run here, once.
    if (reloadOnActivate_)
        Form_Activate();
}

void ListBrowserWindow::cmdFiltr_Click(PeriodKinds kind)
{
    // The kind may come from the shared record and not from a button, so a value outside the enum
    // falls back to All.
    if (kind < PeriodKinds::All || kind > PeriodKinds::Range)
        kind = PeriodKinds::All;
    // Stored before anything else, as both OdswiezMain and ShowStatusBar read the period from here
    // and take no argument.
    HandOver.Period.PeriodKind = kind;
    for (int i = 0; i < int(cmdFiltr.size()); ++i) {
        SetBold(cmdFiltr[std::size_t(i)], PeriodKinds(i) == kind);
        ShowPeriodCaption(cmdFiltr[std::size_t(i)], PeriodKinds(i));
    }
    OdswiezMain();
    ShowStatusBar();
}

void ListBrowserWindow::cmdZakres_Click()
{
    // The range dialog does not tell OK from Cancel: the list shows the range either way.
    ShowModal(FormNames::frmZakresDat);
    cmdFiltr_Click(PeriodKinds::Range);
}

void ListBrowserWindow::OdswiezMain()
{
    HandOver.Period.PeriodFilter = BuildPeriodFilter(HandOver.Period.PeriodKind);
    if (HandOver.Editor.ListSource != ListSources::Done)
        setWindowTitle(Text(keys_.plannedTitle));
    // The outcome is only remembered here and reported at the end, so the list, totals and
    // incomplete notice are already up to date behind the message box.
    const bool loaded = LoadRows(ListedLedger(), HandOver.Period.PeriodFilter);
    ColourListViewRows(lvwTransakcje, SetupCopy.listajeden, SetupCopy.listadwa);
    ShowTotals();
    ShowIncomplete();
    // The layout is run again because new rows can change the width the amount columns need.
    Form_Resize();
    lvwTransakcje->setFocus();
    if (!loaded)
        MyMsgBox(Text(keys_.loadFailed), 1, windowTitle(), 2);
}

void ListBrowserWindow::SayPartNotRead()
{
    // There is no reload: the list stays as it is, and the notice remains visible after the
    // message has been closed.
    ShowIncomplete();
    MyMsgBox(Text(keys_.loadFailed), 1, windowTitle(), 2);
}

void ListBrowserWindow::ShowIncomplete()
{
    incompletePanel_->setText(Text(keys_.incomplete));
    // Visibility follows the model each time, so a later complete load hides the notice again.
    incompletePanel_->setVisible(model_->incomplete());
}

void ListBrowserWindow::ShowStatusBar()
{
    statusPanels_[0]->setText(Text(keys_.statusPeriod) + u' ' + BuildPeriodFilter(HandOver.Period.PeriodKind).Text);
    statusPanels_[1]->setText(FilterCaption());
}

// ---- Sort, edit, delete, pop-up menu ---------------------------------------------------

void ListBrowserWindow::lvwTransakcje_ColumnClick(int column)
{
    // When the model reports no new order, the scroll position and current row stay as they are.
    if (!model_->sortByColumn(column))
        return;
    // A new order starts at its first row: the list shows its top with the
    // first row current, and no row is left selected out of sight for the
    // Delete key.
    lvwTransakcje->scrollToTop();
    if (model_->rowCount() > 0)
        lvwTransakcje->setCurrentIndex(model_->index(0, 0));
}

int ListBrowserWindow::SelectedRow() const
{
    // Reads the selection and not the current index, which can exist without being selected. With
    // single selection the first row is the only one; -1 means none.
    const QModelIndexList rows = lvwTransakcje->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void ListBrowserWindow::lvwTransakcje_DblClick() { EditSelected(); }

void ListBrowserWindow::EditSelected()
{
    const int row = SelectedRow();
    if (row >= 0)
        EditRow(row);
}

void ListBrowserWindow::DeleteSelected()
{
    // The row selected now is the one deleted, whatever the question's
    // closing does to the list.
    const int row = SelectedRow();
    if (row < 0)
        return;
    const qint64 id = model_->idAt(row);
    // Only the answer 2 goes on to delete; any other leaves the row and the list untouched.
    if (MyMsgBox(Text(keys_.deleteQuestion), 2, Text(keys_.deleteTitle), 1) != 2)
        return;
    // A row that had already gone is not a failure: the reload shows it gone.
    if (!ConnectDatabase() || DeleteStored(id) == RowDelete::Failed)
        SayNotDeleted();
    // Runs after a failure too, so the list shows what is really stored.
    OdswiezMain();
}

void ListBrowserWindow::lvwTransakcje_MouseDown(Qt::MouseButton button, const QPoint& position)
{
    // The position is in viewport coordinates, as a scroll area reports it, which suits indexAt
    // here and mapToGlobal on the viewport below. The row under the pointer becomes current before
    // the menu opens, because Edit and Delete act on the selected row. A click below the last row
    // keeps the earlier selection.
    const QModelIndex at = lvwTransakcje->indexAt(position);
    if (at.isValid())
        lvwTransakcje->setCurrentIndex(at);
    if (button != Qt::RightButton)
        return;
    // The command runs after the menu has closed.
    QAction* chosen = ExecPopupMenu(mnuNiewidTransakcje, lvwTransakcje->viewport()->mapToGlobal(position));
    if (chosen == mnuNiewidTransakcjeOpcje[0])
        EditSelected();
    else if (chosen && chosen == mnuNiewidTransakcjeOpcje[1])
        DeleteSelected();
}

void ListBrowserWindow::keyPressEvent(QKeyEvent* event)
{
    // A dialog's own Escape would reject it at once; going through cmdAnuluj_Click refreshes the
    // main window first.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdAnuluj_Click();
        return;
    }
    FormWindow::keyPressEvent(event);
}

bool ListBrowserWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lvwTransakcje && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        // Returning true afterwards keeps the key from the list view as well.
        DeleteSelected();
        return true;
    }
    return FormWindow::eventFilter(watched, event);
}

// ---- Report and close -----------------------------------------------------------------

void ListBrowserWindow::cmdRaport_Click()
{
    // The report lists the same rows in the same order.
    HandOver.Report.ReportState.ListedOrder = ListOrder::NewestFirst;
    HandListToReport();
    // Opened with ShowChild and not ShowModal, so the list is reloaded when the report closes.
    ShowChild(ReportForm());
}

void ListBrowserWindow::cmdAnuluj_Click()
{
    // The refresh comes before accept(), and Escape and the close button both pass through here.
    RefreshMainWindow();
    // A row deleted or changed here fed the balances and month totals too.
    if (MainWindowRefresh* main = MainWindow())
        main->StanKont();
    accept();
}

// ---- Layout --------------------------------------------------------------------------

void ListBrowserWindow::resizeEvent(QResizeEvent* event)
{
    FormWindow::resizeEvent(event);
    Form_Resize();
}

int ListBrowserWindow::ColumnWidth(int column) const { return lvwTransakcje->header()->sectionSize(column); }

void ListBrowserWindow::Form_Resize()
{
    if (isMinimized())
        return;
    // w, h and bottom are twips, while statusHeight and the status bar's geometry are pixels;
    // mixing them up would misplace everything below.
    const int w = Twips(width());
    const int h = Twips(height());
    const int statusHeight = sbrStatus->sizeHint().height();
    const int bottom = Twips(statusHeight);
    sbrStatus->setGeometry(0, height() - statusHeight, width(), statusHeight);

    // The right-hand column is as wide as its widest caption needs, 1000 twips at least.
    std::vector<QPushButton*> column(cmdFiltr.begin(), cmdFiltr.end());
    column.insert(column.end(), {cmdZakres, cmdRaport, cmdAnuluj});
    int buttonWidth = ButtonWidth;
    for (QPushButton* button : column)
        buttonWidth = std::max(buttonWidth, Twips(button->sizeHint().width()));

    // Three margins are taken off: left of the list, between list and buttons, and right of the
    // buttons. With w = 11790 and buttons of 1000 the list is 10430 wide and ends at 10550, and
    // the buttons start at 10670.
    lvwTransakcje->setGeometry(
        TwipsRect(Margin, ListTop, w - 3 * Margin - buttonWidth, h - bottom - 2 * Margin - ListTop));
    // The last column takes what is left, less the scroll bar when there is
    // one; an amount column is never narrower than the largest amount needs.
    const int listWidth = lvwTransakcje->width();
    // Each share is a fraction of the list's width in pixels, rounded down: 0.25 of 830 gives 207.
    std::vector<int> widths;
    for (const double share : columnShares_)
        widths.push_back(int(share * listWidth));
    KeepAmountsWhole(widths, model_->amountColumns(), AmountColumnWidth(lvwTransakcje));
    // Stops before the last column, which the header stretches by itself. Written as column + 1 <
    // size, the test also holds for an empty list, where size - 1 would wrap round.
    for (std::size_t column = 0; column + 1 < widths.size(); ++column)
        lvwTransakcje->header()->resizeSection(int(column), widths[column]);

    const int left = Pixels(w - buttonWidth - Margin);
    for (QPushButton* button : column)
        button->setGeometry(left, button->y(), Pixels(buttonWidth), button->height());
    // The bottom edge, h - bottom - 2 * Margin, is also where the list ends, so the two line up.
    // Close is placed first because Report is stacked on its new top.
    cmdAnuluj->move(left, Pixels(h - bottom - 2 * Margin) - cmdAnuluj->height());
    cmdRaport->move(left, cmdAnuluj->y() - cmdRaport->height());
}

}  // namespace brivna
