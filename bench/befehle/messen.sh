#!/usr/bin/env bash
# Whole veldra-cli commands, timed as a user runs them (Release build): wall and CPU time and peak memory.
#   bench/befehle/messen.sh
# sepa-erstellen of 100,000 and 1,000,000 records (with the schema validation, the guard and the journal's entry;
# each run after the first makes the same payments again, hence --erneut), beside the floor of its schema check
# (xmllint --stream validating the same file alone), pruefen of 1,000,000 records against the
# Bundesbank directory, lesen of the 100,000-record file back to CSV; sepa-erstellen refusing lists of 100,000
# and 1,000,000 records that each lack a remittance text (rules and schema name every one: the time grows with
# the count, not its square).
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/pakete.sh
build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELDRA_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target veldra-cli listen_erzeugen >/dev/null
cli=$build/bin/veldra-cli
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
bundesbank=tests/data/bundesbank/blz_2026_06.txt

"$cli" blz-import "$bundesbank" --arbeitsverzeichnis "$tmp" >/dev/null
"$build/bin/listen_erzeugen" 100000 "$tmp/100k.csv"
"$build/bin/listen_erzeugen" 1000000 "$tmp/1m.csv" --fehler
"$build/bin/listen_erzeugen" 1000000 "$tmp/1m-gut.csv"
"$build/bin/listen_erzeugen" 100000 "$tmp/100k-befunde.csv" --ohne-zweck
"$build/bin/listen_erzeugen" 1000000 "$tmp/1m-befunde.csv" --ohne-zweck

# Each command three times; the fastest run counts (the machine is shared, and slower runs measure the others).
messen() { # name, command...
  local name=$1; shift
  : >"$tmp/zeiten"
  for _ in 1 2 3; do
    /usr/bin/time -f "%e %U %S %M" -o "$tmp/zeit" "$@" >/dev/null 2>"$tmp/fehler" || true
    tail -n 1 "$tmp/zeit" >>"$tmp/zeiten"
  done
  sort -n "$tmp/zeiten" | head -n 1 |
    awk -v n="$name" '{ printf "%-44s %6.2f s wall  %6.2f s CPU  %6.0f MB peak (schnellster von 3 Läufen)\n", n, $1, $2 + $3, $4 / 1024 }'
}
for n in 100k 1m; do
  name="sepa-erstellen, 100.000 Datensätze" liste="$tmp/100k.csv"
  [ "$n" = 1m ] && name="sepa-erstellen, 1.000.000 Datensätze" liste="$tmp/1m-gut.csv"
  messen "$name" "$cli" sepa-erstellen "$liste" -o "$tmp/$n.xml" \
    --auftraggeber "Stadtwerke Beispielstadt GmbH" --iban DE02120300000000202051 --bic BYLADEM1001 \
    --arbeitsverzeichnis "$tmp" --erneut
  [ -s "$tmp/$n.xml" ] || { echo "sepa-erstellen hat keine Datei geschrieben:"; cat "$tmp/fehler"; exit 1; }
  messen "  Untergrenze: xmllint --stream --schema" xmllint --stream --noout --schema transfers/schema/pain.001.002.03.xsd "$tmp/$n.xml"
  grep -q "validates$" "$tmp/fehler" || { echo "xmllint hat die Datei nicht bestätigt:"; cat "$tmp/fehler"; exit 1; }
done
rm -f "$tmp/1m.xml"
messen "pruefen, 1.000.000 Datensätze" "$cli" pruefen "$tmp/1m.csv" --arbeitsverzeichnis "$tmp"
messen "lesen, 100.000 Überweisungen nach CSV" "$cli" lesen "$tmp/100k.xml" -o "$tmp/zurueck.csv"
"$build/bin/listen_erzeugen" 10000 "$tmp/10k.csv"
messen "drucken --bericht, 10.000 Datensätze als PDF" "$cli" drucken "$tmp/10k.csv" --bericht -o "$tmp/10k.pdf" \
  --auftraggeber "Stadtwerke Beispielstadt GmbH" --ort Beispielstadt --iban DE02120300000000202051 --bic BYLADEM1001
[ -s "$tmp/10k.pdf" ] || { echo "drucken hat keine Datei geschrieben:"; cat "$tmp/fehler"; exit 1; }
for n in 100k 1m; do
  name="sepa-erstellen, 100.000 Datensätze je mit Befund"
  [ "$n" = 1m ] && name="sepa-erstellen, 1.000.000 Datensätze je mit Befund"
  messen "$name" "$cli" sepa-erstellen "$tmp/$n-befunde.csv" -o "$tmp/$n-befunde.xml" \
    --auftraggeber "Stadtwerke Beispielstadt GmbH" --iban DE02120300000000202051 --bic BYLADEM1001 \
    --arbeitsverzeichnis "$tmp"
  grep -q "^Die SEPA-Datei wurde nicht geschrieben" "$tmp/fehler" || { echo "sepa-erstellen hat die Befunde nicht genannt:"; head "$tmp/fehler"; exit 1; }
done
