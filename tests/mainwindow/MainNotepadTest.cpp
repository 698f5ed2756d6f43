// The notepad: clear, copy, paste at the caret, the 2000-character limit and
// the round trip through the settings row.
#include "core/state/Setup.h"
#include "tests/mainwindow/MainWindowFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <functional>

namespace brivna {
namespace {

// GoogleTest skips the test body after a fatal failure in SetUp, so no test here runs on a window
// that failed to load.
class MainNotepadTest : public test::MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_NE(load(), nullptr);
    }
    // The first setPosition moves anchor and caret together and the second moves the caret alone,
    // so equal arguments give a bare caret. textCursor() returns a copy, which takes effect once
    // setTextCursor hands it back.
    void select(int start, int end)
    {
        QTextCursor cursor = window->txtNotatnik->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        window->txtNotatnik->setTextCursor(cursor);
    }
};

// Selected text is kept, not replaced: with 2 to 4 selected in "abcdef" the caret stands at 4, yet
// "XY" lands at 2 and the caret ends at 4, just behind it. An empty clipboard changes no text but
// still collapses the selection to its start. With 1990 characters present, 10 of the 20 pasted
// ones fit.
TEST_F(MainNotepadTest, PasteGoesInAtTheStartOfTheSelection)
{
    struct Case {
        QString text;
        int selectionStart, selectionEnd;
        QString clipboard;
        QString expected;
        int caret;
    };
    const QString long1990(1990, u'x');
    const Case cases[] = {
        {QStringLiteral("abcdef"), 3, 3, QStringLiteral("XY"), QStringLiteral("abcXYdef"), 5},
        {QStringLiteral("abcdef"), 2, 4, QStringLiteral("XY"), QStringLiteral("abXYcdef"), 4},
        {QStringLiteral("abcdef"), 2, 4, QString(), QStringLiteral("abcdef"), 2},
        {long1990, 1990, 1990, QString(20, u'y'), long1990 + QString(10, u'y'), 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.left(12).toStdString());
        window->txtNotatnik->setPlainText(c.text);
        select(c.selectionStart, c.selectionEnd);
        QApplication::clipboard()->setText(c.clipboard);
        window->cmdNotatnik_Click(2);
        EXPECT_EQ(window->txtNotatnik->toPlainText(), c.expected);
        EXPECT_EQ(window->txtNotatnik->textCursor().position(), c.caret);
        EXPECT_FALSE(window->txtNotatnik->textCursor().hasSelection());
    }
}

TEST_F(MainNotepadTest, ClearAndCopy)
{
    window->txtNotatnik->setPlainText(QStringLiteral("shopping: bread"));
    // A known old value shows that the copy itself filled the clipboard.
    QApplication::clipboard()->setText(QStringLiteral("old"));
    window->cmdNotatnik_Click(1);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("shopping: bread"));
    EXPECT_EQ(window->txtNotatnik->toPlainText(), QStringLiteral("shopping: bread"));
    window->cmdNotatnik_Click(0);
    EXPECT_TRUE(window->txtNotatnik->toPlainText().isEmpty());
    window->close();
    EXPECT_EQ(storedNotepad(), QString());
}

// A notepad the data file refuses is not lost unseen: the user may stay and
// keep the text, or close without it.
TEST_F(MainNotepadTest, ANotepadThatCannotBeStoredLetsTheUserStay)
{
    // This must come before the trigger, which would refuse this update too.
    ASSERT_TRUE(db().execute("UPDATE setup SET notatnik='stored before'"));
    ASSERT_TRUE(db().execute("CREATE TRIGGER refuse BEFORE UPDATE ON setup BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    window->show();
    window->txtNotatnik->setPlainText(QStringLiteral("new notes"));

    responder.answers = {3};  // No: stay
    EXPECT_FALSE(window->close());
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].buttons, 2);
    EXPECT_TRUE(responder.messages[0].text.startsWith(QStringLiteral("The notepad could not be saved")));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->txtNotatnik->toPlainText(), QStringLiteral("new notes"));
    EXPECT_NE(SharedDatabase(), nullptr);  // still open for the window

    // The trigger is still in place, so the second close meets the same refusal and asks again,
    // which brings the message count to 2.
    responder.answers = {2};  // Yes: close without it
    EXPECT_TRUE(window->close());
    EXPECT_EQ(responder.messages.size(), 2u);
    EXPECT_EQ(storedNotepad(), QStringLiteral("stored before"));
}

TEST_F(MainNotepadTest, TypingStopsAtTheLimit)
{
    window->txtNotatnik->setPlainText(QString(1999, u'a'));
    // setPlainText leaves the caret at the start, so it has to be moved for the insertion to go at
    // the end. One place is free there: "b" fits, "cd" is dropped.
    window->txtNotatnik->moveCursor(QTextCursor::End);
    window->txtNotatnik->insertPlainText(QStringLiteral("bcd"));
    EXPECT_EQ(window->txtNotatnik->toPlainText(), QString(1999, u'a') + u'b');
}

// The cut at 2000 never keeps half of a character made of two UTF-16 units:
// an emoji across the limit goes whole, however the text came in.
TEST_F(MainNotepadTest, TheCutAtTheLimitNeverSplitsACharacter)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // two UTF-16 units
    // One unit is free and the emoji needs two, so it is dropped. The "b" after it would fit alone
    // but must not appear either: the text ends at the cut and nothing moves up into the gap.
    const QString text1999 = QString(1999, u'a');
    const struct {
        const char* how;
        std::function<void()> enter;
    } cases[] =
        {
            {"typed",
             [&] {
        window->txtNotatnik->setPlainText(text1999);
        window->txtNotatnik->moveCursor(QTextCursor::End);
        window->txtNotatnik->insertPlainText(emoji + u'b');
             }},
            {"pasted",
             [&] {
        window->txtNotatnik->setPlainText(text1999);
        select(1999, 1999);
        QApplication::clipboard()->setText(emoji + u'b');
        window->cmdNotatnik_Click(2);
             }},
      {"set", [&] { window->txtNotatnik->setPlainText(text1999 + emoji); }},
      };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        c.enter();
        EXPECT_EQ(window->txtNotatnik->toPlainText(), text1999);
    }
    // 1998 units plus the emoji's two make exactly 2000, so here the emoji stays and is stored.
    window->txtNotatnik->setPlainText(QString(1998, u'a') + emoji);
    window->close();
    EXPECT_EQ(storedNotepad(), QString(1998, u'a') + emoji);
}

TEST_F(MainNotepadTest, ApostrophesAndLongTextsSurviveTheRoundTrip)
{
    // The first part has 41 characters, so the whole is 2001 and loses its last "z". Its quotes
    // would end an SQL string literal if the text were pasted into the statement.
    const QString text = QStringLiteral("It's Bob's '); DROP TABLE setup; -- note\n") + QString(1960, u'z');
    window->txtNotatnik->setPlainText(text);
    window->close();
    EXPECT_EQ(storedNotepad(), text.left(2000));

    // Loading the form afresh makes the text come back through the stored row, not from the old
    // widget.
    UnloadForm(QStringLiteral("frmMain"));
    LoadSetup();
    ASSERT_NE(load(), nullptr);
    EXPECT_EQ(window->txtNotatnik->toPlainText(), text.left(2000));
}

}  // namespace
}  // namespace brivna
