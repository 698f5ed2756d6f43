// The statements behind the main window's refresh on the generated file,
// without the window: the four lists, the planned totals, the balances, the
// month's totals, the six months of the chart and the due items.
#include "bench/BenchData.h"
#include "core/data/AccountTotals.h"
#include "core/data/Database.h"
#include "core/ui/Charts.h"
#include "mainwindow/MainQueries.h"

#include <QDate>

#include <benchmark/benchmark.h>

namespace brivna {
namespace {

using bench::DataSize;

// Makes the generated file of the given size current and tells the caller whether to go on. Each
// benchmark calls it before SharedDatabase(), whose result is dereferenced without a check, and
// returns at once on false.
bool connected(benchmark::State& state, DataSize size)
{
    if (bench::UseGeneratedDataFile(size))
        return true;
    // SkipWithError only marks the run as failed and does not leave the function, so the false
    // result is what stops the caller.
    state.SkipWithError("no data file");
    return false;
}

void BM_MainListQueries(benchmark::State& state, DataSize size)
{
    if (!connected(state, size))
        return;
    // Taken once before the loop, so getting the connection is not part of the measured time.
    Database& db = *SharedDatabase();
    for (auto _ : state) {
        // DoNotOptimize keeps the compiler from dropping a result nobody reads. The time reported
        // is the sum of all six queries.
        benchmark::DoNotOptimize(QueryLatestEntries(db));
        benchmark::DoNotOptimize(QueryNextPlannedEntries(db));
        benchmark::DoNotOptimize(QueryLatestTransfers(db));
        benchmark::DoNotOptimize(QueryLatestPlannedTransfers(db));
        benchmark::DoNotOptimize(QueryPlannedTotals(db, QDate::currentDate()));
        benchmark::DoNotOptimize(QueryDueItems(db, QDate::currentDate()));
    }
}
// The second argument only names the run; the third is passed on as size.
BENCHMARK_CAPTURE(BM_MainListQueries, 100k, DataSize::Entries100k)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MainListQueries, 1M, DataSize::Entries1M)->Unit(benchmark::kMillisecond);

void BM_MainBalanceQueries(benchmark::State& state, DataSize size)
{
    if (!connected(state, size))
        return;
    Database& db = *SharedDatabase();
    for (auto _ : state)
        benchmark::DoNotOptimize(QueryKindTotals(db));
}
BENCHMARK_CAPTURE(BM_MainBalanceQueries, 100k, DataSize::Entries100k)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MainBalanceQueries, 1M, DataSize::Entries1M)->Unit(benchmark::kMillisecond);

void BM_MainMonthQueries(benchmark::State& state, DataSize size)
{
    if (!connected(state, size))
        return;
    Database& db = *SharedDatabase();
    for (auto _ : state) {
        benchmark::DoNotOptimize(QueryMonthTotals(db, QDate::currentDate()));
        // Takes only the date, so the db reference above plays no part in this call.
        benchmark::DoNotOptimize(QuerySixMonthSums(QDate::currentDate()));
    }
}
BENCHMARK_CAPTURE(BM_MainMonthQueries, 100k, DataSize::Entries100k)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MainMonthQueries, 1M, DataSize::Entries1M)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brivna
