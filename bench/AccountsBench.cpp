// The account browser on the generated file: loading the tree and showing the
// figures of all accounts with the details panel open (every period kind, the
// range of BenchRange), and the figures of one account after
// another; each with the statements alone, to see where the time goes; and
// the statements of the list it opens over all accounts or over a kind.
#include "accounts/AccountQueries.h"
#include "accounts/frmPrzegladKont.h"
#include "bench/BenchData.h"
#include "core/data/ListQueries.h"
#include "core/state/PeriodFilter.h"
#include "core/state/SharedState.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

namespace brivna {
namespace {

using bench::PeriodNames;
using AccountBrowser = bench::ManagingBrowser<frmPrzegladKont>;

void BM_AccountTreeWithRootFigures(benchmark::State& state, bench::DataSize size)
{
    if (!bench::UseGeneratedDataFile(size)) {
        state.SkipWithError("no data file");
        return;
    }
    const auto period = PeriodKinds(state.range(0));
    state.SetLabel(PeriodNames[int(period)]);
    AccountBrowser browser(period);
    for (auto _ : state) {
        browser.window.LoadAccountTree();
        QApplication::processEvents();
    }
}
BENCHMARK_CAPTURE(BM_AccountTreeWithRootFigures, 100k, bench::DataSize::Entries100k)
    ->DenseRange(int(PeriodKinds::All), int(PeriodKinds::Range))
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AccountTreeWithRootFigures, 1M, bench::DataSize::Entries1M)
    ->DenseRange(int(PeriodKinds::All), int(PeriodKinds::Range))
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// One iteration shows one account's figures, going round all the accounts.
void BM_OneAccountsFigures(benchmark::State& state, bench::DataSize size)
{
    if (!bench::UseGeneratedDataFile(size)) {
        state.SkipWithError("no data file");
        return;
    }
    const auto period = PeriodKinds(state.range(0));
    state.SetLabel(PeriodNames[int(period)]);
    AccountBrowser browser(period);
    BrowserTree* tree = browser.window.tvwKonta;
    std::vector<QTreeWidgetItem*> accounts;
    for (int i = 8; i <= tree->nodeCount(); ++i)
        accounts.push_back(tree->node(i));
    std::size_t next = 0;
    for (auto _ : state) {
        QTreeWidgetItem* node = accounts[next++ % accounts.size()];
        tree->selectNode(node);
        browser.window.ShowAccountNodeTotals(BrowserTree::key(node));
        QApplication::processEvents();
    }
}
BENCHMARK_CAPTURE(BM_OneAccountsFigures, 100k, bench::DataSize::Entries100k)
    ->DenseRange(int(PeriodKinds::All), int(PeriodKinds::Range))
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OneAccountsFigures, 1M, bench::DataSize::Entries1M)
    ->DenseRange(int(PeriodKinds::All), int(PeriodKinds::Range))
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The statements alone: the balance and the period figures of all accounts.
void BM_RootFigureQueries(benchmark::State& state, bench::DataSize size)
{
    if (!bench::UseGeneratedDataFile(size)) {
        state.SkipWithError("no data file");
        return;
    }
    const auto period = PeriodKinds(state.range(0));
    state.SetLabel(PeriodNames[int(period)]);
    const auto [from, to] = bench::BenchRange();
    const auto [first, last] = PeriodBounds(period, Today(), from, to);
    Database& db = *SharedDatabase();
    for (auto _ : state) {
        benchmark::DoNotOptimize(QueryAccountTree(db));
        benchmark::DoNotOptimize(QueryScopeFlows(db, AccountScope::all()));
        benchmark::DoNotOptimize(QueryPeriodFigures(db, AccountScope::all(), first, last));
    }
}
BENCHMARK_CAPTURE(BM_RootFigureQueries, 100k, bench::DataSize::Entries100k)
    ->DenseRange(int(PeriodKinds::All), int(PeriodKinds::Range))
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RootFigureQueries, 1M, bench::DataSize::Entries1M)
    ->DenseRange(int(PeriodKinds::All), int(PeriodKinds::Range))
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The list the browser opens over all accounts (kind 0) or a kind of them,
// every period: its count and sums and its first page, newest first or
// sorted by description (its groups read first when it is read by them).
void BM_AccountListStatements(benchmark::State& state, bench::DataSize size)
{
    if (!bench::UseGeneratedDataFile(size)) {
        state.SkipWithError("no data file");
        return;
    }
    const int kind = int(state.range(0));
    const bool sorted = state.range(1) != 0;
    state.SetLabel(std::string(kind == 0 ? "all accounts" : bench::KindShareName(kind))
                   + (sorted ? ", by description" : ""));
    std::optional<bench::KindOfOnePercent> onePercent;
    if (kind == bench::Loans)
        onePercent.emplace();
    const EntryListFilter filter{.Account = kind == 0 ? AccountScope::all() : AccountScope::kind(kind)};
    Database& db = *SharedDatabase();
    for (auto _ : state) {
        const qint64 count = QueryEntryTotals(db, filter)->count;
        ListPage page;
        page.limit = 256;
        std::optional<TextGroups> groups;
        if (sorted) {
            page.sort = {ListText::Description, false};
            groups = QueryEntryGroupsToRead(db, Ledger::Done, ListText::Description, count);
            page.groups = groups ? &*groups : nullptr;
        }
        std::vector<EntryListRow> rows;
        benchmark::DoNotOptimize(QueryEntryPart(db, filter, ListOrder::NewestFirst, page, rows));
    }
}
BENCHMARK_CAPTURE(BM_AccountListStatements, 100k, bench::DataSize::Entries100k)
    ->ArgsProduct({{0, bench::Cards, bench::Banks, bench::Loans, bench::Deposits}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AccountListStatements, 1M, bench::DataSize::Entries1M)
    ->ArgsProduct({{0, bench::Cards, bench::Banks, bench::Loans, bench::Deposits}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brivna
