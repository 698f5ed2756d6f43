// The question dialog: a new question or a new text for one not sent yet,
// stored as one line; an empty text refused; Cancel stores nothing.
#include "questions/frmZadajPytanieEdycja.h"
#include "tests/questions/QuestionsFixture.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace brivna::test {
namespace {

using frmZadajPytanieEdycjaTest = QuestionsTest;

// Id 0 in the hand-over asks for a new question, so the box opens empty and OK adds a row instead
// of changing one.
TEST_F(frmZadajPytanieEdycjaTest, ANewQuestionIsStoredAsOneLineNotSentYet)
{
    HandOver.Picked.CurrentQuestion.Id = 0;
    frmZadajPytanieEdycja dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Your question"));
    EXPECT_TRUE(dialog.txtPytanie->toPlainText().isEmpty());
    // Blanks around the text stay; each line break becomes a blank (the box
    // holds a pasted CR LF as one line break).
    dialog.txtPytanie->setPlainText(QStringLiteral("  Pierwsza linia\nDruga\r\nTrzecia 'x' "));
    dialog.cmdOk_Click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const auto questions = QueryQuestions(db()).value();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].pytanie, QStringLiteral("  Pierwsza linia Druga Trzecia 'x' "));
    // OK puts the joined one-line text back into the hand-over, the same text as in the row, not
    // the text with line breaks that was typed.
    EXPECT_EQ(HandOver.Picked.CurrentQuestion.Text, questions[0].pytanie);
    EXPECT_TRUE(questions[0].datawyslania.isEmpty());
    EXPECT_TRUE(questions[0].idpytania.isEmpty());
}

TEST_F(frmZadajPytanieEdycjaTest, AQuestionOpensWithItsTextAndOkReplacesIt)
{
    const qint64 id = addQuestion(QStringLiteral("Stara treść"));
    // The second row would show an update that is not limited to the picked id.
    const qint64 other = addQuestion(QStringLiteral("Inne"));
    HandOver.Picked.CurrentQuestion.Id = id;
    frmZadajPytanieEdycja dialog;
    EXPECT_EQ(dialog.txtPytanie->toPlainText(), QStringLiteral("Stara treść"));
    dialog.txtPytanie->setPlainText(QStringLiteral("Nowa treść"));
    dialog.cmdOk_Click();
    EXPECT_EQ(question(id).pytanie, QStringLiteral("Nowa treść"));
    EXPECT_EQ(question(other).pytanie, QStringLiteral("Inne"));
}

TEST_F(frmZadajPytanieEdycjaTest, AnEmptyTextIsRefusedAndTheDialogStaysOpen)
{
    HandOver.Picked.CurrentQuestion.Id = 0;
    frmZadajPytanieEdycja dialog;
    // 42 is neither Accepted (1) nor Rejected (0), so finding it again after OK proves that the
    // dialog was not closed.
    dialog.setResult(42);
    // The text is not empty as a string, but it holds nothing except blanks, a tab and line
    // breaks, and that counts as empty.
    dialog.txtPytanie->setPlainText(QStringLiteral("  \r\n \n\t"));
    dialog.cmdOk_Click();
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0], (MessageCall{QStringLiteral("Please write your question first."), 1,
                                                  QStringLiteral("Empty question"), 1}));
    EXPECT_EQ(dialog.result(), 42);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM pytania").toInt(), 0);
}

TEST_F(frmZadajPytanieEdycjaTest, CancelAndEscStoreNothing)
{
    const qint64 id = addQuestion(QStringLiteral("Bez zmian"));
    HandOver.Picked.CurrentQuestion.Id = id;
    frmZadajPytanieEdycja dialog;
    dialog.setResult(42);
    dialog.txtPytanie->setPlainText(QStringLiteral("Zmienione"));
    // A plain QDialog rejects itself on Esc, which would turn the result into 0; the 42 set before
    // shows that the key was swallowed.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), 42);  // Esc means nothing here
    dialog.cmdAnuluj_Click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(question(id).pytanie, QStringLiteral("Bez zmian"));
}

TEST_F(frmZadajPytanieEdycjaTest, TheBoxTakesAtMostAThousandCharacters)
{
    HandOver.Picked.CurrentQuestion.Id = 0;
    frmZadajPytanieEdycja dialog;
    dialog.txtPytanie->setPlainText(QString(998, u'a'));
    // setPlainText leaves the cursor at the start, so it has to move to the end for the next text
    // to be appended.
    dialog.txtPytanie->moveCursor(QTextCursor::End);
    dialog.txtPytanie->insertPlainText(QStringLiteral("bcdef"));
    // 998 characters leave room for two more: of "bcdef" the box keeps "bc" and drops "def".
    EXPECT_EQ(dialog.txtPytanie->toPlainText(), QString(998, u'a') + QStringLiteral("bc"));
}

TEST_F(frmZadajPytanieEdycjaTest, AQuestionThatCannotBeStoredIsNotLostSilently)
{
    // From here on writes to the questions fail, so OK must report it, leave the dialog open and
    // keep the typed text for another try.
    failQuestionWrites();
    HandOver.Picked.CurrentQuestion.Id = 0;
    frmZadajPytanieEdycja dialog;
    dialog.setResult(42);
    dialog.txtPytanie->setPlainText(QStringLiteral("Pytanie"));
    dialog.cmdOk_Click();
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].title, QStringLiteral("Could not save"));
    EXPECT_EQ(dialog.result(), 42);
    EXPECT_EQ(dialog.txtPytanie->toPlainText(), QStringLiteral("Pytanie"));
}

}  // namespace
}  // namespace brivna::test
