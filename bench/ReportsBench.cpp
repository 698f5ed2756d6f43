// The report windows' builds on the generated files, as the user waits for
// them: the accounts report over all scopes for a year (100 000 and 1 000 000
// entries), the transaction list of all 100 000 entries (opened from the main
// window's menu, which hands it the statement), the categories report of a
// kind for a month and for all time.
#include "bench/BenchData.h"
#include "core/state/PeriodFilter.h"
#include "core/state/SharedState.h"
#include "core/ui/Forms.h"
#include "mainwindow/frmMain.h"
#include "reports/ReportsForms.h"
#include "reports/frmRaport.h"
#include "reports/frmRaportKategorii.h"

#include <QApplication>
#include <QTextDocument>
#include <QTextEdit>

#include <benchmark/benchmark.h>

namespace brivna {
namespace {

using bench::DataSize;

bool connected(benchmark::State& state, DataSize size)
{
    if (bench::UseGeneratedDataFile(size))
        return true;
    state.SkipWithError("no data file");
    return false;
}

// Builds a fresh window's report once per iteration; the window is made
// before the clock runs.
template <typename Window>
void buildEach(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Window window;
        state.ResumeTiming();
        window.BuildOnFirstShow();
        benchmark::DoNotOptimize(window.rtbRaport->document()->characterCount());
    }
}

void BM_AccountsReportAllScopesYear(benchmark::State& state, DataSize size)
{
    if (!connected(state, size))
        return;
    HandOver = FreshHandOver(Today());
    PeriodFilter = BuildPeriodFilter(PeriodYear);
    ReportState.AccountsMode = QStringLiteral("R");
    ReportState.Detailed = false;
    buildEach<frmRaport>(state);
}
BENCHMARK_CAPTURE(BM_AccountsReportAllScopesYear, 100k, DataSize::Entries100k)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_AccountsReportAllScopesYear, 1M, DataSize::Entries1M)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

void BM_CategoriesReportOfAKind(benchmark::State& state, DataSize size, int periodKind)
{
    if (!connected(state, size))
        return;
    HandOver = FreshHandOver(Today());
    PeriodFilter = BuildPeriodFilter(periodKind);
    CurrentCategory.Code = QStringLiteral("Root");
    CurrentCategory.Kind = 2;
    ReportState.Detailed = false;
    buildEach<frmRaportKategorii>(state);
}
BENCHMARK_CAPTURE(BM_CategoriesReportOfAKind, expense_month/100k, DataSize::Entries100k, int(PeriodMonth))
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_CategoriesReportOfAKind, expense_all_time/100k, DataSize::Entries100k, int(PeriodAll))
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

// Plays the report window the main window opens: builds it, and, when asked,
// shows it and lets it paint once.
class BuildingResponder : public Responder {
public:
    explicit BuildingResponder(bool show) : show_(show) { SetResponder(this); }
    ~BuildingResponder() override { SetResponder(nullptr); }
    int modal(const QString&, QWidget* form) override
    {
        auto* window = static_cast<ReportWindow*>(form);
        window->BuildOnFirstShow();
        if (show_) {
            window->show();
            QApplication::processEvents();
        }
        benchmark::DoNotOptimize(window->rtbRaport->document()->characterCount());
        return 0;
    }

private:
    bool show_;
};

// Every done entry, oldest first, from the main window's menu: the statement,
// the build and the unloading of the window, and with firstPaint its first
// paint as well.
void BM_TransactionListReportAllEntries(benchmark::State& state, DataSize size, bool firstPaint)
{
    if (!connected(state, size))
        return;
    HandOver = FreshHandOver(Today());
    RegisterReportsForms();
    frmMain main;
    BuildingResponder responder(firstPaint);
    for (auto _ : state)
        main.mnuTransakcjeBiezacy_Click(PeriodAll);
}
BENCHMARK_CAPTURE(BM_TransactionListReportAllEntries, build/100k, DataSize::Entries100k, false)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_TransactionListReportAllEntries, build_and_first_paint/100k, DataSize::Entries100k, true)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace brivna
