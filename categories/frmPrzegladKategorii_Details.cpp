// The category browser's figures: the limit summary beside the tree for a
// leaf with a limit, and with the details panel open the leaf's limit figures
// in the working date's month, or the period's breakdown over the node's
// child subtrees as a list and a pie.
#include "categories/CategoryCodes.h"
#include "categories/CategoryQueries.h"
#include "categories/frmPrzegladKategorii.h"
#include "core/data/Formats.h"
#include "core/data/Texts.h"
#include "core/state/PeriodFilter.h"
#include "core/ui/Colouring.h"
#include "core/ui/Controls.h"
#include "core/ui/MainIcons.h"
#include "core/ui/Twips.h"

#include <QChartView>
#include <QGraphicsLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QTreeWidget>

#include <cmath>

namespace brivna {

namespace {

// A plain 16 × 16 square of a breakdown row's colour.
QIcon ColourSquare(const QColor& colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

}  // namespace

QColor frmPrzegladKategorii::BreakdownColour(int row)
{
    // The order matters: a row's number picks its colour, so the list and the pie agree only as
    // long as both ask for the same row.
    static const QColor colours[] = {{220, 54, 50},   {82, 178, 69},  {52, 73, 143}, {242, 237, 65}, {182, 103, 158},
                                     {126, 199, 201}, {64, 72, 75},   {122, 40, 42}, {35, 129, 57},  {44, 29, 111},
                                     {129, 129, 50},  {122, 42, 121}, {0, 130, 130}, {191, 192, 195}};
    // The colours repeat after fourteen rows: row 13 takes the last one, row 14 the first again.
    // The row must not be negative, since the remainder would then be a negative index.
    return colours[row % int(std::size(colours))];
}

// Builds the limit summary beside the tree and the details panel, without captions or figures.
// Whatever depends on the selected node starts hidden or empty and is filled by
// ShowCategoryDetails() and the methods it calls.
void frmPrzegladKategorii::createDetailControls()
{
    fraLimit = new QFrame(this);
    fraLimit->setObjectName(QStringLiteral("fraLimit"));
    fraLimit->setFrameShape(QFrame::StyledPanel);
    Place(fraLimit, 45, 570, 1080, 510);
    Label5 = NewLabel(fraLimit, QStringLiteral("Label5"));
    Place(Label5, 60, 30, 960, 225);
    lblWykorzystanoMain = NewLabel(fraLimit, QStringLiteral("lblWykorzystanoMain"));
    // This bold copy of the label's font is used again below for the period, the total and the
    // limit.
    QFont bold = lblWykorzystanoMain->font();
    bold.setBold(true);
    lblWykorzystanoMain->setFont(bold);
    Place(lblWykorzystanoMain, 60, 255, 960, 225);

    fraLimityMain = new QFrame(this);
    fraLimityMain->setObjectName(QStringLiteral("fraLimityMain"));
    fraLimityMain->setFrameShape(QFrame::StyledPanel);
    Place(fraLimityMain, 1170, 570, 2130, 510);
    // Both pictures lie on the same spot; showLimitSummary() makes exactly one of them visible.
    for (int i = 0; i < int(imgLimit.size()); ++i) {
        QLabel* picture = NewLabel(fraLimityMain, QStringLiteral("imgLimit_%1").arg(i), Qt::AlignCenter);
        // A tick within the limit, an exclamation mark in a yellow circle over it.
        picture->setPixmap(i == 0 ? LimitPicture(LimitPictureKind::Within)
                                  : LimitPicture(LimitPictureKind::Warning, QColor(250, 220, 40)));
        SetControlKind(picture, ControlKind::Unpainted);
        Place(picture, 30, 15, 480, 480);
        imgLimit[std::size_t(i)] = picture;
    }
    lblKomentarzLimit = NewLabel(fraLimityMain, QStringLiteral("lblKomentarzLimit"));
    lblKomentarzLimit->setWordWrap(true);
    Place(lblKomentarzLimit, 570, 15, 1500, 480);
    // Both frames stay hidden until a leaf with a limit is shown.
    fraLimit->hide();
    fraLimityMain->hide();

    frmSzczegoly = new QGroupBox(this);
    frmSzczegoly->setObjectName(QStringLiteral("frmSzczegoly"));
    Place(frmSzczegoly, 3480, 120, 7250, 4680);
    lblOkres = NewLabel(frmSzczegoly, QStringLiteral("lblOkres"));
    lblOkres->setFont(bold);
    Place(lblOkres, 120, 270, 3900, 255);
    Label4 = NewLabel(frmSzczegoly, QStringLiteral("Label4"), Qt::AlignRight | Qt::AlignVCenter);
    Place(Label4, 4140, 270, 1500, 255);
    lblRazem = NewLabel(frmSzczegoly, QStringLiteral("lblRazem"), Qt::AlignRight | Qt::AlignVCenter);
    lblRazem->setFont(bold);
    Place(lblRazem, 5700, 270, 1430, 255);
    // These two labels get no place on the panel; showPeriodFigures() still writes the own sum and
    // the breakdown sum into them.
    lblSuma = NewLabel(frmSzczegoly, QStringLiteral("lblSuma"));
    lblSumaPod = NewLabel(frmSzczegoly, QStringLiteral("lblSumaPod"));
    lblSuma->hide();
    lblSumaPod->hide();

    lvwPodkategorie = new QTreeWidget(frmSzczegoly);
    lvwPodkategorie->setObjectName(QStringLiteral("lvwPodkategorie"));
    lvwPodkategorie->setColumnCount(3);
    lvwPodkategorie->setRootIsDecorated(false);
    lvwPodkategorie->setUniformRowHeights(true);
    lvwPodkategorie->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list takes the focus by Tab but not by a mouse click.
    lvwPodkategorie->setFocusPolicy(Qt::TabFocus);
    Place(lvwPodkategorie, 120, 600, 3900, 3930);
    lvwPodkategorie->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The three columns add up to 3600 of the list's 3900, so they fit without the horizontal
    // scroll bar, which is switched off.
    lvwPodkategorie->setColumnWidth(0, Pixels(1680));
    lvwPodkategorie->setColumnWidth(1, Pixels(1140));
    lvwPodkategorie->setColumnWidth(2, Pixels(780));
    lvwPodkategorie->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    lvwPodkategorie->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);

    fraLimity = new QGroupBox(frmSzczegoly);
    fraLimity->setObjectName(QStringLiteral("fraLimity"));
    // The same rectangle as lvwPodkategorie: the two take turns, and ShowCategoryDetails() shows
    // one and hides the other.
    Place(fraLimity, 120, 600, 3900, 3930);
    lbl1 = NewLabel(fraLimity, QStringLiteral("lbl1"));
    lbl2 = NewLabel(fraLimity, QStringLiteral("lbl2"));
    lbl4 = NewLabel(fraLimity, QStringLiteral("lbl4"));
    lbl3 = NewLabel(fraLimity, QStringLiteral("lbl3"));
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    lblLimit = NewLabel(fraLimity, QStringLiteral("lblLimit"), right);
    lblWykorzystano = NewLabel(fraLimity, QStringLiteral("lblWykorzystano"), right);
    lblPozostajeDoWykorzystania = NewLabel(fraLimity, QStringLiteral("lblPozostajeDoWykorzystania"), right);
    // Drawn in the text colour or in red by the figures themselves.
    SetControlKind(lblPozostajeDoWykorzystania, ControlKind::Unpainted);
    lblProcentWykorzystania = NewLabel(fraLimity, QStringLiteral("lblProcentWykorzystania"), right);
    // The four rows stand 330 apart, at 360, 690, 1020 and 1350, which leaves the button at 1800
    // clear of the last one. The remaining amount (lbl4) comes before the percentage (lbl3).
    int top = 360;
    for (const auto& [caption, figure] :
         {std::pair{lbl1, lblLimit}, std::pair{lbl2, lblWykorzystano}, std::pair{lbl4, lblPozostajeDoWykorzystania},
          std::pair{lbl3, lblProcentWykorzystania}}) {
        Place(caption, 120, top, 2160, 255);
        Place(figure, 2280, top, 1440, 255);
        top += 330;
    }
    lblLimit->setFont(bold);
    cmdZmienLimit = new QPushButton(fraLimity);
    cmdZmienLimit->setObjectName(QStringLiteral("cmdZmienLimit"));
    // Keeps Enter elsewhere in a dialog from pressing this button as an automatic default.
    cmdZmienLimit->setAutoDefault(false);
    Place(cmdZmienLimit, 120, 1800, 2160, 405);
    fraLimity->hide();

    mscWykres = new QChartView(frmSzczegoly);
    mscWykres->setObjectName(QStringLiteral("mscWykres"));
    mscWykres->setRenderHint(QPainter::Antialiasing);
    mscWykres->setFrameShape(QFrame::NoFrame);
    // Corners, margins and layout padding are all taken away so that the pie gets the full area of
    // the view.
    mscWykres->chart()->setBackgroundRoundness(0);
    mscWykres->chart()->setMargins(QMargins(0, 0, 0, 0));
    mscWykres->chart()->layout()->setContentsMargins(0, 0, 0, 0);
    // The coloured squares in the breakdown list serve as the legend.
    mscWykres->chart()->legend()->hide();
    // The pie stands on the window's own background.
    mscWykres->chart()->setBackgroundVisible(false);
    mscWykres->setStyleSheet(QStringLiteral("background: transparent"));
    Place(mscWykres, 4140, 600, 2990, 3930);
}

void frmPrzegladKategorii::ShowCategoryDetails(const QString& key)
{
    // The use and the limit are read once here and passed to both the summary and the panel, so
    // the two show the same figures. For a node with children, an unknown key or no database both
    // stay 0, which hides the summary.
    Database* db = SharedDatabase();
    const int kind = HandOver.Picked.CurrentCategory.Kind;
    const QTreeWidgetItem* node = tvwKategorie->nodeByKey(key);
    // Root of a kind without categories is a leaf too.
    const bool leaf = node && node->childCount() == 0;
    double limit = 0;
    double used = 0;
    if (leaf && db) {
        // The use is that of the working date's month, whatever period is chosen for the panel; a
        // limit is monthly.
        used = QueryCategoryUseInMonth(*db, kind, key, HandOver.Period.WorkingDate);
        limit = QueryCategoryLimit(*db, kind, key);
    }
    showLimitSummary(leaf, limit, used);
    // With the panel closed the period query is not run at all.
    if (HandOver.Browser.DetailsPanelOpen != 1)
        return;

    if (node)
        frmSzczegoly->setTitle(GetText(QStringLiteral("frmPrzegladKategorii96")) + u' ' + node->text(0));
    fraLimity->setVisible(leaf);
    lvwPodkategorie->setVisible(!leaf);
    // A node with children skips this; its limit frame has just been hidden.
    if (leaf)
        showLimitDetails(limit, used);
    // Called for a leaf too: it sets the period and the total, and clears the list and pie of the
    // node shown before.
    showPeriodFigures(key, leaf);
}

void frmPrzegladKategorii::showLimitSummary(bool leaf, double limit, double used)
{
    // A limit of zero means no limit. It is compared in whole cents, so a floating-point remnant
    // does not count as one.
    const bool shown = leaf && ToCents(limit) != 0;
    fraLimit->setVisible(shown);
    fraLimityMain->setVisible(shown);
    if (!shown)
        return;
    // With a limit of 500 and 520.50 used, the remainder is -20.50 and the warning shows. With
    // exactly 500 used it is 0, which still counts as within.
    const double remaining = RoundToCent(limit - used);
    const bool within = ToCents(remaining) >= 0;
    imgLimit[0]->setVisible(within);
    imgLimit[1]->setVisible(!within);
    // This label takes the limit itself; the remainder goes into lblKomentarzLimit.
    lblWykorzystanoMain->setText(FormatAmountPlain(limit));
    lblKomentarzLimit->setText(
        GetText(QString::fromLatin1(within ? "frmPrzegladKategorii95" : "frmPrzegladKategorii94")) + u' '
        + FormatAmountPlain(remaining));
}

// Has two states: with a limit all four rows are filled, without one only the first row and the
// button stay, with texts of their own.
void frmPrzegladKategorii::showLimitDetails(double limit, double used)
{
    const bool hasLimit = ToCents(limit) != 0;
    // lbl1, lblLimit and the button are left out because they show in both states.
    for (QWidget* figure : std::initializer_list<QWidget*>{lblWykorzystano, lblPozostajeDoWykorzystania,
                                                           lblProcentWykorzystania, lbl2, lbl3, lbl4})
        figure->setVisible(hasLimit);
    // The return also keeps a zero limit away from the division below.
    if (!hasLimit) {
        lblLimit->setText(GetText(QStringLiteral("frmPrzegladKategorii97")));
        cmdZmienLimit->setText(GetText(QStringLiteral("frmPrzegladKategorii98")));
        return;
    }
    // Figured from the amounts as shown, to the cent.
    const qint64 limitCents = ToCents(limit);
    const qint64 usedCents = ToCents(used);
    // For a limit of 300.00 and a use of 75.00 this is 30000 - 7500 = 22500 cents, shown as
    // 225.00, and the percentage is 7500 / 30000 * 100 = 25.
    const qint64 remainingCents = limitCents - usedCents;
    lblLimit->setText(FormatAmountPlain(limit));
    lblWykorzystano->setText(FormatAmountPlain(used));
    lblPozostajeDoWykorzystania->setText(FormatAmountPlain(double(remainingCents) / 100));
    // Not capped: 360.00 used of 300.00 gives 120.
    lblProcentWykorzystania->setText(FormatAmountPlain(double(usedCents) / double(limitCents) * 100));
    // A limit used up to the cent leaves 0 and takes the second caption and the red, although
    // showLimitSummary() still counts it as within.
    const bool left = remainingCents > 0;
    lbl4->setText(GetText(QString::fromLatin1(left ? "frmPrzegladKategorii99" : "frmPrzegladKategorii100")));
    SetControlForeColour(lblPozostajeDoWykorzystania, left ? SetupCopy.napisyaktywne : QStringLiteral("255"));
    cmdZmienLimit->setText(GetText(QStringLiteral("frmPrzegladKategorii101")));
}

// The period's own sum of the node and, for a node with children, its
// breakdown over the child subtrees (a leaf has none).
void frmPrzegladKategorii::showPeriodFigures(const QString& key, bool leaf)
{
    Database* db = SharedDatabase();
    const int kind = HandOver.Picked.CurrentCategory.Kind;
    // Worked out anew on each call from the chosen period kind and kept in the shared state; the
    // label and the query below both read it from there.
    HandOver.Period.PeriodFilter = BuildPeriodFilter(HandOver.Period.PeriodKind);
    lblOkres->setText(HandOver.Period.PeriodFilter.Text);
    NodePeriodSums sums;
    if (db)
        sums =
            QueryNodePeriodSums(*db, kind, key, HandOver.Period.PeriodFilter.First, HandOver.Period.PeriodFilter.Last);
    const double ownSum = sums.own;
    lblSuma->setText(FormatAmount(ownSum));
    // A leaf has no breakdown.
    const std::vector<BreakdownGroup> groups = leaf ? std::vector<BreakdownGroup>{} : sums.groups;
    // Added up in whole cents, so the total and the percentages carry no rounding drift from
    // adding amounts.
    Cents subtreeCents = 0;
    for (const BreakdownGroup& group : groups)
        subtreeCents += group.cents;

    lvwPodkategorie->clear();
    auto* pie = new QPieSeries;
    for (int row = 0; row < int(groups.size()); ++row) {
        const BreakdownGroup& group = groups[std::size_t(row)];
        // The list owns its items, so the clear() above has already deleted those of the previous
        // node.
        auto* item = new QTreeWidgetItem(lvwPodkategorie);
        item->setIcon(0, ColourSquare(BreakdownColour(row)));
        item->setText(0, group.name);
        item->setText(1, FormatAmount(group.total()));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        // Groups can cancel out, such as 50 and -50; the percentage then stays blank instead of
        // dividing by zero. Otherwise 2500 of 10000 cents gives 25.
        if (subtreeCents != 0)
            item->setText(
                2, FormatNumberPattern(double(group.cents) / double(subtreeCents) * 100, QStringLiteral("##0.00")));
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        // A slice needs a size without a sign, so the pie can differ from the list: groups of 150
        // and -50 are listed as 150 and -50 percent of 100, but drawn as three quarters and one
        // quarter.
        QPieSlice* slice = pie->append(group.name, std::abs(group.total()));
        slice->setColor(BreakdownColour(row));
        slice->setBorderColor(BreakdownColour(row).darker(130));
    }
    // Removing the old series also deletes it, and the chart takes over the new one. An empty pie
    // is added as well, which leaves the chart blank for a leaf.
    mscWykres->chart()->removeAllSeries();
    mscWykres->chart()->addSeries(pie);

    const double breakdownSum = CentsToAmount(subtreeCents);
    lblSumaPod->setText(FormatAmount(breakdownSum));
    // A leaf has no groups, so its subtree sum is 0 and its own sum is shown; the same goes for a
    // node whose groups add up to zero.
    lblRazem->setText(FormatAmount(subtreeCents != 0 ? breakdownSum : ownSum));
}

}  // namespace brivna
