// The repair's last step: the damaged data file is kept beside it, as it
// lies on disk, and the result takes its place.

#include "archive/RepairSteps.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace brivna {

bool SwapIn(RepairRun& run)
{
    run.progress.at(run.texts.stepKeeping);
    TemporaryFileBeside& repaired = *run.repaired;
    const QString keptAs = DatedNameBeside(run.dataFile, QStringLiteral("damaged"));
    // The log of the change is in place before the change: it is written
    // of the outcome as the swap leaves it.
    QString log;
    if (run.writeLog) {
        RepairOutcome swapped = run.outcome;
        swapped.keptAs = keptAs;
        swapped.done = true;
        log = run.writeLog(swapped, repaired.path());
        FileStepDone("repair log written");
    }
    FileStepError fileError;
    if (!KeepDatabaseFileAs(run.dataFile, keptAs, &fileError) || !SyncFile(repaired.path(), &fileError)
        || !ReplaceDatabaseFile(repaired.path(), run.dataFile, &fileError)) {
        // Until the repaired file has taken its place, the data file is the
        // damaged one itself and the copy goes, with the log of a change
        // that did not come about.
        if (QFileInfo::exists(repaired.path())) {
            QFile::remove(keptAs);
            QFile::remove(JournalOf(keptAs));
            if (!log.isEmpty())
                QFile::remove(log);
        } else {
            repaired.keep();
            run.outcome.keptAs = keptAs;
        }
        return run.failed(fileError, SQLITE_IOERR);
    }
    repaired.keep();
    run.outcome.keptAs = keptAs;
    run.outcome.done = true;
    return true;
}

}  // namespace brivna
