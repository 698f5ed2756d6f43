// F1 opens the installed help file from any window, also when a help button
// sends the key.
#include "core/ui/Help.h"
#include "core/ui/HelpKey.h"
#include "tests/support/OpenedUrls.h"
#include "tests/support/TestDataFile.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

class HelpTest : public brivna::test::DataFileTest {};

TEST_F(HelpTest, HelpKeySentByAnyWindowOpensTheHelpFile)
{
    ASSERT_TRUE(QDir(folder()).mkpath(QStringLiteral("HELP")));
    QFile help(QDir(folder()).filePath(QStringLiteral("HELP/help.html")));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.close();
    brivna::test::OpenedUrls recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");

    brivna::InstallHelpKey();
    QDialog dialog;
    brivna::SendHelpKey(&dialog);
    QApplication::processEvents();

    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(recorder.urls.size(), 1u);
    EXPECT_EQ(recorder.urls[0], QUrl::fromLocalFile(help.fileName()));
}

}  // namespace
