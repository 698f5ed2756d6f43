// Each data file is said for what it is, and no command sends the user round
// in a loop: a file that holds no data base of the program at all is said to
// be that by Brivna's start, Archive, Compact and the repair, which point to
// an archive, not to Repair; a value no id can be where a row must name an account is found
// by the verdict and mended by the repair into a file Archive and Brivna's
// start take, every row kept; so is a date that is no date, given back
// from the indexes where they hold it.
#include "app/Startup.h"
#include "archive/DataFileCommands.h"
#include "archive/DevededuTexts.h"
#include "archive/ProgramRules.h"
#include "archive/RepairReport.h"
#include "archive/SoundDataFile.h"
#include "core/data/DataFileChecks.h"
#include "core/data/Database.h"
#include "core/data/ShippedRows.h"
#include "tests/archive/RepairedFile.h"
#include "tests/support/DamagedFile.h"
#include "tests/support/RecordingResponder.h"
#include "tests/support/RepairLog.h"
#include "tests/support/RowComparison.h"
#include "tests/support/ScriptedConversation.h"
#include "tests/support/TestDataFile.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <set>
#include <tuple>
#include <vector>

namespace brivna {
namespace {

const DevededuTexts& texts() { return DevededuTextsFor(2); }

class FileForWhatItIsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        household_ = new test::OriginalHousehold(test::TwoThousandEntries());
        ASSERT_EQ(household_->error(), QString());
    }
    static void TearDownTestSuite() { delete household_; }
    // The household's file as the data file, afresh.
    void freshDataFile()
    {
        program_.reset();
        program_.emplace(household_->path());
        ASSERT_TRUE(program_->isValid());
    }
    void SetUp() override { freshDataFile(); }

    // What each command (Archive, Compact, and the repair where `repairToo`)
    // says of the data file that it refuses, by its command; empty where it
    // took the file.
    static QStringList refusals(DataFileCommands::Front front, bool repairToo = true,
                                const DevededuTexts& words = texts())
    {
        QTemporaryDir archives;
        EXPECT_TRUE(archives.isValid());
        const test::KeptSetting lastArchiveFolder(ArchiveFolderSetting);
        QStringList said;
        std::vector<std::function<bool(DataFileCommands&)>> commands = {
            [](DataFileCommands& c) { return c.Archive(); }, [](DataFileCommands& c) { return c.Compact(); }};
        if (repairToo)
            commands.push_back([](DataFileCommands& c) { return c.Repair(); });
        for (const auto& command : commands) {
            test::ScriptedConversation conversation;
            conversation.chosenFile = archives.filePath(QStringLiteral("archive.fns"));
            DataFileCommands run(conversation, words, front);
            if (command(run))
                said << QString();
            else
                said << (conversation.messages.isEmpty() ? QStringLiteral("(nothing said)")
                                                         : conversation.messages.back().text);
        }
        return said;
    }

    // Every row of `original` in the data file as it was, but the rows
    // `changed` and the accounts `accountsAdded` more.
    static void expectRowsAsBefore(const std::map<QString, test::RowsByRowid>& original,
                                   const std::set<std::pair<QString, qint64>>& changed = {}, size_t accountsAdded = 0)
    {
        std::map<QString, test::RowsByRowid> repaired = test::DataFileRows();
        for (const auto& [name, rows] : original) {
            test::RowsByRowid& saved = repaired[name];
            EXPECT_EQ(saved.size(), rows.size() + (name == QLatin1String("konta") ? accountsAdded : 0))
                << name.toStdString();
            for (const auto& [id, row] : rows) {
                if (!changed.count({name, id})) {
                    EXPECT_TRUE(saved.count(id) && test::SameRow(saved[id], row)) << name.toStdString() << " " << id;
                }
            }
        }
    }

    // The one damaged file a repair kept beside the data file, open.
    static std::unique_ptr<Database> keptDamagedFile()
    {
        const QStringList kept = QDir(DataFolder()).entryList({QStringLiteral("fendro-damaged-*.fns")}, QDir::Files);
        EXPECT_EQ(kept.size(), 1);
        return kept.size() == 1 ? Database::openExisting(QDir(DataFolder()).filePath(kept.front())) : nullptr;
    }

    // What Brivna's normal start says of the data file that it refuses: its
    // one message, title and text.
    static QString startSays()
    {
        test::RecordingResponder responder;
        const StartupResult started = Main({});
        EXPECT_FALSE(started.runEventLoop);
        EXPECT_EQ(responder.systemMessages.size(), 1);
        return responder.systemMessages.value(0);
    }

    // The start's message of the shipped text `key` in the English edition,
    // as it names Devededu and the data file.
    static QString startText(const char* key)
    {
        const auto shipped = [](const char* wanted) {
            QString error;
            for (const QStringList& row : ReadShippedRows(ShippedData + QStringLiteral("/texts/startup.tsv"), &error)) {
                if (row.value(0) == QLatin1String(wanted))
                    return row.value(2);
            }
            ADD_FAILURE() << "no shipped text " << wanted << " " << error.toStdString();
            return QString();
        };
        return shipped("OgolneBladPlikuDanychTytul") + QStringLiteral(": ")
               + shipped(key).arg(QDir::toNativeSeparators(ArchiveProgramPath())) + u'\n'
               + QDir::toNativeSeparators(DataFilePath());
    }

    static inline test::OriginalHousehold* household_ = nullptr;
    std::optional<test::ProgramFolderWithCopy> program_;
};

// Another program's data base: one table of notes, each row a note; under
// an application id of that program's where one is given.
QByteArray AnotherProgramsDataBase(quint32 applicationId = 0)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("notes.db"));
    {
        std::unique_ptr<Database> db = Database::create(path);
        EXPECT_TRUE(db);
        if (!db)
            return {};
        EXPECT_TRUE(db->execute(QStringLiteral("PRAGMA application_id = %1").arg(applicationId)));
        EXPECT_TRUE(db->execute("CREATE TABLE notes (id INTEGER PRIMARY KEY, title TEXT, body TEXT, written TEXT)"));
        EXPECT_TRUE(
            db->execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                        "INSERT INTO notes (title, body, written) SELECT 'Note ' || i, 'Call the bank about the "
                        "standing order ' || i, '2024-03-01' FROM n"));
    }
    return test::FileBytes(path);
}

// The household with page 1 an empty leaf: the schema's rows lost, every
// other page as it was.
QByteArray SchemaRowsLost(QByteArray household)
{
    constexpr int PageOneHeader = 100;
    household[PageOneHeader] = 0x0D;   // a leaf of a table
    household[PageOneHeader + 3] = 0;  // of no cell
    household[PageOneHeader + 4] = 0;
    // Whose cells begin at the page's end: the page size (bytes 16 and 17),
    // 65536 written as 1 there and as 0 here.
    const bool largest = household[16] == 0 && household[17] == 1;
    household[PageOneHeader + 5] = largest ? char(0) : household[16];
    household[PageOneHeader + 6] = largest ? char(0) : household[17];
    return household;
}

// Brivna's start, Archive, Compact and the repair say the same of each file:
// one with not one page of a data base in it, or another program's data
// base, holds no data base, and each points to an archive, none to Repair,
// the repair gives no engine's error number, and the file stays byte for
// byte; one whose header alone is zeroed, or whose schema lost its rows,
// still holds its pages, each points to Repair, and the repair mends it into
// a file both programs take. The start's texts are read from the shipped
// texts, so that its fallbacks are held to them too.
TEST_F(FileForWhatItIsTest, TheStartAndEveryCommandSayTheSameOfEachFile)
{
    std::mt19937 random(71);
    QByteArray noise(64 * 1024, '\0');
    for (char& byte : noise)
        byte = char(random());
    const QByteArray household = test::FileBytes(household_->path());
    const QByteArray text("Household accounts, June\nrent 850.00\nfood 412.37\n");
    enum class Says { NoDataBase, Repair };
    const struct {
        const char* what;
        QByteArray bytes;
        Says says;
        const char* startSays = "OgolneUszkodzoneStrony";  // where it sends to Repair
    } cases[] = {
        {"0 bytes", QByteArray(), Says::NoDataBase},
        {"plain text of 1 KiB", text.repeated(1024 / text.size() + 1).left(1024), Says::NoDataBase},
        {"plain text of 64 KiB", text.repeated(64 * 1024 / text.size() + 1).left(64 * 1024), Says::NoDataBase},
        {"random bytes", noise, Says::NoDataBase},
        {"only the 100-byte header", household.left(100), Says::NoDataBase},
        {"the magic text, then junk", QByteArray("SQLite format 3", 16) + QByteArray(8192, 'x'), Says::NoDataBase},
        {"another program's data base of 500 notes", AnotherProgramsDataBase(), Says::NoDataBase},
        {"another program's data base cut to 2 pages", AnotherProgramsDataBase().left(8192), Says::NoDataBase},
        {"another program's data base, with its application id, cut within page 1",
         AnotherProgramsDataBase(0x4e4f5445).left(2000), Says::NoDataBase},
        {"the header zeroed", QByteArray(100, '\0') + household.mid(100), Says::Repair},
        {"the schema's rows lost", SchemaRowsLost(household), Says::Repair, "OgolneUszkodzony"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshDataFile();
        {
            QFile file(DataFilePath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(file.write(c.bytes), c.bytes.size());
        }
        const bool noDataBase = c.says == Says::NoDataBase;
        const QStringList filesBefore = QDir(DataFolder()).entryList(QDir::Files | QDir::Hidden);
        // The text and the data file's path; what the file lacks, below them.
        EXPECT_EQ(startSays().section(u'\n', 0, 1).toStdString(),
                  startText(noDataBase ? "OgolneBrakBazy" : c.startSays).toStdString());
        for (const auto front : {DataFileCommands::Front::Window, DataFileCommands::Front::CommandLine}) {
            const bool window = front == DataFileCommands::Front::Window;
            const QString restore = (window ? texts().restoreArchive : texts().restoreArchiveCommandLine) + u'\n'
                                    + texts().newDataFile + u'\n' + QDir::toNativeSeparators(DataFilePath());
            const QString& repair = window ? texts().repairFirst : texts().repairFirstCommandLine;
            const QStringList said = refusals(front, noDataBase);
            ASSERT_EQ(said.size(), noDataBase ? 3 : 2);
            if (noDataBase) {
                EXPECT_EQ(said[0].toStdString(),
                          (texts().archiveFailed + u'\n' + texts().noDataBase + u'\n' + restore).toStdString());
                EXPECT_EQ(said[1].toStdString(),
                          (texts().compactFailed + u'\n' + texts().noDataBase + u'\n' + restore).toStdString());
                EXPECT_EQ(said[2].toStdString(), (texts().repairFailed + u'\n' + texts().noDataBase + u'\n'
                                                  + texts().repairLeftFile + u'\n' + restore)
                                                     .toStdString());
            } else {
                for (const auto& [refusal, failed] :
                     {std::pair{said[0], texts().archiveFailed}, std::pair{said[1], texts().compactFailed}}) {
                    EXPECT_TRUE(refusal.startsWith(failed + u'\n' + texts().fileDamaged)) << refusal.toStdString();
                    EXPECT_TRUE(refusal.endsWith(u'\n' + repair)) << refusal.toStdString();
                    EXPECT_FALSE(refusal.contains(texts().noDataBase)) << refusal.toStdString();
                }
            }
        }
        EXPECT_EQ(test::FileBytes(DataFilePath()), c.bytes);
        EXPECT_EQ(QDir(DataFolder()).entryList(QDir::Files | QDir::Hidden), filesBefore);
        EXPECT_FALSE(test::BrivnaStartsOn(QStringLiteral(BRIVNA_BIN_DIR "/brivna"), DataFilePath()));
        if (!noDataBase) {
            const QString summary = test::RepairDataFile();
            EXPECT_TRUE(test::ArchiveRefusal().isEmpty()) << summary.toStdString();
            test::ExpectTakenByBothPrograms();
        }
    }
}

// A file whose header is zeroed still holds its pages: that is damage the
// repair mends, and Archive points to Repair, not to an archive.
TEST_F(FileForWhatItIsTest, AFileWhoseHeaderIsZeroedIsStillSentToRepair)
{
    test::OverwriteInFile(DataFilePath(), 0, QByteArray(100, '\0'));
    const QString refusal = test::ArchiveRefusal();
    EXPECT_TRUE(refusal.contains(texts().repairFirst)) << refusal.toStdString();
    EXPECT_FALSE(refusal.contains(texts().noDataBase)) << refusal.toStdString();
    const QString summary = test::RepairDataFile();
    EXPECT_TRUE(test::ArchiveRefusal().isEmpty()) << summary.toStdString();
}

// A row that names an account by a value no id can be (0, below 0) where an
// account must be named: the verdict refuses the file and points to Repair,
// and the repair gives each such value a placeholder account of its own,
// keeping every row with every other value as it was.
TEST_F(FileForWhatItIsTest, AnAccountNoIdCanBeIsRefusedByTheVerdictAndMendedByTheRepair)
{
    const struct {
        const char* what;
        const char* table;
        const char* column;
        int value;
    } cases[] = {
        {"an entry on account -3", "transakcje", "konto", -3},
        {"an entry on account 0", "transakcje", "konto", 0},
        {"a transfer from account 0", "wewnetrzne", "zkonta", 0},
        {"a planned entry on account 0", "zaplanowane", "konto", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshDataFile();
        const QString table = QLatin1String(c.table);
        const QString column = QLatin1String(c.column);
        qint64 rowid = 0;
        qint64 counter = 0;
        test::WithDataFile([&](Database& db) {
            rowid = db.scalar(QStringLiteral("SELECT MIN(id) FROM %1").arg(table)).toLongLong();
            counter = db.scalar("SELECT seq FROM sqlite_sequence WHERE name = 'konta'").toLongLong();
            ASSERT_TRUE(
                db.execute({QStringLiteral("UPDATE %1 SET %2 = ? WHERE id = ?").arg(table, column), {c.value, rowid}}));
        });
        ASSERT_GT(rowid, 0);
        const std::map<QString, test::RowsByRowid> original = test::DataFileRows();

        EXPECT_FALSE(CheckSoundDataFile(DataFilePath(), DataFilePassword()).sound());
        const QString refusal = test::ArchiveRefusal();
        EXPECT_TRUE(refusal.contains(texts().ruleReferences.arg(1))) << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(texts().repairFirst)) << refusal.toStdString();

        const QString summary = test::RepairDataFile();
        EXPECT_TRUE(summary.contains(texts().recoveredAccount.arg(counter + 1))) << summary.toStdString();
        // Every row kept, the accounts with the placeholder; the row named
        // by a value no id can be now names the placeholder.
        expectRowsAsBefore(original, {{table, rowid}}, 1);
        test::WithDataFile([&](Database& db) {
            EXPECT_EQ(
                db.scalar({QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(column, table), {rowid}}).toLongLong(),
                counter + 1);
        });
        EXPECT_TRUE(test::ArchiveRefusal().isEmpty()) << summary.toStdString();
        test::ExpectTakenByBothPrograms();
    }
}

// The schema-version rows several, of another version or none: Brivna's
// start and the verdict refuse the file and point to Repair, and the repair
// makes them one row of this version under the data file's password, every
// row of the household kept.
TEST_F(FileForWhatItIsTest, VersionRowsAmissAreRefusedByTheStartAndTheVerdictAndMendedByTheRepair)
{
    const QString brivna = QStringLiteral(BRIVNA_BIN_DIR "/brivna");
    const struct {
        const char* what;
        const char* statement;
        // A row of the file is kept and the summary says so; a lost one
        // comes back anew, its access verifier made afresh.
        bool rowKept;
    } cases[] = {
        {"two equal version rows", "INSERT INTO wersjabazy SELECT * FROM wersjabazy", true},
        {"the version 2", "UPDATE wersjabazy SET wersja = 2", true},
        {"no version row", "DELETE FROM wersjabazy", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshDataFile();
        const std::map<QString, test::RowsByRowid> original = test::DataFileRows();
        test::WithDataFile([&](Database& db) { ASSERT_TRUE(db.execute(c.statement)); });
        EXPECT_FALSE(test::BrivnaStartsOn(brivna, DataFilePath()));
        const QString refusal = test::ArchiveRefusal();
        EXPECT_TRUE(refusal.contains(texts().wrongVersionRow + u'\n' + texts().repairFirst)) << refusal.toStdString();

        const QString summary = test::RepairDataFile();
        EXPECT_EQ(summary.contains(texts().versionRowMended), c.rowKept) << summary.toStdString();
        EXPECT_EQ(summary.contains(texts().versionRowMadeAnew), !c.rowKept) << summary.toStdString();
        test::WithDataFile([&](Database& db) {
            EXPECT_EQ(db.scalar("SELECT COUNT(*) || ' ' || MIN(wersja) FROM wersjabazy").toString(),
                      QStringLiteral("1 1"));
        });
        std::set<std::pair<QString, qint64>> changed;
        if (!c.rowKept) {
            for (const auto& [id, row] : original.at(QStringLiteral("wersjabazy")))
                changed.insert({QStringLiteral("wersjabazy"), id});
        }
        expectRowsAsBefore(original, changed);
        EXPECT_TRUE(test::ArchiveRefusal().isEmpty()) << summary.toStdString();
        test::ExpectTakenByBothPrograms();
    }
}

// A table of the user's own beside the program's, of any shape, its rows
// however like those of a table of the program's (a row of two columns, a
// text and the number of its rowid, reads as a wizard's category set
// there): the verdict takes the file, Archive and Compact take it and keep
// every row, the repair leaves it byte for byte, and Brivna starts on it.
TEST_F(FileForWhatItIsTest, ATableOfTheUsersOwnOfAnyShapeIsTakenByEveryTool)
{
    const struct {
        const char* what;
        const char* columns;
        const char* values;  // of row i
        int rows;
    } cases[] = {
        {"two columns, no row", "a TEXT, b INTEGER", "'row ' || i, i", 0},
        {"one column, 50 rows", "a TEXT", "'row ' || i", 50},
        {"two columns, 50 rows", "a TEXT, b INTEGER", "'row ' || i, i", 50},
        {"three columns, 50 rows", "a TEXT, b INTEGER, c REAL", "'row ' || i, i, i / 4.0", 50},
        {"twelve columns, 50 rows",
         "c0 INTEGER, c1 TEXT, c2 INTEGER, c3 TEXT, c4 INTEGER, c5 TEXT, c6 INTEGER, c7 TEXT, c8 INTEGER, c9 TEXT, "
         "c10 INTEGER, c11 TEXT",
         "i, 'a' || i, i, 'b' || i, i, 'c' || i, i, 'd' || i, i, 'e' || i, i, 'f' || i", 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshDataFile();
        test::WithDataFile([&](Database& db) {
            ASSERT_TRUE(db.execute(QStringLiteral("CREATE TABLE moje (%1)").arg(QLatin1String(c.columns))));
            ASSERT_TRUE(db.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                                  "WHERE i < %1) INSERT INTO moje SELECT %2 FROM n WHERE i <= %1")
                                       .arg(c.rows)
                                       .arg(QLatin1String(c.values))));
        });
        const std::map<QString, test::RowsByRowid> original = test::DataFileRows();
        ASSERT_EQ(original.at(QStringLiteral("moje")).size(), size_t(c.rows));
        const DataFileVerdict verdict = CheckSoundDataFile(DataFilePath(), DataFilePassword());
        EXPECT_TRUE(verdict.sound()) << WhyRefused(verdict, texts()).toStdString();
        const QByteArray before = test::FileBytes(DataFilePath());
        const QString summary = test::RepairDataFile();
        EXPECT_EQ(summary, texts().repairDone);
        EXPECT_EQ(test::FileBytes(DataFilePath()), before) << summary.toStdString();
        EXPECT_EQ(refusals(DataFileCommands::Front::CommandLine, false), QStringList({QString(), QString()}));
        expectRowsAsBefore(original);
        test::ExpectTakenByBothPrograms();
    }
}

// Where a page of the entries is lost besides a table of the user's own,
// the rebuilt file holds the program's tables alone, and the repair names
// the user's table, which stays in the damaged file it keeps, never saying
// nothing was lost.
TEST_F(FileForWhatItIsTest, ATableOfTheUsersOwnIsNamedWhereARebuildLeavesItOut)
{
    const std::map<QString, test::RowsByRowid> original = test::DataFileRows();
    test::WithDataFile([](Database& db) {
        ASSERT_TRUE(db.execute("CREATE TABLE moje_notatki (id INTEGER PRIMARY KEY, tekst TEXT)"));
        ASSERT_TRUE(
            db.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                       "INSERT INTO moje_notatki (tekst) SELECT 'note ' || i || ' ' || hex(randomblob(40)) FROM n"));
    });
    const std::vector<qint64> leaves = test::TreePages(DataFilePath(), QStringLiteral("transakcje"), "leaf");
    ASSERT_GT(leaves.size(), 2u);
    test::ZeroPage(DataFilePath(), leaves[leaves.size() / 2]);
    const QString rebuilt = test::RepairDataFile();
    EXPECT_TRUE(rebuilt.contains(texts().usersObjectsNotKept + u'\n'
                                 + ForCount(texts().usersTableRows, 300).arg("moje_notatki").arg(300)))
        << rebuilt.toStdString();
    EXPECT_FALSE(rebuilt.contains(texts().nothingLost)) << rebuilt.toStdString();
    // Every row of the household back (the lost leaf's from the indexes).
    expectRowsAsBefore(original);
    const std::unique_ptr<Database> damaged = keptDamagedFile();
    ASSERT_TRUE(damaged);
    EXPECT_EQ(damaged->scalar("SELECT COUNT(*) FROM moje_notatki").toLongLong(), 300);
    EXPECT_TRUE(test::ArchiveRefusal().isEmpty()) << rebuilt.toStdString();
    test::ExpectTakenByBothPrograms();
}

// A view, trigger or index of the user's own is no object of the program's:
// Archive names it and points to Repair, and the repair rebuilds the file
// without it, keeping every row of the household, and names it (and the
// table of the user's own beside it, where there is one), which stays in the
// damaged file it keeps, never saying nothing was lost. Archive and Brivna's
// start take the result.
TEST_F(FileForWhatItIsTest, AViewTriggerOrIndexOfTheUsersOwnIsNamedByArchiveAndByTheRepair)
{
    const struct {
        const char* what;
        std::vector<const char*> statements;
        QString named;                // as the repair names what it left out
        const char* table = nullptr;  // of the user's own, with its rows, named too
    } cases[] = {
        {"a view",
         {"CREATE VIEW moj_widok AS SELECT id, data FROM transakcje WHERE id < 10"},
         QStringLiteral("view moj_widok")},
        {"a trigger",
         {"CREATE TRIGGER moj_wyzwalacz AFTER INSERT ON konta BEGIN SELECT 1; END"},
         QStringLiteral("trigger moj_wyzwalacz")},
        {"an index", {"CREATE INDEX moj_indeks ON transakcje (opis)"}, QStringLiteral("index moj_indeks")},
        {"an index of a table of the user's own",
         {"CREATE TABLE moje (a TEXT, b INTEGER)", "INSERT INTO moje VALUES ('row 1', 1), ('row 2', 2)",
          "CREATE INDEX moj_indeks ON moje (a)"},
         QStringLiteral("index moj_indeks"),
         "moje"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshDataFile();
        const std::map<QString, test::RowsByRowid> original = test::DataFileRows();
        test::WithDataFile([&](Database& db) {
            for (const char* statement : c.statements)
                ASSERT_TRUE(db.execute(statement)) << statement;
        });
        const QString refusal = test::ArchiveRefusal();
        EXPECT_TRUE(refusal.contains(QStringLiteral("  %1: %2").arg(c.named, texts().schemaObjectNotOurs)))
            << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(texts().repairFirst)) << refusal.toStdString();

        const QString summary = test::RepairDataFile();
        QString named = texts().usersObjectsNotKept + u'\n';
        if (c.table)
            named += ForCount(texts().usersTableRows, 2).arg(QLatin1String(c.table)).arg(2) + u'\n';
        EXPECT_TRUE(summary.contains(named + c.named + u'\n')) << summary.toStdString();
        EXPECT_FALSE(summary.contains(texts().nothingLost)) << summary.toStdString();
        // The schema was not damaged, nor any page.
        EXPECT_FALSE(summary.contains(texts().schemaMended)) << summary.toStdString();
        EXPECT_FALSE(summary.contains(texts().damageFound)) << summary.toStdString();
        expectRowsAsBefore(original);
        const std::unique_ptr<Database> damaged = keptDamagedFile();
        ASSERT_TRUE(damaged);
        EXPECT_EQ(damaged->scalar({"SELECT COUNT(*) FROM sqlite_master WHERE type || ' ' || name = ?", {c.named}})
                      .toLongLong(),
                  1);
        EXPECT_TRUE(test::ArchiveRefusal().isEmpty()) << summary.toStdString();
        test::ExpectTakenByBothPrograms();
    }
}

// The date of an entry or transfer that is no date: one bit of it flipped
// on its table's page (a "4" made a byte that is no UTF-8), or a text that
// is no date written in by a statement, which the indexes then hold as
// well. The verdict refuses it and points to Repair; the repair gives the
// row back the date the indexes hold, or, where none holds a date for it,
// the earliest date the program takes, and names it with the date read;
// every other row is kept as it was, and Archive and Brivna's start take
// the result.
TEST_F(FileForWhatItIsTest, ADateThatIsNoDateIsRefusedByTheVerdictAndMendedByTheRepair)
{
    constexpr int DateColumn = 1;
    // Flips the top bit of the year's last digit of the row's date on its leaf.
    const auto flipTheYearsLastDigit = [](const QString& table, qint64 rowid) {
        const auto stored = test::StoredValueOf(table, rowid, DateColumn);
        ASSERT_TRUE(stored);
        ASSERT_EQ(test::PageBytes(DataFilePath(), stored->first).at(stored->second.at + 3), '4');
        test::FlipBitsInPage(DataFilePath(), stored->first, stored->second.at + 3, char(0x80));
    };
    // Writes a text that is no date in as the row's date, through the engine.
    const auto writeDate = [](const char* date) {
        return [date](const QString& table, qint64 rowid) {
            test::WithDataFile([&](Database& db) {
                ASSERT_TRUE(db.execute(
                    {QStringLiteral("UPDATE %1 SET data = ? WHERE id = ?").arg(table), {QLatin1String(date), rowid}}));
                ASSERT_EQ(db.changes(), 1);
            });
        };
    };
    const auto flipWithoutIndexes = [&](const QString& table, qint64 rowid) {
        flipTheYearsLastDigit(table, rowid);
        test::ZeroIndexLeavesOf(table, {rowid});
    };
    const struct {
        const char* what;
        const char* table;
        std::function<void(const QString&, qint64)> damage;
        bool byIndexes;    // the indexes hold the date
        const char* read;  // the date read; none for the original with the flipped byte unreadable
    } cases[] = {
        {"an entry's date bit-flipped", "transakcje", flipTheYearsLastDigit, true, nullptr},
        {"a transfer's date bit-flipped", "wewnetrzne", flipTheYearsLastDigit, true, nullptr},
        {"an entry's date 'wczoraj'", "transakcje", writeDate("wczoraj"), false, "wczoraj"},
        {"a transfer's date '2024-13-45'", "wewnetrzne", writeDate("2024-13-45"), false, "2024-13-45"},
        {"a transfer's date empty", "wewnetrzne", writeDate(""), false, ""},
        {"a planned entry's date '2024-02-30'", "zaplanowane", writeDate("2024-02-30"), false, "2024-02-30"},
        {"an entry's date bit-flipped where no index holds the row", "transakcje", flipWithoutIndexes, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshDataFile();
        const QString table = QLatin1String(c.table);
        const std::map<QString, test::RowsByRowid> original = test::DataFileRows();
        qint64 rowid = 0;
        QString date;
        test::WithDataFile([&](Database& db) {
            rowid =
                db.scalar(QStringLiteral("SELECT MIN(id) FROM %1 WHERE data LIKE '2024-%'").arg(table)).toLongLong();
            date = db.scalar({QStringLiteral("SELECT data FROM %1 WHERE id = ?").arg(table), {rowid}}).toString();
        });
        ASSERT_GT(rowid, 0);
        ASSERT_NO_FATAL_FAILURE(c.damage(table, rowid));

        EXPECT_FALSE(CheckSoundDataFile(DataFilePath(), DataFilePassword()).sound());
        const QString refusal = test::ArchiveRefusal();
        EXPECT_TRUE(refusal.contains(texts().repairFirst)) << refusal.toStdString();

        const QString summary = test::RepairDataFile();
        const QString log = test::RepairLogText(summary.split(u'\n'));
        EXPECT_TRUE(summary.contains(texts().datesMended)) << summary.toStdString();
        const QString given = c.byIndexes ? date : QStringLiteral("1900-01-01");
        const QString read =
            c.read ? QString::fromUtf8(c.read) : QString(date).replace(3, 1, QChar::ReplacementCharacter);
        const QString note = (c.byIndexes ? texts().dateByIndexes : texts().dateSetEarliest).arg(read, given);
        EXPECT_TRUE(log.contains(note)) << note.toStdString() << '\n' << log.toStdString();
        expectRowsAsBefore(original, {{table, rowid}});
        test::WithDataFile([&](Database& db) {
            const test::RowsByRowid rows = test::RowsOf(db, table);
            ASSERT_TRUE(rows.count(rowid));
            QVariantList wanted = original.at(table).at(rowid);
            wanted[DateColumn] = given;
            EXPECT_TRUE(test::SameRow(rows.at(rowid), wanted));
        });
        EXPECT_TRUE(test::ArchiveRefusal().isEmpty()) << summary.toStdString();
        test::ExpectTakenByBothPrograms();
    }
}

// The rowids of each table of the file whose row lies wholly on its first
// `pages` pages: its cell on a leaf there, and each overflow page its
// record runs on to.
std::map<QString, std::set<qint64>> RowsWhollyOnPages(const QString& file, qint64 pages)
{
    std::map<QString, std::map<QString, qint64>> leaves;    // of each tree by its path
    std::set<std::tuple<QString, QString, int>> runningOn;  // a leaf's cell whose record runs on past them
    {
        std::unique_ptr<Database> db = Database::openExisting(file);
        EXPECT_TRUE(db);
        if (!db)
            return {};
        for (Recordset rs = db->query("SELECT name, path, pageno, pagetype FROM dbstat"); !rs.isEof(); rs.moveNext()) {
            const QString tree = rs.value(0).toString(), path = rs.value(1).toString(), type = rs.value(3).toString();
            const qint64 page = rs.value(2).toLongLong();
            if (type == QLatin1String("leaf")) {
                leaves[tree][path] = page;
            } else if (type == QLatin1String("overflow") && page > pages) {
                // The leaf's path, the cell's number in hex, '+' and the page's in the chain.
                const qsizetype plus = path.indexOf(u'+'), slash = path.lastIndexOf(u'/', plus);
                runningOn.insert(
                    {tree, path.left(slash + 1), path.mid(slash + 1, plus - slash - 1).toInt(nullptr, 16)});
            }
        }
    }
    std::map<QString, std::set<qint64>> whole;
    for (const auto& [tree, byPath] : leaves) {
        for (const auto& [path, page] : byPath) {
            for (int cell = 0; page <= pages && cell < test::CellCount(file, page); ++cell) {
                if (!runningOn.count({tree, path, cell}))
                    whole[tree].insert(test::CellRowid(file, page, cell));
            }
        }
    }
    return whole;
}

// The tables of the file (of their own trees or their indexes') that have a
// page past its first `pages` pages.
std::set<QString> TablesWithPagesPast(const QString& file, qint64 pages)
{
    std::set<QString> tables;
    std::unique_ptr<Database> db = Database::openExisting(file);
    EXPECT_TRUE(db);
    if (!db)
        return tables;
    for (Recordset rs = db->query({"SELECT DISTINCT m.tbl_name FROM dbstat d JOIN sqlite_schema m ON m.name = d.name "
                                   "WHERE d.pageno > ? AND m.tbl_name NOT LIKE 'sqlite%'",
                                   {pages}});
         !rs.isEof(); rs.moveNext())
        tables.insert(rs.value(0).toString());
    return tables;
}

// Whether the summary's list of where damage was found names `item` (an
// item may hold commas of its own).
bool DamageFoundIn(const QString& summary, const QString& item, const DevededuTexts& words)
{
    const QStringList lines = summary.split(u'\n');
    QString list;
    for (qsizetype i = lines.indexOf(words.damageFound) + 1; i > 0 && i < lines.size() && lines[i].startsWith(u' ');
         ++i)
        list += lines[i].trimmed() + u' ';
    return (QStringLiteral(", ") + list.trimmed() + u',').contains(QStringLiteral(", ") + item + u',');
}

// A household cut short, as a copy to a full stick or a failing disk leaves
// it: at `length` bytes, whole pages or within one, within page 1 too.
struct CutShort {
    const char* name;
    qint64 length;
};

void PrintTo(const CutShort& cut, std::ostream* out) { *out << cut.name; }

class CutShortTest : public FileForWhatItIsTest, public ::testing::WithParamInterface<CutShort> {};

// Page 1 is the program's however short the file: Brivna's start, Archive
// and Compact call it damaged, say that it is cut short (by the pages its
// header gives, or its end within a page) and point to Repair; the repair
// keeps every row that lies wholly on the pages left, as it was, with the
// program's own schema standing in for what is cut off, says that rows
// could not be saved, names the program's own tables in its words, lists each of the engine's findings
// once, and names every other row it made; Archive and the start take its
// result, and a second repair leaves it as it is.
TEST_P(CutShortTest, EveryRowWhollyOnThePagesLeftIsKept)
{
    std::map<QString, test::RowsByRowid> original;
    {
        std::unique_ptr<Database> db = Database::openExisting(household_->path());
        ASSERT_TRUE(db);
        ASSERT_EQ(db->scalar("PRAGMA page_size").toLongLong(), 4096);
        original = test::HouseholdRows(*db);
    }
    const std::map<QString, std::set<qint64>> whole = RowsWhollyOnPages(household_->path(), GetParam().length / 4096);
    test::CutFile(DataFilePath(), GetParam().length);
    const QByteArray cut = test::FileBytes(DataFilePath());

    EXPECT_EQ(startSays().section(u'\n', 0, 1).toStdString(), startText("OgolneUszkodzoneStrony").toStdString());
    const bool withinAPage = GetParam().length % 4096 != 0;
    for (const int language : {1, 2}) {
        const DevededuTexts& words = DevededuTextsFor(language);
        const QString& cutShort = withinAPage ? words.cutShortWithinAPage : words.cutShortPages;
        for (const auto front : {DataFileCommands::Front::Window, DataFileCommands::Front::CommandLine}) {
            const QString& repair =
                front == DataFileCommands::Front::Window ? words.repairFirst : words.repairFirstCommandLine;
            const QStringList said = refusals(front, false, words);
            ASSERT_EQ(said.size(), 2);
            for (const auto& [refusal, failed] :
                 {std::pair{said[0], words.archiveFailed}, std::pair{said[1], words.compactFailed}}) {
                EXPECT_TRUE(refusal.startsWith(failed + u'\n' + words.fileDamaged)) << refusal.toStdString();
                EXPECT_TRUE(refusal.contains(cutShort)) << refusal.toStdString();
                EXPECT_FALSE(refusal.contains(words.otherParts)) << refusal.toStdString();
                EXPECT_TRUE(refusal.endsWith(u'\n' + repair)) << refusal.toStdString();
            }
        }
    }
    EXPECT_EQ(test::FileBytes(DataFilePath()), cut);

    const QString summary = test::RepairDataFile();
    EXPECT_TRUE(summary.startsWith(texts().repairDoneWithLoss + u'\n')) << summary.toStdString();
    const std::map<QString, std::set<qint64>> named = test::RowsNamedInLog(summary.split(u'\n'), original);
    // The program's own tables in its words, and each finding of the engine once.
    const QString log = test::RepairLogText(summary.split(u'\n'));
    for (const char* table : {"setup", "wersjabazy", "pytania", "kreatorwtoku"})
        EXPECT_FALSE((summary + log).contains(QStringLiteral("(%1)").arg(QLatin1String(table)))) << table;
    const QStringList findings = test::LinesBelow(log.split(u'\n'), texts().listEngineFindings);
    EXPECT_EQ(QSet<QString>(findings.begin(), findings.end()).size(), findings.size()) << log.toStdString();
    std::map<QString, test::RowsByRowid> repaired = test::DataFileRows();
    qint64 kept = 0;
    for (const auto& [table, rows] : original) {
        const test::RowsByRowid& saved = repaired[table];
        const std::set<qint64>& held = whole.count(table) ? whole.at(table) : std::set<qint64>();
        for (const qint64 id : held) {
            EXPECT_TRUE(saved.count(id) && test::SameRow(saved.at(id), rows.at(id)))
                << table.toStdString() << " " << id;
            kept += saved.count(id);
        }
        // Any other row is one the household held as it was (a shipped row
        // put back), or one the log names (a placeholder, a row made anew).
        for (const auto& [id, row] : saved) {
            if (!held.count(id)) {
                EXPECT_TRUE((rows.count(id) && test::SameRow(row, rows.at(id)))
                            || (named.count(table) && named.at(table).count(id)))
                    << table.toStdString() << " " << id << "\n"
                    << summary.toStdString();
            }
        }
    }
    std::cout << "[          ] " << GetParam().name << ": " << kept << " rows wholly on the pages left, kept\n";
    EXPECT_TRUE(test::ArchiveRefusal().isEmpty()) << summary.toStdString();
    test::ExpectTakenByBothPrograms();

    const QByteArray repairedBytes = test::FileBytes(DataFilePath());
    EXPECT_EQ(test::RepairDataFile().toStdString(), texts().repairDone.toStdString());
    EXPECT_EQ(test::FileBytes(DataFilePath()), repairedBytes);
}

// The repair's list of where damage was found names every table that lost
// pages with the end of the file, and no table whose pages are all kept,
// in both languages.
TEST_P(CutShortTest, DamageFoundNamesEveryTableThatLostPages)
{
    const std::set<QString> lost = TablesWithPagesPast(household_->path(), GetParam().length / 4096);
    std::set<QString> all;
    {
        std::unique_ptr<Database> db = Database::openExisting(household_->path());
        ASSERT_TRUE(db);
        for (Recordset rs =
                 db->query("SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite%'");
             !rs.isEof(); rs.moveNext())
            all.insert(rs.value(0).toString());
    }
    for (const int language : {1, 2}) {
        const DevededuTexts& words = DevededuTextsFor(language);
        freshDataFile();
        test::CutFile(DataFilePath(), GetParam().length);
        const QString summary = test::RepairDataFile(words);
        // Several of the program's own tables share their words.
        std::map<QString, bool> lostPages;
        for (const QString& table : all)
            lostPages[TableInUserWords(words, table)] |= lost.count(table) > 0;
        for (const auto& [table, lostAny] : lostPages)
            EXPECT_EQ(DamageFoundIn(summary, table, words), lostAny) << table.toStdString() << "\n"
                                                                     << summary.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cut, CutShortTest,
                         ::testing::Values(CutShort{"WithinPageOnesCellPointers", 113}, CutShort{"WithinPageOne", 2000},
                                           CutShort{"ToTwoPages", 2 * 4096}, CutShort{"WithinTheSixthPage", 24202},
                                           CutShort{"ToSixPages", 6 * 4096}, CutShort{"WithinTheTwelfthPage", 47515},
                                           CutShort{"ToTwelvePages", 12 * 4096}, CutShort{"ToEighteenPages", 18 * 4096},
                                           CutShort{"WithinTheNineteenthPage", 74135}),
                         [](const ::testing::TestParamInfo<CutShort>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brivna
