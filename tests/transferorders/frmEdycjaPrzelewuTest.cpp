// The transfer-order editor: what it opens with from the main window's menu
// and from a counterparty's planned expense, what an item or counterparty
// that is gone leaves, its box limits, the clear buttons, the zero-amount
// question, the calculator, Esc, and what its print buttons hand over.

#include "core/state/SharedState.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "tests/transferorders/TransferOrdersFixture.h"
#include "transferorders/frmEdycjaPrzelewu.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace brivna::test {
namespace {

// Opens the editor against a database holding one payer, one payee and one planned expense of that
// payee, and compares its boxes with the expected lists below. Each test gets its window from
// open(), which passes the ids through the shared HandOver record just as an opener does. Whatever
// the editor shows next, a message, the sheet or the calculator, is answered and recorded by the
// responder.
class EditorTest : public TransferOrdersTest {
protected:
    void SetUp() override
    {
        TransferOrdersTest::SetUp();
        setPayer(QStringLiteral("Jan"), QStringLiteral("Kowalski"), QStringLiteral("ul. Lipowa 1"),
                 QStringLiteral("Warszawa"), QStringLiteral("27"), QStringLiteral("11402004"),
                 QStringLiteral("0000300201355387"));
        // The payee comes first because the expense stores its id.
        payee = addPayee(QStringLiteral("Spółdzielnia Mieszkaniowa"), QStringLiteral("ul. Długa 5"),
                         QStringLiteral("Kraków"), QStringLiteral("61"), QStringLiteral("10901014"),
                         QStringLiteral("0000071219812874"));
        rent = addPlannedExpense(payee, 1250.07, QStringLiteral("Czynsz za czerwiec"));
    }
    // The editor as its opener shows it.
    frmEdycjaPrzelewu* open(qint64 counterparty, qint64 scheduled)
    {
        // Unloading first makes each call start from a newly loaded window, so a test can change
        // the database and open again to see the new data. The ids go into HandOver before the
        // form is fetched and activated. Form_Activate is called directly because the window is
        // not shown here. Two zeros stand for opening from the main menu.
        UnloadForm(FormNames::frmEdycjaPrzelewu);
        HandOver.TransferSlip.CounterpartyId = counterparty;
        HandOver.TransferSlip.ScheduledId = scheduled;
        auto* editor = FormAs<frmEdycjaPrzelewu>(FormNames::frmEdycjaPrzelewu);
        editor->Form_Activate();
        return editor;
    }
    // Name, second line, lk, bank, account: the same order as payerBoxes and the expected lists,
    // which are compared position by position.
    static QStringList payeeBoxes(const frmEdycjaPrzelewu* e)
    {
        return {e->txtNazwaOdbiorcy->text(), e->txtNazwaOdbiorcyCd->text(), e->txtLkOdbiorcy->text(),
                e->txtBankOdbiorcy->text(), e->txtKontoOdbiorcy->text()};
    }
    static QStringList payerBoxes(const frmEdycjaPrzelewu* e)
    {
        return {e->txtNazwaNadawcy->text(), e->txtNazwaNadawcyCd->text(), e->txtLkNadawcy->text(),
                e->txtBankNadawcy->text(), e->txtKontoNadawcy->text()};
    }
    // What the boxes should show for the row written in SetUp: first and last name joined by a
    // blank, and the town put before the street although setPayer takes the street first.
    const QStringList payer{QStringLiteral("Jan Kowalski"), QStringLiteral("Warszawa ul. Lipowa 1"),
                            QStringLiteral("27"), QStringLiteral("11402004"), QStringLiteral("0000300201355387")};
    const QStringList filledPayee{QStringLiteral("Spółdzielnia Mieszkaniowa"), QStringLiteral("Kraków ul. Długa 5"),
                                  QStringLiteral("61"), QStringLiteral("10901014"), QStringLiteral("0000071219812874")};
    // Qt treats a null QString as equal to an empty one, so this matches boxes that were cleared
    // as well as boxes never filled.
    const QStringList emptyParty{QString(), QString(), QString(), QString(), QString()};
    qint64 payee = 0, rent = 0;
};

TEST_F(EditorTest, FromTheMainMenuOnlyThePayerIsFilledIn)
{
    frmEdycjaPrzelewu* e = open(0, 0);
    EXPECT_EQ(e->windowTitle(), QStringLiteral("Edycja przelewu"));
    EXPECT_EQ(payeeBoxes(e), emptyParty);
    EXPECT_EQ(payerBoxes(e), payer);
    // With no planned expense the amount is still a formatted zero, not an empty box; the
    // zero-amount test relies on this.
    EXPECT_EQ(e->txtKwota->text(), QStringLiteral("0,00"));
    EXPECT_EQ(e->txtTytulem->text(), QString());
    EXPECT_EQ(e->txtTytulemCd->text(), QString());
    // Option 0 is the transfer order and option 1 the deposit form, as the print-button test shows
    // through IsDepositSlip.
    EXPECT_TRUE(e->optTyp[0]->isChecked());
    EXPECT_EQ(e->Text1->text(), QStringLiteral("PLN"));
}

TEST_F(EditorTest, APlannedExpenseGivesAmountTitleAndPayeeWithTheTownFirst)
{
    frmEdycjaPrzelewu* e = open(payee, rent);
    EXPECT_EQ(payeeBoxes(e), filledPayee);
    EXPECT_EQ(payerBoxes(e), payer);
    EXPECT_EQ(e->txtKwota->text(), QStringLiteral("1250,07"));
    EXPECT_EQ(e->txtTytulem->text(), QStringLiteral("Czynsz za czerwiec"));
    // A planned expense has one description, which goes to the first title line; the second is
    // left for the user.
    EXPECT_EQ(e->txtTytulemCd->text(), QString());
    EXPECT_TRUE(e->optTyp[0]->isChecked());

    // A payer without names has one blank for a name.
    setPayer({}, {}, {}, {}, {}, {}, {});
    // Opened again because the changed settings row has to be read afresh. With both parts empty,
    // only the blank that joins them remains, in the name and in the second line alike.
    e = open(payee, rent);
    EXPECT_EQ(e->txtNazwaNadawcy->text(), QStringLiteral(" "));
    EXPECT_EQ(e->txtNazwaNadawcyCd->text(), QStringLiteral(" "));
}

TEST_F(EditorTest, AnItemOrCounterpartyThatIsGoneLeavesItsFieldsEmptyNotThoseOfTheLastForm)
{
    // Without this first opening the boxes and HandOver would be empty anyway, and the checks
    // below could not tell cleared fields from untouched ones.
    open(payee, rent);  // a form that filled every field
    ASSERT_TRUE(db().execute({"DELETE FROM zaplanowane WHERE id=?", {rent}}));
    ASSERT_TRUE(db().execute({"DELETE FROM kontrahent WHERE id=?", {payee}}));
    // The same ids as before, which now match no row.
    frmEdycjaPrzelewu* e = open(payee, rent);
    EXPECT_EQ(e->txtKwota->text(), QStringLiteral("0,00"));
    EXPECT_EQ(e->txtTytulem->text(), QString());
    EXPECT_EQ(payeeBoxes(e), emptyParty);
    EXPECT_EQ(payerBoxes(e), payer);
    // HandOver outlives the window, so the record itself is checked too: old text left there could
    // reach a later form even when the boxes look empty.
    EXPECT_EQ(HandOver.TransferSlip.Title, QString());
    EXPECT_EQ(HandOver.TransferSlip.RecipientName, QString());
}

TEST_F(EditorTest, BoxesTakeTheirLengthsAsTypedAndShowLongerStoredTextsWhole)
{
    frmEdycjaPrzelewu* e = open(0, 0);
    const struct {
        QLineEdit* box;
        int limit;
    } boxes[] = {{e->txtLkOdbiorcy, 2},      {e->txtLkNadawcy, 2},        {e->txtBankOdbiorcy, 8},
                 {e->txtBankNadawcy, 8},     {e->txtKontoOdbiorcy, 25},   {e->txtKontoNadawcy, 25},
                 {e->txtNazwaOdbiorcy, 50},  {e->txtNazwaOdbiorcyCd, 50}, {e->txtNazwaNadawcy, 50},
                 {e->txtNazwaNadawcyCd, 50}, {e->txtTytulem, 50},         {e->txtTytulemCd, 50}};
    for (const auto& b : boxes) {
        // Payer boxes open already filled, and existing text would use up part of the limit.
        b.box->clear();
        // Sixty characters exceed the largest limit, 50, so every box has to cut the input. Digits
        // are typed because they suit the bank and account boxes as well as the names. Key clicks
        // matter here: they take the path of real typing, unlike setText.
        QTest::keyClicks(b.box, QString(60, u'7'));
        EXPECT_EQ(b.box->text().size(), b.limit) << b.box->objectName().toStdString();
    }
    // A town and street of 30 characters each make a second line of 61, shown whole.
    ASSERT_TRUE(db().execute(
        {"UPDATE kontrahent SET miasto=?, adres=? WHERE id=?", {QString(30, u'M'), QString(30, u'A'), payee}}));
    e = open(payee, rent);
    // 30 + 1 + 30 = 61 characters, above the 50 that can be typed into this box. A plain QLineEdit
    // maximum length also truncates setText, so the editor has to let stored text exceed the
    // typing limit.
    EXPECT_EQ(e->txtNazwaOdbiorcyCd->text().size(), 61);
}

TEST_F(EditorTest, TheClearButtonsEmptyTheirOwnBoxesOnly)
{
    frmEdycjaPrzelewu* e = open(payee, rent);
    // Moves the option off its default and fills the second title line, which the expense leaves
    // empty, so that a wrongly reset option or an uncleared line would show.
    e->optTyp[1]->setChecked(true);
    e->txtTytulemCd->setText(QStringLiteral("lokal 12"));
    e->cmdWytnijPrzelew_Click();
    EXPECT_EQ(e->txtKwota->text(), QStringLiteral("0,00"));
    EXPECT_EQ(e->txtTytulem->text(), QString());
    EXPECT_EQ(e->txtTytulemCd->text(), QString());
    // Clearing the transfer leaves both parties alone; the steps below then clear one party at a
    // time, checking that the other boxes keep their state.
    EXPECT_EQ(payeeBoxes(e), filledPayee);
    EXPECT_EQ(payerBoxes(e), payer);
    EXPECT_TRUE(e->optTyp[1]->isChecked());

    e->cmdWytnijOdbiorce_Click();
    EXPECT_EQ(payeeBoxes(e), emptyParty);
    EXPECT_EQ(payerBoxes(e), payer);
    e->cmdWytnijNadawce_Click();
    EXPECT_EQ(payerBoxes(e), emptyParty);
    EXPECT_TRUE(e->optTyp[1]->isChecked());
}

TEST_F(EditorTest, AZeroAmountIsPrintedOnlyAfterYes)
{
    // Opening without an expense leaves the amount at 0,00, which is what triggers the question.
    frmEdycjaPrzelewu* e = open(0, 0);
    const MessageCall question{QStringLiteral("Dane są niekompletne, czy chcesz kontynuować ?"), 2,
                               QStringLiteral("Niekompletne dane"), 1};
    // Answer 3 declines, so no sheet may be shown; answer 2 below goes on to print.
    responder.answers = {3};
    e->cmdDrukujNaKartce_Click();
    EXPECT_EQ(responder.messages, std::vector<MessageCall>{question});
    EXPECT_TRUE(responder.shown.empty());

    // Drops the first round's records, so the comparison below proves that exactly one new
    // question was asked.
    responder.clear();
    responder.answers = {2};
    e->cmdDrukujNaFormularzu_Click();
    EXPECT_EQ(responder.messages, std::vector<MessageCall>{question});
    // Fatal on mismatch, because the next lines index the first hand-over.
    ASSERT_EQ(responder.shown, std::vector<QString>{FormNames::frmWydrukPrzelewu});
    EXPECT_EQ(responder.handOvers[0].TransferSlip.Amount, QStringLiteral("0,00"));
    EXPECT_TRUE(responder.handOvers[0].TransferSlip.PrePrinted);

    // Half a zloty asks nothing; neither does a form without names.
    responder.clear();
    // The whole part of 0,50 is zero, so a check that dropped the decimals would wrongly ask here.
    // The names of the payee are still empty, which shows that only the amount matters.
    e->txtKwota->setText(QStringLiteral("0,50"));
    e->cmdDrukujNaKartce_Click();
    EXPECT_TRUE(responder.messages.empty());
    EXPECT_EQ(responder.shown, std::vector<QString>{FormNames::frmWydrukPrzelewu});
    // The editor stays open for another print.
    EXPECT_TRUE(IsFormLoaded(FormNames::frmEdycjaPrzelewu));
}

TEST_F(EditorTest, ThePrintButtonsHandTheBoxesAndTheChosenLayoutToTheSheet)
{
    frmEdycjaPrzelewu* e = open(payee, rent);
    // The two prints use opposite pairs: deposit form on a blank sheet, then transfer order on a
    // pre-printed one. Neither flag can therefore be derived from the other or left over from the
    // first print.
    e->optTyp[1]->setChecked(true);
    e->txtTytulemCd->setText(QStringLiteral("lokal 12"));
    // Makes the box differ from the stored name, so the hand-over shows that the box was read and
    // not the database; the last check shows that the stored name did not change.
    e->txtNazwaOdbiorcy->setText(QStringLiteral("SM Zgoda"));
    e->cmdDrukujNaKartce_Click();
    e->optTyp[0]->setChecked(true);
    e->cmdDrukujNaFormularzu_Click();
    ASSERT_EQ(responder.handOvers.size(), 2u);
    // Each entry is the state recorded when that sheet was shown, so the first still holds its own
    // flags after the second print.
    const TransferSlipRecord& blank = responder.handOvers[0].TransferSlip;
    EXPECT_FALSE(blank.PrePrinted);
    EXPECT_TRUE(blank.IsDepositSlip);
    EXPECT_EQ(blank.RecipientName, QStringLiteral("SM Zgoda"));
    EXPECT_EQ(blank.RecipientNameCd, filledPayee[1]);
    EXPECT_EQ(blank.RecipientLk, filledPayee[2]);
    EXPECT_EQ(blank.RecipientBank, filledPayee[3]);
    EXPECT_EQ(blank.RecipientAccount, filledPayee[4]);
    EXPECT_EQ(
        (QStringList{blank.SenderName, blank.SenderNameCd, blank.SenderLk, blank.SenderBank, blank.SenderAccount}),
        payer);
    EXPECT_EQ(blank.Amount, QStringLiteral("1250,07"));
    EXPECT_EQ(blank.Currency, QStringLiteral("PLN"));
    EXPECT_EQ(blank.Title, QStringLiteral("Czynsz za czerwiec"));
    EXPECT_EQ(blank.TitleCd, QStringLiteral("lokal 12"));
    EXPECT_EQ(blank.CounterpartyId, payee);
    EXPECT_EQ(blank.ScheduledId, rent);
    const TransferSlipRecord& preprinted = responder.handOvers[1].TransferSlip;
    EXPECT_TRUE(preprinted.PrePrinted);
    EXPECT_FALSE(preprinted.IsDepositSlip);
    // The editor writes nothing to the data file.
    EXPECT_EQ(db().scalar({"SELECT nazwa FROM kontrahent WHERE id=?", {payee}}).toString(), filledPayee[0]);
}

TEST_F(EditorTest, TheCalculatorStartsWithTheAmountAndWritesItsResultBack)
{
    frmEdycjaPrzelewu* e = open(payee, rent);
    // Plays the user's part when the calculator is shown: leaves a result in HandOver and accepts
    // the dialog.
    responder.plays[FormNames::frmKalkulator] = [](QDialog* d) {
        HandOver.Calculator.Value = QStringLiteral("1300,5");
        d->accept();
        return d->result();
    };
    e->cmdKalkulator_Click();
    ASSERT_EQ(responder.shown, std::vector<QString>{FormNames::frmKalkulator});
    // The recorded value is the one handed in, 1250,07, and not the 1300,5 the play writes
    // afterwards.
    EXPECT_EQ(responder.handOvers[0].Calculator.Value, QStringLiteral("1250,07"));
    // The result came with one decimal; the editor writes it back in its own two-decimal form.
    EXPECT_EQ(e->txtKwota->text(), QStringLiteral("1300,50"));
}

TEST_F(EditorTest, EscClosesTheEditorAndNoButtonIsPressedByEnter)
{
    frmEdycjaPrzelewu* e = open(payee, rent);
    // Qt makes push buttons inside a QDialog auto-default, so Enter would press one unless the
    // editor turns that off for each.
    for (QPushButton* button : {e->cmdDrukujNaKartce, e->cmdDrukujNaFormularzu, e->cmdAnuluj})
        EXPECT_FALSE(button->autoDefault() || button->isDefault()) << button->objectName().toStdString();
    // Shown first, since a window that was never visible would pass the check after Esc without
    // closing.
    e->show();
    QTest::keyClick(e, Qt::Key_Escape);
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(e->result(), QDialog::Rejected);
    EXPECT_TRUE(responder.shown.empty());
}

}  // namespace
}  // namespace brivna::test
