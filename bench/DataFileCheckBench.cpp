// The page check of the data file (SQLite's quick check, which reads the
// whole file) on the generated files: what a start would pay to check every
// page before it shows the main window. The start runs it only when its
// upgrade is about to write. And Devededu's check of the data file before
// Archive copies it, Compact rewrites it or Restore takes it, against the
// engine's integrity check alone, which it runs beside the rest of its work.
#include "archive/ArchiveQueries.h"
#include "archive/SoundDataFile.h"
#include "bench/BenchData.h"
#include "core/data/Database.h"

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

void BM_IntegrityCheck(benchmark::State& state, bench::DataSize size)
{
    if (!bench::UseGeneratedDataFile(size)) {
        state.SkipWithError("no data file");
        return;
    }
    // On a connection of its own, as the check opens them.
    for (auto _ : state) {
        std::unique_ptr<Database> db = Database::openExisting(DataFilePath());
        if (!db || !CheckDatabase(*db, false).isEmpty()) {
            state.SkipWithError("the generated file is damaged");
            return;
        }
    }
}
BENCHMARK_CAPTURE(BM_IntegrityCheck, 100k, bench::DataSize::Entries100k)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_IntegrityCheck, 1M, bench::DataSize::Entries1M)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DataFileContentCheck(benchmark::State& state, bench::DataSize size)
{
    if (!bench::UseGeneratedDataFile(size)) {
        state.SkipWithError("no data file");
        return;
    }
    for (auto _ : state) {
        if (!CheckDataFileContent(DataFilePath(), DataFilePassword()).sound()) {
            state.SkipWithError("the generated file is refused");
            return;
        }
    }
}
BENCHMARK_CAPTURE(BM_DataFileContentCheck, 100k, bench::DataSize::Entries100k)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_DataFileContentCheck, 1M, bench::DataSize::Entries1M)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace brivna
