// Filling one month of the calendar of planned items on the generated file.
#include "bench/BenchData.h"
#include "core/data/Database.h"
#include "mainwindow/CalendarMonth.h"
#include "mainwindow/frmKalendarz.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace brivna {
namespace {

// The window draws the current month and the next one in turn: both hold
// planned items. Each iteration draws one month and lets it paint.
using bench::DataSize;

void BM_CalendarMonth(benchmark::State& state, DataSize size)
{
    if (!bench::UseGeneratedDataFile(size)) {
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
BENCHMARK_CAPTURE(BM_CalendarMonth, 100k, DataSize::Entries100k)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CalendarMonth, 1M, DataSize::Entries1M)->Unit(benchmark::kMillisecond);

// The two queries of a month alone.
void BM_CalendarMonthFigures(benchmark::State& state, DataSize size)
{
    if (!bench::UseGeneratedDataFile(size)) {
        state.SkipWithError("no data file");
        return;
    }
    const QDate today = QDate::currentDate();
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadMonthFigures(SharedDatabase(), today.year(), today.month()));
}
BENCHMARK_CAPTURE(BM_CalendarMonthFigures, 100k, DataSize::Entries100k)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CalendarMonthFigures, 1M, DataSize::Entries1M)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brivna
