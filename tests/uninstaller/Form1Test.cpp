// Plondra's window: its texts, the removal answered No or without a script
// keeping the window open, and what it says after a removal.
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
#include <QTest>

#include <gtest/gtest.h>

namespace brivna {
namespace {

// Each test points the process-wide program folder at a fresh temporary directory and gives the
// window a scripted conversation instead of real dialogs. The tests then press the buttons, by
// calling the handlers or with a simulated click, and read the result from the returned outcome,
// the recorded messages, the window's visibility and the files on disk. TearDown has to set the
// program folder again, because the directory is deleted together with the fixture. The last test
// needs no window and calls the message function directly.
class Form1Test : public ::testing::Test {
protected:
    void SetUp() override { SetProgramFolder(folder.path()); }
    void TearDown() override { SetProgramFolder(QString()); }
    QTemporaryDir folder;
    test::ScriptedConversation conversation;
};

TEST_F(Form1Test, TheWindowShowsTheEnglishTextsUnderItsOwnCaption)
{
    // Starts from the other language, so the 2 expected below can only come from the constructor.
    Env.EditionLanguage = 1;
    Form1 window(&conversation);
    EXPECT_EQ(Env.EditionLanguage, 2);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Instalator"));
    EXPECT_EQ(window.Label2->text(), QStringLiteral("Tallowby"));
    EXPECT_EQ(window.Label3->text(), QStringLiteral("Installer"));
    EXPECT_EQ(window.Label4->text(), QStringLiteral("Are you sure you want to uninstall Tallowby program?"));
    // The caption may be broken over lines; turning breaks into blanks keeps the check independent
    // of where they fall.
    EXPECT_EQ(window.cmdPozostaw->text().replace(u'\n', u' '), QStringLiteral("Preserve the program"));
    EXPECT_EQ(window.size(), QSize(512, 230));
}

TEST_F(Form1Test, NoAtTheQuestionOrAMissingScriptLeavesTheWindowOpenAndTheShortcutInPlace)
{
    test::PrivateHome home;
    QDir().mkpath(DesktopFolder());
    QFile shortcut(DesktopShortcutPath());
    // Opening for writing creates the file. It stays empty, since only its existence is checked
    // later.
    ASSERT_TRUE(shortcut.open(QIODevice::WriteOnly));
    shortcut.close();

    Form1 window(&conversation);
    window.show();
    // A single No serves the first click, which ends as Declined without any message. The second
    // click gets as far as looking for the script, and this test never wrote one.
    conversation.answers = {false};
    EXPECT_EQ(window.cmdOdinstaluj_Click(), RemovalOutcome::Declined);
    EXPECT_TRUE(conversation.messages.isEmpty());
    EXPECT_TRUE(window.isVisible());

    EXPECT_EQ(window.cmdOdinstaluj_Click(), RemovalOutcome::ScriptMissing);
    // An ASSERT, because the lines below index the first message and must not run on an empty
    // list.
    ASSERT_EQ(conversation.messages.size(), 1);
    EXPECT_EQ(conversation.messages[0].text, QStringLiteral("Uninstaller not found."));
    EXPECT_EQ(conversation.messages[0].title, QStringLiteral("Install"));
    EXPECT_EQ(conversation.messages[0].icon, MessageIcon::Critical);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(QFileInfo::exists(DesktopShortcutPath()));

    window.cmdPozostaw_Click();
    EXPECT_FALSE(window.isVisible());
}

// After Yes the window waits for the uninstall script and, before it closes,
// says what was removed (or that the script failed, with its status) and
// where the data stays: the folder the window warned would be lost.
TEST_F(Form1Test, AfterTheRemovalTheWindowSaysWhatWasRemovedAndWhereTheDataStays)
{
    test::PrivateHome home;
    ASSERT_TRUE(QDir().mkpath(DataFolder()));
    const QString program = QDir::toNativeSeparators(folder.path());
    const QString data = QDir::toNativeSeparators(DataFolder());
    // Status 0 takes the success wording and 3 the failure wording; both passes must also run the
    // script, close the window and name the data folder.
    for (const int status : {0, 3}) {
        SCOPED_TRACE(status);
        QFile script(UninstallScriptPath());
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // For status 3 the script reads "touch ran", then "exit 3". The relative name puts the
        // file in the script's working folder, so finding it in the program folder also proves
        // where the script ran.
        script.write("touch ran\nexit " + QByteArray::number(status) + '\n');
        script.close();
        // No execute permission is given and the script has no #! line, so it can only run if it
        // is handed to a shell. Group and others get no write permission, which would make the
        // script be refused.
        ASSERT_TRUE(QFile::setPermissions(script.fileName(), QFile::ReadOwner | QFile::WriteOwner));
        // Clears the first pass's file, which would otherwise satisfy the check in the second pass
        // even if nothing ran.
        QFile::remove(folder.filePath(QStringLiteral("ran")));
        conversation.messages.clear();

        Form1 window(&conversation);
        window.show();
        // Goes through the button's signal rather than the handler. The checks follow at once, so
        // the click must not return before the script has ended and the message has been given.
        QTest::mouseClick(window.cmdOdinstaluj, Qt::LeftButton);
        EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("ran"))));
        EXPECT_FALSE(window.isVisible());
        ASSERT_EQ(conversation.messages.size(), 1);
        const test::ScriptedConversation::Message& said = conversation.messages[0];
        EXPECT_EQ(said.title, QStringLiteral("Uninstallation"));
        EXPECT_EQ(said.failure, status != 0);
        EXPECT_TRUE(said.text.contains(QStringLiteral("Your data is still in %1;").arg(data)))
            << said.text.toStdString();
        EXPECT_TRUE(said.text.contains(status == 0 ? QStringLiteral("Tallowby was removed from %1.").arg(program)
                                                   : QStringLiteral("ended with status 3")))
            << said.text.toStdString();
    }
}

// The Polish texts of that message name the program and data folders too.
TEST_F(Form1Test, TheRemovalMessageNamesTheFoldersInBothLanguages)
{
    const QString program = QDir::toNativeSeparators(folder.path());
    const QString data = QDir::toNativeSeparators(DataFolder());
    for (const int language : {1, 2}) {
        for (const int status : {0, 3}) {
            // Gives 10, 13, 20 and 23, so a failure shows both the language and the status.
            SCOPED_TRACE(language * 10 + status);
            conversation.messages.clear();
            SayWhatWasRemoved(conversation, PlondraTextsFor(language), status);
            ASSERT_EQ(conversation.messages.size(), 1);
            const QString text = conversation.messages[0].text;
            EXPECT_TRUE(text.contains(program)) << text.toStdString();
            EXPECT_TRUE(text.contains(data)) << text.toStdString();
            // The status followed by a colon may appear only in the failure text: present for 3,
            // absent for 0.
            EXPECT_EQ(text.contains(QStringLiteral(" 3:")), status != 0) << text.toStdString();
            // A percent sign left over would mean that a placeholder such as %1 was never filled
            // in.
            EXPECT_FALSE(text.contains(u'%')) << text.toStdString();
        }
    }
}

}  // namespace
}  // namespace brivna
