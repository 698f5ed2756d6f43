// The main window at rest on the generated file, its review of due items
// scrolling: the CPU time the process spends in one second of its event
// loop (user and system time of every thread), given as the time of an
// iteration, beside a bare timer at the same tick; and one step of the
// review alone, with the painting it causes, without the event loop's
// waiting and waking.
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

// The main window loaded, shown and active, its first layouts and paints done.
struct MainWindowAtRest {
    MainWindowAtRest()
    {
        window.resize(1024, 768);
        window.Form_Load();
        window.show();
        window.Form_Activate();
        RunEventLoop(300);
    }
    frmMain window;
};

void BM_MainWindowAtRest(benchmark::State& state, bench::DataSize size)
{
    if (!bench::UseGeneratedDataFile(size)) {
        state.SkipWithError("no data file");
        return;
    }
    MainWindowAtRest main;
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

// The floor under BM_MainWindowAtRest: the same second of event loop with
// nothing but a timer at the review's 20 ms tick, whose slot does nothing.
// What the machine costs to wake a process 50 times a second is all it
// measures.
void BM_BareTimerAtRest(benchmark::State& state)
{
    QTimer tick;
    tick.setInterval(20);
    QObject::connect(&tick, &QTimer::timeout, [] {});
    tick.start();
    for (auto _ : state) {
        const double before = ProcessCpuSeconds();
        RunEventLoop(1000);
        state.SetIterationTime(ProcessCpuSeconds() - before);
    }
}
BENCHMARK(BM_BareTimerAtRest)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void BM_ReviewStep(benchmark::State& state, bench::DataSize size)
{
    if (!bench::UseGeneratedDataFile(size)) {
        state.SkipWithError("no data file");
        return;
    }
    MainWindowAtRest main;
    main.window.tmrPoradaDnia->stop();
    for (auto _ : state) {
        main.window.tmrPoradaDnia_Timer();
        QApplication::processEvents();
    }
}
BENCHMARK_CAPTURE(BM_ReviewStep, 100k, bench::DataSize::Entries100k)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReviewStep, 1M, bench::DataSize::Entries1M)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brivna
