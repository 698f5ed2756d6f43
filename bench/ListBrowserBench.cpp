// The two list browsers on the generated file: opening over every done entry
// (or transfer) and showing the list, opening and sorting at once, re-sorting
// by a text column after a load, and one month. The process's peak memory is
// reported as a counter: it is the whole process's, so measure a 1M figure in
// a process of its own (--benchmark_filter).
#include "bench/BenchData.h"
#include "core/state/PeriodFilter.h"
#include "core/state/SharedState.h"
#include "core/ui/ListRowsModel.h"
#include "transactions/frmPrzegladTransakcji.h"
#include "transactions/frmPrzegladTransakcjiWewnetrznych.h"

#include <QApplication>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace brivna {
namespace {

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024;  // kilobytes on Linux
}

// Opens a browser over every done row with nothing to narrow it, as the main
// window's "more" button does, or over every done entry of a kind of accounts,
// as the balance panel's kinds do once the user picks "all"; and lets it
// paint. With a sort column, the user then clicks that column's header at once
// and the window paints again.
template <typename Window>
void OpenOverAllDoneRows(benchmark::State& state, bench::DataSize size, int sortColumn = -1,
                         AccountScope scope = AccountScope::all())
{
    if (!bench::UseGeneratedDataFile(size)) {
        state.SkipWithError("no data file");
        return;
    }
    HandOver = FreshHandOver(Today());
    HandOver.Editor.ListSource = ListSources::Done;
    HandOver.Period.PeriodKind = PeriodKinds::All;
    HandOver.Browser.TransactionFilter.Filter.Account = scope;
    for (auto _ : state) {
        Window window;
        window.show();
        window.Form_Activate();
        QApplication::processEvents();
        if (sortColumn >= 0) {
            window.lvwTransakcje_ColumnClick(sortColumn);
            QApplication::processEvents();
        }
        state.counters["rows"] = window.lvwTransakcje->model()->rowCount();
    }
    state.counters["peak_MB"] = PeakMegabytes();
}
void BM_TransactionBrowserOpen(benchmark::State& state, bench::DataSize size)
{
    OpenOverAllDoneRows<frmPrzegladTransakcji>(state, size);
}
BENCHMARK_CAPTURE(BM_TransactionBrowserOpen, 100k, bench::DataSize::Entries100k)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TransactionBrowserOpen, 1M, bench::DataSize::Entries1M)->Unit(benchmark::kMillisecond);

void BM_TransactionBrowserOpenKind(benchmark::State& state, bench::DataSize size)
{
    OpenOverAllDoneRows<frmPrzegladTransakcji>(state, size, -1, AccountScope::kind(2));  // the bank accounts
}
BENCHMARK_CAPTURE(BM_TransactionBrowserOpenKind, 100k, bench::DataSize::Entries100k)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TransactionBrowserOpenKind, 1M, bench::DataSize::Entries1M)->Unit(benchmark::kMillisecond);

void BM_TransferBrowserOpen(benchmark::State& state, bench::DataSize size)
{
    OpenOverAllDoneRows<frmPrzegladTransakcjiWewnetrznych>(state, size);
}
BENCHMARK_CAPTURE(BM_TransferBrowserOpen, 100k, bench::DataSize::Entries100k)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TransferBrowserOpen, 1M, bench::DataSize::Entries1M)->Unit(benchmark::kMillisecond);

// The first sort of a list: open over every done row, then a click on the
// description header (the rows not read yet are read first).
void BM_TransactionBrowserOpenAndSort(benchmark::State& state, bench::DataSize size)
{
    OpenOverAllDoneRows<frmPrzegladTransakcji>(state, size, EntryListModel::Description);
}
BENCHMARK_CAPTURE(BM_TransactionBrowserOpenAndSort, 100k, bench::DataSize::Entries100k)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TransactionBrowserOpenAndSort, 1M, bench::DataSize::Entries1M)->Unit(benchmark::kMillisecond);

void BM_TransferBrowserOpenAndSort(benchmark::State& state, bench::DataSize size)
{
    OpenOverAllDoneRows<frmPrzegladTransakcjiWewnetrznych>(state, size, TransferListModel::Description);
}
BENCHMARK_CAPTURE(BM_TransferBrowserOpenAndSort, 100k, bench::DataSize::Entries100k)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TransferBrowserOpenAndSort, 1M, bench::DataSize::Entries1M)->Unit(benchmark::kMillisecond);

// A sort by the description column straight after a load, so that its
// collation keys are computed afresh; then the window paints.
void BM_TransactionBrowserSort(benchmark::State& state, bench::DataSize size)
{
    if (!bench::UseGeneratedDataFile(size)) {
        state.SkipWithError("no data file");
        return;
    }
    HandOver = FreshHandOver(Today());
    HandOver.Editor.ListSource = ListSources::Done;
    HandOver.Period.PeriodKind = PeriodKinds::All;
    frmPrzegladTransakcji window;
    window.show();
    window.Form_Activate();
    QApplication::processEvents();
    const int column = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        window.OdswiezMain();        // forgets the collation keys of the last load
        window.model()->fetchAll();  // the first sort's reading of the rest is timed in OpenAndSort
        QApplication::processEvents();
        state.ResumeTiming();
        window.lvwTransakcje_ColumnClick(column);
        QApplication::processEvents();
    }
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK_CAPTURE(BM_TransactionBrowserSort, 100k, bench::DataSize::Entries100k)
    ->Arg(EntryListModel::Category)
    ->Arg(EntryListModel::Description)
    ->Iterations(10)  // each iteration first reloads the list, untimed
    ->Unit(benchmark::kMillisecond);

// The period button "month" at the working date (the newest month of the file).
void BM_TransactionBrowserMonth(benchmark::State& state, bench::DataSize size)
{
    if (!bench::UseGeneratedDataFile(size)) {
        state.SkipWithError("no data file");
        return;
    }
    HandOver = FreshHandOver(Today());
    HandOver.Editor.ListSource = ListSources::Done;
    HandOver.Period.PeriodKind = PeriodKinds::Month;
    frmPrzegladTransakcji window;
    window.show();
    window.Form_Activate();
    for (auto _ : state) {
        window.cmdFiltr_Click(PeriodKinds::Month);
        QApplication::processEvents();
        state.counters["rows"] = window.lvwTransakcje->model()->rowCount();
    }
}
BENCHMARK_CAPTURE(BM_TransactionBrowserMonth, 100k, bench::DataSize::Entries100k)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TransactionBrowserMonth, 1M, bench::DataSize::Entries1M)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brivna
