// The repair's check of its result by the program's rules: what Brivna's
// start and the restore ask of a file, beyond pages the engine reads. A
// file that breaks them is never handed over as repaired.

#include "archive/RepairSteps.h"

#include <sqlite3.h>

namespace brivna {

DataFileVerdict ProgramsNeeds(const QString& path)
{
    QString error;
    std::unique_ptr<Database> result = Database::openExisting(path, &error);
    return result ? CheckProgramsNeeds(*result, DataFilePassword())
                  : DataFileVerdict{DataFileFlaw::NotADatabase, {error}, {}, {}, {}};
}

bool CheckProgramsRules(RepairRun& run)
{
    if (const DataFileVerdict verdict = ProgramsNeeds(run.repaired->path()); !verdict.sound()) {
        run.outcome.notTaken = WhyRefused(verdict, run.texts);
        run.outcome.error = {SQLITE_CORRUPT, run.outcome.notTaken};
        return false;
    }
    return true;
}

}  // namespace brivna
