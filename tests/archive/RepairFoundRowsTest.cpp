// No row comes back from a repair that the file never held. Each case damages
// a copy of a small generated household so that bytes read as rows of a
// table that never held them (a cell pointer moved into other cells, another
// table's leaf copied over a table's empty root, cells given to an empty
// root, a row under another rowid), repairs it with Devededu's command and
// compares the result with the undamaged original row by row: no row the
// original lacks, every row that is not as it was named in the repair's log,
// what the damaged bytes held listed there, and "Nothing was lost" only
// where every row is as it was.
#include "archive/DataFileCommands.h"
#include "archive/DevededuTexts.h"
#include "core/data/Database.h"
#include "data/DataGenerator.h"
#include "tests/archive/RepairedFile.h"
#include "tests/support/DamagedFile.h"
#include "tests/support/RowComparison.h"
#include "tests/support/ScriptedConversation.h"
#include "tests/support/TestDataFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>

namespace brivna {
namespace {

using Rows = test::RowsByRowid;

const QString PlannedEntries = QStringLiteral("zaplanowane");
const QString Transfers = QStringLiteral("wewnetrzne");

// The balances the file keeps of each account, in whole cents, row by row.
QStringList keptBalances(Database& db)
{
    QStringList rows;
    for (Recordset rs = db.query("SELECT * FROM sumykont ORDER BY 1"); !rs.isEof(); rs.moveNext()) {
        QStringList values;
        for (int i = 0; i < rs.fieldCount(); ++i)
            values << rs.value(i).toString();
        rows << values.join(u' ');
    }
    return rows;
}

// What the engine itself reads of a table of a damaged file, as far as it
// reads: what a repair that trusts it would keep.
Rows engineReads(const QString& file, const QString& table)
{
    Rows rows;
    std::unique_ptr<Database> db = Database::openExisting(file);
    if (!db)
        return rows;
    for (Recordset rs = db->query(QStringLiteral("SELECT rowid, * FROM \"%1\"").arg(table)); !rs.isEof();
         rs.moveNext()) {
        QVariantList values;
        for (int i = 1; i < rs.fieldCount(); ++i)
            values << rs.value(i);
        rows[rs.value(0).toLongLong()] = values;
    }
    return rows;
}

class RepairFoundRowsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        originalHousehold_ = new test::SmallPageHousehold(test::TwoThousandEntries());
        original_ = originalHousehold_->path();
        ASSERT_EQ(originalHousehold_->error(), QString());
        originalRows_ = &originalHousehold_->rows();
        std::unique_ptr<Database> db = Database::openExisting(original_);
        ASSERT_TRUE(db);
        originalBalances_ = new QStringList(keptBalances(*db));
    }
    static void TearDownTestSuite()
    {
        delete originalBalances_;
        delete originalHousehold_;
    }
    void SetUp() override
    {
        ASSERT_TRUE(originalRows_);
        program_.emplace(original_);
        ASSERT_TRUE(program_->isValid());
    }

    // Repairs the data file and compares the result with the original: no
    // row the original lacks, every row that is not as it was named in the
    // log, "Nothing was lost" only where every row is as it was. The summary.
    QStringList repairAndCompare()
    {
        const QString message = test::RepairDataFile();
        const QStringList summary = message.split(u'\n');
        summary_ = summary;
        log_ = test::RepairLogText(summary);
        std::unique_ptr<Database> repaired = Database::openExisting(DataFilePath());
        EXPECT_TRUE(repaired);
        if (!repaired)
            return summary;
        const test::RowComparison comparison = test::CompareRows(*repaired, *originalRows_);
        for (const auto& [table, compared] : comparison) {
            const std::set<qint64> named = namedInLog(table);
            for (const std::set<qint64>* rows : {&compared.missing, &compared.differing}) {
                for (const qint64 rowid : *rows)
                    EXPECT_TRUE(named.count(rowid))
                        << test::DescribeRow(table, rowid, compared, originalRows_->at(table)) << ", not named\n"
                        << message.toStdString() << "\n"
                        << log_.toStdString();
            }
            for (const qint64 rowid : compared.added)
                ADD_FAILURE() << test::DescribeRow(table, rowid, compared, originalRows_->at(table)) << "\n"
                              << message.toStdString();
        }
        if (summary.contains(DevededuTextsFor(2).nothingLost)) {
            EXPECT_EQ(test::RowsNotEqual(comparison), 0) << message.toStdString();
        }
        balances_ = keptBalances(*repaired);
        return summary;
    }

    // The rowids the log names under a table, below `heading` alone where
    // one is given.
    std::set<qint64> namedInLog(const QString& table, const QString& heading = QString()) const
    {
        std::set<qint64> named;
        for (const auto& [under, byTable] : test::RowsNamedInRepairLog(summary_, {table})) {
            const auto rowids = byTable.find(table);
            if ((heading.isEmpty() || under == heading) && rowids != byTable.end())
                named.insert(rowids->second.begin(), rowids->second.end());
        }
        return named;
    }

    static const QString& originalPath() { return original_; }
    static const Rows& originalRows(const QString& table) { return originalRows_->at(table); }
    static const QStringList& originalBalances() { return *originalBalances_; }

    QStringList summary_;
    QString log_;
    QStringList balances_;  // of the repaired file

private:
    static inline test::SmallPageHousehold* originalHousehold_ = nullptr;
    static inline QString original_;
    static inline const std::map<QString, Rows>* originalRows_ = nullptr;
    static inline QStringList* originalBalances_ = nullptr;
    std::optional<test::ProgramFolderWithCopy> program_;
};

// Bytes that read as rows of a table that never held them. Each case damages
// the file and gives the table whose rows the damage makes up.
struct MadeUpRows {
    const char* name;
    const char* table;
    std::function<void(const QString& file)> damage;
};

void PrintTo(const MadeUpRows& rows, std::ostream* out) { *out << rows.name; }

class MadeUpRowsTest : public RepairFoundRowsTest, public ::testing::WithParamInterface<MadeUpRows> {};

// The engine reads the made-up rows as the table's: the repair keeps none of
// them, lists what they held among the records found in damaged bytes, and
// then does not say that nothing was lost.
TEST_P(MadeUpRowsTest, NoRowIsKeptThatTheFileNeverHeldAndWhatTheBytesHeldIsListed)
{
    const QString table = QLatin1String(GetParam().table);
    ASSERT_NO_FATAL_FAILURE(GetParam().damage(DataFilePath()));
    // The damage makes up rows that the engine reads as the table's.
    const Rows read = engineReads(DataFilePath(), table);
    const Rows& original = originalRows(table);
    std::set<qint64> madeUp;
    for (const auto& [rowid, values] : read) {
        const auto row = original.find(rowid);
        if (row == original.end() || !test::SameRow(values, row->second))
            madeUp.insert(rowid);
    }
    ASSERT_FALSE(madeUp.empty());

    const QStringList summary = repairAndCompare();
    const DevededuTexts& texts = DevededuTextsFor(2);
    // A record under a rowid the table's indexes hold otherwise is no row of
    // its own; any other is listed, and then nothing tells that no row was lost.
    const std::set<qint64> found = namedInLog(table, texts.listFound);
    for (const qint64 rowid : madeUp) {
        if (!original.count(rowid)) {
            EXPECT_TRUE(found.count(rowid)) << "row " << rowid << " not listed\n" << log_.toStdString();
        }
    }
    EXPECT_TRUE(found.empty() || !summary.contains(texts.nothingLost)) << summary.join(u'\n').toStdString();
    EXPECT_EQ(balances_, originalBalances());
}

// A cell pointer of a leaf moved to a place inside another cell of it where
// the engine reads that cell's bytes as a row that the table never held.
void pointerIntoAnotherCell(const QString& file)
{
    const QString table = PlannedEntries;
    const Rows original = engineReads(file, table);
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString tried = scratch.filePath(QStringLiteral("tried.fns"));
    for (const qint64 leaf : test::TreePages(file, table, QStringLiteral("leaf"))) {
        const std::vector<int> cells = test::CellPointers(file, leaf);
        ASSERT_GT(cells.size(), 3u);
        // The middle cell's pointer moved into the cell next to it on the page.
        const size_t moved = cells.size() / 2;
        const int into = cells[moved + 1];
        for (int at = into + 1; at < into + 32; ++at) {
            QFile::remove(tried);
            ASSERT_TRUE(QFile::copy(file, tried));
            std::vector<int> pointers = cells;
            pointers[moved] = at;
            test::SetCellPointers(tried, leaf, pointers);
            const Rows read = engineReads(tried, table);
            const bool madeUp = std::any_of(read.begin(), read.end(), [&](const auto& row) {
                const auto was = original.find(row.first);
                return was == original.end() || !test::SameRow(row.second, was->second);
            });
            if (madeUp) {
                test::SetCellPointers(file, leaf, pointers);
                return;
            }
        }
    }
    FAIL() << "no place inside a cell reads as a row";
}

// An empty root given a leaf of another table: a copy of a leaf of the
// entries, whole or with the pointers of its first few cells alone.
void entriesLeafOverRootOf(const QString& file, const QString& table, size_t cells)
{
    const std::vector<qint64> root = test::TreePages(file, table);
    ASSERT_EQ(root.size(), 1u);
    ASSERT_TRUE(test::CellPointers(file, root.front()).empty());
    const std::vector<qint64> leaves = test::TreePages(file, QStringLiteral("transakcje"), QStringLiteral("leaf"));
    test::CopyPage(file, leaves[leaves.size() / 2], root.front());
    if (cells > 0) {
        std::vector<int> pointers = test::CellPointers(file, root.front());
        pointers.resize(cells);
        test::SetCellPointers(file, root.front(), pointers);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Damaged, MadeUpRowsTest,
    ::testing::Values(MadeUpRows{"PlannedEntryPointerIntoAnotherCell", "zaplanowane", pointerIntoAnotherCell},
                      MadeUpRows{
                          "EntriesLeafOverTheEmptyRootOfTheQuestions", "pytania",
                          [](const QString& file) { entriesLeafOverRootOf(file, QStringLiteral("pytania"), 0); }},
                      MadeUpRows{"FiveCellsGivenToTheEmptyRootOfTheSettings", "setup",
                                 [](const QString& file) { entriesLeafOverRootOf(file, QStringLiteral("setup"), 5); }}),
    [](const ::testing::TestParamInfo<MadeUpRows>& info) { return std::string(info.param.name); });

// Five cells given to the empty root of the settings, their pointers zero
// as on most damaged pages: the engine, unchecked, reads rows of rowid 0
// made of the page's header. A pointer outside the page's cell area leads
// to no cell, as the engine's own check has it, however often the page is
// read: no such row is kept or listed, and the settings stay as empty as
// they were. (The settings row a damaged page may have held is said lost
// under its own number, 1.)
TEST_F(RepairFoundRowsTest, ZeroCellPointersLeadToNoRow)
{
    const QString settings = QStringLiteral("setup");
    ASSERT_TRUE(originalRows(settings).empty());
    const std::vector<qint64> root = test::TreePages(DataFilePath(), settings);
    ASSERT_EQ(root.size(), 1u);
    ASSERT_TRUE(test::CellPointers(DataFilePath(), root.front()).empty());
    test::SetCellPointers(DataFilePath(), root.front(), std::vector<int>(5, 0));
    ASSERT_TRUE(engineReads(DataFilePath(), settings).count(0));

    repairAndCompare();
    EXPECT_FALSE(namedInLog(settings).count(0)) << log_.toStdString();
    EXPECT_EQ(balances_, originalBalances());
}

// The last transfer's rowid changed to one above every id given: the engine
// reads it under that rowid, its indexes hold it under its own. It comes
// back once, under its own number (rebuilt from the indexes and named so),
// and the balances are the original's to the cent.
TEST_F(RepairFoundRowsTest, ATransferUnderAChangedRowidComesBackOnceUnderItsOwn)
{
    const std::vector<qint64> leaves = test::TreePages(DataFilePath(), Transfers, QStringLiteral("leaf"));
    const std::vector<int> cells = test::CellPointers(DataFilePath(), leaves.back());
    const qint64 last = originalRows(Transfers).rbegin()->first;
    const qint64 changed = last + 700;
    test::SetCellRowid(DataFilePath(), leaves.back(), int(cells.size()) - 1, changed);
    ASSERT_TRUE(engineReads(DataFilePath(), Transfers).count(changed));

    repairAndCompare();
    const DevededuTexts& texts = DevededuTextsFor(2);
    EXPECT_EQ(namedInLog(Transfers, texts.listRebuilt), std::set<qint64>{last}) << log_.toStdString();
    EXPECT_EQ(balances_, originalBalances());
}

// A counterparty's cell left out of its leaf's cells (the count one too
// low, or its pointer zeroed): its bytes are still on the page, yet no index
// of the counterparties confirms them. Whole, of the table's layout and
// named by the entries kept, it is kept as it was rather than a placeholder
// under its number, and named for checking; nothing is said to be whole.
struct LeftOutCell {
    const char* name;
    std::function<void(std::vector<int>& pointers)> change;
};

void PrintTo(const LeftOutCell& cell, std::ostream* out) { *out << cell.name; }

class LeftOutCellTest : public RepairFoundRowsTest, public ::testing::WithParamInterface<LeftOutCell> {};

TEST_P(LeftOutCellTest, ACounterpartyNoWitnessConfirmsIsListedWithWhatItHeld)
{
    const QString counterparties = QStringLiteral("kontrahent");
    const std::vector<qint64> leaves = test::TreePages(DataFilePath(), counterparties, QStringLiteral("leaf"));
    const qint64 leaf = leaves[leaves.size() / 2];
    std::vector<int> pointers = test::CellPointers(DataFilePath(), leaf);
    const Rows before = engineReads(DataFilePath(), counterparties);
    GetParam().change(pointers);
    test::SetCellPointers(DataFilePath(), leaf, pointers);
    std::set<qint64> leftOut;
    for (const auto& [rowid, values] : before) {
        if (!engineReads(DataFilePath(), counterparties).count(rowid))
            leftOut.insert(rowid);
    }
    ASSERT_EQ(leftOut.size(), 1u);
    const qint64 rowid = *leftOut.begin();

    const QStringList summary = repairAndCompare();
    const DevededuTexts& texts = DevededuTextsFor(2);
    EXPECT_FALSE(summary.contains(texts.nothingLost)) << summary.join(u'\n').toStdString();
    EXPECT_EQ(namedInLog(counterparties, texts.keptFromPastCount), std::set<qint64>{rowid}) << log_.toStdString();
    EXPECT_FALSE(log_.contains(texts.recoveredCounterparty.arg(rowid))) << log_.toStdString();
    std::unique_ptr<Database> repaired = Database::openExisting(DataFilePath());
    ASSERT_TRUE(repaired);
    EXPECT_TRUE(test::SameRow(test::RowsOf(*repaired, counterparties).at(rowid), before.at(rowid)));
    EXPECT_EQ(balances_, originalBalances());
}

INSTANTIATE_TEST_SUITE_P(
    OneLeaf, LeftOutCellTest,
    ::testing::Values(LeftOutCell{"CountOneTooLow", [](std::vector<int>& pointers) { pointers.pop_back(); }},
                      LeftOutCell{"PointerZeroed",
                                  [](std::vector<int>& pointers) { pointers[pointers.size() / 2] = 0; }}),
    [](const ::testing::TestParamInfo<LeftOutCell>& info) { return std::string(info.param.name); });

// An entries leaf whose own header and cell pointers are zeroed, leaves of
// the description index with it: no pointer leads to a cell, and no index
// holds an entry's description to rebuild it from. The cells still lie whole
// on the page; those the remaining indexes confirm are kept as they were,
// neither lost nor listed as found, and nothing was lost. Bytes left over in
// the leaf's unused space read as cells too, under the rowid of a row on
// another, intact leaf; they are no cells of the entries' leaf, and that
// row stays as it was.
struct LostLeafHeader {
    const char* name;
    bool everyDescriptionLeaf;  // zeroed; else those that hold the leaf's rows
    // Bytes left over in the leaf's unused space, before its cells, that
    // read as cells under the rowid given.
    std::function<QByteArray(qint64 rowid)> leftOver;
};

void PrintTo(const LostLeafHeader& damage, std::ostream* out) { *out << damage.name; }

class LostLeafHeaderTest : public RepairFoundRowsTest, public ::testing::WithParamInterface<LostLeafHeader> {};

TEST_P(LostLeafHeaderTest, CellsOfALeafWhoseHeaderIsLostAreKeptWhereTheIndexesConfirmThem)
{
    const QString entries = QStringLiteral("transakcje");
    const QString descriptions = QStringLiteral("transakcje_opis");
    const std::vector<qint64> leaves = test::TreePages(DataFilePath(), entries, QStringLiteral("leaf"));
    ASSERT_GT(leaves.size(), 2u);
    const qint64 elsewhere =
        test::CellRowid(DataFilePath(), leaves.front(), test::CellCount(DataFilePath(), leaves.front()) / 2);
    ASSERT_LT(elsewhere, 128);  // one byte of the cells left over
    const QByteArray leftOver = GetParam().leftOver ? GetParam().leftOver(elsewhere) : QByteArray();
    // Where the leaf's cells begin, past its unused space.
    const auto cellsStart = [&](qint64 page) {
        const QByteArray bytes = test::PageBytes(DataFilePath(), page);
        return (uchar(bytes[5]) << 8) | uchar(bytes[6]);
    };
    // The first leaf from the middle on whose unused space holds what is left over.
    const auto leaf = std::find_if(leaves.begin() + qsizetype(leaves.size() / 2), leaves.end(), [&](qint64 page) {
        return cellsStart(page) - (8 + 2 * test::CellCount(DataFilePath(), page)) >= leftOver.size();
    });
    ASSERT_NE(leaf, leaves.end());
    std::set<qint64> onLeaf;
    const int cells = test::CellCount(DataFilePath(), *leaf);
    for (int cell = 0; cell < cells; ++cell)
        onLeaf.insert(test::CellRowid(DataFilePath(), *leaf, cell));
    ASSERT_FALSE(onLeaf.empty());
    test::OverwriteInPage(DataFilePath(), *leaf, cellsStart(*leaf) - leftOver.size(), leftOver);
    test::OverwriteInPage(DataFilePath(), *leaf, 0, QByteArray(8 + 2 * cells, '\0'));
    for (const qint64 page : test::TreePages(DataFilePath(), descriptions, QStringLiteral("leaf"))) {
        bool holdsTheLeafsRows = false;
        for (int cell = 0; cell < test::CellCount(DataFilePath(), page); ++cell)
            holdsTheLeafsRows =
                holdsTheLeafsRows || onLeaf.count(test::CellValues(DataFilePath(), page, cell).last().toLongLong());
        if (GetParam().everyDescriptionLeaf || holdsTheLeafsRows)
            test::ZeroPage(DataFilePath(), page);
    }

    const QStringList summary = repairAndCompare();
    std::unique_ptr<Database> repaired = Database::openExisting(DataFilePath());
    ASSERT_TRUE(repaired);
    const test::TableComparison compared = test::CompareRows(*repaired, {{entries, originalRows(entries)}}).at(entries);
    onLeaf.insert(elsewhere);
    for (const qint64 rowid : onLeaf)
        EXPECT_TRUE(compared.equal(rowid)) << test::DescribeRow(entries, rowid, compared, originalRows(entries)) << "\n"
                                           << log_.toStdString();
    EXPECT_TRUE(namedInLog(entries).empty()) << log_.toStdString();
    EXPECT_TRUE(summary.contains(DevededuTextsFor(2).nothingLost)) << summary.join(u'\n').toStdString();
    EXPECT_EQ(balances_, originalBalances());
}

// A cell of a rowid below 128: its payload's size, the rowid, the record,
// in at least four bytes, as the engine makes no cell smaller.
QByteArray LeftOverCell(qint64 rowid, const QByteArray& record)
{
    QByteArray cell = QByteArray(1, char(record.size())) + char(rowid) + record;
    return cell.leftJustified(4, '\0');
}

INSTANTIATE_TEST_SUITE_P(EntriesLeaf, LostLeafHeaderTest,
                         ::testing::Values(LostLeafHeader{"EveryDescriptionLeafZeroed", true, nullptr},
                                           // Six records of no column: a header of its own size alone.
                                           LostLeafHeader{"LeftOverBytesReadAsRecordsOfNoColumn", false,
                                                          [](qint64 rowid) {
    return LeftOverCell(rowid, QByteArray::fromHex("01")).repeated(6);
                                                          }},
                                           // A record of one small integer.
                                           LostLeafHeader{"LeftOverBytesReadAsARecordOfAnotherLayout", false,
                                                          [](qint64 rowid) {
    return LeftOverCell(rowid, QByteArray::fromHex("020105"));
                                                          }}),
    [](const ::testing::TestParamInfo<LostLeafHeader>& info) { return std::string(info.param.name); });

// A pointer added to an entries leaf that leads to a record of no column
// under the rowid of an entry on another, intact leaf: the engine reads it
// as a row of defaults alone. The entry stays as it was, neither taken out
// for it nor rebuilt from the indexes and listed for checking.
TEST_F(RepairFoundRowsTest, APointerToARecordOfNoColumnTakesNoEntryOfAnotherLeaf)
{
    const QString entries = QStringLiteral("transakcje");
    const std::vector<qint64> leaves = test::TreePages(DataFilePath(), entries, QStringLiteral("leaf"));
    ASSERT_GT(leaves.size(), 2u);
    const qint64 elsewhere =
        test::CellRowid(DataFilePath(), leaves.front(), test::CellCount(DataFilePath(), leaves.front()) / 2);
    ASSERT_LT(elsewhere, 128);  // one byte of the cell
    const QByteArray cell = LeftOverCell(elsewhere, QByteArray::fromHex("01"));
    // The first leaf from the middle on with room for the cell and its pointer.
    const auto leaf = std::find_if(leaves.begin() + qsizetype(leaves.size() / 2), leaves.end(), [&](qint64 page) {
        const std::vector<int> pointers = test::CellPointers(DataFilePath(), page);
        return *std::min_element(pointers.begin(), pointers.end()) - (8 + 2 * int(pointers.size() + 1)) >= cell.size();
    });
    ASSERT_NE(leaf, leaves.end());
    std::vector<int> pointers = test::CellPointers(DataFilePath(), *leaf);
    const int at = *std::min_element(pointers.begin(), pointers.end()) - int(cell.size());
    test::OverwriteInPage(DataFilePath(), *leaf, at, cell);
    QByteArray cellsStart(2, '\0');
    qToBigEndian(quint16(at), cellsStart.data());
    test::OverwriteInPage(DataFilePath(), *leaf, 5, cellsStart);
    pointers.push_back(at);
    test::SetCellPointers(DataFilePath(), *leaf, pointers);

    repairAndCompare();
    std::unique_ptr<Database> repaired = Database::openExisting(DataFilePath());
    ASSERT_TRUE(repaired);
    const test::TableComparison compared = test::CompareRows(*repaired, {{entries, originalRows(entries)}}).at(entries);
    EXPECT_TRUE(compared.equal(elsewhere)) << test::DescribeRow(entries, elsewhere, compared, originalRows(entries));
    EXPECT_FALSE(namedInLog(entries).count(elsewhere)) << log_.toStdString();
    EXPECT_EQ(balances_, originalBalances());
}

}  // namespace
}  // namespace brivna
