// The menu entries and the command bar: each sets the shared variables of the
// window it opens, opens it modally through the form registry, and in two
// cases refreshes something of the main window after it has closed.
#include "core/data/Database.h"
#include "core/data/Texts.h"
#include "core/dialogs/Calculator.h"
#include "core/state/PeriodFilter.h"
#include "core/state/SharedState.h"
#include "core/ui/Colouring.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "core/ui/Help.h"
#include "core/ui/Links.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Twips.h"
#include "mainwindow/MainQueries.h"
#include "mainwindow/frmMain.h"

#include <QPushButton>
#include <QTreeView>

namespace brivna {

namespace {

void Show(const QString& form) { ShowModal(form); }

}  // namespace

// ---- Openers ------------------------------------------------------------------------

void frmMain::MainNewIncome()
{
    HandOver.Editor.EditRecordId = 0;
    HandOver.Editor.EditRecordType = EditRecordTypes::Income;
    HandOver.Picked.CurrentTemplate.Kind = 1;
    HandOver.Picked.CurrentCategory.Kind = 1;
    Show(FormNames::frmEdycjaTransakcji);
}

void frmMain::MainNewExpense()
{
    HandOver.Editor.EditRecordId = 0;
    HandOver.Editor.EditRecordType = EditRecordTypes::Expense;
    HandOver.Picked.CurrentTemplate.Kind = 2;
    HandOver.Picked.CurrentCategory.Kind = 2;
    Show(FormNames::frmEdycjaTransakcji);
}

void frmMain::MainNewReceipt()
{
    HandOver.Editor.EditRecordId = 0;
    HandOver.Editor.EditRecordType = EditRecordTypes::Expense;
    HandOver.Picked.CurrentTemplate.Kind = 2;
    HandOver.Picked.CurrentCategory.Kind = 2;
    Show(FormNames::frmParagon);
}

void frmMain::MainNewTransfer()
{
    HandOver.Editor.EditRecordId = 0;
    HandOver.Editor.EditRecordType = EditRecordTypes::Transfer;
    HandOver.Editor.EditTransferId = 0;
    Show(FormNames::frmEdycjaTransakcjiWewnetrznej);
}

// The entity browsers place themselves just below the top of the main window.
void frmMain::setChildWindowPosition()
{
    const QRect frame = frameGeometry();
    HandOver.Browser.ChildWindowTop = Twips(frame.top()) + 300;
    HandOver.Browser.ChildWindowLeft = Twips(frame.left());
}

void frmMain::MainOpenIncomeCategories()
{
    setChildWindowPosition();
    HandOver.Picked.CurrentCategory.Code.clear();
    HandOver.Picked.CurrentCategory.Kind = 1;
    HandOver.Browser.BrowserMode = BrowserModes::Manage;
    HandOver.Browser.DetailsPanelOpen = 1;
    Show(FormNames::frmPrzegladKategorii);
}

void frmMain::MainOpenExpenseCategories()
{
    setChildWindowPosition();
    HandOver.Picked.CurrentCategory.Code.clear();
    HandOver.Picked.CurrentCategory.Kind = 2;
    HandOver.Browser.BrowserMode = BrowserModes::Manage;
    HandOver.Browser.DetailsPanelOpen = 1;
    Show(FormNames::frmPrzegladKategorii);
}

void frmMain::MainOpenAccounts()
{
    setChildWindowPosition();
    HandOver.Browser.BrowserMode = BrowserModes::Manage;
    HandOver.Browser.DetailsPanelOpen = 1;
    Show(FormNames::frmPrzegladKont);
    StanKont();
}

void frmMain::MainOpenCounterparties()
{
    setChildWindowPosition();
    HandOver.Browser.BrowserMode = BrowserModes::Manage;
    HandOver.Browser.DetailsPanelOpen = 1;
    Show(FormNames::frmPrzegladKontrahentow);
}

// The row stripes of the four lists in the list colours of the settings.
void frmMain::restripeLists()
{
    for (QTreeView* list : {lvwTransakcje, lvwZaplanowane, lvwWewnetrzne, lvwWewnetrzneZaplanowane})
        ColourListViewRows(list, SetupCopy.listajeden, SetupCopy.listadwa);
}

void frmMain::MainOpenSettings() { Show(FormNames::frmUstawienia); }

void frmMain::MainOpenColours()
{
    Show(FormNames::frmKolory);
    // Confirmed or not, the lists take the list colours as they now stand.
    restripeLists();
}

// ---- Menu entries -------------------------------------------------------------------

void frmMain::mnuPrzychod_Click()
{
    HandOver.Editor.ListSource = ListSources::Done;
    MainNewIncome();
}

void frmMain::mnuWydatek_Click()
{
    HandOver.Editor.ListSource = ListSources::Done;
    MainNewExpense();
}

void frmMain::mnuTransakcjaWewnetrzna_Click()
{
    HandOver.Editor.ListSource = ListSources::Done;
    MainNewTransfer();
}

void frmMain::mnuPrzychodZaplanowany_Click()
{
    HandOver.Editor.ListSource = ListSources::Planned;
    MainNewIncome();
}

void frmMain::mnuWydatekZaplanowany_Click()
{
    HandOver.Editor.ListSource = ListSources::Planned;
    MainNewExpense();
}

void frmMain::mnuTransakcjaWewnetrznaZaplanowana_Click()
{
    HandOver.Editor.ListSource = ListSources::Planned;
    MainNewTransfer();
}

void frmMain::mnuKalendarz_Click() { Show(FormNames::frmKalendarz); }

// The entry stays hidden while periodic transactions are not carried out.
void frmMain::mnuOkresowe_Click() { Show(FormNames::frmOkresowe); }

void frmMain::mnuSzablonyPrzychody_Click()
{
    HandOver.Browser.TemplateListMode = TemplateListModes::Manage;
    HandOver.Picked.CurrentCategory.Code.clear();
    HandOver.Picked.CurrentCategory.Kind = 1;
    HandOver.Picked.CurrentAccount.Id = 0;
    HandOver.Picked.CurrentTemplate.Kind = 1;
    HandOver.Picked.CurrentTemplate.Id = 0;
    Show(FormNames::frmSzablonyZewnetrzne);
}

void frmMain::mnuSzablonyWydatki_Click()
{
    HandOver.Browser.TemplateListMode = TemplateListModes::Manage;
    HandOver.Picked.CurrentCategory.Code.clear();
    HandOver.Picked.CurrentCategory.Kind = 2;
    HandOver.Picked.CurrentAccount.Id = 0;
    HandOver.Picked.CurrentCounterparty.Id = 0;
    HandOver.Picked.CurrentTemplate.Kind = 2;
    HandOver.Picked.CurrentTemplate.Id = 0;
    Show(FormNames::frmSzablonyZewnetrzne);
}

void frmMain::mnuSzablonyWewnetrzne_Click()
{
    HandOver.Browser.TemplateListMode = TemplateListModes::Manage;
    HandOver.Picked.CurrentTemplate.Id = 0;
    Show(FormNames::frmSzablonyWewnetrzne);
}

void frmMain::mnuKategoriePrzychodow_Click() { MainOpenIncomeCategories(); }
void frmMain::mnuKategorieWydatkow_Click() { MainOpenExpenseCategories(); }
void frmMain::mnuKonta_Click() { MainOpenAccounts(); }
void frmMain::mnuKontrahent_Click() { MainOpenCounterparties(); }
void frmMain::mnuSymulacjaOszczednosciKategorii_Click() { Show(FormNames::frmKategorieOszczednosci); }

void frmMain::mnuPrzelew_Click()
{
    // An empty transfer order: no counterparty, no planned item.
    HandOver.TransferSlip.CounterpartyId = 0;
    HandOver.TransferSlip.ScheduledId = 0;
    Show(FormNames::frmEdycjaPrzelewu);
}

// The list reports of done entries of one period, oldest first.
void frmMain::showListReport(PeriodKinds periodKind, bool transfers)
{
    HandOver.Period.PeriodFilter = BuildPeriodFilter(periodKind);
    if (!transfers) {
        HandOver.Browser.TransactionFilter.Filter = {};
        HandOver.Browser.TransactionFilter.Caption =
            GetText(QStringLiteral("frmMain198"), QStringLiteral("Wykonane transakcje"));
        HandOver.Report.ReportState.ListedEntries =
            WithinPeriod(HandOver.Browser.TransactionFilter.Filter, HandOver.Period.PeriodFilter);
        HandOver.Report.ReportState.ListedTransfers.reset();
        HandOver.Report.ReportState.ListedOrder = ListOrder::OldestFirst;
        Show(FormNames::frmRaportTransakcji);
    } else {
        HandOver.Browser.TransferFilter.Filter = {};
        HandOver.Browser.TransferFilter.Caption = GetText(QStringLiteral("frmMain199"), QStringLiteral("Transfery"));
        HandOver.Report.ReportState.ListedTransfers =
            WithinPeriod(HandOver.Browser.TransferFilter.Filter, HandOver.Period.PeriodFilter);
        HandOver.Report.ReportState.ListedEntries.reset();
        HandOver.Report.ReportState.ListedOrder = ListOrder::OldestFirst;
        Show(FormNames::frmRaportTransakcjiWewnetrznych);
    }
}

void frmMain::mnuTransakcjeBiezacy_Click(PeriodKinds kind)
{
    if (kind >= PeriodKinds::All && kind <= PeriodKinds::Year)
        showListReport(kind, false);
}

void frmMain::mnuTransferyBiezacy_Click(PeriodKinds kind)
{
    if (kind >= PeriodKinds::All && kind <= PeriodKinds::Year)
        showListReport(kind, true);
}

// The current-month reports of the menu are summaries of everything: a
// detailed report or a counterparty chosen in an earlier window does not
// narrow them.
void frmMain::mnuKontaBiezace_Click()
{
    HandOver.Period.PeriodFilter = BuildPeriodFilter(PeriodKinds::Month);
    HandOver.Report.ReportState.AccountsMode = QStringLiteral("R");
    HandOver.Report.ReportState.Detailed = false;
    Show(FormNames::frmRaport);
}

void frmMain::mnuWydrukKontWCzasie_Click()
{
    HandOver.Report.ReportState.AccountsMode = QStringLiteral("R");
    Show(FormNames::frmRaportKontaWCzasie);
}

void frmMain::mnuKategoriePrzychodowBiezace_Click()
{
    HandOver.Picked.CurrentCategory.Code = QStringLiteral("Root");
    HandOver.Picked.CurrentCategory.Kind = 1;
    HandOver.Period.PeriodFilter = BuildPeriodFilter(PeriodKinds::Month);
    HandOver.Report.ReportState.Detailed = false;
    Show(FormNames::frmRaportKategorii);
}

void frmMain::mnuKategoriePrzychodowWCzasie_Click()
{
    HandOver.Picked.CurrentCategory.Code = QStringLiteral("Root");
    HandOver.Picked.CurrentCategory.Kind = 1;
    Show(FormNames::frmRaportKategorieWCzasie);
}

void frmMain::mnuKategorieWydatkowBiezace_Click()
{
    HandOver.Picked.CurrentCategory.Code = QStringLiteral("Root");
    HandOver.Picked.CurrentCategory.Kind = 2;
    HandOver.Period.PeriodFilter = BuildPeriodFilter(PeriodKinds::Month);
    HandOver.Report.ReportState.Detailed = false;
    Show(FormNames::frmRaportKategorii);
}

void frmMain::mnuKategorieWydatkowWCzasie_Click()
{
    HandOver.Picked.CurrentCategory.Code = QStringLiteral("Root");
    HandOver.Picked.CurrentCategory.Kind = 2;
    Show(FormNames::frmRaportKategorieWCzasie);
}

// The summary's title is the working date's month, the later of the two it compares.
void frmMain::showSummaryReport(int kind)
{
    HandOver.Picked.CurrentCategory.Kind = kind;
    HandOver.Period.PeriodFilter = BuildPeriodFilter(PeriodKinds::Month);
    Show(FormNames::frmRaportSumaryczny);
}

void frmMain::mnuSumarycznyPrzychodow_Click() { showSummaryReport(1); }
void frmMain::mnuSumarycznyWydatkow_Click() { showSummaryReport(2); }

void frmMain::mnuKontrahenciBiezace_Click()
{
    HandOver.Picked.CurrentCounterparty.Id = 0;
    HandOver.Period.PeriodFilter = BuildPeriodFilter(PeriodKinds::Month);
    HandOver.Report.ReportState.Detailed = false;
    Show(FormNames::frmRaportKontrahenta);
}

void frmMain::mnuKontrahenciWCzasie_Click()
{
    HandOver.Picked.CurrentCounterparty.Id = 0;
    Show(FormNames::frmRaportKontrahentaWCzasie);
}
void frmMain::mnuUstawieniaUzytkownika_Click() { MainOpenSettings(); }
void frmMain::mnuUstawieniaKolorow_Click() { MainOpenColours(); }
void frmMain::mnuKonfiguracja_Click() { Show(FormNames::frmKonfiguracja); }
void frmMain::mnuZmianaDaty_Click() { Show(FormNames::frmZmianaDaty); }
void frmMain::mnuPomoc_Click() { OpenHelp(); }
void frmMain::mnuPomocPodstawowa_Click() { Show(FormNames::frmKreatorPomoc); }
void frmMain::mnuUstawieniaInternetowe_Click() { Show(FormNames::frmUstawieniaInternetowe); }
void frmMain::mnuZadajPytanie_Click() { Show(FormNames::frmZadajPytanie); }
void frmMain::mnuOProgramie_Click() { Show(FormNames::frmOProgramie); }
void frmMain::mnuKoniecPracy_Click() { MainUnloadSelf(); }

// ---- Command bar ----------------------------------------------------------------------

void frmMain::cmdMenu_Click(int index)
{
    chowacz->setFocus();
    switch (index) {
    case 0:
        mnuPrzychod_Click();
        break;
    case 1:
        mnuWydatek_Click();
        break;
    case 2:
        mnuTransakcjaWewnetrzna_Click();
        break;
    case 3:
        mnuPrzychodZaplanowany_Click();
        break;
    case 4:
        mnuWydatekZaplanowany_Click();
        break;
    case 5:
        mnuTransakcjaWewnetrznaZaplanowana_Click();
        break;
    case 6:
        mnuSzablonyPrzychody_Click();
        break;
    case 7:
        mnuSzablonyWydatki_Click();
        break;
    case 8:
        mnuSzablonyWewnetrzne_Click();
        break;
    case 9:
        MainOpenIncomeCategories();
        break;
    case 10:
        MainOpenExpenseCategories();
        break;
    case 11:
        MainOpenAccounts();
        break;
    case 12:
        MainOpenCounterparties();
        break;
    case 13:
        // The Polish edition prints transfer orders; the other lists this week's transactions.
        if (Env.EditionLanguage == 1)
            mnuPrzelew_Click();
        else
            mnuTransakcjeBiezacy_Click(PeriodKinds::Week);
        break;
    case 14:
        mnuZmianaDaty_Click();
        break;
    case 15:
        MainOpenSettings();
        break;
    case 16:
        MainOpenColours();
        break;
    case 17:
        OpenStandAloneCalculator(this);
        break;
    case 18:
        if (MyMsgBox(GetText(QStringLiteral("frmMain208"),
                             QStringLiteral("Czy na pewno chcesz zakończyć pracę z programem?")),
                     2, GetText(QStringLiteral("frmMain209"), QStringLiteral("Koniec pracy")), 1)
            == 2)
            MainUnloadSelf();
        break;
    case 19:
        OpenHelp();
        break;
    case 20:
        mnuKalendarz_Click();
        break;
    case 21:
        openWebPage();
        break;
    case 22:
        HandOver.Editor.ListSource = ListSources::Done;
        MainNewReceipt();
        break;
    default:
        break;
    }
}

// The vendor's web page is a text of the localisation table; only a web
// address is handed to the browser, nothing that would start a program.
void frmMain::openWebPage() { OpenWebLink(GetText(QStringLiteral("frmMain235"))); }

}  // namespace brivna
