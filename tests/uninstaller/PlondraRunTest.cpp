// Plondra run as a black box from a program folder of its own, against a
// fake uninstall script that leaves a marker file when it runs, and against
// the real one.
#include "core/data/Database.h"
#include "core/platform/SingleInstance.h"
#include "tests/support/Failures.h"
#include "tests/support/ProgramRun.h"
#include "uninstaller/PlondraTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>

namespace brivna {
namespace {

using RunResult = test::ProgramRun;

// Every test works in a temporary root holding a program folder with a copy of the built plondra,
// a runtime folder, a desktop with a shortcut and, where needed, a config folder. run() starts
// that copy with an environment pointing into the root and returns its exit status and both output
// streams. The tests compare these with the shared texts and then look at the disk: the marker
// tells whether the script ran and the shortcut whether removal began. The path helpers are
// computed from program_ on each call, so they follow install() when it changes the folder.
class PlondraRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root_.isValid());
        // An ASSERT that fails inside a helper leaves only that helper; the wrapper makes SetUp
        // stop as well.
        ASSERT_NO_FATAL_FAILURE(install(QStringLiteral("program")));
        ASSERT_TRUE(QDir().mkpath(runtime()));
        // Owner-only access is what the XDG rules demand of a runtime directory.
        QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ASSERT_TRUE(QDir().mkpath(desktop()));
        QFile shortcut(shortcutPath());
        ASSERT_TRUE(shortcut.open(QIODevice::WriteOnly));
        shortcut.write("[Desktop Entry]\nType=Application\nName=Tallowby\n");
    }

    // Plondra in a program folder of this name, which the test then works in.
    void install(const QString& folderName)
    {
        // From here on script(), marker() and lockPath() mean the new folder, so a test that still
        // needs the old one must save program_ first.
        program_ = root_.filePath(folderName);
        ASSERT_TRUE(QDir().mkpath(program_ + QStringLiteral("/dane")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(BRIVNA_BIN_DIR "/plondra"), program_ + QStringLiteral("/plondra")));
    }

    QString runtime() const { return root_.filePath(QStringLiteral("run")); }
    QString desktop() const { return root_.filePath(QStringLiteral("Desktop")); }
    QString shortcutPath() const { return desktop() + QStringLiteral("/Tallowby.desktop"); }
    QString script() const { return program_ + QStringLiteral("/tarmix.sh"); }
    QString marker() const { return program_ + QStringLiteral("/marker"); }
    QString lockPath() const { return program_ + QStringLiteral("/dane/fendro.lock"); }
    // Lies under the folder that run() passes as XDG_CONFIG_HOME; the two have to stay in step.
    QString autostartEntry() const { return root_.filePath(QStringLiteral("config/autostart/Brivna.desktop")); }
    const PlondraTexts& texts() const { return PlondraTextsFor(2); }

    // The fake uninstall script: it writes its working folder into the
    // marker and ends with the given status.
    void writeScript(QFile::Permissions permissions, int status = 0)
    {
        QFile file(script());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Writing to a partial name and renaming it means the marker is either absent or complete.
        // It is relative, so it lands in whatever folder the script was started in.
        file.write("#!/bin/sh\npwd > marker.partial && mv marker.partial marker\nexit " + QByteArray::number(status)
                   + '\n');
        file.close();
        // Applied after the file is closed and on every call, so a rewritten script never keeps
        // the permissions of an earlier case.
        ASSERT_TRUE(QFile::setPermissions(script(), permissions));
    }
    static QFile::Permissions ownersOnly()
    {
        // Mode 755: everyone may read and execute, but only the owner may write. Tests add a
        // single write permission to this to get a refused script.
        return QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
               | QFile::ReadOther | QFile::ExeOther;
    }

    // Runs Plondra with these arguments; this process's channel answers it meanwhile.
    RunResult run(const QStringList& arguments = {QStringLiteral("--uninstall")})
    {
        QProcessEnvironment env = test::ProgramEnvironment(root_.path(), runtime());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), root_.filePath(QStringLiteral("config")));
        return test::RunProgram(program_ + QStringLiteral("/plondra"), arguments, env);
    }

    // The script ran when the marker is there: `--uninstall` has waited for it.
    QString scriptRanIn() const
    {
        // Empty when there is no marker. Otherwise the path is made canonical, because the
        // temporary folder may be reached through a link and the text of pwd could then differ
        // from program_; callers compare it with a canonical path too.
        QFile started(marker());
        return started.open(QIODevice::ReadOnly)
                   ? QDir(QString::fromLocal8Bit(started.readAll().trimmed())).canonicalPath()
                   : QString();
    }

    QString program_;
    QTemporaryDir root_;
};

TEST_F(PlondraRunTest, HelpPrintsTheUsageAndAWrongArgumentIsAUsageError)
{
    // A script that could run is in place, so the missing marker at the end shows that the
    // arguments alone kept it from starting.
    writeScript(ownersOnly());
    const RunResult help = run({QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("usage: plondra"))) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains(QStringLiteral("--uninstall")));
    EXPECT_TRUE(help.err.isEmpty());

    // One unknown option, and one valid option followed by a second: both must give status 2 with
    // the usage on the error stream, whereas --help prints it on standard output.
    for (const QStringList& arguments : {QStringList{QStringLiteral("--remove")},
                                         QStringList{QStringLiteral("--uninstall"), QStringLiteral("--help")}}) {
        const RunResult wrong = run(arguments);
        EXPECT_EQ(wrong.status, 2);
        EXPECT_TRUE(wrong.err.startsWith(QStringLiteral("usage: plondra")));
    }
    EXPECT_FALSE(QFileInfo::exists(marker()));
    EXPECT_TRUE(QFileInfo::exists(shortcutPath()));
}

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

TEST_F(PlondraRunTest, AScriptOrAFolderOthersMayChangeOrALinkIsNotStarted)
{
    // Kept as the base for the folder cases below and to restore the folder after them.
    const QFile::Permissions folder = QFileInfo(program_).permissions();
    // The folder is still in order here, so the refusal can only come from the script's own
    // permission.
    writeScript(ownersOnly() | QFile::WriteOther);
    RunResult unsafe = run();
    EXPECT_EQ(unsafe.status, 1);
    EXPECT_TRUE(unsafe.err.contains(texts().scriptUnsafe)) << unsafe.err.toStdString();

    writeScript(ownersOnly() | QFile::WriteGroup);
    EXPECT_EQ(run().status, 1);

    // Another user could put a script of theirs in its place.
    writeScript(ownersOnly());
    // The script is acceptable again, so now the folder's write permission is the sole cause of
    // the refusal, tried for others and for the group separately.
    for (const QFile::Permission othersWrite : {QFile::WriteOther, QFile::WriteGroup}) {
        ASSERT_TRUE(QFile::setPermissions(program_, folder | othersWrite));
        unsafe = run();
        EXPECT_EQ(unsafe.status, 1);
        EXPECT_TRUE(unsafe.err.contains(texts().scriptUnsafe)) << unsafe.err.toStdString();
    }
    // Restored first, so that the link case below cannot be refused because of the folder.
    ASSERT_TRUE(QFile::setPermissions(program_, folder));

    // A link, wherever it points, is refused as well.
    ASSERT_TRUE(QFile::rename(script(), program_ + QStringLiteral("/real.sh")));
    // The link points to the very script that was acceptable under its own name, so being a link
    // is the only reason left to refuse it.
    ASSERT_TRUE(QFile::link(program_ + QStringLiteral("/real.sh"), script()));
    unsafe = run();
    EXPECT_EQ(unsafe.status, 1);
    EXPECT_TRUE(unsafe.err.contains(texts().scriptUnsafe));

    // Checked once for all the runs above: a single start in any of them would have left the
    // marker.
    EXPECT_FALSE(QFileInfo::exists(marker()));
    EXPECT_TRUE(QFileInfo::exists(shortcutPath()));
}

// Each program that can hold the data is named by its own text; a holder the
// lock file does not name as one of ours is named by what the file says,
// and by the lock file.
TEST_F(PlondraRunTest, WhileAnotherProgramHoldsTheDataNothingIsRemovedAndTheHolderIsNamed)
{
    // The script is ready to run, so only the held lock can stop the removals below.
    writeScript(ownersOnly());
    const QByteArray previousRuntime = qgetenv("XDG_RUNTIME_DIR");
    // The channel made in this process and the started program must use the same runtime folder to
    // find each other. The old value is put back after the last holder.
    qputenv("XDG_RUNTIME_DIR", runtime().toLocal8Bit());
    {
        SCOPED_TRACE("Brivna's main window: the lock and the channel");
        RunningInstance brivna(lockPath());
        // A wait of zero: nobody else holds the lock in this fresh folder, so the claim must
        // succeed at once. The enclosing block releases the lock before the next holder needs it.
        ASSERT_EQ(brivna.claim(QString(), std::chrono::milliseconds(0)), RunningInstance::Claim::Alone);
        ASSERT_TRUE(brivna.listen(QStringLiteral("Tallowby"), [] {}));
        const RunResult running = run();
        EXPECT_EQ(running.status, 1);
        EXPECT_TRUE(running.err.contains(texts().mainProgramRunning)) << running.err.toStdString();
    }
    const QString holders = root_.filePath(QStringLiteral("holders"));
    // The brivna row differs from the case above only in having no channel: the lock names the
    // same program, but with nobody listening the user is told about the reminder instead of the
    // main window.
    const struct {
        const char* program;
        QString text;
    } holdersByName[] = {
        {"brivna", texts().reminderRunning},  // Brivna without its window: the reminder run
        {"devededu", texts().archiveProgramRunning},
    };
    for (const auto& h : holdersByName) {
        SCOPED_TRACE(h.program);
        const test::LiveLockHolder holder(holders, QString::fromLatin1(h.program), lockPath());
        const RunResult running = run();
        EXPECT_EQ(running.status, 1);
        // The whole error text must match here, while an unknown holder's message continues with
        // details and is only compared at its start.
        EXPECT_EQ(running.err.trimmed(), h.text);
    }
    {
        SCOPED_TRACE("a program that is none of ours");
        // The lock is taken by the test program itself, so the process id expected in the message
        // is this process's own.
        QLockFile other(lockPath());
        ASSERT_TRUE(other.tryLock(0));
        const RunResult running = run();
        EXPECT_EQ(running.status, 1);
        EXPECT_TRUE(running.err.startsWith(texts().dataFileInUse)) << running.err.toStdString();
        EXPECT_TRUE(running.err.contains(QStringLiteral("(%1)").arg(QCoreApplication::applicationPid())));
        EXPECT_TRUE(running.err.contains(QDir::toNativeSeparators(lockPath())));
    }
    qputenv("XDG_RUNTIME_DIR", previousRuntime);
    EXPECT_FALSE(QFileInfo::exists(marker()));
    EXPECT_TRUE(QFileInfo::exists(shortcutPath()));
}

TEST_F(PlondraRunTest, TheRemovalDeletesTheShortcutAndWaitsForTheScriptRunFromTheProgramFolder)
{
    const QString unrelated = desktop() + QStringLiteral("/Other.desktop");
    QFile other(unrelated);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();

    // The script's exit status must come through as Plondra's own, for success and for failure
    // alike. The first pass already deletes the shortcut, so the second also shows that removal
    // works when it is gone.
    for (const int status : {0, 7}) {
        SCOPED_TRACE(status);
        writeScript(ownersOnly(), status);
        // Otherwise the marker of the first pass would hide a script that did not run in the
        // second.
        QFile::remove(marker());
        const RunResult done = run();
        EXPECT_EQ(done.status, status) << done.err.toStdString();
        EXPECT_TRUE(done.err.isEmpty());
        EXPECT_EQ(scriptRanIn(), QDir(program_).canonicalPath());
    }
    EXPECT_FALSE(QFileInfo::exists(shortcutPath()));
    // Only the program's own shortcut may go; another one on the same desktop has to survive.
    EXPECT_TRUE(QFileInfo::exists(unrelated));
}

TEST_F(PlondraRunTest, WithoutAShortcutTheRemovalGoesOn)
{
    writeScript(ownersOnly());
    ASSERT_TRUE(QFile::remove(shortcutPath()));
    EXPECT_EQ(run().status, 0);
    EXPECT_FALSE(scriptRanIn().isEmpty());
}

// The installation's own script, from a program folder whose name ends in a
// line break beside one whose name does not: only its own folder's programs go.
TEST_F(PlondraRunTest, TheUninstallScriptRemovesTheProgramsOfItsOwnFolderOnly)
{
    // Saved before install() replaces program_. The folders are "program" and "program" plus a
    // line break. A shell's command substitution strips trailing line breaks, so a script that
    // took its folder's path that way would end up in this neighbour.
    const QString neighbour = program_;
    ASSERT_NO_FATAL_FAILURE(install(QStringLiteral("program\n")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(BRIVNA_SOURCE_DIR "/scripts/tarmix.sh"), script()));
    ASSERT_TRUE(QFile::setPermissions(script(), ownersOnly()));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(autostartEntry()).path()));
    // Empty files are enough, since only names are checked. Both folders hold a brivna, a plondra
    // and a tarmix.sh, so cleaning the wrong one would show.
    for (const QString& file : {program_ + QStringLiteral("/brivna"), neighbour + QStringLiteral("/brivna"),
                                neighbour + QStringLiteral("/plondra"), neighbour + QStringLiteral("/tarmix.sh"),
                                program_ + QStringLiteral("/dane/fendro.fns"), autostartEntry()}) {
        QFile made(file);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly)) << file.toStdString();
    }
    // A nested folder, so that the help has to be removed with all it contains.
    ASSERT_TRUE(QDir().mkpath(program_ + QStringLiteral("/HELP/pages")));

    const RunResult done = run();
    EXPECT_EQ(done.status, 0) << done.err.toStdString();
    EXPECT_TRUE(done.out.contains(QStringLiteral("was removed from %1.").arg(program_))) << done.out.toStdString();
    // Hidden entries are listed too, so nothing but the data folder may remain, not even the
    // script or plondra itself.
    EXPECT_EQ(QDir(program_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).join(u' '),
              QStringLiteral("dane"));
    EXPECT_TRUE(QFileInfo::exists(program_ + QStringLiteral("/dane/fendro.fns")));
    // This entry lies outside the program folder and must go as well.
    EXPECT_FALSE(QFileInfo::exists(autostartEntry()));
    // Sorted by name, so the joined text is fixed. Only files are listed, which leaves out the
    // neighbour's own dane folder made by install().
    EXPECT_EQ(QDir(neighbour).entryList(QDir::Files, QDir::Name).join(u' '),
              QStringLiteral("brivna plondra tarmix.sh"));
}

}  // namespace
}  // namespace brivna
