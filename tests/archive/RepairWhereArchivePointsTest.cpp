// Where Archive refuses a data file with a pointer to Repair, the repair
// mends it into a file Archive and Brivna's start take. Two kinds of file
// that Archive refused while the repair failed on them: amounts the program
// counts one by one (the totals' triggers take them, as the sqlite3 tool
// writes them) that together are more than its totals can hold, and the
// statement of an index changed together with a field of the file's header
// that leads the engine's writes (the count of free pages, the largest root
// page of auto-vacuum). And one that Archive took: a text whose bytes are
// no UTF-8 where no index carries it. Each case damages a copy of a small generated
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

#include <functional>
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

    // Each line of what a tool says reads on a screen: a long text is
    // quoted by a short piece of it.
    static void expectLinesFit(const QStringList& lines)
    {
        constexpr qsizetype LongestLine = 200;
        for (const QString& line : lines)
            EXPECT_LE(line.size(), LongestLine) << line.left(LongestLine).toStdString() << "...";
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

// A text of one of the program's tables made bytes that are no UTF-8, where
// no index carries it: written so through the engine, or a 512-byte sector
// of its page of overflow garbled (the engine's check finds nothing).
struct TextNoUtf8 {
    const char* name;
    const char* table;
    const char* column;
    const char* row;  // the condition that picks the one row
    // Through the engine on the row `rowid`, before any damage.
    const char* statement;
    bool garbleOverflowSector = false;
    const char* readAs = nullptr;  // the text as the log shows what was read; not checked where none
};

void PrintTo(const TextNoUtf8& text, std::ostream* out) { *out << text.name; }

class TextNoUtf8Test : public RepairWhereArchivePointsTest, public ::testing::WithParamInterface<TextNoUtf8> {};

// Archive refuses the file, naming the row and the column, with a pointer
// to Repair. The repair keeps the row with the text made whole as Brivna
// shows it (each byte that is no UTF-8 replaced) and lists it with what was
// read; a text the program ships comes back as shipped. Every other row is
// the original's, and Archive and Brivna's start take the result.
TEST_P(TextNoUtf8Test, ArchiveNamesItAndTheRepairMakesItWhole)
{
    const TextNoUtf8& text = GetParam();
    const QString table = QLatin1String(text.table), column = QLatin1String(text.column);
    const bool shipped = table == QLatin1String("jezyki");
    std::map<QString, Rows> wanted = *rows_;
    qint64 rowid = 0;
    test::WithDataFile([&](Database& db) {
        // The settings row as a household fills it in.
        ASSERT_TRUE(
            db.execute("INSERT INTO setup (imie, nazwisko, miasto, ulica) SELECT 'Jan', 'Kowalski', '00-950 Warszawa', "
                       "'Polna 1' WHERE NOT EXISTS (SELECT 1 FROM setup)"));
        const QVariant picked =
            db.scalar(QStringLiteral("SELECT rowid FROM %1 WHERE %2").arg(table, QLatin1String(text.row)));
        ASSERT_TRUE(picked.isValid()) << text.row;
        rowid = picked.toLongLong();
        ASSERT_TRUE(db.execute({QLatin1String(text.statement), {rowid}})) << db.lastError().toStdString();
        ASSERT_EQ(db.changes(), 1);
        wanted[QStringLiteral("setup")] = test::RowsOf(db, QStringLiteral("setup"));
    });
    if (text.garbleOverflowSector) {
        const std::vector<qint64> overflow = test::TreePages(DataFilePath(), table, QStringLiteral("overflow"));
        ASSERT_FALSE(overflow.empty());
        QByteArray garbled(512, '\0');
        for (qsizetype i = 0; i < garbled.size(); ++i)
            garbled[i] = char(0x80 | ((i * 37 + 11) % 128));
        constexpr qsizetype ThirdSector = 3 * 512;
        test::OverwriteInPage(DataFilePath(), overflow.front(), ThirdSector, garbled);
    }
    // What Brivna shows of the text, each byte that is no UTF-8 replaced, is
    // what the repair keeps; the shipped rows are as shipped.
    QString kept;
    test::WithDataFile([&](Database& db) {
        ASSERT_EQ(db.scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
        const Rows now = test::RowsOf(db, table);
        kept = now.at(rowid).value(int(db.columnNames(table).indexOf(column))).toString();
        if (!shipped)
            wanted[table] = now;
    });
    ASSERT_TRUE(kept.contains(QChar::ReplacementCharacter)) << kept.toStdString();

    // The column as the window that shows the row calls it; a shipped text's by its name.
    const QString columnWords = shipped ? column : texts().textColumns.at(column);
    const QString refusal = expectArchivePointsToRepair();
    // The column, and the text as read where the case says it (else up to
    // the quote that opens it).
    const QString noUtf8 = texts().textNoUtf8.arg(columnWords, QString::fromUtf8(text.readAs));
    for (const QString& said :
         {texts().ruleTextNoUtf8.arg(1), text.readAs ? noUtf8 : noUtf8.chopped(1), texts().shownNumber.arg(rowid)})
        EXPECT_TRUE(refusal.contains(said)) << said.toStdString() << "\n" << refusal.toStdString();
    expectLinesFit(refusal.split(u'\n'));

    const QString message = expectRepairedInto(wanted);
    const QStringList summary = message.split(u'\n');
    const QString log = test::RepairLogText(summary);
    expectLinesFit(summary + log.split(u'\n'));
    // The shipped rows are the program's, none of the household's.
    EXPECT_EQ(summary.contains(texts().nothingLost), shipped) << message.toStdString();
    if (shipped) {
        EXPECT_TRUE(log.contains(texts().shippedRowsPutBack)) << log.toStdString();
        return;
    }
    const auto named = test::RowsNamedInRepairLog(summary, {table});
    ASSERT_TRUE(named.count(texts().textsMadeWhole)) << log.toStdString();
    EXPECT_EQ(named.at(texts().textsMadeWhole).at(table), std::set<qint64>{rowid}) << log.toStdString();
    if (text.readAs) {
        const QString note = texts().textMadeWhole.arg(columnWords, QString::fromUtf8(text.readAs), kept);
        EXPECT_TRUE(log.contains(note)) << note.toStdString() << "\n" << log.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    NoIndexCarriesIt, TextNoUtf8Test,
    ::testing::Values(
        TextNoUtf8{"ACounterpartysName", "kontrahent", "nazwa", "1 ORDER BY id LIMIT 1",
                   "UPDATE kontrahent SET nazwa = cast(x'41ff42' AS TEXT) WHERE id = ?", false, "A\\xffB"},
        // "Konto " and the first of the two bytes of "ż".
        TextNoUtf8{"AnAccountsNoteEndingInHalfACharacter", "konta", "opis", "1 ORDER BY id LIMIT 1",
                   "UPDATE konta SET opis = cast(x'4b6f6e746f20c5' AS TEXT) WHERE id = ?", false, "Konto \\xc5"},
        // A third 512-byte sector of its first page of overflow garbled.
        TextNoUtf8{"ACounterpartysAddressOnAGarbledSectorOfOverflow", "kontrahent", "adres", "1 ORDER BY id LIMIT 1",
                   "UPDATE kontrahent SET adres = (WITH RECURSIVE w(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM w "
                   "WHERE n < 900) SELECT group_concat('street', ' ') FROM w) WHERE id = ?",
                   true},
        TextNoUtf8{"TheSettingsRow", "setup", "miasto", "1 LIMIT 1",
                   "UPDATE setup SET miasto = cast(x'57617273ff' AS TEXT) WHERE rowid = ?", false, "Wars\\xff"},
        TextNoUtf8{"AShippedInterfaceText", "jezyki", "angielski", "1 ORDER BY rowid LIMIT 1",
                   "UPDATE jezyki SET angielski = cast(x'4f4bff' AS TEXT) WHERE rowid = ?"}),
    [](const ::testing::TestParamInfo<TextNoUtf8>& info) { return std::string(info.param.name); });

// An account's note of 8 000 characters whose bytes are no UTF-8 in the
// middle: Archive quotes a short piece of it around the bad byte, and the
// repair's log that piece as read and as kept, in either language; what
// the repair says names the edition of that language, never the other.
TEST_F(RepairWhereArchivePointsTest, ALongNoteIsQuotedAroundItsBadByteInEitherLanguage)
{
    const QChar cut(0x2026);
    const QString before = QStringLiteral("ab").repeated(16), after = QStringLiteral("cd").repeated(16);
    const QString read = cut + before + QStringLiteral("\\xff") + after + cut;
    const QString kept = cut + before + QChar(QChar::ReplacementCharacter) + after + cut;
    for (const int language : {1, 2}) {
        SCOPED_TRACE(language);
        const DevededuTexts& words = DevededuTextsFor(language);
        program_.emplace(household_->path());
        ASSERT_TRUE(program_->isValid());
        test::WithDataFile([&](Database& db) {
            ASSERT_TRUE(
                db.execute("UPDATE konta SET opis = cast(replace(hex(zeroblob(2000)), '00', 'ab') || x'ff' || "
                           "replace(hex(zeroblob(2000)), '00', 'cd') AS TEXT) "
                           "WHERE id = (SELECT MIN(id) FROM konta)"));
            ASSERT_EQ(db.changes(), 1);
        });
        const QString column = words.textColumns.at(QStringLiteral("opis"));
        const QString refusal = test::ArchiveRefusal(words);
        for (const QString& said : {words.textNoUtf8.arg(column, read), words.repairFirst})
            EXPECT_TRUE(refusal.contains(said)) << said.toStdString() << "\n" << refusal.toStdString();
        const QStringList summary = test::RepairDataFile(words).split(u'\n');
        const QString log = test::RepairLogText(summary, words);
        const QString note = words.textMadeWhole.arg(column, read, kept);
        EXPECT_TRUE(log.contains(note)) << note.toStdString() << "\n" << log.toStdString();
        expectLinesFit(refusal.split(u'\n') + summary + log.split(u'\n'));

        // The lines that name no file name the edition.
        const QString own = language == 1 ? QStringLiteral("Brivna") : QStringLiteral("Tallowby");
        const QString other = language == 1 ? QStringLiteral("Tallowby") : QStringLiteral("Brivna");
        const QStringList said = (summary + log.split(u'\n')).filter(QRegularExpression(QStringLiteral("^[^/]*$")));
        EXPECT_FALSE(said.filter(own).isEmpty()) << log.toStdString();
        EXPECT_TRUE(said.filter(other).isEmpty()) << said.filter(other).join(u'\n').toStdString();
    }
}

}  // namespace
}  // namespace brivna
