// The counterparty dialog: new and edit, texts stored exactly as typed, the
// empty-name message, the duplicate question, the bank account by edition,
// the length limits, the tab order, zero characters pasted, and a save that
// fails.
#include "archive/SoundDataFile.h"
#include "core/ui/FormNames.h"
#include "counterparties/frmEdycjaKontrahenta.h"
#include "tests/counterparties/CounterpartiesFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace brivna::test {
namespace {

// Each test hands an id to open, drives the dialog through its boxes and click handlers, and then
// judges it by three things: result(), the messages the fixture's responder recorded, and the
// kontrahent row read back from the data file. The id is the one input of the dialog; 0 opens it
// for a new counterparty, another value for an edit. Tests that open the dialog more than once
// unload it by name in between. type and sample supply a full set of texts for the tests that
// compare a whole record.
class CounterpartyDialogTest : public CounterpartiesTest {
protected:
    // The id must be in HandOver before the form is fetched, since the dialog has no parameter to
    // take it.
    frmEdycjaKontrahenta* open(qint64 id)
    {
        HandOver.Picked.CurrentCounterparty.Id = id;
        return FormAs<frmEdycjaKontrahenta>(FormNames::frmEdycjaKontrahenta);
    }
    // Fills the nine text boxes and leaves the id of c unused. QLineEdit::setText cuts at the
    // box's maximum length, so texts passed here must fit the limits if they are to be compared
    // afterwards.
    static void type(frmEdycjaKontrahenta* d, const CounterpartyDetails& c)
    {
        d->txtNazwaSkrocona->setText(c.shortName);
        d->txtOpis->setPlainText(c.description);
        d->txtNazwa->setText(c.fullName);
        d->txtAdres->setText(c.street);
        d->txtMiasto->setText(c.town);
        d->txtTelefon->setText(c.telephone);
        d->txtKonto->setText(c.account);
        d->txtBank->setText(c.bank);
        d->txtLk->setText(c.checkNumber);
    }
    // The texts carry leading and trailing blanks, quotes, a line break and a piece of SQL, so
    // trimming them or pasting them into a statement would change the row or break the write.
    // 10901014 and 61 exactly fill the 8 and 2 characters of txtBank and txtLk. The id is 0 and
    // has to be replaced by the stored one before records are compared.
    static CounterpartyDetails sample()
    {
        return {0,
                QStringLiteral(" O'Neil's "),
                QStringLiteral(" Rent 'n' bills\nsecond line "),
                QStringLiteral("  Anna O'Neil"),
                QStringLiteral("Main St 5 "),
                QStringLiteral("00-950 Warszawa"),
                QStringLiteral("' OR 1=1 --"),
                QStringLiteral(" 1090 1014 "),
                QStringLiteral("10901014"),
                QStringLiteral("61")};
    }
};

TEST_F(CounterpartyDialogTest, NewCounterpartyStartsEmptyAndStoresEveryTextExactly)
{
    frmEdycjaKontrahenta* d = open(0);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("New counterparty"));
    for (QLineEdit* box : {d->txtNazwaSkrocona, d->txtNazwa, d->txtAdres, d->txtMiasto, d->txtTelefon, d->txtKonto,
                           d->txtBank, d->txtLk})
        EXPECT_TRUE(box->text().isEmpty()) << box->objectName().toStdString();
    EXPECT_TRUE(d->txtOpis->toPlainText().isEmpty());

    const CounterpartyDetails typed = sample();
    type(d, typed);
    d->cmdOk_Click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_TRUE(responder.messages.empty());
    // This must stop the test on failure: the SELECT without a WHERE that follows finds the new id
    // only because there is a single row.
    ASSERT_EQ(rowCount("kontrahent"), 1);
    CounterpartyDetails expected = typed;
    expected.id = db().scalar("SELECT id FROM kontrahent").toLongLong();
    EXPECT_EQ(QueryCounterparty(db(), expected.id), expected);
    // The dialog hands nothing back.
    EXPECT_EQ(HandOver.Picked.CurrentCounterparty.Id, 0);
}

TEST_F(CounterpartyDialogTest, EditShowsTheStoredTextsAndWritesThemBackUnchanged)
{
    CounterpartyDetails stored = sample();
    // Typing ends at 150 characters. These 170 are put in the row directly, so the test shows that
    // neither loading nor saving cuts a longer description that is already in the file.
    stored.description = QString(170, u'd');  // longer than the box takes when typing
    stored.id = addCounterparty(stored);
    frmEdycjaKontrahenta* d = open(stored.id);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Edit counterparty"));
    EXPECT_EQ(d->txtNazwaSkrocona->text(), stored.shortName);
    EXPECT_EQ(d->txtOpis->toPlainText(), stored.description);
    EXPECT_EQ(d->txtLk->text(), stored.checkNumber);
    d->cmdOk_Click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    // Comparing the whole record also covers the boxes not looked at one by one above, such as the
    // address and the account.
    EXPECT_EQ(QueryCounterparty(db(), stored.id), stored);
    EXPECT_EQ(HandOver.Picked.CurrentCounterparty.Id, stored.id);
}

TEST_F(CounterpartyDialogTest, AnEmptyShortNameIsRefusedAndOneBlankIsAName)
{
    frmEdycjaKontrahenta* d = open(0);
    // A text in another box shows after the refusal that the user's typing is kept.
    d->txtTelefon->setText(QStringLiteral("123"));
    d->cmdOk_Click();
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0], (MessageCall{QStringLiteral("Please enter a short name for the counterparty."), 1,
                                                  QStringLiteral("Name missing"), 2}));
    // Zero is the result a QDialog starts with, so the dialog was not accepted.
    EXPECT_EQ(d->result(), 0);
    EXPECT_EQ(d->txtTelefon->text(), QStringLiteral("123"));
    EXPECT_EQ(rowCount("kontrahent"), 0);

    // The check is for an empty text, not a blank one: a single space passes and is stored as it
    // stands.
    d->txtNazwaSkrocona->setText(QStringLiteral(" "));
    d->cmdOk_Click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(db().scalar("SELECT skrocona FROM kontrahent").toString(), QStringLiteral(" "));
}

TEST_F(CounterpartyDialogTest, ANewNameAlreadyUsedIsAskedAboutAndAnEditIsNot)
{
    const qint64 shop = addCounterparty(QStringLiteral("Shop"));
    const qint64 other = addCounterparty(QStringLiteral("Other"));
    frmEdycjaKontrahenta* d = open(0);
    // The name differs from the stored Shop in case alone, so the duplicate search has to ignore
    // case. The question quotes the name as typed, SHOP.
    d->txtNazwaSkrocona->setText(QStringLiteral("SHOP"));
    d->txtMiasto->setText(QStringLiteral("Town"));
    // Answer 3 declines: no row is added and the dialog stays open with its texts. Answer 2, given
    // further down, goes ahead and adds the third row.
    responder.answers = {3};
    d->cmdOk_Click();
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(
        responder.messages[0],
        (MessageCall{
            QStringLiteral("A counterparty named SHOP already exists. Add another counterparty with the same name?"), 2,
            QStringLiteral("Name already used"), 1}));
    EXPECT_EQ(d->result(), 0);
    EXPECT_EQ(d->txtMiasto->text(), QStringLiteral("Town"));
    EXPECT_EQ(rowCount("kontrahent"), 2);
    responder.answers = {2};
    d->cmdOk_Click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(rowCount("kontrahent"), 3);
    UnloadForm(FormNames::frmEdycjaKontrahenta);

    // Drops the question recorded for the new counterparty, so that the empty message list below
    // speaks for the edit alone.
    responder.clear();
    d = open(other);
    d->txtNazwaSkrocona->setText(QStringLiteral("Shop"));
    d->cmdOk_Click();
    EXPECT_TRUE(responder.messages.empty());
    EXPECT_EQ(QueryCounterparty(db(), other)->shortName, QStringLiteral("Shop"));
    // The edit may produce a second Shop without a question; the first one must remain a row of
    // its own.
    EXPECT_EQ(QueryCounterparty(db(), shop)->shortName, QStringLiteral("Shop"));
}

TEST_F(CounterpartyDialogTest, TheBankAccountIsShownInThePolishEditionOnlyAndStoredInBoth)
{
    CounterpartyDetails stored = sample();
    stored.id = addCounterparty(stored);
    // The record carries over between the passes. Edition 1 stores the changed full name; edition
    // 2 then saves with Frame1 hidden, and the comparison of the whole record proves that the
    // account texts survive although nobody could see them.
    for (const int edition : {1, 2}) {
        SCOPED_TRACE(edition);
        Env.EditionLanguage = edition;
        frmEdycjaKontrahenta* d = open(stored.id);
        // isHidden tells what the dialog decided about the frame. isVisible would be false in both
        // editions, because the dialog itself is not shown in this test.
        EXPECT_EQ(d->Frame1->isHidden(), edition != 1);
        // The buttons follow the last frame shown, and the dialog ends below them.
        const QWidget* lastFrame = edition == 1 ? d->Frame1 : d->Frame3;
        EXPECT_GT(d->cmdOk->y(), lastFrame->geometry().bottom());
        EXPECT_GT(d->height(), d->cmdOk->geometry().bottom());
        d->txtNazwa->setText(QStringLiteral("Changed"));
        d->cmdOk_Click();
        stored.fullName = QStringLiteral("Changed");
        EXPECT_EQ(QueryCounterparty(db(), stored.id), stored);
        UnloadForm(FormNames::frmEdycjaKontrahenta);
    }
    // A new counterparty in the English edition stores the hidden boxes empty.
    frmEdycjaKontrahenta* d = open(0);
    d->txtNazwaSkrocona->setText(QStringLiteral("New"));
    d->cmdOk_Click();
    // The loop left the edition at 2. The table already holds the edited row, so the new one is
    // found by its highest id.
    const qint64 id = db().scalar("SELECT MAX(id) FROM kontrahent").toLongLong();
    EXPECT_TRUE(QueryCounterparty(db(), id)->account.isEmpty());
    EXPECT_TRUE(QueryCounterparty(db(), id)->checkNumber.isEmpty());
}

TEST_F(CounterpartyDialogTest, TypingStopsAtEachBoxsLimitAlsoInTheDescription)
{
    // Edition 1 keeps the bank account boxes on the screen, where they can take the keys typed
    // below.
    Env.EditionLanguage = 1;
    frmEdycjaKontrahenta* d = open(0);
    d->show();
    struct Limit {
        QLineEdit* box;
        int length;
    };
    for (const Limit& l :
         {Limit{d->txtNazwaSkrocona, 16}, Limit{d->txtNazwa, 30}, Limit{d->txtAdres, 30}, Limit{d->txtMiasto, 30},
          Limit{d->txtTelefon, 30}, Limit{d->txtLk, 2}, Limit{d->txtBank, 8}, Limit{d->txtKonto, 25}}) {
        // Forty characters exceed the largest limit in the table, 30, so a box without a limit
        // would show up with 40.
        QTest::keyClicks(l.box, QString(40, u'x'));
        EXPECT_EQ(l.box->text().size(), l.length) << l.box->objectName().toStdString();
    }
    // The description is a QPlainTextEdit, which has no maximum length of its own. After 149
    // characters the b is the 150th and is taken, and the c is dropped.
    QTest::keyClicks(d->txtOpis, QString(149, u'a'));
    QTest::keyClicks(d->txtOpis, QStringLiteral("bc"));
    EXPECT_EQ(d->txtOpis->toPlainText(), QString(149, u'a') + u'b');
    // Pasted text is cut where it came in; the text after the cursor stays.
    d->txtOpis->setPlainText(QString(100, u'a') + QStringLiteral("END"));
    // textCursor returns a copy; moving it has no effect on the box until setTextCursor hands it
    // back.
    QTextCursor cursor = d->txtOpis->textCursor();
    cursor.setPosition(10);
    d->txtOpis->setTextCursor(cursor);
    // The box holds 100 + 3 = 103 characters, which leaves room for 47 of the 60 inserted. The
    // result is 10 + 47 + 90 + 3 = 150, with END untouched.
    d->txtOpis->insertPlainText(QString(60, u'p'));
    EXPECT_EQ(d->txtOpis->toPlainText(),
              QString(10, u'a') + QString(47, u'p') + QString(90, u'a') + QStringLiteral("END"));
}

TEST_F(CounterpartyDialogTest, TabRunsFromTheShortNameThroughTheBankAccountToTheButtons)
{
    Env.EditionLanguage = 1;
    frmEdycjaKontrahenta* d = open(0);
    d->show();
    // Keyboard focus needs an active window; without one QApplication::focusWidget returns null
    // and the loop stops at its first assertion.
    QApplication::setActiveWindow(d);
    d->txtNazwaSkrocona->setFocus();
    // The list starts with the second box, as txtNazwaSkrocona already has the focus. txtOpis is
    // the delicate step: a QPlainTextEdit takes Tab as a character by default, so it has to be set
    // to pass the focus on.
    std::vector<QWidget*> expected = {d->txtOpis, d->txtNazwa, d->txtAdres, d->txtMiasto, d->txtTelefon,
                                      d->txtLk,   d->txtBank,  d->txtKonto, d->cmdOk,     d->cmdAnuluj};
    for (QWidget* next : expected) {
        // The key goes to the widget that really has the focus, not to the one expected, so the
        // walk follows the true chain.
        QWidget* from = QApplication::focusWidget();
        ASSERT_NE(from, nullptr);
        QTest::keyClick(from, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
}

// A plain box keeps a zero character pasted into it, and the file must not:
// a zero byte in a stored text is what a damaged page reads as, and
// Devededu's check of the data file refuses the file for it. Each box gets a
// text with zeros pasted (Ctrl+V), OK is clicked, and the row read back from
// the file holds each text without them; the check takes the file.
TEST_F(CounterpartyDialogTest, ZeroCharactersPastedIntoTheBoxesAreNotStored)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The guard runs on every way out of the test, including a failed ASSERT, which returns at
    // once. The old text is captured here, before the first paste replaces it.
    const auto restoreClipboard = qScopeGuard([clipboard, before = clipboard->text()] { clipboard->setText(before); });
    Env.EditionLanguage = 1;
    frmEdycjaKontrahenta* d = open(0);
    d->show();
    QApplication::setActiveWindow(d);
    const QChar zero(0);
    struct Paste {
        QWidget* box;
        const char* column;
        QString pasted;
        QString stored;
    };
    // The zeros stand at the end, at the start, doubled in the middle and alone. A text made of
    // zeros only must come back empty; the comparison below takes an SQL NULL as empty too, since
    // a null QString equals an empty one.
    const Paste pastes[] = {
        {d->txtNazwaSkrocona, "skrocona", QStringLiteral("Shop") + zero, QStringLiteral("Shop")},
        {d->txtOpis, "opis", zero + QStringLiteral("Rent") + zero + zero + QStringLiteral(" bills"),
         QStringLiteral("Rent bills")},
        {d->txtKonto, "konto", QStringLiteral("61 1090") + zero + QStringLiteral(" 1014"),
         QStringLiteral("61 1090 1014")},
        {d->txtBank, "bank", QString(3, zero), QString()},
    };
    // The two box types share no text method, so the cast picks the right one. Only QLineEdit and
    // QPlainTextEdit may stand in the table; for another type the second cast would give a null
    // pointer.
    const auto shown = [](QWidget* box) {
        if (const auto* line = qobject_cast<QLineEdit*>(box))
            return line->text();
        return qobject_cast<QPlainTextEdit*>(box)->toPlainText();
    };
    for (const Paste& paste : pastes) {
        clipboard->setText(paste.pasted);
        paste.box->setFocus();
        QTest::keyClick(paste.box, Qt::Key_V, Qt::ControlModifier);
        // Proves that the zeros did reach the box. If the paste had already lost them, the check
        // of the stored texts would pass without showing anything about saving.
        ASSERT_EQ(shown(paste.box), paste.pasted) << paste.column;
    }
    QTest::mouseClick(d->cmdOk, Qt::LeftButton);
    ASSERT_EQ(d->result(), QDialog::Accepted);
    ASSERT_TRUE(responder.messages.empty());

    // Reads through a second connection of its own, so the values come from the data file and not
    // from the dialog or the fixture's connection.
    std::unique_ptr<Database> file = Database::openExisting(DataFilePath());
    ASSERT_TRUE(file);
    for (const Paste& paste : pastes) {
        // A column name cannot be a bound parameter, so it is put into the statement text; the
        // names come from the fixed table above. One row exists, so no WHERE is needed.
        const QVariant stored =
            file->scalar(QStringLiteral("SELECT %1 FROM kontrahent").arg(QLatin1String(paste.column)));
        EXPECT_EQ(stored.toString(), paste.stored) << paste.column;
    }
    // Lets go of the second connection before the file is checked.
    file.reset();
    const DataFileVerdict verdict = CheckSoundDataFile(DataFilePath(), DataFilePassword());
    EXPECT_EQ(verdict.flaw, DataFileFlaw::None) << verdict.details.join(u'\n').toStdString();
}

TEST_F(CounterpartyDialogTest, ASaveThatFailsIsReportedAndTheDialogStaysOpen)
{
    const qint64 id = addCounterparty(QStringLiteral("Shop"));
    failWritesTo("kontrahent");
    // Id 0 makes the dialog insert and the other id makes it update, so both ways of writing have
    // to report the failure.
    for (const qint64 edited : {qint64(0), id}) {
        SCOPED_TRACE(edited);
        responder.clear();
        frmEdycjaKontrahenta* d = open(edited);
        d->txtNazwaSkrocona->setText(QStringLiteral("Market"));
        d->cmdOk_Click();
        ASSERT_EQ(responder.messages.size(), 1u);
        EXPECT_EQ(responder.messages[0].title, QStringLiteral("Not saved"));
        EXPECT_EQ(d->result(), 0);
        EXPECT_EQ(d->txtNazwaSkrocona->text(), QStringLiteral("Market"));
        UnloadForm(FormNames::frmEdycjaKontrahenta);
    }
    EXPECT_EQ(rowCount("kontrahent"), 1);
    EXPECT_EQ(QueryCounterparty(db(), id)->shortName, QStringLiteral("Shop"));

    // The counterparty deleted meanwhile: the edit is not reported as saved either.
    ASSERT_TRUE(db().execute("DROP TRIGGER fail_kontrahent_UPDATE"));
    ASSERT_TRUE(db().execute("DROP TRIGGER fail_kontrahent_DELETE"));
    frmEdycjaKontrahenta* d = open(id);
    // The row goes after the dialog has loaded it, so the save is an update that finds no row to
    // change.
    ASSERT_TRUE(db().execute({"DELETE FROM kontrahent WHERE id=?", {id}}));
    d->cmdOk_Click();
    EXPECT_EQ(d->result(), 0);
    EXPECT_EQ(responder.messages.back().title, QStringLiteral("Not saved"));
}

TEST_F(CounterpartyDialogTest, CancelStoresNothing)
{
    // The box is filled so that there is something Cancel could wrongly store.
    frmEdycjaKontrahenta* d = open(0);
    d->txtNazwaSkrocona->setText(QStringLiteral("Shop"));
    d->cmdAnuluj_Click();
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_EQ(rowCount("kontrahent"), 0);
}

}  // namespace
}  // namespace brivna::test
