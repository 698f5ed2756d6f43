// A repair or a restore killed after any one of its file steps: the data
// file's folder holds the old data file with its journal (beside it, or set
// aside while the new file waits), byte for byte, or the new file with no
// journal, and no file under a name of its own that is not whole. The
// next run of either program (Devededu's, which does its work, or Brivna's
// start) removes what the killed one left (no temporary file stays, each
// as large as the data file) and leaves the data file whole and every copy
// kept aside the replaced file, which a later write no longer changes. Each command runs in a child process that ends
// at its Nth step as a kill ends it, for N = 1, 2, … until the command runs to its end first; the data file is a plain
// file or a symbolic link to one in another folder, on a file system that makes hard links or on one that refuses them.
#include "app/Startup.h"
#include "archive/DataFileCommands.h"
#include "archive/DevededuTexts.h"
#include "archive/FileSteps.h"
#include "core/data/Database.h"
#include "core/data/SchemaUpgrade.h"
#include "core/data/ShippedRows.h"
#include "tests/support/DamagedFile.h"
#include "tests/support/NoHardLinks.h"
#include "tests/support/ScriptedConversation.h"
#include "tests/support/TestDataFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

namespace brivna {
namespace {

using Rows = std::map<qint64, QVariantList>;

// Every row of the household's own tables (the kept totals follow from them).
std::map<QString, Rows> rowsOf(const QString& file)
{
    std::map<QString, Rows> tables;
    std::unique_ptr<Database> db = Database::openExisting(file);
    EXPECT_TRUE(db);
    if (!db)
        return tables;
    EXPECT_EQ(db->scalar("PRAGMA integrity_check").toString().left(200).toStdString(), "ok");
    QStringList names;
    for (Recordset rs = db->query("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite%' "
                                  "AND name NOT LIKE 'sumy%'");
         !rs.isEof(); rs.moveNext())
        names << rs.value(0).toString();
    for (const QString& table : names) {
        for (Recordset rs = db->query(QStringLiteral("SELECT rowid, * FROM \"%1\"").arg(table)); !rs.isEof();
             rs.moveNext()) {
            QVariantList values;
            for (int i = 1; i < rs.fieldCount(); ++i)
                values << rs.value(i);
            tables[table][rs.value(0).toLongLong()] = values;
        }
    }
    return tables;
}

bool sameInode(const QString& a, const QString& b)
{
    struct stat first {
    }, second{};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0
           && ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_ino == second.st_ino
           && first.st_dev == second.st_dev;
}

bool isTemporary(const QString& name) { return name.startsWith(u'.') && name.contains(QLatin1String(".partial")); }

struct KilledCommand {
    const char* name;
    bool restore;
    // The damage made after a crashed write left its journal (a repair
    // needs some): the first leaf of this tree, found before that write,
    // zeroed or with a wrong count of free bytes in its header.
    const char* tree;
    bool zeroed;
};

void PrintTo(const KilledCommand& command, std::ostream* out) { *out << command.name; }

enum class DataFileKind { Plain, Link };
enum class NextRun { Devededu, Brivna };
enum class HardLinks { Made, Refused };

void PrintTo(DataFileKind kind, std::ostream* out) { *out << (kind == DataFileKind::Link ? "Linked" : "Plain"); }
void PrintTo(NextRun next, std::ostream* out) { *out << (next == NextRun::Brivna ? "ThenBrivna" : "ThenDevededu"); }
void PrintTo(HardLinks links, std::ostream* out)
{
    *out << (links == HardLinks::Refused ? "NoHardLinks" : "HardLinks");
}

// The name of the account that a write after the next run adds.
const QString WrittenLater = QStringLiteral("Written after the next run");

class KilledCommandTest
    : public test::DataFileTest,
      public ::testing::WithParamInterface<std::tuple<KilledCommand, DataFileKind, NextRun, HardLinks>> {
protected:
    void SetUp() override
    {
        if (std::get<3>(GetParam()) == HardLinks::Refused)
            noHardLinks_.emplace();
        test::DataFileTest::SetUp();
        ASSERT_TRUE(elsewhere_.isValid());
        Transaction household(db());
        const qint64 cash = addAccount(QStringLiteral("Cash"), 1, 100);
        addCategory(2, QStringLiteral("a"), QStringLiteral("Food"));
        for (int i = 0; i < 300; ++i)
            addEntry("transakcje", QDate(2020, 1, 1).addDays(i), 2, 10.25 + i, cash, QStringLiteral("a"), 0,
                     QStringLiteral("entry %1 ").arg(i) + QString(100, u'x'));
        ASSERT_TRUE(household.commit());
        ASSERT_TRUE(UpgradeSchemaAndLoadFormats());
        CloseDatabase();
        archive_ = elsewhere_.filePath(QStringLiteral("archive.fns"));
        ASSERT_TRUE(QFile::copy(DataFilePath(), archive_));
        // The file the archive replaces has changed since where its crashed
        // write lies: the old journal rolled back into the archive spoils it.
        {
            std::unique_ptr<Database> old = Database::open(DataFilePath(), DataFilePassword());
            ASSERT_TRUE(old && old->execute("DELETE FROM jezyki WHERE rowid % 2 = 0"));
        }
        // The rows of the new file: the archive's, or those of the household
        // before the crashed write.
        newRows_ = rowsToCompare(command().restore ? archive_ : DataFilePath());
        ASSERT_FALSE(newRows_.empty());
        // The old data file: a write crashed half-way, its journal beside it.
        const qint64 page =
            command().tree
                ? test::TreePages(DataFilePath(), QLatin1String(command().tree), QStringLiteral("leaf")).front()
                : 0;
        ASSERT_NO_FATAL_FAILURE(
            test::CrashWrite(DataFilePath(), QStringLiteral("UPDATE jezyki SET angielski = upper(angielski);")));
        if (page > 0 && command().zeroed) {
            ASSERT_NO_FATAL_FAILURE(test::ZeroPage(DataFilePath(), page));
        } else if (page > 0) {
            ASSERT_NO_FATAL_FAILURE(test::FlipBitsInPage(DataFilePath(), page, 7, 0x04));
        }
        old_ = test::FileBytes(DataFilePath());
        oldJournal_ = test::FileBytes(DataFilePath() + QStringLiteral("-journal"));
        // A link points to a file of another name in a folder of its own.
        dataFile_ = linked() ? elsewhere_.filePath(QStringLiteral("kept/money.fns")) : DataFilePath();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(dataFile_).absolutePath()));
    }

    static const KilledCommand& command() { return std::get<0>(GetParam()); }
    // The rows that tell the new file. A repair that rebuilds the file puts
    // back the shipped rows it lacks, among them the texts the set-up took
    // out to tell the data file from the archive: those are not compared.
    static std::map<QString, Rows> rowsToCompare(const QString& file)
    {
        std::map<QString, Rows> rows = rowsOf(file);
        if (!command().restore) {
            for (const QString& table : ShippedTables())
                rows.erase(table);
        }
        return rows;
    }
    static bool linked() { return std::get<1>(GetParam()) == DataFileKind::Link; }
    static NextRun nextRun() { return std::get<2>(GetParam()); }

    // The journal the engine keeps beside the data file itself.
    QString journal() const { return dataFile_ + QStringLiteral("-journal"); }
    // The data folder, and the data file's own folder where that differs.
    QStringList folders() const
    {
        QStringList both{DataFolder()};
        if (linked())
            both << QFileInfo(dataFile_).absolutePath();
        return both;
    }

    bool runCommand() const
    {
        test::ScriptedConversation conversation;
        conversation.chosenFile = archive_;
        DataFileCommands commands(conversation, DevededuTextsFor(2));
        return command().restore ? commands.Restore() : commands.Repair();
    }

    // Runs the command in a child process that ends after its `stop`th file
    // step, without a word or a clean-up, as a kill ends it; that step's
    // name, or nothing when the command ended before.
    std::optional<std::string> runStoppedAfter(int stop) const
    {
        constexpr int Stopped = 77;
        int pipe[2];
        if (::pipe(pipe) != 0)
            return std::nullopt;
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipe[0]);
            int steps = 0;
            SetFileStepHook([&](const char* step, const QString&) {
                if (++steps == stop) {
                    [[maybe_unused]] const ssize_t written = ::write(pipe[1], step, std::strlen(step));
                    ::_exit(Stopped);
                }
            });
            ::_exit(runCommand() ? 0 : 1);
        }
        ::close(pipe[1]);
        char step[64] = {};
        [[maybe_unused]] const ssize_t got = ::read(pipe[0], step, sizeof step - 1);
        ::close(pipe[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status));
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (code == Stopped)
            return std::string(step);
        EXPECT_EQ(code, 0) << "the command failed in the child";
        return std::nullopt;
    }

    // The folders as they were before each run: the old file and its journal
    // (behind a link, as a user makes it, relative to the data folder).
    void putBackOldFile() const
    {
        for (const QString& path : folders()) {
            QDir folder(path);
            for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
                ASSERT_TRUE(folder.remove(name)) << name.toStdString();
        }
        for (const auto& [path, bytes] : {std::pair{dataFile_, old_}, std::pair{journal(), oldJournal_}}) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(bytes), bytes.size());
        }
        if (linked()) {
            ASSERT_TRUE(QFile::link(QDir(DataFolder()).relativeFilePath(dataFile_), DataFilePath()));
        }
    }

    // The new data file as the command makes it: the archive restored, or
    // every row of the household before the crashed write.
    void expectNewFile(const QByteArray& bytes) const
    {
        if (command().restore) {
            EXPECT_EQ(bytes, test::FileBytes(archive_));
            return;
        }
        // Read in a copy of its own: a journal beside the file is the old one's.
        const QString copy = elsewhere_.filePath(QStringLiteral("new.fns"));
        QFile::remove(copy);
        QFile file(copy);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
        file.close();
        EXPECT_TRUE(rowsToCompare(copy) == newRows_) << "rows differ";
    }

    // The data file: the old one with its journal, byte for byte, or the new
    // file. `finished`: the command has done its work.
    void expectDataFile(bool finished) const
    {
        if (linked()) {
            EXPECT_TRUE(QFileInfo(DataFilePath()).isSymLink());
            EXPECT_EQ(QFileInfo(DataFilePath()).canonicalFilePath(), QFileInfo(dataFile_).canonicalFilePath());
        }
        const QByteArray data = test::FileBytes(dataFile_);
        if (data == old_ && !finished) {
            // Its journal is beside it, or set aside for the moment of the
            // rename while the new file waits under its temporary name.
            const QStringList setAside = setAsideJournals();
            if (setAside.isEmpty()) {
                EXPECT_EQ(test::FileBytes(journal()), oldJournal_);
                return;
            }
            EXPECT_FALSE(QFileInfo::exists(journal()));
            ASSERT_EQ(setAside.size(), 1);
            EXPECT_EQ(test::FileBytes(setAside[0]), oldJournal_);
            EXPECT_TRUE(QFileInfo::exists(setAside[0].chopped(QStringLiteral("-replaced-journal").size())))
                << "no new file waits";
            return;
        }
        ASSERT_NO_FATAL_FAILURE(expectNewFile(data));
        // The old journal is never beside the new file.
        EXPECT_FALSE(QFileInfo::exists(journal()));
    }

    // The repair's logs in the data folder.
    static QStringList repairLogs()
    {
        return QDir(DataFolder()).entryList({QStringLiteral("fendro-repair-*.txt")}, QDir::Files);
    }

    // Journals set aside beside the data file while a new file takes its place.
    QStringList setAsideJournals() const
    {
        const QDir folder = QFileInfo(dataFile_).absoluteDir();
        QStringList paths;
        for (const QString& name : folder.entryList({QStringLiteral("*-replaced-journal")}, QDir::Files | QDir::Hidden))
            paths << folder.filePath(name);
        return paths;
    }

    // Every other file under a name of its own is whole: copies kept of the
    // old file, byte for byte, the list of rows. `afterNextRun`: the next
    // run has removed what the killed one left, and no copy kept is a second
    // name of the data file any more, so that no write to it changes one.
    void expectOtherFiles(bool afterNextRun) const
    {
        const QString kept =
            command().restore ? QStringLiteral("fendro-before-restore-") : QStringLiteral("fendro-damaged-");
        for (const QString& place : folders()) {
            const QDir folder(place);
            for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
                const QString path = folder.filePath(name);
                if (path == dataFile_ || path == journal() || path == DataFilePath()
                    || name.startsWith(QLatin1String("fendro.lock")))
                    continue;
                if (isTemporary(name)) {
                    // Either program removes it, and puts a journal set aside back.
                    EXPECT_FALSE(afterNextRun) << name.toStdString() << " left";
                } else if (name.startsWith(kept) && name.endsWith(QLatin1String(".fns"))) {
                    // A restore run again after a restore killed once its file
                    // stood in place keeps that file.
                    EXPECT_TRUE(test::FileBytes(path) == old_
                                || (command().restore && test::FileBytes(path) == test::FileBytes(archive_)))
                        << name.toStdString();
                    EXPECT_FALSE(afterNextRun && sameInode(path, dataFile_))
                        << name.toStdString() << " is the data file";
                } else if (name.startsWith(kept) && name.endsWith(QLatin1String(".fns-journal"))) {
                    EXPECT_EQ(test::FileBytes(path), oldJournal_) << name.toStdString();
                } else if (name.startsWith(QLatin1String("fendro-repair-")) && name.endsWith(QLatin1String(".txt"))) {
                    EXPECT_TRUE(test::FileBytes(path).endsWith('\n')) << name.toStdString();
                } else if (name != QLatin1String("cont.rmd") || nextRun() != NextRun::Brivna) {
                    // (The reminder export of Brivna's start is expected.)
                    ADD_FAILURE() << "unexpected " << name.toStdString();
                }
            }
        }
    }

    // Brivna's start, as its reminder mode makes it (it shows no window), and
    // a write through its connection where it started; true when it wrote.
    static bool brivnaStartsAndWrites()
    {
        const bool started = Main({QStringLiteral("a")}).exitCode == 0;
        CloseDatabase();
        return started && writeLater(DataFilePath());
    }

    // A write as Brivna makes one: an account added.
    static bool writeLater(const QString& file)
    {
        std::unique_ptr<Database> db = Database::open(file, DataFilePassword());
        return db
               && db->execute(
                   {"INSERT INTO konta (nazwa, rodzaj, datautworzenia) VALUES (?, 1, '2020-01-01')", {WrittenLater}});
    }

    // After the next run and a write, the data file is whole: the new file
    // with the write, or the old one with its own journal rolled back and
    // the write; no journal is left beside it.
    void expectWholeAfterWrite(bool wasOld, bool written) const
    {
        EXPECT_FALSE(QFileInfo::exists(journal()));
        if (wasOld) {
            // The same opening and write on a copy of the old file and its journal.
            const QString copy = elsewhere_.filePath(QStringLiteral("old.fns"));
            for (const auto& [path, bytes] :
                 {std::pair{copy, old_}, std::pair{copy + QStringLiteral("-journal"), oldJournal_}}) {
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                ASSERT_EQ(file.write(bytes), bytes.size());
            }
            ASSERT_TRUE(Database::open(copy, DataFilePassword()));
            if (written) {
                ASSERT_TRUE(writeLater(copy));
            }
            EXPECT_TRUE(test::FileBytes(dataFile_) == test::FileBytes(copy)) << "the old file differs";
            return;
        }
        std::map<QString, Rows> rows = rowsToCompare(dataFile_);
        const auto erased = std::erase_if(rows[QStringLiteral("konta")],
                                          [](const auto& row) { return row.second.contains(WrittenLater); });
        EXPECT_EQ(erased, written ? 1U : 0U);
        EXPECT_TRUE(rows == newRows_) << "rows differ";
    }

    std::optional<test::NoHardLinks> noHardLinks_;
    QString archive_;
    QString dataFile_;  // the data file itself: where its path is a link, the file that link points to
    QByteArray old_, oldJournal_;
    std::map<QString, Rows> newRows_;

private:
    QTemporaryDir elsewhere_;
};

TEST_P(KilledCommandTest, AfterEachStepTheOldFileOrTheNewOneIsWholeAndAfterTheNextRunAWriteChangesNoKeptCopy)
{
    int stop = 1;
    for (;; ++stop) {
        ASSERT_NO_FATAL_FAILURE(putBackOldFile());
        const std::optional<std::string> step = runStoppedAfter(stop);
        if (!step)
            break;
        SCOPED_TRACE("stopped after step " + std::to_string(stop) + ": " + *step);
        {
            SCOPED_TRACE("after the stop");
            ASSERT_NO_FATAL_FAILURE(expectDataFile(false));
            ASSERT_NO_FATAL_FAILURE(expectOtherFiles(false));
            // The log of a repair is in place before the repaired file is.
            if (!command().restore && test::FileBytes(dataFile_) != old_) {
                EXPECT_FALSE(repairLogs().isEmpty()) << "the repaired file stands without its log";
            }
        }
        SCOPED_TRACE("after the next run and a write");
        const bool devededu = nextRun() == NextRun::Devededu;
        const bool wasOld = !devededu && test::FileBytes(dataFile_) == old_;
        bool written = false;
        if (devededu) {
            ASSERT_TRUE(runCommand());
            ASSERT_NO_FATAL_FAILURE(expectDataFile(true));
            written = writeLater(DataFilePath());
            EXPECT_TRUE(written);
        } else {
            written = brivnaStartsAndWrites();
            // It starts on a sound file: the new one, or the one a restore replaces.
            EXPECT_TRUE(written || (wasOld && !command().restore)) << "Brivna did not start";
        }
        // Either program removes what the killed command left.
        ASSERT_NO_FATAL_FAILURE(expectOtherFiles(true));
        ASSERT_NO_FATAL_FAILURE(expectWholeAfterWrite(wasOld, written));
    }
    // The command ran to its end in the child: the same state.
    ASSERT_NO_FATAL_FAILURE(expectDataFile(true));
    ASSERT_NO_FATAL_FAILURE(expectOtherFiles(true));
    EXPECT_GT(stop, 5);
}

INSTANTIATE_TEST_SUITE_P(
    Stopped, KilledCommandTest,
    ::testing::Combine(::testing::Values(KilledCommand{"RepairThatReindexes", false, "transakcje_data", false},
                                         KilledCommand{"RepairThatRebuilds", false, "transakcje", true},
                                         KilledCommand{"Restore", true, nullptr, false}),
                       ::testing::Values(DataFileKind::Plain, DataFileKind::Link),
                       ::testing::Values(NextRun::Devededu, NextRun::Brivna),
                       ::testing::Values(HardLinks::Made, HardLinks::Refused)),
    [](const auto& info) {
    return std::string(std::get<0>(info.param).name) + '_' + ::testing::PrintToString(std::get<1>(info.param)) + '_'
           + ::testing::PrintToString(std::get<2>(info.param)) + '_'
           + ::testing::PrintToString(std::get<3>(info.param));
    });

}  // namespace
}  // namespace brivna
