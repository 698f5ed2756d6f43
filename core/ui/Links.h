#pragma once
// Web addresses and mail links held in the program's texts (opened as
// core/platform/WebLinks.h says), and labels that act as links.

#include "core/platform/WebLinks.h"

class QEvent;
class QLabel;

namespace brivna {

// ---- Labels that act as links -------------------------------------------------

// Makes a label read as a link: underlined, blue, with the pointing hand, and
// told of the pointer's moves (the window's event filter sees them).
void StyleAsLink(QLabel* link);
// Blue, or red while the pointer is over the link.
void ShowLinkUnderPointer(QLabel* link, bool underPointer);
// Whether an event that reached the link is a click on it: the left button
// let go over the link.
bool IsLinkClick(const QLabel* link, const QEvent* event);

}  // namespace brivna
