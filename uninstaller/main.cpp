// Plondra: starts the removal of the installation. Without arguments it
// shows its window, which runs the uninstall script, says what it removed
// and where the data stays, and ends. With
// `--uninstall` it runs the removal with no window (the question answered
// Yes), messages on standard output and errors on standard error, waits for
// the uninstall script and ends with its exit status (1 when the removal did
// not get as far as the script). `--help` prints the usage.
#include "core/data/Environment.h"
#include "core/platform/Conversation.h"
#include "uninstaller/Form1.h"
#include "uninstaller/Uninstall.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>
#include <cstring>

namespace {

constexpr int UsageError = 2;

const char Usage[] =
    "usage: plondra [--uninstall | --help]\n"
    "  without arguments  show the window that asks before the removal\n"
    "  --uninstall        remove the installation without asking; the exit status is the\n"
    "                     uninstall script's\n"
    "  --help             show this text\n";

int uninstall(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    brivna::Env.EditionLanguage = 2;
    brivna::ConsoleConversation conversation;
    const brivna::Removal removal =
        brivna::RemoveInstallation(conversation, brivna::PlondraTextsFor(brivna::Env.EditionLanguage));
    return removal.outcome == brivna::RemovalOutcome::Started ? removal.scriptStatus : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--uninstall") == 0)
        return uninstall(argc, argv);
    if (argc > 1) {
        std::fputs(Usage, stderr);
        return UsageError;
    }
    QApplication app(argc, argv);
    brivna::Form1 window;
    window.show();
    return app.exec();
}
