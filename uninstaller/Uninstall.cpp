#include "uninstaller/Uninstall.h"

#include "core/data/Database.h"
#include "core/platform/Edition.h"
#include "core/platform/Shortcuts.h"
#include "core/platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace brivna {

namespace {

// Who holds the data, or nothing: Brivna's main window answers on its
// channel; every other run holds the data folder's lock, whose file names
// its program. From a free lock on, this run holds it.
std::optional<RunningInstance::Holder> whatIsRunning(RunningInstance& instance)
{
    if (IsInstanceRunning(EditionTitle()))
        return RunningInstance::Holder::MainProgram;
    if (instance.claim(QString(), std::chrono::milliseconds(0)) != RunningInstance::Claim::InUse)
        return std::nullopt;
    return instance.lockHolderKind(EditionTitle());
}

// Deletes the desktop shortcut that Brivna's settings window makes, known by
// its file name; anything else of that name (a folder) stays.
void deleteDesktopShortcut()
{
    const QFileInfo shortcut(DesktopShortcutPath());
    if (shortcut.isSymLink() || shortcut.isFile())
        QFile::remove(shortcut.filePath());
}

// Owned by this user or by root, and nobody else may write to it.
bool nobodyElseMayChange(const struct stat& status)
{
    return (status.st_uid == ::geteuid() || status.st_uid == 0) && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

QString UninstallScriptPath() { return QDir(ProgramFolder()).filePath(QStringLiteral("tarmix.sh")); }

UninstallScript::UninstallScript(const QString& path) : path_(QFileInfo(path).absoluteFilePath())
{
    const QFileInfo place(path_);
    // Neither is closed on exec: the shell reads the script through one and
    // works in the folder through the other.
    folder_ = ::open(QFile::encodeName(place.absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (folder_ < 0)
        return;
    descriptor_ = ::openat(folder_, QFile::encodeName(place.fileName()).constData(),
                           O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    struct stat folderStatus {};
    struct stat scriptStatus {};
    if (descriptor_ < 0)
        check_ = errno == ELOOP ? ScriptCheck::Unsafe : ScriptCheck::Missing;
    else if (::fstat(descriptor_, &scriptStatus) != 0 || !S_ISREG(scriptStatus.st_mode))
        check_ = ScriptCheck::Missing;
    // In a folder that others may write to, another user could put a script
    // of theirs under the name; the descriptor keeps the one checked here.
    else if (!nobodyElseMayChange(scriptStatus) || ::fstat(folder_, &folderStatus) != 0
             || !nobodyElseMayChange(folderStatus))
        check_ = ScriptCheck::Unsafe;
    else
        check_ = ScriptCheck::Ready;
}

UninstallScript::~UninstallScript()
{
    for (const int descriptor : {descriptor_, folder_}) {
        if (descriptor >= 0)
            ::close(descriptor);
    }
}

// "sh -c '. /dev/fd/N' path /dev/fd/M": the shell reads the opened file
// itself, sees the script's path as $0 (for what it tells the user) and the
// opened folder as $1.
QStringList UninstallScript::shellArguments() const
{
    return {QStringLiteral("-c"), QStringLiteral(". /dev/fd/%1").arg(descriptor_), path_, folderDescriptorPath()};
}

// The checked folder itself, wherever it has been moved and whatever now
// bears its name.
QString UninstallScript::folderDescriptorPath() const { return QStringLiteral("/dev/fd/%1").arg(folder_); }

std::optional<int> UninstallScript::run() const
{
    if (check_ != ScriptCheck::Ready)
        return std::nullopt;
    QProcess script;
    script.setProcessChannelMode(QProcess::ForwardedChannels);
    script.setInputChannelMode(QProcess::ForwardedInputChannel);
    script.setWorkingDirectory(folderDescriptorPath());
    script.start(QStringLiteral("/bin/sh"), shellArguments());
    if (!script.waitForStarted(-1))
        return std::nullopt;
    script.waitForFinished(-1);
    return script.exitStatus() == QProcess::NormalExit ? script.exitCode() : 1;
}

bool EndsProgram(RemovalOutcome outcome)
{
    return outcome != RemovalOutcome::Declined && outcome != RemovalOutcome::ScriptMissing
           && outcome != RemovalOutcome::ScriptUnsafe;
}

Removal RemoveInstallation(Conversation& conversation, const PlondraTexts& texts)
{
    if (!conversation.ask(texts.confirmation, texts.confirmationTitle, MessageIcon::Question))
        return {RemovalOutcome::Declined};

    const UninstallScript script;
    switch (script.check()) {
    case ScriptCheck::Missing:
        conversation.fail(texts.scriptMissing, texts.scriptMissingTitle, MessageIcon::Critical);
        return {RemovalOutcome::ScriptMissing};
    case ScriptCheck::Unsafe:
        conversation.fail(texts.scriptUnsafe + u'\n' + QDir::toNativeSeparators(script.path()),
                          texts.scriptMissingTitle, MessageIcon::Critical);
        return {RemovalOutcome::ScriptUnsafe};
    case ScriptCheck::Ready:
        break;
    }

    // Held from the check to the end: Brivna cannot start while the removal runs.
    RunningInstance instance;
    if (const std::optional<RunningInstance::Holder> holder = whatIsRunning(instance)) {
        switch (*holder) {
        case RunningInstance::Holder::MainProgram:
            conversation.fail(texts.mainProgramRunning, QString(), MessageIcon::Critical);
            break;
        case RunningInstance::Holder::Reminder:
            conversation.fail(texts.reminderRunning, QString(), MessageIcon::Critical);
            break;
        case RunningInstance::Holder::ArchiveProgram:
            conversation.fail(texts.archiveProgramRunning, QString(), MessageIcon::Critical);
            break;
        case RunningInstance::Holder::Uninstaller:
        case RunningInstance::Holder::Other:
            conversation.fail(texts.dataFileInUse + u'\n' + instance.lockHolder(), QString(), MessageIcon::Critical);
            break;
        }
        return {RemovalOutcome::ProgramRunning};
    }

    deleteDesktopShortcut();
    const std::optional<int> status = script.run();
    if (!status) {
        conversation.fail(texts.startFailed + u'\n' + QDir::toNativeSeparators(script.path()), QString(),
                          MessageIcon::Critical);
        return {RemovalOutcome::StartFailed};
    }
    return {RemovalOutcome::Started, *status};
}

void SayWhatWasRemoved(Conversation& conversation, const PlondraTexts& texts, int scriptStatus)
{
    const QString program = QDir::toNativeSeparators(ProgramFolder());
    const QString dataKept = texts.dataKept.arg(QDir::toNativeSeparators(DataFolder()));
    if (scriptStatus == 0)
        conversation.tell(texts.removed.arg(program) + u'\n' + dataKept, texts.confirmationTitle, MessageIcon::None);
    else
        conversation.fail(texts.scriptFailed.arg(scriptStatus).arg(program) + u'\n' + dataKept, texts.confirmationTitle,
                          MessageIcon::Exclamation);
}

}  // namespace brivna
