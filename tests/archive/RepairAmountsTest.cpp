// Repair of a data file holding amounts the program cannot use: an amount's
// bytes on its page overwritten (a NaN, infinity, the sign flipped), or an
// amount below zero, infinite or too large written by one statement into a
// file whose pages the engine's own check finds sound. Each case damages a
// copy of a generated household, repairs it with Devededu's command and
// holds the result against the original row by row: the row is kept, with
// the amount a witness of the damaged file holds or, where none holds it,
// 0.00, and named in the log with the value read.
#include "archive/DataFileCommands.h"
#include "archive/DevededuTexts.h"
#include "archive/SoundDataFile.h"
#include "core/data/Database.h"
#include "core/data/Formats.h"
#include "tests/archive/RepairedFile.h"
#include "tests/support/DamagedFile.h"
#include "tests/support/RepairLog.h"
#include "tests/support/TestDataFile.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <optional>

namespace brivna {
namespace {

using Rows = test::RowsByRowid;

// The entry whose expense the damage of the entries reaches, made 312.61,
// and the transfer whose amount the damage of the transfers reaches.
constexpr qint64 Entry = 38;
constexpr double EntryExpense = 312.61;
constexpr qint64 Transfer = 41;
constexpr double TransferAmount = 1250.37;

// Overwrites a row's amount, stored as an eight-byte number, with `bits` on its leaf.
void overwriteAmount(const QString& table, qint64 rowid, int column, quint64 bits)
{
    const auto stored = test::StoredValueOf(table, rowid, column);
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->second.type, 7);
    QByteArray bytes(8, '\0');
    qToBigEndian(bits, bytes.data());
    test::OverwriteInPage(DataFilePath(), stored->first, stored->second.at, bytes);
}

// A table, a row and its amount column (from 0), the damage done to it,
// and the value the repair gives the row back with.
struct UnusableAmount {
    const char* name;
    const char* table;
    qint64 rowid;
    int column;
    std::function<void()> damage;
    double given;
    // Which note the log gives the row: "%1" which amount, "%2" the value
    // read, "%3" the amount given.
    QString DevededuTexts::*note;
    QString DevededuTexts::*which;
    QString read;  // the value read, empty for "not a number"
};

void PrintTo(const UnusableAmount& amount, std::ostream* out) { *out << amount.name; }

// One statement, and a counter lowered below the counterparties' ids: a
// rule of the program's broken that makes the repair rebuild the file.
void writeAndRebuild(const QString& statement)
{
    test::WithDataFile([&](Database& db) {
        ASSERT_TRUE(db.execute(statement));
        ASSERT_EQ(db.changes(), 1);
        ASSERT_TRUE(db.execute("UPDATE sqlite_sequence SET seq = 1 WHERE name = 'kontrahent'"));
        ASSERT_EQ(db.scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    });
}

// One statement into a file whose every other rule holds: the amount is
// all the repair finds, the limits among them, which no kept total counts.
void writeAlone(const QString& statement)
{
    test::WithDataFile([&](Database& db) {
        ASSERT_TRUE(db.execute(statement));
        ASSERT_EQ(db.changes(), 1);
    });
}

// Holds the repaired data file against `wanted` row by row, table by table.
void expectRows(const std::map<QString, Rows>& wanted, const QString& message, const QString& log)
{
    std::unique_ptr<Database> repaired = Database::openExisting(DataFilePath());
    ASSERT_TRUE(repaired);
    for (const auto& [name, rows] : wanted) {
        const Rows saved = test::RowsOf(*repaired, name);
        EXPECT_EQ(saved.size(), rows.size()) << name.toStdString() << '\n' << message.toStdString();
        for (const auto& [rowid, row] : rows) {
            const auto found = saved.find(rowid);
            EXPECT_TRUE(found != saved.end() && test::SameRow(found->second, row))
                << name.toStdString() << " row " << rowid << '\n'
                << log.toStdString();
        }
    }
}

constexpr quint64 NaNBits = 0x7ff8000000000000;

// The account whose record the damage of the accounts breaks part-way.
constexpr qint64 Account = 2;
const QString AccountName = QStringLiteral("Business account");

class RepairAmountsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        originalHousehold_ = new test::OriginalHousehold(test::TwoThousandEntries());
        ASSERT_EQ(originalHousehold_->error(), QString());
        std::unique_ptr<Database> db = Database::openExisting(originalHousehold_->path());
        ASSERT_TRUE(db);
        ASSERT_TRUE(
            db->execute({"UPDATE transakcje SET przychod = 0, wydatek = ? WHERE id = ?", {EntryExpense, Entry}}));
        ASSERT_TRUE(db->execute({"UPDATE wewnetrzne SET kwota = ? WHERE id = ?", {TransferAmount, Transfer}}));
        ASSERT_TRUE(db->execute({"UPDATE konta SET nazwa = ?, bowinien = 1900 WHERE id = ?", {AccountName, Account}}));
        ASSERT_GT(db->scalar({"SELECT COUNT(*) FROM transakcje WHERE konto = ?", {Account}}).toLongLong(), 0);
        original_ = new std::map<QString, Rows>(test::HouseholdRows(*db));
    }
    static void TearDownTestSuite()
    {
        delete original_;
        delete originalHousehold_;
    }
    void SetUp() override
    {
        program_.emplace(originalHousehold_->path());
        ASSERT_TRUE(program_->isValid());
    }

    static inline test::OriginalHousehold* originalHousehold_ = nullptr;
    static inline std::map<QString, Rows>* original_ = nullptr;
    std::optional<test::ProgramFolderWithCopy> program_;
};

class UnusableAmountTest : public RepairAmountsTest, public ::testing::WithParamInterface<UnusableAmount> {};

// The row comes back with every value it held but the amount the witness
// proves, or 0.00 where none does, and is named with the value read; every
// other row of every table comes back as it was, and the restore takes the file.
TEST_P(UnusableAmountTest, TheRowIsKeptWithTheAmountAWitnessHoldsAndNamedWithTheValueRead)
{
    const UnusableAmount& amount = GetParam();
    ASSERT_NO_FATAL_FAILURE(amount.damage());

    const QString message = test::RepairDataFile();
    const QString log = test::RepairLogText(message.split(u'\n'));
    std::map<QString, Rows> wanted = *original_;
    const QString table = QLatin1String(amount.table);
    wanted[table][amount.rowid][amount.column] = amount.given;
    expectRows(wanted, message, log);
    const DevededuTexts& texts = DevededuTextsFor(2);
    const auto named = test::RowsNamedInRepairLog(message.split(u'\n'), {table});
    ASSERT_TRUE(named.count(texts.amountsMended)) << log.toStdString();
    EXPECT_EQ(named.at(texts.amountsMended).at(table), std::set<qint64>{amount.rowid});
    const QString read = amount.read.isEmpty() ? texts.notANumber : amount.read;
    const QString note =
        amount.note == &DevededuTexts::amountSetToZero
            ? texts.amountSetToZero.arg(texts.*amount.which, read)
            : (texts.*amount.note).arg(texts.*amount.which, read, FormatAmount(amount.given).trimmed());
    EXPECT_TRUE(log.contains(QStringLiteral("      ") + note + u'\n')) << note.toStdString() << '\n'
                                                                       << log.toStdString();
    const DataFileVerdict verdict = CheckSoundDataFile(DataFilePath(), QStringLiteral("qeh"));
    EXPECT_TRUE(verdict.sound()) << verdict.details.join(u'\n').toStdString();
}

// Amounts above what an amount box takes, as an older version or the sqlite3
// tool wrote them, are amounts the program counts: the file that holds them
// is sound, and a repair that rebuilds it keeps each row with its amount.
TEST_F(RepairAmountsTest, AmountsAboveAnAmountBoxAreCountedAndKeptByARebuilding)
{
    const struct {
        const char* table;
        qint64 rowid;
        const char* set;  // the amount (one of ?1 to ?4): an entry's income or expense, by its kind
    } amounts[] = {
        {"transakcje", 5, "przychod = iif(rodzaj = 1, ?1, 0), wydatek = iif(rodzaj = 1, 0, ?1)"},
        {"transakcje", 7, "przychod = iif(rodzaj = 1, ?2, 0), wydatek = iif(rodzaj = 1, 0, ?2)"},
        {"wewnetrzne", 3, "kwota = ?3"},
        {"zaplanowane", 2, "przychod = iif(rodzaj = 1, ?4, 0), wydatek = iif(rodzaj = 1, 0, ?4)"},
    };
    const QVariantList values{10000000.00, 12345678.90, 10000000.50, 45000000000000.01};
    std::map<QString, Rows> wanted = *original_;
    test::WithDataFile([&](Database& db) {
        for (const auto& a : amounts) {
            const QString table = QLatin1String(a.table);
            ASSERT_TRUE(db.execute({QStringLiteral("UPDATE %1 SET %2 WHERE id = ?5").arg(table, QLatin1String(a.set)),
                                    values + QVariantList{a.rowid}}))
                << db.lastError().toStdString();
            ASSERT_EQ(db.changes(), 1);
            wanted[table][a.rowid] = test::RowsOf(db, table).at(a.rowid);
        }
    });
    const DataFileVerdict before = CheckSoundDataFile(DataFilePath(), QStringLiteral("qeh"));
    EXPECT_TRUE(before.sound()) << int(before.flaw) << ' ' << before.details.join(u'\n').toStdString();

    writeAndRebuild(QStringLiteral("UPDATE kontrahent SET opis = opis WHERE id = 1"));
    const QString message = test::RepairDataFile();
    const QString log = test::RepairLogText(message.split(u'\n'));
    expectRows(wanted, message, log);
    EXPECT_FALSE(log.contains(DevededuTextsFor(2).amountsMended)) << log.toStdString();
    const DataFileVerdict after = CheckSoundDataFile(DataFilePath(), QStringLiteral("qeh"));
    EXPECT_TRUE(after.sound()) << after.details.join(u'\n').toStdString();
}

const QString Entries = QStringLiteral("transakcje");
const QString Transfers = QStringLiteral("wewnetrzne");
// Columns from 0: an entry's expense, a transfer's amount, a planned
// entry's expense, an account's opening balance, a planned transfer's amount.
constexpr int Expense = 4, Amount = 2, OpeningBalance = 4, Limit = 6;

// Two amounts no index holds in one account's month: the account's totals
// of the month are short of both together, while the totals of the month of
// each one's category and counterparty are short of it alone, and give it back.
TEST_F(RepairAmountsTest, TwoAmountsInOneAccountsMonthAreGivenBackByTheirCategoriesAndCounterparties)
{
    std::vector<qint64> entries;
    test::WithDataFile([&](Database& db) {
        Recordset rs = db.query(
            {"SELECT a.id, b.id FROM transakcje a JOIN transakcje b ON b.konto = a.konto "
             "AND substr(b.data, 1, 7) = substr(a.data, 1, 7) AND b.id > a.id AND b.kategoria <> a.kategoria "
             "AND b.kontrahent <> a.kontrahent WHERE a.wydatek > 0 AND b.wydatek > 0 AND a.wydatek <> round(a.wydatek) "
             "AND b.wydatek <> round(b.wydatek) AND ? NOT IN (a.id, b.id) ORDER BY a.id LIMIT 1",
             {Entry}});
        ASSERT_FALSE(rs.isEof());
        entries = {rs.value(0).toLongLong(), rs.value(1).toLongLong()};
    });
    for (const qint64 entry : entries)
        ASSERT_NO_FATAL_FAILURE(
            overwriteAmount(Entries, entry, Expense, std::bit_cast<quint64>(std::numeric_limits<double>::infinity())));
    ASSERT_NO_FATAL_FAILURE(test::ZeroIndexLeavesOf(Entries, {entries.begin(), entries.end()}));

    const QString message = test::RepairDataFile();
    const QString log = test::RepairLogText(message.split(u'\n'));
    expectRows(*original_, message, log);
    const DevededuTexts& texts = DevededuTextsFor(2);
    const auto named = test::RowsNamedInRepairLog(message.split(u'\n'), {Entries});
    ASSERT_TRUE(named.count(texts.amountsMended)) << log.toStdString();
    EXPECT_EQ(named.at(texts.amountsMended).at(Entries), std::set<qint64>(entries.begin(), entries.end()));
    for (const qint64 entry : entries) {
        const QString note = texts.amountByKeptTotals.arg(
            texts.expense, QLocale::system().toString(std::numeric_limits<double>::infinity()),
            FormatAmount(original_->at(Entries).at(entry)[Expense].toDouble()).trimmed());
        EXPECT_TRUE(log.contains(note)) << note.toStdString() << '\n' << log.toStdString();
    }
    const DataFileVerdict verdict = CheckSoundDataFile(DataFilePath(), QStringLiteral("qeh"));
    EXPECT_TRUE(verdict.sound()) << verdict.details.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    EveryWitness, UnusableAmountTest,
    ::testing::Values(
        // The indexes that carry the amounts still hold it.
        UnusableAmount{"AnEntrysExpenseOverwrittenWithNaN", "transakcje", Entry, Expense,
                       [] {
    overwriteAmount(Entries, Entry, Expense, NaNBits);
                       },
                       EntryExpense, &DevededuTexts::amountByIndexes, &DevededuTexts::expense, QString()},
        UnusableAmount{"ATransfersAmountWithItsSignFlipped", "wewnetrzne", Transfer, Amount,
                       [] { overwriteAmount(Transfers, Transfer, Amount, std::bit_cast<quint64>(-TransferAmount)); },
                       TransferAmount, &DevededuTexts::amountByIndexes, &DevededuTexts::amount,
                       QLocale::system().toString(-TransferAmount, 'f', 2)},
        // No index holds it: the month's totals are short of exactly it.
        UnusableAmount{"AnEntrysExpenseInfiniteWithEveryIndexEntryLost", "transakcje", Entry, Expense,
                       [] {
    overwriteAmount(Entries, Entry, Expense, std::bit_cast<quint64>(std::numeric_limits<double>::infinity()));
    test::ZeroIndexLeavesOf(Entries, {Entry});
                       },
                       EntryExpense, &DevededuTexts::amountByKeptTotals, &DevededuTexts::expense,
                       QLocale::system().toString(std::numeric_limits<double>::infinity())},
    // The entry's leaf as an old copy of it holds it: an amount the
    // program can use, which every index and the month's kept totals
    // contradict. It is not the user's: the witnesses' amount is kept.
    UnusableAmount{"AnEntrysExpenseOfAnOldCopyOfItsPage", "transakcje", Entry, Expense,
                   [] { overwriteAmount(Entries, Entry, Expense, std::bit_cast<quint64>(41.48)); }, EntryExpense,
                   &DevededuTexts::amountByEveryWitness, &DevededuTexts::expense,
                   QLocale::system().toString(41.48, 'f', 2)},
    // A transfer's: the totals of both its accounts hold the witnesses' amount.
    UnusableAmount{"ATransfersAmountOfAnOldCopyOfItsPage", "wewnetrzne", Transfer, Amount,
                   [] { overwriteAmount(Transfers, Transfer, Amount, std::bit_cast<quint64>(777.77)); }, TransferAmount,
                   &DevededuTexts::amountByEveryWitness, &DevededuTexts::amount,
                   QLocale::system().toString(777.77, 'f', 2)},
    // Nothing holds it: 0.00.
    UnusableAmount{"APlannedExpenseBelowZero", "zaplanowane", 3, Expense,
                   [] { writeAndRebuild("UPDATE zaplanowane SET wydatek = -45.5 WHERE id = 3"); }, 0,
                   &DevededuTexts::amountSetToZero, &DevededuTexts::expense, QLocale::system().toString(-45.5, 'f', 2)},
    UnusableAmount{"AnAccountsOpeningBalanceInfinite", "konta", 2, OpeningBalance,
                   [] { writeAndRebuild("UPDATE konta SET bowinien = 9e999 WHERE id = 2"); }, 0,
                   &DevededuTexts::amountSetToZero, &DevededuTexts::openingBalance,
                   QLocale::system().toString(std::numeric_limits<double>::infinity())},
    UnusableAmount{"APlannedTransferTooLarge", "zaplanowanewewnetrzne", 1, Amount,
                   [] { writeAndRebuild("UPDATE zaplanowanewewnetrzne SET kwota = 1e300 WHERE id = 1"); }, 0,
                   &DevededuTexts::amountSetToZero, &DevededuTexts::amount, QLocale::system().toString(1e300)},
    // Nothing else is damaged.
    UnusableAmount{"AnAccountsLimitInfiniteAlone", "konta", 2, Limit,
                   [] { writeAlone("UPDATE konta SET \"limit\" = -9e999 WHERE id = 2"); }, 0,
                   &DevededuTexts::amountSetToZero, &DevededuTexts::limit,
                   QLocale::system().toString(-std::numeric_limits<double>::infinity())},
    UnusableAmount{"ACategorysLimitAText", "kategorie", 1, Limit,
                   [] { writeAlone("UPDATE kategorie SET \"limit\" = '12,50 zl' WHERE id = 1"); }, 0,
                   &DevededuTexts::amountSetToZero, &DevededuTexts::limit,
                   QStringLiteral("not a number but \"12,50 zl\"")},
    UnusableAmount{"APlannedTransferBelowZeroAlone", "zaplanowanewewnetrzne", 1, Amount,
                   [] { writeAlone("UPDATE zaplanowanewewnetrzne SET kwota = -0.01 WHERE id = 1"); }, 0,
                   &DevededuTexts::amountSetToZero, &DevededuTexts::amount, QLocale::system().toString(-0.01, 'f', 2)}),
    [](const ::testing::TestParamInfo<UnusableAmount>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brivna

namespace brivna {
namespace {

// The cell of the account whose record the damage breaks part-way, and its leaf.
std::pair<qint64, int> accountsCell()
{
    for (const qint64 leaf : test::TreePages(DataFilePath(), QStringLiteral("konta"), QStringLiteral("leaf"))) {
        for (int cell = 0; cell < test::CellCount(DataFilePath(), leaf); ++cell) {
            if (test::CellRowid(DataFilePath(), leaf, cell) == Account)
                return {leaf, cell};
        }
    }
    return {0, 0};
}

struct BrokenRecord {
    const char* name;
    std::function<void()> damage;
    bool balanceRead;  // the opening balance lies before the break
};

void PrintTo(const BrokenRecord& broken, std::ostream* out) { *out << broken.name; }

class BrokenRecordTest : public RepairAmountsTest, public ::testing::WithParamInterface<BrokenRecord> {};

// An account's record that breaks part-way cannot be saved; the entries
// that name it get a placeholder in its place, and the log names the
// placeholder with what was read of the lost row: its name, and its opening
// balance where that lies before the break, by which the household can tell
// which account it was.
TEST_P(BrokenRecordTest, APlaceholderIsNamedWithWhatWasReadOfTheRowItStandsFor)
{
    GetParam().damage();
    const QString message = test::RepairDataFile();
    const QString log = test::RepairLogText(message.split(u'\n'));
    const DevededuTexts& texts = DevededuTextsFor(2);
    ASSERT_TRUE(message.contains(texts.recoveredAccount.arg(Account))) << message.toStdString();
    const qsizetype placeholder = log.indexOf(texts.recoveredAccount.arg(Account));
    const qsizetype read = log.indexOf(texts.partlyRead.arg(QString()), placeholder);
    ASSERT_GT(read, placeholder) << log.toStdString();
    const QString readLine = log.mid(read, log.indexOf(u'\n', read) - read);
    EXPECT_TRUE(readLine.contains(QStringLiteral("\"%1\"").arg(AccountName))) << readLine.toStdString();
    EXPECT_EQ(readLine.contains(QStringLiteral(", 1900")), GetParam().balanceRead) << readLine.toStdString();
}

// The limit's type made a text far longer than the record: the values
// before it still read.
void garbleTheLimitsType()
{
    const auto [leaf, cell] = accountsCell();
    const test::StoredValue limit = test::ValueInCell(DataFilePath(), leaf, cell, Limit);
    ASSERT_GT(limit.typeAt, 0);
    test::OverwriteInPage(DataFilePath(), leaf, limit.typeAt, QByteArray(1, char(0x7f)));
}

// A description that runs on to overflow pages, the chain cut after the
// part on the leaf: the values after it are lost with it.
void cutTheDescriptionsOverflowChain()
{
    test::WithDataFile([](Database& db) {
        ASSERT_TRUE(db.execute({"UPDATE konta SET opis = ? WHERE id = ?", {QString(6000, u'd'), Account}}));
    });
    const auto [leaf, cell] = accountsCell();
    const qsizetype end = test::CellOffset(DataFilePath(), leaf, cell) + test::CellLength(DataFilePath(), leaf, cell);
    ASSERT_GT(test::PageNumberInPage(DataFilePath(), leaf, end - 4), 0);
    test::SetPageNumberInPage(DataFilePath(), leaf, end - 4, 0);
}

INSTANTIATE_TEST_SUITE_P(PartWay, BrokenRecordTest,
                         ::testing::Values(BrokenRecord{"ASerialTypeGarbled", garbleTheLimitsType, true},
                                           BrokenRecord{"AnOverflowChainCut", cutTheDescriptionsOverflowChain, false}));

}  // namespace
}  // namespace brivna
