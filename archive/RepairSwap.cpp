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
    FileStepError fileError;
    if (!KeepDatabaseFileAs(run.dataFile, keptAs, &fileError) || !SyncFile(repaired.path(), &fileError)
        || !ReplaceDatabaseFile(repaired.path(), run.dataFile, &fileError)) {
        // Until the repaired file has taken its place, the data file is the
        // damaged one itself and the copy goes.
        if (QFileInfo::exists(repaired.path())) {
            QFile::remove(keptAs);
            QFile::remove(JournalOf(keptAs));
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
