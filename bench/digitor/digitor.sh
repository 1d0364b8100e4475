#!/usr/bin/env bash
# Builds Digitor alone in Release and prints its checks per second on one core, each figure beside the same
# checks through ktoblzcheck (the peer, installed here for the benchmark only) and the factor between them.
# Medians of repetitions taken in random order, so that a slow spell of the shared machine falls on both.
# Further arguments go to Google Benchmark, e.g. bench/digitor/digitor.sh --benchmark_repetitions=9
set -euo pipefail
wurzel=$(cd "$(dirname "$0")/../.." && pwd)
bash "$wurzel/tools/pakete.sh"
if ! dpkg-query -W -f='${Status}' libktoblzcheck1-dev 2>/dev/null | grep -q 'install ok installed'; then
  echo "Installiere das Vergleichspaket libktoblzcheck1-dev"
  als_root=()
  [ "$(id -u)" -ne 0 ] && als_root=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${als_root[@]}" apt-get update -qq
  "${als_root[@]}" apt-get install -y -qq --no-install-recommends libktoblzcheck1-dev >/dev/null
fi
build=$wurzel/build/digitor-release
cmake -S "$wurzel" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELDRA_SANITIZE=OFF -DVELDRA_NUR_DIGITOR=ON \
  -DVELDRA_TESTS=OFF >/dev/null
cmake --build "$build" --target bench_digitor -j1 >/dev/null
# One core, so that the figure is the single-core one the goals speak of.
exec taskset -c 0 "$build/bin/bench_digitor" --benchmark_min_time=0.5 --benchmark_repetitions=5 \
  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true "$@"
