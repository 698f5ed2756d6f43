// Devededu: archives, restores, compacts and repairs the data file beside it.
// Without arguments it shows its window; with one of
//   devededu --archive FILE | --restore FILE | --compact | --repair
// it runs that command with no window (every question answered Yes),
// messages on standard output and errors on standard error, and ends with
// status 0 only when the work was done; --help prints the usage.
#include "archive/DataFileCommands.h"
#include "archive/frmDevededu.h"
#include "core/data/Database.h"
#include "core/data/Environment.h"
#include "core/platform/Conversation.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr int UsageError = 2;

constexpr const char* Usage = "usage: devededu [--archive FILE | --restore FILE | --compact | --repair | --help]\n";

int usage()
{
    std::fputs(Usage, stderr);
    return UsageError;
}

// The program folder is the one above Devededu's own folder, the data folder.
void settle()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Brivna"));
    QCoreApplication::setApplicationName(QStringLiteral("Brivna"));
    brivna::SetProgramFolder(QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/..")));
}

int runCommand(const QStringList& arguments)
{
    const QString command = arguments.value(0);
    if (arguments == QStringList{QStringLiteral("--help")}) {
        std::fputs(Usage, stdout);
        return 0;
    }
    const bool takesFile = command == QLatin1String("--archive") || command == QLatin1String("--restore");
    if (arguments.size() != (takesFile ? 2 : 1) || (takesFile && arguments.value(1).isEmpty()))
        return usage();
    brivna::Env.EditionLanguage = 2;
    brivna::ConsoleConversation conversation(arguments.value(1));
    brivna::DataFileCommands commands(conversation, brivna::DevededuTextsFor(brivna::Env.EditionLanguage),
                                      brivna::DataFileCommands::Front::CommandLine);
    bool done = false;
    if (command == QLatin1String("--archive"))
        done = commands.Archive();
    else if (command == QLatin1String("--restore"))
        done = commands.Restore();
    else if (command == QLatin1String("--compact"))
        done = commands.Compact();
    else if (command == QLatin1String("--repair"))
        done = commands.Repair();
    else
        return usage();
    return done ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1) {
        QCoreApplication app(argc, argv);
        settle();
        return runCommand(QCoreApplication::arguments().mid(1));
    }
    QApplication app(argc, argv);
    settle();
    brivna::frmDevededu window;
    if (!window.Form_Load())
        return 1;
    window.show();
    return app.exec();
}
