#pragma once
// The reminder export file dane/cont.rmd, which the separate reminder program
// reads: today's name days, the user's first name and every planned item due
// today or earlier, in the Windows-1250 code page.

namespace brivna {

// Rewrites dane/cont.rmd whole. The content is built first and then replaces
// the old file in one step, so a failure keeps the old file. Reconnects to
// the data file itself; when it cannot be read, the file holds two empty lines.
void WriteReminderFile();

}  // namespace brivna
