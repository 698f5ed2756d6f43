// The category windows on the generated file: Root's details in the category
// browser (own sum, the breakdown list and the pie) for all time, the working
// date's month and year, and the savings window's tree build (one grouped
// statement for the base of every leaf); each with the statements alone.
#include "bench/BenchData.h"
#include "categories/CategoryQueries.h"
#include "categories/frmKategorieOszczednosci.h"
#include "categories/frmPrzegladKategorii.h"
#include "core/state/PeriodFilter.h"
#include "core/state/SharedState.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace brivna {
namespace {

constexpr const char* PeriodNames[] = {"all time", "day", "week", "month", "quarter", "year", "range"};

// Clears the hand-over before and after a benchmark.
struct FreshHandOver {
    FreshHandOver()
    {
        HandOver = {};
        Flags = {};
    }
    ~FreshHandOver()
    {
        HandOver = {};
        Flags = {};
    }
};

void BM_CategoryRootDetails(benchmark::State& state, bench::DataSize size)
{
    if (!bench::UseGeneratedDataFile(size)) {
        state.SkipWithError("no data file");
        return;
    }
    const int period = int(state.range(0));
    state.SetLabel(PeriodNames[period]);
    FreshHandOver fresh;
    BrowserMode = 1;
    DetailsPanelOpen = 1;
    PeriodKind = period;
    CurrentCategory.Kind = 2;
    frmPrzegladKategorii window;
    window.Form_Load();
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        window.ShowCategoryDetails(QStringLiteral("Root"));
        QApplication::processEvents();
    }
}
BENCHMARK_CAPTURE(BM_CategoryRootDetails, 100k, bench::DataSize::Entries100k)
    ->Arg(PeriodAll)->Arg(PeriodMonth)->Arg(PeriodYear)
    ->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CategoryRootDetails, 1M, bench::DataSize::Entries1M)
    ->Arg(PeriodAll)->Arg(PeriodMonth)->Arg(PeriodYear)
    ->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

void BM_CategoryRootQueries(benchmark::State& state, bench::DataSize size)
{
    if (!bench::UseGeneratedDataFile(size)) {
        state.SkipWithError("no data file");
        return;
    }
    const int period = int(state.range(0));
    state.SetLabel(PeriodNames[period]);
    FreshHandOver fresh;
    PeriodKind = period;
    const PeriodFilterRecord range = BuildPeriodFilter(period);
    Database& db = *SharedDatabase();
    for (auto _ : state) {
        benchmark::DoNotOptimize(QueryNodePeriodSums(db, 2, QStringLiteral("Root"), range.First, range.Last));
    }
}
BENCHMARK_CAPTURE(BM_CategoryRootQueries, 100k, bench::DataSize::Entries100k)
    ->Arg(PeriodAll)->Arg(PeriodMonth)->Arg(PeriodYear)
    ->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

void BM_SavingsTreeBuild(benchmark::State& state, bench::DataSize size)
{
    if (!bench::UseGeneratedDataFile(size)) {
        state.SkipWithError("no data file");
        return;
    }
    FreshHandOver fresh;
    frmKategorieOszczednosci window;
    window.Form_Load();
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        window.LoadSavingsTree();
        window.Info_Oszczednosc();
        QApplication::processEvents();
    }
}
BENCHMARK_CAPTURE(BM_SavingsTreeBuild, 100k, bench::DataSize::Entries100k)
    ->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SavingsTreeBuild, 1M, bench::DataSize::Entries1M)
    ->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brivna
