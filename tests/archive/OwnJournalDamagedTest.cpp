// The file's own journal, lying hot beside the data file after a change was
// killed before its commit with pages of it spilled into the file, and then
// damaged as a disk damages any file: a sector inside a record lost or
// garbled, a block lost, the first sector (its header) lost. Each record
// proves itself by its checksum, so such a journal is the file's own
// damaged, never another's: Brivna's start and Archive and Compact point to
// the repair, which puts back every record that proves itself and names
// every row it cannot prove, with counts that hold; Archive and the start
// then take its file, and a second repair changes nothing.
#include "app/Startup.h"
#include "archive/DataFileCommands.h"
#include "archive/DevededuTexts.h"
#include "archive/JournalRollBack.h"
#include "core/data/Database.h"
#include "core/platform/DataFileJournal.h"
#include "tests/archive/RepairedFile.h"
#include "tests/support/DamagedFile.h"
#include "tests/support/RepairLog.h"
#include "tests/support/RowComparison.h"
#include "tests/support/ScriptedConversation.h"
#include "tests/support/TestDataFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace brivna {
namespace {

constexpr qint64 Sector = 512;
constexpr qint64 RecordSize = 4096 + 8;

// A change killed before its commit by a process whose cache holds
// `cachePages` pages, so that pages of it spill into the file, each spill
// beginning a section of the journal. With a cache of three the first
// section holds one record; with one of twenty, several.
struct Write {
    const char* statements;
    int cachePages;
};

const Write WriteA{
    "DELETE FROM transakcje WHERE id BETWEEN 1979 AND 2996; "
    "UPDATE kontrahent SET telefon='555' WHERE id % 3 = 0; "
    // Read on, the cache spills the last changed pages: every page of the
    // change is in the file, as when a commit is killed before it deletes
    // the journal.
    "SELECT count(*) FROM transakcje WHERE opis <> '';",
    3};
const Write WriteB{
    "DELETE FROM transakcje WHERE id BETWEEN 100 AND 1600; "
    "UPDATE kontrahent SET telefon='555' WHERE id % 3 = 1;",
    3};
const Write WriteBWithALargerCache{WriteB.statements, 20};

QString journalOf(const QString& file) { return file + QStringLiteral("-journal"); }

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// `size` bytes of the journal from `at` on zeroed, or garbled.
std::function<void(QByteArray&)> zeroed(qint64 at, qint64 size)
{
    return [=](QByteArray& journal) { journal.replace(at, size, QByteArray(size, '\0')); };
}

std::function<void(QByteArray&)> garbled(qint64 at, qint64 size)
{
    return [=](QByteArray& journal) {
        QRandomGenerator random{quint32(at)};
        for (qint64 i = at; i < at + size; ++i)
            journal[i] = char(random.bounded(256));
    };
}

// The damages one after another.
std::function<void(QByteArray&)> both(std::function<void(QByteArray&)> first, std::function<void(QByteArray&)> then)
{
    return [=](QByteArray& journal) {
        first(journal);
        then(journal);
    };
}

// Where record `i` (from 0) of the journal begins, where its first section holds it.
qint64 recordAt(int i) { return Sector + i * RecordSize; }

// Bit `bit` of the lowest byte of record `i`'s page number flipped.
std::function<void(QByteArray&)> pageNumberFlipped(int i, int bit)
{
    return [=](QByteArray& journal) { journal[recordAt(i) + 3] = char(journal.at(recordAt(i) + 3) ^ (1 << bit)); };
}

// One bit of the lowest byte of a record's page number flipped so that it
// names the page another record holds: the first such record and bit, over
// every section.
void pageNumberFlippedOntoAnotherRecordsPage(QByteArray& journal)
{
    const auto numberAt = [&](qint64 at) { return qFromBigEndian<quint32>(journal.constData() + at); };
    std::vector<qint64> records;
    for (qint64 header = 0; header + Sector <= journal.size();) {
        const quint32 count = numberAt(header + 8);
        if (count == 0)
            break;
        for (quint32 i = 0; i < count && header + Sector + (i + 1) * RecordSize <= journal.size(); ++i)
            records.push_back(header + Sector + i * RecordSize);
        header = (header + Sector + count * RecordSize + Sector - 1) / Sector * Sector;
    }
    std::set<quint32> pages;
    for (const qint64 at : records)
        pages.insert(numberAt(at));
    for (const qint64 at : records) {
        for (int bit = 0; bit < 8; ++bit) {
            if (pages.contains(numberAt(at) ^ (1u << bit))) {
                journal[at + 3] = char(journal.at(at + 3) ^ (1 << bit));
                return;
            }
        }
    }
    ADD_FAILURE() << "no record names a page one bit from another's";
}

struct OwnJournalDamage {
    const char* name;
    const Write* write;
    std::function<void(QByteArray& journal)> damage;
    // Every record proves itself (a section of more than one record agrees
    // on its nonce without its header): the rows before the change come
    // back whole.
    bool everyRecordProven;
};

void PrintTo(const OwnJournalDamage& damage, std::ostream* out) { *out << damage.name; }

class OwnJournalDamagedTest : public ::testing::TestWithParam<OwnJournalDamage> {
protected:
    static void SetUpTestSuite()
    {
        household_ = new test::OriginalHousehold(test::TwoThousandEntries());
        ASSERT_EQ(household_->error(), QString());
        std::unique_ptr<Database> db = Database::openExisting(household_->path());
        ASSERT_TRUE(db);
        rowsBefore_ = new std::map<QString, test::RowsByRowid>(test::HouseholdRows(*db));
        for (const Write* write : {&WriteA, &WriteB, &WriteBWithALargerCache}) {
            QTemporaryDir dir;
            const QString copy = dir.filePath(QStringLiteral("crashed.fns"));
            ASSERT_TRUE(QFile::copy(household_->path(), copy));
            ASSERT_NO_FATAL_FAILURE(test::CrashWrite(copy, QLatin1String(write->statements), write->cachePages));
            crashed_[write] = {test::FileBytes(copy), test::FileBytes(journalOf(copy))};
        }
    }
    static void TearDownTestSuite()
    {
        crashed_.clear();
        delete rowsBefore_;
        delete household_;
        rowsBefore_ = nullptr;
        household_ = nullptr;
    }

    void SetUp() override
    {
        program_.emplace(household_->path());
        ASSERT_TRUE(program_->isValid());
        const auto& [file, journal] = crashed_.at(GetParam().write);
        QByteArray damaged = journal;
        GetParam().damage(damaged);
        ASSERT_EQ(damaged.size(), journal.size());
        writeFile(DataFilePath(), file);
        writeFile(journalOf(DataFilePath()), damaged);
        file_ = file;
        journal_ = damaged;
    }

    static QStringList filesIn(const QString& pattern)
    {
        return QDir(DataFolder()).entryList({pattern}, QDir::Files | QDir::Hidden);
    }

    // Neither file touched, nothing set aside.
    void expectLeftAsItWas() const
    {
        EXPECT_EQ(test::FileBytes(DataFilePath()), file_);
        EXPECT_EQ(test::FileBytes(journalOf(DataFilePath())), journal_);
        EXPECT_EQ(filesIn(QStringLiteral("fendro-foreign-*")), QStringList());
    }

    static inline test::OriginalHousehold* household_ = nullptr;
    static inline std::map<QString, test::RowsByRowid>* rowsBefore_ = nullptr;
    static inline std::map<const Write*, std::pair<QByteArray, QByteArray>> crashed_;
    std::optional<test::ProgramFolderWithCopy> program_;
    QByteArray file_;
    QByteArray journal_;
};

TEST_P(OwnJournalDamagedTest, ItIsTheFilesOwnDamagedAndTheStartPointsToTheRepair)
{
    EXPECT_EQ(JudgeJournalByItsRollBack(DataFilePath(), DataFilePassword()), JournalStanding::Damaged);
    // The reminder mode shows no window; the pointer's words are StartupTest's.
    EXPECT_NE(Main({QStringLiteral("a")}).exitCode, 0);
    CloseDatabase();
    expectLeftAsItWas();
}

TEST_P(OwnJournalDamagedTest, ArchiveAndCompactRefuseAndPointToRepair)
{
    test::ExpectArchiveAndCompactRefuseForTheDamagedJournal();
    expectLeftAsItWas();
}

// Row by row against the rows before the change: every row is as it was or
// named in the log, and each table's count of rows not saved holds (exact
// only where it is the true one, else a range that holds it, or not known).
TEST_P(OwnJournalDamagedTest, TheRepairPutsBackEveryProvenRecordAndNamesEveryRowItCannotProve)
{
    const DevededuTexts& texts = DevededuTextsFor(2);
    const QString message = test::RepairDataFile();
    const QStringList summary = message.split(u'\n');
    EXPECT_FALSE(QFileInfo::exists(journalOf(DataFilePath())));
    EXPECT_EQ(filesIn(QStringLiteral("fendro-foreign-*")), QStringList());
    const QStringList kept = filesIn(QStringLiteral("fendro-damaged-*.fns"));
    ASSERT_EQ(kept.size(), 1) << message.toStdString();
    const QString keptAs = QDir(DataFolder()).filePath(kept[0]);
    EXPECT_EQ(test::FileBytes(keptAs), file_);
    EXPECT_EQ(test::FileBytes(journalOf(keptAs)), journal_);
    {
        std::unique_ptr<Database> repaired = Database::openExisting(DataFilePath());
        ASSERT_TRUE(repaired);
        const test::RowComparison comparison = test::CompareRows(*repaired, *rowsBefore_);
        if (GetParam().everyRecordProven) {
            EXPECT_EQ(test::RowsNotEqual(comparison), 0) << message.toStdString();
        }
        const std::map<QString, std::set<qint64>> named = test::RowsNamedInLog(summary, *rowsBefore_);
        const std::map<QString, test::CountLine> counts = test::CountLines(summary);
        for (const auto& [table, compared] : comparison) {
            for (const std::set<qint64>* rows : {&compared.missing, &compared.differing, &compared.added}) {
                for (const qint64 rowid : *rows) {
                    EXPECT_TRUE(named.contains(table) && named.at(table).contains(rowid)) << test::DescribeRow(
                        table, rowid, compared, rowsBefore_->at(table)) << ", not named\n" << message.toStdString();
                }
            }
            const auto missing = qint64(compared.missing.size());
            if (missing == 0)
                continue;
            EXPECT_FALSE(summary.contains(texts.nothingLost)) << message.toStdString();
            const auto count = counts.find(TableInUserWords(texts, table));
            ASSERT_NE(count, counts.end()) << table.toStdString() << ": " << missing << " lost, no count\n"
                                           << message.toStdString();
            const test::CountLine& line = count->second;
            EXPECT_TRUE(line.lost ? *line.lost == missing
                                  : line.lostAtLeast <= missing && (!line.lostAtMost || *line.lostAtMost >= missing))
                << line.line << ", " << missing << " lost";
        }
    }

    // Archive and the start take the file; a second repair changes nothing.
    EXPECT_EQ(test::ArchiveRefusal(), QString());
    test::ExpectTakenByBothPrograms();
    const QByteArray repaired = test::FileBytes(DataFilePath());
    EXPECT_EQ(test::RepairDataFile(), texts.repairDone);
    EXPECT_EQ(test::FileBytes(DataFilePath()), repaired);
}

// Write A's journal holds about 60 records in sections of one to four,
// write B's about 140. Zeroing or garbling a sector inside a record leaves
// a record that fails its checksum; a 4 KiB block lost takes the end of one
// record, the header of the next section and the page number of its record.
// Losing the first sector loses the first section's header, its nonce and
// count: its records still prove themselves where there are two or more. A
// bit of a record's page number flipped leaves a record that proves itself
// and names another page of the file: one no tree holds (the change stays
// on its own page, and a table disagrees with its index), a page of a tree
// (found damaged there), one whose image stops the engine's check, or the
// page of another record (a page named twice: which number is damaged is
// not known, nor the page that image was taken from).
INSTANTIATE_TEST_SUITE_P(
    SpilledChange, OwnJournalDamagedTest,
    ::testing::Values(
        OwnJournalDamage{"SectorInARecordZeroed", &WriteA, zeroed(recordAt(20) + 1024, Sector), false},
        OwnJournalDamage{"SectorInARecordGarbled", &WriteA, garbled(recordAt(20) + 1024, Sector), false},
        OwnJournalDamage{"BlockLost", &WriteA, zeroed(208896, 4096), false},
        OwnJournalDamage{"FirstSectorLost", &WriteB, zeroed(0, Sector), false},
        OwnJournalDamage{"FirstSectorGarbled", &WriteB, garbled(0, Sector), false},
        OwnJournalDamage{"FirstSectorOfALargerSectionLost", &WriteBWithALargerCache, zeroed(0, Sector), true},
        OwnJournalDamage{"FirstSectorOfALargerSectionGarbled", &WriteBWithALargerCache, garbled(0, Sector), true},
        OwnJournalDamage{"FirstSectorAndASectorInARecordLost", &WriteBWithALargerCache,
                         both(zeroed(0, Sector), zeroed(recordAt(5) + 2048, Sector)), false},
        OwnJournalDamage{"FirstSectorAndABlockLost", &WriteB, both(zeroed(0, Sector), zeroed(208896, 4096)), false},
        OwnJournalDamage{"APageNumberFlippedOntoAPageNoTreeHolds", &WriteBWithALargerCache, pageNumberFlipped(2, 1),
                         false},
        OwnJournalDamage{"APageNumberFlippedOntoAPageOfATree", &WriteBWithALargerCache, pageNumberFlipped(5, 0), false},
        OwnJournalDamage{"APageNumberFlippedSoThatTheCheckStops", &WriteBWithALargerCache, pageNumberFlipped(6, 1),
                         false},
        OwnJournalDamage{"APageNumberFlippedOntoAnotherRecordsPage", &WriteA, pageNumberFlippedOntoAnotherRecordsPage,
                         false}),
    [](const ::testing::TestParamInfo<OwnJournalDamage>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brivna
