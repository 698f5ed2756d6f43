// The counterparties through the whole program: the main window's command
// opens the browser, which adds a counterparty through its dialog and plans an
// income with it through the editor; the planned item shows in the browser
// and in the main window, and leaves both when the browser deletes it; an
// editor picks a counterparty through the same browser.

#include "core/data/Today.h"
#include "core/state/SharedState.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "counterparties/frmEdycjaKontrahenta.h"
#include "counterparties/frmPrzegladKontrahentow.h"
#include "mainwindow/frmMain.h"
#include "tests/app/ProgramFixture.h"
#include "tests/support/ListViewRows.h"
#include "transactions/frmEdycjaTransakcji.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace brivna::test {
namespace {

class CounterpartyRoadTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        bank = addAccount(QStringLiteral("Bank"), 2, 1000);
        addCategory(1, QStringLiteral("a"), QStringLiteral("Salary"));
        // The account and category pickers are other roads: they choose at once.
        RegisterStandIns({FormNames::frmPrzegladKont, FormNames::frmPrzegladKategorii});
        responder.plays[FormNames::frmPrzegladKont] = [this](QDialog* d) {
            // The choice goes into HandOver before the dialog is accepted, so it is there when the
            // editor that opened the picker carries on. Kind 2 matches the kind the account was
            // created with.
            HandOver.Picked.CurrentAccount.Id = bank;
            HandOver.Picked.CurrentAccount.Name = QStringLiteral("Bank");
            HandOver.Picked.CurrentAccount.Kind = 2;
            d->accept();
            return d->result();
        };
        responder.plays[FormNames::frmPrzegladKategorii] = [](QDialog* d) {
            HandOver.Picked.CurrentCategory.Code = QStringLiteral("a");
            d->accept();
            return d->result();
        };
        window = loadMainWindow();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // window without checking it again.
        ASSERT_TRUE(window);
    }
    // Wraps typed steps as a responder play. The cast is unchecked, so Form must be the class
    // registered under the name. The steps return nothing, which lets them use ASSERT macros; a
    // failed one leaves only the steps, and the play still returns the dialog's result.
    template <typename Form>
    void play(const QString& name, std::function<void(Form&)> steps)
    {
        responder.plays[name] = [steps](QDialog* d) {
            steps(*static_cast<Form*>(d));
            return d->result();
        };
    }

    frmMain* window = nullptr;
    qint64 bank = 0;
};

TEST_F(CounterpartyRoadTest, TheMainWindowsBrowserAddsACounterpartyAndPlansAnIncomeWithIt)
{
    // -1 tells a play that never got this far from a real count of 0.
    int plannedInMainWindow = -1;
    int plannedInBrowser = -1;
    // The apostrophe in the name has to survive the trip through the dialog, the editor's label
    // and the data file.
    play<frmEdycjaKontrahenta>(FormNames::frmEdycjaKontrahenta, [](frmEdycjaKontrahenta& dialog) {
        dialog.txtNazwaSkrocona->setText(QStringLiteral("Acme's"));
        dialog.cmdOk_Click();
    });
    // Opened from the browser, the editor already carries the counterparty and does not let the
    // user choose another.
    play<frmEdycjaTransakcji>(FormNames::frmEdycjaTransakcji, [](frmEdycjaTransakcji& editor) {
        EXPECT_EQ(editor.lblKontrahent->text(), QStringLiteral("Acme's"));
        EXPECT_FALSE(editor.cmdWybierzKontrahenta->isEnabled());
        editor.txtKwota->setText(QStringLiteral("2500.00"));
        editor.cmdWybierzKonto_Click();
        editor.cmdWybierzKategorie_Click();
        editor.cmdOk_Click();
    });
    play<frmPrzegladKontrahentow>(FormNames::frmPrzegladKontrahentow, [&](frmPrzegladKontrahentow& browser) {
        browser.cmdMenu_Click(0);
        ASSERT_EQ(browser.lvwKontrahenci->nodeCount(), 1);
        // Returns once the nested editor play is over. Both counts are taken right here, before
        // the deletion below empties the lists.
        browser.cmdDodajZaplanowanyPrzychod_Click();
        plannedInBrowser = browser.lvwZaplanowane->topLevelItemCount();
        plannedInMainWindow = test::ListRowCount(window->lvwZaplanowane);
        responder.answers = {2};
        browser.cmdUsunZaplanowana_Click();
        browser.cmdAnuluj_Click();
    });
    // The whole nested sequence runs inside this call, so the checks below see the final state:
    // the counterparty is kept and its planned income is gone.
    window->mnuKontrahent_Click();
    EXPECT_EQ(plannedInBrowser, 1);
    EXPECT_EQ(plannedInMainWindow, 1);
    EXPECT_EQ(db().scalar("SELECT skrocona FROM kontrahent").toString(), QStringLiteral("Acme's"));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM zaplanowane").toInt(), 0);
    EXPECT_EQ(test::ListRowCount(window->lvwZaplanowane), 0);
    EXPECT_FALSE(IsFormLoaded(FormNames::frmPrzegladKontrahentow));
    EXPECT_EQ(Flags.OpenBrowser, OpenBrowsers::None);
}

TEST_F(CounterpartyRoadTest, AnEditorPicksItsCounterpartyInTheBrowser)
{
    // A second counterparty makes the choice count: Shop must come from the selected node, not
    // from being the only one.
    addCounterparty(QStringLiteral("Acme"));
    const qint64 shop = addCounterparty(QStringLiteral("Shop"));
    QString shown;
    play<frmPrzegladKontrahentow>(FormNames::frmPrzegladKontrahentow, [shop](frmPrzegladKontrahentow& browser) {
        EXPECT_EQ(browser.cmdWybierz->text(), QStringLiteral("Choose"));
        // Node keys are the letter a followed by the row id, so id 2 would be a2.
        browser.lvwKontrahenci->setCurrentItem(browser.lvwKontrahenci->nodeByKey(QStringLiteral("a%1").arg(shop)));
        browser.cmdWybierz_Click();
    });
    play<frmEdycjaTransakcji>(FormNames::frmEdycjaTransakcji, [&](frmEdycjaTransakcji& editor) {
        editor.cmdWybierzKontrahenta_Click();
        shown = editor.lblKontrahent->text();
    });
    window->mnuPrzychod_Click();
    EXPECT_EQ(shown, QStringLiteral("Shop"));
    // The editor is shown first and the browser second, so index 1 below is the hand-over seen by
    // the browser. The check is fatal because a shorter list would make that index invalid.
    ASSERT_EQ(responder.shown.size(), 2u);
    EXPECT_EQ(responder.handOvers[1].Browser.BrowserMode, BrowserModes::Pick);
    EXPECT_EQ(responder.handOvers[1].Browser.DetailsPanelOpen, 0);
}

}  // namespace
}  // namespace brivna::test
