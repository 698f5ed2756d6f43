#pragma once
// The steps of the repair (see Repair.h) and what they hand on to each
// other. A step that returns false ends the repair: the outcome then says
// why, or that the file was found sound.

#include "archive/FileHeader.h"
#include "archive/FileSteps.h"
#include "archive/Repair.h"
#include "archive/RowRecovery.h"
#include "archive/SoundDataFile.h"
#include "core/data/Database.h"

#include <QString>
#include <QStringList>

#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace brivna {

// What the steps of one repair share.
struct RepairRun {
    RepairRun(const QString& dataFile, const DevededuTexts& texts, const WorkProgress& progress);

    const QString dataFile;
    const DevededuTexts& texts;
    const WorkProgress& progress;
    RepairOutcome outcome;

    // The copy of the data file the repair works on; a copy of it with its
    // header or schema mended, where they needed it; and the one of the two
    // the later steps read, open.
    TemporaryFileBeside work;
    std::optional<TemporaryFileBeside> mended;
    // The work copy had a damaged journal's proven pages put back: it takes
    // the data file's place, with that journal kept beside the damaged file.
    bool journalPutBack = false;
    // The file ends before the pages its header counts, or within a page.
    bool cutShort = false;
    // The tables an object of which had its root past the end of the file.
    QStringList rootsPastTheEnd;
    // The pages the damaged journal names but does not prove, each with
    // the rowids its damaged image held where that is a table's leaf.
    std::map<qint64, std::vector<qint64>> journalPagesUnproven;
    // The file the later steps read, set through useSource.
    QString source;
    // Makes the file at `path` the source: with `header` where that is what
    // ReadFileHeader read of the file as it stands, else to be read when
    // first asked for (a copy with a header of its own).
    void useSource(const QString& path, std::optional<FileHeader> header = std::nullopt);
    // The source was written: its header is read anew when next asked for.
    void sourceWritten() { sourceHeaderRead_ = false; }
    // The header of the source as ReadFileHeader reads it (nothing where it
    // cannot be read), read once for the file as it stands and given to each
    // step that reads its pages itself.
    const std::optional<FileHeader>& sourceHeader();
    // The header of the file at `path`, one of the repair's copies: the
    // source's as read once, any other file's read now.
    std::optional<FileHeader> headerOf(const QString& path);
    std::unique_ptr<Database> db;
    // The objects of the user's own the data file declares, as first read:
    // a mended schema holds the program's alone.
    std::vector<UsersObject> usersObjects;

    // The reader of what can be read of `source`, which also says where the
    // damage lies; the engine's check on a connection of its own, and what
    // it found, line by line.
    std::optional<RowRecovery> rows;
    std::unique_ptr<Database> checking;
    std::future<QStringList> checked;
    QStringList damage;
    // Indexes a page of which holds another layout's entries: they witness nothing.
    QStringList misshapenIndexes;

    // The file rebuilt from what can be read of `source`, and the repair's
    // outcome as the rebuilding leaves it, which is the repair's once the
    // file is taken: a rebuilding that is not taken leaves no trace.
    struct Rebuilt {
        std::optional<TemporaryFileBeside> file;
        RepairOutcome outcome;
        bool made = false;
    };
    std::optional<Rebuilt> rebuilt;
    // A copy of `source` with its indexes made anew.
    std::optional<TemporaryFileBeside> reindexed;
    // The copy that takes the data file's place.
    TemporaryFileBeside* repaired = nullptr;
    // Writes the log of the change before the copy takes the data file's place.
    RepairLogWriter writeLog;

    // Counts a copy of `copied` in the room the repair needs.
    void roomFor(const QString& copied, int copies = 1);
    // Each false, the outcome saying why: a file step that failed, and the
    // failure to make or write a copy.
    bool failed(const FileStepError& why, int otherwise);
    bool copyFailed(const TemporaryFileBeside& copy, const FileStepError& fileError);

private:
    std::optional<FileHeader> sourceHeader_;
    bool sourceHeaderRead_ = false;
};

// The steps in the order of Repair.h, each in its file. The survey starts
// the engine's check, and AwaitEngineCheck gives what it found to the
// tables; ReadTables decides the way (left as it is, reindexed, rebuilt).
bool ReadHeader(RepairRun& run);
bool SurveyPages(RepairRun& run);
void AwaitEngineCheck(RepairRun& run);
void RebuildFromPages(RepairRun& run);
bool ReadTables(RepairRun& run);
// The verdict but the engine's integrity check of the file at `path`, whose
// header as read is `header`.
DataFileVerdict VerdictBesideTheEngine(const QString& path, const std::optional<FileHeader>& header,
                                       const std::function<void()>& tick);
bool CheckProgramsRules(RepairRun& run);
void AskWitnesses(RepairRun& run);
bool SwapIn(RepairRun& run);

// What the engine last said of a failed statement on the connection, with
// the system's error number behind it: the one the engine kept or, where a
// statement's failure kept none, the last one of the file it writes.
EngineError LastFailure(Database& db);
// A file step's failure as the engine's: a full disk is said as such,
// whichever file found no room.
EngineError FileStepFailure(const FileStepError& why, int otherwise);

}  // namespace brivna
