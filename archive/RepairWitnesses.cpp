// The repair's account of itself: what the finished file holds, checked
// against every witness of the file it was made from (see Reconciliation.h
// and ContentWitnesses.h).

#include "archive/Reconciliation.h"
#include "archive/RepairSteps.h"
#include "core/data/ShippedRows.h"

#include <algorithm>

namespace brivna {

void AskWitnesses(RepairRun& run)
{
    RepairOutcome& outcome = run.outcome;
    const QString& result = run.repaired->path();
    QStringList damagedTables;
    for (const DamageFinding& finding : outcome.findings)
        damagedTables << finding.table;
    // A table with a page a damaged journal could not put back may hold
    // part of the unfinished change there: it proves no count of its rows.
    for (const DoubtfulRows& rows : outcome.journalRows) {
        if (!damagedTables.contains(rows.table))
            damagedTables << rows.table;
    }
    const KeptTotalsWitness totals = AskKeptTotals(run.source, result, damagedTables);
    outcome.recovered =
        Reconcile(run.source, result,
                  {std::move(outcome.recovered), outcome.placeholders, outcome.tablesNotFound, damagedTables,
                   run.misshapenIndexes, totals.entriesKept, totals.entriesProven, outcome.journalUnbounded});
    // Each row kept is asked what the damaged file still holds of its content.
    outcome.contradicted =
        AskContentWitnesses(run.source, result, outcome.recovered, damagedTables, outcome.tablesNotFound, totals);
    // A reference the repair mended is named with the value it was read with:
    // that the damaged file holds no row under the new one tells nothing more.
    std::erase_if(outcome.contradicted, [&](const Contradiction& row) {
        const auto mended = [&](const ReferenceMended& m) { return m.table == row.table && m.rowid == row.rowid; };
        return row.witness == Contradiction::Witness::Reference
               && (std::any_of(outcome.rules.referencesGivenBack.begin(), outcome.rules.referencesGivenBack.end(),
                               mended)
                   || std::any_of(outcome.rules.referencesNumbered.begin(), outcome.rules.referencesNumbered.end(),
                                  mended));
    });
    for (const KeptGroupDifference& difference : totals.differences) {
        // The accounts' totals are told by totalsDiffer.
        if (NamedBy(difference.totals) != Named::Account)
            outcome.groupsDiffer.push_back(difference);
    }
    // The summary counts the household's rows: the shipped ones are the
    // program's own, put back as it ships them.
    std::erase_if(outcome.recovered, [](const TableRecovery& table) { return ShippedTables().contains(table.table); });
}

}  // namespace brivna
