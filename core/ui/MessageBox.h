#pragma once
// The program's own message box.

#include <QString>

namespace brivna {

// Button sets: 1 OK, 2 Yes/No. Icons: 0 information, 1 question, 2 refusal or error.
// Returns 1 OK, 2 Yes, 3 No. Goes through the test responder when one is installed.
int MyMsgBox(const QString& text, int buttons, const QString& title, int icon);

// A message that a change could not be written into the data file, as
// given; once the program has found the data file damaged (it then writes
// nothing more into it), followed by why and how Devededu repairs the file,
// as the first message of the damage says, unless that message came in the
// same step, just before this one.
QString NotWrittenText(const QString& text);

// Tells the user that a row could not be deleted and the data file is unchanged.
void SayNotDeleted();

// Tells the user that the data file is damaged, that the program writes
// nothing more into it and that Devededu repairs it: where that program is,
// what its window and button are called. The program's connection calls it
// the first time it meets damage (SetDataFileDamagedHandler).
void SayDataFileDamaged();
QString DataFileDamagedText();

}  // namespace brivna
