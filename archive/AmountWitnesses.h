#pragma once
// Amounts the program cannot use (see AmountQueries.h), which a rebuilt
// file took in as 0, given back from what the damaged file still holds of
// them: the indexes that carry the amounts of the entries and transfers,
// else the kept totals of an account and month its row counts in, short by
// exactly that amount. Where nothing holds it, the row is kept with every
// other value it was read with and the amount 0, and named with the value
// read: a row is never given up for one value, and no amount is guessed.

#include "archive/AmountQueries.h"
#include "archive/RowRecovery.h"
#include "core/data/Database.h"

#include <optional>
#include <vector>

namespace brivna {

// The amounts the rows of `recovered` went into the rebuilt file with as 0,
// once each and of the rows it still holds with that 0, each given back
// where the damaged file's indexes that carry it agree on one the program
// can use. In one transaction. Nothing when they could not be read or
// written.
std::optional<std::vector<AmountMended>> GiveBackAmountsFromIndexes(Database& damaged, Database& rebuilt,
                                                                    const std::vector<TableRecovery>& recovered);

// Gives each amount of `mended` that no witness gave back yet the one the
// kept totals of the damaged file hold for it, where a group of them (an
// account, an entry's category or counterparty, in a month) counts as many
// rows as the rebuilt file and it is the one such amount in the group: the
// group is then short by exactly it. Every group that so tells must tell
// alike. `differences` compares the kept totals of the accounts with those
// of the rebuilt file; a transfer's amount is given only where no transfer
// was lost (as `recovered` tells), which would count in its place. Whether
// any was given back; nothing when one could not be written.
std::optional<bool> GiveBackAmountsFromKeptTotals(Database& damaged, Database& rebuilt,
                                                  const std::vector<TotalsDifference>& differences,
                                                  const std::vector<TableRecovery>& recovered,
                                                  std::vector<AmountMended>* mended);

}  // namespace brivna
