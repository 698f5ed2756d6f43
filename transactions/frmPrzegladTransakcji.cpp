/*
 * Lists income and expense entries in the shared browser window and keeps their two sums and their
 * count in labels of its own. The base window asks for rows, totals, edits and deletes through the
 * overrides here. LoadRows keeps the filter it used in listed_, and HandListToReport passes that
 * same filter on, so a report covers what was last listed. Inputs for the editor and the report
 * travel through the shared HandOver state, which therefore has to be filled before the other
 * window opens.
 */
#include "transactions/frmPrzegladTransakcji.h"

#include "core/data/AccountTotals.h"
#include "core/data/Formats.h"
#include "core/state/SharedState.h"
#include "core/ui/Controls.h"
#include "core/ui/FormNames.h"
#include "core/ui/ListRowsModel.h"
#include "core/ui/MainWindowLink.h"
#include "core/ui/Twips.h"
#include "transactions/TransactionQueries.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>

#include <algorithm>
#include <utility>

namespace brivna {

namespace {

// A figure of the list's foot: bold, to the right.
QLabel* NewFigure(QWidget* parent, const QString& name)
{
    QLabel* label = NewLabel(parent, name, Qt::AlignRight | Qt::AlignVCenter);
    SetBold(label);
    return label;
}

}  // namespace

// Delegates so that the new model has a name while the base class is being built. Bases are
// initialised before members, so model_ could not yet be passed to ListBrowserWindow.
frmPrzegladTransakcji::frmPrzegladTransakcji(QWidget* parent) : frmPrzegladTransakcji(new EntryListModel, parent) {}

// The seven fractions match the seven headers set below and add up to 0.994.
frmPrzegladTransakcji::frmPrzegladTransakcji(EntryListModel* model, QWidget* parent) :
    ListBrowserWindow(FormNames::frmPrzegladTransakcji, model, {24, 22, 23, 26, 34, 35},
                      {0.08, 0.12, 0.12, 0.17, 0.16, 0.16, 0.184}, 5000, HandOver.Editor.EditListIndex, parent),
    model_(model)
{
    setWindowTitle(QStringLiteral("Przegląd wybranych transakcji"));
    Label2 = NewLabel(this, QStringLiteral("Label2"), QStringLiteral("Suma"), TwipsRect(120, 180, 1000, 255));
    lblPrzychody = NewFigure(this, QStringLiteral("lblPrzychody"));
    lblWydatki = NewFigure(this, QStringLiteral("lblWydatki"));
    lblIloscZapisow = NewFigure(this, QStringLiteral("lblIloscZapisow"));
    lblIloscZapisow->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Form_Load replaces these texts at the end of the constructor. The order matters beyond the
    // captions: Form_Resize takes column 1 as income and column 2 as expense.
    model_->setHeaders({QStringLiteral("Data"), QStringLiteral("Przychod"), QStringLiteral("Wydatek"),
                        QStringLiteral("Kategoria"), QStringLiteral("Konto"), QStringLiteral("Kontrahent"),
                        QStringLiteral("Opis")});
    // Runs last because it captions Label2 and sets headers through model_, so both must already
    // exist.
    Form_Load();
}

void frmPrzegladTransakcji::Form_Load()
{
    ApplyCaptions({
        {this, "frmPrzegladTransakcji1", Caption::Target::Title},
        {cmdRaport, "frmPrzegladTransakcji2"},
        {cmdAnuluj, "frmPrzegladTransakcji3"},
        {cmdFiltr[1], "frmPrzegladTransakcji4"},
        {cmdFiltr[2], "frmPrzegladTransakcji5"},
        {cmdFiltr[3], "frmPrzegladTransakcji6"},
        {cmdFiltr[4], "frmPrzegladTransakcji7"},
        {cmdFiltr[6], "frmPrzegladTransakcji8"},
        {cmdFiltr[0], "frmPrzegladTransakcji10"},
        {cmdFiltr[5], "OgolneRok"},
        {cmdZakres, "frmPrzegladTransakcji11"},
        {Label2, "frmPrzegladTransakcji19"},
        {mnuNiewidTransakcjeOpcje[0], "frmPrzegladTransakcji20"},
        {mnuNiewidTransakcjeOpcje[1], "frmPrzegladTransakcji21"},
    });
    QStringList headers;
    // Keys 27 to 33 give seven texts, one for each column, in column order.
    for (int key = 27; key <= 33; ++key)
        headers << Text(key);
    model_->setHeaders(headers);
}

// Book is written after WithinPeriod, so the requested ledger replaces whatever book the opener's
// filter carried. listed_ is set before the read and keeps the new filter even when readList
// returns false.
bool frmPrzegladTransakcji::LoadRows(Ledger ledger, const PeriodFilterRecord& period)
{
    listed_ = WithinPeriod(HandOver.Browser.TransactionFilter.Filter, period);
    listed_.Book = ledger;
    return model_->readList(listed_);
}

// The sums stay in whole cents and are converted only for display. All three labels depend on the
// same optional, so they are filled or blanked together.
void frmPrzegladTransakcji::ShowTotals()
{
    // Figures that could not be read stay blank, never 0.
    const std::optional<EntryListTotals>& totals = model_->listTotals();
    lblPrzychody->setText(totals ? FormatAmount(CentsToAmount(totals->incomeCents)) : QString());
    lblWydatki->setText(totals ? FormatAmount(CentsToAmount(totals->expenseCents)) : QString());
    lblIloscZapisow->setText(totals ? Text(25) + u' ' + QString::number(totals->count) : QString());
}

void frmPrzegladTransakcji::EditRow(int viewRow)
{
    // While an editor is open below, nothing of its inputs is touched.
    if (Flags.EditorOpen)
        return;
    const EntryListRow& row = model_->row(viewRow);
    // The shared index counts from 1: the row at position 0 is stored as 1.
    HandOver.Editor.EditListIndex = model_->positionOf(viewRow) + 1;
    HandOver.Editor.EditRecordId = row.id;
    // The type is derived from the amounts: a row with zero income opens as an expense, and any
    // other as income. The category kind on the next line is derived from this value, so it has to
    // follow.
    HandOver.Editor.EditRecordType = row.incomeCents == 0 ? EditRecordTypes::Expense : EditRecordTypes::Income;
    HandOver.Picked.CurrentCategory.Kind = KindOf(HandOver.Editor.EditRecordType);
    // A named local, so that it lives until the function ends and covers the whole ShowChild call.
    KeepShared keep(Flags.OpenBrowser);
    ShowChild(FormNames::frmEdycjaTransakcji);
}

// The entry is addressed by ledger and id together, so the delete goes to the book being listed.
// SharedDatabase() must yield a database here.
RowDelete frmPrzegladTransakcji::DeleteStored(qint64 id)
{
    return DeleteEntryRow(*SharedDatabase(), ListedLedger(), id);
}

// Fills the entry filter and clears the transfer filter, so a filter left by the transfer browser
// does not stay beside this one.
void frmPrzegladTransakcji::HandListToReport() const
{
    HandOver.Report.ReportState.ListedEntries = listed_;
    HandOver.Report.ReportState.ListedTransfers.reset();
}

QString frmPrzegladTransakcji::ReportForm() const { return FormNames::frmRaportTransakcji; }

QString frmPrzegladTransakcji::FilterCaption() const { return HandOver.Browser.TransactionFilter.Caption; }

// Both refreshes run whichever ledger is listed. Without a main window nothing is done.
void frmPrzegladTransakcji::RefreshMainWindow()
{
    if (MainWindowRefresh* main = MainWindow()) {
        main->OdswiezMain();
        main->OdswiezMainZaplanowane();
    }
}

// The base call comes first because the list position and column widths read below must be those
// of the new size.
void frmPrzegladTransakcji::Form_Resize()
{
    ListBrowserWindow::Form_Resize();
    // The totals stand above the income, expense and category columns, each
    // amount flush with its column's right edge. A total wider than its
    // column reaches to the left as far as the one before it leaves room,
    // and moves the ones after it to the right: every digit shows.
    const int top = Pixels(195);
    const int height = Pixels(255);
    const int spacing = Pixels(90);
    // Example in pixels: list at 100, columns of 80, 120 and 120, Label2 ending at 90, spacing 6.
    // An income text 60 wide gets the full 120 at 180 and ends at 300. An expense text 150 wide
    // would start at 270 to end flush at 420, but 300 + 6 pushes it to 306, ending at 456. The
    // count then starts at 462 instead of 426.
    int columnLeft = lvwTransakcje->x() + ColumnWidth(0);
    int taken = Label2->x() + Label2->sizeHint().width();
    for (auto [label, column] : {std::pair{lblPrzychody, 1}, std::pair{lblWydatki, 2}}) {
        const int width = std::max(ColumnWidth(column), label->sizeHint().width());
        const int left = std::max(columnLeft + ColumnWidth(column) - width, taken + spacing);
        label->setGeometry(left, top, width, height);
        columnLeft += ColumnWidth(column);
        taken = left + width;
    }
    const int left = std::max(columnLeft + spacing, taken + spacing);
    lblIloscZapisow->setGeometry(left, top, std::max(ColumnWidth(3), lblIloscZapisow->sizeHint().width()), height);
}

}  // namespace brivna
