// Renders the help window over the help pages as the build installs them,
// in the English edition, to build/screens/.
#include "core/data/Database.h"
#include "core/platform/HelpWindow.h"
#include "core/ui/Help.h"
#include "tests/support/Screenshot.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace brivna;

namespace {

class HelpWindowScreens : public brivna::test::EditionScreensTest {
protected:
    // The program folder gets the help pages with their pictures.
    void installHelp()
    {
        const QDir sources(QStringLiteral(BRIVNA_SOURCE_DIR "/help"));
        const QDir installed(QDir(ProgramFolder()).filePath(QStringLiteral("HELP")));
        for (QDirIterator it(sources.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QString target = installed.filePath(sources.relativeFilePath(it.next()));
            ASSERT_TRUE(QDir().mkpath(QFileInfo(target).path()));
            ASSERT_TRUE(QFile::copy(it.filePath(), target));
        }
    }
};

}  // namespace

TEST_P(HelpWindowScreens, TheMainWindowsTopic)
{
    ASSERT_NO_FATAL_FAILURE(installHelp());
    OpenHelp();
    OpenHelp(QStringLiteral("frmMain"));
    HelpWindow* window = ShownHelpWindow();
    ASSERT_NE(window, nullptr);
    brivna::test::ExpectWholeScreen(window, QStringLiteral("frmPomoc"));
}

INSTANTIATE_TEST_SUITE_P(Editions, HelpWindowScreens, brivna::test::Editions(), brivna::test::EditionName);
