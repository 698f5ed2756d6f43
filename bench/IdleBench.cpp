// The main window at rest on the generated file, its review of due items
// scrolling: the CPU time the process spends in one second of its event
// loop (user and system time of every thread), given as the time of an
// iteration.
#include "bench/BenchData.h"
#include "mainwindow/frmMain.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace brivna {
namespace {

double ProcessCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs the event loop for the given time.
void RunEventLoop(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

void BM_MainWindowAtRest(benchmark::State& state, bench::DataSize size)
{
    if (!bench::UseGeneratedDataFile(size)) {
        state.SkipWithError("no data file");
        return;
    }
    frmMain window;
    window.resize(1024, 768);
    window.Form_Load();
    window.show();
    window.Form_Activate();
    // The first layouts and paints settle before anything is measured.
    RunEventLoop(300);
    for (auto _ : state) {
        const double before = ProcessCpuSeconds();
        RunEventLoop(1000);
        state.SetIterationTime(ProcessCpuSeconds() - before);
    }
}
BENCHMARK_CAPTURE(BM_MainWindowAtRest, 100k, bench::DataSize::Entries100k)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MainWindowAtRest, 1M, bench::DataSize::Entries1M)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brivna
