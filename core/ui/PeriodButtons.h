#pragma once
// The period buttons of the browsers and lists.

class QWidget;

namespace brivna {

// Sets a period button's tool tip to the period its kind would select; an
// unknown kind leaves the button alone.
void ShowPeriodCaption(QWidget* button, int kind);

}  // namespace brivna
