/*
 * Turns a widget's painting off and on again around bulk changes, ignoring a null widget.
 */
#include "core/ui/RedrawLock.h"

#include <QWidget>

namespace brivna {

void LockRedraw(QWidget* control)
{
    if (control)
        control->setUpdatesEnabled(false);
}

void UnlockRedraw(QWidget* control)
{
    if (!control)
        return;
    control->setUpdatesEnabled(true);
    control->repaint();
}

}  // namespace brivna
