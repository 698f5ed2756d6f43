#pragma once
// Renders a window to build/screens/<form>.png, so its layout can be looked at.

#include <QString>

class QWidget;

namespace brivna::test {

// Shows the window offscreen at its current size, lets it lay itself out,
// grabs it and saves the picture. Returns the file's path (empty on failure).
QString SaveScreenshot(QWidget* window, const QString& fileStem);

}  // namespace brivna::test
