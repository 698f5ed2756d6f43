#include "archive/JournalRollBack.h"

#include "archive/EngineQueries.h"
#include "archive/FileSteps.h"
#include "archive/SoundDataFile.h"

#include <QFile>

#include <optional>

namespace brivna {

namespace {

// What the verdict finds of the data file at `path` in a copy beside it:
// with `journal` rolled back into the copy, or without one as the file
// stands. Empty where the copy could not be made.
std::optional<DataFileFlaw> flawOfCopy(const QString& path, const RollbackJournal* journal, const QString& password,
                                       const std::function<void()>& tick)
{
    TemporaryFileBeside copy(path);
    FileStepError error;
    if (!copy.isValid() || !CopyFileContents(path, copy.path(), &error))
        return std::nullopt;
    const QString copiedJournal = JournalOf(copy.path());
    if (journal && journal->whole()) {
        const bool copied = CopyFileContents(journal->path, copiedJournal, &error);
        if (copied)
            RollBackJournal(copy.path());
        QFile::remove(copiedJournal);
        if (!copied)
            return std::nullopt;
    } else if (journal && !PutBackProvenPages(copy.path(), *journal)) {
        return std::nullopt;
    }
    const DataFileFlaw flaw = CheckDataFileContent(copy.path(), password, tick).flaw;
    QFile::remove(copiedJournal);
    return flaw;
}

// Whether a roll-back the verdict refuses spoils the file as it stands: a
// sound one, or, rolled back whole, one refused for something else (a
// version row, a rule) whose pages and indexes hold together, which the
// roll-back damages. A crashed write's own journal puts back the file as it
// was before the write, so it damages no page the file as it stands has
// whole. Of a journal that is not whole only the pages it proves are put
// back, which may leave the write half undone: there only a sound file as it
// stands tells.
bool rollBackSpoils(DataFileFlaw rolledBack, DataFileFlaw asItStands, bool whole)
{
    switch (asItStands) {
    case DataFileFlaw::None:
        return true;
    // Nothing tells whether its pages hold together: not read, or said before them.
    case DataFileFlaw::NotADatabase:
    case DataFileFlaw::NoDataBase:
    case DataFileFlaw::OtherPassword:
    case DataFileFlaw::Damaged:
        return false;
    default:
        return whole && rolledBack == DataFileFlaw::Damaged;
    }
}

}  // namespace

JournalStanding JudgeJournalByItsRollBack(const QString& path, const QString& password,
                                          const std::function<void()>& tick)
{
    const RollbackJournal journal = ReadRollbackJournal(path);
    const JournalStanding standing = JudgeJournal(path, journal);
    if (standing == JournalStanding::Foreign && FitsTheFileButForPageOne(path, journal)) {
        const std::optional<DataFileFlaw> rolledBack = flawOfCopy(path, &journal, password, tick);
        return rolledBack == DataFileFlaw::None ? JournalStanding::Whole : standing;
    }
    if (standing != JournalStanding::Whole && standing != JournalStanding::Damaged)
        return standing;
    const std::optional<DataFileFlaw> rolledBack = flawOfCopy(path, &journal, password, tick);
    if (!rolledBack || *rolledBack == DataFileFlaw::None)
        return standing;
    const std::optional<DataFileFlaw> asItStands = flawOfCopy(path, nullptr, password, tick);
    return asItStands && rollBackSpoils(*rolledBack, *asItStands, journal.whole()) ? JournalStanding::Foreign
                                                                                   : standing;
}

}  // namespace brivna
