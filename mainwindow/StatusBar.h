#pragma once
// The main window's status bar.

#include <array>

class QLabel;
class QStatusBar;

namespace brivna {

// Puts the five panels (sunken labels "Panel_1" to "Panel_5", left to right)
// into the main window's status bar.
void CreateStatusPanels(QStatusBar* sbrStatus);
// A panel by its number, 1 to 5; null when the status bar has no such panel.
QLabel* StatusPanel(QStatusBar* sbrStatus, int number);

// The panel widths in twips for a window width in twips: 20 %, 26 %, 8 %,
// 16.5 % and 20.5 % (the rest stays empty at the right).
std::array<double, 5> StatusPanelWidths(int windowWidthTwips);

// Sizes the panels to the width of the status bar's window and writes the
// working date (panel 2), today (panel 4) and the period caption of
// PeriodKind (panel 5). Panels 1 and 3 keep their texts. A status bar without
// panels is left as it is.
void LayoutMainStatusBar(QStatusBar* sbrStatus);

}  // namespace brivna
