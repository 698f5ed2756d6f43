// The repair's second step: the program reads the file's pages itself
// (RowRecovery, PageSalvage) while the engine checks the file on a thread.

#include "archive/EngineQueries.h"
#include "archive/RepairSteps.h"
#include "archive/SideBySide.h"

#include <sqlite3.h>

namespace brivna {

// The reader of the pages works with a connection of its own, so the repair
// goes on with `run.db` meanwhile.
bool SurveyPages(RepairRun& run)
{
    run.rows.emplace(*run.db, run.source, run.sourceHeader(), run.outcome.journalUnbounded);
    QString error;
    run.checking = Database::openExisting(run.source, &error);
    if (!run.checking) {
        run.outcome.error = {SQLITE_CANTOPEN, error};
        return false;
    }
    run.progress.at(run.texts.stepChecking);
    run.checked =
        std::async(std::launch::async, [&checking = *run.checking] { return CheckDatabase(checking, false); });
    // Of a file cut short, the engine's check names only some of the tables
    // that lost pages: each whose tree (or an index's) leads past the end,
    // whose root (or an index's) lay there, or whose root was not found
    // among the pages left, is named.
    if (run.cutShort) {
        run.outcome.pagesLost = run.rows->tablesLeadingPastTheEnd();
        for (const QString& table : run.rootsPastTheEnd + run.outcome.tablesNotFound) {
            if (!run.outcome.pagesLost.contains(table))
                run.outcome.pagesLost << table;
        }
    }
    return true;
}

void AwaitEngineCheck(RepairRun& run)
{
    run.damage = AwaitTicking(run.checked, run.progress.tick);
    run.checking.reset();
    // The engine's findings with the table each concerns.
    const std::vector<DamageFinding> found = run.rows->attributeDamage(run.damage);
    run.outcome.findings.insert(run.outcome.findings.end(), found.begin(), found.end());
    // The engine's check finds every page of an index that holds another
    // layout's entries.
    if (!run.damage.isEmpty())
        run.misshapenIndexes = run.rows->misshapenIndexes();
}

}  // namespace brivna
