// The amount in words of a deposit form, from the digits of the amount's
// text: the examples of the form, the cents, half-to-even rounding with its
// carry, the box's limit and amounts far beyond any binary floating value.

#include "tests/transferorders/TransferOrdersFixture.h"
#include "transferorders/AmountInWords.h"

#include <gtest/gtest.h>

namespace brivna::test {
namespace {

TEST(AmountInWords, SpellsEachDigitOfTheWholePartThenTheHundredths)
{
    const struct {
        const char* amount;
        const char* words;
    } cases[] = {
        {"1250,07", "jed*dwa*pie*zer* 07/100"},
        {"0,50", "zer* 50/100"},
        {"131072,01", "jed*trz*jed*zer*sie*dwa* 01/100"},  // single precision would make it 02
        {"12345678,90", "jed*dwa*trz*czt*pie*sze*sie*osi* 90/100"},
        {"9999999,99", "dzi*dzi*dzi*dzi*dzi*dzi*dzi* 99/100"},  // the most the box takes as typed
        {"123456789012345678,91", "jed*dwa*trz*czt*pie*sze*sie*osi*dzi*zer*jed*dwa*trz*czt*pie*sze*sie*osi* 91/100"},
        {"0,01", "zer* 01/100"},
        {"0,00", "zer* 00/100"},
        {"007,10", "sie* 10/100"},
        {"12.34", "jed*dwa* 34/100"},             // a point reads as a comma does
        {"1 250,07", "jed*dwa*pie*zer* 07/100"},  // blanks are skipped
        {"-3,00", "trz* 00/100"},                 // without sign
        {"5", "pie* 00/100"},
        {",5", "zer* 50/100"},
        {"12,3x4", "jed*dwa* 30/100"},  // the leading number only
        {"", "zer* 00/100"},
        {"abc", "zer* 00/100"},
        // More than two decimals: half to even, carrying into the whole part.
        {"10,005", "jed*zer* 00/100"},
        {"10,015", "jed*zer* 02/100"},
        {"10,0051", "jed*zer* 01/100"},
        {"10,0049", "jed*zer* 00/100"},
        {"99,995", "jed*zer*zer* 00/100"},
        {"9999999,999", "jed*zer*zer*zer*zer*zer*zer*zer* 00/100"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatAmountDigitWords(QString::fromUtf8(c.amount)), QString::fromUtf8(c.words)) << c.amount;
}

TEST(AmountInWords, ZeroIsTheSameAmountHoweverItIsWritten)
{
    for (const char* zero : {"0", "0,00", "0.00", "-0,00", "", " ", "x", "0,004", "00,000"})
        EXPECT_TRUE(ReadCentAmount(QString::fromUtf8(zero)).isZero()) << zero;
    for (const char* some : {"0,01", "0,006", "1", "-0,01"})
        EXPECT_FALSE(ReadCentAmount(QString::fromUtf8(some)).isZero()) << some;
    EXPECT_EQ(ReadCentAmount(QStringLiteral("-12,5")), (CentAmount{QStringLiteral("12"), 50, true}));
}

}  // namespace
}  // namespace brivna::test
