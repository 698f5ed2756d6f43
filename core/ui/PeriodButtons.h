#pragma once
// The period buttons of the browsers and lists.

#include "core/state/HandOverCodes.h"

class QWidget;

namespace brivna {

// Sets a period button's tool tip to the period its kind would select; an
// unknown kind leaves the button alone.
void ShowPeriodCaption(QWidget* button, PeriodKinds kind);

}  // namespace brivna
