// What a repair says of itself, held against the file it was given. A small
// generated household is damaged in varied ways, each drawn from a seed
// (pages zeroed, bytes flipped, a leaf's cell count or a cell's rowid
// changed, a leaf of the schema lost, the file cut short), repaired with
// Devededu's command and compared with the undamaged original row by row:
// every row that is not in the result as it was is named in the repair's
// log, "Nothing was lost" stands only where every row is, the kept copy is
// the given file byte for byte, and Brivna's start and Devededu's restore
// both take the result.
#include "data/DataGenerator.h"
#include "tests/archive/RepairedFile.h"
#include "tests/support/RowComparison.h"
#include "tests/support/TestDataFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace brivna
