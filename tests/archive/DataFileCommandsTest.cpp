// What Devededu's commands say when they cannot work: who holds the data
// file, as its lock file names it; a disk too full for a repair. And a lock
// just left empty by a run that ended is waited for and taken over, not
// reported as in use. The lock's clock moves on at each pause instead of
// sleeping.
#include "archive/DataFileCommands.h"
#include "archive/DevededuTexts.h"
#include "core/data/Database.h"
#include "core/data/SchemaUpgrade.h"
#include "core/platform/SingleInstance.h"
#include "tests/support/DamagedFile.h"
#include "tests/support/Failures.h"
#include "tests/support/FakeLockClock.h"
#include "tests/support/ScriptedConversation.h"
#include "tests/support/TestDataFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace brivna {
namespace {

const DevededuTexts& texts() { return DevededuTextsFor(2); }

class DataFileCommandsTest : public test::DataFileTest {
protected:
    void SetUp() override
    {
        test::DataFileTest::SetUp();
        const qint64 cash = addAccount(QStringLiteral("Cash"), 1, 100);
        addCategory(2, QStringLiteral("a"), QStringLiteral("Food"));
        Transaction entries(db());
        for (int i = 0; i < 600; ++i)
            addEntry("transakcje", QDate(2020, 1, 1).addDays(i), 2, 10.25 + i, cash, QStringLiteral("a"), 0,
                     QStringLiteral("entry %1 ").arg(i) + QString(120, u'x'));
        ASSERT_TRUE(entries.commit());
        // As Brivna's start leaves it, with the indexes it keeps.
        ASSERT_TRUE(UpgradeSchemaAndLoadFormats());
        CloseDatabase();  // Devededu opens the file itself, under the lock
    }
    QStringList daneFiles() const { return QDir(DataFolder()).entryList(QDir::Files | QDir::Hidden); }

    test::ScriptedConversation conversation;
    DataFileCommands commands{conversation, texts()};
};

// The first line names the holder by the program its lock file names; then
// that program with its process and the lock file. Brivna without a main
// window that answers is its reminder run (or a start not yet done).
TEST_F(DataFileCommandsTest, TheRefusalNamesTheProgramThatHoldsTheDataFile)
{
    const test::FakeLockClock clock;
    QTemporaryDir programs;
    ASSERT_TRUE(programs.isValid());
    const struct {
        const char* program;
        QString says;
    } holders[] = {
        {"brivna", texts().reminderRunning},
        {"devededu", texts().archiveProgramRunning},
        {"plondra", texts().uninstallerRunning},
        {"cat", texts().otherProgramRunning},
    };
    const QByteArray before = test::FileBytes(DataFilePath());
    for (const auto& h : holders) {
        SCOPED_TRACE(h.program);
        conversation.messages.clear();
        const test::LiveLockHolder holder(programs.path(), QString::fromLatin1(h.program), InstanceLockPath());
        EXPECT_FALSE(commands.Compact());
        ASSERT_EQ(conversation.messages.size(), 1);
        const QStringList lines = conversation.messages[0].text.split(u'\n');
        ASSERT_EQ(lines.size(), 3);
        EXPECT_EQ(lines[0], h.says);
        EXPECT_EQ(lines[1], QStringLiteral("%1 (%2)").arg(QLatin1String(h.program)).arg(holder.processId()));
        EXPECT_EQ(lines[2], QDir::toNativeSeparators(InstanceLockPath()));
        EXPECT_FALSE(lines[0].contains(QStringLiteral("Tallowby program to be turned off")));
    }
    EXPECT_EQ(test::FileBytes(DataFilePath()), before);
}

// A lock left empty a moment ago by a run that ended between making it and
// writing its owner: the command waits until it may be taken over, and runs.
TEST_F(DataFileCommandsTest, AFreshEmptyLockIsWaitedForAndTakenOver)
{
    const test::FakeLockClock clock;
    {
        QFile empty(InstanceLockPath());
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(commands.Compact());
    ASSERT_EQ(conversation.messages.size(), 1);
    EXPECT_EQ(conversation.messages[0].text, texts().compactDone);
    // Past Devededu's own wait of 2 s (the real time since the file was written counts too).
    EXPECT_GE(clock.waited, RunningInstance::OwnerlessLockAge - 500ms);
    EXPECT_FALSE(QFile::exists(InstanceLockPath()));  // given up when the command ended
}

// A repair that finds no room for what it writes says that the disk is full
// and where, as archive, restore and compact do, and leaves the data file as
// it was: whether it rebuilds the indexes or the whole file, in a copy.
TEST_F(DataFileCommandsTest, ARepairOnAFullDiskSaysSoAndLeavesTheDataFile)
{
    const struct {
        const char* what;
        const char* tree;
        test::PageDamage damage;
    } cases[] = {
        {"an index page garbled: the indexes are rebuilt", "transakcje_data", test::PageDamage::Garbled},
        {"an entries page zeroed: the file is rebuilt", "transakcje", test::PageDamage::Zeroed},
    };
    const QByteArray sound = test::FileBytes(DataFilePath());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        conversation.messages.clear();
        {
            QFile file(DataFilePath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(sound);
        }
        const std::vector<qint64> pages =
            test::TreePages(DataFilePath(), QLatin1String(c.tree), QStringLiteral("leaf"));
        ASSERT_GT(pages.size(), 2u);
        test::DamagePage(DataFilePath(), pages[pages.size() / 2], c.damage);
        const QByteArray before = test::FileBytes(DataFilePath());
        const QStringList filesBefore = daneFiles();
        // Room for nothing, for parts of a copy, for all but the last pages.
        for (const qint64 room : {qint64(1024), qint64(before.size() / 4), qint64(before.size() / 2),
                                  qint64(before.size() * 3 / 4), qint64(before.size() - 8192)}) {
            SCOPED_TRACE(room);
            conversation.messages.clear();
            {
                const test::FileSizeLimit fullDisk(room);
                EXPECT_FALSE(commands.Repair());
            }
            ASSERT_EQ(conversation.messages.size(), 1);
            const QString message = conversation.messages[0].text;
            EXPECT_TRUE(message.startsWith(texts().repairFailed)) << message.toStdString();
            EXPECT_TRUE(message.contains(texts().diskFull)) << message.toStdString();
            EXPECT_TRUE(message.contains(QDir::toNativeSeparators(DataFolder()))) << message.toStdString();
            EXPECT_EQ(test::FileBytes(DataFilePath()), before);
            EXPECT_EQ(daneFiles(), filesBefore);
        }
    }
}

// A file that is no database at all cannot be repaired: the message says so
// in plain words and names the log, which gives the engine's error.
TEST_F(DataFileCommandsTest, AFailedRepairLeavesTheEnginesWordsToTheLog)
{
    {
        QFile file(DataFilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray("SQLite format 3") + QByteArray(1, '\0') + QByteArray(8192, 'x'));
    }
    const QByteArray before = test::FileBytes(DataFilePath());
    EXPECT_FALSE(commands.Repair());
    ASSERT_EQ(conversation.messages.size(), 1);
    const QStringList lines = conversation.messages[0].text.split(u'\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], texts().repairFailed);
    EXPECT_EQ(lines[1], texts().repairLeftFile);
    ASSERT_TRUE(lines[2].startsWith(texts().rowsListedIn)) << lines[2].toStdString();
    EXPECT_FALSE(conversation.messages[0].text.contains(texts().errorNumber));
    const QString log =
        QString::fromUtf8(test::FileBytes(QDir::fromNativeSeparators(lines[2].mid(texts().rowsListedIn.size()))));
    EXPECT_TRUE(log.contains(u'\n' + texts().errorNumber)) << log.toStdString();
    EXPECT_EQ(test::FileBytes(DataFilePath()), before);
}

}  // namespace
}  // namespace brivna
