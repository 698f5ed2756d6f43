#pragma once
// Plondra's removal: the confirmation, the check of the uninstall script, the
// checks that neither Brivna nor its reminder run is working on the data,
// the removal of Brivna's desktop shortcut and the start of the script. The
// window's button and `plondra --uninstall` run this same code.

#include "core/platform/Conversation.h"
#include "uninstaller/PlondraTexts.h"

#include <QString>

namespace brivna {

// The installation's uninstall script: tarmix.sh in the program folder.
QString UninstallScriptPath();

enum class ScriptCheck {
    Ready,    // a regular file owned by this user or by root that nobody else may change
    Missing,  // no regular file there
    Unsafe,   // a link, or a file another user owns or may change
};
ScriptCheck CheckUninstallScript(const QString& path);

enum class RemovalOutcome {
    Declined,       // the question was answered No: nothing happened
    ScriptMissing,  // the window stays, so the user may try again
    ScriptUnsafe,
    ProgramRunning,  // Brivna or its reminder run holds the data
    StartFailed,
    Started,  // the shortcut is gone and the script runs
};

// True for the outcomes after which the program ends.
bool EndsProgram(RemovalOutcome outcome);

RemovalOutcome RemoveInstallation(Conversation& conversation, const PlondraTexts& texts);

}  // namespace brivna
