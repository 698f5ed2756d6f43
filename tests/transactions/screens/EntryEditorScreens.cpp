// Renders the two editors as a user fills them: a new expense, a stored
// planned expense ready to be realised, and a new transfer.
#include "core/state/SharedState.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "tests/support/RecordingResponder.h"
#include "tests/support/Screenshot.h"
#include "transactions/frmEdycjaTransakcji.h"
#include "transactions/frmEdycjaTransakcjiWewnetrznej.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace brivna::test {
namespace {

class EntryEditorScreens : public EditionScreensTest {
protected:
    void SetUp() override
    {
        EditionScreensTest::SetUp();
        HandOver.Period.WorkingDate = QDate(2024, 3, 18);
        bank = addAccount(QStringLiteral("Current account"), 2, 4200, 0, 1000);
        wallet = addAccount(QStringLiteral("Wallet"), 1, 180);
        addCategory(2, QStringLiteral("a"), QStringLiteral("Household"));
        addCategory(2, QStringLiteral("aa"), QStringLiteral("Groceries"));
        shop = addCounterparty(QStringLiteral("Green Market"));
        RegisterStandIns(
            {FormNames::frmPrzegladKont, FormNames::frmPrzegladKategorii, FormNames::frmPrzegladKontrahentow});
    }
    // The browsers choose as a user would.
    void playPicks(RecordingResponder& responder, qint64 account, const QString& accountName, int kind)
    {
        // The action runs later, when the editor opens the browser, so the arguments are captured
        // by copy; references to them would be dead by then.
        responder.plays[FormNames::frmPrzegladKont] = [=](QDialog* d) {
            HandOver.Picked.CurrentAccount.Id = account;
            HandOver.Picked.CurrentAccount.Name = accountName;
            HandOver.Picked.CurrentAccount.Kind = kind;
            d->accept();
            return d->result();
        };
        responder.plays[FormNames::frmPrzegladKategorii] = [](QDialog* d) {
            // Just the code is picked. The kind must already be in CurrentCategory, which is why
            // the expense test sets it to 2 before the window is built.
            HandOver.Picked.CurrentCategory.Code = QStringLiteral("aa");
            d->accept();
            return d->result();
        };
        responder.plays[FormNames::frmPrzegladKontrahentow] = [this](QDialog* d) {
            HandOver.Picked.CurrentCounterparty = {shop, QStringLiteral("Green Market")};
            d->accept();
            return d->result();
        };
    }

    qint64 bank = 0, wallet = 0, shop = 0;
};

TEST_P(EntryEditorScreens, NewExpenseFilledIn)
{
    RecordingResponder responder;
    // The answers must be in place before the cmdWybierz handlers run, because each of them opens
    // its browser at once.
    playPicks(responder, wallet, QStringLiteral("Wallet"), 1);
    HandOver.Editor.ListSource = ListSources::Done;
    HandOver.Editor.EditRecordType = EditRecordTypes::Expense;
    HandOver.Picked.CurrentCategory.Kind = 2;
    frmEdycjaTransakcji window;
    window.txtKwota->setText(QStringLiteral("86.40"));
    window.txtOpis->setText(QStringLiteral("Weekly shopping: bread, cheese, fruit"));
    window.cmdWybierzKonto_Click();
    window.cmdWybierzKategorie_Click();
    window.cmdWybierzKontrahenta_Click();
    window.Form_Activate();
    ExpectWholeScreen(&window, FormNames::frmEdycjaTransakcji);
}

TEST_P(EntryEditorScreens, StoredPlannedExpenseReadyToRealise)
{
    HandOver.Editor.ListSource = ListSources::Planned;
    // The expense is stored first and its id handed over, so the editor fills itself from the
    // database and no browser has to be played.
    HandOver.Editor.EditRecordId = addEntry("zaplanowane", QDate(2024, 3, 25), 2, 1250, bank, QStringLiteral("a"), shop,
                                            QStringLiteral("Rent for April"));
    HandOver.Picked.CurrentCategory.Kind = 2;
    frmEdycjaTransakcji window;
    window.Form_Activate();
    // The suffix keeps this picture apart from that of the new expense, which is rendered from the
    // same form.
    ExpectWholeScreen(&window, FormNames::frmEdycjaTransakcji + QStringLiteral("_planned"));
}

TEST_P(EntryEditorScreens, NewTransferFilledIn)
{
    RecordingResponder responder;
    HandOver.Editor.ListSource = ListSources::Done;
    frmEdycjaTransakcjiWewnetrznej window;
    window.txtKwota->setText(QStringLiteral("300.00"));
    window.txtOpis->setText(QStringLiteral("Cash for the week"));
    // Both account buttons open the same browser, so its answer is replaced between the clicks:
    // first the bank as the source, then the wallet as the destination. Installing both answers
    // beforehand would leave Wallet on both sides.
    playPicks(responder, bank, QStringLiteral("Current account"), 2);
    window.cmdZKonta_Click();
    playPicks(responder, wallet, QStringLiteral("Wallet"), 1);
    window.cmdNaKonto_Click();
    window.Form_Activate();
    ExpectWholeScreen(&window, FormNames::frmEdycjaTransakcjiWewnetrznej);
}

// Runs each of the screens once for every edition that Editions() yields, with the edition's name
// in the test name.
INSTANTIATE_TEST_SUITE_P(Editions, EntryEditorScreens, test::Editions(), test::EditionName);

}  // namespace
}  // namespace brivna::test
