// The first-run road through the whole program: an empty data file runs the
// wizard at start, its finish gives a main window with the chosen categories,
// the accounts and counterparties added and the profile's colours, and
// starting over from the main window runs it again.

#include "accounts/frmEdycjaKonta.h"
#include "core/data/Formats.h"
#include "core/state/ColourProfiles.h"
#include "core/state/SetupQueries.h"
#include "mainwindow/frmMain.h"
#include "tests/app/ProgramFixture.h"
#include "wizard/WizardFlow.h"
#include "wizard/frmKreatorKategorie.h"
#include "wizard/frmKreatorKolory.h"
#include "wizard/frmKreatorKonta.h"
#include "wizard/frmKreatorKontrahenci.h"
#include "wizard/frmKreatorWitamy.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace brivna::test {
namespace {

class WizardRoadTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // The counterparty dialog of its own folder stores a row as its OK does.
        RegisterStandIns({FormNames::frmEdycjaKontrahenta});
        responder.plays[FormNames::frmEdycjaKontrahenta] = [this](QDialog* dialog) {
            addCounterparty(QStringLiteral("Corner shop"));
            dialog->accept();
            return dialog->result();
        };
    }
    template <typename Page>
    void play(const QString& form, std::function<void(Page&)> visit)
    {
        responder.plays[form] = [visit](QDialog* page) {
            visit(*static_cast<Page*>(page));
            return page->result();
        };
    }
    // A run of the wizard: the set, one account through the real account
    // dialog, one counterparty and the profile, then Finish.
    void playRun(int set, const QString& account, double opening, int profile)
    {
        play<frmKreatorWitamy>(FormNames::frmKreatorWitamy, [](frmKreatorWitamy& page) { page.cmdDalej_Click(); });
        play<frmKreatorKategorie>(FormNames::frmKreatorKategorie, [set](frmKreatorKategorie& page) {
            page.optTyp1[set - 1]->click();
            page.cmdDalej_Click();
        });
        play<frmEdycjaKonta>(FormNames::frmEdycjaKonta, [account, opening](frmEdycjaKonta& dialog) {
            dialog.txtNazwaKonta->setText(account);
            dialog.txtWinien->setText(FormatAmountPlain(opening));
            dialog.cmdOk_Click();
        });
        play<frmKreatorKonta>(FormNames::frmKreatorKonta, [](frmKreatorKonta& page) {
            page.cmdDodajKonto_Click(0);
            page.cmdDalej_Click();
        });
        play<frmKreatorKontrahenci>(FormNames::frmKreatorKontrahenci, [](frmKreatorKontrahenci& page) {
            page.cmdDodajKontrahenta_Click();
            page.cmdDalej_Click();
        });
        play<frmKreatorKolory>(FormNames::frmKreatorKolory, [profile](frmKreatorKolory& page) {
            page.optProfil[profile]->click();
            page.cmdDalej_Click();
        });
    }
    qint64 rows(const char* table)
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toLongLong();
    }
    qint64 setSize(int set)
    {
        return db().scalar({"SELECT COUNT(*) FROM kreatorkategorie WHERE typ=?", {set}}).toLongLong();
    }
};

TEST_F(WizardRoadTest, AnEmptyFileIsSetUpByTheWizardAndStartingOverRunsItAgain)
{
    // The start, as the start-up sequence runs it.
    playRun(1, QStringLiteral("Wallet"), 250, 3);
    RunFirstStartWizard();
    LoadSetup();
    frmMain* window = loadMainWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(Env.FirstRunWizardRan);
    EXPECT_EQ(rows("kategorie"), setSize(1));
    EXPECT_EQ(db().scalar("SELECT nazwa FROM konta").toString(), QStringLiteral("Wallet"));
    EXPECT_EQ(rows("kontrahent"), 1);
    EXPECT_EQ(SetupCopy.colours(), ReadyColourProfile(3));
    EXPECT_EQ(window->lblSuma->text(), FormatAmount(250));

    // Starting over: three confirmations, then the wizard from its first step.
    responder.clear();
    responder.answers = {2, 2, 2};
    playRun(5, QStringLiteral("Bank"), 1200, 0);
    window->mnuKreator_Click();
    EXPECT_EQ(responder.shown.front(), FormNames::frmKreatorKategorie);
    EXPECT_EQ(rows("kategorie"), setSize(5));
    EXPECT_EQ(db().scalar("SELECT nazwa FROM konta").toString(), QStringLiteral("Bank"));
    EXPECT_EQ(rows("konta"), 1);
    EXPECT_EQ(rows("kontrahent"), 1);
    EXPECT_EQ(window->lblSuma->text(), FormatAmount(1200));
    // The running program keeps its colours; the file has the new ones for the next start.
    EXPECT_EQ(SetupCopy.colours(), ReadyColourProfile(3));
    SetupRecord stored;
    ASSERT_EQ(ReadSetupRow(db(), stored), SetupRowRead::Read);
    EXPECT_EQ(stored.colours(), ReadyColourProfile(0));
}

}  // namespace
}  // namespace brivna::test
