#pragma once
// The settings row of the data file, copied into SetupCopy.

namespace brivna {

// Copies the settings row into SetupCopy. When the table holds no row, adds
// one with the default colours and the reminder's auto-start switched on,
// after a check of every page (Database::checkPagesOnce); when it cannot be read
// or the file is damaged, takes the default colours and adds nothing. The
// help desk's password comes from wherever it is kept (OnlinePassword.h); one
// still in the row moves into the secret store only after the same check.
void LoadSetup();

}  // namespace brivna
