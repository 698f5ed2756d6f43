// The page check of the data file (SQLite's quick check, which reads the
// whole file) on the generated files: what a start would pay to check every
// page before it shows the main window. The start runs it only when its
// upgrade is about to write. And Devededu's check of the data file before
// Archive copies it, Compact rewrites it or Restore takes it, against the
// engine's integrity check alone, which it runs beside the rest of its work,
// by processor time as well.
#include "archive/AmountQueries.h"
#include "archive/EngineQueries.h"
#include "archive/FileSteps.h"
#include "archive/KeptTotalsQueries.h"
#include "archive/SoundDataFile.h"
#include "bench/BenchData.h"
#include "core/data/AccountTotals.h"
#include "core/data/Database.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace brivna {
namespace {

void BM_DataFilePageCheck(benchmark::State& state, bench::DataSize size)
{
    if (!bench::UseGeneratedDataFile(size)) {
        state.SkipWithError("no data file");
        return;
    }
    Database& db = *SharedDatabase();
    for (auto _ : state) {
        if (!db.checkPages()) {
            state.SkipWithError("the generated file is damaged");
            return;
        }
    }
}
BENCHMARK_CAPTURE(BM_DataFilePageCheck, 100k, bench::DataSize::Entries100k)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DataFilePageCheck, 1M, bench::DataSize::Entries1M)->Unit(benchmark::kMillisecond);

// What Archive and Compact do besides the check, alone, and the engine's
// integrity check alone: Archive and Compact (RepairBench.cpp) are held
// against their sums by processor time (cpu_s), which counts the check's
// thread as well.
template <typename Work>
void measureProcessorTime(benchmark::State& state, bench::DataSize size, const Work& work)
{
    if (!bench::UseGeneratedDataFile(size)) {
        state.SkipWithError("no data file");
        return;
    }
    QTemporaryDir folder;
    double processorTime = 0;
    for (auto _ : state) {
        const double before = bench::ProcessorSeconds();
        if (!work(folder.filePath(QStringLiteral("copy.fns")))) {
            state.SkipWithError("the generated file is refused");
            return;
        }
        processorTime += bench::ProcessorSeconds() - before;
        state.PauseTiming();
        QFile::remove(folder.filePath(QStringLiteral("copy.fns")));
        state.ResumeTiming();
    }
    state.counters["cpu_s"] = benchmark::Counter(processorTime, benchmark::Counter::kAvgIterations);
}

void BM_IntegrityCheck(benchmark::State& state, bench::DataSize size)
{
    // On a connection of its own, as the check opens them.
    measureProcessorTime(state, size, [](const QString&) {
        std::unique_ptr<Database> db = Database::openExisting(DataFilePath());
        return db && CheckDatabase(*db, false).isEmpty();
    });
}
BENCHMARK_CAPTURE(BM_IntegrityCheck, 100k, bench::DataSize::Entries100k)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_IntegrityCheck, 1M, bench::DataSize::Entries1M)->Unit(benchmark::kMillisecond)->UseRealTime();

// The byte copy of the file (Archive's) and the engine's compact copy (Compact's).
void BM_CopyAlone(benchmark::State& state, bench::DataSize size)
{
    measureProcessorTime(state, size, [](const QString& copy) {
        FileStepError error;
        return CopyFileContents(DataFilePath(), copy, &error);
    });
}
BENCHMARK_CAPTURE(BM_CopyAlone, 100k, bench::DataSize::Entries100k)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_CopyAlone, 1M, bench::DataSize::Entries1M)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CompactionAlone(benchmark::State& state, bench::DataSize size)
{
    measureProcessorTime(state, size, [](const QString& copy) {
        std::unique_ptr<Database> db = Database::openExisting(DataFilePath());
        EngineError error;
        return db && VacuumInto(*db, copy, &error);
    });
}
BENCHMARK_CAPTURE(BM_CompactionAlone, 100k, bench::DataSize::Entries100k)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_CompactionAlone, 1M, bench::DataSize::Entries1M)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reads of every entry that the check adds to the engine's: the search
// for amounts the program cannot use as it runs over a file without kept
// totals (where the file keeps them, the recount's pass finds whether the
// entries' and transfers' amounts are ones the program counts, and this
// search reads the other tables only), and the kept totals against a recount.
void BM_UnusableAmounts(benchmark::State& state, bench::DataSize size)
{
    measureProcessorTime(state, size, [](const QString&) {
        std::unique_ptr<Database> db = Database::openExisting(DataFilePath());
        const std::optional<UnusableAmounts> unusable = db ? ReadUnusableAmounts(*db, 10) : std::nullopt;
        return unusable && unusable->count == 0;
    });
}
BENCHMARK_CAPTURE(BM_UnusableAmounts, 1M, bench::DataSize::Entries1M)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_KeptTotalsRecount(benchmark::State& state, bench::DataSize size)
{
    measureProcessorTime(state, size, [](const QString&) {
        std::unique_ptr<Database> db = Database::openExisting(DataFilePath());
        const std::optional<std::vector<KeptTotalsGroup>> differing =
            db ? KeptTotalsDifferingFromRecount(*db) : std::nullopt;
        return differing && differing->empty();
    });
}
BENCHMARK_CAPTURE(BM_KeptTotalsRecount, 100k, bench::DataSize::Entries100k)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_KeptTotalsRecount, 1M, bench::DataSize::Entries1M)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DataFileContentCheck(benchmark::State& state, bench::DataSize size)
{
    measureProcessorTime(
        state, size, [](const QString&) { return CheckDataFileContent(DataFilePath(), DataFilePassword()).sound(); });
}
BENCHMARK_CAPTURE(BM_DataFileContentCheck, 100k, bench::DataSize::Entries100k)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_DataFileContentCheck, 1M, bench::DataSize::Entries1M)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace brivna
