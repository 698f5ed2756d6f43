#pragma once
// The program's help: HTML topics in the HELP folder of the program folder,
// one per window (HELP/<form name>.html) and the contents (HELP/index.html),
// shown in the program's help window (HelpWindow.h). F1 anywhere opens the
// topic of the window it was pressed in; the help menu entry opens the contents.

#include "core/platform/HelpFile.h"

#include <QString>

class QWidget;

namespace brivna {

// Opens a window's help topic (the contents for an empty name or a window
// without a topic of its own); without any help installed the user is told so.
void OpenHelp(const QString& formName = QString());

// Opens the topic of the window that holds a widget: the first window, from
// the widget's own outwards, that has a topic; else the contents.
void OpenHelpFor(const QWidget* widget);

// Makes F1 open the help in every window of the program, also when a help
// button sends the key (SendHelpKey). Call once, after the application exists.
void InstallHelpKey();

}  // namespace brivna
