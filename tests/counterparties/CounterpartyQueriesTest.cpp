// The counterparties' statements: the list order, the planned items with
// their order and sums in cents, the period totals, the texts stored exactly,
// the name count, and the delete with its guards and its cascade.
#include "core/state/PeriodFilter.h"
#include "counterparties/CounterpartyQueries.h"
#include "tests/counterparties/CounterpartiesFixture.h"
#include "tests/support/RandomWrites.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brivna::test {
namespace {

using CounterpartyQueriesTest = CounterpartiesTest;

// The rows are added out of order, so a list that merely ran by id would fail. The leading blank
// of " zed" counts and puts it before the letters, while "Alpha" and "alpha" tie and fall back to
// the lower id.
TEST_F(CounterpartyQueriesTest, ListRunsByShortNameIgnoringLetterCaseThenById)
{
    const qint64 beta = addCounterparty(QStringLiteral("beta"));
    const qint64 upper = addCounterparty(QStringLiteral("Alpha"));
    const qint64 lower = addCounterparty(QStringLiteral("alpha"));
    const qint64 blank = addCounterparty(QStringLiteral(" zed"));
    // The short form of addCounterparty takes just a name, so the description is written straight
    // into its column, to be read back from the list below.
    ASSERT_TRUE(db().execute({"UPDATE kontrahent SET opis='Employer' WHERE id=?", {beta}}));
    const std::vector<CounterpartyListRow> rows = QueryCounterpartyList(db());
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].id, blank);
    EXPECT_EQ(rows[0].shortName, QStringLiteral(" zed"));
    EXPECT_EQ(rows[1].id, upper);
    EXPECT_EQ(rows[2].id, lower);
    EXPECT_EQ(rows[3].id, beta);
    EXPECT_EQ(rows[3].description, QStringLiteral("Employer"));
}

// Two items share the earliest day, which tests the order within a date; the item on the working
// date is added before the one of the day before, so order by id alone cannot pass. The item of
// the other counterparty and the done entry in transakcje must stay out of both the list and the
// sums.
TEST_F(CounterpartyQueriesTest, ScheduleRunsByDateThenNewestAndSplitsTheOverdueInCents)
{
    const qint64 shop = addCounterparty(QStringLiteral("Shop"));
    const qint64 other = addCounterparty(QStringLiteral("Other"));
    const QDate day = today();
    const qint64 onTheDay = addPlanned(shop, day, 1, 1234.5);
    const qint64 dayBefore = addPlanned(shop, day.addDays(-1), 1, 0.25);
    const qint64 earlyFirst = addPlanned(shop, day.addDays(-30), 2, 0.1);
    const qint64 earlySecond = addPlanned(shop, day.addDays(-30), 2, 0.2);
    const qint64 later = addPlanned(shop, day.addDays(40), 2, 99999.99);
    addPlanned(other, day.addDays(-1), 2, 5);
    addPlanned(shop, day.addDays(-2), 2, 7, QString(), "transakcje");

    const CounterpartySchedule schedule = QueryCounterpartySchedule(db(), shop, HandOver.Period.WorkingDate);
    std::vector<qint64> ids;
    for (const ScheduledItemRow& row : schedule.items)
        ids.push_back(row.id);
    // On the shared day the item added last comes first; otherwise the earlier date leads.
    EXPECT_EQ(ids, (std::vector<qint64>{earlySecond, earlyFirst, dayBefore, onTheDay, later}));
    // Income is 1234.50 + 0.25 = 1234.75, so 123475 cents; expense is 0.10 + 0.20 + 99999.99 =
    // 100000.29, so 10000029. Whole cents allow an exact comparison, where 0.1 + 0.2 as doubles
    // would not give exactly 0.3.
    EXPECT_EQ(schedule.incomeCents, 123475);
    EXPECT_EQ(schedule.expenseCents, 10000029);
    // The working date itself is not overdue; the day before is.
    EXPECT_EQ(schedule.overdueIncomeCents, 25);
    // Both items of thirty days ago are overdue, 10 + 20 cents; the one forty days ahead is not.
    EXPECT_EQ(schedule.overdueExpenseCents, 30);
    EXPECT_EQ(schedule.items[0].date, day.addDays(-30));
    EXPECT_EQ(schedule.items[4].expense, 99999.99);

    // An id without a row gives an empty schedule, not an error.
    EXPECT_TRUE(QueryCounterpartySchedule(db(), 999, HandOver.Period.WorkingDate).items.empty());
}

// The entries sit on the edges of May 2024: the 31st must count and 30 April must not. The entry
// of 1000 names counterparty 0, that is nobody, so even the totals for everyone leave it out.
TEST_F(CounterpartyQueriesTest, PeriodTotalsCountOneCounterpartyOrEveryEntryThatNamesOne)
{
    const qint64 a = addCounterparty(QStringLiteral("A"));
    const qint64 b = addCounterparty(QStringLiteral("B"));
    const char* done = "transakcje";
    addPlanned(a, QDate(2024, 5, 2), 1, 100.1, QString(), done);
    addPlanned(a, QDate(2024, 5, 31), 2, 0.2, QString(), done);
    addPlanned(a, QDate(2024, 4, 30), 2, 50, QString(), done);
    addPlanned(b, QDate(2024, 5, 20), 2, 7.7, QString(), done);
    addPlanned(0, QDate(2024, 5, 20), 2, 1000, QString(), done);
    addPlanned(a, QDate(2024, 5, 10), 2, 300);  // planned: never counted

    const PeriodFilterRecord may = BuildPeriodFilter(PeriodKinds::Month);
    struct Case {
        const char* name;
        CounterpartyScope scope;
        PeriodFilterRecord period;
        qint64 count;
        double incomes, expenses;
    };
    // For A, May holds 100.1 and 0.2, and all time adds the 50 of April, giving 50.2 in expenses.
    // For everyone, May adds B's 7.7 to A's 0.2, giving 7.9 over three entries.
    const Case cases[] = {
        {"one, month", CounterpartyScope::one(a), may, 2, 100.1, 0.2},
        {"one, all time", CounterpartyScope::one(a), BuildPeriodFilter(PeriodKinds::All), 3, 100.1, 50.2},
        {"everyone, month", CounterpartyScope::everyone(), may, 3, 100.1, 7.9},
        {"nobody's entries", CounterpartyScope::one(999), may, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CounterpartyPeriodTotals totals =
            QueryCounterpartyPeriodTotals(db(), c.scope, c.period.First, c.period.Last);
        EXPECT_EQ(totals.count, c.count);
        EXPECT_EQ(totals.incomes, c.incomes);
        EXPECT_EQ(totals.expenses, c.expenses);
    }
}

// The totals come from the monthly totals kept per counterparty and, for the
// days of months a period cuts, from the entries; after random writes they
// equal the count and sums over the entries themselves, for one counterparty
// or all of them, over periods of every shape.
TEST_F(CounterpartyQueriesTest, PeriodTotalsEqualTheSumsOverTheEntriesAfterRandomWrites)
{
    ASSERT_TRUE(db().execute("PRAGMA synchronous=OFF"));  // hundreds of single writes
    RandomWrites writes(*this);
    writes.accounts = {account, account + 1000};  // entries of an account that never was count too
    for (int i = 0; i < 600; ++i)
        writes.runOne();
    // These two checks keep the comparison meaningful: without several counterparties, and without
    // entries that name none, a query that ignored the counterparty could still agree.
    ASSERT_GT(db().scalar("SELECT COUNT(DISTINCT kontrahent) FROM transakcje WHERE kontrahent>0").toInt(), 2);
    ASSERT_GT(db().scalar("SELECT COUNT(*) FROM transakcje WHERE kontrahent=0").toInt(), 0);

    // An empty date leaves that end of the period open. The backwards period has its first day
    // after its last, so no entry can lie in it and both sides must come to zero.
    const struct {
        const char* name;
        QDate first, last;
    } periods[] = {
        {"all time", {}, {}},
        {"up to a day", {}, QDate(2022, 7, 19)},
        {"from a day", QDate(2021, 3, 2), {}},
        {"whole months", QDate(2021, 2, 1), QDate(2021, 4, 30)},
        {"cut at both ends", QDate(2021, 1, 15), QDate(2023, 3, 14)},
        {"cut at the start", QDate(2022, 1, 31), QDate(2022, 12, 31)},
        {"cut at the end", QDate(2020, 1, 1), QDate(2022, 2, 27)},
        {"inside one month", QDate(2023, 5, 3), QDate(2023, 5, 20)},
        {"across one month's end", QDate(2021, 1, 20), QDate(2021, 2, 10)},
        {"one day", QDate(2022, 8, 31), QDate(2022, 8, 31)},
        {"a leap February", QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {"backwards", QDate(2022, 5, 10), QDate(2022, 5, 1)},
        {"before every entry", QDate(2000, 1, 1), QDate(2019, 12, 31)},
    };
    // Ids 4000 and 77 make sure that a counterparty with nothing to add up gives zeros as well.
    const std::pair<const char*, CounterpartyScope> scopes[] = {
        {"everyone", CounterpartyScope::everyone()},         {"counterparty 1", CounterpartyScope::one(1)},
        {"counterparty 3", CounterpartyScope::one(3)},       {"one that was never made", CounterpartyScope::one(4000)},
        {"one without entries", CounterpartyScope::one(77)},
    };
    // Entries on each period's first and last day and on the days just
    // outside, where a period cut a day too many or too few would show.
    int added = 0;
    for (const auto& period : periods) {
        // An open end is an invalid date, and so are the days counted from it; the isValid() check
        // below skips them. With 22 real bounds, three days around each and three counterparties,
        // 198 entries are added.
        for (const QDate& bound : {period.first, period.last}) {
            for (const QDate& day : {bound.addDays(-1), bound, bound.addDays(1)}) {
                for (const qint64 counterparty : {0, 1, 3}) {
                    // The amounts grow as 1.01, 2.02, 3.03 and so on, so an entry wrongly taken in
                    // or left out changes the sum as well as the count. Counterparty 3 gets
                    // expenses, the others income, so both columns are tested at the bounds.
                    if (day.isValid())
                        addPlanned(counterparty, day, counterparty == 3 ? 2 : 1, ++added * 1.01, QString(),
                                   "transakcje");
                }
            }
        }
    }
    // The two sides may add the same doubles in a different order and differ in the last bits, so
    // they are compared as rounded cents: 0.1 + 0.2 gives 30 either way.
    const auto cents = [](double amount) { return std::llround(amount * 100); };
    for (const auto& period : periods) {
        for (const auto& [scopeName, scope] : scopes) {
            SCOPED_TRACE(std::string(period.name) + ", " + scopeName);
            // The expected figures are read from the entries alone, without the monthly totals.
            // For everyone the condition is kontrahent>0, which leaves out entries of counterparty
            // 0. TOTAL gives 0.0 where SUM would give NULL, so a period without entries needs no
            // special case.
            const SqlCondition expected =
                SqlCondition(scope.all ? QStringLiteral("SELECT COUNT(*), TOTAL(przychod), TOTAL(wydatek) "
                                                        "FROM transakcje WHERE kontrahent>0")
                                       : QStringLiteral("SELECT COUNT(*), TOTAL(przychod), TOTAL(wydatek) "
                                                        "FROM transakcje WHERE kontrahent=?"),
                             scope.all ? QVariantList{} : QVariantList{scope.id})
                + DateRangeCondition(QStringLiteral("data"), period.first, period.last);
            Recordset sums = db().query(expected);
            // An aggregate without GROUP BY returns one row even when nothing matches, so an empty
            // result here means that the query itself failed.
            ASSERT_FALSE(sums.isEof());
            const CounterpartyPeriodTotals totals =
                QueryCounterpartyPeriodTotals(db(), scope, period.first, period.last);
            EXPECT_EQ(totals.count, sums.value(0).toLongLong());
            EXPECT_EQ(cents(totals.incomes), cents(sums.value(1).toDouble()));
            EXPECT_EQ(cents(totals.expenses), cents(sums.value(2).toDouble()));
        }
    }
}

TEST_F(CounterpartyQueriesTest, TheNineTextsAreStoredExactlyAsTyped)
{
    // After the id of 0 come the nine texts, each with something that careless storing would
    // change: blanks at either end, a line break, quotes, a backslash, or a piece of SQL.
    CounterpartyDetails typed{0,
                              QStringLiteral(" O'Brien "),
                              QStringLiteral("  two\nlines 'quoted' \"double\" 100% _x_ \\ "),
                              QStringLiteral("Ann's shop; DROP TABLE konta; --"),
                              QStringLiteral("ul. Łąkowa 5 "),
                              QStringLiteral(" 00-950 Warszawa"),
                              QStringLiteral("'"),
                              QStringLiteral("1234 5678"),
                              QStringLiteral(" 10901014"),
                              QStringLiteral("6 ")};
    typed.id = InsertCounterparty(db(), typed);
    ASSERT_NE(typed.id, 0);
    // The query returns an optional, so the comparison also fails when no row is found.
    EXPECT_EQ(QueryCounterparty(db(), typed.id), typed);

    // The update is given the values most easily mistaken for one another: a text of two quote
    // characters, an empty one, and one of blanks only. Each must come back as it was.
    typed.shortName = QStringLiteral("''");
    typed.description.clear();
    typed.checkNumber = QStringLiteral("  ");
    EXPECT_TRUE(UpdateCounterparty(db(), typed));
    EXPECT_EQ(QueryCounterparty(db(), typed.id), typed);
    // The one account from SetUp() is still there, so the DROP TABLE text was stored as plain
    // data.
    EXPECT_EQ(rowCount("konta"), 1);

    // A row that is gone is not reported as saved.
    typed.id = 999;
    EXPECT_FALSE(UpdateCounterparty(db(), typed));
    EXPECT_FALSE(QueryCounterparty(db(), 999).has_value());
}

TEST_F(CounterpartyQueriesTest, NameCountIgnoresLetterCaseInEveryAlphabetAndTakesWildcardsLiterally)
{
    addCounterparty(QStringLiteral("Łódź Café"));
    addCounterparty(QStringLiteral("100%"));
    addCounterparty(QStringLiteral("a_c"));
    // SQLite's own case folding covers only ASCII letters, so this match needs folding that knows
    // Ł, Ó, Ź and É too.
    EXPECT_EQ(CountCounterpartiesNamed(db(), QStringLiteral("łÓDŹ cAFÉ")), 1);
    EXPECT_EQ(CountCounterpartiesNamed(db(), QStringLiteral("100%")), 1);
    // As a LIKE pattern "10%" would match "100%", and the stored "a_c" used as a pattern would
    // match "abc"; both must count 0.
    EXPECT_EQ(CountCounterpartiesNamed(db(), QStringLiteral("10%")), 0);
    EXPECT_EQ(CountCounterpartiesNamed(db(), QStringLiteral("abc")), 0);
    // The whole name has to match: its first word alone does not count, nor does the name with a
    // blank added at the end.
    EXPECT_EQ(CountCounterpartiesNamed(db(), QStringLiteral("Łódź")), 0);
    EXPECT_EQ(CountCounterpartiesNamed(db(), QStringLiteral("Łódź Café ")), 0);
}

TEST_F(CounterpartyQueriesTest, DeleteRefusesCounterpartiesInUseAndNeverTouchesCounterpartyZero)
{
    const qint64 done = addCounterparty(QStringLiteral("Done"));
    const qint64 planned = addCounterparty(QStringLiteral("Planned"));
    addPlanned(done, today(), 2, 10, QString(), "transakcje");
    addPlanned(planned, today(), 2, 10);
    addTemplate(done, QStringLiteral("Done's"));
    addTemplate(0, QStringLiteral("Without a counterparty"));

    for (const qint64 id : {done, planned}) {
        // Done has both an entry and a template, yet the count is 1: templates are not references
        // and do not hold up a delete. A planned item blocks it just as a done entry does.
        EXPECT_EQ(CountCounterpartyReferences(db(), id), 1);
        EXPECT_EQ(DeleteUnusedCounterparty(db(), id), CounterpartyDeletion::Referenced);
    }
    // Templates without a counterparty name 0: no delete ever runs for it.
    for (const qint64 id : {qint64(0), qint64(-1)})
        EXPECT_EQ(DeleteUnusedCounterparty(db(), id), CounterpartyDeletion::Failed);
    // Nothing was removed by the four attempts, neither a counterparty nor a template.
    EXPECT_EQ(rowCount("kontrahent"), 2);
    EXPECT_EQ(rowCount("szablony"), 2);
}

// Two templates belong to the counterparty to be deleted, one to another and one to nobody, so the
// counts show both a delete that takes too little and one that takes too much.
TEST_F(CounterpartyQueriesTest, DeleteTakesTheTemplatesAlongInOneTransaction)
{
    const qint64 shop = addCounterparty(QStringLiteral("Shop"));
    const qint64 kept = addCounterparty(QStringLiteral("Kept"));
    addTemplate(shop, QStringLiteral("Weekly shopping"));
    addTemplate(shop, QStringLiteral("Bread"));
    const qint64 keptTemplate = addTemplate(kept, QStringLiteral("Kept's"));
    addTemplate(0, QStringLiteral("Nobody's"));

    // The templates' delete fails: the counterparty stays too.
    failWritesTo("szablony");
    EXPECT_EQ(DeleteUnusedCounterparty(db(), shop), CounterpartyDeletion::Failed);
    // All rows are still there, so the counterparty and its templates go together or not at all.
    EXPECT_EQ(rowCount("kontrahent"), 2);
    EXPECT_EQ(rowCount("szablony"), 4);

    // Dropping the DELETE trigger is enough for the second try; those for INSERT and UPDATE stay
    // and do not get in its way.
    ASSERT_TRUE(db().execute("DROP TRIGGER fail_szablony_DELETE"));
    EXPECT_EQ(DeleteUnusedCounterparty(db(), shop), CounterpartyDeletion::Deleted);
    EXPECT_FALSE(QueryCounterparty(db(), shop).has_value());
    // Of four templates the two of the deleted counterparty are gone. The count alone would not
    // tell which ones were left, so the other counterparty's template is looked up by its id.
    EXPECT_EQ(rowCount("szablony"), 2);
    EXPECT_EQ(db().scalar({"SELECT COUNT(*) FROM szablony WHERE id=?", {keptTemplate}}).toInt(), 1);
}

// Both items have the same counterparty and day, so only the id can tell which one to delete.
TEST_F(CounterpartyQueriesTest, PlannedDelete)
{
    const qint64 shop = addCounterparty(QStringLiteral("Shop"));
    const qint64 first = addPlanned(shop, today(), 2, 10);
    const qint64 second = addPlanned(shop, today(), 2, 20);
    EXPECT_TRUE(DeleteScheduledItem(db(), first));
    EXPECT_EQ(rowCount("zaplanowane"), 1);
    // The remaining item must be the second; at() throws on an empty list, so a schedule without
    // items fails the test.
    EXPECT_EQ(QueryCounterpartySchedule(db(), shop, HandOver.Period.WorkingDate).items.at(0).id, second);
}

}  // namespace
}  // namespace brivna::test
