// The main window's menu bar and status bar stay readable in every ready
// colour profile, the window active or inactive: the window is drawn and the
// colour of the text compared with the colour around it.
#include "core/state/ColourProfiles.h"
#include "mainwindow/StatusBar.h"
#include "tests/mainwindow/MainWindowFixture.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace brivna {
namespace {

// The relative luminance of a colour and the contrast ratio of two colours,
// as the web's accessibility guidelines define them.
double Luminance(QRgb colour)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) + 0.0722 * channel(qBlue(colour));
}

double ContrastRatio(QRgb a, QRgb b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of the text drawn in an area of an image: the background is
// the area's commonest colour, the text the colour that stands out from it
// most (the full-coverage pixels of the letters).
double TextContrast(const QImage& image, const QRect& area)
{
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000u];
    const QRgb background = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                                return a.second < b.second;
                            })->first;
    double most = 1;
    for (const auto& [colour, count] : counts)
        most = std::max(most, ContrastRatio(colour, background));
    return most;
}

// Normal text reads well from this ratio on.
constexpr double Readable = 4.5;

class MainBarsColoursTest : public test::MainWindowTest {
protected:
    // Every menu title and every status panel with a text read at least as
    // well as Readable, in the window as it is painted now.
    void expectReadableBars()
    {
        QMenuBar* menu = window->menuBar();
        const QImage menuImage = menu->grab().toImage();
        ASSERT_EQ(menuImage.devicePixelRatio(), 1.0);
        int titles = 0;
        for (QAction* action : menu->actions()) {
            if (!action->isVisible() || action->isSeparator())
                continue;
            ++titles;
            EXPECT_GE(TextContrast(menuImage, menu->actionGeometry(action)), Readable)
                << "menu " << action->text().toStdString();
        }
        EXPECT_GT(titles, 0);

        QStatusBar* status = window->statusBar();
        const QImage statusImage = status->grab().toImage();
        int panels = 0;
        for (int number = 1; number <= 5; ++number) {
            const QLabel* panel = StatusPanel(status, number);
            ASSERT_NE(panel, nullptr);
            if (panel->text().isEmpty())
                continue;
            ++panels;
            const QRect inside(panel->mapTo(status, panel->contentsRect().topLeft()), panel->contentsRect().size());
            EXPECT_GE(TextContrast(statusImage, inside), Readable)
                << "panel " << number << ' ' << panel->text().toStdString();
        }
        EXPECT_GT(panels, 0);
    }
};

TEST_F(MainBarsColoursTest, MenuAndStatusTextsAreReadableInEveryProfile)
{
    for (int index = 0; index < ColourProfileCount; ++index) {
        SCOPED_TRACE("ready profile " + std::to_string(index));
        SetupCopy.colours() = ReadyColourProfile(index);
        ASSERT_NE(load(), nullptr);
        window->show();
        window->Form_Activate();
        {
            SCOPED_TRACE("active");
            expectReadableBars();
        }
        window->Form_Deactivate();
        {
            SCOPED_TRACE("inactive");
            expectReadableBars();
        }
        UnloadAllForms();
        window = nullptr;
    }
}

}  // namespace
}  // namespace brivna
