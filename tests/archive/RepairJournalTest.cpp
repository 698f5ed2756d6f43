// A journal of an unfinished write beside the data file, read for what it
// is before the engine opens the file. Another household's journal, put
// beside a sound data file, is never rolled into it: Devededu sets it aside
// byte for byte and says so, and every row of the data file stays as it
// was. The file's own journal, damaged so that the engine would ignore it,
// still proves the pages it holds: the repair puts them back, and names
// what it could not prove.
#include "app/Startup.h"
#include "archive/DataFileCommands.h"
#include "archive/DevededuTexts.h"
#include "archive/JournalRollBack.h"
#include "core/data/Database.h"
#include "core/platform/DataFileJournal.h"
#include "data/DataGenerator.h"
#include "tests/archive/RepairedFile.h"
#include "tests/support/DamagedFile.h"
#include "tests/support/RepairLog.h"
#include "tests/support/RowComparison.h"
#include "tests/support/ScriptedConversation.h"
#include "tests/support/TestDataFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>

namespace brivna {
namespace {

const QString Entries = QStringLiteral("transakcje");

// Longer descriptions of later entries: the entries' tree grows, and page 1
// (which holds the file's size) goes into the journal.
const char* const GrowingWrite = "UPDATE transakcje SET opis = opis || printf('%.100c', 'z') WHERE id > 500;";
// The program's texts changed, each in its place: the file keeps its size.
const char* const WriteInPlace = "UPDATE jezyki SET angielski = upper(angielski);";
// Amounts doubled, with the kept totals the triggers follow them with.
const char* const AmountsWrite = "UPDATE transakcje SET przychod = przychod * 2, wydatek = wydatek * 2 WHERE id > 200;";
// Amounts of the last entries doubled in place, no page added or freed:
// page 1 stays out of the journal.
const char* const LastAmountsInPlace =
    "UPDATE transakcje SET przychod = przychod * 2, wydatek = wydatek * 2 WHERE id > 1700;";
// One of those entries deleted: its table leaf is in the journal, the leaves
// of some of its indexes are not.
const char* const OneOfThemDeleted = "DELETE FROM transakcje WHERE id = 1800;";

QString journalOf(const QString& file) { return file + QStringLiteral("-journal"); }

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QStringList filesIn(const QString& pattern)
{
    return QDir(DataFolder()).entryList({pattern}, QDir::Files | QDir::Hidden);
}

// The journal is no longer beside the data file and is kept byte for byte,
// as `journal` holds it, under the name the message gives, which is said once.
void expectJournalSetAsideAndSaid(const test::ScriptedConversation& conversation, const QByteArray& journal)
{
    EXPECT_FALSE(QFileInfo::exists(journalOf(DataFilePath())));
    const QStringList setAside = filesIn(QStringLiteral("fendro-foreign-*.fns-journal"));
    ASSERT_EQ(setAside.size(), 1);
    const QString path = QDir(DataFolder()).filePath(setAside[0]);
    EXPECT_EQ(test::FileBytes(path), journal);
    const QString said = DevededuTextsFor(2).journalForeignSetAside + u'\n' + QDir::toNativeSeparators(path);
    EXPECT_EQ(std::count_if(conversation.messages.begin(), conversation.messages.end(),
                            [&](const auto& message) { return message.text == said; }),
              1);
}

class RepairJournalTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        own_ = new test::OriginalHousehold(test::TwoThousandEntries());
        GeneratorOptions larger = test::TwoThousandEntries();
        larger.entries = 3000;
        larger.seed = 7;
        GeneratorOptions smaller = test::TwoThousandEntries();
        smaller.entries = 1000;
        smaller.seed = 11;
        larger_ = new test::OriginalHousehold(larger);
        smaller_ = new test::OriginalHousehold(smaller);
        for (const test::OriginalHousehold* household : {own_, larger_, smaller_})
            ASSERT_EQ(household->error(), QString());
        std::unique_ptr<Database> db = Database::openExisting(own_->path());
        ASSERT_TRUE(db);
        originalRows_ = new std::map<QString, test::RowsByRowid>(test::HouseholdRows(*db));
    }
    static void TearDownTestSuite()
    {
        delete originalRows_;
        delete smaller_;
        delete larger_;
        delete own_;
    }

    void SetUp() override
    {
        program_.emplace(own_->path());
        ASSERT_TRUE(program_->isValid());
    }

    // The journal a write that crashed in a copy of `household` left.
    static QByteArray crashedJournalOf(const test::OriginalHousehold& household, const char* write)
    {
        QTemporaryDir dir;
        const QString copy = dir.filePath(QStringLiteral("other.fns"));
        EXPECT_TRUE(QFile::copy(household.path(), copy));
        test::CrashWrite(copy, QLatin1String(write));
        return test::FileBytes(journalOf(copy));
    }

    // The data file's rows against the original's, table by table: how many
    // are missing, differ or were added.
    static qint64 rowsNotAsTheyWere(const QString& file)
    {
        std::unique_ptr<Database> db = Database::openExisting(file);
        EXPECT_TRUE(db);
        if (!db)
            return -1;
        const test::RowComparison comparison = test::CompareRows(*db, *originalRows_);
        for (const auto& [table, compared] : comparison) {
            for (const std::set<qint64>* rows : {&compared.missing, &compared.differing, &compared.added}) {
                for (const qint64 rowid : *rows)
                    ADD_FAILURE() << test::DescribeRow(table, rowid, compared, originalRows_->at(table));
            }
        }
        return test::RowsNotEqual(comparison);
    }

    static inline test::OriginalHousehold* own_ = nullptr;
    static inline test::OriginalHousehold* larger_ = nullptr;
    static inline test::OriginalHousehold* smaller_ = nullptr;
    static inline std::map<QString, test::RowsByRowid>* originalRows_ = nullptr;
    std::optional<test::ProgramFolderWithCopy> program_;
};

// Another household's journal of a crashed write, larger or smaller than
// the data file, with page 1 in it or not.
struct ForeignJournal {
    const char* name;
    bool larger;
    const char* write;
};

void PrintTo(const ForeignJournal& journal, std::ostream* out) { *out << journal.name; }

class ForeignJournalTest : public RepairJournalTest, public ::testing::WithParamInterface<ForeignJournal> {
protected:
    void SetUp() override
    {
        RepairJournalTest::SetUp();
        foreign_ = crashedJournalOf(GetParam().larger ? *larger_ : *smaller_, GetParam().write);
        ASSERT_FALSE(foreign_.isEmpty());
        writeFile(journalOf(DataFilePath()), foreign_);
        file_ = test::FileBytes(DataFilePath());
    }

    void expectSetAsideAndSaid(const test::ScriptedConversation& conversation)
    {
        expectJournalSetAsideAndSaid(conversation, foreign_);
    }

    QByteArray foreign_;
    QByteArray file_;
};

TEST_P(ForeignJournalTest, TheJournalIsJudgedForeignBeforeTheEngineOpensTheFile)
{
    EXPECT_EQ(JudgeJournal(DataFilePath()), JournalStanding::Foreign);
    EXPECT_EQ(JudgeJournalByItsRollBack(DataFilePath(), DataFilePassword()), JournalStanding::Foreign);
}

TEST_P(ForeignJournalTest, TheRepairSetsItAsideAndLeavesEveryRowAsItWas)
{
    test::ScriptedConversation conversation;
    DataFileCommands commands(conversation, DevededuTextsFor(2));
    ASSERT_TRUE(commands.Repair());
    expectSetAsideAndSaid(conversation);
    EXPECT_EQ(conversation.messages.back().text, DevededuTextsFor(2).repairDone);
    EXPECT_EQ(test::FileBytes(DataFilePath()), file_);
    EXPECT_EQ(rowsNotAsTheyWere(DataFilePath()), 0);
}

TEST_P(ForeignJournalTest, ArchiveAndCompactSetItAsideAndWorkOnTheFileAsItIs)
{
    QTemporaryDir dir;
    test::ScriptedConversation conversation;
    conversation.chosenFile = dir.filePath(QStringLiteral("archive.fns"));
    DataFileCommands commands(conversation, DevededuTextsFor(2));
    ASSERT_TRUE(commands.Archive()) << conversation.messages.back().text.toStdString();
    expectSetAsideAndSaid(conversation);
    EXPECT_EQ(test::FileBytes(DataFilePath()), file_);
    EXPECT_EQ(rowsNotAsTheyWere(conversation.chosenFile), 0);
    ASSERT_TRUE(commands.Compact()) << conversation.messages.back().text.toStdString();
    EXPECT_EQ(rowsNotAsTheyWere(DataFilePath()), 0);
}

INSTANTIATE_TEST_SUITE_P(OtherHousehold, ForeignJournalTest,
                         ::testing::Values(ForeignJournal{"LargerGrowingWrite", true, GrowingWrite},
                                           ForeignJournal{"LargerWriteInPlace", true, WriteInPlace},
                                           ForeignJournal{"SmallerGrowingWrite", false, GrowingWrite},
                                           ForeignJournal{"SmallerWriteInPlace", false, WriteInPlace}),
                         [](const ::testing::TestParamInfo<ForeignJournal>& info) {
    return std::string(info.param.name);
});

// The file's own journal of a crashed write is its own, whatever write it was.
TEST_F(RepairJournalTest, TheFilesOwnJournalIsJudgedItsOwn)
{
    for (const char* write : {GrowingWrite, WriteInPlace, AmountsWrite}) {
        SCOPED_TRACE(write);
        program_.emplace(own_->path());
        ASSERT_NO_FATAL_FAILURE(test::CrashWrite(DataFilePath(), QLatin1String(write)));
        EXPECT_EQ(JudgeJournal(DataFilePath()), JournalStanding::Whole);
    }
}

// The damaged file a repair kept beside the data file, and the repaired
// data file, open; none where the repair kept no one file.
std::pair<std::unique_ptr<Database>, std::unique_ptr<Database>> keptAndRepaired()
{
    const QStringList kept = filesIn(QStringLiteral("fendro-damaged-*.fns"));
    EXPECT_EQ(kept.size(), 1);
    if (kept.size() != 1)
        return {};
    return {Database::openExisting(QDir(DataFolder()).filePath(kept[0])), Database::openExisting(DataFilePath())};
}

// Whether every index of the entries in the file at `file` (of `only`,
// where given) holds, read through the engine, the values `row` (an entry's
// columns in order) gives them under its rowid: what the indexes confirm of
// an entry.
bool everyIndexHolds(Database& file, qint64 rowid, const QVariantList& row, const QStringList& only = {})
{
    QStringList indexes = only;
    for (Recordset rs = file.query("SELECT name FROM pragma_index_list('transakcje')"); only.isEmpty() && !rs.isEof();
         rs.moveNext())
        indexes << rs.value(0).toString();
    std::map<QString, int> columns;
    for (Recordset rs = file.query("SELECT cid, name FROM pragma_table_info('transakcje')"); !rs.isEof(); rs.moveNext())
        columns[rs.value(1).toString()] = rs.value(0).toInt();
    for (const QString& index : indexes) {
        QStringList indexed;
        for (Recordset rs = file.query({"SELECT name FROM pragma_index_info(?)", {index}}); !rs.isEof(); rs.moveNext())
            indexed << rs.value(0).toString();
        Recordset rs = file.query({QStringLiteral("SELECT %1 FROM transakcje INDEXED BY %2 WHERE id = ?")
                                       .arg(indexed.join(QStringLiteral(", ")), index),
                                   {rowid}});
        bool held = false;
        for (; !rs.isEof() && !held; rs.moveNext()) {
            held = true;
            for (int i = 0; i < indexed.size(); ++i)
                held = held && test::SameRow({rs.value(i)}, {row.value(columns.at(indexed[i]))});
        }
        if (!held)
            return false;
    }
    return !indexes.isEmpty();
}

// The file's own journal of an unfinished write cut to 20 bytes, inside its
// header: no page can be put back, and the file holds leaves the write had
// written under interior pages it had not, so that records lie outside the
// rowids their place in the tree gives. A record that every index of the
// entries holds under its rowid is kept as it was read: no entry whose
// values every index of the damaged file holds is lost, listed among the
// records found in damaged bytes or named lost, and every entry is as it
// was, as the write left it, or named.
TEST_F(RepairJournalTest, RecordsEveryIndexConfirmsAreKeptAfterTheJournalIsCutInItsHeader)
{
    // The write the property test leaves unfinished: amounts raised.
    ASSERT_NO_FATAL_FAILURE(test::CrashWrite(
        DataFilePath(), QStringLiteral("UPDATE transakcje SET wydatek = wydatek + 1.25 WHERE wydatek > 0; "
                                       "UPDATE transakcje SET przychod = przychod + 2.5 WHERE przychod > 0;")));
    test::CutFile(journalOf(DataFilePath()), 20);
    const QString message = test::RepairDataFile();
    const QStringList summary = message.split(u'\n');
    const QString log = test::RepairLogText(summary);
    const DevededuTexts& texts = DevededuTextsFor(2);
    std::map<QString, std::set<qint64>> named;
    for (const auto& [heading, tables] : test::RowsNamedInRepairLog(summary, {Entries})) {
        if (tables.count(Entries))
            named[heading].insert(tables.at(Entries).begin(), tables.at(Entries).end());
    }
    std::set<qint64> anyHeading;
    for (const auto& [heading, rowids] : named)
        anyHeading.insert(rowids.begin(), rowids.end());
    const auto [damaged, repaired] = keptAndRepaired();
    ASSERT_TRUE(damaged && repaired);
    const test::RowsByRowid& original = originalRows_->at(Entries);
    const test::TableComparison entries = test::CompareRows(*repaired, {{Entries, original}}).at(Entries);
    EXPECT_TRUE(entries.added.empty()) << message.toStdString();
    // An entry as the write left it: its amounts raised.
    const auto written = [&](qint64 rowid) {
        QVariantList values = original.at(rowid);
        for (const auto& [column, raised] : {std::pair{4, 1.25}, std::pair{3, 2.5}}) {
            if (values[column].toDouble() > 0)
                values[column] = values[column].toDouble() + raised;
        }
        return values;
    };
    for (const qint64 rowid : entries.missing) {
        EXPECT_FALSE(everyIndexHolds(*damaged, rowid, original.at(rowid))
                     || everyIndexHolds(*damaged, rowid, written(rowid)))
            << test::DescribeRow(Entries, rowid, entries, original) << ", though every index holds it\n"
            << log.toStdString();
        EXPECT_TRUE(anyHeading.count(rowid)) << test::DescribeRow(Entries, rowid, entries, original) << ", not named";
    }
    for (const auto& [rowid, values] : entries.saved) {
        EXPECT_FALSE(named[texts.listFound].count(rowid) || named[texts.listLost].count(rowid))
            << "entry " << rowid << " kept and named among those not kept\n"
            << log.toStdString();
        EXPECT_TRUE(entries.equal(rowid) || test::SameRow(values, written(rowid)) || anyHeading.count(rowid))
            << test::DescribeRow(Entries, rowid, entries, original);
    }
}

// A write that changed descriptions and deleted entries, killed before it
// ended with pages of it in the file, its journal cut to 20 bytes: nothing
// bounds what the write changed. An index read whole tells the entries as
// the write left them, not as they were, so no count of entries not saved
// is given as exact unless it is the true one; and an index leaf that lacks
// an entry may be one the write left, so an entry the indexes by account
// and by category both hold is kept, not listed as found in damaged bytes.
TEST_F(RepairJournalTest, AWriteNoJournalBoundsLeavesNoExactCountAndNoEntryTwoIndexesHoldLost)
{
    ASSERT_NO_FATAL_FAILURE(test::CrashWrite(
        DataFilePath(), QStringLiteral("UPDATE transakcje SET opis = opis || ' edited' WHERE id % 4 = 0; "
                                       "DELETE FROM transakcje WHERE id BETWEEN 800 AND 960;")));
    test::CutFile(journalOf(DataFilePath()), 20);
    const QStringList summary = test::RepairDataFile().split(u'\n');
    const auto [damaged, repaired] = keptAndRepaired();
    ASSERT_TRUE(damaged && repaired);
    const test::RowsByRowid& original = originalRows_->at(Entries);
    const test::TableComparison entries = test::CompareRows(*repaired, {{Entries, original}}).at(Entries);
    const auto lost = qint64(entries.missing.size());
    const test::CountLine count = test::CountLines(summary)[TableInUserWords(DevededuTextsFor(2), Entries)];
    EXPECT_LE(count.lostAtLeast, lost) << count.line;
    EXPECT_TRUE(!count.lost || *count.lost == lost) << count.line << ", " << lost << " lost";
    EXPECT_TRUE(!count.lostAtMost || *count.lostAtMost >= lost) << count.line << ", " << lost << " lost";
    const QStringList accountAndCategory{QStringLiteral("transakcje_konto"), QStringLiteral("transakcje_kategoria")};
    for (const qint64 rowid : entries.missing)
        EXPECT_FALSE(everyIndexHolds(*damaged, rowid, original.at(rowid), accountAndCategory))
            << test::DescribeRow(Entries, rowid, entries, original) << ", though both indexes hold it";
}

// What the repair can tell of a damaged journal's unfinished change.
enum class Bounded {
    EveryPageProven,     // every page it wrote is put back
    UnprovenPagesNamed,  // the journal names pages it cannot prove, whose rows are named
    NotBounded,          // the journal no longer tells every page the change wrote
};

// The file's own journal of a write that changed amounts, damaged so that
// the engine would not roll it back whole.
struct DamagedJournal {
    const char* name;
    std::function<void(const QString& journal)> damage;
    Bounded bounded;
};

// Changes the checksums' nonce in every header of the journal: no record
// checks out with its header's nonce, while each still names its page.
void everyNonceChanged(const QString& journal)
{
    const QByteArray bytes = test::FileBytes(journal);
    for (qsizetype at = 0; at + 28 <= bytes.size(); at += 512) {
        if (bytes.mid(at, 8) == QByteArray("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8))
            test::OverwriteInFile(journal, at + 12, QByteArray(1, char(bytes[at + 12] ^ 0x5a)));
    }
}

// Changes the bytes of the journal's first header from `at` on to `bytes`.
std::function<void(const QString&)> firstHeaderSet(qint64 at, const char* bytes, int size)
{
    return [=](const QString& journal) { test::OverwriteInFile(journal, at, QByteArray(bytes, size)); };
}

void PrintTo(const DamagedJournal& journal, std::ostream* out) { *out << journal.name; }

class DamagedJournalTest : public RepairJournalTest, public ::testing::WithParamInterface<DamagedJournal> {
protected:
    void SetUp() override
    {
        RepairJournalTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(test::CrashWrite(DataFilePath(), QLatin1String(AmountsWrite)));
        GetParam().damage(journalOf(DataFilePath()));
        file_ = test::FileBytes(DataFilePath());
        journal_ = test::FileBytes(journalOf(DataFilePath()));
        ASSERT_EQ(JudgeJournal(DataFilePath()), JournalStanding::Damaged);
    }

    QByteArray file_;
    QByteArray journal_;
};

// Archive and Compact would have the engine delete the journal and take the
// file with the write half in it: they refuse, pointing to Repair, and
// touch neither file.
TEST_P(DamagedJournalTest, ArchiveAndCompactRefuseAndPointToRepair)
{
    test::ExpectArchiveAndCompactRefuseForTheDamagedJournal();
    EXPECT_EQ(test::FileBytes(DataFilePath()), file_);
    EXPECT_EQ(test::FileBytes(journalOf(DataFilePath())), journal_);
}

// The repair puts back every page the journal proves: with every page
// proven (a header damaged is read from the others), every row is as it was
// before the write; otherwise the summary says how many pages could not be,
// and names every row on the pages the journal names, or says that the
// change could not be bounded, and has the rows checked. The damaged file
// and its journal are kept byte for byte, and Archive then takes the
// repaired file.
TEST_P(DamagedJournalTest, TheRepairPutsBackEveryPageTheJournalProves)
{
    const DevededuTexts& texts = DevededuTextsFor(2);
    test::ScriptedConversation conversation;
    DataFileCommands commands(conversation, texts);
    ASSERT_TRUE(commands.Repair()) << conversation.messages.back().text.toStdString();
    ASSERT_EQ(conversation.messages.size(), 1);
    const QStringList summary = conversation.messages[0].text.split(u'\n');
    EXPECT_TRUE(std::any_of(summary.begin(), summary.end(), [&](const QString& line) {
        return line.startsWith(texts.journalPutBack.many.section(u'%', 0, 0));
    })) << summary.join(u'\n').toStdString();
    const bool unprovenSaid = std::any_of(summary.begin(), summary.end(), [&](const QString& line) {
        return line.contains(texts.journalPagesUnproven.one.section(u'%', 1).mid(1))
               || line.contains(texts.journalPagesUnproven.many.section(u'%', 1).mid(1));
    });
    const Bounded bounded = GetParam().bounded;
    EXPECT_EQ(unprovenSaid, bounded != Bounded::EveryPageProven) << summary.join(u'\n').toStdString();
    EXPECT_EQ(summary.contains(texts.journalUnbounded), bounded == Bounded::NotBounded)
        << summary.join(u'\n').toStdString();
    EXPECT_EQ(summary.contains(texts.journalRows), bounded == Bounded::UnprovenPagesNamed)
        << summary.join(u'\n').toStdString();
    if (bounded == Bounded::EveryPageProven) {
        EXPECT_EQ(rowsNotAsTheyWere(DataFilePath()), 0);
    } else {
        EXPECT_NE(summary.value(0), texts.repairDone);
        EXPECT_FALSE(summary.contains(texts.nothingLost));
    }
    if (bounded == Bounded::UnprovenPagesNamed) {
        // Every entry not as it was before the write is named in the log.
        std::set<qint64> named;
        for (const auto& [heading, tables] : test::RowsNamedInRepairLog(summary, {Entries})) {
            if (tables.count(Entries))
                named.insert(tables.at(Entries).begin(), tables.at(Entries).end());
        }
        std::unique_ptr<Database> repaired = Database::openExisting(DataFilePath());
        ASSERT_TRUE(repaired);
        const test::RowComparison comparison = test::CompareRows(*repaired, {{Entries, originalRows_->at(Entries)}});
        const test::TableComparison& entries = comparison.at(Entries);
        for (const std::set<qint64>* rows : {&entries.missing, &entries.differing, &entries.added}) {
            for (const qint64 rowid : *rows)
                EXPECT_TRUE(named.count(rowid))
                    << test::DescribeRow(Entries, rowid, entries, originalRows_->at(Entries));
        }
    }
    EXPECT_FALSE(QFileInfo::exists(journalOf(DataFilePath())));
    const QStringList kept = filesIn(QStringLiteral("fendro-damaged-*.fns"));
    ASSERT_EQ(kept.size(), 1);
    const QString keptAs = QDir(DataFolder()).filePath(kept[0]);
    EXPECT_EQ(test::FileBytes(keptAs), file_);
    EXPECT_EQ(test::FileBytes(journalOf(keptAs)), journal_);

    QTemporaryDir dir;
    conversation.chosenFile = dir.filePath(QStringLiteral("archive.fns"));
    EXPECT_TRUE(commands.Archive()) << conversation.messages.back().text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    OwnWrite, DamagedJournalTest,
    ::testing::Values(
        DamagedJournal{"FirstByteFlipped",
                       [](const QString& journal) {
    test::OverwriteInFile(journal, 0, QByteArray(1, char(test::FileBytes(journal).at(0) ^ 0x01)));
                       },
                       Bounded::EveryPageProven},
        DamagedJournal{"CountRaised", firstHeaderSet(8, "\x40", 1), Bounded::EveryPageProven},
        DamagedJournal{"OriginalSizeRaised", firstHeaderSet(16, "\x01", 1), Bounded::EveryPageProven},
        DamagedJournal{"SectorSizeGarbled", firstHeaderSet(20, "\x7f\x01", 2), Bounded::EveryPageProven},
        DamagedJournal{"PageSizeAnotherSize", firstHeaderSet(24, "\0\0\x20\0", 4), Bounded::EveryPageProven},
        // The records of a section of more than one still agree on their
        // nonce; one alone proves nothing without its header's.
        DamagedJournal{"EveryNonceChanged", everyNonceChanged, Bounded::UnprovenPagesNamed},
        // The engine skips a record of a page beyond the file and deletes
        // the journal, leaving the page it was taken from half written.
        DamagedJournal{"PageNumberBeyondTheFile",
                       [](const QString& journal) { test::SetJournalRecordPage(journal.chopped(8), 1000000); },
                       Bounded::NotBounded},
        DamagedJournal{"CutToSixtyPercent",
                       [](const QString& journal) { test::CutFile(journal, QFileInfo(journal).size() * 6 / 10); },
                       Bounded::NotBounded}),
    [](const ::testing::TestParamInfo<DamagedJournal>& info) { return std::string(info.param.name); });

// An old copy of the file's own journal, put back after the write it was
// taken in (and maybe later ones) was committed: its checksums are the
// file's own, and where the file's header and page 1 cannot tell it from the
// file's hot journal, what it makes of the file still does: it was copied
// before the write had journaled every page it changed, so it rolls the file
// back to a mix of old and new pages.
struct StaleJournal {
    const char* name;
    const char* first;  // spilled before the journal is copied
    const char* then;   // the rest of the write, after the copy
    int laterCommits;   // entries deleted one commit each afterwards
    bool withPageOne;
    JournalStanding byItsHeader;  // what the file's header and page 1 take it for
};

void PrintTo(const StaleJournal& journal, std::ostream* out) { *out << journal.name; }

class StaleJournalTest : public RepairJournalTest, public ::testing::WithParamInterface<StaleJournal> {
protected:
    void SetUp() override
    {
        RepairJournalTest::SetUp();
        QStringList later;
        for (int i = 0; i < GetParam().laterCommits; ++i)
            later << QStringLiteral("DELETE FROM transakcje WHERE id = %1;").arg(1500 + i);
        ASSERT_NO_FATAL_FAILURE(test::PutBackStaleJournal(DataFilePath(), QLatin1String(GetParam().first),
                                                          QLatin1String(GetParam().then), later));
        file_ = test::FileBytes(DataFilePath());
        stale_ = test::FileBytes(journalOf(DataFilePath()));
        ASSERT_EQ(ReadRollbackJournal(DataFilePath()).image(1).isEmpty(), !GetParam().withPageOne);
        // The rows of the file as it stands, read from a copy without the journal.
        QTemporaryDir dir;
        const QString copy = dir.filePath(QStringLiteral("as-it-stands.fns"));
        writeFile(copy, file_);
        std::unique_ptr<Database> db = Database::openExisting(copy);
        ASSERT_TRUE(db);
        rows_ = test::HouseholdRows(*db);
    }

    // The file as it stands refused for its version row too, which a repair
    // mends: a write committed beside the old journal, kept out of its way.
    void repeatVersionRow()
    {
        const QString journal = journalOf(DataFilePath());
        const QString away = journal + QStringLiteral(".away");
        ASSERT_TRUE(QFile::rename(journal, away));
        {
            std::unique_ptr<Database> db = Database::openExisting(DataFilePath());
            ASSERT_TRUE(db && db->execute("INSERT INTO wersjabazy SELECT * FROM wersjabazy"));
        }
        ASSERT_TRUE(QFile::rename(away, journal));
        file_ = test::FileBytes(DataFilePath());
    }

    // The file's rows are those it holds as it stands, the journal set
    // aside byte for byte and said once.
    void expectSetAsideAndSaid(const test::ScriptedConversation& conversation, const QString& file)
    {
        ASSERT_NO_FATAL_FAILURE(expectJournalSetAsideAndSaid(conversation, stale_));
        std::unique_ptr<Database> db = Database::openExisting(file);
        ASSERT_TRUE(db);
        EXPECT_EQ(test::RowsNotEqual(test::CompareRows(*db, rows_)), 0);
    }

    QByteArray file_;
    QByteArray stale_;
    std::map<QString, test::RowsByRowid> rows_;
};

// Where the header, page 1 and the file's size take it for the file's own,
// what it makes of the file does not.
TEST_P(StaleJournalTest, ItsRollBackIsNoFileTheVerdictTakesSoItIsJudgedForeign)
{
    EXPECT_EQ(JudgeJournal(DataFilePath()), GetParam().byItsHeader);
    EXPECT_EQ(JudgeJournalByItsRollBack(DataFilePath(), DataFilePassword()), JournalStanding::Foreign);
    EXPECT_EQ(test::FileBytes(DataFilePath()), file_);
    EXPECT_EQ(test::FileBytes(journalOf(DataFilePath())), stale_);
    EXPECT_TRUE(filesIn(QStringLiteral(".fendro*")).isEmpty());
}

TEST_P(StaleJournalTest, TheRepairSetsItAsideAndFindsTheFileSound)
{
    test::ScriptedConversation conversation;
    DataFileCommands commands(conversation, DevededuTextsFor(2));
    ASSERT_TRUE(commands.Repair());
    expectSetAsideAndSaid(conversation, DataFilePath());
    EXPECT_EQ(conversation.messages.back().text, DevededuTextsFor(2).repairDone);
    EXPECT_EQ(test::FileBytes(DataFilePath()), file_);
}

TEST_P(StaleJournalTest, ArchiveSetsItAsideAndCopiesTheFileAsItStands)
{
    QTemporaryDir dir;
    test::ScriptedConversation conversation;
    conversation.chosenFile = dir.filePath(QStringLiteral("archive.fns"));
    DataFileCommands commands(conversation, DevededuTextsFor(2));
    ASSERT_TRUE(commands.Archive()) << conversation.messages.back().text.toStdString();
    expectSetAsideAndSaid(conversation, conversation.chosenFile);
    EXPECT_EQ(test::FileBytes(DataFilePath()), file_);
}

TEST_P(StaleJournalTest, CompactSetsItAsideAndCompactsTheFileAsItStands)
{
    test::ScriptedConversation conversation;
    DataFileCommands commands(conversation, DevededuTextsFor(2));
    ASSERT_TRUE(commands.Compact()) << conversation.messages.back().text.toStdString();
    expectSetAsideAndSaid(conversation, DataFilePath());
    EXPECT_EQ(conversation.messages.back().text, DevededuTextsFor(2).compactDone);
}

// The file Restore replaces is kept as it stands, byte for byte, never with
// the journal rolled in; the archive takes its place whole.
TEST_P(StaleJournalTest, RestoreSetsItAsideAndKeepsTheReplacedFileAsItStands)
{
    test::ScriptedConversation conversation;
    conversation.chosenFile = own_->path();
    DataFileCommands commands(conversation, DevededuTextsFor(2));
    ASSERT_TRUE(commands.Restore()) << conversation.messages.back().text.toStdString();
    ASSERT_NO_FATAL_FAILURE(expectJournalSetAsideAndSaid(conversation, stale_));
    EXPECT_TRUE(conversation.messages.back().text.startsWith(DevededuTextsFor(2).restoreDone));
    const QStringList kept = filesIn(QStringLiteral("fendro-before-restore-*.fns*"));
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(test::FileBytes(QDir(DataFolder()).filePath(kept[0])), file_);
    EXPECT_EQ(rowsNotAsTheyWere(DataFilePath()), 0);
}

// A restore refused for the chosen file leaves the data file byte for byte;
// the journal it met is set aside and said all the same, never rolled in.
TEST_P(StaleJournalTest, ARefusedRestoreLeavesTheFileAsItStands)
{
    QTemporaryDir dir;
    test::ScriptedConversation conversation;
    conversation.chosenFile = dir.filePath(QStringLiteral("notes.fns"));
    ASSERT_NO_FATAL_FAILURE(writeFile(conversation.chosenFile, QByteArray("rent 850.00\n").repeated(1000)));
    DataFileCommands commands(conversation, DevededuTextsFor(2));
    EXPECT_FALSE(commands.Restore());
    EXPECT_TRUE(conversation.messages.back().text.startsWith(DevededuTextsFor(2).restoreRefused))
        << conversation.messages.back().text.toStdString();
    expectSetAsideAndSaid(conversation, DataFilePath());
    EXPECT_EQ(test::FileBytes(DataFilePath()), file_);
}

// Where the file as it stands is refused for its version row as well, the
// old journal, rolled in, would damage it further (an entry a later commit
// deleted back in the table but not in its indexes): Archive and Compact
// refuse, the file byte for byte, and the journal is set aside and said all
// the same, never rolled in on the way.
TEST_P(StaleJournalTest, WhereTheFileIsRefusedTooArchiveAndCompactLeaveItAsItStands)
{
    ASSERT_NO_FATAL_FAILURE(repeatVersionRow());
    const DevededuTexts& texts = DevededuTextsFor(2);
    QTemporaryDir dir;
    test::ScriptedConversation conversation;
    conversation.chosenFile = dir.filePath(QStringLiteral("archive.fns"));
    DataFileCommands commands(conversation, texts);
    EXPECT_FALSE(commands.Archive());
    ASSERT_NO_FATAL_FAILURE(expectJournalSetAsideAndSaid(conversation, stale_));
    const auto refusal = [&](const QString& failed) {
        return QStringList{failed, texts.wrongVersionRow, texts.repairFirst}.join(u'\n').toStdString();
    };
    EXPECT_EQ(conversation.messages.back().text.toStdString(), refusal(texts.archiveFailed));
    EXPECT_FALSE(commands.Compact());
    EXPECT_EQ(conversation.messages.back().text.toStdString(), refusal(texts.compactFailed));
    EXPECT_EQ(test::FileBytes(DataFilePath()), file_);
    EXPECT_FALSE(QFileInfo::exists(conversation.chosenFile));
}

// The repair sets it aside as well and mends the file as it stands: one
// version row, every other row as it was, the entries the later commits
// deleted still deleted.
TEST_P(StaleJournalTest, WhereTheFileIsRefusedTooTheRepairMendsItAsItStands)
{
    ASSERT_NO_FATAL_FAILURE(repeatVersionRow());
    const DevededuTexts& texts = DevededuTextsFor(2);
    test::ScriptedConversation conversation;
    DataFileCommands commands(conversation, texts);
    ASSERT_TRUE(commands.Repair());
    ASSERT_NO_FATAL_FAILURE(expectJournalSetAsideAndSaid(conversation, stale_));
    const QString summary = conversation.messages.back().text;
    EXPECT_TRUE(summary.contains(texts.versionRowMended)) << summary.toStdString();
    EXPECT_TRUE(summary.contains(texts.nothingLost)) << summary.toStdString();
    std::unique_ptr<Database> db = Database::openExisting(DataFilePath());
    ASSERT_TRUE(db);
    EXPECT_EQ(test::RowsNotEqual(test::CompareRows(*db, rows_)), 0);
}

// With page 1: the entries' descriptions made longer (the tree grows, page 1
// is journaled), then amounts of the later entries doubled (the kept totals
// follow); one commit later the header cannot tell, later ones raise its
// change counter past the journal's page 1. Without page 1: amounts of the
// last entries doubled in place, one of them deleted; the file's size stays,
// and the header cannot tell however many commits follow.
INSTANTIATE_TEST_SUITE_P(
    OwnWrite, StaleJournalTest,
    ::testing::Values(
        StaleJournal{"WithPageOneOneCommitLater", GrowingWrite, AmountsWrite, 0, true, JournalStanding::Whole},
        StaleJournal{"WithPageOneThreeCommitsLater", GrowingWrite, AmountsWrite, 3, true, JournalStanding::Foreign},
        StaleJournal{"WithPageOneTenCommitsLater", GrowingWrite, AmountsWrite, 10, true, JournalStanding::Foreign},
        StaleJournal{"WithoutPageOneOneCommitLater", LastAmountsInPlace, OneOfThemDeleted, 0, false,
                     JournalStanding::Whole},
        StaleJournal{"WithoutPageOneThreeCommitsLater", LastAmountsInPlace, OneOfThemDeleted, 3, false,
                     JournalStanding::Whole},
        StaleJournal{"WithoutPageOneTenCommitsLater", LastAmountsInPlace, OneOfThemDeleted, 10, false,
                     JournalStanding::Whole}),
    [](const ::testing::TestParamInfo<StaleJournal>& info) { return std::string(info.param.name); });

// The file's own journal of a delete stopped before its commit (a cache of
// a few pages, so that the engine has written pages of it), which holds
// page 1 whole, beside a page 1 changed since the write began: a field of
// its header rotted, or a part of the page torn as the write was stopped.
// The roll-back puts the page back whole, so what the page says decides
// nothing against the journal.
struct PageOneChange {
    const char* name;
    std::function<void(const QString& file)> change;
};

void PrintTo(const PageOneChange& change, std::ostream* out) { *out << change.name; }

// A field of the header from `at` on rotted.
std::function<void(const QString&)> fieldChanged(qint64 at)
{
    return [at](const QString& file) { test::FlipFourBytes(file, at); };
}

// The first `bytes` of the file zeroed.
std::function<void(const QString&)> firstBytesZeroed(qsizetype bytes)
{
    return [bytes](const QString& file) { test::OverwriteInFile(file, 0, QByteArray(bytes, '\0')); };
}

class StoppedDeleteTest : public ::testing::Test {
protected:
    // A household of 500 entries, and the file and journal its delete of
    // two thirds of them left, stopped before its commit; and the journal
    // the same delete left in a smaller household of another seed.
    static void SetUpTestSuite()
    {
        GeneratorOptions options = test::TwoThousandEntries();
        options.entries = 500;
        options.transfers = 75;
        household_ = new test::OriginalHousehold(options);
        ASSERT_EQ(household_->error(), QString());
        {
            std::unique_ptr<Database> db = Database::openExisting(household_->path());
            ASSERT_TRUE(db);
            originalRows_ = new std::map<QString, test::RowsByRowid>(test::HouseholdRows(*db));
        }
        ASSERT_EQ(originalRows_->at(Entries).size(), 500u);
        const auto [crashed, journal] = deleteStopped(household_->path());
        crashed_ = new QByteArray(crashed);
        journal_ = new QByteArray(journal);
        options.entries = 450;
        options.seed = 13;
        const test::OriginalHousehold other(options);
        ASSERT_EQ(other.error(), QString());
        otherJournal_ = new QByteArray(deleteStopped(other.path()).second);
    }
    static void TearDownTestSuite()
    {
        delete otherJournal_;
        delete journal_;
        delete crashed_;
        delete originalRows_;
        delete household_;
        otherJournal_ = journal_ = crashed_ = nullptr;
        originalRows_ = nullptr;
        household_ = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(household_ && crashed_ && journal_);
        program_.emplace(household_->path());
        ASSERT_TRUE(program_->isValid());
        writeFile(DataFilePath(), *crashed_);
        writeFile(journalOf(DataFilePath()), *journal_);
        ASSERT_FALSE(ReadRollbackJournal(DataFilePath()).image(1).isEmpty());
    }

    // The rows of the file at `file`, of every table or the entries alone,
    // against the household's before the delete: none missing, differing or
    // added; the entries it holds are told where they are not all there.
    static void expectEveryRowAsBefore(const QString& file, bool entriesOnly = false)
    {
        std::unique_ptr<Database> db = Database::openExisting(file);
        ASSERT_TRUE(db);
        EXPECT_EQ(db->scalar("SELECT count(*) FROM transakcje").toLongLong(), 500) << "entries kept";
        std::map<QString, test::RowsByRowid> original = *originalRows_;
        if (entriesOnly)
            original = {{Entries, original.at(Entries)}};
        EXPECT_EQ(test::RowsNotEqual(test::CompareRows(*db, original)), 0);
    }

    // The journal beside the data file is judged the file's own, and another
    // household's journal of the same delete in its place, which fits the
    // file but for page 1, foreign.
    static void expectOwnJournalWholeAndAnotherHouseholdsForeign()
    {
        EXPECT_EQ(JudgeJournalByItsRollBack(DataFilePath(), DataFilePassword()), JournalStanding::Whole);
        writeFile(journalOf(DataFilePath()), *otherJournal_);
        ASSERT_TRUE(FitsTheFileButForPageOne(DataFilePath(), ReadRollbackJournal(DataFilePath())));
        EXPECT_EQ(JudgeJournalByItsRollBack(DataFilePath(), DataFilePassword()), JournalStanding::Foreign);
    }

    // Nothing set aside, nor left beside the data file.
    static void expectNoJournalLeft()
    {
        EXPECT_FALSE(QFileInfo::exists(journalOf(DataFilePath())));
        EXPECT_EQ(filesIn(QStringLiteral("fendro-foreign-*")), QStringList());
    }

    // Brivna's start, as its reminder mode makes it (it shows no window),
    // lets the engine roll the journal back.
    static void expectBrivnaStartsOnTheFileRolledBack()
    {
        EXPECT_EQ(Main({QStringLiteral("a")}).exitCode, 0);
        CloseDatabase();
        expectNoJournalLeft();
        // The start writes rows of its own (the settings row).
        expectEveryRowAsBefore(DataFilePath(), true);
    }

    static void expectArchiveArchivesTheFileRolledBack()
    {
        QTemporaryDir dir;
        test::ScriptedConversation conversation;
        conversation.chosenFile = dir.filePath(QStringLiteral("archive.fns"));
        DataFileCommands commands(conversation, DevededuTextsFor(2));
        ASSERT_TRUE(commands.Archive()) << conversation.messages.back().text.toStdString();
        EXPECT_EQ(conversation.messages.size(), 1);
        expectNoJournalLeft();
        expectEveryRowAsBefore(conversation.chosenFile);
        expectEveryRowAsBefore(DataFilePath());
    }

    // The roll-back leaves a sound file: nothing to repair, nothing lost.
    static void expectTheRepairRollsItBackAndFindsTheFileSound()
    {
        EXPECT_EQ(test::RepairDataFile().toStdString(), DevededuTextsFor(2).repairDone.toStdString());
        expectNoJournalLeft();
        expectEveryRowAsBefore(DataFilePath());
    }

    static inline test::OriginalHousehold* household_ = nullptr;
    static inline std::map<QString, test::RowsByRowid>* originalRows_ = nullptr;
    static inline QByteArray* crashed_ = nullptr;
    static inline QByteArray* journal_ = nullptr;
    static inline QByteArray* otherJournal_ = nullptr;
    std::optional<test::ProgramFolderWithCopy> program_;

private:
    // The file and the journal that the delete, stopped before its commit,
    // leaves in a copy of the household at `household`.
    static std::pair<QByteArray, QByteArray> deleteStopped(const QString& household)
    {
        QTemporaryDir dir;
        const QString copy = dir.filePath(QStringLiteral("crashed.fns"));
        EXPECT_TRUE(QFile::copy(household, copy));
        test::CrashWrite(copy, QStringLiteral("DELETE FROM transakcje WHERE id > 166;"));
        return {test::FileBytes(copy), test::FileBytes(journalOf(copy))};
    }
};

class OwnJournalBesideChangedPageOneTest : public StoppedDeleteTest,
                                           public ::testing::WithParamInterface<PageOneChange> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StoppedDeleteTest::SetUp());
        GetParam().change(DataFilePath());
    }
};

// A page 1 whole by its own header (the change counter and the number the
// size is valid for alike) that counts two writes past the journal's image
// tells of a write committed since: the journal, an old copy, is set aside
// although its roll-back is a file the verdict takes.
TEST_F(StoppedDeleteTest, APageOneTwoWritesPastTheJournalsSetsItAside)
{
    const RollbackJournal journal = ReadRollbackJournal(DataFilePath());
    QByteArray counter(4, '\0');
    qToBigEndian(qFromBigEndian<quint32>(journal.image(1).constData() + 24) + 2, counter.data());
    for (const qint64 at : {24, 92})
        test::OverwriteInFile(DataFilePath(), at, counter);
    EXPECT_FALSE(FitsTheFileButForPageOne(DataFilePath(), journal));
    EXPECT_EQ(JudgeJournalByItsRollBack(DataFilePath(), DataFilePassword()), JournalStanding::Foreign);
    // One write past it, the roll-back decides.
    qToBigEndian(qFromBigEndian<quint32>(journal.image(1).constData() + 24) + 1, counter.data());
    for (const qint64 at : {24, 92})
        test::OverwriteInFile(DataFilePath(), at, counter);
    EXPECT_EQ(JudgeJournalByItsRollBack(DataFilePath(), DataFilePassword()), JournalStanding::Whole);
}

// A file cut short since the write began, shorter than the write leaves,
// beside a page 1 whose size is no longer valid: the pages the write had not
// yet written, which the file still holds as the journal does, tell its own
// journal from another household's, which holds none of them.
TEST_F(StoppedDeleteTest, AFileCutShortIsWitnessedByAPageTheWriteHadNotWritten)
{
    const RollbackJournal journal = ReadRollbackJournal(DataFilePath());
    test::CutFile(DataFilePath(), (qint64(journal.originalPages) - 2) * journal.pageSize);
    test::FlipFourBytes(DataFilePath(), 92);
    ASSERT_TRUE(ShorterThanTheWriteLeaves(DataFilePath(), journal));
    EXPECT_TRUE(HoldsAPageTheWriteHadNotWritten(DataFilePath(), journal));
    EXPECT_EQ(JudgeJournalByItsRollBack(DataFilePath(), DataFilePassword()), JournalStanding::Whole);
    writeFile(journalOf(DataFilePath()), *otherJournal_);
    EXPECT_FALSE(HoldsAPageTheWriteHadNotWritten(DataFilePath(), ReadRollbackJournal(DataFilePath())));
    EXPECT_EQ(JudgeJournalByItsRollBack(DataFilePath(), DataFilePassword()), JournalStanding::Foreign);
}

TEST_P(OwnJournalBesideChangedPageOneTest, ItsRollBackTheVerdictTakesMakesItTheFilesOwn)
{
    EXPECT_EQ(JudgeJournalByItsRollBack(DataFilePath(), DataFilePassword()), JournalStanding::Whole);
}

// Another household's journal of the same delete, its page 1 fitting the
// file but for page 1, is still set aside: its roll-back mixes the two
// households' pages, which the verdict refuses. Only where the file keeps a
// header to hold the journal against: with none, JudgeJournal takes any
// journal for the file's own, and what the roll-back makes of it decides.
class AnotherHouseholdsJournalBesideChangedPageOneTest : public OwnJournalBesideChangedPageOneTest {};

TEST_P(AnotherHouseholdsJournalBesideChangedPageOneTest, AnotherHouseholdsJournalIsStillForeign)
{
    writeFile(journalOf(DataFilePath()), *otherJournal_);
    const RollbackJournal other = ReadRollbackJournal(DataFilePath());
    ASSERT_TRUE(FitsTheFileButForPageOne(DataFilePath(), other));
    EXPECT_EQ(JudgeJournalByItsRollBack(DataFilePath(), DataFilePassword()), JournalStanding::Foreign);
}

TEST_P(OwnJournalBesideChangedPageOneTest, BrivnaStartsOnTheFileRolledBack) { expectBrivnaStartsOnTheFileRolledBack(); }

TEST_P(OwnJournalBesideChangedPageOneTest, ArchiveArchivesTheFileRolledBack)
{
    expectArchiveArchivesTheFileRolledBack();
}

TEST_P(OwnJournalBesideChangedPageOneTest, TheRepairRollsItBackAndFindsTheFileSound)
{
    expectTheRepairRollsItBackAndFindsTheFileSound();
}

// Every field of the header a write or a hand may change, and page 1 torn:
// its second half zeroed (the first half's header then differs from the
// journal's image by nothing, or by the write's change counter alone), its
// first sector or the whole page zeroed (the file has no header to compare).
const std::vector<PageOneChange> HeaderLeft{PageOneChange{"VersionValidFor", fieldChanged(92)},
                                            PageOneChange{"LibraryVersion", fieldChanged(96)},
                                            PageOneChange{"ChangeCounter", fieldChanged(24)},
                                            PageOneChange{"FreeListCount", fieldChanged(36)},
                                            PageOneChange{"ApplicationId", fieldChanged(68)},
                                            PageOneChange{"SecondHalfZeroed", test::ZeroSecondHalfOfPageOne}};

std::vector<PageOneChange> everyPageOneChange()
{
    std::vector<PageOneChange> changes = HeaderLeft;
    changes.push_back({"First512BytesZeroed", firstBytesZeroed(512)});
    changes.push_back({"WholeZeroed", [](const QString& file) { test::ZeroPage(file, 1); }});
    return changes;
}

std::string pageOneChangeName(const ::testing::TestParamInfo<PageOneChange>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(DeleteStopped, OwnJournalBesideChangedPageOneTest, ::testing::ValuesIn(everyPageOneChange()),
                         pageOneChangeName);
INSTANTIATE_TEST_SUITE_P(DeleteStopped, AnotherHouseholdsJournalBesideChangedPageOneTest,
                         ::testing::ValuesIn(HeaderLeft), pageOneChangeName);

// The file's own journal beside a changed page 1 and a leaf lost besides,
// zeroed after the write stopped (the first leaf of its tree the journal does
// not put back): of the categories' table, of the index of their codes, of
// the accounts' table, of the transfers' table, of the schema. The engine's
// check stops at that leaf whatever journal rolls back, so the verdict
// refuses the roll-back of the file's own journal and of another
// household's alike; the roll-back that adds no damage is the file's own
// where its kept totals agree with its entries or, where the leaf keeps them
// from being read (the transfers', the schema's), where the file holds pages
// the write had not yet written as the journal does, which another
// household's journal of the same delete holds none of. Every tool rolls
// the write back.
struct LostLeaf {
    const char* name;
    const char* tree;
    std::function<void(const QString& file)> pageOneChange;
};

void PrintTo(const LostLeaf& leaf, std::ostream* out) { *out << leaf.name; }

class OwnJournalBesideALostLeafTest : public StoppedDeleteTest, public ::testing::WithParamInterface<LostLeaf> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StoppedDeleteTest::SetUp());
        const RollbackJournal journal = ReadRollbackJournal(DataFilePath());
        for (const qint64 leaf : test::TreePages(household_->path(), tree(), QStringLiteral("leaf"))) {
            if (journal.image(quint32(leaf)).isEmpty()) {
                zeroed_ = leaf;
                break;
            }
        }
        ASSERT_GT(zeroed_, 0) << "every leaf of " << GetParam().tree << " is in the journal";
        test::ZeroPage(DataFilePath(), zeroed_);
        GetParam().pageOneChange(DataFilePath());
    }

    static QString tree() { return QLatin1String(GetParam().tree); }

    // The file at `file` is the household's before the delete but for the
    // lost leaf, page for page; and where the schema is whole, the rows of
    // every table but the leaf's are the household's, row by row.
    void expectRolledBack(const QString& file) const
    {
        const QByteArray before = test::FileBytes(household_->path());
        const QByteArray now = test::FileBytes(file);
        ASSERT_EQ(now.size(), before.size());
        const qsizetype pageSize = test::PageBytes(household_->path(), 1).size();
        for (qsizetype at = 0; at < now.size(); at += pageSize) {
            const qint64 page = at / pageSize + 1;
            EXPECT_TRUE(page == zeroed_ || now.mid(at, pageSize) == before.mid(at, pageSize)) << "page " << page;
        }
        if (tree() == QLatin1String("sqlite_schema"))
            return;
        std::unique_ptr<Database> db = Database::openExisting(file);
        ASSERT_TRUE(db);
        std::map<QString, test::RowsByRowid> original = *originalRows_;
        original.erase(tree());
        EXPECT_EQ(test::RowsNotEqual(test::CompareRows(*db, original)), 0);
    }

    qint64 zeroed_ = 0;
};

TEST_P(OwnJournalBesideALostLeafTest, TheFilesOwnIsJudgedItsOwnAndAnotherHouseholdsForeign)
{
    expectOwnJournalWholeAndAnotherHouseholdsForeign();
}

// Brivna's start (in its reminder mode, which shows no window) leaves the
// journal to the engine, which rolls it back as the file is first read.
TEST_P(OwnJournalBesideALostLeafTest, BrivnaStartRollsItBack)
{
    Main({QStringLiteral("a")});
    CloseDatabase();
    expectNoJournalLeft();
    expectRolledBack(DataFilePath());
}

// Archive refuses the damaged file and sets nothing aside: the journal stays
// the file's own, which the engine rolls back as the file is next read.
TEST_P(OwnJournalBesideALostLeafTest, ArchiveRefusesAndLeavesTheJournalToRollBack)
{
    QTemporaryDir dir;
    test::ScriptedConversation conversation;
    conversation.chosenFile = dir.filePath(QStringLiteral("archive.fns"));
    DataFileCommands commands(conversation, DevededuTextsFor(2));
    EXPECT_FALSE(commands.Archive());
    EXPECT_FALSE(QFileInfo::exists(conversation.chosenFile));
    EXPECT_EQ(filesIn(QStringLiteral("fendro-foreign-*")), QStringList());
    Database::openExisting(DataFilePath());  // the engine's first read rolls the journal back
    expectNoJournalLeft();
    expectRolledBack(DataFilePath());
}

// The repair rolls the delete back: every entry is there as before it, every
// row the lost leaf did not hold is kept as it was, and every row of the
// leaf's table not there as it was is named; Brivna and the restore take
// the file it hands over.
TEST_P(OwnJournalBesideALostLeafTest, TheRepairRollsItBackAndNamesWhatTheLeafLost)
{
    const QString message = test::RepairDataFile();
    expectNoJournalLeft();
    ASSERT_NO_FATAL_FAILURE(expectEveryRowAsBefore(DataFilePath(), true));
    std::unique_ptr<Database> repaired = Database::openExisting(DataFilePath());
    ASSERT_TRUE(repaired);
    const std::map<QString, std::set<qint64>> named = test::RowsNamedInLog(message.split(u'\n'), *originalRows_);
    for (const auto& [table, compared] : test::CompareRows(*repaired, *originalRows_)) {
        for (const std::set<qint64>* rows : {&compared.missing, &compared.differing, &compared.added}) {
            for (const qint64 rowid : *rows) {
                EXPECT_TRUE(rows != &compared.added && table == tree() && named.contains(table)
                            && named.at(table).contains(rowid))
                    << test::DescribeRow(table, rowid, compared, originalRows_->at(table))
                    << ", not of the leaf's table or not named\n"
                    << message.toStdString();
            }
        }
    }
    repaired.reset();
    test::ExpectTakenByBothPrograms();
}

INSTANTIATE_TEST_SUITE_P(DeleteStopped, OwnJournalBesideALostLeafTest,
                         ::testing::Values(LostLeaf{"CategoriesLeafBesideFreeListCount", "kategorie", fieldChanged(36)},
                                           LostLeaf{"CategoryCodesLeafBesideSecondHalfZeroed", "kategorie_kod",
                                                    test::ZeroSecondHalfOfPageOne},
                                           LostLeaf{"AccountsLeafBesideChangeCounter", "konta", fieldChanged(24)},
                                           LostLeaf{"TransfersLeafBesideFreeListCount", "wewnetrzne", fieldChanged(36)},
                                           LostLeaf{"SchemaLeafBesideChangeCounter", "sqlite_schema",
                                                    fieldChanged(24)}),
                         [](const ::testing::TestParamInfo<LostLeaf>& info) { return std::string(info.param.name); });

// A delete that spills its page cache more than once, stopped before the
// journal's next sync: the engine has begun a section of the journal,
// written its header without the magic and records after it, and written
// none of that section's pages to the file (it writes the magic only after
// syncing the records, and a page only after syncing its record). Its
// roll-back ends at the first header without the magic, so a power cut that
// loses that header's sector, or keeps it as written, or cuts the journal in
// the section's records, leaves a journal the engine rolls back to exactly
// the rows before the delete, and every tool takes it so. A section synced
// before it is another matter: where its header or a record is lost, or its
// count is garbled short, the engine leaves pages of it changed in the file,
// and the journal stays damaged.
const QByteArray JournalMagic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
constexpr qint64 Sector = 512;
constexpr qint64 PageSize = 4096;
constexpr qint64 RecordSize = PageSize + 8;

quint32 numberAt(const QByteArray& bytes, qint64 at) { return qFromBigEndian<quint32>(bytes.constData() + at); }

// Where the journal's sections begin as the engine reads them: the first at
// its start, each next at the sector after the records the one before
// counts, up to the first whose header lacks the magic.
std::vector<qint64> sectionsOf(const QByteArray& journal)
{
    std::vector<qint64> sections;
    for (qint64 at = 0; at + Sector <= journal.size();) {
        sections.push_back(at);
        if (!journal.mid(at, 8).startsWith(JournalMagic))
            break;
        const qint64 end = at + Sector + numberAt(journal, at + 8) * RecordSize;
        at = (end + Sector - 1) / Sector * Sector;
    }
    return sections;
}

// The data file and its journal as a write left them, and where the
// journal's sections begin.
struct StoppedWrite {
    QByteArray file;
    QByteArray journal;
    std::vector<qint64> sections;
};

// Watches the journal of a write to `file` and keeps the last state, between
// two of the engine's steps, in which the journal holds `sections` sections,
// the last begun with records but not yet synced.
struct Recording {
    QString file;
    std::size_t sections = 0;
    qint64 journalSize = 0;  // none yet
    bool synced = false;
    std::optional<StoppedWrite> stopped;

    static int step(void* context)
    {
        Recording& recording = *static_cast<Recording*>(context);
        const QString journalPath = journalOf(recording.file);
        if (recording.synced || QFileInfo(journalPath).size() == recording.journalSize)
            return 0;
        const QByteArray journal = test::FileBytes(journalPath);
        recording.journalSize = journal.size();
        const std::vector<qint64> sections = sectionsOf(journal);
        recording.synced =
            sections.size() > recording.sections
            || (sections.size() == recording.sections && journal.mid(sections.back(), 8).startsWith(JournalMagic));
        if (sections.size() == recording.sections && !recording.synced && journal.size() > sections.back() + Sector)
            recording.stopped = StoppedWrite{test::FileBytes(recording.file), journal, sections};
        return 0;
    }
};

// What `statement`, run with a cache of 20 pages in a copy of the household
// at `household`, leaves stopped before it syncs its journal's `sections`th
// section. The write itself is rolled back.
std::optional<StoppedWrite> stoppedBeforeSync(const QString& household, const char* statement, std::size_t sections)
{
    QTemporaryDir dir;
    Recording recording;
    recording.file = dir.filePath(QStringLiteral("stopped.fns"));
    recording.sections = sections;
    if (!QFile::copy(household, recording.file))
        return std::nullopt;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(recording.file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr)
        == SQLITE_OK) {
        sqlite3_exec(db, "PRAGMA synchronous=FULL; PRAGMA cache_size=20; BEGIN;", nullptr, nullptr, nullptr);
        sqlite3_progress_handler(db, 1, Recording::step, &recording);
        sqlite3_exec(db, statement, nullptr, nullptr, nullptr);
        sqlite3_progress_handler(db, 0, nullptr, nullptr);
        sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    return recording.stopped;
}

void headerSectorLost(const QString& journal, qint64 section)
{
    test::OverwriteInFile(journal, section, QByteArray(Sector, '\0'));
}

// Cut in the middle of the section's second record.
void cutInItsRecords(const QString& journal, qint64 section)
{
    test::CutFile(journal, section + Sector + RecordSize * 3 / 2);
}

// The household's spilling delete, stopped before the journal's second
// sync and before its third.
class SpillingDeleteTest : public StoppedDeleteTest {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_NO_FATAL_FAILURE(StoppedDeleteTest::SetUpTestSuite());
        for (const std::size_t sections : {2, 3}) {
            std::optional<StoppedWrite> stopped =
                stoppedBeforeSync(household_->path(), "DELETE FROM transakcje WHERE id % 3 = 0;", sections);
            ASSERT_TRUE(stopped) << "no state with " << sections << " sections, the last not synced";
            // The engine has written pages of the synced sections, and the
            // last section holds more than one record.
            ASSERT_NE(stopped->file, test::FileBytes(household_->path()));
            ASSERT_GT(stopped->journal.size(), stopped->sections.back() + Sector + 2 * RecordSize);
            stopped_[sections] = *stopped;
        }
    }
    static void TearDownTestSuite()
    {
        stopped_.clear();
        StoppedDeleteTest::TearDownTestSuite();
    }

    // Puts the delete stopped with `sections` sections beside the program in
    // place of the one stopped at its end.
    void putStopped(std::size_t sections)
    {
        const StoppedWrite& stopped = stopped_.at(sections);
        writeFile(DataFilePath(), stopped.file);
        writeFile(journalOf(DataFilePath()), stopped.journal);
    }

    static inline std::map<std::size_t, StoppedWrite> stopped_;
};

// How the last section, never synced, was left.
struct NeverSynced {
    const char* name;
    std::function<void(const QString& journal, qint64 lastSection)> left;
};

void PrintTo(const NeverSynced& section, std::ostream* out) { *out << section.name; }

class NeverSyncedSectionTest : public SpillingDeleteTest, public ::testing::WithParamInterface<NeverSynced> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SpillingDeleteTest::SetUp());
        putStopped(2);
        GetParam().left(journalOf(DataFilePath()), stopped_.at(2).sections.back());
    }
};

TEST_P(NeverSyncedSectionTest, TheJournalIsTheFilesOwnAndWhole)
{
    EXPECT_EQ(JudgeJournal(DataFilePath()), JournalStanding::Whole);
    EXPECT_EQ(JudgeJournalByItsRollBack(DataFilePath(), DataFilePassword()), JournalStanding::Whole);
}

TEST_P(NeverSyncedSectionTest, BrivnaStartsOnTheFileRolledBack) { expectBrivnaStartsOnTheFileRolledBack(); }

TEST_P(NeverSyncedSectionTest, ArchiveArchivesTheFileRolledBack) { expectArchiveArchivesTheFileRolledBack(); }

TEST_P(NeverSyncedSectionTest, TheRepairRollsItBackAndFindsTheFileSound)
{
    expectTheRepairRollsItBackAndFindsTheFileSound();
}

INSTANTIATE_TEST_SUITE_P(SpillingDelete, NeverSyncedSectionTest,
                         ::testing::Values(NeverSynced{"HeaderSectorLost", headerSectorLost},
                                           NeverSynced{"MagicNeverWritten", [](const QString&, qint64) {}},
                                           NeverSynced{"CutShortInItsRecords", cutInItsRecords},
                                           NeverSynced{"HeaderSectorLostAndCutShort",
                                                       [](const QString& journal, qint64 lastSection) {
    headerSectorLost(journal, lastSection);
    cutInItsRecords(journal, lastSection);
                                                       }}),
                         [](const ::testing::TestParamInfo<NeverSynced>& info) {
    return std::string(info.param.name);
});

// A synced section damaged besides: the engine stops in it, or before it,
// and leaves pages of it changed in the file.
struct SyncedDamage {
    const char* name;
    std::size_t sections;  // of the stopped delete
    std::function<void(const QString& journal, const std::vector<qint64>& sections)> damage;
};

void PrintTo(const SyncedDamage& damage, std::ostream* out) { *out << damage.name; }

class SyncedSectionDamagedTest : public SpillingDeleteTest, public ::testing::WithParamInterface<SyncedDamage> {};

TEST_P(SyncedSectionDamagedTest, TheJournalStaysDamagedAndArchivePointsToRepair)
{
    putStopped(GetParam().sections);
    GetParam().damage(journalOf(DataFilePath()), stopped_.at(GetParam().sections).sections);
    EXPECT_EQ(JudgeJournal(DataFilePath()), JournalStanding::Damaged);
    EXPECT_EQ(JudgeJournalByItsRollBack(DataFilePath(), DataFilePassword()), JournalStanding::Damaged);
    const QString refusal = test::ArchiveRefusal();
    EXPECT_TRUE(refusal.contains(DevededuTextsFor(2).journalDamaged)) << refusal.toStdString();
}

INSTANTIATE_TEST_SUITE_P(SpillingDelete, SyncedSectionDamagedTest,
                         ::testing::Values(
                             // The first section's second record, a byte its checksum counts
                             // garbled; the never-synced section's header lost besides.
                             SyncedDamage{"SyncedRecordGarbled", 2,
                                          [](const QString& journal, const std::vector<qint64>& sections) {
    headerSectorLost(journal, sections.back());
    const qint64 at = Sector + RecordSize + 4 + PageSize - 200;
    test::OverwriteInFile(journal, at, QByteArray(1, char(test::FileBytes(journal).at(at) ^ 0x10)));
                                          }},
                             // The first section's count one short, its last record left; the
                             // never-synced section's header lost besides.
                             SyncedDamage{"SyncedCountShort", 2,
                                          [](const QString& journal, const std::vector<qint64>& sections) {
    headerSectorLost(journal, sections.back());
    QByteArray count(4, '\0');
    qToBigEndian(numberAt(test::FileBytes(journal), 8) - 1, count.data());
    test::OverwriteInFile(journal, 8, count);
                                          }},
                         // The last section synced, its pages written into the file, and
                         // its magic flipped since (the third section not yet begun).
                         SyncedDamage{"LastSyncedMagicFlipped", 3,
                                      [](const QString& journal, const std::vector<qint64>& sections) {
    test::CutFile(journal, sections[2]);
    const qint64 at = sections[1] + 3;
    test::OverwriteInFile(journal, at, QByteArray(1, char(test::FileBytes(journal).at(at) ^ 0x01)));
                                      }},
                         // The same, its header's sector lost since: it reads as one never
                         // synced but for the pages the file holds changed.
                         SyncedDamage{"LastSyncedHeaderSectorLost", 3,
                                      [](const QString& journal, const std::vector<qint64>& sections) {
    test::CutFile(journal, sections[2]);
    headerSectorLost(journal, sections[1]);
                                      }},
    // The second section's header lost, the third begun after it.
    SyncedDamage{
        "SyncedHeaderLost", 3,
        [](const QString& journal, const std::vector<qint64>& sections) { headerSectorLost(journal, sections[1]); }}),
    [](const ::testing::TestParamInfo<SyncedDamage>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brivna
