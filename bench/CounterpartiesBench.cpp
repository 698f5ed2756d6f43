// The counterparty browser on the generated file (300 counterparties): the
// list reloaded with the selected counterparty's planned items and period
// totals, the details of one counterparty after another, and the totals of
// all counterparties; with the statements alone, to see where the time goes.
#include "bench/BenchData.h"
#include "core/state/PeriodFilter.h"
#include "core/state/SharedState.h"
#include "counterparties/CounterpartyQueries.h"
#include "counterparties/frmPrzegladKontrahentow.h"

#include <QApplication>
#include <QRadioButton>

#include <benchmark/benchmark.h>

namespace brivna {
namespace {

using bench::PeriodNames;
using CounterpartyBrowser = bench::ManagingBrowser<frmPrzegladKontrahentow>;

bool UseFile(benchmark::State& state, bench::DataSize size)
{
    if (bench::UseGeneratedDataFile(size))
        return true;
    state.SkipWithError("no data file");
    return false;
}

// What the window does after each new, edit, delete and realisation.
void BM_CounterpartyListWithDetails(benchmark::State& state, bench::DataSize size)
{
    if (!UseFile(state, size))
        return;
    const auto period = PeriodKinds(state.range(0));
    state.SetLabel(PeriodNames[int(period)]);
    CounterpartyBrowser browser(period);
    for (auto _ : state) {
        browser.window.LoadCounterpartyList();
        QApplication::processEvents();
    }
}
BENCHMARK_CAPTURE(BM_CounterpartyListWithDetails, 100k, bench::DataSize::Entries100k)
    ->Arg(int(PeriodKinds::All))
    ->Arg(int(PeriodKinds::Month))
    ->Arg(int(PeriodKinds::Year))
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CounterpartyListWithDetails, 1M, bench::DataSize::Entries1M)
    ->Arg(int(PeriodKinds::All))
    ->Arg(int(PeriodKinds::Month))
    ->Arg(int(PeriodKinds::Year))
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// One iteration selects the next counterparty, as a click does; the second
// argument 1 counts the entries of all counterparties.
void BM_OneCounterpartysDetails(benchmark::State& state, bench::DataSize size)
{
    if (!UseFile(state, size))
        return;
    const auto period = PeriodKinds(state.range(0));
    const bool everyone = state.range(1) == 1;
    state.SetLabel(
        QStringLiteral("%1, %2").arg(QLatin1String(PeriodNames[int(period)]), everyone ? "all" : "one").toStdString());
    CounterpartyBrowser browser(period);
    browser.window.optWszyscy[everyone ? 1 : 0]->setChecked(true);
    BrowserTree* list = browser.window.lvwKontrahenci;
    int next = 0;
    for (auto _ : state) {
        list->setCurrentItem(list->node(next++ % list->nodeCount() + 1));
        QApplication::processEvents();
    }
}
BENCHMARK_CAPTURE(BM_OneCounterpartysDetails, 100k, bench::DataSize::Entries100k)
    ->Args({int(PeriodKinds::All), 0})
    ->Args({int(PeriodKinds::Month), 0})
    ->Args({int(PeriodKinds::All), 1})
    ->Args({int(PeriodKinds::Month), 1})
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OneCounterpartysDetails, 1M, bench::DataSize::Entries1M)
    ->Args({int(PeriodKinds::All), 0})
    ->Args({int(PeriodKinds::Month), 0})
    ->Args({int(PeriodKinds::All), 1})
    ->Args({int(PeriodKinds::Month), 1})
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The statements alone: the list, one counterparty's planned items and its totals of all time.
void BM_CounterpartyQueries(benchmark::State& state, bench::DataSize size)
{
    if (!UseFile(state, size))
        return;
    Database& db = *SharedDatabase();
    const std::vector<CounterpartyListRow> list = QueryCounterpartyList(db);
    std::size_t next = 0;
    for (auto _ : state) {
        const qint64 id = list[next++ % list.size()].id;
        benchmark::DoNotOptimize(QueryCounterpartyList(db));
        benchmark::DoNotOptimize(QueryCounterpartySchedule(db, id, Today()));
        benchmark::DoNotOptimize(QueryCounterpartyPeriodTotals(db, CounterpartyScope::one(id), QDate(), QDate()));
    }
}
BENCHMARK_CAPTURE(BM_CounterpartyQueries, 100k, bench::DataSize::Entries100k)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CounterpartyQueries, 1M, bench::DataSize::Entries1M)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The period totals alone, of one counterparty after another or of all of
// them, over a period around today.
void BM_CounterpartyPeriodTotals(benchmark::State& state, bench::DataSize size)
{
    if (!UseFile(state, size))
        return;
    const auto period = PeriodKinds(state.range(0));
    const bool everyone = state.range(1) == 1;
    state.SetLabel(
        QStringLiteral("%1, %2").arg(QLatin1String(PeriodNames[int(period)]), everyone ? "all" : "one").toStdString());
    Database& db = *SharedDatabase();
    const auto [from, to] = bench::BenchRange();
    const auto [first, last] = PeriodBounds(period, Today(), from, to);
    const std::vector<CounterpartyListRow> list = QueryCounterpartyList(db);
    std::size_t next = 0;
    for (auto _ : state) {
        const CounterpartyScope scope =
            everyone ? CounterpartyScope::everyone() : CounterpartyScope::one(list[next++ % list.size()].id);
        benchmark::DoNotOptimize(QueryCounterpartyPeriodTotals(db, scope, first, last));
    }
}
BENCHMARK_CAPTURE(BM_CounterpartyPeriodTotals, 100k, bench::DataSize::Entries100k)
    ->ArgsProduct({{int(PeriodKinds::All), int(PeriodKinds::Week), int(PeriodKinds::Month), int(PeriodKinds::Year),
                    int(PeriodKinds::Range)},
                   {0, 1}})
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CounterpartyPeriodTotals, 1M, bench::DataSize::Entries1M)
    ->ArgsProduct({{int(PeriodKinds::All), int(PeriodKinds::Week), int(PeriodKinds::Month), int(PeriodKinds::Year),
                    int(PeriodKinds::Range)},
                   {0, 1}})
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brivna
