// Where Archive refuses a data file with a pointer to Repair, the repair
// mends it into a file Archive and Brivna's start take. Two kinds of file
// that Archive refused while the repair failed on them: amounts the program
// counts one by one (the totals' triggers take them, as the sqlite3 tool
// writes them) that together are more than its totals can hold, and the
// statement of an index changed together with a field of the file's header
// that leads the engine's writes (the count of free pages, the largest root
// page of auto-vacuum). Each case damages a copy of a small generated
// household, asks Archive and Brivna's start, repairs it with Devededu's
// command and holds the result against the household row by row.
#include "archive/DataFileCommands.h"
#include "archive/DevededuTexts.h"
#include "core/data/AccountTotals.h"
#include "core/data/Database.h"
#include "tests/archive/RepairedFile.h"
#include "tests/support/DamagedFile.h"
#include "tests/support/RepairLog.h"
#include "tests/support/RowComparison.h"
#include "tests/support/TestDataFile.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <optional>

namespace brivna {
namespace {

using Rows = test::RowsByRowid;

const DevededuTexts& texts() { return DevededuTextsFor(2); }

class RepairWhereArchivePointsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        household_ = new test::OriginalHousehold(test::AYearOfAFewRows());
        ASSERT_EQ(household_->error(), QString());
        std::unique_ptr<Database> db = Database::openExisting(household_->path());
        ASSERT_TRUE(db);
        rows_ = new std::map<QString, Rows>(test::HouseholdRows(*db));
    }
    static void TearDownTestSuite()
    {
        delete rows_;
        delete household_;
    }
    void SetUp() override
    {
        program_.emplace(household_->path());
        ASSERT_TRUE(program_->isValid());
    }

    // Archive refuses the damaged file with a pointer to Repair, and leaves
    // it as it was; what it said.
    static QString expectArchivePointsToRepair()
    {
        const QByteArray before = test::FileBytes(DataFilePath());
        const QString refusal = test::ArchiveRefusal();
        EXPECT_TRUE(refusal.contains(texts().repairFirst)) << refusal.toStdString();
        EXPECT_EQ(test::FileBytes(DataFilePath()), before);
        return refusal;
    }

    // The repair completes; Archive and Brivna's start take its result, which
    // holds `wanted` row by row. The summary.
    static QString expectRepairedInto(const std::map<QString, Rows>& wanted)
    {
        const QString message = test::RepairDataFile();
        EXPECT_TRUE(message.startsWith(texts().repairDone)) << message.toStdString();
        std::unique_ptr<Database> repaired = Database::openExisting(DataFilePath());
        EXPECT_TRUE(repaired);
        if (!repaired)
            return message;
        const test::RowComparison comparison = test::CompareRows(*repaired, wanted);
        repaired.reset();
        for (const auto& [table, compared] : comparison) {
            for (const std::set<qint64>* rows : {&compared.missing, &compared.differing, &compared.added}) {
                for (const qint64 rowid : *rows)
                    ADD_FAILURE() << test::DescribeRow(table, rowid, compared, wanted.at(table)) << "\n"
                                  << message.toStdString();
            }
        }
        EXPECT_EQ(test::ArchiveRefusal(), QString()) << message.toStdString();
        test::ExpectTakenByBothPrograms();
        return message;
    }

    static inline test::OriginalHousehold* household_ = nullptr;
    static inline std::map<QString, Rows>* rows_ = nullptr;
    std::optional<test::ProgramFolderWithCopy> program_;
};

// An amount a statement writes (the sqlite3 tool's, which the totals'
// triggers take), and whether the repair sets it to 0.00.
struct WrittenAmount {
    const char* table;
    const char* column;
    const char* row;  // the condition that picks the one row
    double amount;
    bool setToZero;
    QString DevededuTexts::*which;  // the amount's words in the log
};

struct AmountsPastTheTotals {
    const char* name;
    std::vector<WrittenAmount> written;
};

void PrintTo(const AmountsPastTheTotals& amounts, std::ostream* out) { *out << amounts.name; }

class AmountsPastTheTotalsTest : public RepairWhereArchivePointsTest,
                                 public ::testing::WithParamInterface<AmountsPastTheTotals> {};

// Brivna starts on the file; Archive and Compact refuse it, naming the
// largest amounts, with what the user can do: correct them, or let the
// repair set them to 0.00. The repair sets the fewest, the largest first, to
// 0.00 and names each row with the amount read; every other row keeps what
// was written, and Archive and the start take the result.
TEST_P(AmountsPastTheTotalsTest, TheRepairSetsTheLargestToZeroAndArchiveTakesTheResult)
{
    std::map<QString, Rows> wanted = *rows_;
    std::map<QString, std::set<qint64>> zeroed;
    test::WithDataFile([&](Database& db) {
        for (const WrittenAmount& w : GetParam().written) {
            const QString table = QLatin1String(w.table);
            const QVariant rowid =
                db.scalar(QStringLiteral("SELECT id FROM %1 WHERE %2").arg(table, QLatin1String(w.row)));
            ASSERT_TRUE(rowid.isValid()) << w.row;
            ASSERT_TRUE(
                db.execute({QStringLiteral("UPDATE %1 SET %2 = ? WHERE id = ?").arg(table, QLatin1String(w.column)),
                            {w.amount, rowid}}))
                << db.lastError().toStdString();
            const Rows now = test::RowsOf(db, table);
            wanted[table][rowid.toLongLong()] = now.at(rowid.toLongLong());
            if (w.setToZero) {
                wanted[table][rowid.toLongLong()][db.columnNames(table).indexOf(QLatin1String(w.column))] = 0.0;
                zeroed[table].insert(rowid.toLongLong());
            }
        }
        ASSERT_EQ(db.scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    });
    ASSERT_NO_FATAL_FAILURE(test::ExpectBrivnaStartsOn(QStringLiteral(BRIVNA_BIN_DIR "/brivna"), DataFilePath()));
    const QString refusal = expectArchivePointsToRepair();
    const QString said = texts().unusableTogether + u'\n' + texts().largestTogether;
    EXPECT_TRUE(refusal.contains(said)) << refusal.toStdString();
    {
        test::ScriptedConversation conversation;
        DataFileCommands commands(conversation, texts());
        EXPECT_FALSE(commands.Compact());
        ASSERT_EQ(conversation.messages.size(), 1);
        const QString compactSaid = conversation.messages[0].text;
        EXPECT_TRUE(compactSaid.contains(said) && compactSaid.contains(texts().repairFirst))
            << compactSaid.toStdString();
    }

    const QString message = expectRepairedInto(wanted);
    const QString log = test::RepairLogText(message.split(u'\n'));
    std::vector<QString> tables;
    for (const auto& [table, rowids] : zeroed)
        tables.push_back(table);
    const auto named = test::RowsNamedInRepairLog(message.split(u'\n'), tables);
    ASSERT_TRUE(named.count(texts().amountsMended)) << log.toStdString();
    for (const auto& [table, rowids] : zeroed)
        EXPECT_EQ(named.at(texts().amountsMended).at(table), rowids) << log.toStdString();
    for (const WrittenAmount& w : GetParam().written) {
        const QString note =
            texts().amountPastTheTotals.arg(texts().*w.which, QLocale::system().toString(w.amount, 'f', 2));
        EXPECT_TRUE(!w.setToZero || log.contains(note)) << note.toStdString() << "\n" << log.toStdString();
    }
}

// The first and the last expense of the account with the most expenses.
constexpr const char* FirstExpenseOfTheBusiestAccount =
    "rodzaj = 2 AND wydatek > 0 AND konto = (SELECT konto FROM transakcje WHERE rodzaj = 2 AND wydatek > 0 "
    "GROUP BY konto ORDER BY count(*) DESC LIMIT 1) ORDER BY id LIMIT 1";
constexpr const char* LastExpenseOfTheBusiestAccount =
    "rodzaj = 2 AND wydatek > 0 AND konto = (SELECT konto FROM transakcje WHERE rodzaj = 2 AND wydatek > 0 "
    "GROUP BY konto ORDER BY count(*) DESC LIMIT 1) ORDER BY id DESC LIMIT 1";

INSTANTIATE_TEST_SUITE_P(
    WrittenByHand, AmountsPastTheTotalsTest,
    ::testing::Values(
        // The largest amount the program counts, with the household's own.
        AmountsPastTheTotals{"OneAtTheCountBound",
                             {{"transakcje", "wydatek", "rodzaj = 2 AND wydatek > 0 ORDER BY id LIMIT 1",
                               LargestCountedAmount, true, &DevededuTexts::expense}}},
        // Each half the bound and more, on one account: the first set to 0.00.
        AmountsPastTheTotals{
            "TwoOnOneAccount",
            {{"transakcje", "wydatek", FirstExpenseOfTheBusiestAccount, 5e13, true, &DevededuTexts::expense},
             {"transakcje", "wydatek", LastExpenseOfTheBusiestAccount, 5e13, false, &DevededuTexts::expense}}},
        // An opening balance, which no trigger counts, and a transfer: the larger goes.
        AmountsPastTheTotals{"AnOpeningBalanceAndATransfer",
                             {{"konta", "bowinien", "id = 1", 6e13, true, &DevededuTexts::openingBalance},
                              {"wewnetrzne", "kwota", "1 ORDER BY id LIMIT 1", 4e13, false, &DevededuTexts::amount}}}),
    [](const ::testing::TestParamInfo<AmountsPastTheTotals>& info) { return std::string(info.param.name); });

// A statement of an index changed in the schema table, and a field of the
// file's header garbled: each alone, and both together, where the repair
// writes the mended schema into a copy whose header the engine writes by.
struct StatementAndHeader {
    const char* name;
    const char* index;      // empty for none
    const char* statement;  // the changed statement, as SQL over `sql`
    qsizetype at;           // the header's field, from its first byte; 0 for none
    quint32 value;
};

void PrintTo(const StatementAndHeader& damage, std::ostream* out) { *out << damage.name; }

class StatementAndHeaderTest : public RepairWhereArchivePointsTest,
                               public ::testing::WithParamInterface<StatementAndHeader> {};

// Archive refuses the file with a pointer to Repair; the repair keeps every
// row, and Archive and Brivna's start take its result.
TEST_P(StatementAndHeaderTest, TheRepairKeepsEveryRowAndArchiveTakesTheResult)
{
    const StatementAndHeader& damage = GetParam();
    if (*damage.index) {
        test::WithDataFile([&](Database& db) {
            ASSERT_TRUE(db.execute("PRAGMA writable_schema=ON"));
            ASSERT_TRUE(db.execute({QStringLiteral("UPDATE sqlite_master SET sql = %1 WHERE name = ?")
                                        .arg(QLatin1String(damage.statement)),
                                    {QLatin1String(damage.index)}}));
            ASSERT_EQ(db.changes(), 1);
        });
    }
    if (damage.at > 0) {
        QByteArray field(4, '\0');
        qToBigEndian(damage.value, field.data());
        test::OverwriteInPage(DataFilePath(), 1, damage.at, field);
    }
    expectArchivePointsToRepair();
    expectRepairedInto(*rows_);
}

// The count of free pages (bytes 36-39) and the largest root page of
// auto-vacuum (bytes 52-55), which the program's files do not use.
constexpr qsizetype FreePages = 36, LargestRoot = 52;

INSTANTIATE_TEST_SUITE_P(
    Damaged, StatementAndHeaderTest,
    ::testing::Values(StatementAndHeader{"UpperCaseAndFreePages", "wewnetrzne_opis", "upper(sql)", FreePages, 1000},
                      StatementAndHeader{"BlankAddedAndLargestRootGarbled", "wewnetrzne_data",
                                         "replace(sql, ' ON ', ' ON  ')", LargestRoot, 0x5a3c19e7},
                      StatementAndHeader{"BlankAddedAndLargestRootAPage", "wewnetrzne_data",
                                         "replace(sql, ' ON ', ' ON  ')", LargestRoot, 3},
                      StatementAndHeader{"UpperCaseAlone", "wewnetrzne_opis", "upper(sql)", 0, 0},
                      StatementAndHeader{"FreePagesAlone", "", "", FreePages, 1000},
                      StatementAndHeader{"LargestRootAlone", "", "", LargestRoot, 0x5a3c19e7}),
    [](const ::testing::TestParamInfo<StatementAndHeader>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brivna
