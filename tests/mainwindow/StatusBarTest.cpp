/*
 * Checks how the status bar shares out its width and fills its panels. CreateStatusPanels has to
 * run before LayoutMainStatusBar, which takes the working date and the period kind from the shared
 * HandOver, the day from the pinned clock and the date pattern from Env. It rewrites panels 2, 4
 * and 5, keeps the texts of 1 and 3 and sets all five widths. A further call brings the panels up
 * to date after the working date or the window's width has changed.
 */
#include "core/data/Formats.h"
#include "core/state/PeriodFilter.h"
#include "core/state/SharedState.h"
#include "mainwindow/StatusBar.h"
#include "tests/support/TestDataFile.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

#include <gtest/gtest.h>

using namespace brivna;

TEST(StatusBarTest, PanelWidthsAreShares)
{
    const auto widths = StatusPanelWidths(12000);
    // The shares are 22, 24, 8, 16.5 and 20.5 percent, together 91, so 9 percent of the width
    // stays free. The array counts from 0, the panels from 1.
    EXPECT_DOUBLE_EQ(widths[0], 2640);
    EXPECT_DOUBLE_EQ(widths[1], 2880);
    EXPECT_DOUBLE_EQ(widths[2], 960);
    EXPECT_DOUBLE_EQ(widths[3], 1980);
    EXPECT_DOUBLE_EQ(widths[4], 2460);
}

class MainStatusBarTest : public brivna::test::DataFileTest {
protected:
    void SetUp() override
    {
        DataFileTest::SetUp();
        test::PinToday(today);
        Env.EditionLanguage = 2;
        Env.pubFormatDaty_ddpmmmpyy = QStringLiteral("dd-mmm-yy");
    }

    const QDate today{2024, 5, 17};
};

TEST_F(MainStatusBarTest, FillsTheDatePanelsAndSizesAllFive)
{
    brivna::test::ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    QMainWindow window;
    window.resize(1000, 700);
    QStatusBar* bar = window.statusBar();
    CreateStatusPanels(bar);
    StatusPanel(bar, 1)->setText(QStringLiteral("Press F1 for help"));
    StatusPanel(bar, 3)->setText(QStringLiteral("kept"));
    // The working date differs from the pinned day, so panels 2 and 4 cannot be mixed up
    // unnoticed.
    HandOver.Period.WorkingDate = QDate(2004, 12, 31);
    HandOver.Period.PeriodKind = PeriodKinds::Month;
    LayoutMainStatusBar(bar);

    EXPECT_EQ(StatusPanel(bar, 1)->text(), QStringLiteral("Press F1 for help"));
    EXPECT_EQ(StatusPanel(bar, 2)->text(), QStringLiteral("Working date: 31-Dec-04"));
    EXPECT_EQ(StatusPanel(bar, 3)->text(), QStringLiteral("kept"));
    EXPECT_EQ(StatusPanel(bar, 4)->text(),
              QStringLiteral("Today: ") + FormatDateWithPattern(today, QStringLiteral("dd-mmm-yy")));
    EXPECT_EQ(StatusPanel(bar, 5)->text(), QStringLiteral("Default ") + BuildPeriodFilter(PeriodKinds::Month).Text);
    // 22 percent of the window's 1000 pixels is 220, and so on.
    const int at1000[] = {220, 240, 80, 165, 205};
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(StatusPanel(bar, n)->maximumWidth(), at1000[n - 1]) << n;

    // A new working date and a new width: panel 2 changes, panel 4 still shows today.
    HandOver.Period.WorkingDate = QDate(2005, 1, 3);
    window.resize(800, 600);
    LayoutMainStatusBar(bar);
    EXPECT_EQ(StatusPanel(bar, 2)->text(), QStringLiteral("Working date: 03-Jan-05"));
    EXPECT_EQ(StatusPanel(bar, 4)->text(),
              QStringLiteral("Today: ") + FormatDateWithPattern(today, QStringLiteral("dd-mmm-yy")));
    const int at800[] = {176, 192, 64, 132, 164};
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(StatusPanel(bar, n)->maximumWidth(), at800[n - 1]) << n;
}

TEST(StatusBarTest, MissingPanelsLeaveTheBarAsItIs)
{
    QMainWindow window;
    QStatusBar* bar = window.statusBar();
    LayoutMainStatusBar(bar);
    // A null bar is accepted as well, and neither call creates a label.
    LayoutMainStatusBar(nullptr);
    EXPECT_EQ(StatusPanel(bar, 2), nullptr);
    EXPECT_TRUE(bar->findChildren<QLabel*>().isEmpty());
}
