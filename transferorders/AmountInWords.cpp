/*
 * Turns the text of an amount into rounded cents and spells its whole part digit by digit. The
 * whole part stays a string throughout, so its length is not bound by an integer type.
 * FormatAmountDigitWords relies on ReadCentAmount returning at least one digit and nothing but
 * digits there.
 */
#include "transferorders/AmountInWords.h"

#include <array>

namespace brivna {

namespace {

bool IsSkippedBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

// Adds one to a text of decimal digits.
QString Incremented(QString digits)
{
    // Carries from the right: 1299 becomes 1300 at the third step. With 999 the loop turns each
    // digit to 0 and the line after it puts 1 in front, giving 1000.
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != u'9') {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
        digits[i] = u'0';
    }
    return u'1' + digits;
}

}  // namespace

CentAmount ReadCentAmount(const QString& text)
{
    QString whole;
    QString fraction;
    bool negative = false;
    // Cleared by the first character that is not a blank, so a sign counts only at the start and a
    // later one ends the number.
    bool signAllowed = true;
    bool inFraction = false;
    for (const QChar c : text) {
        if (IsSkippedBlank(c))
            continue;
        if (signAllowed && (c == u'-' || c == u'+')) {
            negative = c == u'-';
            signAllowed = false;
            continue;
        }
        signAllowed = false;
        if (c >= u'0' && c <= u'9') {
            (inFraction ? fraction : whole) += c;
        } else if ((c == u',' || c == u'.') && !inFraction) {
            inFraction = true;
        } else {
            break;
        }
    }
    while (whole.size() > 1 && whole.front() == u'0')
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    // Padding makes "5" read as 50 hundredths and an empty fraction as 0.
    fraction = fraction.leftJustified(2, u'0');

    CentAmount amount;
    amount.whole = whole;
    amount.cents = fraction.left(2).toInt();
    // Half to even on the digits beyond the cents.
    const QString rest = fraction.mid(2);
    const bool halfOrMore = !rest.isEmpty() && rest[0] >= u'5';
    // Exactly half means a 5 followed by zeros only. 2,065 stays at 6 cents because 6 is even,
    // 2,075 goes to 8, and 2,0651 goes to 7 because it lies above half.
    const bool exactlyHalf = halfOrMore && rest[0] == u'5' && rest.mid(1).count(u'0') == rest.size() - 1;
    if (halfOrMore && (!exactlyHalf || amount.cents % 2 == 1)) {
        // 9,995 rounds 99 cents up to 100, which becomes 0 cents and a whole part of 10.
        if (++amount.cents == 100) {
            amount.cents = 0;
            amount.whole = Incremented(amount.whole);
        }
    }
    // Decided after rounding, so -0,004 gives a plain zero without a sign.
    amount.negative = negative && !amount.isZero();
    return amount;
}

QString FormatAmountDigitWords(const QString& amountText)
{
    static const std::array<const char*, 10> DigitWords = {"zer*", "jed*", "dwa*", "trz*", "czt*",
                                                           "pie*", "sze*", "sie*", "osi*", "dzi*"};
    const CentAmount amount = ReadCentAmount(amountText);
    QString words;
    for (const QChar digit : amount.whole)
        words += QLatin1String(DigitWords[std::size_t(digit.unicode() - u'0')]);
    return words + u' ' + QStringLiteral("%1").arg(amount.cents, 2, 10, QChar(u'0')) + QStringLiteral("/100");
}

}  // namespace brivna
