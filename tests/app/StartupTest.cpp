// The start-up sequence with stand-ins for the windows of later subsystems:
// missing and foreign data files, the reminder mode, the first-run wizard,
// the password, the screen test and the main window.
#include "app/AppForms.h"
#include "app/Startup.h"
#include "core/data/DataFileChecks.h"
#include "core/data/SchemaUpgrade.h"
#include "core/data/Texts.h"
#include "core/dialogs/frmStart.h"
#include "core/platform/DataFileJournal.h"
#include "core/platform/ReminderFile.h"
#include "core/platform/SingleInstance.h"
#include "core/state/Setup.h"
#include "core/state/SetupQueries.h"
#include "core/state/SharedState.h"
#include "core/ui/Forms.h"
#include "tests/support/DamagedFile.h"
#include "tests/support/DevededuNames.h"
#include "tests/support/Failures.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/PrivateRuntime.h"
#include "tests/support/RecordingMainWindow.h"
#include "tests/support/RecordingResponder.h"
#include "tests/support/RowComparison.h"
#include "tests/support/StandIns.h"
#include "tests/support/TestDataFile.h"
#include "wizard/WizardFlow.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace brivna {
namespace {

class StartupTest : public test::DataFileTest {
protected:
    void SetUp() override
    {
        DataFileTest::SetUp();
        ASSERT_TRUE(runtime_.isValid());
        test::PinToday(today);
    }

    // A main window that records what the start-up asks of it.
    struct StandInMainWindow : QMainWindow, test::RecordingMainWindow {};

    // Registers stand-ins for the splash, the main window (which hides the
    // splash when it loads, and shows the name days) and the modal windows.
    void registerStandIns(const QStringList& modalForms)
    {
        RegisterForm(QStringLiteral("frmStart"), [this] {
            events << QStringLiteral("splash");
            return new QWidget;
        });
        RegisterForm(QStringLiteral("frmMain"), [this] {
            events << QStringLiteral("main loaded");
            if (QWidget* splash = LoadedForm(QStringLiteral("frmStart")))
                splash->hide();
            return new StandInMainWindow;
        });
        test::RegisterStandIns(modalForms);
    }
    qint64 count(const char* table)
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toLongLong();
    }
    QStringList daneFiles() const { return QDir(folder() + QStringLiteral("/dane")).entryList(QDir::Files); }
    QWidget* mainWindow() const { return LoadedForm(QStringLiteral("frmMain")); }

    // The normal start with a journal beside the data file that is not to
    // be rolled in: the main window shows, and the journal, set aside byte
    // for byte as `journal`, is said in the one message. The path it was
    // set aside as; empty where it was not.
    QString startSettingJournalAside(const QByteArray& journal)
    {
        responder.systemMessages.clear();
        EXPECT_TRUE(Main({}).runEventLoop);
        UnloadAllForms();
        CloseDatabase();
        EXPECT_FALSE(QFile::exists(DataFilePath() + QStringLiteral("-journal")));
        const QStringList setAside = QDir(DataFolder()).entryList({QStringLiteral("fendro-foreign-*.fns-journal")});
        EXPECT_EQ(setAside.size(), 1);
        EXPECT_EQ(responder.systemMessages.size(), 1);
        if (setAside.size() != 1 || responder.systemMessages.size() != 1)
            return {};
        const QString path = QDir(DataFolder()).filePath(setAside[0]);
        EXPECT_EQ(test::FileBytes(path), journal);
        EXPECT_TRUE(responder.systemMessages[0].contains(QDir::toNativeSeparators(path)));
        return path;
    }

    // 300 entries of one account added to the data file, which is closed
    // and copied: the copy's path, empty where it could not be made.
    QString keptHouseholdOf300Entries()
    {
        const qint64 cash = addAccount(QStringLiteral("Wallet"), 1, 100);
        addCategory(2, QStringLiteral("a"), QStringLiteral("Food"));
        for (int day = 0; day < 300; ++day)
            addEntry("transakcje", today.addDays(-day), 2, 1.25, cash, QStringLiteral("a"), 0, QString(200, u'x'));
        CloseDatabase();
        const QString whole = folder() + QStringLiteral("/whole.fns");
        return QFile::copy(DataFilePath(), whole) ? whole : QString();
    }

    test::RecordingResponder responder;
    QStringList events;
    const QDate today{2024, 5, 17};

private:
    test::PrivateRuntime runtime_;
};

TEST_F(StartupTest, WithoutTheDataFileTheNormalStartSaysWhereItLookedAndTheReminderModeEndsSilently)
{
    registerStandIns({});
    CloseDatabase();
    ASSERT_TRUE(QFile::remove(DataFilePath()));

    StartupResult reminder = Main({QStringLiteral("a")});
    EXPECT_FALSE(reminder.runEventLoop);
    EXPECT_TRUE(responder.systemMessages.isEmpty());
    EXPECT_TRUE(daneFiles().isEmpty());  // no reminder file, no lock left

    StartupResult normal = Main({});
    EXPECT_FALSE(normal.runEventLoop);
    EXPECT_NE(normal.exitCode, 0);
    ASSERT_EQ(responder.systemMessages.size(), 1);
    EXPECT_TRUE(responder.systemMessages[0].startsWith(QStringLiteral("Data file missing: ")));
    EXPECT_TRUE(responder.systemMessages[0].contains(QDir::toNativeSeparators(DataFilePath())));
    EXPECT_TRUE(events.isEmpty());
    EXPECT_TRUE(daneFiles().isEmpty());
}

// A file of another password is not ours; a file with not one page of a
// data base in it holds no data base, with the advice to restore an archive;
// version rows amiss (a row with no access verifier among them) are damage,
// with the advice to repair it.
TEST_F(StartupTest, ADataFileThatCannotBeOpenedOrIsNotOursEndsLikeAMissingOne)
{
    registerStandIns({});
    CloseDatabase();
    const auto write = [](const QByteArray& bytes) {
        QFile file(DataFilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    const auto change = [](const char* statement) {
        std::unique_ptr<Database> db = Database::openExisting(DataFilePath());
        ASSERT_TRUE(db && db->execute(statement));
    };
    const struct {
        const char* says;
        std::function<void()> make;
    } cases[] =
        {
            {"holds no data base of this program", [&] { write("this is not a database"); }},
            {"holds no data base of this program", [&] { write({}); }},
            {"cannot be opened or is not a data file",
             [&] {
        ASSERT_TRUE(QFile::remove(DataFilePath()));
        test::BuildTestDataFile(folder(), QStringLiteral("another password"));
             }},
            {"its schema-version row is missing, repeated or of another version",
             [&] { change("INSERT INTO wersjabazy SELECT * FROM wersjabazy"); }},
            {"its schema-version row is missing, repeated or of another version",
             [&] { change("UPDATE wersjabazy SET wersja = 2"); }},
            {"its schema-version row is missing, repeated or of another version",
             [&] { change("DELETE FROM wersjabazy"); }},
            // Another table's record in its place: a name day's month where the verifier stands.
            {"its schema-version row is missing, repeated or of another version",
             [&] { change("UPDATE wersjabazy SET dostep = 8"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        ASSERT_TRUE(QFile::remove(DataFilePath()));
        test::BuildTestDataFile(folder());
        ASSERT_NO_FATAL_FAILURE(c.make());
        const QByteArray before = test::FileBytes(DataFilePath());
        responder.systemMessages.clear();
        EXPECT_NE(Main({QStringLiteral("a")}).exitCode, 0);
        EXPECT_TRUE(responder.systemMessages.isEmpty());
        EXPECT_FALSE(Main({}).runEventLoop);
        ASSERT_EQ(responder.systemMessages.size(), 1);
        EXPECT_TRUE(responder.systemMessages[0].contains(QLatin1String(c.says)))
            << responder.systemMessages[0].toStdString();
        EXPECT_EQ(daneFiles(), QStringList{QStringLiteral("fendro.fns")});
        EXPECT_EQ(test::FileBytes(DataFilePath()), before);
    }
    EXPECT_TRUE(events.isEmpty());
}

// A damaged page ends the start before anything is written: found by the
// page check of an upgrade about to write, or by what the start reads of a
// file already up to date (the program's own windows: the main window reads
// the balances as it loads). The file is left byte for byte as it was.
TEST_F(StartupTest, ADamagedDataFileEndsTheStartAndIsLeftByteForByte)
{
    RegisterAllForms();
    const test::DevededuNames devededu = test::QuotedDevededuNames(2);
    // How far earlier starts have taken the file: none (the upgrade is to
    // write), the upgrade (the settings row is still to be added), or a whole
    // start (nothing is left to write).
    enum class Started { Never, Upgraded, Before };
    const struct {
        const char* what;
        const char* name;  // the table whose page is damaged; empty: the file's first page
        test::PageDamage how;
        Started started;
        bool empty = false;  // no categories, accounts or counterparties: the first-run wizard's file
        // The help desk's password still in the settings row, with a secret
        // store that answers: its move out of the row would be a write.
        bool helpDeskPassword = false;
    } cases[] = {
        {"accounts zeroed, to be upgraded", "konta", test::PageDamage::Zeroed, Started::Never},
        {"an entries leaf garbled, to be upgraded", "transakcje", test::PageDamage::Garbled, Started::Never},
        {"accounts garbled, settings row to be added", "konta", test::PageDamage::Garbled, Started::Upgraded},
        {"accounts zeroed, started before", "konta", test::PageDamage::Zeroed, Started::Before},
        {"an empty file for the wizard, accounts garbled", "konta", test::PageDamage::Garbled, Started::Upgraded, true},
        {"first page garbled: not a database", "", test::PageDamage::Garbled, Started::Before},
        {"accounts zeroed, the help desk's password in the settings row", "konta", test::PageDamage::Zeroed,
         Started::Before, false, true},
        {"an entries leaf zeroed, the help desk's password in the settings row", "transakcje", test::PageDamage::Zeroed,
         Started::Before, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CloseDatabase();
        ASSERT_TRUE(QFile::remove(DataFilePath()));
        test::BuildTestDataFile(folder());
        ASSERT_TRUE(ConnectDatabase());
        if (!c.empty) {
            const qint64 cash = addAccount(QStringLiteral("Wallet"), 1, 100);
            addCategory(2, QStringLiteral("a"), QStringLiteral("Food"));
            for (int day = 0; day < 300; ++day)
                addEntry("transakcje", today.addDays(-day), 2, 1.25, cash, QStringLiteral("a"), 0, QString(100, u'x'));
        }
        if (c.started != Started::Never) {
            ASSERT_TRUE(UpgradeSchemaAndLoadFormats());
        }
        if (c.started == Started::Before)
            LoadSetup();
        if (c.helpDeskPassword) {
            ASSERT_TRUE(SaveOnlineAccount(db(), QStringLiteral("abc123"), QStringLiteral("Tajne1")));
        }
        CloseDatabase();
        const std::vector<qint64> pages =
            *c.name ? test::TreePages(DataFilePath(), QLatin1String(c.name), QStringLiteral("leaf"))
                    : std::vector<qint64>{1};
        ASSERT_FALSE(pages.empty());
        test::DamagePage(DataFilePath(), pages[pages.size() / 2], c.how);
        const QByteArray before = test::FileBytes(DataFilePath());
        responder.systemMessages.clear();

        test::FakeSecretStore store;
        const test::ScopedSecretStore installed(store);
        Main({QStringLiteral("a")});
        EXPECT_TRUE(responder.systemMessages.isEmpty());
        const StartupResult normal = Main({});
        EXPECT_FALSE(normal.runEventLoop);
        EXPECT_NE(normal.exitCode, 0);
        ASSERT_EQ(responder.systemMessages.size(), 1);
        EXPECT_TRUE(responder.systemMessages[0].contains(QStringLiteral("The data file is damaged")))
            << responder.systemMessages[0].toStdString();
        EXPECT_TRUE(responder.systemMessages[0].contains(QStringLiteral("Devededu")));
        EXPECT_TRUE(responder.systemMessages[0].contains(QStringLiteral("Nothing has been written to it")));
        // Where the archive program is, and what to press in its window.
        EXPECT_TRUE(responder.systemMessages[0].contains(QDir::toNativeSeparators(ArchiveProgramPath())));
        EXPECT_TRUE(responder.systemMessages[0].contains(devededu.window));
        EXPECT_TRUE(responder.systemMessages[0].contains(devededu.repairButton));
        EXPECT_EQ(store.writes, 0);
        EXPECT_FALSE(mainWindow() && mainWindow()->isVisible());
        responder.answers = {2};  // the main window, loaded, cannot save its notepad as it goes: close anyway
        UnloadAllForms();
        CloseDatabase();
        EXPECT_EQ(test::FileBytes(DataFilePath()), before);
        QFile::remove(ReminderFilePath());
    }
}

// A file the user may not read, may not change, or whose folder takes no
// journal: each start ends with its own message naming the file or folder.
// Root reads and writes every file, so the tests run this part as "nobody".
TEST_F(StartupTest, AnUnreadableOrReadOnlyFileOrFolderEndsTheStartWithItsOwnMessage)
{
    registerStandIns({});
    CloseDatabase();
    const bool root = geteuid() == 0;
    constexpr uid_t nobody = 65534;
    const QByteArray dane = QFile::encodeName(DataFolder()), file = QFile::encodeName(DataFilePath());
    ASSERT_EQ(chmod(QFile::encodeName(folder()).constData(), 0755), 0);
    const struct {
        const char* what;
        mode_t fileMode, folderMode;
        bool folderOurs;
        QString where, says;
    } cases[] = {
        {"unreadable", 0000, 0700, true, DataFilePath(), QStringLiteral("You may not read the data file")},
        {"read-only", 0400, 0700, true, DataFilePath(), QStringLiteral("The data file is read-only")},
        {"folder read-only", 0600, 0555, false, DataFolder(), QStringLiteral("folder cannot be written to")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        responder.systemMessages.clear();
        if (root) {
            ASSERT_EQ(chown(file.constData(), nobody, nobody), 0);
            ASSERT_EQ(chown(dane.constData(), c.folderOurs ? nobody : 0, c.folderOurs ? nobody : 0), 0);
        }
        ASSERT_EQ(chmod(file.constData(), c.fileMode), 0);
        ASSERT_EQ(chmod(dane.constData(), root && !c.folderOurs ? 0755 : c.folderMode), 0);
        {
            const test::AsUnprivilegedUser nobodyRuns(nobody);
            EXPECT_NE(Main({QStringLiteral("a")}).exitCode, 0);
            EXPECT_TRUE(responder.systemMessages.isEmpty());
            EXPECT_FALSE(Main({}).runEventLoop);
        }
        ASSERT_EQ(chmod(dane.constData(), 0700), 0);
        ASSERT_EQ(chmod(file.constData(), 0600), 0);
        ASSERT_EQ(responder.systemMessages.size(), 1);
        EXPECT_TRUE(responder.systemMessages[0].contains(c.says)) << responder.systemMessages[0].toStdString();
        EXPECT_TRUE(responder.systemMessages[0].contains(QDir::toNativeSeparators(c.where)));
        EXPECT_FALSE(SharedDatabase());
    }
    EXPECT_TRUE(events.isEmpty());
}

// A file that lacks a table or a column the program reads is damaged: the
// start ends with the advice to repair it, as Devededu's commands give, and
// the file is not touched (no upgrade, no settings row).
TEST_F(StartupTest, ADataFileMissingATableOrColumnIsRefusedAsDamagedAndLeftAsItWas)
{
    registerStandIns({});
    const test::DevededuNames devededu = test::QuotedDevededuNames(2);
    const struct {
        const char* damage;
        const char* missing;
    } cases[] = {
        {"DROP TABLE kontrahent", "kontrahent"},
        {"ALTER TABLE konta DROP COLUMN boma", "konta.boma"},
        {"DROP TABLE jezyki", "jezyki"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        CloseDatabase();
        ASSERT_TRUE(QFile::remove(DataFilePath()));
        test::BuildTestDataFile(folder());
        ASSERT_TRUE(ConnectDatabase());
        ASSERT_TRUE(db().execute(c.damage));
        CloseDatabase();
        QFile data(DataFilePath());
        ASSERT_TRUE(data.open(QIODevice::ReadOnly));
        const QByteArray before = data.readAll();
        data.close();
        responder.systemMessages.clear();

        EXPECT_NE(Main({QStringLiteral("a")}).exitCode, 0);
        EXPECT_TRUE(responder.systemMessages.isEmpty());
        EXPECT_FALSE(Main({}).runEventLoop);
        ASSERT_EQ(responder.systemMessages.size(), 1);
        EXPECT_TRUE(responder.systemMessages[0].contains(QStringLiteral("damaged")));
        EXPECT_TRUE(responder.systemMessages[0].contains(QStringLiteral("Devededu")));
        EXPECT_TRUE(responder.systemMessages[0].contains(devededu.window));
        EXPECT_TRUE(responder.systemMessages[0].contains(devededu.repairButton));
        EXPECT_TRUE(responder.systemMessages[0].contains(QLatin1String(c.missing)));
        EXPECT_FALSE(SharedDatabase());
        ASSERT_TRUE(data.open(QIODevice::ReadOnly));
        EXPECT_EQ(data.readAll(), before);
        data.close();
    }
    EXPECT_TRUE(events.isEmpty());
}

// An object the start makes anew, declared under another name than its row
// of the schema holds (its statement put in capitals by hand), is one the
// engine could neither drop nor make anew: the start ends with the advice
// to repair the file, as Devededu's commands give, and leaves it as it was.
TEST_F(StartupTest, AnObjectTheUpgradeCannotMakeAnewIsRefusedAsDamagedAndLeftAsItWas)
{
    registerStandIns({});
    const test::DevededuNames devededu = test::QuotedDevededuNames(2);
    for (const char* object : {"transakcje_opis", "sumykont_transakcje_insert"}) {
        SCOPED_TRACE(object);
        CloseDatabase();
        ASSERT_TRUE(QFile::remove(DataFilePath()));
        test::BuildTestDataFile(folder());
        ASSERT_TRUE(ConnectDatabase());
        ASSERT_TRUE(db().execute("PRAGMA writable_schema=ON"));
        ASSERT_TRUE(db().execute({"UPDATE sqlite_master SET sql = upper(sql) WHERE name = ?", {object}}));
        ASSERT_EQ(db().changes(), 1);
        CloseDatabase();
        const QByteArray before = test::FileBytes(DataFilePath());
        responder.systemMessages.clear();

        EXPECT_FALSE(Main({}).runEventLoop);
        ASSERT_EQ(responder.systemMessages.size(), 1);
        EXPECT_TRUE(responder.systemMessages[0].contains(QStringLiteral("damaged")));
        EXPECT_TRUE(responder.systemMessages[0].contains(devededu.repairButton));
        EXPECT_FALSE(SharedDatabase());
        EXPECT_EQ(test::FileBytes(DataFilePath()), before);
    }
    EXPECT_TRUE(events.isEmpty());
}

// The start's damage advice in the texts of both editions sends the user to
// the window and the button that Devededu really shows: Repair for pages that
// cannot be read and for missing tables or columns, Reproduce from the
// archives for a file that holds no data base.
TEST_F(StartupTest, TheDamageAdviceOfBothEditionsNamesDevededusOwnWindowAndButtons)
{
    const int edition = Env.EditionLanguage;
    for (const int language : {1, 2}) {
        Env.EditionLanguage = language;
        const test::DevededuNames devededu = test::QuotedDevededuNames(language);
        const struct {
            const char* key;
            QString button;
        } cases[] = {
            {"OgolneUszkodzoneStrony", devededu.repairButton},
            {"OgolneUszkodzony", devededu.repairButton},
            {"OgolneBrakBazy", devededu.restoreButton},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.key) + ' ' + std::to_string(language));
            const std::optional<QString> text = LookupText(QLatin1String(c.key));
            ASSERT_TRUE(text);
            EXPECT_TRUE(text->contains(devededu.window)) << text->toStdString();
            EXPECT_TRUE(text->contains(c.button)) << text->toStdString();
        }
    }
    Env.EditionLanguage = edition;
}

// An upgrade that fails (here the version row refuses every change) ends the
// start with its message; the file keeps its first-version row.
TEST_F(StartupTest, AFailedUpgradeEndsTheStartAndChangesNothing)
{
    registerStandIns({});
    ASSERT_EQ(db().columnNames(QStringLiteral("wersjabazy")).size(), 2);
    ASSERT_TRUE(
        db().execute("CREATE TRIGGER refuse BEFORE UPDATE ON wersjabazy BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    CloseDatabase();

    EXPECT_NE(Main({QStringLiteral("a")}).exitCode, 0);
    EXPECT_TRUE(responder.systemMessages.isEmpty());
    EXPECT_FALSE(QFile::exists(ReminderFilePath()));
    StartupResult normal = Main({});
    EXPECT_FALSE(normal.runEventLoop);
    EXPECT_NE(normal.exitCode, 0);
    ASSERT_EQ(responder.systemMessages.size(), 1);
    EXPECT_TRUE(responder.systemMessages[0].contains(QStringLiteral("could not be brought up to date")));
    EXPECT_TRUE(responder.systemMessages[0].contains(QStringLiteral("Nothing in it has been changed")));
    // The splash showed for the upgrade and went with its message.
    EXPECT_EQ(events, QStringList{QStringLiteral("splash")});
    EXPECT_FALSE(LoadedForm(QStringLiteral("frmStart"))->isVisible());
    ASSERT_TRUE(ConnectDatabase());
    EXPECT_EQ(db().columnNames(QStringLiteral("wersjabazy")).size(), 2);
}

// A data file of an earlier version: the splash shows, saying that the file
// is being brought up to date, before the upgrade's first statement, and the
// windows' events are served while the upgrade (its check of every page
// first) runs, so the splash stays painted; then the start goes on as ever.
TEST_F(StartupTest, TheSplashShowsBeforeTheUpgradeAndStaysPaintedWhileItRuns)
{
    addCounterparty(QStringLiteral("Shop"));  // not empty: no wizard
    const qint64 cash = addAccount(QStringLiteral("Wallet"), 1, 100);
    addCategory(2, QStringLiteral("a"), QStringLiteral("Food"));
    {
        Transaction entries(db());
        for (int i = 0; i < 3000; ++i)
            addEntry("transakcje", today.addDays(-i), 2, 1.25, cash, QStringLiteral("a"), 0, QString(40, u'x'));
        ASSERT_TRUE(entries.commit());
    }
    ASSERT_EQ(db().columnNames(QStringLiteral("wersjabazy")).size(), 2);  // the first version
    CloseDatabase();
    registerStandIns({});
    qsizetype versionColumnsAtSplash = -1;
    RegisterForm(QStringLiteral("frmStart"), [&] {
        events << QStringLiteral("splash");
        versionColumnsAtSplash = SharedDatabase()->columnNames(QStringLiteral("wersjabazy")).size();
        return new frmStart;
    });
    // Served whenever the start lets events through: what the splash shows then.
    QStringList shownWhenServed;
    QTimer served;
    served.setInterval(0);
    QObject::connect(&served, &QTimer::timeout, [&] {
        const auto* splash = qobject_cast<frmStart*>(LoadedForm(QStringLiteral("frmStart")));
        if (splash && splash->isVisible() && !LoadedForm(QStringLiteral("frmMain")))
            shownWhenServed << splash->Label2->text();
    });
    served.start();

    const StartupResult result = Main({});
    served.stop();
    EXPECT_TRUE(result.runEventLoop);
    EXPECT_EQ(events, (QStringList{"splash", "main loaded"}));
    EXPECT_EQ(versionColumnsAtSplash, 2);
    ASSERT_FALSE(shownWhenServed.isEmpty());
    EXPECT_EQ(shownWhenServed.front(), QStringLiteral("Please wait, the data file is being updated..."));
    // The upgrade is done, and the splash, hidden by the main window, says again that the program loads.
    ASSERT_TRUE(ConnectDatabase());
    EXPECT_GT(db().columnNames(QStringLiteral("wersjabazy")).size(), 2);
    const auto* splash = qobject_cast<frmStart*>(LoadedForm(QStringLiteral("frmStart")));
    ASSERT_NE(splash, nullptr);
    EXPECT_FALSE(splash->isVisible());
    EXPECT_EQ(splash->Label2->text(), QStringLiteral("Please wait, Tallowby is loading..."));
    UnloadAllForms();
}

// The first start on a file of an earlier version without a settings row:
// the upgrade checks every page before it writes, and the settings row
// written after it takes that check's finding instead of reading the whole
// file again.
TEST_F(StartupTest, TheFirstStartChecksThePagesOnceForTheUpgradeAndTheSettingsRow)
{
    addCounterparty(QStringLiteral("Shop"));  // not empty: no wizard
    ASSERT_TRUE(db().execute("DELETE FROM setup"));
    ASSERT_EQ(db().columnNames(QStringLiteral("wersjabazy")).size(), 2);  // the first version
    CloseDatabase();
    registerStandIns({});

    ASSERT_TRUE(Main({}).runEventLoop);
    ASSERT_NE(SharedDatabase(), nullptr);
    EXPECT_GT(db().columnNames(QStringLiteral("wersjabazy")).size(), 2);
    EXPECT_EQ(count("setup"), 1);
    EXPECT_EQ(SharedDatabase()->pageChecksRun(), 1);
    UnloadAllForms();
}

TEST_F(StartupTest, TheReminderModeWritesTheFileAndShowsNoWindow)
{
    registerStandIns({});
    StartupResult result = Main({QStringLiteral("a")});
    EXPECT_FALSE(result.runEventLoop);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(QFile::exists(QDir(folder()).filePath(QStringLiteral("dane/cont.rmd"))));
    EXPECT_TRUE(events.isEmpty());
    EXPECT_TRUE(LoadedFormNames().isEmpty());
}

// A lock held by a live process: the file is in use, and no start opens it.
TEST_F(StartupTest, ADataFileInUseByAnotherLiveRunIsNotOpened)
{
    addCounterparty(QStringLiteral("Shop"));
    registerStandIns({});
    CloseDatabase();
    RunningInstance other;
    ASSERT_EQ(other.claim(QString(), 0ms), RunningInstance::Claim::Alone);

    StartupResult reminder = Main({QStringLiteral("a")});
    EXPECT_FALSE(reminder.runEventLoop);
    EXPECT_NE(reminder.exitCode, 0);
    EXPECT_FALSE(QFile::exists(ReminderFilePath()));
    EXPECT_TRUE(responder.systemMessages.isEmpty());

    StartupResult normal = Main({});
    EXPECT_FALSE(normal.runEventLoop);
    EXPECT_NE(normal.exitCode, 0);
    ASSERT_EQ(responder.systemMessages.size(), 1);
    EXPECT_TRUE(responder.systemMessages[0].startsWith(QStringLiteral("Data file in use: ")));
    EXPECT_TRUE(responder.systemMessages[0].contains(QString::number(QCoreApplication::applicationPid())));
    EXPECT_TRUE(responder.systemMessages[0].contains(QDir::toNativeSeparators(InstanceLockPath())));
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(SharedDatabase(), nullptr);
    EXPECT_TRUE(other.holdsLock());
}

// Left by a run that ended, naming it or, cut short before it could, empty.
TEST_F(StartupTest, TheLockOfARunThatHasEndedIsTakenOverAndGivenUpAtTheEnd)
{
    CloseDatabase();
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named ? "naming its owner" : "empty and old");
        if (named) {
            ASSERT_NO_FATAL_FAILURE(test::LeaveStaleLock(InstanceLockPath()));
        } else {
            QFile empty(InstanceLockPath());
            ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
            empty.close();
            ASSERT_NO_FATAL_FAILURE(test::BackdateFile(InstanceLockPath(), 1min));
        }
        QFile::remove(ReminderFilePath());
        EXPECT_EQ(Main({QStringLiteral("a")}).exitCode, 0);
        EXPECT_TRUE(QFile::exists(ReminderFilePath()));
        EXPECT_FALSE(QFile::exists(InstanceLockPath()));
    }
}

// Devededu stopped while it put a new data file in place leaves the old
// file's journal set aside under a name made of the new file's temporary
// one. While that temporary file still waits, the old file is in place: the
// start puts the journal back and rolls it back, and removes the waiting
// file, as Devededu's next run does. Once it is gone, the new
// file is in place and the start removes the journal: rolled back, the old
// pages would overwrite the new file's. The old file's journal beside the
// new file, whose roll-back would spoil that sound file, is set aside.
TEST_F(StartupTest, AJournalSetAsideByAReplacementGoesBackOnlyToTheFileItBelongsTo)
{
    registerStandIns({});
    const QString file = DataFilePath();
    const QString journal = file + QStringLiteral("-journal");
    const QString waiting = QFileInfo(file).dir().filePath(QStringLiteral(".fendro.fns.Ab12Cd.partial"));
    const QString setAside = waiting + QStringLiteral("-replaced-journal");
    const qint64 cash = addAccount(QStringLiteral("Wallet"), 1, 100);
    addCategory(2, QStringLiteral("a"), QStringLiteral("Food"));
    const qint64 texts = count("jezyki");
    const struct {
        const char* what;
        bool setAside;
        bool newFileWaits;
    } cases[] = {
        {"set aside, the new file in place", true, false},
        {"set aside, the new file still waiting", true, true},
        // The old file's journal beside the new one last: its roll-back
        // would spoil the sound new file, so it is set aside too.
        {"beside the new file", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The old file's journal of a crashed write, then the new file with more entries.
        const qint64 before = count("transakcje");
        CloseDatabase();
        const QString old = folder() + QStringLiteral("/old.fns");
        for (const QString& leftover : {old, journal, waiting, setAside})
            QFile::remove(leftover);
        ASSERT_TRUE(QFile::copy(file, old));
        ASSERT_NO_FATAL_FAILURE(test::CrashWrite(old, QStringLiteral("DELETE FROM jezyki; DELETE FROM imieniny;")));
        ASSERT_TRUE(ConnectDatabase());
        {
            Transaction more(db());
            for (int day = 0; day < 200; ++day)
                addEntry("transakcje", today.addDays(-day), 2, 1.25, cash, QStringLiteral("a"), 0, QString(200, u'x'));
            ASSERT_TRUE(more.commit());
        }
        const qint64 entries = count("transakcje");
        CloseDatabase();
        if (c.newFileWaits) {
            ASSERT_TRUE(QFile::rename(file, waiting));
            ASSERT_TRUE(QFile::rename(old, file));
        } else {
            QFile::remove(old);
        }
        ASSERT_TRUE(QFile::rename(old + QStringLiteral("-journal"), c.setAside ? setAside : journal));

        Main({QStringLiteral("a")});
        CloseDatabase();
        EXPECT_FALSE(QFile::exists(journal));
        EXPECT_FALSE(QFile::exists(setAside));
        EXPECT_FALSE(QFile::exists(waiting));
        ASSERT_TRUE(ConnectDatabase());
        // The file in place is whole: the new one, or the old one rolled back.
        EXPECT_EQ(db().scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
        EXPECT_EQ(count("transakcje"), c.newFileWaits ? before : entries);
        EXPECT_EQ(count("jezyki"), texts);
    }
}

// Another data file's journal of a crashed write put beside the data file
// (of a larger copy of it, or of an older one) cannot belong to it: the
// start sets it aside byte for byte, says where, and goes on with the file
// as its last write left it; the engine never rolls it in.
TEST_F(StartupTest, AnotherFilesJournalIsSetAsideAndSaidAndTheFileOpensAsItWas)
{
    registerStandIns({});
    const QString journal = DataFilePath() + QStringLiteral("-journal");
    const QString other = folder() + QStringLiteral("/other.fns");
    const qint64 cash = addAccount(QStringLiteral("Wallet"), 1, 100);
    addCategory(2, QStringLiteral("a"), QStringLiteral("Food"));
    const auto addEntries = [&] {
        ASSERT_TRUE(ConnectDatabase());
        Transaction more(db());
        for (int day = 0; day < 300; ++day)
            addEntry("transakcje", today.addDays(-day), 2, 1.25, cash, QStringLiteral("a"), 0, QString(200, u'x'));
        ASSERT_TRUE(more.commit());
        CloseDatabase();
    };
    CloseDatabase();
    ASSERT_NO_FATAL_FAILURE(addEntries());
    for (const bool otherLarger : {true, false}) {
        SCOPED_TRACE(otherLarger ? "a larger copy's journal" : "an older copy's journal");
        CloseDatabase();
        QFile::remove(other);
        ASSERT_TRUE(QFile::copy(DataFilePath(), other));
        ASSERT_NO_FATAL_FAILURE(addEntries());
        // The larger of the two is the other file; an older one lies two
        // writes back (one write back, its journal looks the file's own).
        if (!otherLarger) {
            ASSERT_NO_FATAL_FAILURE(addEntries());
        } else {
            const QString swap = other + QStringLiteral(".swap");
            ASSERT_TRUE(QFile::rename(other, swap));
            ASSERT_TRUE(QFile::rename(DataFilePath(), other));
            ASSERT_TRUE(QFile::rename(swap, DataFilePath()));
        }
        ASSERT_NO_FATAL_FAILURE(
            test::CrashWrite(other, QStringLiteral("UPDATE transakcje SET wydatek = wydatek * 2;")));
        ASSERT_TRUE(ConnectDatabase());
        const qint64 entries = count("transakcje");
        CloseDatabase();
        const QByteArray file = test::FileBytes(DataFilePath());
        ASSERT_TRUE(QFile::rename(other + QStringLiteral("-journal"), journal));
        const QByteArray foreign = test::FileBytes(journal);

        const QString setAsidePath = startSettingJournalAside(foreign);
        ASSERT_FALSE(setAsidePath.isEmpty());
        EXPECT_TRUE(responder.systemMessages[0].contains(QStringLiteral("cannot belong to it")))
            << responder.systemMessages[0].toStdString();
        ASSERT_TRUE(ConnectDatabase());
        EXPECT_EQ(db().scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
        EXPECT_EQ(count("transakcje"), entries);
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM transakcje WHERE wydatek <> 1.25").toLongLong(), 0);
        QFile::remove(setAsidePath);
    }
}

// The file's own journal, damaged so that the engine would ignore it (its
// first byte flipped, its first sector lost) or roll back only its first
// part (cut short, a record damaged): opened,
// the file would keep that write half done and the journal be deleted. The
// start ends, in either mode, pointing to Devededu's repair, which puts back
// every page the journal proves; the file and its journal stay byte for byte.
TEST_F(StartupTest, AFilesOwnDamagedJournalEndsTheStartAndPointsToTheRepair)
{
    registerStandIns({});
    const test::DevededuNames devededu = test::QuotedDevededuNames(2);
    const QString journal = DataFilePath() + QStringLiteral("-journal");
    const QString whole = keptHouseholdOf300Entries();
    ASSERT_FALSE(whole.isEmpty());
    const struct {
        const char* what;
        std::function<void()> damage;
    } cases[] = {
        {"first byte flipped", [&] { test::OverwriteInFile(journal, 0, QByteArray(1, char(0xd9 ^ 0x01))); }},
        {"cut to 60 %", [&] { test::CutFile(journal, QFileInfo(journal).size() * 6 / 10); }},
        // The engine would skip that record and leave its page half written.
        {"a record's page number beyond the file", [&] { test::SetJournalRecordPage(DataFilePath(), 1000000); }},
        // The engine would stop at that record, and ignore a journal whose first byte is zero.
        {"a sector in its second record lost",
         [&] { test::OverwriteInFile(journal, 512 + 4104 + 1024, QByteArray(512, '\0')); }},
        {"its first sector lost", [&] { test::OverwriteInFile(journal, 0, QByteArray(512, '\0')); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(DataFilePath());
        ASSERT_TRUE(QFile::copy(whole, DataFilePath()));
        ASSERT_NO_FATAL_FAILURE(
            test::CrashWrite(DataFilePath(), QStringLiteral("UPDATE transakcje SET wydatek = wydatek * 2;")));
        c.damage();
        const QByteArray file = test::FileBytes(DataFilePath());
        const QByteArray damaged = test::FileBytes(journal);
        responder.systemMessages.clear();

        EXPECT_NE(Main({QStringLiteral("a")}).exitCode, 0);
        EXPECT_TRUE(responder.systemMessages.isEmpty());
        const StartupResult started = Main({});
        EXPECT_FALSE(started.runEventLoop);
        EXPECT_NE(started.exitCode, 0);
        ASSERT_EQ(responder.systemMessages.size(), 1);
        const QString& said = responder.systemMessages[0];
        EXPECT_TRUE(said.contains(QStringLiteral("the journal needed to undo it is damaged"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QDir::toNativeSeparators(ArchiveProgramPath())));
        EXPECT_TRUE(said.contains(devededu.repairButton));
        EXPECT_EQ(SharedDatabase(), nullptr);
        EXPECT_EQ(test::FileBytes(DataFilePath()), file);
        EXPECT_EQ(test::FileBytes(journal), damaged);
        QFile::remove(journal);
    }
}

// An old copy of the file's own journal, put back after its write and later
// ones were committed (with page 1 in it one commit later, without it three
// commits later): rolled in, it would mix old pages with new ones. It is set
// aside and said as another file's journal is, and the file opens as it stands.
TEST_F(StartupTest, AnOldCopyOfTheFilesOwnJournalIsSetAsideAndTheFileOpensAsItStands)
{
    registerStandIns({});
    const QString journal = DataFilePath() + QStringLiteral("-journal");
    const QString whole = keptHouseholdOf300Entries();
    ASSERT_FALSE(whole.isEmpty());
    const char* const doubled = "UPDATE transakcje SET wydatek = wydatek * 2;";
    const struct {
        const char* what;
        const char* first;
        QStringList later;
        bool withPageOne;
    } cases[] = {
        {"with page 1, one commit later", "UPDATE transakcje SET opis = opis || printf('%.300c', 'z');", {}, true},
        {"without page 1, three commits later",
         doubled,
         {"DELETE FROM transakcje WHERE id = 10;", "DELETE FROM transakcje WHERE id = 11;",
          "DELETE FROM transakcje WHERE id = 12;"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(DataFilePath());
        ASSERT_TRUE(QFile::copy(whole, DataFilePath()));
        ASSERT_NO_FATAL_FAILURE(
            test::PutBackStaleJournal(DataFilePath(), QLatin1String(c.first), QLatin1String(doubled), c.later));
        const QByteArray stale = test::FileBytes(journal);
        ASSERT_EQ(ReadRollbackJournal(DataFilePath()).image(1).isEmpty(), !c.withPageOne);
        const QString asItStands = folder() + QStringLiteral("/as-it-stands.fns");
        QFile::remove(asItStands);
        ASSERT_TRUE(QFile::copy(DataFilePath(), asItStands));
        std::map<QString, test::RowsByRowid> rows;
        {
            std::unique_ptr<Database> copy = Database::openExisting(asItStands);
            ASSERT_TRUE(copy);
            rows = test::HouseholdRows(*copy);
        }

        const QString setAsidePath = startSettingJournalAside(stale);
        ASSERT_FALSE(setAsidePath.isEmpty());
        ASSERT_TRUE(ConnectDatabase());
        EXPECT_EQ(db().scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
        // The entries as the file held them (the start writes rows of its own).
        EXPECT_EQ(test::RowsNotEqual(test::CompareRows(db(), {{QStringLiteral("transakcje"), rows.at("transakcje")}})),
                  0);
        CloseDatabase();
        QFile::remove(setAsidePath);
    }
}

TEST_F(StartupTest, TheReminderModeEndsWithAFailureWhenTheFileCannotBeWritten)
{
    ASSERT_TRUE(QDir().mkpath(ReminderFilePath() + QStringLiteral("/inside")));
    EXPECT_NE(Main({QStringLiteral("a")}).exitCode, 0);
    EXPECT_TRUE(QFileInfo(ReminderFilePath() + QStringLiteral("/inside")).isDir());
}

TEST_F(StartupTest, AnyOtherArgumentIsANormalStartThatShowsTheMainWindow)
{
    addCounterparty(QStringLiteral("One is enough"));  // not empty: no wizard
    registerStandIns({"frmKreatorWitamy", "frmKreatorKategorie", "frmKreatorPomoc"});
    const QList<QStringList> arguments{{}, {"A"}, {"a", "b"}, {"ab"}};
    for (const QStringList& args : arguments) {
        HandOver.Period.WorkingDate = HandOver.Period.DateRangeFrom = HandOver.Period.DateRangeTo = QDate(2001, 1, 1);
        HandOver.Editor.CounterpartyFixed = true;
        events.clear();
        StartupResult result = Main(args);
        EXPECT_TRUE(result.runEventLoop) << args.join(u' ').toStdString();
        EXPECT_EQ(events, (QStringList{"splash", "main loaded"}));
        EXPECT_FALSE(LoadedForm(QStringLiteral("frmStart"))->isVisible());
        ASSERT_NE(mainWindow(), nullptr);
        EXPECT_TRUE(mainWindow()->isVisible());
        auto* main = dynamic_cast<StandInMainWindow*>(mainWindow());
        ASSERT_NE(main, nullptr);
        EXPECT_TRUE(main->calls.contains(QStringLiteral("ShowNameDays ") + Today().toString(Qt::ISODate)));
        EXPECT_EQ(HandOver.Period.WorkingDate, today);
        EXPECT_EQ(HandOver.Period.DateRangeTo, today);
        EXPECT_FALSE(HandOver.Editor.CounterpartyFixed);
        EXPECT_FALSE(Env.FirstRunWizardRan);
        EXPECT_TRUE(responder.shown.empty());
        EXPECT_FALSE(QFile::exists(QDir(folder()).filePath(QStringLiteral("dane/cont.rmd"))));
        UnloadAllForms();
    }
}

TEST_F(StartupTest, AnEmptyDataFileRunsTheWizardBeforeTheSettingsAndItsHelpOverTheShownMainWindow)
{
    registerStandIns({"frmKreatorWitamy", "frmKreatorKategorie", "frmKreatorPomoc"});
    qint64 setupRowsDuringWizard = -1;
    responder.plays[QStringLiteral("frmKreatorKategorie")] = [&](QDialog* page) {
        setupRowsDuringWizard = count("setup");
        EXPECT_EQ(SetupCopy.colours(), DefaultColourProfile());
        EXPECT_EQ(HandOver.Wizard.WizardCategorySet, 0);
        HandOver.Wizard.WizardFinished = true;
        return page->result();
    };
    bool mainVisibleUnderHelp = false;
    responder.plays[QStringLiteral("frmKreatorPomoc")] = [&](QDialog* page) {
        mainVisibleUnderHelp = mainWindow() && mainWindow()->isVisible();
        return page->result();
    };
    HandOver.Wizard.WizardCategorySet = 3;
    StartupResult result = Main({});
    EXPECT_TRUE(result.runEventLoop);
    EXPECT_TRUE(Env.FirstRunWizardRan);
    EXPECT_EQ(responder.shown, (std::vector<QString>{"frmKreatorWitamy", "frmKreatorKategorie", "frmKreatorPomoc"}));
    EXPECT_EQ(setupRowsDuringWizard, 0);
    EXPECT_EQ(count("setup"), 1);
    EXPECT_TRUE(mainVisibleUnderHelp);
}

TEST_F(StartupTest, AnAbandonedWizardLeavesNoAccountsAndNoCounterparties)
{
    registerStandIns({"frmKreatorWitamy", "frmKreatorKategorie"});
    for (const bool finished : {false, true}) {
        ASSERT_TRUE(db().execute("DELETE FROM konta"));
        ASSERT_TRUE(db().execute("DELETE FROM kontrahent"));
        responder.plays[QStringLiteral("frmKreatorKategorie")] = [&](QDialog* page) {
            addAccount(QStringLiteral("Cash"), 1);
            addAccount(QStringLiteral("Bank"), 2);
            addCounterparty(QStringLiteral("Shop"));
            HandOver.Wizard.WizardFinished = finished;
            return page->result();
        };
        RunFirstStartWizard();
        EXPECT_TRUE(Env.FirstRunWizardRan);
        EXPECT_EQ(count("konta"), finished ? 2 : 0);
        EXPECT_EQ(count("kontrahent"), finished ? 1 : 0);
    }
}

TEST_F(StartupTest, WithoutItsWindowsTheWizardEndsSilentlyAsAbandoned)
{
    registerStandIns({});
    StartupResult result = Main({});
    EXPECT_TRUE(result.runEventLoop);
    EXPECT_TRUE(Env.FirstRunWizardRan);
    EXPECT_TRUE(responder.messages.empty());
    EXPECT_TRUE(responder.shown.empty());
}

TEST_F(StartupTest, ACountThatCannotBeReadMeansNotEmpty)
{
    registerStandIns({"frmKreatorWitamy", "frmKreatorKategorie"});
    EXPECT_TRUE(IsDatabaseEmpty());
    ASSERT_TRUE(db().execute("ALTER TABLE kontrahent RENAME TO kontrahent_elsewhere"));
    EXPECT_FALSE(IsDatabaseEmpty());
    RunFirstStartWizard();
    EXPECT_FALSE(Env.FirstRunWizardRan);
    EXPECT_TRUE(responder.shown.empty());
}

TEST_F(StartupTest, AProgramPasswordMustBeGivenBeforeTheMainWindowShows)
{
    addCounterparty(QStringLiteral("Shop"));
    ASSERT_TRUE(db().execute("INSERT INTO setup (haslo) VALUES ('stored')"));
    struct Case {
        bool registered;
        bool correct;
        bool runs;
    };
    for (const Case c : {Case{true, false, false}, Case{true, true, true}, Case{false, false, false}}) {
        registerStandIns(c.registered ? QStringList{"frmHaslo"} : QStringList{});
        responder.plays[QStringLiteral("frmHaslo")] = [&](QDialog* dialog) {
            if (c.correct)
                SetupCopy.ProgramPassword.clear();
            return dialog->result();
        };
        StartupResult result = Main({});
        EXPECT_EQ(result.runEventLoop, c.runs);
        EXPECT_EQ(result.exitCode == 0, c.runs);
        ASSERT_NE(mainWindow(), nullptr);  // loaded by the name days, shown only after the password
        EXPECT_EQ(mainWindow()->isVisible(), c.runs);
        UnloadAllForms();
        UnregisterForm(QStringLiteral("frmHaslo"));
    }
}

TEST_F(StartupTest, ScreensNarrowerThan800PixelsAreRefusedExactly800MaximisesTheMainWindowAndWiderOnesKeepItsSize)
{
    EXPECT_EQ(CheckScreenWidth(1024), ScreenFit::Normal);
    EXPECT_EQ(CheckScreenWidth(800), ScreenFit::Maximised);
    EXPECT_TRUE(responder.messages.empty());
    EXPECT_EQ(CheckScreenWidth(799), ScreenFit::TooNarrow);
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].title, QStringLiteral("Screen too small"));
    EXPECT_EQ(responder.messages[0].text, QStringLiteral("The program needs a screen at least 800 pixels wide."));

    // The tests' screen is 1366 pixels wide: the main window opens as it is.
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(1366, 768));
    addCounterparty(QStringLiteral("Shop"));
    registerStandIns({});
    StartupResult result = Main({});
    ASSERT_TRUE(result.runEventLoop);
    EXPECT_FALSE(mainWindow()->windowState() & Qt::WindowMaximized);
}

}  // namespace
}  // namespace brivna
