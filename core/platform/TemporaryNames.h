#pragma once
// The names under which the programs write a file beside its place before
// renaming it in (".fendro.fns.Ab12Cd.partial"), and what a run killed in
// the middle can leave under them.

#include <QString>

namespace brivna {

// A template for QTemporaryFile beside the file `fileName`: the six Xs
// become letters and digits.
QString TemporaryNameTemplate(const QString& fileName);
// The name of the file a temporary name, or a side file the database engine
// made beside one, stood for; empty for any other name.
QString FileOfTemporaryName(const QString& name);

// A database file replaced by a rename while a journal of the old file stood
// beside it keeps a second name under a temporary one until that journal is
// gone: the journal is then the old file's, and the engine would roll it
// back into the new one. Removes such a journal and the second name; true
// when there was one. A journal without that sign is the file's own and stays.
bool RemoveStaleJournal(const QString& databaseFile);

}  // namespace brivna
