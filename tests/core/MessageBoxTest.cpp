/*
 * Checks the message box from its arithmetic up to its use. The layout tests feed text, a measured
 * height and the available room to ComputeMsgBoxLayout and compare whole results in twips, without
 * a window. The window tests then call PrepareBox on a real frmMsgBox and compare its widgets with
 * the same numbers turned into pixels, or press keys and close the box to see which answer
 * remains. Env.EditionLanguage is shared state that picks the captions, so tests that depend on a
 * language set it before they build the box or ask for a text. The last tests cover the responder
 * that takes MyMsgBox's place, the damage message and the drawn icons.
 */
#include "core/state/SharedState.h"
#include "core/ui/Forms.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Twips.h"
#include "core/ui/frmMsgBox.h"
#include "tests/support/DevededuNames.h"
#include "tests/support/RecordingResponder.h"
#include "tests/support/TestDataFile.h"
#include "tests/support/WholeCaptions.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace brivna;

namespace {

// Builds an expected layout in the order lines, longest line, label size, window size, the
// buttons' top, then the left edges of Yes, No and OK. All sizes are in twips. Only the rows whose
// text must scroll pass the last argument.
MsgBoxLayout Layout(int lines, int chars, int labelWidth, int labelHeight, int formWidth, int formHeight, int top,
                    int yes, int no, int ok, bool scrolls = false)
{
    // The braces fill MsgBoxLayout member by member, so the arguments must keep the order of its
    // fields: all but the last are ints, and two swapped ones would still compile.
    return {lines, chars, labelWidth, labelHeight, formWidth, formHeight, top, yes, no, ok, scrolls};
}

}  // namespace

// The expected numbers follow from two counts. Lines are 2 plus the breaks, plus one if the
// longest line passes 60 characters, and each is 255 high. The label is 121 wide per character,
// from 2600 up to 7260. The window adds 1200 to the width and 1380 to the height, and the buttons
// stand 465 below the label's height. For 30 characters: 30 * 121 = 3630, window 4830, height 510
// + 1380 = 1890, buttons at 975.
TEST(MsgBoxLayoutTest, FollowsTheText)
{
    // 50 characters stay under the limit of 60, so in the rows that use this line only the breaks
    // add lines: 2 + 2 breaks = 4, whether they are CR LF or LF alone.
    const QString line50(50, u'x');
    // OK stands at half of the window's width less 1600, a half going to the even number: (4225 -
    // 1600) / 2 = 1312.5 gives 1312, and (4467 - 1600) / 2 = 1433.5 gives 1434. Yes stands at a
    // third of the width less 3200, and No at twice that plus 1600: for 4830 that is 543 and 2686.
    const struct {
        const char* what;
        QString text;
        MsgBoxLayout expected;
    } cases[] = {
        {"empty text", QString(), Layout(2, 0, 2600, 510, 3800, 1890, 975, 200, 2000, 1100)},
        {"30 characters", QString(30, u'a'), Layout(2, 30, 3630, 510, 4830, 1890, 975, 543, 2686, 1615)},
        {"21 characters stay at the least width", QString(21, u'a'),
         Layout(2, 21, 2600, 510, 3800, 1890, 975, 200, 2000, 1100)},
        {"25 characters: OK's half rounds down to even", QString(25, u'a'),
         Layout(2, 25, 3025, 510, 4225, 1890, 975, 342, 2284, 1312)},
        {"27 characters: OK's half rounds up to even", QString(27, u'a'),
         Layout(2, 27, 3267, 510, 4467, 1890, 975, 422, 2444, 1434)},
        {"60 characters", QString(60, u'a'), Layout(2, 60, 7260, 510, 8460, 1890, 975, 1753, 5106, 3430)},
        {"61 characters add a line", QString(61, u'a'), Layout(3, 60, 7260, 765, 8460, 2145, 1230, 1753, 5106, 3430)},
        {"three lines with CR LF", line50 + "\r\nabc\r\n" + QString(10, u'b'),
         Layout(4, 50, 6050, 1020, 7250, 2400, 1485, 1350, 4300, 2825)},
        {"three lines with LF", line50 + "\nabc\n" + QString(10, u'b'),
         Layout(4, 50, 6050, 1020, 7250, 2400, 1485, 1350, 4300, 2825)},
        {"a long line among short ones", "ab\n" + QString(70, u'c'),
         Layout(4, 60, 7260, 1020, 8460, 2400, 1485, 1753, 5106, 3430)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComputeMsgBoxLayout(c.text), c.expected) << c.what;
}

// A paragraph that wraps into more lines than the breaks count gets the
// height it needs, the window and the buttons' place with it; one that fits
// keeps the sizes of its lines; a window that would be taller than the room
// stops there and the text scrolls in its label.
TEST(MsgBoxLayoutTest, GrowsToTheWrappedTextUpToTheRoomThenScrolls)
{
    // One line without breaks, longer than 60, counts as 2 + 1 = 3 lines however long it is, so
    // only the measured height can tell that it needs more.
    const QString paragraph(200, u'a');  // 3 lines by the breaks: 765 high, 7260 wide
    // The largest int as the room means that the window is never cut down, so those rows show the
    // growth alone.
    const int unlimited = std::numeric_limits<int>::max();
    // The label takes the larger of its lines' height and the measured height, but no more than
    // the room less the window's 1380. With a room of 4380 that leaves 3000: a text of 3000 just
    // fits, one of 3015 scrolls. Scrolling depends on the measured height, not on the counted
    // lines: 42 lines would be 10710 high and are cut to 4620, yet a text that measures 4000 fits
    // there without scrolling.
    const struct {
        const char* what;
        QString text;
        // What the measuring callback answers, in place of a real font, so the rows do not depend
        // on the machine's type.
        int textHeight;
        // The greatest height the whole window may have, buttons included, not the label alone.
        int room;
        MsgBoxLayout expected;
    } cases[] = {
        {"fits in fewer lines", paragraph, 390, unlimited,
         Layout(3, 60, 7260, 765, 8460, 2145, 1230, 1753, 5106, 3430)},
        {"fits exactly", paragraph, 765, unlimited, Layout(3, 60, 7260, 765, 8460, 2145, 1230, 1753, 5106, 3430)},
        {"one line more", paragraph, 960, unlimited, Layout(3, 60, 7260, 960, 8460, 2340, 1425, 1753, 5106, 3430)},
        {"an empty text", QString(), 195, unlimited, Layout(2, 0, 2600, 510, 3800, 1890, 975, 200, 2000, 1100)},
        {"as high as the room", paragraph, 3000, 4380, Layout(3, 60, 7260, 3000, 8460, 4380, 3465, 1753, 5106, 3430)},
        {"higher than the room", paragraph, 3015, 4380,
         Layout(3, 60, 7260, 3000, 8460, 4380, 3465, 1753, 5106, 3430, true)},
        {"breaks for more lines than the room holds", QString(40, u'\n'), 8000, 6000,
         Layout(42, 0, 2600, 4620, 3800, 6000, 5085, 200, 2000, 1100, true)},
        {"lines the room cannot hold that need less", QString(40, u'\n'), 4000, 6000,
         Layout(42, 0, 2600, 4620, 3800, 6000, 5085, 200, 2000, 1100)},
    };
    for (const auto& c : cases) {
        // Starts at 0 for each row, so a layout that never asked for the height would fail the
        // width check below.
        int widthAsked = 0;
        const auto measured = [&](int width) {
            widthAsked = width;
            return c.textHeight;
        };
        // The callback runs inside this call, so widthAsked is filled only once it has returned.
        EXPECT_EQ(ComputeMsgBoxLayout(c.text, measured, c.room), c.expected) << c.what;
        EXPECT_EQ(widthAsked, c.expected.labelWidth) << c.what;  // wrapped at the label's width
    }
}

TEST(MsgBoxLayoutTest, CountsPatternsAndLines)
{
    // Matches may share characters: "aa" is found in "aaa" at 0 and again at 1. A search that went
    // on behind each match would give 1.
    EXPECT_EQ(frmMsgBox::IleRazyWStringu(QStringLiteral("aaa"), QStringLiteral("aa")), 2);  // overlapping
    EXPECT_EQ(frmMsgBox::IleRazyWStringu(QStringLiteral("a\r\nb\r\n"), QStringLiteral("\r\n")), 2);
    EXPECT_EQ(frmMsgBox::IleRazyWStringu(QString(), QStringLiteral("x")), 0);
    // An empty pattern counts as no match, not as one at every position.
    EXPECT_EQ(frmMsgBox::IleRazyWStringu(QStringLiteral("abc"), QString()), 0);
    EXPECT_EQ(frmMsgBox::NajdluzszaLinia(QString()), 0);
    // The CR of a CR LF pair is not part of the line, otherwise this would be 4.
    EXPECT_EQ(frmMsgBox::NajdluzszaLinia(QStringLiteral("abc\r\nde")), 3);
    EXPECT_EQ(frmMsgBox::NajdluzszaLinia(QStringLiteral("ab\r\n\r\nabcd")), 4);
    // A break at the very end opens an empty last line, which does not hide the longer one before
    // it.
    EXPECT_EQ(frmMsgBox::NajdluzszaLinia(QStringLiteral("ab\nabcd\n")), 4);
}

// The window tests run over a data file: one reads the program's long texts from it, and another
// closes and reopens it to see where the damage message gets its words.
class MsgBoxWindowTest : public brivna::test::DataFileTest {};

TEST_F(MsgBoxWindowTest, PlacesItsPartsAsTheLayoutSays)
{
    // Set before the box is prepared, because the button captions checked below are the English
    // ones.
    Env.EditionLanguage = 2;
    frmMsgBox box;
    box.PrepareBox(QString(30, u'a'), 2, QStringLiteral("Question"), 1);
    // The window puts a space before the title it is given.
    EXPECT_EQ(box.windowTitle(), QStringLiteral(" Question"));
    EXPECT_EQ(box.size(), QSize(Pixels(4830), Pixels(1890)));
    EXPECT_EQ(box.lblKomunikat->text(), QString(30, u'a'));
    EXPECT_EQ(box.lblKomunikat->size(), QSize(Pixels(3630), Pixels(510)));
    EXPECT_EQ(box.cmdTak->pos(), QPoint(Pixels(543), Pixels(975)));
    EXPECT_EQ(box.cmdNie->pos(), QPoint(Pixels(2686), Pixels(975)));
    EXPECT_EQ(box.cmdOk->pos(), QPoint(Pixels(1615), Pixels(975)));
    // The box has not been shown yet, so isVisible() would be false for every button. isHidden()
    // tells which ones PrepareBox itself has hidden.
    EXPECT_FALSE(box.cmdTak->isHidden());
    EXPECT_FALSE(box.cmdNie->isHidden());
    EXPECT_TRUE(box.cmdOk->isHidden());
    EXPECT_EQ(box.cmdTak->text(), QStringLiteral("&Yes"));
    EXPECT_EQ(box.cmdNie->text(), QStringLiteral("&No"));
    EXPECT_EQ(box.cmdOk->text(), QStringLiteral("&OK"));
    // The last argument of PrepareBox is the index of the one icon left showing.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(box.imgObrazek[i]->isHidden(), i != 1) << i;

    // The same window again with the OK set: one icon, the OK button alone,
    // and the message shown as plain text with plain line breaks.
    box.PrepareBox(QStringLiteral("<b>one</b>\r\ntwo"), 1, QStringLiteral("Notice"), 2);
    // Plain text keeps Qt from reading the tags as markup, so a message that contains user text
    // appears letter for letter.
    EXPECT_EQ(box.lblKomunikat->textFormat(), Qt::PlainText);
    EXPECT_EQ(box.lblKomunikat->text(), QStringLiteral("<b>one</b>\ntwo"));
    EXPECT_TRUE(box.cmdTak->isHidden());
    EXPECT_TRUE(box.cmdNie->isHidden());
    EXPECT_FALSE(box.cmdOk->isHidden());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(box.imgObrazek[i]->isHidden(), i != 2) << i;
}

// The box as the user sees it, in the program's type: every long text of
// the program, in both languages, and the damage message as the program
// says it, each line inside the label, the buttons below it in the window.
TEST_F(MsgBoxWindowTest, ShowsEveryLineOfTheLongestTexts)
{
    // Only texts longer than 60 characters are taken, as these can reach the width limit and wrap.
    // The placeholder is filled with one letter, since the box is handed finished texts.
    std::vector<QString> texts =
        ReadRows(db().query("SELECT polski FROM jezyki WHERE length(polski) > 60 "
                            "UNION ALL SELECT angielski FROM jezyki WHERE length(angielski) > 60"),
                 [](const Recordset& rs) { return rs.string(0).replace(QStringLiteral("%1"), QStringLiteral("x")); });
    // Checked before the damage texts are added, because with those in the list an empty answer
    // from the query would go unnoticed.
    ASSERT_FALSE(texts.empty());
    for (const int language : {1, 2}) {
        // DataFileDamagedText() is asked once under each language, so both wordings join the list.
        Env.EditionLanguage = language;
        texts.push_back(DataFileDamagedText());
    }
    // One box serves all the texts, so sizes left over from an earlier message would show up as
    // faults in a later one.
    frmMsgBox box;
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        box.PrepareBox(text, 1, QStringLiteral("Title"), 2);
        box.show();
        // Lets the pending layout and show events run, so that the geometry read below is final.
        QApplication::processEvents();
        EXPECT_THAT(test::CaptionFaults(&box), ::testing::IsEmpty());
        const QLabel* label = box.lblKomunikat;
        // The label lies directly in the window and not in the scroll area, so its geometry and
        // the OK button's are in the same coordinates and can be compared.
        EXPECT_EQ(label->parentWidget(), &box);
        // heightForWidth() is what the wrapped text needs in the real font at this width; a
        // smaller label would cut off its last lines.
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        EXPECT_GE(box.cmdOk->y(), label->geometry().bottom());
        EXPECT_TRUE(box.rect().contains(box.cmdOk->geometry()));
    }
}

// A text taller than the screen: the window stays on it with its buttons,
// and the whole text scrolls in the label's place; the next short message
// has the label back in the window at the sizes of its lines.
TEST_F(MsgBoxWindowTest, ScrollsATextTallerThanTheScreen)
{
    // The sentences are joined by spaces, not breaks, so the text counts as 3 lines although it
    // has over 9000 characters. Its height can only come from measuring.
    QStringList paragraphs;
    for (int i = 0; i < 150; ++i)
        paragraphs << QStringLiteral("Paragraph %1 of a message far longer than any screen is high.").arg(i);
    frmMsgBox box;
    box.PrepareBox(paragraphs.join(u' '), 2, QStringLiteral("Title"), 1);
    box.show();
    QApplication::processEvents();
    // A fatal check, as the next line reads through the pointer.
    ASSERT_NE(box.screen(), nullptr);
    EXPECT_LE(box.height(), box.screen()->availableGeometry().height());
    EXPECT_TRUE(box.rect().contains(box.cmdTak->geometry()));
    EXPECT_TRUE(box.rect().contains(box.cmdNie->geometry()));
    ASSERT_TRUE(box.scrKomunikat->isVisible());
    // While the text scrolls, the label is the scroll area's widget and no longer a direct child
    // of the window.
    EXPECT_EQ(box.scrKomunikat->widget(), box.lblKomunikat);
    EXPECT_EQ(box.scrKomunikat->geometry().width(), Pixels(7260));
    EXPECT_LE(box.scrKomunikat->geometry().bottom(), box.cmdTak->y());
    const QLabel* label = box.lblKomunikat;
    // The scroll bar takes part of the 7260, so the label must be wrapped at the narrower
    // viewport. Otherwise the ends of the lines would lie under the bar.
    EXPECT_LE(label->width(), box.scrKomunikat->viewport()->width());
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    // The range is exactly the part of the label that does not fit, so the last line can be
    // reached and no empty space follows it.
    EXPECT_EQ(box.scrKomunikat->verticalScrollBar()->maximum(),
              label->height() - box.scrKomunikat->viewport()->height());

    // Prepared again while still open, so the change back from scrolling has to work on a visible
    // window.
    box.PrepareBox(QString(30, u'a'), 1, QStringLiteral("Title"), 0);
    QApplication::processEvents();
    EXPECT_FALSE(box.scrKomunikat->isVisible());
    EXPECT_EQ(label->parentWidget(), &box);
    // Qt hides a widget when it gets a new parent, so the label has to be shown again after it
    // leaves the scroll area.
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->geometry(), TwipsRect(840, 240, 3630, 510));
    EXPECT_EQ(box.size(), QSize(Pixels(4830), Pixels(1890)));
}

// The letter is sent with Shift and without Alt, so it does not go through Qt's own Alt shortcuts
// for button captions. The letter that counts follows the edition's caption, and the hidden Yes
// and No of a box with OK alone do not react.
TEST_F(MsgBoxWindowTest, LetterKeysPressTheButtonTheirCaptionMarks)
{
    const struct {
        int edition;
        // 2 shows Yes and No, 1 shows OK alone.
        int buttons;
        Qt::Key key;
        // Otherwise 2 stands for Yes and 3 for No, as answer() gives them.
        int answer;  // 0: the key does nothing
    } cases[] = {
        {2, 2, Qt::Key_Y, 2}, {2, 2, Qt::Key_N, 3}, {2, 2, Qt::Key_T, 0},  // "&Yes", "&No"
        {1, 2, Qt::Key_T, 2}, {1, 2, Qt::Key_N, 3}, {1, 2, Qt::Key_Y, 0},  // "&Tak", "&Nie"
        {2, 1, Qt::Key_Y, 0}, {2, 1, Qt::Key_N, 0}, {2, 1, Qt::Key_T, 0},  // "&OK" alone
        {1, 1, Qt::Key_T, 0}, {2, 2, Qt::Key_A, 0},
    };
    for (const auto& c : cases) {
        Env.EditionLanguage = c.edition;
        frmMsgBox box;
        box.PrepareBox(QStringLiteral("Go on?"), c.buttons, QStringLiteral("Title"), 1);
        box.show();
        QTest::keyClick(&box, c.key, Qt::ShiftModifier);
        // The answer of a box closed without a button: No (3) when there is a choice, OK (1) when
        // there is none. It already holds while the box is open, so a key that does nothing leaves
        // it in place.
        const int closed = c.buttons == 2 ? 3 : 1;
        EXPECT_EQ(box.answer(), c.answer ? c.answer : closed) << c.edition << ' ' << c.buttons << ' ' << c.key;
        // A key that answers also closes the box, and one that does nothing leaves it open.
        EXPECT_EQ(box.isVisible(), c.answer == 0) << c.edition << ' ' << c.buttons << ' ' << c.key;
    }
}

// One box is used for several questions, as an answer kept from the last one could delete
// something. Each PrepareBox has to set the answer back to that of a closed box.
TEST_F(MsgBoxWindowTest, ClosingWithoutAButtonNeverGivesAnEarlierAnswer)
{
    frmMsgBox box;
    box.PrepareBox(QStringLiteral("Delete?"), 2, QStringLiteral("Title"), 1);
    box.show();
    box.cmdTak_Click();
    EXPECT_EQ(box.answer(), 2);

    // The Yes (2) from the first question must be gone here, so closing gives 3.
    box.PrepareBox(QStringLiteral("Delete everything?"), 2, QStringLiteral("Title"), 1);
    box.show();
    box.close();  // the title bar's close box
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.answer(), 3);

    box.PrepareBox(QStringLiteral("Really?"), 2, QStringLiteral("Title"), 1);
    box.show();
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.answer(), 3);

    // Leaves a No (3) behind and then prepares a box with OK alone. Closing that one must give 1,
    // so the reset depends on the new set of buttons.
    box.PrepareBox(QStringLiteral("Really?"), 2, QStringLiteral("Title"), 1);
    box.cmdNie_Click();
    box.PrepareBox(QStringLiteral("Saved."), 1, QStringLiteral("Title"), 0);
    box.show();
    box.close();
    EXPECT_EQ(box.answer(), 1);
}

TEST(MyMsgBoxTest, AsksTheResponderWhenOneIsInstalled)
{
    test::RecordingResponder responder;
    // The scripted reply, which MyMsgBox has to hand back unchanged.
    responder.answers = {2};
    EXPECT_EQ(MyMsgBox(QStringLiteral("Go on?"), 2, QStringLiteral("Question"), 1), 2);
    ASSERT_EQ(responder.messages.size(), 1u);
    const test::MessageCall& seen = responder.messages[0];
    EXPECT_EQ(seen.text, QStringLiteral("Go on?"));
    EXPECT_EQ(seen.buttons, 2);
    EXPECT_EQ(seen.title, QStringLiteral("Question"));
    EXPECT_EQ(seen.icon, 1);
    // With a responder in place the call returns without loading the window, so tests do not wait
    // for a user.
    EXPECT_FALSE(IsFormLoaded(QStringLiteral("frmMsgBox")));
}

// The damage message sends the user to the archive program: its full path
// beside the data file, and the window and Repair button that program really
// shows (its English captions, in both editions), from the data file's texts
// or, when they cannot be read, from the program's own.
TEST_F(MsgBoxWindowTest, TheDamageMessageSaysWhereTheArchiveProgramIsAndWhatToPress)
{
    // Kept to be put back at the end, since the cases below change the shared language.
    const int edition = Env.EditionLanguage;
    const struct {
        int language;
        bool fileOpen;
    } cases[] = {{2, true}, {2, false}, {1, true}, {1, false}};
    // Native separators, because the message shows the path as the user's system writes it.
    const QString program = QDir::toNativeSeparators(folder() + QStringLiteral("/dane/devededu"));
    for (const auto& c : cases) {
        // Gives each case its own number in a failure: 21 is English with the file open, 10 is
        // Polish with it closed.
        SCOPED_TRACE(c.language * 10 + int(c.fileOpen));
        Env.EditionLanguage = c.language;
        if (c.fileOpen)
            ASSERT_TRUE(ConnectDatabase());
        else
            CloseDatabase();
        // A new responder for each case, so the count of one message below refers to this case
        // alone.
        test::RecordingResponder responder;
        SayDataFileDamaged();
        ASSERT_EQ(responder.messages.size(), 1u);
        const QString text = responder.messages[0].text;
        const test::DevededuNames devededu = test::QuotedDevededuNames(c.language);
        EXPECT_TRUE(text.contains(u'(' + program + u')')) << text.toStdString();
        EXPECT_TRUE(text.contains(devededu.window)) << text.toStdString();
        EXPECT_TRUE(text.contains(devededu.repairButton)) << text.toStdString();
        // No placeholder may be left over, whether the text came from the data file or from the
        // program.
        EXPECT_FALSE(text.contains(QStringLiteral("%1")));
    }
    // The last case has closed the data file, so it is opened again for whatever follows in the
    // fixture.
    ASSERT_TRUE(ConnectDatabase());
    Env.EditionLanguage = edition;
}

// Samples single pixels rather than comparing whole pictures. The rims and the triangle are tested
// by which colour prevails, so their exact shades may change, while the signs must be pure white
// or black at the chosen points.
TEST(MsgBoxIconTest, DrawsThreeDistinctIcons)
{
    const QImage info = MsgBoxIcon(0).toImage();
    const QImage question = MsgBoxIcon(1).toImage();
    const QImage warning = MsgBoxIcon(2).toImage();
    EXPECT_EQ(info.size(), QSize(32, 32));
    // Blue and green discs with a white sign; a yellow triangle with a black one.
    const QColor infoRim = info.pixelColor(16, 29);
    // Near the lower edge of the disc, below the sign, where the disc's own colour shows.
    const QColor questionRim = question.pixelColor(16, 29);
    EXPECT_GT(infoRim.blue(), infoRim.green());
    EXPECT_GT(questionRim.green(), questionRim.blue());
    EXPECT_EQ(info.pixelColor(16, 20), QColor(Qt::white));
    EXPECT_EQ(question.pixelColor(16, 24), QColor(Qt::white));
    EXPECT_EQ(warning.pixelColor(16, 15), QColor(Qt::black));
    // Inside the triangle but to the left of its sign: yellow is much red and green with little
    // blue.
    const QColor triangle = warning.pixelColor(10, 26);
    EXPECT_GT(triangle.red(), 200);
    EXPECT_GT(triangle.green(), 150);
    EXPECT_LT(triangle.blue(), 80);
    EXPECT_EQ(warning.pixelColor(1, 1).alpha(), 0);  // outside the triangle
}
