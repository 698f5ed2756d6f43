// Plondra's window: its texts, and the removal answered No or without a
// script keeping the window open.
#include "core/data/Database.h"
#include "core/data/Environment.h"
#include "core/platform/Shortcuts.h"
#include "tests/support/PrivateHome.h"
#include "tests/support/ScriptedConversation.h"
#include "uninstaller/Form1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brivna {
namespace {

class Form1Test : public ::testing::Test {
protected:
    void SetUp() override { SetProgramFolder(folder.path()); }
    void TearDown() override { SetProgramFolder(QString()); }
    QTemporaryDir folder;
    test::ScriptedConversation conversation;
};

TEST_F(Form1Test, TheWindowShowsTheEnglishTextsUnderItsOwnCaption)
{
    Env.EditionLanguage = 1;
    Form1 window(&conversation);
    EXPECT_EQ(Env.EditionLanguage, 2);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Instalator"));
    EXPECT_EQ(window.Label2->text(), QStringLiteral("Tallowby"));
    EXPECT_EQ(window.Label3->text(), QStringLiteral("Installer"));
    EXPECT_EQ(window.Label4->text(), QStringLiteral("Are you sure you want to uninstall Tallowby program?"));
    EXPECT_EQ(window.cmdPozostaw->text().replace(u'\n', u' '), QStringLiteral("Preserve the program"));
    EXPECT_EQ(window.size(), QSize(512, 230));
}

TEST_F(Form1Test, NoAtTheQuestionOrAMissingScriptLeavesTheWindowOpenAndTheShortcutInPlace)
{
    test::PrivateHome home;
    QDir().mkpath(DesktopFolder());
    QFile shortcut(DesktopShortcutPath());
    ASSERT_TRUE(shortcut.open(QIODevice::WriteOnly));
    shortcut.close();

    Form1 window(&conversation);
    window.show();
    conversation.answers = {false};
    EXPECT_EQ(window.cmdOdinstaluj_Click(), RemovalOutcome::Declined);
    EXPECT_TRUE(conversation.messages.isEmpty());
    EXPECT_TRUE(window.isVisible());

    EXPECT_EQ(window.cmdOdinstaluj_Click(), RemovalOutcome::ScriptMissing);
    ASSERT_EQ(conversation.messages.size(), 1);
    EXPECT_EQ(conversation.messages[0].text, QStringLiteral("Uninstaller not found."));
    EXPECT_EQ(conversation.messages[0].title, QStringLiteral("Install"));
    EXPECT_EQ(conversation.messages[0].icon, MessageIcon::Critical);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(QFileInfo::exists(DesktopShortcutPath()));

    window.cmdPozostaw_Click();
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace brivna
