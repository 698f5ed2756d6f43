// Test entry point: a QApplication for the widgets, offscreen, with a home,
// settings store and runtime folder of the process's own, so that tests never
// touch the user's settings nor see what a test running beside them wrote. After every
// test the program's shared state and form registry go back to how the first
// test found them, so that the tests pass in any order. The desktop's secret
// store is never asked: the tests' own stands in, answering nothing.
#include "core/data/Database.h"
#include "core/data/PasswordVerifier.h"
#include "core/state/SharedState.h"
#include "core/ui/Forms.h"
#include "core/ui/HelpWindow.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/PrivateProcessFolders.h"
#include "tests/support/TestDataFile.h"

#include <QApplication>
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

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QStandardPaths::setTestModeEnabled(true);
    const brivna::test::PrivateProcessFolders folders;
    if (!folders.isValid())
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
