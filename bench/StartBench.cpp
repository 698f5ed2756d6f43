// Opening the generated data file as the start-up does: the file, its schema
// and the check of the data-file password against the file's verifier.
#include "bench/BenchData.h"
#include "core/data/Database.h"

#include <benchmark/benchmark.h>

namespace brivna {
namespace {

void BM_OpenDataFile(benchmark::State& state, bench::DataSize size)
{
    if (!bench::UseGeneratedDataFile(size)) {
        state.SkipWithError("no data file");
        return;
    }
    const QString path = DataFilePath();
    const QString password = DataFilePassword();
    for (auto _ : state) {
        QString error;
        if (!Database::open(path, password, &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
    }
}
BENCHMARK_CAPTURE(BM_OpenDataFile, 100k, bench::DataSize::Entries100k)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenDataFile, 1M, bench::DataSize::Entries1M)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brivna
