/*
 * Prints the savings figures handed over in HandOver.Savings, without asking the database.
 * BuildReport copies the snapshot, and PrintSavingsTree walks its rows in their stored order and
 * passes those of the selected branch to PrintSavingsRow. The keys carry the tree: a node's key
 * begins with the key of its parent.
 */
#include "reports/frmRaportOszczednosciKategorie.h"

#include "core/data/Texts.h"
#include "core/ui/FormNames.h"

namespace brivna {

namespace {
const QString RootKey = QStringLiteral("Root");
}

frmRaportOszczednosciKategorie::frmRaportOszczednosciKategorie(QWidget* parent) :
    ReportWindow(FormNames::frmRaportOszczednosciKategorie,
                 {.designTitle = "Raport zmian w kategoriach", .lineWidthAtLoad = 100}, parent)
{}

void frmRaportOszczednosciKategorie::BuildReport()
{
    HandOver.Report.ReportState.LineWidth = 100;
    snapshot_ = HandOver.Savings;
    Naglowek();
    PrintSavingsTree();
    FinishReport();
}

void frmRaportOszczednosciKategorie::Naglowek()
{
    WriteCell(box(), GetText(key(8)), 45, StyleBold);
    WriteNewLines(box(), 2);
    for (const int firstKey : {9, 14}) {
        WriteCell(box(), QString(), 45);
        WriteCaptions(firstKey, {-11, -11, -11, -11, -11});
        WriteNewLines(box(), 1);
    }
    WriteRule(box(), HandOver.Report.ReportState.LineWidth, false);
}

void frmRaportOszczednosciKategorie::PrintSavingsTree()
{
    const QString& selected = snapshot_.SelectedKey;
    // The total counts the rows of the whole snapshot, and NextRecord is called before the filter,
    // so the bar also moves on for rows that are not printed.
    StartProgress(qsizetype(snapshot_.Rows.size()), BarEnd::AtLastRecord);
    qsizetype number = 0;
    for (const SavingsRow& row : snapshot_.Rows) {
        if (!NextRecord(++number))
            break;
        // With "AB" selected, "AB" and "ABC" are printed and "AC" is not. Root is tested by itself
        // because the other keys need not begin with that word.
        if (selected == RootKey || row.Key.startsWith(selected))
            PrintSavingsRow(row);
    }
}

// The change is worked out from the amounts as shown, in whole cents, so the
// quarter's and the year's are exactly three and twelve months'.
void frmRaportOszczednosciKategorie::PrintSavingsRow(const SavingsRow& row)
{
    const int indent = row.Key == RootKey ? 0 : 2 * int(row.Key.size());
    WriteCell(box(), QString(), indent);
    WriteCell(box(), row.Text, 27);
    WriteCell(box(), QString(), 18 - indent);
    const Cents base = ToCents(row.Base);
    const Cents projection = ToCents(row.Projection);
    const Cents change = projection - base;
    // From 100.00 to 80.00 the change is -2000 cents, so the quarter shows -6000 and the year
    // -24000.
    WriteAmounts(box(), {base, projection, change, 3 * change, 12 * change}, 11);
    WriteNewLines(box(), 1);
}

}  // namespace brivna
