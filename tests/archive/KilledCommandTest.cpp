// A repair or a restore killed after any one of its file steps: the data
// folder holds the old data file with its journal, byte for byte, or the new
// file, and no file under a name of its own that is not whole; the next run
// removes what the killed one left and does its work. Each command runs in a
// child process that ends at its Nth step as a kill ends it, for N = 1, 2, …
// until the command runs to its end first.
#include "archive/DataFileCommands.h"
#include "archive/DevededuTexts.h"
#include "archive/FileSteps.h"
#include "core/data/Database.h"
#include "core/data/SchemaUpgrade.h"
#include "tests/support/DamagedFile.h"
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
#include <sys/stat.h>
#include <sys/wait.h>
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

class KilledCommandTest : public test::DataFileTest, public ::testing::WithParamInterface<KilledCommand> {
protected:
    void SetUp() override
    {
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
        original_ = rowsOf(DataFilePath());
        ASSERT_FALSE(original_.empty());
        // The old data file: a write crashed half-way, its journal beside it.
        const qint64 page =
            GetParam().tree
                ? test::TreePages(DataFilePath(), QLatin1String(GetParam().tree), QStringLiteral("leaf")).front()
                : 0;
        ASSERT_NO_FATAL_FAILURE(
            test::CrashWrite(DataFilePath(), QStringLiteral("UPDATE jezyki SET angielski = upper(angielski);")));
        if (page > 0 && GetParam().zeroed) {
            ASSERT_NO_FATAL_FAILURE(test::ZeroPage(DataFilePath(), page));
        } else if (page > 0) {
            const char count = test::PageBytes(DataFilePath(), page)[7];
            ASSERT_NO_FATAL_FAILURE(test::OverwriteInPage(DataFilePath(), page, 7, QByteArray(1, char(count ^ 0x04))));
        }
        old_ = test::FileBytes(DataFilePath());
        oldJournal_ = test::FileBytes(journal());
    }

    static QString journal() { return DataFilePath() + QStringLiteral("-journal"); }

    bool runCommand() const
    {
        test::ScriptedConversation conversation;
        conversation.chosenFile = archive_;
        DataFileCommands commands(conversation, DevededuTextsFor(2));
        return GetParam().restore ? commands.Restore() : commands.Repair();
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
            SetFileStepHook([&](const char* step) {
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

    // The data folder as it was before each run: the old file and its journal.
    void putBackOldFile() const
    {
        QDir folder(DataFolder());
        for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
            ASSERT_TRUE(folder.remove(name)) << name.toStdString();
        for (const auto& [path, bytes] : {std::pair{DataFilePath(), old_}, std::pair{journal(), oldJournal_}}) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(bytes), bytes.size());
        }
    }

    // The new data file as the command makes it: the archive restored, or
    // every row of the household before the crashed write.
    void expectNewFile(const QByteArray& bytes) const
    {
        if (GetParam().restore) {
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
        EXPECT_TRUE(rowsOf(copy) == original_) << "rows differ";
    }

    // Every file under a name of its own is whole: the old data file with its
    // journal, or the new file; copies kept of the old one, the list of rows.
    // `finished`: the command has done its work and left nothing behind.
    void expectWholeFiles(bool finished) const
    {
        const QDir folder(DataFolder());
        const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
        const QByteArray data = test::FileBytes(DataFilePath());
        if (data == old_ && !finished) {
            EXPECT_EQ(test::FileBytes(journal()), oldJournal_);
        } else {
            ASSERT_NO_FATAL_FAILURE(expectNewFile(data));
            // The old journal stays beside the new file only for a moment
            // that a second name of the new file marks for the next run.
            EXPECT_TRUE(!QFileInfo::exists(journal()) || std::any_of(names.begin(), names.end(), [&](const QString& n) {
                return isTemporary(n) && sameInode(folder.filePath(n), DataFilePath());
            })) << "a journal beside the new file";
            if (finished) {
                EXPECT_FALSE(QFileInfo::exists(journal()));
            }
        }
        const QString kept =
            GetParam().restore ? QStringLiteral("fendro-before-restore-") : QStringLiteral("fendro-damaged-");
        for (const QString& name : names) {
            const QString path = folder.filePath(name);
            if (name == QLatin1String("fendro.fns") || name == QLatin1String("fendro.fns-journal")
                || name.startsWith(QLatin1String("fendro.lock")))
                continue;
            if (isTemporary(name))
                EXPECT_FALSE(finished) << name.toStdString() << " left";
            else if (name.startsWith(kept) && name.endsWith(QLatin1String(".fns")))
                // A restore run again after a restore killed once its file
                // stood in place keeps that file.
                EXPECT_TRUE(test::FileBytes(path) == old_
                            || (GetParam().restore && test::FileBytes(path) == test::FileBytes(archive_)))
                    << name.toStdString();
            else if (name.startsWith(kept) && name.endsWith(QLatin1String(".fns-journal")))
                EXPECT_EQ(test::FileBytes(path), oldJournal_) << name.toStdString();
            else if (name.startsWith(QLatin1String("fendro-repair-")) && name.endsWith(QLatin1String(".txt")))
                EXPECT_TRUE(test::FileBytes(path).endsWith('\n')) << name.toStdString();
            else
                ADD_FAILURE() << "unexpected " << name.toStdString();
        }
    }

    QString archive_;
    QByteArray old_, oldJournal_;
    std::map<QString, Rows> original_;

private:
    QTemporaryDir elsewhere_;
};

TEST_P(KilledCommandTest, AfterEachStepTheFolderHoldsTheOldFileWithItsJournalOrTheNewOneAndTheNextRunFinishes)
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
            ASSERT_NO_FATAL_FAILURE(expectWholeFiles(false));
        }
        ASSERT_TRUE(runCommand());
        SCOPED_TRACE("after the next run");
        ASSERT_NO_FATAL_FAILURE(expectWholeFiles(true));
    }
    // The command ran to its end in the child: the same state.
    ASSERT_NO_FATAL_FAILURE(expectWholeFiles(true));
    EXPECT_GT(stop, 5);
}

INSTANTIATE_TEST_SUITE_P(Stopped, KilledCommandTest,
                         ::testing::Values(KilledCommand{"RepairThatReindexes", false, "transakcje_data", false},
                                           KilledCommand{"RepairThatRebuilds", false, "transakcje", true},
                                           KilledCommand{"Restore", true, nullptr, false}),
                         [](const ::testing::TestParamInfo<KilledCommand>& info) {
    return std::string(info.param.name);
});

}  // namespace
}  // namespace brivna
