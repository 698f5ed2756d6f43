#include "archive/DataFileCommands.h"

#include "archive/EngineQueries.h"
#include "archive/FileSteps.h"
#include "archive/JournalRollBack.h"
#include "archive/ProgramRules.h"
#include "archive/Repair.h"
#include "archive/RepairReport.h"
#include "archive/SoundDataFile.h"
#include "core/data/DataFileChecks.h"
#include "core/data/Database.h"
#include "core/data/Today.h"
#include "core/platform/DataFileJournal.h"
#include "core/platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QStorageInfo>

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <memory>

namespace brivna {

namespace {

using namespace std::chrono_literals;

// A reminder run of Brivna holds the lock for a moment: a command waits that long.
constexpr auto LockWait = 2s;

const QByteArray SqliteHeader("SQLite format 3\0", 16);

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

QString joinLines(const QStringList& lines) { return lines.join(u'\n'); }

// What a failed file step tells the user: a full disk and the chosen file's
// problems in the program's words, anything else in the system's.
QString describe(const FileStepError& error, const DevededuTexts& texts)
{
    switch (error.kind) {
    case FileStepError::Kind::Missing:
        return texts.fileMissing;
    case FileStepError::Kind::Unreadable:
        return texts.fileUnreadable;
    case FileStepError::Kind::NotARegularFile:
        return texts.notARegularFile;
    case FileStepError::Kind::NoRoom:
        return texts.diskFull + u'\n' + error.detail;
    case FileStepError::Kind::Other:
        break;
    }
    return error.detail;
}

// The engine's failure to write the file at `path`.
FileStepError writeFailure(const EngineError& engine, const QString& path)
{
    const int primary = engine.code & 0xff;
    // A commit after a write that found the disk full fails on its own
    // ("no transaction is active"): the system's error still tells.
    if (primary == SQLITE_FULL || IsNoRoomError(engine.systemError))
        return {FileStepError::Kind::NoRoom, native(QFileInfo(path).absolutePath())};
    return {FileStepError::Kind::Other, engine.description};
}

// Whether the engine found the file it read damaged, or no data base at all.
bool foundDamaged(const EngineError& engine)
{
    const int primary = engine.code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Writes the compact copy the engine makes of the database open as `db`
// into a temporary file beside `target`, under a name of the program's own,
// puts it on disk and renames it into place. No other file there is
// touched: any name the program chose for itself could be one the user gave
// a copy. The database has passed the check first: a compact copy reads a
// leaf whose cells do not add up as fewer rows, and a row out of its place
// under its wrong rowid, without a word. `damaged` tells a failure because
// the engine found the database damaged all the same.
bool compactInPlace(std::unique_ptr<Database> db, const QString& target, FileStepError* error, bool* damaged)
{
    TemporaryFileBeside partial(target);
    if (!partial.isValid()) {
        *error = partial.error();
        return false;
    }
    EngineError engine;
    if (!VacuumInto(*db, partial.path(), &engine)) {
        *error = writeFailure(engine, partial.path());
        *damaged = foundDamaged(engine);
        return false;
    }
    db.reset();
    if (!SyncFile(partial.path(), error) || !ReplaceDatabaseFile(partial.path(), target, error))
        return false;
    partial.keep();
    return true;
}

// Copies the data file byte for byte into a new file beside `target`, put on
// disk, then renames it into place. The file has passed the check under the
// data folder's lock, which rolled back a journal a crashed write left: its
// bytes are the whole data base, and a plain copy takes a third of the time
// of the engine's page by page.
bool copyDataFile(const QString& source, const QString& target, FileStepError* error)
{
    // What a killed copy to the same place left there goes first.
    const QFileInfo place(FinalPath(target));
    RemoveTemporaryLeftovers(place.absolutePath(), place.fileName());
    TemporaryFileBeside partial(target);
    if (!partial.isValid()) {
        *error = partial.error();
        return false;
    }
    if (!CopyFileContents(source, partial.path(), error) || !ReplaceDatabaseFile(partial.path(), target, error))
        return false;
    partial.keep();
    return true;
}

// True when two paths lead to one file, once every link on the way is followed.
bool leadToOneFile(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

struct RestoreOutcome {
    QString why;           // empty when the file was restored
    bool refused = false;  // the chosen file is no sound data file of ours
    QString keptAs;        // where the replaced data file was kept
};

RestoreOutcome restoreDataFile(const QString& chosen, const QString& dataFile, const DevededuTexts& texts,
                               const WorkProgress& progress)
{
    RestoreOutcome outcome;
    const auto refuse = [&](const QString& why) {
        outcome.why = why;
        outcome.refused = true;
        return outcome;
    };
    const auto fail = [&](const FileStepError& error) {
        outcome.why = describe(error, texts);
        return outcome;
    };
    const auto isChosenFilesFault = [](const FileStepError& error) {
        return error.kind == FileStepError::Kind::Missing || error.kind == FileStepError::Kind::Unreadable
               || error.kind == FileStepError::Kind::NotARegularFile;
    };
    // Only a regular file is read: a pipe never holds the command, and the
    // data folder's lock, up.
    FileStepError error;
    QByteArray start;
    if (!ReadFileStart(chosen, SqliteHeader.size(), &start, &error))
        return isChosenFilesFault(error) ? refuse(describe(error, texts)) : fail(error);
    if (start != SqliteHeader)
        return refuse(texts.notAnSqliteDatabase);
    // The file is checked as the copy that will take the data file's place,
    // so what was checked is what goes in.
    TemporaryFileBeside partial(dataFile);
    if (!partial.isValid())
        return fail(partial.error());
    progress.at(texts.stepCopying);
    if (!CopyFileContents(chosen, partial.path(), &error))
        return isChosenFilesFault(error) ? refuse(describe(error, texts)) : fail(error);
    progress.at(texts.stepChecking);
    if (const DataFileVerdict verdict = CheckSoundDataFile(partial.path(), DataFilePassword(), progress.tick);
        !verdict.sound())
        return refuse(WhyRefused(verdict, texts));
    // The replaced file is kept as it lies on disk, byte for byte, whatever
    // its state: a damaged one never stands in the way of a sound archive.
    if (QFileInfo::exists(FinalPath(dataFile))) {
        progress.at(texts.stepKeeping);
        outcome.keptAs = DatedNameBeside(dataFile, QStringLiteral("before-restore"));
        if (!KeepDatabaseFileAs(dataFile, outcome.keptAs, &error)) {
            outcome.keptAs.clear();
            return fail(error);
        }
    }
    if (!SyncFile(partial.path(), &error) || !ReplaceDatabaseFile(partial.path(), dataFile, &error))
        return fail(error);
    partial.keep();
    return outcome;
}

// The engine writes a compact copy that takes the data file's place (beside
// the file the data file's path names, where that is a link); `damaged` as
// for compactInPlace. The check before has taken the file, its password
// among the rest, under the data folder's lock: the connection only reads it
// for the copy, and the password's costly key is not derived a second time.
bool compactDataFile(const QString& dataFile, FileStepError* error, bool* damaged, const std::function<void()>& tick)
{
    QString openError;
    std::unique_ptr<Database> db = Database::openExisting(dataFile, &openError);
    if (!db) {
        *error = {FileStepError::Kind::Other, native(dataFile) + QStringLiteral(": ") + openError};
        return false;
    }
    ReportEngineProgress(*db, tick);
    return compactInPlace(std::move(db), dataFile, error, damaged);
}

// Writes the log in the data folder, beside the damaged file kept, whole
// or not at all; its path.
QString writeRepairLog(const QString& log, FileStepError* error)
{
    const QFileInfo place(DataFilePath());
    const QString path =
        DatedNameBeside(QDir(place.absolutePath()).filePath(place.completeBaseName() + QStringLiteral(".txt")),
                        QStringLiteral("repair"));
    TemporaryFileBeside partial(path);
    if (!partial.isValid()) {
        *error = partial.error();
        return {};
    }
    QFile file(partial.path());
    const QByteArray bytes = log.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        *error = {IsNoRoomError(errno) ? FileStepError::Kind::NoRoom : FileStepError::Kind::Other,
                  native(path) + QStringLiteral(": ") + file.errorString()};
        return {};
    }
    file.close();
    if (!SyncFile(partial.path(), error) || !ReplaceFile(partial.path(), path, error))
        return {};
    partial.keep();
    return path;
}

}  // namespace

// The data folder's lock for one command.
class DataFileCommands::Lock {
public:
    Lock() : instance_(std::make_unique<RunningInstance>()) {}
    bool take() { return instance_->claim(QString(), LockWait) == RunningInstance::Claim::Alone; }
    // Which program holds the data file (Brivna's main window answers under
    // the product's name), then what the lock file says of it.
    QString holder(const DevededuTexts& texts) const
    {
        QString who;
        switch (instance_->lockHolderKind(texts.product)) {
        case RunningInstance::Holder::MainProgram:
            who = texts.mainProgramRunning;
            break;
        case RunningInstance::Holder::Reminder:
            who = texts.reminderRunning;
            break;
        case RunningInstance::Holder::ArchiveProgram:
            who = texts.archiveProgramRunning;
            break;
        case RunningInstance::Holder::Uninstaller:
            who = texts.uninstallerRunning;
            break;
        case RunningInstance::Holder::Other:
            who = texts.otherProgramRunning;
            break;
        }
        return who + u'\n' + instance_->lockHolder();
    }

private:
    std::unique_ptr<RunningInstance> instance_;
};

QString ArchiveFolder()
{
    const QString last = QSettings().value(ArchiveFolderSetting).toString();
    return !last.isEmpty() && QFileInfo(last).isDir() ? last : QDir::homePath();
}

QString DefaultArchiveName(const DevededuTexts& texts, const QDate& day)
{
    return texts.archivePrefix + QLocale::system().toString(day, QStringLiteral("dd_MMM_yy"));
}

QString ArchiveFileName(const QString& chosen)
{
    const QString extension = QStringLiteral(".fns");
    return chosen.right(extension.size()).toLower() == extension ? chosen : chosen + extension;
}

void DataFileCommands::working(bool on)
{
    if (onWorking)
        onWorking(on);
}

WorkProgress DataFileCommands::progress() const { return {onStep, onProgress}; }

QString DataFileCommands::fileFilter() const { return texts_.fileFilter + QStringLiteral(" (*.fns)"); }

const QString& DataFileCommands::repairFirst() const
{
    return front_ == Front::CommandLine ? texts_.repairFirstCommandLine : texts_.repairFirst;
}

QString DataFileCommands::restoreArchive() const
{
    return joinLines({front_ == Front::CommandLine ? texts_.restoreArchiveCommandLine : texts_.restoreArchive,
                      texts_.newDataFile, native(FinalPath(DataFilePath()))});
}

QString DataFileCommands::whyNoDataFile(bool mayBeMissing) const
{
    // Only a regular file is read: a pipe never holds the command up.
    QByteArray start;
    FileStepError error;
    if (ReadFileStart(DataFilePath(), 0, &start, &error)
        || (mayBeMissing && error.kind == FileStepError::Kind::Missing))
        return {};
    return native(FinalPath(DataFilePath())) + u'\n' + describe(error, texts_);
}

QString DataFileCommands::whyDataFileRefused()
{
    if (QString why = whyNoDataFile(); !why.isEmpty())
        return why;
    // The engine would delete a journal it cannot read and take the file
    // with the unfinished change half in it, or roll one whose page number
    // was flipped onto the wrong page: the repair puts back what it proves.
    if (JudgeJournalByItsRollBack(DataFilePath(), DataFilePassword(), progress().tick) == JournalStanding::Damaged)
        return texts_.journalDamaged + u'\n' + repairFirst();
    progress().at(texts_.stepChecking);
    const DataFileVerdict verdict = CheckDataFileContent(DataFilePath(), DataFilePassword(), progress().tick);
    switch (verdict.flaw) {
    case DataFileFlaw::None:
        return {};
    // A data file that cannot be opened at all (gone, not to be read) is
    // no damage that a repair mends.
    case DataFileFlaw::NotADatabase:
        return native(DataFilePath()) + QStringLiteral(": ") + verdict.details.join(u' ');
    case DataFileFlaw::NoDataBase:
        return WhyRefused(verdict, texts_) + u'\n' + restoreArchive();
    default:
        return RepairMends(verdict) ? WhyRefused(verdict, texts_) + u'\n' + repairFirst() : WhyRefused(verdict, texts_);
    }
}

bool DataFileCommands::writeCheckedDataFile(const QString& step, const QString& failed,
                                            const std::function<bool(FileStepError*, bool*)>& write)
{
    working(true);
    QString why = whyDataFileRefused();
    if (why.isEmpty()) {
        progress().at(step);
        FileStepError error;
        bool damaged = false;
        if (!write(&error, &damaged))
            why = damaged ? repairFirst() : describe(error, texts_);
    }
    working(false);
    if (why.isEmpty())
        return true;
    conversation_.fail(failed + u'\n' + why, QString(), MessageIcon::Critical);
    return false;
}

bool DataFileCommands::lockDataFile(Lock& lock)
{
    if (lock.take()) {
        RemoveLeftoversOfKilledRuns(DataFilePath());
        return setAsideForeignJournal();
    }
    conversation_.fail(lock.holder(texts_), QString(), MessageIcon::None);
    return false;
}

bool DataFileCommands::setAsideForeignJournal()
{
    if (JudgeJournalByItsRollBack(DataFilePath(), DataFilePassword(), progress().tick) != JournalStanding::Foreign)
        return true;
    QString error;
    const QString setAside = SetAsideForeignJournal(DataFilePath(), &error);
    if (setAside.isEmpty()) {
        conversation_.fail(joinLines({texts_.journalForeignStays, native(JournalOf(FinalPath(DataFilePath()))), error}),
                           QString(), MessageIcon::Critical);
        return false;
    }
    conversation_.tell(texts_.journalForeignSetAside + u'\n' + native(setAside), QString(), MessageIcon::Exclamation);
    return true;
}

bool DataFileCommands::CheckDataFileFree()
{
    Lock lock;
    return lockDataFile(lock);
}

bool DataFileCommands::Archive()
{
    const QString chosen = conversation_.chooseFile(QDir(ArchiveFolder()).filePath(DefaultArchiveName(texts_, Today())),
                                                    fileFilter(), FileChoice::Save);
    if (chosen.isEmpty())
        return false;
    // A folder (named on the command line) takes the archive under the name
    // the window offers, as a copy into a folder keeps the file's name.
    const QString named =
        QFileInfo(chosen).isDir() ? QDir(chosen).filePath(DefaultArchiveName(texts_, Today())) : chosen;
    const QString target = QFileInfo(ArchiveFileName(named)).absoluteFilePath();
    Lock lock;
    if (!lockDataFile(lock))
        return false;

    if (leadToOneFile(target, DataFilePath())) {
        conversation_.fail(texts_.archiveFailed + u'\n' + texts_.archiveOntoDataFile + u'\n' + native(target),
                           QString(), MessageIcon::Exclamation);
        return false;
    }
    if (!writeCheckedDataFile(texts_.stepCopying, texts_.archiveFailed,
                              [&](FileStepError* error, bool*) { return copyDataFile(DataFilePath(), target, error); }))
        return false;
    QSettings().setValue(ArchiveFolderSetting, QFileInfo(target).absolutePath());
    conversation_.tell(texts_.archiveDone, QString(), MessageIcon::None);
    return true;
}

bool DataFileCommands::Restore()
{
    if (!conversation_.ask(texts_.restoreFirstQuestion, texts_.restoreFirstTitle, MessageIcon::None)
        || !conversation_.ask(texts_.restoreSecondQuestion, texts_.restoreSecondTitle, MessageIcon::Exclamation))
        return false;
    const QString chosen = conversation_.chooseFile(ArchiveFolder(), fileFilter(), FileChoice::Open);
    if (chosen.isEmpty())
        return false;
    Lock lock;
    if (!lockDataFile(lock))
        return false;
    // A folder in the data file's place is no fault of the chosen file.
    if (const QString why = whyNoDataFile(true); !why.isEmpty()) {
        conversation_.fail(texts_.restoreFailed + u'\n' + why, QString(), MessageIcon::Critical);
        return false;
    }

    working(true);
    const RestoreOutcome outcome = restoreDataFile(chosen, DataFilePath(), texts_, progress());
    working(false);
    // A refused file is the user's to mend or replace, not a failure of the program.
    if (!outcome.why.isEmpty()) {
        conversation_.fail((outcome.refused ? texts_.restoreRefused : texts_.restoreFailed) + u'\n' + native(chosen)
                               + u'\n' + outcome.why,
                           QString(), outcome.refused ? MessageIcon::Exclamation : MessageIcon::Critical);
        return false;
    }
    conversation_.tell(
        outcome.keptAs.isEmpty()
            ? texts_.restoreDone
            : joinLines({texts_.restoreDone, texts_.previousKeptAs + native(outcome.keptAs), texts_.previousMayGo}),
        QString(), MessageIcon::None);
    return true;
}

bool DataFileCommands::Compact()
{
    Lock lock;
    if (!lockDataFile(lock))
        return false;
    if (!writeCheckedDataFile(texts_.stepCompacting, texts_.compactFailed, [&](FileStepError* error, bool* damaged) {
            return compactDataFile(DataFilePath(), error, damaged, progress().tick);
        }))
        return false;
    conversation_.tell(texts_.compactDone, QString(), MessageIcon::None);
    return true;
}

bool DataFileCommands::Repair()
{
    Lock lock;
    if (!lockDataFile(lock))
        return false;
    if (const QString why = whyNoDataFile(); !why.isEmpty()) {
        conversation_.fail(joinLines({texts_.repairFailed, why}), QString(), MessageIcon::Critical);
        return false;
    }
    // The repair works on copies beside the data file. Where none can be
    // made there (a folder the user may only read), the file is only
    // checked: a sound one needs no repair, any other none can be made there.
    if (const TemporaryFileBeside probe(DataFilePath()); !probe.isValid()) {
        working(true);
        const bool sound = whyDataFileRefused().isEmpty();
        working(false);
        if (sound) {
            conversation_.tell(texts_.repairDone, QString(), MessageIcon::None);
            return true;
        }
        conversation_.fail(joinLines({texts_.repairFailed, texts_.repairLeftFile, describe(probe.error(), texts_)}),
                           QString(), MessageIcon::Critical);
        return false;
    }
    // Writes the log beside the data file. The line that tells the user
    // where it is; its path in `path`.
    const auto writeLog = [&](const QString& log, QString* path = nullptr) {
        FileStepError error;
        const QString written = writeRepairLog(log, &error);
        if (path)
            *path = written;
        return written.isEmpty() ? texts_.rowsListFailed + describe(error, texts_)
                                 : texts_.rowsListedIn + native(written);
    };
    // The summary of a repaired file that takes the data file's place is
    // made, and its log written, while the file still waits under its
    // temporary name: the log is in place before the file is.
    QStringList lines;
    bool made = false;
    const auto beforeSwap = [&](const RepairOutcome& swapped, const QString& repairedPath) {
        QString path;
        lines = CompletedRepairSummary(swapped, repairedPath, texts_,
                                       [&](const QString& log) { return writeLog(log, &path); });
        made = true;
        return path;
    };
    working(true);
    const RepairOutcome outcome = RepairDataFile(DataFilePath(), texts_, progress(), beforeSwap);
    working(false);
    if (!outcome.refused.isEmpty()) {
        QStringList refusal{texts_.repairFailed, outcome.refused, texts_.repairLeftFile};
        if (outcome.noDataBase)
            refusal << restoreArchive();
        conversation_.fail(joinLines(refusal), QString(), MessageIcon::Exclamation);
        return false;
    }

    if (!outcome.done) {
        // A full disk is said as the other commands say it, with the
        // folder; any other failure in the log. Where the disk has less
        // room than the repair's way needed, whatever the engine said of it
        // (an "Unknown error" at the end of the room, or a commit of a
        // transaction it rolled back when a write found no room), the disk
        // is full. The repair's files are gone again: the room there is now
        // is the room it had.
        const QFileInfo place(FinalPath(DataFilePath()));
        FileStepError failure = writeFailure(outcome.error, place.absoluteFilePath());
        if (const QStorageInfo disk(place.absolutePath()); disk.isValid() && disk.bytesAvailable() < outcome.roomNeeded)
            failure = {FileStepError::Kind::NoRoom, native(place.absolutePath())};
        QStringList why =
            failure.kind == FileStepError::Kind::NoRoom
                ? QStringList{describe(failure, texts_)}
                : QStringList{
                    texts_.repairLeftFile,
                    writeLog(RepairLog(BuildRepairReport(outcome, nullptr, KnownNames(), texts_), outcome, texts_))};
        if (!outcome.notTaken.isEmpty() && failure.kind != FileStepError::Kind::NoRoom)
            why.prepend(texts_.repairNotTaken + u'\n' + outcome.notTaken);
        bool cut = false;
        conversation_.fail(joinLines(QStringList{texts_.repairFailed} + why
                                     + ReportSummary(DamageReport(outcome, texts_), texts_, &cut)),
                           QString(), MessageIcon::Critical);
        return false;
    }
    // A file left in place (found sound) changed nothing: its summary is made now.
    if (!made)
        lines =
            CompletedRepairSummary(outcome, DataFilePath(), texts_, [&](const QString& log) { return writeLog(log); });
    const RepairHeadline headline = HeadlineOf(outcome, texts_);
    conversation_.tell(joinLines(headline.lines + lines), QString(),
                       headline.warn ? MessageIcon::Exclamation : MessageIcon::None);
    return true;
}

}  // namespace brivna
