#pragma once
// The schema a repaired file declares: the program's own, whatever the
// damaged file's schema table says. The damaged file's schema is read only
// to learn on which page each object's tree begins, and, for a table whose
// statement the engine takes and that differs from the program's by its
// columns alone (one dropped or added by ALTER TABLE), how its records were
// written: such a statement is kept, so that each record reads whole, and
// the rebuilt file takes each value into the column of its name.
//
// The program knows the schema of its own data file (the shipped one, and
// what the start's upgrade makes of it). A schema table any of whose rows
// cannot be read, whose statements are not all ones the program writes (a
// byte changed in one, whether or not the engine still takes it) or that
// the start's upgrade makes anew (UpgradeRenews: an earlier build's), or that
// lacks an object of the program's (other than what the start makes anew)
// is mended: each row that can still be read (by the engine, or cell by
// cell from its pages where the engine cannot read the table) keeps its page
// number, under the program's statement of the object of that name, or of
// which it is a copy with a few bytes changed; rows of objects that are not
// the program's are left out. A table of the program's whose row is lost,
// whose page number is no page or is another row's too, or whose page holds
// rows of another of the program's tables' layout and not of its own (two
// tables' page numbers exchanged; both tables' roots are then sought), is declared by
// the program's statement over its root, found among the pages no tree
// reaches by the layout of the rows under it and by the id counters; where
// that root cannot be told, over an empty page: the engine then reads it as
// a table whose root is damaged, and its rows are found on its leaves by
// their layout and its indexes. An index whose row is lost, or whose
// statement is not one the program writes, is left out, and made anew from
// the program's definition when the file is rebuilt; so are lost triggers.
// Two tables of one layout (the entries and the planned entries, the
// transfers and the planned transfers) whose page numbers are exchanged are
// told apart by their indexes, whose page numbers are their own: each
// index's first entries name rows of its own table's tree with the values
// they hold. Where the indexes tell neither way, the id counters may: a tree
// holding an id above a table's counter is not that table's; and where those
// neither, the kept totals, which count the done entries by account and
// month and never the planned ones.

#include "archive/FileHeader.h"
#include "archive/FileSteps.h"
#include "archive/SchemaQueries.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace brivna {

// The functions that read the file's pages themselves are given its header
// as ReadFileHeader read it of the file as it stands (nothing where it
// could not be read).

// Whether the schema table of the file at `file` needs mending, as told above.
bool SchemaNeedsMending(const QString& file, const std::optional<FileHeader>& header);

// The objects of the user's own among the rows of a schema table: tables,
// views, triggers and indexes that are none of the program's, nor a garbled
// copy of one. A file that holds nothing else amiss needs no mending for
// them; a rebuilt file holds the program's objects alone.
std::vector<SchemaRow> UsersObjects(const std::vector<SchemaRow>& rows);

// Whether any row of the schema table of the file at `file` can be read, by
// the engine or from the pages under page 1.
bool SchemaRowsReadable(const QString& file, const std::optional<FileHeader>& header);

// Rewrites the schema table of the copy at `copy` (a file of the program's
// own, page 1 sound) as told above; `notFound` receives the program's tables
// whose root could not be told, declared over an empty page, and
// `pastTheEnd` the tables of those objects among them (a table or an index)
// whose root a file the program makes has past the copy's last page: lost
// with the end of a file cut short. False, with the reason, when the copy
// cannot be read or written. `header` is the copy's before it is written.
bool MendSchema(const QString& copy, const std::optional<FileHeader>& header, FileStepError* error,
                QStringList* notFound, QStringList* pastTheEnd);

}  // namespace brivna
