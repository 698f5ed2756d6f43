#pragma once
// Routes the platform's window activation to a window's own activation and
// deactivation handlers (Form_Activate, Form_Deactivate), the way the windows
// expect it: only when activation moves between the program's own windows
// (never when the user switches to another program), and for a move from one
// watched window to another, the old window's deactivation before the new
// window's activation. A window that closes gets no deactivation.
//
// Offscreen, activation events are unreliable: tests call the handlers.

#include <functional>

class QWidget;

namespace brivna {

// Watches a top-level window for the life of the window.
void WatchActivation(QWidget* window, std::function<void()> onActivate, std::function<void()> onDeactivate);

}  // namespace brivna
