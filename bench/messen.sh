#!/usr/bin/env bash
# The one runner of VELDRA's figures: builds the release configuration, runs every benchmark and prints each
# figure, and fails (exit 1, naming it) when any benchmark reports an error or a command does not do its job.
# Each benchmark runs in a process of its own, pinned to one core, so that its MaxRSS_MB counter is its own peak
# memory and its time the single-core one the goals speak of.
#   bench/messen.sh            everything (about 15 minutes)
#   bench/messen.sh befehle    only the whole commands (bench/befehle/messen.sh)
set -uo pipefail
cd "$(dirname "$0")/.."
bash tools/pakete.sh || exit 1
build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELDRA_TESTS=OFF >/dev/null || exit 1
cmake --build "$build" -j"$(nproc)" >/dev/null || { echo "Der Bau der Benchmarks ist fehlgeschlagen."; exit 1; }
export QT_QPA_PLATFORM=offscreen
kern=${VELDRA_BENCH_KERN:-1}
fehler=()

# bench BINARY BENCHMARK...: each benchmark (a name or name/argument) alone; its lines printed, an error noted.
bench() {
  local programm=$1; shift
  local b aus
  for b in "$@"; do
    aus=$(taskset -c "$kern" "$build/bin/$programm" --benchmark_filter="^$b(/|\$)" 2>&1)
    local rc=$?
    grep -E "^BM_" <<<"$aus"
    if [ $rc -ne 0 ] || grep -q "ERROR OCCURRED" <<<"$aus" || ! grep -qE "^BM_" <<<"$aus"; then
      fehler+=("$programm $b")
      grep -E "ERROR OCCURRED|error|Fehler" <<<"$aus" | head -n 3 | sed 's/^/    /'
    fi
  done
}

# skript NAME SCRIPT...: a script of its own; its output printed, a failure noted.
skript() {
  local name=$1; shift
  local aus
  aus=$(mktemp)
  if "$@" >"$aus" 2>&1; then
    cat "$aus"
  else
    fehler+=("$name")
    head -n 20 "$aus"
    [ "$(wc -l <"$aus")" -gt 20 ] && echo "    … ($(wc -l <"$aus") Zeilen)"
  fi
  rm -f "$aus"
}

if [ "${1:-}" != befehle ]; then
  # The list in memory: CSV opened, sum, writer with and without rules and schema in pain.001.002.03 and
  # pain.001.001.09, doubled payments among 100,000 records (goal under 100 ms), the floor of the writer (the same
  # bytes by a plain loop), and the same through the window.
  bench bench_liste BM_CsvOeffnen BM_SummeBerechnen BM_SepaErstellenUndSpeichern BM_SepaMitPruefung \
    BM_DuplikateFinden BM_GleicheBytesMitSchleife BM_CsvOeffnenImFenster BM_SepaErstellenImFenster \
    BM_SepaImportImFenster
  # The CSV reader alone: 1,000,000 records read from a file, in Windows-1252 and in UTF-8 with and without
  # byte-order mark.
  bench bench_csv BM_CsvDateiLesen BM_CsvBytesLesen BM_DateiLesen
  # The stores and the bank code search through the window: 100,000 recipients used and stored (goal under 1 s
  # each), a search landing in 20,000 banks (goal under 5 ms).
  bench bench_speicher BM_AlleEintraegeVerwendenImFenster BM_AlleInEmpfaengerdatenbankSpeichernImFenster \
    BM_BLZSucheLandenImFenster BM_BLZSucheMitNeuerSortierungImFenster
  # Printing to PDF: the transfer list report of 10,000 records, the recipient database of 100,000.
  bench bench_drucken BM_UeberweisungslisteAlsPdf BM_EmpfaengerdatenbankAlsPdf
  # Workbooks: 100,000 records written as .xlsx and opened again; a Provia list of 100,000 payments.
  bench bench_excel BM_XlsxSchreiben BM_XlsxOeffnen BM_XlsxLesenGeteilteTexte BM_ProviaOeffnen
  # The SEPA reader: 100,000 transactions in each layout (lines, one line, a container), the parser idling, the
  # list taken over and shown.
  bench bench_sepaimport BM_XmlLeserLeerlauf BM_SepaUebernehmen BM_AnsichtLaden BM_SepaImportZeilen \
    BM_SepaImportEineZeile BM_SepaImportContainer BM_SepaDokumentLesen
  # Bank data: the Bundesbank import (goal under 0.5 s), the list check of 100,000 records (goal under 1 s), a
  # million IBAN entry checks.
  bench bench_bankdaten BM_BLZImport BM_ListePruefen BM_IBANPruefen
  # The guard against paying twice: 100,000 transfers against a journal of 1,000 files (goal under 100 ms beyond
  # making the file), reading the message alone, and the entry once the file is complete.
  bench bench_protokoll BM_WacheGegen1000Dateien BM_NachrichtAuszugLesen BM_DateiEintragen
  # The predecessor's recipient file: 100,000 legacy recipients read, read and converted (goal under 1 s), and
  # the whole start-up step with the store saved.
  bench bench_altdaten BM_AltdatenLesen BM_AltdatenLesenUndKonvertieren BM_AltdatenKonvertierenUndSpeichern
  # Digitor's checks per second beside ktoblzcheck's, per method and for the mixture of every code, with the
  # factor and its goal (its own Release build, one core, medians of interleaved repetitions).
  skript "Digitor" bash -c 'set -o pipefail; bash bench/digitor/digitor.sh 2>/dev/null | grep -E "^(Methode|[0-9A-E][0-9]|Mischung) "'
  # veldra-cli lesen of 100,000 transactions, with and without the CSV.
  skript "lesen (bench/sepalesen)" env VELDRA_BENCH_BUILD=$build bash bench/sepalesen/messen.sh
fi
# Whole commands at 100,000 and 1,000,000 records, with peak memory, each beside its goal and its floor.
skript "Befehle (bench/befehle)" env VELDRA_BENCH_KERN="$kern" bash bench/befehle/messen.sh

if [ ${#fehler[@]} -gt 0 ]; then
  echo
  echo "Fehlgeschlagen (${#fehler[@]}):"
  printf '  %s\n' "${fehler[@]}"
  exit 1
fi
