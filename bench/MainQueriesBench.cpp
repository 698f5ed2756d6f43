// The statements behind the main window's refresh on the generated file,
// without the window: the four lists, the planned totals, the balances, the
// month's totals, the six months of the chart and the due items.
#include "bench/BenchData.h"
#include "core/ui/Charts.h"
#include "core/data/Database.h"
#include "mainwindow/MainQueries.h"

#include <QDate>

#include <benchmark/benchmark.h>

namespace brivna {
namespace {

bool connected(benchmark::State& state)
{
    if (bench::UseGeneratedDataFile())
        return true;
    state.SkipWithError("no data file");
    return false;
}

void BM_MainListQueries(benchmark::State& state)
{
    if (!connected(state))
        return;
    Database& db = *SharedDatabase();
    for (auto _ : state) {
        benchmark::DoNotOptimize(QueryLatestEntries(db));
        benchmark::DoNotOptimize(QueryNextPlannedEntries(db));
        benchmark::DoNotOptimize(QueryLatestTransfers(db));
        benchmark::DoNotOptimize(QueryLatestPlannedTransfers(db));
        benchmark::DoNotOptimize(QueryPlannedTotals(db, QDate::currentDate()));
        benchmark::DoNotOptimize(QueryDueItems(db, QDate::currentDate()));
    }
}
BENCHMARK(BM_MainListQueries)->Unit(benchmark::kMillisecond);

void BM_MainBalanceQueries(benchmark::State& state)
{
    if (!connected(state))
        return;
    Database& db = *SharedDatabase();
    for (auto _ : state) {
        for (const SqlCondition& statement : BalanceStatements())
            for (Recordset rs = db.query(statement); !rs.isEof(); rs.moveNext())
                benchmark::DoNotOptimize(rs.value(0));
    }
}
BENCHMARK(BM_MainBalanceQueries)->Unit(benchmark::kMillisecond);

void BM_MainMonthQueries(benchmark::State& state)
{
    if (!connected(state))
        return;
    Database& db = *SharedDatabase();
    for (auto _ : state) {
        benchmark::DoNotOptimize(QueryMonthTotals(db, QDate::currentDate()));
        benchmark::DoNotOptimize(QuerySixMonthSums(QDate::currentDate()));
    }
}
BENCHMARK(BM_MainMonthQueries)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brivna
