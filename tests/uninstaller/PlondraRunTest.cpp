// Plondra run as a black box from a program folder of its own, against a
// fake uninstall script that leaves a marker file when it runs.
#include "core/data/Database.h"
#include "core/platform/SingleInstance.h"
#include "tests/support/ProgramRun.h"
#include "uninstaller/PlondraTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

namespace brivna {
namespace {

using RunResult = test::ProgramRun;

class PlondraRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root_.isValid());
        program_ = root_.filePath(QStringLiteral("program"));
        ASSERT_TRUE(QDir().mkpath(program_ + QStringLiteral("/dane")));
        ASSERT_TRUE(QDir().mkpath(runtime()));
        QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ASSERT_TRUE(QFile::copy(QStringLiteral(BRIVNA_BIN_DIR "/plondra"), program_ + QStringLiteral("/plondra")));
        ASSERT_TRUE(QDir().mkpath(desktop()));
        QFile shortcut(shortcutPath());
        ASSERT_TRUE(shortcut.open(QIODevice::WriteOnly));
        shortcut.write("[Desktop Entry]\nType=Application\nName=Tallowby\n");
    }

    QString runtime() const { return root_.filePath(QStringLiteral("run")); }
    QString desktop() const { return root_.filePath(QStringLiteral("Desktop")); }
    QString shortcutPath() const { return desktop() + QStringLiteral("/Tallowby.desktop"); }
    QString script() const { return program_ + QStringLiteral("/tarmix.sh"); }
    QString marker() const { return program_ + QStringLiteral("/marker"); }
    const PlondraTexts& texts() const { return PlondraTextsFor(2); }

    // The fake uninstall script: it writes its working folder into the marker.
    void writeScript(QFile::Permissions permissions)
    {
        QFile file(script());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\npwd > marker.partial && mv marker.partial marker\n");
        file.close();
        ASSERT_TRUE(QFile::setPermissions(script(), permissions));
    }
    static QFile::Permissions ownersOnly()
    {
        return QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
               | QFile::ReadOther | QFile::ExeOther;
    }

    // Runs `plondra --uninstall`; this process's channel answers it meanwhile.
    RunResult run()
    {
        QProcessEnvironment env = test::ProgramEnvironment(root_.path(), runtime());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), root_.filePath(QStringLiteral("config")));
        return test::RunProgram(program_ + QStringLiteral("/plondra"), {QStringLiteral("--uninstall")}, env);
    }

    bool scriptRan() const
    {
        return QTest::qWaitFor([this] { return QFileInfo::exists(marker()); }, 5000);
    }

    QString program_;

private:
    QTemporaryDir root_;
};

TEST_F(PlondraRunTest, WithoutAScriptTheUserIsToldAndNothingIsTouched)
{
    const RunResult missing = run();
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains(texts().scriptMissing)) << missing.err.toStdString();
    EXPECT_TRUE(missing.out.contains(texts().confirmation));
    EXPECT_TRUE(QFileInfo::exists(shortcutPath()));

    // A folder of that name is no script either.
    ASSERT_TRUE(QDir().mkpath(script()));
    EXPECT_EQ(run().status, 1);
    EXPECT_TRUE(QFileInfo::exists(shortcutPath()));
}

TEST_F(PlondraRunTest, AScriptOthersMayChangeOrALinkToOneIsNotStarted)
{
    writeScript(ownersOnly() | QFile::WriteOther);
    RunResult unsafe = run();
    EXPECT_EQ(unsafe.status, 1);
    EXPECT_TRUE(unsafe.err.contains(texts().scriptUnsafe)) << unsafe.err.toStdString();

    writeScript(ownersOnly() | QFile::WriteGroup);
    EXPECT_EQ(run().status, 1);

    // A link, wherever it points, is refused as well.
    writeScript(ownersOnly());
    ASSERT_TRUE(QFile::rename(script(), program_ + QStringLiteral("/real.sh")));
    ASSERT_TRUE(QFile::link(program_ + QStringLiteral("/real.sh"), script()));
    unsafe = run();
    EXPECT_EQ(unsafe.status, 1);
    EXPECT_TRUE(unsafe.err.contains(texts().scriptUnsafe));

    EXPECT_FALSE(QFileInfo::exists(marker()));
    EXPECT_TRUE(QFileInfo::exists(shortcutPath()));
}

TEST_F(PlondraRunTest, WhileBrivnaOrItsReminderRunHoldsTheDataNothingIsRemoved)
{
    writeScript(ownersOnly());
    const QByteArray previousRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime().toLocal8Bit());
    {
        // Brivna: the data folder's lock and its channel.
        RunningInstance brivna(program_ + QStringLiteral("/dane/fendro.lock"));
        ASSERT_EQ(brivna.claim(QString(), std::chrono::milliseconds(0)), RunningInstance::Claim::Alone);
        ASSERT_TRUE(brivna.listen(QStringLiteral("Tallowby"), [] {}));
        const RunResult running = run();
        EXPECT_EQ(running.status, 1);
        EXPECT_TRUE(running.err.contains(texts().mainProgramRunning)) << running.err.toStdString();
    }
    {
        // A reminder run holds the lock and shows no window.
        QLockFile reminder(program_ + QStringLiteral("/dane/fendro.lock"));
        ASSERT_TRUE(reminder.tryLock(0));
        const RunResult running = run();
        EXPECT_EQ(running.status, 1);
        EXPECT_TRUE(running.err.contains(texts().reminderRunning)) << running.err.toStdString();
    }
    qputenv("XDG_RUNTIME_DIR", previousRuntime);
    EXPECT_FALSE(QFileInfo::exists(marker()));
    EXPECT_TRUE(QFileInfo::exists(shortcutPath()));
}

TEST_F(PlondraRunTest, TheRemovalDeletesTheShortcutAndStartsTheScriptFromTheProgramFolder)
{
    writeScript(ownersOnly());
    const QString unrelated = desktop() + QStringLiteral("/Other.desktop");
    QFile other(unrelated);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();

    const RunResult done = run();
    EXPECT_EQ(done.status, 0) << done.err.toStdString();
    EXPECT_TRUE(done.err.isEmpty());
    ASSERT_TRUE(scriptRan());
    EXPECT_FALSE(QFileInfo::exists(shortcutPath()));
    EXPECT_TRUE(QFileInfo::exists(unrelated));
    QFile started(marker());
    ASSERT_TRUE(started.open(QIODevice::ReadOnly));
    EXPECT_EQ(QDir(QString::fromLocal8Bit(started.readAll().trimmed())).canonicalPath(),
              QDir(program_).canonicalPath());
}

TEST_F(PlondraRunTest, WithoutAShortcutTheRemovalGoesOn)
{
    writeScript(ownersOnly());
    ASSERT_TRUE(QFile::remove(shortcutPath()));
    EXPECT_EQ(run().status, 0);
    EXPECT_TRUE(scriptRan());
}

}  // namespace
}  // namespace brivna
