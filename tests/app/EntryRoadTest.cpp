// The main road through the whole program: from the main window's commands
// and lists, through the editors with their pickers, to the data file and
// back into the main window's lists and balances.

#include "core/data/Formats.h"
#include "core/data/Today.h"
#include "core/state/SharedState.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "mainwindow/frmMain.h"
#include "tests/app/ProgramFixture.h"
#include "tests/support/ListViewRows.h"
#include "tests/support/RecordingResponder.h"
#include "transactions/frmEdycjaTransakcji.h"
#include "transactions/frmEdycjaTransakcjiWewnetrznej.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace brivna::test {
namespace {

const QStringList Pickers = {FormNames::frmPrzegladKont, FormNames::frmPrzegladKategorii};

// Every test starts with 500 in the wallet and 1000 in the bank, so the total shown begins at
// 1500.
class EntryRoadTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        wallet = addAccount(QStringLiteral("Wallet"), 1, 500);
        bank = addAccount(QStringLiteral("Bank"), 2, 1000);
        addCategory(2, QStringLiteral("a"), QStringLiteral("Groceries"));
        RegisterStandIns(Pickers);
        window = loadMainWindow();
        ASSERT_TRUE(window);
    }
    // The pickers choose as a user would.
    void pickWith(qint64 account, const QString& code)
    {
        // The account is read when the picker is shown, not when the play is stored, so the name
        // and kind handed over come from the row itself. The id is captured by value because the
        // play outlives this call.
        responder.plays[FormNames::frmPrzegladKont] = [this, account](QDialog* d) {
            Recordset rs = db().query({"SELECT nazwa, rodzaj FROM konta WHERE id=?", {account}});
            HandOver.Picked.CurrentAccount.Id = account;
            HandOver.Picked.CurrentAccount.Name = rs.text(QStringLiteral("nazwa"));
            HandOver.Picked.CurrentAccount.Kind = int(rs.id(QStringLiteral("rodzaj")));
            d->accept();
            return d->result();
        };
        responder.plays[FormNames::frmPrzegladKategorii] = [code](QDialog* d) {
            HandOver.Picked.CurrentCategory.Code = code;
            d->accept();
            return d->result();
        };
    }
    // Stores typed editor steps as a play. Editor must be the class registered under the name, as
    // the cast is unchecked. Steps may capture a test's locals by reference, since they run while
    // the test body is still active.
    template <typename Editor>
    void playEditor(const QString& name, std::function<void(Editor&)> play)
    {
        responder.plays[name] = [play](QDialog* d) {
            play(*static_cast<Editor*>(d));
            return d->result();
        };
    }

    frmMain* window = nullptr;
    qint64 wallet = 0;
    qint64 bank = 0;
};

TEST_F(EntryRoadTest, ANewExpenseShowsInTheMainWindowBeforeTheEditorIsGone)
{
    pickWith(wallet, QStringLiteral("a"));
    QStringList latestWhileOpen;
    playEditor<frmEdycjaTransakcji>(FormNames::frmEdycjaTransakcji, [&](frmEdycjaTransakcji& editor) {
        editor.txtKwota->setText(QStringLiteral("86.40"));
        editor.txtOpis->setText(QStringLiteral("Weekly shopping"));
        editor.cmdWybierzKonto_Click();
        editor.cmdWybierzKategorie_Click();
        editor.cmdOk_Click();
        // The play has not returned yet, so the editor still exists while the main list is read.
        // With no row listed, the cells are not touched and the comparison after the command fails
        // on an empty list instead.
        if (test::ListRowCount(window->lvwTransakcje) > 0)
            latestWhileOpen << test::ListCell(window->lvwTransakcje, 0, 2)
                            << test::ListCell(window->lvwTransakcje, 0, 6);
    });
    window->mnuWydatek_Click();
    // The expected description ends in two spaces, which are part of the cell's text.
    EXPECT_EQ(latestWhileOpen, (QStringList{FormatAmount(86.4), QStringLiteral("Weekly shopping  ")}));
    // 500 + 1000 - 86.40 leaves 1413.60.
    EXPECT_EQ(window->lblSuma->text(), FormatAmount(1500 - 86.4));
    EXPECT_FALSE(IsFormLoaded(FormNames::frmEdycjaTransakcji));
}

TEST_F(EntryRoadTest, APlannedExpenseRealisedFromTheMainWindowMovesBetweenItsLists)
{
    addEntry("zaplanowane", Today(), 2, 1250, bank, QStringLiteral("a"), 0, QStringLiteral("Rent"));
    window->OdswiezMainZaplanowane();
    ASSERT_EQ(test::ListRowCount(window->lvwZaplanowane), 1);
    // The double click handler is called directly and carries no row, so the row is selected
    // first.
    test::SelectListRow(window->lvwZaplanowane, 0);
    responder.answers = {2, 2};  // realise on this day; yes, more than the bank account holds
    playEditor<frmEdycjaTransakcji>(FormNames::frmEdycjaTransakcji,
                                    [](frmEdycjaTransakcji& editor) { editor.cmdRealizuj_Click(); });
    window->lvwZaplanowane_DblClick();
    EXPECT_EQ(test::ListRowCount(window->lvwZaplanowane), 0);
    ASSERT_EQ(test::ListRowCount(window->lvwTransakcje), 1);
    EXPECT_EQ(test::ListCell(window->lvwTransakcje, 0, 6), QStringLiteral("Rent  "));
    // The bank goes to 1000 - 1250 = -250, and with the wallet's 500 the total is 250.
    EXPECT_EQ(window->lblSuma->text(), FormatAmount(1500 - 1250));
    EXPECT_EQ(HandOver.Editor.ListSource, ListSources::Realise);
}

TEST_F(EntryRoadTest, ATransferEditedFromTheMainListShowsItsNewAmount)
{
    addTransfer("wewnetrzne", Today(), 100, bank, wallet, QStringLiteral("Cash"));
    window->OdswiezMainWewnetrzne();
    test::SelectListRow(window->lvwWewnetrzne, 0);
    // One Yes, for the single question this edit is expected to raise.
    responder.answers = {2};
    playEditor<frmEdycjaTransakcjiWewnetrznej>(FormNames::frmEdycjaTransakcjiWewnetrznej,
                                               [](frmEdycjaTransakcjiWewnetrznej& editor) {
        editor.txtKwota->setText(QStringLiteral("250.00"));
        editor.cmdOk_Click();
    });
    window->lvwWewnetrzne_DblClick();
    // Still one row: the edit replaces the amount of 100 instead of adding a second transfer, and
    // the description, which the steps leave alone, stays as it was.
    ASSERT_EQ(test::ListRowCount(window->lvwWewnetrzne), 1);
    EXPECT_EQ(test::ListCell(window->lvwWewnetrzne, 0, 1), FormatAmount(250));
    EXPECT_EQ(test::ListCell(window->lvwWewnetrzne, 0, 4), QStringLiteral("Cash"));
}

}  // namespace
}  // namespace brivna::test
