// The typing limit of the text boxes: what is typed or pasted past it is cut
// where it came in, in whole characters, and a longer text the program puts
// there stays whole. A long text from outside shown in a multi-line box: a
// paragraph too long to lay out at once is shown as lines of a bounded
// length, broken after a blank near the line's end where there is one, else
// inside the run, never inside a character; shorter paragraphs show as they are.
#include "core/ui/Controls.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <algorithm>

namespace brivna {
namespace {

const QString Emoji = QStringLiteral("\U0001F600");  // two UTF-16 units

// Limit 5, the box's text before, where the caret stands, what comes in, and what the box then holds.
struct LimitCase {
    const char* name;
    QString before;
    int caret;
    QString pasted;
    QString after;
};

const LimitCase Cases[] = {
    {"fits", QStringLiteral("ab"), 2, QStringLiteral("cde"), QStringLiteral("abcde")},
    {"cut at the end", QStringLiteral("ab"), 2, QStringLiteral("cdefg"), QStringLiteral("abcde")},
    {"cut where it came in", QStringLiteral("abcd"), 1, QStringLiteral("xyz"), QStringLiteral("axbcd")},
    {"an emoji across the limit goes whole", QStringLiteral("abcd"), 4, Emoji, QStringLiteral("abcd")},
    {"an emoji across the limit in the middle", QStringLiteral("abc"), 1, QStringLiteral("x") + Emoji + u'y',
     QStringLiteral("axbc")},
    {"whole emojis that fit come in", QString(), 0, Emoji + Emoji + Emoji, Emoji + Emoji},
    {"only the emoji past the limit goes", QStringLiteral("abc"), 3, Emoji + Emoji, QStringLiteral("abc") + Emoji},
    {"an emoji that fits exactly", QStringLiteral("abc"), 3, Emoji, QStringLiteral("abc") + Emoji},
    {"a longer text of the program's does not grow", QStringLiteral("abcdefg"), 7, QStringLiteral("h"),
     QStringLiteral("abcdefg")},
};

TEST(TextBoxLimitTest, WhatIsPastedIntoABoxPastItsLimitIsCutInWholeCharacters)
{
    for (const LimitCase& c : Cases) {
        SCOPED_TRACE(c.name);
        QLineEdit box(c.before);
        LimitTypedLength(&box, 5);
        box.setCursorPosition(c.caret);
        box.insert(c.pasted);
        EXPECT_EQ(box.text(), c.after);
    }
}

TEST(TextBoxLimitTest, WhatIsPastedIntoAMultiLineBoxPastItsLimitIsCutInWholeCharacters)
{
    for (const LimitCase& c : Cases) {
        SCOPED_TRACE(c.name);
        QPlainTextEdit box(c.before);
        LimitTypedLength(&box, std::max(5, int(c.before.size())));
        QTextCursor cursor = box.textCursor();
        cursor.setPosition(c.caret);
        box.setTextCursor(cursor);
        box.insertPlainText(c.pasted);
        EXPECT_EQ(box.toPlainText(), c.after);
    }
}

// Each key typed past the limit is refused, also when two limits watch the box.
TEST(TextBoxLimitTest, TypingStopsAtTheLimit)
{
    for (const int limits : {1, 2}) {
        SCOPED_TRACE(limits);
        QLineEdit box;
        for (int i = 0; i < limits; ++i)
            LimitTypedLength(&box, 5);
        QTest::keyClicks(&box, QStringLiteral(" 1111 2222"));
        EXPECT_EQ(box.text(), QStringLiteral(" 1111"));
    }
}

struct ParagraphCase {
    const char* name;
    QString text;
    QString shown;  // with lines of 8 characters at most
};

TEST(TextBoxLimitTest, ParagraphsTooLongToShowAtOnceAreBrokenIntoLines)
{
    const ParagraphCase cases[] = {
        {"nothing", QString(), QString()},
        {"short paragraphs as they are", QStringLiteral("abc def\r\nghijklmn\nopq\r"),
         QStringLiteral("abc def\r\nghijklmn\nopq\r")},
        {"each paragraph counted apart", QStringLiteral("abcdef\nghijkl\u2029mnopqr"),
         QStringLiteral("abcdef\nghijkl\u2029mnopqr")},
        {"a paragraph of exactly one line", QStringLiteral("abcdefgh"), QStringLiteral("abcdefgh")},
        {"a run broken anywhere", QString(20, u'W'), QStringLiteral("WWWWWWWW\nWWWWWWWW\nWWWW")},
        {"words broken after a blank", QStringLiteral("one two three four"), QStringLiteral("one two \nthree \nfour")},
        {"a blank in a line's first half is passed over", QStringLiteral("ab cdefghijk"),
         QStringLiteral("ab cdefg\nhijk")},
        {"a tab is a blank too", QStringLiteral("abcde\tfghij"), QStringLiteral("abcde\t\nfghij")},
        {"a character of two units stays whole", QStringLiteral("abcdefg") + Emoji + QStringLiteral("hi"),
         QStringLiteral("abcdefg\n") + Emoji + QStringLiteral("hi")},
        {"a long paragraph among short ones", QStringLiteral("ab\ncdefghijkl\nmn"),
         QStringLiteral("ab\ncdefghij\nkl\nmn")},
    };
    for (const ParagraphCase& c : cases)
        EXPECT_EQ(InShortParagraphs(c.text, 8), c.shown) << c.name;
}

}  // namespace
}  // namespace brivna
