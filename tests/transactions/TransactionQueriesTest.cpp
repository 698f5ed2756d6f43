// The statements of the entry windows against a real data file: balances,
// round trips of every value, and realise as one change that a failure
// leaves undone.

#include "core/data/CoreQueries.h"
#include "tests/support/TestDataFile.h"
#include "transactions/TransactionQueries.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace brivna::test {
namespace {

// Tests seed the file with the add helpers, call the query functions on db() and judge them by
// reading rows back through QueryEntry and QueryTransfer or by counting them. The Ledger argument
// picks the table: Done entries live in transakcje and Done transfers in wewnetrzne, planned ones
// in zaplanowane and zaplanowanewewnetrzne. The refuse helpers plant triggers that break one half
// of a realise, and RealiseFailureTest runs once for each half through its bool parameter. The
// triggers have to be in place before the call under test.
class TransactionQueriesTest : public DataFileTest {
protected:
    // The name is pasted into the statement because SQL binds values, not table names, so pass
    // literal table names here.
    int count(const char* table)
    {
        return db().scalar({QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))}).toInt();
    }
    // Makes every insert into the table fail, as a full disk or a broken file would.
    void refuseInserts(const char* table)
    {
        // RAISE(ABORT) undoes the refused statement but leaves a surrounding transaction open, so
        // the rollback stays the job of the code under test. The table is part of the trigger's
        // name, which lets one test refuse two tables in the same file.
        ASSERT_TRUE(db().executeScript(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE INSERT ON %1 "
                                                      "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                           .arg(QLatin1String(table))));
    }
    // SQLite fires the trigger per deleted row, so a DELETE that matches nothing still succeeds. A
    // test needs a real planned row for the refusal to happen.
    void refuseDeletes(const char* table)
    {
        ASSERT_TRUE(db().executeScript(QStringLiteral("CREATE TRIGGER refusedelete_%1 BEFORE DELETE ON %1 "
                                                      "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                           .arg(QLatin1String(table))));
    }
};

// The opening 100 plus income 50, less expense 30, plus 10 transferred in, less 5 transferred out
// gives 125. The entries of 2001 and 2030 both count, so no date limits the sum.
TEST_F(TransactionQueriesTest, BalanceCountsDoneItemsOfAllDatesOnly)
{
    const qint64 account = addAccount(QStringLiteral("Bank"), 2, 100, 0);
    const qint64 other = addAccount(QStringLiteral("Cash"), 1);
    addEntry("transakcje", QDate(2001, 1, 1), 1, 50, account);
    addEntry("transakcje", QDate(2030, 1, 1), 2, 30, account);
    addTransfer("wewnetrzne", QDate(2002, 1, 1), 10, other, account);
    addTransfer("wewnetrzne", QDate(2002, 1, 2), 5, account, other);
    // Two planned amounts of 1000 would pull the balance down to -1875 if either planned table
    // were summed as well.
    addEntry("zaplanowane", QDate(2001, 1, 1), 2, 1000, account);
    addTransfer("zaplanowanewewnetrzne", QDate(2002, 1, 1), 1000, account, other);
    EXPECT_DOUBLE_EQ(QueryAccountBalance(db(), account), 125);

    // The last argument is the account's debt, which is subtracted: 0 - 250.5 gives -250.5.
    const qint64 indebted = addAccount(QStringLiteral("Loan"), 5, 0, 250.5);
    EXPECT_DOUBLE_EQ(QueryAccountBalance(db(), indebted), -250.5);
}

// Ten expenses of 0.1 take exactly 1.00 off 1234567.89. The comparison allows a few units in the
// last place of a double, so the rounding of 0.1 passes, while a sum cut to six significant digits
// (1234570) would fail.
TEST_F(TransactionQueriesTest, BalanceKeepsEveryCentOfLargeSums)
{
    const qint64 account = addAccount(QStringLiteral("Bank"), 2, 1234567.89);
    for (int i = 0; i < 10; ++i)
        addEntry("transakcje", QDate(2001, 1, 1), 2, 0.1, account);
    EXPECT_DOUBLE_EQ(QueryAccountBalance(db(), account), 1234566.89);
}

TEST_F(TransactionQueriesTest, CreationDateOfAnAccount)
{
    const qint64 account = addAccount(QStringLiteral("Bank"), 2, 0, 0, 0, QDate(2004, 5, 14));
    EXPECT_EQ(QueryAccountCreationDate(db(), account), QDate(2004, 5, 14));
    // With a single account in the file, the next id belongs to no row. The answer is then a null
    // date, which callers can tell from a real one.
    EXPECT_TRUE(QueryAccountCreationDate(db(), account + 1).isNull());
}

TEST_F(TransactionQueriesTest, EntryRoundTripKeepsEveryValueAsTyped)
{
    const qint64 account = addAccount(QStringLiteral("Bank"), 2);
    addCategory(2, QStringLiteral("b"), QStringLiteral("Food"));
    const qint64 shop = addCounterparty(QStringLiteral("Corner shop"));
    // The fields run date, kind, income, expense, description, category, account, counterparty.
    // The quotes, the semicolon with SQL behind it and the trailing blanks show that the
    // description is stored as data and not trimmed.
    const EntryValues values{
        QDate(2004, 5, 14),  2,       0,   12.5, QStringLiteral("O'Brien's \"best\"; DROP TABLE konta;  "),
        QStringLiteral("b"), account, shop};
    for (Ledger ledger : {Ledger::Done, Ledger::Planned}) {
        const qint64 id = InsertEntry(db(), ledger, values);
        ASSERT_GT(id, 0);
        const std::optional<StoredEntry> entry = QueryEntry(db(), ledger, id);
        // A failed ASSERT ends the test here, before the lines below dereference an empty
        // optional.
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->kind, 2);
        EXPECT_EQ(entry->date, values.date);
        EXPECT_DOUBLE_EQ(entry->expense, 12.5);
        EXPECT_DOUBLE_EQ(entry->income, 0);
        EXPECT_EQ(entry->description, values.description);
        EXPECT_EQ(entry->categoryCode, QStringLiteral("b"));
        EXPECT_EQ(entry->categoryName, QStringLiteral("Food"));
        EXPECT_EQ(entry->accountId, account);
        EXPECT_EQ(entry->accountName, QStringLiteral("Bank"));
        EXPECT_EQ(entry->accountKind, 2);
        EXPECT_EQ(entry->counterpartyId, shop);
        EXPECT_EQ(entry->counterpartyShortName, QStringLiteral("Corner shop"));
    }
    // Had the description been run as SQL, the account table would be gone and this count would
    // not be 1.
    EXPECT_EQ(count("konta"), 1);
}

TEST_F(TransactionQueriesTest, UpdateRewritesAnEntryButNeverItsKind)
{
    const qint64 account = addAccount(QStringLiteral("Bank"), 2);
    const qint64 cash = addAccount(QStringLiteral("Cash"), 1);
    addCategory(1, QStringLiteral("a"), QStringLiteral("Salary"));
    // Code b exists for income alone. If the update changed the kind to 2, QueryEntry would find
    // no matching category and return nothing.
    addCategory(1, QStringLiteral("b"), QStringLiteral("Bonus"));
    const qint64 id = addEntry("transakcje", QDate(2004, 1, 1), 1, 100, account, QStringLiteral("a"));
    // The values carry kind 2 on purpose while the row has kind 1; the 0 at the end means no
    // counterparty.
    EntryValues values{QDate(2004, 2, 2), 2, 250.25, 0, QStringLiteral("It's mine"), QStringLiteral("b"), cash, 0};
    ASSERT_TRUE(UpdateEntry(db(), Ledger::Done, id, values));
    const std::optional<StoredEntry> entry = QueryEntry(db(), Ledger::Done, id);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->kind, 1);
    EXPECT_EQ(entry->date, QDate(2004, 2, 2));
    EXPECT_DOUBLE_EQ(entry->income, 250.25);
    EXPECT_EQ(entry->description, QStringLiteral("It's mine"));
    EXPECT_EQ(entry->categoryCode, QStringLiteral("b"));
    EXPECT_EQ(entry->accountId, cash);
    EXPECT_TRUE(entry->counterpartyShortName.isEmpty());
}

TEST_F(TransactionQueriesTest, AnEntryIsNotFoundWithoutItsRowAccountOrCategory)
{
    const qint64 account = addAccount(QStringLiteral("Bank"), 2);
    addCategory(2, QStringLiteral("a"), QStringLiteral("Food"));
    const qint64 kept = addEntry("transakcje", QDate(2004, 1, 1), 2, 5, account);
    // The account id points one past the only account, so the entry's row exists but its account
    // does not.
    const qint64 noAccount = addEntry("transakcje", QDate(2004, 1, 1), 2, 5, account + 1);
    // A category is looked up by kind and code together. The expense category does not serve an
    // income entry with the same code, so this row is not found.
    const qint64 incomeKindMissing = addEntry("transakcje", QDate(2004, 1, 1), 1, 5, account);
    EXPECT_TRUE(QueryEntry(db(), Ledger::Done, kept));
    EXPECT_FALSE(QueryEntry(db(), Ledger::Planned, kept));
    EXPECT_FALSE(QueryEntry(db(), Ledger::Done, noAccount));
    EXPECT_FALSE(QueryEntry(db(), Ledger::Done, incomeKindMissing));
    EXPECT_FALSE(QueryEntry(db(), Ledger::Done, 999));
}

TEST_F(TransactionQueriesTest, RealiseMovesAnEntryFromPlannedToDone)
{
    const qint64 account = addAccount(QStringLiteral("Bank"), 2);
    addCategory(2, QStringLiteral("a"), QStringLiteral("Rent"));
    const qint64 planned = addEntry("zaplanowane", QDate(2004, 1, 1), 2, 700, account);
    // A second planned entry that differs in its date alone shows that the delete goes by id.
    const qint64 other = addEntry("zaplanowane", QDate(2004, 2, 1), 2, 700, account);
    const qint64 done = RealiseEntry(
        db(), planned, {QDate(2004, 1, 3), 2, 0, 710, QStringLiteral("Rent  "), QStringLiteral("a"), account, 0});
    ASSERT_GT(done, 0);
    EXPECT_FALSE(QueryEntry(db(), Ledger::Planned, planned));
    EXPECT_TRUE(QueryEntry(db(), Ledger::Planned, other));
    const std::optional<StoredEntry> entry = QueryEntry(db(), Ledger::Done, done);
    ASSERT_TRUE(entry);
    // The planned row held 700 and the call passed 710: the done entry is written from the values
    // given, not copied from the planned row.
    EXPECT_DOUBLE_EQ(entry->expense, 710);
    EXPECT_EQ(entry->date, QDate(2004, 1, 3));
}

// A realise is both statements or neither: whichever one the file refuses,
// the planned row stays and no done row appears.
class RealiseFailureTest : public TransactionQueriesTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RealiseFailureTest, LeavesTheFileAsItWas)
{
    const bool failInsert = GetParam();
    const qint64 account = addAccount(QStringLiteral("Bank"), 2);
    const qint64 wallet = addAccount(QStringLiteral("Wallet"), 1);
    addCategory(2, QStringLiteral("a"), QStringLiteral("Rent"));
    const qint64 planned = addEntry("zaplanowane", QDate(2004, 1, 1), 2, 700, account);
    const qint64 plannedTransfer = addTransfer("zaplanowanewewnetrzne", QDate(2004, 1, 1), 50, account, wallet);
    // Entry and transfer are tried in the same run, so both tables of the chosen half must refuse.
    if (failInsert) {
        refuseInserts("transakcje");
        refuseInserts("wewnetrzne");
    } else {
        refuseDeletes("zaplanowane");
        refuseDeletes("zaplanowanewewnetrzne");
    }
    // A failed realise reports 0, which no stored row has as its id here.
    EXPECT_EQ(RealiseEntry(db(), planned, {QDate(2004, 1, 1), 2, 0, 700, {}, QStringLiteral("a"), account, 0}), 0);
    EXPECT_EQ(RealiseTransfer(db(), plannedTransfer, {QDate(2004, 1, 1), 50, {}, account, wallet}), 0);
    EXPECT_EQ(count("zaplanowane"), 1);
    EXPECT_EQ(count("transakcje"), 0);
    EXPECT_EQ(count("zaplanowanewewnetrzne"), 1);
    EXPECT_EQ(count("wewnetrzne"), 0);
    // SQLite returns 0 while a transaction is open. The counts above run on the same connection
    // and could not show on their own that a transaction was still pending.
    EXPECT_NE(sqlite3_get_autocommit(db().handle()), 0) << "a transaction was left open";
}

// The name function gives the runs the suffixes Delete (false) and Insert (true) instead of 0 and
// 1, so a failing run names the refused half.
INSTANTIATE_TEST_SUITE_P(Refused, RealiseFailureTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "Insert" : "Delete");
});

TEST_F(TransactionQueriesTest, TransferRoundTripUpdateAndRealise)
{
    const qint64 from = addAccount(QStringLiteral("Bank"), 2);
    const qint64 to = addAccount(QStringLiteral("Wallet"), 1);
    const TransferValues values{QDate(2004, 5, 14), 12.5, QStringLiteral("Rent's share "), from, to};
    const qint64 planned = InsertTransfer(db(), Ledger::Planned, values);
    std::optional<StoredTransfer> transfer = QueryTransfer(db(), Ledger::Planned, planned);
    ASSERT_TRUE(transfer);
    EXPECT_EQ(transfer->date, values.date);
    EXPECT_DOUBLE_EQ(transfer->amount, 12.5);
    EXPECT_EQ(transfer->description, values.description);
    EXPECT_EQ(transfer->sourceAccountId, from);
    EXPECT_EQ(transfer->destinationAccountId, to);
    EXPECT_EQ(transfer->sourceName, QStringLiteral("Bank"));
    EXPECT_EQ(transfer->sourceKind, 2);
    EXPECT_EQ(transfer->destinationName, QStringLiteral("Wallet"));
    EXPECT_EQ(transfer->destinationKind, 1);

    // The accounts are swapped as well, so the check of the source below proves that the update
    // writes both the direction and the amount.
    ASSERT_TRUE(UpdateTransfer(db(), Ledger::Planned, planned, {QDate(2004, 6, 1), 20, QStringLiteral("x"), to, from}));
    transfer = QueryTransfer(db(), Ledger::Planned, planned);
    ASSERT_TRUE(transfer);
    EXPECT_EQ(transfer->sourceAccountId, to);
    EXPECT_DOUBLE_EQ(transfer->amount, 20);

    // The amount 21 differs from the stored 20, so the done transfer must come from the values
    // passed in.
    const qint64 done = RealiseTransfer(db(), planned, {QDate(2004, 6, 2), 21, QStringLiteral("y "), to, from});
    ASSERT_GT(done, 0);
    EXPECT_FALSE(QueryTransfer(db(), Ledger::Planned, planned));
    transfer = QueryTransfer(db(), Ledger::Done, done);
    ASSERT_TRUE(transfer);
    EXPECT_EQ(transfer->description, QStringLiteral("y "));
    EXPECT_FALSE(QueryTransfer(db(), Ledger::Done, done + 1));
}

}  // namespace
}  // namespace brivna::test
