// The page check of the data file (SQLite's quick check, which reads the
// whole file) on the generated files: what a start would pay to check every
// page before it shows the main window. The start runs it only when its
// upgrade is about to write. And Devededu's check of the data file before
// Archive and Compact copy or rewrite it: the same quick check and the
// file's header.
#include "archive/SoundDataFile.h"
#include "bench/BenchData.h"
#include "core/data/Database.h"

#include <benchmark/benchmark.h>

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

void BM_DamageCheckBeforeACopy(benchmark::State& state, bench::DataSize size)
{
    if (!bench::UseGeneratedDataFile(size)) {
        state.SkipWithError("no data file");
        return;
    }
    Database& db = *SharedDatabase();
    for (auto _ : state) {
        if (!FindDamage(db, DataFilePath()).isEmpty()) {
            state.SkipWithError("the generated file is damaged");
            return;
        }
    }
}
BENCHMARK_CAPTURE(BM_DamageCheckBeforeACopy, 100k, bench::DataSize::Entries100k)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DamageCheckBeforeACopy, 1M, bench::DataSize::Entries1M)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brivna
