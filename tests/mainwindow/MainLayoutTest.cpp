// The layout of the main window: the figures for given window sizes, and how
// the window applies them.
#include "tests/mainwindow/MainWindowFixture.h"

#include <QChartView>
#include <QFrame>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace brivna {
namespace {

// The left column L is 64 % of the client width, rounded: 0.64 * 12090 = 7737.6 gives 7738. The
// right column R takes what three margins of 70 leave, 12090 - 7738 - 210 = 4142, so the rounding
// of L never opens a gap at the right edge.
TEST(MainLayout, ClientWidthSplitsIntoTwoColumnsWithTheirColumnWidths)
{
    const MainLayout m = ComputeMainLayout({12090, 12210, 11000, 0});
    EXPECT_EQ(m.W, 12090);
    EXPECT_EQ(m.L, 7738);
    EXPECT_EQ(m.R, 4142);
    EXPECT_EQ(m.leftListLeft, 70);
    EXPECT_EQ(m.rightListLeft, 7878);
    EXPECT_EQ(m.rightListLeft + m.R, m.W - 70);
    EXPECT_EQ(m.picWiecejLeftColumn, 7558);
    EXPECT_EQ(m.picWiecejRightColumn, 11770);
    EXPECT_EQ(m.fraWykresWidth, 4921);
    EXPECT_EQ(m.chartWidth, 4821);
    EXPECT_EQ(m.fraZaplanowaneLeft, 7878);
    EXPECT_EQ(m.fraZaplanowaneWidth, 4142);
    EXPECT_EQ(m.fraReklamaLeft, 7878);
    EXPECT_EQ(m.fraReklamaWidth, 4142);
    EXPECT_DOUBLE_EQ(m.imgReklamaLeft, 421);
    // The column widths are fixed shares of their list's width and stay unrounded: 0.078 of 7738
    // is 603.564. The seven shares on the left add up to 0.993 and the five on the right to 0.99,
    // so the columns stay just inside their list.
    const double left[] = {603.564, 1083.32, 1083.32, 1238.08, 1238.08, 928.56, 1508.91};
    for (int c = 0; c < 7; ++c)
        EXPECT_NEAR(m.leftColumns[c], left[c], 1e-6) << "column " << c + 1;
    const double right[] = {621.3, 1076.92, 745.56, 745.56, 911.24};
    for (int c = 0; c < 5; ++c)
        EXPECT_NEAR(m.rightColumns[c], right[c], 1e-6) << "column " << c + 1;
}

// With a zero offset, 11235 by 8610 is the smallest outer size that MinimumSize lets stand, so the
// columns get no narrower than this. The picture is centred in R with the fraction kept: (3791 -
// 3300) / 2 = 245.5.
TEST(MainLayout, NarrowestClientKeepsEveryFigurePositive)
{
    const MainLayout m = ComputeMainLayout({11115, 11235, 8610, 0});
    EXPECT_EQ(m.L, 7114);
    EXPECT_EQ(m.R, 3791);
    EXPECT_EQ(m.fraWykresWidth, 4297);
    EXPECT_DOUBLE_EQ(m.imgReklamaLeft, 245.5);
}

TEST(MainLayout, VeryWideScreensDoNotOverflow)
{
    // 3000 pixels: beyond what 16-bit figures could hold.
    const MainLayout m = ComputeMainLayout({45000, 45120, 12000, 0});
    // The expected values are written as sums to show that the rules of the normal widths still
    // hold: 64 % for L, and a right column that ends 70 before the client's edge.
    EXPECT_EQ(m.L, 28800);
    EXPECT_EQ(m.R, 45000 - 28800 - 210);
    EXPECT_EQ(m.rightListLeft + m.R, 45000 - 70);
    EXPECT_EQ(m.picWiecejRightColumn, 45000 - 70 - 250);
    EXPECT_EQ(m.lblImieninyWidth, 45000);
    EXPECT_EQ(m.fraBottomWidth, 45000 - 180);
    EXPECT_GT(m.lblPoradaDniaWidth, 0);
}

// A size below the minimum is raised to it and a larger one is left alone. The width limit is
// 11235; the height limit is 8610 plus the offset, so 8759 becomes 8760 with an offset of 150.
// Each limit is tried one twip below it and exactly on it.
TEST(MainLayout, MinimumSize)
{
    struct Case {
        int width, height, offset;
        int expectedWidth, expectedHeight;
    };
    const Case cases[] = {
        {11234, 9000, 0, 11235, 9000},   {11235, 9000, 0, 11235, 9000}, {12000, 8759, 150, 12000, 8760},
        {12000, 8760, 150, 12000, 8760}, {12000, 8609, 0, 12000, 8610}, {12000, 8610, 0, 12000, 8610},
    };
    for (const Case& c : cases) {
        const MainLayout m = ComputeMainLayout({c.width - 120, c.width, c.height, c.offset});
        EXPECT_EQ(m.width, c.expectedWidth) << c.width << " x " << c.height;
        EXPECT_EQ(m.height, c.expectedHeight) << c.width << " x " << c.height;
    }
}

// Both thresholds are inclusive, so each is tried one twip below and exactly on it. Between 9800
// and 10749 the panel is shown without the logo picture.
TEST(MainLayout, BottomPanelAndLogoPictureNeedTheirHeights)
{
    struct Case {
        int height;
        bool bottom, logo;
    };
    const Case cases[] = {{9799, false, false}, {9800, true, false}, {10749, true, false}, {10750, true, true}};
    for (const Case& c : cases) {
        const MainLayout m = ComputeMainLayout({12090, 12210, c.height, 0});
        EXPECT_EQ(m.bottomVisible, c.bottom) << c.height;
        EXPECT_EQ(m.picLogoVisible, c.logo) << c.height;
    }
}

// The vertical figures hang on the panel's height, which is the window's height less the offset
// less 8750: 11000 - 0 - 8750 = 2250. The notepad is 450 less than that, 1800, and starts at half
// the panel's width, 11910 / 2 = 5955.
TEST(MainLayout, BottomPanelFollowsTheOuterSize)
{
    const MainLayout m = ComputeMainLayout({12090, 12210, 11000, 0});
    EXPECT_EQ(m.fraBottomWidth, 11910);
    EXPECT_EQ(m.fraBottomHeight, 2250);
    EXPECT_EQ(m.lblLogoTop, 1450);
    EXPECT_EQ(m.lblLogo1Top, 1950);
    EXPECT_EQ(m.logoLineY, 1850);
    EXPECT_DOUBLE_EQ(m.txtNotatnikLeft, 5955);
    EXPECT_DOUBLE_EQ(m.txtNotatnikWidth, 5455);
    EXPECT_EQ(m.txtNotatnikHeight, 1800);
    EXPECT_DOUBLE_EQ(m.cmdNotatnikLeft, 11480);
    EXPECT_DOUBLE_EQ(m.lblPoradaDniaWidth, 3555);
    EXPECT_EQ(m.lblPoradaDniaTop, 2249);
    EXPECT_DOUBLE_EQ(m.cmdPoradaLeft, 5455);
    EXPECT_EQ(m.lblImieninyTop, 9780);

    // The offset comes off first: 9800 - 150 - 8750 leaves a panel of 900. The logo's top, 800
    // above the panel's lower edge, is then 100.
    const MainLayout low = ComputeMainLayout({12090, 12210, 9800, 150});
    EXPECT_EQ(low.fraBottomHeight, 900);
    EXPECT_EQ(low.txtNotatnikHeight, 450);
    EXPECT_EQ(low.lblLogoTop, 100);
    EXPECT_EQ(low.lblImieninyTop, 8430);
}

// The panel is 12091 - 180 = 11911 wide. Its half is 5955.5, and integer division anywhere on the
// way would lose the half twip.
TEST(MainLayout, OddWidthsGiveHalfTwips)
{
    const MainLayout m = ComputeMainLayout({12091, 12211, 11000, 0});
    EXPECT_DOUBLE_EQ(m.txtNotatnikLeft, 5955.5);
    EXPECT_DOUBLE_EQ(m.lblPoradaDniaWidth, 3555.5);
}

class MainLayoutWindowTest : public test::MainWindowTest {
protected:
    // One pixel is 15 twips. The rounding has to agree with the window's own, or the exact
    // comparisons below would be one pixel off.
    int px(double twips) { return qRound(twips / 15.0); }
};

// The name-day band ends where the status bar begins, also when the window
// was laid out before it was first shown.
TEST_F(MainLayoutWindowTest, NameDayBandSitsOnTheStatusBar)
{
    ASSERT_NE(load(), nullptr);
    window->resize(1024, 768);
    window->show();
    // The first size is the one the window already has, so that resize changes nothing and the
    // check sees the layout as it stood when the window was shown. The other two test a fresh
    // layout.
    for (const QSize& size : {QSize(1024, 768), QSize(800, 600), QSize(1280, 1024)}) {
        window->resize(size);
        const QWidget* band = window->lblImieniny;
        const int bandBottom = band->mapTo(window, QPoint(0, band->height())).y();
        EXPECT_NEAR(bandBottom, window->statusBar()->y(), 1) << size.width() << "x" << size.height();
    }
}

TEST_F(MainLayoutWindowTest, ResizePlacesTheControlsAtTheFiguresOfTheNewSize)
{
    ASSERT_NE(load(), nullptr);
    window->show();
    window->resize(1100, 820);
    // The expected figures are computed from the input the window itself reports, so this test is
    // about how they are applied; the arithmetic is covered by the tests above.
    const MainLayoutInput input = window->layoutInput();
    EXPECT_EQ(input.clientWidth, 1100 * 15);
    const MainLayout m = ComputeMainLayout(input);
    EXPECT_EQ(window->LastLayoutWidth, m.width);
    EXPECT_EQ(window->LastLayoutHeight, m.height);
    EXPECT_EQ(window->lvwTransakcje->width(), px(m.L));
    EXPECT_EQ(window->lvwWewnetrzne->x(), px(m.rightListLeft));
    EXPECT_EQ(window->lvwWewnetrzneZaplanowane->width(), px(m.R));
    EXPECT_EQ(window->picWiecej[3]->x(), px(m.picWiecejRightColumn));
    EXPECT_EQ(window->chartMain->width(), px(m.chartWidth));
    EXPECT_EQ(window->fraZaplanowane->x(), px(m.fraZaplanowaneLeft));
    EXPECT_EQ(window->lblImieniny->y(), px(m.lblImieninyTop));
    ASSERT_TRUE(m.bottomVisible);
    EXPECT_TRUE(window->fraBottom->isVisible());
    EXPECT_EQ(window->txtNotatnik->x(), px(m.txtNotatnikLeft));
    EXPECT_EQ(window->txtNotatnik->height(), px(m.txtNotatnikHeight));
    EXPECT_EQ(window->lblPoradaDnia->y(), px(m.lblPoradaDniaTop));
    // The columns fill the list's share without gaps at the rounding.
    int total = 0;
    // Sections are whole pixels, so rounding each of the seven on its own could leave the sum a
    // few pixels off the rounded total.
    for (int c = 0; c < 7; ++c)
        total += window->lvwTransakcje->header()->sectionSize(c);
    EXPECT_EQ(total, px(m.L * 0.993));
}

TEST_F(MainLayoutWindowTest, LowWindowHidesTheBottomPanelAndLeavesItsTimerAlone)
{
    ASSERT_NE(load(), nullptr);
    window->show();
    // With the timer stopped beforehand, an active timer at the end could only have been started
    // by the resize. 600 pixels are 9000 twips, less than the 9800 the bottom panel needs.
    window->tmrPoradaDnia->stop();
    window->resize(1000, 600);
    EXPECT_FALSE(window->fraBottom->isVisible());
    EXPECT_FALSE(window->tmrPoradaDnia->isActive());
}

TEST_F(MainLayoutWindowTest, SameSizeRunsNoLayoutButAHeightChangeRunsAll)
{
    ASSERT_NE(load(), nullptr);
    window->show();
    window->resize(1100, 820);
    // Something moved by hand stays where it is while the size does not change.
    window->lvwWewnetrzne->move(3, window->lvwWewnetrzne->y());
    window->lblPoradaDnia->move(window->lblPoradaDnia->x(), 5);
    window->Form_Resize();
    EXPECT_EQ(window->lvwWewnetrzne->x(), 3);
    EXPECT_EQ(window->lblPoradaDnia->y(), 5);
    // A width of 7 pixels marks the column, as the moves above mark the list and the review. Only
    // the height changes next, yet all three marks must be gone: a new height also renews the
    // horizontal figures.
    window->lvwTransakcje->header()->resizeSection(0, 7);
    window->resize(1100, 860);
    EXPECT_EQ(window->lvwWewnetrzne->x(), px(ComputeMainLayout(window->layoutInput()).rightListLeft));
    EXPECT_NE(window->lvwTransakcje->header()->sectionSize(0), 7);
    EXPECT_NE(window->lblPoradaDnia->y(), 5);
}

TEST_F(MainLayoutWindowTest, MinimisedWindowIsNotLaidOut)
{
    ASSERT_NE(load(), nullptr);
    window->show();
    window->resize(1100, 820);
    const int width = window->LastLayoutWidth;
    window->setWindowState(Qt::WindowMinimized);
    // The moved list and the remembered width both show whether a layout ran: one would put the
    // list back in its column and the other would be recorded anew.
    window->lvwWewnetrzne->move(3, window->lvwWewnetrzne->y());
    window->Form_Resize();
    EXPECT_EQ(window->lvwWewnetrzne->x(), 3);
    EXPECT_EQ(window->LastLayoutWidth, width);
}

TEST_F(MainLayoutWindowTest, ResizeRestartsTheReviewOnlyWhenItScrolls)
{
    ASSERT_NE(load(), nullptr);
    window->show();
    window->ReviewScrolling = false;
    window->tmrPoradaDnia->stop();
    window->resize(1100, 820);
    EXPECT_FALSE(window->tmrPoradaDnia->isActive());
    window->ReviewScrolling = true;
    // The height differs from the previous 820 because a resize to the same size runs no layout
    // and so could not start the timer.
    window->resize(1100, 840);
    EXPECT_TRUE(window->tmrPoradaDnia->isActive());
}

}  // namespace
}  // namespace brivna
