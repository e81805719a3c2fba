#include <benchmark/benchmark.h>

// The one entry point of the benchmarks; the other files only register theirs.
BENCHMARK_MAIN();
