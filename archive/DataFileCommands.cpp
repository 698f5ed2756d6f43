#include "archive/DataFileCommands.h"

#include "archive/ArchiveQueries.h"
#include "archive/FileSteps.h"
#include "archive/RowRecovery.h"
#include "archive/SoundDataFile.h"
#include "core/data/AccountTotals.h"
#include "core/data/Database.h"
#include "core/data/SchemaUpgrade.h"
#include "core/data/Today.h"
#include "core/platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <sqlite3.h>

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

// The journal the engine keeps beside a file while it writes to it.
QString journalOf(const QString& path) { return path + QStringLiteral("-journal"); }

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
    if (primary == SQLITE_FULL || (primary == SQLITE_IOERR && IsNoRoomError(engine.systemError)))
        return {FileStepError::Kind::NoRoom, native(QFileInfo(path).absolutePath())};
    return {FileStepError::Kind::Other, engine.description};
}

// What the engine last said of a failed statement on the connection, with
// the system's error number behind it: the one the engine kept or, where a
// statement's failure kept none, the last one of the file it writes.
EngineError lastFailure(Database& db)
{
    int systemError = sqlite3_system_errno(db.handle());
    if (systemError == 0)
        sqlite3_file_control(db.handle(), "main", SQLITE_FCNTL_LAST_ERRNO, &systemError);
    return {sqlite3_extended_errcode(db.handle()), db.lastError(), systemError};
}

// Copies a whole database file into a new file at `target` through the
// engine (a half-written change of a crashed run is rolled back first), then
// renames it into place.
bool copyDatabaseFile(const QString& source, const QString& target, FileStepError* error)
{
    QString openError;
    std::unique_ptr<Database> db = Database::openExisting(source, &openError);
    if (!db) {
        *error = {FileStepError::Kind::Other, native(source) + QStringLiteral(": ") + openError};
        return false;
    }
    // What a killed copy to the same place left there goes first.
    const QFileInfo place(FinalPath(target));
    RemoveTemporaryLeftovers(place.absolutePath(), place.fileName());
    TemporaryFileBeside partial(target);
    if (!partial.isValid()) {
        *error = partial.error();
        return false;
    }
    EngineError engine;
    if (!BackupInto(*db, partial.path(), &engine)) {
        *error = writeFailure(engine, partial.path());
        return false;
    }
    db.reset();
    if (!SyncFile(partial.path(), error) || !ReplaceFile(partial.path(), target, error))
        return false;
    partial.keep();
    return true;
}

bool sameFile(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// The integrity check's findings, at most a screenful of lines.
QStringList firstLines(const QStringList& findings)
{
    constexpr int ShownLines = 10;
    const QStringList lines = findings.join(u'\n').split(u'\n');
    return lines.size() <= ShownLines ? lines : lines.mid(0, ShownLines) << QStringLiteral("...");
}

// Why a file that failed the check may not take the data file's place.
QString whyRefused(const DataFileVerdict& verdict, const DevededuTexts& texts)
{
    switch (verdict.flaw) {
    case DataFileFlaw::NotADatabase:
        return joinLines(QStringList{texts.cannotBeOpened} + verdict.details);
    case DataFileFlaw::Damaged:
        return joinLines(QStringList{texts.fileDamaged} + firstLines(verdict.details));
    case DataFileFlaw::MissingTablesOrColumns:
        return texts.missingTablesOrColumns + u'\n' + verdict.details.join(QStringLiteral(", "));
    case DataFileFlaw::WrongVersionRow:
        return texts.wrongVersionRow;
    case DataFileFlaw::OtherPassword:
        return texts.otherPassword;
    case DataFileFlaw::ForeignSchemaObjects: {
        QStringList lines{texts.foreignSchemaObjects};
        for (const SchemaDifference& difference : verdict.schema) {
            const QString& how = difference.how == SchemaDifference::How::Changed   ? texts.schemaObjectChanged
                                 : difference.how == SchemaDifference::How::Missing ? texts.schemaObjectMissing
                                                                                    : texts.schemaObjectNotOurs;
            lines << QStringLiteral("  %1 %2: %3").arg(difference.type, difference.name, how);
        }
        return joinLines(lines);
    }
    case DataFileFlaw::KeptTotalsDiffer:
        return texts.totalsDiffer + u'\n' + verdict.details.join(QStringLiteral(", "));
    case DataFileFlaw::None:
        break;
    }
    return {};
}

struct RestoreOutcome {
    QString why;           // empty when the file was restored
    bool refused = false;  // the chosen file is no sound data file of ours
    QString keptAs;        // where the replaced data file was kept
};

RestoreOutcome restoreDataFile(const QString& chosen, const QString& dataFile, const DevededuTexts& texts)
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
    if (!CopyFileContents(chosen, partial.path(), &error))
        return isChosenFilesFault(error) ? refuse(describe(error, texts)) : fail(error);
    if (const DataFileVerdict verdict = CheckSoundDataFile(partial.path(), DataFilePassword()); !verdict.sound())
        return refuse(whyRefused(verdict, texts));
    const QString place = FinalPath(dataFile);
    if (QFileInfo::exists(place)) {
        outcome.keptAs = DatedNameBeside(dataFile, QStringLiteral("before-restore"));
        if (!copyDatabaseFile(dataFile, outcome.keptAs, &error)) {
            outcome.keptAs.clear();
            return fail(error);
        }
    }
    // A journal left by a crashed run belongs to the old file, never to the new one.
    QFile::remove(journalOf(place));
    if (!SyncFile(partial.path(), &error) || !ReplaceFile(partial.path(), dataFile, &error))
        return fail(error);
    partial.keep();
    return outcome;
}

// The engine writes a compact copy into dane/fendro1.fns (beside the file
// the data file's path names, where that is a link), which then takes the
// data file's place.
bool compactDataFile(const QString& dataFile, FileStepError* error)
{
    const QString compacted =
        QDir(QFileInfo(FinalPath(dataFile)).absolutePath()).filePath(QStringLiteral("fendro1.fns"));
    // What an earlier failed run left is no one's: it goes first.
    QFile::remove(journalOf(compacted));
    if (QFileInfo::exists(compacted) && !QFile::remove(compacted)) {
        *error = {FileStepError::Kind::Other, native(compacted)};
        return false;
    }
    QString openError;
    std::unique_ptr<Database> db = Database::open(dataFile, DataFilePassword(), &openError);
    if (!db) {
        *error = {FileStepError::Kind::Other, native(dataFile) + QStringLiteral(": ") + openError};
        return false;
    }
    EngineError engine;
    const bool written = VacuumInto(*db, compacted, &engine);
    db.reset();
    if (written) {
        QFile::setPermissions(compacted, QFile::ReadOwner | QFile::WriteOwner);
        if (SyncFile(compacted, error) && ReplaceFile(compacted, dataFile, error))
            return true;
    } else {
        *error = writeFailure(engine, compacted);
    }
    QFile::remove(compacted);
    return false;
}

struct RepairOutcome {
    bool done = false;
    QStringList damage;  // what the first check found
    bool reindexed = false;
    std::vector<TableRecovery> recovered;  // when the file was rebuilt
    std::vector<DoubtfulRows> doubtful;    // kept as read, though the indexes held otherwise
    QString keptAs;                        // where the damaged file was kept
    EngineError error;
};

// Builds a new file from what can be read of a damaged one: its tables as
// it declares them and the kept totals, every readable row, then its indexes
// and triggers; the kept totals are counted afresh from the rows saved.
bool recoverInto(Database& damaged, const QString& damagedPath, const QString& path, RepairOutcome* outcome)
{
    std::vector<SchemaObject> schema;
    if (!ReadSchema(damaged, &schema) || schema.empty()) {
        outcome->error = {SQLITE_CORRUPT, damaged.lastError()};
        return false;
    }
    QString error;
    std::unique_ptr<Database> target = Database::create(path, &error);
    if (!target) {
        outcome->error = {SQLITE_CANTOPEN, error};
        return false;
    }
    QStringList derived;
    for (const SchemaObject& object : AccountTotalsSchema())
        derived << object.name;
    RowRecovery rows(damaged, damagedPath);
    {
        Transaction transaction(*target);
        QStringList tables;
        for (const SchemaObject& object : schema) {
            if (object.type == QLatin1String("table") && !derived.contains(object.name) && MakeObject(*target, object))
                tables << object.name;
        }
        // The kept totals and their triggers are there before the rows: a row
        // the file's own rules refuse (an amount out of range, an account
        // that is no number) is not saved, however it reads.
        for (const SchemaObject& object : AccountTotalsSchema())
            MakeObject(*target, object);
        for (const QString& table : tables)
            outcome->recovered.push_back(rows.recover(*target, table));
        CopyIdCounters(damaged, *target);
        for (const SchemaObject& object : schema) {
            if (object.type != QLatin1String("table") && !derived.contains(object.name))
                MakeObject(*target, object);
        }
        if (!transaction.commit()) {
            outcome->error = lastFailure(*target);
            return false;
        }
    }
    outcome->doubtful = rows.doubtfulRows(*target);
    if (!RecountKeptTotals(*target)) {
        outcome->error = lastFailure(*target);
        return false;
    }
    if (const QStringList problems = CheckDatabase(*target, false); !problems.isEmpty()) {
        outcome->error = {SQLITE_CORRUPT, joinLines(problems)};
        return false;
    }
    return true;
}

// Integrity check, reindex, check again; a file still damaged then is
// rebuilt from what can be read, and the damaged one kept beside it.
RepairOutcome repairDataFile(const QString& dataFile)
{
    RepairOutcome outcome;
    QString error;
    std::unique_ptr<Database> db = Database::openExisting(dataFile, &error);
    if (!db) {
        outcome.error = {SQLITE_CANTOPEN, error};
        return outcome;
    }
    outcome.damage = CheckDatabase(*db, false);
    if (outcome.damage.isEmpty()) {
        outcome.done = true;
        return outcome;
    }
    // Indexes that are damaged while every row agrees with them are made
    // anew from the tables. A row the indexes hold otherwise (a changed bit
    // reads as a changed value) may itself be damaged: the file is rebuilt,
    // each row going in through the file's own rules, and such rows are named.
    const bool rowsAgree =
        FindDoubtfulRows(*db, ReadTableShapes(*db), QStringLiteral("main"), QStringLiteral("main")).empty();
    if (rowsAgree && Reindex(*db) && CheckDatabase(*db, false).isEmpty()) {
        outcome.reindexed = true;
        outcome.done = RecountKeptTotals(*db);
        if (!outcome.done)
            outcome.error = lastFailure(*db);
        return outcome;
    }
    TemporaryFileBeside partial(dataFile);
    if (!partial.isValid()) {
        outcome.error = {SQLITE_CANTOPEN, partial.error().detail};
        return outcome;
    }
    if (!recoverInto(*db, dataFile, partial.path(), &outcome))
        return outcome;
    db.reset();
    const QString keptAs = DatedNameBeside(dataFile, QStringLiteral("damaged"));
    FileStepError fileError;
    if (!CopyFileContents(dataFile, keptAs, &fileError) || !SyncFile(partial.path(), &fileError)
        || !ReplaceFile(partial.path(), dataFile, &fileError)) {
        QFile::remove(keptAs);
        outcome.error = {fileError.kind == FileStepError::Kind::NoRoom ? SQLITE_FULL : SQLITE_IOERR, fileError.detail};
        return outcome;
    }
    QFile::setPermissions(keptAs, QFile::ReadOwner | QFile::WriteOwner);
    partial.keep();
    outcome.keptAs = keptAs;
    outcome.done = true;
    return outcome;
}

// Lines of the engine's that fit a message box: its check gives a row per
// problem, or one row holding a hundred problems on as many lines.
QStringList shownLines(const QStringList& rows, const DevededuTexts& texts)
{
    constexpr int ShownLines = 8;
    constexpr int LineLength = 100;
    QStringList lines;
    for (const QString& row : rows) {
        for (const QString& line : row.split(u'\n', Qt::SkipEmptyParts)) {
            // The heading the engine puts above the findings of each database.
            if (!line.startsWith(QLatin1String("*** ")))
                lines << line;
        }
    }
    QStringList shown;
    for (const QString& line : lines.mid(0, ShownLines))
        shown << (line.size() > LineLength ? line.left(LineLength - 1) + QChar(0x2026) : line);
    if (lines.size() > ShownLines)
        shown << texts.moreLines.arg(lines.size() - ShownLines);
    return shown;
}

// "  table: N saved" and how many rows could not be read, as far as it is known.
QString recoveryLine(const TableRecovery& table, const DevededuTexts& texts)
{
    QString line = QStringLiteral("  ") + texts.rowsSaved.arg(table.table).arg(table.saved);
    if (table.lost) {
        if (*table.lost > 0)
            line += texts.rowsLost.arg(*table.lost);
    } else if (table.lostAtMost) {
        line += texts.rowsLostBetween.arg(table.lostAtLeast).arg(*table.lostAtMost);
    } else if (table.lostAtLeast > 0) {
        line += texts.rowsLostAtLeast.arg(table.lostAtLeast);
    } else {
        line += texts.rowsLostUnknown;
    }
    return line;
}

// "  table: 12, 40" and how many more rowids there are beyond the first few.
QString doubtfulLine(const DoubtfulRows& rows, const DevededuTexts& texts)
{
    constexpr size_t ShownRowids = 10;
    QStringList rowids;
    for (size_t i = 0; i < std::min(ShownRowids, rows.rowids.size()); ++i)
        rowids << QString::number(rows.rowids[i]);
    QString line = QStringLiteral("  %1: %2").arg(rows.table, rowids.join(QStringLiteral(", ")));
    if (rows.rowids.size() > ShownRowids)
        line += u' ' + texts.moreLines.arg(rows.rowids.size() - ShownRowids);
    return line;
}

// What killed runs left of their temporary files, now that no other run
// works on the data file: in the data folder, and beside the file the data
// file's path names where that lies elsewhere.
void removeLeftovers()
{
    RemoveTemporaryLeftovers(DataFolder());
    const QFileInfo place(FinalPath(DataFilePath()));
    if (QDir(place.absolutePath()) != QDir(DataFolder()))
        RemoveTemporaryLeftovers(place.absolutePath(), place.fileName());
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

QString DataFileCommands::fileFilter() const { return texts_.fileFilter + QStringLiteral(" (*.fns)"); }

bool DataFileCommands::lockDataFile(Lock& lock)
{
    if (lock.take()) {
        removeLeftovers();
        return true;
    }
    conversation_.fail(lock.holder(texts_), QString(), MessageIcon::None);
    return false;
}

bool DataFileCommands::CheckDataFileFree()
{
    Lock lock;
    return lockDataFile(lock);
}

bool DataFileCommands::Archive()
{
    const QString chosen = conversation_.chooseFile(DefaultArchiveName(texts_, Today()), fileFilter(), true);
    if (chosen.isEmpty())
        return false;
    const QString target = QFileInfo(ArchiveFileName(chosen)).absoluteFilePath();
    Lock lock;
    if (!lockDataFile(lock))
        return false;

    if (sameFile(target, DataFilePath())) {
        conversation_.fail(texts_.archiveFailed + u'\n' + texts_.archiveOntoDataFile + u'\n' + native(target),
                           QString(), MessageIcon::Exclamation);
        return false;
    }
    FileStepError error;
    if (!copyDatabaseFile(DataFilePath(), target, &error)) {
        conversation_.fail(texts_.archiveFailed + u'\n' + describe(error, texts_), QString(), MessageIcon::Critical);
        return false;
    }
    conversation_.tell(texts_.archiveDone, QString(), MessageIcon::None);
    return true;
}

bool DataFileCommands::Restore()
{
    if (!conversation_.ask(texts_.restoreFirstQuestion, texts_.restoreFirstTitle, MessageIcon::None)
        || !conversation_.ask(texts_.restoreSecondQuestion, texts_.restoreSecondTitle, MessageIcon::Exclamation))
        return false;
    const QString chosen = conversation_.chooseFile(QString(), fileFilter(), false);
    if (chosen.isEmpty())
        return false;
    Lock lock;
    if (!lockDataFile(lock))
        return false;

    working(true);
    const RestoreOutcome outcome = restoreDataFile(chosen, DataFilePath(), texts_);
    working(false);
    // A refused file is the user's to mend or replace, not a failure of the program.
    if (!outcome.why.isEmpty()) {
        conversation_.fail((outcome.refused ? texts_.restoreRefused : texts_.restoreFailed) + u'\n' + native(chosen)
                               + u'\n' + outcome.why,
                           QString(), outcome.refused ? MessageIcon::Exclamation : MessageIcon::Critical);
        return false;
    }
    conversation_.tell(outcome.keptAs.isEmpty()
                           ? texts_.restoreDone
                           : texts_.restoreDone + u'\n' + texts_.previousKeptAs + native(outcome.keptAs),
                       QString(), MessageIcon::None);
    return true;
}

bool DataFileCommands::Compact()
{
    Lock lock;
    if (!lockDataFile(lock))
        return false;
    working(true);
    FileStepError error;
    const bool compactedOk = compactDataFile(DataFilePath(), &error);
    working(false);
    if (!compactedOk) {
        conversation_.fail(texts_.compactFailed + u'\n' + describe(error, texts_), QString(), MessageIcon::Critical);
        return false;
    }
    conversation_.tell(texts_.compactDone, QString(), MessageIcon::None);
    return true;
}

bool DataFileCommands::Repair()
{
    Lock lock;
    if (!lockDataFile(lock))
        return false;
    working(true);
    const RepairOutcome outcome = repairDataFile(DataFilePath());
    working(false);

    const QStringList damage =
        outcome.damage.isEmpty() ? QStringList() : QStringList{texts_.damageFound} + shownLines(outcome.damage, texts_);
    if (!outcome.done) {
        // A full disk is said as the other commands say it, with the folder;
        // any other failure by the engine's number and words.
        const FileStepError failure = writeFailure(outcome.error, FinalPath(DataFilePath()));
        const QStringList why = failure.kind == FileStepError::Kind::NoRoom
                                    ? QStringList{describe(failure, texts_)}
                                    : QStringList{texts_.errorNumber + QString::number(outcome.error.code)}
                                          + shownLines({outcome.error.description}, texts_);
        conversation_.fail(joinLines(QStringList{texts_.repairFailed} + why + damage), QString(),
                           MessageIcon::Critical);
        return false;
    }
    QStringList lines = damage;
    if (outcome.reindexed)
        lines << texts_.indexesRebuilt;
    if (!outcome.doubtful.empty()) {
        lines << texts_.doubtfulRows;
        for (const DoubtfulRows& rows : outcome.doubtful)
            lines << doubtfulLine(rows, texts_);
    }
    bool lost = false, maybeLost = false;
    if (!outcome.recovered.empty()) {
        lines << texts_.rowsRecovered;
        for (const TableRecovery& table : outcome.recovered) {
            lines << recoveryLine(table, texts_);
            lost = lost || table.lost.value_or(table.lostAtLeast) > 0;
            maybeLost = maybeLost || !table.lost;
        }
        lines << texts_.damagedKeptAs + native(outcome.keptAs);
    }
    const QString done = lost        ? texts_.repairDoneWithLoss
                         : maybeLost ? texts_.repairDoneMaybeWithLoss
                                     : texts_.repairDone;
    const bool warn = lost || maybeLost || !outcome.doubtful.empty();
    conversation_.tell(joinLines(QStringList{done} + lines), QString(),
                       warn ? MessageIcon::Exclamation : MessageIcon::None);
    return true;
}

}  // namespace brivna
