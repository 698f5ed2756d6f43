#pragma once
// Calls a window's activation and deactivation handlers: on activation among
// the program's own windows (a modal child opening or closing over it), and on
// first show, since the platform may not report that one. Switching to
// another program calls neither.

#include <functional>

class QWidget;

namespace brivna {

void WatchActivation(QWidget* window, std::function<void()> activate, std::function<void()> deactivate);

}  // namespace brivna
