// The box that shows a report: its lines stand where a rich-text box put
// them, it paints what a rich-text box painted, and its text is selected
// with the keyboard and the mouse and copied as a rich-text box let it be.
#include "reports/ReportView.h"
#include "tests/reports/ReportFixture.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace brivna;

namespace {

// Holds a small report with bold text, numbered entries and a scaled chart, and checks its view
// mostly against Qt's own text classes. The constructor fills the text before handing its address
// to the view. Layout and painting tests write the same text into a QTextDocument or QTextEdit and
// compare positions or pixels, and the mouse test takes its click points from such a document.
// Keyboard tests compare the selected text with literals or with the report's own plain text.
class ReportViewTest : public ::testing::Test {
protected:
    ReportViewTest()
    {
        text.append(u"Period: May 2024", true);
        text.append(u"\n\nNo. Date      Description\n", false);
        for (int line = 1; line <= 60; ++line)
            text.append(QStringLiteral("%1   02-May-24 Bread and milk %1\n").arg(line, -3), false);
        QImage chart(200, 120, QImage::Format_RGB32);
        chart.fill(Qt::darkGreen);
        text.appendPicture(chart, QSizeF(400, 240));
        text.append(u"\nReport made on June 14 2024", false);
        view.resize(500, 300);
        view.setReport(&text);
    }

    // Declared before the view so that it is destroyed after it: the view is given a pointer to
    // this text.
    ReportText text;
    ReportView view;
};

}  // namespace

TEST_F(ReportViewTest, LinesStandWhereARichTextBoxPutThem)
{
    QTextDocument document;
    text.writeInto(document, {}, text.end());
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    // Each report line becomes one block, so block numbers serve as line numbers.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        ASSERT_EQ(view.lineTop(block.blockNumber()), qRound(layout->blockBoundingRect(block).top()))
            << block.blockNumber();
    // The line number past the last gives the bottom of the last line; the 4 is QTextDocument's
    // default margin below it.
    EXPECT_EQ(view.lineTop(text.lineCount()) + 4, qRound(layout->documentSize().height()));
    // The view scrolls over exactly that height.
    EXPECT_EQ(view.verticalScrollBar()->maximum() + view.viewport()->height(), qRound(layout->documentSize().height()));
}

TEST_F(ReportViewTest, PaintsWhatARichTextBoxPainted)
{
    QTextEdit box;
    box.setReadOnly(true);
    // Wrapping would break long lines in the box and move everything below them.
    box.setLineWrapMode(QTextEdit::NoWrap);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    text.writeInto(*box.document(), {}, text.end());
    box.resize(view.size());
    box.show();
    view.show();
    for (const int scroll : {0, 400}) {
        SCOPED_TRACE(scroll);
        box.verticalScrollBar()->setValue(scroll);
        view.verticalScrollBar()->setValue(scroll);
        // With viewports of different sizes the images could not be equal, whatever was painted.
        ASSERT_EQ(box.viewport()->size(), view.viewport()->size());
        EXPECT_EQ(view.viewport()->grab().toImage(), box.viewport()->grab().toImage());
    }
}

TEST_F(ReportViewTest, TheKeyboardMovesAndSelectsAsInATextBox)
{
    const struct {
        const char* what;
        std::vector<QKeySequence> keys;
        QString selected;
    } cases[] = {
        {"Shift+Right twice",
         {QKeySequence(Qt::SHIFT | Qt::Key_Right), QKeySequence(Qt::SHIFT | Qt::Key_Right)},
         QStringLiteral("Pe")},
        {"Shift+Down takes the line and its break",
         {QKeySequence(Qt::SHIFT | Qt::Key_Down)},
         QStringLiteral("Period: May 2024\n")},
        {"Shift+End", {QKeySequence(Qt::SHIFT | Qt::Key_End)}, QStringLiteral("Period: May 2024")},
        {"Down, then Shift+Left over the break",
         {QKeySequence(Qt::Key_Down), QKeySequence(Qt::Key_Down), QKeySequence(Qt::SHIFT | Qt::Key_Left)},
         QStringLiteral("\n")},
        {"Ctrl+End, then Shift+Home",
         {QKeySequence::MoveToEndOfDocument, QKeySequence(Qt::SHIFT | Qt::Key_Home)},
         QStringLiteral("Report made on June 14 2024")},
        {"Ctrl+A", {QKeySequence::SelectAll}, text.toPlainText()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the cursor back at the start of the report, where the keys of each case begin.
        view.setSelection({}, {});
        for (const QKeySequence& keys : c.keys)
            QTest::keySequence(&view, keys);
        EXPECT_EQ(view.selectedText(), c.selected);
    }

    // Ctrl+C copies the selection, pictures left out.
    QApplication::clipboard()->clear();
    // Relies on Ctrl+A being the last case: the whole report is still selected here.
    QTest::keySequence(&view, QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), text.toPlainText().remove(QChar::ObjectReplacementCharacter));

    // Ctrl+End shows the last line.
    view.setSelection({}, {});
    QTest::keySequence(&view, QKeySequence::MoveToEndOfDocument);
    EXPECT_EQ(view.lastShownLine(), text.lineCount() - 1);
    EXPECT_EQ(view.cursorPosition(), text.end());
}

TEST_F(ReportViewTest, TheMouseSelectsFromWhereItPressesToWhereItIsReleased)
{
    // The middle of the line of entry 3 (line 5) and of entry 4 (line 6).
    QTextDocument document;
    text.writeInto(document, {}, text.end());
    // Turns a line and column into a viewport point. It subtracts no scroll offset, so it holds
    // only while the view stands at its top.
    const auto pointOf = [&](ReportPosition at) {
        const QTextBlock block = document.findBlockByNumber(int(at.line));
        // Must come before lineAt(0), which has no line to give until the block is laid out.
        const QRectF box = document.documentLayout()->blockBoundingRect(block);  // lays the block out
        const QTextLine line = block.layout()->lineAt(0);
        return QPoint(qRound(box.left() + line.cursorToX(int(at.column))), qRound(box.top() + line.height() / 2));
    };
    const QPoint press = pointOf({5, 4});
    const QPoint release = pointOf({6, 9});
    EXPECT_EQ(view.positionAt(press), (ReportPosition{5, 4}));
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, press);
    QTest::mouseMove(view.viewport(), release);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, release);
    EXPECT_EQ(view.selectionStart(), (ReportPosition{5, 4}));
    EXPECT_EQ(view.selectionEnd(), (ReportPosition{6, 9}));

    // Shift+click moves the end; a double click selects the word under it.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, pointOf({7, 0}));
    EXPECT_EQ(view.selectedText().count(u'\n'), 2);
    // Three places for the number, three blanks, a nine-character date and a blank put "Bread" at
    // columns 16 to 20, so 17 falls inside the word.
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, pointOf({5, 17}));
    EXPECT_EQ(view.selectedText(), QStringLiteral("Bread"));
}

TEST_F(ReportViewTest, KeysThatAreNotItsOwnGoToTheWindow)
{
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_A, Qt::Key_F1}) {
        // A key event starts out accepted, so the check below passes only if the view ignores it.
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
        EXPECT_FALSE(event.isAccepted()) << key;
    }
}
