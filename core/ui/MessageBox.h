#pragma once
// The program's own message box.

#include <QString>

namespace brivna {

// Button sets: 1 OK, 2 Yes/No. Icons: 0 information, 1 question, 2 refusal or error.
// Returns 1 OK, 2 Yes, 3 No. Goes through the test responder when one is installed.
int MyMsgBox(const QString& text, int buttons, const QString& title, int icon);

// Tells the user that a row could not be deleted and the data file is unchanged.
void SayNotDeleted();

// Tells the user that the data file is damaged, that the program writes
// nothing more into it and that Devededu repairs it: where that program is,
// what its window and button are called. The program's connection calls it
// the first time it meets damage (SetDataFileDamagedHandler).
void SayDataFileDamaged();
QString DataFileDamagedText();

}  // namespace brivna
