// Repair of a data file whose damage the engine's own check may not see, or
// whose rows, read back, would break a rule Brivna relies on: another
// table's leaf copied over a table's only page, the settings row, the
// version row or the wizard's mark lost with their page, a shipped row
// garbled in place, the counterparties lost with the id counters, a
// category's code garbled into another's or out of its place, an account
// number no account holds. Each case damages a copy of a generated
// household, repairs it with Devededu's command and holds the result
// against the original row by row, and the damaged file kept against the
// file given byte for byte.
#include "archive/DataFileCommands.h"
#include "archive/DevededuTexts.h"
#include "archive/EngineQueries.h"
#include "core/data/Database.h"
#include "tests/archive/RepairedFile.h"
#include "tests/support/DamagedFile.h"
#include "tests/support/RepairLog.h"
#include "tests/support/TestDataFile.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace brivna {
namespace {

using Rows = test::RowsByRowid;

class RepairProgramRulesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        originalHousehold_ = new test::OriginalHousehold(test::TwoThousandEntries());
        ASSERT_EQ(originalHousehold_->error(), QString());
        std::unique_ptr<Database> db = Database::openExisting(originalHousehold_->path());
        ASSERT_TRUE(db);
        // The settings row as the household filled it in, and 25 entry
        // templates, which name accounts, categories and counterparties.
        ASSERT_TRUE(
            db->execute("INSERT INTO setup (tloaktywne, napisyaktywne, autostarttikkel, imie, nazwisko, miasto, "
                        "ulica, bank, konto) VALUES ('255', '0', 1, 'Jan', 'Kowalski', '00-950 Warszawa', "
                        "'Polna 1', '10501234', '12345678901234567890')"));
        ASSERT_TRUE(
            db->execute("INSERT INTO szablony (rodzaj, nazwa, konto, kategoria, kontrahent) SELECT rodzaj, "
                        "'Template ' || id, konto, kategoria, kontrahent FROM transakcje WHERE id % 80 = 7"));
        ASSERT_EQ(db->scalar("SELECT COUNT(*) FROM szablony").toLongLong(), 25);
        // Five transfer templates, and a first-run wizard under way.
        ASSERT_TRUE(
            db->execute("INSERT INTO szablonywewnetrzne (nazwa, zkonta, nakonto, opis) SELECT "
                        "'Transfer template ' || id, zkonta, nakonto, opis FROM wewnetrzne WHERE id <= 5"));
        ASSERT_TRUE(db->execute("INSERT INTO kreatorwtoku (rozpoczety) VALUES ('2024-06-30 10:00:00')"));
    }
    static void TearDownTestSuite() { delete originalHousehold_; }
    void SetUp() override
    {
        program_.emplace(originalHousehold_->path());
        ASSERT_TRUE(program_->isValid());
    }

    void repair()
    {
        damagedBytes_ = test::FileBytes(DataFilePath());
        message_ = test::RepairDataFile();
        log_ = test::RepairLogText(message_.split(u'\n'));
        // The damaged file is kept as it was given.
        const QStringList kept = QDir(DataFolder()).entryList({QStringLiteral("fendro-damaged-*.fns")}, QDir::Files);
        ASSERT_EQ(kept.size(), 1) << said();
        EXPECT_TRUE(test::FileBytes(QDir(DataFolder()).filePath(kept.front())) == damagedBytes_);
    }
    std::string said() const { return (message_ + u'\n' + log_).toStdString(); }

    // The repaired rows of a table held against the original's: the rowids
    // whose rows were not saved as they were (missing or other values).
    std::set<qint64> notSavedAsTheyWere(Database& repaired, const QString& table) const
    {
        std::set<qint64> differ;
        const Rows saved = test::RowsOf(repaired, table);
        for (const auto& [rowid, row] : original_.at(table)) {
            const auto found = saved.find(rowid);
            if (found == saved.end() || !test::SameRow(found->second, row))
                differ.insert(rowid);
        }
        return differ;
    }
    // Every table but `except` holds the original's rows, and no more.
    void expectEveryOtherTableWhole(Database& repaired, const QStringList& except) const
    {
        for (const auto& [table, rows] : original_) {
            if (except.contains(table))
                continue;
            EXPECT_EQ(notSavedAsTheyWere(repaired, table), std::set<qint64>()) << table.toStdString() << said();
            EXPECT_EQ(test::RowsOf(repaired, table).size(), rows.size()) << table.toStdString() << said();
        }
    }
    // The rows of the table the log names, under any heading.
    std::set<qint64> namedInLog(const QString& table) const
    {
        std::set<qint64> named;
        for (const auto& [heading, tables] : test::RowsNamedInRepairLog(message_.split(u'\n'), {table})) {
            if (const auto rowids = tables.find(table); rowids != tables.end())
                named.insert(rowids->second.begin(), rowids->second.end());
        }
        return named;
    }
    // Every row of the table not saved as it was is named in the log.
    void expectEveryRowNotSavedNamed(Database& repaired, const QString& table) const
    {
        const std::set<qint64> named = namedInLog(table);
        for (const qint64 rowid : notSavedAsTheyWere(repaired, table))
            EXPECT_TRUE(named.count(rowid)) << table.toStdString() << " row " << rowid << said();
    }
    // Flips bits of a letter of the code of the original's category of the
    // kind that holds `code`, on its leaf; the category's id, 0 where none is.
    qint64 flipCodeLetter(const QString& code, std::optional<int> kind, int letter, char mask) const
    {
        // id, code, parent column, name, description, kind, limit, saving.
        for (const auto& [id, row] : original_.at(QStringLiteral("kategorie"))) {
            if (row.value(1).toString() != code || (kind && row.value(5).toInt() != *kind))
                continue;
            const QByteArray record =
                (row.value(1).toString() + row.value(2).toString() + row.value(3).toString()).toUtf8();
            for (const qint64 page : test::TreePages(DataFilePath(), QStringLiteral("kategorie"), "leaf")) {
                if (const qsizetype at = test::PageBytes(DataFilePath(), page).indexOf(record); at >= 0) {
                    test::FlipBitsInPage(DataFilePath(), page, at + letter, mask);
                    return id;
                }
            }
        }
        return 0;
    }
    void expectNotPlainlyDone(const DevededuTexts& texts) const
    {
        EXPECT_FALSE(message_.startsWith(texts.repairDone + u'\n')) << said();
        EXPECT_FALSE(message_.contains(texts.nothingLost)) << said();
    }
    // The summary's line of what became of the rows of the program's own
    // tables: that how many were lost is not known.
    void expectProgramTablesLossNotKnown(const DevededuTexts& texts) const
    {
        const QString line = QStringLiteral("  ") + texts.rowsSaved.arg(texts.programTables, QStringLiteral("#"));
        const QRegularExpression pattern(
            u'^' + QRegularExpression::escape(line).replace(QStringLiteral("\\#"), QStringLiteral("\\d+")));
        const QStringList lines = message_.split(u'\n').filter(pattern);
        ASSERT_EQ(lines.size(), 1) << said();
        EXPECT_TRUE(lines.front().endsWith(texts.rowsLostUnknown)) << said();
    }

    static inline test::OriginalHousehold* originalHousehold_ = nullptr;
    std::optional<test::ProgramFolderWithCopy> program_;
    std::map<QString, Rows> original_;
    QByteArray damagedBytes_;
    QString message_;
    QString log_;
};

// A leaf of one table copied over the only page of another: the engine
// reads the foreign records as rows of the table and finds nothing wrong.
struct ForeignLeaf {
    const char* name;
    const char* from;       // the table whose first leaf is copied
    const char* onto;       // the table of one page it is copied onto
    bool lastLeaf = false;  // the last leaf copied, whose rowids are not the table's own
};
void PrintTo(const ForeignLeaf& leaf, std::ostream* out) { *out << leaf.name; }

class ForeignLeafTest : public RepairProgramRulesTest, public ::testing::WithParamInterface<ForeignLeaf> {};

TEST_P(ForeignLeafTest, NoForeignRecordStandsAsARowAndTheTableIsSaidDamaged)
{
    const ForeignLeaf& leaf = GetParam();
    const QString from = QLatin1String(leaf.from), onto = QLatin1String(leaf.onto);
    original_ = test::DataFileRows();
    const std::vector<qint64> target = test::TreePages(DataFilePath(), onto);
    ASSERT_EQ(target.size(), 1u);
    const std::vector<qint64> leaves = test::TreePages(DataFilePath(), from, QStringLiteral("leaf"));
    test::CopyPage(DataFilePath(), leaf.lastLeaf ? leaves.back() : leaves.front(), target.front());
    repair();
    const DevededuTexts& texts = DevededuTextsFor(2);
    expectNotPlainlyDone(texts);
    std::unique_ptr<Database> repaired = Database::openExisting(DataFilePath());
    ASSERT_TRUE(repaired);
    // Every row left in the table is one of its own, as it was, or one made
    // anew in place of a row lost (the version row) and named.
    const Rows rows = test::RowsOf(*repaired, onto);
    for (const auto& [rowid, row] : rows) {
        const auto own = original_.at(onto).find(rowid);
        EXPECT_TRUE((own != original_.at(onto).end() && test::SameRow(row, own->second))
                    || namedInLog(onto).count(rowid))
            << rowid << said();
    }
    if (onto == QLatin1String("setup")) {
        EXPECT_LE(rows.size(), 1u);
        EXPECT_TRUE(message_.contains(texts.settingsRowLost)) << said();
    }
    expectEveryRowNotSavedNamed(*repaired, onto);
    expectEveryOtherTableWhole(*repaired, {onto});
    test::ExpectTakenByBothPrograms();
}

INSTANTIATE_TEST_SUITE_P(
    Tables, ForeignLeafTest,
    ::testing::Values(ForeignLeaf{"CounterpartiesOverTemplates", "kontrahent", "szablony"},
                      ForeignLeaf{"TextsOverSettings", "jezyki", "setup"},
                      // A record of one text value, which every column takes.
                      ForeignLeaf{"WizardMarkOverSettings", "kreatorwtoku", "setup"},
                      ForeignLeaf{"WizardMarkOverTransferTemplates", "kreatorwtoku", "szablonywewnetrzne"},
                      ForeignLeaf{"EntriesOverVersion", "transakcje", "wersjabazy", true},
                      ForeignLeaf{"TransfersOverPlannedTransfers", "wewnetrzne", "zaplanowanewewnetrzne"}),
    [](const ::testing::TestParamInfo<ForeignLeaf>& info) { return std::string(info.param.name); });

// Another table's leaf over a leaf of the name days, and a text of the
// interface garbled in place: the shipped rows come back as shipped.
TEST_F(RepairProgramRulesTest, ShippedRowsComeBackAsShipped)
{
    original_ = test::DataFileRows();
    const std::vector<qint64> nameDays = test::TreePages(DataFilePath(), QStringLiteral("imieniny"), "leaf");
    ASSERT_FALSE(nameDays.empty());
    test::CopyPage(DataFilePath(), test::TreePages(DataFilePath(), QStringLiteral("jezyki"), "leaf").back(),
                   nameDays.front());
    // One letter of an English text, where no index holds it.
    const QString text = original_.at(QStringLiteral("jezyki")).begin()->second.value(2).toString();
    ASSERT_GT(text.size(), 3);
    test::FlipBitsOfValue(DataFilePath(), QStringLiteral("jezyki"), text.toUtf8(), 0x01);
    repair();
    std::unique_ptr<Database> repaired = Database::openExisting(DataFilePath());
    ASSERT_TRUE(repaired);
    expectEveryOtherTableWhole(*repaired, {});
    test::ExpectTakenByBothPrograms();
}

// A byte of an interface text and of a name day changed in place, in
// columns no index holds: the engine finds nothing wrong, and the keys are
// the program's. The rows come back as the program ships them, and nothing
// of the household is lost.
TEST_F(RepairProgramRulesTest, ShippedRowsGarbledInPlaceComeBackAsShipped)
{
    original_ = test::DataFileRows();
    // The longest text of each, which no other value of its table holds.
    for (const auto& [table, column] : {std::pair{"jezyki", 2}, std::pair{"imieniny", 2}}) {
        QString longest;
        for (const auto& [rowid, row] : original_.at(QLatin1String(table))) {
            if (row.value(column).toString().size() > longest.size())
                longest = row.value(column).toString();
        }
        test::FlipBitsOfValue(DataFilePath(), QLatin1String(table), longest.toUtf8(), 0x01);
    }
    {
        std::unique_ptr<Database> garbled = Database::openExisting(DataFilePath());
        ASSERT_TRUE(garbled);
        ASSERT_EQ(CheckDatabase(*garbled, false), QStringList());
        for (const char* table : {"jezyki", "imieniny"})
            ASSERT_EQ(notSavedAsTheyWere(*garbled, QLatin1String(table)).size(), 1u) << table;
    }
    repair();
    const DevededuTexts& texts = DevededuTextsFor(2);
    EXPECT_TRUE(message_.contains(texts.nothingLost)) << said();
    EXPECT_TRUE(log_.contains(texts.shippedRowsPutBack)) << said();
    std::unique_ptr<Database> repaired = Database::openExisting(DataFilePath());
    ASSERT_TRUE(repaired);
    expectEveryOtherTableWhole(*repaired, {});
    test::ExpectTakenByBothPrograms();
}

// The settings row, which holds the name and bank details the forms print
// and the colours, lost with the page of its table.
TEST_F(RepairProgramRulesTest, ALostSettingsRowIsSaidAndComesBackAsTheProgramMakesIt)
{
    original_ = test::DataFileRows();
    test::ZeroPage(DataFilePath(), test::TreePages(DataFilePath(), QStringLiteral("setup")).front());
    repair();
    const DevededuTexts& texts = DevededuTextsFor(2);
    expectNotPlainlyDone(texts);
    EXPECT_TRUE(message_.split(u'\n').contains(texts.settingsRowLost)) << said();
    EXPECT_TRUE(log_.split(u'\n').contains(texts.settingsRowLost)) << said();
    std::unique_ptr<Database> repaired = Database::openExisting(DataFilePath());
    ASSERT_TRUE(repaired);
    expectEveryOtherTableWhole(*repaired, {QStringLiteral("setup")});
    // No row half read: Brivna's start finds the table empty and puts its
    // default settings row there, as into a new file.
    EXPECT_EQ(repaired->scalar("SELECT COUNT(*) FROM setup").toLongLong(), 0);
    repaired.reset();
    test::ExpectTakenByBothPrograms();
}

// The mark of a first-run wizard under way, lost with its page: the page
// zeroed, or an index's leaf copied over it, which the engine's check does
// not tell of. Nothing tells whether the mark was there: no count is exact.
class WizardMarkTest : public RepairProgramRulesTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WizardMarkTest, ALostWizardMarkIsSaid)
{
    const bool indexLeafOver = GetParam();
    original_ = test::DataFileRows();
    const qint64 page = test::TreePages(DataFilePath(), QStringLiteral("kreatorwtoku")).front();
    if (indexLeafOver)
        test::CopyPage(DataFilePath(),
                       test::TreePages(DataFilePath(), QStringLiteral("transakcje_opis"), "leaf").front(), page);
    else
        test::ZeroPage(DataFilePath(), page);
    repair();
    const DevededuTexts& texts = DevededuTextsFor(2);
    expectNotPlainlyDone(texts);
    EXPECT_TRUE(message_.split(u'\n').contains(texts.wizardMarkLost)) << said();
    expectProgramTablesLossNotKnown(texts);
    std::unique_ptr<Database> repaired = Database::openExisting(DataFilePath());
    ASSERT_TRUE(repaired);
    expectEveryOtherTableWhole(*repaired, {QStringLiteral("kreatorwtoku")});
}

INSTANTIATE_TEST_SUITE_P(Damage, WizardMarkTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "IndexLeafOver" : "PageZeroed");
});

// The version row, which holds the verifier of the data file's access and
// without which Brivna opens no file, lost with its page or under a garbled
// rowid: it comes back as row 1, made anew and named where it was lost.
class VersionRowTest : public RepairProgramRulesTest, public ::testing::WithParamInterface<bool> {};

TEST_P(VersionRowTest, TheVersionRowIsRowOneAndNamedWhereMadeAnew)
{
    const bool pageLost = GetParam();
    original_ = test::DataFileRows();
    const qint64 page = test::TreePages(DataFilePath(), QStringLiteral("wersjabazy")).front();
    if (pageLost) {
        test::ZeroPage(DataFilePath(), page);
    } else {
        test::SetCellRowid(DataFilePath(), page, 0, 35);
        // A leaf of the accounts lost besides, which the engine finds.
        test::ZeroPage(DataFilePath(), test::TreePages(DataFilePath(), QStringLiteral("konta"), "leaf").front());
    }
    repair();
    std::unique_ptr<Database> repaired = Database::openExisting(DataFilePath());
    ASSERT_TRUE(repaired);
    const QString version = QStringLiteral("wersjabazy");
    EXPECT_EQ(test::RowsOf(*repaired, version).size(), 1u) << said();
    EXPECT_TRUE(test::RowsOf(*repaired, version).count(1)) << said();
    expectEveryRowNotSavedNamed(*repaired, version);
    EXPECT_EQ(notSavedAsTheyWere(*repaired, version).empty(), !pageLost) << said();
    expectEveryOtherTableWhole(*repaired, {version, QStringLiteral("konta")});
    test::ExpectTakenByBothPrograms();
}

INSTANTIATE_TEST_SUITE_P(Damage, VersionRowTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "PageZeroed" : "RowidGarbled");
});

// The references kept rows make that the result lacks.
qint64 unresolvedReferences(Database& db)
{
    return db
        .scalar(
            "SELECT (SELECT COUNT(*) FROM (SELECT kontrahent AS n FROM transakcje UNION ALL SELECT kontrahent "
            "FROM zaplanowane UNION ALL SELECT kontrahent FROM szablony UNION ALL SELECT kontrahent FROM "
            "sumymiesiecznekontrahentow) WHERE n > 0 AND n NOT IN (SELECT id FROM kontrahent))"
            " + (SELECT COUNT(*) FROM (SELECT rodzaj, kategoria FROM transakcje UNION ALL SELECT rodzaj, "
            "kategoria FROM zaplanowane UNION ALL SELECT rodzaj, kategoria FROM szablony) AS e "
            "WHERE kategoria <> '' AND NOT EXISTS (SELECT 1 FROM kategorie AS k "
            "WHERE k.rodzaj = e.rodzaj AND k.identyfikator = e.kategoria))")
        .toLongLong();
}

// A leaf of the counterparties and the id counters lost: each counterparty
// kept rows name comes back as a placeholder, named, whatever no counter says.
TEST_F(RepairProgramRulesTest, PlaceholdersFollowTheReferencesWithTheCountersLost)
{
    original_ = test::DataFileRows();
    const qint64 leaf = test::TreePages(DataFilePath(), QStringLiteral("kontrahent"), "leaf").back();
    test::ZeroPage(DataFilePath(), leaf);
    test::ZeroPage(DataFilePath(), test::TreePages(DataFilePath(), QStringLiteral("sqlite_sequence")).front());
    repair();
    std::unique_ptr<Database> repaired = Database::openExisting(DataFilePath());
    ASSERT_TRUE(repaired);
    EXPECT_EQ(unresolvedReferences(*repaired), 0) << said();
    const DevededuTexts& texts = DevededuTextsFor(2);
    const std::set<qint64> lost = notSavedAsTheyWere(*repaired, QStringLiteral("kontrahent"));
    ASSERT_FALSE(lost.empty());
    for (const qint64 id : lost) {
        const bool named = repaired->scalar({"SELECT 1 FROM transakcje WHERE kontrahent=?", {id}}).isValid();
        if (named) {
            EXPECT_TRUE(log_.contains(texts.recoveredCounterparty.arg(id))) << id << said();
        }
    }
    expectEveryOtherTableWhole(*repaired, {QStringLiteral("kontrahent")});
}

// A file the engine finds sound whose entries name a counterparty it lacks
// (deleted through the engine, its entries left): the repair does not say
// "completed" on it, but makes the counterparty a named placeholder.
TEST_F(RepairProgramRulesTest, ASoundFileWhoseEntriesNameALostCounterpartyGetsANamedPlaceholder)
{
    qint64 lacking = 0;
    test::WithDataFile([&](Database& db) {
        lacking = db.scalar("SELECT MAX(kontrahent) FROM transakcje").toLongLong();
        ASSERT_GT(lacking, 0);
        ASSERT_TRUE(db.execute({"DELETE FROM kontrahent WHERE id = ?", {lacking}}));
    });
    original_ = test::DataFileRows();
    repair();
    std::unique_ptr<Database> repaired = Database::openExisting(DataFilePath());
    ASSERT_TRUE(repaired);
    EXPECT_EQ(unresolvedReferences(*repaired), 0) << said();
    const DevededuTexts& texts = DevededuTextsFor(2);
    EXPECT_TRUE(message_.contains(texts.recoveredCounterparty.arg(lacking))) << said();
    expectNotPlainlyDone(texts);
    expectEveryOtherTableWhole(*repaired, {QStringLiteral("kontrahent")});
    EXPECT_EQ(test::RowsOf(*repaired, QStringLiteral("kontrahent")).size(),
              original_.at(QStringLiteral("kontrahent")).size() + 1);
    test::ExpectTakenByBothPrograms();
}

// A planned transfer names an account the file never had (a garbled
// account number) and the id counters are lost: the accounts, read whole,
// lost no row, so the highest of them is the highest id the file proves
// given. The transfer is given the next one, and the account made under it
// is no row lost.
TEST_F(RepairProgramRulesTest, APlaceholderForAValueOfATableReadWholeIsNoRowLost)
{
    qint64 transfer = 0, highest = 0;
    test::WithDataFile([&](Database& db) {
        transfer = db.scalar("SELECT MIN(id) FROM zaplanowanewewnetrzne").toLongLong();
        highest = db.scalar("SELECT MAX(id) FROM konta").toLongLong();
        ASSERT_TRUE(db.execute({"UPDATE zaplanowanewewnetrzne SET zkonta = ? WHERE id = ?", {highest + 16, transfer}}));
    });
    original_ = test::DataFileRows();
    test::ZeroPage(DataFilePath(), test::TreePages(DataFilePath(), QStringLiteral("sqlite_sequence")).front());
    repair();
    const DevededuTexts& texts = DevededuTextsFor(2);
    const QString accounts = TableInUserWords(texts, QStringLiteral("konta"));
    const QString saved =
        QStringLiteral("  ") + texts.rowsSaved.arg(accounts).arg(original_.at(QStringLiteral("konta")).size());
    EXPECT_TRUE(message_.split(u'\n').contains(saved)) << said();
    EXPECT_FALSE(message_.contains(accounts + QStringLiteral(": 1"))) << said();
    EXPECT_TRUE(message_.contains(texts.recoveredAccount.arg(highest + 1))) << said();
    std::unique_ptr<Database> repaired = Database::openExisting(DataFilePath());
    ASSERT_TRUE(repaired);
    const QString transfers = QStringLiteral("zaplanowanewewnetrzne");
    EXPECT_EQ(notSavedAsTheyWere(*repaired, transfers), std::set<qint64>{transfer}) << said();
    EXPECT_EQ(repaired->scalar({"SELECT zkonta FROM zaplanowanewewnetrzne WHERE id = ?", {transfer}}).toLongLong(),
              highest + 1);
    EXPECT_TRUE(namedInLog(transfers).count(transfer)) << said();
    expectEveryOtherTableWhole(*repaired, {QStringLiteral("konta"), transfers});
}

// The wizard's mark under an index page copied over its table's page, which
// the engine's check lays at no table: its count is not given as exact.
TEST_F(RepairProgramRulesTest, AWizardMarkUnderAnotherPageIsNoExactCount)
{
    test::WithDataFile(
        [](Database& db) { ASSERT_TRUE(db.execute("INSERT INTO kreatorwtoku (rozpoczety) VALUES ('2024-06-30')")); });
    original_ = test::DataFileRows();
    test::CopyPage(DataFilePath(), test::TreePages(DataFilePath(), QStringLiteral("transakcje_opis"), "leaf").front(),
                   test::TreePages(DataFilePath(), QStringLiteral("kreatorwtoku")).front());
    repair();
    const DevededuTexts& texts = DevededuTextsFor(2);
    EXPECT_TRUE(message_.split(u'\n').contains(texts.wizardMarkLost)) << said();
    expectProgramTablesLossNotKnown(texts);
    std::unique_ptr<Database> repaired = Database::openExisting(DataFilePath());
    ASSERT_TRUE(repaired);
    expectEveryOtherTableWhole(*repaired, {QStringLiteral("kreatorwtoku")});
}

// A top-level category's code garbled into its elder sibling's ("b" read as
// "a"), with the categories' index whole or its leaf lost: one category of
// a kind holds a code, and the garbled row is named.
class GarbledCodeTest : public RepairProgramRulesTest, public ::testing::WithParamInterface<bool> {};

TEST_P(GarbledCodeTest, OneCategoryHoldsACode)
{
    const bool indexLost = GetParam();
    original_ = test::DataFileRows();
    const qint64 id = flipCodeLetter(QStringLiteral("b"), std::nullopt, 0, 0x03);  // "b" reads "a"
    ASSERT_NE(id, 0);
    if (indexLost) {
        for (const qint64 page : test::TreePages(DataFilePath(), QStringLiteral("kategorie_kod"), "leaf"))
            test::ZeroPage(DataFilePath(), page);
    }
    repair();
    std::unique_ptr<Database> repaired = Database::openExisting(DataFilePath());
    ASSERT_TRUE(repaired);
    EXPECT_EQ(repaired
                  ->scalar("SELECT COUNT(*) FROM (SELECT 1 FROM kategorie GROUP BY rodzaj, identyfikator "
                           "HAVING COUNT(*) > 1)")
                  .toLongLong(),
              0)
        << said();
    EXPECT_EQ(unresolvedReferences(*repaired), 0) << said();
    // The row is named in the log, and with its index whole given back its code.
    EXPECT_TRUE(log_.contains(QStringLiteral("(no. %1)").arg(id))) << said();
    if (!indexLost) {
        EXPECT_EQ(notSavedAsTheyWere(*repaired, QStringLiteral("kategorie")), std::set<qint64>()) << said();
    }
    expectEveryOtherTableWhole(*repaired, {QStringLiteral("kategorie")});
    test::ExpectTakenByBothPrograms();
}

INSTANTIATE_TEST_SUITE_P(Index, GarbledCodeTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "IndexLeafLost" : "IndexWhole");
});

// A letter of a category's code garbled on the table's page alone. With the
// leaves of the categories' index lost, a code no category of its place can
// hold (under another parent, or no text) is settled by the code its place
// lacks that rows kept name, or kept as read; the category that holds the
// code under its own parent keeps it. With the index whole, a code read that
// it holds for no row, where it holds a code that rows kept name and no
// category holds, comes back from the index and the rows: the category keeps
// its id, name and code, the rows keep naming it, and no placeholder stands
// in for it. A code no row names is kept as read. Every such row is named.
struct CodeLetterGarbled {
    const char* name;
    int kind;
    const char* code;
    int letter;      // the letter of the code garbled
    char mask;       // the bits flipped
    bool indexLost;  // the leaves of the categories' index zeroed too
    bool givenBack;  // rows kept name the code, which comes back
};
void PrintTo(const CodeLetterGarbled& code, std::ostream* out) { *out << code.name; }

class CodeLetterGarbledTest : public RepairProgramRulesTest, public ::testing::WithParamInterface<CodeLetterGarbled> {};

TEST_P(CodeLetterGarbledTest, TheCodeComesBackOrTheRowIsNamed)
{
    const CodeLetterGarbled& garbled = GetParam();
    original_ = test::DataFileRows();
    const QString categories = QStringLiteral("kategorie");
    const QString code = QLatin1String(garbled.code);
    // The rows that name the code, or one under it.
    test::WithDataFile([&](Database& db) {
        const qint64 naming =
            db.scalar({"SELECT COUNT(*) FROM (SELECT rodzaj, kategoria FROM transakcje UNION ALL SELECT rodzaj, "
                       "kategoria FROM zaplanowane UNION ALL SELECT rodzaj, kategoria FROM szablony UNION ALL "
                       "SELECT rodzaj, kategoria FROM kategorie) WHERE rodzaj = ? AND substr(kategoria, 1, ?) = ?",
                       {garbled.kind, code.size(), code}})
                .toLongLong();
        EXPECT_EQ(naming > 0, garbled.givenBack) << naming;
    });
    const qint64 id = flipCodeLetter(code, garbled.kind, garbled.letter, garbled.mask);
    ASSERT_NE(id, 0);
    if (garbled.indexLost) {
        for (const qint64 page : test::TreePages(DataFilePath(), QStringLiteral("kategorie_kod"), "leaf"))
            test::ZeroPage(DataFilePath(), page);
    }
    repair();
    std::unique_ptr<Database> repaired = Database::openExisting(DataFilePath());
    ASSERT_TRUE(repaired);
    EXPECT_TRUE(log_.contains(QStringLiteral("(no. %1)").arg(id))) << said();
    const std::set<qint64> notAsTheyWere = notSavedAsTheyWere(*repaired, categories);
    EXPECT_EQ(notAsTheyWere, garbled.givenBack ? std::set<qint64>() : std::set<qint64>{id}) << said();
    EXPECT_EQ(test::RowsOf(*repaired, categories).size(), original_.at(categories).size()) << said();
    const DevededuTexts& texts = DevededuTextsFor(2);
    EXPECT_FALSE(message_.contains(texts.placeholdersMade)) << said();
    if (!garbled.indexLost && garbled.givenBack) {
        QString read = code;
        read[garbled.letter] = QChar(read[garbled.letter].unicode() ^ uchar(garbled.mask));
        EXPECT_TRUE(log_.contains(texts.codeGivenBack.arg(read, code))) << said();
        // The row differs from its index in nothing now: it was not kept as read.
        const test::RowsNamed named = test::RowsNamedInRepairLog(message_.split(u'\n'), {categories});
        const auto kept = named.find(texts.doubtfulRows);
        EXPECT_TRUE(kept == named.end() || !kept->second.count(categories) || !kept->second.at(categories).count(id))
            << said();
    }
    expectEveryOtherTableWhole(*repaired, {categories});
    test::ExpectTakenByBothPrograms();
}

INSTANTIATE_TEST_SUITE_P(
    Codes, CodeLetterGarbledTest,
    ::testing::Values(CodeLetterGarbled{"UnderAnotherParent", 2, "af", 0, 0x02, true, true},  // "cf" under "a"
                      CodeLetterGarbled{"AnotherCategorysUnderAnotherParent", 2, "ea", 0, 0x0e, true, true},  // "ka"
                      CodeLetterGarbled{"NoText", 1, "eb", 1, char(0x98), true, false},
                      CodeLetterGarbled{"NoLetterIndexWhole", 2, "abb", 2, 0x02, false, true},           // "ab`"
                      CodeLetterGarbled{"AFreeCodeIndexWhole", 2, "abd", 2, 0x02, false, true},          // "abf"
                      CodeLetterGarbled{"AParentsCodeIndexWhole", 2, "ab", 1, 0x02, false, true},        // "a`"
                      CodeLetterGarbled{"ACodeNoRowNamesIndexWhole", 2, "aeb", 2, 0x04, false, false}),  // "aef"
    [](const ::testing::TestParamInfo<CodeLetterGarbled>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brivna
