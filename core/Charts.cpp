/*
 * Fills chart views with bars or pies: two plain values, one value for each of six account kinds,
 * or income and expense over six months. Each fill function first empties the view's chart, then
 * builds new series whose ownership passes to the chart; the bar charts share one helper that adds
 * the axes. The six-month chart is the only one that reads the database, summing transactions by
 * month. A null view is ignored throughout.
 */
#include "Charts.h"

#include "Database.h"
#include "Formats.h"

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
    // The null is passed on, and the fill functions stop on it.
    if (!view)
        return nullptr;
    QChart* chart = view->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        // removeAxis() gives the ownership back to the caller, so the axis has to be deleted here.
        delete axis;
    }
    return chart;
}

// Adds a bar series over the given categories (none: an unlabelled axis),
// with a value axis that always shows the zero line.
void showBars(QChart* chart, QBarSeries* series, const QStringList& categories)
{
    // The series must be in the chart before an axis can be attached to it.
    chart->addSeries(series);
    auto* categoryAxis = new QBarCategoryAxis;
    categoryAxis->append(categories);
    categoryAxis->setLabelsVisible(!categories.isEmpty());
    chart->addAxis(categoryAxis, Qt::AlignBottom);
    series->attachAxis(categoryAxis);

    // Both bounds start at 0, so the zero line stays in range even when all values have the same
    // sign.
    double low = 0;
    double high = 0;
    for (const QBarSet* set : series->barSets()) {
        for (int i = 0; i < set->count(); ++i) {
            low = std::min(low, set->at(i));
            high = std::max(high, set->at(i));
        }
    }
    auto* valueAxis = new QValueAxis;
    // Values of -50 and -20 give the range -50 to 0. When every value is 0 the range would be
    // empty, so it becomes 0 to 1.
    valueAxis->setRange(low, high > low ? high : low + 1);
    valueAxis->applyNiceNumbers();
    valueAxis->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(valueAxis, Qt::AlignLeft);
    series->attachAxis(valueAxis);
}

QBarSet* colouredSet(const QColor& colour)
{
    auto* set = new QBarSet(QString());
    // An invalid colour leaves the set in the colours of the chart's theme, as in the two-bar
    // chart.
    if (colour.isValid()) {
        set->setColor(colour);
        set->setBorderColor(colour.darker(130));
    }
    return set;
}

}  // namespace

QColor AccountKindColour(int kind)
{
    static const std::array<QColor, 6> colours = {QColor(0, 255, 0),   QColor(255, 0, 0),   QColor(0, 0, 255),
                                                  QColor(255, 255, 0), QColor(255, 0, 255), QColor(0, 255, 255)};
    // Kinds count from 1 and the array from 0; a kind outside 1 to 6 gets an invalid colour.
    return kind >= 1 && kind <= 6 ? colours[kind - 1] : QColor();
}

void FillTwoBarChart(QChartView* chart, double first, double second)
{
    QChart* target = clearedChart(chart);
    if (!target)
        return;
    // One set with two values: the first bar stands over "1", the second over "2", both in one
    // colour.
    auto* set = colouredSet(QColor());
    *set << first << second;
    auto* series = new QBarSeries;
    series->append(set);
    showBars(target, series, {QStringLiteral("1"), QStringLiteral("2")});
}

void FillSixBarChart(QChartView* chart, const KindValues& values)
{
    QChart* target = clearedChart(chart);
    if (!target)
        return;
    auto* series = new QBarSeries;
    // Each kind gets a set of its own with a single value, because a bar's colour belongs to its
    // set; the six bars stand as one group.
    for (int kind = 1; kind <= 6; ++kind) {
        auto* set = colouredSet(AccountKindColour(kind));
        *set << values[kind];
        series->append(set);
    }
    showBars(target, series, {});
}

void FillSixPieChart(QChartView* chart, const KindValues& values)
{
    QChart* target = clearedChart(chart);
    if (!target)
        return;
    auto* series = new QPieSeries;
    for (int kind = 1; kind <= 6; ++kind) {
        // Slices show magnitudes, so a negative value is drawn as large as a positive one.
        QPieSlice* slice = series->append(QString(), std::abs(values[kind]));
        slice->setColor(AccountKindColour(kind));
        slice->setBorderColor(AccountKindColour(kind).darker(130));
    }
    target->addSeries(series);
}

SixMonthSums QuerySixMonthSums(const QDate& today)
{
    SixMonthSums sums;
    // Slots run from the oldest month to the current one: for a day in March, slot 0 is October
    // and slot 5 is March. Counting from the first of the month keeps addMonths() from shortening
    // the day.
    const QDate currentMonth(today.year(), today.month(), 1);
    for (int slot = 0; slot < 6; ++slot)
        sums.months[slot] = currentMonth.addMonths(slot - 5);

    Database* db = SharedDatabase();
    // Without a database the months are still filled in, so the chart keeps its labels.
    if (!db)
        return sums;
    Recordset rs = db->query({"SELECT SUM(transakcje.przychod) AS sumprzychod,SUM(transakcje.wydatek) AS sumwydatek, "
                              "substr(data,1,7) AS miesiac FROM transakcje "
                              "WHERE data>=? AND data<=? GROUP BY substr(data,1,7)",
                              {sums.months[0], currentMonth.addMonths(1).addDays(-1)}});
    for (; !rs.isEof(); rs.moveNext()) {
        // The query gives year and month only; the added "-01" makes it the first of the month, as
        // the slots are. A month without transactions has no row and its slot is left untouched.
        const QDate month = QDate::fromString(rs.text(QStringLiteral("miesiac")) + QStringLiteral("-01"), Qt::ISODate);
        for (int slot = 0; slot < 6; ++slot) {
            if (sums.months[slot] == month) {
                sums.income[slot] = GetFieldNumber(rs, QStringLiteral("sumprzychod"));
                sums.expense[slot] = GetFieldNumber(rs, QStringLiteral("sumwydatek"));
            }
        }
    }
    return sums;
}

void FillSixMonthChart(QChartView* chart, int mode, const QDate& today)
{
    // An unknown mode returns before the chart is emptied, so the earlier picture stays.
    if (!chart || mode < 1 || mode > 3)
        return;
    const SixMonthSums sums = QuerySixMonthSums(today);
    QChart* target = clearedChart(chart);

    auto* series = new QBarSeries;
    auto addSeries = [&](const std::array<double, 6>& values, const QColor& colour) {
        auto* set = colouredSet(colour);
        for (double value : values)
            *set << value;
        series->append(set);
    };
    // Mode 1 shows income, 2 expense, and 3 both, with the income bar first in each month.
    if (mode == 1 || mode == 3)
        addSeries(sums.income, IncomeColour);
    if (mode == 2 || mode == 3)
        addSeries(sums.expense, ExpenseColour);

    QStringList monthNames;
    // Six months in a row never repeat a name, which matters because the category axis needs
    // distinct labels.
    for (const QDate& month : sums.months)
        monthNames << QLocale().monthName(month.month(), QLocale::ShortFormat);
    showBars(target, series, monthNames);
}

}  // namespace brivna
