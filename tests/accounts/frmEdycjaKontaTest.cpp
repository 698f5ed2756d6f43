// The account dialog: fields by kind, a new account and an edit, the name
// checks, amounts in both decimal notations, a failed save, the calculators.
#include "accounts/frmEdycjaKonta.h"
#include "core/data/Formats.h"
#include "core/ui/FormNames.h"
#include "tests/accounts/AccountsFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <utility>

namespace brivna::test {
namespace {

// Drives the account dialog through its boxes and click handlers. The account goes in through
// HandOver.Picked.CurrentAccount, where id 0 asks for a new one, and the outcome is checked in the
// konta table and in the messages that responder collects.
class AccountDialogTest : public AccountsTest {
protected:
    // Id and kind are handed over before the form is fetched, because the dialog fills itself from
    // them. For an edit the kind given here does not decide: an account stored with kind 3 is
    // opened below with the default 1 and still shows button 3 checked.
    frmEdycjaKonta* open(qint64 id, int kind = 1)
    {
        HandOver.Picked.CurrentAccount.Id = id;
        HandOver.Picked.CurrentAccount.Kind = kind;
        return FormAs<frmEdycjaKonta>(FormNames::frmEdycjaKonta);
    }
    // OK as the user presses it; true when the dialog closed with the account stored.
    static bool ok(frmEdycjaKonta* dialog)
    {
        // A refused OK leaves the result untouched, so an Accepted from an earlier press has to be
        // cleared or it would pass for a success.
        dialog->setResult(0);
        dialog->cmdOk_Click();
        return dialog->result() == QDialog::Accepted;
    }
    static void chooseKind(frmEdycjaKonta* dialog, int kind)
    {
        // setChecked does not emit clicked, so the handler is called by hand, after the button has
        // changed, as in a real click.
        dialog->optRodzaj[std::size_t(kind)]->setChecked(true);
        dialog->optRodzaj_Click(kind);
    }
};

TEST_F(AccountDialogTest, EachKindOffersItsAmounts)
{
    // The three flags stand for the groups around txtWinien, txtMa and txtLimit, each with its
    // calculator button.
    struct Case {
        int kind;
        bool opening, debt, limit;
    };
    // Kinds 1 and 4 take an opening balance alone, 3 and 5 a debt and a limit, 2 and 6 all three.
    const Case cases[] = {
        {1, true, false, false}, {2, true, true, true},  {3, false, true, true},
        {4, true, false, false}, {5, false, true, true}, {6, true, true, true},
    };
    // One dialog walks through the six kinds, so the test also covers switching back: going from 2
    // to 3 turns the opening balance off, going from 5 to 6 turns it on again.
    frmEdycjaKonta* dialog = open(0, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        chooseKind(dialog, c.kind);
        EXPECT_EQ(dialog->txtWinien->isEnabled(), c.opening);
        EXPECT_EQ(dialog->lblWinien->isEnabled(), c.opening);
        EXPECT_EQ(dialog->cmdKalkulatorWn->isEnabled(), c.opening);
        EXPECT_EQ(dialog->txtMa->isEnabled(), c.debt);
        EXPECT_EQ(dialog->cmdKalkulatorMa->isEnabled(), c.debt);
        EXPECT_EQ(dialog->txtLimit->isEnabled(), c.limit);
        EXPECT_EQ(dialog->lblLimit->isEnabled(), c.limit);
        EXPECT_EQ(dialog->cmdKalkulatorLimit->isEnabled(), c.limit);
    }
    UnloadForm(FormNames::frmEdycjaKonta);
    // No kind: nothing is offered.
    dialog = open(0, 0);
    EXPECT_EQ(dialog->SelectedKind(), 0);
    EXPECT_FALSE(dialog->txtWinien->isEnabled());
    EXPECT_FALSE(dialog->txtMa->isEnabled());
    EXPECT_FALSE(dialog->txtLimit->isEnabled());
}

TEST_F(AccountDialogTest, NewAccountIsCreatedOnTheWorkingDayWithWhatTheDisabledBoxesHold)
{
    // A working date other than the pinned May 15 shows that the creation day follows the working
    // date and not today.
    HandOver.Period.WorkingDate = QDate(2024, 2, 29);
    frmEdycjaKonta* dialog = open(0, 2);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("New account"));
    EXPECT_TRUE(dialog->optRodzaj[2]->isChecked());
    for (QLineEdit* box : {dialog->txtWinien, dialog->txtMa, dialog->txtLimit})
        EXPECT_EQ(box->text(), QStringLiteral("0.00"));
    EXPECT_EQ(dialog->lblDataUtworzenia->text(), QStringLiteral("February 29 2024"));

    dialog->txtNazwaKonta->setText(QStringLiteral("  Pocket money  "));
    // Typed while kind 2 still offers the limit; by the time the kind has changed, the bare 500
    // has been reformatted to 500.00.
    dialog->txtLimit->setText(QStringLiteral("500"));
    chooseKind(dialog, 1);  // cash offers no limit, but the typed one stays
    EXPECT_FALSE(dialog->txtLimit->isEnabled());
    EXPECT_EQ(dialog->txtLimit->text(), QStringLiteral("500.00"));
    ASSERT_TRUE(ok(dialog));
    ASSERT_EQ(accountCount(), 1);
    // The blanks around the typed name are trimmed before it is stored.
    EXPECT_EQ(kontaText(1, "nazwa"), QStringLiteral("Pocket money"));
    EXPECT_EQ(kontaText(1, "rodzaj"), QStringLiteral("1"));
    // Compared as a number, since the text of a stored amount may come back as 500 or as 500.0.
    EXPECT_EQ(kontaText(1, "limit").toDouble(), 500);
    EXPECT_EQ(kontaText(1, "datautworzenia"), QStringLiteral("2024-02-29"));
    // The dialog does not hand back the id of the row it created: the record still holds the 0 it
    // was opened with.
    EXPECT_EQ(HandOver.Picked.CurrentAccount.Id, 0);
}

// Four blanks count as no name. OK stops with one message before anything is stored, and the other
// boxes keep their text.
TEST_F(AccountDialogTest, ANameOfBlanksIsRefusedAndTheDialogStaysAsTyped)
{
    frmEdycjaKonta* dialog = open(0, 2);
    dialog->txtNazwaKonta->setText(QStringLiteral("    "));
    dialog->txtOpisKonta->setText(QStringLiteral("kept"));
    EXPECT_FALSE(ok(dialog));
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].title, QStringLiteral("Name missing"));
    EXPECT_EQ(responder.messages[0].icon, 2);
    EXPECT_EQ(dialog->txtOpisKonta->text(), QStringLiteral("kept"));
    EXPECT_EQ(accountCount(), 0);
}

// SQLite's own NOCASE folds only the letters A to Z, so a duplicate check resting on it would miss
// Ż, Ó and Ł and store the second account without asking.
TEST_F(AccountDialogTest, ANewAccountNamedLikeAnotherAsksFirstWhateverTheLetterCase)
{
    addAccount(QStringLiteral("Żółta karta"), 3);
    frmEdycjaKonta* dialog = open(0, 3);
    dialog->txtNazwaKonta->setText(QStringLiteral("ŻÓŁTA KARTA"));
    // Answer 3 declines and answer 2 agrees. After the 3 the same dialog is still open with its
    // text, so OK can be pressed again on it.
    responder.answers = {3};
    EXPECT_FALSE(ok(dialog));
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].text,
              QStringLiteral("An account named ŻÓŁTA KARTA already exists. Add another account with the same name?"));
    EXPECT_EQ(responder.messages[0].buttons, 2);
    EXPECT_EQ(accountCount(), 1);
    EXPECT_EQ(dialog->txtNazwaKonta->text(), QStringLiteral("ŻÓŁTA KARTA"));
    responder.answers = {2};
    EXPECT_TRUE(ok(dialog));
    EXPECT_EQ(accountCount(), 2);
}

TEST_F(AccountDialogTest, AnEditLoadsTheAccountAndMayTakeAnothersName)
{
    addAccount(QStringLiteral("Visa"), 3);
    // The arguments after the name are kind, opening balance, debt, limit and creation day.
    const qint64 id = addAccount(QStringLiteral("Master"), 3, 0, 120.5, 3000, QDate(2023, 6, 1));
    ASSERT_TRUE(db().execute({"UPDATE konta SET opis='Gold' WHERE id=?", {id}}));
    frmEdycjaKonta* dialog = open(id);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Edit account"));
    EXPECT_TRUE(dialog->optRodzaj[3]->isChecked());
    EXPECT_FALSE(dialog->txtWinien->isEnabled());
    EXPECT_EQ(dialog->txtNazwaKonta->text(), QStringLiteral("Master"));
    EXPECT_EQ(dialog->txtOpisKonta->text(), QStringLiteral("Gold"));
    EXPECT_EQ(dialog->txtMa->text(), QStringLiteral("120.50"));
    EXPECT_EQ(dialog->txtLimit->text(), QStringLiteral("3000.00"));
    EXPECT_EQ(dialog->lblDataUtworzenia->text(), QStringLiteral("June 01 2023"));

    // This name matches the other account but for the letter case. A new account would have to ask
    // here; an edit saves without a message.
    dialog->txtNazwaKonta->setText(QStringLiteral("visa"));
    chooseKind(dialog, 2);
    EXPECT_TRUE(ok(dialog));
    EXPECT_TRUE(responder.messages.empty());
    EXPECT_EQ(kontaText(id, "nazwa"), QStringLiteral("visa"));
    EXPECT_EQ(kontaText(id, "rodzaj"), QStringLiteral("2"));
    // The creation day survives the edit, although the working date is now 2024-05-15.
    EXPECT_EQ(kontaText(id, "datautworzenia"), QStringLiteral("2023-06-01"));
}

TEST_F(AccountDialogTest, AmountsReadTheDecimalCommaAndQuotesAreStoredAsTyped)
{
    // Set before the dialog opens, because the boxes are filled in the notation of the locale in
    // force, here 0,00.
    ScopedLocale polish{QLocale(QLocale::Polish, QLocale::Poland)};
    frmEdycjaKonta* dialog = open(0, 6);
    EXPECT_EQ(dialog->txtWinien->text(), QStringLiteral("0,00"));
    // Both kinds of quote would break an SQL statement put together from the typed text; as a
    // bound value they are stored unchanged.
    dialog->txtNazwaKonta->setText(QStringLiteral("Mom's \"box\""));
    dialog->txtWinien->setText(QStringLiteral("1234,56"));
    dialog->txtMa->setText(QStringLiteral("0,1"));
    ASSERT_TRUE(ok(dialog));
    EXPECT_EQ(kontaText(1, "nazwa"), QStringLiteral("Mom's \"box\""));
    // Exact comparison works: the typed text and the literal give the same nearest double, and
    // SQLite keeps a real as a full double.
    EXPECT_EQ(db().scalar("SELECT bowinien FROM konta").toDouble(), 1234.56);
    EXPECT_EQ(db().scalar("SELECT boma FROM konta").toDouble(), 0.1);
}

// Opening balance, debt and limit take only what the locale reads whole,
// from 0.00 to 9 999 999.99; anything else is refused at OK, nothing stored.
TEST_F(AccountDialogTest, AmountsTheLocaleDoesNotReadWholeOrOutOfRangeAreRefused)
{
    ScopedLocale polish{QLocale(QLocale::Polish, QLocale::Poland)};
    // In Polish notation the dot does not group digits, so 12.345,67 is not read whole. 12abc and
    // 1,2,3 have something left over, -5,00 lies below zero, and 1e308 and 10000000,00 lie above
    // the top. 9999999,99 is the top itself and is stored.
    const struct {
        int box;  // 0 opening balance, 1 debt, 2 limit
        const char* typed;
        bool stored;
    } cases[] = {{0, "12.345,67", false}, {1, "12abc", false},       {2, "1,2,3", false},    {0, "-5,00", false},
                 {1, "1e308", false},     {2, "10000000,00", false}, {0, "9999999,99", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Table and messages are emptied for each case, so the counts of 0 or 1 below speak for
        // that case alone.
        db().execute("DELETE FROM konta");
        responder.messages.clear();
        // Kind 6 is used because it enables all three boxes.
        frmEdycjaKonta* dialog = open(0, 6);
        dialog->txtNazwaKonta->setText(QStringLiteral("Savings"));
        QLineEdit* boxes[] = {dialog->txtWinien, dialog->txtMa, dialog->txtLimit};
        boxes[c.box]->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(ok(dialog), c.stored);
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM konta").toInt(), c.stored ? 1 : 0);
        EXPECT_EQ(responder.messages.size(), c.stored ? 0u : 1u);
        // A refused dialog is still open with its bad amount; the next case needs a new one with
        // its boxes at zero.
        UnloadForm(FormNames::frmEdycjaKonta);
    }
}

TEST_F(AccountDialogTest, AFailedSaveTellsTheUserAndKeepsTheDialogOpen)
{
    // The trigger makes the INSERT fail after the dialog's own checks have passed. The ASSERT
    // matters: without the trigger the save would simply succeed.
    ASSERT_TRUE(
        db().executeScript("CREATE TRIGGER refuse BEFORE INSERT ON konta BEGIN SELECT RAISE(ABORT, 'full'); END"));
    frmEdycjaKonta* dialog = open(0, 1);
    dialog->txtNazwaKonta->setText(QStringLiteral("Wallet"));
    EXPECT_FALSE(ok(dialog));
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].title, QStringLiteral("Not saved"));
    EXPECT_EQ(accountCount(), 0);
    EXPECT_EQ(dialog->txtNazwaKonta->text(), QStringLiteral("Wallet"));
}

// QLineEdit's own maxLength cuts a longer text as it is set, so opening and saving an account
// could shorten its stored name. The limit therefore has to apply to typing and not to loading.
TEST_F(AccountDialogTest, ALongerStoredNameIsShownWholeAndTypingStopsAtTheLimit)
{
    const qint64 id = addAccount(QStringLiteral("A name of twenty-two"), 1);
    frmEdycjaKonta* dialog = open(id);
    dialog->show();
    EXPECT_EQ(dialog->txtNazwaKonta->text(), QStringLiteral("A name of twenty-two"));
    // end(false) puts the cursor behind the text without selecting it; keys typed over a selection
    // would replace the name instead of meeting the limit.
    dialog->txtNazwaKonta->end(false);
    QTest::keyClicks(dialog->txtNazwaKonta, QStringLiteral("xyz"));
    EXPECT_EQ(dialog->txtNazwaKonta->text(), QStringLiteral("A name of twenty-two"));
    UnloadForm(FormNames::frmEdycjaKonta);
    dialog = open(0, 1);
    dialog->show();
    for (const auto& [box, limit] : {std::pair{dialog->txtNazwaKonta, frmEdycjaKonta::NameLength},
                                     std::pair{dialog->txtOpisKonta, frmEdycjaKonta::DescriptionLength}}) {
        // Five keys more than allowed are sent, and exactly limit characters must remain.
        QTest::keyClicks(box, QString(limit + 5, u'x'));
        EXPECT_EQ(box->text(), QString(limit, u'x')) << box->objectName().toStdString();
    }
}

// Half of an emoji would be stored as a replacement character.
TEST_F(AccountDialogTest, AnEmojiPastedAcrossTheLimitComesInWholeOrNotAtAll)
{
    frmEdycjaKonta* dialog = open(0, 1);
    // QString counts UTF-16 units and this emoji takes two. With NameLength - 1 letters there is
    // room for one unit, which is half of it, so the whole emoji has to be dropped.
    const QString name = QString(frmEdycjaKonta::NameLength - 1, u'n');
    dialog->txtNazwaKonta->insert(name + QStringLiteral("\U0001F600"));
    EXPECT_EQ(dialog->txtNazwaKonta->text(), name);
    EXPECT_TRUE(ok(dialog));
    EXPECT_EQ(db().scalar("SELECT nazwa FROM konta").toString(), name);
}

// The box and the calculator exchange their amount as text in HandOver.Calculator.Value: 12.5 goes
// out as 12.50, and the returned 321.4 lands in the box as 321.40.
TEST_F(AccountDialogTest, CalculatorStartsFromTheBoxAndWritesItsResultBack)
{
    RegisterStandIns({FormNames::frmKalkulator});
    frmEdycjaKonta* dialog = open(0, 2);
    dialog->txtLimit->setText(QStringLiteral("12.5"));
    // This runs in place of the calculator at the moment it would be shown, and its return value
    // is the dialog's result. Accepted makes the browser of the value, the account dialog, take it
    // over.
    responder.plays[FormNames::frmKalkulator] = [](QDialog*) {
        EXPECT_EQ(HandOver.Calculator.Value, QStringLiteral("12.50"));
        HandOver.Calculator.Value = QStringLiteral("321.4");
        return int(QDialog::Accepted);
    };
    dialog->cmdKalkulatorLimit_Click();
    EXPECT_EQ(dialog->txtLimit->text(), QStringLiteral("321.40"));
    EXPECT_EQ(responder.shown, (std::vector<QString>{FormNames::frmKalkulator}));
}

// A name typed but not confirmed with OK must not reach the konta table.
TEST_F(AccountDialogTest, CancelStoresNothing)
{
    frmEdycjaKonta* dialog = open(0, 1);
    dialog->txtNazwaKonta->setText(QStringLiteral("Wallet"));
    dialog->cmdAnuluj_Click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(accountCount(), 0);
}

}  // namespace
}  // namespace brivna::test
