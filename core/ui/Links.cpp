/*
 * Gives a label the look of a link and tells whether an event is a click on it. Opening the
 * address and filtering the label's events are left to the caller.
 */
#include "core/ui/Links.h"

#include <QLabel>
#include <QMouseEvent>

namespace brivna {

namespace {

const QColor LinkColour(0, 0, 255);
const QColor LinkUnderPointerColour(255, 0, 0);

}  // namespace

void StyleAsLink(QLabel* link)
{
    link->setWordWrap(false);
    link->setCursor(Qt::PointingHandCursor);
    // Without tracking, moves reach the label only while a button is held.
    link->setMouseTracking(true);
    QFont underlined = link->font();
    underlined.setUnderline(true);
    link->setFont(underlined);
    ShowLinkUnderPointer(link, false);
}

void ShowLinkUnderPointer(QLabel* link, bool underPointer)
{
    QPalette palette = link->palette();
    palette.setColor(QPalette::WindowText, underPointer ? LinkUnderPointerColour : LinkColour);
    link->setPalette(palette);
}

bool IsLinkClick(const QLabel* link, const QEvent* event)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* release = static_cast<const QMouseEvent*>(event);
    // The position is relative to the label, so a press dragged off and let go outside does not
    // count.
    return release->button() == Qt::LeftButton && link->rect().contains(release->position().toPoint());
}

}  // namespace brivna
