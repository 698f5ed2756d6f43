#include "tests/support/PrivateProcessFolders.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace brivna::test {

PrivateProcessFolders::PrivateProcessFolders()
{
    if (!root_.isValid())
        return;
    const QDir root(root_.path());  // 0700, removed with everything in it at exit
    root.mkdir(QStringLiteral("home"));
    root.mkdir(QStringLiteral("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The font cache stays the user's: it is only read back, and building one
    // per process would cost every test its start.
    if (qEnvironmentVariableIsEmpty("XDG_CACHE_HOME"))
        qputenv("XDG_CACHE_HOME", QDir::home().filePath(QStringLiteral(".cache")).toLocal8Bit());
    qputenv("HOME", root.filePath(QStringLiteral("home")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", root.filePath(QStringLiteral("runtime")).toLocal8Bit());
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CONFIG_DIRS"})
        qunsetenv(variable);
    UseSettingsOfCurrentHome();
}

void UseSettingsOfCurrentHome()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, folder);
}

}  // namespace brivna::test
