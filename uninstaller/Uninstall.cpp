#include "uninstaller/Uninstall.h"

#include "core/data/Database.h"
#include "core/platform/Edition.h"
#include "core/platform/Shortcuts.h"
#include "core/platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <chrono>
#include <sys/stat.h>
#include <unistd.h>

namespace brivna {

namespace {

// Which of the two runs of Brivna holds the data: its main window answers on
// its channel; a reminder run holds the data folder's lock without one.
enum class Running { Nothing, MainProgram, Reminder };

Running whatIsRunning(RunningInstance& instance)
{
    if (IsInstanceRunning(EditionTitle()))
        return Running::MainProgram;
    if (instance.claim(QString(), std::chrono::milliseconds(0)) == RunningInstance::Claim::InUse)
        return Running::Reminder;
    return Running::Nothing;
}

// Deletes the desktop shortcut that Brivna's settings window makes, known by
// its file name; anything else of that name (a folder) stays.
void deleteDesktopShortcut()
{
    const QFileInfo shortcut(DesktopShortcutPath());
    if (shortcut.isSymLink() || shortcut.isFile())
        QFile::remove(shortcut.filePath());
}

}  // namespace

QString UninstallScriptPath() { return QDir(ProgramFolder()).filePath(QStringLiteral("tarmix.sh")); }

ScriptCheck CheckUninstallScript(const QString& path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return ScriptCheck::Missing;
    if (S_ISLNK(status.st_mode))
        return ScriptCheck::Unsafe;
    if (!S_ISREG(status.st_mode))
        return ScriptCheck::Missing;
    if ((status.st_uid != ::geteuid() && status.st_uid != 0) || (status.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return ScriptCheck::Unsafe;
    return ScriptCheck::Ready;
}

bool EndsProgram(RemovalOutcome outcome)
{
    return outcome != RemovalOutcome::Declined && outcome != RemovalOutcome::ScriptMissing
           && outcome != RemovalOutcome::ScriptUnsafe;
}

RemovalOutcome RemoveInstallation(Conversation& conversation, const PlondraTexts& texts)
{
    if (!conversation.ask(texts.confirmation, texts.confirmationTitle, MessageIcon::Question))
        return RemovalOutcome::Declined;

    const QString script = UninstallScriptPath();
    switch (CheckUninstallScript(script)) {
    case ScriptCheck::Missing:
        conversation.fail(texts.scriptMissing, texts.scriptMissingTitle, MessageIcon::Critical);
        return RemovalOutcome::ScriptMissing;
    case ScriptCheck::Unsafe:
        conversation.fail(texts.scriptUnsafe + u'\n' + QDir::toNativeSeparators(script), texts.scriptMissingTitle,
                          MessageIcon::Critical);
        return RemovalOutcome::ScriptUnsafe;
    case ScriptCheck::Ready:
        break;
    }

    // Held from the check to the end: Brivna cannot start while the removal begins.
    RunningInstance instance;
    switch (whatIsRunning(instance)) {
    case Running::MainProgram:
        conversation.fail(texts.mainProgramRunning, QString(), MessageIcon::Critical);
        return RemovalOutcome::ProgramRunning;
    case Running::Reminder:
        conversation.fail(texts.reminderRunning, QString(), MessageIcon::Critical);
        return RemovalOutcome::ProgramRunning;
    case Running::Nothing:
        break;
    }

    deleteDesktopShortcut();
    // By its absolute path, without a shell, from the program folder.
    if (!QProcess::startDetached(script, {}, ProgramFolder())) {
        conversation.fail(texts.startFailed + u'\n' + QDir::toNativeSeparators(script), QString(),
                          MessageIcon::Critical);
        return RemovalOutcome::StartFailed;
    }
    return RemovalOutcome::Started;
}

}  // namespace brivna
