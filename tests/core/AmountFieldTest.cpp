#include "core/state/SharedState.h"
#include "core/ui/AmountField.h"
#include "tests/core/AmountLocales.h"
#include "tests/support/TestDataFile.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace brivna;
using brivna::test::inLocale;
using brivna::test::pointAndCommaLocales;
using brivna::test::ScopedLocale;

namespace {

// Types keys into a box: "\b" Backspace, "\r" Enter, "\x7f" Delete, other
// characters as typed.
void typeKeys(QLineEdit& box, const char* keys)
{
    for (const char* k = keys; *k; ++k) {
        switch (*k) {
        case '\b':
            QTest::keyClick(&box, Qt::Key_Backspace);
            break;
        case '\r':
            QTest::keyClick(&box, Qt::Key_Return);
            break;
        case '\x7f':
            QTest::keyClick(&box, Qt::Key_Delete);
            break;
        default:
            QTest::keyClick(&box, *k);
            break;
        }
    }
}

struct KeyCase {
    const char* text;  // the box's text before
    int caret;         // the caret before
    const char* keys;
    const char* expected;
    int expectedCaret;
    int expectedSelection = 0;
};

const KeyCase keyCases[] = {
    // Digits fill the integer part from the left, replacing a lone zero.
    {"0,00", 0, "1", "1,00", 1},
    {"0,00", 0, "12", "12,00", 2},
    {"0,00", 0, "123", "123,00", 3},
    {"0,00", 1, "5", "5,00", 2},
    {"0,00", 1, "57", "5,70", 3},
    {"12,34", 1, "5", "152,34", 2},
    // After the separator: the first decimal, then the second, then the second again.
    {"12,34", 3, "9", "12,94", 4},
    {"12,34", 3, "97", "12,97", 5},
    {"12,34", 3, "978", "12,98", 5},
    // At the end (where a click puts the caret): each digit replaces the last decimal.
    {"12,34", 5, "9", "12,39", 5},
    {"0,00", 4, "45", "0,05", 4},
    // Seven integer digits fill the field: the integer part takes no more.
    {"1234567,00", 0, "5", "1234567,00", 0},
    {"1234567,00", 7, "5", "1234567,00", 7},
    {"1234567,00", 8, "5", "1234567,50", 9},
    {"123456,00", 0, "9", "9123456,00", 1},
    // Either separator key selects the decimals; the next digit takes the first.
    {"12,34", 0, ",", "12,34", 3, 2},
    {"12,34", 5, ".", "12,34", 3, 2},
    {"12,34", 0, ",5", "12,54", 4},
    // "c" clears to zero, "C" and every other character is swallowed.
    {"12,34", 5, "c", "0,00", 0},
    {"12,34", 5, "C", "12,34", 5},
    {"12,34", 5, "a -+*/%=x", "12,34", 5},
    // Backspace reaches the box and the reformatting restores two decimals.
    {"12,34", 5, "\b", "12,30", 0},
    {"12,34", 2, "\b", "1,34", 1},
    // Delete is the box's own; a text that stays a number keeps its caret.
    {"12,34", 0, "\x7f", "2,34", 0},
    // An empty field: the digits start a new amount.
    {"", 0, "5", "5,00", 1},
    {"", 0, "45", "45,00", 2},
    // Enter changes nothing (it goes on to the window's default button).
    {"12,34", 2, "\r", "12,34", 2},
};

}  // namespace

TEST(AmountField, KeyPressesEditTheFieldDigitByDigit)
{
    for (const QLocale& locale : pointAndCommaLocales) {
        ScopedLocale scoped(locale);
        for (const KeyCase& c : keyCases) {
            SCOPED_TRACE(std::string(c.text) + " caret " + std::to_string(c.caret) + " keys " + c.keys + " in "
                         + locale.name().toStdString());
            QLineEdit box;
            AttachAmountField(&box);
            box.setText(inLocale(c.text));
            box.setCursorPosition(c.caret);
            typeKeys(box, c.keys);
            const AmountFieldState after = ReadAmountField(&box);
            EXPECT_EQ(after.text, inLocale(c.expected));
            EXPECT_EQ(after.caret, c.expectedCaret);
            EXPECT_EQ(after.selectionLength, c.expectedSelection);
        }
    }
}

TEST(AmountField, AssignedTextIsReformattedWithTwoDecimals)
{
    const struct {
        const char* assigned;
        const char* shown;
    } cases[] = {
        {"5", "5,00"},      {"12,345", "12,35"}, {",5", "0,50"}, {"-3", "-3,00"}, {"0,125", "0,13"},
        {"12,50", "12,50"}, {"abc", "abc"},      {"", ""},       {"-", "-"},      {"12345678,9", "12345678,90"},
    };
    for (const QLocale& locale : pointAndCommaLocales) {
        ScopedLocale scoped(locale);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.assigned) + " in " + locale.name().toStdString());
            QLineEdit box;
            AttachAmountField(&box);
            box.setText(inLocale(c.assigned));
            EXPECT_EQ(box.text(), inLocale(c.shown));
            EXPECT_EQ(box.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        }
    }
}

// A text longer than the field's ten characters (a calculator result) is shown
// whole, and the integer part takes no further digit.
TEST(AmountField, LongResultIsShownWholeAndTakesNoIntegerDigit)
{
    ScopedLocale scoped(QLocale(QLocale::Polish, QLocale::Poland));
    QLineEdit box;
    AttachAmountField(&box);
    box.setText(QStringLiteral("123456789"));
    EXPECT_EQ(box.text(), QStringLiteral("123456789,00"));
    box.setCursorPosition(0);
    QTest::keyClick(&box, '1');
    EXPECT_EQ(box.text(), QStringLiteral("123456789,00"));
}

// A box with a key handler of its own gets the typed characters there, and
// keys that type nothing through the key-down handler.
TEST(AmountField, OwnHandlersReceiveTheKeys)
{
    QLineEdit box;
    QList<int> typed, down;
    AttachAmountField(
        &box,
        [&](int& key) {
        typed << key;
        key = key == 8 ? 8 : 0;
        },
        [&](int& key) {
        down << key;
        key = 0;
    });
    box.setText(QStringLiteral("7"));
    box.setCursorPosition(1);
    QTest::keyClick(&box, '+');
    QTest::keyClick(&box, Qt::Key_Return);
    QTest::keyClick(&box, Qt::Key_Delete);
    QTest::keyClick(&box, Qt::Key_Left);
    EXPECT_EQ(down, (QList<int>{Qt::Key_Delete, Qt::Key_Left}));
    QTest::keyClick(&box, 'c', Qt::ControlModifier);  // a shortcut types nothing
    EXPECT_EQ(typed, (QList<int>{'+', 13}));
    EXPECT_TRUE(down.contains(Qt::Key_C));
}

// Typed over a selection from the start that holds the whole integer part,
// digits replace what is selected, as in any text box: over the whole text a
// new amount starts, over the integer part the decimals stay. Other
// selections follow the caret rules from the selection's start.
TEST(AmountField, DigitsTypedOverTheSelectedAmountReplaceIt)
{
    const struct {
        const char* text;
        int selectionStart;
        int selectionLength;
        const char* keys;
        const char* expected;
        int expectedCaret;
    } cases[] = {
        // The whole text: a new amount, whatever the length limit.
        {"8,50", 0, 4, "9", "9,00", 1},
        {"8,50", 0, 4, "9,50", "9,50", 4},
        {"8,50", 0, 4, "95", "95,00", 2},
        {"1234567,00", 0, 10, "5", "5,00", 1},
        // The whole integer part: a new integer part, the decimals kept.
        {"123,45", 0, 3, "9", "9,45", 1},
        {"123,45", 0, 3, "97", "97,45", 2},
        {"0,00", 0, 1, "7", "7,00", 1},
        // Part of the integer part, or the decimals: the caret rules.
        {"123,45", 1, 2, "9", "1923,45", 2},
        {"123,45", 4, 2, "9", "123,95", 5},
    };
    for (const QLocale& locale : pointAndCommaLocales) {
        ScopedLocale scoped(locale);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.text) + " selected from " + std::to_string(c.selectionStart) + " keys " + c.keys
                         + " in " + locale.name().toStdString());
            QLineEdit box;
            AttachAmountField(&box);
            box.setText(inLocale(c.text));
            box.setSelection(c.selectionStart, c.selectionLength);
            QTest::keyClicks(&box, inLocale(c.keys));
            const AmountFieldState after = ReadAmountField(&box);
            EXPECT_EQ(after.text, inLocale(c.expected));
            EXPECT_EQ(after.caret, c.expectedCaret);
            EXPECT_EQ(after.selectionLength, 0);
        }
    }
}

// A box the user has emptied (everything selected, then Backspace or Delete)
// takes the digits typed next as a new amount, filled from the left; a
// separator then goes on into the decimals. Either separator key does, in
// either locale. The keys go to the shown box that has the focus.
TEST(AmountField, AnEmptiedBoxTakesTheDigitsTypedNextAsANewAmount)
{
    const struct {
        Qt::Key emptying;      // after Ctrl+A in 12,34 with the caret at the end
        const char* typed;     // as typed in any locale
        const char* expected;  // written with ","
        int expectedCaret;
    } cases[] = {
        {Qt::Key_Backspace, "45", "45,00", 2},
        {Qt::Key_Delete, "45", "45,00", 2},
        {Qt::Key_Backspace, "4", "4,00", 1},
        {Qt::Key_Backspace, "4,5", "4,50", 3},
        {Qt::Key_Backspace, "4.5", "4,50", 3},
        {Qt::Key_Delete, "4,5", "4,50", 3},
        {Qt::Key_Backspace, "45,67", "45,67", 5},
        {Qt::Key_Delete, "4.56", "4,56", 4},
        {Qt::Key_Backspace, "1234567", "1234567,00", 7},
        {Qt::Key_Backspace, "12345678", "1234567,00", 7},  // the length limit still holds
        {Qt::Key_Backspace, "0", "0,00", 1},
    };
    for (const QLocale& locale : pointAndCommaLocales) {
        ScopedLocale scoped(locale);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.emptying == Qt::Key_Delete ? "Delete" : "Backspace") + " then " + c.typed
                         + " in " + locale.name().toStdString());
            QLineEdit box;
            AttachAmountField(&box);
            box.setText(inLocale("12,34"));
            box.show();
            box.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
            box.setFocus();
            ASSERT_TRUE(box.hasFocus());
            box.end(false);
            QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
            ASSERT_EQ(box.selectedText(), box.text());
            QTest::keyClick(&box, c.emptying);
            ASSERT_EQ(box.text(), QString());
            QTest::keyClicks(&box, QString::fromLatin1(c.typed));
            const AmountFieldState after = ReadAmountField(&box);
            EXPECT_EQ(after.text, inLocale(c.expected));
            EXPECT_EQ(after.caret, c.expectedCaret);
            EXPECT_EQ(after.selectionLength, 0);
        }
    }
}
