// Devededu's window at rest, and at each step a repair of a data file with a
// zeroed header names on its wait label.
#include "archive/frmDevededu.h"
#include "core/data/Database.h"
#include "tests/support/DamagedFile.h"
#include "tests/support/Screenshot.h"
#include "tests/support/ScriptedConversation.h"
#include "tests/support/TestDataFile.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace brivna {
namespace {

class frmDevededuScreen : public test::DataFileTest {
protected:
    void SetUp() override
    {
        test::DataFileTest::SetUp();
        CloseDatabase();  // Devededu opens the file itself, under the lock
    }
    test::ScriptedConversation conversation;
};

TEST_F(frmDevededuScreen, AtRestAndAtEachStepOfARepair)
{
    frmDevededu window(&conversation);
    test::ExpectWholeScreen(&window, QStringLiteral("frmDevededu"));

    test::OverwriteInFile(DataFilePath(), 0, QByteArray(100, '\0'));
    window.show();
    QStringList steps;
    QTimer watcher;
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (window.lblCzekac->isHidden() || steps.contains(window.lblCzekac->text()))
            return;
        steps << window.lblCzekac->text();
        test::ExpectWholeScreen(&window, QStringLiteral("frmDevededu_step%1").arg(steps.size()));
    });
    watcher.start();
    window.cmdNaprawBazeDanych->click();
    watcher.stop();

    const DevededuTexts& texts = DevededuTextsFor(2);
    EXPECT_EQ(steps,
              (QStringList{texts.pleaseWait + u' ' + texts.stepMending, texts.pleaseWait + u' ' + texts.stepChecking,
                           texts.pleaseWait + u' ' + texts.stepKeeping}));
}

}  // namespace
}  // namespace brivna
