// The main window's five refresh operations on the generated file: the four
// lists with the planned totals and alarms, the balances, the month's totals
// and the chart.
#include "bench/BenchData.h"
#include "core/state/SharedState.h"
#include "mainwindow/frmMain.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <array>

namespace brivna {
namespace {

using Refresh = void (frmMain::*)();
constexpr std::array<Refresh, 5> RefreshOperations{&frmMain::OdswiezMain, &frmMain::OdswiezMainWewnetrzne,
                                                   &frmMain::OdswiezMainZaplanowane,
                                                   &frmMain::OdswiezMainWewnetrzneZaplanowane, &frmMain::StanKont};
constexpr std::array<const char*, 5> RefreshNames{"OdswiezMain", "OdswiezMainWewnetrzne", "OdswiezMainZaplanowane",
                                                  "OdswiezMainWewnetrzneZaplanowane", "StanKont"};

// Runs the given refresh operations on a loaded, shown main window; each
// iteration lets the window paint.
void RunRefresh(benchmark::State& state, bench::DataSize size, std::size_t first, std::size_t last)
{
    if (!bench::UseGeneratedDataFile(size)) {
        state.SkipWithError("no data file");
        return;
    }
    frmMain window;
    window.resize(1024, 768);
    window.Form_Load();
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        for (std::size_t i = first; i <= last; ++i)
            (window.*RefreshOperations[i])();
        QApplication::processEvents();
    }
}

// All five, as the calendar's Close button runs them.
void BM_MainWindowRefresh(benchmark::State& state, bench::DataSize size)
{
    RunRefresh(state, size, 0, RefreshOperations.size() - 1);
}
BENCHMARK_CAPTURE(BM_MainWindowRefresh, 100k, bench::DataSize::Entries100k)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MainWindowRefresh, 1M, bench::DataSize::Entries1M)->Unit(benchmark::kMillisecond);

// Each operation alone, to see where the time goes.
void BM_MainWindowRefreshOperation(benchmark::State& state, bench::DataSize size)
{
    const auto index = std::size_t(state.range(0));
    state.SetLabel(RefreshNames[index]);
    RunRefresh(state, size, index, index);
}
BENCHMARK_CAPTURE(BM_MainWindowRefreshOperation, 100k, bench::DataSize::Entries100k)
    ->DenseRange(0, 4)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MainWindowRefreshOperation, 1M, bench::DataSize::Entries1M)
    ->DenseRange(0, 4)
    ->Unit(benchmark::kMillisecond);

// The balance refresh (StanKont) with each of the five charts shown: the
// balances as bars (0) and as a pie (1), the last six months' incomes (2),
// expenses (3) and both (4).
void BM_BalanceRefreshByChart(benchmark::State& state, bench::DataSize size)
{
    const int chartMode = int(state.range(0));
    state.SetLabel("chart " + std::to_string(chartMode + 1));
    const int savedMode = SetupCopy.ChartMode;
    SetupCopy.ChartMode = chartMode;
    RunRefresh(state, size, RefreshOperations.size() - 1, RefreshOperations.size() - 1);  // StanKont
    SetupCopy.ChartMode = savedMode;
}
BENCHMARK_CAPTURE(BM_BalanceRefreshByChart, 100k, bench::DataSize::Entries100k)
    ->DenseRange(0, 4)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BalanceRefreshByChart, 1M, bench::DataSize::Entries1M)
    ->DenseRange(0, 4)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brivna
