#include "reports/frmRaportTransakcjiWewnetrznych.h"

#include "core/data/Formats.h"
#include "core/data/Texts.h"
#include "core/state/SharedState.h"
#include "core/ui/FormNames.h"
#include "reports/ReportQueries.h"

namespace brivna {

frmRaportTransakcjiWewnetrznych::frmRaportTransakcjiWewnetrznych(QWidget* parent)
    : ReportWindow(FormNames::frmRaportTransakcjiWewnetrznych,
                   {.designTitle = "Raport transferów", .boxLeft = 60, .helpLeft = 105, .waitLeft = 960}, parent)
{
}

void frmRaportTransakcjiWewnetrznych::BuildReport()
{
    ReportState.LineWidth = 109;
    statement_ = ReportState.ReportSql;
    Naglowek();
    PrintTransferList();
    WriteFooter(box());
}

void frmRaportTransakcjiWewnetrznych::Naglowek()
{
    WriteTitle(2);
    WriteCell(box(), GetText(QStringLiteral("OgolneLp")), 4);
    WriteCaptions(8, {13, 21, 13, 17, 17});
    WriteNewLines(box(), 1);
    WriteRule(box(), ReportState.LineWidth, false);
}

void frmRaportTransakcjiWewnetrznych::PrintTransferList()
{
    Database* db = SharedDatabase();
    const std::vector<ReportTransfer> rows = db ? QueryTransferReportList(*db, statement_) : std::vector<ReportTransfer>{};
    StartProgress(qsizetype(rows.size()));
    ShortDates dates;
    qsizetype number = 0;
    for (const ReportTransfer& row : rows) {
        if (!NextRecord(++number))
            break;
        WriteCell(box(), FormatWhole(double(number)), 4);
        WriteCell(box(), dates(row.date), 13);
        WriteCell(box(), row.description.left(20), 21);
        WriteCell(box(), AmountText(row.amount), -12);
        WriteCell(box(), QStringLiteral(" "), 1);
        WriteCell(box(), row.fromAccount, 17);
        WriteCell(box(), row.toAccount, 17);
        WriteNewLines(box(), 1);
    }
    WriteRule(box(), ReportState.LineWidth, false);
    WriteCell(box(), QStringLiteral(" "), 13);
}

}  // namespace brivna
