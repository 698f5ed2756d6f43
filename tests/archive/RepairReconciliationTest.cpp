// What a repair says of itself, held against the file it was given. A small
// generated household is damaged in varied ways, each drawn from a seed
// (pages zeroed, bytes flipped, a leaf's cell count or a cell's rowid
// changed, a leaf of the schema lost, the file cut short), repaired with
// Devededu's command and compared with the undamaged original row by row:
// every row that is not in the result as it was is named in the repair's
// log, "Nothing was lost" stands only where every row is, the kept copy is
// the given file byte for byte, and Brivna's start and Devededu's restore
// both take the result.
#include "archive/SoundDataFile.h"
#include "core/data/PasswordVerifier.h"
#include "core/data/SchemaUpgrade.h"
#include "data/DataGenerator.h"
#include "tests/archive/RepairedFile.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/RepairLog.h"
#include "tests/support/RowComparison.h"
#include "tests/support/TestDataFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>

namespace brivna {
namespace {

using Rows = test::RowsByRowid;

const QString Entries = QStringLiteral("transakcje");
const QString Counterparties = QStringLiteral("kontrahent");

// Where the trees of the undamaged file lie, as dbstat tells.
struct Layout {
    qint64 pageSize = 0;
    qint64 pageCount = 0;
    std::map<QString, std::vector<qint64>> leaves;  // of each table's tree
    std::vector<qint64> treePages;                  // of every table's and index's tree
    std::vector<qint64> schemaLeaves;
};

Layout layoutOf(const QString& file)
{
    Layout layout;
    std::unique_ptr<Database> db = Database::openExisting(file);
    EXPECT_TRUE(db);
    layout.pageSize = db->scalar("PRAGMA page_size").toLongLong();
    layout.pageCount = db->scalar("PRAGMA page_count").toLongLong();
    for (Recordset rs = db->query("SELECT d.name, d.pageno, d.pagetype, m.type FROM dbstat AS d "
                                  "JOIN sqlite_master AS m ON m.name = d.name ORDER BY d.name, d.path");
         !rs.isEof(); rs.moveNext()) {
        const QString name = rs.value(0).toString();
        const qint64 page = rs.value(1).toLongLong();
        layout.treePages.push_back(page);
        if (rs.value(2).toString() == QLatin1String("leaf") && rs.value(3).toString() == QLatin1String("table"))
            layout.leaves[name].push_back(page);
    }
    layout.schemaLeaves = test::TreePages(file, QStringLiteral("sqlite_schema"), QStringLiteral("leaf"));
    return layout;
}

// One damage, drawn from its seed.
struct SeededDamage {
    const char* name;
    unsigned seed;
    std::function<void(const QString& file, const Layout& layout, std::mt19937& random)> damage;
};

void PrintTo(const SeededDamage& damage, std::ostream* out) { *out << damage.name; }

template <typename T>
const T& anyOf(const std::vector<T>& items, std::mt19937& random)
{
    return items[std::uniform_int_distribution<size_t>(0, items.size() - 1)(random)];
}

void zeroPages(const QString& file, const std::vector<qint64>& pages, size_t count, std::mt19937& random)
{
    for (size_t i = 0; i < count; ++i)
        test::ZeroPage(file, anyOf(pages, random));
}

// Lowers the cell count of a table leaf by one: its last cell drops out of
// what the engine reads.
void lowerCellCount(const QString& file, qint64 page)
{
    test::SetCellCount(file, page, test::CellCount(file, page) - 1);
}

// Gives the cell in the middle of a table leaf another rowid, one no row has.
void changeRowid(const QString& file, qint64 page, int freeRowid)
{
    test::SetCellRowid(file, page, test::CellCount(file, page) / 2, freeRowid);
}

class RepairReconciliationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        originalHousehold_ = new test::SmallPageHousehold(test::TwoThousandEntries());
        original_ = originalHousehold_->path();
        ASSERT_EQ(originalHousehold_->error(), QString());
        originalRows_ = &originalHousehold_->rows();
        layout_ = new Layout(layoutOf(original_));
    }
    static void TearDownTestSuite()
    {
        delete layout_;
        delete originalHousehold_;
    }
    void SetUp() override
    {
        ASSERT_TRUE(layout_ && originalRows_);
        program_.emplace(original_);
        ASSERT_TRUE(program_->isValid());
    }

    static QByteArray keptCopy()
    {
        const QStringList kept = QDir(DataFolder()).entryList({QStringLiteral("fendro-damaged-*.fns")}, QDir::Files);
        EXPECT_EQ(kept.size(), 1);
        return kept.isEmpty() ? QByteArray() : test::FileBytes(QDir(DataFolder()).filePath(kept[0]));
    }

    static const Layout& layout() { return *layout_; }
    static const std::map<QString, Rows>& originalRows() { return *originalRows_; }

private:
    static inline test::SmallPageHousehold* originalHousehold_ = nullptr;
    static inline QString original_;
    static inline const std::map<QString, Rows>* originalRows_ = nullptr;
    static inline Layout* layout_ = nullptr;
    std::optional<test::ProgramFolderWithCopy> program_;
};

class SeededDamageTest : public RepairReconciliationTest, public ::testing::WithParamInterface<SeededDamage> {};

TEST_P(SeededDamageTest, EveryRowNotSavedAsItWasIsNamedAndNothingLostIsSaidOnlyWhenNoneIs)
{
    std::mt19937 random(GetParam().seed);
    GetParam().damage(DataFilePath(), layout(), random);
    const QByteArray damaged = test::FileBytes(DataFilePath());

    const QString message = test::RepairDataFile();
    const QStringList summary = message.split(u'\n');
    const DevededuTexts& texts = DevededuTextsFor(2);
    EXPECT_EQ(keptCopy(), damaged);

    std::unique_ptr<Database> repaired = Database::openExisting(DataFilePath());
    ASSERT_TRUE(repaired);
    const std::map<QString, std::set<qint64>> named = test::RowsNamedInLog(summary, originalRows());
    const test::RowComparison comparison = test::CompareRows(*repaired, originalRows());
    repaired.reset();
    qint64 missing = 0;
    for (const auto& [table, compared] : comparison) {
        const auto inLog = named.find(table);
        missing += qint64(compared.missing.size());
        for (const std::set<qint64>* rows : {&compared.missing, &compared.differing}) {
            for (const qint64 rowid : *rows)
                EXPECT_TRUE(inLog != named.end() && inLog->second.count(rowid))
                    << test::DescribeRow(table, rowid, compared, originalRows().at(table)) << ", not named in the log\n"
                    << message.toStdString();
        }
    }
    // Where nothing tells whether every row came back (a table gathered
    // from loose pages, with no index or counter to count them by), the
    // summary says so though every row did.
    if (summary.contains(texts.nothingLost)) {
        EXPECT_EQ(test::RowsNotEqual(comparison), 0) << message.toStdString();
    }
    if (missing > 0) {
        EXPECT_TRUE(summary.value(0) == texts.repairDoneWithLoss || summary.value(0) == texts.repairDoneMaybeWithLoss)
            << message.toStdString();
    }
    test::ExpectTakenByBothPrograms();
}

INSTANTIATE_TEST_SUITE_P(Seeded, SeededDamageTest,
                         ::testing::
                             Values(SeededDamage{"EntryLeavesZeroed", 11,
                                                 [](const QString& f, const Layout& l,
                                                    std::mt19937& r) { zeroPages(f, l.leaves.at(Entries), 3, r); }},
                                    SeededDamage{"PagesOfAnyTreeZeroed", 12,
                                                 [](const QString& f, const Layout& l,
                                                    std::mt19937& r) { zeroPages(f, l.treePages, 4, r); }},
                                    SeededDamage{"BytesFlippedInEntryLeaves", 13,
                                                 [](const QString& f, const Layout& l, std::mt19937& r) {
    for (int i = 0; i < 4; ++i) {
        const qint64 page = anyOf(l.leaves.at(Entries), r);
        const auto at = qsizetype(std::uniform_int_distribution<qint64>(0, l.pageSize - 1)(r));
        test::FlipBitsInPage(f, page, at, char(1 << (r() % 8)));
    }
                                                 }},
                                    SeededDamage{
                                        "EntryCellCountLowered", 14,
                                        [](const QString& f, const Layout& l,
                                           std::mt19937& r) { lowerCellCount(f, anyOf(l.leaves.at(Entries), r)); }},
                                    SeededDamage{
                                        "CounterpartyCellCountLowered", 15,
                                        [](const QString& f, const Layout& l,
                                           std::mt19937&
                                               r) { lowerCellCount(f, anyOf(l.leaves.at(Counterparties), r)); }},
                                    SeededDamage{
                                        "EntryRowidChanged", 16,
                                        [](const QString& f, const Layout& l,
                                           std::mt19937& r) { changeRowid(f, anyOf(l.leaves.at(Entries), r), 9000); }},
                                    SeededDamage{"SchemaLeafZeroed", 17,
                                                 [](const QString& f, const Layout& l,
                                                    std::mt19937& r) { zeroPages(f, l.schemaLeaves, 1, r); }},
                                    SeededDamage{"CutShort", 18,
                                                 [](const QString& f, const Layout& l, std::mt19937& r) {
    test::CutFile(f, (l.pageCount - std::uniform_int_distribution<qint64>(1, 3)(r)) * l.pageSize);
                                                 }},
                         SeededDamage{"LeafZeroedAndBytesFlippedAndCut", 19,
                                      [](const QString& f, const Layout& l, std::mt19937& r) {
    zeroPages(f, l.leaves.at(Entries), 1, r);
    const qint64 page = anyOf(l.treePages, r);
    test::FlipBitsInPage(f, page, qsizetype(r() % l.pageSize), char(0xff));
    test::CutFile(f, (l.pageCount - 1) * l.pageSize);
                                      }}),
    [](const ::testing::TestParamInfo<SeededDamage>& info) { return std::string(info.param.name); });

// Damage to the counterparties, whose table has no index: their id counter
// alone tells how many there were, and entries name most of them, so that a
// lost one they name comes back as a placeholder. The summary's count of
// counterparties not saved is the true one or bounds that hold it (a lower
// bound never above it), and every counterparty not saved as it was is
// named in the log, those no row names too.
struct CounterpartyDamage {
    const char* name;
    // Done through the engine before the damage, to the household as it is then.
    const char* before;
    std::function<void(const QString& file, const Layout& layout)> damage;
};

void PrintTo(const CounterpartyDamage& damage, std::ostream* out) { *out << damage.name; }

// The first overflow page's number in the cell of the counterparty under
// `rowid` set to 0: its record runs on into nothing.
void cutOverflowOfCounterparty(const QString& file, qint64 rowid)
{
    for (const qint64 page : test::TreePages(file, Counterparties, QStringLiteral("leaf"))) {
        for (int cell = 0; cell < test::CellCount(file, page); ++cell) {
            if (test::CellRowid(file, page, cell) != rowid)
                continue;
            const qsizetype end = test::CellOffset(file, page, cell) + test::CellLength(file, page, cell);
            ASSERT_GT(test::PageNumberInPage(file, page, end - 4), 0);
            test::SetPageNumberInPage(file, page, end - 4, 0);
            return;
        }
    }
    FAIL() << "no cell of counterparty " << rowid;
}

class CounterpartyCountTest : public RepairReconciliationTest,
                              public ::testing::WithParamInterface<CounterpartyDamage> {};

TEST_P(CounterpartyCountTest, CountNotSavedIsTheTrueOneAndEachIsNamed)
{
    if (const char* before = GetParam().before)
        test::WithDataFile([&](Database& db) { ASSERT_TRUE(db.execute(QString::fromLatin1(before))); });
    const std::map<QString, Rows> original = test::DataFileRows();
    GetParam().damage(DataFilePath(), layout());

    const QString message = test::RepairDataFile();
    const QStringList summary = message.split(u'\n');
    const DevededuTexts& texts = DevededuTextsFor(2);
    std::unique_ptr<Database> repaired = Database::openExisting(DataFilePath());
    ASSERT_TRUE(repaired);
    const test::RowComparison comparison = test::CompareRows(*repaired, original);
    repaired.reset();
    const test::TableComparison& counterparties = comparison.at(Counterparties);
    std::set<qint64> notSaved = counterparties.missing;
    notSaved.insert(counterparties.differing.begin(), counterparties.differing.end());
    ASSERT_FALSE(notSaved.empty()) << message.toStdString();
    // A placeholder stands under the id of a lost counterparty: not saved.
    // The id counter tells at most how many there were; a count said is
    // the true one, or bounds that hold it.
    const auto truth = qint64(notSaved.size());
    const std::map<QString, test::CountLine> counts = test::CountLines(summary);
    const auto said = counts.find(texts.counterpartiesTable);
    ASSERT_NE(said, counts.end()) << message.toStdString();
    const test::CountLine& count = said->second;
    EXPECT_EQ(count.saved, qint64(original.at(Counterparties).size()) - truth) << count.line;
    if (count.lost) {
        EXPECT_EQ(*count.lost, truth) << count.line;
    } else {
        EXPECT_LE(count.lostAtLeast, truth) << count.line;
        ASSERT_TRUE(count.lostAtMost) << count.line;
        EXPECT_GE(*count.lostAtMost, truth) << count.line;
    }

    const std::set<qint64> named = test::RowsNamedInLog(summary, original)[Counterparties];
    for (const qint64 rowid : notSaved)
        EXPECT_TRUE(named.count(rowid)) << "counterparty " << rowid << " not named in the log\n"
                                        << message.toStdString();
    test::ExpectTakenByBothPrograms();
}

INSTANTIATE_TEST_SUITE_P(Lost, CounterpartyCountTest,
                         ::testing::Values(CounterpartyDamage{"FirstLeafZeroed", nullptr,
                                                              [](const QString& f, const Layout& l) {
    test::ZeroPage(f, l.leaves.at(Counterparties).front());
                                                              }},
                                           CounterpartyDamage{"LastLeafZeroed", nullptr,
                                                              [](const QString& f, const Layout& l) {
    test::ZeroPage(f, l.leaves.at(Counterparties).back());
                                                              }},
                         CounterpartyDamage{"FileCutAtTheirLastLeaf", nullptr,
                                            [](const QString& f, const Layout& l) {
    test::CutFile(f, (l.leaves.at(Counterparties).back() - 1) * l.pageSize);
                                            }},
                         CounterpartyDamage{
                             "OverflowPointerCut",
                             "UPDATE kontrahent SET adres = (WITH RECURSIVE w(n) AS (SELECT 1 UNION ALL SELECT n + 1 "
                             "FROM w WHERE n < 900) SELECT group_concat('street', ' ') FROM w) WHERE id = 2",
                             [](const QString& f, const Layout&) { cutOverflowOfCounterparty(f, 2); }}),
    [](const ::testing::TestParamInfo<CounterpartyDamage>& info) { return std::string(info.param.name); });

// A counterparty's address long enough to run on over pages of overflow,
// its other texts after it; the chain's last page zeroed, the chain still
// whole (that page's number of a next page is 0 anyway), so that the end of
// the record reads as zero bytes: the verdict refuses the file and points to
// Repair; the repair keeps each such text up to its first zero byte, names
// the row with the text read and kept, and does not say nothing was lost;
// every other row is the original's, and Archive and Brivna's start take
// the result.
TEST_F(RepairReconciliationTest, ATextWhoseLastOverflowPageIsZeroedIsKeptUpToItsFirstZeroAndNamed)
{
    constexpr qint64 Counterparty = 2;
    const QString bankAccount = QStringLiteral("61 1090 1014 0000 0712 1981");
    test::WithDataFile([&](Database& db) {
        ASSERT_TRUE(
            db.execute({"UPDATE kontrahent SET adres = (WITH RECURSIVE w(n) AS (SELECT 1 UNION ALL SELECT n + 1 "
                        "FROM w WHERE n < 900) SELECT group_concat('street', ' ') FROM w), konto = ? "
                        "WHERE id = ?",
                        {bankAccount, Counterparty}}));
    });
    const std::map<QString, Rows> original = test::DataFileRows();
    const std::vector<qint64> overflow = test::TreePages(DataFilePath(), Counterparties, QStringLiteral("overflow"));
    ASSERT_FALSE(overflow.empty());
    test::ZeroPage(DataFilePath(), overflow.back());
    const DevededuTexts& texts = DevededuTextsFor(2);
    EXPECT_FALSE(CheckSoundDataFile(DataFilePath(), DataFilePassword()).sound());
    const QString refusal = test::ArchiveRefusal();
    EXPECT_TRUE(refusal.contains(texts.repairFirst)) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(texts.ruleZeroInText.arg(1))) << refusal.toStdString();

    const QString message = test::RepairDataFile();
    const QStringList summary = message.split(u'\n');
    EXPECT_FALSE(summary.contains(texts.nothingLost)) << message.toStdString();
    EXPECT_TRUE(message.contains(texts.textsCut)) << message.toStdString();
    std::unique_ptr<Database> repaired = Database::openExisting(DataFilePath());
    ASSERT_TRUE(repaired);
    const test::RowComparison comparison = test::CompareRows(*repaired, original);
    repaired.reset();
    for (const auto& [table, compared] : comparison)
        EXPECT_EQ(compared.notEqual(), table == Counterparties ? 1 : 0) << table.toStdString() << "\n"
                                                                        << message.toStdString();
    EXPECT_EQ(comparison.at(Counterparties).differing, std::set<qint64>{Counterparty});

    // Each text of the row the same as before or cut short, the bank account
    // (on the zeroed page whole) among them; each cut one named with what
    // was kept and how much was not.
    const QString log = test::RepairLogText(summary);
    const QVariantList& before = original.at(Counterparties).at(Counterparty);
    QVariantList after;
    QStringList columns;
    test::WithDataFile([&](Database& db) {
        after = test::RowsOf(db, Counterparties).at(Counterparty);
        columns = db.columnNames(Counterparties);
    });
    ASSERT_EQ(after.size(), before.size());
    ASSERT_EQ(columns.size(), before.size());
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const QString read = before[i].toString(), kept = after[i].toString();
        EXPECT_TRUE(read.startsWith(kept)) << columns[i].toStdString();
        if (kept == read)
            continue;
        const qsizetype notKept = read.size() - kept.size();
        const QString note = ForCount(texts.textCut, notKept).arg(columns[i], kept).arg(notKept);
        EXPECT_TRUE(log.contains(note)) << note.toStdString() << "\n" << log.toStdString();
    }
    EXPECT_LT(after.back().toString().size(), bankAccount.size());
    std::vector<QString> tables;
    for (const auto& [table, rows] : original)
        tables.push_back(table);
    EXPECT_TRUE(test::RowsNamedInRepairLog(summary, tables)[texts.textsCut][Counterparties].count(Counterparty))
        << message.toStdString();
    EXPECT_TRUE(test::ArchiveRefusal().isEmpty()) << message.toStdString();
    test::ExpectTakenByBothPrograms();
}

// An entry names an account or a counterparty no row ever had (99 999),
// that table's id counter is garbled high, lowered below its rows or
// deleted, and the table is damaged besides: the counterparties' first leaf
// overwritten by a page of the wizard's sets the program ships (their tree's
// pages still bound the lost leaf's rows from above; they have no index), or
// an account's limit made too large to count. No counter tells the highest
// id given; the table or its tree does. The entry is given the next id after
// the highest the file holds and is named with what it was read with; the
// placeholder under that id stands for the value, not for a row lost, so a
// count of rows not saved is that of the rows the damage took alone; every
// other row is the original's.
struct DanglingReference {
    const char* name;
    const char* referred;  // the table, and the entries' column naming it
    const char* column;
    const char* counter;  // on the referred table's id counter, through the engine
    // Damages the referred table; the rows it reaches.
    std::function<std::set<qint64>(const Layout& layout)> damage;
};

void PrintTo(const DanglingReference& reference, std::ostream* out) { *out << reference.name; }

class DanglingReferenceTest : public RepairReconciliationTest,
                              public ::testing::WithParamInterface<DanglingReference> {};

TEST_P(DanglingReferenceTest, TakesTheNextIdTheFileHoldsAndOnlyRowsLostAreCounted)
{
    const QString referred = QLatin1String(GetParam().referred);
    const qint64 next = originalRows().at(referred).rbegin()->first + 1;
    constexpr qint64 Dangling = 99999;
    qint64 entry = 0;
    test::WithDataFile([&](Database& db) {
        entry = db.scalar("SELECT MIN(id) FROM transakcje").toLongLong();
        ASSERT_TRUE(db.execute(
            {QStringLiteral("UPDATE transakcje SET %1 = ? WHERE id = ?").arg(QLatin1String(GetParam().column)),
             {Dangling, entry}}));
        ASSERT_TRUE(db.execute({QLatin1String(GetParam().counter), {referred}}));
    });
    std::set<qint64> reached;
    ASSERT_NO_FATAL_FAILURE(reached = GetParam().damage(layout()));

    const QString message = test::RepairDataFile();
    const QStringList summary = message.split(u'\n');
    const DevededuTexts& texts = DevededuTextsFor(2);
    std::unique_ptr<Database> repaired = Database::openExisting(DataFilePath());
    ASSERT_TRUE(repaired);
    EXPECT_EQ(
        repaired
            ->scalar({QStringLiteral("SELECT %1 FROM transakcje WHERE id = ?").arg(QLatin1String(GetParam().column)),
                      {entry}})
            .toLongLong(),
        next)
        << message.toStdString();
    const test::RowComparison comparison = test::CompareRows(*repaired, originalRows());
    repaired.reset();
    std::vector<QString> tables;
    for (const auto& [table, rows] : originalRows())
        tables.push_back(table);
    test::RowsNamed named = test::RowsNamedInRepairLog(summary, tables);
    EXPECT_TRUE(named[texts.referencesNumbered][Entries].count(entry)) << message.toStdString();
    EXPECT_TRUE(named[texts.placeholdersMade][referred].count(next)) << message.toStdString();
    // Not saved: a row missing, or a placeholder in a row's place.
    qint64 notSaved = 0;
    for (const auto& [table, compared] : comparison) {
        if (table != referred) {
            EXPECT_EQ(compared.notEqual(), table == Entries ? 1 : 0) << table.toStdString() << "\n"
                                                                     << message.toStdString();
            continue;
        }
        EXPECT_EQ(compared.added, std::set<qint64>{next}) << message.toStdString();
        for (const std::set<qint64>* notEqual : {&compared.missing, &compared.differing}) {
            for (const qint64 rowid : *notEqual) {
                EXPECT_TRUE(reached.count(rowid))
                    << test::DescribeRow(table, rowid, compared, originalRows().at(table));
                notSaved += notEqual == &compared.missing || named[texts.placeholdersMade][table].count(rowid);
            }
        }
    }
    EXPECT_TRUE(comparison.at(Entries).differing.count(entry));
    const std::map<QString, test::CountLine> counts = test::CountLines(summary);
    const auto count = counts.find(TableInUserWords(texts, referred));
    ASSERT_NE(count, counts.end()) << message.toStdString();
    if (count->second.lost) {
        EXPECT_EQ(*count->second.lost, notSaved) << count->second.line;
    } else {
        EXPECT_LE(count->second.lostAtLeast, notSaved) << count->second.line;
        EXPECT_GE(count->second.lostAtMost.value_or(notSaved), notSaved) << count->second.line;
    }
    test::ExpectTakenByBothPrograms();
}

// The rows on the counterparties' first leaf, overwritten by a page of the wizard's sets.
std::set<qint64> overwriteFirstCounterpartiesLeaf(const Layout& layout)
{
    const std::vector<qint64>& leaves = layout.leaves.at(Counterparties);
    EXPECT_GE(leaves.size(), 2u);  // the highest id stays on a leaf of its own
    std::set<qint64> rowids;
    for (int cell = 0; cell < test::CellCount(DataFilePath(), leaves.front()); ++cell)
        rowids.insert(test::CellRowid(DataFilePath(), leaves.front(), cell));
    test::CopyPage(DataFilePath(), layout.leaves.at(QStringLiteral("kreatorkategorie")).front(), leaves.front());
    return rowids;
}

// The first account, its limit made too large to count.
std::set<qint64> accountsLimitTooLarge(const Layout&)
{
    qint64 account = 0;
    test::WithDataFile([&](Database& db) {
        account = db.scalar("SELECT MIN(id) FROM konta").toLongLong();
        EXPECT_TRUE(db.execute({"UPDATE konta SET \"limit\" = 1e300 WHERE id = ?", {account}}));
    });
    return {account};
}

constexpr const char* CounterGarbledHigh = "UPDATE sqlite_sequence SET seq = 1000000000000 WHERE name = ?";
constexpr const char* CounterLowered = "UPDATE sqlite_sequence SET seq = 1 WHERE name = ?";
constexpr const char* CounterDeleted = "DELETE FROM sqlite_sequence WHERE name = ?";

INSTANTIATE_TEST_SUITE_P(
    CounterDamaged, DanglingReferenceTest,
    ::testing::Values(DanglingReference{"CounterpartiesGarbledHigh", "kontrahent", "kontrahent", CounterGarbledHigh,
                                        overwriteFirstCounterpartiesLeaf},
                      DanglingReference{"CounterpartiesLowered", "kontrahent", "kontrahent", CounterLowered,
                                        overwriteFirstCounterpartiesLeaf},
                      DanglingReference{"CounterpartiesDeleted", "kontrahent", "kontrahent", CounterDeleted,
                                        overwriteFirstCounterpartiesLeaf},
                      DanglingReference{"AccountsGarbledHigh", "konta", "konto", CounterGarbledHigh,
                                        accountsLimitTooLarge},
                      DanglingReference{"AccountsDeleted", "konta", "konto", CounterDeleted, accountsLimitTooLarge}),
    [](const ::testing::TestParamInfo<DanglingReference>& info) { return std::string(info.param.name); });

// The counterparties' id counter set to 0 while their cells lie whole, on a
// leaf whose count of cells was made two too high: the table has no index,
// so the counter is their only witness besides the cells, and it is itself
// damage. Where every leaf of theirs is so damaged (the one leaf of a small
// household), no sound leaf shows the counter wrong; where counterparties
// were added and removed before, the two pointers past the true count are
// left from the cells removed and lead outside the cell area. Every
// counterparty lying whole comes back as it was, nothing else changes, and
// no count of rows lost is said above the truth, which is none.
class CounterpartyCellCountTest : public RepairReconciliationTest,
                                  public ::testing::WithParamInterface<CounterpartyDamage> {};

// The count of cells of a leaf made two too high.
void raiseCellCount(const QString& file, qint64 leaf)
{
    test::SetCellCount(file, leaf, test::CellCount(file, leaf) + 2);
}

TEST_P(CounterpartyCellCountTest, EveryCounterpartyLyingWholeIsSaved)
{
    test::WithDataFile([&](Database& db) { ASSERT_TRUE(db.executeScript(QString::fromLatin1(GetParam().before))); });
    const std::map<QString, Rows> original = test::DataFileRows();
    GetParam().damage(DataFilePath(), layout());

    const QString message = test::RepairDataFile();
    const QStringList summary = message.split(u'\n');
    std::unique_ptr<Database> repaired = Database::openExisting(DataFilePath());
    ASSERT_TRUE(repaired);
    for (const auto& [table, compared] : test::CompareRows(*repaired, original)) {
        EXPECT_EQ(compared.notEqual(), 0) << table.toStdString() << " not as it was\n" << message.toStdString();
    }
    repaired.reset();
    const DevededuTexts& texts = DevededuTextsFor(2);
    const std::map<QString, test::CountLine> counts = test::CountLines(summary);
    const auto said = counts.find(texts.counterpartiesTable);
    ASSERT_NE(said, counts.end()) << message.toStdString();
    EXPECT_EQ(said->second.saved, qint64(original.at(Counterparties).size())) << said->second.line;
    EXPECT_EQ(said->second.lost.value_or(said->second.lostAtLeast), 0) << said->second.line;
    EXPECT_TRUE(test::RowsNamedInLog(summary, original)[Counterparties].empty()) << message.toStdString();
    EXPECT_FALSE(message.contains(texts.placeholdersMade)) << message.toStdString();
    test::ExpectTakenByBothPrograms();
}

INSTANTIATE_TEST_SUITE_P(
    CounterZero, CounterpartyCellCountTest,
    ::testing::Values(
        CounterpartyDamage{"EveryLeafCountTwoHigh", "UPDATE sqlite_sequence SET seq = 0 WHERE name = 'kontrahent'",
                           [](const QString& f, const Layout& l) {
    for (const qint64 leaf : l.leaves.at(Counterparties))
        raiseCellCount(f, leaf);
                           }},
        CounterpartyDamage{"PointersLeftFromRemovedCells",
                           "INSERT INTO kontrahent (skrocona, nazwa) SELECT 'Short ' || id, 'Removed ' || id "
                           "FROM kontrahent WHERE id <= 8; DELETE FROM kontrahent WHERE nazwa LIKE 'Removed %'; "
                           "UPDATE sqlite_sequence SET seq = 0 WHERE name = 'kontrahent'",
                           [](const QString& f, const Layout&) {
    raiseCellCount(f, test::TreePages(f, Counterparties, QStringLiteral("leaf")).back());
                           }}),
    [](const ::testing::TestParamInfo<CounterpartyDamage>& info) { return std::string(info.param.name); });

// Every table of the result but `damaged` holds the original's rows as they were.
void expectOtherTablesAsTheyWere(const test::RowComparison& comparison, const QString& damaged, const QString& message)
{
    for (const auto& [table, compared] : comparison) {
        if (table != damaged) {
            EXPECT_EQ(compared.notEqual(), 0) << table.toStdString() << " not as it was\n" << message.toStdString();
        }
    }
}

// A leaf of the entries or of the planned entries (the two tables share a
// layout) copied over the accounts' only page. The engine reads their
// records there as accounts (nine columns where an account has eight, a
// date where an account's name stands), which the accounts' layout refuses:
// none becomes an account, whether their ids are the accounts' own (the
// first leaf) or lie above them (the last). The accounts the rows name come
// back as placeholders under their own ids, of the kind the accounts' index
// still holds, and are named; those no row names are named lost, their
// count exact by that index, read whole. Every other table is as it was.
struct LeafOverAccounts {
    const char* name;
    const char* table;  // whose leaf is copied
    bool last;          // its last leaf, else its first
};

void PrintTo(const LeafOverAccounts& leaf, std::ostream* out) { *out << leaf.name; }

class LeafOverAccountsTest : public RepairReconciliationTest, public ::testing::WithParamInterface<LeafOverAccounts> {};

TEST_P(LeafOverAccountsTest, NoRecordOfAnotherTableBecomesAnAccount)
{
    const QString accounts = QStringLiteral("konta");
    const std::vector<qint64>& own = layout().leaves.at(accounts);
    ASSERT_EQ(own.size(), 1u);
    const QString copied = QLatin1String(GetParam().table);
    const std::vector<qint64>& leaves = layout().leaves.at(copied);
    test::CopyPage(DataFilePath(), GetParam().last ? leaves.back() : leaves.front(), own.front());

    const QString message = test::RepairDataFile();
    const QStringList summary = message.split(u'\n');
    const DevededuTexts& texts = DevededuTextsFor(2);
    std::unique_ptr<Database> repaired = Database::openExisting(DataFilePath());
    ASSERT_TRUE(repaired);
    const Rows& before = originalRows().at(accounts);
    constexpr int Name = 1, Kind = 3, RowAccount = 7;
    const Rows after = test::RowsOf(*repaired, accounts);
    for (const auto& [id, row] : after) {
        const auto was = before.find(id);
        ASSERT_NE(was, before.end()) << "account " << id << " the original lacked\n" << message.toStdString();
        if (test::SameRow(row, was->second))
            continue;
        EXPECT_EQ(row.value(Name).toString(), texts.recoveredAccount.arg(id)) << message.toStdString();
        EXPECT_EQ(row.value(Kind), was->second.value(Kind)) << "account " << id;
    }
    std::set<qint64> named;
    for (const QString& naming : {Entries, QStringLiteral("zaplanowane")}) {
        for (const auto& [id, row] : originalRows().at(naming))
            named.insert(row.value(RowAccount).toLongLong());
    }
    for (const qint64 id : named)
        EXPECT_TRUE(after.count(id)) << "account " << id << " rows name\n" << message.toStdString();
    const test::RowComparison comparison = test::CompareRows(*repaired, originalRows());
    repaired.reset();
    expectOtherTablesAsTheyWere(comparison, accounts, message);
    const test::TableComparison& lost = comparison.at(accounts);
    std::set<qint64> notSaved = lost.missing;
    notSaved.insert(lost.differing.begin(), lost.differing.end());
    const std::set<qint64> inLog = test::RowsNamedInLog(summary, originalRows())[accounts];
    for (const qint64 id : notSaved)
        EXPECT_TRUE(inLog.count(id)) << "account " << id << " not named in the log\n" << message.toStdString();
    const std::map<QString, test::CountLine> counts = test::CountLines(summary);
    const auto said = counts.find(texts.accountsTable);
    ASSERT_NE(said, counts.end()) << message.toStdString();
    EXPECT_EQ(said->second.lost, qint64(notSaved.size())) << said->second.line;
    test::ExpectTakenByBothPrograms();
}

INSTANTIATE_TEST_SUITE_P(OtherTablesLeaf, LeafOverAccountsTest,
                         ::testing::Values(LeafOverAccounts{"EntriesFirst", "transakcje", false},
                                           LeafOverAccounts{"EntriesLast", "transakcje", true},
                                           LeafOverAccounts{"PlannedEntriesFirst", "zaplanowane", false},
                                           LeafOverAccounts{"PlannedEntriesLast", "zaplanowane", true}),
                         [](const ::testing::TestParamInfo<LeafOverAccounts>& info) {
    return std::string(info.param.name);
});

// A table's id counter set to 0 and every leaf of the table zeroed (the
// accounts' only one; the counterparties' leaves below their tree's
// interior page). The engine writes a counter's row with the first id it
// gives, so a counter of 0 is itself damage, and here it would "prove"
// that the table never had a row: the rows other tables name and the
// entries the accounts' index holds prove otherwise. No value a row holds
// is taken for one no id can be: every row naming the table keeps the id
// it named, under which a placeholder stands. The rows lost are counted,
// exactly where an index read whole names them, else from below (never
// above the truth), and "Nothing was lost" is not said.
struct CounterZeroLeavesLost {
    const char* name;
    const char* table;
};

void PrintTo(const CounterZeroLeavesLost& lost, std::ostream* out) { *out << lost.name; }

class CounterZeroLeavesLostTest : public RepairReconciliationTest,
                                  public ::testing::WithParamInterface<CounterZeroLeavesLost> {};

TEST_P(CounterZeroLeavesLostTest, RowsLostAreCountedAndNoReferenceMoves)
{
    const QString table = QLatin1String(GetParam().table);
    test::WithDataFile([&](Database& db) {
        ASSERT_TRUE(db.execute({"UPDATE sqlite_sequence SET seq = 0 WHERE name = ?", {table}}));
    });
    for (const qint64 leaf : layout().leaves.at(table))
        test::ZeroPage(DataFilePath(), leaf);

    const QString message = test::RepairDataFile();
    const QStringList summary = message.split(u'\n');
    const DevededuTexts& texts = DevededuTextsFor(2);
    EXPECT_FALSE(summary.contains(texts.nothingLost)) << message.toStdString();
    std::unique_ptr<Database> repaired = Database::openExisting(DataFilePath());
    ASSERT_TRUE(repaired);
    const test::RowComparison comparison = test::CompareRows(*repaired, originalRows());
    repaired.reset();
    expectOtherTablesAsTheyWere(comparison, table, message);
    // Each row lost, or a placeholder in its place under its own id.
    const test::TableComparison& lost = comparison.at(table);
    EXPECT_TRUE(lost.added.empty()) << message.toStdString();
    std::set<qint64> notSaved = lost.missing;
    notSaved.insert(lost.differing.begin(), lost.differing.end());
    EXPECT_EQ(notSaved.size(), originalRows().at(table).size()) << message.toStdString();
    const std::set<qint64> inLog = test::RowsNamedInLog(summary, originalRows())[table];
    for (const qint64 id : lost.differing)
        EXPECT_TRUE(inLog.count(id)) << table.toStdString() << " " << id << " not named in the log\n"
                                     << message.toStdString();
    const std::map<QString, test::CountLine> counts = test::CountLines(summary);
    const auto said = counts.find(TableInUserWords(texts, table));
    ASSERT_NE(said, counts.end()) << message.toStdString();
    const test::CountLine& count = said->second;
    const auto truth = qint64(notSaved.size());
    if (count.lost) {
        EXPECT_EQ(*count.lost, truth) << count.line;
    } else {
        EXPECT_GE(count.lostAtLeast, qint64(lost.differing.size())) << count.line;
        EXPECT_LE(count.lostAtLeast, truth) << count.line;
        EXPECT_GE(count.lostAtMost.value_or(truth), truth) << count.line;
    }
    test::ExpectTakenByBothPrograms();
}

INSTANTIATE_TEST_SUITE_P(CounterZero, CounterZeroLeavesLostTest,
                         ::testing::Values(CounterZeroLeavesLost{"AccountsOnlyLeaf", "konta"},
                                           CounterZeroLeavesLost{"CounterpartiesEveryLeaf", "kontrahent"}),
                         [](const ::testing::TestParamInfo<CounterZeroLeavesLost>& info) {
    return std::string(info.param.name);
});

// A leaf of the schema lost with the declarations of the wizard's sets and
// the questions on it, every page of theirs intact, in a file of the
// engine's usual pages (page 1 is then made anew from the schema's other
// leaves, which the engine reads): both tables come back whole, and Brivna
// and the restore take the result.
TEST_F(RepairReconciliationTest, TablesWhoseDeclarationsWereLostComeBackWithEveryRow)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("usual-pages.fns"));
    GeneratorOptions options;
    options.lastDay = QDate(2024, 6, 30);
    options.entries = 2000;
    ASSERT_EQ(GenerateDataFile(file, options), QString());
    std::map<QString, Rows> original;
    {
        std::unique_ptr<Database> db = Database::openExisting(file);
        ASSERT_TRUE(db);
        original = test::HouseholdRows(*db);
    }
    const std::vector<qint64> leaves = test::TreePages(file, QStringLiteral("sqlite_schema"), QStringLiteral("leaf"));
    test::ProgramFolderWithCopy program(file);
    ASSERT_TRUE(program.isValid());
    const auto leaf = std::find_if(leaves.begin(), leaves.end(), [](qint64 page) {
        const QByteArray bytes = test::PageBytes(DataFilePath(), page);
        return bytes.contains("CREATE TABLE kreatorkategorie") && bytes.contains("CREATE TABLE pytania");
    });
    ASSERT_NE(leaf, leaves.end());
    test::ZeroPage(DataFilePath(), *leaf);
    const QByteArray damaged = test::FileBytes(DataFilePath());

    const QString message = test::RepairDataFile();
    EXPECT_EQ(keptCopy(), damaged);
    std::unique_ptr<Database> repaired = Database::openExisting(DataFilePath());
    ASSERT_TRUE(repaired);
    for (const auto& [table, compared] : test::CompareRows(*repaired, original)) {
        EXPECT_EQ(compared.notEqual(), 0) << table.toStdString() << "\n" << message.toStdString();
    }
    EXPECT_GT(original.at(QStringLiteral("kreatorkategorie")).size(), 0u);
    repaired.reset();
    test::ExpectTakenByBothPrograms();

    // A second repair finds nothing to mend.
    const QString again = test::RepairDataFile();
    EXPECT_EQ(again, DevededuTextsFor(2).repairDone) << again.toStdString();
}

// A leaf of the name days, which every file holds as shipped, copied over
// the only page of a table of one row or a few (the version row, the
// settings, the questions, the wizard's mark, the id counters): the engine
// reads the name days there as that table's rows. In the version table a
// name day of the 1st reads as a version row of this version whose access
// verifier is the month, which is no verifier at all: the file is still
// this program's, under its password. Brivna's start and the verdict point
// to Repair; the repair takes none of the name days for a row of the table
// and names them in its log, makes the version row anew where it was lost,
// and keeps every row of the household as it was.
struct NameDaysOver {
    const char* name;
    const char* onto;
    bool firstLeaf;  // the first leaf, from the 1st of January; else one in the middle
};
void PrintTo(const NameDaysOver& damage, std::ostream* out) { *out << damage.name; }

class NameDaysLeafOverTest : public RepairReconciliationTest, public ::testing::WithParamInterface<NameDaysOver> {};

TEST_P(NameDaysLeafOverTest, NoNameDayStandsAsARowAndEveryRowOfTheHouseholdIsKept)
{
    const QString onto = QLatin1String(GetParam().onto);
    const QString version = QStringLiteral("wersjabazy");
    const std::vector<qint64> target = test::TreePages(DataFilePath(), onto);
    ASSERT_EQ(target.size(), 1u);
    const std::vector<qint64> nameDays = test::TreePages(DataFilePath(), QStringLiteral("imieniny"), "leaf");
    ASSERT_GE(nameDays.size(), 2u);
    const qint64 leaf = GetParam().firstLeaf ? nameDays.front() : nameDays[nameDays.size() / 2];
    std::set<qint64> copied;
    for (int cell = 0; cell < test::CellCount(DataFilePath(), leaf); ++cell)
        copied.insert(test::CellRowid(DataFilePath(), leaf, cell));
    test::CopyPage(DataFilePath(), leaf, target.front());

    const DevededuTexts& texts = DevededuTextsFor(2);
    const DataFileVerdict verdict = CheckSoundDataFile(DataFilePath(), DataFilePassword());
    EXPECT_FALSE(verdict.sound());
    EXPECT_TRUE(RepairMends(verdict)) << int(verdict.flaw);
    const QString refusal = test::ArchiveRefusal();
    EXPECT_TRUE(refusal.contains(texts.repairFirst)) << refusal.toStdString();
    if (onto == version) {
        EXPECT_FALSE(test::BrivnaStartsOn(QStringLiteral(BRIVNA_BIN_DIR "/brivna"), DataFilePath()));
    }

    const QString message = test::RepairDataFile();
    const QStringList summary = message.split(u'\n');
    const QString log = test::RepairLogText(summary);
    const std::string said = (message + u'\n' + log).toStdString();
    std::unique_ptr<Database> repaired = Database::openExisting(DataFilePath());
    ASSERT_TRUE(repaired);
    const test::RowComparison comparison = test::CompareRows(*repaired, originalRows());
    // Every counter names a table of the result and lies at or above its rows.
    EXPECT_EQ(repaired
                  ->scalar("SELECT COUNT(*) FROM sqlite_sequence AS s WHERE typeof(s.name) <> 'text' "
                           "OR s.name NOT IN (SELECT name FROM sqlite_master WHERE type = 'table')")
                  .toLongLong(),
              0)
        << said;
    for (Recordset rs = repaired->query("SELECT name, seq FROM sqlite_sequence"); !rs.isEof(); rs.moveNext()) {
        EXPECT_GE(
            rs.value(1).toLongLong(),
            repaired->scalar(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM \"%1\"").arg(rs.text(0))).toLongLong())
            << rs.text(0).toStdString() << "\n"
            << said;
    }
    const test::RowsByRowid versionRows = test::RowsOf(*repaired, version);
    repaired.reset();

    const std::set<qint64> named = test::RowsNamedInLog(summary, originalRows())[onto];
    for (const auto& [table, compared] : comparison) {
        EXPECT_TRUE(compared.added.empty()) << table.toStdString() << " holds rows the original lacked\n" << said;
        for (const std::set<qint64>* rows : {&compared.missing, &compared.differing}) {
            for (const qint64 rowid : *rows) {
                // Only a row of the table overwritten, named in the log; the
                // version row made anew holds a verifier of its own.
                EXPECT_TRUE(table == onto && (named.count(rowid) || table == version)) << test::DescribeRow(
                    table, rowid, compared, originalRows().at(table)) << "\n" << said;
            }
        }
    }
    ASSERT_EQ(versionRows.size(), 1u) << said;
    const QVariantList& versionRow = versionRows.begin()->second;
    EXPECT_EQ(versionRow.value(0).toLongLong(), DataFileSchemaVersion) << said;
    EXPECT_TRUE(CheckAccessVerifier(versionRow.value(1).toString(), DataFilePassword())) << said;
    EXPECT_EQ(log.contains(texts.versionRowMadeAnew), onto == version) << said;

    // The log says what stood on the page: the name days' records, and,
    // where the table's rows are rebuilt, each of them with its values.
    const QString foundThere =
        TableInList(texts, onto) + QStringLiteral(": ") + texts.ruleOtherTable.arg(copied.size());
    EXPECT_TRUE(log.contains(foundThere)) << said;
    if (onto != QLatin1String("sqlite_sequence")) {
        const std::set<qint64> found = test::RowsNamedInRepairLog(summary, {onto})[texts.listFound][onto];
        EXPECT_EQ(found, copied) << said;
    }
    test::ExpectTakenByBothPrograms();
}

INSTANTIATE_TEST_SUITE_P(
    Tables, NameDaysLeafOverTest,
    ::testing::Values(NameDaysOver{"VersionFirstLeaf", "wersjabazy", true},
                      NameDaysOver{"VersionMiddleLeaf", "wersjabazy", false}, NameDaysOver{"Settings", "setup", true},
                      NameDaysOver{"Questions", "pytania", true}, NameDaysOver{"WizardMark", "kreatorwtoku", true},
                      NameDaysOver{"IdCounters", "sqlite_sequence", true}),
    [](const ::testing::TestParamInfo<NameDaysOver>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brivna
