// The report windows' builds on the generated files, as the user waits for
// them: the accounts report over all scopes for a year (100 000 and 1 000 000
// entries), the categories report of a kind for a month and for all time; the
// reports over the six months up to the working date (categories of all
// expenses with their charts, every account, every counterparty), the savings
// report of the whole expense tree and the summary of the expenses; the
// transaction and transfer lists of every entry (100 000 and 1 000 000) to
// their first lines shown and whole, with the memory they take.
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
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

#include <malloc.h>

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
        benchmark::DoNotOptimize(window.rtbRaport->report()->lineCount());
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

// The memory a measured step takes at its peak: the process's peak resident
// size is set back to what it holds now, and read again after the step.
class PeakMemory {
public:
    PeakMemory()
    {
        // Memory freed earlier goes back to the system first, so that the
        // step's own use shows, not what earlier steps left to reuse.
        malloc_trim(0);
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
        start_ = status("VmRSS:");
    }
    // Megabytes above the start.
    double grownMegabytes() const { return double(status("VmHWM:") - start_) / 1024; }

private:
    // A line of /proc/self/status in kB.
    static qint64 status(const char* key)
    {
        QFile file(QStringLiteral("/proc/self/status"));
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.startsWith(key))
                return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLongLong();
        }
        return 0;
    }
    qint64 start_ = 0;
};

// Plays the report window the main window opens, as the program shows it:
// shown, then built by its first show. With toFirstLines, the build is
// stopped at the first paint that fills the box with lines, and the time up
// to that paint is what is measured.
class ShowingResponder : public Responder, public QObject {
public:
    explicit ShowingResponder(bool toFirstLines) : toFirstLines_(toFirstLines) { SetResponder(this); }
    ~ShowingResponder() override { SetResponder(nullptr); }
    void start() { clock_.start(); }
    double seconds() const { return seconds_; }
    int modal(const QString&, QWidget* form) override
    {
        auto* window = static_cast<ReportWindow*>(form);
        window_ = window;
        seconds_ = 0;
        if (toFirstLines_)
            window->rtbRaport->viewport()->installEventFilter(this);
        window->show();
        window->BuildOnFirstShow();
        if (seconds_ == 0)
            seconds_ = clock_.nsecsElapsed() / 1e9;
        benchmark::DoNotOptimize(window->rtbRaport->report()->lineCount());
        return 0;
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        const ReportView* view = window_->rtbRaport;
        if (event->type() == QEvent::Paint && seconds_ == 0
            && view->report()->lineCount() > view->lastShownLine() + 1) {
            seconds_ = clock_.nsecsElapsed() / 1e9;
            window_->cmdPrzerwij_Click();
        }
        return false;
    }

private:
    bool toFirstLines_;
    QElapsedTimer clock_;
    ReportWindow* window_ = nullptr;
    double seconds_ = 0;
};

enum class ListReport { Transactions, Transfers };

// Every done entry (or transfer), oldest first, from the main window's menu:
// the statement, the build, the window shown and unloaded; with toFirstLines
// up to the first paint that shows a box full of lines. The peak memory the
// step adds is counted.
void BM_ListReportAll(benchmark::State& state, DataSize size, ListReport report, bool toFirstLines)
{
    if (!connected(state, size))
        return;
    HandOver = FreshHandOver(Today());
    RegisterReportsForms();
    frmMain main;
    ShowingResponder responder(toFirstLines);
    double megabytes = 0;
    for (auto _ : state) {
        PeakMemory memory;
        responder.start();
        if (report == ListReport::Transactions)
            main.mnuTransakcjeBiezacy_Click(PeriodKinds::All);
        else
            main.mnuTransferyBiezacy_Click(PeriodKinds::All);
        state.SetIterationTime(responder.seconds());
        megabytes = std::max(megabytes, memory.grownMegabytes());
    }
    state.counters["peak_MB"] = megabytes;
    HandOver = FreshHandOver(Today());
}
#define LIST_REPORT(name, report, toFirstLines)                                                   \
    BENCHMARK_CAPTURE(BM_ListReportAll, name / 100k, DataSize::Entries100k, report, toFirstLines) \
        ->Unit(benchmark::kMillisecond)                                                           \
        ->UseManualTime()                                                                         \
        ->Repetitions(5)                                                                          \
        ->ReportAggregatesOnly(true);                                                             \
    BENCHMARK_CAPTURE(BM_ListReportAll, name / 1M, DataSize::Entries1M, report, toFirstLines)     \
        ->Unit(benchmark::kMillisecond)                                                           \
        ->UseManualTime()                                                                         \
        ->Repetitions(5)                                                                          \
        ->ReportAggregatesOnly(true)
LIST_REPORT(transactions_to_first_lines, ListReport::Transactions, true);
LIST_REPORT(transactions_whole, ListReport::Transactions, false);
LIST_REPORT(transfers_to_first_lines, ListReport::Transfers, true);
LIST_REPORT(transfers_whole, ListReport::Transfers, false);
#undef LIST_REPORT

}  // namespace
}  // namespace brivna
