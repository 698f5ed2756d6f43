// The auto-start window against the real auto-start entry (a desktop entry
// under a temporary home) and the settings row, and the desktop shortcut.
#include "core/platform/Shortcuts.h"
#include "settings/frmKonfiguracja.h"
#include "tests/settings/SettingsFixture.h"
#include "tests/support/PrivateHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <memory>

namespace brivna::test {
namespace {

// Clicks through the auto-start window and then reads the desktop entry's file and the two flags
// of the settings row, which OK has to keep in step. The entry can start the program, start its
// reminder or be absent, and the options exclude each other accordingly. When one of the two
// writes fails, the test expects both places to be as they were. The private home keeps the files
// written here away from the real user's folders.
class frmKonfiguracjaTest : public SettingsTest {
protected:
    std::unique_ptr<frmKonfiguracja> open()
    {
        auto window = std::make_unique<frmKonfiguracja>();
        window->show();
        return window;
    }
    // The installed entry's file, read directly.
    QString autoStartFile() const
    {
        // The path is put together here and not asked of the program, so a file written to the
        // wrong place is noticed.
        return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
            .filePath(QStringLiteral("autostart/Brivna.desktop"));
    }
    QString execLine() const
    {
        QFile file(autoStartFile());
        // No file gives an empty text, the same as a file without an Exec line.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n'))
            if (line.startsWith(QLatin1String("Exec=")))
                return line.mid(5);
        return {};
    }
    std::pair<int, int> storedFlags()
    {
        const QVariantMap row = setupRow();
        // The program's flag comes first and the reminder's second, as in the flags of the test
        // cases.
        return {row.value(QStringLiteral("autostart")).toInt(), row.value(QStringLiteral("autostarttikkel")).toInt()};
    }

    // A member, so the temporary home is in place before SetUp runs and lasts until the test is
    // over.
    PrivateHome home;
    const QString program = QCoreApplication::applicationFilePath();
};

TEST_F(frmKonfiguracjaTest, OkInstallsTheChosenEntryAndRecordsIt)
{
    const struct {
        int program;  // option index: 0 Yes, 1 No
        int reminder;
        // An empty text stands for an entry that starts the program without arguments, which is
        // not the same as no entry.
        const char* arguments;  // of the entry; null for no entry
        std::pair<int, int> flags;
    } cases[] = {
        {0, 1, "", {1, 0}},
        {1, 0, "a", {0, 1}},
        {1, 1, nullptr, {0, 0}},
        {0, 1, "", {1, 0}},  // from the reminder's entry back to the program's
    };
    // The cases build on each other: each window opens on what the case before has installed, so
    // the change from one entry to another is covered too.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments ? c.arguments : "none");
        const auto window = open();
        // The program's option goes first. Its No enables the reminder's Yes again, and a click on
        // a disabled button does nothing.
        window->optAutoStart[c.program]->click();
        window->optAutoStartTikkel[c.reminder]->click();
        window->cmdOk_Click();
        EXPECT_FALSE(window->isVisible());
        EXPECT_TRUE(responder.messages.empty());
        if (c.arguments) {
            // The first character tells whether there is an argument, so an empty text gives an
            // empty list and not a list with one empty argument.
            const QStringList arguments = *c.arguments ? QStringList{QString::fromLatin1(c.arguments)} : QStringList();
            EXPECT_EQ(execLine(), DesktopExecLine(program, arguments));
        } else {
            EXPECT_FALSE(QFile::exists(autoStartFile()));
        }
        EXPECT_EQ(storedFlags(), c.flags);
    }
    // The last case installed the program's entry, so there is an Exec line to look at.
    EXPECT_TRUE(execLine().startsWith(u'"'));  // the program's path is quoted
}

TEST_F(frmKonfiguracjaTest, TheOptionsShowTheEntryThatIsInstalled)
{
    // A new settings row says the reminder starts, yet nothing is installed.
    ASSERT_EQ(storedFlags(), std::make_pair(0, 1));
    // The installed entry alone decides what the options show, not the flags of the row. The
    // reminder's Yes is disabled only while the program itself is set to start.
    const struct {
        std::optional<QStringList> entry;
        bool programYes, reminderYes, reminderYesEnabled;
    } cases[] = {
        {std::nullopt, false, false, true},
        {QStringList(), true, false, false},
        {ReminderModeArguments, false, true, true},
    };
    for (const auto& c : cases) {
        // The last argument tells whether to install or to remove, so the case without a value
        // clears the entry.
        ASSERT_TRUE(SetAutoStart(AutoStartEntryName, c.entry.value_or(QStringList()), c.entry.has_value()));
        const auto window = open();
        EXPECT_EQ(window->optAutoStart[0]->isChecked(), c.programYes);
        EXPECT_EQ(window->optAutoStart[1]->isChecked(), !c.programYes);
        EXPECT_EQ(window->optAutoStartTikkel[0]->isChecked(), c.reminderYes);
        EXPECT_EQ(window->optAutoStartTikkel[1]->isChecked(), !c.reminderYes);
        EXPECT_EQ(window->optAutoStartTikkel[0]->isEnabled(), c.reminderYesEnabled);
    }
}

TEST_F(frmKonfiguracjaTest, OnlyOneOfTheTwoStarts)
{
    const auto window = open();
    // The reminder is chosen first, so that choosing the program has something to switch off.
    window->optAutoStartTikkel[0]->click();
    window->optAutoStart[0]->click();
    EXPECT_TRUE(window->optAutoStartTikkel[1]->isChecked());
    EXPECT_FALSE(window->optAutoStartTikkel[0]->isEnabled());
    window->optAutoStart[1]->click();
    EXPECT_TRUE(window->optAutoStartTikkel[0]->isEnabled());
    EXPECT_TRUE(window->optAutoStartTikkel[1]->isChecked());  // it stays off
}

TEST_F(frmKonfiguracjaTest, CancelInstallsAndStoresNothing)
{
    const QVariantMap before = setupRow();
    const auto window = open();
    // A choice that OK would have installed and recorded.
    window->optAutoStart[0]->click();
    window->cmdAnuluj_Click();
    EXPECT_FALSE(IsAutoStartSet(AutoStartEntryName));
    EXPECT_EQ(setupRow(), before);
}

TEST_F(frmKonfiguracjaTest, AFailureChangesNeitherTheEntryNorTheRow)
{
    // The starting point is the reminder's entry, which differs from the choice made below, so an
    // entry that was not put back would show.
    ASSERT_TRUE(SetAutoStart(AutoStartEntryName, ReminderModeArguments, true));
    const QVariantMap before = setupRow();

    // The settings row cannot be written: the reminder's entry is put back.
    failSetupWrites();
    auto window = open();
    window->optAutoStart[0]->click();
    window->cmdOk_Click();
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].title, QStringLiteral("Not saved"));
    // The entry has to be checked as well as the row, because the save had already replaced it
    // when the row failed.
    EXPECT_EQ(AutoStartArguments(AutoStartEntryName), ReminderModeArguments);
    EXPECT_EQ(setupRow(), before);
    EXPECT_TRUE(window->isVisible());

    // The entry cannot be written: a file stands where its folder should be.
    ASSERT_TRUE(db().execute("DROP TRIGGER setup_read_only"));
    // The second half starts without an entry, and its folder is then cleared away.
    ASSERT_TRUE(SetAutoStart(AutoStartEntryName, {}, false));
    const QString folder = QFileInfo(autoStartFile()).absolutePath();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    // A plain file under the folder's name keeps the folder from being created, so no entry can be
    // written into it.
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The message of the first half would otherwise be counted again.
    responder.messages.clear();
    // The first window is still open after its failure. A new one takes its place and reads the
    // present state.
    window = open();
    window->optAutoStart[0]->click();
    window->cmdOk_Click();
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].title, QStringLiteral("Automatic start"));
    // The row is left alone when the entry could not be installed, so it records nothing that did
    // not happen.
    EXPECT_EQ(setupRow(), before);
}

TEST_F(frmKonfiguracjaTest, TheShortcutButtonPutsTheShortcutOnTheDesktopAtOnce)
{
    const auto window = open();
    // The shortcut does not wait for OK: the file is there after this one click, and the window
    // stays open.
    window->cmdUtworzSkrot_Click();
    EXPECT_TRUE(QFile::exists(DesktopShortcutPath()));
    EXPECT_TRUE(responder.messages.empty());
    EXPECT_TRUE(window->isVisible());

    // A desktop that cannot take it: the user is told.
    ASSERT_TRUE(QDir(DesktopFolder()).removeRecursively());
    // As with the auto-start folder, a file in place of the desktop folder makes the write fail.
    QFile blocker(DesktopFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    window->cmdUtworzSkrot_Click();
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].title, QStringLiteral("Desktop shortcut"));
}

}  // namespace
}  // namespace brivna::test
