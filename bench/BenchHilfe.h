#pragma once

#include <benchmark/benchmark.h>
#include <sys/resource.h>

// The process's peak memory so far as the counter MaxRSS_MB. bench/messen.sh runs each benchmark in a process of
// its own, so the figure is that benchmark's.
inline void maxRss(benchmark::State& state)
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    state.counters["MaxRSS_MB"] = double(r.ru_maxrss) / 1024.0;
}

// Google Benchmark's run of every benchmark the program registers, after the program's own set-up.
inline int benchmarksLaufen(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
