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
