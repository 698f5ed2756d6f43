/*
 * Builds and fills the five panels of the main window's status bar. CreateStatusPanels has to run
 * first, since StatusPanel finds the labels again by the object names given there.
 * LayoutMainStatusBar then sets their widths from the window and writes the dates and the period
 * caption, and can be called again whenever these change.
 */
#include "mainwindow/StatusBar.h"

#include "core/data/Formats.h"
#include "core/data/Texts.h"
#include "core/state/PeriodFilter.h"
#include "core/state/SharedState.h"

#include <QLabel>
#include <QStatusBar>

namespace brivna {

void CreateStatusPanels(QStatusBar* sbrStatus)
{
    for (int number = 1; number <= 5; ++number) {
        auto* panel = new QLabel(sbrStatus);
        panel->setObjectName(QStringLiteral("Panel_%1").arg(number));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setTextFormat(Qt::PlainText);
        sbrStatus->addWidget(panel);
    }
}

QLabel* StatusPanel(QStatusBar* sbrStatus, int number)
{
    if (!sbrStatus)
        return nullptr;
    return sbrStatus->findChild<QLabel*>(QStringLiteral("Panel_%1").arg(number), Qt::FindDirectChildrenOnly);
}

std::array<double, 5> StatusPanelWidths(int windowWidthTwips)
{
    // The shares add up to 0.91, so 9 % of the width stays free: 10000 twips give 2200, 2400, 800,
    // 1650 and 2050.
    const double w = windowWidthTwips;
    // The first panel's share holds the help hint of both editions at the
    // window's smallest width.
    return {w * 0.22, w * 0.24, w * 0.08, w * 0.165, w * 0.205};
}

void LayoutMainStatusBar(QStatusBar* sbrStatus)
{
    std::array<QLabel*, 5> panels{};
    for (int number = 1; number <= 5; ++number) {
        // All five panels are looked up before any is changed, so a bar lacking one is left
        // untouched.
        panels[number - 1] = StatusPanel(sbrStatus, number);
        if (!panels[number - 1])
            return;
    }
    // Counts 15 twips to a pixel: a frame 1000 pixels wide is 15000 twips, and the first panel
    // gets 3300 twips, or 220 pixels.
    const auto widths = StatusPanelWidths(sbrStatus->window()->frameGeometry().width() * 15);
    for (std::size_t i = 0; i < panels.size(); ++i)
        panels[i]->setFixedWidth(qRound(widths[i] / 15));
    panels[1]->setText(GetText(QStringLiteral("Module11"), QStringLiteral("Data robocza:")) + u' '
                       + FormatDateWithPattern(HandOver.Period.WorkingDate, Env.pubFormatDaty_ddpmmmpyy));
    panels[3]->setText(GetText(QStringLiteral("Module12"), QStringLiteral("Dzisiaj:")) + u' '
                       + FormatDateWithPattern(Today(), Env.pubFormatDaty_ddpmmmpyy));
    panels[4]->setText(GetText(QStringLiteral("Module13"), QStringLiteral("Filtr:")) + u' '
                       + BuildPeriodFilter(HandOver.Period.PeriodKind).Text);
}

}  // namespace brivna
