// A repair's result declares the program's own schema, whatever the damaged
// file's schema table says, and holds the program's shipped rows (interface
// texts, name days, the wizard's sets) whole. Each case damages a copy of a
// small generated household (a byte of a statement changed, the payload
// length of a schema cell garbled, a page of a shipped table zeroed, an
// index's root made another index's),
// repairs it with Devededu's command and compares the result with the
// undamaged original row by row: every household row equal or named in the
// repair's log, every shipped row equal, "Nothing was lost" only where every
// row is, and Brivna's start (run as a program, in its reminder mode) and
// Devededu's restore check both take the result.
#include "core/data/ShippedRows.h"
#include "data/DataGenerator.h"
#include "tests/archive/RepairedFile.h"
#include "tests/support/RepairLog.h"
#include "tests/support/RowComparison.h"
#include "tests/support/TestDataFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>

namespace brivna {
namespace {

using Rows = test::RowsByRowid;

// A statement of the file's schema table: the object it declares and its text.
struct Statement {
    QString name;
    QByteArray text;
};

class RepairSchemaTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        originalHousehold_ = new test::OriginalHousehold(test::TwoThousandEntries());
        original_ = originalHousehold_->path();
        ASSERT_EQ(originalHousehold_->error(), QString());
        std::unique_ptr<Database> db = Database::openExisting(original_);
        ASSERT_TRUE(db);
        // Templates of both kinds, which the generated household has none of.
        for (int i = 1; i <= 25; ++i)
            ASSERT_TRUE(
                db->execute({"INSERT INTO szablony (rodzaj, nazwa, konto, kategoria, kontrahent, opis) "
                             "VALUES (2, ?, 1, '', 0, 'entry template')",
                             {QStringLiteral("Entry template %1").arg(i)}}));
        for (int i = 1; i <= 10; ++i)
            ASSERT_TRUE(
                db->execute({"INSERT INTO szablonywewnetrzne (nazwa, zkonta, nakonto, opis) "
                             "VALUES (?, 1, 2, 'transfer template')",
                             {QStringLiteral("Transfer template %1").arg(i)}}));
        // Each statement stands once in the file, with no old copy of it
        // left in a page's free space.
        ASSERT_TRUE(db->execute("VACUUM"));
        originalRows_ = new std::map<QString, Rows>(test::HouseholdRows(*db));
        statements_ = new std::vector<Statement>;
        for (Recordset rs = db->query("SELECT name, sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY rowid");
             !rs.isEof(); rs.moveNext())
            statements_->push_back({rs.value(0).toString(), rs.value(1).toString().toUtf8()});
    }
    static void TearDownTestSuite()
    {
        delete statements_;
        delete originalRows_;
        delete originalHousehold_;
    }

    static const QString& originalPath() { return original_; }
    static const std::vector<Statement>& statements() { return *statements_; }
    static const std::map<QString, Rows>& originalRows() { return *originalRows_; }

    // Repairs the damaged data file and checks the result: the repair
    // completes; every shipped row is there as the program ships it; every
    // household row is there as it was or is named in the log, those named
    // no more than `mayBeNamed` allows; "Nothing was lost" stands only where
    // every row is as it was; Brivna and the restore take the result. The
    // summary.
    static QString repairAndCompare(bool mayBeNamed)
    {
        const DevededuTexts& texts = DevededuTextsFor(2);
        const QString message = test::RepairDataFile();
        const QStringList summary = message.split(u'\n');
        EXPECT_TRUE(summary.value(0).startsWith(texts.repairDone)) << message.toStdString();
        if (!summary.value(0).startsWith(texts.repairDone))
            return message;

        std::unique_ptr<Database> repaired = Database::openExisting(DataFilePath());
        EXPECT_TRUE(repaired);
        if (!repaired)
            return message;
        const std::map<QString, std::set<qint64>> named = test::RowsNamedInLog(summary, *originalRows_);
        const test::RowComparison comparison = test::CompareRows(*repaired, *originalRows_);
        repaired.reset();
        for (const auto& [table, compared] : comparison) {
            const bool shipped = ShippedTables().contains(table);
            const auto inLog = named.find(table);
            for (const std::set<qint64>* rows : {&compared.missing, &compared.differing}) {
                for (const qint64 rowid : *rows)
                    EXPECT_TRUE(!shipped && mayBeNamed && inLog != named.end() && inLog->second.count(rowid))
                        << test::DescribeRow(table, rowid, compared, originalRows_->at(table)) << "\n"
                        << message.toStdString();
            }
            for (const qint64 rowid : compared.added)
                ADD_FAILURE() << test::DescribeRow(table, rowid, compared, originalRows_->at(table));
        }
        if (summary.contains(texts.nothingLost)) {
            EXPECT_EQ(test::RowsNotEqual(comparison), 0) << message.toStdString();
        }
        test::ExpectTakenByBothPrograms();
        return message;
    }

private:
    static inline test::OriginalHousehold* originalHousehold_ = nullptr;
    static inline QString original_;
    static inline std::map<QString, Rows>* originalRows_ = nullptr;
    static inline std::vector<Statement>* statements_ = nullptr;
};

// Where a statement stands in the file: it stands there once.
qsizetype placeOf(const QByteArray& file, const QByteArray& text)
{
    // A long statement runs on over pages of its own: its start is enough.
    const QByteArray start = text.left(300);
    const qsizetype at = file.indexOf(start);
    EXPECT_GE(at, 0) << start.toStdString();
    EXPECT_EQ(file.indexOf(start, at + 1), -1) << start.toStdString();
    return at;
}

// One byte of a statement changed, drawn from a seed over every statement
// of the schema (tables, indexes, triggers): whether the engine still reads
// the statement or refuses it, the result declares the program's schema
// and holds every row.
TEST_F(RepairSchemaTest, AByteChangedInAnyStatementOfTheSchemaLeavesEveryRowAndTheProgramsSchema)
{
    std::mt19937 random(53);
    std::vector<std::pair<QString, std::function<void(const QString&)>>> changes;
    // The change the household met: "dostep TEXT" made "dostepXTEXT".
    changes.push_back({QStringLiteral("wersjabazy: dostepXTEXT"), [](const QString& file) {
                           const QByteArray bytes = test::FileBytes(file);
                           const qsizetype at = placeOf(bytes, "dostep TEXT NOT NULL");
                           test::OverwriteInFile(file, at + 6, "X");
                       }});
    for (int i = 0; i < 24; ++i) {
        const Statement& statement =
            statements()[std::uniform_int_distribution<size_t>(0, statements().size() - 1)(random)];
        const auto offset = qsizetype(
            std::uniform_int_distribution<qsizetype>(0, std::min<qsizetype>(statement.text.size(), 300) - 1)(random));
        const char was = statement.text[offset];
        char now = was;
        while (now == was)
            now = char(std::uniform_int_distribution<int>(0, 255)(random));
        changes.push_back({QStringLiteral("%1: byte %2 from %3 to %4")
                               .arg(statement.name)
                               .arg(offset)
                               .arg(quint8(was), 2, 16, QChar(u'0'))
                               .arg(quint8(now), 2, 16, QChar(u'0')),
                           [&statement, offset, now](const QString& file) {
            const qsizetype at = placeOf(test::FileBytes(file), statement.text);
            test::OverwriteInFile(file, at + offset, QByteArray(1, now));
                           }});
    }
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name.toStdString());
        test::ProgramFolderWithCopy program(originalPath());
        ASSERT_TRUE(program.isValid());
        change(DataFilePath());
        repairAndCompare(false);
    }
}

// The first byte of a cell of the schema table (the length of its record)
// set to 0xc9, which also swallows the bytes after it: the cell cannot be
// read, and the object it declared is found by its pages as for a lost leaf.
TEST_F(RepairSchemaTest, ASchemaCellWhoseLengthIsGarbledIsMendedFromTheProgramsSchema)
{
    for (const char* object :
         {"konta_rodzaj", "transakcje", "kontrahent", "sumykont_transakcje_insert", "jezyki", "wersjabazy"}) {
        SCOPED_TRACE(object);
        test::ProgramFolderWithCopy program(originalPath());
        ASSERT_TRUE(program.isValid());
        const auto statement = std::find_if(statements().begin(), statements().end(),
                                            [&](const Statement& s) { return s.name == QLatin1String(object); });
        ASSERT_NE(statement, statements().end());
        const qsizetype at = placeOf(test::FileBytes(DataFilePath()), statement->text);
        const qsizetype pageSize = test::PageBytes(DataFilePath(), 1).size();
        const qint64 leaf = at / pageSize + 1;
        const std::vector<qint64> schemaPages = test::TreePages(DataFilePath(), QStringLiteral("sqlite_schema"));
        ASSERT_NE(std::find(schemaPages.begin(), schemaPages.end(), leaf), schemaPages.end());
        // The cell that holds the statement starts at the nearest cell
        // pointer before it.
        const QByteArray page = test::PageBytes(DataFilePath(), leaf);
        const int header = leaf == 1 ? 100 : 0;
        const int cells = (quint8(page[header + 3]) << 8) | quint8(page[header + 4]);
        qsizetype cell = 0;
        for (int i = 0; i < cells; ++i) {
            const int pointer = header + 8 + 2 * i;
            const qsizetype start = (quint8(page[pointer]) << 8) | quint8(page[pointer + 1]);
            if (start <= at % pageSize && start > cell)
                cell = start;
        }
        ASSERT_GT(cell, 0);
        test::OverwriteInPage(DataFilePath(), leaf, cell, "\xc9");
        repairAndCompare(true);
    }
}

// A page of the interface texts, of the name days or of the wizard's sets
// zeroed: the program puts back what it ships, so every window reads whole,
// and the summary counts the household's rows, all of them saved.
TEST_F(RepairSchemaTest, AZeroedPageOfAShippedTableComesBackAsTheProgramShipsIt)
{
    const DevededuTexts& texts = DevededuTextsFor(2);
    for (const QString& table : ShippedTables()) {
        SCOPED_TRACE(table.toStdString());
        test::ProgramFolderWithCopy program(originalPath());
        ASSERT_TRUE(program.isValid());
        const std::vector<qint64> leaves = test::TreePages(DataFilePath(), table, QStringLiteral("leaf"));
        ASSERT_FALSE(leaves.empty());
        test::ZeroPage(DataFilePath(), leaves[leaves.size() / 2]);
        const QString message = repairAndCompare(false);
        const QStringList summary = message.split(u'\n');
        EXPECT_EQ(summary.value(0), texts.repairDone) << message.toStdString();
        EXPECT_TRUE(summary.contains(texts.nothingLost)) << message.toStdString();
    }
}

// The id counters of the data file, by table.
std::map<QString, qint64> idCounters()
{
    std::map<QString, qint64> counters;
    test::WithDataFile([&](Database& db) {
        for (Recordset rs = db.query("SELECT name, seq FROM sqlite_sequence"); !rs.isEof(); rs.moveNext())
            counters[rs.value(0).toString()] = rs.value(1).toLongLong();
    });
    return counters;
}

// Exchanges the page numbers of two tables in the data file's schema table.
void exchangeRoots(const QString& first, const QString& second)
{
    test::WithDataFile([&](Database& db) {
        const auto rootOf = [&](const QString& table) {
            return db.scalar({"SELECT rootpage FROM sqlite_schema WHERE type='table' AND name=?", {table}});
        };
        const QVariant firstRoot = rootOf(first), secondRoot = rootOf(second);
        ASSERT_TRUE(db.execute("PRAGMA writable_schema=ON"));
        for (const auto& [table, root] : {std::pair(first, secondRoot), std::pair(second, firstRoot)})
            ASSERT_TRUE(
                db.execute({"UPDATE sqlite_schema SET rootpage=? WHERE type='table' AND name=?", {root, table}}));
        ASSERT_TRUE(db.execute("PRAGMA writable_schema=OFF"));
    });
}

// The page numbers of two tables exchanged in the schema table, every page
// whole: the engine reads each table's rows as the other's. The rows of
// each are those of its own layout, or, for two tables of one layout, those
// its indexes list: every row comes back in its own table, and so does each
// id counter.
class ExchangedRootsTest : public RepairSchemaTest,
                           public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(ExchangedRootsTest, EachTableIsFoundByTheLayoutOfItsRows)
{
    const QString first = QLatin1String(GetParam().first), second = QLatin1String(GetParam().second);
    test::ProgramFolderWithCopy program(originalPath());
    ASSERT_TRUE(program.isValid());
    const std::map<QString, qint64> counters = idCounters();
    exchangeRoots(first, second);
    for (const QString& table : {first, second})
        ASSERT_FALSE(test::TreePages(DataFilePath(), table).empty());

    repairAndCompare(false);
    EXPECT_EQ(idCounters(), counters);
}

// The entries' and the planned entries' roots exchanged and the rows of
// their indexes lost from the schema: nothing lists their rows. The id
// counters tell the two tables apart, the done entries' ids running above
// the planned entries' counter; where the planned entries' counter runs
// above every id (planned entries deleted), the kept totals do, which count
// done entries by account and month and never planned ones.
TEST_F(RepairSchemaTest, TablesOfOneLayoutWithoutIndexesAreToldApartByTheirCountersOrTheKeptTotals)
{
    const QString entries = QStringLiteral("transakcje"), planned = QStringLiteral("zaplanowane");
    for (const bool countersTell : {true, false}) {
        SCOPED_TRACE(countersTell ? "told by the id counters" : "told by the kept totals");
        test::ProgramFolderWithCopy program(originalPath());
        ASSERT_TRUE(program.isValid());
        if (!countersTell)
            test::WithDataFile([&](Database& db) {
                ASSERT_TRUE(
                    db.execute({"UPDATE sqlite_sequence SET seq = (SELECT max(id) + 1000 FROM transakcje) "
                                "WHERE name = ?",
                                {planned}}));
            });
        const std::map<QString, qint64> counters = idCounters();
        ASSERT_EQ(counters.at(entries) > counters.at(planned), countersTell);
        exchangeRoots(entries, planned);
        test::WithDataFile([&](Database& db) {
            ASSERT_TRUE(db.execute("PRAGMA writable_schema=ON"));
            ASSERT_TRUE(db.execute(
                {"DELETE FROM sqlite_schema WHERE type='index' AND tbl_name IN (?, ?)", {entries, planned}}));
            ASSERT_TRUE(db.execute("PRAGMA writable_schema=OFF"));
        });

        repairAndCompare(false);
        EXPECT_EQ(idCounters(), counters);
    }
}

// The roots of the two monthly totals tables, per category and per
// counterparty, exchanged: neither has a rowid, and a counterparty's row,
// read as a category's, makes its month a code and its income a month.
// Each table's rows are told by their shape and the ids their parent table
// holds: nothing is lost, and no kept total is said to differ.
TEST_F(RepairSchemaTest, ExchangedRootsOfTheMonthlyTotalsTablesAreToldApart)
{
    const QString categories = QStringLiteral("sumymiesiecznekategorii"),
                  counterparties = QStringLiteral("sumymiesiecznekontrahentow");
    test::ProgramFolderWithCopy program(originalPath());
    ASSERT_TRUE(program.isValid());
    // The rows of a table without rowids, in the order of its key.
    const auto rowsOf = [](Database& db, const QString& table) {
        std::vector<QVariantList> rows;
        for (Recordset rs = db.query(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2, 3").arg(table)); !rs.isEof();
             rs.moveNext()) {
            QVariantList values;
            for (int i = 0; i < rs.fieldCount(); ++i)
                values << rs.value(i);
            rows.push_back(values);
        }
        return rows;
    };
    std::map<QString, std::vector<QVariantList>> totals;
    test::WithDataFile([&](Database& db) {
        for (const QString& table : {categories, counterparties}) {
            totals[table] = rowsOf(db, table);
            ASSERT_FALSE(totals[table].empty());
        }
    });
    exchangeRoots(categories, counterparties);

    const QString message = repairAndCompare(false);
    const DevededuTexts& texts = DevededuTextsFor(2);
    const QStringList summary = message.split(u'\n');
    EXPECT_EQ(summary.value(0), texts.repairDone) << message.toStdString();
    EXPECT_TRUE(summary.contains(texts.nothingLost)) << message.toStdString();
    EXPECT_FALSE(message.contains(texts.keptTotalsDiffer)) << message.toStdString();
    test::WithDataFile([&](Database& db) {
        for (const auto& [table, rows] : totals)
            EXPECT_TRUE(rowsOf(db, table) == rows) << table.toStdString();
    });
}

// A column dropped from one of the program's tables, or added to it, by the
// engine (ALTER TABLE): every record lies whole under the file's own
// declaration of its table, which is sound and only has other columns.
// Archive sends a file that lacks a column to Repair, which reads each record
// under that declaration and puts each value into the column of its name: a
// column the table lacked holds its default, one the program does not know
// is left behind in the kept file, and the summary and the log name both.
// The result is held row by row against the original with the dropped
// column at its default; a file with a column added alone is sound, and the
// repair leaves it byte for byte.
TEST_F(RepairSchemaTest, AColumnDroppedOrAddedByTheEngineLeavesEveryRowInItsColumnsByName)
{
    const DevededuTexts& texts = DevededuTextsFor(2);
    const struct {
        const char* change;
        const char* table;     // whose column was dropped; none where none was
        const char* dropped;   // that column
        QVariant given;        // the default its values take
        const char* declared;  // that default as its declaration writes it
        const char* added;     // a column added to the accounts; none where none was
    } cases[] = {
        {"ALTER TABLE konta DROP COLUMN opis", "konta", "opis", QString(), "''", nullptr},
        // The description index goes first: the engine drops no column an index holds.
        {"DROP INDEX transakcje_opis; ALTER TABLE transakcje DROP COLUMN opis", "transakcje", "opis", QString(), "''",
         nullptr},
        {"ALTER TABLE kontrahent DROP COLUMN miasto", "kontrahent", "miasto", QString(), "''", nullptr},
        {"ALTER TABLE kategorie DROP COLUMN oszczednosc", "kategorie", "oszczednosc", 0.0, "0", nullptr},
        {"ALTER TABLE konta ADD COLUMN x; UPDATE konta SET x = id * 2", nullptr, nullptr, {}, nullptr, "x"},
        {"ALTER TABLE konta ADD COLUMN x DEFAULT 5; ALTER TABLE kontrahent DROP COLUMN miasto", "kontrahent", "miasto",
         QString(), "''", "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        test::ProgramFolderWithCopy program(originalPath());
        ASSERT_TRUE(program.isValid());
        std::map<QString, Rows> expected = originalRows();
        test::WithDataFile([&](Database& db) {
            if (c.dropped) {
                const qsizetype at = db.columnNames(QLatin1String(c.table)).indexOf(QLatin1String(c.dropped));
                ASSERT_GE(at, 0);
                for (auto& [rowid, values] : expected.at(QLatin1String(c.table)))
                    values[at] = c.given;
            }
            ASSERT_TRUE(db.executeScript(QLatin1String(c.change)));
        });
        if (!c.dropped) {
            const QByteArray before = test::FileBytes(DataFilePath());
            EXPECT_TRUE(test::ArchiveRefusal().isEmpty());
            EXPECT_EQ(test::RepairDataFile(), texts.repairDone);
            EXPECT_TRUE(test::FileBytes(DataFilePath()) == before);
            continue;
        }
        const QString refusal = test::ArchiveRefusal();
        EXPECT_TRUE(refusal.contains(QStringLiteral("%1.%2").arg(QLatin1String(c.table), QLatin1String(c.dropped))))
            << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(QStringLiteral("\"Repair\""))) << refusal.toStdString();

        const QString message = test::RepairDataFile();
        const QStringList summary = message.split(u'\n');
        EXPECT_EQ(summary.value(0), texts.repairDoneToCheck) << message.toStdString();
        EXPECT_FALSE(summary.contains(texts.nothingLost)) << message.toStdString();
        EXPECT_FALSE(message.contains(texts.schemaMended)) << message.toStdString();
        const QString& words = TableInUserWords(texts, QLatin1String(c.table), false);
        const qsizetype found = summary.indexOf(texts.damageFound);
        EXPECT_TRUE(summary.value(found + 1).contains(texts.tableDeclaration.arg(words))) << message.toStdString();
        QStringList named{texts.columnLacking.arg(words, QLatin1String(c.dropped), QLatin1String(c.declared))};
        if (c.added)
            named << texts.columnNotKept.arg(TableInUserWords(texts, QStringLiteral("konta"), false),
                                             QLatin1String(c.added));
        const QString log = test::RepairLogText(summary);
        for (const QString& line : named) {
            EXPECT_TRUE(summary.contains(QStringLiteral("  ") + line)) << line.toStdString() << "\n"
                                                                       << message.toStdString();
            EXPECT_TRUE(log.contains(line)) << line.toStdString() << "\n" << log.toStdString();
        }

        std::unique_ptr<Database> repaired = Database::openExisting(DataFilePath());
        ASSERT_TRUE(repaired);
        const test::RowComparison comparison = test::CompareRows(*repaired, expected);
        repaired.reset();
        for (const auto& [table, compared] : comparison) {
            for (const std::set<qint64>* rows : {&compared.missing, &compared.differing, &compared.added}) {
                for (const qint64 rowid : *rows)
                    ADD_FAILURE() << test::DescribeRow(table, rowid, compared, expected.at(table));
            }
        }
        EXPECT_TRUE(test::ArchiveRefusal().isEmpty());
        test::ExpectTakenByBothPrograms();
    }
}

// A table dropped by the engine, which zeroes the pages it frees: nothing
// is left of its rows. The repair makes the table empty and says so, puts a
// placeholder for each counterparty the kept rows name, and keeps every
// other row as it was; Archive and Brivna's start take the result.
TEST_F(RepairSchemaTest, ATableDroppedByTheEngineIsMadeEmptyAndEveryOtherRowKept)
{
    const DevededuTexts& texts = DevededuTextsFor(2);
    const QString counterparties = QStringLiteral("kontrahent");
    test::ProgramFolderWithCopy program(originalPath());
    ASSERT_TRUE(program.isValid());
    test::WithDataFile([&](Database& db) { ASSERT_TRUE(db.execute("DROP TABLE kontrahent")); });
    EXPECT_TRUE(test::ArchiveRefusal().contains(QStringLiteral("\"Repair\"")));

    const QString message = test::RepairDataFile();
    const QStringList summary = message.split(u'\n');
    EXPECT_EQ(summary.value(0), texts.repairDoneWithLoss) << message.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("  ")
                                 + texts.tableNotFound.arg(TableInUserWords(texts, counterparties, false))))
        << message.toStdString();
    EXPECT_FALSE(summary.contains(texts.nothingLost)) << message.toStdString();

    std::unique_ptr<Database> repaired = Database::openExisting(DataFilePath());
    ASSERT_TRUE(repaired);
    const test::RowComparison comparison = test::CompareRows(*repaired, originalRows());
    repaired.reset();
    const test::RowsNamed named = test::RowsNamedInRepairLog(summary, {counterparties});
    const auto placeholders = named.find(texts.placeholdersMade);
    ASSERT_NE(placeholders, named.end()) << message.toStdString();
    for (const auto& [table, compared] : comparison) {
        if (table == counterparties) {
            EXPECT_FALSE(compared.saved.empty());
            for (const auto& [rowid, values] : compared.saved)
                EXPECT_TRUE(placeholders->second.at(counterparties).count(rowid)) << rowid;
            continue;
        }
        for (const std::set<qint64>* rows : {&compared.missing, &compared.differing, &compared.added}) {
            for (const qint64 rowid : *rows)
                ADD_FAILURE() << test::DescribeRow(table, rowid, compared, originalRows().at(table));
        }
    }
    EXPECT_TRUE(test::ArchiveRefusal().isEmpty());
    test::ExpectTakenByBothPrograms();
}

INSTANTIATE_TEST_SUITE_P(TwoTables, ExchangedRootsTest,
                         ::testing::Values(std::pair("szablony", "szablonywewnetrzne"),
                                           std::pair("konta", "kontrahent"), std::pair("kategorie", "kontrahent"),
                                           // The program's own small tables: the version row, the
                                           // settings row, the wizard's mark, the interface texts.
                                           std::pair("kontrahent", "wersjabazy"),
                                           std::pair("wersjabazy", "szablonywewnetrzne"),
                                           std::pair("kreatorwtoku", "setup"), std::pair("jezyki", "transakcje"),
                                           // Tables of one layout, told apart by their indexes.
                                           std::pair("transakcje", "zaplanowane"),
                                           std::pair("wewnetrzne", "zaplanowanewewnetrzne")),
                         [](const auto& info) { return std::string(info.param.first) + "And" + info.param.second; });

// An index's root in the schema made another index's, every page whole:
// the engine reads the other index's tree as the index's, and its entries
// name rows of another table, or of none, under the index's name. The tree
// is known by what it holds: an index whose entries do not fit that tree,
// or that shares it with another that fits it as well, is no witness of
// its table's rows. Every row comes back, no count says rows could not be
// saved, and "Nothing was lost" stands. The smallest household shows it.
class IndexGivenAnothersTreeTest : public ::testing::TestWithParam<std::pair<const char*, const char*>> {
protected:
    static void SetUpTestSuite()
    {
        GeneratorOptions options;
        options.lastDay = QDate(2024, 6, 30);
        options.entries = 500;
        household_ = new test::OriginalHousehold(options);
        ASSERT_EQ(household_->error(), QString());
    }
    static void TearDownTestSuite() { delete household_; }
    static inline test::OriginalHousehold* household_ = nullptr;
};

TEST_P(IndexGivenAnothersTreeTest, EveryRowIsSavedAndNoneCountedLost)
{
    const DevededuTexts& texts = DevededuTextsFor(2);
    const QString index = QLatin1String(GetParam().first), other = QLatin1String(GetParam().second);
    test::ProgramFolderWithCopy program(household_->path());
    ASSERT_TRUE(program.isValid());
    const std::map<QString, Rows> original = test::DataFileRows();
    test::WithDataFile([&](Database& db) {
        const qint64 root = db.scalar({"SELECT rootpage FROM sqlite_schema WHERE name=?", {other}}).toLongLong();
        ASSERT_GT(root, 1);
        ASSERT_TRUE(db.execute("PRAGMA writable_schema=ON"));
        ASSERT_TRUE(db.execute({"UPDATE sqlite_schema SET rootpage=? WHERE type='index' AND name=?", {root, index}}));
        ASSERT_EQ(db.changes(), 1);
        ASSERT_TRUE(db.execute("PRAGMA writable_schema=OFF"));
    });

    const QString message = test::RepairDataFile();
    const QStringList summary = message.split(u'\n');
    ASSERT_TRUE(summary.value(0).startsWith(texts.repairDone)) << message.toStdString();
    for (const auto& [kind, count] : test::CountLines(summary))
        EXPECT_EQ(count.lost, 0) << count.line << "\n" << message.toStdString();
    EXPECT_TRUE(summary.contains(texts.nothingLost)) << message.toStdString();
    {
        std::unique_ptr<Database> repaired = Database::openExisting(DataFilePath());
        ASSERT_TRUE(repaired);
        const test::RowComparison comparison = test::CompareRows(*repaired, original);
        for (const auto& [table, compared] : comparison) {
            for (const std::set<qint64>* rows : {&compared.missing, &compared.differing, &compared.added}) {
                for (const qint64 rowid : *rows)
                    ADD_FAILURE() << test::DescribeRow(table, rowid, compared, original.at(table));
            }
        }
    }
    test::ExpectTakenByBothPrograms();
}

INSTANTIATE_TEST_SUITE_P(Indexes, IndexGivenAnothersTreeTest,
                         ::testing::Values(
                             // Entries of another layout: the transfers' and the planned entries'
                             // indexes given the entries' index by counterparty.
                             std::pair("wewnetrzne_data", "transakcje_kontrahent"),
                             std::pair("zaplanowane_konto", "transakcje_kontrahent"),
                             // The entries' index given a small tree of another layout.
                             std::pair("transakcje_kontrahent", "zaplanowanewewnetrzne_zkonta"),
                             // Two indexes of one layout, of other tables: neither tree is known
                             // to be the one or the other.
                             std::pair("wewnetrzne_data", "zaplanowane_data")),
                         [](const auto& info) { return std::string(info.param.first) + "Given" + info.param.second; });

// A damaged file whose version row is another version's: the repair
// rebuilds it with one version row of this version, says so, and hands over
// a file Archive and Brivna's start take.
TEST_F(RepairSchemaTest, AVersionRowOfAnotherVersionBesideDamageIsMendedWithIt)
{
    const DevededuTexts& texts = DevededuTextsFor(2);
    test::ProgramFolderWithCopy program(originalPath());
    ASSERT_TRUE(program.isValid());
    test::WithDataFile([](Database& db) { ASSERT_TRUE(db.execute("UPDATE wersjabazy SET wersja = wersja + 1")); });
    const std::vector<qint64> leaves =
        test::TreePages(DataFilePath(), QStringLiteral("transakcje"), QStringLiteral("leaf"));
    ASSERT_FALSE(leaves.empty());
    test::ZeroPage(DataFilePath(), leaves[leaves.size() / 2]);

    const QString summary = test::RepairDataFile();
    EXPECT_TRUE(summary.contains(texts.versionRowMended)) << summary.toStdString();
    EXPECT_TRUE(test::ArchiveRefusal().isEmpty()) << summary.toStdString();
    test::ExpectTakenByBothPrograms();
}

}  // namespace
}  // namespace brivna
