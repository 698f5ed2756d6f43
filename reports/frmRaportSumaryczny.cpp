/*
 * Compares two consecutive months for the top-level categories of one kind and closes with a
 * totals line. PrintSummaryRows queries the whole tree, keeps the top-level rows and adds up their
 * amounts while printing. WriteComparison serves both the rows and the totals line, so both work
 * out the change and the percentage alike. The kind must be copied from HandOver before the rows
 * are queried.
 */
#include "reports/frmRaportSumaryczny.h"

#include "core/data/Formats.h"
#include "core/data/Texts.h"
#include "core/ui/FormNames.h"

namespace brivna {

namespace {
constexpr int RuleLength = 107;
}

frmRaportSumaryczny::frmRaportSumaryczny(QWidget* parent) :
    ReportWindow(
        FormNames::frmRaportSumaryczny,
        {.designTitle = "Raport sumaryczny",
         .buttonKeys = {ReportWindowParameters::Save, ReportWindowParameters::Print, ReportWindowParameters::Close}},
        parent)
{}

void frmRaportSumaryczny::BuildReport()
{
    HandOver.Report.ReportState.LineWidth = 85;
    kind_ = HandOver.Picked.CurrentCategory.Kind;
    Naglowek();
    PrintSummaryRows();
    FinishReport();
}

void frmRaportSumaryczny::Naglowek()
{
    WriteTitle(1);
    WriteCell(box(), QString(), 53);
    WriteCaptions(9, {17, 28, 15});
    WriteNewLines(box(), 1);
    WriteCaptions(12, {54, 16, 15, 11, 11});
    WriteNewLines(box(), 1);
    WriteRule(box(), RuleLength, false);
    WriteNewLines(box(), 1);
}

void frmRaportSumaryczny::WriteComparison(Cents previous, Cents current)
{
    WriteCell(box(), AmountText(previous), -12);
    WriteCell(box(), AmountText(current), -15);
    WriteCell(box(), AmountText(current - previous), -15);
    // From 20000 to 25000 cents the change of 5000 gives 25 percent. With nothing before there is
    // no base to divide by, so the percentage is left out and the line just ends.
    if (previous != 0) {
        WriteCell(box(), FormatAmountPlain(double(current - previous) * 100 / double(previous)), -12);
        WriteCell(box(), QStringLiteral(" %"), 0);
    }
    WriteNewLines(box(), 1);
}

void frmRaportSumaryczny::PrintSummaryRows()
{
    Database* db = SharedDatabase();
    const std::vector<MonthRange> months = MonthsEndingWith(HandOver.Period.WorkingDate, 2);
    // Two months are asked for, so in each row's sums index 0 is the earlier month and index 1 the
    // working date's month.
    const CategoryMonths sums = db ? QueryCategoryMonths(*db, QStringLiteral("Root"), kind_, months) : CategoryMonths{};
    std::vector<const CategoryMonthsRow*> topLevel;
    for (const CategoryMonthsRow& row : sums.rows) {
        // Deeper rows are left out because a top-level sum already holds its subtree; adding them
        // would count those amounts twice in the totals.
        if (row.code.size() < 2)
            topLevel.push_back(&row);
    }
    // Without kind totals, as when there is no database, this is 0 and the shares stay empty.
    const Cents kindBefore = sums.kindTotals.empty() ? 0 : sums.kindTotals[0];
    Cents totalPrevious = 0;
    Cents totalCurrent = 0;
    StartProgress(qsizetype(topLevel.size()));
    qsizetype number = 0;
    for (const CategoryMonthsRow* row : topLevel) {
        if (!NextRecord(++number))
            break;
        const Cents previous = row->sums[0];
        const Cents current = row->sums[1];
        const QString share =
            kindBefore != 0 ? FormatNumberPattern(double(previous) * 100 / double(kindBefore), QStringLiteral("##0.00"))
                            : QString();
        // Name and gap fill 30 + 20 = 50 columns, the width of the label on the totals line, so
        // both kinds of line start their amounts at the same place.
        WriteCell(box(), row->name + QStringLiteral(" (") + share + QStringLiteral(" %)"), 30);
        WriteCell(box(), QString(), 20);
        WriteComparison(previous, current);
        totalPrevious += previous;
        totalCurrent += current;
    }
    // After an early stop the totals below cover just the rows reached, so the notice comes before
    // them.
    WriteIncompleteNotice();
    WriteRule(box(), RuleLength, false);
    WriteCell(box(), GetText(key(8)), 50);
    WriteComparison(totalPrevious, totalCurrent);
    WriteRule(box(), RuleLength, false);
}

}  // namespace brivna
