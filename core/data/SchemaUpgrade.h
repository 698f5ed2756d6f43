#pragma once
// Brings the schema-version row of the data file up to date (the seven date
// patterns and the print-zeros flag) and loads the date patterns into the
// shared variables.

namespace brivna {

// The whole upgrade runs in one transaction; a file already up to date is only read.
// Returns false when the data file could not be opened or the upgrade failed
// (the file is then left as it was and the patterns stay empty).
bool UpgradeSchemaAndLoadFormats();

}  // namespace brivna
