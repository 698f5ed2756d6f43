/*
 * Prints a line with share and total for the rows of a category query and, in the detailed form,
 * the entries behind each line. BuildReport takes the category and the detailed flag from HandOver
 * before any output, and the query and the loop then work from these copies. When NextRecord
 * returns false the loop ends early, yet FinishReport still runs.
 */
#include "reports/frmRaportKategorii.h"

#include "core/data/Formats.h"
#include "core/data/Texts.h"
#include "core/ui/FormNames.h"
#include "reports/ReportQueries.h"

namespace brivna {

frmRaportKategorii::frmRaportKategorii(QWidget* parent) :
    ReportWindow(FormNames::frmRaportKategorii, {.designTitle = "Raport kategorii", .lineWidthAtLoad = 85}, parent)
{}

void frmRaportKategorii::BuildReport()
{
    HandOver.Report.ReportState.LineWidth = 85;
    category_ = HandOver.Picked.CurrentCategory;
    detailed_ = HandOver.Report.ReportState.Detailed;
    Naglowek();
    PrintCategoryRows();
    FinishReport();
}

void frmRaportKategorii::Naglowek()
{
    WriteTitle(1);
    WriteCell(box(), QString(), 48);
    WriteCaptions(9, {11});
    WriteNewLines(box(), 1);
    WriteCaptions(10, {46, 11});
    WriteNewLines(box(), 1);
    WriteRule(box(), 59, false);
    WriteNewLines(box(), 1);
}

void frmRaportKategorii::PrintCategoryRows()
{
    Database* db = SharedDatabase();
    const int kind = category_.Kind;
    const std::vector<CategoryReportRow> rows =
        db ? QueryCategoryReport(*db, category_.Code, kind, period().First, period().Last)
           : std::vector<CategoryReportRow>{};
    StartProgress(qsizetype(rows.size()));
    qsizetype number = 0;
    for (const CategoryReportRow& row : rows) {
        if (!NextRecord(++number))
            break;
        // A total of 2500 cents under a base of 10000 gives 25.00. A base of 0 leaves the share
        // empty, which avoids a division by zero.
        const QString share =
            row.base != 0 ? FormatNumberPattern(double(row.total) * 100 / double(row.base), QStringLiteral("##0.00"))
                          : QString();
        const int indent = 4 * (int(row.code.size()) - 1);
        WriteCell(box(), QString(), indent);
        WriteCell(box(), row.name + QStringLiteral(" (") + share + QStringLiteral(" %)"), 26);
        // Indent, name and this padding add up to 26 + 18 = 44 at any level, which keeps the
        // totals in one column.
        WriteCell(box(), QString(), 18 - indent);
        WriteCell(box(), AmountText(row.total), -12);
        WriteNewLines(box(), 1);
        if (detailed_) {
            // WriteTransactionDetails is passed no filter, so the filter and the column flags are
            // set in HandOver before the call, anew for each row because the code changes.
            HandOver.Report.DetailList.Entries =
                WithinPeriod(EntryListFilter{.CategoryKind = kind, .CategoryCode = row.code}, period());
            HandOver.Report.DetailList.ShowDate = HandOver.Report.DetailList.ShowDescription =
                HandOver.Report.DetailList.ShowAccount = HandOver.Report.DetailList.ShowCounterparty = true;
            HandOver.Report.DetailList.ShowCategory = false;
            // Kind 1 shows the income column and any other kind the expense column, so exactly one
            // of the two is on.
            HandOver.Report.DetailList.ShowIncome = kind == 1;
            HandOver.Report.DetailList.ShowExpense = kind != 1;
            WriteTransactionDetails(box(), GetText(key(8)) + u' ' + row.name, 12);
        }
    }
}

}  // namespace brivna
