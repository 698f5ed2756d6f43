#pragma once
// The names under which the programs write a file beside its place before
// renaming it in (".fendro.fns.Ab12Cd.partial") or keep a copy aside
// ("fendro-damaged-2024-05-01-153012.fns"), and what a run killed in the
// middle can leave under them.
//
// A data file may be a symbolic link: the engine keeps its journal beside
// the file the link points to, so whatever removes, renames or compares the
// file or its journal works there (FinalPath), and the link stays a link.

#include <QString>

namespace brivna {

// The file a path names once its symbolic links are followed (the path
// itself, made absolute, when it is no link).
QString FinalPath(const QString& path);

// A template for QTemporaryFile beside the file `fileName`: the six Xs
// become letters and digits.
QString TemporaryNameTemplate(const QString& fileName);
// The name of the file a temporary name, or a side file the database engine
// made beside one, stood for; empty for any other name.
QString FileOfTemporaryName(const QString& name);

// A database file is replaced by a rename, and a journal that a crashed
// write left beside the old file belongs to that file alone: the engine
// would roll it back into whatever file stands in its place. For the moment
// of the rename that journal is set aside under a name made of the new
// file's temporary name (".fendro.fns.Ab12Cd.partial-replaced-journal"), so
// that neither file is ever beside the other's journal. Renames alone make
// it safe, on any file system.
QString SetAsideJournalName(const QString& temporaryFile);
// Settles a journal set aside by a replacement that was killed in the
// middle: while the new file still waits under its temporary name, the
// rename never came, and the journal goes back beside the file it belongs
// to; once that name is gone, the new file stands in place, and the journal
// of the file it replaced goes. Where `databaseFile` is a link, beside the
// file it points to. Runs before any temporary file beside it is removed.
void SettleSetAsideJournal(const QString& databaseFile);

// Removes what runs that were killed left in `folder` of their temporary
// files (TemporaryNameTemplate) with the side files the engine made beside
// them; with `fileName`, only those that stood for that file. A journal a
// replacement set aside is settled first (SettleSetAsideJournal). Nothing
// else is touched. Only while no other run works in that folder.
void RemoveTemporaryLeftovers(const QString& folder, const QString& fileName = QString());
// What killed runs of either program left beside the data file, removed
// once this run holds the data folder's lock: the temporary files in its
// folder (the data folder), and beside the file its path names where that
// lies elsewhere (a link); and copies a killed run was keeping of a file it
// did not replace (RemoveUnfinishedKeptCopies).
void RemoveLeftoversOfKilledRuns(const QString& dataFile);

// A file beside `path` named after it with a note and the time, for a copy
// kept aside: "fendro-before-restore-2024-05-01-153012.fns".
QString DatedNameBeside(const QString& path, const QString& note);

// A database file kept aside before a new one takes its place is given its
// dated name (DatedNameBeside, beside `databaseFile` itself, a link or not)
// as a second name of the same file, so that the keeping costs neither time
// nor room. Until the replacement that name is a second name of the live
// file: a run killed in between leaves it so, and each later write to the
// data file would change the "kept" copy. Removes such names, with the
// journal copied beside each (the data file keeps its own); true when there
// was one. A kept copy that the replacement has separated stays.
bool RemoveUnfinishedKeptCopies(const QString& databaseFile);

}  // namespace brivna
