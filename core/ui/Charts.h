#pragma once
// Bar and pie charts of balances and of the last six months' incomes and
// expenses, drawn into a chart view that the calling window owns. Each helper
// replaces the chart's series and axes; the view's legend, title and
// background stay as the window set them.

#include "core/data/Today.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QStringList>

#include <array>

class QChartView;

namespace brivna {

// Values by account kind: element k is kind k (1 cash .. 6 other); element 0 is unused.
using KindValues = std::array<double, 7>;

// The colour of the series for account kind k (1 to 6): green, red, blue,
// yellow, magenta, cyan, as the colour swatches beside the balances show.
QColor AccountKindColour(int kind);
inline const QColor IncomeColour{0, 255, 0};
inline const QColor ExpenseColour{255, 0, 0};

// One bar series of two values side by side (opening against closing
// balance, income against expense); no colours are set.
void FillTwoBarChart(QChartView* chart, double first, double second);
// One bar series of values over labelled categories, in one colour (an
// invalid colour: the chart theme's).
void FillBarChart(QChartView* chart, const QList<double>& values, const QStringList& categories,
                  const QColor& colour = QColor());
// Six single-bar series, one per account kind, in the kinds' colours.
void FillSixBarChart(QChartView* chart, const KindValues& values);
// A pie of six slices, one per account kind, in the kinds' colours. A pie
// shares out what there is, so a kind with a negative balance gets no slice;
// returns those kinds, for the caller to say so.
QList<int> FillSixPieChart(QChartView* chart, const KindValues& values);

// Done incomes and expenses of the six calendar months ending with the month
// of a date; index 0 is the oldest month, 5 the date's own month.
struct SixMonthSums {
    std::array<QDate, 6> months{};  // first day of each month
    std::array<double, 6> income{};
    std::array<double, 6> expense{};
};
SixMonthSums QuerySixMonthSums(const QDate& today);

// The six months ending with today's month: mode 1 the incomes (green),
// 2 the expenses (red), 3 both side by side; any other mode leaves the chart
// as it is. The working date is left alone.
void FillSixMonthChart(QChartView* chart, int mode, const QDate& today = Today());

}  // namespace brivna
