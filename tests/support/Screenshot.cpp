#include "tests/support/Screenshot.h"

#include "core/ui/Colouring.h"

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

QString SaveScreenshot(QWidget* window, const QString& fileStem)
{
    if (!window)
        return {};
    const bool wasVisible = window->isVisible();
    if (!wasVisible)
        window->show();
    QApplication::processEvents();
    const QPixmap picture = window->grab();
    if (!wasVisible)
        window->hide();
    QDir().mkpath(QStringLiteral(BRIVNA_SCREENS_DIR));
    const QString path = QDir(QStringLiteral(BRIVNA_SCREENS_DIR)).filePath(fileStem + QStringLiteral(".png"));
    return picture.save(path) ? path : QString();
}

}  // namespace brivna::test
