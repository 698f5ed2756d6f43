/*
 * Turns numbers and dates into the texts the program shows, and texts back into numbers. Rounding
 * is done on decimal digit strings rather than on the binary value: toDigits splits a double,
 * roundDigits carries on its digits, and both RoundDecimal and FormatNumberPattern stand on that
 * pair. Reading goes through QLocale where a text is in the user's form, and through
 * ReadLeadingNumber where only its start need be a number. Patterns print the separator held in
 * Env while other functions ask QLocale, so Env has to be filled before texts are formatted.
 */
#include "core/data/Formats.h"

#include "core/data/Database.h"
#include "core/data/Environment.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace brivna {

namespace {

// A finite number as sign, integer digits and fraction digits of its shortest
// decimal text (the text that reads back as the same double).
struct DecimalDigits {
    bool negative = false;
    QString integer;   // without leading zeros; empty for 0
    QString fraction;  // as many digits as needed
};

// The value must be finite, as both callers ensure: the letters of "inf" or "nan" would pass for
// integer digits. -0.05 gives negative, an empty integer part and the fraction "05".
DecimalDigits toDigits(double value)
{
    DecimalDigits d;
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (text.startsWith(u'-')) {
        d.negative = true;
        text.remove(0, 1);
    }
    const qsizetype point = text.indexOf(u'.');
    d.integer = point < 0 ? text : text.left(point);
    d.fraction = point < 0 ? QString() : text.mid(point + 1);
    while (d.integer.startsWith(u'0'))
        d.integer.remove(0, 1);
    return d;
}

// Adds one unit in the last place of a digit string; returns true on overflow.
bool incrementDigits(QString& digits)
{
    // A 9 turns to 0 and carries to the left; any other digit takes the one and ends the loop:
    // "199" becomes "200". "99" becomes "00" and returns true, so the caller must put the 1 in
    // front. An empty string returns true as well, which is how 0.7 rounded to no decimals becomes
    // "1".
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] == u'9') {
            digits[i] = u'0';
        } else {
            digits[i] = QChar(digits[i].unicode() + 1);
            return false;
        }
    }
    return true;
}

// Expects decimals of 0 or more. On both ways out the fraction holds exactly that many digits,
// which FormatNumberPattern relies on when it takes them one by one.
DecimalDigits roundDigits(DecimalDigits d, int decimals, Rounding mode)
{
    // Nothing to round, only zeros to add: 12.5 at two decimals gets the fraction "50". Past this
    // point the digit at index `decimals` is sure to exist.
    if (d.fraction.size() <= decimals) {
        d.fraction = d.fraction.leftJustified(decimals, u'0');
        return d;
    }
    const QChar first = d.fraction[decimals];
    // True when only zeros follow the first dropped digit. It tells a real tie (2.345) from a
    // value just above one (2.3451), which goes up in either mode.
    const bool restZero = d.fraction.mid(decimals + 1).count(u'0') == d.fraction.size() - decimals - 1;
    QString kept = d.integer + d.fraction.left(decimals);
    bool up = false;
    if (first > u'5' || (first == u'5' && !restZero)) {
        up = true;
    } else if (first == u'5') {
        // On a tie HalfToEven goes up only from an odd last digit: 2.345 stays 2.34, 2.355 becomes
        // 2.36. With no digit kept the last one counts as 0, so 0.5 at no decimals goes down to 0.
        const QChar last = kept.isEmpty() ? u'0' : kept.back();
        up = mode == Rounding::HalfAwayFromZero || (last.unicode() - u'0') % 2 == 1;
    }
    if (up && incrementDigits(kept))
        kept.prepend(u'1');
    if (kept.isEmpty())
        kept = QStringLiteral("0");
    // The split is counted from the right because a carry may have lengthened the integer part:
    // 9.995 at two decimals keeps "999", which becomes "1000" and splits into "10" and "00".
    const qsizetype intLen = kept.size() - decimals;
    d.integer = kept.left(intLen);
    d.fraction = kept.mid(intLen);
    // Brings back the rule that zero has an empty integer part, after the "0" put in above for a
    // value such as 0.3 at no decimals.
    while (d.integer.startsWith(u'0'))
        d.integer.remove(0, 1);
    return d;
}

// Asked of digits already rounded, so that -0.004 printed with two decimals shows no minus.
bool isZero(const DecimalDigits& d) { return d.integer.isEmpty() && d.fraction.count(u'0') == d.fraction.size(); }

// The text of the leading number of a text, in C form ("-12.5e3"), or empty.
QString leadingNumberText(const QString& text)
{
    QString out;
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Called before every character of the number, so blanks between digits are passed over and "1
    // 234.5" reads as 1234.5. A no-break space is not among them and ends the number.
    auto skipBlanks = [&] {
        while (i < n && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\r'))
            ++i;
    };
    skipBlanks();
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        out += text[i++];
    bool digits = false, point = false;
    for (;; ++i) {
        skipBlanks();
        if (i >= n)
            break;
        const QChar c = text[i];
        // isDigit() also accepts the digits of other scripts; the bound keeps to ASCII ones.
        if (c.isDigit() && c.unicode() < 128) {
            out += c;
            digits = true;
        } else if (c == u'.' && !point) {
            out += c;
            point = true;
        } else {
            // A comma, a letter or a second point ends the number: "1.2.3" reads as 1.2.
            break;
        }
    }
    if (!digits)
        return {};
    // An exponent counts only when digits follow it.
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        // Looks ahead with an index of its own and adds the exponent only once a digit is found:
        // "12e" and "12e+" both read as 12.
        qsizetype j = i + 1;
        QString exponent = QStringLiteral("e");
        if (j < n && (text[j] == u'-' || text[j] == u'+'))
            exponent += text[j++];
        qsizetype start = j;
        while (j < n && text[j].isDigit() && text[j].unicode() < 128)
            exponent += text[j++];
        if (j > start)
            out += exponent;
    }
    return out;
}

}  // namespace

double RoundDecimal(double value, int decimals, Rounding mode)
{
    if (!std::isfinite(value))
        return value;
    const DecimalDigits d = roundDigits(toDigits(value), decimals, mode);
    const QString text = (d.negative ? QStringLiteral("-") : QString())
                         + (d.integer.isEmpty() ? QStringLiteral("0") : d.integer)
                         + (decimals > 0 ? QStringLiteral(".") + d.fraction : QString());
    const double result = text.toDouble();
    return result == 0 ? 0.0 : result;  // no negative zero
}

QString TrimBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}

QString TrimValue(double value)
{
    // Fifteen digits hide binary noise: 0.1 + 0.2 prints as ".3". A plain 0 does not begin with
    // "0." and so keeps its digit.
    QString text = QString::number(value, 'g', 15).toUpper();
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    return text;
}

QString ToLocalDecimal(QString& text)
{
    if (text.isEmpty())
        text = QStringLiteral("0");
    // The replacement works on a copy: the caller's variable changes only when it was empty.
    QString result = text;
    return result.replace(u'.', Env.DecimalSeparator);
}

QString ToSqlDecimal(QString& text)
{
    if (text.isEmpty())
        text = QStringLiteral("0");
    QString result = text;
    return result.replace(u',', u'.');
}

double ReadLeadingNumber(const QString& text)
{
    const QString number = leadingNumberText(text);
    if (number.isEmpty())
        return 0;
    bool ok = false;
    const double value = number.toDouble(&ok);
    // A number too large for a double, such as "1e999", gives 0 rather than infinity.
    return ok && std::isfinite(value) ? value : 0;
}

double NumberFromValue(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return 0;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Bool:
        return RoundToCent(value.toDouble());
    default: {
        // A text reads in the locale's form first ("12,5" in a comma locale),
        // then as far as it holds a number.
        const QString text = value.toString();
        bool ok = false;
        // The locale has to come first: in a comma locale the leading number of "12,5" alone would
        // be 12.
        const double number = QLocale().toDouble(text, &ok);
        return RoundToCent(ok && std::isfinite(number) ? number : ReadLeadingNumber(text));
    }
    }
}

double GetFieldNumber(const Recordset& rs, const QString& field)
{
    return rs.isEof() ? 0 : NumberFromValue(rs.value(field));
}

double GetFieldNumber(const Recordset& rs, int field) { return rs.isEof() ? 0 : NumberFromValue(rs.value(field)); }

QString FormatNumberPattern(double value, const QString& pattern)
{
    if (!std::isfinite(value))
        value = 0;
    const qsizetype point = pattern.indexOf(u'.');
    const QString intPattern = point < 0 ? pattern : pattern.left(point);
    const QString fracPattern = point < 0 ? QString() : pattern.mid(point + 1);
    // "#" counts as a decimal just like "0", so zeros at the end of the fraction are printed for
    // either.
    const int decimals = int(fracPattern.count(u'0') + fracPattern.count(u'#'));

    const DecimalDigits d = roundDigits(toDigits(value), decimals, Rounding::HalfAwayFromZero);

    // Integer part: placeholders filled from the right; extra digits at the first one.
    qsizetype firstPlaceholder = -1;
    for (qsizetype i = 0; i < intPattern.size(); ++i) {
        if (intPattern[i] == u'#' || intPattern[i] == u'0') {
            firstPlaceholder = i;
            break;
        }
    }
    QString integer;
    qsizetype next = d.integer.size() - 1;  // next digit to place, from the right
    // With "#### ##0", 1234567 prints as "1234 567". Literals print even with no digit to their
    // left, so 7 comes out as a blank and "7".
    for (qsizetype i = intPattern.size() - 1; i >= 0; --i) {
        const QChar c = intPattern[i];
        if (c == u'#' || c == u'0') {
            QString here;
            if (i == firstPlaceholder) {
                // The leftmost placeholder takes every digit still unplaced, so a number longer
                // than its pattern is not cut. When none is left, "#" prints nothing: 0.5 with
                // "###.00" gives ".50".
                here = next >= 0 ? d.integer.left(next + 1) : (c == u'0' ? QStringLiteral("0") : QString());
                next = -1;
            } else if (next >= 0) {
                here = d.integer[next--];
            } else if (c == u'0') {
                here = QStringLiteral("0");
            }
            integer.prepend(here);
        } else {
            integer.prepend(c);
        }
    }

    QString fraction;
    qsizetype f = 0;
    for (QChar c : fracPattern) {
        if (c == u'0' || c == u'#')
            fraction += d.fraction[f++];
        else
            fraction += c;
    }

    QString result = integer;
    if (point >= 0)
        result += Env.DecimalSeparator + fraction;
    // The sign goes in front of everything the pattern printed, its literal
    // blanks included: "- 7.13" below 1000, "-1 234.50" above.
    if (d.negative && !isZero(d))
        result.prepend(u'-');
    return result;
}

QString FormatAmount(double value) { return FormatNumberPattern(value, QStringLiteral("#### ##0.00")); }
QString FormatAmountPlain(double value) { return FormatNumberPattern(value, QStringLiteral("######0.00")); }
QString FormatWhole(double value) { return FormatNumberPattern(value, QStringLiteral("###0")); }
QString FormatDecimals(double value) { return FormatNumberPattern(value, QStringLiteral("###.00")); }

QString FormatSqlDate(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

QString LocaleDateSeparator()
{
    const QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // Takes the first character that is neither a letter nor a quote: "dd.MM.yyyy" gives ".".
    for (QChar c : format) {
        if (!c.isLetter() && c != u'\'')
            return QString(c);
    }
    return QStringLiteral("/");
}

QString ToQtDatePattern(const QString& storedPattern)
{
    QString out;
    QString literal;
    auto flushLiteral = [&] {
        if (literal.isEmpty())
            return;
        // Literal text is quoted so that Qt does not read its letters as date fields; a quote
        // within it is doubled. Where the separator is ".", "dd/mmm/yyyy" becomes
        // "dd'.'MMM'.'yyyy".
        out += u'\'' + QString(literal).replace(u'\'', QLatin1String("''")) + u'\'';
        literal.clear();
    };
    const QString p = storedPattern;
    qsizetype i = 0;
    while (i < p.size()) {
        const QChar c = p[i].toLower();
        qsizetype run = 1;
        while (i + run < p.size() && p[i + run].toLower() == c)
            ++run;
        // The length of a run picks the form, in either letter case. Three or more "d" still print
        // the day's number, not the weekday's name.
        if (c == u'd' || c == u'm' || c == u'y') {
            flushLiteral();
            if (c == u'd')
                out += run >= 2 ? QStringLiteral("dd") : QStringLiteral("d");
            else if (c == u'm')
                out += run >= 4   ? QStringLiteral("MMMM")
                       : run == 3 ? QStringLiteral("MMM")
                       : run == 2 ? QStringLiteral("MM")
                                  : QStringLiteral("M");
            else
                out += run >= 3 ? QStringLiteral("yyyy") : QStringLiteral("yy");
            i += run;
        } else {
            literal += (p[i] == u'/') ? LocaleDateSeparator() : QString(p[i]);
            ++i;
        }
    }
    // Without this, text after the last date field would be lost.
    flushLiteral();
    return out;
}

QString FormatDateWithPattern(const QDate& date, const QString& storedPattern)
{
    if (!date.isValid())
        return {};
    const QLocale locale = QLocale();
    if (storedPattern.isEmpty())
        return locale.toString(date, QLocale::ShortFormat);
    return locale.toString(date, ToQtDatePattern(storedPattern));
}

QString FormatDisplayDate(const QDate& date) { return FormatDateWithPattern(date, Env.pubFormatDaty_ddlmmmlyyyy); }

double ParseAmount(QString& text)
{
    if (text.isEmpty())
        text = QStringLiteral("0");
    QString source = text;
    if (Env.DecimalSeparator == u',')
        source.replace(u',', u'.');
    // Ties go to the even cent here, unlike in the other amounts: 0.125 gives 0.12. Where the
    // separator is not ",", a comma ends the number and "1,234" reads as 1.
    return RoundDecimal(ReadLeadingNumber(source), 2, Rounding::HalfToEven);
}

std::optional<double> ReadEnteredAmount(const QString& text)
{
    const QString entered = text.trimmed();
    if (entered.isEmpty())
        return 0.0;
    bool ok = false;
    const double value = QLocale().toDouble(entered, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    // Rounded before the range is checked: 9999999.994 is taken as the largest amount, while
    // 9999999.995 becomes 10000000 and is refused.
    const double amount = RoundToCent(value);
    if (amount < 0 || amount > LargestAmount)
        return std::nullopt;
    return amount + 0.0;  // "-0.00" is 0
}

QStringView LeftWhole(QStringView text, qsizetype length)
{
    if (length >= text.size())
        return text;
    // A high surrogate as the last unit kept means its other half would be cut off: an emoji after
    // "ab" cut at 3 leaves "ab". The test above keeps the index inside the text.
    if (length > 0 && text.at(length - 1).isHighSurrogate())
        --length;
    // A negative length gives an empty text.
    return text.left(std::max<qsizetype>(length, 0));
}

QString LeftWhole(const QString& text, qsizetype length)
{
    return text.left(LeftWhole(QStringView(text), length).size());
}

QString FormatCurrencyValue(double value)
{
    // Rounded to the cent first, half away from zero like every other amount
    // shown: the locale's own rounding works on the binary value (2.675 -> 2.67).
    return QLocale().toCurrencyString(RoundToCent(value));
}

}  // namespace brivna
