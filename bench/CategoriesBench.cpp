// The category windows on the generated file: Root's details in the category
// browser (own sum, the breakdown list and the pie) for every period kind (the
// range of BenchRange), and the savings window's tree build (one grouped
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

using bench::PeriodNames;

// Clears the hand-over before and after a benchmark.
struct ClearedHandOver {
    ClearedHandOver()
    {
        HandOver = brivna::FreshHandOver(Today());
        Flags = {};
    }
    ~ClearedHandOver()
    {
        HandOver = brivna::FreshHandOver(Today());
        Flags = {};
    }
};

// Times only the refresh of the details: the window is built, loaded and painted once before the
// loop, so each iteration shows Root again in a window that is already open.
void BM_CategoryRootDetails(benchmark::State& state, bench::DataSize size)
{
    // Has to come first, since the window and the queries below work on whichever file is
    // connected at that moment.
    if (!bench::UseGeneratedDataFile(size)) {
        state.SkipWithError("no data file");
        return;
    }
    // The argument is the period kind's number and also the index into PeriodNames, so the enum
    // and that array must keep the same order.
    const auto period = PeriodKinds(state.range(0));
    state.SetLabel(PeriodNames[int(period)]);
    // Its constructor resets HandOver, so it must stand before the assignments below. Being
    // declared before the window, it is destroyed after it, and the state is cleared only once the
    // window is gone.
    ClearedHandOver fresh;
    HandOver.Browser.BrowserMode = BrowserModes::Manage;
    HandOver.Browser.DetailsPanelOpen = 1;
    HandOver.Period.PeriodKind = period;
    // On 20 March 2025, for example, this gives 15 March 2022 to 14 March 2025.
    std::tie(HandOver.Period.DateRangeFrom, HandOver.Period.DateRangeTo) = bench::BenchRange();
    // The same kind that BM_CategoryRootQueries passes to its query; change both together, or the
    // two figures no longer compare.
    HandOver.Picked.CurrentCategory.Kind = 2;
    frmPrzegladKategorii window;
    window.Form_Load();
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        window.ShowCategoryDetails(QStringLiteral("Root"));
        // Runs the pending events inside the timed part, so the repainting that the new details
        // ask for is counted too.
        QApplication::processEvents();
    }
}
// DenseRange includes both ends, so each period kind from All to Range gets its own five
// repetitions, reported as aggregates only.
BENCHMARK_CAPTURE(BM_CategoryRootDetails, 100k, bench::DataSize::Entries100k)
    ->DenseRange(int(PeriodKinds::All), int(PeriodKinds::Range))
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CategoryRootDetails, 1M, bench::DataSize::Entries1M)
    ->DenseRange(int(PeriodKinds::All), int(PeriodKinds::Range))
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The statement side of BM_CategoryRootDetails, without a window; the gap between the two is
// roughly what the widgets and painting cost.
void BM_CategoryRootQueries(benchmark::State& state, bench::DataSize size)
{
    if (!bench::UseGeneratedDataFile(size)) {
        state.SkipWithError("no data file");
        return;
    }
    const auto period = PeriodKinds(state.range(0));
    state.SetLabel(PeriodNames[int(period)]);
    ClearedHandOver fresh;
    const auto [from, to] = bench::BenchRange();
    // The bounds are worked out once, outside the loop, so only the query is timed.
    const auto [first, last] = PeriodBounds(period, Today(), from, to);
    Database& db = *SharedDatabase();
    for (auto _ : state) {
        benchmark::DoNotOptimize(QueryNodePeriodSums(db, 2, QStringLiteral("Root"), first, last));
    }
}
BENCHMARK_CAPTURE(BM_CategoryRootQueries, 100k, bench::DataSize::Entries100k)
    ->DenseRange(int(PeriodKinds::All), int(PeriodKinds::Range))
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CategoryRootQueries, 1M, bench::DataSize::Entries1M)
    ->DenseRange(int(PeriodKinds::All), int(PeriodKinds::Range))
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// Rebuilds the tree in a window that is already loaded and shown, so opening it is not part of the
// figure.
void BM_SavingsTreeBuild(benchmark::State& state, bench::DataSize size)
{
    if (!bench::UseGeneratedDataFile(size)) {
        state.SkipWithError("no data file");
        return;
    }
    ClearedHandOver fresh;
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
// Takes no period argument, because the benchmark never reads state.range.
BENCHMARK_CAPTURE(BM_SavingsTreeBuild, 100k, bench::DataSize::Entries100k)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SavingsTreeBuild, 1M, bench::DataSize::Entries1M)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brivna
