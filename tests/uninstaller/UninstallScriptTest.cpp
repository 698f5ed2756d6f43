// The uninstall script as Plondra checks and runs it: which files and folders
// are refused, that what runs is the file that was checked, and that it
// cleans the folder that was checked.
#include "core/data/Database.h"
#include "uninstaller/Uninstall.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace brivna {
namespace {

// What an installation holds, each file relative to its program folder, in order.
const QStringList InstalledFiles = {QStringLiteral("HELP/index.html"), QStringLiteral("brivna"),
                                    QStringLiteral("dane/devededu"),   QStringLiteral("dane/fendro.fns"),
                                    QStringLiteral("plondra"),         QStringLiteral("tarmix.sh")};

// Every file under a folder, relative to it, in order, separated by blanks.
std::string FilesUnder(const QString& folder)
{
    QStringList files;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files.join(u' ').toStdString();
}
const std::string AllInstalledFiles = InstalledFiles.join(u' ').toStdString();

class UninstallScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root_.isValid());
        program_ = root_.filePath(QStringLiteral("program"));
        ASSERT_TRUE(QDir().mkpath(program_));
        ASSERT_TRUE(QFile::setPermissions(program_, ownerAndReaders()));
        SetProgramFolder(program_);
    }
    void TearDown() override { SetProgramFolder(QString()); }

    static QFile::Permissions ownerAndReaders()
    {
        return QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
               | QFile::ReadOther | QFile::ExeOther;
    }
    // A script that writes `words` into the marker file of its working folder.
    static void writeScript(const QString& path, const QByteArray& words)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\necho " + words + " > marker\n");
        file.close();
        ASSERT_TRUE(QFile::setPermissions(path, ownerAndReaders()));
    }
    // An installation in a folder: the installation's own script, and files
    // of each kind it removes or keeps.
    static void install(const QString& folder)
    {
        for (const QString& file : InstalledFiles) {
            const QString path = folder + u'/' + file;
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
            if (file == QStringLiteral("tarmix.sh")) {
                ASSERT_TRUE(QFile::copy(QStringLiteral(BRIVNA_SOURCE_DIR "/scripts/tarmix.sh"), path));
                ASSERT_TRUE(QFile::setPermissions(path, ownerAndReaders()));
            } else {
                QFile made(path);
                ASSERT_TRUE(made.open(QIODevice::WriteOnly));
            }
        }
    }
    QString marker() const
    {
        QFile file(program_ + QStringLiteral("/marker"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll().trimmed()) : QString();
    }

    QString program_;

private:
    QTemporaryDir root_;
};

TEST_F(UninstallScriptTest, OnlyAFileAndAFolderThatNobodyElseMayChangeAreReady)
{
    const QString script = UninstallScriptPath();
    const QString elsewhere = program_ + QStringLiteral("/elsewhere.sh");
    const struct {
        const char* name;
        std::function<void()> make;
        ScriptCheck check;
    } cases[] =
        {
            {"ready", [&] { writeScript(script, "ran"); }, ScriptCheck::Ready},
            {"missing", [] {}, ScriptCheck::Missing},
            {"a folder", [&] { QDir().mkpath(script); }, ScriptCheck::Missing},
            {"a link to a good script",
             [&] {
        writeScript(elsewhere, "ran");
        QFile::link(elsewhere, script);
             },
             ScriptCheck::Unsafe},
            {"others may write the script",
             [&] {
        writeScript(script, "ran");
        QFile::setPermissions(script, ownerAndReaders() | QFile::WriteOther);
             },
             ScriptCheck::Unsafe},
      {"the group may write the script",
       [&] {
        writeScript(script, "ran");
        QFile::setPermissions(script, ownerAndReaders() | QFile::WriteGroup);
       },
       ScriptCheck::Unsafe},
        {"others may write the folder",
         [&] {
        writeScript(script, "ran");
        QFile::setPermissions(program_, ownerAndReaders() | QFile::WriteOther);
         },
         ScriptCheck::Unsafe},
        {"the group may write the folder",
         [&] {
        writeScript(script, "ran");
        QFile::setPermissions(program_, ownerAndReaders() | QFile::WriteGroup);
         },
         ScriptCheck::Unsafe},
        };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(script);
        QDir(script).removeRecursively();
        QFile::remove(elsewhere);
        ASSERT_TRUE(QFile::setPermissions(program_, ownerAndReaders()));
        c.make();
        EXPECT_EQ(UninstallScript().check(), c.check);
    }
}

// Between the check and the start another file takes the script's name (as
// another user could do in a folder open to them): the checked one runs.
TEST_F(UninstallScriptTest, WhatRunsIsTheScriptThatWasChecked)
{
    writeScript(UninstallScriptPath(), "checked");
    const UninstallScript script;
    ASSERT_EQ(script.check(), ScriptCheck::Ready);

    const QString swapped = program_ + QStringLiteral("/swapped.sh");
    writeScript(swapped, "swapped");
    ASSERT_TRUE(QFile::remove(UninstallScriptPath()));
    ASSERT_TRUE(QFile::rename(swapped, UninstallScriptPath()));

    EXPECT_EQ(script.run(), 0);
    EXPECT_EQ(marker(), QStringLiteral("checked"));
}

// Another user who may write the program folder's parent moves the folder
// away between the check and the start, and puts a link to an installation
// of theirs under its name: the installation's own script cleans the folder
// that was checked, and the decoy keeps every file.
TEST_F(UninstallScriptTest, TheScriptCleansTheCheckedFolderWhenALinkTakesItsNameAfterTheCheck)
{
    const QString decoy = program_ + QStringLiteral("-decoy");
    const QString moved = program_ + QStringLiteral("-moved");
    ASSERT_NO_FATAL_FAILURE(install(program_));
    ASSERT_NO_FATAL_FAILURE(install(decoy));
    const UninstallScript script;
    ASSERT_EQ(script.check(), ScriptCheck::Ready);

    ASSERT_TRUE(QDir().rename(program_, moved));
    ASSERT_TRUE(QFile::link(decoy, program_));

    EXPECT_EQ(script.run(), 0);
    EXPECT_EQ(FilesUnder(decoy), AllInstalledFiles);
    EXPECT_EQ(FilesUnder(moved), "dane/fendro.fns");
    ASSERT_TRUE(QFile::remove(program_));
    ASSERT_TRUE(QDir().mkpath(program_));
    ASSERT_TRUE(QFile::setPermissions(program_, ownerAndReaders()));
}

// Started by hand, from another working folder, the script cleans the folder
// it lies in and nothing of the working folder.
TEST_F(UninstallScriptTest, StartedByHandTheScriptCleansItsOwnFolder)
{
    const QString elsewhere = program_ + QStringLiteral("-elsewhere");
    ASSERT_NO_FATAL_FAILURE(install(program_));
    ASSERT_NO_FATAL_FAILURE(install(elsewhere));
    QProcess byHand;
    byHand.setWorkingDirectory(elsewhere);
    byHand.start(QStringLiteral("/bin/sh"), {UninstallScriptPath()});
    ASSERT_TRUE(byHand.waitForFinished());
    EXPECT_EQ(byHand.exitCode(), 0) << byHand.readAllStandardError().toStdString();
    EXPECT_TRUE(byHand.readAllStandardOutput().contains(QFile::encodeName(program_)));
    EXPECT_EQ(FilesUnder(program_), "dane/fendro.fns");
    EXPECT_EQ(FilesUnder(elsewhere), AllInstalledFiles);
}

TEST_F(UninstallScriptTest, AWaitedRunGivesTheScriptsExitStatusAndItsOwnPathAsItsName)
{
    QFile file(UninstallScriptPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("printf '%s' \"$0\" > marker\nexit 5\n");
    file.close();
    ASSERT_TRUE(QFile::setPermissions(UninstallScriptPath(), ownerAndReaders()));

    EXPECT_EQ(UninstallScript().run(), 5);
    EXPECT_EQ(marker(), UninstallScriptPath());
    // A script that was not ready does not run.
    ASSERT_TRUE(QFile::setPermissions(UninstallScriptPath(), ownerAndReaders() | QFile::WriteOther));
    EXPECT_EQ(UninstallScript().run(), std::nullopt);
}

}  // namespace
}  // namespace brivna
