// The uninstall script as Plondra checks and runs it: which files and folders
// are refused, and that what runs is the file that was checked.
#include "core/data/Database.h"
#include "uninstaller/Uninstall.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace brivna {
namespace {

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
    for (const bool waited : {true, false}) {
        SCOPED_TRACE(waited ? "waited for" : "started");
        QFile::remove(program_ + QStringLiteral("/marker"));
        writeScript(UninstallScriptPath(), "checked");
        const UninstallScript script;
        ASSERT_EQ(script.check(), ScriptCheck::Ready);

        const QString swapped = program_ + QStringLiteral("/swapped.sh");
        writeScript(swapped, "swapped");
        ASSERT_TRUE(QFile::remove(UninstallScriptPath()));
        ASSERT_TRUE(QFile::rename(swapped, UninstallScriptPath()));

        if (waited) {
            EXPECT_EQ(script.run(), 0);
        } else {
            ASSERT_TRUE(script.startDetached());
            EXPECT_TRUE(QTest::qWaitFor([this] { return !marker().isEmpty(); }, 10'000));
        }
        EXPECT_EQ(marker(), QStringLiteral("checked"));
    }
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
