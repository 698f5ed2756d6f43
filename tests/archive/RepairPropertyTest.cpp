// What a repair promises, held against many damaged files. A small household
// (entries, transfers, planned items, templates, counterparties) is damaged
// by one or two structural damages drawn from a seed: pages zeroed, copied
// over others or cut off the file's end; a leaf's cell count, a cell pointer
// or a cell's rowid changed; bytes changed in the cells of the schema or of
// the entries; the id counters or one index's leaves destroyed with the rows
// they witness. Each result is repaired with Devededu's command and held
// against the undamaged original row by row: the repair completes, Brivna's
// start and Devededu's restore take the result, no row is there that the
// original lacked, every row not as the original held it is named in the
// repair's log, "Nothing was lost" stands only where every row is, and every
// count the summary gives as exact is the true one.
//
// A failure tells the case's seed and damage; with REPAIR_SEED=<seed> in the
// environment the test runs that case alone.
#include "archive/DataFileCommands.h"
#include "archive/DevededuTexts.h"
#include "archive/SoundDataFile.h"
#include "core/data/Database.h"
#include "core/data/ShippedRows.h"
#include "data/DataGenerator.h"
#include "tests/archive/RepairedFile.h"
#include "tests/support/DamagedFile.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/RepairLog.h"
#include "tests/support/ScriptedConversation.h"
#include "tests/support/TestDataFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>

namespace brivna {
namespace {

using Rows = test::RowsByRowid;

// Cases of one damage, then cases of two at once.
constexpr int SingleDamageCases = 120;
constexpr int DoubleDamageCases = 120;
// Cases run one after the other in one test.
constexpr int SeedsInABatch = 20;
// Brivna itself starts on the result of every so many cases.
constexpr int BrivnaStartEvery = 12;

const DevededuTexts& texts() { return DevededuTextsFor(2); }

// Where each tree of the undamaged file lies, as dbstat tells.
struct Tree {
    QString table;  // the table it belongs to (itself for a table)
    bool index = false;
    std::vector<qint64> pages;  // in the order of their paths, the root first
    std::vector<qint64> leaves;
};

struct Layout {
    qint64 pageSize = 0;
    qint64 pageCount = 0;
    std::map<QString, Tree> trees;         // tables and indexes, the schema's own tree among them
    std::map<qint64, QString> treeOf;      // each page of a tree, and the tree's name
    std::vector<qint64> treePages;         // every page of every tree
    std::vector<QString> householdTables;  // with rows, and an id counter each
    std::vector<QString> everyTable;       // with rows

    std::vector<QString> indexesOf(const QString& table) const
    {
        std::vector<QString> indexes;
        for (const auto& [name, tree] : trees) {
            if (tree.index && tree.table == table && !tree.leaves.empty())
                indexes.push_back(name);
        }
        return indexes;
    }
    // "page 37 (kontrahent)", to tell a damage.
    std::string page(qint64 page) const
    {
        const auto tree = treeOf.find(page);
        return QStringLiteral("page %1 (%2)")
            .arg(page)
            .arg(tree == treeOf.end() ? QStringLiteral("no tree") : tree->second)
            .toStdString();
    }
};

Layout layoutOf(const QString& file)
{
    Layout layout;
    std::unique_ptr<Database> db = Database::openExisting(file);
    EXPECT_TRUE(db);
    layout.pageSize = db->scalar("PRAGMA page_size").toLongLong();
    layout.pageCount = db->scalar("PRAGMA page_count").toLongLong();
    for (Recordset rs = db->query("SELECT d.name, d.pageno, d.pagetype, coalesce(m.type, 'table'), "
                                  "coalesce(m.tbl_name, d.name) FROM dbstat AS d "
                                  "LEFT JOIN sqlite_master AS m ON m.name = d.name ORDER BY d.name, d.path");
         !rs.isEof(); rs.moveNext()) {
        Tree& tree = layout.trees[rs.value(0).toString()];
        const qint64 page = rs.value(1).toLongLong();
        tree.table = rs.value(4).toString();
        tree.index = rs.value(3).toString() == QLatin1String("index");
        tree.pages.push_back(page);
        if (rs.value(2).toString() == QLatin1String("leaf"))
            tree.leaves.push_back(page);
        layout.treeOf[page] = rs.value(0).toString();
        layout.treePages.push_back(page);
    }
    std::set<QString> counted;
    for (Recordset rs = db->query("SELECT name FROM sqlite_sequence"); !rs.isEof(); rs.moveNext())
        counted.insert(rs.value(0).toString());
    for (const auto& [name, tree] : layout.trees) {
        if (tree.index || name.startsWith(QLatin1String("sqlite_"))
            || db->scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(name)).toLongLong() == 0)
            continue;
        layout.everyTable.push_back(name);
        if (!IsProgramTable(name) && counted.count(name))
            layout.householdTables.push_back(name);
    }
    return layout;
}

template <typename T>
const T& anyOf(const std::vector<T>& items, std::mt19937& random)
{
    return items[std::uniform_int_distribution<size_t>(0, items.size() - 1)(random)];
}

int below(int bound, std::mt19937& random) { return std::uniform_int_distribution<int>(0, bound - 1)(random); }

// A leaf of a table among `pages` that is still one (an earlier damage may
// have zeroed or cut it), with at least `cells` cells; 0 when none is.
qint64 liveLeaf(const QString& file, const std::vector<qint64>& pages, int cells, std::mt19937& random)
{
    const qint64 fileSize = QFileInfo(file).size();
    std::vector<qint64> live;
    for (const qint64 page : pages) {
        const QByteArray bytes = test::PageBytes(file, page);
        if (page * bytes.size() <= fileSize && bytes.size() > 100 && bytes.at(page == 1 ? 100 : 0) == 0x0d
            && test::CellCount(file, page) >= cells)
            live.push_back(page);
    }
    return live.empty() ? 0 : anyOf(live, random);
}

std::vector<qint64> tableLeaves(const Layout& layout, const std::vector<QString>& tables)
{
    std::vector<qint64> leaves;
    for (const QString& table : tables) {
        const std::vector<qint64>& ofTable = layout.trees.at(table).leaves;
        leaves.insert(leaves.end(), ofTable.begin(), ofTable.end());
    }
    return leaves;
}

enum class Damage {
    LeafZeroed,
    PageZeroed,
    PageCopied,
    CutShort,
    CellCount,
    CellPointer,
    Rowid,
    SchemaByte,
    EntryByte,
    CountersWithRows,
    IndexLeavesWithRows,
    EntryByteAndItsIndexLeaves,
};
constexpr int DamageKinds = int(Damage::EntryByteAndItsIndexLeaves) + 1;

// The leaves of an index that hold any of the rowids.
std::vector<qint64> leavesHolding(const QString& file, const Layout& layout, const QString& index,
                                  const std::set<qint64>& rowids)
{
    std::vector<qint64> leaves;
    for (const qint64 leaf : layout.trees.at(index).leaves) {
        for (int cell = 0; cell < test::CellCount(file, leaf); ++cell) {
            const QVariantList values = test::CellValues(file, leaf, cell);
            if (!values.isEmpty() && rowids.count(values.back().toLongLong())) {
                leaves.push_back(leaf);
                break;
            }
        }
    }
    return leaves;
}

// Changes one byte of the record of an entry; what it did, and the entry's rowid.
std::string changeEntryByte(const QString& file, const Layout& layout, std::mt19937& random, qint64* rowid)
{
    const qint64 page = liveLeaf(file, layout.trees.at(QStringLiteral("transakcje")).leaves, 1, random);
    if (page == 0)
        return "no leaf of the entries left for a byte";
    const int cell = below(test::CellCount(file, page), random);
    const qsizetype record = test::RecordOffset(file, page, cell);
    const qsizetype cellAt = test::CellOffset(file, page, cell);
    const qsizetype offset = below(int(test::CellLength(file, page, cell) - (record - cellAt)), random);
    const char old = test::PageBytes(file, page).at(record + offset);
    const char changed = below(2, random) ? char(old ^ (1 << below(8, random))) : char(below(256, random));
    test::OverwriteInPage(file, page, record + offset, QByteArray(1, changed));
    *rowid = test::CellRowid(file, page, cell);
    std::ostringstream done;
    done << "byte " << offset << " of the record of entry " << *rowid << " on " << layout.page(page) << " "
         << int(quint8(old)) << " made " << int(quint8(changed));
    return done.str();
}

// Does one damage of the kind to the file, drawn from `random`; what it did.
std::string damage(Damage kind, const QString& file, const Layout& layout, std::mt19937& random)
{
    std::ostringstream done;
    switch (kind) {
    case Damage::LeafZeroed: {
        const QString table = anyOf(layout.householdTables, random);
        const qint64 page = anyOf(layout.trees.at(table).leaves, random);
        test::ZeroPage(file, page);
        done << layout.page(page) << " zeroed";
        break;
    }
    case Damage::PageZeroed: {
        const qint64 page = anyOf(layout.treePages, random);
        test::ZeroPage(file, page);
        done << layout.page(page) << " zeroed";
        break;
    }
    case Damage::PageCopied: {
        // Half of the time a leaf of the household's rows, which fits
        // another table's layout or none.
        const qint64 from = below(2, random) ? anyOf(tableLeaves(layout, layout.householdTables), random)
                                             : anyOf(layout.treePages, random);
        qint64 to = anyOf(layout.treePages, random);
        while (to == from)
            to = anyOf(layout.treePages, random);
        test::CopyPage(file, from, to);
        done << layout.page(from) << " copied over " << layout.page(to);
        break;
    }
    case Damage::CutShort: {
        const qint64 pages = QFileInfo(file).size() / layout.pageSize;
        const qint64 cut = 1 + below(8, random);
        test::CutFile(file, (pages - cut) * layout.pageSize);
        done << "the last " << cut << " pages cut off";
        break;
    }
    case Damage::CellCount: {
        const qint64 page = liveLeaf(file, tableLeaves(layout, layout.everyTable), 1, random);
        if (page == 0)
            return "no leaf left for a cell count";
        const int count = test::CellCount(file, page);
        const int changed = std::vector<int>{count - 1, count + 1, count - 2, count + 2,
                                             below(2 * count + 2, random)}[size_t(below(5, random))];
        test::SetCellCount(file, page, std::max(changed, 0));
        done << "cell count of " << layout.page(page) << " " << count << " made " << std::max(changed, 0);
        break;
    }
    case Damage::CellPointer: {
        const qint64 page = liveLeaf(file, tableLeaves(layout, layout.everyTable), 2, random);
        if (page == 0)
            return "no leaf left for a cell pointer";
        const int count = test::CellCount(file, page);
        const int cell = below(count, random);
        const int other = (cell + 1 + below(count - 1, random)) % count;
        // Into the middle of another cell, or anywhere in the page.
        const qsizetype into = test::CellOffset(file, page, other);
        const qsizetype at =
            below(3, random)
                ? into + 1 + below(int(std::max<qsizetype>(test::CellLength(file, page, other) - 1, 1)), random)
                : 8 + 2 * count + below(std::max(int(layout.pageSize) - 8 - 2 * count - 4, 1), random);
        test::SetCellPointer(file, page, cell, std::min<qsizetype>(at, layout.pageSize - 4));
        done << "pointer to cell " << cell << " of " << layout.page(page) << " made "
             << std::min<qsizetype>(at, layout.pageSize - 4);
        break;
    }
    case Damage::Rowid: {
        const qint64 page = liveLeaf(file, tableLeaves(layout, layout.everyTable), 1, random);
        if (page == 0)
            return "no leaf left for a rowid";
        const int count = test::CellCount(file, page);
        const int cell = below(count, random);
        const qint64 rowid = test::CellRowid(file, page, cell);
        // Within the bytes the rowid takes: the rowid of another cell (two
        // cells of one rowid), a near one, or the highest that fits.
        const qint64 fits = rowid < 0x80 ? 0x7f : 0x3fff;
        const qint64 changed = std::min(fits, std::vector<qint64>{
                                                  test::CellRowid(file, page, below(count, random)),
                                                  rowid + 1 + below(40, random),
                                                  fits,
                                                  qint64(below(int(fits) + 1, random)),
                                              }[size_t(below(4, random))]);
        test::SetCellRowid(file, page, cell, changed);
        done << "rowid of cell " << cell << " of " << layout.page(page) << " " << rowid << " made " << changed;
        break;
    }
    case Damage::SchemaByte: {
        const qint64 page = liveLeaf(file, layout.trees.at(QStringLiteral("sqlite_schema")).leaves, 1, random);
        if (page == 0)
            return "no leaf of the schema left for a byte";
        const int cell = below(test::CellCount(file, page), random);
        const QString object = test::CellValues(file, page, cell).value(1).toString();
        const qsizetype offset = below(int(test::CellLength(file, page, cell)), random);
        const qsizetype at = test::CellOffset(file, page, cell) + offset;
        const char old = test::PageBytes(file, page).at(at);
        // A length byte made long, a bit flipped, or any byte.
        const char changed = std::vector<char>{char(0xc9), char(old ^ (1 << below(8, random))),
                                               char(below(256, random))}[size_t(below(3, random))];
        test::OverwriteInPage(file, page, at, QByteArray(1, changed));
        done << "byte " << offset << " of the schema's cell of " << object.toStdString() << " on " << layout.page(page)
             << " " << int(quint8(old)) << " made " << int(quint8(changed));
        break;
    }
    case Damage::EntryByte: {
        qint64 rowid = 0;
        done << changeEntryByte(file, layout, random, &rowid);
        break;
    }
    case Damage::EntryByteAndItsIndexLeaves: {
        // The witnesses of the entry's content in one index gone with it.
        qint64 rowid = 0;
        done << changeEntryByte(file, layout, random, &rowid);
        // Not the description's index: it is the description's only witness.
        std::vector<QString> indexes = layout.indexesOf(QStringLiteral("transakcje"));
        std::erase(indexes, QStringLiteral("transakcje_opis"));
        const QString index = anyOf(indexes, random);
        done << ", the leaves of " << index.toStdString() << " that hold it zeroed:";
        for (const qint64 leaf : leavesHolding(file, layout, index, {rowid})) {
            test::ZeroPage(file, leaf);
            done << " " << leaf;
        }
        break;
    }
    case Damage::CountersWithRows: {
        const QString table = anyOf(layout.householdTables, random);
        const std::vector<qint64>& leaves = layout.trees.at(table).leaves;
        // The leaf of the highest rowids, which only the counter witnesses
        // where nothing else does, or any.
        const qint64 page = below(2, random) ? leaves.back() : anyOf(leaves, random);
        test::ZeroPage(file, page);
        done << layout.page(page) << " zeroed";
        for (const qint64 counter : layout.trees.at(QStringLiteral("sqlite_sequence")).pages) {
            test::ZeroPage(file, counter);
            done << ", " << layout.page(counter) << " zeroed";
        }
        break;
    }
    case Damage::IndexLeavesWithRows: {
        std::vector<QString> indexed;
        for (const QString& table : layout.householdTables) {
            if (!layout.indexesOf(table).empty())
                indexed.push_back(table);
        }
        const QString table = anyOf(indexed, random);
        const qint64 page = liveLeaf(file, layout.trees.at(table).leaves, 1, random);
        if (page == 0)
            return "no leaf left for an index";
        std::set<qint64> rowids;
        for (int cell = 0; cell < test::CellCount(file, page); ++cell)
            rowids.insert(test::CellRowid(file, page, cell));
        const QString index = anyOf(layout.indexesOf(table), random);
        const std::vector<qint64> witnesses = leavesHolding(file, layout, index, rowids);
        test::ZeroPage(file, page);
        done << layout.page(page) << " zeroed with the leaves of " << index.toStdString() << " that hold its rows:";
        for (const qint64 leaf : witnesses) {
            test::ZeroPage(file, leaf);
            done << " " << leaf;
        }
        // And, half of the time, the id counters and the totals kept by account.
        if (below(2, random)) {
            for (const char* tree : {"sqlite_sequence", "sumykont"}) {
                for (const qint64 other : layout.trees.at(QLatin1String(tree)).pages)
                    test::ZeroPage(file, other);
            }
            done << ", the id counters and sumykont zeroed";
        }
        break;
    }
    }
    return done.str();
}

// What the summary says of one kind of rows: "entries: 120 saved, 3 could
// not be saved" and its like.
struct CountLine {
    qint64 saved = 0;
    std::optional<qint64> lost;  // given as exact (none said is 0)
    qint64 lostAtLeast = 0;
    std::optional<qint64> lostAtMost;
    std::string line;
};

// A pattern of the summary's words: "%1" stands for `first`, every other
// "%n" for a number.
QString wordsPattern(const QString& words, const QString& first)
{
    QString pattern = QRegularExpression::escape(words);
    static const QRegularExpression number(QStringLiteral("\\\\%[2-9]"));
    return pattern.replace(QStringLiteral("\\%1"), first).replace(number, QStringLiteral("(\\d+)"));
}

std::map<QString, CountLine> countLines(const QStringList& summary)
{
    const QRegularExpression line(QStringLiteral("^  ") + wordsPattern(texts().rowsSaved, QStringLiteral("(.+?)"))
                                  + QStringLiteral("(.*)$"));
    const auto clause = [](const QString& words) {
        return QRegularExpression(wordsPattern(words, QStringLiteral("(\\d+)")));
    };
    const QRegularExpression lost = clause(texts().rowsLost), atLeast = clause(texts().rowsLostAtLeast),
                             between = clause(texts().rowsLostBetween);
    std::map<QString, CountLine> counts;
    for (const QString& text : summary) {
        const QRegularExpressionMatch match = line.match(text);
        if (!match.hasMatch())
            continue;
        CountLine count;
        count.line = text.toStdString();
        count.saved = match.captured(2).toLongLong();
        const QString rest = match.captured(3);
        if (const QRegularExpressionMatch m = between.match(rest); m.hasMatch()) {
            count.lostAtLeast = m.captured(1).toLongLong();
            count.lostAtMost = m.captured(2).toLongLong();
        } else if (const QRegularExpressionMatch m = atLeast.match(rest); m.hasMatch()) {
            count.lostAtLeast = m.captured(1).toLongLong();
        } else if (const QRegularExpressionMatch m = lost.match(rest); m.hasMatch()) {
            count.lost = m.captured(1).toLongLong();
        } else if (!rest.contains(texts().rowsLostUnknown)) {
            count.lost = 0;
        }
        counts[match.captured(1)] = count;
    }
    return counts;
}

class RepairPropertyTest : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite()
    {
        GeneratorOptions options;
        options.lastDay = QDate(2024, 6, 30);
        options.years = 2;
        options.counterparties = 40;
        options.entries = 400;
        options.transfers = 120;
        originalHousehold_ = new test::OriginalHousehold(options);
        original_ = originalHousehold_->path();
        ASSERT_EQ(originalHousehold_->error(), QString());
        std::unique_ptr<Database> db = Database::openExisting(original_);
        ASSERT_TRUE(db);
        // Templates of entries and transfers, which name accounts, categories and counterparties.
        for (int i = 1; i <= 12; ++i)
            ASSERT_TRUE(
                db->execute({"INSERT INTO szablony (rodzaj, nazwa, konto, kategoria, kontrahent, opis) "
                             "SELECT rodzaj, ?, konto, kategoria, kontrahent, opis FROM transakcje WHERE id = ?",
                             {QStringLiteral("Template %1").arg(i), i * 7}}));
        for (int i = 1; i <= 5; ++i)
            ASSERT_TRUE(
                db->execute({"INSERT INTO szablonywewnetrzne (nazwa, zkonta, nakonto, opis) "
                             "SELECT ?, zkonta, nakonto, opis FROM wewnetrzne WHERE id = ?",
                             {QStringLiteral("Transfer template %1").arg(i), i * 5}}));
        // Small pages: the trees get interior pages and many leaves.
        ASSERT_TRUE(db->executeScript("PRAGMA page_size=1024; VACUUM;"));
        originalRows_ = new std::map<QString, Rows>(test::HouseholdRows(*db));
        ASSERT_EQ(originalRows_->at(QStringLiteral("szablony")).size(), 12u);
        db.reset();
        layout_ = new Layout(layoutOf(original_));
    }
    static void TearDownTestSuite()
    {
        delete layout_;
        delete originalRows_;
        delete originalHousehold_;
    }
    void SetUp() override { ASSERT_TRUE(layout_ && originalRows_); }

    void repairAndCheck(int seed);

    // The damages of the case, drawn from its seed; what they did.
    static std::string damageFile(int seed)
    {
        std::mt19937 random(seed);
        std::vector<Damage> kinds{Damage(below(DamageKinds, random))};
        if (seed >= SingleDamageCases)
            kinds.push_back(Damage(below(DamageKinds, random)));
        // A file cut short is cut last: the other damage lies within it.
        std::stable_partition(kinds.begin(), kinds.end(), [](Damage kind) { return kind != Damage::CutShort; });
        std::string done;
        for (const Damage kind : kinds)
            done += (done.empty() ? "" : "; ") + damage(kind, DataFilePath(), *layout_, random);
        return done;
    }

    static const std::map<QString, Rows>& originalRows() { return *originalRows_; }

    static inline QString original_;

private:
    static inline test::OriginalHousehold* originalHousehold_ = nullptr;
    static inline std::map<QString, Rows>* originalRows_ = nullptr;
    static inline Layout* layout_ = nullptr;
};

// One case: the file of the fixture damaged as the seed draws, repaired and
// held against the original.
void RepairPropertyTest::repairAndCheck(int seed)
{
    // A damage that could not be done ends the case (a failure of an
    // earlier case in the batch stands already).
    const bool failedBefore = HasFatalFailure();
    const std::string damage = damageFile(seed);
    if (!failedBefore && HasFatalFailure())
        return;
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + damage + " (alone: REPAIR_SEED=" + std::to_string(seed)
                 + " archive_tests --gtest_filter='*RepairPropertyTest*')");
    const QByteArray damaged = test::FileBytes(DataFilePath());

    test::ScriptedConversation conversation;
    DataFileCommands commands(conversation, texts());
    const bool repaired = commands.Repair();
    ASSERT_EQ(conversation.messages.size(), 1);
    const QString message = conversation.messages[0].text;
    const QStringList summary = message.split(u'\n');
    ASSERT_TRUE(repaired) << "[the repair gave up]\n"
                          << message.toStdString() << "\n"
                          << test::RepairLogText(summary).toStdString();
    const QStringList kept = QDir(DataFolder()).entryList({QStringLiteral("fendro-damaged-*.fns")}, QDir::Files);
    if (!kept.isEmpty()) {
        EXPECT_EQ(test::FileBytes(QDir(DataFolder()).filePath(kept[0])), damaged)
            << "[the kept copy is not the given file]";
    }

    const DataFileVerdict verdict = CheckSoundDataFile(DataFilePath(), QStringLiteral("qeh"));
    EXPECT_TRUE(verdict.sound()) << "[the start or the restore refuses the result] flaw " << int(verdict.flaw) << ": "
                                 << verdict.details.join(u'\n').toStdString() << "\n"
                                 << message.toStdString();
    if (seed % BrivnaStartEvery == 0)
        test::ExpectBrivnaStartsOn(QStringLiteral(BRIVNA_BIN_DIR "/brivna"), DataFilePath());

    std::unique_ptr<Database> result = Database::openExisting(DataFilePath());
    ASSERT_TRUE(result);
    std::vector<QString> tables;
    for (const auto& [table, rows] : originalRows())
        tables.push_back(table);
    const test::RowsNamed named = test::RowsNamedInRepairLog(summary, tables);
    const auto isNamed = [&](const QString& table, qint64 rowid, const QString& heading = QString()) {
        for (const auto& [under, tables] : named) {
            const auto rowids = tables.find(table);
            if ((heading.isEmpty() || under == heading) && rowids != tables.end() && rowids->second.count(rowid))
                return true;
        }
        return false;
    };
    const QString& placeholders = texts().placeholdersMade;
    const std::map<QString, CountLine> counts = countLines(summary);
    // How many rows of each kind are not in the result as they were, a
    // placeholder counting as one not saved; the rows the summary counts as saved.
    std::map<QString, qint64> notEqual, notSaved, savedRows;
    for (const auto& [table, rows] : originalRows()) {
        // The summary counts the household's rows; the rows the program
        // ships are only compared.
        const QString words = ShippedTables().contains(table) ? QString() : TableInUserWords(texts(), table);
        const Rows saved = test::RowsOf(*result, table);
        // A category's placeholder stands for the category of its kind and
        // code, under a new id where the file no longer tells the old one.
        std::set<qint64> standIns;
        for (const auto& [rowid, values] : saved) {
            savedRows[words] += !isNamed(table, rowid, placeholders);
            if (rows.count(rowid))
                continue;
            const auto original = std::find_if(rows.begin(), rows.end(), [&](const auto& row) {
                return table == QLatin1String("kategorie") && !saved.count(row.first) && row.second.size() > 5
                       && row.second.at(1) == values.value(1) && row.second.at(5) == values.value(5);
            });
            if (isNamed(table, rowid, placeholders) && original != rows.end()) {
                standIns.insert(original->first);
                continue;
            }
            // Every value rows kept name resolves: a named placeholder
            // stands for one that a garbled byte made.
            if (isNamed(table, rowid, placeholders))
                continue;
            ++notEqual[words];
            ADD_FAILURE() << "[a row the original lacked] " << table.toStdString() << " row " << rowid << ": "
                          << QVariant(values).toStringList().join(u'|').toStdString() << "\n"
                          << message.toStdString();
        }
        for (const auto& [rowid, values] : rows) {
            const auto row = saved.find(rowid);
            if (row != saved.end() && test::SameRow(row->second, values))
                continue;
            ++notEqual[words];
            const bool missing = row == saved.end();
            notSaved[words] += missing || isNamed(table, rowid, placeholders);
            // A row lost with every witness of it cannot be named; the
            // summary then gives no exact count of its kind.
            const auto count = counts.find(words);
            const bool countExact = count == counts.end() || count->second.lost.has_value();
            EXPECT_TRUE(isNamed(table, rowid) || standIns.count(rowid) || (missing && !countExact))
                << "[a row not as the original held it is not named in the log] " << table.toStdString() << " row "
                << rowid << (missing ? " missing" : " differs: ")
                << (missing ? std::string() : QVariant(row->second).toStringList().join(u'|').toStdString()) << " was "
                << QVariant(values).toStringList().join(u'|').toStdString() << "\n"
                << message.toStdString();
        }
    }
    result.reset();

    const bool everyRowEqual =
        std::all_of(notEqual.begin(), notEqual.end(), [](const auto& n) { return n.second == 0; });
    if (summary.contains(texts().nothingLost)) {
        EXPECT_TRUE(everyRowEqual) << "[\"Nothing was lost\" beside rows not as the original held them]\n"
                                   << message.toStdString();
    }
    for (const auto& [words, count] : counts) {
        if (count.lost) {
            EXPECT_EQ(*count.lost, notSaved[words]) << "[a count given as exact is wrong] " << count.line << "\n"
                                                    << message.toStdString();
        }
        EXPECT_LE(count.lostAtLeast, notSaved[words])
            << "[a least count is above the rows not saved] " << count.line << "\n"
            << message.toStdString();
        if (count.lostAtMost) {
            EXPECT_GE(*count.lostAtMost, notSaved[words])
                << "[a most count is below the rows not saved] " << count.line << "\n"
                << message.toStdString();
        }
        EXPECT_EQ(count.saved, savedRows[words]) << "[a count of rows saved is wrong] " << count.line << "\n"
                                                 << message.toStdString();
    }
}

// The seeds in batches, each a test of its own, which ctest runs side by
// side; each case on a fresh copy of the original.
TEST_P(RepairPropertyTest, TheRepairCompletesOnAFileBothProgramsTakeAndSaysOnlyWhatTheFileProves)
{
    const bool replaying = qEnvironmentVariableIsSet("REPAIR_SEED");
    const int replayed = qEnvironmentVariableIntValue("REPAIR_SEED");
    for (int seed = GetParam() * SeedsInABatch; seed < (GetParam() + 1) * SeedsInABatch; ++seed) {
        if (replaying && seed != replayed)
            continue;
        test::ProgramFolderWithCopy program(original_);
        ASSERT_TRUE(program.isValid());
        repairAndCheck(seed);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeded, RepairPropertyTest,
                         ::testing::Range(0, (SingleDamageCases + DoubleDamageCases) / SeedsInABatch),
                         [](const ::testing::TestParamInfo<int>& info) {
    return "Seeds" + std::to_string(info.param * SeedsInABatch) + "To"
           + std::to_string((info.param + 1) * SeedsInABatch - 1);
});

}  // namespace
}  // namespace brivna
