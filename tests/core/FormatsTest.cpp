#include "Formats.h"
#include "SharedState.h"
#include "TestDataFile.h"

#include <gtest/gtest.h>

using namespace brivna;
using brivna::test::ScopedLocale;

namespace {

struct PatternCase {
    double value;
    const char* amount;  // "#### ##0.00"
    const char* plain;   // "######0.00"
    const char* whole;   // "###0"
    const char* decimals;  // "###.00"
};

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
    for (const auto& locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::Polish, QLocale::Poland)}) {
        ScopedLocale scoped(locale);
        const bool comma = DecimalSeparator == u',';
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

TEST(Formats, TrimValueIsPlainDecimalText)
{
    const std::pair<double, const char*> cases[] = {
        {0.5, ".5"}, {-0.5, "-.5"}, {12, "12"}, {-3, "-3"}, {1234.56, "1234.56"}, {1e16, "1E+16"}, {0, "0"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(TrimValue(value).toStdString(), text) << value;
}

TEST(Formats, DecimalTextConversionsWriteBackEmptyText)
{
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
    const std::pair<const char*, double> cases[] = {
        {"1 234.56", 1234.56}, {"12,5", 12}, {"abc", 0}, {"", 0}, {"  -3.5xyz", -3.5}, {"1.5e2", 150},
        {"2e", 2}, {"\t7\n8", 78}, {"1.2.3", 1.2},
    };
    for (const auto& [text, value] : cases)
        EXPECT_DOUBLE_EQ(ReadLeadingNumber(QString::fromUtf8(text)), value) << text;
}

TEST(Formats, ParseAmountRoundsTiesToEvenCent)
{
    ScopedLocale comma(QLocale(QLocale::Polish, QLocale::Poland));
    const std::pair<const char*, double> cases[] = {
        {"0,125", 0.12}, {"0,375", 0.38}, {"0,015", 0.02}, {"123456,785", 123456.78}, {"1,5", 1.5}, {"12.5", 12.5},
    };
    for (const auto& [text, value] : cases) {
        QString t = QString::fromUtf8(text);
        EXPECT_DOUBLE_EQ(ParseAmount(t), value) << text;
    }
    QString empty;
    EXPECT_DOUBLE_EQ(ParseAmount(empty), 0);
    EXPECT_EQ(empty, QStringLiteral("0"));
}

TEST(Formats, RoundingKeepsCentsOfLargeAmounts)
{
    EXPECT_DOUBLE_EQ(RoundToCent(123456.78), 123456.78);
    EXPECT_DOUBLE_EQ(RoundToCent(1234567.891), 1234567.89);
    EXPECT_DOUBLE_EQ(RoundToCent(0.1 + 0.2), 0.3);
    EXPECT_DOUBLE_EQ(RoundToCent(-7.125), -7.13);
    EXPECT_DOUBLE_EQ(RoundDecimal(-7.125, 2, Rounding::HalfToEven), -7.12);
    EXPECT_DOUBLE_EQ(RoundToCent(9.995), 10.0);
}

TEST(Formats, SqlDateIgnoresTheLocale)
{
    for (const auto& locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany)}) {
        ScopedLocale scoped(locale);
        EXPECT_EQ(FormatSqlDate(QDate(2004, 12, 31)), QStringLiteral("12/31/2004"));
    }
}

TEST(Formats, StoredDatePatternsTranslate)
{
    ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedKingdom));
    const QDate d(2004, 12, 31);
    EXPECT_EQ(FormatDateWithPattern(d, QStringLiteral("dd-mmm-yy")), QStringLiteral("31-Dec-04"));
    EXPECT_EQ(FormatDateWithPattern(d, QStringLiteral("dd/mmm/yyyy")), QStringLiteral("31/Dec/2004"));
    EXPECT_EQ(FormatDateWithPattern(d, QStringLiteral("mmmm dd yyyy")), QStringLiteral("December 31 2004"));
    EXPECT_EQ(FormatDateWithPattern(d, QStringLiteral("mm-dd-yyyy")), QStringLiteral("12-31-2004"));
    EXPECT_EQ(FormatDateWithPattern(d, QStringLiteral("dd_mmm_yy")), QStringLiteral("31_Dec_04"));
    EXPECT_EQ(ToQtDatePattern(QStringLiteral("dd 'x")), QStringLiteral("dd' ''x'"));
    EXPECT_EQ(FormatDateWithPattern(d, QString()), QLocale().toString(d, QLocale::ShortFormat));
}
