#pragma once
// The account a repair gives of itself, checked at its end against the
// finished file rather than counted along the way. Every witness the damaged
// file offers of its rows is asked: the rowids every index of a table names
// as far as it can be read, the cells the reading of its pages found, the id
// counters, the kept totals of the entries and the program's own schema.
// Each row a witness names is saved, rebuilt, decided deleted or named lost;
// a row made in place of a lost one (a placeholder) is not saved.

#include "archive/Placeholders.h"
#include "archive/RowRecovery.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace brivna {

// What the repair did, as it tells: what reading each table found (nothing
// for a file whose indexes alone were made anew), the placeholders it made,
// the program's tables it made empty, their pages not found, and the tables
// the engine's check found damage in.
struct RepairRecord {
    std::vector<TableRecovery> recovered;
    std::vector<Placeholder> placeholders;
    QStringList tablesNotFound;
    QStringList damagedTables;
    // Indexes whose pages hold entries of another layout: no witness.
    QStringList misshapenIndexes;
    // How many done entries the damaged file's kept totals count, and
    // whether that count is proven (see KeptTotalsWitness).
    std::optional<qint64> entriesKept;
    bool entriesProven = false;
    // The file may hold part of a change its journal no longer bounds: an
    // index, a table or the kept totals read whole tell the rows as that
    // change left them, not as they were before it.
    bool changeUnbounded = false;
};

// Each table of the repaired file at `resultFile` (but the engine's own and
// the kept totals) as the witnesses of the damaged file at `damagedFile` (the
// copy the repair read) account for it: the rows saved, those rebuilt or kept
// undecided, the rowids of those lost that a witness names, the placeholders,
// and how many rows could not be saved, exactly where a witness holds every
// row (an index read whole, or the table itself where no damage was found in
// it, and its counter whole; the entries also where the kept totals prove
// how many there were; none where the file may hold part of a change its
// journal does not bound), otherwise at least and at most, with the ids its
// counter had given that no row holds. Only reads the files; neither may be in the middle of a write.
std::vector<TableRecovery> Reconcile(const QString& damagedFile, const QString& resultFile, const RepairRecord& record);

// Whether every row a witness names was saved: none lost, none perhaps
// lost, no placeholder made, no table of the program's left empty, and no
// record found in damaged bytes that may have been a row.
bool EveryRowSaved(const std::vector<TableRecovery>& tables);

}  // namespace brivna
