// The generated data file looks like a household's: the wizard's categories,
// money that adds up, entries on every day; and the generator's command line
// answers --help, refuses what it does not know and makes no folders.
#include "core/data/Database.h"
#include "core/data/Formats.h"
#include "data/DataGenerator.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

namespace brivna {
namespace {

// Two years of a household, generated once for all the checks.
class GeneratedFileTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        options_.lastDay = QDate(2024, 6, 14);
        options_.years = 2;
        options_.entries = 3000;
        options_.transfers = 450;
        options_.plannedEntries = 30;
        options_.plannedTransfers = 10;
        options_.counterparties = 40;
        dir_ = std::make_unique<QTemporaryDir>();
        const QString file = dir_->filePath(QStringLiteral("household.fns"));
        error_ = GenerateDataFile(file, options_, &counts_);
        if (error_.isEmpty())
            db_ = Database::open(file, DataFilePassword(), &error_);
    }
    static void TearDownTestSuite()
    {
        db_.reset();
        dir_.reset();
    }
    void SetUp() override { ASSERT_TRUE(db_) << error_.toStdString(); }

    static double number(const char* sql, const QVariantList& params = {})
    {
        return db_->scalar({QString::fromLatin1(sql), params}).toDouble();
    }
    static QDate first() { return options_.lastDay.addYears(-options_.years).addDays(1); }

    static inline GeneratorOptions options_;
    static inline GeneratedCounts counts_;
    static inline QString error_;
    static inline std::unique_ptr<QTemporaryDir> dir_;
    static inline std::unique_ptr<Database> db_;
};

TEST_F(GeneratedFileTest, HoldsWhatWasAskedFor)
{
    EXPECT_EQ(counts_.accounts, 20);
    EXPECT_EQ(counts_.counterparties, options_.counterparties);
    EXPECT_EQ(counts_.entries, options_.entries);
    EXPECT_EQ(counts_.transfers, options_.transfers);
    EXPECT_EQ(counts_.plannedEntries, options_.plannedEntries);
    EXPECT_EQ(counts_.plannedTransfers, options_.plannedTransfers);
    EXPECT_EQ(number("SELECT COUNT(*) FROM transakcje"), options_.entries);
    EXPECT_EQ(number("SELECT COUNT(*) FROM wewnetrzne"), options_.transfers);
    EXPECT_EQ(number("SELECT COUNT(*) FROM zaplanowane"), options_.plannedEntries);
    EXPECT_EQ(number("SELECT COUNT(*) FROM zaplanowanewewnetrzne"), options_.plannedTransfers);
    EXPECT_EQ(number("SELECT COUNT(*) FROM kategorie"), counts_.categories);
    EXPECT_EQ(number("SELECT MIN(data) >= ? AND MAX(data) <= ? FROM transakcje", {first(), options_.lastDay}), 1);
}

// The expense categories are the wizard's first set, and every expense is
// booked on a category without subcategories.
TEST_F(GeneratedFileTest, ExpenseCategoriesAreTheWizardsFirstSet)
{
    QStringList generated, wizard;
    for (Recordset rs = db_->query({"SELECT identyfikator, kategoria, nazwa FROM kategorie WHERE rodzaj=2 "
                                    "ORDER BY identyfikator"});
         !rs.isEof(); rs.moveNext())
        generated << rs.text(QStringLiteral("identyfikator")) + u'|' + rs.text(QStringLiteral("kategoria")) + u'|'
                         + rs.text(QStringLiteral("nazwa"));
    for (Recordset rs = db_->query({"SELECT identyfikator, kategoria, angielski FROM kreatorkategorie WHERE typ=1 "
                                    "ORDER BY identyfikator"});
         !rs.isEof(); rs.moveNext())
        wizard << rs.text(QStringLiteral("identyfikator")) + u'|' + rs.text(QStringLiteral("kategoria")) + u'|'
                      + rs.text(QStringLiteral("angielski"));
    ASSERT_FALSE(wizard.isEmpty());
    EXPECT_EQ(generated, wizard);
    EXPECT_EQ(number("SELECT COUNT(*) FROM transakcje t WHERE t.rodzaj=2 AND EXISTS (SELECT 1 FROM kategorie k "
                     "WHERE k.rodzaj=2 AND k.kategoria=t.kategoria)"),
              0);
    EXPECT_EQ(number("SELECT COUNT(*) FROM transakcje t WHERE NOT EXISTS (SELECT 1 FROM kategorie k "
                     "WHERE k.rodzaj=t.rodzaj AND k.identyfikator=t.kategoria)"),
              0);
}

// Only cards and loans owe money: cash, bank, deposit and other accounts end
// above zero, cards within their limit, loans partly paid off.
TEST_F(GeneratedFileTest, BalancesStayPlausible)
{
    for (Recordset rs = db_->query({"SELECT k.nazwa, k.rodzaj, k.boma, k.\"limit\", k.bowinien - k.boma "
                                    "+ COALESCE((SELECT SUM(przychod - wydatek) FROM transakcje WHERE konto=k.id), 0) "
                                    "+ COALESCE((SELECT SUM(kwota) FROM wewnetrzne WHERE nakonto=k.id), 0) "
                                    "- COALESCE((SELECT SUM(kwota) FROM wewnetrzne WHERE zkonta=k.id), 0) AS saldo "
                                    "FROM konta k"});
         !rs.isEof(); rs.moveNext()) {
        const QString name = rs.text(QStringLiteral("nazwa"));
        const int kind = int(rs.id(QStringLiteral("rodzaj")));
        const double balance = RoundToCent(rs.value(QStringLiteral("saldo")).toDouble());
        SCOPED_TRACE(name.toStdString());
        if (kind == 3) {
            EXPECT_LE(balance, 0);
            EXPECT_GE(balance, -rs.value(QStringLiteral("limit")).toDouble());
        } else if (kind == 5) {
            EXPECT_LT(balance, 0);
            EXPECT_GT(balance, -rs.value(QStringLiteral("boma")).toDouble());
        } else {
            EXPECT_GE(balance, 0);
        }
    }
}

// Each whole month's income covers its spending.
TEST_F(GeneratedFileTest, IncomeCoversSpendingEveryMonth)
{
    int months = 0;
    for (QDate month = QDate(first().year(), first().month(), 1).addMonths(1); month.addMonths(1) <= options_.lastDay;
         month = month.addMonths(1)) {
        ++months;
        const double income =
            number("SELECT SUM(przychod) FROM transakcje WHERE data >= ? AND data < ?", {month, month.addMonths(1)});
        const double spending =
            number("SELECT SUM(wydatek) FROM transakcje WHERE data >= ? AND data < ?", {month, month.addMonths(1)});
        EXPECT_GE(income, spending) << month.toString(Qt::ISODate).toStdString();
        EXPECT_GT(spending, 0) << month.toString(Qt::ISODate).toStdString();
    }
    EXPECT_EQ(months, 23);
}

// Entries fall on nearly every day, a few a day, never piled up on some.
TEST_F(GeneratedFileTest, EntriesAreSpreadOverTheDays)
{
    const double days = first().daysTo(options_.lastDay) + 1;
    const double perDay = options_.entries / days;
    EXPECT_GE(number("SELECT COUNT(DISTINCT data) FROM transakcje"), 0.9 * days);
    EXPECT_LE(number("SELECT MAX(n) FROM (SELECT COUNT(*) AS n FROM transakcje GROUP BY data)"), 4 * perDay + 10);
    EXPECT_GE(number("SELECT COUNT(DISTINCT substr(data, 1, 7)) FROM wewnetrzne"), 25);
}

// Planned items lie ahead, apart from the last days' bills still to pay.
TEST_F(GeneratedFileTest, PlannedItemsLieAhead)
{
    const QDate latest = options_.lastDay.addMonths(11);
    for (const char* table : {"zaplanowane", "zaplanowanewewnetrzne"}) {
        SCOPED_TRACE(table);
        const QString range =
            QStringLiteral("SELECT MIN(data) >= ? AND MAX(data) <= ? FROM %1").arg(QLatin1String(table));
        EXPECT_EQ(db_->scalar({range, {options_.lastDay.addDays(-3), latest}}).toInt(), 1);
    }
    EXPECT_EQ(number("SELECT COUNT(*) FROM zaplanowane WHERE data <= ? AND przychod > 0", {options_.lastDay}), 0);
}

// ---- The command line -------------------------------------------------------------

struct CommandRun {
    int exitCode = -1;
    QString out, err;
};

CommandRun Generate(const QStringList& arguments, const QString& workingFolder)
{
    QProcess process;
    process.setWorkingDirectory(workingFolder);
    process.start(QStringLiteral(BRIVNA_BIN_DIR "/brivna-generate"), arguments);
    if (!process.waitForFinished(120000))
        return {};
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

// A household that spends far more than any amount box takes in a month (a
// year of many entries, as the largest files spend): every amount of its
// accounts, categories, entries and transfers still fits an amount box.
TEST(GeneratedAmounts, EveryAmountFitsAnAmountBoxHoweverMuchTheHouseholdSpends)
{
    GeneratorOptions options;
    options.lastDay = QDate(2024, 6, 14);
    options.years = 1;
    options.entries = 100000;
    options.transfers = 300;
    options.counterparties = 20;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("spender.fns"));
    ASSERT_EQ(GenerateDataFile(file, options), QString());
    QString error;
    const std::unique_ptr<Database> db = Database::open(file, DataFilePassword(), &error);
    ASSERT_TRUE(db) << error.toStdString();
    // The mortgage is the largest amount such a household has; it is as large as a box takes.
    EXPECT_EQ(db->scalar("SELECT MAX(boma) FROM konta").toDouble(), 9999900.0);
    const struct {
        const char* table;
        const char* amount;
    } amounts[] = {
        {"konta", "bowinien"},       {"konta", "boma"},
        {"konta", "\"limit\""},      {"kategorie", "\"limit\""},
        {"transakcje", "przychod"},  {"transakcje", "wydatek"},
        {"zaplanowane", "przychod"}, {"zaplanowane", "wydatek"},
        {"wewnetrzne", "kwota"},     {"zaplanowanewewnetrzne", "kwota"},
    };
    for (const auto& [table, amount] : amounts) {
        const QVariant largest =
            db->scalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(QLatin1String(amount), QLatin1String(table)));
        EXPECT_LE(largest.toDouble(), LargestAmount) << table << ' ' << amount;
        EXPECT_GE(db->scalar(QStringLiteral("SELECT MIN(%1) FROM %2").arg(QLatin1String(amount), QLatin1String(table)))
                      .toDouble(),
                  0)
            << table << ' ' << amount;
    }
}

TEST(GenerateCommand, AnswersHelpAndRefusesWhatItDoesNotKnow)
{
    const struct {
        QStringList arguments;
        int exitCode;
        const char* says;  // in the output (help) or the error
    } cases[] = {
        {{QStringLiteral("--help")}, 0, "usage: brivna-generate"},
        {{QStringLiteral("-h"), QStringLiteral("x.fns")}, 0, "usage: brivna-generate"},
        {{}, 2, "no FILE given"},
        {{QStringLiteral("--bogus"), QStringLiteral("x.fns")}, 2, "unknown option --bogus"},
        {{QStringLiteral("x.fns"), QStringLiteral("-v")}, 2, "unknown option -v"},
        {{QStringLiteral("x.fns"), QStringLiteral("y.fns")}, 2, "one FILE only"},
        {{QStringLiteral("--entries"), QStringLiteral("lots"), QStringLiteral("x.fns")}, 2, "--entries takes a number"},
        {{QStringLiteral("--entries")}, 2, "--entries takes a number"},
        {{QStringLiteral("missing/x.fns")}, 1, "does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        QTemporaryDir folder;
        const CommandRun run = Generate(c.arguments, folder.path());
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE((c.exitCode == 0 ? run.out : run.err).contains(QString::fromLatin1(c.says)))
            << run.out.toStdString() << run.err.toStdString();
        // Nothing is written: no file, no folder.
        EXPECT_TRUE(QDir(folder.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    }
}

TEST(GenerateCommand, WritesANewFileAndNeverReplacesOne)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("demo.fns"));
    const CommandRun first =
        Generate({QStringLiteral("--entries"), QStringLiteral("500"), QStringLiteral("demo.fns")}, folder.path());
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.contains(QStringLiteral("500 entries")));
    const QByteArray written = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(written.isEmpty());

    const CommandRun again = Generate({QStringLiteral("demo.fns")}, folder.path());
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("exists already")));
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), written);
}

// A run stopped while it writes its entries leaves nothing under the name
// asked for: the file is filled under a temporary name and renamed at the end.
TEST(GenerateCommand, ARunStoppedHalfWayLeavesNoFileUnderTheTargetName)
{
    QTemporaryDir folder;
    QProcess process;
    process.setWorkingDirectory(folder.path());
    process.start(QStringLiteral(BRIVNA_BIN_DIR "/brivna-generate"),
                  {QStringLiteral("--entries"), QStringLiteral("2000000"), QStringLiteral("demo.fns")});
    ASSERT_TRUE(process.waitForStarted());
    // The generated rows are being written once the file's journal is there
    // (the journal of the empty file's own build has ".partial" in its name).
    auto writingEntries = [&] {
        const QStringList journals = QDir(folder.path()).entryList({QStringLiteral("*-journal")}, QDir::Files);
        return std::any_of(journals.begin(), journals.end(),
                           [](const QString& name) { return !name.contains(QStringLiteral(".partial")); });
    };
    const QDeadlineTimer deadline(60000);
    while (!writingEntries() && process.state() == QProcess::Running && !deadline.hasExpired())
        process.waitForFinished(5);
    ASSERT_EQ(process.state(), QProcess::Running) << "the run ended before it could be stopped";
    ASSERT_TRUE(writingEntries());
    process.kill();
    process.waitForFinished();
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("demo.fns"))));
}

}  // namespace
}  // namespace brivna
