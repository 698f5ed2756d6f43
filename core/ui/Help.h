#pragma once
// The program's help: F1 anywhere in the program, and the help buttons and
// menu entries, open the help file installed in the program's HELP folder.

namespace brivna {

// Opens the first installed help file (HELP/index.html, help.html, help.pdf,
// help.chm under the program folder); without one the user is told so.
void OpenHelp();

// Makes F1 open the help in every window of the program, also when a help
// button sends the key (SendHelpKey). Call once, after the application exists.
void InstallHelpKey();

}  // namespace brivna
