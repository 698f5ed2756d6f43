#pragma once
// Dates that are no date (see ReadRowidsWithNoDate), which a rebuilt file
// took in as they read, given back from what the damaged file still holds
// of them: the indexes of the entries and transfers, each of which carries
// the date. Where nothing holds it, the row is kept with every other value
// it was read with and the earliest date the program takes, and named with
// the date read: a row is never given up for one value, and no date is
// guessed.

#include "archive/ProgramRules.h"
#include "core/data/Database.h"

#include <optional>
#include <vector>

namespace brivna {

// The date a row is given where nothing holds its own: the earliest the
// program's date boxes take, so that the row stands first in its lists.
inline const QString EarliestDate = QStringLiteral("1900-01-01");

// Gives each row of the rebuilt file whose date is no date the one every
// index of the damaged file that carries the date holds for it, where they
// agree on a date; else EarliestDate. Before the kept totals are counted:
// they count a row under its date's month. In one transaction. Nothing when
// they could not be read or written.
std::optional<std::vector<DateMended>> GiveBackDates(Database& damaged, Database& rebuilt);

}  // namespace brivna
