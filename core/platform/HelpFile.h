#pragma once
// Where the help topics lie: HTML files in the HELP folder of the program
// folder, one per window (HELP/<form name>.html) and the contents
// (HELP/index.html). Brivna and its two companion programs read the same folder.

#include <QString>

namespace brivna {

// The file of a window's help topic, else of the contents; empty when neither
// is installed. An empty form name asks for the contents.
QString HelpFile(const QString& formName = QString());

// True when the window has a topic of its own.
bool HasHelpTopic(const QString& formName);

}  // namespace brivna
