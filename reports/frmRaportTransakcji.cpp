/*
 * Prints the entries selected by a filter that was handed over, then the sums of their income and
 * expense. The rows are written as the query delivers them, so a long list is never held in memory
 * here, and the totals grow in the same callback. BuildReport sets the line width first because
 * the rules in the heading and above the totals read it. Without a database or a filter the list
 * is empty and both totals are 0.
 */
#include "reports/frmRaportTransakcji.h"

#include "core/data/Formats.h"
#include "core/data/ListQueries.h"
#include "core/data/Texts.h"
#include "core/state/SharedState.h"
#include "core/ui/FormNames.h"
#include "reports/ReportQueries.h"

namespace brivna {

frmRaportTransakcji::frmRaportTransakcji(QWidget* parent) :
    ReportWindow(FormNames::frmRaportTransakcji, {.designTitle = "Raport transakcji"}, parent)
{}

void frmRaportTransakcji::BuildReport()
{
    HandOver.Report.ReportState.LineWidth = 109;
    Naglowek();
    PrintTransactionList();
    FinishReport();
}

void frmRaportTransakcji::Naglowek()
{
    WriteTitle(2);
    WriteCell(box(), GetText(QStringLiteral("OgolneLp")), 4);
    WriteCaptions(8, {13, 21, 13, 13, 17, 17, 17});
    WriteNewLines(box(), 1);
    WriteRule(box(), HandOver.Report.ReportState.LineWidth, false);
}

void frmRaportTransakcji::PrintTransactionList()
{
    Database* db = SharedDatabase();
    const std::optional<EntryListFilter>& listed = HandOver.Report.ReportState.ListedEntries;
    ShortDates dates;
    Cents income = 0;
    Cents expense = 0;
    // Stays true when no query runs, so an empty report for lack of a database or filter is not
    // passed on as incomplete.
    bool whole = true;
    // The rows are not collected first, so their count for the progress bar needs a query of its
    // own; if that gives no result, the count is 0.
    if (db && listed) {
        // The rows go from the statement to the report one at a time.
        StartProgress(QueryEntryTotals(*db, *listed).value_or(EntryListTotals{}).count);
        qsizetype number = 0;
        whole = ForEachEntry(*db, *listed, HandOver.Report.ReportState.ListedOrder, [&](const EntryListRow& row) {
            // Returning false comes before the sums, so a row that is not printed is not added to
            // the totals either.
            if (!NextRecord(++number))
                return false;
            income += row.incomeCents;
            expense += row.expenseCents;
            WriteCell(box(), RunningNumber(number), 4);
            WriteCell(box(), dates(row.date), 9);
            WriteCell(box(), LeftWhole(QStringView(row.description), 20), 21);
            WriteCell(box(), AmountText(row.incomeCents), -12);
            WriteCell(box(), AmountText(row.expenseCents), -12);
            WriteCell(box(), QString(), 1);
            WriteCell(box(), row.category, 17);
            WriteCell(box(), row.account, 17);
            WriteCell(box(), row.counterparty, 17);
            WriteNewLines(box(), 1);
            return true;
        });
    }
    WriteIncompleteNotice(!whole);
    WriteRule(box(), HandOver.Report.ReportState.LineWidth, false);
    // The number, date and description take 4 + 9 + 21 = 34 columns, so this blank cell puts the
    // totals under their amounts.
    WriteCell(box(), QStringLiteral(" "), 34);
    WriteCell(box(), AmountText(income), -12);
    WriteCell(box(), AmountText(expense), -12);
}

}  // namespace brivna
