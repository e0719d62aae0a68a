#pragma once
// The benchmarks run with the allocator set up as the application sets it,
// so repeated picture operations are timed as a painter meets them.
#include <benchmark/benchmark.h>

#include "common/memory_reuse.h"

#define HUELOOM_BENCHMARK_MAIN()                        \
    int main(int argc, char** argv) {                   \
        hueloom::keepFreedMemoryForReuse();             \
        benchmark::Initialize(&argc, argv);             \
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
        benchmark::RunSpecifiedBenchmarks();            \
        benchmark::Shutdown();                          \
        return 0;                                       \
    }
