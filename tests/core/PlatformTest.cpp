// The small platform layers: code page and URL encoding, system probes,
// desktop entries, registry values, the data folder's lock and the names a
// killed run leaves beside the data file.
#include "core/platform/CodePage.h"
#include "core/platform/Registry.h"
#include "core/platform/Shortcuts.h"
#include "core/platform/SingleInstance.h"
#include "core/platform/SystemProbes.h"
#include "core/platform/TemporaryNames.h"
#include "tests/support/Failures.h"
#include "tests/support/FakeLockClock.h"
#include "tests/support/PrivateHome.h"
#include "tests/support/TestDataFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;

namespace brivna {
namespace {

using test::PrivateHome;

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(UrlEncodeTest, EncodesEachWindows1250ByteWithTwoHexDigits)
{
    const std::pair<const char*, const char*> cases[] = {
        {"a b-c", "a+b%2Dc"},  // the minus sign is encoded
        {"\n", "%0A"},         // two digits below 16
        {"\r", "%0D"},
        {"\t", "%09"},
        {"ą", "%B9"},  // Polish letters by their Windows-1250 code
        {"Źródło", "%8Fr%F3d%B3o"},
        {"~", "%7E"},
        {"_.", "_."},
        {"AZaz09", "AZaz09"},
        {"50% & €", "50%25+%26+%80"},
        {"Жx", "%3Fx"},  // a character the code page lacks is "?"
        {"😀", "%3F"},    // one "?" for a character outside the basic plane
        {"", ""},
    };
    for (const auto& [text, encoded] : cases)
        EXPECT_EQ(UrlEncode(QString::fromUtf8(text)), QString::fromLatin1(encoded)) << text;
}

TEST(SystemProbesTest, DecimalSeparatorComesFromTheLocale)
{
    {
        test::ScopedLocale locale{QLocale(QLocale::Polish, QLocale::Poland)};
        EXPECT_EQ(GetDecimalSeparator(), QStringLiteral(","));
    }
    test::ScopedLocale locale{QLocale::c()};
    EXPECT_EQ(GetDecimalSeparator(), QStringLiteral("."));
}

TEST(SystemProbesTest, WindowsVersionNamesAndNeither9xNorXpHere)
{
    struct Case {
        WindowsVersion version;
        const char* name;
    };
    const Case cases[] = {
        {{1, 4, 0}, "95"}, {{1, 4, 10}, "98"},   {{1, 4, 90}, "Me"},  {{1, 5, 3}, "98"},
        {{2, 4, 0}, "NT"}, {{2, 5, 0}, "2000"},  {{2, 6, 0}, "2000"}, {{2, 5, 1}, "XP"},
        {{2, 6, 1}, "XP"}, {{2, 10, 0}, "2000"}, {{0, 0, 0}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetWindowsVersionName(c.version), QLatin1String(c.name))
            << c.version.platformId << ' ' << c.version.major << '.' << c.version.minor;
    }
    EXPECT_TRUE(IsWin9x({1, 4, 90}));
    EXPECT_FALSE(IsWin9x());
    EXPECT_NE(GetWindowsVersionName(), QStringLiteral("XP"));
}

TEST(ShortcutsTest, ExecLinesQuoteEveryArgumentAsDesktopEntriesRequire)
{
    const std::tuple<const char*, QStringList, const char*> cases[] = {
        {"/opt/brivna/brivna", {}, R"("/opt/brivna/brivna")"},
        {"/home/jo/my programs/brivna", {"a"}, R"("/home/jo/my programs/brivna" "a")"},
        {"/x/$HOME`id`/\"q\"", {}, R"("/x/\\$HOME\\`id\\`/\\"q\\"")"},
        {"/x/back\\slash", {}, R"("/x/back\\\\slash")"},
        {"/x/100%", {"%f"}, R"("/x/100%%" "%%f")"},
    };
    for (const auto& [program, arguments, line] : cases) {
        EXPECT_EQ(DesktopExecLine(QString::fromUtf8(program), arguments), QString::fromUtf8(line)) << program;
        // Read back, the line gives the program and its arguments as they were.
        EXPECT_EQ(SplitDesktopExecLine(QString::fromUtf8(line)), QStringList{QString::fromUtf8(program)} + arguments)
            << line;
    }
    // Unquoted words, and the blanks and control characters of a string value.
    EXPECT_EQ(SplitDesktopExecLine(QStringLiteral(R"(/usr/bin/brivna  a\sb "c\td")")),
              (QStringList{QStringLiteral("/usr/bin/brivna"), QStringLiteral("a"), QStringLiteral("b"),
                           QStringLiteral("c\td")}));
}

TEST(ShortcutsTest, DesktopShortcutIsAnExecutableEntryNamedAfterTheEdition)
{
    QTemporaryDir desktop;
    ASSERT_TRUE(CreateDesktopShortcut(desktop.path()));
    const QString path = QDir(desktop.path()).filePath(QStringLiteral("Tallowby.desktop"));
    EXPECT_EQ(DesktopShortcutPath(desktop.path()), path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\nType=Application\nName=Tallowby\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=") + DesktopExecLine(QCoreApplication::applicationFilePath(), {})
                              + u'\n'));
    EXPECT_TRUE(file.permissions() & QFile::ExeOwner);
    ASSERT_TRUE(CreateDesktopShortcut(desktop.path()));  // an older one is replaced
    EXPECT_EQ(QDir(desktop.path()).entryList(QDir::Files), QStringList{QStringLiteral("Tallowby.desktop")});
}

TEST(ShortcutsTest, AutoStartIsAPerUserEntry)
{
    const PrivateHome home;
    const QString name = QStringLiteral("BrivnaTestEntry");
    EXPECT_EQ(AutoStartArguments(name), std::nullopt);
    ASSERT_TRUE(SetAutoStart(name, {QStringLiteral("a")}, true));
    EXPECT_TRUE(IsAutoStartSet(name));
    EXPECT_EQ(AutoStartArguments(name), QStringList{QStringLiteral("a")});
    ASSERT_TRUE(SetAutoStart(name, {}, true));  // the one entry is replaced
    EXPECT_EQ(AutoStartArguments(name), QStringList());
    ASSERT_TRUE(SetAutoStart(name, {}, false));
    EXPECT_FALSE(IsAutoStartSet(name));
    EXPECT_EQ(AutoStartArguments(name), std::nullopt);
    EXPECT_TRUE(SetAutoStart(name, {}, false));  // switching off twice is no failure
}

TEST(RegistryTest, ValuesRoundTripAndTheWritabilityTestLeavesNoValue)
{
    const PrivateHome home;
    const QString key = QStringLiteral("Software\\BrivnaTests\\Values");
    EXPECT_TRUE(RegSetString(RegistryRoot::CurrentUser, key, QStringLiteral("v"), QStringLiteral("abc")));
    EXPECT_EQ(RegQueryString(RegistryRoot::CurrentUser, key, QStringLiteral("v")), QStringLiteral("abc"));
    RegDeleteNamedValue(RegistryRoot::CurrentUser, key, QStringLiteral("v"));
    EXPECT_EQ(RegQueryString(RegistryRoot::CurrentUser, key, QStringLiteral("v")), QString());

    EXPECT_TRUE(CanWriteRegistry());
    EXPECT_EQ(
        RegQueryString(RegistryRoot::CurrentUser, QStringLiteral("Software\\BrivnaTest"), QStringLiteral("Brivna")),
        QString());
}

TEST(RunningInstanceTest, ALockHeldByALiveRunMeansTheFileIsInUse)
{
    QTemporaryDir folder;
    const QString lockPath = QDir(folder.path()).filePath(QStringLiteral("fendro.lock"));
    auto first = std::make_unique<RunningInstance>(lockPath);
    EXPECT_EQ(first->claim(QString(), 0ms), RunningInstance::Claim::Alone);
    EXPECT_TRUE(first->holdsLock());

    // This process holds it: nothing to wait for.
    RunningInstance second(lockPath);
    EXPECT_EQ(second.claim(QString(), 60s), RunningInstance::Claim::InUse);
    EXPECT_FALSE(second.holdsLock());
    EXPECT_TRUE(second.lockHolder().contains(QString::number(QCoreApplication::applicationPid())));
    first.reset();
    EXPECT_EQ(second.claim(QString(), 0ms), RunningInstance::Claim::Alone);
    EXPECT_TRUE(second.holdsLock());
}

TEST(RunningInstanceTest, TheLockOfARunThatHasEndedIsTakenOver)
{
    QTemporaryDir folder;
    const QString lockPath = QDir(folder.path()).filePath(QStringLiteral("fendro.lock"));
    ASSERT_NO_FATAL_FAILURE(test::LeaveStaleLock(lockPath));
    RunningInstance next(lockPath);
    EXPECT_EQ(next.claim(QString(), 0ms), RunningInstance::Claim::Alone);
    EXPECT_TRUE(next.holdsLock());
}

// A lock file left behind is taken over whatever it holds once no live
// process can own it: at once when it names an owner that has ended, once it
// is old when it names none (a crash between making the lock and writing its
// owner leaves it empty), waiting for that however short the wait asked;
// never while a live process holds it open under its lock. A lock that is
// not taken is left as it was, and the message that reports it names the
// lock file. The lock's clock moves on at each pause instead of sleeping.
TEST(RunningInstanceTest, ALockWithoutALiveOwnerIsTakenOverWhateverItHolds)
{
    enum class Left { Empty, Garbage, EndedOwner, HeldOpenNamingNobody, LiveOwner };
    const struct {
        const char* name;
        Left left;
        bool old;
        RunningInstance::Claim claim;
        bool waitsForTheTakeOverAge = false;
    } cases[] = {
        {"empty, fresh", Left::Empty, false, RunningInstance::Claim::Alone, true},
        {"empty, old", Left::Empty, true, RunningInstance::Claim::Alone},
        {"garbage, fresh", Left::Garbage, false, RunningInstance::Claim::Alone, true},
        {"garbage, old", Left::Garbage, true, RunningInstance::Claim::Alone},
        {"owner ended, fresh", Left::EndedOwner, false, RunningInstance::Claim::Alone},
        {"owner ended, old", Left::EndedOwner, true, RunningInstance::Claim::Alone},
        {"held open by a live process, naming nobody, fresh", Left::HeldOpenNamingNobody, false,
         RunningInstance::Claim::InUse, true},
        {"held open by a live process, naming nobody, old", Left::HeldOpenNamingNobody, true,
         RunningInstance::Claim::InUse},
        {"live owner, old", Left::LiveOwner, true, RunningInstance::Claim::InUse},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const test::FakeLockClock clock;
        QTemporaryDir folder;
        const QString lockPath = QDir(folder.path()).filePath(QStringLiteral("fendro.lock"));
        QLockFile liveOwner(lockPath);
        QFile heldOpen(lockPath);
        switch (c.left) {
        case Left::Empty:
        case Left::Garbage:
        case Left::HeldOpenNamingNobody:
            ASSERT_TRUE(heldOpen.open(QIODevice::WriteOnly));
            if (c.left == Left::Garbage)
                heldOpen.write("\xff\xfe not a lock \x01\n\n");
            heldOpen.flush();
            if (c.left == Left::HeldOpenNamingNobody)
                ASSERT_EQ(::flock(heldOpen.handle(), LOCK_EX | LOCK_NB), 0);
            else
                heldOpen.close();
            break;
        case Left::EndedOwner:
            ASSERT_NO_FATAL_FAILURE(test::LeaveStaleLock(lockPath));
            break;
        case Left::LiveOwner:
            ASSERT_TRUE(liveOwner.tryLock(0));
            break;
        }
        if (c.old) {
            ASSERT_NO_FATAL_FAILURE(test::BackdateFile(lockPath, 1h));
        }
        const QByteArray before = bytesOf(lockPath);

        RunningInstance next(lockPath);
        EXPECT_EQ(next.claim(QString(), 0ms), c.claim);
        EXPECT_EQ(next.holdsLock(), c.claim == RunningInstance::Claim::Alone);
        if (c.waitsForTheTakeOverAge) {
            // The real time the test took since the file was written counts too.
            EXPECT_GE(clock.waited, RunningInstance::OwnerlessLockAge - 500ms);
            EXPECT_LE(clock.waited, RunningInstance::OwnerlessLockAge + 1s);
        } else {
            EXPECT_EQ(clock.waited, 0ms);
        }
        if (c.claim == RunningInstance::Claim::Alone) {
            EXPECT_TRUE(
                next.lockHolder().startsWith(QStringLiteral("%1 (%2)\n")
                                                 .arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName())
                                                 .arg(QCoreApplication::applicationPid())))
                << next.lockHolder().toStdString();
        } else {
            EXPECT_EQ(bytesOf(lockPath), before);
            EXPECT_TRUE(next.lockHolder().endsWith(QDir::toNativeSeparators(lockPath)))
                << next.lockHolder().toStdString();
        }
        // Nothing else is left in the folder.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("fendro.lock")});
    }
}

TEST(RunningInstanceTest, TheChannelIsTheUsersOwn)
{
    EXPECT_EQ(InstanceServerNameIn(QStringLiteral("/run/user/1000"), QStringLiteral("Tallowby")),
              QStringLiteral("/run/user/1000/Tallowby.instance"));
    // Without a runtime folder the name in the shared temporary folder carries the user.
    const QString shared = InstanceServerNameIn(QString(), QStringLiteral("Tallowby"));
    EXPECT_TRUE(shared.startsWith(QDir::tempPath() + u'/')) << shared.toStdString();
    EXPECT_TRUE(shared.contains(QString::number(::geteuid()))) << shared.toStdString();

    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray previousRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    {
        RunningInstance instance(QDir(runtime.path()).filePath(QStringLiteral("fendro.lock")));
        ASSERT_TRUE(instance.listen(QStringLiteral("Tallowby"), {}));
        const QFileInfo socket(InstanceServerName(QStringLiteral("Tallowby")));
        EXPECT_EQ(socket.absolutePath(), QDir(runtime.path()).absolutePath());
        ASSERT_TRUE(socket.exists());
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                          | QFile::WriteOther | QFile::ExeOther;
        EXPECT_EQ(socket.permissions() & others, QFile::Permissions());
    }
    qputenv("XDG_RUNTIME_DIR", previousRuntime);
}

TEST(ShortcutsTest, AShortcutThatCannotBeWrittenWholeLeavesTheOldOne)
{
    QTemporaryDir desktop;
    const QString path = DesktopShortcutPath(desktop.path());
    const QByteArray old = "[Desktop Entry]\nType=Application\nName=Tallowby\nExec=old\n";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    {
        const test::FileSizeLimit fullDisk(16);
        EXPECT_FALSE(CreateDesktopShortcut(desktop.path()));
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), old);
    EXPECT_EQ(QDir(desktop.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Tallowby.desktop")});
}

// A copy kept under a dated name beside the data file that is still a second
// name of it tells of a command killed before it replaced the file: it goes,
// with the journal kept beside it. A copy of its own, a second name the
// user gave, and the data file itself, even where it is a link to a copy
// kept once, stay. Where the data file is a link, its copies are kept
// beside the link and compared with the file it points to.
TEST(TemporaryNamesTest, ACopyKeptUnderADatedNameGoesOnlyWhileItIsStillASecondNameOfTheDataFile)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QDir dane(root.filePath(QStringLiteral("dane")));
    const QString dataFile = dane.filePath(QStringLiteral("fendro.fns"));
    enum Kind { SecondName, OwnCopy };
    struct Beside {
        const char* name;
        Kind kind;
        bool goes;
    };
    const struct {
        const char* what;
        const char* linkTo;  // what the data file's path is a link to, from dane/; none: the file itself
        std::vector<Beside> beside;
    } cases[] = {
        {"second names of the data file",
         nullptr,
         {{"fendro-damaged-2024-05-01-101010.fns", SecondName, true},
          {"fendro-damaged-2024-05-01-101010.fns-journal", OwnCopy, true},
          {"fendro-before-restore-2024-05-01-101010-2.fns", SecondName, true}}},
        {"copies of their own and other names",
         nullptr,
         {{"fendro-damaged-2024-05-01-101010.fns", OwnCopy, false},
          {"fendro-mine.fns", SecondName, false},
          {"fendro-damaged-2024-05-01-101010.txt", SecondName, false}}},
        {"a link to a copy kept once", "fendro-damaged-2024-05-01-101010.fns", {}},
        {"a link to a file elsewhere",
         "../elsewhere/money.fns",
         {{"fendro-damaged-2024-05-01-101010.fns", SecondName, true}}},
    };
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* folder : {"dane", "elsewhere"})
            ASSERT_TRUE(QDir(root.filePath(QLatin1String(folder))).removeRecursively()
                        && QDir().mkpath(root.filePath(QLatin1String(folder))));
        const QString live = c.linkTo ? QDir::cleanPath(dane.filePath(QLatin1String(c.linkTo))) : dataFile;
        write(live, "live");
        write(live + QStringLiteral("-journal"), "own journal");
        if (c.linkTo) {
            ASSERT_TRUE(QFile::link(QLatin1String(c.linkTo), dataFile));
        }
        for (const Beside& file : c.beside) {
            const QString path = dane.filePath(QLatin1String(file.name));
            if (file.kind == SecondName)
                ASSERT_EQ(::link(QFile::encodeName(live).constData(), QFile::encodeName(path).constData()), 0);
            else
                write(path, "copy");
        }

        EXPECT_EQ(RemoveUnfinishedKeptCopies(dataFile),
                  std::any_of(c.beside.begin(), c.beside.end(), [](const Beside& file) { return file.goes; }));
        for (const Beside& file : c.beside)
            EXPECT_EQ(QFileInfo::exists(dane.filePath(QLatin1String(file.name))), !file.goes) << file.name;
        EXPECT_EQ(bytesOf(dataFile), "live");
        EXPECT_EQ(bytesOf(live + QStringLiteral("-journal")), "own journal");
    }
}

}  // namespace
}  // namespace brivna
