#!/usr/bin/env bash
# "veldra-cli lesen" of 100,000 transactions in a file of our own writer, timed as a whole command (Release
# build): with -o into a CSV file, and without -o (reading and placing alone, without the CSV). Five runs
# each; prints the median of wall time, CPU time (user + sys) and peak memory.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${VELDRA_BENCH_BUILD:-build/bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELDRA_TESTS=OFF >/dev/null
cmake --build "$build" --target veldra-cli listen_erzeugen >/dev/null
cli=$build/bin/veldra-cli
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# The list as the program saves it (Windows-1252, CR LF, valid IBANs), then the SEPA file from our writer, made in
# a working directory of its own so that its journal stays there.
"$build/bin/listen_erzeugen" 100000 "$dir/liste.csv"
"$cli" sepa-erstellen "$dir/liste.csv" -o "$dir/lohn.xml" --auftraggeber "Stadtwerke Beispielstadt GmbH" \
  --iban DE02120300000000202051 --bic BYLADEM1001 --purpose SALA --arbeitsverzeichnis "$dir" >/dev/null

messen() { # name, arguments of "lesen"
  local name=$1; shift
  for i in 1 2 3 4 5; do
    taskset -c "${VELDRA_BENCH_KERN:-1}" /usr/bin/time -f "%e %U %S %M" -o "$dir/zeit" "$cli" lesen "$@" >/dev/null
    cat "$dir/zeit"
  done | sort -n | sed -n 3p | awk -v n="$name" -v mb="$(du -m "$dir/lohn.xml" | cut -f1)" \
    '{ printf "%-28s Wand %.2f s  CPU %.2f s  Spitze %.0f MB  (Datei %s MB, Median aus 5)\n", n, $1, $2 + $3, $4 / 1024, mb }'
}
messen "veldra-cli lesen -o CSV" "$dir/lohn.xml" -o "$dir/aus.csv"
messen "veldra-cli lesen ohne CSV" "$dir/lohn.xml"
