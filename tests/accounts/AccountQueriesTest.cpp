// The accounts folder's statements: scope balances and period figures, the
// account row, the reference count and the delete, the list filters.
#include "accounts/AccountQueries.h"
#include "core/data/AccountTotals.h"
#include "core/data/CoreQueries.h"
#include "core/data/Formats.h"
#include "core/data/ListQueries.h"
#include "core/data/SchemaUpgrade.h"
#include "tests/support/Failures.h"
#include "tests/support/PeriodCases.h"
#include "tests/support/TestDataFile.h"

#include <gtest/gtest.h>

#include <string>

namespace brivna::test {
namespace {

// A data file as the program finds it after its start: with the totals it keeps per account.
class AccountsDataTest : public DataFileTest {
protected:
    void SetUp() override
    {
        // The base class sets up the data file first; the upgrade then works on it. A failed
        // assertion here keeps the test body from running.
        DataFileTest::SetUp();
        ASSERT_TRUE(UpgradeSchemaAndLoadFormats());
    }
};

// Three accounts: two bank accounts and a cash account, with one transfer
// inside the bank kind and one from the bank kind to cash.
class ScopeFiguresTest : public AccountsDataTest {
protected:
    void SetUp() override
    {
        AccountsDataTest::SetUp();
        // After the kind come the opening amount, an amount taken off it, and one that no expected
        // figure below includes. Bank B therefore opens at 0 − 300 = −300, and its 500 appears
        // nowhere. The three openings add up to 1000 − 300 + 50 = 750.
        bankA = addAccount(QStringLiteral("Bank A"), 2, 1000, 0, 0, QDate(2024, 1, 1));
        bankB = addAccount(QStringLiteral("Bank B"), 2, 0, 300, 500, QDate(2024, 1, 1));
        // Created inside May, the period of most tests.
        cash = addAccount(QStringLiteral("Cash"), 1, 50, 0, 0, QDate(2024, 5, 10));
        // The number after the date is the direction: 1 is an income, 2 an expense.
        addEntry("transakcje", QDate(2024, 4, 1), 1, 2000, bankA);         // income before May
        addEntry("transakcje", QDate(2024, 4, 2), 2, 150.25, bankB);       // expense before May
        addEntry("transakcje", QDate(2024, 5, 3), 2, 99.99, bankA);        // expense in May
        addEntry("transakcje", QDate(2024, 5, 12), 2, 10, cash);           // expense in May
        addEntry("transakcje", QDate(2024, 6, 1), 1, 400, bankA);          // income after May
        addTransfer("wewnetrzne", QDate(2024, 4, 20), 500, bankA, bankB);  // inside the bank kind
        addTransfer("wewnetrzne", QDate(2024, 5, 11), 200, bankA, cash);   // from bank to cash
        // Planned items and an entry of an account that does not exist count nowhere.
        addEntry("zaplanowane", QDate(2024, 5, 20), 1, 7777, bankA);
        addTransfer("zaplanowanewewnetrzne", QDate(2024, 5, 20), 888, bankA, cash);
        // The amounts of these uncounted rows are large, so counting one by mistake would plainly
        // shift the totals.
        addEntry("transakcje", QDate(2024, 5, 5), 1, 99999, 4242);
    }

    qint64 bankA = 0, bankB = 0, cash = 0;
};

// The tree and the balances of part of the accounts would mislead: a read
// that fails part-way gives none.
TEST_F(ScopeFiguresTest, TheTreeAndTheTotalsAreReadWholeOrNotAtAll)
{
    // Shows first that the reads work and how many rows they give: three accounts of two kinds.
    ASSERT_EQ(QueryAccountTree(db()).size(), 3u);
    ASSERT_EQ(QueryAccountTotals(db()).size(), 3u);
    ASSERT_EQ(QueryKindTotals(db()).value().size(), 2u);
    // One row is fewer than any of the three reads gives, so the failure comes after reading has
    // begun. The object must stay alive until the last check.
    const test::FailAfterRows failing(db(), 1);
    EXPECT_TRUE(QueryAccountTree(db()).empty());
    EXPECT_TRUE(QueryAccountTotals(db()).empty());
    // This read reports failure as an empty optional, the two above as an empty list.
    EXPECT_FALSE(QueryKindTotals(db()).has_value());
}

TEST_F(ScopeFiguresTest, BalancesOfEachScopeOverAllDates)
{
    struct Case {
        const char* scope;
        AccountScope value;
        double balance;
        double transfersIn, transfersOut;
    };
    // Bank kind: 1000 − 300 + 2000 + 400 − 150.25 − 99.99 − 200 = 2649.76. Cash: 50 − 10 + 200 =
    // 240. Bank A: 1000 + 2000 + 400 − 99.99 − 700 = 2600.01. Bank B: −300 − 150.25 + 500 = 49.75.
    // Account 4242 has an entry of 99999 but no account row, so its figures are zero.
    const Case cases[] = {
        // 1000 − 300 + 2000 + 400 − 150.25 − 99.99 − 10 + 50; transfers cancel out.
        {"all accounts", AccountScope::all(), 2889.76, 700, 700},
        // The transfer inside the kind counts in and out; the one to cash leaves it.
        {"bank kind", AccountScope::kind(2), 2649.76, 500, 700},
        {"cash kind", AccountScope::kind(1), 240, 200, 0},
        {"bank A", AccountScope::account(bankA), 2600.01, 0, 700},
        {"bank B", AccountScope::account(bankB), 49.75, 500, 0},
        {"an account that is gone", AccountScope::account(4242), 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scope);
        const AccountFlows flows = QueryScopeFlows(db(), c.value);
        EXPECT_DOUBLE_EQ(flows.balance(), c.balance);
        // The two directions are checked separately because the balance holds only their
        // difference: the same error in both would cancel out there.
        EXPECT_DOUBLE_EQ(flows.transfersIn, c.transfersIn);
        EXPECT_DOUBLE_EQ(flows.transfersOut, c.transfersOut);
    }
}

TEST_F(ScopeFiguresTest, PeriodSplitsAtItsFirstDayWithAccountsPlacedByTheirCreationDay)
{
    // The whole period adds up as start 2549.75, plus the cash opening 50, less expenses 109.99,
    // which gives the end balance 2489.76.
    const PeriodFigures may = QueryPeriodFigures(db(), AccountScope::all(), QDate(2024, 5, 1), QDate(2024, 5, 31));
    // Before May: the two bank accounts' openings, the April entries; the April
    // transfer inside the bank kind cancels out.
    EXPECT_DOUBLE_EQ(may.startBalance(), 1000 - 300 + 2000 - 150.25);
    // The cash account was created inside May: its opening counts within.
    EXPECT_DOUBLE_EQ(may.within.openingBalance(), 50);
    // Openings of all accounts created by the end of the period, whether before it or inside it:
    // 1000 − 300 + 50.
    EXPECT_DOUBLE_EQ(may.openingShown(), 750);
    EXPECT_DOUBLE_EQ(may.within.incomes, 0);
    // The two May expenses, 99.99 from Bank A and 10 from Cash.
    EXPECT_DOUBLE_EQ(may.within.expenses, 109.99);
    // The transfer from Bank A to Cash has both ends in this scope, so it counts in both
    // directions and leaves the balance alone.
    EXPECT_DOUBLE_EQ(may.within.transfersIn, 200);
    EXPECT_DOUBLE_EQ(may.within.transfersOut, 200);
    // The June income lies after the period.
    EXPECT_EQ(may.endBalance(), 2489.76);
    // Compared without tolerance, so the result must be the double nearest to the cent amount: 50
    // − 109.99 = −59.99.
    EXPECT_EQ(may.change(), -59.99);

    // Cash did not exist on 1 May, so it starts at 0 and ends at 50 + 200 − 10 = 240.
    const PeriodFigures cashInMay =
        QueryPeriodFigures(db(), AccountScope::kind(1), QDate(2024, 5, 1), QDate(2024, 5, 31));
    EXPECT_DOUBLE_EQ(cashInMay.startBalance(), 0);
    EXPECT_DOUBLE_EQ(cashInMay.endBalance(), 240);

    // Both ends of the April transfer are bank accounts: the 500 shows in each direction, and the
    // change is the income less the expense, 1849.75.
    const PeriodFigures bankKindInApril =
        QueryPeriodFigures(db(), AccountScope::kind(2), QDate(2024, 4, 1), QDate(2024, 4, 30));
    EXPECT_DOUBLE_EQ(bankKindInApril.within.transfersIn, 500);
    EXPECT_DOUBLE_EQ(bankKindInApril.within.transfersOut, 500);
    EXPECT_DOUBLE_EQ(bankKindInApril.change(), 2000 - 150.25);
}

TEST_F(ScopeFiguresTest, AnAccountCreatedAfterThePeriodCountsNowhereButItsEntriesInThePeriodDo)
{
    // Created in July with an opening of 1000, but given an entry in May. The May figures leave
    // the opening out and count the entry, so the end balance is 25.
    const qint64 late = addAccount(QStringLiteral("Late"), 6, 1000, 0, 0, QDate(2024, 7, 1));
    addEntry("transakcje", QDate(2024, 5, 15), 1, 25, late);
    const PeriodFigures may =
        QueryPeriodFigures(db(), AccountScope::account(late), QDate(2024, 5, 1), QDate(2024, 5, 31));
    EXPECT_DOUBLE_EQ(may.openingShown(), 0);
    EXPECT_DOUBLE_EQ(may.startBalance(), 0);
    EXPECT_DOUBLE_EQ(may.endBalance(), 25);
}

TEST_F(ScopeFiguresTest, AllTimeHasNothingBeforeIt)
{
    // Null dates stand for a period without limits. Its end balance must then equal the one from
    // QueryScopeFlows, which takes no dates at all.
    const PeriodFigures all = QueryPeriodFigures(db(), AccountScope::all(), QDate(), QDate());
    EXPECT_DOUBLE_EQ(all.startBalance(), 0);
    EXPECT_DOUBLE_EQ(all.endBalance(), QueryScopeFlows(db(), AccountScope::all()).balance());
    EXPECT_DOUBLE_EQ(all.openingShown(), 750);
}

// ---- Period figures against a full read --------------------------------------------

// Accounts of three kinds and one that is gone with its entries left behind,
// under entries and transfers spread across sixteen months and changed after.
class PeriodFiguresTableTest : public AccountsDataTest {
protected:
    void SetUp() override
    {
        AccountsDataTest::SetUp();
        accounts = {addAccount(QStringLiteral("Wallet"), 1, 10, 0, 0, QDate(2023, 1, 1)),
                    addAccount(QStringLiteral("Bank A"), 2, 1000, 0, 0, QDate(2023, 1, 1)),
                    addAccount(QStringLiteral("Bank B"), 2, 0, 50, 0, QDate(2024, 3, 15)),
                    addAccount(QStringLiteral("Card"), 3, 0, 0, 500, QDate(2023, 1, 1))};
        // Kept out of accounts, because the test later makes a scope for each member of that list,
        // but put into used so that it gets entries like the others.
        const qint64 gone = addAccount(QStringLiteral("Closed"), 2);
        std::vector<qint64> used = accounts;
        used.push_back(gone);
        AddEntriesAcrossMonths(db(), used, {QStringLiteral("a"), QStringLiteral("b")});
        // Deletes the row directly, since DeleteUnusedAccount refuses an account that still has
        // entries. Its entries stay behind without an account.
        EXPECT_TRUE(db().execute({"DELETE FROM konta WHERE id=?", {gone}}));
    }
    // The scope's movements summed over every entry and transfer whose date
    // meets the condition, the plain way.
    AccountFlows fullRead(const SqlCondition& scope, const SqlCondition& dates)
    {
        // Table and column names cannot be bound as parameters, so they are put into the text. The
        // join drops entries whose account is gone and lets the scope condition test the account's
        // kind. SUM over no rows gives NULL, hence the 0 passed beside the query.
        auto sum = [&](const char* table, const char* side, const char* amount) {
            return GetFieldNumber(
                db().query(SqlCondition(QStringLiteral("SELECT SUM(m.%1) FROM %2 AS m JOIN konta ON konta.id=m.%3 "
                                                       "WHERE ")
                                            .arg(QLatin1String(amount), QLatin1String(table), QLatin1String(side)))
                           + scope + dates),
                0);
        };
        AccountFlows flows;
        flows.incomes = sum("transakcje", "konto", "przychod");
        flows.expenses = sum("transakcje", "konto", "wydatek");
        // A transfer belongs to a scope once through its destination and once through its source,
        // so the same table is summed twice with a different joined column.
        flows.transfersIn = sum("wewnetrzne", "nakonto", "kwota");
        flows.transfersOut = sum("wewnetrzne", "zkonta", "kwota");
        return flows;
    }
    // Compares the four movements exactly and leaves the openings out, since fullRead does not
    // fill them.
    static void expectSameMovements(const AccountFlows& found, const AccountFlows& expected)
    {
        EXPECT_EQ(found.incomes, expected.incomes);
        EXPECT_EQ(found.expenses, expected.expenses);
        EXPECT_EQ(found.transfersIn, expected.transfersIn);
        EXPECT_EQ(found.transfersOut, expected.transfersOut);
    }

    std::vector<qint64> accounts;
};

TEST_F(PeriodFiguresTableTest, EveryPeriodAndScopeGivesWhatAFullReadGives)
{
    // Pairs each scope with the same choice written directly in SQL. The condition follows WHERE,
    // so the scope of all accounts needs one that is always true. Kind 4 and account 4242 match no
    // account and must give zeros.
    std::vector<std::pair<AccountScope, SqlCondition>> scopes{
        {AccountScope::all(), " 1=1 "},
        {AccountScope::kind(1), {" konta.rodzaj=? ", {1}}},
        {AccountScope::kind(2), {" konta.rodzaj=? ", {2}}},
        {AccountScope::kind(3), {" konta.rodzaj=? ", {3}}},
        {AccountScope::kind(4), {" konta.rodzaj=? ", {4}}},
        {AccountScope::account(4242), {" konta.id=? ", {4242}}},
    };
    for (qint64 account : accounts)
        scopes.push_back({AccountScope::account(account), {" konta.id=? ", {account}}});
    for (const PeriodCase& period : PeriodCasesOfEveryKind()) {
        SCOPED_TRACE(period.name.toStdString());
        for (const auto& [scope, condition] : scopes) {
            // Puts level and id into one number for the failure message: level 1 with id 2 would
            // read 10002.
            SCOPED_TRACE(int(scope.level) * 10000 + scope.id);
            const PeriodFigures figures = QueryPeriodFigures(db(), scope, period.first, period.last);
            // A period with no first day has nothing before it, so the whole history must be found
            // within it.
            if (period.first.isNull()) {
                expectSameMovements(figures.before, AccountFlows{});
                expectSameMovements(figures.within, fullRead(condition, " "));
            } else {
                // The first day belongs to the period, not to the time before it: strictly earlier
                // dates go to before, while both end days count in within. No entry can fall into
                // both.
                expectSameMovements(figures.before, fullRead(condition, {" AND m.data<? ", {period.first}}));
                expectSameMovements(figures.within, fullRead(condition, {" AND m.data>=? AND m.data<=? ",
                                                                         {period.first, period.last}}));
            }
        }
    }
}

using AccountRowTest = AccountsDataTest;

TEST_F(AccountRowTest, AmountsAddUpToTheCent)
{
    // An opening of 0.1 and a thousand incomes of 0.01 must give exactly 10.1. Neither amount has
    // an exact binary form, so adding them up as plain doubles would drift away from the cent.
    const qint64 account = addAccount(QStringLiteral("Many"), 2, 0.1, 0, 0, QDate(2024, 1, 1));
    // The recursive query yields the numbers 1 to 1000, one inserted entry for each.
    ASSERT_TRUE(
        db().execute({"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<1000) "
                      "INSERT INTO transakcje (data, rodzaj, przychod, konto) SELECT '2024-01-02', 1, 0.01, ? FROM n",
                      {account}}));
    const AccountFlows flows = QueryScopeFlows(db(), AccountScope::account(account));
    EXPECT_EQ(flows.balance(), 10.1);
    // A period of one day: the account was created the day before, so its 0.1 is the start balance
    // and the thousand entries lie within.
    const PeriodFigures figures = QueryPeriodFigures(db(), AccountScope::all(), QDate(2024, 1, 2), QDate(2024, 1, 2));
    EXPECT_EQ(figures.within.incomes, 10.0);
    EXPECT_EQ(figures.startBalance(), 0.1);
}

// ---- The account row -------------------------------------------------------------

TEST_F(AccountRowTest, AccountRowIsStoredAsTypedAndAnEditKeepsItsCreationDay)
{
    // Both kinds of quotes in the texts would break a statement put together from strings. The
    // opening has half a cent too much on purpose: 1234.565 must be stored as 1234.57.
    AccountDetails account{
        0, QStringLiteral("Mom's 'box'"), QStringLiteral("it's \"here\""), 4, 1234.565, 0, 10, QDate(2024, 3, 9)};
    const qint64 id = InsertAccount(db(), account);
    ASSERT_GT(id, 0);
    std::optional<AccountDetails> stored = QueryAccount(db(), id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name, account.name);
    EXPECT_EQ(stored->description, account.description);
    EXPECT_EQ(stored->opening, 1234.57);
    EXPECT_EQ(stored->created, QDate(2024, 3, 9));

    account.id = id;
    account.kind = 2;
    // The edit carries another creation day, which the update must ignore while it takes over the
    // new kind.
    account.created = QDate(2030, 1, 1);
    ASSERT_TRUE(UpdateAccount(db(), account));
    EXPECT_EQ(QueryAccount(db(), id)->kind, 2);
    EXPECT_EQ(QueryAccountCreationDate(db(), id), QDate(2024, 3, 9));
    // For an id that does not exist, the row comes back as an empty optional and the day as a null
    // date.
    EXPECT_FALSE(QueryAccount(db(), id + 100));
    EXPECT_TRUE(QueryAccountCreationDate(db(), id + 100).isNull());
}

TEST_F(AccountRowTest, DuplicateNamesIgnoreLetterCaseInEveryAlphabetAndNoWildcards)
{
    addAccount(QStringLiteral("Łódź Żółw"), 1);
    addAccount(QStringLiteral("50%_off"), 1);
    // SQLite's own case folding covers ASCII letters only, so a match here needs folding that
    // knows the Polish letters.
    EXPECT_EQ(CountAccountsNamed(db(), QStringLiteral("łÓDŹ żÓŁW")), 1);
    // Letter case is ignored but accents are not: Lodz is a different name from Łódź.
    EXPECT_EQ(CountAccountsNamed(db(), QStringLiteral("Lodz Zolw")), 0);
    EXPECT_EQ(CountAccountsNamed(db(), QStringLiteral("50%_OFF")), 1);
    // As a LIKE pattern this would match the stored 50%_off; as a plain name it matches nothing.
    EXPECT_EQ(CountAccountsNamed(db(), QStringLiteral("50%")), 0);
    EXPECT_EQ(CountAccountsNamed(db(), QStringLiteral("5_%x_off")), 0);
    // As a pattern a lone percent sign would match both accounts.
    EXPECT_EQ(CountAccountsNamed(db(), QStringLiteral("%")), 0);
}

// ---- Deleting ---------------------------------------------------------------------

class DeleteAccountTest : public AccountsDataTest {
protected:
    void SetUp() override
    {
        AccountsDataTest::SetUp();
        // Neither account has entries yet; each test adds the references it needs. The first is
        // the one to be deleted, the second stands at the other end of transfers.
        account = addAccount(QStringLiteral("Old"), 2);
        other = addAccount(QStringLiteral("Other"), 1);
    }
    int rows(const char* table)
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
    }

    qint64 account = 0, other = 0;
};

TEST_F(DeleteAccountTest, AnyReferenceRefusesTheDeleteAndKeepsEverything)
{
    struct Case {
        const char* table;
        bool transfer;
        bool toTheAccount;  // a transfer's destination (else its source)
    };
    // Each entry table appears once and each transfer table twice, so a reference missed at either
    // end of a transfer is found.
    const Case cases[] = {
        {"transakcje", false, false}, {"zaplanowane", false, false},          {"wewnetrzne", true, false},
        {"wewnetrzne", true, true},   {"zaplanowanewewnetrzne", true, false}, {"zaplanowanewewnetrzne", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + (c.transfer ? (c.toTheAccount ? " to it" : " from it") : ""));
        // Clears what the turn before left behind, so the count of one reference and one template
        // below comes from this case alone.
        for (const char* table : {"transakcje", "zaplanowane", "wewnetrzne", "zaplanowanewewnetrzne", "szablony"})
            ASSERT_TRUE(db().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table))));
        if (!c.transfer)
            addEntry(c.table, QDate(2024, 1, 1), 2, 5, account);
        else if (c.toTheAccount)
            addTransfer(c.table, QDate(2024, 1, 1), 5, other, account);
        else
            addTransfer(c.table, QDate(2024, 1, 1), 5, account, other);
        // The template names the account too, but the count below is still 1: a template is no
        // reference and does not stop a delete. It must also survive the refused one.
        ASSERT_TRUE(db().execute({"INSERT INTO szablony (rodzaj, nazwa, konto) VALUES (2, 'Rent', ?)", {account}}));
        EXPECT_EQ(CountAccountReferences(db(), account), 1);
        EXPECT_EQ(DeleteUnusedAccount(db(), account), AccountDeletion::Referenced);
        EXPECT_EQ(rows("konta"), 2);
        EXPECT_EQ(rows("szablony"), 1);
    }
}

TEST_F(DeleteAccountTest, AnUnusedAccountGoesWithTheTemplatesThatUseIt)
{
    ASSERT_TRUE(db().execute(
        {"INSERT INTO szablony (rodzaj, nazwa, konto) VALUES (2, 'Rent', ?), (1, 'Pay', ?)", {account, other}}));
    // Out names the account as source, In names it as destination, and Neither uses the other
    // account at both ends. Only the last may remain.
    ASSERT_TRUE(
        db().execute({"INSERT INTO szablonywewnetrzne (nazwa, zkonta, nakonto) VALUES "
                      "('Out', ?, ?), ('In', ?, ?), ('Neither', ?, ?)",
                      {account, other, other, account, other, other}}));
    EXPECT_EQ(DeleteUnusedAccount(db(), account), AccountDeletion::Deleted);
    EXPECT_EQ(rows("konta"), 1);
    // Joining the names checks two things at once: how many templates are left and which ones.
    EXPECT_EQ(db().scalar("SELECT GROUP_CONCAT(nazwa) FROM szablony").toString(), QStringLiteral("Pay"));
    EXPECT_EQ(db().scalar("SELECT GROUP_CONCAT(nazwa) FROM szablonywewnetrzne").toString(), QStringLiteral("Neither"));
}

TEST_F(DeleteAccountTest, AFailureHalfwayLeavesTheFileAsItWas)
{
    ASSERT_TRUE(db().execute({"INSERT INTO szablony (rodzaj, nazwa, konto) VALUES (2, 'Rent', ?)", {account}}));
    // The trigger below fires for a deleted row, so this template must exist for the delete to be
    // refused.
    ASSERT_TRUE(db().execute(
        {"INSERT INTO szablonywewnetrzne (nazwa, zkonta, nakonto) VALUES ('Out', ?, ?)", {account, other}}));
    // RAISE(ABORT) undoes only the statement that fired it. What earlier statements deleted comes
    // back only if the whole transaction is rolled back, and the three counts below check that.
    ASSERT_TRUE(
        db().executeScript("CREATE TRIGGER refuse BEFORE DELETE ON szablonywewnetrzne "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_EQ(DeleteUnusedAccount(db(), account), AccountDeletion::Failed);
    EXPECT_EQ(rows("konta"), 2);
    EXPECT_EQ(rows("szablony"), 1);
    EXPECT_EQ(rows("szablonywewnetrzne"), 1);
}

// ---- Scopes handed to the lists ------------------------------------------------------

TEST_F(ScopeFiguresTest, ScopesSelectTheirEntriesAndTransfersInTheLists)
{
    addCategory(1, QStringLiteral("a"), QStringLiteral("Salary"));
    addCategory(2, QStringLiteral("a"), QStringLiteral("Food"));
    // Returns the account names of the listed entries in date order, enough to tell the fixture's
    // entries apart.
    auto entries = [this](const AccountScope& scope) {
        QStringList accounts;
        const auto rows = QueryEntryList(db(), {.Account = scope}, ListOrder::OldestFirst);
        for (const EntryListRow& row : rows.value())
            accounts << row.account;
        return accounts;
    };
    // Returns the amounts in cents, which identify the two transfers: 500 is 50000 and 200 is
    // 20000.
    auto transfers = [this](const AccountScope& scope) {
        QList<qint64> cents;
        const auto rows = QueryTransferList(db(), {.Account = scope}, ListOrder::OldestFirst);
        for (const TransferListRow& row : rows.value())
            cents << row.amountCents;
        return cents;
    };
    const QString a = QStringLiteral("Bank A"), b = QStringLiteral("Bank B"), c = QStringLiteral("Cash");
    // The order follows the dates: 1 April, 2 April, 3 May, 12 May, 1 June. The entry of 5 May is
    // absent because its account does not exist, and the planned one because it is not an entry
    // yet.
    EXPECT_EQ(entries(AccountScope::all()), (QStringList{a, b, a, c, a}));
    EXPECT_EQ(entries(AccountScope::kind(1)), (QStringList{c}));
    EXPECT_EQ(entries(AccountScope::account(bankB)), (QStringList{b}));
    EXPECT_EQ(transfers(AccountScope::all()), (QList<qint64>{50000, 20000}));
    EXPECT_EQ(transfers(AccountScope::kind(1)), (QList<qint64>{20000}));
    // The transfer between two bank accounts is listed once, although both its ends belong to the
    // kind.
    EXPECT_EQ(transfers(AccountScope::kind(2)), (QList<qint64>{50000, 20000}));
    // Bank B takes part only in the first transfer, as its destination, and that is enough for it
    // to be listed.
    EXPECT_EQ(transfers(AccountScope::account(bankB)), (QList<qint64>{50000}));
}

}  // namespace
}  // namespace brivna::test
