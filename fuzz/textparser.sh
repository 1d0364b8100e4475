#!/usr/bin/env bash
# Builds the libFuzzer target over the CSV, INI and Bundesbank readers with clang and runs it; arguments go to
# libFuzzer, e.g. fuzz/textparser.sh -max_total_time=300. Not part of ./test.
set -euo pipefail
hier=$(cd "$(dirname "$0")" && pwd)
wurzel=$(dirname "$hier")
aus=${VELDRA_FUZZ_BUILD:-$wurzel/build/fuzz}
korpus=$aus/korpus-text
mkdir -p "$korpus"

clang++ -std=c++20 -O1 -g -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$wurzel" $(pkg-config --cflags Qt6Core Qt6Sql) "$hier/TextParserFuzz.cpp" \
  "$wurzel"/platform/{Win1252,TextDatei,IniDatei,Konvertierung,Betrag,Tabelle,TabelleDatei,TabellenDefinitionen,Optionen}.cpp \
  "$wurzel"/transfers/{StringTabelle,GridFuncs}.cpp "$wurzel"/bankcodes/{BLZImport,BLZVerzeichnis}.cpp \
  $(pkg-config --libs Qt6Core Qt6Sql) -o "$aus/textparser_fuzz"

# Seeds: our own fixtures, one per reader.
if [[ -z $(ls -A "$korpus") ]]; then
  for f in "$wurzel"/tests/data/bankdaten/*.txt; do { printf '\x02'; head -c 4000 "$f"; } >"$korpus/blz-$(basename "$f")"; done
  printf '\x00Empf\xe4nger;IBAN;BIC;Betrag\r\nA;DE89;X;1,00\r\n' >"$korpus/csv"
  printf '\x01[Eingeben]\r\nBICautomatisch=1\r\n\xdcberweisungsvermerk=0\r\n; Notiz\r\n[Allgemein]\r\nPfad=/tmp\r\n' >"$korpus/ini"
fi
exec "$aus/textparser_fuzz" "$korpus" "$@"
