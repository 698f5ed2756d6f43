#pragma once
// Web addresses and mail links opened with the desktop's own handler. Only
// what a link claims to be is opened: a web address (http or https with a
// host) or a mail link (mailto with an address); a file, a program or any
// other scheme is refused.

#include <QString>

namespace brivna {

// True when the text was an address of its kind and went to the desktop.
bool OpenWebLink(const QString& text);
bool OpenMailLink(const QString& text);

}  // namespace brivna
