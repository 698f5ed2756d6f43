#include "core/ui/Charts.h"

#include "core/data/CoreQueries.h"
#include "core/data/Database.h"
#include "core/data/Formats.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLocale>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>

#include <cmath>

namespace brivna {

namespace {

// Empties the chart: its series and its axes go, everything else stays.
QChart* clearedChart(QChartView* view)
{
    if (!view)
        return nullptr;
    QChart* chart = view->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    return chart;
}

struct BarSetValues {
    QColor colour;  // invalid: the chart theme's colour
    QList<qreal> values;
};

// The next round step after a step of 1, 2 or 5 times a power of ten.
double NextRoundStep(double step)
{
    const double power = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    return step / power < 1.5 ? 2 * power : step / power < 3 ? 5 * power : 10 * power;
}

// At most this many steps between the lowest and the highest tick: a small
// plot has room for five labels one above the other.
constexpr int MostSteps = 4;

// The value axis always shows the zero line and has its ticks at whole, round
// steps of 1, 2 or 5 times a power of ten, so no two labels read the same. A
// chart of nothing but zeros has nothing to measure: its axis shows no labels.
void setValueRange(QValueAxis* axis, const std::vector<BarSetValues>& sets)
{
    double low = 0;
    double high = 0;
    for (const BarSetValues& set : sets) {
        for (qreal value : set.values) {
            low = std::min(low, value);
            high = std::max(high, value);
        }
    }
    if (low == high) {
        axis->setLabelsVisible(false);
        axis->setTickCount(2);
        axis->setRange(0, 1);
        return;
    }
    double step = 1;
    while (std::ceil(high / step) - std::floor(low / step) > MostSteps)
        step = NextRoundStep(step);
    low = std::floor(low / step) * step;
    high = std::ceil(high / step) * step;
    axis->setLabelsVisible(true);
    axis->setTickCount(int(std::lround((high - low) / step)) + 1);
    axis->setRange(low, high);
}

// Updates the chart's bar series in place when it already has this shape:
// the main window redraws its chart after every save, and rebuilding series
// and axes costs far more than changing values.
bool updateBars(QChart* chart, const std::vector<BarSetValues>& sets, const QStringList& categories)
{
    const QList<QAbstractSeries*> all = chart->series();
    auto* series = all.size() == 1 ? qobject_cast<QBarSeries*>(all.front()) : nullptr;
    if (!series || series->count() != int(sets.size()))
        return false;
    const QList<QBarSet*> barSets = series->barSets();
    for (size_t i = 0; i < sets.size(); ++i) {
        if (barSets[int(i)]->count() != sets[i].values.size()
            || (sets[i].colour.isValid() && barSets[int(i)]->color() != sets[i].colour))
            return false;
    }
    auto* categoryAxis = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).value(0));
    auto* valueAxis = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).value(0));
    if (!categoryAxis || !valueAxis || categoryAxis->categories().size() != qMax(categories.size(), qsizetype(1)))
        return false;
    for (size_t i = 0; i < sets.size(); ++i) {
        for (int v = 0; v < sets[i].values.size(); ++v)
            barSets[int(i)]->replace(v, sets[i].values[v]);
    }
    if (!categories.isEmpty() && categoryAxis->categories() != categories)
        categoryAxis->setCategories(categories);
    setValueRange(valueAxis, sets);
    return true;
}

// Shows bar sets over the given categories (none: one unlabelled category).
void showBars(QChartView* view, const std::vector<BarSetValues>& sets, const QStringList& categories)
{
    if (!view)
        return;
    if (updateBars(view->chart(), sets, categories))
        return;
    QChart* chart = clearedChart(view);
    auto* series = new QBarSeries;
    for (const BarSetValues& values : sets) {
        auto* set = new QBarSet(QString());
        if (values.colour.isValid()) {
            set->setColor(values.colour);
            set->setBorderColor(values.colour.darker(130));
        }
        set->append(values.values);
        series->append(set);
    }
    chart->addSeries(series);
    auto* categoryAxis = new QBarCategoryAxis;
    categoryAxis->append(categories.isEmpty() ? QStringList{QString()} : categories);
    categoryAxis->setLabelsVisible(!categories.isEmpty());
    chart->addAxis(categoryAxis, Qt::AlignBottom);
    series->attachAxis(categoryAxis);
    auto* valueAxis = new QValueAxis;
    setValueRange(valueAxis, sets);
    valueAxis->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(valueAxis, Qt::AlignLeft);
    series->attachAxis(valueAxis);
}

}  // namespace

QColor AccountKindColour(int kind)
{
    static const std::array<QColor, 6> colours = {QColor(0, 255, 0),   QColor(255, 0, 0),   QColor(0, 0, 255),
                                                  QColor(255, 255, 0), QColor(255, 0, 255), QColor(0, 255, 255)};
    return kind >= 1 && kind <= 6 ? colours[kind - 1] : QColor();
}

void FillTwoBarChart(QChartView* chart, double first, double second)
{
    showBars(chart, {{QColor(), {first, second}}}, {QStringLiteral("1"), QStringLiteral("2")});
}

void FillBarChart(QChartView* chart, const QList<double>& values, const QStringList& categories, const QColor& colour)
{
    showBars(chart, {{colour, QList<qreal>(values.begin(), values.end())}}, categories);
}

void FillSixBarChart(QChartView* chart, const KindValues& values)
{
    std::vector<BarSetValues> sets;
    for (int kind = 1; kind <= 6; ++kind)
        sets.push_back({AccountKindColour(kind), {values[kind]}});
    showBars(chart, sets, {});
}

QList<int> FillSixPieChart(QChartView* chart, const KindValues& values)
{
    QList<int> leftOut;
    for (int kind = 1; kind <= 6; ++kind) {
        if (values[kind] < 0)
            leftOut << kind;
    }
    if (!chart)
        return leftOut;
    // A negative balance has no share of what there is: its slice stays empty.
    auto share = [&values](int kind) { return std::max(values[kind], 0.0); };
    const QList<QAbstractSeries*> all = chart->chart()->series();
    if (auto* pie = all.size() == 1 ? qobject_cast<QPieSeries*>(all.front()) : nullptr; pie && pie->count() == 6) {
        for (int kind = 1; kind <= 6; ++kind)
            pie->slices()[kind - 1]->setValue(share(kind));
        return leftOut;
    }
    QChart* target = clearedChart(chart);
    auto* series = new QPieSeries;
    for (int kind = 1; kind <= 6; ++kind) {
        QPieSlice* slice = series->append(QString(), share(kind));
        slice->setColor(AccountKindColour(kind));
        slice->setBorderColor(AccountKindColour(kind).darker(130));
    }
    target->addSeries(series);
    return leftOut;
}

SixMonthSums QuerySixMonthSums(const QDate& today)
{
    SixMonthSums sums;
    const QDate currentMonth(today.year(), today.month(), 1);
    for (int slot = 0; slot < 6; ++slot)
        sums.months[slot] = currentMonth.addMonths(slot - 5);

    Database* db = SharedDatabase();
    if (!db)
        return sums;
    for (const MonthSumsRow& row : QueryMonthSums(*db, sums.months[0], currentMonth.addMonths(1).addDays(-1))) {
        for (int slot = 0; slot < 6; ++slot) {
            if (sums.months[slot] == row.month) {
                sums.income[slot] = row.income;
                sums.expense[slot] = row.expense;
            }
        }
    }
    return sums;
}

void FillSixMonthChart(QChartView* chart, int mode, const QDate& today)
{
    if (!chart || mode < 1 || mode > 3)
        return;
    const SixMonthSums sums = QuerySixMonthSums(today);
    std::vector<BarSetValues> sets;
    auto addSet = [&](const std::array<double, 6>& values, const QColor& colour) {
        sets.push_back({colour, QList<qreal>(values.begin(), values.end())});
    };
    if (mode == 1 || mode == 3)
        addSet(sums.income, IncomeColour);
    if (mode == 2 || mode == 3)
        addSet(sums.expense, ExpenseColour);

    QStringList monthNames;
    for (const QDate& month : sums.months)
        monthNames << QLocale().monthName(month.month(), QLocale::ShortFormat);
    showBars(chart, sets, monthNames);
}

}  // namespace brivna
