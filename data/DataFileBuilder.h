#pragma once

#include <QString>

namespace brivna {

// Builds a new data file at target from the schema and the shipped rows in
// sourceDir: schema.sql, the interface texts texts/*.tsv (one file a window or
// module), imieniny.tsv and kreatorkategorie.tsv.
// The access verifier is made for the given data-file password. Refuses to
// replace an existing file; a failed build leaves no file behind. A data
// folder named "dane" is made private to the user. Returns an error text,
// empty on success.
QString BuildDataFile(const QString& sourceDir, const QString& target, const QString& password);

}  // namespace brivna
