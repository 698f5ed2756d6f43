#include "archive/Repair.h"

#include "archive/RepairSteps.h"

#include <QFileInfo>

#include <sqlite3.h>

#include <utility>

namespace brivna {

RepairRun::RepairRun(const QString& dataFile, const DevededuTexts& texts, const WorkProgress& progress) :
    dataFile(dataFile), texts(texts), progress(progress), work(dataFile)
{}

void RepairRun::roomFor(const QString& copied, int copies) { outcome.roomNeeded += copies * QFileInfo(copied).size(); }

void RepairRun::useSource(const QString& path, std::optional<FileHeader> header)
{
    source = path;
    sourceHeaderRead_ = header.has_value();
    sourceHeader_ = std::move(header);
}

const std::optional<FileHeader>& RepairRun::sourceHeader()
{
    if (!sourceHeaderRead_) {
        sourceHeader_ = ReadFileHeader(source, progress.tick);
        sourceHeaderRead_ = true;
    }
    return sourceHeader_;
}

std::optional<FileHeader> RepairRun::headerOf(const QString& path)
{
    return path == source ? sourceHeader() : ReadFileHeader(path, progress.tick);
}

bool RepairRun::failed(const FileStepError& why, int otherwise)
{
    outcome.error = FileStepFailure(why, otherwise);
    return false;
}

bool RepairRun::copyFailed(const TemporaryFileBeside& copy, const FileStepError& fileError)
{
    return failed(copy.isValid() ? fileError : copy.error(), SQLITE_CANTOPEN);
}

EngineError LastFailure(Database& db)
{
    int systemError = sqlite3_system_errno(db.handle());
    if (systemError == 0)
        sqlite3_file_control(db.handle(), "main", SQLITE_FCNTL_LAST_ERRNO, &systemError);
    return {sqlite3_extended_errcode(db.handle()), db.lastError(), systemError};
}

EngineError FileStepFailure(const FileStepError& why, int otherwise)
{
    return {why.kind == FileStepError::Kind::NoRoom ? SQLITE_FULL : otherwise, why.detail};
}

RepairOutcome RepairDataFile(const QString& dataFile, const DevededuTexts& texts, const WorkProgress& progress,
                             const RepairLogWriter& writeLog)
{
    RepairRun run(dataFile, texts, progress);
    run.writeLog = writeLog;
    if (!ReadHeader(run) || !SurveyPages(run))
        return std::move(run.outcome);
    // A file whose pages show a table's own tree damaged is rebuilt while
    // the engine checks it (on a large file the check takes as long as a
    // third of the rebuilding): the engine finds such damage as well, and
    // only a file it finds sound is then not rebuilt after all.
    if (run.rows->tableTreeDamaged())
        RebuildFromPages(run);
    AwaitEngineCheck(run);
    if (ReadTables(run) && CheckProgramsRules(run)) {
        // The rows on pages a damaged journal names but does not prove may
        // hold part of its unfinished change: each is named.
        if (!run.journalPagesUnproven.empty())
            run.outcome.journalRows = run.rows->rowsOnPages(run.journalPagesUnproven);
        AskWitnesses(run);
        SwapIn(run);
    }
    return std::move(run.outcome);
}

}  // namespace brivna
