/*
 * Prints the transfers selected by a filter that was handed over, writing each row as the query
 * delivers it. Naglowek and PrintTransferList both read the line width for their rules, so
 * BuildReport sets it before calling them. The list has no totals line: the rows are followed by a
 * possible notice and a closing rule. Without a database or a filter just that frame is written.
 */
#include "reports/frmRaportTransakcjiWewnetrznych.h"

#include "core/data/Formats.h"
#include "core/data/ListQueries.h"
#include "core/data/Texts.h"
#include "core/state/SharedState.h"
#include "core/ui/FormNames.h"
#include "reports/ReportQueries.h"

namespace brivna {

frmRaportTransakcjiWewnetrznych::frmRaportTransakcjiWewnetrznych(QWidget* parent) :
    ReportWindow(FormNames::frmRaportTransakcjiWewnetrznych,
                 {.designTitle = "Raport transferów", .boxLeft = 60, .helpLeft = 105, .waitLeft = 960}, parent)
{}

void frmRaportTransakcjiWewnetrznych::BuildReport()
{
    HandOver.Report.ReportState.LineWidth = 109;
    Naglowek();
    PrintTransferList();
    FinishReport();
}

void frmRaportTransakcjiWewnetrznych::Naglowek()
{
    WriteTitle(2);
    WriteCell(box(), GetText(QStringLiteral("OgolneLp")), 4);
    WriteCaptions(8, {13, 21, 13, 17, 17});
    WriteNewLines(box(), 1);
    WriteRule(box(), HandOver.Report.ReportState.LineWidth, false);
}

void frmRaportTransakcjiWewnetrznych::PrintTransferList()
{
    Database* db = SharedDatabase();
    const std::optional<TransferListFilter>& listed = HandOver.Report.ReportState.ListedTransfers;
    // Turns false when ForEachTransfer reports that it did not get through the list. It starts as
    // true so that a skipped query does not count as an interrupted one.
    bool whole = true;
    // The count comes from a separate query because the progress bar needs it before the first row
    // is fetched. A query without a result counts as 0 rows.
    if (db && listed) {
        // The rows go from the statement to the report one at a time.
        StartProgress(QueryTransferTotals(*db, *listed).value_or(TransferListTotals{}).count);
        ShortDates dates;
        qsizetype number = 0;
        whole = ForEachTransfer(*db, *listed, HandOver.Report.ReportState.ListedOrder, [&](const TransferListRow& row) {
            if (!NextRecord(++number))
                return false;
            WriteCell(box(), RunningNumber(number), 4);
            WriteCell(box(), dates(row.date), 13);
            WriteCell(box(), LeftWhole(QStringView(row.description), 20), 21);
            WriteCell(box(), AmountText(row.amountCents), -12);
            // The amount's 12 columns and this blank make up the 13 of its caption, and without it
            // the source account would start one column too early.
            WriteCell(box(), QStringLiteral(" "), 1);
            WriteCell(box(), row.source, 17);
            WriteCell(box(), row.destination, 17);
            WriteNewLines(box(), 1);
            return true;
        });
    }
    WriteIncompleteNotice(!whole);
    WriteRule(box(), HandOver.Report.ReportState.LineWidth, false);
    WriteCell(box(), QStringLiteral(" "), 13);
}

}  // namespace brivna
