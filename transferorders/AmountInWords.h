#pragma once
// An amount as the bank forms read it: from the digits of its text, never
// through a binary floating value, so the words always spell the same amount
// as the figure printed beside them, however many digits it has.

#include <QString>

namespace brivna {

// An amount rounded to whole cents: the decimal digits of its whole part
// (without sign or leading zeros; "0" for none) and its hundredths.
struct CentAmount {
    QString whole = QStringLiteral("0");
    int cents = 0;
    bool negative = false;
    bool operator==(const CentAmount&) const = default;
    bool isZero() const { return whole == QLatin1String("0") && cents == 0; }
};

// The leading number of a text with every comma read as a decimal point:
// blanks, tabs and line feeds are skipped wherever they stand, an optional
// sign, digits, one point and more digits; the first other character ends it.
// No number gives zero. Rounded to the cent, half to even.
CentAmount ReadCentAmount(const QString& text);

// The amount digit by digit, as a deposit form carries it in place of the
// payer's account: one word for each digit of the whole part, joined without
// separators, then one blank, the two-digit hundredths and "/100"
// ("1250,07" gives "jed*dwa*pie*zer* 07/100").
QString FormatAmountDigitWords(const QString& amountText);

}  // namespace brivna
