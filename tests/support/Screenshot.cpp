/*
 * Renders a window to a PNG in the screens folder and then checks its captions, leaving the window
 * shown or hidden as it was found. The fixture resets the colours before each test, so that
 * pictures do not depend on an earlier one.
 */
#include "tests/support/Screenshot.h"

#include "core/data/Environment.h"
#include "core/ui/Colouring.h"
#include "tests/support/WholeCaptions.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace brivna::test {

void ScreensTest::SetUp()
{
    WindowTest::SetUp();
    SetupCopy.colours() = DefaultColourProfile();
}

void ScreensTest::TearDown()
{
    ColourTargetForm = nullptr;
    WindowTest::TearDown();
}

std::string EditionName(const ::testing::TestParamInfo<int>& info) { return info.param == 1 ? "Polish" : "English"; }

void ExpectWholeScreen(QWidget* window, const QString& fileStem)
{
    ASSERT_NE(window, nullptr) << fileStem.toStdString();
    // Language 1 gets its own suffix, so "main" becomes "main_pl" and the two editions' pictures
    // do not overwrite each other.
    const QString stem = fileStem + (Env.EditionLanguage == 1 ? QStringLiteral("_pl") : QString());
    SCOPED_TRACE(stem.toStdString());
    const bool wasVisible = window->isVisible();
    if (!wasVisible)
        window->show();
    // Handles the events showing has queued before the picture is taken.
    QApplication::processEvents();
    const QPixmap picture = window->grab();
    QDir().mkpath(QStringLiteral(BRIVNA_SCREENS_DIR));
    EXPECT_TRUE(picture.save(QDir(QStringLiteral(BRIVNA_SCREENS_DIR)).filePath(stem + QStringLiteral(".png"))));
    const QStringList faults = CaptionFaults(window);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    if (!wasVisible)
        window->hide();
}

}  // namespace brivna::test
