#!/usr/bin/env bash
# "veldra-cli lesen" of 100,000 transactions in a file of our own writer, timed as a whole command (Release
# build): with -o into a CSV file, and without -o (reading and placing alone, without the CSV). Five runs
# each; prints the median of wall time, CPU time (user + sys) and peak memory.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${VELDRA_BENCH_BUILD:-build/bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELDRA_TESTS=OFF >/dev/null
cmake --build "$build" --target veldra-cli >/dev/null
cli=$build/bin/veldra-cli
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# The list as the program saves it (Windows-1252, CR LF), then the SEPA file from our writer.
awk 'BEGIN {
  split("M\374ller, Hans|Schmidt & Partner|\326zdemir Ayse|Wei\337, J\374rgen|Rentenversicherung S\374d", n, "|")
  printf "Empf\344nger;IBAN;BIC;Betrag;ID;Verw.-Code;Verwendungszweck\r\n"
  for (i = 1; i <= 100000; i++)
    printf "%s %d;DE89 3704 0044 0532 %04d 00;COBADEFFXXX;%d.%03d,%02d;%d;%s;Gehalt %d Personalnummer %d\r\n",
      n[i % 5 + 1], i, i % 10000, i % 9 + 1, i % 1000, i % 100, i % 7, (i % 3 ? "" : "SALA"), i % 12 + 1, i
}' > "$dir/liste.csv"
"$cli" sepa-erstellen "$dir/liste.csv" -o "$dir/lohn.xml" --auftraggeber "Stadtwerke Beispielstadt GmbH" \
  --iban DE02120300000000202051 --bic BYLADEM1001 --ausfuehrung 07.03.2024 --purpose SALA >/dev/null

messen() { # name, arguments of "lesen"
  local name=$1; shift
  for i in 1 2 3 4 5; do
    /usr/bin/time -f "%e %U %S %M" -o "$dir/zeit" "$cli" lesen "$@" >/dev/null
    cat "$dir/zeit"
  done | sort -n | sed -n 3p | awk -v n="$name" -v mb="$(du -m "$dir/lohn.xml" | cut -f1)" \
    '{ printf "%-28s Wand %.2f s  CPU %.2f s  Spitze %.0f MB  (Datei %s MB, Median aus 5)\n", n, $1, $2 + $3, $4 / 1024, mb }'
}
messen "veldra-cli lesen -o CSV" "$dir/lohn.xml" -o "$dir/aus.csv"
messen "veldra-cli lesen ohne CSV" "$dir/lohn.xml"
