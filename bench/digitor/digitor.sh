#!/usr/bin/env bash
# Builds Digitor alone in Release and prints its checks per second on one core. Arguments go to Google
# Benchmark, e.g. bench/digitor/digitor.sh --benchmark_repetitions=5
set -euo pipefail
wurzel=$(cd "$(dirname "$0")/../.." && pwd)
build=$wurzel/build/digitor-release
cmake -S "$wurzel" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELDRA_SANITIZE=OFF -DVELDRA_NUR_DIGITOR=ON \
  -DVELDRA_TESTS=OFF >/dev/null
cmake --build "$build" --target bench_digitor -j1 >/dev/null
# One core, so that the figure is the single-core one the goal speaks of.
exec taskset -c 0 "$build/bin/bench_digitor" --benchmark_min_time=1 "$@"
