#include "core/data/AccountTotals.h"
#include "core/data/SchemaUpgrade.h"
#include "tests/support/RandomWrites.h"
#include "tests/support/TestDataFile.h"

#include <QFile>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <random>

using namespace brivna;
using brivna::test::DataFileTest;

namespace {

// The rows of one totals table by their key (the key columns joined by "|"),
// each with its sums in cents and its count of entries.
using Sums = std::vector<Cents>;
using SumsByKey = std::map<QString, Sums>;

Cents toCents(double amount) { return std::llround(amount * 100); }

// A totals table: its key columns and its summed columns, and how to count
// its rows afresh from the done entries and transfers with plain SUMs of the
// stored amounts (the way balances were summed before the totals were kept).
// Each recount statement gives the key columns, then amounts or a count that
// go to the places listed (a place below zero for a count).
struct Recount {
    const char* sql;
    std::vector<int> places;
};
struct TotalsTable {
    const char* name;
    const char* keys;
    const char* sums;
    std::vector<Recount> recounts;
};

// Recount statements name a date's month as {month}: 'YYYY-MM'.
QString recountSql(const char* sql)
{
    return QString::fromLatin1(sql).replace(QStringLiteral("{month}"), QStringLiteral("strftime('%Y-%m', data)"));
}

const TotalsTable AccountTotalsTable{
    "sumykont",
    "konto",
    "przychody, wydatki, przelewyna, przelewyz, ile",
    {{"SELECT konto, SUM(przychod), SUM(wydatek), COUNT(*) FROM transakcje GROUP BY 1", {0, 1, -5}},
     {"SELECT nakonto, SUM(kwota) FROM wewnetrzne GROUP BY 1", {2}},
     {"SELECT zkonta, SUM(kwota) FROM wewnetrzne GROUP BY 1", {3}}}};
const TotalsTable AccountMonthsTable{
    "sumymiesiecznekont",
    "konto, miesiac",
    "przychody, wydatki, przelewyna, przelewyz, ile",
    {{"SELECT konto, {month}, SUM(przychod), SUM(wydatek), COUNT(*) FROM transakcje GROUP BY 1, 2", {0, 1, -5}},
     {"SELECT nakonto, {month}, SUM(kwota) FROM wewnetrzne GROUP BY 1, 2", {2}},
     {"SELECT zkonta, {month}, SUM(kwota) FROM wewnetrzne GROUP BY 1, 2", {3}}}};
const TotalsTable CategoryMonthsTable{
    "sumymiesiecznekategorii",
    "rodzaj, kategoria, miesiac",
    "przychody, wydatki, ile",
    {{"SELECT rodzaj, kategoria, {month}, SUM(przychod), SUM(wydatek), COUNT(*) FROM transakcje GROUP BY 1, 2, 3",
      {0, 1, -3}}}};
const TotalsTable CounterpartyMonthsTable{
    "sumymiesiecznekontrahentow",
    "kontrahent, miesiac",
    "przychody, wydatki, ile",
    {{"SELECT kontrahent, {month}, SUM(przychod), SUM(wydatek), COUNT(*) FROM transakcje GROUP BY 1, 2", {0, 1, -3}}}};
const TotalsTable* const AllTotalsTables[] = {&AccountTotalsTable, &AccountMonthsTable, &CategoryMonthsTable,
                                              &CounterpartyMonthsTable};

class AccountTotalsTest : public DataFileTest {
protected:
    qint64 count(const char* table)
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toLongLong();
    }
    static QString key(qint64 account) { return QString::number(account); }

    // A table's rows counted afresh.
    SumsByKey recount(const TotalsTable& table)
    {
        const int keys = int(QString::fromLatin1(table.keys).count(u',')) + 1;
        const std::size_t width = std::size_t(QString::fromLatin1(table.sums).count(u',')) + 1;
        SumsByKey sums;
        for (const Recount& statement : table.recounts) {
            for (Recordset rs = db().query(recountSql(statement.sql)); !rs.isEof(); rs.moveNext()) {
                Sums& row = sums.try_emplace(keyOf(rs, keys), width, 0).first->second;
                int column = keys;
                for (int place : statement.places) {
                    const QVariant value = rs.value(column++);
                    if (place < 0)
                        row[std::size_t(-place - 1)] += value.toLongLong();
                    else
                        row[std::size_t(place)] += toCents(value.toDouble());
                }
            }
        }
        return withoutZeros(sums);
    }
    // The rows the triggers keep, accounts that are gone included.
    SumsByKey kept(const TotalsTable& table = AccountTotalsTable)
    {
        const int keys = int(QString::fromLatin1(table.keys).count(u',')) + 1;
        SumsByKey sums;
        for (Recordset rs =
                 db().query(QStringLiteral("SELECT %1, %2 FROM %3")
                                .arg(QLatin1String(table.keys), QLatin1String(table.sums), QLatin1String(table.name)));
             !rs.isEof(); rs.moveNext()) {
            Sums& row = sums[keyOf(rs, keys)];
            for (int column = keys; column < rs.fieldCount(); ++column)
                row.push_back(rs.value(column).toLongLong());
        }
        return withoutZeros(sums);
    }
    static QString keyOf(const Recordset& rs, int keys)
    {
        QStringList parts;
        for (int column = 0; column < keys; ++column)
            parts << rs.value(column).toString();
        return parts.join(u'|');
    }
    static SumsByKey withoutZeros(SumsByKey sums)
    {
        std::erase_if(sums, [](const auto& entry) {
            return std::all_of(entry.second.begin(), entry.second.end(), [](Cents value) { return value == 0; });
        });
        return sums;
    }
    // Every table equals a recount, and so do the figures read for each
    // account that exists, its opening balance and debt included.
    void expectTotalsMatchRecount()
    {
        for (const TotalsTable* table : AllTotalsTables) {
            SCOPED_TRACE(table->name);
            EXPECT_EQ(kept(*table), recount(*table));
        }
        EXPECT_EQ(KeptTotalsDifferingFromRecount(db()), std::optional(std::vector<KeptTotalsGroup>()));
        const SumsByKey expected = recount(AccountTotalsTable);
        for (const AccountTotalsRow& row : QueryAccountTotals(db())) {
            SCOPED_TRACE(row.account);
            const auto found = expected.find(key(row.account));
            const Sums sums = found == expected.end() ? Sums(5, 0) : found->second;
            const TotalsInCents& t = row.totals;
            EXPECT_EQ((Sums{t.incomes, t.expenses, t.transfersIn, t.transfersOut, row.entries}), sums);
            Recordset account = db().query({"SELECT bowinien, boma, rodzaj FROM konta WHERE id=?", {row.account}});
            EXPECT_EQ(t.opening, toCents(account.value(0).toDouble()));
            EXPECT_EQ(t.openingDebt, toCents(account.value(1).toDouble()));
            EXPECT_EQ(row.kind, account.value(2).toInt());
        }
    }
};

TEST_F(AccountTotalsTest, TotalsEqualARecountAfterRandomWrites)
{
    // Hundreds of single writes: not each of them waits for the disk here.
    ASSERT_TRUE(db().execute("PRAGMA synchronous=OFF"));
    test::RandomWrites writes(*this);
    auto addAccounts = [&] {
        const int kinds[] = {1, 2, 2, 3, 4, 5, 6};
        for (int kind : kinds)
            writes.accounts.push_back(
                addAccount(QStringLiteral("Account %1").arg(kind), kind, 100.01 * kind, 7.5 * kind));
    };
    addAccounts();
    writes.accounts.push_back(writes.accounts.back() + 1000);  // an account that never was
    for (int batch = 0; batch < 30; ++batch) {
        SCOPED_TRACE(batch);
        for (int i = 0; i < 25; ++i)
            writes.runOne();
        expectTotalsMatchRecount();
    }
    ASSERT_GT(count("transakcje"), 100);
    ASSERT_GT(count("wewnetrzne"), 50);

    // Starting over empties the bookkeeping tables together; the new accounts
    // start from nothing.
    {
        Transaction transaction(db());
        for (const char* table : {"kategorie", "konta", "kontrahent", "szablony", "szablonywewnetrzne", "transakcje",
                                  "wewnetrzne", "zaplanowane", "zaplanowanewewnetrzne"})
            ASSERT_TRUE(db().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table))));
        ASSERT_TRUE(transaction.commit());
    }
    for (const TotalsTable* table : AllTotalsTables)
        EXPECT_TRUE(kept(*table).empty()) << table->name;
    writes.accounts.clear();
    addAccounts();
    for (int i = 0; i < 50; ++i)
        writes.runOne();
    expectTotalsMatchRecount();
}

// Kept totals changed behind the triggers' back: every group whose figures
// differ from a recount is named once, table by table in key order, also
// where it is on one side only or holds a figure that is no whole number of
// cents; a group come down to nothing is no difference.
TEST_F(AccountTotalsTest, ARecountNamesEveryGroupWhoseKeptTotalsDiffer)
{
    const qint64 a = addAccount(QStringLiteral("A"), 1);
    const qint64 b = addAccount(QStringLiteral("B"), 2);
    addEntry("transakcje", QDate(2024, 1, 2), 1, 10.10, a, QStringLiteral("a"), 3);
    addEntry("transakcje", QDate(2024, 2, 2), 2, 0.30, b, QStringLiteral("b"), 4);
    addEntry("transakcje", QDate(2024, 2, 9), 2, 0.40, b, QStringLiteral("b"), 4);
    addTransfer("wewnetrzne", QDate(2024, 3, 1), 5, a, b);
    ASSERT_EQ(KeptTotalsDifferingFromRecount(db()), std::optional(std::vector<KeptTotalsGroup>()));

    ASSERT_TRUE(
        db().executeScript("UPDATE sumymiesiecznekont SET ile = ile + 1 WHERE miesiac = '2024-02';"
                           "UPDATE sumymiesiecznekont SET przelewyna = 499 WHERE miesiac = '2024-03';"
                           "DELETE FROM sumymiesiecznekategorii WHERE kategoria = 'a';"
                           "INSERT INTO sumymiesiecznekontrahentow VALUES (77, '2023-05', 0, 0, 0);"
                           "INSERT INTO sumymiesiecznekontrahentow VALUES (77, '2023-06', 1, 0, 0);"
                           "UPDATE sumykont SET wydatki = 'x'"));
    const auto group = [](const char* table, QVariantList key, const char* month = "") {
        return KeptTotalsGroup{QLatin1String(table), std::move(key), QLatin1String(month)};
    };
    EXPECT_EQ(
        KeptTotalsDifferingFromRecount(db()),
        std::optional(std::vector<KeptTotalsGroup>{
            group("sumymiesiecznekont", {a}, "2024-03"), group("sumymiesiecznekont", {b}, "2024-02"),
            group("sumymiesiecznekont", {b}, "2024-03"),
            group("sumymiesiecznekategorii", {1, QStringLiteral("a")}, "2024-01"),
            group("sumymiesiecznekontrahentow", {77}, "2023-06"), group("sumykont", {a}), group("sumykont", {b})}));
    ASSERT_TRUE(RefillAccountTotals(db()));
    EXPECT_EQ(KeptTotalsDifferingFromRecount(db()), std::optional(std::vector<KeptTotalsGroup>()));
}

// The triggers take amounts from 0.00 to the largest the program counts,
// whoever writes (an amount beyond would clamp or overflow in whole cents),
// also above what an amount box takes; at the largest amount a box takes they
// and a recount agree to the cent.
TEST_F(AccountTotalsTest, TheTriggersRefuseAmountsOutsideTheRangeAndAgreeWithARecountAtItsBounds)
{
    const qint64 a = addAccount(QStringLiteral("A"), 2, 9999999.99, 9999999.99);
    const qint64 b = addAccount(QStringLiteral("B"), 2);
    const qint64 other = addAccount(QStringLiteral("C"), 2);
    const struct {
        const char* what;
        SqlCondition statement;
        bool taken;
    } cases[] = {
        {"largest income",
         {"INSERT INTO transakcje (data, rodzaj, przychod, wydatek, konto) VALUES ('2024-01-01', 1, ?, 0, ?)",
          {9999999.99, a}},
         true},
        {"largest expense",
         {"INSERT INTO transakcje (data, rodzaj, przychod, wydatek, konto) VALUES ('2024-01-01', 2, 0, ?, ?)",
          {9999999.99, a}},
         true},
        {"largest transfer",
         {"INSERT INTO wewnetrzne (data, kwota, zkonta, nakonto) VALUES ('2024-01-01', ?, ?, ?)", {9999999.99, a, b}},
         true},
        {"zero",
         {"INSERT INTO transakcje (data, rodzaj, przychod, wydatek, konto) VALUES ('2024-01-01', 1, 0, 0, ?)", {a}},
         true},
        {"a cent above an amount box",
         {"INSERT INTO transakcje (data, rodzaj, przychod, wydatek, konto) VALUES ('2024-01-01', 1, ?, 0, ?)",
          {10000000.00, other}},
         true},
        {"transfer above an amount box",
         {"INSERT INTO wewnetrzne (data, kwota, zkonta, nakonto) VALUES ('2024-01-01', ?, ?, ?)",
          {10000000.50, other, b}},
         true},
        // Alone in every group of totals it counts in: no sum may pass it.
        {"the largest counted",
         {"INSERT INTO transakcje (data, rodzaj, przychod, wydatek, konto) VALUES ('2023-01-01', 2, 0, ?, ?)",
          {LargestCountedAmount, other}},
         true},
        {"above the largest counted",
         {"INSERT INTO transakcje (data, rodzaj, przychod, wydatek, konto) VALUES ('2024-01-01', 1, ?, 0, ?)",
          {LargestCountedAmount + 1, other}},
         false},
        {"1e308",
         {"INSERT INTO transakcje (data, rodzaj, przychod, wydatek, konto) VALUES ('2024-01-01', 2, 0, ?, ?)",
          {1e308, a}},
         false},
        {"negative",
         {"INSERT INTO transakcje (data, rodzaj, przychod, wydatek, konto) VALUES ('2024-01-01', 2, 0, ?, ?)",
          {-5.0, a}},
         false},
        {"transfer too large",
         {"INSERT INTO wewnetrzne (data, kwota, zkonta, nakonto) VALUES ('2024-01-01', ?, ?, ?)", {1e19, a, b}},
         false},
        {"changed beyond", {"UPDATE transakcje SET wydatek=? WHERE wydatek>0", {1e19}}, false},
        {"transfer changed beyond", {"UPDATE wewnetrzne SET kwota=?", {-0.01}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(db().execute(c.statement), c.taken);
    }
    // Many of the largest amounts on one account, counted both ways.
    {
        Transaction many(db());
        for (int i = 0; i < 1000; ++i) {
            addEntry("transakcje", QDate(2024, 2, 1), 1, 9999999.99, a);
            addTransfer("wewnetrzne", QDate(2024, 2, 1), 9999999.99, b, a);
        }
        ASSERT_TRUE(many.commit());
    }
    expectTotalsMatchRecount();
    const std::optional<AccountTotalsRow> totals = QueryAccountTotalsOf(db(), a);
    ASSERT_TRUE(totals);
    EXPECT_EQ(totals->totals.incomes, Cents(1001) * 999999999);
    EXPECT_EQ(totals->totals.balance(), Cents(2000) * 999999999 - Cents(999999999));
    const SumsByKey before = kept();
    ASSERT_TRUE(RefillAccountTotals(db()));
    EXPECT_EQ(kept(), before);
}

// A recount counts each row's month and amounts as the triggers count them,
// whatever the date holds (a text of several-byte characters, bytes that are
// no UTF-8, a zero byte, a number, bytes) and at the edges of rounding to the
// cent: every group it gives is the one the triggers keep.
TEST_F(AccountTotalsTest, ARecountCountsEveryDateAndAmountAsTheTriggersDo)
{
    const qint64 a = addAccount(QStringLiteral("A"), 1);
    const qint64 b = addAccount(QStringLiteral("B"), 2);
    const char* const dates[] = {
        "'2024-05-17'",
        "'2024-05'",
        "'24'",
        "'2024-żó-05'",
        "'żółw-2024-05'",
        "CAST(x'32303234b42d3035' AS TEXT)",    // a continuation byte where a digit was
        "CAST(x'3230c3' AS TEXT)",              // cut after a leading byte
        "CAST(x'3230f0b4b4b42d3035' AS TEXT)",  // a leading byte whose character runs on
        "CAST(x'32300032342d3035' AS TEXT)",    // a zero byte within
        "20240517",
        "2024.5",
        "x'323032342d3035'",
    };
    const double amounts[] = {
        0, 0.005, 0.015, 1.005, 2.675, 0.125, 9999999.99, 45035996273704.97, LargestCountedAmount};
    const size_t amountCount = std::size(amounts);
    Transaction writes(db());
    for (size_t i = 0; i < std::size(dates); ++i) {
        SCOPED_TRACE(dates[i]);
        const double income = amounts[i % amountCount], expense = amounts[(i + 1) % amountCount];
        ASSERT_TRUE(db().execute({QStringLiteral("INSERT INTO transakcje (data, rodzaj, kategoria, przychod, wydatek, "
                                                 "konto, kontrahent) VALUES (%1, 1, 'a', ?, ?, ?, 3)")
                                      .arg(QLatin1String(dates[i])),
                                  {income, expense, a}}));
        ASSERT_TRUE(db().execute({QStringLiteral("INSERT INTO wewnetrzne (data, kwota, zkonta, nakonto) "
                                                 "VALUES (%1, ?, ?, ?)")
                                      .arg(QLatin1String(dates[i])),
                                  {amounts[(i + 2) % amountCount], a, b}}));
    }
    ASSERT_TRUE(writes.commit());
    EXPECT_EQ(KeptTotalsDifferingFromRecount(db()), std::optional(std::vector<KeptTotalsGroup>()));
}

// The recount's pass tells whether every amount of the done entries and
// transfers is one the program counts, and their sum: an amount of any other
// kind, written past the triggers, in either table is found.
TEST_F(AccountTotalsTest, ARecountTellsWhetherItCountedOnlyAmountsTheProgramCounts)
{
    const qint64 a = addAccount(QStringLiteral("A"), 1);
    const qint64 b = addAccount(QStringLiteral("B"), 2);
    addEntry("transakcje", QDate(2024, 1, 2), 1, 10.10, a, QStringLiteral("a"), 3);
    addEntry("transakcje", QDate(2024, 2, 2), 2, 0.30, b, QStringLiteral("b"), 4);
    addTransfer("wewnetrzne", QDate(2024, 3, 1), 5, a, b);
    const KeptTotalsRecount sound = RecountAgainstKeptTotals(db());
    EXPECT_EQ(sound.differing, std::optional(std::vector<KeptTotalsGroup>()));
    EXPECT_TRUE(sound.countedAmountsOnly);
    EXPECT_DOUBLE_EQ(sound.amountsTogether, 10.10 + 0.30 + 5);

    const struct {
        const char* what;
        const char* table;
        const char* change;
    } cases[] = {
        {"an income above the bound", "transakcje", "UPDATE transakcje SET przychod = 1e300 WHERE przychod > 0"},
        {"a negative expense", "transakcje", "UPDATE transakcje SET wydatek = -0.01 WHERE wydatek > 0"},
        {"an expense as a text", "transakcje", "UPDATE transakcje SET wydatek = '12,50 zl' WHERE wydatek > 0"},
        {"a transfer's amount as bytes", "wewnetrzne", "UPDATE wewnetrzne SET kwota = x'35'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Rolled back after each case.
        Transaction change(db());
        ASSERT_TRUE(db().execute(QStringLiteral("DROP TRIGGER sumykont_%1_update").arg(QLatin1String(c.table))));
        ASSERT_TRUE(db().execute(c.change));
        EXPECT_FALSE(RecountAgainstKeptTotals(db()).countedAmountsOnly);
    }
    EXPECT_TRUE(RecountAgainstKeptTotals(db()).countedAmountsOnly);
}

TEST_F(AccountTotalsTest, KindsSumTheirAccountsAndLeaveOutEntriesOfAccountsThatAreGone)
{
    const qint64 cash = addAccount(QStringLiteral("Wallet"), 1, 100.10);
    const qint64 bank = addAccount(QStringLiteral("Current"), 2, 2000, 0.25);
    const qint64 savings = addAccount(QStringLiteral("Savings"), 2, 500);
    const qint64 gone = addAccount(QStringLiteral("Closed"), 1, 40);
    addEntry("transakcje", QDate(2024, 1, 2), 1, 1234567.89, bank);
    addEntry("transakcje", QDate(2024, 1, 3), 2, 0.01, cash);
    addEntry("transakcje", QDate(2024, 1, 4), 2, 300, gone);
    addEntry("zaplanowane", QDate(2024, 1, 5), 1, 999, cash);
    addTransfer("wewnetrzne", QDate(2024, 1, 6), 50.5, bank, cash);
    addTransfer("wewnetrzne", QDate(2024, 1, 7), 70, bank, savings);
    addTransfer("wewnetrzne", QDate(2024, 1, 8), 5, gone, cash);
    addTransfer("zaplanowanewewnetrzne", QDate(2024, 1, 9), 999, bank, cash);
    ASSERT_TRUE(db().execute({"DELETE FROM konta WHERE id=?", {gone}}));

    const std::vector<KindTotalsRow> kinds = QueryKindTotals(db()).value();
    ASSERT_EQ(kinds.size(), 2u);
    EXPECT_EQ(kinds[0].kind, 1);
    const TotalsInCents& cashKind = kinds[0].totals;
    EXPECT_EQ((std::array{cashKind.opening, cashKind.openingDebt, cashKind.incomes, cashKind.expenses,
                          cashKind.transfersIn, cashKind.transfersOut}),
              (std::array<Cents, 6>{10010, 0, 0, 1, 5050 + 500, 0}));
    EXPECT_EQ(kinds[1].kind, 2);
    const TotalsInCents& bankKind = kinds[1].totals;
    // The transfer between the two bank accounts goes in and out of the kind.
    EXPECT_EQ((std::array{bankKind.opening, bankKind.openingDebt, bankKind.incomes, bankKind.expenses,
                          bankKind.transfersIn, bankKind.transfersOut}),
              (std::array<Cents, 6>{250000, 25, 123456789, 0, 7000, 5050 + 7000}));
    EXPECT_EQ(bankKind.balance(), 250000 - 25 + 123456789 - 5050);

    std::vector<qint64> ids;
    for (const AccountTotalsRow& row : QueryAccountTotals(db()))
        ids.push_back(row.account);
    EXPECT_EQ(ids, (std::vector<qint64>{cash, bank, savings}));
}

TEST_F(AccountTotalsTest, AnotherProgramWritingTheFileKeepsTheTotalsRight)
{
    // A plain connection with SQLite's defaults, as the stock sqlite3 tool
    // opens the file: none of the program's settings or functions.
    const qint64 cash = addAccount(QStringLiteral("Wallet"), 1);
    const qint64 bank = addAccount(QStringLiteral("Current"), 2);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(DataFilePath()).constData(), &other, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    const QString script =
        QStringLiteral(
            "INSERT INTO transakcje (data, rodzaj, przychod, wydatek, konto) VALUES ('2024-03-01', 1, 10.1, 0, %1);"
            "INSERT INTO transakcje (data, rodzaj, przychod, wydatek, konto) VALUES ('2024-03-02', 2, 0, 0.2, %1);"
            "INSERT INTO wewnetrzne (data, kwota, zkonta, nakonto) VALUES ('2024-03-03', 3.3, %1, %2);"
            "UPDATE transakcje SET przychod=przychod*2 WHERE rodzaj=1;"
            "UPDATE wewnetrzne SET zkonta=%2, nakonto=%1;"
            "DELETE FROM transakcje WHERE rodzaj=2;")
            .arg(cash)
            .arg(bank);
    char* error = nullptr;
    const int rc = sqlite3_exec(other, script.toUtf8().constData(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(other);
    ASSERT_EQ(rc, SQLITE_OK) << message;

    expectTotalsMatchRecount();
    EXPECT_EQ(kept(), (SumsByKey{{key(cash), {2020, 0, 330, 0, 1}}, {key(bank), {0, 0, 0, 330, 0}}}));
}

// ---- The schema upgrade -------------------------------------------------------------

class AccountTotalsUpgradeTest : public AccountTotalsTest {
protected:
    void SetUp() override
    {
        AccountTotalsTest::SetUp();
        cash_ = addAccount(QStringLiteral("Wallet"), 1, 10);
        bank_ = addAccount(QStringLiteral("Current"), 2, 0, 5);
        addEntry("transakcje", QDate(2024, 2, 1), 1, 120.55, cash_);
        addTransfer("wewnetrzne", QDate(2024, 2, 2), 20.05, cash_, bank_);
    }
    // The file as a build from before the totals left it: no table, no
    // triggers, the category index without the amounts, no wizard's mark;
    // entries written after.
    void makeOlderFile()
    {
        for (const SchemaObject& object : AccountTotalsSchema())
            ASSERT_TRUE(db().execute(QStringLiteral("DROP %1 %2").arg(object.type, object.name)));
        ASSERT_TRUE(db().execute("DROP TABLE kreatorwtoku"));
        ASSERT_TRUE(db().execute("DROP INDEX transakcje_kategoria"));
        ASSERT_TRUE(db().execute("CREATE INDEX transakcje_kategoria ON transakcje (rodzaj, kategoria)"));
        addEntry("transakcje", QDate(2024, 2, 3), 2, 7.77, bank_);
        addTransfer("wewnetrzne", QDate(2024, 2, 4), 1.5, bank_, cash_);
    }
    // Runs the start-up upgrade on a fresh connection.
    bool startUp()
    {
        CloseDatabase();
        const bool upgraded = UpgradeSchemaAndLoadFormats();
        return ConnectDatabase() && upgraded;
    }
    QString storedSql(const QString& name)
    {
        return db().scalar({"SELECT sql FROM sqlite_master WHERE name=?", {name}}).toString();
    }
    qint64 schemaVersion() { return db().scalar("PRAGMA schema_version").toLongLong(); }

    qint64 cash_ = 0;
    qint64 bank_ = 0;
};

TEST_F(AccountTotalsUpgradeTest, OlderFileGetsItsTotalsAndIndexAtStartUpOnceOnly)
{
    makeOlderFile();
    ASSERT_TRUE(startUp());
    expectTotalsMatchRecount();
    EXPECT_EQ(kept(), (SumsByKey{{key(cash_), {12055, 0, 150, 2005, 1}}, {key(bank_), {0, 777, 2005, 150, 1}}}));
    EXPECT_EQ(storedSql(QStringLiteral("transakcje_kategoria")),
              QStringLiteral(
                  "CREATE INDEX transakcje_kategoria ON transakcje (rodzaj, kategoria, data, id, przychod, wydatek)"));
    EXPECT_EQ(storedSql(QStringLiteral("kreatorwtoku")),
              QStringLiteral("CREATE TABLE kreatorwtoku (rozpoczety TEXT NOT NULL)"));
    // The triggers work from now on.
    addEntry("transakcje", QDate(2024, 2, 5), 1, 1, bank_);
    expectTotalsMatchRecount();

    // A later start finds everything in place and writes nothing.
    const qint64 version = schemaVersion();
    ASSERT_TRUE(startUp());
    EXPECT_EQ(schemaVersion(), version);
    expectTotalsMatchRecount();
}

TEST_F(AccountTotalsUpgradeTest, TotalsOfAnEarlierBuildGainTheEntryCountsAndTheMonths)
{
    // The per-account totals as an earlier build kept them: no entry count,
    // no monthly tables; an entry written after it left them.
    for (const SchemaObject& object : AccountTotalsSchema())
        ASSERT_TRUE(db().execute(QStringLiteral("DROP %1 %2").arg(object.type, object.name)));
    ASSERT_TRUE(
        db().execute("CREATE TABLE sumykont (\n  konto INTEGER PRIMARY KEY,\n  przychody INTEGER NOT NULL DEFAULT 0,\n"
                     "  wydatki INTEGER NOT NULL DEFAULT 0,\n  przelewyna INTEGER NOT NULL DEFAULT 0,\n"
                     "  przelewyz INTEGER NOT NULL DEFAULT 0\n)"));
    ASSERT_TRUE(
        db().execute({"INSERT INTO sumykont VALUES (?, 12055, 0, 0, 2005), (?, 0, 0, 2005, 0)", {cash_, bank_}}));
    addEntry("transakcje", QDate(2024, 3, 1), 2, 1.01, cash_, QStringLiteral("b"));

    ASSERT_TRUE(startUp());
    expectTotalsMatchRecount();
    EXPECT_EQ(kept(), (SumsByKey{{key(cash_), {12055, 101, 0, 2005, 2}}, {key(bank_), {0, 0, 2005, 0, 0}}}));
    EXPECT_EQ(kept(AccountMonthsTable), (SumsByKey{{key(cash_) + QStringLiteral("|2024-02"), {12055, 0, 0, 2005, 1}},
                                                   {key(cash_) + QStringLiteral("|2024-03"), {0, 101, 0, 0, 1}},
                                                   {key(bank_) + QStringLiteral("|2024-02"), {0, 0, 2005, 0, 0}}}));
    EXPECT_EQ(kept(CategoryMonthsTable), (SumsByKey{{QStringLiteral("1|a|2024-02"), {12055, 0, 1}},
                                                    {QStringLiteral("2|b|2024-03"), {0, 101, 1}}}));
}

TEST_F(AccountTotalsUpgradeTest, UpToDateTotalsAreLeftAsTheyAre)
{
    // A start-up that found anything of a new file to make anew would count
    // the totals afresh and take this cent away.
    ASSERT_TRUE(db().execute({"UPDATE sumykont SET przychody=przychody+1 WHERE konto=?", {cash_}}));
    ASSERT_TRUE(startUp());
    EXPECT_EQ(kept()[key(cash_)][0], 12056);
}

TEST_F(AccountTotalsUpgradeTest, MissingOrChangedTriggerIsMadeAnewAndTheTotalsRecounted)
{
    ASSERT_TRUE(db().execute("DROP TRIGGER sumykont_transakcje_delete"));
    ASSERT_TRUE(db().execute("DELETE FROM transakcje"));  // unseen by the totals
    ASSERT_TRUE(db().execute("DROP TRIGGER sumykont_wewnetrzne_insert"));
    ASSERT_TRUE(
        db().execute("CREATE TRIGGER sumykont_wewnetrzne_insert AFTER INSERT ON wewnetrzne BEGIN SELECT 1; END"));
    addTransfer("wewnetrzne", QDate(2024, 2, 6), 9, bank_, cash_);  // unseen too
    ASSERT_NE(kept(), recount(AccountTotalsTable));

    ASSERT_TRUE(startUp());
    expectTotalsMatchRecount();
    EXPECT_EQ(kept(), (SumsByKey{{key(cash_), {0, 0, 900, 2005, 0}}, {key(bank_), {0, 0, 2005, 900, 0}}}));
}

TEST_F(AccountTotalsUpgradeTest, FailedUpgradeLeavesTheFileAsItWas)
{
    makeOlderFile();
    // Something of another kind in the way of the totals table stops the upgrade.
    ASSERT_TRUE(db().execute("CREATE VIEW sumykont AS SELECT 1 AS konto"));
    const qint64 version = schemaVersion();
    EXPECT_FALSE(startUp());
    EXPECT_EQ(schemaVersion(), version);
    EXPECT_EQ(db().columnNames(QStringLiteral("wersjabazy")).size(), 2);
    EXPECT_EQ(storedSql(QStringLiteral("transakcje_kategoria")),
              QStringLiteral("CREATE INDEX transakcje_kategoria ON transakcje (rodzaj, kategoria)"));
}

}  // namespace
