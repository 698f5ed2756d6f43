#pragma once
// Renders a window to build/screens/<form>.png, so its layout can be looked at.

#include "core/state/SharedState.h"
#include "tests/support/WindowTest.h"

#include <QString>

class QWidget;

namespace brivna::test {

// Fixture for screens: the window-test base (the English edition unless told)
// and the default colour profile.
class ScreensTest : public WindowTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

// Shows the window offscreen at its current size, lets it lay itself out,
// grabs it and saves the picture. Returns the file's path (empty on failure).
QString SaveScreenshot(QWidget* window, const QString& fileStem);

}  // namespace brivna::test
