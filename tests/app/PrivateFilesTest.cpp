// The files that tell about the user's finances are the user's alone (0600):
// the reminder export, the data folder's lock while it is held, and a data
// file that others could read, which the start-up tightens without a word.
#include "app/Startup.h"
#include "core/platform/PrivateFile.h"
#include "core/platform/ReminderFile.h"
#include "core/platform/SaveFile.h"
#include "core/platform/SingleInstance.h"
#include "tests/support/PrivateRuntime.h"
#include "tests/support/RecordingResponder.h"
#include "tests/support/TestDataFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace std::chrono_literals;

namespace brivna {
namespace {

// Checks permission bits on real files in temporary folders. WriteFile lays down a file with
// chosen rights, the code under test runs, and Mode reads the bits back through stat. The first
// three tests call MakeFilePrivate, SaveFileWhole and RunningInstance directly, while the last
// goes through Main with a whole data folder. Open644 is the starting point wherever a file has to
// begin readable by others.
const QFile::Permissions Open644 = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;

// The file's mode bits as ls shows them (0644), or -1 without a file.
int Mode(const QString& path)
{
    // The mask drops the file type and the setuid, setgid and sticky bits, so a regular file whose
    // st_mode is 0100644 gives 0644.
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 0777) : -1;
}

bool WriteFile(const QString& path, const QByteArray& content, QFile::Permissions permissions)
{
    QFile file(path);
    // The rights are set last, as && runs left to right, so the umask that shaped the new file has
    // no say in the result. A short write counts as a failure.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.setPermissions(permissions);
}

TEST(PrivateFileTest, OnlyTheRightsOfGroupAndOthersAreTakenOff)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("file"));
    struct Case {
        QFile::Permissions before;
        int after;
    };
    // Only bits are taken away: 0775 becomes 0700, and an owner's read-only 0400 stays 0400
    // instead of being raised to 0600.
    for (const Case& c : {Case{Open644, 0600},
                          Case{QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                   | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther,
                               0700},
                          Case{QFile::ReadOwner | QFile::WriteOwner, 0600}, Case{QFile::ReadOwner, 0400}}) {
        ASSERT_TRUE(WriteFile(path, "x", c.before));
        EXPECT_TRUE(MakeFilePrivate(path));
        EXPECT_EQ(Mode(path), c.after);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        // This gives the next case a new file, and after the last case leaves the path empty for
        // the check below the loop.
        QFile::remove(path);
    }
    EXPECT_FALSE(MakeFilePrivate(path));  // no file, nothing made private
}

TEST(PrivateFileTest, APrivateFileWrittenWholeIsTheOwnersAloneAlsoWhenItReplacesAnOpenOne)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("cont.rmd"));
    ASSERT_TRUE(SaveFileWhole(path, "new", nullptr, FileAccess::Private));
    EXPECT_EQ(Mode(path), 0600);

    // Opened up again first, so that the 0600 below must come from the second save and not be left
    // over from the first.
    ASSERT_TRUE(WriteFile(path, "old", Open644));
    ASSERT_TRUE(SaveFileWhole(path, "replaced", nullptr, FileAccess::Private));
    EXPECT_EQ(Mode(path), 0600);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("replaced"));

    // A usual file keeps the rights of the one it replaces.
    ASSERT_TRUE(WriteFile(path, "old", Open644));
    ASSERT_TRUE(SaveFileWhole(path, "usual"));
    EXPECT_EQ(Mode(path), 0644);
}

TEST(PrivateFileTest, TheLockIsTheOwnersAloneWhileItIsHeld)
{
    QTemporaryDir folder;
    const QString lockPath = QDir(folder.path()).filePath(QStringLiteral("fendro.lock"));
    // Declared after the folder and so destroyed before it, while the lock's folder still exists.
    RunningInstance instance(lockPath);
    ASSERT_EQ(instance.claim(QString(), 0ms), RunningInstance::Claim::Alone);
    EXPECT_EQ(Mode(lockPath), 0600);
}

class PrivateDataFilesTest : public test::DataFileTest {
protected:
    // As a member it is built before SetUp and destroyed after TearDown, so it spans the whole
    // test.
    test::PrivateRuntime runtime;
};

TEST_F(PrivateDataFilesTest, TheStartTightensAnOpenDataFileAndWritesTheReminderFilePrivate)
{
    ASSERT_TRUE(runtime.isValid());
    test::RecordingResponder responder;
    // Closed first so that the start under test does not begin on a connection that is already
    // open.
    CloseDatabase();
    ASSERT_TRUE(QFile::setPermissions(DataFilePath(), Open644));
    ASSERT_TRUE(WriteFile(ReminderFilePath(), "old", Open644));

    StartupResult reminder = Main({QStringLiteral("a")});
    EXPECT_EQ(reminder.exitCode, 0);
    EXPECT_EQ(Mode(DataFilePath()), 0600);
    EXPECT_EQ(Mode(ReminderFilePath()), 0600);
    EXPECT_TRUE(responder.messages.empty());
    EXPECT_TRUE(responder.systemMessages.isEmpty());
}

}  // namespace
}  // namespace brivna
