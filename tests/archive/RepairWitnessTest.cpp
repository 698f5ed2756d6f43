// What a repair's summary and log say of rows, held against what the
// damaged file still proves. A generated household is damaged so that the
// witnesses of some rows are gone with them (a table's root and the id
// counters, a leaf and every index entry of its rows) or so that a row
// reads as sound but holds a value its other witnesses contradict (a
// category code garbled with the index entries that hold it, an account
// changed to one the file lacks). Each result is compared with the
// undamaged original row by row: a count of rows not saved is stated as
// exact only when it is, and at least or at most what was really lost
// otherwise; every row that differs from the original is named in the log,
// and "Nothing was lost" never stands beside such a row.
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

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>

namespace brivna {
namespace {

using Rows = test::RowsByRowid;

const QString Entries = QStringLiteral("transakcje");

// A varint of the file format at `at`, and where the bytes after it begin.
qint64 varint(const QByteArray& bytes, qsizetype* at)
{
    quint64 value = 0;
    for (int i = 0; i < 9; ++i) {
        const auto byte = quint8(bytes[(*at)++]);
        if (i == 8)
            return qint64((value << 8) | byte);
        value = (value << 7) | (byte & 0x7f);
        if (!(byte & 0x80))
            break;
    }
    return qint64(value);
}

// The rowid of each cell of a leaf: of a table's leaf its key, of an
// index's leaf the integer its record ends with.
std::vector<qint64> rowidsOnLeaf(const QByteArray& page)
{
    std::vector<qint64> rowids;
    const auto u16 = [&](qsizetype at) { return (quint8(page[at]) << 8) | quint8(page[at + 1]); };
    const bool tableLeaf = page[0] == 0x0d;
    for (int cell = 0; cell < u16(3); ++cell) {
        qsizetype at = u16(8 + 2 * cell);
        varint(page, &at);  // the payload's size
        if (tableLeaf) {
            rowids.push_back(varint(page, &at));
            continue;
        }
        const qsizetype record = at;
        const qint64 headerSize = varint(page, &at);
        // The sizes of the values of each serial type below 12 (texts and
        // blobs above it); the rowid is the last value, an integer.
        static const int sizes[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0, 0, 0};
        qint64 bodySize = 0, lastType = 0;
        while (at < record + headerSize) {
            lastType = varint(page, &at);
            bodySize += lastType < 12 ? sizes[lastType] : (lastType - 12 - (lastType & 1)) / 2;
        }
        const int size = lastType <= 6 ? sizes[lastType] : 0;
        const qsizetype last = record + headerSize + bodySize - size;
        qint64 value = size > 0 && (quint8(page[last]) & 0x80) ? -1 : 0;
        for (int i = 0; i < size; ++i)
            value = (value << 8) | quint8(page[last + i]);
        rowids.push_back(lastType == 8 ? 0 : lastType == 9 ? 1 : value);
    }
    return rowids;
}

// The leaves of a table's or an index's tree that hold any of the rowids.
std::vector<qint64> leavesHolding(const QString& file, const QString& tree, const std::set<qint64>& rowids)
{
    std::vector<qint64> leaves;
    for (const qint64 page : test::TreePages(file, tree, QStringLiteral("leaf"))) {
        const std::vector<qint64> held = rowidsOnLeaf(test::PageBytes(file, page));
        if (std::any_of(held.begin(), held.end(), [&](qint64 rowid) { return rowids.count(rowid); }))
            leaves.push_back(page);
    }
    return leaves;
}

// The names of the indexes of a table.
QStringList indexesOf(Database& db, const QString& table)
{
    QStringList names;
    for (Recordset rs =
             db.query({"SELECT name FROM sqlite_master WHERE type='index' AND tbl_name=? AND sql NOT NULL", {table}});
         !rs.isEof(); rs.moveNext())
        names << rs.value(0).toString();
    return names;
}

// Entry templates, which the generated household has none of.
void addTemplates(Database& db, int count)
{
    for (int i = 1; i <= count; ++i)
        ASSERT_TRUE(
            db.execute({"INSERT INTO szablony (rodzaj, nazwa, konto, kategoria, kontrahent, opis) "
                        "VALUES (2, ?, 1, '', 0, 'template')",
                        {QStringLiteral("Template %1").arg(i)}}));
}

// How many rows of a kind the summary says could not be saved: exactly,
// at least or between two counts.
struct StatedLoss {
    qint64 least = 0;
    std::optional<qint64> most;  // equal to `least` when exact
};

class RepairWitnessTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        GeneratorOptions options;
        options.lastDay = QDate(2024, 6, 30);
        options.entries = 3000;
        options.transfers = 300;
        originalHousehold_ = new test::OriginalHousehold(options);
        original_ = originalHousehold_->path();
        ASSERT_EQ(originalHousehold_->error(), QString());
    }
    static void TearDownTestSuite() { delete originalHousehold_; }
    void SetUp() override
    {
        program_.emplace(original_);
        ASSERT_TRUE(program_->isValid());
    }

    // Repairs the data file: the summary, and the log's lines. The damaged
    // file is kept byte for byte as it was handed to the repair.
    void repair()
    {
        const QByteArray damaged = test::FileBytes(DataFilePath());
        message_ = test::RepairDataFile();
        log_ = test::RepairLogText(summary()).split(u'\n');
        const QStringList kept = QDir(DataFolder()).entryList({QStringLiteral("fendro-damaged-*.fns")}, QDir::Files);
        ASSERT_EQ(kept.size(), 1) << said();
        EXPECT_TRUE(test::FileBytes(QDir(DataFolder()).filePath(kept.front())) == damaged);
    }

    QStringList summary() const { return message_.split(u'\n'); }
    std::string said() const { return (message_ + u'\n' + log_.join(u'\n')).toStdString(); }

    // The log's lines about one row of a table, under whatever heading.
    QStringList logLinesOf(const QString& table, qint64 rowid) const
    {
        const DevededuTexts& texts = DevededuTextsFor(2);
        const QString heading = QStringLiteral("  %1:").arg(TableInList(texts, table));
        const QRegularExpression number(QStringLiteral("\\(no\\. %1\\)").arg(rowid));
        QStringList lines;
        bool inTable = false;
        for (qsizetype i = 0; i < log_.size(); ++i) {
            const QString& line = log_[i];
            if (!line.startsWith(QLatin1String("    "))) {
                inTable = line == heading;
                continue;
            }
            if (inTable && number.match(line).hasMatch()) {
                lines << line;
                // What a witness says of the row follows it, further in.
                for (qsizetype j = i + 1; j < log_.size() && log_[j].startsWith(QLatin1String("      ")); ++j)
                    lines << log_[j];
            }
        }
        return lines;
    }

    // What the summary says of a kind of rows not saved; none when it names no loss.
    std::optional<StatedLoss> statedLoss(const QString& table) const
    {
        const DevededuTexts& texts = DevededuTextsFor(2);
        const QString lead =
            QStringLiteral("  ") + texts.rowsSaved.arg(TableInUserWords(texts, table), QStringLiteral("#"));
        const QString start = lead.left(lead.indexOf(u'#'));
        for (const QString& line : summary()) {
            if (!line.startsWith(start))
                continue;
            static const QRegularExpression between(QStringLiteral(", (\\d+) to (\\d+) could not be saved"));
            static const QRegularExpression atLeast(QStringLiteral(", at least (\\d+) could not be saved"));
            static const QRegularExpression exact(QStringLiteral(", (\\d+) could not be saved"));
            if (const auto m = between.match(line); m.hasMatch())
                return StatedLoss{m.captured(1).toLongLong(), m.captured(2).toLongLong()};
            if (const auto m = atLeast.match(line); m.hasMatch())
                return StatedLoss{m.captured(1).toLongLong(), std::nullopt};
            if (const auto m = exact.match(line); m.hasMatch())
                return StatedLoss{m.captured(1).toLongLong(), m.captured(1).toLongLong()};
            if (line.contains(texts.rowsLostUnknown))
                return StatedLoss{0, std::nullopt};
            EXPECT_FALSE(line.contains(QLatin1String("could not be saved"))) << line.toStdString();
            return std::nullopt;
        }
        return std::nullopt;
    }

    // The result held against the original: every row missing or not equal
    // is named in the log; each count of rows not saved is right as far as
    // it says; "Nothing was lost" only where every row is equal; and no
    // stated count is "N to N". Returns the rows not saved of each table.
    std::map<QString, std::set<qint64>> compareWithOriginal()
    {
        const DevededuTexts& texts = DevededuTextsFor(2);
        std::unique_ptr<Database> repaired = Database::openExisting(DataFilePath());
        EXPECT_TRUE(repaired);
        if (!repaired)
            return {};
        std::map<QString, std::set<qint64>> missing;
        const test::RowComparison comparison = test::CompareRows(*repaired, originalRows_);
        for (const auto& [table, compared] : comparison) {
            missing[table] = compared.missing;
            // A placeholder stands where a row was not saved.
            const std::set<qint64> placeholders =
                test::RowsNamedInRepairLog(summary(), {table})[texts.placeholdersMade][table];
            for (const qint64 rowid : placeholders) {
                if (compared.differing.count(rowid))
                    missing[table].insert(rowid);
            }
            for (const qint64 rowid : compared.differing)
                EXPECT_FALSE(logLinesOf(table, rowid).isEmpty())
                    << test::DescribeRow(table, rowid, compared, originalRows_.at(table)) << ", not named\n"
                    << said();
            const std::optional<StatedLoss> stated = statedLoss(table);
            const auto lost = qint64(missing[table].size());
            if (!stated) {
                EXPECT_TRUE(lost == 0 || IsProgramTable(table))
                    << table.toStdString() << ": " << lost << " lost, none stated\n"
                    << said();
                continue;
            }
            EXPECT_LE(stated->least, lost) << table.toStdString() << "\n" << said();
            if (stated->most) {
                EXPECT_GE(*stated->most, lost) << table.toStdString() << "\n" << said();
            }
        }
        EXPECT_FALSE(message_.contains(QRegularExpression(QStringLiteral(" (\\d+) to \\1 could not be saved"))))
            << said();
        if (summary().contains(texts.nothingLost)) {
            EXPECT_EQ(test::RowsNotEqual(comparison), 0) << said();
        }
        return missing;
    }

    std::map<QString, Rows> originalRows_;
    QString message_;
    QStringList log_;

private:
    static inline test::OriginalHousehold* originalHousehold_ = nullptr;
    static inline QString original_;
    std::optional<test::ProgramFolderWithCopy> program_;
};

// Rows of a table with no index, under a root lost with the id counters:
// nothing tells how many there were (an empty table's root looks the same),
// and the summary gives no count as exact, nor a most.
TEST_F(RepairWitnessTest, TemplatesLostWithTheirRootAndTheCountersAreNotCountedExactly)
{
    test::WithDataFile([](Database& db) { addTemplates(db, 5); });
    originalRows_ = test::DataFileRows();
    ASSERT_EQ(originalRows_.at(QStringLiteral("szablony")).size(), 5u);
    test::ZeroPage(DataFilePath(), test::TreePages(DataFilePath(), QStringLiteral("szablony")).front());
    test::ZeroPage(DataFilePath(), test::TreePages(DataFilePath(), QStringLiteral("sqlite_sequence")).front());

    repair();
    const std::map<QString, std::set<qint64>> missing = compareWithOriginal();
    EXPECT_EQ(missing.at(QStringLiteral("szablony")).size(), 5u);
    const std::optional<StatedLoss> stated = statedLoss(QStringLiteral("szablony"));
    ASSERT_TRUE(stated) << said();
    EXPECT_FALSE(stated->most) << said();
}

// Counterparties that no row names, on a leaf lost with the id counters:
// the summary never gives as exact a count the file cannot prove.
TEST_F(RepairWitnessTest, UnusedCounterpartiesLostWithTheirLeafAndTheCountersAreNotCountedExactly)
{
    std::set<qint64> added;
    test::WithDataFile([&](Database& db) {
        for (int i = 1; i <= 60; ++i) {
            ASSERT_TRUE(
                db.execute({"INSERT INTO kontrahent (skrocona, opis, nazwa, adres, miasto) "
                            "VALUES (?, 'not used by any entry', ?, 'Long Street 12', 'Somewhere')",
                            {QStringLiteral("Unused %1").arg(i), QStringLiteral("Unused counterparty %1").arg(i)}}));
            added.insert(db.lastInsertId());
        }
    });
    originalRows_ = test::DataFileRows();
    const std::vector<qint64> leaves = leavesHolding(DataFilePath(), QStringLiteral("kontrahent"), added);
    ASSERT_FALSE(leaves.empty());
    // The leaf that holds most of them.
    const auto most = std::max_element(leaves.begin(), leaves.end(), [&](qint64 a, qint64 b) {
        const auto count = [&](qint64 page) {
            const std::vector<qint64> held = rowidsOnLeaf(test::PageBytes(DataFilePath(), page));
            return std::count_if(held.begin(), held.end(), [&](qint64 rowid) { return added.count(rowid); });
        };
        return count(a) < count(b);
    });
    const size_t onLeaf = rowidsOnLeaf(test::PageBytes(DataFilePath(), *most)).size();
    ASSERT_GT(onLeaf, 10u);
    test::ZeroPage(DataFilePath(), *most);
    test::ZeroPage(DataFilePath(), test::TreePages(DataFilePath(), QStringLiteral("sqlite_sequence")).front());

    repair();
    const std::map<QString, std::set<qint64>> missing = compareWithOriginal();
    EXPECT_EQ(missing.at(QStringLiteral("kontrahent")).size(), onLeaf);
    const std::optional<StatedLoss> stated = statedLoss(QStringLiteral("kontrahent"));
    ASSERT_TRUE(stated) << said();
    EXPECT_FALSE(stated->most && *stated->most == stated->least) << said();
}

// A leaf of entries lost with every index entry of its rows, the id
// counters and the totals per account: the monthly totals still count
// every entry, so the summary gives the loss exactly.
TEST_F(RepairWitnessTest, EntriesLostWithEveryIndexEntryAreCountedByTheMonthlyTotals)
{
    originalRows_ = test::DataFileRows();
    const std::vector<qint64> leaves = test::TreePages(DataFilePath(), Entries, QStringLiteral("leaf"));
    ASSERT_GT(leaves.size(), 6u);
    const qint64 leaf = leaves[leaves.size() / 2];
    const std::vector<qint64> onLeaf = rowidsOnLeaf(test::PageBytes(DataFilePath(), leaf));
    ASSERT_GT(onLeaf.size(), 20u);
    const std::set<qint64> rowids(onLeaf.begin(), onLeaf.end());
    std::set<qint64> pages{leaf};
    {
        std::unique_ptr<Database> db = Database::openExisting(DataFilePath());
        ASSERT_TRUE(db);
        for (const QString& index : indexesOf(*db, Entries)) {
            const std::vector<qint64> holding = leavesHolding(DataFilePath(), index, rowids);
            ASSERT_FALSE(holding.empty()) << index.toStdString();
            pages.insert(holding.begin(), holding.end());
        }
    }
    for (const char* tree : {"sqlite_sequence", "sumykont"}) {
        for (const qint64 page : test::TreePages(DataFilePath(), QLatin1String(tree)))
            pages.insert(page);
    }
    for (const qint64 page : pages)
        test::ZeroPage(DataFilePath(), page);

    repair();
    const std::map<QString, std::set<qint64>> missing = compareWithOriginal();
    EXPECT_EQ(missing.at(Entries), rowids);
    const std::optional<StatedLoss> stated = statedLoss(Entries);
    ASSERT_TRUE(stated) << said();
    EXPECT_EQ(stated->least, qint64(rowids.size())) << said();
    EXPECT_EQ(stated->most, qint64(rowids.size())) << said();
}

// A leaf of the entries copied over another of their leaves, and the leaf
// of the index by counterparty that holds an entry of it copied over
// another leaf of that index: the copy's records lie outside the rowids of
// its place and are kept only where the indexes confirm them, and the
// index leaf where that entry would lie holds entries of another place of
// the index, so it denies no entry. The entry, whole on its own leaf and
// in every other index, is saved; each count said is the true one.
TEST_F(RepairWitnessTest, AnEntryOnItsOwnLeafIsSavedWhereAnIndexLeafOfAnotherPlaceLacksIt)
{
    originalRows_ = test::DataFileRows();
    const QString file = DataFilePath();
    const std::vector<qint64> leaves = test::TreePages(file, Entries, QStringLiteral("leaf"));
    ASSERT_GT(leaves.size(), 6u);
    const qint64 leaf = leaves[leaves.size() / 3];
    const std::vector<qint64> onLeaf = rowidsOnLeaf(test::PageBytes(file, leaf));
    ASSERT_FALSE(onLeaf.empty());
    const qint64 entry = onLeaf[onLeaf.size() / 2];
    const QString index = QStringLiteral("transakcje_kontrahent");
    const std::vector<qint64> holding = leavesHolding(file, index, {entry});
    const std::vector<qint64> indexLeaves = test::TreePages(file, index, QStringLiteral("leaf"));
    ASSERT_EQ(holding.size(), 1u);
    ASSERT_GT(indexLeaves.size(), 2u);
    const qint64 elsewhere = holding.front() == indexLeaves.front() ? indexLeaves.back() : indexLeaves.front();
    test::CopyPage(file, leaf, leaves[2 * leaves.size() / 3]);
    test::CopyPage(file, elsewhere, holding.front());

    repair();
    const std::map<QString, std::set<qint64>> missing = compareWithOriginal();
    EXPECT_FALSE(missing.at(Entries).count(entry)) << said();
}

// An id counter garbled far above every id given, or below them, beside
// damage that leaves the table's count to the witnesses: the repair reads
// what it can in a time and memory the file's size bounds, takes the
// counter for no witness of how many rows there were or which rows are
// the table's, names no id above those the table held and carries no such
// counter into the repaired file.
struct GarbledCounter {
    const char* name;
    const char* table;
    qint64 counter;
    std::function<void(const QString& file, Database& db)> damage;
    // Every row lost is named in the log: other witnesses name each.
    bool everyLostNamed = false;
};

void PrintTo(const GarbledCounter& garbled, std::ostream* out) { *out << garbled.name; }

class GarbledCounterTest : public RepairWitnessTest, public ::testing::WithParamInterface<GarbledCounter> {};

TEST_P(GarbledCounterTest, TheCounterSizesNoWorkAndCountsNoRow)
{
    const QString table = QLatin1String(GetParam().table);
    test::WithDataFile([&](Database& db) {
        addTemplates(db, 25);
        ASSERT_TRUE(db.execute({"UPDATE sqlite_sequence SET seq=? WHERE name=?", {GetParam().counter, table}}));
        ASSERT_EQ(db.changes(), 1);
    });
    originalRows_ = test::DataFileRows();
    ASSERT_FALSE(originalRows_.at(table).empty());
    {
        std::unique_ptr<Database> db = Database::openExisting(DataFilePath());
        ASSERT_TRUE(db);
        GetParam().damage(DataFilePath(), *db);
    }

    repair();
    const std::map<QString, std::set<qint64>> missing = compareWithOriginal();
    const qint64 highest = originalRows_.at(table).rbegin()->first;
    for (const auto& [heading, byTable] : test::RowsNamedInRepairLog(summary(), {table})) {
        if (const auto named = byTable.find(table); named != byTable.end()) {
            EXPECT_LE(*named->second.rbegin(), highest) << heading.toStdString() << "\n" << said();
        }
    }
    const std::optional<StatedLoss> stated = statedLoss(table);
    ASSERT_TRUE(stated) << said();
    EXPECT_TRUE(!stated->most || *stated->most <= qint64(originalRows_.at(table).size())) << said();
    // Where the counter is no witness, the others still tell of the rows lost.
    const auto lost = qint64(missing.count(table) ? missing.at(table).size() : 0);
    EXPECT_TRUE(lost == 0 || !stated->most || *stated->most >= lost) << lost << " lost\n" << said();
    if (GetParam().everyLostNamed && lost > 0) {
        const std::set<qint64> named = test::RowsNamedInLog(summary(), originalRows_)[table];
        for (const qint64 rowid : missing.at(table))
            EXPECT_TRUE(named.count(rowid)) << table.toStdString() << " row " << rowid << " not named\n" << said();
    }
    // The repaired file gives new rows the ids after those it holds, and
    // every counterparty an entry names stands in it.
    std::unique_ptr<Database> repaired = Database::openExisting(DataFilePath());
    ASSERT_TRUE(repaired);
    EXPECT_LE(repaired->scalar({"SELECT seq FROM sqlite_sequence WHERE name=?", {table}}).toLongLong(), highest);
    EXPECT_EQ(repaired
                  ->scalar("SELECT COUNT(*) FROM transakcje WHERE kontrahent <> 0 "
                           "AND kontrahent NOT IN (SELECT id FROM kontrahent)")
                  .toLongLong(),
              0)
        << said();
}

// The cell count of the table's last leaf one too low.
void lastLeafCountOneTooLow(const QString& file, const QString& table)
{
    const std::vector<qint64> leaves = test::TreePages(file, table, QStringLiteral("leaf"));
    ASSERT_FALSE(leaves.empty());
    test::SetCellCount(file, leaves.back(), test::CellCount(file, leaves.back()) - 1);
}

// A leaf of the entries and one of each of their indexes zeroed.
void entriesLeafAndIndexLeavesZeroed(const QString& file, Database& db)
{
    std::vector<qint64> pages;
    for (const QString& tree : QStringList{Entries} + indexesOf(db, Entries)) {
        const std::vector<qint64> leaves = test::TreePages(file, tree, QStringLiteral("leaf"));
        ASSERT_GT(leaves.size(), 2u) << tree.toStdString();
        pages.push_back(leaves[leaves.size() / 2]);
    }
    for (const qint64 page : pages)
        test::ZeroPage(file, page);
}

INSTANTIATE_TEST_SUITE_P(
    FarAboveEveryId, GarbledCounterTest,
    ::testing::Values(GarbledCounter{"CounterpartiesAt2To40", "kontrahent", qint64(1) << 40,
                                     [](const QString& file, Database&) {
    lastLeafCountOneTooLow(file, QStringLiteral("kontrahent"));
                                     }},
                      GarbledCounter{"TemplatesAt2To62", "szablony", qint64(1) << 62,
                                     [](const QString& file, Database&) {
    lastLeafCountOneTooLow(file, QStringLiteral("szablony"));
                                     }},
    GarbledCounter{"TemplatesAtTheHighestId", "szablony", std::numeric_limits<qint64>::max(),
                   [](const QString& file, Database&) { lastLeafCountOneTooLow(file, QStringLiteral("szablony")); }},
    GarbledCounter{"EntriesAt2To40", "transakcje", qint64(1) << 40, entriesLeafAndIndexLeavesZeroed}),
    [](const ::testing::TestParamInfo<GarbledCounter>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    BelowTheIds, GarbledCounterTest,
    ::testing::Values(GarbledCounter{"CounterpartiesAt1", "kontrahent", 1,
                                     [](const QString& file, Database&) {
    lastLeafCountOneTooLow(file, QStringLiteral("kontrahent"));
                                     }},
                      GarbledCounter{"EntriesAtMinus1", "transakcje", -1, entriesLeafAndIndexLeavesZeroed}),
    [](const ::testing::TestParamInfo<GarbledCounter>& info) { return std::string(info.param.name); });

// Every page of a tree, and of a second one where given, zeroed.
void treesZeroed(const QString& file, const QString& tree, const QString& second = {})
{
    for (const QString& name : {tree, second}) {
        for (const qint64 page : name.isEmpty() ? std::vector<qint64>{} : test::TreePages(file, name))
            test::ZeroPage(file, page);
    }
}

INSTANTIATE_TEST_SUITE_P(AtZero, GarbledCounterTest,
                         ::testing::Values(GarbledCounter{"PlannedTransfersTheirPagesZeroed", "zaplanowanewewnetrzne",
                                                          0,
                                                          [](const QString& file, Database&) {
    treesZeroed(file, QStringLiteral("zaplanowanewewnetrzne"));
                                                          },
                                                          true},
                                           GarbledCounter{"CounterpartiesALeafZeroedWithTheCounters", "kontrahent", 0,
                                                          [](const QString& file, Database&) {
    const std::vector<qint64> leaves = test::TreePages(file, QStringLiteral("kontrahent"), QStringLiteral("leaf"));
    ASSERT_FALSE(leaves.empty());
    test::ZeroPage(file, leaves.front());
    treesZeroed(file, QStringLiteral("sqlite_sequence"));
                                                          },
                                                          true}),
    [](const ::testing::TestParamInfo<GarbledCounter>& info) { return std::string(info.param.name); });

// Rows deleted through the engine, and the leaf they stood on put back as
// it was before: their records are on the leaf again under their rowids,
// while no index of their table holds them and, for entries and transfers,
// the kept totals of their accounts and months no longer count them. Where
// every witness denies them they are listed in the log, not kept; where the
// kept totals still count them (deleted while the totals' trigger was off)
// a witness holds them, and they are kept and named for checking. Either
// way the balances are those the damaged file kept.
struct PutBackRecord {
    const char* name;
    const char* table;
    // Rows deleted from one leaf: two of one account and month where more
    // than one.
    int rows;
    bool keptTotalsCountThem;
};

void PrintTo(const PutBackRecord& record, std::ostream* os) { *os << record.name; }

class PutBackRecordTest : public RepairWitnessTest, public ::testing::WithParamInterface<PutBackRecord> {};

// The accounts' balances and monthly totals the file keeps.
std::vector<QVariantList> keptTotals(Database& db)
{
    std::vector<QVariantList> rows;
    for (Recordset rs = db.query("SELECT konto, miesiac, przychody, wydatki, przelewyna, przelewyz, ile "
                                 "FROM sumymiesiecznekont WHERE przychody OR wydatki OR przelewyna OR przelewyz OR ile "
                                 "ORDER BY konto, miesiac");
         !rs.isEof(); rs.moveNext())
        rows.push_back({rs.value(0), rs.value(1), rs.value(2), rs.value(3), rs.value(4), rs.value(5), rs.value(6)});
    return rows;
}

TEST_P(PutBackRecordTest, IsListedWhereEveryWitnessDeniesItAndKeptWhereOneHoldsIt)
{
    const PutBackRecord& param = GetParam();
    const QString table = QLatin1String(param.table);
    const bool transfers = table.contains(QLatin1String("wewnetrzne"));
    const QString account = transfers ? QStringLiteral("zkonta") : QStringLiteral("konto");
    // A leaf holding the rows wanted: with two, of one account and month.
    qint64 leaf = 0;
    std::vector<qint64> deleted;
    test::WithDataFile([&](Database& db) {
        for (const qint64 page : test::TreePages(DataFilePath(), table, QStringLiteral("leaf"))) {
            std::map<QString, std::vector<qint64>> byMonth;
            for (const qint64 rowid : rowidsOnLeaf(test::PageBytes(DataFilePath(), page))) {
                const QString key =
                    db.scalar({QStringLiteral("SELECT %1 || ' ' || substr(data, 1, 7) FROM %2 WHERE id=?")
                                   .arg(account, table),
                               {rowid}})
                        .toString();
                byMonth[key].push_back(rowid);
            }
            for (const auto& [key, rowids] : byMonth) {
                if (int(rowids.size()) >= param.rows && deleted.empty()) {
                    leaf = page;
                    deleted.assign(rowids.end() - param.rows, rowids.end());
                }
            }
            if (leaf)
                break;
        }
    });
    ASSERT_NE(leaf, 0) << "no leaf holds the rows wanted";
    const QByteArray before = test::PageBytes(DataFilePath(), leaf);
    const std::vector<qint64> leaves = test::TreePages(DataFilePath(), table, QStringLiteral("leaf"));
    // Where the kept totals count the rows on, they stand as the rows kept
    // by the original: the result is held against it.
    if (param.keptTotalsCountThem)
        originalRows_ = test::DataFileRows();
    test::WithDataFile([&](Database& db) {
        const QString trigger = QStringLiteral("sumykont_%1_delete").arg(table);
        const QString declared =
            db.scalar({"SELECT sql FROM sqlite_master WHERE type='trigger' AND name=?", {trigger}}).toString();
        if (param.keptTotalsCountThem) {
            ASSERT_FALSE(declared.isEmpty());
            ASSERT_TRUE(db.execute(QStringLiteral("DROP TRIGGER %1").arg(trigger)));
        }
        for (const qint64 rowid : deleted)
            ASSERT_TRUE(db.execute({QStringLiteral("DELETE FROM %1 WHERE id=?").arg(table), {rowid}}));
        if (param.keptTotalsCountThem) {
            ASSERT_TRUE(db.execute(declared));
        }
    });
    if (!param.keptTotalsCountThem)
        originalRows_ = test::DataFileRows();
    ASSERT_EQ(test::TreePages(DataFilePath(), table, QStringLiteral("leaf")), leaves);
    std::vector<QVariantList> kept;
    test::WithDataFile([&](Database& db) { kept = keptTotals(db); });
    test::OverwriteInPage(DataFilePath(), leaf, 0, before);

    repair();
    compareWithOriginal();
    std::unique_ptr<Database> repaired = Database::openExisting(DataFilePath());
    ASSERT_TRUE(repaired);
    const test::RowComparison comparison = test::CompareRows(*repaired, originalRows_);
    EXPECT_EQ(test::RowsNotEqual(comparison), 0) << said();
    for (const qint64 rowid : deleted) {
        EXPECT_EQ(repaired->scalar({QStringLiteral("SELECT 1 FROM %1 WHERE id=?").arg(table), {rowid}}).isValid(),
                  param.keptTotalsCountThem)
            << "row " << rowid << "\n"
            << said();
        EXPECT_FALSE(logLinesOf(table, rowid).isEmpty()) << "row " << rowid << "\n" << said();
    }
    EXPECT_EQ(keptTotals(*repaired), kept) << said();
    EXPECT_FALSE(summary().contains(DevededuTextsFor(2).nothingLost)) << said();
}

INSTANTIATE_TEST_SUITE_P(OnTheirLeafAgain, PutBackRecordTest,
                         ::testing::Values(PutBackRecord{"AnEntry", "transakcje", 1, false},
                                           PutBackRecord{"TwoEntriesOfOneAccountAndMonth", "transakcje", 2, false},
                                           PutBackRecord{"ATransfer", "wewnetrzne", 1, false},
                                           PutBackRecord{"TwoTransfersOfOneAccountAndMonth", "wewnetrzne", 2, false},
                                           PutBackRecord{"APlannedEntry", "zaplanowane", 1, false},
                                           PutBackRecord{"TwoPlannedTransfers", "zaplanowanewewnetrzne", 2, false},
                                           PutBackRecord{"AnEntryTheKeptTotalsCount", "transakcje", 1, true},
                                           PutBackRecord{"ATransferTheKeptTotalsCount", "wewnetrzne", 1, true}),
                         [](const ::testing::TestParamInfo<PutBackRecord>& info) {
    return std::string(info.param.name);
});

// One index entry's rowid garbled (the high bit of its first byte flipped,
// so that it reads as a negative number or one no row holds): the entry is
// damaged, its row is not lost. Every row comes back as it was, none is
// counted as not saved, and the log names no row by the garbled number.
class GarbledIndexRowidTest : public RepairWitnessTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(GarbledIndexRowidTest, IsADamagedIndexEntryNotALostRow)
{
    const QString index = QLatin1String(GetParam());
    originalRows_ = test::DataFileRows();
    QString table;
    {
        std::unique_ptr<Database> db = Database::openExisting(DataFilePath());
        ASSERT_TRUE(db);
        table = db->scalar({"SELECT tbl_name FROM sqlite_master WHERE name=?", {index}}).toString();
    }
    ASSERT_FALSE(table.isEmpty());
    const std::vector<qint64> leaves = test::TreePages(DataFilePath(), index, QStringLiteral("leaf"));
    ASSERT_FALSE(leaves.empty());
    const qint64 leaf = leaves[leaves.size() / 2];
    const int cell = test::CellCount(DataFilePath(), leaf) / 2;
    const qint64 rowid = test::CellValues(DataFilePath(), leaf, cell).last().toLongLong();
    // The rowid is the record's last value, in the fewest bytes that hold it.
    const qsizetype size = rowid < 128 ? 1 : rowid < 32768 ? 2 : rowid < 8388608 ? 3 : 4;
    const qsizetype end = test::CellOffset(DataFilePath(), leaf, cell) + test::CellLength(DataFilePath(), leaf, cell);
    test::FlipBitsInPage(DataFilePath(), leaf, end - size, char(0x80));
    const qint64 garbled = test::CellValues(DataFilePath(), leaf, cell).last().toLongLong();
    ASSERT_NE(garbled, rowid);

    repair();
    const std::map<QString, std::set<qint64>> missing = compareWithOriginal();
    EXPECT_TRUE(!missing.count(table) || missing.at(table).empty()) << said();
    const std::optional<StatedLoss> stated = statedLoss(table);
    EXPECT_TRUE(!stated || stated->most == 0) << said();
    EXPECT_FALSE(said().find(QStringLiteral("(no. %1)").arg(garbled).toStdString()) != std::string::npos) << said();
}

// One index entry's rowid garbled into an id the counter gave to a row
// deleted since: the entry's values are those of a row held that the index
// names under no rowid of its own, so it is that row's entry, and no row is
// counted as not saved.
TEST_P(GarbledIndexRowidTest, AnEntryNamingADeletedIdWithTheValuesOfARowHeldIsThatRowsEntry)
{
    const QString index = QLatin1String(GetParam());
    QString table;
    qint64 deleted = 0;
    test::WithDataFile([&](Database& db) {
        table = db.scalar({"SELECT tbl_name FROM sqlite_master WHERE name=?", {index}}).toString();
        const QString copied = QStringLiteral(
                                   "CREATE TEMP TABLE copied AS SELECT * FROM \"%1\" WHERE rowid = "
                                   "(SELECT MAX(rowid) FROM \"%1\"); UPDATE copied SET id = NULL; "
                                   "INSERT INTO \"%1\" SELECT * FROM copied;")
                                   .arg(table);
        // Rows added until one's id differs from a row's held in a single
        // bit; that one is deleted.
        for (int tries = 0; tries < 8 && !deleted; ++tries) {
            ASSERT_TRUE(db.executeScript(copied + QStringLiteral("DROP TABLE copied;")));
            const qint64 added = db.lastInsertId();
            const QString holds = QStringLiteral("SELECT 1 FROM \"%1\" WHERE rowid = ?").arg(table);
            if (db.scalar({holds, {added & (added - 1)}}).isValid())
                deleted = added;
        }
        ASSERT_TRUE(db.execute({QStringLiteral("DELETE FROM \"%1\" WHERE rowid = ?").arg(table), {deleted}}));
    });
    originalRows_ = test::DataFileRows();
    // The row whose id differs from the deleted one in a single bit.
    const qint64 held = deleted & (deleted - 1);
    ASSERT_TRUE(originalRows_.at(table).count(held));
    bool garbled = false;
    for (const qint64 leaf : test::TreePages(DataFilePath(), index, QStringLiteral("leaf"))) {
        for (int cell = 0; cell < test::CellCount(DataFilePath(), leaf) && !garbled; ++cell) {
            if (test::CellValues(DataFilePath(), leaf, cell).last().toLongLong() != held)
                continue;
            const qsizetype size = held < 128 ? 1 : held < 32768 ? 2 : 3;
            ASSERT_LT(deleted, qint64(1) << (8 * size - 1));
            QByteArray bytes(size, '\0');
            for (qsizetype i = 0; i < size; ++i)
                bytes[i] = char(deleted >> (8 * (size - 1 - i)));
            const qsizetype end =
                test::CellOffset(DataFilePath(), leaf, cell) + test::CellLength(DataFilePath(), leaf, cell);
            test::OverwriteInPage(DataFilePath(), leaf, end - size, bytes);
            ASSERT_EQ(test::CellValues(DataFilePath(), leaf, cell).last().toLongLong(), deleted);
            garbled = true;
        }
    }
    ASSERT_TRUE(garbled);

    repair();
    const std::map<QString, std::set<qint64>> missing = compareWithOriginal();
    EXPECT_TRUE(!missing.count(table) || missing.at(table).empty()) << said();
    const std::optional<StatedLoss> stated = statedLoss(table);
    EXPECT_TRUE(!stated || stated->most == 0) << said();
    EXPECT_TRUE(logLinesOf(table, deleted).isEmpty()) << said();
}

INSTANTIATE_TEST_SUITE_P(OneEntry, GarbledIndexRowidTest,
                         ::testing::Values("transakcje_konto", "wewnetrzne_zkonta", "zaplanowane_konto",
                                           "zaplanowanewewnetrzne_zkonta", "konta_rodzaj", "kategorie_kod"));

// Every third leaf of the entries lost, with the entries' indexes, the
// totals per account and the id counters: the totals kept per account and
// month, and per category and per counterparty and month, differ in many
// groups. The summary names each group as the household knows it, by the
// name the repaired file gives it, and shows the first few; the log, which
// it points to, holds every line.
TEST_F(RepairWitnessTest, TotalsThatDifferAreNamedAsTheHouseholdKnowsThemAndEveryOneIsInTheLog)
{
    originalRows_ = test::DataFileRows();
    const std::vector<qint64> leaves = test::TreePages(DataFilePath(), Entries, QStringLiteral("leaf"));
    ASSERT_GT(leaves.size(), 30u);
    QStringList trees{QStringLiteral("sqlite_sequence"), QStringLiteral("sumykont")};
    {
        std::unique_ptr<Database> db = Database::openExisting(DataFilePath());
        ASSERT_TRUE(db);
        trees << indexesOf(*db, Entries);
    }
    std::set<qint64> pages;
    for (size_t i = 1; i < leaves.size(); i += 3)
        pages.insert(leaves[i]);
    for (const QString& tree : trees) {
        for (const qint64 page : test::TreePages(DataFilePath(), tree))
            pages.insert(page);
    }
    for (const qint64 page : pages)
        test::ZeroPage(DataFilePath(), page);

    repair();
    compareWithOriginal();
    const DevededuTexts& texts = DevededuTextsFor(2);
    std::unique_ptr<Database> repaired = Database::openExisting(DataFilePath());
    ASSERT_TRUE(repaired);
    // Each group by its name, and each name as the summary words it.
    QStringList groups;
    for (Recordset rs = repaired->query("SELECT rodzaj, nazwa FROM kategorie"); !rs.isEof(); rs.moveNext())
        groups << texts.categoryNamed.arg(rs.value(0).toInt() == 1 ? texts.income : texts.expense,
                                          rs.value(1).toString());
    for (Recordset rs = repaired->query("SELECT skrocona FROM kontrahent"); !rs.isEof(); rs.moveNext())
        groups << texts.counterpartyNamed.arg(rs.value(0).toString());
    groups << texts.noCounterparty;
    repaired.reset();

    // Of the totals per account and month, and those per group and month:
    // the first few in the summary, and every one in the log.
    for (const QString& heading : {texts.keptTotalsDiffer, texts.keptGroupsDiffer}) {
        const QStringList shown = test::LinesBelow(summary(), heading);
        const QStringList logged = test::LinesBelow(log_, heading);
        ASSERT_GT(logged.size(), 20) << heading.toStdString() << "\n" << said();
        ASSERT_EQ(shown.size(), 11) << heading.toStdString() << "\n" << said();
        EXPECT_EQ(shown.mid(0, 10), logged.mid(0, 10)) << said();
        EXPECT_EQ(shown.back(),
                  QStringLiteral("  ") + ForCount(texts.moreInLog, logged.size() - 10).arg(logged.size() - 10))
            << said();
    }
    EXPECT_FALSE(summary().filter(texts.rowsListedIn).isEmpty()) << said();
    for (const QString& line : test::LinesBelow(log_, texts.keptGroupsDiffer)) {
        EXPECT_TRUE(
            std::any_of(groups.begin(), groups.end(),
                        [&](const QString& group) { return line.startsWith(QStringLiteral("  %1, ").arg(group)); }))
            << "not named by its name: " << line.toStdString() << "\n"
            << said();
    }
}

// The id of an entry made plain in its page's bytes: a description of its
// own, which the category code and then the account follow in its record.
constexpr qint64 MarkedEntry = 1200;
const QByteArray Marker("witness-marker");

struct MarkedCell {
    qint64 leaf = 0;
    qsizetype category = 0;  // where the category code begins on the leaf
    qsizetype account = 0;   // the account's one byte
};

MarkedCell markedCell(const QString& file, const QString& category)
{
    MarkedCell cell;
    for (const qint64 page : test::TreePages(file, Entries, QStringLiteral("leaf"))) {
        const qsizetype at = test::PageBytes(file, page).indexOf(Marker);
        if (at >= 0) {
            cell.leaf = page;
            cell.category = at + Marker.size();
            cell.account = cell.category + category.toUtf8().size();
        }
    }
    return cell;
}

class ContentWitnessTest : public RepairWitnessTest {
protected:
    void SetUp() override
    {
        RepairWitnessTest::SetUp();
        test::WithDataFile([](Database& db) {
            ASSERT_TRUE(
                db.execute({"UPDATE transakcje SET opis=? WHERE id=?", {QString::fromLatin1(Marker), MarkedEntry}}));
        });
        originalRows_ = test::DataFileRows();
        const QVariantList& entry = originalRows_.at(Entries).at(MarkedEntry);
        // id, date, kind, income, expense, description, category, account, counterparty.
        category_ = entry.at(6).toString();
        account_ = entry.at(7).toLongLong();
        ASSERT_GT(category_.size(), 1);
        ASSERT_LT(account_, 128);
        cell_ = markedCell(DataFilePath(), category_);
        ASSERT_GT(cell_.leaf, 0);
        ASSERT_EQ(test::PageBytes(DataFilePath(), cell_.leaf).mid(cell_.category, category_.toUtf8().size()),
                  category_.toUtf8());
    }

    QString category_;
    qint64 account_ = 0;
    MarkedCell cell_;
};

// The category code of an entry garbled on its page, which reads as sound,
// and the index entries that hold its code lost: the code matches no
// category, and the kept totals per category and month disagree. The
// entry is named with what the file says against it.
TEST_F(ContentWitnessTest, AnEntryWhoseCategoryNoWitnessHoldsIsNamed)
{
    const qsizetype length = category_.toUtf8().size();
    test::OverwriteInPage(DataFilePath(), cell_.leaf, cell_.category + 1, QByteArray(length - 1, '\0'));
    for (const char* index : {"transakcje_data", "transakcje_kategoria"}) {
        const std::vector<qint64> leaves = leavesHolding(DataFilePath(), QLatin1String(index), {MarkedEntry});
        ASSERT_EQ(leaves.size(), 1u) << index;
        test::ZeroPage(DataFilePath(), leaves.front());
    }

    repair();
    compareWithOriginal();
    const DevededuTexts& texts = DevededuTextsFor(2);
    EXPECT_FALSE(summary().contains(texts.nothingLost)) << said();
    EXPECT_NE(summary().value(0), texts.repairDone) << said();
    const QStringList named = logLinesOf(Entries, MarkedEntry);
    ASSERT_FALSE(named.isEmpty()) << said();
    EXPECT_TRUE(named.join(u'\n').contains(QStringLiteral("categor"))) << said();
}

// An entry's account changed to one the file lacks, on a page that reads
// as sound, and the file cut short: the row is named with the account it
// names that the accounts lack, not only the totals of that account.
TEST_F(ContentWitnessTest, AnEntryNamingAnAccountTheFileLacksIsNamed)
{
    constexpr qint64 Lacking = 26;
    ASSERT_FALSE(originalRows_.at(QStringLiteral("konta")).count(Lacking));
    ASSERT_EQ(quint8(test::PageBytes(DataFilePath(), cell_.leaf)[cell_.account]), account_);
    test::OverwriteInPage(DataFilePath(), cell_.leaf, cell_.account, QByteArray(1, char(Lacking)));
    std::unique_ptr<Database> db = Database::openExisting(DataFilePath());
    ASSERT_TRUE(db);
    const qint64 pageSize = db->scalar("PRAGMA page_size").toLongLong();
    const qint64 pageCount = db->scalar("PRAGMA page_count").toLongLong();
    db.reset();
    test::CutFile(DataFilePath(), (pageCount - 2) * pageSize);

    repair();
    compareWithOriginal();
    const DevededuTexts& texts = DevededuTextsFor(2);
    EXPECT_FALSE(summary().contains(texts.nothingLost)) << said();
    const QStringList named = logLinesOf(Entries, MarkedEntry);
    ASSERT_FALSE(named.isEmpty()) << said();
    EXPECT_TRUE(named.join(u'\n').contains(QStringLiteral("account %1").arg(Lacking))) << said();
}

// A byte of an entry's description garbled into one that makes no UTF-8,
// and the leaf of the descriptions' index that held it zeroed: only that
// index is damaged, and every row agrees with every index left. Text the
// program never writes is the one witness left: the entry is kept with the
// description made whole and named for checking, and "Nothing was lost"
// is not said.
TEST_F(ContentWitnessTest, AnEntryWhoseTextIsNoLongerTextIsNamed)
{
    test::OverwriteInPage(DataFilePath(), cell_.leaf, cell_.category - 2, QByteArray(1, char(0xF5)));
    const std::vector<qint64> leaves = leavesHolding(DataFilePath(), QStringLiteral("transakcje_opis"), {MarkedEntry});
    ASSERT_EQ(leaves.size(), 1u);
    test::ZeroPage(DataFilePath(), leaves.front());

    repair();
    const DevededuTexts& texts = DevededuTextsFor(2);
    EXPECT_FALSE(summary().contains(texts.nothingLost)) << said();
    EXPECT_TRUE(summary().contains(texts.textsMadeWhole)) << said();
    EXPECT_FALSE(logLinesOf(Entries, MarkedEntry).isEmpty()) << said();
}

}  // namespace
}  // namespace brivna
