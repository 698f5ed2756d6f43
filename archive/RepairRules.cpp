// The repair's check of its result by the verdict of a sound data file
// (SoundDataFile.h) that Archive, Compact and Restore ask: a file it
// refuses is never handed over as repaired.

#include "archive/RepairReport.h"
#include "archive/RepairSteps.h"

#include <sqlite3.h>

namespace brivna {

DataFileVerdict VerdictBesideTheEngine(const QString& path, const std::optional<FileHeader>& header,
                                       const std::function<void()>& tick)
{
    QString error;
    std::unique_ptr<Database> result = Database::openExisting(path, &error);
    if (!result) {
        DataFileVerdict verdict;
        verdict.flaw = DataFileFlaw::NotADatabase;
        verdict.details = {error};
        return verdict;
    }
    ReportEngineProgress(*result, tick);
    return CheckBesideTheEngine(*result, path, header, DataFilePassword());
}

bool CheckProgramsRules(RepairRun& run)
{
    // The engine has checked the result: its indexes are made anew from
    // its tables.
    if (const DataFileVerdict verdict =
            VerdictBesideTheEngine(run.repaired->path(), run.headerOf(run.repaired->path()), run.progress.tick);
        !verdict.sound()) {
        run.outcome.notTaken = WhyRefused(verdict, run.texts);
        run.outcome.error = {SQLITE_CORRUPT, run.outcome.notTaken};
        return false;
    }
    return true;
}

}  // namespace brivna
