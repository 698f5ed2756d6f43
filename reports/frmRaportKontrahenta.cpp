/*
 * Prints a numbered line of income and expense for each counterparty the query returns, followed
 * in the detailed form by that counterparty's entries. BuildReport sets the line width before
 * Naglowek, whose closing rule reads it, and copies the counterparty id and the detailed flag for
 * the loop. Without a database the row list is empty and the heading stands alone before
 * FinishReport.
 */
#include "reports/frmRaportKontrahenta.h"

#include "core/data/Formats.h"
#include "core/data/Texts.h"
#include "core/ui/FormNames.h"
#include "reports/ReportQueries.h"

namespace brivna {

frmRaportKontrahenta::frmRaportKontrahenta(QWidget* parent) :
    ReportWindow(FormNames::frmRaportKontrahenta, {.designTitle = "Raport transakcji", .lineWidthAtLoad = 96}, parent)
{}

void frmRaportKontrahenta::BuildReport()
{
    HandOver.Report.ReportState.LineWidth = 96;
    counterpartyId_ = HandOver.Picked.CurrentCounterparty.Id;
    detailed_ = HandOver.Report.ReportState.Detailed;
    Naglowek();
    PrintCounterpartySums();
    FinishReport();
}

void frmRaportKontrahenta::Naglowek()
{
    WriteTitle(2);
    WriteCell(box(), GetText(QStringLiteral("OgolneLp")), 4);
    WriteCaptions(8, {37, 13, 13});
    WriteNewLines(box(), 2);
    WriteRule(box(), HandOver.Report.ReportState.LineWidth, false);
}

void frmRaportKontrahenta::PrintCounterpartySums()
{
    Database* db = SharedDatabase();
    const std::vector<CounterpartySumRow> rows =
        db ? QueryCounterpartySums(*db, counterpartyId_, period().First, period().Last)
           : std::vector<CounterpartySumRow>{};
    StartProgress(qsizetype(rows.size()));
    qsizetype number = 0;
    for (const CounterpartySumRow& row : rows) {
        // The number goes up before the check, so the first line gets 1 and the same value serves
        // both the progress and the printed number.
        if (!NextRecord(++number))
            break;
        WriteCell(box(), QString::number(number), 4);
        WriteCell(box(), row.shortName, 35);
        WriteCell(box(), AmountText(row.income), -11);
        WriteCell(box(), AmountText(row.expense), -11);
        WriteNewLines(box(), 1);
        if (detailed_) {
            // The filter is narrowed to this row's counterparty within the report's period. It
            // lives in the shared HandOver, so it must be replaced for each row before the details
            // are written.
            HandOver.Report.DetailList.Entries =
                WithinPeriod(EntryListFilter{.Counterparty = CounterpartyScope::one(row.id)}, period());
            HandOver.Report.DetailList.ShowDate = HandOver.Report.DetailList.ShowDescription =
                HandOver.Report.DetailList.ShowIncome = HandOver.Report.DetailList.ShowExpense = true;
            HandOver.Report.DetailList.ShowCategory = HandOver.Report.DetailList.ShowAccount = true;
            // The counterparty column is off because the title of the details already names it.
            HandOver.Report.DetailList.ShowCounterparty = false;
            WriteTransactionDetails(box(), GetText(key(11)) + u' ' + row.shortName, 6);
        }
    }
}

}  // namespace brivna
