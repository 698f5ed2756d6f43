// What Devededu's commands say when they cannot work: who holds the data
// file, as its lock file names it; a disk too full for a repair, for one
// file or for all the copies it writes; a data folder the user may only
// read. And a lock just left empty by a run that ended is waited for and
// taken over, not reported as in use. The lock's clock moves on at each
// pause instead of sleeping.
#include "archive/DataFileCommands.h"
#include "archive/DevededuTexts.h"
#include "core/data/Database.h"
#include "core/data/SchemaUpgrade.h"
#include "core/platform/SingleInstance.h"
#include "data/DataGenerator.h"
#include "tests/archive/RepairedFile.h"
#include "tests/support/DamagedFile.h"
#include "tests/support/Failures.h"
#include "tests/support/FakeLockClock.h"
#include "tests/support/ScriptedConversation.h"
#include "tests/support/TestDataFile.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace brivna {
namespace {

const DevededuTexts& texts() { return DevededuTextsFor(2); }

class DataFileCommandsTest : public test::DataFileTest {
protected:
    void SetUp() override
    {
        test::DataFileTest::SetUp();
        const qint64 cash = addAccount(QStringLiteral("Cash"), 1, 100);
        addCategory(2, QStringLiteral("a"), QStringLiteral("Food"));
        Transaction entries(db());
        for (int i = 0; i < 600; ++i)
            addEntry("transakcje", QDate(2020, 1, 1).addDays(i), 2, 10.25 + i, cash, QStringLiteral("a"), 0,
                     QStringLiteral("entry %1 ").arg(i) + QString(120, u'x'));
        ASSERT_TRUE(entries.commit());
        // As Brivna's start leaves it, with the indexes it keeps.
        ASSERT_TRUE(UpgradeSchemaAndLoadFormats());
        CloseDatabase();  // Devededu opens the file itself, under the lock
    }
    QStringList daneFiles() const { return QDir(DataFolder()).entryList(QDir::Files | QDir::Hidden); }

    test::ScriptedConversation conversation;
    DataFileCommands commands{conversation, texts()};
};

// The first line names the holder by the program its lock file names; then
// that program with its process and the lock file. Brivna without a main
// window that answers is its reminder run (or a start not yet done).
TEST_F(DataFileCommandsTest, TheRefusalNamesTheProgramThatHoldsTheDataFile)
{
    const test::FakeLockClock clock;
    QTemporaryDir programs;
    ASSERT_TRUE(programs.isValid());
    const struct {
        const char* program;
        QString says;
    } holders[] = {
        {"brivna", texts().reminderRunning},
        {"devededu", texts().archiveProgramRunning},
        {"plondra", texts().uninstallerRunning},
        {"cat", texts().otherProgramRunning},
    };
    const QByteArray before = test::FileBytes(DataFilePath());
    for (const auto& h : holders) {
        SCOPED_TRACE(h.program);
        conversation.messages.clear();
        const test::LiveLockHolder holder(programs.path(), QString::fromLatin1(h.program), InstanceLockPath());
        EXPECT_FALSE(commands.Compact());
        ASSERT_EQ(conversation.messages.size(), 1);
        const QStringList lines = conversation.messages[0].text.split(u'\n');
        ASSERT_EQ(lines.size(), 3);
        EXPECT_EQ(lines[0], h.says);
        EXPECT_EQ(lines[1], QStringLiteral("%1 (%2)").arg(QLatin1String(h.program)).arg(holder.processId()));
        EXPECT_EQ(lines[2], QDir::toNativeSeparators(InstanceLockPath()));
        EXPECT_FALSE(lines[0].contains(QStringLiteral("Tallowby program to be turned off")));
    }
    EXPECT_EQ(test::FileBytes(DataFilePath()), before);
}

// A lock left empty a moment ago by a run that ended between making it and
// writing its owner: the command waits until it may be taken over, and runs.
TEST_F(DataFileCommandsTest, AFreshEmptyLockIsWaitedForAndTakenOver)
{
    const test::FakeLockClock clock;
    {
        QFile empty(InstanceLockPath());
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(commands.Compact());
    ASSERT_EQ(conversation.messages.size(), 1);
    EXPECT_EQ(conversation.messages[0].text, texts().compactDone);
    // Past Devededu's own wait of 2 s (the real time since the file was written counts too).
    EXPECT_GE(clock.waited, RunningInstance::OwnerlessLockAge - 500ms);
    EXPECT_FALSE(QFile::exists(InstanceLockPath()));  // given up when the command ended
}

// A repair that finds no room for what it writes says that the disk is full
// and where, as archive, restore and compact do, and leaves the data file as
// it was: whether it rebuilds the indexes or the whole file, in a copy.
TEST_F(DataFileCommandsTest, ARepairOnAFullDiskSaysSoAndLeavesTheDataFile)
{
    const struct {
        const char* what;
        const char* tree;
        test::PageDamage damage;
    } cases[] = {
        {"an index page garbled: the indexes are rebuilt", "transakcje_data", test::PageDamage::Garbled},
        {"an entries page zeroed: the file is rebuilt", "transakcje", test::PageDamage::Zeroed},
    };
    const QByteArray sound = test::FileBytes(DataFilePath());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        conversation.messages.clear();
        {
            QFile file(DataFilePath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(sound);
        }
        const std::vector<qint64> pages =
            test::TreePages(DataFilePath(), QLatin1String(c.tree), QStringLiteral("leaf"));
        ASSERT_GT(pages.size(), 2u);
        test::DamagePage(DataFilePath(), pages[pages.size() / 2], c.damage);
        const QByteArray before = test::FileBytes(DataFilePath());
        const QStringList filesBefore = daneFiles();
        // Room for nothing, for parts of a copy, for all but the last pages.
        for (const qint64 room : {qint64(1024), qint64(before.size() / 4), qint64(before.size() / 2),
                                  qint64(before.size() * 3 / 4), qint64(before.size() - 8192)}) {
            SCOPED_TRACE(room);
            conversation.messages.clear();
            {
                const test::FileSizeLimit fullDisk(room);
                EXPECT_FALSE(commands.Repair());
            }
            ASSERT_EQ(conversation.messages.size(), 1);
            const QString message = conversation.messages[0].text;
            EXPECT_TRUE(message.startsWith(texts().repairFailed)) << message.toStdString();
            EXPECT_TRUE(message.contains(texts().diskFull)) << message.toStdString();
            EXPECT_TRUE(message.contains(QDir::toNativeSeparators(DataFolder()))) << message.toStdString();
            EXPECT_EQ(test::FileBytes(DataFilePath()), before);
            EXPECT_EQ(daneFiles(), filesBefore);
        }
    }
}

// A disk with room for fewer copies of the data file than the repair's way
// writes (a copy to work on, a mended header's, the reindexed or rebuilt
// file) fails with the full-disk sentence and the folder, never the
// engine's words, wherever the last copy finds the disk full, and leaves
// the data file and its folder as they were. With room for every copy the
// same repair is done. A generated household of ten thousand entries: the
// engine meets the full disk inside a transaction it then rolls back.
TEST_F(DataFileCommandsTest, ARepairWithRoomForFewerCopiesThanItsWayWritesSaysTheDiskIsFull)
{
    QTemporaryDir generated;
    ASSERT_TRUE(generated.isValid());
    const QString household = generated.filePath(QStringLiteral("household.fns"));
    GeneratorOptions options;
    options.lastDay = QDate(2024, 6, 30);
    options.entries = 10000;
    ASSERT_EQ(GenerateDataFile(household, options), QString());
    const QByteArray sound = test::FileBytes(household);
    const auto size = qint64(sound.size());
    const auto leafOf = [&](const char* tree) {
        const std::vector<qint64> leaves = test::TreePages(household, QLatin1String(tree), QStringLiteral("leaf"));
        return leaves.at(leaves.size() / 3);
    };
    const qint64 indexLeaf = leafOf("transakcje_data"), entriesLeaf = leafOf("transakcje");
    const struct {
        const char* what;
        qint64 page;
        test::PageDamage damage;
        bool headerDamaged;
        int copies;  // what the repair's way writes, each at most the file's size
    } cases[] = {
        {"an index leaf garbled: the indexes are rebuilt", indexLeaf, test::PageDamage::Garbled, false, 2},
        {"an entries leaf zeroed: the file is rebuilt", entriesLeaf, test::PageDamage::Zeroed, false, 2},
        {"and a header byte changed: the header is mended first", entriesLeaf, test::PageDamage::Zeroed, true, 3},
    };
    for (const auto& c : cases) {
        {
            QFile file(household);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(file.write(sound), size);
        }
        test::DamagePage(household, c.page, c.damage);
        if (c.headerDamaged)
            test::OverwriteInFile(household, 20, "\x01");  // bytes reserved at the end of each page
        // Beside the data file, room for every copy but the last and a part
        // of it; then room for every one, with the log and the engine's journals.
        for (const int eighths : {1, 3, 6, 16}) {
            const bool roomForAll = eighths == 16;
            SCOPED_TRACE(std::string(c.what) + ", room for " + std::to_string(eighths) + " eighths of the last copy");
            const test::SmallDisk disk(size + (c.copies - 1) * size + eighths * size / 8);
            if (!disk.isValid())
                GTEST_SKIP() << "a small file system is mounted by root only";
            const test::ProgramFolderWithCopy program(household, disk.path());
            ASSERT_TRUE(program.isValid());
            const QByteArray before = test::FileBytes(DataFilePath());
            const QStringList filesBefore = daneFiles();
            conversation.messages.clear();
            const bool repaired = commands.Repair();
            ASSERT_EQ(conversation.messages.size(), 1);
            const QString message = conversation.messages[0].text;
            if (roomForAll) {
                EXPECT_TRUE(repaired) << message.toStdString();
                continue;
            }
            EXPECT_FALSE(repaired);
            const QStringList lines = message.split(u'\n');
            ASSERT_GE(lines.size(), 3) << message.toStdString();
            EXPECT_EQ(lines[0].toStdString(), texts().repairFailed.toStdString());
            EXPECT_EQ(lines[1].toStdString(), texts().diskFull.toStdString()) << message.toStdString();
            EXPECT_EQ(lines[2].toStdString(), QDir::toNativeSeparators(DataFolder()).toStdString());
            for (const char* engineWords : {"transaction", "commit", "malformed", "error", "I/O"})
                EXPECT_FALSE(message.contains(QLatin1String(engineWords), Qt::CaseInsensitive))
                    << message.toStdString();
            EXPECT_EQ(test::FileBytes(DataFilePath()), before);
            EXPECT_EQ(daneFiles().join(u' ').toStdString(), filesBefore.join(u' ').toStdString());
        }
    }
}

// A data file that Restore would refuse is neither archived nor compacted:
// whether the engine meets the damage while it copies (a file cut short, a
// header zeroed), would copy it without a word (a leaf whose cells do not
// add up, a rowid out of its place, a leaf zeroed, bytes reserved at the end
// of each page), or only its integrity check finds it, reading each index
// against its table and each value (an amount with a bit flipped or stored
// as text, an index entry's date a day off, a category's code changed), or
// the kept totals differ from the entries. The message says why in the
// household's words and sends the user to Repair, in both languages; the
// data file stays as it was, byte for byte, and no archive or temporary
// file is left. The sound file is then archived, compacted and its archive
// restored, with every row.
TEST_F(DataFileCommandsTest, ADataFileThatRestoreWouldRefuseIsNotArchivedOrCompactedAndTheUserIsSentToRepair)
{
    {
        std::unique_ptr<Database> db = Database::open(DataFilePath(), DataFilePassword());
        ASSERT_TRUE(db);
        for (const char* name : {"Baker", "Grocer", "Landlord", "Garage", "Pharmacy"})
            ASSERT_TRUE(db->execute({"INSERT INTO kontrahent (skrocona) VALUES (?)", {QLatin1String(name)}}));
    }
    QTemporaryDir archives;
    ASSERT_TRUE(archives.isValid());
    const QByteArray sound = test::FileBytes(DataFilePath());
    const auto middleLeafOf = [](const char* tree) {
        const std::vector<qint64> leaves = test::TreePages(DataFilePath(), QLatin1String(tree), QStringLiteral("leaf"));
        return leaves.empty() ? qint64(0) : leaves[leaves.size() / 2];
    };
    const auto shiftCellCount = [](qint64 page, int by) {
        test::SetCellCount(DataFilePath(), page, test::CellCount(DataFilePath(), page) + by);
    };
    const auto changeMiddleRowid = [](qint64 page, qint64 rowid) {
        test::SetCellRowid(DataFilePath(), page, test::CellCount(DataFilePath(), page) / 2, rowid);
    };
    // The expense (the fifth column) of the middle entry of a middle leaf.
    const auto middleExpense = [&] {
        const qint64 leaf = middleLeafOf("transakcje");
        const int cell = test::CellCount(DataFilePath(), leaf) / 2;
        EXPECT_EQ(test::CellValues(DataFilePath(), leaf, cell).value(4).typeId(), QMetaType::Double);
        return std::pair{leaf, test::ValueInCell(DataFilePath(), leaf, cell, 4)};
    };
    const auto flipExpenseBit = [&] {
        const auto [leaf, expense] = middleExpense();
        test::FlipBitsInPage(DataFilePath(), leaf, expense.at + 2, 0x10);
    };
    const auto expenseAsText = [&] {
        const auto [leaf, expense] = middleExpense();
        ASSERT_EQ(expense.type, 7);  // a floating-point number of 8 bytes
        test::OverwriteInPage(DataFilePath(), leaf, expense.typeAt, QByteArray(1, char(12 + 2 * 8 + 1)));
    };
    // An entry of the date index a day earlier: a day between the 2nd and the 28th.
    const auto indexDateADayOff = [&] {
        const qint64 leaf = middleLeafOf("transakcje_data");
        for (int cell = 0; cell < test::CellCount(DataFilePath(), leaf); ++cell) {
            const int day = test::CellValues(DataFilePath(), leaf, cell).value(0).toString().right(2).toInt();
            if (day >= 2 && day <= 28 && day % 10 != 0) {
                const test::StoredValue date = test::ValueInCell(DataFilePath(), leaf, cell, 0);
                const char last = test::PageBytes(DataFilePath(), leaf).at(date.at + 9);
                test::OverwriteInPage(DataFilePath(), leaf, date.at + 9, QByteArray(1, char(last - 1)));
                return;
            }
        }
        FAIL() << "no entry of a day to move";
    };
    const auto categoryCodeChanged = [&] {
        const qint64 leaf = middleLeafOf("kategorie");
        for (int cell = 0; cell < test::CellCount(DataFilePath(), leaf); ++cell) {
            if (test::CellValues(DataFilePath(), leaf, cell).value(1) == QStringLiteral("a")) {
                test::OverwriteInPage(DataFilePath(), leaf, test::ValueInCell(DataFilePath(), leaf, cell, 1).at, "b");
                return;
            }
        }
        FAIL() << "no category a";
    };
    const auto categoryTotalOff = [] {
        std::unique_ptr<Database> db = Database::openExisting(DataFilePath());
        ASSERT_TRUE(db);
        ASSERT_TRUE(
            db->execute("UPDATE sumymiesiecznekategorii SET wydatki = wydatki + 1 "
                        "WHERE miesiac = (SELECT max(miesiac) FROM sumymiesiecznekategorii)"));
    };
    const struct {
        const char* what;
        std::function<void()> damage;
        const QString DevededuTexts::*reason;  // the first line of why, in the user's words
        const QString DevededuTexts::*kind;    // the kind of data, where the damage lies in one
    } cases[] = {
        {"cut short by a page", [&] { test::CutFile(DataFilePath(), sound.size() - 4096); },
         &DevededuTexts::fileDamaged, nullptr},
        {"its header zeroed", [&] { test::OverwriteInFile(DataFilePath(), 0, QByteArray(100, '\0')); },
         &DevededuTexts::fileDamaged, nullptr},
        {"an entries leaf's cell count one too low", [&] { shiftCellCount(middleLeafOf("transakcje"), -1); },
         &DevededuTexts::fileDamaged, &DevededuTexts::entriesTable},
        {"an entries leaf's cell count one too high", [&] { shiftCellCount(middleLeafOf("transakcje"), 1); },
         &DevededuTexts::fileDamaged, &DevededuTexts::entriesTable},
        {"the counterparties' leaf's cell count one too low", [&] { shiftCellCount(middleLeafOf("kontrahent"), -1); },
         &DevededuTexts::fileDamaged, &DevededuTexts::counterpartiesTable},
        {"an entry's rowid changed to one past every other",
         [&] { changeMiddleRowid(middleLeafOf("transakcje"), 12000); }, &DevededuTexts::fileDamaged,
         &DevededuTexts::entriesTable},
        {"an entries leaf zeroed", [&] { test::ZeroPage(DataFilePath(), middleLeafOf("transakcje")); },
         &DevededuTexts::fileDamaged, &DevededuTexts::entriesTable},
        {"a byte reserved at the end of each page", [&] { test::OverwriteInFile(DataFilePath(), 20, "\x01"); },
         &DevededuTexts::fileDamaged, nullptr},
        {"a bit flipped in an entry's amount", flipExpenseBit, &DevededuTexts::fileDamaged,
         &DevededuTexts::entriesTable},
        {"an entry's amount stored as 8 bytes of text", expenseAsText, &DevededuTexts::fileDamaged,
         &DevededuTexts::entriesTable},
        {"a date of the date index a day off", indexDateADayOff, &DevededuTexts::fileDamaged,
         &DevededuTexts::entriesTable},
        {"a byte of a category's code changed", categoryCodeChanged, &DevededuTexts::fileDamaged,
         &DevededuTexts::categoriesTable},
        {"a kept category total off", categoryTotalOff, &DevededuTexts::totalsDiffer, nullptr},
    };
    const auto putBack = [&] {
        QFile file(DataFilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(sound), sound.size());
    };
    for (const auto& c : cases) {
        for (const int language : {1, 2}) {
            SCOPED_TRACE(std::string(c.what) + (language == 1 ? ", Polish" : ", English"));
            const DevededuTexts& said = DevededuTextsFor(language);
            DataFileCommands inLanguage(conversation, said);
            ASSERT_NO_FATAL_FAILURE(putBack());
            ASSERT_NO_FATAL_FAILURE(c.damage());
            const QByteArray before = test::FileBytes(DataFilePath());
            ASSERT_NE(before, sound);
            const QStringList filesBefore = daneFiles();
            conversation.messages.clear();
            conversation.chosenFile = archives.filePath(QStringLiteral("copy.fns"));
            EXPECT_FALSE(inLanguage.Archive());
            EXPECT_FALSE(inLanguage.Compact());
            ASSERT_EQ(conversation.messages.size(), 2);
            for (const auto& [message, failed] : {std::pair{conversation.messages[0].text, said.archiveFailed},
                                                  std::pair{conversation.messages[1].text, said.compactFailed}}) {
                const QStringList lines = message.split(u'\n');
                ASSERT_GE(lines.size(), 3) << message.toStdString();
                EXPECT_EQ(lines.front().toStdString(), failed.toStdString());
                EXPECT_EQ(lines[1].toStdString(), (said.*c.reason).toStdString());
                if (c.kind) {
                    EXPECT_TRUE(lines.mid(2).contains(QStringLiteral("  ") + said.*c.kind)) << message.toStdString();
                }
                EXPECT_EQ(lines.back().toStdString(), said.repairFirst.toStdString());
                // The engine's findings stay out of a message box.
                for (const char* engineWords : {"***", "Page ", "btree", "malformed", "missing from index"})
                    EXPECT_FALSE(message.contains(QLatin1String(engineWords))) << message.toStdString();
            }
            EXPECT_TRUE(said.repairFirst.contains(QString(said.repairButton).remove(u'&')));
            EXPECT_EQ(test::FileBytes(DataFilePath()), before);
            EXPECT_EQ(daneFiles(), filesBefore);
            EXPECT_EQ(QDir(archives.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        }
    }

    ASSERT_NO_FATAL_FAILURE(putBack());
    const auto rowsNow = [](const QString& file) {
        std::unique_ptr<Database> db = Database::openExisting(file);
        EXPECT_TRUE(db);
        return db ? test::HouseholdRows(*db) : std::map<QString, test::RowsByRowid>();
    };
    const std::map<QString, test::RowsByRowid> original = rowsNow(DataFilePath());
    ASSERT_FALSE(original.at(QStringLiteral("transakcje")).empty());
    conversation.messages.clear();
    const test::KeptSetting lastArchiveFolder(ArchiveFolderSetting);
    const QString archive = archives.filePath(QStringLiteral("copy.fns"));
    EXPECT_TRUE(commands.Archive());
    EXPECT_TRUE(commands.Compact());
    // The archive restored over the compacted file: the household as it was.
    conversation.chosenFile = archive;
    EXPECT_TRUE(commands.Restore());
    ASSERT_EQ(conversation.messages.size(), 3);
    EXPECT_EQ(conversation.messages[0].text, texts().archiveDone);
    EXPECT_EQ(conversation.messages[1].text, texts().compactDone);
    EXPECT_TRUE(conversation.messages[2].text.startsWith(texts().restoreDone))
        << conversation.messages[2].text.toStdString();
    EXPECT_EQ(rowsNow(archive), original);
    EXPECT_EQ(rowsNow(DataFilePath()), original);
}

// A file that begins with the engine's magic text and holds no page of a
// data base cannot be repaired: the message says so in plain words, with no
// engine's error number, points to an archive and writes no log.
TEST_F(DataFileCommandsTest, ARepairOfAFileWithTheMagicTextAndNoPageSaysItHoldsNoDataBase)
{
    {
        QFile file(DataFilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray("SQLite format 3") + QByteArray(1, '\0') + QByteArray(8192, 'x'));
    }
    const QByteArray before = test::FileBytes(DataFilePath());
    const QStringList filesBefore = QDir(DataFolder()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_FALSE(commands.Repair());
    ASSERT_EQ(conversation.messages.size(), 1);
    EXPECT_EQ(conversation.messages[0].text.split(u'\n'),
              QStringList({texts().repairFailed, texts().noDataBase, texts().repairLeftFile, texts().restoreArchive,
                           texts().newDataFile, QDir::toNativeSeparators(DataFilePath())}));
    EXPECT_EQ(test::FileBytes(DataFilePath()), before);
    EXPECT_EQ(QDir(DataFolder()).entryList(QDir::Files | QDir::Hidden), filesBefore);
}

// In a data folder the user may only read, no copy can be made to repair
// the file in: a sound file is said to be sound, a damaged one is left as
// it was with the folder's reason. Root writes every folder whatever its
// permissions: the repair then runs as a user, who owns the program folder.
TEST_F(DataFileCommandsTest, InAFolderThatMayOnlyBeReadASoundFileIsSaidSoundAndADamagedOneIsLeftWithTheReason)
{
    constexpr uid_t nobody = 65534;
    const bool root = geteuid() == 0;
    const QByteArray program = QFile::encodeName(folder()), dane = QFile::encodeName(DataFolder()),
                     dataFile = QFile::encodeName(DataFilePath());
    const auto ownedBy = [&](uid_t user) {
        if (root) {
            for (const QByteArray& path : {program, dane, dataFile})
                ASSERT_EQ(chown(path.constData(), user, user), 0);
        }
    };
    const qint64 entriesLeaf = test::TreePages(DataFilePath(), QStringLiteral("transakcje"), QStringLiteral("leaf"))[1];
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "sound");
        if (damaged)
            test::GarblePage(DataFilePath(), entriesLeaf);
        const QByteArray before = test::FileBytes(DataFilePath());
        const QStringList filesBefore = daneFiles();
        conversation.messages.clear();
        ownedBy(nobody);
        ASSERT_EQ(chmod(dane.constData(), 0555), 0);
        bool repaired = false;
        {
            const test::AsUnprivilegedUser nobodyRuns(nobody);
            repaired = commands.Repair();
        }
        ASSERT_EQ(chmod(dane.constData(), 0755), 0);
        ownedBy(0);
        ASSERT_EQ(conversation.messages.size(), 1);
        const QString& said = conversation.messages[0].text;
        if (damaged) {
            EXPECT_FALSE(repaired);
            EXPECT_TRUE(said.startsWith(texts().repairFailed + u'\n' + texts().repairLeftFile)) << said.toStdString();
            EXPECT_TRUE(said.contains(QDir::toNativeSeparators(DataFolder()))) << said.toStdString();
        } else {
            EXPECT_TRUE(repaired);
            EXPECT_EQ(said, texts().repairDone);
        }
        EXPECT_EQ(test::FileBytes(DataFilePath()), before);
        EXPECT_EQ(daneFiles(), filesBefore);
    }
}

}  // namespace
}  // namespace brivna
