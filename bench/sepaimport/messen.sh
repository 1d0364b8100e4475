#!/usr/bin/env bash
# Release build of the SEPA import benchmark and its figures: 100,000 transactions in each layout.
# Each benchmark runs in a process of its own, so MaxRSS_MB is its own peak memory.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${VELDRA_BENCH_BUILD:-build/bench-sepaimport}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELDRA_TESTS=OFF >/dev/null
cmake --build "$build" --target bench_sepaimport >/dev/null
for b in BM_SepaImportZeilen BM_SepaImportEineZeile BM_SepaImportContainer BM_SepaDokumentLesen \
  BM_SepaDokumentLesenNurLibxml2; do
  "$build/bin/bench_sepaimport" --benchmark_filter="^$b(/|$)" 2>/dev/null | grep -E "^BM_"
done
