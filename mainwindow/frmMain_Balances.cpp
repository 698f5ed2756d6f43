// The balance panel (balances per account kind, the month's totals) and the
// chart panel.
#include "core/data/AccountTotals.h"
#include "core/data/Formats.h"
#include "core/data/Texts.h"
#include "core/state/SharedState.h"
#include "core/ui/Charts.h"
#include "core/ui/Colouring.h"
#include "core/ui/Controls.h"
#include "mainwindow/MainControls.h"
#include "mainwindow/MainQueries.h"
#include "mainwindow/frmMain.h"

#include <QChart>
#include <QChartView>
#include <QFrame>
#include <QLabel>
#include <QLegend>
#include <QLocale>
#include <QPushButton>

namespace brivna {

namespace {

// Builds the balance and chart panels and fills them with figures. The create methods make the
// controls and connect the clicks, applyBalanceTexts gives them their localised texts, and
// StanKont reads the figures. StanKont clears KindSums, has MainAccumulateBalances add the stored
// totals to it, shows the differences and copies them to ChartValues, from which MainDrawChart
// draws the bars and the pie. The chart handlers only change SetupCopy.ChartMode and redraw, so
// the balances they show are those of the last StanKont. The controls must therefore exist before
// texts are applied or figures shown.
constexpr int ChartModes = 5;

// The account kinds' captions as designed, in the order of their kinds.
const char* const AccountKindNames[] = {"Gotówkowe", "Bankowe", "Karty kredytowe", "Lokaty", "Kredyty", "Inne"};

}  // namespace

// ---- Making the panels ---------------------------------------------------------------

// Six account kinds with their total, then the month.
void frmMain::createBalancePanel(QWidget* client)
{
    fraBilans = NewMainFrame(client, QStringLiteral("fraBilans"));
    PlaceTwips(fraBilans, 70, 4440, 2535, 2895);
    Label2 = NewMainLabel(fraBilans, QStringLiteral("Label2"), " Stan finansów");
    MarkHeading(Label2);
    PlaceTwips(Label2, 0, 0, 2535, 255);
    // One colour for each of the eight swatches, in index order: 0 to 5 for the account rows, 6
    // and 7 for the month's rows. The loop runs over fraKolory, so a longer array there needs more
    // colours here.
    const QColor swatchColours[] = {{0, 255, 0},   {255, 0, 0},   {0, 0, 255}, {255, 255, 0},
                                    {255, 0, 255}, {0, 255, 255}, {255, 0, 0}, {0, 255, 0}};
    for (int i = 0; i < int(fraKolory.size()); ++i) {
        fraKolory[i] = NewMainFrame(fraBilans, Indexed("fraKolory", i));
        // Without this a child frame lets its parent show through, and the Window colour set below
        // would not be seen.
        fraKolory[i]->setAutoFillBackground(true);
        QPalette palette = fraKolory[i]->palette();
        palette.setColor(QPalette::Window, swatchColours[i]);
        fraKolory[i]->setPalette(palette);
        fraKolory[i]->setFrameShape(QFrame::Box);
        Mark(fraKolory[i], "e");
    }
    // A caption's room ends where the figure beside it begins: the figure's
    // label fills its background in the window's colour and would hide the
    // end of a caption under it ("Karty kredytowe" needs the whole room).
    constexpr int CaptionLeft = 240;
    constexpr int FigureLeft = 1440;
    constexpr int FigureRight = 2460;
    // Captions and swatches count from 0 but lblKonto from the account kind, which starts at 1, so
    // row k shows kind k + 1 and lblKonto[0] stays null. Rows are 210 twips apart: k = 5 starts at
    // 285 + 1050 = 1335 and ends at 1545, just above the total at 1560.
    for (int k = 0; k < 6; ++k) {
        const int top = 285 + k * 210;
        // A swatch of 90 in a row of 210 leaves 60 above and 60 below, which centres it beside the
        // caption.
        PlaceTwips(fraKolory[k], 75, top + 60, 90, 90);
        lblStanKont[k] = NewClickLabel(fraBilans, Indexed("lblStanKont", k), AccountKindNames[k]);
        ShowAsLink(lblStanKont[k]);
        PlaceTwips(lblStanKont[k], CaptionLeft, top, FigureLeft - CaptionLeft, 210);
        lblKonto[k + 1] = NewAmountLabel(fraBilans, Indexed("lblKonto", k + 1));
        PlaceTwips(lblKonto[k + 1], FigureLeft, top, FigureRight - FigureLeft, 210);
    }
    lblSuma = NewAmountLabel(fraBilans, QStringLiteral("lblSuma"));
    MarkHeading(lblSuma);
    PlaceTwips(lblSuma, 1290, 1560, 1170, 225);
    lblMiesiac = NewMainLabel(fraBilans, QStringLiteral("lblMiesiac"), "Bilans");
    MarkHeading(lblMiesiac);
    PlaceTwips(lblMiesiac, 0, 1860, 2535, 255);
    const char* const turnoverNames[] = {"Przychody", "Wydatki"};
    for (int i = 0; i < 2; ++i) {
        const int top = 2145 + i * 210;
        lblStanObrotow[i] = NewClickLabel(fraBilans, Indexed("lblStanObrotow", i), turnoverNames[i]);
        ShowAsLink(lblStanObrotow[i]);
        PlaceTwips(lblStanObrotow[i], CaptionLeft, top, FigureLeft - CaptionLeft, 210);
        // Swatch 7 (green) stands beside the incomes, 6 (red) beside the expenses.
        PlaceTwips(fraKolory[7 - i], 75, top + 60, 90, 90);
    }
    lblPrzychody = NewAmountLabel(fraBilans, QStringLiteral("lblPrzychody"));
    PlaceTwips(lblPrzychody, FigureLeft, 2145, FigureRight - FigureLeft, 210);
    lblWydatki = NewAmountLabel(fraBilans, QStringLiteral("lblWydatki"));
    PlaceTwips(lblWydatki, FigureLeft, 2355, FigureRight - FigureLeft, 210);
    lblBilans = NewAmountLabel(fraBilans, QStringLiteral("lblBilans"));
    MarkHeading(lblBilans);
    PlaceTwips(lblBilans, 1290, 2595, 1170, 225);
    // A thin rule above each total.
    for (int top : {1560, 2595}) {
        // The rules are made after the totals because later siblings are stacked on top in Qt: a
        // rule spans 15 twips either side of the total's top edge (1545 to 1575 for the first),
        // and the filled label would otherwise cover its lower half. The panel owns them as their
        // parent.
        auto* rule = new QFrame(fraBilans);
        rule->setFrameShape(QFrame::HLine);
        rule->setFrameShadow(QFrame::Sunken);
        PlaceTwips(rule, 1290, top - 15, 1170, 30);
    }
    for (int i = 0; i < 2; ++i)
        connect(lblStanObrotow[i], &ClickLabel::clicked, this, [this, i] { lblStanObrotow_Click(i); });
    for (int i = 0; i < 6; ++i)
        connect(lblStanKont[i], &ClickLabel::clicked, this, [this, i] { lblStanKont_Click(i); });
}

void frmMain::createChartPanel(QWidget* client)
{
    fraWykres = NewMainFrame(client, QStringLiteral("fraWykres"));
    PlaceTwips(fraWykres, 2880, 4440, 4815, 2895);
    // The heading stays empty until MainDrawChart writes the title of the chosen chart.
    lblWykres = NewMainLabel(fraWykres, QStringLiteral("lblWykres"), "");
    MarkHeading(lblWykres);
    PlaceTwips(lblWykres, 0, 0, 4935, 255);
    chartMain = new QChartView(fraWykres);
    chartMain->setObjectName(QStringLiteral("chartMain"));
    chartMain->setRenderHint(QPainter::Antialiasing);
    chartMain->setFrameShape(QFrame::NoFrame);
    chartMain->chart()->setBackgroundRoundness(0);
    chartMain->chart()->setMargins(QMargins(2, 2, 2, 2));
    // The row of chart buttons stands below the plot, clear of it.
    PlaceTwips(chartMain, 0, 260, 4785, 2325);
    for (int i = 0; i < int(cmdWykres.size()); ++i) {
        // The button's face shows the mode plus one: button "1" selects mode 0 and "5" selects
        // mode 4.
        cmdWykres[i] = new QPushButton(QString::number(i + 1), fraWykres);
        cmdWykres[i]->setObjectName(Indexed("cmdWykres", i));
        cmdWykres[i]->setAutoDefault(false);
        // The buttons can be reached with Tab, but a mouse click does not move the focus to them.
        cmdWykres[i]->setFocusPolicy(Qt::TabFocus);
        PlaceTwips(cmdWykres[i], 30 + i * 270, 2625, 255, 255);
    }
    for (int i = 0; i < int(cmdWykres.size()); ++i)
        connect(cmdWykres[i], &QPushButton::clicked, this, [this, i] { cmdWykres_Click(i); });
}

// Must run before a chart is drawn with negative balances left out, since MainDrawChart takes the
// account names from these labels. The month heading gets only a placeholder here, which StanKont
// replaces with the month's name; applying the texts again brings the placeholder back until the
// next StanKont.
void frmMain::applyBalanceTexts()
{
    SetCaption(lblStanObrotow[0], "frmMain1", "Przychody");
    SetCaption(lblStanObrotow[1], "frmMain2", "Wydatki");
    Label2->setText(QLatin1Char(' ') + TextOf("frmMain3", "Stan finansów"));
    const char* const kindKeys[] = {"frmMain4", "frmMain5", "frmMain6", "frmMain7", "frmMain8", "frmMain9"};
    for (int k = 0; k < 6; ++k)
        SetCaption(lblStanKont[k], kindKeys[k], AccountKindNames[k]);
    SetCaption(lblMiesiac, "frmMain10", "Bilans");
    // The text keys do not follow the button order; the index is the chart mode that the tip
    // describes.
    SetTip(cmdWykres[3], "frmMain21", "Wydatki z ostatnich 6 miesięcy");
    SetTip(cmdWykres[4], "frmMain22", "Przychody a wydatki (ostatnie 6 miesięcy)");
    SetTip(cmdWykres[2], "frmMain23", "Przychody z ostatnich 6 miesięcy");
    SetTip(cmdWykres[1], "frmMain24", "Bieżący stan kont - wykres kołowy");
    SetTip(cmdWykres[0], "frmMain25", "Bieżący stan kont - wykres kolumnowy");
    SetTip(chartMain, "frmMain26", "Kliknij aby zmienić wykres !");
}

// ---- The figures ----------------------------------------------------------------------

void frmMain::StanKont()
{
    // MainAccumulateBalances only adds, so without this reset each refresh would count the
    // balances once more.
    for (int kind = 1; kind <= 6; ++kind)
        KindSums[kind] = {0, 0, 0};
    // Figures that could not be read stay blank, never 0.00. Each figure is
    // fitted to its label: the largest balances are wider than the labels.
    const bool balancesRead = MainAccumulateBalances();

    Cents total = 0;
    for (int kind = 1; kind <= 6; ++kind) {
        // The sums stay in whole cents until they are shown, so the total matches the rows
        // exactly. With 150000 raising and 42050 lowering, the balance is 107950 cents, shown as
        // 1079.50.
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
    // The connection is tested first because SharedDatabase() is dereferenced. A failed connection
    // and a failed query both give an empty result, which blanks the three month figures without
    // touching the balances above.
    const std::optional<MonthTotals> month =
        ConnectDatabase() ? QueryMonthTotals(*SharedDatabase(), today) : std::nullopt;
    SetFittedFigure(lblPrzychody, month ? FormatAmount(month->income) : QString());
    SetFittedFigure(lblWydatki, month ? FormatAmount(month->expense) : QString());
    // Subtracting fractional amounts can miss the cent by a tiny residue: 0.30 - 0.10 in doubles
    // gives 0.19999999999999998. Rounding brings it back to 0.20.
    SetFittedFigure(lblBilans, month ? FormatAmount(RoundToCent(month->income - month->expense)) : QString());

    // The standalone form is the one for a month named without a day, which differs in languages
    // such as Polish: "styczeń", not "stycznia". The next line raises its first letter, giving "
    // Styczeń".
    const QString name = QLocale().standaloneMonthName(today.month(), QLocale::LongFormat);
    lblMiesiac->setText(u' ' + name.left(1).toUpper() + name.mid(1));
    // Only the closing bracket is added here, after the heading's text with its leading space; an
    // opening one has to come from the localised text.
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
        // KindSums has elements 0 to 6, so a row of another kind would be written outside the
        // array.
        if (row.kind < 0 || row.kind > 6)
            continue;
        KindSums[row.kind][1] += row.totals.raising();
        KindSums[row.kind][2] += row.totals.lowering();
    }
    return true;
}

// Draws the chart of the current mode, then sets its title and tool tip. A mode outside 0 to 4
// leaves the chart, title and tip as they were, and also keeps titleKeys from being read past its
// end.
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
    // The braces give leftOut its own scope; without them the jump to the default case would pass
    // its initialisation and not compile.
    case 1: {
        // The pie leaves negative balances out; the title and the tool tip say which.
        const QList<int> leftOut = FillSixPieChart(chartMain, ChartValues);
        if (!leftOut.isEmpty()) {
            title += u' ' + GetText(QStringLiteral("frmMain240"), QStringLiteral("(bez sald ujemnych)"));
            QStringList kinds;
            // The kinds count from 1 and the labels from 0. If kind 3 stands at -250, its name
            // comes from lblStanKont[2] and its figure from ChartValues[3], giving an entry like
            // "Karty kredytowe (-250.00)".
            for (int kind : leftOut)
                kinds << QStringLiteral("%1 (%2)").arg(lblStanKont[kind - 1]->text(),
                                                       FormatAmount(ChartValues[kind]).trimmed());
            tip += u'\n' + GetText(QStringLiteral("frmMain241"), QStringLiteral("Salda ujemne nie mają udziału:"))
                   + u' ' + kinds.join(QStringLiteral(", "));
        }
        break;
    }
    default:
        // The six-month charts get no figures from ChartValues, only which series to show: mode 2
        // passes 1, mode 3 passes 2 and mode 4 passes 3.
        FillSixMonthChart(chartMain, mode - 1);
        break;  // 1 incomes, 2 expenses, 3 both
    }
    lblWykres->setText(title);
    chartMain->setToolTip(tip);
}

void frmMain::cmdWykres_Click(int index)
{
    // Choosing the mode already shown skips the redraw, but the focus still moves to chowacz, so a
    // button pressed by keyboard does not keep it.
    if (index != SetupCopy.ChartMode) {
        SetupCopy.ChartMode = index;
        MainDrawChart();
    }
    chowacz->setFocus();
}

void frmMain::chartMain_Click()
{
    chowacz->setFocus();
    // Steps to the next mode and wraps round: 3 becomes 4, and 4 becomes 0. A stored mode above
    // the range also returns to 0.
    SetupCopy.ChartMode = SetupCopy.ChartMode + 1 >= ChartModes ? 0 : SetupCopy.ChartMode + 1;
    MainDrawChart();
}

// Qt reports the second press of a quick pair as a double click, so it is handled as one more
// click and moves the chart on by one mode.
void frmMain::chartMain_DblClick() { chartMain_Click(); }

}  // namespace brivna
