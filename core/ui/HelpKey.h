#pragma once
// The help buttons of the windows press F1 for the user: the key goes to the
// widget with the focus, exactly as if it had been typed, so whatever opens
// the context help on F1 answers it.

class QWidget;

namespace brivna {

// Sends F1 to the focus widget, or to the window when nothing has the focus.
void SendHelpKey(QWidget* window);

}  // namespace brivna
