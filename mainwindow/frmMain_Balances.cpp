// Balances per account kind, the month's totals and the chart.
#include "core/data/AccountTotals.h"
#include "core/data/Formats.h"
#include "core/data/Texts.h"
#include "core/state/SharedState.h"
#include "core/ui/Charts.h"
#include "core/ui/Controls.h"
#include "mainwindow/MainQueries.h"
#include "mainwindow/frmMain.h"

#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLocale>
#include <QPushButton>

namespace brivna {

namespace {

constexpr int ChartModes = 5;

}  // namespace

void frmMain::StanKont()
{
    for (int kind = 1; kind <= 6; ++kind)
        KindSums[kind] = {0, 0, 0};
    // Figures that could not be read stay blank, never 0.00. Each figure is
    // fitted to its label: the largest balances are wider than the labels.
    const bool balancesRead = MainAccumulateBalances();

    Cents total = 0;
    for (int kind = 1; kind <= 6; ++kind) {
        const Cents balance = KindSums[kind][1] - KindSums[kind][2];
        total += balance;
        SetFittedFigure(lblKonto[kind], balancesRead ? FormatAmount(CentsToAmount(balance)) : QString());
        ChartValues[kind] = CentsToAmount(balance);
    }
    SetFittedFigure(lblSuma, balancesRead ? FormatAmount(CentsToAmount(total)) : QString());
    if (balancesRead)
        MainDrawChart();
    else
        chartMain->chart()->removeAllSeries();

    // The month of the computer's clock, whatever the working date.
    const QDate today = Today();
    const std::optional<MonthTotals> month =
        ConnectDatabase() ? QueryMonthTotals(*SharedDatabase(), today) : std::nullopt;
    SetFittedFigure(lblPrzychody, month ? FormatAmount(month->income) : QString());
    SetFittedFigure(lblWydatki, month ? FormatAmount(month->expense) : QString());
    SetFittedFigure(lblBilans, month ? FormatAmount(RoundToCent(month->income - month->expense)) : QString());

    const QString name = QLocale().standaloneMonthName(today.month(), QLocale::LongFormat);
    lblMiesiac->setText(u' ' + name.left(1).toUpper() + name.mid(1));
    const QString monthTip = lblMiesiac->text() + QStringLiteral(" )");
    for (ClickLabel* label : lblStanKont)
        label->setToolTip(GetText(QStringLiteral("frmMain200")) + monthTip);
    lblStanObrotow[0]->setToolTip(GetText(QStringLiteral("frmMain201")) + monthTip);
    lblStanObrotow[1]->setToolTip(GetText(QStringLiteral("frmMain202")) + monthTip);
}

// The balances of all time, from the per-account totals kept in the file.
bool frmMain::MainAccumulateBalances()
{
    if (!ConnectDatabase())
        return false;
    const std::optional<std::vector<KindTotalsRow>> kinds = QueryKindTotals(*SharedDatabase());
    if (!kinds)
        return false;
    for (const KindTotalsRow& row : *kinds) {
        if (row.kind < 0 || row.kind > 6)
            continue;
        KindSums[row.kind][1] += row.totals.raising();
        KindSums[row.kind][2] += row.totals.lowering();
    }
    return true;
}

void frmMain::MainDrawChart()
{
    static const char* const titleKeys[ChartModes] = {"frmMain203", "frmMain204", "frmMain205", "frmMain206",
                                                      "frmMain207"};
    const int mode = SetupCopy.ChartMode;
    if (mode < 0 || mode >= ChartModes)
        return;
    QString title = u' ' + GetText(QString::fromLatin1(titleKeys[mode]));
    QString tip = GetText(QStringLiteral("frmMain26"), QStringLiteral("Kliknij aby zmienić wykres !"));
    // The colour swatches beside the balances and the title say what the bars are.
    chartMain->chart()->legend()->hide();
    switch (mode) {
    case 0:
        FillSixBarChart(chartMain, ChartValues);
        break;
    case 1: {
        // The pie leaves negative balances out; the title and the tool tip say which.
        const QList<int> leftOut = FillSixPieChart(chartMain, ChartValues);
        if (!leftOut.isEmpty()) {
            title += u' ' + GetText(QStringLiteral("frmMain240"), QStringLiteral("(bez sald ujemnych)"));
            QStringList kinds;
            for (int kind : leftOut)
                kinds << QStringLiteral("%1 (%2)").arg(lblStanKont[kind - 1]->text(),
                                                       FormatAmount(ChartValues[kind]).trimmed());
            tip += u'\n' + GetText(QStringLiteral("frmMain241"), QStringLiteral("Salda ujemne nie mają udziału:"))
                   + u' ' + kinds.join(QStringLiteral(", "));
        }
        break;
    }
    default:
        FillSixMonthChart(chartMain, mode - 1);
        break;  // 1 incomes, 2 expenses, 3 both
    }
    lblWykres->setText(title);
    chartMain->setToolTip(tip);
}

void frmMain::cmdWykres_Click(int index)
{
    if (index != SetupCopy.ChartMode) {
        SetupCopy.ChartMode = index;
        MainDrawChart();
    }
    chowacz->setFocus();
}

void frmMain::chartMain_Click()
{
    chowacz->setFocus();
    SetupCopy.ChartMode = SetupCopy.ChartMode + 1 >= ChartModes ? 0 : SetupCopy.ChartMode + 1;
    MainDrawChart();
}

void frmMain::chartMain_DblClick() { chartMain_Click(); }

}  // namespace brivna
