// The report windows' builds on the generated files, as the user waits for
// them: the accounts report over all scopes for a year (100 000 and 1 000 000
// entries), the transaction list of all 100 000 entries (opened from the main
// window's menu, which hands it the statement), the categories report of a
// kind for a month and for all time; the reports over the six months up to
// the working date (categories of all expenses with their charts, every
// account, every counterparty), the savings report of the whole expense tree
// and the summary of the expenses.
#include "bench/BenchData.h"
#include "core/state/PeriodFilter.h"
#include "core/state/SharedState.h"
#include "core/ui/Forms.h"
#include "mainwindow/frmMain.h"
#include "reports/ReportsForms.h"
#include "reports/frmRaport.h"
#include "reports/frmRaportKategorieWCzasie.h"
#include "reports/frmRaportKategorii.h"
#include "reports/frmRaportKontaWCzasie.h"
#include "reports/frmRaportKontrahentaWCzasie.h"
#include "reports/frmRaportOszczednosciKategorie.h"
#include "reports/frmRaportSumaryczny.h"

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

// Builds a fresh window's report once per iteration, and when asked shows
// the window and lets it paint once; the window is made before the clock runs.
template <typename Window>
void buildEach(benchmark::State& state, bool shown = false)
{
    for (auto _ : state) {
        state.PauseTiming();
        Window window;
        state.ResumeTiming();
        window.BuildOnFirstShow();
        if (shown) {
            window.show();
            QApplication::processEvents();
        }
        benchmark::DoNotOptimize(window.rtbRaport->document()->characterCount());
    }
}

void BM_AccountsReportAllScopesYear(benchmark::State& state, DataSize size)
{
    if (!connected(state, size))
        return;
    HandOver = FreshHandOver(Today());
    HandOver.Period.PeriodFilter = BuildPeriodFilter(PeriodKinds::Year);
    HandOver.Report.ReportState.AccountsMode = QStringLiteral("R");
    HandOver.Report.ReportState.Detailed = false;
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

void BM_CategoriesReportOfAKind(benchmark::State& state, DataSize size, PeriodKinds periodKind)
{
    if (!connected(state, size))
        return;
    HandOver = FreshHandOver(Today());
    HandOver.Period.PeriodFilter = BuildPeriodFilter(periodKind);
    HandOver.Picked.CurrentCategory.Code = QStringLiteral("Root");
    HandOver.Picked.CurrentCategory.Kind = 2;
    HandOver.Report.ReportState.Detailed = false;
    buildEach<frmRaportKategorii>(state);
}
BENCHMARK_CAPTURE(BM_CategoriesReportOfAKind, expense_month / 100k, DataSize::Entries100k, PeriodKinds::Month)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_CategoriesReportOfAKind, expense_all_time / 100k, DataSize::Entries100k, PeriodKinds::All)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

// The reports over months, the savings report and the summary, each built
// whole on the working date of today.
enum class OverMonths { Categories, Accounts, Counterparties, Savings, Summary };

void BM_ReportOverMonths(benchmark::State& state, DataSize size, OverMonths report)
{
    if (!connected(state, size))
        return;
    HandOver = FreshHandOver(Today());
    HandOver.Picked.CurrentCategory.Code = QStringLiteral("Root");
    HandOver.Picked.CurrentCategory.Kind = 2;
    HandOver.Report.ReportState.AccountsMode = QStringLiteral("R");
    HandOver.Picked.CurrentCounterparty.Id = 0;
    HandOver.Period.PeriodFilter = BuildPeriodFilter(PeriodKinds::Month);
    switch (report) {
    case OverMonths::Categories:
        buildEach<frmRaportKategorieWCzasie>(state, true);
        break;
    case OverMonths::Accounts:
        buildEach<frmRaportKontaWCzasie>(state, true);
        break;
    case OverMonths::Counterparties:
        buildEach<frmRaportKontrahentaWCzasie>(state, true);
        break;
    case OverMonths::Savings: {
        // What the savings window hands over for the whole expense tree.
        HandOver.Savings.SelectedKey = QStringLiteral("Root");
        HandOver.Savings.Rows = {{QStringLiteral("Root"), QStringLiteral("Expenses"), 0, 123456.78, 120000.00}};
        for (const CategoryMonthsRow& row : QueryCategoryMonths(*SharedDatabase(), QStringLiteral("Root"), 2,
                                                                MonthsEndingWith(HandOver.Period.WorkingDate, 1))
                                                .rows)
            HandOver.Savings.Rows.push_back(
                {row.code, row.name, -5, double(row.sums[0]) / 100, double(row.sums[0]) * 0.95 / 100});
        buildEach<frmRaportOszczednosciKategorie>(state, true);
        break;
    }
    case OverMonths::Summary:
        buildEach<frmRaportSumaryczny>(state, true);
        break;
    }
    HandOver = FreshHandOver(Today());
}
#define OVER_MONTHS(name, report)                                                      \
    BENCHMARK_CAPTURE(BM_ReportOverMonths, name / 100k, DataSize::Entries100k, report) \
        ->Unit(benchmark::kMillisecond)                                                \
        ->Repetitions(7)                                                               \
        ->ReportAggregatesOnly(true);                                                  \
    BENCHMARK_CAPTURE(BM_ReportOverMonths, name / 1M, DataSize::Entries1M, report)     \
        ->Unit(benchmark::kMillisecond)                                                \
        ->Repetitions(7)                                                               \
        ->ReportAggregatesOnly(true)
OVER_MONTHS(categories_expense_six_months, OverMonths::Categories);
OVER_MONTHS(accounts_all_six_months, OverMonths::Accounts);
OVER_MONTHS(counterparties_all_six_months, OverMonths::Counterparties);
OVER_MONTHS(savings_whole_tree, OverMonths::Savings);
OVER_MONTHS(summary_expense, OverMonths::Summary);
#undef OVER_MONTHS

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
        main.mnuTransakcjeBiezacy_Click(PeriodKinds::All);
}
BENCHMARK_CAPTURE(BM_TransactionListReportAllEntries, build / 100k, DataSize::Entries100k, false)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_TransactionListReportAllEntries, build_and_first_paint / 100k, DataSize::Entries100k, true)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace brivna
