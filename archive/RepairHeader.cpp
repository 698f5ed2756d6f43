// The repair's first step: a copy of the data file to work on, with the
// header and schema mended where the engine cannot read past them.

#include "archive/EngineQueries.h"
#include "archive/FileHeader.h"
#include "archive/FileSteps.h"
#include "archive/JournalRollBack.h"
#include "archive/PageFormat.h"
#include "archive/RepairReport.h"
#include "archive/RepairSteps.h"
#include "archive/SchemaMend.h"
#include "core/platform/DataFileJournal.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>

namespace brivna {

namespace {

// What the header's faults were, one line each.
QStringList headerFaultLines(const std::vector<HeaderFault>& faults, const DevededuTexts& texts)
{
    // In the order of HeaderFault.
    const QString* names[] = {&texts.headerMagicText,        &texts.headerPageSize,     &texts.headerFormatVersions,
                              &texts.headerPayloadFractions, &texts.headerPageCount,    &texts.headerSchemaFormat,
                              &texts.headerPageOne,          &texts.headerTextEncoding, &texts.headerReservedBytes,
                              &texts.headerEndsWithinAPage};
    QStringList lines;
    for (const HeaderFault fault : faults)
        lines << *names[size_t(fault)];
    return lines;
}

// Writes a copy of the working copy with its header mended, where the
// header needs it, and reads that from then on; `remakePageOne` makes page 1
// anew above the schema's leaves.
bool mendHeader(RepairRun& run, bool remakePageOne)
{
    const std::optional<FileHeader> header = ReadFileHeader(run.work.path(), run.progress.tick, remakePageOne);
    // A file in which not one page holds together as a data base's (empty,
    // cut to its header, text, random bytes), or another program's data
    // base, holds nothing a repair could read: it is said for what it is and
    // left alone.
    if (!remakePageOne && HoldsNoDataBase(run.work.path(), header)) {
        run.outcome.refused = run.texts.noDataBase;
        run.outcome.noDataBase = true;
        return false;
    }
    if (!header || !header->needsMending()) {
        // The work copy is the source as it was read.
        if (header && !remakePageOne)
            run.useSource(run.work.path(), header);
        return true;
    }
    run.progress.at(run.texts.stepMending);
    run.roomFor(run.work.path());
    run.mended.emplace(run.dataFile);
    FileStepError fileError;
    if (!run.mended->isValid()
        || !WriteMendedCopy(run.work.path(), *header, run.mended->path(), &fileError, run.progress.tick))
        return run.copyFailed(*run.mended, fileError);
    FileStepDone("header mended");
    run.useSource(run.mended->path());
    run.outcome.header << run.texts.headerMended << headerFaultLines(header->faults, run.texts);
    run.cutShort = std::any_of(header->faults.begin(), header->faults.end(), [](HeaderFault fault) {
        return fault == HeaderFault::PageCount || fault == HeaderFault::EndsWithinAPage;
    });
    return true;
}

// Mends the schema, where it is not the program's own, in the mended copy
// (made now where the header needed no mending).
bool mendSchema(RepairRun& run)
{
    if (!SchemaNeedsMending(run.source, run.sourceHeader()))
        return true;
    FileStepError fileError;
    if (!run.mended) {
        run.roomFor(run.source);
        run.mended.emplace(run.dataFile);
        if (!run.mended->isValid() || !CopyFileContents(run.source, run.mended->path(), &fileError))
            return run.copyFailed(*run.mended, fileError);
        // A copy of every byte holds the header the source holds.
        run.useSource(run.mended->path(), run.sourceHeader());
    }
    const bool mended =
        MendSchema(run.source, run.sourceHeader(), &fileError, &run.outcome.tablesNotFound, &run.rootsPastTheEnd);
    run.sourceWritten();
    if (!mended)
        return run.copyFailed(*run.mended, fileError);
    run.outcome.header << run.texts.schemaMended;
    return true;
}

// The objects of the user's own the file open as `db` declares, each table
// with its rows.
std::vector<UsersObject> readUsersObjects(Database& db)
{
    std::vector<UsersObject> objects;
    for (const SchemaRow& row : UsersObjects(ReadSchemaRows(db).value_or(std::vector<SchemaRow>{})))
        objects.push_back({row.type, row.name, row.type == QLatin1String("table") ? CountRows(db, row.name) : 0});
    return objects;
}

// Takes the images a journal every record of which proves itself puts on
// pages the engine's check of its roll-back finds damaged out of those it
// puts back: their page numbers may have been flipped, and the repair names
// the rows they held where it would put them on the wrong page. The pages
// they belong to are not known, so neither is every page the change wrote.
// How many were taken out.
size_t takeOutImagesOnDamagedPages(RollbackJournal& journal, const DamageWhereRolledBack& where)
{
    for (const RollbackJournal::PageImage& image : where.imagesOnDamagedPages) {
        std::erase_if(journal.proven, [&](const RollbackJournal::PageImage& proven) { return proven.at == image.at; });
        journal.unprovenPages.push_back(image);
        journal.recordsLost = true;
    }
    return where.imagesOnDamagedPages.size();
}

}  // namespace

// The data file and a journal a crashed write left beside it are only read.
// The journal holds the pages as they were before that write: the engine
// rolls it back in a byte copy of the file and its journal, and a header
// the engine cannot read past is mended after that in a further copy. A
// journal the engine would not roll back whole (its header damaged or its
// first sector lost, a record damaged, cut short) still proves each page
// whose checksum holds, those after a damaged record too: those are put back
// in the copy by the program itself, the rest counted (the rows on the pages
// they name are named later; where records are lost with their page
// numbers, the summary says the change could not be bounded), and the copy takes
// the data file's place even where it is sound, so that the damaged journal
// goes with the kept file and never stays beside the data file. A record
// that proves itself may still name the wrong page: one whose image lands
// where the engine's check finds damage is not put back.
bool ReadHeader(RepairRun& run)
{
    const QString journal = JournalOf(FinalPath(run.dataFile));
    const bool hasJournal = QFileInfo::exists(journal);
    RollbackJournal rollback = ReadRollbackJournal(run.dataFile);
    // Each copy of a file takes as much room again.
    run.roomFor(FinalPath(run.dataFile));
    if (hasJournal)
        run.roomFor(journal);
    // One more, in which a journal that rolls back whole is tried first.
    if (rollback.everyRecordProven())
        run.roomFor(FinalPath(run.dataFile));
    {
        FileStepError fileError;
        if (!run.work.isValid() || !CopyFileContents(run.dataFile, run.work.path(), &fileError)
            || (hasJournal && !CopyFileContents(journal, JournalOf(run.work.path()), &fileError)))
            return run.copyFailed(run.work, fileError);
    }
    size_t misplaced = 0;
    bool unbounded = false;
    if (rollback.hot && rollback.everyRecordProven()) {
        const std::optional<DamageWhereRolledBack> where = DamageWhereItsRollBackLies(run.dataFile, rollback);
        if (!where)
            return run.failed({FileStepError::Kind::Other, run.work.path()}, SQLITE_CANTOPEN);
        misplaced = takeOutImagesOnDamagedPages(rollback, *where);
        unbounded = where->unbounded();
    }
    if (rollback.hot && !rollback.whole()) {
        QFile::remove(JournalOf(run.work.path()));
        if (!PutBackProvenPages(run.work.path(), rollback))
            return run.failed({FileStepError::Kind::Other, run.work.path()}, SQLITE_CANTOPEN);
        run.journalPutBack = true;
        run.outcome.journalPagesUnproven = rollback.unproven;
        QFile journalFile(rollback.path);
        const bool journalRead = journalFile.open(QIODevice::ReadOnly);
        for (const RollbackJournal::PageImage& image : rollback.unprovenPages) {
            std::vector<qint64>& heldBefore = run.journalPagesUnproven[image.page];
            if (journalRead && journalFile.seek(image.at))
                heldBefore = RowidsOfALeafImage(journalFile.read(rollback.pageSize), image.page);
        }
        run.outcome.journalUnbounded = rollback.recordsLost;
        run.outcome.header << ForCount(run.texts.journalPutBack, rollback.proven.size()).arg(rollback.proven.size());
        if (misplaced > 0)
            run.outcome.header << ForCount(run.texts.journalPagesMisplaced, qint64(misplaced)).arg(misplaced);
        if (rollback.unproven > 0)
            run.outcome.header << ForCount(run.texts.journalPagesUnproven, rollback.unproven).arg(rollback.unproven);
        if (rollback.recordsLost)
            run.outcome.header << run.texts.journalUnbounded;
        FileStepDone("journal's proven pages put back");
    } else if (hasJournal) {
        RollBackJournal(run.work.path());
        if (unbounded) {
            run.outcome.journalUnbounded = true;
            run.outcome.header << run.texts.journalDamagedAfterRollBack;
        }
        FileStepDone("journal rolled back");
    }
    run.useSource(run.work.path());
    if (!mendHeader(run, false))
        return false;
    QString error;
    run.db = Database::openExisting(run.source, &error);
    if (run.db)
        run.usersObjects = readUsersObjects(*run.db);
    // A schema whose tree cannot be read at all under a sound page 1 is read
    // again from its leaves, under a page 1 made anew in a copy; one that is
    // not the program's own, whole and as the program writes it, is mended
    // from the program's own.
    if (run.db && SchemaNeedsMending(run.source, run.sourceHeader())) {
        run.db.reset();
        if (!run.mended && !SchemaRowsReadable(run.source, run.sourceHeader()) && !mendHeader(run, true))
            return false;
        if (!mendSchema(run))
            return false;
        run.db = Database::openExisting(run.source, &error);
    }
    if (!run.db) {
        run.outcome.error = {SQLITE_CANTOPEN, error};
        return false;
    }
    // A file under another data-file password is no damage: a repair would
    // make a file Brivna refuses as well.
    if (const DataFileVerdict needs = CheckProgramsNeeds(*run.db, DataFilePassword());
        needs.flaw == DataFileFlaw::OtherPassword) {
        run.outcome.refused = WhyRefused(needs, run.texts);
        return false;
    }
    ReportEngineProgress(*run.db, run.progress.tick);
    return true;
}

}  // namespace brivna
