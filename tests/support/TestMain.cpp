// Test entry point: a QApplication for the widgets, offscreen on a screen of
// 1366x768 at 96 dpi (the smallest laptop screen the program is made for), with a home,
// settings store and runtime folder of the process's own, so that tests never
// touch the user's settings nor see what a test running beside them wrote. After every
// test the program's shared state and form registry go back to how the first
// test found them, so that the tests pass in any order. The desktop's secret
// store is never asked: the tests' own stands in, answering nothing.
#include "core/data/Database.h"
#include "core/data/PasswordVerifier.h"
#include "core/platform/HelpWindow.h"
#include "core/state/SharedState.h"
#include "core/ui/Forms.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/PrivateProcessFolders.h"
#include "tests/support/TestDataFile.h"

#include <QApplication>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

class SharedStateReset : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        using namespace brivna;
        SetResponder(nullptr);
        SetDataFileDamagedHandler({});
        CloseHelpWindow();
        UnregisterAllForms();
        SetToday(QDate());
        HandOver = FreshHandOver(Today());  // after Today: the working date is the system's again
        Flags = WindowFlags{};
        SetupCopy = SetupRecord{};
        Env = Environment{};
    }
};

// Gives the offscreen platform one screen of 1366x768 at 96 dpi in place of
// its own 800x600, through a configuration file in `folder`. Another
// platform, or the offscreen one with options of its own, is left as asked.
bool UseLaptopScreen(const QString& folder)
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && platform != "offscreen")
        return true;
    const QString config = folder + QStringLiteral("/screen.json");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(R"({"screens": [{"name": "Laptop", "x": 0, "y": 0, "width": 1366, "height": 768,)"
                      R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
               < 0)
        return false;
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QStandardPaths::setTestModeEnabled(true);
    const brivna::test::PrivateProcessFolders folders;
    if (!folders.isValid() || !UseLaptopScreen(folders.path()))
        return 2;
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("BrivnaTests"));
    QCoreApplication::setApplicationName(QStringLiteral("BrivnaTests"));
    brivna::test::FakeSecretStore noStore(false);
    brivna::SetSecretStore(&noStore);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new SharedStateReset);
    // Password verifiers as cheap as can be: the program's slow ones would
    // take seconds over the suite and prove nothing more.
    brivna::SetPasswordWorkFactors({brivna::test::TestPasswordWorkFactor, brivna::test::TestPasswordWorkFactor});
    return RUN_ALL_TESTS();
}
