/*
 * Lists transfers in the shared browser window, using a transfer model that is built before the
 * base class and kept in model_. Loading combines the opener's transfer filter with the period and
 * remembers the result in listed_, which is later handed to the report. Editing passes the chosen
 * row through HandOver.Editor, so those fields are written before the editor is shown.
 */
#include "transactions/frmPrzegladTransakcjiWewnetrznych.h"

#include "core/state/SharedState.h"
#include "core/ui/FormNames.h"
#include "core/ui/ListRowsModel.h"
#include "core/ui/MainWindowLink.h"
#include "transactions/TransactionQueries.h"

#include <QAction>
#include <QPushButton>

namespace brivna {

// Delegates so that one model pointer reaches both the base constructor and model_, which is
// initialised only after the base.
frmPrzegladTransakcjiWewnetrznych::frmPrzegladTransakcjiWewnetrznych(QWidget* parent) :
    frmPrzegladTransakcjiWewnetrznych(new TransferListModel, parent)
{}

// The five fractions match the five headers loaded in Form_Load and add up to 0.99.
frmPrzegladTransakcjiWewnetrznych::frmPrzegladTransakcjiWewnetrznych(TransferListModel* model, QWidget* parent) :
    ListBrowserWindow(FormNames::frmPrzegladTransakcjiWewnetrznych, model, {20, 18, 19, 21, 22, 23},
                      {0.12, 0.15, 0.21, 0.21, 0.30}, 5500, HandOver.Editor.TransferListIndex, parent),
    model_(model)
{
    setWindowTitle(QStringLiteral("Przegląd wybranych transferów"));
    Form_Load();
}

void frmPrzegladTransakcjiWewnetrznych::Form_Load()
{
    ApplyCaptions({
        {this, "frmPrzegladTransakcjiWewnetrznych1", Caption::Target::Title},
        {cmdRaport, "frmPrzegladTransakcjiWewnetrznych2"},
        {cmdZakres, "frmPrzegladTransakcjiWewnetrznych3"},
        {cmdFiltr[0], "frmPrzegladTransakcjiWewnetrznych4"},
        {cmdFiltr[6], "frmPrzegladTransakcjiWewnetrznych5"},
        {cmdFiltr[4], "frmPrzegladTransakcjiWewnetrznych6"},
        {cmdFiltr[3], "frmPrzegladTransakcjiWewnetrznych7"},
        {cmdFiltr[2], "frmPrzegladTransakcjiWewnetrznych8"},
        {cmdFiltr[1], "frmPrzegladTransakcjiWewnetrznych9"},
        {cmdFiltr[5], "OgolneRok"},
        {cmdAnuluj, "frmPrzegladTransakcjiWewnetrznych10"},
        {mnuNiewidTransakcjeOpcje[0], "frmPrzegladTransakcjiWewnetrznych16"},
        {mnuNiewidTransakcjeOpcje[1], "frmPrzegladTransakcjiWewnetrznych17"},
    });
    QStringList headers;
    // Keys 11 to 15 give the five column headers in column order. A new column needs a header here
    // and a fraction in the constructor.
    for (int key = 11; key <= 15; ++key)
        headers << Text(key);
    model_->setHeaders(headers);
}

// The ledger is written last and so overrides any book in the opener's filter. The filter is
// remembered even if the read fails.
bool frmPrzegladTransakcjiWewnetrznych::LoadRows(Ledger ledger, const PeriodFilterRecord& period)
{
    listed_ = WithinPeriod(HandOver.Browser.TransferFilter.Filter, period);
    listed_.Book = ledger;
    return model_->readList(listed_);
}

// Sets the transfer filter and clears the entry filter, the mirror image of the entry browser, so
// that one of the two is set after either call.
void frmPrzegladTransakcjiWewnetrznych::HandListToReport() const
{
    HandOver.Report.ReportState.ListedTransfers = listed_;
    HandOver.Report.ReportState.ListedEntries.reset();
}

void frmPrzegladTransakcjiWewnetrznych::EditRow(int viewRow)
{
    // While a transfer editor is open below, nothing of its inputs is touched.
    if (Flags.TransferEditorOpen)
        return;
    // Stored counting from 1, so position 0 becomes 1. The id is taken from the same view row.
    HandOver.Editor.TransferListIndex = model_->positionOf(viewRow) + 1;
    HandOver.Editor.EditTransferId = model_->idAt(viewRow);
    ShowChild(FormNames::frmEdycjaTransakcjiWewnetrznej);
}

// The ledger goes along with the id, so the delete applies to the book on screen.
RowDelete frmPrzegladTransakcjiWewnetrznych::DeleteStored(qint64 id)
{
    return DeleteTransferRow(*SharedDatabase(), ListedLedger(), id);
}

QString frmPrzegladTransakcjiWewnetrznych::ReportForm() const { return FormNames::frmRaportTransakcjiWewnetrznych; }

QString frmPrzegladTransakcjiWewnetrznych::FilterCaption() const { return HandOver.Browser.TransferFilter.Caption; }

// Refreshes both transfer views of the main window whichever ledger is listed, and does nothing
// when there is no main window.
void frmPrzegladTransakcjiWewnetrznych::RefreshMainWindow()
{
    if (MainWindowRefresh* main = MainWindow()) {
        main->OdswiezMainWewnetrzne();
        main->OdswiezMainWewnetrzneZaplanowane();
    }
}

}  // namespace brivna
