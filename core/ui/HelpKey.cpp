/*
 * Queues an F1 press and release, delivered once control is back in the event loop; Qt's queue
 * owns and deletes both events.
 */
#include "core/ui/HelpKey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace brivna {

void SendHelpKey(QWidget* window)
{
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = window;
    if (!target)
        return;
    QApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier));
    QApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier));
}

}  // namespace brivna
