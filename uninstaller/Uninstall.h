#pragma once
// Plondra's removal: the confirmation, the check of the uninstall script, the
// checks that no other program (Brivna, its reminder run, Devededu) is
// working on the data, the removal of Brivna's desktop shortcut and the run
// of the script. The window's button and `plondra --uninstall` run this same
// code.

#include "core/platform/Conversation.h"
#include "uninstaller/PlondraTexts.h"

#include <QString>

#include <optional>

namespace brivna {

// The installation's uninstall script: tarmix.sh in the program folder.
QString UninstallScriptPath();

enum class ScriptCheck {
    Ready,    // a regular file owned by this user or by root that nobody else may change, in such a folder
    Missing,  // no regular file there
    Unsafe,   // a link, or a file or folder another user owns or may change
};

// The uninstall script and its folder, opened once and checked through what
// was opened: what runs is what was checked, and it works in the folder that
// was checked, even where a name came to stand for another file or folder in
// between. The script is a shell script; it runs with /bin/sh, with its path
// as $0, the opened folder as its working folder and as its argument (the
// descriptor's path, /dev/fd/N), so that it looks no name up again.
class UninstallScript {
public:
    explicit UninstallScript(const QString& path = UninstallScriptPath());
    ~UninstallScript();
    UninstallScript(const UninstallScript&) = delete;
    UninstallScript& operator=(const UninstallScript&) = delete;

    ScriptCheck check() const { return check_; }
    QString path() const { return path_; }
    // Runs the checked script to its end, its output on this program's; its
    // exit status (1 when it did not end by itself), none when it could not
    // be started.
    std::optional<int> run() const;

private:
    QStringList shellArguments() const;
    QString folderDescriptorPath() const;
    QString path_;
    int folder_ = -1;
    int descriptor_ = -1;
    ScriptCheck check_ = ScriptCheck::Missing;
};

enum class RemovalOutcome {
    Declined,       // the question was answered No: nothing happened
    ScriptMissing,  // the window stays, so the user may try again
    ScriptUnsafe,
    ProgramRunning,  // Brivna, its reminder run or Devededu holds the data
    StartFailed,
    Started,  // the shortcut is gone and the script has run
};

// True for the outcomes after which the program ends.
bool EndsProgram(RemovalOutcome outcome);

struct Removal {
    RemovalOutcome outcome = RemovalOutcome::Declined;
    int scriptStatus = 0;  // the script's exit status, once it has run
};

// The removal waits for the script, so that what it did can be told.
Removal RemoveInstallation(Conversation& conversation, const PlondraTexts& texts);

// Tells the user, after a removal that ran the script, what it removed (or
// that the script failed, with its status) and where the data stays: the
// script keeps the data folder, which the window warned would be lost.
void SayWhatWasRemoved(Conversation& conversation, const PlondraTexts& texts, int scriptStatus);

}  // namespace brivna
