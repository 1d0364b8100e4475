#!/usr/bin/env bash
# Builds the release configuration and prints the benchmark figures; each benchmark runs in a process of its
# own so that its MaxRSS_MB counter is its own peak memory.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/pakete.sh
build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELDRA_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
export QT_QPA_PLATFORM=offscreen
# BM_SepaMitPruefung/0 and /1: the writer with rules and schema in pain.001.002.03 and pain.001.001.09 (goal: 09
# within 20 % of 002.03); BM_DuplikateFinden: doubled payments among 100,000 records (goal under 100 ms).
for b in BM_CsvOeffnen BM_SummeBerechnen BM_SepaErstellenUndSpeichern BM_SepaMitPruefung BM_DuplikateFinden \
         BM_GleicheBytesMitSchleife BM_CsvOeffnenImFenster BM_SepaErstellenImFenster BM_SepaImportImFenster; do
  "$build/bin/bench_liste" --benchmark_filter="^$b(/|$)" 2>/dev/null | grep -E "^BM_"
done
# The CSV reader alone: 1,000,000 records read from a file, in Windows-1252 and in UTF-8 with and without
# byte-order mark.
for b in BM_CsvDateiLesen/0 BM_CsvDateiLesen/1 BM_CsvDateiLesen/2 BM_CsvBytesLesen BM_DateiLesen; do
  "$build/bin/bench_csv" --benchmark_filter="^$b(/|$)" 2>/dev/null | grep -E "^BM_"
done
# The stores and the bank code search through the window: 100,000 recipients used and stored (goal under 1 s
# each), a search landing in 20,000 banks (goal under 5 ms).
for b in BM_AlleEintraegeVerwendenImFenster BM_AlleInEmpfaengerdatenbankSpeichernImFenster BM_BLZSucheLandenImFenster \
         BM_BLZSucheMitNeuerSortierungImFenster; do
  "$build/bin/bench_speicher" --benchmark_filter="^$b(/|$)" 2>/dev/null | grep -E "^BM_"
done
# Printing to PDF: the transfer list report of 10,000 records, the recipient database of 100,000 (with the number
# of progress reports the window shows while it runs).
for b in BM_UeberweisungslisteAlsPdf BM_EmpfaengerdatenbankAlsPdf; do
  "$build/bin/bench_drucken" --benchmark_filter="^$b(/|$)" 2>/dev/null | grep -E "^BM_"
done
# Workbooks: 100,000 records written as .xlsx and opened again; a Provia list of 100,000 payments.
for b in BM_XlsxSchreiben BM_XlsxOeffnen BM_XlsxLesenGeteilteTexte BM_ProviaOeffnen; do
  "$build/bin/bench_excel" --benchmark_filter="^$b(/|$)" 2>/dev/null | grep -E "^BM_"
done
# The guard against paying twice: 100,000 transfers against a journal of 1,000 files (goal under 100 ms beyond
# making the file), reading the message alone, and the entry once the file is complete.
"$build/bin/bench_protokoll" 2>/dev/null | grep -E "^BM_"
# The predecessor's recipient file: 100,000 legacy recipients read, read and converted (goal under 1 s), and the
# whole start-up step with the store saved.
"$build/bin/bench_altdaten" 2>/dev/null | grep -E "^BM_"
# Digitor's checks per second beside ktoblzcheck's, per method and for the mixture of every code, with the factor
# and its goal (its own Release build, one core, medians of interleaved repetitions; fails on a benchmark error).
bash bench/digitor/digitor.sh 2>/dev/null | grep -E "^(Methode|[0-9A-E][0-9]|Mischung) "
# Whole commands: veldra-cli lesen of 100,000 transactions (its own build step is a no-op here).
VELDRA_BENCH_BUILD=$build bash bench/sepalesen/messen.sh
# Whole commands: sepa-erstellen of 100,000 records with the schema check, pruefen of 1,000,000, lesen.
bash bench/befehle/messen.sh
