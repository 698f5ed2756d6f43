/*
 * Checks the queries behind the main window's lists, totals and due-item review, and the deletion
 * of list rows, against a data file. The fixture adds two accounts and three categories; a test
 * then adds its own entries or transfers, runs a query and compares ids, dates or amounts. The
 * current day is handed to the queries as a fixed date, so results do not hang on the clock. The
 * review tests build on the same fixture and pass the due items on to the text builder, under a
 * fixed locale because the sums are written with its decimal separator. Number formatting is
 * tested without the fixture.
 */
#include "core/data/CoreQueries.h"
#include "core/data/Formats.h"
#include "core/state/SharedState.h"
#include "mainwindow/MainQueries.h"
#include "mainwindow/MainTexts.h"
#include "tests/support/Failures.h"
#include "tests/support/TestDataFile.h"

#include <gtest/gtest.h>

#include <functional>

namespace brivna {
namespace {

using test::DataFileTest;

// Keeps the row order, so comparing the result with a list of ids checks both which rows came back
// and how they are sorted.
std::vector<qint64> ids(const std::vector<EntryListRow>& rows)
{
    std::vector<qint64> result;
    for (const EntryListRow& row : rows)
        result.push_back(row.id);
    return result;
}

std::vector<QDate> dates(const std::vector<TransferListRow>& rows)
{
    std::vector<QDate> result;
    for (const TransferListRow& row : rows)
        result.push_back(row.date);
    return result;
}

// Category codes are unique only within a kind: "a" is Salary for incomes (1) and Food for
// expenses (2), while "b" exists for expenses alone. Tests rely on this to build entries whose
// code has no match.
class MainQueriesTest : public DataFileTest {
protected:
    void SetUp() override
    {
        DataFileTest::SetUp();
        cash_ = addAccount(QStringLiteral("Wallet"), 1);
        bank_ = addAccount(QStringLiteral("Current"), 2);
        addCategory(1, QStringLiteral("a"), QStringLiteral("Salary"));
        addCategory(2, QStringLiteral("a"), QStringLiteral("Food"));
        addCategory(2, QStringLiteral("b"), QStringLiteral("Rent"));
    }
    // Both ids are filled in SetUp. Tests add 100 to them to name an account that does not exist.
    qint64 cash_ = 0;
    qint64 bank_ = 0;
    const QDate today_{2024, 3, 14};
};

TEST_F(MainQueriesTest, EntryRowsCarryTheirJoinedNames)
{
    const qint64 shop = addCounterparty(QStringLiteral("Grocer"));
    // Kind 2 puts the amount in the expense column, 12.34 becoming 1234 cents, and makes code "a"
    // resolve to Food rather than Salary. The spaces around the description must come back
    // untouched.
    const qint64 id = addEntry("transakcje", QDate(2024, 3, 1), 2, 12.34, cash_, QStringLiteral("a"), shop,
                               QStringLiteral("  bread "));
    const std::vector<EntryListRow> rows = QueryLatestEntries(db());
    ASSERT_EQ(rows.size(), 1u);
    const EntryListRow& row = rows[0];
    EXPECT_EQ(row.id, id);
    EXPECT_EQ(row.date, QDate(2024, 3, 1));
    EXPECT_EQ(row.incomeCents, 0);
    EXPECT_EQ(row.expenseCents, 1234);
    EXPECT_EQ(row.category, QStringLiteral("Food"));
    EXPECT_EQ(row.account, QStringLiteral("Wallet"));
    EXPECT_EQ(row.counterparty, QStringLiteral("Grocer"));
    EXPECT_EQ(row.description, QStringLiteral("  bread "));
}

TEST_F(MainQueriesTest, EntryListsDropOrphansButKeepEntriesWithoutCounterparty)
{
    const qint64 gone = addCounterparty(QStringLiteral("Gone"));
    // The id is kept after its row is gone, so entries can point to a counterparty that no longer
    // exists.
    ASSERT_TRUE(db().execute({"DELETE FROM kontrahent WHERE id=?", {gone}}));
    for (const char* table : {"transakcje", "zaplanowane"}) {
        const qint64 none = addEntry(table, QDate(2024, 3, 1), 1, 10, cash_, QStringLiteral("a"), 0);
        const qint64 deleted = addEntry(table, QDate(2024, 3, 1), 1, 10, cash_, QStringLiteral("a"), gone);
        addEntry(table, QDate(2024, 3, 1), 1, 10, cash_ + 100);                 // no such account
        addEntry(table, QDate(2024, 3, 1), 1, 10, cash_, QStringLiteral("b"));  // "b" is an expense code only
        addEntry(table, QDate(2024, 3, 1), 2, 10, cash_, QStringLiteral("z"));  // no such code
        const std::vector<EntryListRow> rows = QString::fromLatin1(table) == QLatin1String("transakcje")
                                                   ? QueryLatestEntries(db())
                                                   : QueryNextPlannedEntries(db());
        // A missing counterparty leaves the name empty, whether the id is 0 or refers to a deleted
        // row, but a missing account or category drops the entry. Both survivors share a date, so
        // the later id comes first.
        EXPECT_EQ(ids(rows), (std::vector<qint64>{deleted, none})) << table;
        for (const EntryListRow& row : rows)
            EXPECT_TRUE(row.counterparty.isEmpty());
    }
}

TEST_F(MainQueriesTest, LatestEntriesAreTheTenNewestHighestIdFirst)
{
    addEntry("transakcje", QDate(2024, 3, 2), 2, 1, cash_);
    std::vector<qint64> sameDay;
    for (int i = 0; i < 12; ++i)
        sameDay.push_back(addEntry("transakcje", QDate(2024, 3, 10), 1, 100 + i, cash_));
    // This entry has the highest id but an earlier date, so it would show up in the result if ids
    // were ranked before dates.
    addEntry("transakcje", QDate(2024, 3, 9), 1, 5, cash_);
    // Twelve entries share the newest day and ten fit: the reverse range runs from sameDay[11]
    // down to sameDay[2].
    const std::vector<qint64> expected(sameDay.rbegin(), sameDay.rbegin() + 10);
    EXPECT_EQ(ids(QueryLatestEntries(db())), expected);
}

TEST_F(MainQueriesTest, NextPlannedEntriesAreTheThreeEarliestHighestIdFirst)
{
    addEntry("zaplanowane", QDate(2024, 5, 1), 2, 1, cash_);
    std::vector<qint64> earliest;
    for (int i = 0; i < 4; ++i)
        earliest.push_back(addEntry("zaplanowane", QDate(2024, 4, 1), 2, 10 + i, cash_));
    addEntry("zaplanowane", QDate(2024, 4, 2), 2, 1, cash_);
    // The date decides first: the May entry has the lowest id and the 2 April entry the highest,
    // and neither gets in. Among the four of 1 April the higher ids win, so earliest[0] falls out.
    EXPECT_EQ(ids(QueryNextPlannedEntries(db())), (std::vector<qint64>{earliest[3], earliest[2], earliest[1]}));
}

// Unlike planned entries, which list the earliest dates, this list takes the latest, so of the
// four transfers the March one is missing.
TEST_F(MainQueriesTest, PlannedTransfersShowTheThreeLatestDatesLatestFirst)
{
    for (int month : {3, 6, 9, 12})
        addTransfer("zaplanowanewewnetrzne", QDate(2024, month, 1), 10, cash_, bank_);
    EXPECT_EQ(dates(QueryLatestPlannedTransfers(db())),
              (std::vector<QDate>{QDate(2024, 12, 1), QDate(2024, 9, 1), QDate(2024, 6, 1)}));
}

TEST_F(MainQueriesTest, TransferListsNameBothAccountsAndDropOrphans)
{
    for (int day = 1; day <= 12; ++day)
        addTransfer("wewnetrzne", QDate(2024, 3, day), day, cash_, bank_, QStringLiteral("t%1").arg(day));
    // These two are dated after all the others and would head the list if a transfer with an
    // unknown source or destination were kept.
    addTransfer("wewnetrzne", QDate(2024, 4, 1), 1, cash_ + 100, bank_);
    addTransfer("wewnetrzne", QDate(2024, 4, 1), 1, cash_, bank_ + 100);

    const std::vector<TransferListRow> rows = QueryLatestTransfers(db());
    // A fatal check, because front() and back() below need a list that is not empty. Days 12 down
    // to 3 fill the ten places, and the amount equals the day, hence 1200 cents in front.
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows.front().date, QDate(2024, 3, 12));
    EXPECT_EQ(rows.back().date, QDate(2024, 3, 3));
    EXPECT_EQ(rows.front().amountCents, 1200);
    EXPECT_EQ(rows.front().source, QStringLiteral("Wallet"));
    EXPECT_EQ(rows.front().destination, QStringLiteral("Current"));
    EXPECT_EQ(rows.front().description, QStringLiteral("t12"));
}

TEST_F(MainQueriesTest, PlannedTotalsCountOverdueBeforeTodayOnly)
{
    // With no planned entries the query still yields a value, and its sums are zero.
    const PlannedTotals empty = QueryPlannedTotals(db(), today_).value();
    EXPECT_EQ(empty.income + empty.expense + empty.overdueIncome + empty.overdueExpense, 0);

    addEntry("zaplanowane", today_, 1, 100.10, cash_);             // due today: not overdue
    addEntry("zaplanowane", today_.addDays(-1), 2, 20.02, cash_);  // yesterday: overdue
    addEntry("zaplanowane", QDate(1999, 1, 1), 2, 0.05, cash_);    // long ago, any category
    // Code "q" matches no category, yet the amount counts: 100.10 + 0.2 = 100.3. Totals therefore
    // include entries that the lists leave out.
    addEntry("zaplanowane", today_.addDays(30), 1, 0.2, cash_, QStringLiteral("q"));
    const PlannedTotals totals = QueryPlannedTotals(db(), today_).value();
    // EXPECT_EQ compares without tolerance, so a sum carrying a binary rounding residue would fail
    // here.
    EXPECT_EQ(totals.income, 100.3);
    EXPECT_EQ(totals.expense, 20.07);
    EXPECT_EQ(totals.overdueIncome, 0);
    EXPECT_EQ(totals.overdueExpense, 20.07);
}

// Both ends of March count, even the 31st, which lies after today_, and both accounts are summed
// together. The 7s are the amounts that must stay out: another year, another month, a planned
// entry and a transfer.
TEST_F(MainQueriesTest, MonthTotalsCountDoneEntriesOfTodaysCalendarMonth)
{
    addEntry("transakcje", QDate(2024, 3, 1), 1, 1000, cash_);
    addEntry("transakcje", QDate(2024, 3, 31), 2, 250.25, bank_);
    addEntry("transakcje", QDate(2023, 3, 1), 1, 7, cash_);   // a year earlier
    addEntry("transakcje", QDate(2024, 2, 29), 2, 7, cash_);  // the month before
    addEntry("zaplanowane", QDate(2024, 3, 5), 2, 7, cash_);  // planned
    addTransfer("wewnetrzne", QDate(2024, 3, 5), 7, cash_, bank_);
    // A working date in another year shows that the month is taken from the argument and not from
    // this shared state.
    HandOver.Period.WorkingDate = QDate(2020, 1, 1);
    const MonthTotals totals = QueryMonthTotals(db(), today_).value();
    EXPECT_EQ(totals.income, 1000);
    EXPECT_EQ(totals.expense, 250.25);
}

TEST_F(MainQueriesTest, DeleteRemovesOnlyTheRowWithThatId)
{
    // Ids beyond 32 bits still name their own row.
    ASSERT_TRUE(db().execute(
        {"INSERT INTO transakcje (id, data, rodzaj, przychod, konto, kategoria) VALUES (?, ?, 1, 5, ?, 'a')",
         {qint64(5000000001), QDate(2024, 3, 1), cash_}}));
    const qint64 other = addEntry("transakcje", QDate(2024, 3, 1), 1, 5, cash_);
    // The low 32 bits of 5000000001 are 705032705, an id no row has. It is tried while the big row
    // still exists, so a comparison on 32 bits would delete that row instead of reporting
    // NotFound.
    const qint64 low = 5000000001LL & 0xffffffffLL;
    EXPECT_EQ(DeleteListRow(db(), MainList::Transactions, low), RowDelete::NotFound);
    EXPECT_EQ(DeleteListRow(db(), MainList::Transactions, 5000000001LL), RowDelete::Deleted);
    EXPECT_EQ(ids(QueryLatestEntries(db())), std::vector<qint64>{other});

    const struct {
        MainList list;
        const char* table;
    } tables[] = {{MainList::Planned, "zaplanowane"},
                  {MainList::Transfers, "wewnetrzne"},
                  {MainList::PlannedTransfers, "zaplanowanewewnetrzne"}};
    // Two rows alike except for their id are added per table, so deleting by anything other than
    // the id would take the second one as well.
    for (const auto& t : tables) {
        const bool transfers = t.list != MainList::Planned;
        const qint64 a = transfers ? addTransfer(t.table, QDate(2024, 3, 1), 1, cash_, bank_)
                                   : addEntry(t.table, QDate(2024, 3, 1), 1, 1, cash_);
        const qint64 b = transfers ? addTransfer(t.table, QDate(2024, 3, 1), 1, cash_, bank_)
                                   : addEntry(t.table, QDate(2024, 3, 1), 1, 1, cash_);
        EXPECT_EQ(DeleteListRow(db(), t.list, a), RowDelete::Deleted) << t.table;
        // SQL cannot bind a table name as a parameter, so the name is put into the text and the id
        // alone is bound.
        const QString count = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE id=?").arg(QLatin1String(t.table));
        EXPECT_EQ(db().scalar({count, {a}}).toInt(), 0) << t.table;
        EXPECT_EQ(db().scalar({count, {b}}).toInt(), 1) << t.table;
    }
}

TEST_F(MainQueriesTest, ADeleteTheFileRefusesIsAFailureAndKeepsTheRow)
{
    const qint64 id = addEntry("transakcje", QDate(2024, 3, 1), 1, 5, cash_);
    ASSERT_TRUE(
        db().execute("CREATE TRIGGER refuse BEFORE DELETE ON transakcje BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // A refused delete must be told apart from NotFound: here the row exists and stays in the
    // list.
    EXPECT_EQ(DeleteListRow(db(), MainList::Transactions, id), RowDelete::Failed);
    EXPECT_EQ(ids(QueryLatestEntries(db())), std::vector<qint64>{id});
}

// A list whose statement fails after its first row is none, never the rows
// read before the failure.
TEST_F(MainQueriesTest, ListsThatFailPartWayAreEmpty)
{
    // Two days per table give each list at least two rows, so a failure after the first row has
    // something to lose. The incomes in February and the expenses in March give the month sums two
    // months to report.
    for (const int day : {1, 2}) {
        addEntry("transakcje", QDate(2024, 2, day), 1, 5, cash_);
        addEntry("transakcje", QDate(2024, 3, day), 2, 5, cash_);
        addEntry("zaplanowane", QDate(2024, 3, day), 1, 5, cash_);
        addEntry("zaplanowane", QDate(2024, 3, day), 2, 5, cash_);
        addTransfer("wewnetrzne", QDate(2024, 3, day), 5, cash_, bank_);
        addTransfer("zaplanowanewewnetrzne", QDate(2024, 3, day), 5, cash_, bank_);
    }
    const struct {
        const char* list;
        std::function<size_t()> rows;
    } lists[] =
        {
            {"latest entries", [this] { return QueryLatestEntries(db()).size(); }},
            {"next planned entries", [this] { return QueryNextPlannedEntries(db()).size(); }},
            {"latest transfers", [this] { return QueryLatestTransfers(db()).size(); }},
            {"planned transfers", [this] { return QueryLatestPlannedTransfers(db()).size(); }},
            {"due incomes and expenses",
             [this] {
        // Both lists come from one call and are added up, so the expected 0 means that neither
        // kept a row.
        const DueItems due = QueryDueItems(db(), today_);
        return due.incomes.size() + due.expenses.size();
             }},
            {"due transfers", [this] { return QueryDueItems(db(), today_).transfers.size(); }},
            {"calendar days", [this] { return QueryPlannedDays(db(), QDate(2024, 3, 1), QDate(2024, 3, 31)).size(); }},
            {"month sums", [this] { return QueryMonthSums(db(), QDate(2024, 2, 1), QDate(2024, 3, 31)).size(); }},
    };
    for (const auto& list : lists) {
        // This control run shows that the list has rows when nothing fails; without it the 0 below
        // could come from missing data.
        EXPECT_GE(list.rows(), 2u) << list.list;
        // The object lives until the end of the loop pass, so the next list's control run is free
        // of the failure again.
        const test::FailAfterRows failing(db(), 1);
        EXPECT_EQ(list.rows(), 0u) << list.list;
    }
}

TEST(PlainNumberTextTest, ShortestTextWithTheLocaleSeparator)
{
    // Sums lose their binary residue (0.1 + 0.2 gives "0.3") and no padding zeros appear. The
    // double written 2.675 lies slightly below that value, so rounding its exact value to two
    // places would give 2.67; the expected text is 2.68.
    const std::pair<double, const char*> dotCases[] = {
        {0, "0"},           {1500, "1500"},   {1234.5, "1234.5"},
        {0.1 + 0.2, "0.3"}, {-7.13, "-7.13"}, {12345678.9, "12345678.9"},
        {2.675, "2.68"},
    };
    {
        // The inner block ends this locale before the Polish one is set.
        test::ScopedLocale english{QLocale(QLocale::English, QLocale::UnitedStates)};
        for (const auto& [value, text] : dotCases)
            EXPECT_EQ(PlainNumberText(value).toStdString(), text);
    }
    test::ScopedLocale polish{QLocale(QLocale::Polish, QLocale::Poland)};
    EXPECT_EQ(PlainNumberText(1234.5), QStringLiteral("1234,5"));
    // Neither a grouping separator nor an exponent may appear, however round the number is.
    EXPECT_EQ(PlainNumberText(1000000), QStringLiteral("1000000"));
}

// ---- The review of due items ------------------------------------------------------

class ReviewTextTest : public MainQueriesTest {
protected:
    void SetUp() override
    {
        MainQueriesTest::SetUp();
        Env.pubFormatDaty_ddpmmmmpyyyy = QStringLiteral("dd-mmmm-yyyy");
    }
    // Uses the same formatter and pattern as the expected texts need, so these tests do not pin
    // down how the date itself looks.
    QString date() const { return FormatDateWithPattern(today_, Env.pubFormatDaty_ddpmmmmpyyyy); }
    QString review() { return ReviewText(QueryDueItems(db(), today_), today_); }
    // As a member it is in force before SetUp runs and lasts for the whole test.
    test::ScopedLocale locale_{QLocale(QLocale::English, QLocale::UnitedStates)};
};

TEST_F(ReviewTextTest, NothingDueGivesTheMessageWithTodaysDate)
{
    // Rows dated tomorrow are present, so the message has to follow from the due date and not from
    // empty tables.
    addEntry("zaplanowane", today_.addDays(1), 2, 10, cash_);
    addTransfer("zaplanowanewewnetrzne", today_.addDays(1), 10, cash_, bank_);
    EXPECT_EQ(review(),
              QStringLiteral("Today is ") + date() + QStringLiteral(".\nNothing planned is due.\n\n")
                  + QStringLiteral("Planned incomes, expenses and transfers show here on the day they are due."));
}

TEST_F(ReviewTextTest, GroupsIncomesExpensesAndTransfersWithCountsAndSums)
{
    addEntry("zaplanowane", today_, 2, 700, cash_, QStringLiteral("b"), 0, QStringLiteral("March rent"));
    addEntry("zaplanowane", today_.addDays(-3), 1, 0.1, bank_, QStringLiteral("a"), 0, QStringLiteral("  bonus"));
    addEntry("zaplanowane", today_.addDays(-3), 2, 1234.5, cash_, QStringLiteral("a"), 0, QStringLiteral("shop"));
    addEntry("zaplanowane", today_.addDays(-2), 1, 0.2, bank_, QStringLiteral("a"));
    addEntry("zaplanowane", today_.addDays(1), 1, 50, bank_, QStringLiteral("a"));  // tomorrow: not due
    addEntry("zaplanowane", today_, 2, 50, bank_, QStringLiteral("z"));             // no category: left out
    addTransfer("zaplanowanewewnetrzne", today_.addDays(-1), 300, cash_, bank_, QStringLiteral("savings"));
    addTransfer("zaplanowanewewnetrzne", today_, 5, cash_ + 100, bank_);  // no account: left out

    // Within a group the earlier date comes first: the shop entry precedes the rent, although the
    // rent was added before it. Rows left out are missing from the counts and sums too, so
    // expenses are 1234.5 + 700 = 1934.5 over two rows. Spaces in front of a description are kept,
    // and an empty description leaves the space after the category name.
    const QString expected = QStringLiteral("Due for booking (as of ") + date() + QStringLiteral(") :\n")
                             + QStringLiteral("\nIncomes: 2, total 0.3 :\n") + FormatAmount(0.1)
                             + QStringLiteral(" Salary   bonus\n") + FormatAmount(0.2) + QStringLiteral(" Salary \n")
                             + QStringLiteral("\nExpenses: 2, total 1934.5 :\n") + FormatAmount(1234.5)
                             + QStringLiteral(" Food shop\n") + FormatAmount(700) + QStringLiteral(" Rent March rent\n")
                             + QStringLiteral("\nTransfers: 1, total 300 :\n") + FormatAmount(300)
                             + QStringLiteral(" from Wallet to Current savings\n");
    EXPECT_EQ(review(), expected);
}

TEST_F(ReviewTextTest, OnlyTransfersDueGivesOnlyTheirSection)
{
    addTransfer("zaplanowanewewnetrzne", today_, 40, bank_, cash_, QStringLiteral("b"));
    addTransfer("zaplanowanewewnetrzne", today_, 60.5, cash_, bank_, QStringLiteral("a"));
    // Groups without rows lose their heading as well. Both transfers fall on the same day, and the
    // one added first leads although its description "b" sorts after "a".
    EXPECT_EQ(review(), QStringLiteral("Due for booking (as of ") + date() + QStringLiteral(") :\n")
                            + QStringLiteral("\nTransfers: 2, total 100.5 :\n") + FormatAmount(40)
                            + QStringLiteral(" from Current to Wallet b\n") + FormatAmount(60.5)
                            + QStringLiteral(" from Wallet to Current a\n"));
}

TEST_F(ReviewTextTest, SumsUseTheLocaleSeparator)
{
    // Replaces the fixture's English locale until the test body ends; being local, it is destroyed
    // before the member it covers.
    test::ScopedLocale polish{QLocale(QLocale::Polish, QLocale::Poland)};
    addEntry("zaplanowane", today_, 1, 0.1, cash_);
    addEntry("zaplanowane", today_, 1, 0.2, cash_);
    // 0.1 + 0.2 must read 0,3 in the heading. The search covers that line alone, so the layout of
    // the rows below it does not matter here.
    EXPECT_TRUE(review().contains(QStringLiteral("\nIncomes: 2, total 0,3 :\n")));
}

}  // namespace
}  // namespace brivna
