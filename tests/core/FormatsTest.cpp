/*
 * Checks the helpers that turn amounts and dates into text and text back into amounts, mostly by
 * running tables of inputs against expected results. Many results depend on the decimal separator,
 * so a ScopedLocale is set up before the calls and holds until its block ends. Expected texts
 * shared by several locales are written with a point and changed by withComma where the locale
 * uses a comma. The field tests add a database and read stored values through a recordset,
 * including nulls and texts in number columns. Two rounding rules occur side by side: formatted
 * amounts round ties away from zero, while parsed amounts round them to the even cent.
 */
#include "core/data/Database.h"
#include "core/data/Formats.h"
#include "core/state/SharedState.h"
#include "tests/support/TestDataFile.h"

#include <gtest/gtest.h>

using namespace brivna;
using brivna::test::ScopedLocale;

namespace {

// One value with its text in each of the four patterns, written with a point as the decimal
// separator.
struct PatternCase {
    double value;
    const char* amount;    // "#### ##0.00"
    const char* plain;     // "######0.00"
    const char* whole;     // "###0"
    const char* decimals;  // "###.00"
};

// The blank in the amount column belongs to the pattern and stays when there are no thousands, so
// 5 gives a text that starts with a blank. Only the last three whole digits are split off:
// 12345678.9 becomes 12345 678.90, with no second blank. The last column drops a zero before the
// separator, so 0.5 gives .50, while the whole-number column rounds the same value up to 1.
const PatternCase patternCases[] = {
    {1234.5, "1 234.50", "1234.50", "1235", "1234.50"},
    {0, " 0.00", "0.00", "0", ".00"},
    {5, " 5.00", "5.00", "5", "5.00"},
    {0.5, " 0.50", "0.50", "1", ".50"},
    {-7.125, "- 7.13", "-7.13", "-7", "-7.13"},
    {-1234.5, "-1 234.50", "-1234.50", "-1235", "-1234.50"},
    {12345678.9, "12345 678.90", "12345678.90", "12345679", "12345678.90"},
    {123456.78, "123 456.78", "123456.78", "123457", "123456.78"},
    {2.675, " 2.68", "2.68", "3", "2.68"},
};

// Replaces every point, which is right only because the expected texts group digits with a blank
// and hold no other point.
std::string withComma(const char* text)
{
    std::string s(text);
    for (char& c : s)
        if (c == '.')
            c = ',';
    return s;
}

}  // namespace

TEST(Formats, NumberPatternsInPointAndCommaLocales)
{
    for (const auto& locale :
         {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::Polish, QLocale::Poland)}) {
        ScopedLocale scoped(locale);
        // Read after the scoped locale is in place; taken earlier it would be the separator of the
        // locale before.
        const bool comma = Env.DecimalSeparator == u',';
        for (const PatternCase& c : patternCases) {
            SCOPED_TRACE(c.value);
            auto expect = [&](const char* text) { return comma ? withComma(text) : std::string(text); };
            EXPECT_EQ(FormatAmount(c.value).toStdString(), expect(c.amount));
            EXPECT_EQ(FormatAmountPlain(c.value).toStdString(), expect(c.plain));
            EXPECT_EQ(FormatWhole(c.value).toStdString(), expect(c.whole));
            EXPECT_EQ(FormatDecimals(c.value).toStdString(), expect(c.decimals));
        }
    }
}

// A negative amount's sign stands in front of everything the pattern prints,
// the blank of the unfilled thousands group included, in every locale and at
// every size; an amount that rounds to zero shows no sign.
TEST(Formats, NegativeAmountsPutTheSignBeforeThePattern)
{
    // Rounding comes before grouping. -999.995 first becomes 1000.00 and only then gets its
    // thousands blank, which gives -1 000.00. Grouping first would leave the blank in front of the
    // whole number.
    const std::pair<double, const char*> cases[] = {
        {-0.01, "- 0.01"},
        {-0.005, "- 0.01"},
        {-236.11, "- 236.11"},
        {-999.99, "- 999.99"},
        {-999.995, "-1 000.00"},
        {-1000, "-1 000.00"},
        {-123456.78, "-123 456.78"},
        {-9999999.99, "-9999 999.99"},
        {-12345678.9, "-12345 678.90"},
        {0, " 0.00"},
        {-0.0, " 0.00"},
        {-0.004, " 0.00"},
        {236.11, " 236.11"},
    };
    // German groups digits with a point in its own number format, so it shows that the pattern's
    // blank does not come from the locale.
    for (const auto& locale : {QLocale(QLocale::English, QLocale::UnitedStates),
                               QLocale(QLocale::Polish, QLocale::Poland), QLocale(QLocale::German, QLocale::Germany)}) {
        ScopedLocale scoped(locale);
        for (const auto& [value, shown] : cases) {
            SCOPED_TRACE(locale.name().toStdString() + " " + std::to_string(value));
            const std::string expected = Env.DecimalSeparator == u',' ? withComma(shown) : std::string(shown);
            EXPECT_EQ(FormatAmount(value).toStdString(), expected);
        }
    }
}

TEST(Formats, TrimValueIsPlainDecimalText)
{
    // A fraction loses its leading zero, but 0 itself stays 0 and does not become empty. Large
    // values change to exponent form, as 1e16 does.
    const std::pair<double, const char*> cases[] = {
        {0.5, ".5"}, {-0.5, "-.5"}, {12, "12"}, {-3, "-3"}, {1234.56, "1234.56"}, {1e16, "1E+16"}, {0, "0"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(TrimValue(value).toStdString(), text) << value;
}

TEST(Formats, DecimalTextConversionsWriteBackEmptyText)
{
    // Both converters take the text by reference and replace an empty one with 0, so the caller's
    // variable is checked as well as the returned text.
    ScopedLocale comma(QLocale(QLocale::Polish, QLocale::Poland));
    QString empty;
    EXPECT_EQ(ToLocalDecimal(empty), QStringLiteral("0"));
    EXPECT_EQ(empty, QStringLiteral("0"));
    QString point = QStringLiteral("1.5");
    EXPECT_EQ(ToLocalDecimal(point), QStringLiteral("1,5"));
    QString commaText = QStringLiteral("1,5");
    EXPECT_EQ(ToSqlDecimal(commaText), QStringLiteral("1.5"));
    QString empty2;
    EXPECT_EQ(ToSqlDecimal(empty2), QStringLiteral("0"));
    EXPECT_EQ(empty2, QStringLiteral("0"));
}

TEST(Formats, LeadingNumberReader)
{
    // Blanks, tabs and line breaks are skipped even between digits, so a 7 and an 8 on separate
    // lines read as 78. Only a point separates decimals here, whatever the locale: 12,5 stops at
    // the comma and gives 12. Reading ends without an error at the first character that does not
    // fit, so 1.2.3 gives 1.2, and an e without digits after it is ignored.
    const std::pair<const char*, double> cases[] = {
        {"1 234.56", 1234.56}, {"12,5", 12}, {"abc", 0},     {"", 0},        {"  -3.5xyz", -3.5},
        {"1.5e2", 150},        {"2e", 2},    {"\t7\n8", 78}, {"1.2.3", 1.2},
    };
    for (const auto& [text, value] : cases)
        EXPECT_DOUBLE_EQ(ReadLeadingNumber(QString::fromUtf8(text)), value) << text;
}

TEST(Formats, ParseAmountRoundsTiesToEvenCent)
{
    ScopedLocale comma(QLocale(QLocale::Polish, QLocale::Poland));
    // A tie goes to the even cent: 0,125 is 12.5 cents and becomes 12, 0,375 is 37.5 cents and
    // becomes 38. The tie is judged on the decimal value, since the double nearest to 0.015 lies
    // slightly below it and would otherwise round down to 0.01. A point is accepted too, even in a
    // comma locale.
    const std::pair<const char*, double> cases[] = {
        {"0,125", 0.12}, {"0,375", 0.38}, {"0,015", 0.02}, {"123456,785", 123456.78}, {"1,5", 1.5}, {"12.5", 12.5},
    };
    for (const auto& [text, value] : cases) {
        QString t = QString::fromUtf8(text);
        EXPECT_DOUBLE_EQ(ParseAmount(t), value) << text;
    }
    // As with the converters, an empty text counts as 0 and is written back as 0.
    QString empty;
    EXPECT_DOUBLE_EQ(ParseAmount(empty), 0);
    EXPECT_EQ(empty, QStringLiteral("0"));
}

TEST(Formats, RoundingKeepsCentsOfLargeAmounts)
{
    EXPECT_DOUBLE_EQ(RoundToCent(123456.78), 123456.78);
    EXPECT_DOUBLE_EQ(RoundToCent(1234567.891), 1234567.89);
    EXPECT_DOUBLE_EQ(RoundToCent(0.1 + 0.2), 0.3);
    // RoundToCent moves a tie away from zero, so -7.125 gives -7.13. Asked for HalfToEven,
    // RoundDecimal keeps the even 712 cents and gives -7.12.
    EXPECT_DOUBLE_EQ(RoundToCent(-7.125), -7.13);
    EXPECT_DOUBLE_EQ(RoundDecimal(-7.125, 2, Rounding::HalfToEven), -7.12);
    // The double nearest to 9.995 is a little smaller than 9.995, yet it has to count as a tie and
    // round up.
    EXPECT_DOUBLE_EQ(RoundToCent(9.995), 10.0);
}

TEST(Formats, SqlDateIgnoresTheLocale)
{
    for (const auto& locale :
         {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany)}) {
        ScopedLocale scoped(locale);
        // Month first with slashes, also under German, which itself writes the day first and uses
        // points.
        EXPECT_EQ(FormatSqlDate(QDate(2004, 12, 31)), QStringLiteral("12/31/2004"));
    }
}

TEST(Formats, StoredDatePatternsTranslate)
{
    // The month names in the expected texts come from the locale, so an English one has to be
    // fixed first.
    ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedKingdom));
    const QDate d(2004, 12, 31);
    EXPECT_EQ(FormatDateWithPattern(d, QStringLiteral("dd-mmm-yy")), QStringLiteral("31-Dec-04"));
    EXPECT_EQ(FormatDateWithPattern(d, QStringLiteral("dd/mmm/yyyy")), QStringLiteral("31/Dec/2004"));
    EXPECT_EQ(FormatDateWithPattern(d, QStringLiteral("mmmm dd yyyy")), QStringLiteral("December 31 2004"));
    EXPECT_EQ(FormatDateWithPattern(d, QStringLiteral("mm-dd-yyyy")), QStringLiteral("12-31-2004"));
    EXPECT_EQ(FormatDateWithPattern(d, QStringLiteral("dd_mmm_yy")), QStringLiteral("31_Dec_04"));
    // Text that is no date part is wrapped in single quotes for Qt, and a quote inside it is
    // doubled. The blank, the quote and the x after dd therefore become one quoted run with two
    // quotes in its middle.
    EXPECT_EQ(ToQtDatePattern(QStringLiteral("dd 'x")), QStringLiteral("dd' ''x'"));
    // An empty pattern falls back to the short date format of the current locale.
    EXPECT_EQ(FormatDateWithPattern(d, QString()), QLocale().toString(d, QLocale::ShortFormat));
}

TEST(Formats, CurrencyValueRoundsToTheCentLikeEveryAmount)
{
    {
        // The inner block ends this locale before the Polish one is set.
        ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
        EXPECT_EQ(FormatCurrencyValue(1234567.5), QStringLiteral("$1,234,567.50"));
        EXPECT_EQ(FormatCurrencyValue(2.675), QStringLiteral("$2.68"));  // 2.675 is 2.67499... in binary
        EXPECT_EQ(FormatCurrencyValue(1.005), QStringLiteral("$1.01"));
        EXPECT_EQ(FormatCurrencyValue(-0.5), QStringLiteral("($0.50)"));
    }
    ScopedLocale polish(QLocale(QLocale::Polish, QLocale::Poland));
    // The gap before the currency sign is a no-break space; an ordinary blank in the expected text
    // would not match.
    EXPECT_EQ(FormatCurrencyValue(1.005), QStringLiteral("1,01\u00a0zł"));
    EXPECT_EQ(FormatCurrencyValue(2.675), QStringLiteral("2,68\u00a0zł"));
}

class FieldNumberTest : public brivna::test::DataFileTest {};

TEST_F(FieldNumberTest, StoredAmountsReadBackToTheCent)
{
    const qint64 account = addAccount(QStringLiteral("Big"), 2, 123456.78, 1234567.89, 0.1 + 0.2);
    Recordset rs = db().query({"SELECT bowinien, boma, \"limit\" FROM konta WHERE id=?", {account}});
    EXPECT_DOUBLE_EQ(GetFieldNumber(rs, QStringLiteral("bowinien")), 123456.78);
    EXPECT_DOUBLE_EQ(GetFieldNumber(rs, QStringLiteral("boma")), 1234567.89);
    // Fields can also be read by position, counted from 0, so 2 is the third column of the query.
    EXPECT_DOUBLE_EQ(GetFieldNumber(rs, 2), 0.3);
    // An unknown name, a position past the last column and a recordset moved past its last row all
    // read as 0. Callers get no sign that the field was missing.
    EXPECT_DOUBLE_EQ(GetFieldNumber(rs, QStringLiteral("nosuchfield")), 0);
    EXPECT_DOUBLE_EQ(GetFieldNumber(rs, 7), 0);
    rs.moveNext();
    ASSERT_TRUE(rs.isEof());
    EXPECT_DOUBLE_EQ(GetFieldNumber(rs, QStringLiteral("bowinien")), 0);
}

TEST_F(FieldNumberTest, NullsAndTextsInNumberColumns)
{
    // A REAL column keeps a text that is no well-formed number as text.
    struct Case {
        // Bound as it is to both columns, so a null stays a null and an empty text is a case of
        // its own. 12,5 is no well-formed number where the point separates decimals, so only its
        // leading 12 is read there. -1,125 is well formed in both: the comma groups thousands in
        // one locale and gives -1125, and separates decimals in the other, where -1.125 rounds to
        // -1.13.
        QVariant stored;
        double point;  // read in a "." locale
        double comma;  // read in a "," locale
    } cases[] = {
        {QVariant(), 0, 0},
        {QStringLiteral(""), 0, 0},
        {QStringLiteral("12,5"), 12, 12.5},
        {QStringLiteral("7 zł"), 7, 7},
        {QStringLiteral("abc"), 0, 0},
        {QStringLiteral("-1,125"), -1125, -1.13},  // each locale reads its own form
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        // Leaves the row of the current case as the only one, so the query needs no condition.
        db().execute("DELETE FROM kategorie");
        ASSERT_TRUE(
            db().execute({"INSERT INTO kategorie (identyfikator, kategoria, rodzaj, \"limit\", oszczednosc) "
                          "VALUES ('a', '-', 2, ?, ?)",
                          {c.stored, c.stored}}));
        // The stored row is the same for both locales; only the reading differs.
        for (const auto& [locale, expected] : {std::pair{QLocale(QLocale::English, QLocale::UnitedStates), c.point},
                                               std::pair{QLocale(QLocale::Polish, QLocale::Poland), c.comma}}) {
            ScopedLocale scoped(locale);
            Recordset rs = db().query("SELECT \"limit\", oszczednosc FROM kategorie");
            EXPECT_DOUBLE_EQ(GetFieldNumber(rs, QStringLiteral("limit")), expected);
            EXPECT_DOUBLE_EQ(GetFieldNumber(rs, QStringLiteral("oszczednosc")), expected);
        }
    }
}

// What an amount box takes: the whole text read by the locale, 0.00 to
// 9 999 999.99, rounded to the cent; nothing read in part. An empty box is 0.
TEST(Formats, EnteredAmountsAreReadWholeAndWithinTheRange)
{
    const QLocale polish(QLocale::Polish, QLocale::Poland), english(QLocale::English, QLocale::UnitedStates);
    const struct {
        QLocale locale;
        const char* text;
        // No value means the text was refused, which is not the same as an accepted 0.0.
        std::optional<double> amount;
    } cases[] = {
        {polish, "12,50", 12.5},
        {polish, " 0,00 ", 0.0},
        {polish, "9999999,99", 9999999.99},
        {polish, "7", 7.0},
        {polish, "12.345,67", std::nullopt},
        {polish, "12abc", std::nullopt},
        {polish, "1,2,3", std::nullopt},
        {polish, "", 0.0},
        {english, "   ", 0.0},
        {polish, "10000000,00", std::nullopt},
        {english, "12.50", 12.5},
        {english, "1,2,3", std::nullopt},
        {english, "-5.00", std::nullopt},
        {english, "-0.01", std::nullopt},
        {english, "1e308", std::nullopt},
        {english, "inf", std::nullopt},
        {english, "12 345 678.00", std::nullopt},
        {english, "9999999.994", 9999999.99},
        {english, "9999999.995", std::nullopt},
    };
    // The range is checked after rounding: 9999999.994 comes down to the upper limit and passes,
    // while 9999999.995 would become 10000000.00 and is refused. Optionals are compared exactly,
    // without the tolerance of EXPECT_DOUBLE_EQ, so the result must be the very double that the
    // literal gives.
    for (const auto& c : cases) {
        ScopedLocale locale(c.locale);
        EXPECT_EQ(ReadEnteredAmount(QString::fromUtf8(c.text)), c.amount)
            << c.locale.name().toStdString() << " " << c.text;
    }
}

TEST(Formats, LeftWholeNeverSplitsACharacterOfTwoUnits)
{
    // One character that takes two UTF-16 units in a QString, so the text below has five units for
    // four characters.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString text = QStringLiteral("ab") + emoji + QStringLiteral("c");  // a b hi lo c
    const struct {
        qsizetype length;
        QString kept;
    } cases[] = {{0, QString()},
                 {2, QStringLiteral("ab")},
                 {3, QStringLiteral("ab")},
                 {4, QStringLiteral("ab") + emoji},
                 {5, text},
                 {9, text}};
    // Lengths count units, not characters. 3 would end between the two halves of the emoji, so the
    // whole character is dropped and ab remains; 4 just fits it. A length beyond the end, such as
    // 9, gives the full text.
    for (const auto& c : cases)
        EXPECT_EQ(LeftWhole(text, c.length), c.kept) << c.length;
}
