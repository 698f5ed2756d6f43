#pragma once
// Devededu's four commands on the data file beside it: archive, restore,
// compact and repair. The window's buttons and the command line run these
// same functions; only the Conversation differs.
//
// Each command holds the data folder's lock (the one Brivna holds for its
// whole run) from its first touch of the data file to its last, so it never
// works on a file in use and Brivna cannot start while it runs. Every file is
// written beside its place under a temporary name, put on disk and renamed
// into place: a failure leaves the data file as it was.

#include "archive/DevededuTexts.h"
#include "archive/WorkProgress.h"
#include "core/platform/Conversation.h"

#include <QDate>
#include <QString>

#include <functional>

namespace brivna {

struct FileStepError;

// Where the last archive went (the setting), while that folder is there.
inline const QString ArchiveFolderSetting = QStringLiteral("Devededu/ArchiveFolder");
// Where both file dialogs start: where the last archive went, or the user's
// home folder.
QString ArchiveFolder();
// The name Archive suggests: the prefix and the day as "dd_mmm_yy" (the
// month's short name in the system's language).
QString DefaultArchiveName(const DevededuTexts& texts, const QDate& day);
// The archive's file name from the chosen one: ".fns" is appended unless the
// name ends in it (in any letter case).
QString ArchiveFileName(const QString& chosen);

class DataFileCommands {
public:
    // Where the user gives the commands: the window's buttons or the command
    // line, which the messages name.
    enum class Front { Window, CommandLine };

    DataFileCommands(Conversation& conversation, const DevededuTexts& texts, Front front = Front::Window) :
        conversation_(conversation), texts_(texts), front_(front)
    {}

    // Called with true before a long step and with false after it (the
    // window's wait label).
    std::function<void(bool)> onWorking;
    // Called with the name of each step of the long work as it begins.
    std::function<void(const QString&)> onStep;
    // Called now and then while the work goes on within a step.
    std::function<void()> onProgress;

    // The start check: false, after telling the user, while another program
    // (Brivna, its reminder run or another Devededu) holds the data file.
    bool CheckDataFileFree();

    // Each command is true when its work was done.
    bool Archive();
    bool Restore();
    bool Compact();
    bool Repair();

private:
    class Lock;
    // Takes the lock, or tells the user who holds the data file; then sets
    // aside a journal beside the data file that cannot belong to it, or
    // whose roll-back would damage the file as it stands, before the engine
    // could roll it in, and says so.
    bool lockDataFile(Lock& lock);
    bool setAsideForeignJournal();
    void working(bool on);
    WorkProgress progress() const;
    QString fileFilter() const;
    // That the data file is damaged and how the user has it repaired.
    const QString& repairFirst() const;
    // Where no repair can mend the data file: the command that puts an
    // archive in its place, and with no archive, the file moved aside for a
    // new, empty one, with its path.
    QString restoreArchive() const;
    // Why the data file cannot be read as a file at all (it is missing, a
    // folder, a pipe or a device, or not to be read), with its path; empty
    // when it can. A missing one is fine where `mayBeMissing`.
    QString whyNoDataFile(bool mayBeMissing = false) const;
    // Checks the data file as Restore checks a file before it takes the data
    // file's place: what keeps Archive from copying it and Compact from
    // rewriting it, in the user's words; empty for a file Restore takes.
    QString whyDataFileRefused();
    // Checks the data file, then has `write` write it anew (named `step`
    // meanwhile), the wait shown throughout; false, after telling the user
    // (`failed` first), where the check refused the file or the writing failed.
    bool writeCheckedDataFile(const QString& step, const QString& failed,
                              const std::function<bool(FileStepError*, bool*)>& write);

    Conversation& conversation_;
    const DevededuTexts& texts_;
    Front front_;
};

}  // namespace brivna
