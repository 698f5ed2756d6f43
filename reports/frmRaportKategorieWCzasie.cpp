/*
 * Prints the sums of six months for the rows of a category query, with a bar chart below those of
 * the top level. BuildReport copies the picked category and works out the months first, because
 * the heading and the query both read them. Without a database no rows are printed, but the
 * heading and FinishReport still run.
 */
#include "reports/frmRaportKategorieWCzasie.h"

#include "core/data/Texts.h"
#include "core/ui/FormNames.h"

namespace brivna {

frmRaportKategorieWCzasie::frmRaportKategorieWCzasie(QWidget* parent) :
    ReportWindow(
        FormNames::frmRaportKategorieWCzasie,
        {.designTitle = "Raport",
         .buttonKeys = {ReportWindowParameters::Save, ReportWindowParameters::Close, ReportWindowParameters::Print}},
        parent)
{}

void frmRaportKategorieWCzasie::BuildReport()
{
    HandOver.Report.ReportState.LineWidth = 85;
    category_ = HandOver.Picked.CurrentCategory;
    months_ = MonthsEndingWith(HandOver.Period.WorkingDate, 6);
    Naglowek();
    PrintCategoryRows();
    FinishReport();
}

void frmRaportKategorieWCzasie::Naglowek()
{
    WriteCell(box(), GetText(key(category_.Kind == 1 ? 8 : 9)), 45, StyleBold);
    WriteNewLines(box(), 2);
    WriteMonthCaptions(box(), months_, QString(), GetText(key(10)), 28, 11);
    WriteRule(box(), 94, false);
}

void frmRaportKategorieWCzasie::PrintCategoryRows()
{
    Database* db = SharedDatabase();
    const std::vector<CategoryMonthsRow> rows =
        db ? QueryCategoryMonths(*db, category_.Code, category_.Kind, months_).rows : std::vector<CategoryMonthsRow>{};
    const QString chartCaption = GetText(key(11));
    StartProgress(qsizetype(rows.size()));
    qsizetype number = 0;
    for (const CategoryMonthsRow& row : rows) {
        if (!NextRecord(++number))
            break;
        // A one-character code starts at column 0, a two-character code at 4. The padding after
        // the name shrinks by the same amount, so the sums start at 16 + 12 = 28, the width the
        // heading gives its first column.
        const int indent = 4 * (int(row.code.size()) - 1);
        WriteCell(box(), QString(), indent);
        WriteCell(box(), row.name, 16);
        WriteCell(box(), QString(), 12 - indent);
        WriteAmounts(box(), row.sums, 11);
        if (row.code.size() == 1) {
            WriteNewLines(box(), 1);
            box().insertImage(charts_.draw(row.sums, months_, chartCaption), MonthChartPainter::shownSize());
        }
        WriteNewLines(box(), 1);
    }
}

}  // namespace brivna
