// The account browser's figures: the selected account's balance against its
// allowed overdraft, and with the details panel open the period figures and
// the two charts of the selected scope; the drill-downs into the transaction
// and transfer lists and the three reports.
#include "accounts/frmPrzegladKont.h"
#include "core/data/Formats.h"
#include "core/data/Texts.h"
#include "core/state/Captions.h"
#include "core/state/PeriodFilter.h"
#include "core/ui/Charts.h"
#include "core/ui/Controls.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "core/ui/MainIcons.h"
#include "core/ui/Twips.h"

#include <QAbstractAxis>
#include <QChartView>
#include <QGraphicsLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLegend>
#include <QPainter>
#include <QPushButton>

#include <cmath>

namespace brivna {

namespace {

QChartView* NewChart(QWidget* parent, const QString& name)
{
    auto* view = new QChartView(parent);
    view->setObjectName(name);
    view->setRenderHint(QPainter::Antialiasing);
    view->setFrameShape(QFrame::NoFrame);
    view->chart()->setBackgroundRoundness(0);
    view->chart()->setMargins(QMargins(0, 0, 0, 0));
    view->chart()->layout()->setContentsMargins(0, 2, 0, 0);
    view->chart()->legend()->hide();
    return view;
}

// The two charts are small and the panel beside them shows their amounts to
// the cent: their value axes show the grid without labels, which leaves the
// bars room and saves laying the labels out anew on every selection.
void HideValueLabels(QChartView* view)
{
    for (QAbstractAxis* axis : view->chart()->axes(Qt::Vertical)) {
        if (axis->labelsVisible())
            axis->setLabelsVisible(false);
    }
}

// The report mode of a scope: "R" all accounts, "r" + kind, "q" one account.
QString AccountsModeOf(const AccountScope& scope)
{
    switch (scope.level) {
    case AccountScope::Level::Kind:
        return QStringLiteral("r%1").arg(scope.id);
    case AccountScope::Level::Account:
        return QStringLiteral("q");
    case AccountScope::Level::All:
        break;
    }
    return QStringLiteral("R");
}

// The change in per cent of the start balance. The division keeps the start's
// sign, so a negative start that grows towards zero shows as a fall (start
// −200, end −100: −50 %), as users of the program know it; from a start of
// zero any change counts as 100 %.
double ChangeInPercent(double start, double end)
{
    if (start != 0)
        return (end - start) / start * 100;
    return end == 0 ? 0 : 100;
}

}  // namespace

void frmPrzegladKont::createFigureControls()
{
    fraLimityMain = new QFrame(this);
    fraLimityMain->setObjectName(QStringLiteral("fraLimityMain"));
    fraLimityMain->setFrameShape(QFrame::StyledPanel);
    Place(fraLimityMain, 45, 570, 3255, 510);
    for (int i = 0; i < int(imgLimit.size()); ++i) {
        QLabel* picture = NewLabel(fraLimityMain, QStringLiteral("imgLimit_%1").arg(i), Qt::AlignCenter);
        // Within the means, overdrawn within the limit, over the limit.
        picture->setPixmap(LimitPicture(LimitPictureKind(i)));
        Place(picture, 30, 15, 480, 480);
        imgLimit[std::size_t(i)] = picture;
    }
    lblMainLimit = NewLabel(fraLimityMain, QStringLiteral("lblMainLimit"));
    Place(lblMainLimit, 600, 30, 2600, 225);
    lblMainSaldo = NewLabel(fraLimityMain, QStringLiteral("lblMainSaldo"));
    Place(lblMainSaldo, 600, 255, 2600, 225);
    fraLimityMain->hide();

    fraWykresy = new QGroupBox(this);
    fraWykresy->setObjectName(QStringLiteral("fraWykresy"));
    Place(fraWykresy, 3390, 435, 1965, 4305);
    // The charts' captions take two lines in the narrow panel.
    Label4[0] = NewLabel(fraWykresy, QStringLiteral("Label4_0"), Qt::AlignCenter);
    Label4[0]->setWordWrap(true);
    Place(Label4[0], 60, 120, 1845, 450);
    chartBilanse = NewChart(fraWykresy, QStringLiteral("chartBilanse"));
    Place(chartBilanse, 60, 570, 1845, 1575);
    Label4[1] = NewLabel(fraWykresy, QStringLiteral("Label4_1"), Qt::AlignCenter);
    Label4[1]->setWordWrap(true);
    Place(Label4[1], 60, 2160, 1845, 450);
    chartObroty = NewChart(fraWykresy, QStringLiteral("chartObroty"));
    Place(chartObroty, 60, 2610, 1845, 1605);

    frmSzczegoly = new QGroupBox(this);
    frmSzczegoly->setObjectName(QStringLiteral("frmSzczegoly"));
    Place(frmSzczegoly, 5400, 600, 5295, 3015);
    lblOkres = NewLabel(frmSzczegoly, QStringLiteral("lblOkres"));
    QFont bold = lblOkres->font();
    bold.setBold(true);
    lblOkres->setFont(bold);
    Place(lblOkres, 120, 255, 5055, 255);
    Label8 = NewLabel(frmSzczegoly, QStringLiteral("Label8"));
    lblKiedy = NewLabel(frmSzczegoly, QStringLiteral("lblKiedy"));
    Label2[1] = NewLabel(frmSzczegoly, QStringLiteral("Label2_1"));
    Label1 = NewLabel(frmSzczegoly, QStringLiteral("Label1"));
    Label11 = NewLabel(frmSzczegoly, QStringLiteral("Label11"));
    Label5 = NewLabel(frmSzczegoly, QStringLiteral("Label5"));
    Label14 = NewLabel(frmSzczegoly, QStringLiteral("Label14"));
    Label6 = NewLabel(frmSzczegoly, QStringLiteral("Label6"));
    Label10 = NewLabel(frmSzczegoly, QStringLiteral("Label10"));
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    lblBO = NewLabel(frmSzczegoly, QStringLiteral("lblBO"), right);
    lblPoczatek = NewLabel(frmSzczegoly, QStringLiteral("lblPoczatek"), right);
    lblPrzychody = NewLabel(frmSzczegoly, QStringLiteral("lblPrzychody"), right);
    lblWydatki = NewLabel(frmSzczegoly, QStringLiteral("lblWydatki"), right);
    lblWewnetrznePrzychody = NewLabel(frmSzczegoly, QStringLiteral("lblWewnetrznePrzychody"), right);
    lblWewnetrzneWydatki = NewLabel(frmSzczegoly, QStringLiteral("lblWewnetrzneWydatki"), right);
    lblBZ = NewLabel(frmSzczegoly, QStringLiteral("lblBZ"), right);
    lblZmiana = NewLabel(frmSzczegoly, QStringLiteral("lblZmiana"), right);
    lblProcent = NewLabel(frmSzczegoly, QStringLiteral("lblProcent"), right);
    // One row per figure: its caption on the left, the amount on the right.
    const std::pair<QLabel*, QLabel*> rows[] = {
        {Label8, lblBO},
        {lblKiedy, lblPoczatek},
        {Label2[1], lblPrzychody},
        {Label1, lblWydatki},
        {Label11, lblWewnetrznePrzychody},
        {Label5, lblWewnetrzneWydatki},
        {Label14, lblBZ},
        {Label6, lblZmiana},
        {Label10, lblProcent},
    };
    int top = 600;
    for (const auto& [caption, figure] : rows) {
        Place(caption, 120, top, 3315, 255);
        Place(figure, 3435, top, 1740, 255);
        top += 255;
    }
    for (QLabel* total : {lblPoczatek, lblBZ})
        total->setFont(bold);
}

void frmPrzegladKont::ShowAccountNodeTotals(const QString& key)
{
    HandOver.Picked.CurrentAccount.Id = qint64(ReadLeadingNumber(key.mid(1)));
    HandOver.Picked.CurrentAccount.Name = tvwKonta->selectedNode() ? tvwKonta->selectedNode()->text(0) : QString();
    const std::optional<AccountScope> scope = ScopeOfKey(key);
    if (scope)
        HandOver.Report.ReportState.AccountsMode = AccountsModeOf(*scope);
    ComputeAccountBalances(scope);
}

void frmPrzegladKont::ComputeAccountBalances(const std::optional<AccountScope>& scope)
{
    Database* db = SharedDatabase();
    const double balance = scope && db ? QueryScopeFlows(*db, *scope).balance() : 0.0;
    showLimitIndicator(balance);
    if (HandOver.Browser.DetailsPanelOpen == 1)
        showPeriodFigures(scope);
}

// An account node carries its limit as its tag; Root and the kinds carry none.
void frmPrzegladKont::showLimitIndicator(double balance)
{
    const QVariant tag = BrowserTree::tag(tvwKonta->selectedNode());
    if (!tag.isValid()) {
        fraLimityMain->hide();
        return;
    }
    const double limit = tag.toDouble();
    fraLimityMain->show();
    lblMainLimit->setText(GetText(QStringLiteral("frmPrzegladKont58")) + u' ' + FormatAmount(limit));
    // Compared in whole cents: a balance of exactly minus the limit is within it.
    const qint64 balanceCents = std::llround(balance * 100);
    const qint64 limitCents = std::llround(limit * 100);
    int state = 0;
    QString text = GetText(QStringLiteral("frmPrzegladKont59"));
    if (balanceCents < 0 && limitCents >= -balanceCents) {
        state = 1;
        text = GetText(QStringLiteral("frmPrzegladKont60"));
    } else if (balanceCents < 0) {
        state = 2;
        text = GetText(QStringLiteral("frmPrzegladKont61"));
    }
    for (int i = 0; i < int(imgLimit.size()); ++i)
        imgLimit[std::size_t(i)]->setVisible(i == state);
    lblMainSaldo->setText(text + u' ' + FormatAmount(balance));
    HandOver.Picked.CurrentAccount.Balance = balance;
}

void frmPrzegladKont::showPeriodFigures(const std::optional<AccountScope>& scope)
{
    frmSzczegoly->setTitle(GetText(QStringLiteral("frmPrzegladKont62")) + u' ');
    HandOver.Period.PeriodFilter = BuildPeriodFilter(HandOver.Period.PeriodKind);
    lblKiedy->setText(HandOver.Period.PeriodFilter.WhenText);
    lblOkres->setText(HandOver.Period.PeriodFilter.Text);

    PeriodFigures figures;
    if (Database* db = SharedDatabase(); scope && db) {
        const auto [first, last] = PeriodBounds(HandOver.Period.PeriodKind, HandOver.Period.WorkingDate,
                                                HandOver.Period.DateRangeFrom, HandOver.Period.DateRangeTo);
        figures = QueryPeriodFigures(*db, *scope, first, last);
    }
    const double start = figures.startBalance();
    const double end = figures.endBalance();
    lblBO->setText(FormatAmount(figures.openingShown()));
    lblPoczatek->setText(FormatAmount(start));
    lblPrzychody->setText(FormatAmount(figures.within.incomes));
    lblWydatki->setText(FormatAmount(figures.within.expenses));
    lblWewnetrznePrzychody->setText(FormatAmount(figures.within.transfersIn));
    lblWewnetrzneWydatki->setText(FormatAmount(figures.within.transfersOut));
    lblBZ->setText(FormatAmount(end));
    lblZmiana->setText(FormatAmount(figures.change()));
    lblProcent->setText(FormatAmount(ChangeInPercent(start, end)) + QStringLiteral(" %"));

    FillTwoBarChart(chartBilanse, start, end);
    FillTwoBarChart(chartObroty, figures.within.incomes, figures.within.expenses);
    for (QChartView* chart : {chartBilanse, chartObroty})
        HideValueLabels(chart);
}

// ---- Drill-downs -------------------------------------------------------------------------

void frmPrzegladKont::BrowseEntries()
{
    // The toolbar button does nothing while the list button is off (a list is open below).
    if (cmdPrzeglad->isEnabled())
        cmdPrzeglad_Click();
}

void frmPrzegladKont::cmdPrzeglad_Click()
{
    {
        // The list's inputs are also the inputs of an editor that may be open
        // below this window: they are put back when the list has closed.
        KeepShared keep(HandOver.Editor, HandOver.Browser);
        const QString key = tvwKonta->selectedKey();
        if (const std::optional<AccountScope> scope = ScopeOfKey(key)) {
            HandOver.Browser.TransactionFilter.Filter = {};
            HandOver.Browser.TransactionFilter.Filter.Account = *scope;
            switch (scope->level) {
            case AccountScope::Level::All:
                HandOver.Browser.TransactionFilter.Caption = GetText(QStringLiteral("frmPrzegladKont63"));
                break;
            case AccountScope::Level::Kind:
                HandOver.Browser.TransactionFilter.Caption =
                    GetText(QStringLiteral("frmPrzegladKont64")) + u' ' + AccountKindName(int(scope->id));
                break;
            case AccountScope::Level::Account:
                HandOver.Browser.TransactionFilter.Caption =
                    GetText(QStringLiteral("frmPrzegladKont65")) + u' ' + tvwKonta->selectedNode()->text(0);
                break;
            }
        }
        HandOver.Editor.EditListIndex = 0;
        HandOver.Editor.ListSource = ListSources::Done;
        ShowModal(FormNames::frmPrzegladTransakcji);
    }
    repaint();
    // The list may have changed the period: the buttons and figures follow it.
    cmdFiltr_Click(HandOver.Period.PeriodKind);
}

void frmPrzegladKont::cmdPrzegladWewnetrznych_Click()
{
    {
        KeepShared keep(HandOver.Editor, HandOver.Browser);
        const QString key = tvwKonta->selectedKey();
        if (const std::optional<AccountScope> scope = ScopeOfKey(key)) {
            HandOver.Browser.TransferFilter.Filter = {};
            HandOver.Browser.TransferFilter.Filter.Account = *scope;
            switch (scope->level) {
            case AccountScope::Level::All:
                HandOver.Browser.TransferFilter.Caption = GetText(QStringLiteral("frmPrzegladKont66"));
                break;
            case AccountScope::Level::Kind:
                HandOver.Browser.TransferFilter.Caption =
                    GetText(QStringLiteral("frmPrzegladKont67")) + u' ' + AccountKindName(int(scope->id));
                break;
            case AccountScope::Level::Account:
                HandOver.Browser.TransferFilter.Caption =
                    GetText(QStringLiteral("frmPrzegladKont68")) + u' ' + tvwKonta->selectedNode()->text(0);
                break;
            }
        }
        HandOver.Editor.TransferListIndex = 0;
        HandOver.Editor.ListSource = ListSources::Done;
        ShowModal(FormNames::frmPrzegladTransakcjiWewnetrznych);
    }
    ShowAccountNodeTotals(tvwKonta->selectedKey());
}

// ---- Reports ------------------------------------------------------------------------------
// The scope is the node shown last (ReportState.AccountsMode, CurrentAccount),
// the period PeriodKind with its dates.

void frmPrzegladKont::cmdRaportDetaliczny_Click()
{
    HandOver.Report.ReportState.Detailed = true;
    ShowModal(FormNames::frmRaport);
}

void frmPrzegladKont::cmdRaportZbiorczy_Click()
{
    HandOver.Report.ReportState.Detailed = false;
    ShowModal(FormNames::frmRaport);
}

void frmPrzegladKont::cmdWCzasie_Click() { ShowModal(FormNames::frmRaportKontaWCzasie); }

}  // namespace brivna
