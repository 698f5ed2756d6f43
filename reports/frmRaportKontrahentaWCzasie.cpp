/*
 * Prints one line of six monthly sums for each counterparty row of the query. BuildReport fixes
 * the counterparty id and the months before any output, so that the captions and the queried sums
 * cover the same months in the same order. If NextRecord stops the loop, the lines already written
 * stay and FinishReport still runs.
 */
#include "reports/frmRaportKontrahentaWCzasie.h"

#include "core/data/Texts.h"
#include "core/ui/FormNames.h"

namespace brivna {

frmRaportKontrahentaWCzasie::frmRaportKontrahentaWCzasie(QWidget* parent) :
    ReportWindow(FormNames::frmRaportKontrahentaWCzasie, {.designTitle = "Raport", .lineWidthAtLoad = 81}, parent)
{}

void frmRaportKontrahentaWCzasie::BuildReport()
{
    HandOver.Report.ReportState.LineWidth = 81;
    counterpartyId_ = HandOver.Picked.CurrentCounterparty.Id;
    months_ = MonthsEndingWith(HandOver.Period.WorkingDate, 6);
    Naglowek();
    PrintCounterpartyRows();
    FinishReport();
}

void frmRaportKontrahentaWCzasie::Naglowek()
{
    WriteCell(box(), GetText(key(8)), 45, StyleBold);
    WriteNewLines(box(), 2);
    WriteMonthCaptions(box(), months_, QString(), GetText(key(9)), 24, 12);
    WriteRule(box(), 96, false);
}

void frmRaportKontrahentaWCzasie::PrintCounterpartyRows()
{
    Database* db = SharedDatabase();
    const std::vector<CounterpartyMonthsRow> rows =
        db ? QueryCounterpartyMonths(*db, counterpartyId_, months_) : std::vector<CounterpartyMonthsRow>{};
    StartProgress(qsizetype(rows.size()));
    qsizetype number = 0;
    for (const CounterpartyMonthsRow& row : rows) {
        if (!NextRecord(++number))
            break;
        // Name and gap take 16 + 8 = 24 columns, the first width in the heading, so the 12-wide
        // sums stand under their months.
        WriteCell(box(), row.shortName, 16);
        WriteCell(box(), QString(), 8);
        WriteAmounts(box(), row.sums, 12);
        WriteNewLines(box(), 1);
    }
}

}  // namespace brivna
