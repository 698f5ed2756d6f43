#pragma once
// The redraw lock of long refills.

class QWidget;

namespace brivna {

// Switch the drawing of a control off and on around a long refill; unlocking
// repaints the control at once (also when it was not locked).
void LockRedraw(QWidget* control);
void UnlockRedraw(QWidget* control);

}  // namespace brivna
