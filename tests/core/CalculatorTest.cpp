#include "core/dialogs/Calculator.h"
#include "core/state/SharedState.h"
#include "tests/core/AmountLocales.h"
#include "tests/support/TestDataFile.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace brivna;
using brivna::test::inLocale;
using brivna::test::pointAndCommaLocales;
using brivna::test::ScopedLocale;

namespace {

// Plays a key sequence on a calculator. Tokens are separated by blanks:
// "0".."9" digit buttons, "." the separator button, "+ - * /" the operation
// buttons, "=", "%", "C" their buttons, "Del" the Delete key in the display;
// a token starting with "'" types its characters into the display ("\r" is
// Enter).
void play(CalculatorEngine& calculator, const char* sequence)
{
    const QStringList tokens = QString::fromUtf8(sequence).split(u' ', Qt::SkipEmptyParts);
    for (const QString& token : tokens) {
        if (token.startsWith(u'\'')) {
            for (QChar c : token.mid(1)) {
                int key = c.unicode();
                calculator.typedKey(key);
            }
        } else if (token == QLatin1String("Del")) {
            calculator.deleteKey();
        } else if (token[0].isDigit()) {
            calculator.digitKey(token[0].digitValue());
        } else if (token == QLatin1String(".")) {
            calculator.separatorKey();
        } else if (token == QLatin1String("=")) {
            calculator.equalsKey();
        } else if (token == QLatin1String("%")) {
            calculator.percentKey();
        } else if (token == QLatin1String("C")) {
            calculator.clearKey();
        } else {
            calculator.operationKey(int(QStringLiteral("+-*/").indexOf(token)));
        }
    }
}

struct SequenceCase {
    const char* start;  // the value handed in
    const char* keys;
    const char* display;
};

const SequenceCase sequences[] = {
    // The four operations; sums and quotients round half to even, differences
    // and products are shown rounded half away from zero.
    {"0,00", "7 * 6 =", "42,00"},
    {"0,00", "1 / 8 =", "0,12"},
    {"0,00", "0 . 2 5 * 0 . 5 =", "0,13"},
    {"0,00", "5 - 8 =", "-3,00"},
    {"0,00", "3 . 7 5 + 1 . 2 5 =", "5,00"},
    {"0,00", "1 2 3 4 5 6 . 7 8 + 0 . 0 1 =", "123456,79"},
    {"0,00", "9 9 9 9 9 9 9 * 1 0 0 =", "999999900,00"},
    // Products and quotients are worked out on the decimal amounts, so a tie
    // is rounded as the amounts' own, not by their binary neighbours.
    {"0,00", "1 . 1 5 * 1 . 5 =", "1,73"},
    {"0,00", "4 . 3 5 * 0 . 5 =", "2,18"},
    {"0,00", "0 . 1 5 * 0 . 5 =", "0,08"},
    {"0,00", "0 - 1 . 1 5 = * 1 . 5 =", "-1,73"},
    {"0,00", "0 . 1 1 / 0 . 4 =", "0,28"},
    {"0,00", "0 . 1 5 / 0 . 4 =", "0,38"},
    {"0,00", "1 / 3 =", "0,33"},
    {"1,15", "* 1 . 5 =", "1,73"},
    // Chaining: an operation computes the pending one when a number came after it.
    {"0,00", "5 + 3 +", "8,00"},
    {"0,00", "5 + 3 + 2 =", "10,00"},
    {"0,00", "5 * 2 - 4 =", "6,00"},
    // An operation button pressed twice changes nothing the second time.
    {"0,00", "5 + +", "5,00"},
    {"0,00", "5 + + 3 =", "8,00"},
    {"0,00", "5 * - 3 =", "2,00"},
    // Typed operators act as their buttons and then count as a number entered:
    // a second one typed at once computes with the first operand cleared.
    {"0,00", "'5**", "0,00"},
    {"0,00", "'5**3\r", "0,00"},
    {"0,00", "'5++", "5,00"},
    {"0,00", "'5++3\r", "8,00"},
    {"0,00", "'5--3\r", "-8,00"},
    {"0,00", "'5+3+2\r", "10,00"},
    {"0,00", "'7*6\r", "42,00"},
    // A typed separator after an operation starts the new number as the button does.
    {"0,00", "'10*,5\r", "5,00"},
    {"0,00", "'10*0,5\r", "5,00"},
    {"0,00", "1 0 * . 5 =", "5,00"},
    // Percent takes the pending first operand and drops the operation.
    {"0,00", "2 0 0 + 1 0 %", "20,00"},
    {"0,00", "2 0 0 + 1 0 % =", "20,00"},
    {"0,00", "'200+10%", "20,00"},
    {"0,00", "5 %", "0,00"},
    {"0,00", "5 + C 5 %", "0,00"},
    // C clears display and first operand but keeps the operation.
    {"0,00", "5 + C 3 =", "3,00"},
    {"0,00", "5 + 2 C", "0,00"},
    // Division by zero leaves the display showing the zero divisor.
    {"0,00", "8 / 0 =", "0,00"},
    {"0,00", "8 / 0 = + 2 =", "2,00"},
    // Delete and a typed "c" clear the display; a typed "C" does nothing.
    {"0,00", "4 2 Del", "0,00"},
    {"0,00", "4 2 'c", "0,00"},
    {"0,00", "4 2 'C", "42,00"},
    // The pop-up starts with the field's amount.
    {"12,50", "+ 1 =", "13,50"},
    {"12,50", "=", "12,50"},
    // After "=" the next digit starts a new number.
    {"0,00", "2 + 2 = 7", "7,00"},
    {"0,00", "2 + 2 = + 1 =", "5,00"},
};

}  // namespace

TEST(Calculator, KeySequencesInPointAndCommaLocales)
{
    for (const QLocale& locale : pointAndCommaLocales) {
        ScopedLocale scoped(locale);
        for (const SequenceCase& c : sequences) {
            SCOPED_TRACE(std::string(c.start) + " | " + c.keys + " in " + locale.name().toStdString());
            CalculatorEngine calculator(inLocale(c.start));
            play(calculator, c.keys);
            EXPECT_EQ(calculator.display().text, inLocale(c.display));
        }
    }
}

TEST(Calculator, OperandAndOperationBetweenKeys)
{
    ScopedLocale scoped(QLocale(QLocale::Polish, QLocale::Poland));
    CalculatorEngine calculator(QStringLiteral("0,00"));
    EXPECT_EQ(calculator.accumulator(), QString());
    EXPECT_EQ(calculator.pendingOperation(), CalculatorEngine::NoOperation);

    play(calculator, "5 + 3");
    EXPECT_EQ(calculator.accumulator(), QStringLiteral("5,00"));
    EXPECT_EQ(calculator.pendingOperation(), CalculatorEngine::Add);

    play(calculator, "C");  // keeps the operation
    EXPECT_EQ(calculator.accumulator(), QStringLiteral("0"));
    EXPECT_EQ(calculator.pendingOperation(), CalculatorEngine::Add);

    play(calculator, "8 / 0 =");  // division by zero clears operand and operation
    EXPECT_EQ(calculator.accumulator(), QStringLiteral("0"));
    EXPECT_EQ(calculator.pendingOperation(), CalculatorEngine::NoOperation);
}

// The display keeps the amount-field rules: digits fill the integer part from
// the left after a reset, the separator button selects the decimals.
TEST(Calculator, DisplayCaretFollowsTheAmountFieldRules)
{
    ScopedLocale scoped(QLocale(QLocale::Polish, QLocale::Poland));
    CalculatorEngine calculator(QStringLiteral("0,00"));
    play(calculator, "1 2");
    EXPECT_EQ(calculator.display().caret, 2);
    play(calculator, ".");
    EXPECT_EQ(calculator.display().caret, 3);
    EXPECT_EQ(calculator.display().selectionLength, 2);
    play(calculator, "5");
    EXPECT_EQ(calculator.display().text, QStringLiteral("12,50"));
    EXPECT_EQ(calculator.display().caret, 4);

    int key = u'a';
    calculator.typedKey(key);
    EXPECT_EQ(key, 0);  // swallowed
    key = 8;
    calculator.typedKey(key);
    EXPECT_EQ(key, 8);  // Backspace goes on to the display
}
