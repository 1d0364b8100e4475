#!/usr/bin/env bash
# Release build of the bank data benchmark and its figures: import (goal under 0.5 s), list check of 100,000
# records (goal under 1 s), a million IBAN entry checks.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELDRA_TESTS=OFF >/dev/null
cmake --build "$build" --target bench_bankdaten -j"$(nproc)" >/dev/null
"$build/bin/bench_bankdaten" 2>/dev/null | grep -E "^BM_|^-|Benchmark"
