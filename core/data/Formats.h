#pragma once
// Numbers, amounts and dates as the program shows them, and texts read back
// into numbers. Amounts are kept rounded to the cent: nothing here passes an
// amount through single precision.

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

namespace brivna {

class Recordset;

enum class Rounding { HalfAwayFromZero, HalfToEven };

// A number rounded to the given decimals on its shortest decimal text, so that
// 2.675 rounds as the 2.675 the user sees, not as its binary neighbour.
double RoundDecimal(double value, int decimals, Rounding mode = Rounding::HalfAwayFromZero);
inline double RoundToCent(double value) { return RoundDecimal(value, 2); }

// The number's plain decimal text: "." as the point, no grouping, "-" for
// negatives, no zero before the point between -1 and 1 (".5"), up to 15
// significant digits, exponent form where needed ("1E+16").
QString TrimValue(double value);
// The text without its leading and trailing blanks; tabs, line breaks and
// other spaces are part of the text.
QString TrimBlanks(const QString& text);

// Empty text becomes "0" (also in the caller's variable); every "." becomes
// the locale's decimal separator / every "," becomes ".".
QString ToLocalDecimal(QString& text);
QString ToSqlDecimal(QString& text);

// Reads the leading number of a text: skips blanks, tabs and line feeds
// wherever they stand, an optional sign, digits, at most one "." and an
// optional exponent; stops at anything else. No number gives 0.
double ReadLeadingNumber(const QString& text);

// A stored number of the current row, rounded to the cent: 0 at the end of
// the recordset, for an absent field or a null; a text is read as a number in
// the locale's form, or else by its leading number.
double GetFieldNumber(const Recordset& rs, const QString& field);
double GetFieldNumber(const Recordset& rs, int field);
// The same for a value already read.
double NumberFromValue(const QVariant& value);

// Prints a number with a pattern of "#", "0", "." and literal characters
// (integer placeholders filled from the right, the extra digits at the first
// one; half away from zero; "." printed as the locale's separator).
QString FormatNumberPattern(double value, const QString& pattern);
QString FormatAmount(double value);       // "#### ##0.00": lists, balances, totals
QString FormatAmountPlain(double value);  // "######0.00": amount fields, reports
QString FormatWhole(double value);        // "###0": row numbers of report lists
QString FormatDecimals(double value);     // "###.00": limit figures

// A date as "MM/DD/YYYY", whatever the locale.
QString FormatSqlDate(const QDate& date);
// A stored date pattern (old letters: dd, mm, mmm, mmmm, yy, yyyy, "/" the
// locale's date separator) as a Qt date pattern.
QString ToQtDatePattern(const QString& storedPattern);
// A date printed with a stored date pattern in the system locale; an empty
// pattern falls back to the locale's short date form.
QString FormatDateWithPattern(const QDate& date, const QString& storedPattern);
// A date in the period-caption form (pubFormatDaty_ddlmmmlyyyy).
QString FormatDisplayDate(const QDate& date);
// The locale's date separator ("/" when the locale has none).
QString LocaleDateSeparator();

// Reads a calculator display: "," read as the point when it is the locale's
// separator; rounded to the cent with ties to the even cent.
double ParseAmount(QString& text);

// The largest amount an amount box takes: seven integer digits.
inline constexpr double LargestAmount = 9999999.99;

// An amount typed or pasted into an amount box: the whole text, blanks around
// it aside, read as a number in the locale's form and rounded to the cent,
// from 0.00 to LargestAmount; an empty box is 0. None for a text the locale
// does not read whole ("12abc", "12.345,67" where "," is the separator) and
// for one outside the range ("-5", "1e308").
std::optional<double> ReadEnteredAmount(const QString& text);

// The text cut to at most `length` UTF-16 units, one unit shorter where the
// cut would split a character made of two (an emoji). The view's form cuts
// without copying, for lines written by the thousand.
QStringView LeftWhole(QStringView text, qsizetype length);
QString LeftWhole(const QString& text, qsizetype length);

// An amount, rounded to the cent, in the locale's currency form.
QString FormatCurrencyValue(double value);

}  // namespace brivna
