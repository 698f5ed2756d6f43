#include "core/state/SharedState.h"
#include "core/ui/Charts.h"
#include "tests/support/RandomWrites.h"
#include "tests/support/TestDataFile.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace brivna;
using brivna::test::DataFileTest;

namespace {

QBarSeries* onlyBarSeries(QChartView& view)
{
    const auto series = view.chart()->series();
    EXPECT_EQ(series.size(), 1);
    return series.isEmpty() ? nullptr : qobject_cast<QBarSeries*>(series.first());
}

std::vector<double> values(const QBarSet* set)
{
    std::vector<double> result;
    for (int i = 0; i < set->count(); ++i)
        result.push_back(set->at(i));
    return result;
}

QStringList categories(QChartView& view)
{
    for (QAbstractAxis* axis : view.chart()->axes(Qt::Horizontal))
        if (auto* categoryAxis = qobject_cast<QBarCategoryAxis*>(axis))
            return categoryAxis->categories();
    return {};
}

}  // namespace

TEST(ChartsTest, SixBarChartHasOneSeriesPerKindInTheSwatchColours)
{
    QChartView view;
    const KindValues kinds{99, 10, -20.5, 30, 0, -50, 60};
    FillSixBarChart(&view, kinds);
    // A second fill replaces the content instead of adding to it.
    FillSixBarChart(&view, kinds);

    QBarSeries* series = onlyBarSeries(view);
    ASSERT_NE(series, nullptr);
    ASSERT_EQ(series->count(), 6);
    const QColor expected[] = {Qt::green, Qt::red, Qt::blue, Qt::yellow, Qt::magenta, Qt::cyan};
    for (int i = 0; i < 6; ++i) {
        QBarSet* set = series->barSets()[i];
        EXPECT_EQ(values(set), std::vector<double>{kinds[i + 1]});
        EXPECT_EQ(set->color(), expected[i]);
    }
    EXPECT_EQ(view.chart()->axes().size(), 2);
}

TEST(ChartsTest, PieChartSharesOutThePositiveBalancesOnly)
{
    QChartView view;
    FillSixBarChart(&view, {0, 1, 2, 3, 4, 5, 6});
    // A debt is no share of what there is: the loans (-300) and the card (-0.01) get no slice.
    EXPECT_EQ(FillSixPieChart(&view, {99, 100, 0, -0.01, 0, -300, 1}), (QList<int>{3, 5}));

    const auto all = view.chart()->series();
    ASSERT_EQ(all.size(), 1);
    auto* pie = qobject_cast<QPieSeries*>(all.first());
    ASSERT_NE(pie, nullptr);
    ASSERT_EQ(pie->count(), 6);
    const double expected[] = {100, 0, 0, 0, 0, 1};
    for (int i = 0; i < 6; ++i) {
        EXPECT_DOUBLE_EQ(pie->slices()[i]->value(), expected[i]);
        EXPECT_EQ(pie->slices()[i]->color(), AccountKindColour(i + 1));
    }
    EXPECT_TRUE(view.chart()->axes().isEmpty());

    // Refilled in place, a balance that has turned positive gets its slice back.
    EXPECT_EQ(FillSixPieChart(&view, {0, 100, 0, 25.5, 0, -300, 1}), QList<int>{5});
    EXPECT_DOUBLE_EQ(pie->slices()[2]->value(), 25.5);
    EXPECT_DOUBLE_EQ(pie->slices()[4]->value(), 0);
}

// The value axis of a bar chart: whole, round, distinct steps that take in
// zero and every value, few enough for a small plot to show every label; no
// labels at all when there is nothing to show.
TEST(ChartsTest, ValueAxisHasDistinctWholeLabelsOrNoneForAnEmptyChart)
{
    struct Case {
        KindValues values;
        double low, high;
        int ticks;  // 0: no labels
    };
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0, 0}, 0, 1, 0},
        {{0, 0.4, 0, 0, 0, 0, 0}, 0, 1, 2},
        {{0, 3, 0.5, 0, 0, 0, 0}, 0, 3, 4},
        {{0, 639.7, 6917.25, -64.2, 13012.3, -8050, 0}, -10000, 20000, 4},
        {{0, 881.44, 80063.5, -1417.66, 71210, -168940, 824.85}, -200000, 100000, 4},
        {{0, -20, -5, 0, 0, 0, 0}, -20, 0, 5},
        {{0, 123456.78, 0, 0, 0, 0, 0}, 0, 150000, 4},
    };
    for (const Case& c : cases) {
        QChartView view;
        FillSixBarChart(&view, c.values);
        auto* axis = qobject_cast<QValueAxis*>(view.chart()->axes(Qt::Vertical).value(0));
        ASSERT_NE(axis, nullptr);
        EXPECT_EQ(axis->labelsVisible(), c.ticks > 0) << c.high;
        EXPECT_DOUBLE_EQ(axis->min(), c.low) << c.high;
        EXPECT_DOUBLE_EQ(axis->max(), c.high) << c.high;
        if (c.ticks > 0) {
            EXPECT_EQ(axis->tickCount(), c.ticks) << c.high;
            EXPECT_LE(axis->tickCount(), 5) << c.high;
            const double step = (axis->max() - axis->min()) / (axis->tickCount() - 1);
            EXPECT_GE(step, 1) << c.high;
            EXPECT_DOUBLE_EQ(step, std::round(step)) << c.high;
        }
    }
}

TEST(ChartsTest, TwoBarChartIsOneSeriesOfTwoValues)
{
    QChartView view;
    FillTwoBarChart(&view, 1200.5, -300);
    QBarSeries* series = onlyBarSeries(view);
    ASSERT_NE(series, nullptr);
    ASSERT_EQ(series->count(), 1);
    EXPECT_EQ(values(series->barSets()[0]), (std::vector<double>{1200.5, -300}));
}

class SixMonthChartTest : public DataFileTest {
protected:
    void SetUp() override
    {
        DataFileTest::SetUp();
        account_ = addAccount(QStringLiteral("Cash"), 1);
    }
    void income(const QDate& date, double amount) { addEntry("transakcje", date, 1, amount, account_); }
    void expense(const QDate& date, double amount) { addEntry("transakcje", date, 2, amount, account_); }
    qint64 account_ = 0;
};

TEST_F(SixMonthChartTest, WindowEndsWithTodaysMonthAcrossTheYear)
{
    // Today in the month given: the first day of the oldest month shown.
    const std::pair<QDate, QDate> cases[] = {
        {QDate(2010, 1, 15), QDate(2009, 8, 1)},
        {QDate(2010, 5, 31), QDate(2009, 12, 1)},
        {QDate(2010, 6, 1), QDate(2010, 1, 1)},
        {QDate(2010, 12, 31), QDate(2010, 7, 1)},
    };
    for (const auto& [today, oldest] : cases) {
        const SixMonthSums sums = QuerySixMonthSums(today);
        for (int slot = 0; slot < 6; ++slot)
            EXPECT_EQ(sums.months[slot], oldest.addMonths(slot)) << today.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(SixMonthChartTest, SumsEachMonthOfTheWindowOnly)
{
    income(QDate(2009, 12, 31), 1);    // before the window
    income(QDate(2010, 1, 1), 10.10);  // oldest month (today in June)
    income(QDate(2010, 1, 31), 0.2);
    expense(QDate(2010, 3, 15), 7.25);
    income(QDate(2010, 6, 30), 100);                               // later in today's month still counts
    expense(QDate(2010, 7, 1), 55);                                // later months do not
    addEntry("zaplanowane", QDate(2010, 6, 2), 1, 999, account_);  // planned items never count

    const SixMonthSums sums = QuerySixMonthSums(QDate(2010, 6, 10));
    EXPECT_EQ(sums.income, (std::array<double, 6>{10.3, 0, 0, 0, 0, 100}));
    EXPECT_EQ(sums.expense, (std::array<double, 6>{0, 0, 7.25, 0, 0, 0}));
}

// The chart reads the monthly totals the file keeps; after random writes its
// six months equal the sums over the done entries, to the cent: entries of
// accounts that are gone count, transfers and planned items do not, and each
// month is whole whatever the day of today.
TEST_F(SixMonthChartTest, SumsEqualTheSumsOverTheEntriesAfterRandomWrites)
{
    ASSERT_TRUE(db().execute("PRAGMA synchronous=OFF"));  // hundreds of single writes
    test::RandomWrites writes(*this);
    for (int kind = 1; kind <= 6; ++kind)
        writes.accounts.push_back(addAccount(QStringLiteral("Account %1").arg(kind), kind));
    for (int i = 0; i < 600; ++i)
        writes.runOne();
    ASSERT_TRUE(db().execute({"DELETE FROM konta WHERE id=?", {writes.accounts.front()}}));
    ASSERT_GT(db().scalar("SELECT COUNT(*) FROM transakcje WHERE konto NOT IN (SELECT id FROM konta)").toInt(), 0);
    ASSERT_GT(db().scalar("SELECT COUNT(*) FROM wewnetrzne").toInt(), 0);
    ASSERT_GT(db().scalar("SELECT COUNT(*) FROM zaplanowane").toInt(), 0);

    const auto cents = [](double amount) { return std::llround(amount * 100); };
    auto sumOfMonth = [&](const QDate& month, const char* column) {
        return cents(db().scalar({QStringLiteral("SELECT TOTAL(%1) FROM transakcje WHERE data>=? AND data<=?")
                                      .arg(QLatin1String(column)),
                                  {month, month.addMonths(1).addDays(-1)}})
                         .toDouble());
    };
    // Today on the first, a middle and the last day of every month the
    // writes span, and of months before and after them.
    for (QDate month = test::RandomWrites::FirstDay().addMonths(-2);
         month <= test::RandomWrites::LastDay().addMonths(7); month = month.addMonths(1)) {
        for (const QDate& today : {month, month.addDays(14), month.addMonths(1).addDays(-1)}) {
            SCOPED_TRACE(today.toString(Qt::ISODate).toStdString());
            const SixMonthSums sums = QuerySixMonthSums(today);
            for (int slot = 0; slot < 6; ++slot) {
                EXPECT_EQ(cents(sums.income[slot]), sumOfMonth(sums.months[slot], "przychod")) << slot;
                EXPECT_EQ(cents(sums.expense[slot]), sumOfMonth(sums.months[slot], "wydatek")) << slot;
            }
        }
    }
}

TEST_F(SixMonthChartTest, ModesDrawIncomesExpensesOrBoth)
{
    income(QDate(2010, 2, 3), 40);
    expense(QDate(2010, 3, 4), 15);
    const QDate today(2010, 3, 20);
    const QDate workingDate(2001, 5, 6);
    HandOver.Period.WorkingDate = workingDate;

    struct Case {
        int mode;
        std::vector<std::vector<double>> sets;
        std::vector<QColor> colours;
    };
    const Case cases[] = {
        {1, {{0, 0, 0, 0, 40, 0}}, {Qt::green}},
        {2, {{0, 0, 0, 0, 0, 15}}, {Qt::red}},
        {3, {{0, 0, 0, 0, 40, 0}, {0, 0, 0, 0, 0, 15}}, {Qt::green, Qt::red}},
    };
    for (const Case& c : cases) {
        QChartView view;
        FillSixMonthChart(&view, c.mode, today);
        QBarSeries* series = onlyBarSeries(view);
        ASSERT_NE(series, nullptr);
        ASSERT_EQ(series->count(), static_cast<int>(c.sets.size())) << c.mode;
        for (size_t i = 0; i < c.sets.size(); ++i) {
            EXPECT_EQ(values(series->barSets()[i]), c.sets[i]) << c.mode;
            EXPECT_EQ(series->barSets()[i]->color(), c.colours[i]) << c.mode;
        }
        EXPECT_EQ(categories(view).size(), 6);
    }
    // The working date the user chose stays chosen.
    EXPECT_EQ(HandOver.Period.WorkingDate, workingDate);
}

TEST_F(SixMonthChartTest, OtherModesLeaveTheChartAlone)
{
    QChartView view;
    FillSixBarChart(&view, {0, 1, 2, 3, 4, 5, 6});
    for (int mode : {0, 4}) {
        FillSixMonthChart(&view, mode, QDate(2010, 3, 1));
        QBarSeries* series = onlyBarSeries(view);
        ASSERT_NE(series, nullptr);
        EXPECT_EQ(series->count(), 6);
    }
}
