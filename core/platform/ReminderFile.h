#pragma once
// The reminder export file dane/cont.rmd, which the separate reminder program
// reads: today's name days, the user's first name and every planned item due
// today or earlier, in the Windows-1250 code page.

#include <QString>

namespace brivna {

// <program folder>/dane/cont.rmd
QString ReminderFilePath();

// Rewrites dane/cont.rmd whole. The content is built first and then replaces
// the old file in one step, so a failure keeps the old file; false (with the
// reason in `error`) when the file was not replaced, or a list of due items
// could not be read. Reconnects to the data file itself; when it cannot be
// opened, the file holds two empty lines.
bool WriteReminderFile(QString* error = nullptr);

}  // namespace brivna
