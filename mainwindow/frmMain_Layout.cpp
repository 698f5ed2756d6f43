// The layout of the main window on resize: the lists, the middle row and the
// bottom panel follow the window's size. The figures are computed in twips by
// a pure function of the size, then applied to the controls in pixels.
#include "core/state/SharedState.h"
#include "core/ui/Twips.h"
#include "mainwindow/StatusBar.h"
#include "mainwindow/frmMain.h"

#include <QChartView>
#include <QFrame>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>

namespace brivna {

namespace {

// Share of the list's width that each column gets.
constexpr std::array<double, 7> LeftColumnShares = {0.078, 0.14, 0.14, 0.16, 0.16, 0.12, 0.195};
constexpr std::array<double, 5> RightColumnShares = {0.15, 0.26, 0.18, 0.18, 0.22};

// Below this outer height the bottom panel is hidden; below the second the logo picture.
constexpr int BottomPanelMinimumHeight = 9800;
constexpr int LogoPictureMinimumHeight = 10750;

// Pixels of a length in twips; the bottom panel's halves may end in half a twip.
int Px(double twips) { return qRound(twips / 15.0); }

}  // namespace

MainLayout ComputeMainLayout(const MainLayoutInput& input)
{
    MainLayout m;
    m.width = std::max(input.width, frmMain::MainMinimumWidth);
    m.height = std::max(input.height, frmMain::MainMinimumHeight + input.offsetHeight);

    // Two columns with margins of 70 at both edges and between them. The
    // arithmetic is 32-bit: very wide screens lay out like any other.
    m.W = input.clientWidth;
    m.L = (m.W * 64 + 50) / 100;  // W × 0.64, rounded; 64W/100 never ends in a half
    m.R = m.W - m.L - 210;
    m.leftListLeft = 70;
    m.rightListLeft = m.L + 140;
    for (size_t c = 0; c < LeftColumnShares.size(); ++c)
        m.leftColumns[c] = m.L * LeftColumnShares[c];
    for (size_t c = 0; c < RightColumnShares.size(); ++c)
        m.rightColumns[c] = m.R * RightColumnShares[c];
    m.picWiecejLeftColumn = m.L + 70 - 250;
    m.picWiecejRightColumn = m.rightListLeft + m.R - 250;

    m.lblImieninyTop = m.height - 1220 - input.offsetHeight;
    m.lblImieninyWidth = input.clientWidth;

    m.fraWykresWidth = m.L - 2817;
    m.chartWidth = m.fraWykresWidth - 100;
    m.fraZaplanowaneLeft = m.rightListLeft;
    m.fraZaplanowaneWidth = m.R;
    m.fraReklamaLeft = m.rightListLeft;
    m.fraReklamaWidth = m.R;
    m.imgReklamaLeft = (m.R - 3300) / 2.0;

    m.bottomVisible = m.height >= BottomPanelMinimumHeight;
    if (m.bottomVisible) {
        m.picLogoVisible = m.height >= LogoPictureMinimumHeight;
        // The same margin at the right as at the left, inside the client area.
        m.fraBottomWidth = input.clientWidth - 180;
        m.fraBottomHeight = m.height - 8750 - input.offsetHeight;
        m.lblLogoTop = m.fraBottomHeight - 800;
        m.lblLogo1Top = m.fraBottomHeight - 300;
        m.logoLineY = m.fraBottomHeight - 400;
        const double half = m.fraBottomWidth / 2.0;
        m.txtNotatnikWidth = half - 500;
        m.txtNotatnikLeft = half;
        m.txtNotatnikHeight = m.fraBottomHeight - 450;
        m.cmdNotatnikLeft = m.fraBottomWidth - 430;
        m.lblPoradaDniaWidth = half - 800 - 1600;
        m.cmdPoradaLeft = m.lblPoradaDniaWidth + 1900;
        m.lblPoradaDniaTop = m.fraBottomHeight - 1;
    }
    return m;
}

MainLayoutInput frmMain::layoutInput() const
{
    // The inner area is everything below the menu bar, the status bar included.
    // It is read from the window's own size: the central widget and the status
    // bar get their final places only once the window is shown, and a layout
    // made before that would leave the name-day band short of the status bar.
    const QWidget* menu = menuWidget();
    const int menuHeight = menu && !menu->isHidden() ? menu->sizeHint().height() : 0;
    const int clientWidth = Twips(width());
    const int clientHeight = Twips(height() - menuHeight);
    return {clientWidth, clientWidth + FrameWidthTwips, clientHeight + FrameHeightTwips, Env.LayoutOffsetHeight};
}

void frmMain::applyLayout(const MainLayout& m)
{
    auto setLeft = [](QWidget* w, double left) { w->move(Px(left), w->y()); };
    auto setWidth = [](QWidget* w, double width) { w->resize(Px(width), w->height()); };
    auto setTop = [](QWidget* w, double top) { w->move(w->x(), Px(top)); };
    auto setHeight = [](QWidget* w, double height) { w->resize(w->width(), Px(height)); };
    // Column widths are rounded at their right edges, so that the columns
    // together keep the share of the list's width they have in twips.
    auto setColumns = [](QTreeView* list, const auto& widths) {
        double edge = 0;
        for (size_t c = 0; c < widths.size(); ++c) {
            const int left = Px(edge);
            edge += widths[c];
            list->header()->resizeSection(int(c), Px(edge) - left);
        }
    };

    QTreeView* const lists[] = {lvwTransakcje, lvwZaplanowane, lvwWewnetrzne, lvwWewnetrzneZaplanowane};
    QWidget* const middle[] = {fraWykres, fraBilans, fraZaplanowane};
    for (QTreeView* list : lists)
        list->hide();
    for (QWidget* panel : middle)
        panel->hide();

    for (QTreeView* list : {lvwTransakcje, lvwZaplanowane}) {
        setLeft(list, m.leftListLeft);
        setWidth(list, m.L);
        setColumns(list, m.leftColumns);
    }
    setWidth(lblTransakcje, m.L);
    setWidth(lblZaplanowane, m.L);
    for (QTreeView* list : {lvwWewnetrzne, lvwWewnetrzneZaplanowane}) {
        setLeft(list, m.rightListLeft);
        setWidth(list, m.R);
        setColumns(list, m.rightColumns);
    }
    for (QWidget* heading : {lblWewnetrzne, lblWewnetrzneZaplanowane}) {
        setWidth(heading, m.R);
        setLeft(heading, m.rightListLeft);
    }
    setTop(lblImieniny, m.lblImieninyTop);
    setWidth(lblImieniny, m.lblImieninyWidth);
    setLeft(lblImieniny, 0);
    setLeft(picWiecej[0], m.picWiecejLeftColumn);
    setLeft(picWiecej[1], m.picWiecejLeftColumn);
    setLeft(picWiecej[2], m.picWiecejRightColumn);
    setLeft(picWiecej[3], m.picWiecejRightColumn);
    setWidth(fraWykres, m.fraWykresWidth);
    setWidth(chartMain, m.chartWidth);
    setWidth(lblWykres, m.chartWidth);
    setLeft(fraZaplanowane, m.fraZaplanowaneLeft);
    setWidth(fraZaplanowane, m.fraZaplanowaneWidth);
    for (QLabel* heading : lblRamkaZaplanowane)
        setWidth(heading, m.fraZaplanowaneWidth);
    setWidth(fraReklama, m.fraReklamaWidth);
    setLeft(fraReklama, m.fraReklamaLeft);
    for (QLabel* picture : imgReklama)
        setLeft(picture, m.imgReklamaLeft);

    for (QTreeView* list : lists)
        list->show();
    for (QWidget* panel : middle)
        panel->show();

    if (!m.bottomVisible) {
        fraBottom->hide();
        return;
    }
    picLogo->setVisible(m.picLogoVisible);
    setWidth(fraBottom, m.fraBottomWidth);
    setHeight(fraBottom, m.fraBottomHeight);
    setHeight(fraLogo, m.fraBottomHeight);
    setTop(lblLogo, m.lblLogoTop);
    setTop(lblLogo1, m.lblLogo1Top);
    setTop(LogoLine, m.logoLineY);
    setWidth(txtNotatnik, m.txtNotatnikWidth);
    setLeft(txtNotatnik, m.txtNotatnikLeft);
    setHeight(txtNotatnik, m.txtNotatnikHeight);
    setLeft(lblNotatki, m.txtNotatnikLeft);
    setWidth(lblNotatki, m.txtNotatnikWidth);
    for (QToolButton* button : cmdNotatnik)
        setLeft(button, m.cmdNotatnikLeft);
    setWidth(lblPoradaDnia, m.lblPoradaDniaWidth);
    // The review label's height follows its wrapped text.
    setHeight(lblPoradaDnia, std::max(195, Twips(lblPoradaDnia->heightForWidth(lblPoradaDnia->width()))));
    for (QToolButton* button : cmdPorada)
        setLeft(button, m.cmdPoradaLeft);
    setTop(lblPoradaDnia, m.lblPoradaDniaTop);
    if (ReviewScrolling)
        tmrPoradaDnia->start();
    fraBottom->show();
}

void frmMain::Form_Resize()
{
    if (isMinimized())
        return;
    const MainLayoutInput input = layoutInput();
    const MainLayout layout = ComputeMainLayout(input);
    if (layout.width == LastLayoutWidth && layout.height == LastLayoutHeight)
        return;
    applyLayout(layout);
    LayoutMainStatusBar(sbrStatus);
    LastLayoutWidth = layout.width;
    LastLayoutHeight = layout.height;
}

void frmMain::fitNameDayBand()
{
    const int room = lblImieniny->parentWidget()->height() - lblImieniny->y();
    lblImieniny->resize(lblImieniny->width(), std::clamp(room, 0, Pixels(NameDayBandHeight)));
}

void frmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    Form_Resize();
    fitNameDayBand();
}

}  // namespace brivna
