#pragma once
// Web addresses and mail links held in the program's texts, opened with the
// desktop's own handler. Only what a link claims to be is opened: a web
// address (http or https with a host) or a mail link (mailto with an
// address); a file, a program or any other scheme is refused.

#include <QString>

class QEvent;
class QLabel;

namespace brivna {

// True when the text was an address of its kind and went to the desktop.
bool OpenWebLink(const QString& text);
bool OpenMailLink(const QString& text);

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
