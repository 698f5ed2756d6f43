// Plondra: starts the removal of the installation. Without arguments it
// shows its window; `plondra --uninstall` runs the removal with no window
// (the question answered Yes), messages on standard output and errors on
// standard error, and ends with status 0 only when the uninstall script was
// started.
#include "core/data/Environment.h"
#include "core/platform/Conversation.h"
#include "uninstaller/Form1.h"
#include "uninstaller/Uninstall.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc > 1) {
        if (argc != 2 || std::strcmp(argv[1], "--uninstall") != 0) {
            std::fputs("usage: plondra [--uninstall]\n", stderr);
            return 2;
        }
        QCoreApplication app(argc, argv);
        brivna::Env.EditionLanguage = 2;
        brivna::ConsoleConversation conversation;
        const brivna::RemovalOutcome outcome =
            brivna::RemoveInstallation(conversation, brivna::PlondraTextsFor(brivna::Env.EditionLanguage));
        return outcome == brivna::RemovalOutcome::Started ? 0 : 1;
    }
    QApplication app(argc, argv);
    brivna::Form1 window;
    window.show();
    return app.exec();
}
