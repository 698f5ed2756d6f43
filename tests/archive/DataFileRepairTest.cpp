// Repair of damaged data files. Each case copies a generated data file of
// thousands of entries, damages it (pages found through the engine's dbstat
// table zeroed or garbled, or one bit of an entry flipped), repairs it with
// Devededu's command and compares what was saved with the original row by
// row: every row on an intact page is there and equal, no other row is, the
// kept totals equal a recount, and the summary counts the rows right.
#include "archive/DataFileCommands.h"
#include "archive/DevededuTexts.h"
#include "archive/RowQueries.h"
#include "core/data/AccountTotals.h"
#include "core/data/Database.h"
#include "core/data/Formats.h"
#include "core/data/ShippedRows.h"
#include "data/DataGenerator.h"
#include "tests/archive/RepairedFile.h"
#include "tests/support/DamagedFile.h"
#include "tests/support/RowComparison.h"
#include "tests/support/ScriptedConversation.h"
#include "tests/support/TestDataFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>

namespace brivna {
namespace {

// Rows of a table by rowid.
using Rows = test::RowsByRowid;

const QString Entries = QStringLiteral("transakcje");

// The per-account and monthly totals the file keeps, row by row.
QStringList keptTotals(Database& db)
{
    QStringList rows;
    for (const char* table : {"sumykont", "sumymiesiecznekont", "sumymiesiecznekategorii"}) {
        Recordset rs = db.query(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2, 3").arg(QLatin1String(table)));
        for (; !rs.isEof(); rs.moveNext()) {
            QStringList values{QLatin1String(table)};
            for (int i = 0; i < rs.fieldCount(); ++i)
                values << rs.value(i).toString();
            rows << values.join(u' ');
        }
    }
    return rows;
}

// Where the entries lie in the original file, as dbstat tells.
struct EntryPages {
    qint64 pageSize = 0;
    qint64 root = 0;
    std::vector<qint64> interior;  // below the root
    struct Leaf {
        qint64 page = 0;
        std::vector<qint64> rowids;
    };
    std::vector<Leaf> leaves;                // in rowid order
    std::map<qint64, qint64> overflowRow;    // an overflow page and the entry it continues
    std::map<qint64, qint64> firstOverflow;  // an entry and the first page its text runs on to
    qint64 indexRoot = 0, indexLeaf = 0;     // of the entries' date index
    qint64 pageCount = 0;
    QString lastPageTree;  // the table or index the file's last page belongs to

    qint64 leafOf(qint64 rowid) const
    {
        for (const Leaf& leaf : leaves) {
            if (std::find(leaf.rowids.begin(), leaf.rowids.end(), rowid) != leaf.rowids.end())
                return leaf.page;
        }
        return 0;
    }
    // What a set of damaged pages does to the entries: those on a damaged
    // leaf are rebuilt from the indexes; one whose text runs on over a
    // damaged page is lost or kept as read (named as doubtful in the summary).
    struct Damage {
        std::set<qint64> rebuilt;
        std::set<qint64> lostOrDoubtful;
    };
    Damage damageOf(const std::vector<qint64>& pages) const
    {
        Damage damage;
        for (const qint64 page : pages) {
            for (const Leaf& leaf : leaves) {
                if (leaf.page == page)
                    damage.rebuilt.insert(leaf.rowids.begin(), leaf.rowids.end());
            }
            if (const auto overflow = overflowRow.find(page); overflow != overflowRow.end())
                damage.lostOrDoubtful.insert(overflow->second);
        }
        for (const qint64 rowid : damage.rebuilt)
            damage.lostOrDoubtful.erase(rowid);
        return damage;
    }
    // Every page of the entries table.
    std::vector<qint64> tablePages() const
    {
        std::vector<qint64> pages{root};
        pages.insert(pages.end(), interior.begin(), interior.end());
        for (const Leaf& leaf : leaves)
            pages.push_back(leaf.page);
        for (const auto& [page, row] : overflowRow)
            pages.push_back(page);
        return pages;
    }
};

EntryPages entryPagesOf(Database& db)
{
    EntryPages layout;
    layout.pageSize = db.scalar("PRAGMA page_size").toLongLong();
    layout.pageCount = db.scalar("PRAGMA page_count").toLongLong();
    layout.lastPageTree = db.scalar({"SELECT name FROM dbstat WHERE pageno=?", {layout.pageCount}}).toString();
    std::vector<qint64> ids;
    for (Recordset rs = db.query("SELECT id FROM transakcje ORDER BY id"); !rs.isEof(); rs.moveNext())
        ids.push_back(rs.value(0).toLongLong());
    // Leaves in the order of their paths hold the rowids in order.
    std::map<QString, size_t> leafByPath;
    size_t next = 0;
    std::vector<std::pair<QString, qint64>> overflow;
    Recordset rs = db.query("SELECT pageno, path, pagetype, ncell FROM dbstat WHERE name='transakcje' ORDER BY path");
    for (; !rs.isEof(); rs.moveNext()) {
        const qint64 page = rs.value(0).toLongLong();
        const QString path = rs.value(1).toString();
        const QString type = rs.value(2).toString();
        if (path == QLatin1String("/")) {
            layout.root = page;
        } else if (type == QLatin1String("internal")) {
            layout.interior.push_back(page);
        } else if (type == QLatin1String("leaf")) {
            const auto cells = size_t(rs.value(3).toLongLong());
            leafByPath[path] = layout.leaves.size();
            layout.leaves.push_back(
                {page, std::vector<qint64>(ids.begin() + qsizetype(next), ids.begin() + qsizetype(next + cells))});
            next += cells;
        } else {
            overflow.push_back({path, page});
        }
    }
    // An overflow page's path is its leaf's, the cell's number in hex, "+" and its place in the chain.
    for (const auto& [path, page] : overflow) {
        const qsizetype slash = path.lastIndexOf(u'/');
        const size_t leaf = leafByPath.at(path.left(slash + 1));
        const int cell = path.mid(slash + 1, path.indexOf(u'+') - slash - 1).toInt(nullptr, 16);
        layout.overflowRow[page] = layout.leaves[leaf].rowids.at(size_t(cell));
        if (path.endsWith(QLatin1String("+000000")))
            layout.firstOverflow[layout.overflowRow[page]] = page;
    }
    return layout;
}

// The bytes of a value stored as an eight-byte number.
QByteArray storedReal(double value)
{
    QByteArray stored(sizeof(double), '\0');
    qToBigEndian(std::bit_cast<quint64>(value), stored.data());
    return stored;
}

// Entries made distinct in the original, for the damage of single entries.
constexpr qint64 LongEntries[] = {700, 3300};  // their text runs on over overflow pages
constexpr qint64 AmountEntry = 1500;           // the only amount of 1234.5
constexpr double MarkedAmount = 1234.5;
constexpr qint64 MarkedEntry = 2500;  // described by the marker below
const QByteArray Marker("flip-marker");

class DataFileRepairTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        GeneratorOptions options;
        options.lastDay = QDate(2024, 6, 30);
        originalHousehold_ = new test::SmallPageHousehold(options, [](Database& db) {
            for (const qint64 id : LongEntries)
                ASSERT_TRUE(db.execute({"UPDATE transakcje SET opis=? WHERE id=?", {QString(3000, u'ł'), id}}));
            ASSERT_TRUE(
                db.execute({"UPDATE transakcje SET przychod=CASE WHEN przychod>0 THEN ?1 ELSE 0 END, "
                            "wydatek=CASE WHEN wydatek>0 THEN ?1 ELSE 0 END WHERE id=?2",
                            {MarkedAmount, AmountEntry}}));
            ASSERT_TRUE(
                db.execute({"UPDATE transakcje SET opis=? WHERE id=?", {QString::fromLatin1(Marker), MarkedEntry}}));
        });
        original_ = originalHousehold_->path();
        ASSERT_EQ(originalHousehold_->error(), QString());
        originalRows_ = &originalHousehold_->rows();
        std::unique_ptr<Database> db = Database::openExisting(original_);
        ASSERT_TRUE(db);
        // The small pages give the entries' tree interior pages below its root.
        layout_ = new EntryPages(entryPagesOf(*db));

        ASSERT_FALSE(layout_->interior.empty());
        std::set<qint64> continued;
        for (const auto& [page, rowid] : layout_->overflowRow)
            continued.insert(rowid);
        ASSERT_EQ(continued, std::set<qint64>(std::begin(LongEntries), std::end(LongEntries)));
        originalTotals_ = new QStringList(keptTotals(*db));
        db.reset();
        const QString index = QStringLiteral("transakcje_data");
        layout_->indexRoot = test::TreePages(original_, index).front();
        layout_->indexLeaf = test::TreePages(original_, index, QStringLiteral("leaf")).front();
    }
    static void TearDownTestSuite()
    {
        delete originalTotals_;
        delete layout_;
        delete originalHousehold_;
    }

    void SetUp() override
    {
        ASSERT_TRUE(layout_ && originalRows_ && originalTotals_);
        program_.emplace(original_);
        ASSERT_TRUE(program_->isValid());
    }

    const EntryPages& layout() const { return *layout_; }
    void zero(qint64 page) { test::ZeroPage(DataFilePath(), page); }
    void garble(qint64 page) { test::GarblePage(DataFilePath(), page); }
    // Flips bits of one byte of a page.
    void flip(qint64 page, qsizetype at, char mask) { test::FlipBitsInPage(DataFilePath(), page, at, mask); }

    // Writes the damaged file, repairs it and checks the outcome: of the
    // entries the file `held` (as they read after the damage), those `lost`
    // are gone and every other one is kept as it was, and every other table
    // holds the original's rows. The rows of `doubtful` must be named as
    // doubtful; those of `lostOrDoubtful` may be lost, or kept and named so
    // when they differ from what the file held.
    void repairAndCompare(const Rows& held, const std::set<qint64>& lost, const std::set<qint64>& lostOrDoubtful = {},
                          const std::set<qint64>& doubtful = {})
    {
        Rows entries = held;
        for (const std::set<qint64>* gone : {&lost, &lostOrDoubtful}) {
            for (const qint64 rowid : *gone)
                entries.erase(rowid);
        }
        const DevededuTexts& texts = DevededuTextsFor(2);
        test::ScriptedConversation conversation;
        DataFileCommands commands(conversation, texts);
        ASSERT_TRUE(commands.Repair()) << (conversation.messages.empty() ? std::string()
                                                                         : conversation.messages[0].text.toStdString());
        ASSERT_EQ(conversation.messages.size(), 1);
        const QString message = conversation.messages[0].text;
        const QStringList summary = message.split(u'\n');
        summary_ = summary;
        rowList_ = rowListOf(summary, texts);
        // The summary counts the doubtful rows, the log lists every one.
        const std::set<qint64> named = listed(texts.doubtfulRows, texts.entriesTable);
        EXPECT_EQ(doubtfulInSummary(summary, texts), qint64(named.size())) << message.toStdString();
        // The summary speaks to the household: the engine's words are in the log only.
        for (const char* engineWords : {"***", "Page ", "tree page", "btree", "malformed", "error code", "never used",
                                        "reference to", "missing from index", "cell "})
            EXPECT_FALSE(message.contains(QLatin1String(engineWords))) << message.toStdString();

        std::unique_ptr<Database> repaired = Database::open(DataFilePath(), QStringLiteral("qeh"));
        ASSERT_TRUE(repaired);
        Recordset check = repaired->query("PRAGMA integrity_check");
        EXPECT_EQ(check.value(0).toString(), QStringLiteral("ok"));
        check.close();
        std::map<QString, Rows> wanted = *originalRows_;
        wanted[Entries] = entries;
        const test::RowComparison comparison = test::CompareRows(*repaired, wanted);
        for (const auto& [table, compared] : comparison) {
            for (const std::set<qint64>* rows : {&compared.missing, &compared.differing}) {
                for (const qint64 rowid : *rows)
                    ADD_FAILURE() << test::DescribeRow(table, rowid, compared, wanted.at(table));
            }
            for (const qint64 rowid : compared.added) {
                if (table == Entries && lostOrDoubtful.count(rowid)) {
                    EXPECT_TRUE(compared.saved.at(rowid) == held.at(rowid) || named.count(rowid)) << "row " << rowid;
                    continue;
                }
                // A placeholder stands for what a row kept names.
                const QVariantList& values = compared.saved.at(rowid);
                const bool placeholder = values.contains(texts.recoveredCategory.arg(rowid))
                                         || values.contains(texts.recoveredAccount.arg(rowid))
                                         || values.contains(texts.recoveredCounterparty.arg(rowid));
                if (!placeholder)
                    ADD_FAILURE() << test::DescribeRow(table, rowid, compared, wanted.at(table));
            }
        }
        const auto savedEntries = qint64(comparison.at(Entries).saved.size());
        for (const qint64 rowid : doubtful)
            EXPECT_TRUE(named.count(rowid)) << "row " << rowid << " not named\n" << message.toStdString();

        // The kept totals are those of a recount of what was saved.
        EXPECT_EQ(KeptTotalsDifferingFromRecount(*repaired), std::vector<KeptTotalsGroup>());
        if (held == originalEntries() && lost.empty() && lostOrDoubtful.empty()) {
            EXPECT_EQ(keptTotals(*repaired), *originalTotals_);
        }
        repaired.reset();

        // The summary: what was lost, per table, and the engine's findings
        // cut to what fits a message box.
        const qint64 notRead = qint64(held.size()) - savedEntries;
        // Plain "completed" only when no row was lost, rebuilt, doubtful or
        // perhaps deleted: the log names each such row.
        const QStringList log = rowList_.split(u'\n');
        // A row whose account, category, counterparty or amount was given
        // back from a witness (one whose record could not be read to its
        // end, or an amount no number) is named too.
        const bool referencesMended = log.contains(texts.referencesGivenBack) || log.contains(texts.referencesNumbered)
                                      || log.contains(texts.amountsMended);
        const QString rowHeadings[] = {texts.doubtfulRows, texts.listUndecided, texts.listRebuilt};
        const bool rowsToCheck = referencesMended
                                 || std::any_of(std::begin(rowHeadings), std::end(rowHeadings),
                                                [&](const QString& heading) { return log.contains(heading); });
        EXPECT_EQ(summary.value(0), notRead > 0   ? texts.repairDoneWithLoss
                                    : rowsToCheck ? texts.repairDoneToCheck
                                                  : texts.repairDone)
            << message.toStdString();
        EXPECT_EQ(summary.contains(texts.nothingLost), notRead == 0 && named.empty() && !referencesMended)
            << message.toStdString();
        // A mended header or schema alone is said in plain words, with no other damage.
        const qsizetype found = summary.indexOf(texts.damageFound);
        ASSERT_TRUE(found > 0 || summary.contains(texts.headerMended) || summary.contains(texts.schemaMended))
            << message.toStdString();
        qsizetype damageLines = 0;
        // The engine's findings stand in its words, led at most by what they
        // concern, never by the name of one of the program's own calls.
        static const QRegularExpression programCall(QStringLiteral("^(step|prepare|quick_check): "));
        for (qsizetype i = found + 1; found > 0 && i < summary.size() && !isHeading(summary[i], texts);
             ++i, ++damageLines) {
            EXPECT_LE(summary[i].size(), 100) << summary[i].toStdString();
            EXPECT_FALSE(programCall.match(summary[i]).hasMatch()) << summary[i].toStdString();
        }
        EXPECT_LE(damageLines, 9);
        if (!summary.contains(texts.rowsRecovered))
            return;  // the indexes were rebuilt, every row kept
        // A line for each table in the user's words, the program's own
        // tables together: what was saved, of it what was rebuilt from the
        // indexes (as the list beside the file names them), what was lost.
        std::map<QString, qint64> saved;
        for (const auto& [table, rows] : *originalRows_) {
            // The shipped rows are the program's, not the household's: the summary does not count them.
            if (ShippedTables().contains(table))
                continue;
            const QString& words = TableInUserWords(texts, table);
            saved[words] += table == Entries ? savedEntries : qint64(rows.size());
            const QString raw = QStringLiteral("  %1: ").arg(table);
            EXPECT_TRUE(IsProgramTable(table)
                        || std::none_of(summary.begin(), summary.end(),
                                        [&](const QString& line) { return line.startsWith(raw); }))
                << raw.toStdString() << "\n"
                << message.toStdString();
        }
        for (const auto& [words, count] : saved) {
            const QString lead = QStringLiteral("  ") + texts.rowsSaved.arg(words).arg(count);
            const auto rebuilt = listed(texts.listRebuilt, words).size();
            const QString rest =
                (rebuilt > 0 ? ForCount(texts.rowsRebuilt, rebuilt).arg(rebuilt) : QString())
                + (words == texts.entriesTable && notRead > 0 ? texts.rowsLost.arg(notRead) : QString());
            EXPECT_TRUE(summary.contains(lead + rest)) << (lead + rest).toStdString() << "\n" << message.toStdString();
        }
    }

    // The list of rows the summary says it wrote beside the data file; empty
    // when it names none. It lies in the data folder, under a name of its own.
    static QString rowListOf(const QStringList& summary, const DevededuTexts& texts)
    {
        for (const QString& line : summary) {
            if (!line.startsWith(texts.rowsListedIn))
                continue;
            const QFileInfo file(line.mid(texts.rowsListedIn.size()));
            EXPECT_EQ(file.absolutePath(), QFileInfo(DataFilePath()).absolutePath());
            EXPECT_TRUE(file.fileName().startsWith(QLatin1String("fendro-repair-"))) << file.fileName().toStdString();
            EXPECT_TRUE(file.fileName().endsWith(QLatin1String(".txt"))) << file.fileName().toStdString();
            // Written whole under a temporary name, then renamed: nothing else is left beside it.
            const QStringList left = QDir(file.absolutePath()).entryList(QDir::Files | QDir::Hidden);
            EXPECT_EQ(left.filter(QStringLiteral(".txt")), QStringList{file.fileName()});
            EXPECT_EQ(left.filter(QStringLiteral(".partial")), QStringList());
            const QString text = QString::fromUtf8(test::FileBytes(file.filePath()));
            EXPECT_TRUE(text.endsWith(u'\n'));
            return text;
        }
        return {};
    }
    // The rows the log lists under a heading for a table (in the user's
    // words), each on a line of its own: as the user sees it, then its number.
    std::map<qint64, QString> listedRows(const QString& heading, const QString& words) const
    {
        static const QRegularExpression number(QStringLiteral("\\(no\\. (\\d+)\\)"));
        std::map<qint64, QString> rows;
        const QStringList lines = rowList_.split(u'\n');
        bool inTable = false;
        for (qsizetype i = lines.indexOf(heading) + 1; i > 0 && i < lines.size() && !lines[i].isEmpty(); ++i) {
            if (!lines[i].startsWith(QLatin1String("    "))) {
                inTable = lines[i] == QStringLiteral("  %1:").arg(words);
                continue;
            }
            if (const QRegularExpressionMatch match = number.match(lines[i]); inTable && match.hasMatch())
                rows[match.captured(1).toLongLong()] = lines[i];
        }
        return rows;
    }
    std::set<qint64> listed(const QString& heading, const QString& words) const
    {
        std::set<qint64> rowids;
        for (const auto& [rowid, line] : listedRows(heading, words))
            rowids.insert(rowid);
        return rowids;
    }
    // The summary's lines of what the check found.
    QStringList damageLines(const DevededuTexts& texts) const
    {
        QStringList lines;
        for (qsizetype i = summary_.indexOf(texts.damageFound) + 1; i > 0 && i < summary_.size(); ++i) {
            if (isHeading(summary_[i], texts))
                break;
            lines << summary_[i];
        }
        return lines;
    }

    static bool isHeading(const QString& line, const DevededuTexts& texts)
    {
        return line == texts.rowsRecovered || line == texts.indexesRebuilt || line == texts.doubtfulRows
               || line == texts.keptTotalsDiffer || line.startsWith(texts.damagedKeptAs);
    }
    // How many entries the summary counts as kept although the indexes hold otherwise.
    static qint64 doubtfulInSummary(const QStringList& summary, const DevededuTexts& texts)
    {
        const QString lead = QStringLiteral("  %1: ").arg(texts.entriesTable);
        for (qsizetype i = summary.indexOf(texts.doubtfulRows) + 1; i > 0 && i < summary.size(); ++i) {
            if (summary[i].startsWith(lead))
                return summary[i].mid(lead.size()).toLongLong();
        }
        return 0;
    }

    static const QString& originalPath() { return original_; }
    const Rows& originalEntries() const { return originalRows_->at(Entries); }
    const Rows& originalRows(const QString& table) const { return originalRows_->at(table); }

    QStringList summary_;  // of the last repair, line by line
    QString rowList_;      // the list of rows it wrote beside the data file

private:
    static inline test::SmallPageHousehold* originalHousehold_ = nullptr;
    static inline QString original_;
    static inline EntryPages* layout_ = nullptr;
    static inline const std::map<QString, Rows>* originalRows_ = nullptr;
    static inline QStringList* originalTotals_ = nullptr;
    std::optional<test::ProgramFolderWithCopy> program_;
};

struct PageDamage {
    const char* name;
    bool garbled;
    std::function<std::vector<qint64>(const EntryPages&)> pages;
};

void PrintTo(const PageDamage& damage, std::ostream* out) { *out << damage.name; }

// Pages of the entries table picked at random, the same for each run.
std::vector<qint64> scattered(const EntryPages& layout, unsigned seed, size_t count)
{
    std::vector<qint64> pages = layout.tablePages();
    std::mt19937 random(seed);
    std::shuffle(pages.begin(), pages.end(), random);
    pages.resize(count);
    return pages;
}

class PageDamageTest : public DataFileRepairTest, public ::testing::WithParamInterface<PageDamage> {};

TEST_P(PageDamageTest, EveryRowOnAnIntactPageIsSavedAndNoOther)
{
    const std::vector<qint64> pages = GetParam().pages(layout());
    ASSERT_FALSE(pages.empty());
    for (const qint64 page : pages)
        GetParam().garbled ? garble(page) : zero(page);
    const EntryPages::Damage damage = layout().damageOf(pages);
    repairAndCompare(originalEntries(), {}, damage.lostOrDoubtful);
    const std::set<qint64> rebuilt = listed(DevededuTextsFor(2).listRebuilt, DevededuTextsFor(2).entriesTable);
    EXPECT_TRUE(std::includes(rebuilt.begin(), rebuilt.end(), damage.rebuilt.begin(), damage.rebuilt.end()));
}

INSTANTIATE_TEST_SUITE_P(
    Damaged, PageDamageTest,
    ::testing::Values(
        PageDamage{"EntriesRootZeroed", false, [](const EntryPages& l) { return std::vector<qint64>{l.root}; }},
        PageDamage{"EntriesRootGarbled", true, [](const EntryPages& l) { return std::vector<qint64>{l.root}; }},
        PageDamage{"InteriorPageZeroed", false,
                   [](const EntryPages& l) { return std::vector<qint64>{l.interior.front()}; }},
        PageDamage{"InteriorPageGarbled", true,
                   [](const EntryPages& l) { return std::vector<qint64>{l.interior.back()}; }},
        PageDamage{"TwoLeavesApartZeroed", false,
                   [](const EntryPages& l) {
    return std::vector<qint64>{l.leaves[10].page, l.leaves[l.leaves.size() - 20].page};
                   }},
        PageDamage{"TwoLeavesApartGarbled", true,
                   [](const EntryPages& l) {
    return std::vector<qint64>{l.leaves[30].page, l.leaves[120].page};
                   }},
    PageDamage{"RootAndALeafZeroed", false,
               [](const EntryPages& l) {
    return std::vector<qint64>{l.root, l.leaves[50].page};
               }},
    PageDamage{"IndexLeafZeroed", false, [](const EntryPages& l) { return std::vector<qint64>{l.indexLeaf}; }},
    PageDamage{"IndexRootGarbled", true, [](const EntryPages& l) { return std::vector<qint64>{l.indexRoot}; }},
    PageDamage{"OverflowPageOfALongEntryZeroed", false,
               [](const EntryPages& l) { return std::vector<qint64>{std::next(l.overflowRow.begin())->first}; }},
    PageDamage{"ScatteredPagesGarbled", true, [](const EntryPages& l) { return scattered(l, 1, 12); }},
    PageDamage{"ScatteredPagesZeroed", false, [](const EntryPages& l) { return scattered(l, 2, 12); }}),
    [](const ::testing::TestParamInfo<PageDamage>& info) { return std::string(info.param.name); });

// Damage to the file's header, or a file cut short: the engine refuses the
// whole file though every page but the cut one holds together.
struct HeaderDamage {
    const char* name;
    std::function<void(const QString& file, const EntryPages&)> damage;
    // The table whose pages end the file before the damage (none: as made):
    // entries added, or the rows of another table put in again last.
    const char* lastPagesOf = nullptr;
    // Only header bytes changed: the mended header is the whole repair, and
    // the summary names no kind of data as damaged.
    bool headerAlone = false;
};

void PrintTo(const HeaderDamage& damage, std::ostream* out) { *out << damage.name; }

class HeaderDamageTest : public DataFileRepairTest, public ::testing::WithParamInterface<HeaderDamage> {};

// A header byte (or bytes) at an offset of the file.
HeaderDamage headerBytes(const char* name, qint64 at, QByteArray bytes)
{
    return {name, [at, bytes](const QString& file, const EntryPages&) { test::OverwriteInFile(file, at, bytes); },
            nullptr, true};
}

void cut(const QString& file, const EntryPages& layout, qint64 bytes)
{
    test::CutFile(file, layout.pageCount * layout.pageSize - bytes);
}

TEST_P(HeaderDamageTest, EveryRowOnAnIntactPageIsSavedAndTheDamagedFileIsKeptAsItWas)
{
    const QString lastPagesOf = QString::fromLatin1(GetParam().lastPagesOf);
    if (lastPagesOf == Entries) {
        test::WithDataFile([](Database& db) {
            ASSERT_TRUE(
                db.execute("INSERT INTO transakcje (data, rodzaj, przychod, wydatek, opis, kategoria, konto, "
                           "kontrahent) SELECT data, rodzaj, przychod, wydatek, opis || ' again', kategoria, "
                           "konto, kontrahent FROM transakcje WHERE id <= 300"));
        });
    } else if (!lastPagesOf.isEmpty()) {
        // The table emptied into a page of its own, then filled again with
        // the same rows on pages added at the end.
        test::WithDataFile([&](Database& db) {
            ASSERT_TRUE(
                db.executeScript(QStringLiteral("CREATE TEMP TABLE moved AS SELECT * FROM %1; DELETE FROM %1; VACUUM; "
                                                "INSERT INTO %1 SELECT * FROM temp.moved; DROP TABLE temp.moved;")
                                     .arg(lastPagesOf)));
        });
    }
    // Where the entries lie now, and what the file's last page holds.
    Rows held;
    EntryPages now;
    {
        std::unique_ptr<Database> db = Database::openExisting(DataFilePath());
        ASSERT_TRUE(db);
        held = test::RowsOf(*db, Entries);
        now = entryPagesOf(*db);
    }
    GetParam().damage(DataFilePath(), now);
    const QByteArray damaged = test::FileBytes(DataFilePath());
    // Only a cut loses a page: the rows on it, when it is a leaf of the
    // entries, come back from the indexes.
    const bool cutShort = damaged.size() < now.pageCount * now.pageSize;
    const EntryPages::Damage lost = cutShort ? now.damageOf({now.pageCount}) : EntryPages::Damage();
    if (!lastPagesOf.isEmpty()) {
        ASSERT_TRUE(now.lastPageTree == lastPagesOf || now.lastPageTree.startsWith(lastPagesOf + u'_'))
            << now.lastPageTree.toStdString();
    }
    repairAndCompare(held, {}, lost.lostOrDoubtful);
    // A page cut off is named by the table whose tree leads to it: in the
    // summary in the user's words, in the log's line of what the engine found.
    if (cutShort && !lastPagesOf.isEmpty()) {
        const DevededuTexts& texts = DevededuTextsFor(2);
        EXPECT_EQ(damageLines(texts), QStringList{QStringLiteral("  ") + TableInUserWords(texts, lastPagesOf)})
            << summary_.join(u'\n').toStdString();
        const QString about = QStringLiteral("  %1: ").arg(TableInList(texts, lastPagesOf));
        const QStringList log = rowList_.split(u'\n');
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const QString& line) { return line.startsWith(about); }))
            << about.toStdString() << "\n"
            << rowList_.toStdString();
    }
    if (GetParam().headerAlone) {
        EXPECT_TRUE(summary_.contains(DevededuTextsFor(2).headerMended)) << summary_.join(u'\n').toStdString();
        EXPECT_FALSE(summary_.contains(DevededuTextsFor(2).damageFound)) << summary_.join(u'\n').toStdString();
    }

    QStringList kept = QDir(DataFolder()).entryList({QStringLiteral("fendro-damaged-*.fns")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(test::FileBytes(QDir(DataFolder()).filePath(kept[0])), damaged);
    // The mended copy was the program's own, and is gone.
    EXPECT_EQ(QDir(DataFolder()).entryList({QStringLiteral("*.partial*")}, QDir::Files | QDir::Hidden), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Damaged, HeaderDamageTest,
    ::testing::Values(
        // The last page holds schema rows (triggers): the entries are all there.
        HeaderDamage{"CutByOnePage", [](const QString& f, const EntryPages& l) { cut(f, l, l.pageSize); }},
        HeaderDamage{"CutWithinThePage", [](const QString& f, const EntryPages& l) { cut(f, l, l.pageSize / 2); }},
        HeaderDamage{"CutByOnePageOfNewEntries", [](const QString& f, const EntryPages& l) { cut(f, l, l.pageSize); },
                     "transakcje"},
        HeaderDamage{"CutByOnePageOfTheCategoryMonthlyTotals",
                     [](const QString& f, const EntryPages& l) { cut(f, l, l.pageSize); }, "sumymiesiecznekategorii"},
        HeaderDamage{"PageOneZeroed", [](const QString& f, const EntryPages&) { test::ZeroPage(f, 1); }},
        // A sound header and page 1 over a lost leaf of the schema (its last: triggers).
        HeaderDamage{"LastLeafOfTheSchemaZeroed",
                     [](const QString& f, const EntryPages&) {
    const std::vector<qint64> leaves = test::TreePages(f, QStringLiteral("sqlite_schema"), QStringLiteral("leaf"));
    ASSERT_GT(leaves.size(), 1u);
    test::ZeroPage(f, leaves.back());
                     }},
        headerBytes("HeaderZeroed", 0, QByteArray(100, '\0')),
        HeaderDamage{"PageCountOneTooHigh",
                     [](const QString& f, const EntryPages& l) {
    QByteArray count(4, '\0');
    qToBigEndian(quint32(l.pageCount + 1), count.data());
    test::OverwriteInFile(f, 28, count);
                     }},
    headerBytes("MagicTextByte", 2, "X"), headerBytes("PageSizeNoPowerOfTwo", 16, QByteArray("\x03\x00", 2)),
    headerBytes("PageSizeAnotherPowerOfTwo", 16, QByteArray("\x08\x00", 2)),
    headerBytes("PageSizeZero", 16, QByteArray("\x00\x00", 2)), headerBytes("WriteVersion", 18, "\x03"),
    headerBytes("ReadVersion", 19, "\x03"), headerBytes("MaxPayloadFraction", 21, "\x41"),
    headerBytes("MinPayloadFraction", 22, "\x21"), headerBytes("LeafPayloadFraction", 23, "\x1f"),
    headerBytes("SchemaFormat", 44, QByteArray("\x00\x00\x00\x09", 4)),
    headerBytes("TextEncodingNone", 56, QByteArray("\x00\x00\x00\x07", 4)),
    headerBytes("TextEncodingUtf16", 56, QByteArray("\x00\x00\x00\x02", 4)),
    // The program reserves no bytes at the end of a page (0 is right): any
    // count of them is damage, however few.
    headerBytes("ReservedBytes1", 20, "\x01"), headerBytes("ReservedBytes16", 20, "\x10"),
    headerBytes("ReservedBytes32", 20, "\x20"), headerBytes("ReservedBytes64", 20, "\x40"),
    headerBytes("ReservedBytes217", 20, "\xd9"), headerBytes("ReservedBytes255", 20, "\xff")),
    [](const ::testing::TestParamInfo<HeaderDamage>& info) { return std::string(info.param.name); });

// Damage to the schema table: a leaf of it lost, or one byte of a statement
// in it changed. The engine then refuses the whole file; the program's own
// schema stands in for what was lost, and every row comes back.
struct SchemaDamage {
    const char* name;
    std::function<void(const QString& file)> damage;
};

void PrintTo(const SchemaDamage& damage, std::ostream* out) { *out << damage.name; }

class SchemaDamageTest : public DataFileRepairTest, public ::testing::WithParamInterface<SchemaDamage> {};

// Flips the bits of `mask` in the byte `offset` characters into the only
// place the file holds `text` (a statement of its schema).
SchemaDamage flippedInStatement(const char* name, const char* text, qsizetype offset, char mask)
{
    return {name, [=](const QString& file) {
                const QByteArray bytes = test::FileBytes(file);
                const qsizetype at = bytes.indexOf(text);
                ASSERT_GE(at, 0) << text;
                ASSERT_EQ(bytes.indexOf(text, at + 1), -1) << text;
                test::OverwriteInFile(file, at + offset, QByteArray(1, char(bytes[at + offset] ^ mask)));
            }};
}

TEST_P(SchemaDamageTest, EveryRowIsSavedAndTheDamagedFileIsKeptAsItWas)
{
    GetParam().damage(DataFilePath());
    const QByteArray damaged = test::FileBytes(DataFilePath());
    repairAndCompare(originalEntries(), {});
    EXPECT_TRUE(summary_.contains(DevededuTextsFor(2).schemaMended)) << summary_.join(u'\n').toStdString();
    // A statement changed, or a leaf of the schema lost below it, is no
    // damage of the header: page 1 stands as it was.
    EXPECT_FALSE(summary_.contains(DevededuTextsFor(2).headerPageOne)) << summary_.join(u'\n').toStdString();
    const QStringList kept = QDir(DataFolder()).entryList({QStringLiteral("fendro-damaged-*.fns")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(test::FileBytes(QDir(DataFolder()).filePath(kept[0])), damaged);
    EXPECT_EQ(QDir(DataFolder()).entryList({QStringLiteral("*.partial*")}, QDir::Files | QDir::Hidden), QStringList());
    // The repaired file holds every object of the program's own schema.
    std::unique_ptr<Database> repaired = Database::openExisting(DataFilePath());
    ASSERT_TRUE(repaired);
    std::unique_ptr<Database> original = Database::openExisting(originalPath());
    ASSERT_TRUE(original);
    const auto firstColumn = [](Database& db, const char* query) {
        QStringList values;
        for (Recordset rs = db.query(query); !rs.isEof(); rs.moveNext())
            values << rs.value(0).toString();
        return values;
    };
    const char* objects = "SELECT type || ' ' || name FROM sqlite_master ORDER BY 1";
    EXPECT_EQ(firstColumn(*repaired, objects), firstColumn(*original, objects));
    // The id counters are kept: no id of a deleted row is given again.
    const char* counters = "SELECT name || ' ' || seq FROM sqlite_sequence ORDER BY name";
    EXPECT_EQ(firstColumn(*repaired, counters), firstColumn(*original, counters));
}

INSTANTIATE_TEST_SUITE_P(
    Schema, SchemaDamageTest,
    ::testing::Values(
        // The leaf that holds the statement of the entries' table, and every
        // leaf that holds the statement of a table: the tables' pages are
        // found by the layout of their rows.
        SchemaDamage{"LeafOfTheEntriesTableZeroed",
                     [](const QString& f) {
    for (const qint64 leaf : test::TreePages(f, QStringLiteral("sqlite_schema"), QStringLiteral("leaf"))) {
        if (test::PageBytes(f, leaf).contains("CREATE TABLE transakcje"))
            return test::ZeroPage(f, leaf);
    }
    FAIL() << "no leaf holds the entries' table";
                     }},
        SchemaDamage{"EveryLeafOfATableZeroed",
                     [](const QString& f) {
    for (const qint64 leaf : test::TreePages(f, QStringLiteral("sqlite_schema"), QStringLiteral("leaf"))) {
        if (test::PageBytes(f, leaf).contains("CREATE TABLE"))
            test::ZeroPage(f, leaf);
    }
                     }},
    // A column of the entries renamed ("przychod" to "przyciod"): the
    // statement still reads, but the indexes name a column it lacks.
    flippedInStatement("TableStatementColumnByte",
                       "transakcje (\n  id INTEGER PRIMARY KEY AUTOINCREMENT,\n  data TEXT NOT NULL,\n"
                       "  rodzaj INTEGER NOT NULL,\n  przychod",
                       109, 0x01),
    // "CREATE TABLF": a statement the engine cannot read.
    flippedInStatement("TableStatementKeywordByte", "CREATE TABLE kontrahent", 11, 0x03),
    flippedInStatement("IndexStatementByte", "CREATE INDEX zaplanowane_konto ON", 32, 0x01),
    flippedInStatement("TriggerStatementByte", "CREATE TRIGGER sumykont_transakcje_insert", 13, 0x01)),
    [](const ::testing::TestParamInfo<SchemaDamage>& info) { return std::string(info.param.name); });

// The engine never opens a file whose header it refuses: the journal a
// crashed run left beside it is rolled back only in the mended copy, and
// goes with the damaged file, never to the repaired one.
TEST_F(DataFileRepairTest, AJournalBesideAFileWithADamagedHeaderIsKeptWithTheDamagedFile)
{
    test::OverwriteInFile(DataFilePath(), 0, QByteArray(100, '\0'));
    const QString journal = DataFilePath() + QStringLiteral("-journal");
    {
        QFile file(journal);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write("the journal of a crashed run"), 28);
    }
    const QByteArray journalBytes = test::FileBytes(journal);
    repairAndCompare(originalEntries(), {});
    EXPECT_FALSE(QFileInfo::exists(journal));
    const QStringList kept = QDir(DataFolder()).entryList({QStringLiteral("fendro-damaged-*.fns")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(test::FileBytes(QDir(DataFolder()).filePath(kept[0] + QStringLiteral("-journal"))), journalBytes);
}

// The entries' id counter lowered below their highest ids: the engine finds
// the file sound, but a rowid above its table's counter breaks the
// program's rule that ids are given by the counter. The file is rebuilt,
// every row as it was and the counter raised to the ids the rows hold, and
// the damage is said; the damaged file is kept as it was.
TEST_F(DataFileRepairTest, EntriesAboveTheirCounterAreKeptAndTheCounterIsMended)
{
    qint64 highest = 0;
    test::WithDataFile([&](Database& db) {
        ASSERT_TRUE(db.execute("UPDATE sqlite_sequence SET seq = seq - 500 WHERE name = 'transakcje'"));
        ASSERT_EQ(db.changes(), 1);
        highest = db.scalar("SELECT MAX(id) FROM transakcje").toLongLong();
    });
    const QByteArray before = test::FileBytes(DataFilePath());
    const DevededuTexts& texts = DevededuTextsFor(2);
    test::ScriptedConversation conversation;
    DataFileCommands commands(conversation, texts);
    ASSERT_TRUE(commands.Repair());
    ASSERT_EQ(conversation.messages.size(), 1);
    const QString& said = conversation.messages[0].text;
    EXPECT_TRUE(said.contains(texts.damageFound)) << said.toStdString();
    std::unique_ptr<Database> repaired = Database::openExisting(DataFilePath());
    ASSERT_TRUE(repaired);
    EXPECT_EQ(test::RowsOf(*repaired, Entries), originalEntries());
    EXPECT_GE(ReadIdCounter(*repaired, Entries).value_or(0), highest);
    const QStringList kept = QDir(DataFolder()).entryList({QStringLiteral("fendro-damaged-*.fns")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(test::FileBytes(QDir(DataFolder()).filePath(kept[0])), before);
}

// A write that crashed after some of its pages reached the file, the file
// then damaged: the journal beside it holds those pages as they were, and
// is rolled back in the repair's own copy, never in the damaged file; every
// row is as it was before that write.
struct CrashedWrite {
    const char* name;
    const char* write;
    std::function<void(const QString& file, const EntryPages&, qint64 crashedSize)> damage;
};

void PrintTo(const CrashedWrite& crash, std::ostream* out) { *out << crash.name; }

class CrashedWriteTest : public DataFileRepairTest, public ::testing::WithParamInterface<CrashedWrite> {};

TEST_P(CrashedWriteTest, EveryRowComesBackAsItWasBeforeThatWriteAndTheFileAndItsJournalAreKeptAsTheyWere)
{
    const QString journal = DataFilePath() + QStringLiteral("-journal");
    ASSERT_NO_FATAL_FAILURE(test::CrashWrite(DataFilePath(), QLatin1String(GetParam().write)));
    const QByteArray crashedJournal = test::FileBytes(journal);
    GetParam().damage(DataFilePath(), layout(), QFileInfo(DataFilePath()).size());
    const QByteArray damaged = test::FileBytes(DataFilePath());

    repairAndCompare(originalEntries(), {});
    // The header a crash leaves is sound once the journal is rolled back.
    EXPECT_FALSE(summary_.contains(DevededuTextsFor(2).headerMended)) << summary_.join(u'\n').toStdString();
    const QStringList kept = QDir(DataFolder()).entryList({QStringLiteral("fendro-damaged-*.fns")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(test::FileBytes(QDir(DataFolder()).filePath(kept[0])), damaged);
    EXPECT_EQ(test::FileBytes(QDir(DataFolder()).filePath(kept[0] + QStringLiteral("-journal"))), crashedJournal);
    EXPECT_FALSE(QFileInfo::exists(journal));
    EXPECT_EQ(QDir(DataFolder()).entryList({QStringLiteral("*.partial*")}, QDir::Files | QDir::Hidden), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Journal, CrashedWriteTest,
    ::testing::Values(
        // Longer texts of the later entries: the entries' tree grows, the
        // file holds more pages than its header counts. The leaf of the
        // first entry, which that write did not touch, zeroed.
        CrashedWrite{"GrowingWriteThenLeafZeroed",
                     "UPDATE transakcje SET opis = opis || printf('%.100c', 'z') WHERE id > 3000;",
                     [](const QString& f, const EntryPages& l, qint64 size) {
    ASSERT_GT(size, l.pageCount * l.pageSize);
    test::ZeroPage(f, l.leafOf(1));
                     }},
        // The program's texts changed, each in its place: the file keeps its
        // length and its header holds. The first leaf of the entries zeroed.
        CrashedWrite{"WriteInPlaceThenLeafZeroed", "UPDATE jezyki SET angielski = upper(angielski);",
                     [](const QString& f, const EntryPages& l, qint64) { test::ZeroPage(f, l.leafOf(1)); }}),
    [](const ::testing::TestParamInfo<CrashedWrite>& info) { return std::string(info.param.name); });

// The file a repair is given is only read, on every path it takes: what it
// keeps of it is that file byte for byte, with its journal, and every row
// that file held comes back. The damage of each case is made on the data
// file and gives the entries deleted before it, if any.
class RepairPathTest;
struct RepairPath {
    const char* name;
    bool crashedWrite;  // a write crashed half-way before the damage, its journal beside the file
    std::function<void(RepairPathTest&, const EntryPages&, std::set<qint64>* deleted)> damage;
};

void PrintTo(const RepairPath& path, std::ostream* out) { *out << path.name; }

class RepairPathTest : public DataFileRepairTest, public ::testing::WithParamInterface<RepairPath> {
public:
    using DataFileRepairTest::flip;
    using DataFileRepairTest::zero;
};

TEST_P(RepairPathTest, TheKeptCopyIsTheGivenFileByteForByteAndEveryRowItHeldComesBack)
{
    const QString journal = DataFilePath() + QStringLiteral("-journal");
    if (GetParam().crashedWrite) {
        ASSERT_NO_FATAL_FAILURE(
            test::CrashWrite(DataFilePath(), QStringLiteral("UPDATE jezyki SET angielski = upper(angielski);")));
    }
    std::set<qint64> deleted;
    ASSERT_NO_FATAL_FAILURE(GetParam().damage(*this, layout(), &deleted));
    const QByteArray given = test::FileBytes(DataFilePath());
    ASSERT_EQ(QFileInfo::exists(journal), GetParam().crashedWrite);
    const QByteArray givenJournal = GetParam().crashedWrite ? test::FileBytes(journal) : QByteArray();
    Rows held = originalEntries();
    for (const qint64 rowid : deleted)
        held.erase(rowid);

    const bool sound = std::string_view(GetParam().name) == "Sound";
    if (sound) {
        test::ScriptedConversation conversation;
        DataFileCommands commands(conversation, DevededuTextsFor(2));
        ASSERT_TRUE(commands.Repair());
        ASSERT_EQ(conversation.messages.size(), 1);
        EXPECT_EQ(conversation.messages[0].text, DevededuTextsFor(2).repairDone);
        EXPECT_EQ(test::FileBytes(DataFilePath()), given);
    } else {
        repairAndCompare(held, {});
        EXPECT_EQ(summary_.contains(DevededuTextsFor(2).indexesRebuilt),
                  std::string_view(GetParam().name) == "IndexPageCount")
            << summary_.join(u'\n').toStdString();
    }
    const QStringList kept = QDir(DataFolder()).entryList({QStringLiteral("fendro-damaged-*.fns")}, QDir::Files);
    ASSERT_EQ(kept.size(), sound ? 0 : 1);
    if (!sound) {
        const QString keptAs = QDir(DataFolder()).filePath(kept[0]);
        EXPECT_EQ(test::FileBytes(keptAs), given);
        EXPECT_EQ(QFileInfo::exists(keptAs + QStringLiteral("-journal")), !givenJournal.isEmpty());
        if (!givenJournal.isEmpty()) {
            EXPECT_EQ(test::FileBytes(keptAs + QStringLiteral("-journal")), givenJournal);
        }
        EXPECT_FALSE(QFileInfo::exists(journal));
    }
    EXPECT_EQ(QDir(DataFolder()).entryList({QStringLiteral("*.partial*")}, QDir::Files | QDir::Hidden), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    EveryPath, RepairPathTest,
    ::testing::Values(
        RepairPath{"Sound", false, [](RepairPathTest&, const EntryPages&, std::set<qint64>*) {}},
        RepairPath{"IndexOnly", false,
                   [](RepairPathTest& t, const EntryPages& l, std::set<qint64>*) { t.zero(l.indexLeaf); }},
        // A wrong count of free bytes on an index leaf: every row agrees
        // with the index, and a reindex mends the file.
        RepairPath{"IndexPageCount", false,
                   [](RepairPathTest& t, const EntryPages& l, std::set<qint64>*) { t.flip(l.indexLeaf, 7, 0x04); }},
        RepairPath{"TablePage", false,
                   [](RepairPathTest& t, const EntryPages& l, std::set<qint64>*) { t.zero(l.leaves[10].page); }},
        RepairPath{"Header", false,
                   [](RepairPathTest&, const EntryPages&, std::set<qint64>*) {
    test::OverwriteInFile(DataFilePath(), 0, QByteArray(100, '\0'));
                   }},
        // The reindex and then the rebuild, each over a crashed write's journal.
        RepairPath{"JournalThenIndex", true,
                   [](RepairPathTest& t, const EntryPages& l, std::set<qint64>*) { t.zero(l.indexLeaf); }},
        RepairPath{"JournalThenTablePage", true,
                   [](RepairPathTest& t, const EntryPages& l, std::set<qint64>*) { t.zero(l.leafOf(1)); }},
        // Entries deleted without overwriting, then the first leaf of the
        // list of free pages made to name a live leaf of the counterparties:
        // a reindex in the file itself writes an index page over it.
        RepairPath{"FreeListNamesALiveLeaf", false,
                   [](RepairPathTest&, const EntryPages& l, std::set<qint64>* deleted) {
    const qint64 first = l.leaves[40].rowids.front();
    for (qint64 rowid = first; rowid < first + 601; ++rowid)
        deleted->insert(rowid);
    test::WithDataFile([&](Database& db) {
        ASSERT_TRUE(db.execute("PRAGMA secure_delete=OFF"));
        ASSERT_TRUE(db.execute({"DELETE FROM transakcje WHERE id BETWEEN ? AND ?", {first, first + 600}}));
        ASSERT_EQ(db.changes(), 601);
    });
    // The first page of the free list, and the first leaf it names.
    const qint64 trunk = test::PageNumberInPage(DataFilePath(), 1, 32);
    ASSERT_GT(trunk, 1);
    ASSERT_GT(test::PageNumberInPage(DataFilePath(), trunk, 4), 0);
    const qint64 live = test::TreePages(DataFilePath(), QStringLiteral("kontrahent"), QStringLiteral("leaf")).front();
    test::SetPageNumberInPage(DataFilePath(), trunk, 8, live);
                   }}),
    [](const ::testing::TestParamInfo<RepairPath>& info) { return std::string(info.param.name); });

struct AmountFlip {
    const char* name;
    int byte;  // of the amount's eight, most significant first
    char bit;
    bool firstLeafLost = false;  // the page of the first entries zeroed as well
    // The entry's own leaf given one cell too few, so that its rows come
    // from the page reader after the rows of the sound pages are checked:
    // refused as read, the entry is rebuilt from the indexes as it was.
    bool leafCellCountLow = false;
};

void PrintTo(const AmountFlip& flip, std::ostream* out) { *out << flip.name; }

class AmountFlipTest : public DataFileRepairTest, public ::testing::WithParamInterface<AmountFlip> {};

// A changed amount that the indexes that carry it and the kept totals of its
// month all hold otherwise (halved), or that is none the program uses (below
// zero), is not the user's: the entry is given back the amount they hold and
// named with the value read. The same where another page is lost, and the
// rows of the sound pages around it go over a stretch at a time.
TEST_P(AmountFlipTest, TheEntryIsGivenBackTheAmountItsWitnessesHoldAndTheTotalsFollow)
{
    const qint64 leaf = layout().leafOf(AmountEntry);
    if (GetParam().firstLeafLost) {
        ASSERT_NE(layout().leafOf(1), leaf);
        zero(layout().leafOf(1));
    }
    const QByteArray stored = storedReal(MarkedAmount);
    const QByteArray bytes = test::PageBytes(DataFilePath(), leaf);
    const qsizetype at = bytes.indexOf(stored);
    ASSERT_GE(at, 0);
    ASSERT_EQ(bytes.indexOf(stored, at + 1), -1);
    flip(leaf, at + GetParam().byte, GetParam().bit);
    if (GetParam().leafCellCountLow) {
        const int cells = test::CellCount(DataFilePath(), leaf);
        ASSERT_NE(test::CellRowid(DataFilePath(), leaf, cells - 1), AmountEntry);
        test::SetCellCount(DataFilePath(), leaf, cells - 1);
    }

    repairAndCompare(originalEntries(), {});
    // Refused as read, the entry is rebuilt: no amount of it was read.
    if (!GetParam().leafCellCountLow) {
        const DevededuTexts& texts = DevededuTextsFor(2);
        EXPECT_TRUE(listed(texts.amountsMended, texts.entriesTable).count(AmountEntry))
            << summary_.join(u'\n').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(OneBit, AmountFlipTest,
                         ::testing::Values(AmountFlip{"LowestBitOfTheExponent", 1, 0x10},
                                           AmountFlip{"SignBit", 0, char(0x80)},
                                           AmountFlip{"LowestBitOfTheExponentAndAPageLost", 1, 0x10, true},
                                           AmountFlip{"SignBitAndAPageLost", 0, char(0x80), true},
                                           AmountFlip{"SignBitOnALeafOfOneCellTooFew", 0, char(0x80), false, true}),
                         [](const ::testing::TestParamInfo<AmountFlip>& info) { return std::string(info.param.name); });

// More rows kept as read though the indexes hold otherwise than a message
// box can name: the summary counts them, the list beside the data file names
// every one.
TEST_F(DataFileRepairTest, EveryDoubtfulRowIsListedBesideTheDataFileAndTheSummaryCountsThem)
{
    // Twelve entries, each given a description of its own, then one bit of
    // each description flipped on its leaf alone: nothing but the index of
    // the descriptions tells the true one.
    std::vector<qint64> marked;
    for (qint64 id = 4000; id < 4012; ++id)
        marked.push_back(id);
    const auto descriptionOf = [](size_t i) { return QStringLiteral("Marked description %1").arg(i + 10); };
    test::WithDataFile([&](Database& db) {
        for (size_t i = 0; i < marked.size(); ++i)
            ASSERT_TRUE(db.execute({"UPDATE transakcje SET opis = ? WHERE id = ?", {descriptionOf(i), marked[i]}}));
    });
    Rows held;
    {
        std::unique_ptr<Database> db = Database::openExisting(DataFilePath());
        ASSERT_TRUE(db);
        held = test::RowsOf(*db, Entries);
    }
    for (size_t i = 0; i < marked.size(); ++i) {
        const qint64 leaf = layout().leafOf(marked[i]);
        const QByteArray stored = descriptionOf(i).toUtf8();
        const QByteArray page = test::PageBytes(DataFilePath(), leaf);
        const qsizetype at = page.indexOf(stored);
        ASSERT_GE(at, 0);
        ASSERT_EQ(page.indexOf(stored, at + 1), -1);
        // The first letter, 'M', made 'L'.
        flip(leaf, at, 0x01);
        for (QVariant& value : held[marked[i]]) {
            if (value == descriptionOf(i))
                value = QString(descriptionOf(i)).replace(0, 1, u'L');
        }
    }

    repairAndCompare(held, {}, {}, std::set<qint64>(marked.begin(), marked.end()));
    const DevededuTexts& texts = DevededuTextsFor(2);
    EXPECT_EQ(listed(texts.doubtfulRows, texts.entriesTable).size(), 12u);
    EXPECT_TRUE(summary_.contains(QStringLiteral("  %1: 12").arg(texts.entriesTable)))
        << summary_.join(u'\n').toStdString();
}

// The entry cannot be read from its page, though the page reads as sound;
// its indexes still hold every column of it.
TEST_F(DataFileRepairTest, AnEntryWhoseRecordHeaderHasOneBitFlippedIsRebuiltFromTheIndexesAndNoOtherIs)
{
    // The record: its header's length (10), the id stored empty (0), a date
    // of ten characters (33), six more types, then the date itself.
    const qint64 leaf = layout().leafOf(MarkedEntry);
    const QByteArray bytes = test::PageBytes(DataFilePath(), leaf);
    const QByteArray date = originalEntries().at(MarkedEntry).at(1).toString().toLatin1();
    const qsizetype marker = bytes.indexOf(Marker);
    ASSERT_GE(marker, 0);
    qsizetype header = -1;
    for (qsizetype at = marker - 1; at >= 0 && marker - at < 60; --at) {
        if (bytes.mid(at, 3) == QByteArray("\x0a\x00\x21", 3) && bytes.mid(at + 10, date.size()) == date)
            header = at;
    }
    ASSERT_GE(header, 0);
    flip(leaf, header, 0x01);

    repairAndCompare(originalEntries(), {});
    const DevededuTexts& texts = DevededuTextsFor(2);
    EXPECT_EQ(listed(texts.listRebuilt, texts.entriesTable), std::set<qint64>{MarkedEntry});
}

TEST_F(DataFileRepairTest, PagesThatLeadBackToThemselvesAreReadOnce)
{
    const auto pointToItself = [](qint64 page, qsizetype at) {
        test::SetPageNumberInPage(DataFilePath(), page, at, page);
    };
    // An interior page whose last child is itself: what it led to is read
    // from the pages no tree reaches.
    pointToItself(layout().interior.front(), 8);
    // An overflow page whose next page is itself: the text cannot be followed to its end.
    const qint64 longEntry = LongEntries[0];
    pointToItself(layout().firstOverflow.at(longEntry), 0);
    repairAndCompare(originalEntries(), {}, {longEntry});
}

TEST_F(DataFileRepairTest, EntriesDeletedBeforeTheDamageStayDeletedThoughTheirOldPagesStillHoldThem)
{
    // Deleted without overwriting: the freed leaves keep the old rows on the
    // list of free pages, where no tree reaches them.
    std::set<qint64> deleted;
    for (size_t leaf = 40; leaf < 44; ++leaf)
        deleted.insert(layout().leaves[leaf].rowids.begin(), layout().leaves[leaf].rowids.end());
    test::WithDataFile([&](Database& db) {
        ASSERT_TRUE(db.execute("PRAGMA secure_delete=OFF"));
        ASSERT_TRUE(
            db.execute({"DELETE FROM transakcje WHERE id BETWEEN ? AND ?", {*deleted.begin(), *deleted.rbegin()}}));
        ASSERT_GT(db.scalar("PRAGMA freelist_count").toLongLong(), 2);
    });
    zero(layout().root);
    Rows held = originalEntries();
    for (const qint64 rowid : deleted)
        held.erase(rowid);
    repairAndCompare(held, {});
}

// The rowids on each leaf of a table of the file, leaf by leaf, as dbstat tells.
std::map<qint64, std::set<qint64>> rowidsByLeaf(const QString& file, const QString& table)
{
    std::map<qint64, std::set<qint64>> leaves;
    std::unique_ptr<Database> db = Database::openExisting(file);
    std::vector<qint64> rowids;
    for (Recordset rs = db->query(QStringLiteral("SELECT rowid FROM \"%1\" ORDER BY rowid").arg(table)); !rs.isEof();
         rs.moveNext())
        rowids.push_back(rs.value(0).toLongLong());
    size_t next = 0;
    for (Recordset rs =
             db->query({"SELECT pageno, ncell FROM dbstat WHERE name=? AND pagetype='leaf' ORDER BY path", {table}});
         !rs.isEof(); rs.moveNext()) {
        std::set<qint64>& leaf = leaves[rs.value(0).toLongLong()];
        for (qint64 cell = 0; cell < rs.value(1).toLongLong() && next < rowids.size(); ++cell)
            leaf.insert(rowids[next++]);
    }
    return leaves;
}

// The leaf in the middle of a table of the file (of at least three), and its rowids.
std::pair<qint64, std::set<qint64>> middleLeafOf(const QString& file, const QString& table)
{
    const std::map<qint64, std::set<qint64>> leaves = rowidsByLeaf(file, table);
    EXPECT_GT(leaves.size(), 2u) << table.toStdString();
    if (leaves.empty())
        return {};
    return *std::next(leaves.begin(), qsizetype(leaves.size() / 2));
}

struct LostLeaf {
    const char* name;
    const char* table;
};

void PrintTo(const LostLeaf& leaf, std::ostream* out) { *out << leaf.name; }

class LostLeafTest : public DataFileRepairTest, public ::testing::WithParamInterface<LostLeaf> {};

// Every column of the rows of a lost leaf is still in the indexes: each row
// comes back value for value, the balances are the original's, the summary
// says how many were rebuilt, and the list beside the file names them.
TEST_P(LostLeafTest, EveryRowOfAZeroedLeafIsRebuiltFromTheIndexes)
{
    const QString table = QLatin1String(GetParam().table);
    const auto [leaf, rowids] = middleLeafOf(DataFilePath(), table);
    ASSERT_FALSE(rowids.empty());
    zero(leaf);

    repairAndCompare(originalEntries(), {});
    const DevededuTexts& texts = DevededuTextsFor(2);
    const QString& words = TableInUserWords(texts, table);
    EXPECT_EQ(listed(texts.listRebuilt, words), rowids);
    // The log shows each rebuilt row as the user sees it: its date and amount.
    const Rows rows = originalRows(table);
    for (const auto& [rowid, line] : listedRows(texts.listRebuilt, words)) {
        const QVariantList& values = rows.at(rowid);
        EXPECT_TRUE(line.startsWith(QStringLiteral("    ") + values.at(1).toString() + u',')) << line.toStdString();
        EXPECT_TRUE(line.contains(u' ' + FormatAmount(values.at(2).toDouble()).trimmed() + u',')
                    || line.contains(u' ' + FormatAmount(values.at(3).toDouble()).trimmed() + u',')
                    || line.contains(u' ' + FormatAmount(values.at(4).toDouble()).trimmed() + u','))
            << line.toStdString();
    }
    // The summary names the kind of data the damage lies in; the log gives
    // the engine's findings, each led by the table in the user's words.
    const QStringList found = damageLines(texts);
    EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](const QString& line) { return line.contains(words); }))
        << found.join(u'\n').toStdString();
    EXPECT_GT(rowList_.split(u'\n').indexOf(texts.listEngineFindings), 0) << rowList_.toStdString();
    EXPECT_TRUE(rowList_.contains(QStringLiteral("\n  %1: ").arg(words))) << rowList_.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Zeroed, LostLeafTest,
                         ::testing::Values(LostLeaf{"EntriesLeaf", "transakcje"},
                                           LostLeaf{"TransfersLeaf", "wewnetrzne"}),
                         [](const ::testing::TestParamInfo<LostLeaf>& info) { return std::string(info.param.name); });

// Damage to the header or the cells of one leaf in the middle of a table.
struct CellDamage {
    const char* name;
    const char* table;
    // Changes the leaf `page` of the file; `unused` is an id no row of the table has.
    std::function<void(const QString& file, qint64 page, qint64 unused)> damage;
    // The row of the leaf's middle cell is rebuilt from the indexes, not read from the page.
    bool middleRebuilt = false;
};

void PrintTo(const CellDamage& damage, std::ostream* out) { *out << damage.name; }

void lowerCellCount(const QString& file, qint64 page)
{
    test::SetCellCount(file, page, test::CellCount(file, page) - 1);
}

int middleCell(const QString& file, qint64 page) { return test::CellCount(file, page) / 2; }

class CellDamageTest : public DataFileRepairTest, public ::testing::WithParamInterface<CellDamage> {};

// The rows of a leaf whose header or cells are damaged are still on it (and
// the entries whole in their indexes too): every row comes back as it was,
// from the page where it can be read there, none is made up, and the
// damaged file is kept as it was given.
TEST_P(CellDamageTest, EveryRowStillOnThePageComesBack)
{
    const QString table = QLatin1String(GetParam().table);
    const auto [leaf, rowids] = middleLeafOf(DataFilePath(), table);
    ASSERT_GT(rowids.size(), 2u);
    ASSERT_NO_FATAL_FAILURE(GetParam().damage(DataFilePath(), leaf, originalRows(table).rbegin()->first + 1));
    const QByteArray given = test::FileBytes(DataFilePath());

    repairAndCompare(originalEntries(), {});
    const DevededuTexts& texts = DevededuTextsFor(2);
    EXPECT_TRUE(summary_.contains(texts.nothingLost)) << summary_.join(u'\n').toStdString();
    const std::set<qint64> middle{*std::next(rowids.begin(), qsizetype(rowids.size() / 2))};
    EXPECT_EQ(listed(texts.listRebuilt, TableInUserWords(texts, table)),
              GetParam().middleRebuilt ? middle : std::set<qint64>{});
    const QStringList kept = QDir(DataFolder()).entryList({QStringLiteral("fendro-damaged-*.fns")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(test::FileBytes(QDir(DataFolder()).filePath(kept[0])), given);
}

INSTANTIATE_TEST_SUITE_P(OneLeaf, CellDamageTest,
                         ::testing::Values(CellDamage{"EntriesCountLowered", "transakcje",
                                                      [](const QString& file, qint64 page, qint64) {
    lowerCellCount(file, page);
                                                      }},
                                           CellDamage{"EntriesRowidChangedToAnUnusedOne", "transakcje",
                                                      [](const QString& file, qint64 page, qint64 unused) {
    test::SetCellRowid(file, page, middleCell(file, page), unused);
                                                      },
                                                      true}),
    [](const ::testing::TestParamInfo<CellDamage>& info) { return std::string(info.param.name); });

// Cells taken off an interior page of a table's tree by a count of cells
// made smaller: the tree still reads whole, without the children of those
// cells, whose leaves no tree reaches then.
struct LostChildren {
    const char* name;
    const char* table;
    bool belowRoot;  // an interior page below the root, else the root
    int cells;       // how many cells the count loses
};

void PrintTo(const LostChildren& lost, std::ostream* out) { *out << lost.name; }

class LostChildrenTest : public DataFileRepairTest, public ::testing::WithParamInterface<LostChildren> {};

// The leaves below the cells lost are whole, and every index holds their
// rows: each row comes back as it was, read from its page, and nothing is
// said lost, rebuilt or doubtful.
TEST_P(LostChildrenTest, EveryRowOnTheLeavesBelowTheCellsLostComesBack)
{
    const QString table = QLatin1String(GetParam().table);
    const std::vector<qint64> interior = test::TreePages(DataFilePath(), table, QStringLiteral("internal"));
    ASSERT_GT(interior.size(), GetParam().belowRoot ? 1u : 0u);
    const qint64 page = GetParam().belowRoot ? interior[interior.size() / 2] : interior.front();
    const int cells = test::CellCount(DataFilePath(), page);
    ASSERT_GE(cells, GetParam().cells);
    test::SetCellCount(DataFilePath(), page, cells - GetParam().cells);

    repairAndCompare(originalEntries(), {});
    const DevededuTexts& texts = DevededuTextsFor(2);
    EXPECT_TRUE(summary_.contains(texts.nothingLost)) << summary_.join(u'\n').toStdString();
    EXPECT_EQ(listed(texts.listRebuilt, TableInUserWords(texts, table)), std::set<qint64>{});
}

INSTANTIATE_TEST_SUITE_P(CountLowered, LostChildrenTest,
                         ::testing::Values(LostChildren{"EntriesRootOneCell", "transakcje", false, 1},
                                           LostChildren{"EntriesBelowRootOneCell", "transakcje", true, 1},
                                           LostChildren{"EntriesBelowRootThreeCells", "transakcje", true, 3},
                                           LostChildren{"TransfersRootOneCell", "wewnetrzne", false, 1}),
                         [](const ::testing::TestParamInfo<LostChildren>& info) {
    return std::string(info.param.name);
});

// Leaves freed with the rows deleted from them, and the list of free pages
// lost: no tree reaches them, and they lie between the leaves of the sound
// tree as the leaves of cells lost would. No index holds their rows: they
// stay deleted, and nothing is said lost.
TEST_F(DataFileRepairTest, LeavesOfDeletedRowsThatNoTreeReachesStayOutOfASoundTree)
{
    const qint64 first = layout().leaves[40].rowids.front(), last = layout().leaves[43].rowids.back();
    test::WithDataFile([&](Database& db) {
        ASSERT_TRUE(db.execute("PRAGMA secure_delete=OFF"));
        ASSERT_TRUE(db.execute({"DELETE FROM transakcje WHERE id BETWEEN ? AND ?", {first, last}}));
        ASSERT_GT(db.scalar("PRAGMA freelist_count").toLongLong(), 2);
    });
    const qint64 trunk = test::PageNumberInPage(DataFilePath(), 1, 32);
    ASSERT_GT(trunk, 1);
    zero(trunk);
    Rows held = originalEntries();
    held.erase(held.lower_bound(first), held.upper_bound(last));
    repairAndCompare(held, {});
    EXPECT_TRUE(summary_.contains(DevededuTextsFor(2).nothingLost)) << summary_.join(u'\n').toStdString();
}

struct TwinRoots {
    const char* name;
    bool indexRootsToo;  // the roots of every index of both tables zeroed as well
};

void PrintTo(const TwinRoots& roots, std::ostream* out) { *out << roots.name; }

class TwinRootsTest : public DataFileRepairTest, public ::testing::WithParamInterface<TwinRoots> {};

// The entries and the planned entries have one layout: their loose leaves
// fit both tables. Their indexes tell which one each belongs to; without
// them, the id counters (no planned entry has an id above the planned
// entries' counter) and the rowids the pages share (two pages of one table
// never hold one rowid) do.
TEST_P(TwinRootsTest, ZeroedRootsOfTheEntriesAndThePlannedEntriesGiveEachRowBackToItsOwnTable)
{
    const QString planned = QStringLiteral("zaplanowane");
    ASSERT_FALSE(test::TreePages(DataFilePath(), planned, QStringLiteral("internal")).empty());
    std::vector<qint64> roots{layout().root, test::TreePages(DataFilePath(), planned).front()};
    // Their rowids meet: a leaf of each holds rowids of the other's rows.
    ASSERT_TRUE(originalEntries().count(originalRows(planned).begin()->first));
    if (GetParam().indexRootsToo) {
        std::unique_ptr<Database> db = Database::openExisting(DataFilePath());
        ASSERT_TRUE(db);
        for (Recordset rs = db->query("SELECT name FROM sqlite_master WHERE type='index' AND tbl_name IN "
                                      "('transakcje', 'zaplanowane')");
             !rs.isEof(); rs.moveNext())
            roots.push_back(test::TreePages(DataFilePath(), rs.value(0).toString()).front());
        ASSERT_EQ(roots.size(), 11u);
    }
    for (const qint64 root : roots)
        zero(root);
    repairAndCompare(originalEntries(), {});
}

INSTANTIATE_TEST_SUITE_P(Zeroed, TwinRootsTest,
                         ::testing::Values(TwinRoots{"TableRoots", false}, TwinRoots{"TableAndIndexRoots", true}),
                         [](const ::testing::TestParamInfo<TwinRoots>& info) { return std::string(info.param.name); });

// As many planned entries as a household's year, their rowids running
// alongside the entries' for hundreds of rows: pages of the two tables
// often begin and end at the same rowids, so the rowids they share leave
// pairs of pages open, and the kept totals, which count every done entry
// by account and month, tell the planned ones, in months without any.
TEST(TwinTablesTest, EveryRowComesBackToItsOwnTableWithoutAnyIndexOrRoot)
{
    const QString previousPassword = DataFilePassword();
    SetDataFilePassword(QStringLiteral("qeh"));
    QTemporaryDir dir;
    const QString original = dir.filePath(QStringLiteral("original.fns"));
    GeneratorOptions options;
    options.lastDay = QDate(2024, 6, 30);
    options.entries = 10000;
    options.plannedEntries = 666;
    ASSERT_EQ(GenerateDataFile(original, options), QString());
    std::map<QString, Rows> before;
    std::vector<QString> trees;
    {
        std::unique_ptr<Database> db = Database::openExisting(original);
        ASSERT_TRUE(db);
        for (Recordset rs = db->query("SELECT name FROM sqlite_master WHERE tbl_name IN ('transakcje', 'zaplanowane') "
                                      "AND type IN ('table', 'index')");
             !rs.isEof(); rs.moveNext())
            trees.push_back(rs.value(0).toString());
        for (const char* table : {"transakcje", "zaplanowane"})
            before[QLatin1String(table)] = test::RowsOf(*db, QLatin1String(table));
    }
    ASSERT_EQ(trees.size(), 11u);
    {
        test::ProgramFolderWithCopy program(original);
        ASSERT_TRUE(program.isValid());
        for (const QString& tree : trees)
            test::ZeroPage(DataFilePath(), test::TreePages(DataFilePath(), tree).front());
        test::ScriptedConversation conversation;
        DataFileCommands commands(conversation, DevededuTextsFor(2));
        ASSERT_TRUE(commands.Repair());
        std::unique_ptr<Database> repaired = Database::open(DataFilePath(), QStringLiteral("qeh"));
        ASSERT_TRUE(repaired);
        for (const auto& [table, rows] : before)
            EXPECT_TRUE(test::RowsOf(*repaired, table) == rows) << table.toStdString() << "\n"
                                                                << conversation.messages.value(0).text.toStdString();
    }
    SetDataFilePassword(previousPassword);
}

// The leaf of two entries is lost, and the index pages that hold them are
// those of an older copy of the file: one entry's amount has changed since,
// the other was deleted since. Rebuilt from those pages, both come back as
// they were then; the totals the file kept tell, and the summary names the
// accounts and months and lists both rows as doubtful.
TEST_F(DataFileRepairTest, RowsRebuiltFromIndexPagesOfAnOlderCopyAreCaughtByTheKeptTotals)
{
    const QByteArray older = test::FileBytes(DataFilePath());
    const qint64 leaf = layout().leafOf(AmountEntry);
    const std::vector<qint64>& onLeaf =
        std::find_if(layout().leaves.begin(), layout().leaves.end(), [&](const EntryPages::Leaf& l) {
            return l.page == leaf;
        })->rowids;
    const qint64 deleted = onLeaf.front() == AmountEntry ? onLeaf.back() : onLeaf.front();
    test::WithDataFile([&](Database& db) {
        ASSERT_TRUE(
            db.execute({"UPDATE transakcje SET przychod=CASE WHEN przychod>0 THEN ?1 ELSE 0 END, "
                        "wydatek=CASE WHEN wydatek>0 THEN ?1 ELSE 0 END WHERE id=?2",
                        {MarkedAmount + 500, AmountEntry}}));
        ASSERT_TRUE(db.execute({"DELETE FROM transakcje WHERE id=?", {deleted}}));
    });
    Rows held;
    {
        std::unique_ptr<Database> db = Database::openExisting(DataFilePath());
        ASSERT_TRUE(db);
        held = test::RowsOf(*db, Entries);
    }
    held[deleted] = originalEntries().at(deleted);
    // Every page of the entries' indexes that changed since goes back to what the older copy holds.
    qint64 stale = 0;
    for (const char* index :
         {"transakcje_data", "transakcje_konto", "transakcje_kategoria", "transakcje_kontrahent", "transakcje_opis"}) {
        for (const qint64 page : test::TreePages(DataFilePath(), QLatin1String(index))) {
            const QByteArray old = older.mid((page - 1) * layout().pageSize, layout().pageSize);
            if (test::PageBytes(DataFilePath(), page) != old) {
                test::OverwriteInPage(DataFilePath(), page, 0, old);
                ++stale;
            }
        }
    }
    ASSERT_GE(stale, 4);
    zero(leaf);

    repairAndCompare(held, {}, {AmountEntry, deleted}, {AmountEntry, deleted});
    const DevededuTexts& texts = DevededuTextsFor(2);
    ASSERT_TRUE(summary_.contains(texts.keptTotalsDiffer)) << summary_.join(u'\n').toStdString();
    const Rows& accounts = originalRows(QStringLiteral("konta"));
    for (const qint64 rowid : {AmountEntry, deleted}) {
        // id, date, kind, income, expense, description, category, account, counterparty.
        const QVariantList& entry = originalEntries().at(rowid);
        const qint64 account = entry.at(7).toLongLong();
        const QString lead =
            QStringLiteral("  %1, %2: ")
                .arg(texts.accountNamed.arg(QString::number(account), accounts.at(account).at(1).toString()),
                     entry.at(1).toString().left(7));
        EXPECT_TRUE(
            std::any_of(summary_.begin(), summary_.end(), [&](const QString& line) { return line.startsWith(lead); }))
            << lead.toStdString() << "\n"
            << summary_.join(u'\n').toStdString();
    }
}

// One bit of a description flipped on the one index page that holds it,
// the order of that index kept, and the entry's own page lost: nothing
// tells the rebuilt description from the true one, so the summary never
// says plain "completed" and the list names the row among the rebuilt.
TEST_F(DataFileRepairTest, ARowRebuiltWithAFlippedBitIsNeverPassedOverInSilence)
{
    test::FlipBitsOfValue(DataFilePath(), QStringLiteral("transakcje_opis"), Marker, 0x01);
    zero(layout().leafOf(MarkedEntry));
    Rows held = originalEntries();
    QByteArray flipped = Marker;
    flipped.back() = char(flipped.back() ^ 0x01);
    held[MarkedEntry][5] = QString::fromLatin1(flipped);
    repairAndCompare(held, {});
    const DevededuTexts& texts = DevededuTextsFor(2);
    EXPECT_EQ(summary_.value(0), texts.repairDoneToCheck);
    EXPECT_TRUE(listed(texts.listRebuilt, texts.entriesTable).count(MarkedEntry));
}

// One bit of a description flipped on the index page that holds it: the
// engine finds the entry missing from that index and numbers it by its place
// among the entries, ten places below its number, as ten entries before it
// were deleted. The log names it by its number, as the household knows it.
TEST_F(DataFileRepairTest, AnEntryMissingFromAnIndexIsNamedInTheLogByItsNumber)
{
    Rows held = originalEntries();
    {
        std::unique_ptr<Database> db = Database::open(DataFilePath(), QStringLiteral("qeh"));
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->execute("DELETE FROM transakcje WHERE id BETWEEN 11 AND 20"));
    }
    for (qint64 id = 11; id <= 20; ++id)
        held.erase(id);
    test::FlipBitsOfValue(DataFilePath(), QStringLiteral("transakcje_opis"), Marker, 0x01);
    repairAndCompare(held, {});
    const QString missing = QStringLiteral(" missing from index transakcje_opis");
    EXPECT_TRUE(rowList_.contains(DevededuTextsFor(2).shownNumber.arg(MarkedEntry) + missing))
        << rowList_.toStdString();
    EXPECT_FALSE(rowList_.contains(QStringLiteral("row %1").arg(MarkedEntry - 10) + missing)) << rowList_.toStdString();
}

struct IndexDamage {
    const char* name;
    const char* index;
    qint64 entry;                       // the entry whose value the index page holds
    std::function<QByteArray()> value;  // as stored there
    bool zeroed;                        // the index page zeroed, or one bit of the value flipped
};

void PrintTo(const IndexDamage& damage, std::ostream* out) { *out << damage.name; }

class IndexDamageTest : public DataFileRepairTest, public ::testing::WithParamInterface<IndexDamage> {};

// An entry's own page is lost, and one of its values is either held by no
// index entry that can be read or held otherwise by one index than by the
// others: it is counted lost and named, never rebuilt from a guess. Its
// neighbours on the page are rebuilt (or, where the zeroed index page held
// their values too, counted lost).
TEST_P(IndexDamageTest, TheEntryIsCountedLostNotGuessed)
{
    const IndexDamage& damage = GetParam();
    const QByteArray value = damage.value();
    bool done = false;
    for (const qint64 page : test::TreePages(DataFilePath(), QLatin1String(damage.index))) {
        const qsizetype at = test::PageBytes(DataFilePath(), page).indexOf(value);
        if (at >= 0 && !done) {
            damage.zeroed ? zero(page) : flip(page, at + value.size() - 1, 0x01);
            done = true;
        }
    }
    ASSERT_TRUE(done);
    const qint64 leaf = layout().leafOf(damage.entry);
    zero(leaf);
    std::set<qint64> neighbours;
    for (const EntryPages::Leaf& l : layout().leaves) {
        if (l.page == leaf)
            neighbours.insert(l.rowids.begin(), l.rowids.end());
    }
    neighbours.erase(damage.entry);

    const DevededuTexts& texts = DevededuTextsFor(2);
    if (damage.zeroed) {
        repairAndCompare(originalEntries(), {damage.entry}, neighbours);
        const std::set<qint64> lost = listed(texts.listLost, texts.entriesTable);
        const std::set<qint64> rebuilt = listed(texts.listRebuilt, texts.entriesTable);
        EXPECT_TRUE(lost.count(damage.entry));
        for (const qint64 rowid : neighbours)
            EXPECT_TRUE(lost.count(rowid) + rebuilt.count(rowid) == 1) << "row " << rowid;
        return;
    }
    repairAndCompare(originalEntries(), {damage.entry});
    EXPECT_EQ(listed(texts.listLost, texts.entriesTable), std::set<qint64>{damage.entry});
    EXPECT_EQ(listed(texts.listRebuilt, texts.entriesTable), neighbours);
}

INSTANTIATE_TEST_SUITE_P(Index, IndexDamageTest,
                         ::testing::Values(IndexDamage{"AnotherAmountInTheAccountIndex", "transakcje_konto",
                                                       AmountEntry, [] { return storedReal(MarkedAmount); }, false},
                                           IndexDamage{"DescriptionIndexPageZeroed", "transakcje_opis", MarkedEntry,
                                                       [] { return Marker; }, true}),
                         [](const ::testing::TestParamInfo<IndexDamage>& info) {
    return std::string(info.param.name);
});

struct Deletion {
    const char* name;
    // What else is lost of every index of the entries: nothing, its root, or one of its leaves.
    enum class Index { Intact, RootZeroed, OneLeafZeroed } index;
};

void PrintTo(const Deletion& deletion, std::ostream* out) { *out << deletion.name; }

class DeletedRowsTest : public DataFileRepairTest, public ::testing::WithParamInterface<Deletion> {};

// Entries deleted without overwriting leave their old pages in the file;
// the list of free pages that told them apart is damaged as well as the
// entries' root. Where an index is read whole, a row it does not hold was
// deleted; where none is, that cannot be told, and the summary says so.
TEST_P(DeletedRowsTest, DeletedEntriesStayDeletedWhenTheListOfFreePagesIsDamaged)
{
    // Whole leaves of rows deleted, and every third row of others: those
    // pages are merged and freed with live rows still on them.
    const qint64 wholeFirst = layout().leaves[40].rowids.front(), wholeLast = layout().leaves[43].rowids.back();
    const qint64 thirdFirst = layout().leaves[60].rowids.front(), thirdLast = layout().leaves[79].rowids.back();
    std::set<qint64> deleted;
    for (const auto& [rowid, values] : originalEntries()) {
        if ((rowid >= wholeFirst && rowid <= wholeLast)
            || (rowid >= thirdFirst && rowid <= thirdLast && rowid % 3 == 0))
            deleted.insert(rowid);
    }
    test::WithDataFile([&](Database& db) {
        ASSERT_TRUE(db.execute("PRAGMA secure_delete=OFF"));
        ASSERT_TRUE(
            db.execute({"DELETE FROM transakcje WHERE id BETWEEN ? AND ? OR (id BETWEEN ? AND ? AND id % 3 = 0)",
                        {wholeFirst, wholeLast, thirdFirst, thirdLast}}));
        ASSERT_EQ(size_t(db.changes()), deleted.size());
        ASSERT_GT(db.scalar("PRAGMA freelist_count").toLongLong(), 4);
    });
    const qint64 trunk = test::PageNumberInPage(DataFilePath(), 1, 32);
    ASSERT_GT(trunk, 1);
    std::vector<qint64> indexRoots;
    for (const char* index :
         {"transakcje_data", "transakcje_konto", "transakcje_kategoria", "transakcje_kontrahent", "transakcje_opis"})
        indexRoots.push_back(test::TreePages(DataFilePath(), QLatin1String(index)).front());
    std::vector<qint64> indexLeaves;
    for (const char* index :
         {"transakcje_data", "transakcje_konto", "transakcje_kategoria", "transakcje_kontrahent", "transakcje_opis"}) {
        const std::vector<qint64> leaves =
            test::TreePages(DataFilePath(), QLatin1String(index), QStringLiteral("leaf"));
        ASSERT_GT(leaves.size(), 2u);
        indexLeaves.push_back(leaves[leaves.size() / 2]);
    }
    const qint64 root = test::TreePages(DataFilePath(), Entries).front();
    zero(root);
    zero(trunk);
    const Deletion::Index damage = GetParam().index;
    for (const qint64 page : damage == Deletion::Index::RootZeroed      ? indexRoots
                             : damage == Deletion::Index::OneLeafZeroed ? indexLeaves
                                                                        : std::vector<qint64>{})
        zero(page);
    Rows held = originalEntries();
    for (const qint64 rowid : deleted)
        held.erase(rowid);
    const DevededuTexts& texts = DevededuTextsFor(2);
    if (damage == Deletion::Index::Intact) {
        repairAndCompare(held, {});
        const QString& undecided = texts.rowsUndecided.many;
        const QString undecidedNote = undecided.mid(undecided.indexOf(QLatin1String("%1")) + 2);
        EXPECT_TRUE(std::none_of(summary_.begin(), summary_.end(),
                                 [&](const QString& line) { return line.contains(undecidedNote); }));
        return;
    }
    // Where no intact index leaf covers the place of a row's entries,
    // nothing tells the deleted rows from live ones: each deleted row kept
    // is named as such, and the summary says how many.
    test::ScriptedConversation conversation;
    DataFileCommands commands(conversation, texts);
    ASSERT_TRUE(commands.Repair());
    ASSERT_EQ(conversation.messages.size(), 1);
    summary_ = conversation.messages[0].text.split(u'\n');
    rowList_ = rowListOf(summary_, texts);
    std::unique_ptr<Database> repaired = Database::open(DataFilePath(), QStringLiteral("qeh"));
    ASSERT_TRUE(repaired);
    const Rows saved = test::RowsOf(*repaired, Entries);
    const std::set<qint64> undecided = listed(texts.listUndecided, texts.entriesTable);
    qint64 deletedKept = 0;
    for (const auto& [rowid, values] : saved) {
        EXPECT_EQ(values, originalEntries().at(rowid)) << "row " << rowid;
        if (deleted.count(rowid)) {
            ++deletedKept;
            EXPECT_TRUE(undecided.count(rowid)) << "deleted row " << rowid << " kept unnamed";
        }
    }
    std::cout << "deleted entries kept: " << deletedKept << " of " << deleted.size()
              << ", live entries kept: " << saved.size() - size_t(deletedKept) << " of " << held.size() << "\n";
    if (damage == Deletion::Index::OneLeafZeroed) {
        // Each index lost one leaf of dozens: every live row is kept, and
        // only a deleted row whose entries all lay on the lost leaves is
        // not told apart.
        EXPECT_EQ(saved.size() - size_t(deletedKept), held.size());
        EXPECT_LE(size_t(deletedKept) * 50, deleted.size());
        if (deletedKept == 0)
            return;
    }
    ASSERT_GT(deletedKept, 0);
    const QString note = ForCount(texts.rowsUndecided, undecided.size()).arg(undecided.size());
    EXPECT_TRUE(std::any_of(summary_.begin(), summary_.end(), [&](const QString& line) { return line.endsWith(note); }))
        << summary_.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(FreeListDamaged, DeletedRowsTest,
                         ::testing::Values(Deletion{"IndexesIntact", Deletion::Index::Intact},
                                           Deletion{"EveryIndexRootZeroed", Deletion::Index::RootZeroed},
                                           Deletion{"OneLeafOfEachIndexZeroed", Deletion::Index::OneLeafZeroed}),
                         [](const ::testing::TestParamInfo<Deletion>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brivna
