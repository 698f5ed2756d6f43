#include "archive/JournalRollBack.h"

#include "archive/EngineQueries.h"
#include "archive/FileSteps.h"
#include "archive/SoundDataFile.h"

#include <QFile>

#include <optional>

namespace brivna {

namespace {

// Whether the verdict takes the data file at `path` in a copy beside it:
// with `journal` rolled back into the copy, or without one as the file
// stands. Empty where the copy could not be made.
std::optional<bool> copyPasses(const QString& path, const RollbackJournal* journal, const QString& password,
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
    const bool passes = CheckDataFileContent(copy.path(), password, tick).sound();
    QFile::remove(copiedJournal);
    return passes;
}

}  // namespace

JournalStanding JudgeJournalByItsRollBack(const QString& path, const QString& password,
                                          const std::function<void()>& tick)
{
    const RollbackJournal journal = ReadRollbackJournal(path);
    const JournalStanding standing = JudgeJournal(path, journal);
    if (standing != JournalStanding::Whole && standing != JournalStanding::Damaged)
        return standing;
    if (copyPasses(path, &journal, password, tick).value_or(true))
        return standing;
    return copyPasses(path, nullptr, password, tick).value_or(false) ? JournalStanding::Foreign : standing;
}

}  // namespace brivna
