#pragma once
// The generated data file the benchmarks share: built once per run in a
// temporary program folder and connected as the program's data file.

namespace brivna::bench {

// Generates the file on first use and connects it; false (with a message on
// stderr) when that failed.
bool UseGeneratedDataFile();

}  // namespace brivna::bench
