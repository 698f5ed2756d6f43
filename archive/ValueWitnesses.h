#pragma once
// Values a row was read with that the program can use and that every witness
// of the damaged file holding them contradicts: a bit flipped on the row's
// page, or an old copy of the page, turns a value into another valid one
// (a date's year, an account, a category code, an amount past its cents)
// while every index carrying it, and the kept totals it counts in, still
// hold the original. One rule for every column an index carries.

#include "archive/AmountQueries.h"
#include "archive/ProgramRules.h"
#include "archive/RowRecovery.h"
#include "core/data/Database.h"

#include <optional>
#include <vector>

namespace brivna {

// Gives each column of the `doubtful` rows of `rebuilt` the value every
// index of the damaged file that carries the column holds for the row,
// where they all name the row, agree on one value the program can use (an
// amount it counts, a date, a reference to a row the damaged file holds as
// read and as given back, a value of the type read) and the row holds another; and where two witnesses at
// least hold it: two such indexes, or one and the kept totals, which then
// differ from the row as read and agree with the row as given back (a
// description, which one index alone carries, is kept as read: one witness
// against the row tells not which of the two was damaged). The kept totals
// of every account, month, category and counterparty a row counts in, as
// read or as given back, agree with the damaged file's afterwards, or its
// values stay as read. Amounts are named in `amounts`, the other values in
// `values`, each with the value read; a row left differing from its indexes
// in nothing stays off `doubtful`. In one transaction. Whether any was
// given; nothing when one could not be written.
std::optional<bool> KeepValuesEveryWitnessHolds(Database& damaged, Database& rebuilt,
                                                std::vector<DoubtfulRows>* doubtful, std::vector<AmountMended>* amounts,
                                                std::vector<ValueMended>* values);

}  // namespace brivna
