// The two list browsers on the generated file: opening over every done entry
// (or transfer) and showing the list, opening and sorting at once, re-sorting
// by a text column after a load, and one month. The process's peak memory is
// reported as a counter: it is the whole process's, so measure a 1M figure in
// a process of its own (--benchmark_filter).
#include "bench/BenchData.h"
#include "core/state/PeriodFilter.h"
#include "core/state/SharedState.h"
#include "core/ui/ListRowsModel.h"
#include "transactions/TransactionQueries.h"
#include "transactions/frmPrzegladTransakcji.h"
#include "transactions/frmPrzegladTransakcjiWewnetrznych.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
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
    HandOver.Browser.TransferFilter.Filter.Account = scope;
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

// The browser over every done entry of a kind of accounts, as the account
// browser opens it for a kind, for kinds that hold from none to half of the entries.
template <typename Window>
void OpenOverKind(benchmark::State& state, bench::DataSize size)
{
    if (!bench::UseGeneratedDataFile(size)) {
        state.SkipWithError("no data file");
        return;
    }
    const int kind = int(state.range(0));
    state.SetLabel(bench::KindShareName(kind));
    std::optional<bench::KindOfOnePercent> onePercent;
    if (kind == bench::Loans)
        onePercent.emplace();
    OpenOverAllDoneRows<Window>(state, size, -1, AccountScope::kind(kind));
}
void BM_TransactionBrowserOpenKind(benchmark::State& state, bench::DataSize size)
{
    OpenOverKind<frmPrzegladTransakcji>(state, size);
}
BENCHMARK_CAPTURE(BM_TransactionBrowserOpenKind, 100k, bench::DataSize::Entries100k)
    ->Args({bench::Cards})
    ->Args({bench::Banks})
    ->Args({bench::Loans})
    ->Args({bench::Deposits})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TransactionBrowserOpenKind, 1M, bench::DataSize::Entries1M)
    ->Args({bench::Cards})
    ->Args({bench::Banks})
    ->Args({bench::Loans})
    ->Args({bench::Deposits})
    ->Unit(benchmark::kMillisecond);

void BM_TransferBrowserOpenKind(benchmark::State& state, bench::DataSize size)
{
    OpenOverKind<frmPrzegladTransakcjiWewnetrznych>(state, size);
}
BENCHMARK_CAPTURE(BM_TransferBrowserOpenKind, 100k, bench::DataSize::Entries100k)
    ->Args({bench::Cards})
    ->Args({bench::Banks})
    ->Args({bench::Loans})
    ->Args({bench::Deposits})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TransferBrowserOpenKind, 1M, bench::DataSize::Entries1M)
    ->Args({bench::Cards})
    ->Args({bench::Banks})
    ->Args({bench::Loans})
    ->Args({bench::Deposits})
    ->Unit(benchmark::kMillisecond);

void BM_TransferBrowserOpen(benchmark::State& state, bench::DataSize size)
{
    OpenOverAllDoneRows<frmPrzegladTransakcjiWewnetrznych>(state, size);
}
BENCHMARK_CAPTURE(BM_TransferBrowserOpen, 100k, bench::DataSize::Entries100k)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TransferBrowserOpen, 1M, bench::DataSize::Entries1M)->Unit(benchmark::kMillisecond);

// The first sort of a list: open over every done row, then a click on the
// description header.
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

// A browser over every done row, open and painted.
template <typename Window>
struct OpenBrowser {
    OpenBrowser()
    {
        HandOver = FreshHandOver(Today());
        HandOver.Editor.ListSource = ListSources::Done;
        HandOver.Period.PeriodKind = PeriodKinds::All;
        window.show();
        window.Form_Activate();
        QApplication::processEvents();
    }
    ~OpenBrowser() { HandOver = FreshHandOver(Today()); }
    Window window;
};

// The first click on a text column's header in a browser over every done
// row (the browser is opened afresh, untimed, for each), up to its first rows
// painted in the new order.
template <typename Window>
void SortByClick(benchmark::State& state, bench::DataSize size)
{
    if (!bench::UseGeneratedDataFile(size)) {
        state.SkipWithError("no data file");
        return;
    }
    const int column = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto browser = std::make_unique<OpenBrowser<Window>>();
        state.SetLabel(
            browser->window.model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().toStdString());
        state.ResumeTiming();
        browser->window.lvwTransakcje_ColumnClick(column);
        QApplication::processEvents();
        state.PauseTiming();
        browser.reset();
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = PeakMegabytes();
}
void BM_TransactionBrowserSort(benchmark::State& state, bench::DataSize size)
{
    SortByClick<frmPrzegladTransakcji>(state, size);
}
BENCHMARK_CAPTURE(BM_TransactionBrowserSort, 100k, bench::DataSize::Entries100k)
    ->DenseRange(EntryListModel::Category, EntryListModel::Description)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TransactionBrowserSort, 1M, bench::DataSize::Entries1M)
    ->DenseRange(EntryListModel::Category, EntryListModel::Description)
    ->Unit(benchmark::kMillisecond);

void BM_TransferBrowserSort(benchmark::State& state, bench::DataSize size)
{
    SortByClick<frmPrzegladTransakcjiWewnetrznych>(state, size);
}
BENCHMARK_CAPTURE(BM_TransferBrowserSort, 100k, bench::DataSize::Entries100k)
    ->DenseRange(TransferListModel::Source, TransferListModel::Description)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TransferBrowserSort, 1M, bench::DataSize::Entries1M)
    ->DenseRange(TransferListModel::Source, TransferListModel::Description)
    ->Unit(benchmark::kMillisecond);

// End in a browser over every done entry, in the list's own order or sorted
// by description, up to its last rows painted; then Home, untimed.
void BM_TransactionBrowserEnd(benchmark::State& state, bench::DataSize size)
{
    if (!bench::UseGeneratedDataFile(size)) {
        state.SkipWithError("no data file");
        return;
    }
    OpenBrowser<frmPrzegladTransakcji> browser;
    const bool sorted = state.range(0) != 0;
    state.SetLabel(sorted ? "sorted by description" : "newest first");
    if (sorted)
        browser.window.lvwTransakcje_ColumnClick(EntryListModel::Description);
    auto press = [list = browser.window.lvwTransakcje](Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(list, &event);
        QApplication::processEvents();
    };
    for (auto _ : state) {
        press(Qt::Key_End);
        state.PauseTiming();
        press(Qt::Key_Home);
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK_CAPTURE(BM_TransactionBrowserEnd, 100k, bench::DataSize::Entries100k)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TransactionBrowserEnd, 1M, bench::DataSize::Entries1M)
    ->Arg(0)
    ->Arg(1)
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

// The price of the lists' indexes on a new entry: one entry saved as the
// editor saves it (the totals' triggers included), on a date anywhere in the
// five years, to any account, with one of a few descriptions. All of them are
// undone at the end, so the file stays as generated; an iteration is one
// entry, without the disk's sync that the commit of each save adds.
void BM_EntryInsert(benchmark::State& state, bench::DataSize size)
{
    if (!bench::UseGeneratedDataFile(size)) {
        state.SkipWithError("no data file");
        return;
    }
    Database& db = *SharedDatabase();
    const QStringList descriptions = {QString(), QStringLiteral("Zakupy"), QStringLiteral("Weekly shopping"),
                                      QStringLiteral("Ósma rata"), QStringLiteral("Market stall")};
    Transaction undone(db);
    int n = 0;
    for (auto _ : state) {
        EntryValues entry;
        entry.date = Today().addDays(-(n * 7919) % 1826);
        entry.expense = 12.34;
        entry.description = descriptions[n % descriptions.size()];
        entry.categoryCode = QStringLiteral("a");
        entry.accountId = 1 + n % 20;
        entry.counterpartyId = n % 3 == 0 ? 0 : 1 + n % 300;
        ++n;
        if (InsertEntry(db, Ledger::Done, entry) == 0)
            state.SkipWithError("the entry was not saved");
    }
}
BENCHMARK_CAPTURE(BM_EntryInsert, 100k, bench::DataSize::Entries100k)->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_EntryInsert, 1M, bench::DataSize::Entries1M)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brivna
