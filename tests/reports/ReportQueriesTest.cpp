// The figures behind the reports: balances split at the period's start,
// category sums over subtrees, sums per counterparty, lists handed over as
// statements; every sum exact to the cent.
#include "core/data/ListQueries.h"
#include "core/state/PeriodFilter.h"
#include "reports/ReportQueries.h"
#include "tests/reports/ReportFixture.h"
#include "tests/support/Failures.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using namespace brivna;

namespace {

// Tests run against the fixture's data file and the shared HandOver state. A test fills the tables
// first, then stores or passes the period, then queries; the expected figures are whole cents
// written out by hand or summed again from the tables.
class ReportQueriesTest : public brivna::test::ReportFixture {
protected:
    // Reads the period from HandOver at the moment of the call, so PeriodFilter has to be set
    // beforehand. Keying by id lets a test pick an account without relying on row order, and at()
    // throws for an account that got no row.
    std::map<qint64, AccountFigures> figuresById()
    {
        std::map<qint64, AccountFigures> byId;
        for (const AccountReportRow& row :
             QueryAccountFigures(db(), HandOver.Period.PeriodFilter.First, HandOver.Period.PeriodFilter.Last))
            byId[row.id] = row.figures;
        return byId;
    }
};

}  // namespace

// Checks one month on four accounts, with the flows before May folded into start(). For the
// current account the opening 150050 plus 300000 of income less 10000 transferred out, all before
// May, gives the 440050 below.
TEST_F(ReportQueriesTest, AccountBalancesSplitAtThePeriodsStart)
{
    addHousehold();
    useMay();
    // Amounts are in cents and every row obeys end = start + income - expense + in - out. For the
    // wallet that is 10000 + 15000 - 5800 + 30000 - 0 = 49200. A changed household entry must be
    // carried through the whole row.
    const struct {
        const char* name;
        qint64 id;
        Cents start, income, expense, in, out, end;
    } cases[] = {
        // The June entry of the wallet is after the period and counts nowhere.
        {"wallet", wallet, 10000, 15000, 5800, 30000, 0, 49200},
        {"current", current, 440050, 300000, 120000, 0, 80000, 540050},
        {"visa (opening debt)", visa, -20000, 0, 8999, 0, 0, -28999},
        {"savings", savings, 1010000, 0, 0, 50000, 0, 1060000},
    };
    const auto byId = figuresById();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AccountFigures& f = byId.at(c.id);
        EXPECT_EQ(f.start(), c.start);
        EXPECT_EQ(f.income, c.income);
        EXPECT_EQ(f.expense, c.expense);
        EXPECT_EQ(f.transfersIn, c.in);
        EXPECT_EQ(f.transfersOut, c.out);
        EXPECT_EQ(f.end(), c.end);
        // change() has to agree with the difference of the two balances, which for the wallet is
        // 49200 - 10000 = 39200.
        EXPECT_EQ(f.change(), c.end - c.start);
    }
}

// Compares all eight figures of each account with plain SQL sums, so the expectations follow the
// household's data and need no update when an entry is added to it.
TEST_F(ReportQueriesTest, BalancesFromTheTotalsEqualTheEntriesSummedAroundEachPeriod)
{
    addHousehold();
    // These two rows lie outside the household's busy months. The July entry falls before the year
    // 2025, and the transfer from savings to visa sits on the last day of 2023, so it is within
    // that year and before every later period.
    addEntry("transakcje", {2024, 7, 3}, 1, 12.34, savings);
    addTransfer("wewnetrzne", {2023, 12, 31}, 7.77, savings, visa);
    // Each account's balance before a day and its flows within a period, summed
    // straight from the entries and transfers.
    auto sum = [&](const char* sql, qint64 account, const SqlCondition& period) {
        return db().scalar(SqlCondition(sql, {account}) + period).toLongLong();
    };
    // Range rows use only from and to, the other kinds only the working date. The dates sit on
    // edges on purpose: the first of a month, the last day of a quarter, and years before and
    // after most of the entries.
    const struct {
        PeriodKinds kind;
        QDate working, from, to;
    } periods[] = {
        {PeriodKinds::All, {2024, 5, 15}, {}, {}},
        {PeriodKinds::Day, {2024, 5, 2}, {}, {}},
        {PeriodKinds::Week, {2024, 5, 15}, {}, {}},
        {PeriodKinds::Month, {2024, 4, 1}, {}, {}},
        {PeriodKinds::Quarter, {2024, 6, 30}, {}, {}},
        {PeriodKinds::Year, {2023, 6, 1}, {}, {}},
        {PeriodKinds::Year, {2025, 1, 1}, {}, {}},
        {PeriodKinds::Range, {}, {2024, 4, 20}, {2024, 5, 10}},
        // A range that ends before it begins: nothing within, everything before its first day before.
        {PeriodKinds::Range, {}, {2024, 5, 20}, {2024, 5, 1}},
    };
    for (const auto& p : periods) {
        SCOPED_TRACE(int(p.kind));
        SCOPED_TRACE(p.working.toString(Qt::ISODate).toStdString());
        // BuildPeriodFilter takes only the kind and finds its dates in HandOver, so the three
        // dates must be stored before it is called. Leaving out the range dates would carry them
        // over from the previous row.
        HandOver.Period.WorkingDate = p.working;
        HandOver.Period.DateRangeFrom = p.from;
        HandOver.Period.DateRangeTo = p.to;
        HandOver.Period.PeriodFilter = BuildPeriodFilter(p.kind);
        for (const auto& [id, f] : figuresById()) {
            SCOPED_TRACE(id);
            // A period without a first day has nothing before it. The condition 1=0 makes the sum
            // 0 there; with no condition at all, the whole history would count as earlier flows
            // and be added twice to the end balance.
            const SqlCondition before = HandOver.Period.PeriodFilter.First.isValid()
                                            ? SqlCondition(" AND data<? ", {HandOver.Period.PeriodFilter.First})
                                            : SqlCondition(" AND 1=0 ");
            // Both ends of the period belong to it. For the reversed range no date can be on or
            // after 20 May and also on or before 1 May, so the four flows within are 0.
            const SqlCondition within = DateRangeCondition(QStringLiteral("data"), HandOver.Period.PeriodFilter.First,
                                                           HandOver.Period.PeriodFilter.Last);
            // Each amount is rounded to cents before the summing, which keeps the sum a whole
            // number; adding decimal amounts first would let binary fractions build up. COALESCE
            // turns the null sum of no rows into 0.
            const char* income = "SELECT COALESCE(SUM(ROUND(przychod*100)), 0) FROM transakcje WHERE konto=?";
            const char* expense = "SELECT COALESCE(SUM(ROUND(wydatek*100)), 0) FROM transakcje WHERE konto=?";
            const char* in = "SELECT COALESCE(SUM(ROUND(kwota*100)), 0) FROM wewnetrzne WHERE nakonto=?";
            const char* out = "SELECT COALESCE(SUM(ROUND(kwota*100)), 0) FROM wewnetrzne WHERE zkonta=?";
            EXPECT_EQ(f.incomeBefore, sum(income, id, before));
            EXPECT_EQ(f.expenseBefore, sum(expense, id, before));
            EXPECT_EQ(f.transfersInBefore, sum(in, id, before));
            EXPECT_EQ(f.transfersOutBefore, sum(out, id, before));
            EXPECT_EQ(f.income, sum(income, id, within));
            EXPECT_EQ(f.expense, sum(expense, id, within));
            EXPECT_EQ(f.transfersIn, sum(in, id, within));
            EXPECT_EQ(f.transfersOut, sum(out, id, within));
        }
    }
}

// With no first day, start() is the bare opening balance, negative for the visa debt. The wallet
// ends at 46200, which is 3000 below its May end because its later entry now counts, while the
// current account ends at the same 540050 as in May.
TEST_F(ReportQueriesTest, AllTimeStartsAtTheOpeningBalancesAndEndsWithEveryEntry)
{
    addHousehold();
    HandOver.Period.PeriodFilter = BuildPeriodFilter(PeriodKinds::All);
    const auto byId = figuresById();
    EXPECT_EQ(byId.at(wallet).start(), 10000);
    EXPECT_EQ(byId.at(wallet).end(), 10000 + 15000 - 5800 - 3000 + 30000);
    EXPECT_EQ(byId.at(visa).start(), -20000);
    EXPECT_EQ(byId.at(current).end(), 150050 + 600000 - 120000 - 90000);
}

// Uses its own three accounts without the household. They are added out of kind order, and the
// second bank before the first, so sorting by name or by creation alone would give a different
// sequence from kind, then id.
TEST_F(ReportQueriesTest, AccountsComeByKindThenIdAndEntriesOfDeletedAccountsCountNowhere)
{
    const qint64 bank2 = addAccount(QStringLiteral("Second bank"), 2);
    const qint64 cash = addAccount(QStringLiteral("Cash"), 1);
    const qint64 bank1 = addAccount(QStringLiteral("First bank"), 2);
    // No account has the id 999, so these rows stand for what a deleted account leaves behind. The
    // entry should vanish from the figures, while the transfer still reaches the cash account on
    // its other side.
    addEntry("transakcje", {2024, 5, 3}, 1, 50.00, 999);
    addTransfer("wewnetrzne", {2024, 5, 3}, 20.00, 999, cash);
    HandOver.Period.PeriodFilter = BuildPeriodFilter(PeriodKinds::All);
    const std::vector<AccountReportRow> rows =
        QueryAccountFigures(db(), HandOver.Period.PeriodFilter.First, HandOver.Period.PeriodFilter.Last);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].id, cash);
    EXPECT_EQ(rows[1].id, bank2);
    EXPECT_EQ(rows[2].id, bank1);
    // Adding up the rows shows what a grand total would contain. The transfer is counted on one
    // side only, 2000 in and 0 out, so transfers over all accounts need not cancel out.
    AccountFigures all;
    for (const AccountReportRow& row : rows)
        all += row.figures;
    EXPECT_EQ(all.income, 0);
    EXPECT_EQ(all.transfersIn, 2000);  // onto an existing account
    EXPECT_EQ(all.transfersOut, 0);
}

// Guards against sums kept in a type or text form with too few digits. The incomes make
// 1200000.09, and the end balance is 123456789 + 120000009 - 12345678 = 231111120 cents; single
// precision would already lose the cents here.
TEST_F(ReportQueriesTest, LargeAmountsKeepEveryCent)
{
    const qint64 account = addAccount(QStringLiteral("Big"), 2, 1234567.89);
    for (const double amount : {100000.01, 100000.02, 999999.99, 0.07})
        addEntry("transakcje", {2024, 5, 3}, 1, amount, account);
    addEntry("transakcje", {2024, 5, 4}, 2, 123456.78, account);
    HandOver.Period.PeriodFilter = BuildPeriodFilter(PeriodKinds::All);
    const AccountFigures f = figuresById().at(account);
    EXPECT_EQ(f.income, 120000009);
    EXPECT_EQ(f.expense, 12345678);
    EXPECT_EQ(f.end(), 123456789 + 120000009 - 12345678);
}

// Each category's total includes its descendants, and its base is the amount its share is taken
// of: the parent's total, or for a top-level category the total of the whole kind.
TEST_F(ReportQueriesTest, CategoryTotalsCoverTheSubtreeAndSharesItsParentsChildren)
{
    addHousehold();
    // No row shows this expense, but it belongs to the kind: the top-level base is 14799 + 120000
    // + 201 = 135000, so the shares of a and b add up to slightly less than the whole.
    addEntry("transakcje", {2024, 5, 6}, 2, 2.01, wallet, QStringLiteral("c"));  // a code without a category
    useMay();
    // Under a, the children 5800 and 8999 make the base 14799. Picking b alone leaves its base at
    // 135000, so a share does not depend on which subtree is shown. A code that names no category
    // gives an empty report, not an error.
    const struct {
        const char* code;
        std::vector<std::tuple<QString, Cents, Cents>> rows;  // code, total, base
    } cases[] = {
        {"Root",
         {{"a", 14799, 135000},
          {"aa", 5800, 14799},
          {"ab", 8999, 14799},
          {"b", 120000, 135000},
          {"ba", 120000, 120000}}},
        {"b", {{"b", 120000, 135000}, {"ba", 120000, 120000}}},
        {"ab", {{"ab", 8999, 14799}}},
        {"z", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const auto rows = QueryCategoryReport(db(), QLatin1String(c.code), 2, HandOver.Period.PeriodFilter.First,
                                              HandOver.Period.PeriodFilter.Last);
        ASSERT_EQ(rows.size(), c.rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].code, std::get<0>(c.rows[i]));
            EXPECT_EQ(rows[i].total, std::get<1>(c.rows[i]));
            EXPECT_EQ(rows[i].base, std::get<2>(c.rows[i]));
        }
    }
    // The other kind's entries and the entries outside the period count nowhere.
    const auto income = QueryCategoryReport(db(), QStringLiteral("Root"), 1, HandOver.Period.PeriodFilter.First,
                                            HandOver.Period.PeriodFilter.Last);
    ASSERT_EQ(income.size(), 2u);
    EXPECT_EQ(income[0].total, 300000);
    EXPECT_EQ(income[1].total, 15000);
    EXPECT_EQ(income[0].base, 315000);
}

// The sums leave out May's entries without a counterparty: the wallet's income of 15000 and the
// visa's expense of 8999 appear in no row, so these figures are lower than those of the accounts.
TEST_F(ReportQueriesTest, CounterpartySumsCountOnlyEntriesWithACounterpartyInThePeriod)
{
    addHousehold();
    useMay();
    // The id 0 asks for all counterparties. The rows here do not come by short name, since
    // Employer precedes Corner shop; the query over months sorts differently.
    const auto all =
        QueryCounterpartySums(db(), 0, HandOver.Period.PeriodFilter.First, HandOver.Period.PeriodFilter.Last);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].id, employer);
    EXPECT_EQ(all[0].shortName, QStringLiteral("Employer"));
    EXPECT_EQ(all[0].income, 300000);
    EXPECT_EQ(all[0].expense, 0);
    EXPECT_EQ(all[1].shortName, QStringLiteral("Corner shop"));
    EXPECT_EQ(all[1].expense, 5800);
    EXPECT_EQ(all[2].expense, 120000);

    const auto one =
        QueryCounterpartySums(db(), shop, HandOver.Period.PeriodFilter.First, HandOver.Period.PeriodFilter.Last);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].id, shop);

    // A counterparty deleted since keeps its sums under an empty name.
    ASSERT_TRUE(db().execute({"DELETE FROM kontrahent WHERE id=?", {landlord}}));
    // The sum is built from the entries, which still hold the id, so the row must survive a
    // missing name. at(0) throws if the row is dropped, which would fail the test instead of
    // comparing nothing.
    EXPECT_EQ(
        QueryCounterpartySums(db(), landlord, HandOver.Period.PeriodFilter.First, HandOver.Period.PeriodFilter.Last)
            .at(0)
            .shortName,
        QString());
    // The day's filter is passed straight to the query and not stored, so HandOver still holds
    // May. A counterparty without entries in the period gives no row rather than a row of zeros.
    EXPECT_TRUE(QueryCounterpartySums(db(), employer, BuildPeriodFilter(PeriodKinds::Day).First,
                                      BuildPeriodFilter(PeriodKinds::Day).Last)
                    .empty());
}

// A list that cannot be read must be told apart from a list that is empty, hence the optional
// result. value() throws when a read that should succeed has failed.
TEST_F(ReportQueriesTest, ListsAreReadInTheirOrderAndAFailingOneGivesNoRows)
{
    addHousehold();
    useMay();
    const auto entries =
        QueryEntryList(db(), WithinPeriod(EntryListFilter{}, HandOver.Period.PeriodFilter), ListOrder::OldestFirst)
            .value();
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[0].date, QDate(2024, 5, 2));
    EXPECT_EQ(entries[0].description, QStringLiteral("Bread and milk"));
    EXPECT_EQ(entries[0].expenseCents, 4520);
    EXPECT_EQ(entries[0].counterparty, QStringLiteral("Corner shop"));
    // An entry without a counterparty stays in the list with an empty name. A join that required a
    // match would drop it and the size above would no longer be 6.
    EXPECT_EQ(entries[3].counterparty, QString());
    EXPECT_EQ(entries[5].incomeCents, 300000);

    const auto transfers = QueryTransferList(db(), WithinPeriod(TransferListFilter{}, HandOver.Period.PeriodFilter),
                                             ListOrder::OldestFirst)
                               .value();
    ASSERT_EQ(transfers.size(), 2u);
    EXPECT_EQ(transfers[1].amountCents, 50000);
    EXPECT_EQ(transfers[1].source, QStringLiteral("Current account"));
    EXPECT_EQ(transfers[1].destination, QStringLiteral("Savings"));

    // Makes reading fail from the very first row. It is created after the successful reads because
    // it acts on the same database object they use.
    brivna::test::FailAfterRows failing(db(), 0);
    EXPECT_FALSE(QueryEntryList(db(), {}, ListOrder::OldestFirst).has_value());
    EXPECT_FALSE(QueryTransferList(db(), {}, ListOrder::OldestFirst).has_value());
}

// ---- Months ---------------------------------------------------------------------------

TEST(ReportMonths, MonthsEndWithTheDatesMonthAndReachBackOverTheYear)
{
    // The cases cover a year's end and dates on the 31st, where stepping back by a month reaches
    // shorter months. With 15 January 2024 and a count of 6, the list runs from August 2023 to
    // January 2024, oldest first.
    const struct {
        QDate date;
        int count;
        QDate first, last;  // of the oldest month and of the date's own
    } cases[] = {
        {{2024, 1, 15}, 6, {2023, 8, 1}, {2024, 1, 31}},   {{2024, 3, 31}, 6, {2023, 10, 1}, {2024, 3, 31}},
        {{2024, 6, 1}, 6, {2024, 1, 1}, {2024, 6, 30}},    {{2024, 7, 15}, 6, {2024, 2, 1}, {2024, 7, 31}},
        {{2024, 12, 31}, 6, {2024, 7, 1}, {2024, 12, 31}}, {{2024, 1, 31}, 2, {2023, 12, 1}, {2024, 1, 31}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        // The last month runs to its calendar end even when the date is earlier: 15 July gives a
        // month up to 31 July, so entries dated after the working date still count.
        const std::vector<MonthRange> months = MonthsEndingWith(c.date, c.count);
        ASSERT_EQ(int(months.size()), c.count);
        EXPECT_EQ(months.front().first, c.first);
        EXPECT_EQ(months.back().last, c.last);
        // Each month starts the day after the previous one ends. A gap would lose entries and an
        // overlap would count them twice in the reports.
        for (size_t i = 1; i < months.size(); ++i)
            EXPECT_EQ(months[i].first, months[i - 1].last.addDays(1));
    }
    // February of a leap year ends on the 29th.
    EXPECT_EQ(MonthsEndingWith({2024, 3, 5}, 2).front().last, QDate(2024, 2, 29));
}

// The queried balances are cumulative, so they are checked against the complete history up to each
// month's end, not against the flows of the six months alone.
TEST_F(ReportQueriesTest, MonthEndBalancesEqualTheOpeningAndEveryEntryUpToEachMonthsEnd)
{
    addHousehold();
    addHistory();
    // Each balance summed the long way: the opening balance from the creation
    // month on, and every done entry and transfer dated up to the month's end.
    auto summed = [&](qint64 account, const MonthRange& month) {
        const QDate end = month.last;
        Cents balance = 0;
        Recordset opening = db().query({"SELECT datautworzenia, bowinien, boma FROM konta WHERE id=?", {account}});
        // The creation date is compared with the month's last day, so the opening balance counts
        // for the whole month of creation. Entries below have no such test and count even when
        // dated before the account was created.
        if (QDate::fromString(opening.value(0).toString(), Qt::ISODate) <= end)
            balance += ToCents(opening.value(1).toDouble()) - ToCents(opening.value(2).toDouble());
        for (Recordset rs =
                 db().query({"SELECT przychod, wydatek FROM transakcje WHERE konto=? AND data<=?", {account, end}});
             !rs.isEof(); rs.moveNext())
            balance += ToCents(rs.value(0).toDouble()) - ToCents(rs.value(1).toDouble());
        // The first placeholder sits in the SELECT list and tells the direction: 1 when the money
        // arrives on the account, 0 when it leaves. That is why the account is bound three times
        // before the date.
        for (Recordset rs =
                 db().query({"SELECT kwota, nakonto=? FROM wewnetrzne WHERE (nakonto=? OR zkonta=?) AND data<=?",
                             {account, account, account, end}});
             !rs.isEof(); rs.moveNext())
            balance += rs.value(1).toBool() ? ToCents(rs.value(0).toDouble()) : -ToCents(rs.value(0).toDouble());
        return balance;
    };
    for (const QDate date : {QDate(2024, 1, 15), QDate(2024, 3, 31), QDate(2024, 6, 1), QDate(2024, 7, 15),
                             QDate(2024, 9, 30), QDate(2024, 12, 31), QDate(2022, 12, 1)}) {
        SCOPED_TRACE(date.toString(Qt::ISODate).toStdString());
        const std::vector<MonthRange> months = MonthsEndingWith(date, 6);
        const std::vector<AccountMonthsRow> rows = QueryAccountMonthEndBalances(db(), months);
        ASSERT_EQ(rows.size(), 5u);
        for (const AccountMonthsRow& row : rows) {
            for (size_t k = 0; k < months.size(); ++k)
                EXPECT_EQ(row.balances[k], summed(row.id, months[k])) << row.name.toStdString() << " month " << k;
        }
    }
    // The second bank's opening balance counts from its creation month on.
    const std::vector<AccountMonthsRow> march = QueryAccountMonthEndBalances(db(), MonthsEndingWith({2024, 3, 31}, 6));
    EXPECT_EQ(march[4].name, QStringLiteral("Second bank"));
    // The months are October to March. In February the account shows -6000 from entries dated
    // before its creation; March adds 45000 including the opening balance and ends at 39000.
    EXPECT_EQ(march[4].balances, (MonthlyCents{0, 0, 0, 0, -6000, 25000 - 6000 + 20000}));
}

// Shows that an amount on a deep code rises through every level above it, and that the kind's
// total is taken from the entries rather than added up from the rows.
TEST_F(ReportQueriesTest, CategoryMonthsCoverTheSubtreeAndTheKindEveryCode)
{
    addHousehold();
    addHistory();
    // A code without a category counts for the kind only.
    addEntry("transakcje", {2024, 1, 20}, 2, 7.01, wallet, QStringLiteral("zz"));
    addEntry("transakcje", {2024, 1, 21}, 2, 123456.78, wallet, QStringLiteral("bbaa"));
    const std::vector<MonthRange> months = MonthsEndingWith({2024, 1, 15}, 6);  // August to January
    const CategoryMonths all = QueryCategoryMonths(db(), QStringLiteral("Root"), 2, months);
    // Looking up by code keeps the checks free of row order. Operator [] would insert an empty
    // list for a missing code, which differs from six zeros, so the check of a also proves that
    // categories without entries get a row.
    std::map<QString, MonthlyCents> byCode;
    for (const CategoryMonthsRow& row : all.rows)
        byCode[row.code] = row.sums;
    EXPECT_EQ(all.rows.size(), 8u);
    // The large entry of 21 January counts although the working date is the 15th. January of the
    // kind total is 12345678 + 701 = 12346379, the 701 coming from the code that has no category.
    EXPECT_EQ(byCode[QStringLiteral("bbaa")], (MonthlyCents{1550, 0, 0, 0, 9999, 12345678}));
    EXPECT_EQ(byCode[QStringLiteral("b")], byCode[QStringLiteral("bbaa")]);
    EXPECT_EQ(byCode[QStringLiteral("a")], (MonthlyCents{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(all.kindTotals, (MonthlyCents{1550, 0, 0, 0, 9999, 12345678 + 701}));

    // A subtree: the code and what lies below it, nothing else.
    const CategoryMonths energy = QueryCategoryMonths(db(), QStringLiteral("bba"), 2, months);
    ASSERT_EQ(energy.rows.size(), 2u);
    EXPECT_EQ(energy.rows[0].code, QStringLiteral("bba"));
    EXPECT_EQ(energy.rows[1].code, QStringLiteral("bbaa"));
    // Incomes are of their own kind.
    const CategoryMonths income = QueryCategoryMonths(db(), QStringLiteral("Root"), 1, months);
    EXPECT_EQ(income.kindTotals, (MonthlyCents{0, 0, 0, 0, 0, 50000}));
}

// The reports over months against the entries summed one by one, on random
// entries and transfers over two and a half years: accounts with and without a
// creation date, one created within the months, one deleted with its entries
// left, codes with and without a category. Working dates fall on the first and
// the last day of a month and across a year's end; the months are the
// reports' own and a stretch cut at both ends (from the 10th of its first
// month to the working date).
TEST_F(ReportQueriesTest, ReportsOverMonthsEqualTheEntriesSummedOneByOne)
{
    // Spares a disk flush after each of the many inserts. The data file is made for the test, so
    // nothing is lost if it does not survive a crash.
    ASSERT_TRUE(db().execute("PRAGMA synchronous=OFF"));
    // The fixed seed repeats the same data on each run with a given standard library, so a failure
    // can be reproduced. The figures may differ between libraries, so no expected number may be
    // written out here.
    std::mt19937 random(20241214);
    auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const QDate start(2022, 10, 1);
    // Spans 1 October 2022 to 29 March 2025. Entries therefore lie before the earliest month and
    // after the latest one asked for, and both must stay out of the monthly sums.
    auto date = [&] { return start.addDays(uniform(0, 910)); };
    // Draws whole cents from 0.01 to 20000.00, so converting back with ToCents gives the drawn
    // number exactly.
    auto amount = [&] { return double(uniform(1, 2000000)) / 100; };

    // The closed account must stay last, because it is deleted below through accounts.back().
    std::vector<qint64> accounts{
        addAccount(QStringLiteral("Wallet"), 1, 100.10),
        addAccount(QStringLiteral("No creation date"), 2, 2500.55, 0, 0, QDate()),
        addAccount(QStringLiteral("Card"), 3, 0, 300.33, 0, QDate(2023, 11, 15)),
        addAccount(QStringLiteral("Opened in March"), 4, 999.99, 12.34, 0, QDate(2024, 3, 10)),
        addAccount(QStringLiteral("Closed"), 2, 50.00),
    };
    // Both kinds get the same codes, so a query that filters by code and forgets the kind would
    // mix incomes into expenses.
    for (const int kind : {1, 2}) {
        for (const char* code : {"a", "aa", "ab", "aba", "b", "ba", "bb", "bba"})
            addCategory(kind, QString::fromLatin1(code), QStringLiteral("Category %1").arg(QLatin1String(code)));
    }
    // Codes of the trees and some without a category ("c", "abz", none).
    const QStringList codes{"a", "aa", "ab", "aba", "b", "ba", "bb", "bba", "c", "abz", ""};
    auto account = [&] { return accounts[size_t(uniform(0, int(accounts.size()) - 1))]; };
    for (int i = 0; i < 700; ++i)
        addEntry("transakcje", date(), uniform(1, 2), amount(), account(), codes[uniform(0, int(codes.size()) - 1)]);
    for (int i = 0; i < 250; ++i)
        addTransfer("wewnetrzne", date(), amount(), account(), account());
    // Entries on the months' edges, moved and deleted ones, and a planned item.
    for (const QDate day : {QDate(2023, 12, 31), QDate(2024, 1, 1), QDate(2024, 2, 29), QDate(2024, 3, 1),
                            QDate(2024, 12, 31), QDate(2025, 1, 1)}) {
        addEntry("transakcje", day, 2, 11.11, account(), QStringLiteral("aba"));
        addTransfer("wewnetrzne", day, 22.22, account(), account());
    }
    // The changes come after the inserts, so results that reflect only what was first entered
    // would be wrong. The moved entries land on 30 June 2024, itself a month's last day and one of
    // the working dates.
    ASSERT_TRUE(db().execute({"UPDATE transakcje SET data=? WHERE id % 17 = 0", {QDate(2024, 6, 30)}}));
    ASSERT_TRUE(db().execute("DELETE FROM transakcje WHERE id % 13 = 0"));
    ASSERT_TRUE(db().execute("DELETE FROM wewnetrzne WHERE id % 11 = 0"));
    // A planned item falls inside months that are queried but is never read into the expected
    // flows, so counting it anywhere would show as a difference of 77700 cents.
    addEntry("zaplanowane", {2024, 6, 15}, 2, 777.00, accounts[0], QStringLiteral("a"));
    // The account's entries still count for their categories, but it must get no balance row.
    // Removing it from the list keeps accounts.size() equal to the number of rows expected later.
    ASSERT_TRUE(db().execute({"DELETE FROM konta WHERE id=?", {accounts.back()}}));
    accounts.pop_back();

    struct Flow {
        QDate date;
        int kind;
        QString code;
        qint64 account;
        Cents change;  // to the account: an income or a transfer in is positive
        Cents amount;  // to the category: the income or the expense
    };
    std::vector<Flow> entries, transfers;
    // The expected flows are read back from the table after all changes, not remembered from the
    // draws. One of the two amounts is zero, so an expense of 5.00 becomes a change of -500 and an
    // amount of 500.
    for (Recordset rs = db().query("SELECT data, rodzaj, kategoria, konto, przychod, wydatek FROM transakcje");
         !rs.isEof(); rs.moveNext())
        entries.push_back({QDate::fromString(rs.value(0).toString(), Qt::ISODate), rs.value(1).toInt(),
                           rs.value(2).toString(), rs.value(3).toLongLong(),
                           ToCents(rs.value(4).toDouble()) - ToCents(rs.value(5).toDouble()),
                           ToCents(rs.value(4).toDouble()) + ToCents(rs.value(5).toDouble())});
    for (Recordset rs = db().query("SELECT data, zkonta, nakonto, kwota FROM wewnetrzne"); !rs.isEof(); rs.moveNext()) {
        const Cents kwota = ToCents(rs.value(3).toDouble());
        const QDate day = QDate::fromString(rs.value(0).toString(), Qt::ISODate);
        // A transfer becomes two flows, one for each account. If both ends are the same account
        // they cancel out. Categories never see them, as only the entries list is used there.
        transfers.push_back({day, 0, {}, rs.value(1).toLongLong(), -kwota, 0});
        transfers.push_back({day, 0, {}, rs.value(2).toLongLong(), kwota, 0});
    }
    auto within = [](const QDate& day, const MonthRange& month) { return day >= month.first && day <= month.last; };

    for (const QDate working : {QDate(2024, 1, 1), QDate(2023, 12, 31), QDate(2024, 2, 29), QDate(2024, 3, 1),
                                QDate(2024, 6, 30), QDate(2024, 11, 15), QDate(2025, 1, 31), QDate(2025, 2, 1)}) {
        SCOPED_TRACE(working.toString(Qt::ISODate).toStdString());
        // With 1 January 2024 this gives 10 to 30 November, the whole of December and the single
        // day 1 January. It shows that the sums respect the given bounds and do not assume full
        // calendar months.
        std::vector<MonthRange> cut = MonthsEndingWith(working, 3);
        cut.front().first = cut.front().first.addDays(9);
        cut.back().last = working;
        for (const std::vector<MonthRange>& months :
             {MonthsEndingWith(working, 6), MonthsEndingWith(working, 2), cut}) {
            SCOPED_TRACE(months.front().first.toString(Qt::ISODate).toStdString());
            for (const int kind : {1, 2}) {
                for (const QString& top : {QStringLiteral("Root"), QStringLiteral("ab"), QStringLiteral("b")}) {
                    SCOPED_TRACE(kind);
                    SCOPED_TRACE(top.toStdString());
                    const CategoryMonths sums = QueryCategoryMonths(db(), top, kind, months);
                    // A subtree is every code with the given prefix, so ab covers ab, aba and abz.
                    // The empty prefix matches all codes and yields the kind's total.
                    auto summed = [&](const QString& prefix) {
                        MonthlyCents expected(months.size(), 0);
                        for (const Flow& e : entries) {
                            for (size_t i = 0; i < months.size(); ++i) {
                                if (e.kind == kind && e.code.startsWith(prefix) && within(e.date, months[i]))
                                    expected[i] += e.amount;
                            }
                        }
                        return expected;
                    };
                    // The total is the same for Root, ab and b: it does not shrink with the chosen
                    // subtree.
                    EXPECT_EQ(sums.kindTotals, summed(QString()));
                    // Without this check an empty result would pass, since the loop below would
                    // compare nothing.
                    ASSERT_FALSE(sums.rows.empty());
                    for (const CategoryMonthsRow& row : sums.rows)
                        EXPECT_EQ(row.sums, summed(row.code)) << row.code.toStdString();
                }
            }
        }
        // The balances at the ends of the reports' calendar months.
        const std::vector<MonthRange> months = MonthsEndingWith(working, 6);
        const std::vector<AccountMonthsRow> rows = QueryAccountMonthEndBalances(db(), months);
        ASSERT_EQ(rows.size(), accounts.size());
        for (const AccountMonthsRow& row : rows) {
            Recordset opening = db().query({"SELECT datautworzenia, bowinien, boma FROM konta WHERE id=?", {row.id}});
            const QDate created = QDate::fromString(opening.value(0).toString(), Qt::ISODate);
            for (size_t k = 0; k < months.size(); ++k) {
                Cents expected = 0;
                // An account without a creation date carries its opening balance in every month.
                // The card created on 15 November 2023 has it from the balance of 30 November on.
                if (!created.isValid() || created <= months[k].last)
                    expected += ToCents(opening.value(1).toDouble()) - ToCents(opening.value(2).toDouble());
                for (const std::vector<Flow>* flows : {&entries, &transfers}) {
                    for (const Flow& f : *flows) {
                        // There is no lower bound: a balance includes everything since the first
                        // entry, also what lies before the six months shown.
                        if (f.account == row.id && f.date <= months[k].last)
                            expected += f.change;
                    }
                }
                EXPECT_EQ(row.balances[k], expected) << row.name.toStdString() << " month " << k;
            }
        }
    }
}

// Unlike the sums over one period, this query lists counterparties without entries too, as rows of
// zeros, and orders them by short name.
TEST_F(ReportQueriesTest, CounterpartyMonthsByShortNameWithAndWithoutEntries)
{
    addHousehold();
    addHistory();
    const std::vector<MonthRange> months = MonthsEndingWith({2024, 6, 1}, 6);  // January to June
    const std::vector<CounterpartyMonthsRow> all = QueryCounterpartyMonths(db(), 0, months);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].shortName, QStringLiteral("Corner shop"));
    EXPECT_EQ(all[0].sums, (MonthlyCents{0, 0, 0, 0, 5800, 4000}));  // the planned June item does not count
    EXPECT_EQ(all[1].shortName, QStringLiteral("Employer"));
    // Incomes and expenses are both positive here: the employer's 300000 is an income, the shop's
    // 5800 an expense.
    EXPECT_EQ(all[1].sums, (MonthlyCents{50000, 0, 0, 300000, 300000, 0}));
    EXPECT_EQ(all[3].shortName, QStringLiteral("Old friend"));
    EXPECT_EQ(all[3].sums, MonthlyCents(6, 0));

    const std::vector<CounterpartyMonthsRow> one =
        QueryCounterpartyMonths(db(), landlord, MonthsEndingWith({2024, 9, 30}, 6));
    ASSERT_EQ(one.size(), 1u);
    // The months are April to September, so May is the second figure and September the last. An
    // unknown id gives no row at all, in contrast to a known counterparty without entries.
    EXPECT_EQ(one[0].sums, (MonthlyCents{0, 120000, 0, 0, 0, 12345678}));
    EXPECT_TRUE(QueryCounterpartyMonths(db(), 999, months).empty());
}
