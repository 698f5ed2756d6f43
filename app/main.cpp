// Brivna's program: the start-up sequence, then the main window's event loop.
// The reminder mode ("brivna a") shows no window and needs no display.
#include "app/AppForms.h"
#include "app/Startup.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstring>
#include <memory>

int main(int argc, char** argv)
{
    const bool reminderMode = argc == 2 && std::strcmp(argv[1], "a") == 0;
    std::unique_ptr<QCoreApplication> app;
    if (reminderMode)
        app = std::make_unique<QCoreApplication>(argc, argv);
    else
        app = std::make_unique<QApplication>(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Brivna"));
    QCoreApplication::setApplicationName(QStringLiteral("Brivna"));

    brivna::RegisterAllForms();

    brivna::StartupResult started = brivna::Main(QCoreApplication::arguments().mid(1));
    if (!started.runEventLoop)
        return started.exitCode;
    return app->exec();
}
