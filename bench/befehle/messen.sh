#!/usr/bin/env bash
# Whole veldra-cli commands, timed as a user runs them (Release build, pinned to one core, fastest of three runs):
# wall and CPU time and peak memory, each beside its goal and, where there is one, its floor: the same job done by
# other means on the same file (the schema check alone by xmllint --stream, reading alone by lxml's streaming
# parser).
#   bench/befehle/messen.sh
# sepa-erstellen of 100,000 and 1,000,000 records (with the schema validation, the guard and the journal's entry,
# each run in a fresh working directory); pruefen of 1,000,000 records against the Bundesbank directory, and of
# 100,000 as a workbook beside the same list as CSV; lesen of the 100,000- and the 1,000,000-record file back to
# CSV; drucken of 10,000; sepa-erstellen refusing lists of 100,000 and 1,000,000 records that each lack a
# remittance text (rules and schema name every one: the time grows with the count, not its square).
# Exit 1 when a command does not do its job; a goal missed is printed, not a failure.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/pakete.sh
for paket in python3-lxml libxml2-utils; do # the floors' tools, for measuring only
  if ! dpkg-query -W -f='${Status}' "$paket" 2>/dev/null | grep -q 'install ok installed'; then
    als_root=()
    [ "$(id -u)" -ne 0 ] && als_root=(sudo)
    DEBIAN_FRONTEND=noninteractive "${als_root[@]}" apt-get install -y -qq --no-install-recommends "$paket" >/dev/null
  fi
done
build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELDRA_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target veldra-cli listen_erzeugen >/dev/null
cli=$build/bin/veldra-cli
kern=${VELDRA_BENCH_KERN:-1}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
bundesbank=tests/data/bundesbank/blz_2026_06.txt

mkdir "$tmp/blz"
"$cli" blz-import "$bundesbank" --arbeitsverzeichnis "$tmp/blz" >/dev/null
"$build/bin/listen_erzeugen" 100000 "$tmp/100k.csv"
"$build/bin/listen_erzeugen" 1000000 "$tmp/1m-gut.csv"
"$build/bin/listen_erzeugen" 1000000 "$tmp/1m.csv" --fehler
"$build/bin/listen_erzeugen" 100000 "$tmp/100k-befunde.csv" --ohne-zweck
"$build/bin/listen_erzeugen" 1000000 "$tmp/1m-befunde.csv" --ohne-zweck
"$build/bin/listen_erzeugen" 10000 "$tmp/10k.csv"

# A working directory with the bank directory and no journal, so that no run compares with the one before.
frisch() {
  rm -rf "$tmp/arbeit"
  cp -r "$tmp/blz" "$tmp/arbeit"
}

# messen NAME ZIEL_S ZIEL_MB COMMAND...: three runs, the fastest counts (the machine is shared, and slower runs
# measure the others); ZIEL_S and ZIEL_MB are the goals ("-" for none).
messen() {
  local name=$1 ziel_s=$2 ziel_mb=$3; shift 3
  : >"$tmp/zeiten"
  for _ in 1 2 3; do
    frisch
    taskset -c "$kern" /usr/bin/time -f "%e %U %S %M" -o "$tmp/zeit" "$@" >"$tmp/ausgabe" 2>"$tmp/fehler" || true
    tail -n 1 "$tmp/zeit" >>"$tmp/zeiten"
  done
  sort -n "$tmp/zeiten" | head -n 1 | awk -v n="$name" -v zs="$ziel_s" -v zm="$ziel_mb" '{
    mb = $4 / 1024
    ziel = ""
    if (zs != "-") ziel = sprintf("Ziel < %s s: %s", zs, $1 < zs ? "erreicht" : "verfehlt")
    if (zm != "-") ziel = ziel sprintf("%s< %s MB: %s", ziel == "" ? "Ziel " : ", ", zm, mb < zm ? "erreicht" : "verfehlt")
    printf "%-52s %6.2f s wall  %6.2f s CPU  %6.0f MB peak  %s\n", n, $1, $2 + $3, mb, ziel }'
}
fehlt() { echo "$1"; head -n 5 "$tmp/fehler"; exit 1; }

schema_boden() { # NAME DATEI
  local format
  format=$(head -c 4096 "$2" | grep -o -m1 'pain\.001\.00[0-9]\.[0-9][0-9]' | head -n 1)
  messen "  Boden: xmllint --stream (Schema allein), $1" - - \
    xmllint --stream --noout --schema "transfers/schema/$format.xsd" "$2"
  grep -q "validates$" "$tmp/fehler" || fehlt "xmllint hat die Datei nicht bestätigt:"
}
lesen_boden() { # NAME DATEI
  messen "  Boden: lxml iterparse (Lesen allein), $1" - - /usr/bin/python3 -c '
import sys
from lxml import etree
n = 0
for _, e in etree.iterparse(sys.argv[1], tag="{*}CdtTrfTxInf"):
    n += 1
    e.clear()
    while e.getprevious() is not None:
        del e.getparent()[0]
print(n)' "$2"
}

erstellen=(--auftraggeber "Stadtwerke Beispielstadt GmbH" --iban DE02120300000000202051 --bic BYLADEM1001
           --arbeitsverzeichnis "$tmp/arbeit")
messen "sepa-erstellen, 100.000 Datensätze" 1.0 - "$cli" sepa-erstellen "$tmp/100k.csv" -o "$tmp/100k.xml" "${erstellen[@]}"
[ -s "$tmp/100k.xml" ] || fehlt "sepa-erstellen hat keine Datei geschrieben:"
schema_boden "100.000" "$tmp/100k.xml"
messen "sepa-erstellen, 1.000.000 Datensätze" 6 1000 "$cli" sepa-erstellen "$tmp/1m-gut.csv" -o "$tmp/1m.xml" "${erstellen[@]}"
[ -s "$tmp/1m.xml" ] || fehlt "sepa-erstellen hat keine Datei geschrieben:"
schema_boden "1.000.000" "$tmp/1m.xml"

messen "lesen, 100.000 Überweisungen nach CSV" 0.4 - "$cli" lesen "$tmp/100k.xml" -o "$tmp/zurueck.csv"
[ "$(wc -l <"$tmp/zurueck.csv")" -eq 100001 ] || fehlt "lesen hat keine Liste geschrieben:"
lesen_boden "100.000" "$tmp/100k.xml"
messen "lesen, 1.000.000 Überweisungen nach CSV" 4 200 "$cli" lesen "$tmp/1m.xml" -o "$tmp/zurueck-1m.csv"
[ "$(wc -l <"$tmp/zurueck-1m.csv")" -eq 1000001 ] || fehlt "lesen hat keine Liste geschrieben:"
lesen_boden "1.000.000" "$tmp/1m.xml"
rm -f "$tmp/1m.xml" "$tmp/zurueck-1m.csv"

messen "pruefen, 1.000.000 Datensätze" 1.0 100 "$cli" pruefen "$tmp/1m.csv" --arbeitsverzeichnis "$tmp/arbeit"
grep -q "Prüfziffer" "$tmp/ausgabe" || fehlt "pruefen hat die falschen IBANs nicht genannt:"
"$cli" lesen "$tmp/100k.xml" -o "$tmp/100k.xlsx" >/dev/null
messen "pruefen, 100.000 Datensätze als .xlsx" 0.8 - "$cli" pruefen "$tmp/100k.xlsx" --arbeitsverzeichnis "$tmp/arbeit"
messen "  Boden: pruefen, dieselben 100.000 als CSV" - - "$cli" pruefen "$tmp/100k.csv" --arbeitsverzeichnis "$tmp/arbeit"

messen "drucken --bericht, 10.000 Datensätze als PDF" - - "$cli" drucken "$tmp/10k.csv" --bericht -o "$tmp/10k.pdf" \
  --auftraggeber "Stadtwerke Beispielstadt GmbH" --ort Beispielstadt --iban DE02120300000000202051 --bic BYLADEM1001
[ -s "$tmp/10k.pdf" ] || fehlt "drucken hat keine Datei geschrieben:"
for n in 100k 1m; do
  name="sepa-erstellen, 100.000 Datensätze je mit Befund"
  [ "$n" = 1m ] && name="sepa-erstellen, 1.000.000 Datensätze je mit Befund"
  messen "$name" - - "$cli" sepa-erstellen "$tmp/$n-befunde.csv" -o "$tmp/$n-befunde.xml" "${erstellen[@]}"
  grep -q "^Die SEPA-Datei wurde nicht geschrieben" "$tmp/fehler" || fehlt "sepa-erstellen hat die Befunde nicht genannt:"
done
