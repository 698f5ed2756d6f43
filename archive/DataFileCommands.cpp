#include "archive/DataFileCommands.h"

#include "archive/ArchiveQueries.h"
#include "archive/ContentWitnesses.h"
#include "archive/FileHeader.h"
#include "archive/FileSteps.h"
#include "archive/Placeholders.h"
#include "archive/ProgramRules.h"
#include "archive/Reconciliation.h"
#include "archive/RowRecovery.h"
#include "archive/SchemaMend.h"
#include "archive/SoundDataFile.h"
#include "core/data/AccountTotals.h"
#include "core/data/DataFileChecks.h"
#include "core/data/Database.h"
#include "core/data/Formats.h"
#include "core/data/SchemaUpgrade.h"
#include "core/data/ShippedRows.h"
#include "core/data/Today.h"
#include "core/platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QStorageInfo>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>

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

// Writes what the database at `source`, open as `db`, holds through the
// engine (`write`: a backup or a compact copy) into a temporary file beside
// `target`, under a name of the program's own, puts it on disk and renames
// it into place. No other file there is touched: any name the program chose
// for itself could be one the user gave a copy. A damaged database is not
// written at all: the engine's copy would carry its damage on without a word
// (a backup copies pages as they are; a compact copy reads a leaf whose
// cells do not add up as fewer rows, and a row out of its place under its
// wrong rowid), so it is checked first. `damaged` tells a failure because
// the database is damaged.
bool writeInPlace(std::unique_ptr<Database> db, const QString& source, const QString& target, FileStepError* error,
                  bool* damaged, bool (*write)(Database&, const QString&, EngineError*),
                  const std::function<void()>& tick = {})
{
    if (!FindDamage(*db, source, tick).isEmpty()) {
        *damaged = true;
        return false;
    }
    TemporaryFileBeside partial(target);
    if (!partial.isValid()) {
        *error = partial.error();
        return false;
    }
    EngineError engine;
    if (!write(*db, partial.path(), &engine)) {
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

// Copies a whole database file into a new file at `target` through the
// engine (a half-written change of a crashed run is rolled back first), then
// renames it into place; `damaged` as for writeInPlace.
bool copyDatabaseFile(const QString& source, const QString& target, FileStepError* error, bool* damaged)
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
    return writeInPlace(std::move(db), source, target, error, damaged, BackupInto);
}

bool sameFile(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// The kinds of data damage was found in, in the user's words, each once;
// the engine's lines that name no place (a closing "malformed") count only
// when none does.
QStringList damagedKinds(const std::vector<DamageFinding>& findings, const DevededuTexts& texts)
{
    QStringList kinds;
    for (const DamageFinding& finding : findings) {
        if (!finding.freePages && finding.table.isEmpty())
            continue;
        const QString& kind = finding.freePages ? texts.freePages : TableInUserWords(texts, finding.table);
        if (!kinds.contains(kind))
            kinds << kind;
    }
    if (kinds.isEmpty() && !findings.empty())
        kinds << texts.otherParts;
    return kinds;
}

// An amount as it is stored: a number with its cents, anything else as not one.
QString storedAmount(const QVariant& value, const DevededuTexts& texts)
{
    const bool number = value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong;
    if (!number)
        return texts.notANumber;
    const double amount = value.toDouble();
    // Past the cents a double holds, in the short form.
    return std::abs(amount) < 1e15 ? QLocale::system().toString(amount, 'f', 2) : QLocale::system().toString(amount);
}

// An amount the program cannot count, by the row it stands in.
QString uncountedLine(const UncountedAmount& amount, const DevededuTexts& texts)
{
    const QString value = storedAmount(amount.value, texts);
    const bool income = amount.column == QLatin1String("przychod");
    if (amount.table == QLatin1String("konta"))
        return texts.uncountedAccount.arg(
            amount.account, amount.column == QLatin1String("bowinien") ? texts.openingBalance : texts.openingDebt,
            value);
    if (amount.table == QLatin1String("transakcje") || amount.table == QLatin1String("zaplanowane"))
        return (amount.table == QLatin1String("transakcje") ? texts.uncountedEntry : texts.uncountedPlannedEntry)
            .arg(amount.date, amount.account, amount.description, income ? texts.income : texts.expense, value);
    return (amount.table == QLatin1String("wewnetrzne") ? texts.uncountedTransfer : texts.uncountedPlannedTransfer)
        .arg(amount.date, amount.account, amount.otherAccount, amount.description, value);
}

QStringList uncountedLines(const UncountedAmounts& amounts, const DevededuTexts& texts)
{
    if (amounts.count == 0)
        return {texts.uncountedTogether};
    QStringList lines{texts.uncountedAmounts};
    for (const UncountedAmount& amount : amounts.shown)
        lines << uncountedLine(amount, texts);
    if (const qint64 more = amounts.count - qint64(amounts.shown.size()); more > 0)
        lines << QStringLiteral("  ") + texts.moreLines.arg(more);
    return lines;
}

// Why a file that failed the check may not take the data file's place.
QString whyRefused(const DataFileVerdict& verdict, const DevededuTexts& texts)
{
    switch (verdict.flaw) {
    case DataFileFlaw::NotADatabase:
        return texts.cannotBeOpened;
    case DataFileFlaw::Damaged:
        return texts.fileDamaged + QStringLiteral("\n  ")
               + damagedKinds(verdict.damage, texts).join(QStringLiteral(", "));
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
    case DataFileFlaw::UncountedAmounts:
        return joinLines(uncountedLines(verdict.uncounted, texts));
    case DataFileFlaw::KeptTotalsDiffer:
        return texts.totalsDiffer + u'\n' + verdict.details.join(QStringLiteral(", "));
    case DataFileFlaw::NotWritable:
        return texts.notWritable;
    case DataFileFlaw::None:
        break;
    }
    return {};
}

// Keeps the data file, as it lies on disk, as `keptAs` beside it, whole or
// not at all, before a new file takes its place. A journal a crashed write
// left beside it is copied under the name the engine looks for, before the
// file is kept, so that the copy is never without it and rolls that write
// back when it is opened; the data file keeps its own journal until a new
// file takes its place.
bool keepCopy(const QString& dataFile, const QString& keptAs, FileStepError* error)
{
    const QString journal = journalOf(FinalPath(dataFile));
    if ((QFileInfo::exists(journal) && !CopyFileWhole(journal, journalOf(keptAs), error))
        || !KeepFileAs(dataFile, keptAs, error)) {
        QFile::remove(journalOf(keptAs));
        return false;
    }
    return true;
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
        return refuse(whyRefused(verdict, texts));
    // The replaced file is kept as it lies on disk, byte for byte, whatever
    // its state: a damaged one never stands in the way of a sound archive.
    if (QFileInfo::exists(FinalPath(dataFile))) {
        progress.at(texts.stepKeeping);
        outcome.keptAs = DatedNameBeside(dataFile, QStringLiteral("before-restore"));
        if (!keepCopy(dataFile, outcome.keptAs, &error)) {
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
// for writeInPlace.
bool compactDataFile(const QString& dataFile, FileStepError* error, bool* damaged, const std::function<void()>& tick)
{
    QString openError;
    std::unique_ptr<Database> db = Database::open(dataFile, DataFilePassword(), &openError, damaged);
    if (!db) {
        *error = {FileStepError::Kind::Other, native(dataFile) + QStringLiteral(": ") + openError};
        return false;
    }
    ReportEngineProgress(*db, tick);
    return writeInPlace(std::move(db), dataFile, dataFile, error, damaged, VacuumInto, tick);
}

struct RepairOutcome {
    bool done = false;
    QStringList header;                   // the header's faults and a schema mended, in plain words
    std::vector<DamageFinding> findings;  // what the check found line by line, with the table each concerns
    bool reindexed = false;
    std::vector<TableRecovery> recovered;        // each table as the witnesses account for it
    std::vector<DoubtfulRows> doubtful;          // kept as read, though the indexes held otherwise
    std::vector<Placeholder> placeholders;       // made in place of lost rows that kept rows name
    std::vector<TotalsDifference> totalsDiffer;  // kept totals that the rows saved do not add up to
    // Kept totals per category or counterparty and month that differ.
    std::vector<KeptGroupDifference> groupsDiffer;
    std::vector<Contradiction> contradicted;  // rows other witnesses of the damaged file contradict
    QStringList tablesNotFound;               // the program's tables whose pages were not found
    QString keptAs;                           // where the damaged file was kept
    QString notTaken;                         // why Brivna or the restore would refuse the file the repair made
    RulesMended rules;                        // what the program's own rules of its data mended
    EngineError error;
    // What the way taken wrote beside the data file, each file counted at
    // the largest it can grow to: the room the repair needed there.
    qint64 roomNeeded = 0;
};

// Where Devededu holds what a new data file holds (see data/).
const QString ShippedData = QStringLiteral(":/data");

// Builds a new file of the program's own schema from what can be read of a
// damaged one: its tables and the kept totals, every readable row of the
// tables the damaged file declares, the shipped rows it lost and its
// version row where that was lost, then the indexes and triggers, and
// placeholders for the lost accounts, categories and counterparties that
// rows saved name; the kept totals are counted afresh from the rows saved.
bool recoverInto(Database& damaged, RowRecovery& rows, const QString& path, const DevededuTexts& texts,
                 RepairOutcome* outcome, const std::function<void()>& tick)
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
    ReportEngineProgress(*target, tick);
    // A write cut short leaves only a temporary file, which the next run removes.
    LoadInBulk(*target);
    QStringList derived;
    for (const SchemaObject& object : AccountTotalsSchema())
        derived << object.name;
    const auto isTable = [](const SchemaObject& object) { return object.type == QLatin1String("table"); };
    // The program's tables whose rows the damaged file holds; every other
    // one is made empty, so that Brivna starts on the new file.
    QStringList tables;
    {
        Transaction transaction(*target);
        for (const SchemaObject& own : ProgramSchema()) {
            if (!isTable(own) || derived.contains(own.name) || !MakeObject(*target, own))
                continue;
            const bool declared = std::any_of(schema.begin(), schema.end(), [&](const SchemaObject& object) {
                return isTable(object) && object.name.compare(own.name, Qt::CaseInsensitive) == 0;
            });
            if (declared)
                tables << own.name;
            else
                outcome->tablesNotFound << own.name;
        }
        for (const SchemaObject& object : AccountTotalsSchema()) {
            if (isTable(object))
                MakeObject(*target, object);
        }
        if (!transaction.commit()) {
            outcome->error = lastFailure(*target);
            return false;
        }
    }
    // The stretches of rows whose pages hold together go over from the
    // damaged file, attached, in one statement each.
    const QString damagedSchema = QStringLiteral("damaged");
    if (AttachDatabase(*target, rows.sourcePath(), damagedSchema)) {
        CheckCellsOnRead(*target);
        rows.copySoundStretches(*target, damagedSchema, tables);
        DetachDatabase(*target, damagedSchema);
    }
    {
        Transaction transaction(*target);
        // The rows go in before the indexes and triggers, and the kept totals
        // are counted once after them. A row the totals' rules refuse (an
        // amount out of range, an account that is no number) is not saved,
        // however it reads.
        for (const QString& table : tables)
            outcome->recovered.push_back(rows.recover(*target, table));
        CopyIdCounters(damaged, *target);
        if (!TakeOutRowsBreakingRules(*target, outcome->recovered, &outcome->rules)) {
            outcome->error = lastFailure(*target);
            return false;
        }
        // What the program ships and the file lost with its pages comes back
        // as shipped, so that every window reads whole; so does the version
        // row, without which Brivna opens no file.
        if (error = InsertShippedRows(*target, ShippedData, ShippedRowsWanted::Missing); !error.isEmpty()) {
            outcome->error = {SQLITE_ERROR, error};
            return false;
        }
        outcome->tablesNotFound.removeIf([](const QString& table) { return ShippedTables().contains(table); });
        if (!InsertMissingVersionRow(*target, DataFilePassword())) {
            outcome->error = lastFailure(*target);
            return false;
        }
        for (const SchemaObject& object : AccountTotalsSchema()) {
            if (!isTable(object))
                MakeObject(*target, object);
        }
        for (const SchemaObject& own : ProgramSchema()) {
            if (!isTable(own) && !derived.contains(own.name))
                MakeObject(*target, own);
        }
        if (!transaction.commit()) {
            outcome->error = lastFailure(*target);
            return false;
        }
    }
    outcome->doubtful = rows.doubtfulRows(path);
    if (!MendCodesAndNamedRows(damaged, *target, outcome->recovered, &outcome->rules)) {
        outcome->error = lastFailure(*target);
        return false;
    }
    std::optional<std::vector<Placeholder>> placeholders = AddPlaceholders(damaged, *target, texts);
    if (!placeholders) {
        outcome->error = lastFailure(*target);
        return false;
    }
    outcome->placeholders = std::move(*placeholders);
    if (!RecountKeptTotals(*target)) {
        outcome->error = lastFailure(*target);
        return false;
    }
    // Rows rebuilt from old index pages read as sound: the totals the
    // damaged file kept tell where they do not add up.
    outcome->totalsDiffer = CompareKeptTotals(damaged, *target);
    AddRebuiltRowsOfDifferingTotals(*target, outcome->totalsDiffer, outcome->recovered, &outcome->doubtful);
    // The engine made every index of the new file from its table: the quick
    // check of its pages is enough, where comparing a million rows with each
    // of their indexes would take as long as the rest of the repair.
    if (const QStringList problems = CheckDatabase(*target, true); !problems.isEmpty()) {
        outcome->error = {SQLITE_CORRUPT, joinLines(problems)};
        return false;
    }
    return true;
}

// Whether the file lacks an object of the program's schema, by its name.
bool lacksProgramObjects(Database& db)
{
    std::vector<SchemaObject> schema;
    if (!ReadSchema(db, &schema))
        return true;
    return std::any_of(ProgramSchema().begin(), ProgramSchema().end(), [&](const SchemaObject& own) {
        return std::none_of(schema.begin(), schema.end(), [&](const SchemaObject& object) {
            return object.name.compare(own.name, Qt::CaseInsensitive) == 0;
        });
    });
}

// What the header's faults were, one line each.
QStringList headerFaultLines(const std::vector<HeaderFault>& faults, const DevededuTexts& texts)
{
    // In the order of HeaderFault.
    const QString* names[] = {&texts.headerMagicText,        &texts.headerPageSize,     &texts.headerFormatVersions,
                              &texts.headerPayloadFractions, &texts.headerPageCount,    &texts.headerSchemaFormat,
                              &texts.headerPageOne,          &texts.headerTextEncoding, &texts.headerReservedBytes};
    QStringList lines;
    for (const HeaderFault fault : faults)
        lines << *names[size_t(fault)];
    return lines;
}

// A file step's failure as the engine's: a full disk is said as such,
// whichever file found no room.
EngineError fileStepFailure(const FileStepError& why, int otherwise)
{
    return {why.kind == FileStepError::Kind::NoRoom ? SQLITE_FULL : otherwise, why.detail};
}

// What work on another thread gives, the window kept painted meanwhile.
template <typename Result>
Result awaited(std::future<Result>& work, const std::function<void()>& tick)
{
    constexpr std::chrono::milliseconds TickEvery(40);
    while (tick && work.wait_for(TickEvery) != std::future_status::ready)
        tick();
    return work.get();
}

// Integrity check, reindex, check again; a file still damaged then is
// rebuilt from what can be read, and the damaged one kept beside it. Every
// step works on copies of the program's own: the data file and a journal a
// crashed write left beside it are only read until the repaired file takes
// their place. The journal holds the pages as they were before that write:
// the engine rolls it back in a byte copy of the file and its journal, and
// a header the engine cannot read past is mended after that in a further
// copy. The reindex has a copy of its own: pages it takes from a damaged
// list of free pages may be pages rows still live on, and the rebuild then
// reads the file as it was.
RepairOutcome repairDataFile(const QString& dataFile, const DevededuTexts& texts, const WorkProgress& progress)
{
    const std::function<void()>& tick = progress.tick;
    RepairOutcome outcome;
    const auto failed = [&](const FileStepError& why, int otherwise) {
        outcome.error = fileStepFailure(why, otherwise);
        return outcome;
    };
    const auto copyFailed = [&](const TemporaryFileBeside& copy, const FileStepError& fileError) {
        return failed(copy.isValid() ? fileError : copy.error(), SQLITE_CANTOPEN);
    };
    const QString journal = journalOf(FinalPath(dataFile));
    const bool hasJournal = QFileInfo::exists(journal);
    // Each copy of a file takes as much room again.
    const auto roomFor = [&](const QString& copied, int copies = 1) {
        outcome.roomNeeded += copies * QFileInfo(copied).size();
    };
    roomFor(FinalPath(dataFile));
    if (hasJournal)
        roomFor(journal);
    TemporaryFileBeside work(dataFile);
    {
        FileStepError fileError;
        if (!work.isValid() || !CopyFileContents(dataFile, work.path(), &fileError)
            || (hasJournal && !CopyFileContents(journal, journalOf(work.path()), &fileError)))
            return copyFailed(work, fileError);
    }
    if (hasJournal) {
        RollBackJournal(work.path());
        FileStepDone("journal rolled back");
    }
    QString source = work.path();
    std::optional<TemporaryFileBeside> mended;
    const auto mend = [&](bool remakePageOne) {
        const std::optional<FileHeader> header = ReadFileHeader(work.path(), tick, remakePageOne);
        if (!header || !header->needsMending())
            return true;
        progress.at(texts.stepMending);
        roomFor(work.path());
        mended.emplace(dataFile);
        FileStepError fileError;
        if (!mended->isValid() || !WriteMendedCopy(work.path(), *header, mended->path(), &fileError, tick)) {
            copyFailed(*mended, fileError);
            return false;
        }
        FileStepDone("header mended");
        source = mended->path();
        outcome.header = QStringList{texts.headerMended} + headerFaultLines(header->faults, texts);
        return true;
    };
    if (!mend(false))
        return outcome;
    const auto mendSchema = [&] {
        if (!SchemaNeedsMending(source))
            return true;
        FileStepError fileError;
        if (!mended) {
            roomFor(source);
            mended.emplace(dataFile);
            if (!mended->isValid() || !CopyFileContents(source, mended->path(), &fileError)) {
                copyFailed(*mended, fileError);
                return false;
            }
            source = mended->path();
        }
        if (!MendSchema(source, &fileError, &outcome.tablesNotFound)) {
            copyFailed(*mended, fileError);
            return false;
        }
        outcome.header << texts.schemaMended;
        return true;
    };
    QString error;
    std::unique_ptr<Database> db = Database::openExisting(source, &error);
    // A schema whose tree cannot be read at all under a sound page 1 is read
    // again from its leaves, under a page 1 made anew in a copy; one that is
    // not the program's own, whole and as the program writes it, is mended
    // from the program's own.
    if (db && SchemaNeedsMending(source)) {
        db.reset();
        if (!mended && !SchemaRowsReadable(source) && !mend(true))
            return outcome;
        if (!mendSchema())
            return outcome;
        db = Database::openExisting(source, &error);
    }
    if (!db) {
        outcome.error = {SQLITE_CANTOPEN, error};
        return outcome;
    }
    ReportEngineProgress(*db, tick);
    // The reader of what can be read of the file, which also says where the
    // damage lies. It reads the file's pages while the engine checks the
    // file on a thread, with a connection of its own: the work goes on with
    // `db` meanwhile.
    RowRecovery rows(*db, source);
    std::unique_ptr<Database> checking = Database::openExisting(source, &error);
    if (!checking) {
        outcome.error = {SQLITE_CANTOPEN, error};
        return outcome;
    }
    progress.at(texts.stepChecking);
    std::future<QStringList> checked =
        std::async(std::launch::async, [&checking] { return CheckDatabase(*checking, false); });
    // A mended copy that lost objects of the program's schema with a page
    // (a trigger, an index) is rebuilt, which makes them anew.
    const bool incomplete = mended && lacksProgramObjects(*db);
    // The file rebuilt from what can be read of it, and the repair's outcome
    // as the rebuilding leaves it, which is the repair's once the file is
    // taken: a rebuilding that is not taken leaves no trace.
    struct Rebuilt {
        std::optional<TemporaryFileBeside> file;
        RepairOutcome outcome;
        bool made = false;
    };
    std::optional<Rebuilt> rebuilt;
    const auto rebuild = [&] {
        progress.at(texts.stepSaving);
        Rebuilt& into = rebuilt.emplace();
        into.outcome = outcome;
        into.outcome.roomNeeded += QFileInfo(source).size();  // the new file holds no more than the damaged one
        into.file.emplace(dataFile);
        if (!into.file->isValid())
            into.outcome.error = fileStepFailure(into.file->error(), SQLITE_CANTOPEN);
        else
            into.made = recoverInto(*db, rows, into.file->path(), texts, &into.outcome, tick);
        if (into.made)
            FileStepDone("rebuilt");
    };
    // A file whose pages show a table's own tree damaged is rebuilt while
    // the engine checks it (on a large file the check takes as long as a
    // third of the rebuilding): the engine finds such damage as well, and
    // only a file it finds sound is then not rebuilt after all.
    if (rows.tableTreeDamaged())
        rebuild();
    const QStringList damage = awaited(checked, tick);
    checking.reset();
    // The engine's findings with the table each concerns.
    const std::vector<DamageFinding> found = rows.attributeDamage(damage);
    outcome.findings.insert(outcome.findings.end(), found.begin(), found.end());
    // Indexes a page of which holds another layout's entries witness nothing;
    // the engine's check finds every such page.
    const QStringList misshapenIndexes = damage.isEmpty() ? QStringList() : rows.misshapenIndexes();
    // What the engine does not check: a file that breaks the program's own
    // rules of its data is damaged where it does, and rebuilt. A reference
    // to a row the engine found damaged is no damage of its own.
    const std::vector<RuleBreak> ruleBreaks = FindRuleBreaks(*db, ShippedData);
    for (const RuleBreak& rule : ruleBreaks) {
        if (damage.isEmpty() || rule.rule != RuleBreak::Rule::References)
            outcome.findings.push_back({rule.table, false, RuleBreakText(rule, texts)});
    }
    // The copy that takes the data file's place.
    TemporaryFileBeside* repaired = mended ? &*mended : &work;
    std::optional<TemporaryFileBeside> reindexed;
    // What Brivna's start and the restore ask of a file, beyond pages the
    // engine reads, of a file the repair would hand over.
    const auto programsNeeds = [&](const QString& path) {
        std::unique_ptr<Database> result = Database::openExisting(path, &error);
        return result ? CheckProgramsNeeds(*result, DataFilePassword())
                      : DataFileVerdict{DataFileFlaw::NotADatabase, {error}, {}, {}, {}};
    };
    bool needsRebuilding = incomplete || !ruleBreaks.empty();
    if (damage.isEmpty()) {
        // A sound file is left as it is, with a journal beside it for the
        // engine to roll back; only a mended header makes a new one. One
        // that Brivna would not take, or that breaks its rules, is rebuilt.
        if (!mended && !needsRebuilding) {
            if (programsNeeds(source).sound()) {
                outcome.done = true;
                return outcome;
            }
            needsRebuilding = true;
        }
    } else if (!needsRebuilding && !rows.tableTreeDamaged()
               && FindDoubtfulRows(source, source, WithoutIndexes(ReadTableShapes(*db), misshapenIndexes)).empty()) {
        // Indexes that are damaged while every row agrees with them are made
        // anew from the tables. A row the indexes hold otherwise (a changed
        // bit reads as a changed value) may itself be damaged: the file is
        // rebuilt, each row going in through the file's own rules, and such
        // rows are named. So is a file where a table's own tree is damaged,
        // which indexes made anew cannot mend.
        roomFor(source, 2);  // a copy, and the engine's journal of the pages the reindex changes
        reindexed.emplace(dataFile);
        FileStepError fileError;
        if (!reindexed->isValid() || !CopyFileContents(source, reindexed->path(), &fileError))
            return copyFailed(*reindexed, fileError);
        std::unique_ptr<Database> copy = Database::openExisting(reindexed->path(), &error);
        if (copy) {
            ReportEngineProgress(*copy, tick);
            outcome.reindexed = Reindex(*copy) && CheckDatabase(*copy, false).isEmpty();
        }
        if (outcome.reindexed) {
            if (!RecountKeptTotals(*copy)) {
                outcome.error = lastFailure(*copy);
                return outcome;
            }
            outcome.totalsDiffer = CompareKeptTotals(*db, *copy);
            FileStepDone("reindexed");
            repaired = &*reindexed;
        } else {
            copy.reset();
            reindexed.reset();
        }
    }
    if (!needsRebuilding && (damage.isEmpty() || outcome.reindexed))
        needsRebuilding = !programsNeeds(repaired->path()).sound();
    if ((!damage.isEmpty() && !outcome.reindexed) || needsRebuilding) {
        if (!rebuilt)
            rebuild();
        rebuilt->outcome.findings = std::move(outcome.findings);
        outcome = std::move(rebuilt->outcome);
        if (!rebuilt->made)
            return outcome;
        repaired = &*rebuilt->file;
    }
    db.reset();
    // A file that Brivna's start or the restore would refuse is never handed
    // over as repaired.
    if (const DataFileVerdict verdict = programsNeeds(repaired->path()); !verdict.sound()) {
        outcome.notTaken = whyRefused(verdict, texts);
        outcome.error = {SQLITE_CORRUPT, outcome.notTaken};
        return outcome;
    }
    // Nor one that breaks the program's own rules of its data, which the
    // rebuilding mends: a rowid above a counter aside, which tells of the
    // damaged file's counter.
    if (std::unique_ptr<Database> result = Database::openExisting(repaired->path(), &error)) {
        QStringList broken;
        for (const RuleBreak& rule : FindRuleBreaks(*result, ShippedData)) {
            if (rule.rule != RuleBreak::Rule::AboveCounter)
                broken << TableInUserWords(texts, rule.table, false) + QStringLiteral(": ")
                              + RuleBreakText(rule, texts);
        }
        if (!broken.isEmpty()) {
            outcome.notTaken = joinLines(broken);
            outcome.error = {SQLITE_CORRUPT, outcome.notTaken};
            return outcome;
        }
    }
    // The account of the repair is what the finished file holds, checked
    // against every witness of the file it was made from.
    QStringList damagedTables;
    for (const DamageFinding& finding : outcome.findings)
        damagedTables << finding.table;
    const KeptTotalsWitness totals = AskKeptTotals(source, repaired->path(), damagedTables);
    outcome.recovered = Reconcile(source, repaired->path(),
                                  {std::move(outcome.recovered), outcome.placeholders, outcome.tablesNotFound,
                                   damagedTables, misshapenIndexes, totals.entriesKept, totals.entriesProven});
    // Each row kept is asked what the damaged file still holds of its content.
    outcome.contradicted =
        AskContentWitnesses(source, repaired->path(), outcome.recovered, damagedTables, outcome.tablesNotFound, totals);
    for (const KeptGroupDifference& difference : totals.differences) {
        // The accounts' totals are told by totalsDiffer.
        if (NamedBy(difference.totals) != Named::Account)
            outcome.groupsDiffer.push_back(difference);
    }
    // The summary counts the household's rows: the shipped ones are the
    // program's own, put back as it ships them.
    std::erase_if(outcome.recovered, [](const TableRecovery& table) { return ShippedTables().contains(table.table); });
    progress.at(texts.stepKeeping);
    const QString keptAs = DatedNameBeside(dataFile, QStringLiteral("damaged"));
    FileStepError fileError;
    if (!keepCopy(dataFile, keptAs, &fileError) || !SyncFile(repaired->path(), &fileError)
        || !ReplaceDatabaseFile(repaired->path(), dataFile, &fileError)) {
        // Until the repaired file has taken its place, the data file is the
        // damaged one itself and the copy goes.
        if (QFileInfo::exists(repaired->path())) {
            QFile::remove(keptAs);
            QFile::remove(journalOf(keptAs));
        } else {
            repaired->keep();
            outcome.keptAs = keptAs;
        }
        return failed(fileError, SQLITE_IOERR);
    }
    repaired->keep();
    outcome.keptAs = keptAs;
    outcome.done = true;
    return outcome;
}

// Tables of one kind of data as one (the program's own): their rows added
// up, their losses as far as each is known.
TableRecovery programTablesTogether(const std::vector<TableRecovery>& tables)
{
    TableRecovery together;
    together.whole = true;
    qint64 lost = 0, atMost = 0;
    bool lostKnown = true, atMostKnown = true;
    for (const TableRecovery& table : tables) {
        together.saved += table.saved;
        together.whole = together.whole && table.whole;
        together.lostAtLeast += table.lost.value_or(table.lostAtLeast);
        lost += table.lost.value_or(0);
        atMost += table.lost ? *table.lost : table.lostAtMost.value_or(0);
        lostKnown = lostKnown && table.lost.has_value();
        atMostKnown = atMostKnown && (table.lost || table.lostAtMost);
        together.rebuilt.insert(together.rebuilt.end(), table.rebuilt.begin(), table.rebuilt.end());
        together.undecided.insert(together.undecided.end(), table.undecided.begin(), table.undecided.end());
        together.found.insert(together.found.end(), table.found.begin(), table.found.end());
        together.notFound = together.notFound || table.notFound;
    }
    if (lostKnown)
        together.lost = lost;
    else if (atMostKnown)
        together.lostAtMost = atMost;
    return together;
}

// How many rows of each kind of data could not be saved, as far as it is
// known: "entries: 51", "accounts: at least 2".
QStringList notSavedByKind(const std::vector<TableRecovery>& tables, const DevededuTexts& texts)
{
    std::vector<std::pair<QString, std::vector<TableRecovery>>> kinds;
    for (const TableRecovery& table : tables) {
        const QString& words = TableInUserWords(texts, table.table);
        auto kind = std::find_if(kinds.begin(), kinds.end(), [&](const auto& k) { return k.first == words; });
        if (kind == kinds.end())
            kind = kinds.insert(kinds.end(), {words, {}});
        kind->second.push_back(table);
    }
    QStringList counts;
    for (const auto& [words, ofKind] : kinds) {
        TableRecovery kind = programTablesTogether(ofKind);
        if (kind.lost == 0 && kind.lostAtLeast == 0 && !kind.notFound)
            continue;
        if (!kind.lost && kind.lostAtMost == kind.lostAtLeast)
            kind.lost = kind.lostAtLeast;
        const QString count = kind.lost              ? QString::number(*kind.lost)
                              : kind.lostAtLeast > 0 ? texts.notSavedAtLeast.arg(kind.lostAtLeast)
                                                     : texts.notSavedUnknown;
        counts << QStringLiteral("%1: %2").arg(words, count);
    }
    return counts;
}

// "  entries: N saved (R of them rebuilt from the indexes)", how many rows
// could not be saved, as far as it is known, and how many kept may have been
// deleted before the damage.
QString recoveryLine(const QString& words, const TableRecovery& table, const DevededuTexts& texts)
{
    QString line = QStringLiteral("  ") + texts.rowsSaved.arg(words).arg(table.saved);
    if (!table.rebuilt.empty())
        line += texts.rowsRebuilt.arg(table.rebuilt.size());
    if (table.lost || table.lostAtMost == table.lostAtLeast) {
        if (const qint64 lost = table.lost.value_or(table.lostAtLeast); lost > 0)
            line += texts.rowsLost.arg(lost);
    } else if (table.lostAtMost) {
        line += texts.rowsLostBetween.arg(table.lostAtLeast).arg(*table.lostAtMost);
    } else if (table.lostAtLeast > 0) {
        line += texts.rowsLostAtLeast.arg(table.lostAtLeast);
    } else {
        line += texts.rowsLostUnknown;
    }
    if (!table.undecided.empty())
        line += texts.rowsUndecided.arg(table.undecided.size());
    if (!table.found.empty())
        line += texts.rowsFound.arg(table.found.size());
    return line;
}

// A table in the user's words; one of the program's own with its name, so
// that a list tells which.
QString tableInList(const QString& table, const DevededuTexts& texts)
{
    const QString& words = TableInUserWords(texts, table, false);
    return IsProgramTable(table) ? QStringLiteral("%1 (%2)").arg(words, table) : words;
}

// "a, b, c" and how many more there are beyond the first few.
QString shortList(const QStringList& items, const DevededuTexts& texts)
{
    constexpr qsizetype ShownItems = 10;
    QString line = items.mid(0, ShownItems).join(QStringLiteral(", "));
    if (items.size() > ShownItems)
        line += u' ' + texts.moreLines.arg(items.size() - ShownItems);
    return line;
}

// Items joined by commas in indented lines that fit a message box.
QStringList wrappedList(const QStringList& items)
{
    constexpr qsizetype Width = 90;
    QStringList lines;
    QString line;
    for (const QString& item : items) {
        if (!line.isEmpty() && line.size() + 2 + item.size() > Width) {
            lines << QStringLiteral("  ") + line + u',';
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(", ")) + item;
    }
    if (!line.isEmpty())
        lines << QStringLiteral("  ") + line;
    return lines;
}

// The names of the placeholders of one kind: accounts, categories, counterparties.
QStringList placeholderNames(const std::vector<Placeholder>& placeholders, Placeholder::Kind kind)
{
    QStringList names;
    for (const Placeholder& placeholder : placeholders) {
        if (placeholder.kind == kind)
            names << placeholder.name;
    }
    return names;
}

// A line for each account and month whose kept totals differ, the first few.
QStringList totalsDifferenceLines(const std::vector<TotalsDifference>& differences, const DevededuTexts& texts)
{
    constexpr size_t ShownDifferences = 10;
    const auto amount = [](qint64 cents) { return QString::number(double(cents) / 100, 'f', 2); };
    const auto balance = [](const std::array<qint64, 5>& f) { return f[0] - f[1] + f[2] - f[3]; };
    QStringList lines;
    for (size_t i = 0; i < std::min(ShownDifferences, differences.size()); ++i) {
        const TotalsDifference& d = differences[i];
        const QString account = d.accountName.isEmpty()
                                    ? texts.accountNumbered.arg(d.account)
                                    : texts.accountNamed.arg(QString::number(d.account), d.accountName);
        const qint64 change = d.balanceChange();
        QString line = texts.totalsDifference.arg(account, d.month.isEmpty() ? texts.allMonths : d.month,
                                                  amount(balance(d.kept)), amount(balance(d.now)),
                                                  (change > 0 ? QStringLiteral("+") : QString()) + amount(change));
        if (d.kept[4] != d.now[4])
            line += texts.entriesDiffer.arg(d.kept[4]).arg(d.now[4]);
        lines << line;
    }
    if (differences.size() > ShownDifferences)
        lines << QStringLiteral("  ") + texts.moreLines.arg(differences.size() - ShownDifferences);
    return lines;
}

constexpr Placeholder::Kind PlaceholderKinds[] = {Placeholder::Kind::Account, Placeholder::Kind::Category,
                                                  Placeholder::Kind::Counterparty};

// A line of names for each kind of placeholder made, the first few of each.
QStringList placeholderLines(const std::vector<Placeholder>& placeholders, const DevededuTexts& texts)
{
    QStringList lines;
    for (const Placeholder::Kind kind : PlaceholderKinds) {
        if (const QStringList names = placeholderNames(placeholders, kind); !names.isEmpty())
            lines << QStringLiteral("  ") + shortList(names, texts);
    }
    return lines;
}

// A text of a row on one line of the log, whatever bytes a damaged page gave it.
QString oneLine(const QString& text)
{
    QString line = text;
    for (QChar& c : line) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return line;
}

// A row as the user sees it in Brivna: its date, amounts, accounts,
// category, counterparty, name and description, then its number.
QString shownRowLine(const ShownRow& row, const DevededuTexts& texts)
{
    QStringList parts;
    if (!row.date.isEmpty())
        parts << oneLine(row.date);
    const auto amount = [&](const QVariant& value, const QString& text, bool evenZero) {
        if (!value.isNull() && (evenZero || value.toDouble() != 0))
            parts << text.arg(FormatAmount(value.toDouble()).trimmed());
    };
    amount(row.income, texts.shownIncome, false);
    amount(row.expense, texts.shownExpense, false);
    amount(row.amount, texts.shownAmount, true);
    if (!row.toAccount.isEmpty())
        parts << texts.shownTransfer.arg(oneLine(row.account), oneLine(row.toAccount));
    else if (!row.account.isEmpty())
        parts << texts.shownAccount.arg(oneLine(row.account));
    if (!row.category.isEmpty())
        parts << texts.shownCategory.arg(oneLine(row.category));
    if (!row.counterparty.isEmpty())
        parts << texts.shownCounterparty.arg(oneLine(row.counterparty));
    if (!row.name.isEmpty())
        parts << QStringLiteral("\"%1\"").arg(oneLine(row.name));
    if (!row.description.isEmpty())
        parts << texts.shownDescription.arg(oneLine(row.description));
    return QStringLiteral("    ") + parts.join(QStringLiteral(", ")) + u' ' + texts.shownNumber.arg(row.rowid);
}

// What a reference or a group of kept totals names, in the user's words:
// an account, a category of a kind, a counterparty.
QString namedWords(const QString& table, const QVariantList& value, const DevededuTexts& texts)
{
    switch (NamedBy(table)) {
    case Named::Category:
        return texts.categoryCoded.arg(value.value(0).toLongLong() == 1 ? texts.income : texts.expense,
                                       oneLine(value.value(1).toString()));
    case Named::Counterparty:
        return texts.counterpartyNumbered.arg(value.value(0).toString());
    case Named::Account:
        break;
    }
    return texts.accountNumbered.arg(value.value(0).toString());
}

// What the witness that contradicts a row holds.
QString witnessLine(const Contradiction& contradiction, const DevededuTexts& texts)
{
    const QString named = namedWords(contradiction.about, contradiction.value, texts);
    const QString month = contradiction.month.isEmpty() ? texts.allMonths : contradiction.month;
    switch (contradiction.witness) {
    case Contradiction::Witness::Reference:
        return texts.witnessHoldsNo.arg(named);
    case Contradiction::Witness::TotalsCountNone:
        return texts.witnessCountsNone.arg(named, month);
    case Contradiction::Witness::TotalsOneTooMany:
        return texts.witnessOneTooMany.arg(named, month);
    case Contradiction::Witness::TotalsDamagedPage:
        break;
    }
    return texts.witnessFromDamagedPage.arg(named, month);
}

// A line for each category or counterparty and month whose kept totals
// differ, the first few.
QStringList groupDifferenceLines(const std::vector<KeptGroupDifference>& differences, const DevededuTexts& texts)
{
    constexpr size_t ShownDifferences = 10;
    QStringList lines;
    for (size_t i = 0; i < std::min(ShownDifferences, differences.size()); ++i) {
        const KeptGroupDifference& d = differences[i];
        const qint64 change = (d.now[1] - d.now[2]) - (d.kept[1] - d.kept[2]);
        lines << texts.groupTotalsDifference.arg(namedWords(d.totals, d.key, texts), d.month)
                     .arg(d.kept[0])
                     .arg(d.now[0])
                     .arg((change > 0 ? QStringLiteral("+") : QString())
                          + QString::number(double(change) / 100, 'f', 2));
    }
    if (differences.size() > ShownDifferences)
        lines << QStringLiteral("  ") + texts.moreLines.arg(differences.size() - ShownDifferences);
    return lines;
}

// The rows other witnesses contradict, table by table, each as the user
// sees it with what the witness holds on the line below.
QStringList contradictedLines(const std::vector<Contradiction>& contradicted, Database* repaired,
                              const DevededuTexts& texts)
{
    QStringList lines;
    for (auto first = contradicted.begin(); first != contradicted.end();) {
        const auto end =
            std::find_if(first, contradicted.end(), [&](const Contradiction& c) { return c.table != first->table; });
        std::vector<qint64> rowids;
        for (auto c = first; c != end; ++c)
            rowids.push_back(c->rowid);
        std::map<qint64, QString> shown;
        for (const ShownRow& row : repaired ? ReadShownRows(*repaired, first->table, rowids) : std::vector<ShownRow>())
            shown[row.rowid] = shownRowLine(row, texts);
        lines << QStringLiteral("  %1:").arg(tableInList(first->table, texts));
        for (auto c = first; c != end; ++c) {
            const auto row = shown.find(c->rowid);
            lines << (row != shown.end() ? row->second : QStringLiteral("    ") + texts.shownNumber.arg(c->rowid));
            lines << QStringLiteral("      ") + witnessLine(*c, texts);
        }
        first = end;
    }
    return lines;
}

// A record's values one after another, as stored: numbers as they are,
// texts in quotes, an empty value as "-", bytes in hexadecimal.
QString foundRecordLine(const SalvagedRow& row)
{
    QStringList values;
    for (const QVariant& value : row.values) {
        if (value.isNull())
            values << QStringLiteral("-");
        else if (value.typeId() == QMetaType::QString)
            values << QStringLiteral("\"%1\"").arg(oneLine(value.toString()));
        else if (value.typeId() == QMetaType::QByteArray)
            values << QStringLiteral("x'%1'").arg(QString::fromLatin1(value.toByteArray().toHex()));
        else
            values << value.toString();
    }
    return values.join(QStringLiteral(", "));
}

// The repair's log: what the engine found, then every doubtful, undecided,
// rebuilt and lost row as the user sees it (read from the repaired file
// `repaired`, when there is one), table by table under a heading for each
// kind, and every placeholder made.
QString repairLog(const RepairOutcome& outcome, Database* repaired, const DevededuTexts& texts)
{
    QStringList lines{texts.listTitle.arg(native(FinalPath(DataFilePath())))};
    if (!outcome.keptAs.isEmpty())
        lines << texts.damagedKeptAs + native(outcome.keptAs);
    if (!outcome.header.isEmpty())
        lines << QString() << outcome.header;
    if (!outcome.findings.empty()) {
        lines << QString() << texts.listEngineFindings;
        for (const DamageFinding& finding : outcome.findings) {
            const QString about = finding.freePages         ? texts.freePages
                                  : finding.table.isEmpty() ? QString()
                                                            : tableInList(finding.table, texts);
            lines << QStringLiteral("  ")
                         + (about.isEmpty() ? finding.text : about + QStringLiteral(": ") + finding.text);
        }
    }
    if (!outcome.done) {
        lines << QString() << texts.errorNumber + QString::number(outcome.error.code);
        for (const QString& line : outcome.error.description.split(u'\n', Qt::SkipEmptyParts))
            lines << QStringLiteral("  ") + line;
    }
    const auto section =
        [&](const QString& heading, const std::vector<std::pair<QString, std::vector<qint64>>>& tables, bool lost) {
        QStringList section;
        for (const auto& [table, rowids] : tables) {
            if (rowids.empty())
                continue;
            section << QStringLiteral("  %1:").arg(tableInList(table, texts));
            if (lost) {
                for (const qint64 rowid : rowids)
                    section << QStringLiteral("    ") + texts.lostRow.arg(rowid);
                continue;
            }
            const std::vector<ShownRow> shown =
                repaired ? ReadShownRows(*repaired, table, rowids) : std::vector<ShownRow>();
            std::set<qint64> unread(rowids.begin(), rowids.end());
            for (const ShownRow& row : shown) {
                section << shownRowLine(row, texts);
                unread.erase(row.rowid);
            }
            // A row of the program's own tables, or one the file cannot show.
            for (const qint64 rowid : unread)
                section << QStringLiteral("    ") + texts.shownNumber.arg(rowid);
        }
        if (!section.isEmpty())
            lines << QString() << heading << section;
    };
    std::vector<std::pair<QString, std::vector<qint64>>> doubtful, lost, rebuilt, undecided, placeholders, perhapsLost;
    for (const DoubtfulRows& rows : outcome.doubtful)
        doubtful.push_back({rows.table, rows.rowids});
    for (const TableRecovery& table : outcome.recovered) {
        lost.push_back({table.table, table.lostRowids});
        rebuilt.push_back({table.table, table.rebuilt});
        undecided.push_back({table.table, table.undecided});
        placeholders.push_back({table.table, table.placeholders});
        perhapsLost.push_back({table.table, table.perhapsLost});
    }
    section(texts.doubtfulRows, doubtful, false);
    if (!outcome.contradicted.empty())
        lines << QString() << texts.contradictedRows << contradictedLines(outcome.contradicted, repaired, texts);
    section(texts.listUndecided, undecided, false);
    section(texts.listRebuilt, rebuilt, false);
    section(texts.listLost, lost, true);
    section(texts.listPerhapsLost, perhapsLost, true);
    // A placeholder stands for a row not saved: as much of it as is known.
    section(texts.placeholdersMade, placeholders, false);
    if (outcome.rules.settingsRowLost)
        lines << QString() << texts.settingsRowLost;
    if (outcome.rules.wizardMarkLost)
        lines << QString() << texts.wizardMarkLost;
    if (const QStringList codes = CodesMendedLines(outcome.rules, texts); !codes.isEmpty())
        lines << QString() << codes;
    const auto byTable = [](const std::vector<std::pair<QString, qint64>>& rows) {
        const std::map<QString, std::vector<qint64>> grouped = RowsByTable(rows);
        return std::vector<std::pair<QString, std::vector<qint64>>>(grouped.begin(), grouped.end());
    };
    section(texts.keptFromPastCount, byTable(outcome.rules.keptFromPastCount), false);
    section(texts.codesWrittenAsRead, byTable(outcome.rules.codesWrittenAsRead), false);
    // What a record found in damaged bytes held, value by value: it is in no file.
    QStringList found;
    for (const TableRecovery& table : outcome.recovered) {
        if (table.found.empty())
            continue;
        found << QStringLiteral("  %1:").arg(tableInList(table.table, texts));
        for (const SalvagedRow& row : table.found)
            found << QStringLiteral("    ") + foundRecordLine(row) + u' ' + texts.shownNumber.arg(row.rowid);
    }
    if (!found.isEmpty())
        lines << QString() << texts.listFound << found;
    return joinLines(lines) + u'\n';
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

// What killed runs left of their temporary files, now that no other run
// works on the data file: in the data folder, and beside the file the data
// file's path names where that lies elsewhere; and copies that a killed
// command was keeping of a file it did not replace.
void removeLeftovers()
{
    RemoveUnfinishedKeptCopies(DataFilePath());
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
    const QString chosen = conversation_.chooseFile(QDir(ArchiveFolder()).filePath(DefaultArchiveName(texts_, Today())),
                                                    fileFilter(), FileChoice::Save);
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
    bool damaged = false;
    if (!copyDatabaseFile(DataFilePath(), target, &error, &damaged)) {
        conversation_.fail(texts_.archiveFailed + u'\n' + (damaged ? texts_.repairFirst : describe(error, texts_)),
                           QString(), MessageIcon::Critical);
        return false;
    }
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
    working(true);
    FileStepError error;
    bool damaged = false;
    const bool compactedOk = compactDataFile(DataFilePath(), &error, &damaged, progress().tick);
    working(false);
    if (!compactedOk) {
        conversation_.fail(texts_.compactFailed + u'\n' + (damaged ? texts_.repairFirst : describe(error, texts_)),
                           QString(), MessageIcon::Critical);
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
    const RepairOutcome outcome = repairDataFile(DataFilePath(), texts_, progress());
    working(false);

    // The summary speaks of kinds of data in the user's words; what the
    // engine found and every row to check go to the log.
    QStringList damage = outcome.header;
    if (!outcome.findings.empty())
        damage << texts_.damageFound << wrappedList(damagedKinds(outcome.findings, texts_));
    const auto logLine = [&](Database* repaired) {
        FileStepError error;
        const QString written = writeRepairLog(repairLog(outcome, repaired, texts_), &error);
        return written.isEmpty() ? texts_.rowsListFailed + describe(error, texts_)
                                 : texts_.rowsListedIn + native(written);
    };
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
        QStringList why = failure.kind == FileStepError::Kind::NoRoom
                              ? QStringList{describe(failure, texts_)}
                              : QStringList{texts_.repairLeftFile, logLine(nullptr)};
        if (!outcome.notTaken.isEmpty() && failure.kind != FileStepError::Kind::NoRoom)
            why.prepend(texts_.repairNotTaken + u'\n' + outcome.notTaken);
        conversation_.fail(joinLines(QStringList{texts_.repairFailed} + why + damage), QString(),
                           MessageIcon::Critical);
        return false;
    }
    QStringList lines = damage;
    if (outcome.reindexed)
        lines << texts_.indexesRebuilt;
    bool lost = false, maybeLost = false, undecided = false, rebuilt = false;
    for (const TableRecovery& table : outcome.recovered) {
        lost = lost || table.lost.value_or(table.lostAtLeast) > 0 || table.notFound;
        maybeLost = maybeLost || !table.lost;
        // A record found in damaged bytes may have been a row: it is to check.
        undecided = undecided || !table.undecided.empty() || !table.found.empty();
        rebuilt = rebuilt || !table.rebuilt.empty();
    }
    // Made anew from the tables, the indexes of a file lose no row: its
    // tables are named only where the witnesses find one lost.
    if (!outcome.recovered.empty() && (!outcome.reindexed || lost || maybeLost)) {
        lines << texts_.rowsRecovered;
        std::vector<TableRecovery> programTables;
        for (const TableRecovery& table : outcome.recovered) {
            if (IsProgramTable(table.table))
                programTables.push_back(table);
            else
                lines << recoveryLine(TableInUserWords(texts_, table.table), table, texts_);
        }
        if (!programTables.empty())
            lines << recoveryLine(texts_.programTables, programTablesTogether(programTables), texts_);
        for (const TableRecovery& table : outcome.recovered) {
            if (table.notFound)
                lines << QStringLiteral("  ") + texts_.tableNotFound.arg(tableInList(table.table, texts_));
        }
    }
    if (!outcome.totalsDiffer.empty())
        lines << texts_.keptTotalsDiffer << totalsDifferenceLines(outcome.totalsDiffer, texts_);
    if (!outcome.doubtful.empty()) {
        lines << texts_.doubtfulRows;
        for (const DoubtfulRows& rows : outcome.doubtful)
            lines << QStringLiteral("  %1: %2").arg(tableInList(rows.table, texts_)).arg(rows.rowids.size());
    }
    if (!outcome.groupsDiffer.empty())
        lines << texts_.keptGroupsDiffer << groupDifferenceLines(outcome.groupsDiffer, texts_);
    if (!outcome.contradicted.empty()) {
        lines << texts_.contradictedRows;
        std::map<QString, qint64> contradicted;
        for (const Contradiction& row : outcome.contradicted)
            ++contradicted[row.table];
        for (const auto& [table, count] : contradicted)
            lines << QStringLiteral("  %1: %2").arg(tableInList(table, texts_)).arg(count);
    }
    // Rows a witness contradicts, or kept totals that disagree, are never
    // passed over: nothing was lost only where every witness agrees.
    const bool witnessesDisagree = !outcome.contradicted.empty() || !outcome.groupsDiffer.empty()
                                   || !outcome.rules.codes.empty() || !outcome.rules.keptFromPastCount.empty()
                                   || !outcome.rules.codesWrittenAsRead.empty();
    if ((!outcome.keptAs.isEmpty() || outcome.reindexed) && EveryRowSaved(outcome.recovered) && !undecided
        && outcome.doubtful.empty() && outcome.totalsDiffer.empty() && !witnessesDisagree)
        lines << texts_.nothingLost;
    if (!outcome.placeholders.empty())
        lines << texts_.placeholdersMade << placeholderLines(outcome.placeholders, texts_);
    lines << RulesMendedLines(outcome.rules, texts_);
    if (!outcome.keptAs.isEmpty())
        lines << texts_.damagedKeptAs + native(outcome.keptAs);
    if (!outcome.findings.empty() || !outcome.header.isEmpty()) {
        std::unique_ptr<Database> repaired = Database::openExisting(DataFilePath());
        lines << logLine(repaired.get());
    }
    // Plain "completed" only when every row came back as the file held it.
    const bool toCheck =
        undecided || rebuilt || !outcome.doubtful.empty() || !outcome.totalsDiffer.empty() || witnessesDisagree;
    const QString done = lost        ? texts_.repairDoneWithLoss
                         : maybeLost ? texts_.repairDoneMaybeWithLoss
                         : toCheck   ? texts_.repairDoneToCheck
                                     : texts_.repairDone;
    const bool warn = lost || maybeLost || toCheck;
    QStringList first{done};
    if (lost)
        first << texts_.rowsNotSaved.arg(notSavedByKind(outcome.recovered, texts_).join(QStringLiteral(", ")));
    conversation_.tell(joinLines(first + lines), QString(), warn ? MessageIcon::Exclamation : MessageIcon::None);
    return true;
}

}  // namespace brivna
