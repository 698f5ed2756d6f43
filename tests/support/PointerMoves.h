#pragma once
// The pointer moving over a widget, and the text colour it shows: for the
// links that turn red under the pointer.

#include <QApplication>
#include <QColor>
#include <QMouseEvent>
#include <QPalette>
#include <QWidget>

namespace brivna::test {

inline QColor TextColour(const QWidget* w) { return w->palette().color(QPalette::Active, QPalette::WindowText); }

inline void MovePointerOver(QWidget* w)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

}  // namespace brivna::test
