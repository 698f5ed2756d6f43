// The reports as the main window's Reports menu and the browsers open them:
// each window builds its report on its first show, saves it and prints it.

#include "accounts/frmPrzegladKont.h"
#include "categories/frmKategorieOszczednosci.h"
#include "categories/frmPrzegladKategorii.h"
#include "core/data/Today.h"
#include "core/state/PeriodFilter.h"
#include "counterparties/frmPrzegladKontrahentow.h"
#include "reports/ReportWindow.h"
#include "tests/app/ProgramFixture.h"
#include "tests/support/RecordingResponder.h"
#include "transactions/frmPrzegladTransakcji.h"
#include "transactions/frmPrzegladTransakcjiWewnetrznych.h"

#include <QCoreApplication>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace brivna::test {
namespace {

// Runs a table of report commands over one small data set and checks what each report window
// shows, saves and prints. SetUp adds the accounts, categories, counterparty and entries before it
// loads the main window, whose menu handlers many of the commands call. While a command runs, the
// responder's play for the expected form acts as the user: it shows the window, reads its text and
// presses save, print and close. The save and print dialogs are answered with numbered paths in a
// temporary folder, and the loop examines those files once the command has returned.
class ReportRoadTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        const qint64 wallet = addAccount(QStringLiteral("Wallet"), 1, 500);
        const qint64 bank = addAccount(QStringLiteral("Bank"), 2, 1000);
        // Both categories carry the code "a"; the kind, 1 for income and 2 for expenses, is what
        // tells them apart.
        addCategory(1, QStringLiteral("a"), QStringLiteral("Salary"));
        addCategory(2, QStringLiteral("a"), QStringLiteral("Groceries"));
        const qint64 shop = addCounterparty(QStringLiteral("Shop"));
        // Each kind has a single entry, so its category makes up the whole total: 86.40 of 86.40
        // is the "Groceries (100.00 %)" expected below, and 2500 of 2500 the same for Salary.
        // Another entry of either kind in a new category would change these lines.
        addEntry("transakcje", Today(), 2, 86.40, wallet, QStringLiteral("a"), shop, QStringLiteral("Weekly shopping"));
        addEntry("transakcje", Today(), 1, 2500, bank, QStringLiteral("a"), 0, QStringLiteral("Pay"));
        addTransfer("wewnetrzne", Today(), 100, bank, wallet, QStringLiteral("Cash"));
        window = loadMainWindow();
        // A fatal failure in SetUp keeps the test body from running, so the commands can use the
        // window without checking it.
        ASSERT_TRUE(window);
    }

    QTemporaryDir folder_;

    // Where the report of the given number is saved and printed.
    QString file(int number, const char* suffix) const
    {
        // For number 3 and "pdf" this gives report3.pdf. The number, not the form name, keeps the
        // files apart, because several reports open the same form.
        return folder_.path() + QStringLiteral("/report%1.").arg(number) + QLatin1String(suffix);
    }
    frmMain* window = nullptr;
};

TEST_F(ReportRoadTest, EachReportOfTheMenuAndTheBrowsersShowsSavesAndPrints)
{
    const struct {
        // The form name is both the key under which the play is registered and the window that
        // must be gone afterwards, so it has to name the window the command really opens.
        QString form;
        std::function<void()> command;
        const char* content;  // a line the report holds
        // Entries that leave the title out are expected to begin with the period line; the others
        // give their own heading.
        const char* title = "Period:";
    } reports[] =
        {
            {FormNames::frmRaport, [&] { window->mnuKontaBiezace_Click(); }, "All accounts"},
            {FormNames::frmRaportTransakcji, [&] { window->mnuTransakcjeBiezacy_Click(PeriodKinds::All); },
             "Weekly shopping"},
            {FormNames::frmRaportTransakcjiWewnetrznych, [&] { window->mnuTransferyBiezacy_Click(PeriodKinds::All); },
             "Cash"},
            {FormNames::frmRaportKategorii, [&] { window->mnuKategorieWydatkowBiezace_Click(); },
             "Groceries (100.00 %)"},
            {FormNames::frmRaportKategorii, [&] { window->mnuKategoriePrzychodowBiezace_Click(); },
             "Salary (100.00 %)"},
            {FormNames::frmRaportKontrahenta, [&] { window->mnuKontrahenciBiezace_Click(); }, "Shop"},
            // The browsers report what they show: the account browser the node
            // selected last, the list browsers their list with its filters.
            {FormNames::frmRaport,
             [&] {
        // The mode is in the shared state before FormAs asks for the window, so it is in place
        // however early the browser looks at it.
        HandOver.Browser.BrowserMode = BrowserModes::Manage;
        FormAs<frmPrzegladKont>(FormNames::frmPrzegladKont)->cmdRaportDetaliczny_Click();
             },
             "Entries of"},
            {FormNames::frmRaportTransakcji,
             [&] {
        // Source, filter and period are all set here, so nothing left by an earlier report can
        // hide today's entry from the list.
        HandOver.Editor.ListSource = ListSources::Done;
        HandOver.Browser.TransactionFilter = {};
        HandOver.Period.PeriodKind = PeriodKinds::All;
        auto* list = FormAs<frmPrzegladTransakcji>(FormNames::frmPrzegladTransakcji);
        // The test asks for the list without showing it, so the activation step is called by hand
        // before the report button.
        list->Form_Activate();
        list->cmdRaport_Click();
             },
             "Weekly shopping"},
      {FormNames::frmRaportTransakcjiWewnetrznych,
       [&] {
        HandOver.Editor.ListSource = ListSources::Done;
        // Transfers have a filter of their own, while the source and the period are shared with
        // the transaction list above.
        HandOver.Browser.TransferFilter = {};
        HandOver.Period.PeriodKind = PeriodKinds::All;
        auto* list = FormAs<frmPrzegladTransakcjiWewnetrznych>(FormNames::frmPrzegladTransakcjiWewnetrznych);
        list->Form_Activate();
        list->cmdRaport_Click();
       },
       "Cash"},
        // The reports over months and the summary, from the menu and the browsers.
        {FormNames::frmRaportKontaWCzasie, [&] { window->mnuWydrukKontWCzasie_Click(); }, "All accounts",
         "Balances at the end"},
        {FormNames::frmRaportKategorieWCzasie, [&] { window->mnuKategorieWydatkowWCzasie_Click(); }, "Groceries",
         "Expenses by category"},
        {FormNames::frmRaportKategorieWCzasie, [&] { window->mnuKategoriePrzychodowWCzasie_Click(); }, "Salary",
         "Income by category"},
        {FormNames::frmRaportKontrahentaWCzasie, [&] { window->mnuKontrahenciWCzasie_Click(); }, "Shop", "Turnover"},
        {FormNames::frmRaportSumaryczny, [&] { window->mnuSumarycznyWydatkow_Click(); }, "Groceries ( %)"},
        {FormNames::frmRaportSumaryczny, [&] { window->mnuSumarycznyPrzychodow_Click(); }, "Salary ( %)"},
        {FormNames::frmRaportKontaWCzasie,
         [&] {
        HandOver.Browser.BrowserMode = BrowserModes::Manage;
        FormAs<frmPrzegladKont>(FormNames::frmPrzegladKont)->cmdWCzasie_Click();
         },
         "", "Balances at the end"},
        {FormNames::frmRaportKategorieWCzasie,
         [&] {
        // Kind 2 is the kind Groceries was added with, which matches the expense heading expected
        // below.
        HandOver.Picked.CurrentCategory.Kind = 2;
        HandOver.Browser.BrowserMode = BrowserModes::Manage;
        FormAs<frmPrzegladKategorii>(FormNames::frmPrzegladKategorii)->cmdWCzasie_Click();
         },
         "Groceries", "Expenses by category"},
        {FormNames::frmRaportKontrahentaWCzasie,
         [&] {
        HandOver.Browser.BrowserMode = BrowserModes::Manage;
        auto* browser = FormAs<frmPrzegladKontrahentow>(FormNames::frmPrzegladKontrahentow);
        // The row is selected before the click. Shop is the only counterparty SetUp adds, so this
        // node is expected to be it.
        browser->lvwKontrahenci->setCurrentItem(browser->lvwKontrahenci->node(1));
        browser->cmdPrzegladKontrahentawCzasie_Click();
         },
         "Shop", "Turnover"},
        {FormNames::frmRaportOszczednosciKategorie,
         [&] { FormAs<frmKategorieOszczednosci>(FormNames::frmKategorieOszczednosci)->cmdDrukuj_Click(); }, "Groceries",
         "Planned changes"},
        };
    int number = 0;
    for (const auto& r : reports) {
        SCOPED_TRACE(r.form.toStdString());
        ++number;
        responder.saveNames = {file(number, "rtf")};
        // The number is captured by reference, which works because the dialog is answered within
        // the same round. Printing to a PDF file means that no real printer is needed.
        responder.print = [&](QPrintDialog* print) {
            print->printer()->setOutputFormat(QPrinter::PdfFormat);
            print->printer()->setOutputFileName(file(number, "pdf"));
            return true;
        };
        QString shownText;
        // A form that comes up again gets its play replaced here. The play refers to this round's
        // locals, so it may run only while r.command() does.
        responder.plays[r.form] = [&](QDialog* dialog) {
            // The cast is unchecked: each form in the table must be a ReportWindow.
            auto* report = static_cast<ReportWindow*>(dialog);
            report->show();
            // Without this the text would be read before the report is built, as show() only
            // queues the build and no event loop has run it yet.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);  // the build queued by the show
            // Copied out while the window still exists; the checks come after it has been
            // unloaded.
            shownText = report->rtbRaport->toPlainText();
            report->cmdZapisz_Click();
            report->cmdDrukuj_Click();
            report->cmdAnuluj_Click();
            return report->result();
        };
        // The play runs inside this call, so the text and both files are ready when it returns.
        r.command();
        EXPECT_FALSE(IsFormLoaded(r.form));
        EXPECT_TRUE(shownText.startsWith(QLatin1String(r.title))) << shownText.left(40).toStdString();
        EXPECT_TRUE(shownText.contains(QLatin1String(r.content)));
        // The format pads the day to two digits, so the 5th is expected as 05.
        EXPECT_TRUE(
            shownText.endsWith(QStringLiteral("Report made on ") + Today().toString(QStringLiteral("MMMM dd yyyy"))));
        QFile saved(file(number, "rtf"));
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_TRUE(saved.readAll().startsWith("{\\rtf1"));
        // The PDF is only tested for having some content, not for what is on the page.
        EXPECT_TRUE(QFile(file(number, "pdf")).size() > 0);
        // Unloading the browsers makes the next command load its own again, under the mode and
        // kind it sets, instead of meeting one kept from an earlier round.
        for (const QString& browser : {FormNames::frmPrzegladKont, FormNames::frmPrzegladKategorii,
                                       FormNames::frmPrzegladKontrahentow, FormNames::frmKategorieOszczednosci})
            UnloadForm(browser);
    }
    // Looked at once after the loop, so a message box raised by any of the reports fails the test.
    EXPECT_TRUE(responder.messages.empty());
}

}  // namespace
}  // namespace brivna::test
