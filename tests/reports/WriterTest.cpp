// The report writer: padded cells, line breaks, rules that inherit the format
// before them, the dated footer, and the detail list under a report row.
#include "core/data/Environment.h"
#include "core/data/Formats.h"
#include "core/data/Today.h"
#include "reports/ReportQueries.h"
#include "reports/drukowanie.h"
#include "tests/reports/ReportFixture.h"

#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace brivna;

namespace {

// What the writer made of the calls, with each bold run between « and ».
QString written(const std::function<void(ReportBox&)>& write)
{
    // The box writes into text and so is declared after it, and the result is read only after
    // write has returned. Each call starts with a fresh pair, so no column, overflow or bold
    // format leaks from one case into the next.
    ReportText text;
    ReportBox box(text);
    write(box);
    return brivna::test::MarkedText(text);
}

}  // namespace

// The sign of a width picks the side: a negative width right-aligns, a positive one left-aligns,
// and 0 adds no padding. The cases go on to show how a format carries over from one call to the
// next, which is why several of them make more than one call on the same box.
TEST(ReportWriter, CellsPadRulesInheritAndBreaksFollowTheInsertionPoint)
{
    // The letters a to t, which is 20 characters, or 4 more than the cell of 16 that they are
    // written into.
    const QString twenty = QStringLiteral("abcdefghijklmnopqrst");
    const struct {
        const char* what;
        std::function<void(ReportBox&)> write;
        QString expected;
    } cases[] =
        {
            {"right-aligned in 11", [](ReportBox& b) { WriteCell(b, QStringLiteral("Hello"), -11); },
             QStringLiteral("      Hello")},
            {"left-aligned in 11", [](ReportBox& b) { WriteCell(b, QStringLiteral("Hello"), 11); },
             QStringLiteral("Hello      ")},
            {"width 0 writes the text alone", [](ReportBox& b) { WriteCell(b, QStringLiteral("Hello"), 0); },
             QStringLiteral("Hello")},
            {"empty text fills the width", [](ReportBox& b) { WriteCell(b, QString(), 5); }, QStringLiteral("     ")},
            {"a longer text is never cut and pushes the next cell by its overflow, past a blank",
             [&](ReportBox& b) {
        // The text ends at column 20 instead of 16. The next cell would begin with its x right
        // against the t, so one blank goes in front, taken from the two blanks after the x: 20
        // characters, then " x ", make 23, which is 16 + 3 plus the overflow of 4.
        WriteCell(b, twenty, 16);
        WriteCell(b, QStringLiteral("x"), 3);
             },
             twenty + QStringLiteral(" x ")},
            {"style 0 is normal, style 2 bold",
             [](ReportBox& b) {
        // The padding belongs to its cell: the blank after n is normal, while the blank before b
        // lies inside the bold run.
        WriteCell(b, QStringLiteral("n"), 2, StyleDefault);
        WriteCell(b, QStringLiteral("b"), -2, StyleBold);
             },
             QStringLiteral("n « b»")},
      {"a rule of 0 is a line break alone", [](ReportBox& b) { WriteRule(b, 0, false); }, QStringLiteral("\n")},
      {"a rule of 96", [](ReportBox& b) { WriteRule(b, 96, false); }, QString(96, u'-') + u'\n'},
      {"a plain rule after a bold title is bold; the text after it is not",
       [](ReportBox& b) {
        // The title is padded to 7, and its two blanks are bold as well. The rule passes false and
        // is bold all the same, because false means taking over the format before it, not
        // switching bold off. The rule ends its own line, so the single break after it leaves an
        // empty line before the a.
        WriteCell(b, QStringLiteral("Title"), 7, StyleBold);
        WriteNewLines(b, 1);
        WriteRule(b, 3, false);
        WriteNewLines(b, 1);
        WriteCell(b, QStringLiteral("a"), 0);
       },
       QStringLiteral("«Title  »\n«---»\n\na")},
        {"a bold rule after normal text, normal again after it",
         [](ReportBox& b) {
        // The rule starts right behind the a, since it writes a line break only after itself. A
        // count of 0 in WriteNewLines adds nothing, so b stands on the very next line, and in
        // normal type.
        WriteCell(b, QStringLiteral("a"), 0);
        WriteRule(b, 2, true);
        WriteNewLines(b, 0);
        WriteCell(b, QStringLiteral("b"), 0);
         },
         QStringLiteral("a«--»\nb")},
        {"line breaks take the insertion point's format and count",
         [](ReportBox& b) {
        // Three breaks give exactly three line ends, which leaves two empty lines between x and y.
        WriteCell(b, QStringLiteral("x"), 0);
        WriteNewLines(b, 3);
        WriteCell(b, QStringLiteral("y"), 0);
         },
         QStringLiteral("x\n\n\ny")},
        };
    // The case's description goes into the failure message, as the loop would otherwise not tell
    // which row of the table failed.
    for (const auto& c : cases)
        EXPECT_EQ(written(c.write), c.expected) << c.what;
}

// A text longer than its cell pushes the rest of its line right by its
// overflow; two texts never touch: a cell that begins with no blank after a
// text that fills or overflows its cell gets one blank, which the cells after
// it give back from their own blanks. A line whose texts leave blanks between
// them is written as it always was.
TEST(ReportWriter, ALongTextPushesItsLineAndNoTwoTextsTouch)
{
    // One WriteCell call of a line, with the width signed as there.
    struct Cell {
        QString text;
        int width;
    };
    // In the case of the filled cells, both long amounts have 11 characters in cells of 11. The
    // first follows the blanks of "Loans", but the second would touch it and gets one blank.
    // "-75529.00" has 9 characters and so two blanks of its own; it gives one back and keeps the
    // other. The line ends at column 53, which is 20 + 3 * 11, as if nothing had been put in.
    const struct {
        const char* what;
        std::vector<Cell> cells;
        // In the case of the running number, "10166" overflows its cell by 1, and the date and the
        // description each need a blank in front. The description's cell gives both blanks back
        // and ends at column 35, which is 4 + 9 + 21 plus the overflow of 1. Only that overflow
        // still shifts the amounts after it.
        QString expected;
    } cases[] = {
        {"a line whose cells leave blanks",
         {{"No.", 4}, {"Bread", 9}, {"45.20", -12}, {"", 1}, {"Wallet", 8}},
         "No. Bread           45.20 Wallet  "},
        {"amounts that fill their cells",
         {{"Loans", 20}, {"-8506260.00", -11}, {"-8581789.00", -11}, {"-75529.00", -11}},
         "Loans               -8506260.00 -8581789.00 -75529.00"},
        {"a running number of five digits in four",
         {{"10166", 4}, {"16-Dec-26", 9}, {"big in 9996", 21}, {"0.00", -12}, {"1.00", -12}, {"", 1}, {"Other", 7}},
         "10166 16-Dec-26 big in 9996                0.00        1.00 Other  "},
        {"a date that fills its cell",
         {{"1", 4}, {"02-May-24", 9}, {"Bread and milk", 21}, {"0.00", -12}},
         "1   02-May-24 Bread and milk              0.00"},
        {"an amount wider than the room its cell has left",
         {{"12345678901", -6}, {"1.00", -5}, {"2.00", -5}},
         "12345678901 1.00 2.00"},
        {"a left-aligned text wider than its cell", {{"abcdefghij", 4}, {"xy", 4}, {"z", 4}}, "abcdefghij xy z   "},
        {"a long text before a right-aligned cell with blanks to spare",
         {{"abcdefghijklmnopqrst", 16}, {"X", -3}},
         "abcdefghijklmnopqrst  X"},
        {"the blank between two touching texts is given back, the overflow is not",
         {{"abcdefghijklmnopqrst", 16}, {"xy", 4}, {"1.00", -8}},
         "abcdefghijklmnopqrst xy     1.00"},
        {"an empty cell between two texts keeps its blank", {{"1.00", -4}, {"", 1}, {"Food", 4}}, "1.00 Food"},
        {"texts of width 0 go on without a blank", {{"Report made on", 0}, {"June 14", 0}}, "Report made onJune 14"},
        {"an override shows as nothing and takes no column",
         {{"\u202eRLO", 6}, {"x", 2}, {"\u0301", -2}},
         "\u202eRLO   x   \u0301"},
    };
    for (const auto& c : cases) {
        // The cells of a case go into one box, because the overflow and the borrowed blanks have
        // to carry over from call to call.
        EXPECT_EQ(written([&](ReportBox& b) {
                      for (const Cell& cell : c.cells)
                          WriteCell(b, cell.text, cell.width);
                  }),
                  c.expected)
            << c.what;
    }
}

// Overflow and borrowed blanks count within one line only, whether the line ends through
// WriteNewLines or through a line end inside a cell's text.
TEST(ReportWriter, ALineBreakStartsTheColumnsAnew)
{
    EXPECT_EQ(written([](ReportBox& b) {
                  // This overflows by 4. Were that kept past the break, the next line would not
                  // begin with the plain "  x".
                  WriteCell(b, QStringLiteral("abcdefgh"), 4);
                  WriteNewLines(b, 1);
                  WriteCell(b, QStringLiteral("x"), -3);
                  // The x fills the cell before up to its edge, so a blank goes in front of yz.
                  // The line end inside the text then drops that debt, and v keeps both of its own
                  // blanks after the w.
                  WriteCell(b, QStringLiteral("yz\nw"), 3);
                  WriteCell(b, QStringLiteral("v"), -3);
              }),
              QStringLiteral("abcdefgh\n  x yz\nw  v"));
}

TEST(ReportWriter, EveryPieceIsInTheReportFontAtEightPointsBlack)
{
    // Env is shared by the whole test program, so the font name is put back at the end.
    const QString savedFont = Env.FixedFontName;
    Env.FixedFontName = QStringLiteral("Courier New");
    ReportText text;
    {
        // The box is gone before the text is read, so the check rests on what the text itself
        // holds.
        ReportBox box(text);
        WriteCell(box, QStringLiteral("Title"), 10, StyleBold);
        WriteRule(box, 5, false);
        WriteCell(box, QStringLiteral("row"), -5);
    }
    QTextDocument document;
    text.writeInto(document, {}, text.end());
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // A block has a character format of its own beside that of its text, and both must match.
        // Of the text, only the first fragment in each block is looked at.
        for (const QTextCharFormat& format : {block.charFormat(), block.begin().fragment().charFormat()}) {
            EXPECT_EQ(format.fontFamilies().toStringList().value(0), QStringLiteral("Courier New"));
            EXPECT_TRUE(format.fontFixedPitch());
            EXPECT_EQ(format.fontPointSize(), 8);
            EXPECT_FALSE(format.fontUnderline());
            EXPECT_EQ(format.foreground().color(), QColor(Qt::black));
        }
    }
    Env.FixedFontName = savedFont;
}

// AmountText works on whole cents and must give the same characters as the formatter for doubles.
// The two locales write the decimal mark differently, a point and a comma, so a fixed mark would
// fail in one of them.
TEST(ReportWriter, AmountsFromCentsReadAsThePlainAmountFormat)
{
    for (const QLocale& locale :
         {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::Polish, QLocale::Poland)}) {
        brivna::test::ScopedLocale scoped(locale);
        // The values sit where splitting into units and cents is delicate: -1 has a sign but no
        // whole units, 1 and 120000009 need a zero in front of the cents, and the last one does
        // not fit in 32 bits.
        for (const Cents cents : {Cents(0), Cents(1), Cents(-1), Cents(10), Cents(99), Cents(100), Cents(-100),
                                  Cents(4520), Cents(-28999), Cents(120000009), Cents(-99999999999)})
            EXPECT_EQ(AmountText(cents), FormatAmountPlain(double(cents) / 100)) << cents;
    }
}

TEST(ReportWriter, RunningNumbersReadAsTheWholeNumberFormat)
{
    // The values go from one digit to two and from four to five, and on to 4294967296, which is
    // one more than 32 unsigned bits hold. A double still holds it exactly, so the comparison is
    // fair.
    for (const qsizetype number : {qsizetype(1), qsizetype(9), qsizetype(10), qsizetype(9999), qsizetype(10000),
                                   qsizetype(1000000), qsizetype(4294967296)})
        EXPECT_EQ(RunningNumber(number), FormatWhole(double(number))) << number;
}

// Stored amounts become whole cents by rounding, never by cutting: 4.35 is
// 4.3499... in binary and still prints 4.35.
TEST(ReportWriter, StoredAmountsRoundToTheCentAndAreNotCut)
{
    // Times 100, 0.29 comes out just below 29, and cutting would lose a cent. The negative row
    // makes sure that rounding goes to the nearest cent on that side of zero too.
    const struct {
        double stored;
        Cents cents;
        const char* printed;
    } cases[] = {{4.35, 435, "4.35"},
                 {0.29, 29, "0.29"},
                 {1.15, 115, "1.15"},
                 {8.2, 820, "8.20"},
                 {9999999.99, 999999999, "9999999.99"},
                 {-4.35, -435, "-4.35"}};
    // The printed texts have a decimal point, so the locale is fixed for this test.
    brivna::test::ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    for (const auto& c : cases) {
        // The conversion is checked apart from the printing, so a failure shows which of the two
        // went wrong.
        EXPECT_EQ(ToCents(c.stored), c.cents) << c.stored;
        EXPECT_EQ(AmountText(ToCents(c.stored)), QString::fromLatin1(c.printed)) << c.stored;
    }
}

// GoogleTest does not let TEST and TEST_F share a suite name, so the tests that need the fixture's
// data and its fixed date get a suite of their own.
class ReportWriterData : public brivna::test::ReportFixture {};

TEST_F(ReportWriterData, FooterIsALineBreakTheTextAndTodayInTheLongForm)
{
    EXPECT_EQ(written([](ReportBox& b) {
                  // The row is left without a line end, which shows that the footer brings its own
                  // break.
                  WriteCell(b, QStringLiteral("last row"), 0);
                  WriteFooter(b);
              }),
              QStringLiteral("last row\nReport made on June 14 2024"));
}

TEST_F(ReportWriterData, DetailListWritesNothingWithoutMatchingEntries)
{
    addHousehold();
    // The filter has a start and no end. With no entry found, even the heading and its rules are
    // left out.
    HandOver.Report.DetailList.Entries = {.Account = AccountScope::account(savings), .First = QDate(2024, 1, 1)};
    EXPECT_EQ(written([](ReportBox& b) { WriteTransactionDetails(b, QStringLiteral("Entries of Savings"), 8); }),
              QString());
}

TEST_F(ReportWriterData, DetailListColumnsFollowTheSwitchesInDateAndIdOrder)
{
    addHousehold();
    // This sets the length of the rules only; the rows below are much longer than 20 characters.
    HandOver.Report.ReportState.LineWidth = 20;
    // Only the last day is given, so the period is open at its start.
    HandOver.Report.DetailList.Entries = {.Account = AccountScope::account(wallet), .Last = QDate(2024, 5, 31)};
    HandOver.Report.DetailList.ShowDate = HandOver.Report.DetailList.ShowExpense =
        HandOver.Report.DetailList.ShowAccount = HandOver.Report.DetailList.ShowCounterparty = true;
    HandOver.Report.DetailList.ShowIncome = HandOver.Report.DetailList.ShowCategory = false;
    HandOver.Report.DetailList.ShowDescription = true;
    // One rule stands above the heading and one closes the list.
    const QString rule = QString(20, u'-');
    EXPECT_EQ(
        written([](ReportBox& b) { WriteTransactionDetails(b, QStringLiteral("Entries of Wallet"), 2); }),
        rule
            + QStringLiteral("\n  Entries of Wallet\n"
                             // number, date, description (16 of 18), expense, gap, account, counterparty
                             "  1   02-May-24  Bread and milk          45.20 Wallet           Corner shop      \n"
                             "  2   02-May-24  Vegetables              12.80 Wallet           Corner shop      \n"
                             "  3   20-May-24  Sold the old bik         0.00 Wallet                            \n")
            + rule + u'\n');

    // Without the description its 18 characters stay; hidden columns take no room.
    HandOver.Report.DetailList.ShowDescription = HandOver.Report.DetailList.ShowDate =
        HandOver.Report.DetailList.ShowAccount = false;
    // The expense and counterparty columns stay on from the first half. The deposit therefore
    // prints 0.00 as its expense, then 89.99 as its income, and ends in the blanks of an empty
    // counterparty.
    HandOver.Report.DetailList.ShowIncome = true;
    // First and last are the same day and its entry is still found, so both ends of the period are
    // included. The numbering starts at 1 again, and an indent of 0 still leaves one blank at the
    // left.
    HandOver.Report.DetailList.Entries = {
        .Account = AccountScope::account(visa), .First = QDate(2024, 5, 12), .Last = QDate(2024, 5, 12)};
    EXPECT_EQ(written([](ReportBox& b) { WriteTransactionDetails(b, QStringLiteral("Visa"), 0); }),
              rule
                  + QStringLiteral("\n Visa\n"
                                   " 1                            0.00      89.99                  \n")
                  + rule + u'\n');
}
