// Filling one month of the calendar of planned items on the generated file.
#include "bench/BenchData.h"
#include "mainwindow/CalendarMonth.h"
#include "core/data/Database.h"
#include "mainwindow/frmKalendarz.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace brivna {
namespace {

// The window draws the current month and the next one in turn: both hold
// planned items. Each iteration draws one month and lets it paint.
void BM_CalendarMonth(benchmark::State& state)
{
    if (!bench::UseGeneratedDataFile()) {
        state.SkipWithError("no data file");
        return;
    }
    frmKalendarz window;
    window.show();
    QApplication::processEvents();
    bool forward = true;
    for (auto _ : state) {
        if (forward)
            window.cmdNastepnyMiesiac_Click();
        else
            window.cmdPoprzedniMiesiac_Click();
        forward = !forward;
        QApplication::processEvents();
    }
}
BENCHMARK(BM_CalendarMonth)->Unit(benchmark::kMillisecond);

// The two queries of a month alone.
void BM_CalendarMonthFigures(benchmark::State& state)
{
    if (!bench::UseGeneratedDataFile()) {
        state.SkipWithError("no data file");
        return;
    }
    const QDate today = QDate::currentDate();
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadMonthFigures(SharedDatabase(), today.year(), today.month()));
}
BENCHMARK(BM_CalendarMonthFigures)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brivna
