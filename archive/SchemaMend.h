#pragma once
// The schema a repair reads a damaged file by, where the engine cannot take
// the file's own: a leaf of the schema table lost, or a statement in it
// garbled (the engine refuses the whole file for one statement it cannot
// parse, or for an index whose table is gone).
//
// The program knows the schema of its own data file. Each row of the file's
// schema table that can still be read keeps its page number; its statement
// stands where the engine takes it and it is no garbled copy of the
// program's own (an older declaration of an object of the program's, or an
// object the user made), and otherwise the program's statement of the
// object of that name, or of which it is a copy with a few bytes changed,
// stands in. A table of the program's whose row is lost, or whose page
// number is no page or is another row's too, is declared by the program's
// statement over its root, found among the pages no tree reaches by the
// layout of the rows under it and by the id counters; where that root cannot
// be told, over an empty page: the engine then reads it as a table whose
// root is damaged, and its rows are found on its leaves by their layout and
// its indexes. An index whose row is lost is left out, and made anew from
// the program's definition when the file is rebuilt; so are lost triggers.

#include "archive/FileSteps.h"

#include <QString>
#include <QStringList>

namespace brivna {

// Rewrites the schema table of the copy at `copy` (a file of the program's
// own, page 1 sound) as told above; `notFound` receives the program's tables
// whose root could not be told, declared over an empty page. False, with the
// reason, when the copy cannot be read or written.
bool MendSchema(const QString& copy, FileStepError* error, QStringList* notFound);

}  // namespace brivna
