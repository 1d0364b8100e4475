#!/usr/bin/env bash
# Builds the libFuzzer target over the SEPA import with clang and runs it; arguments go to libFuzzer,
# e.g. fuzz/sepa-import.sh -max_total_time=300. Not part of ./test.
set -euo pipefail
hier=$(cd "$(dirname "$0")" && pwd)
wurzel=$(dirname "$hier")
aus=${VELDRA_FUZZ_BUILD:-$wurzel/build/fuzz}
korpus=$aus/korpus-sepa-import
mkdir -p "$korpus"

# shellcheck disable=SC2046
clang++ -std=c++20 -O1 -g -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$wurzel" "$hier/sepa-import-fuzz.cpp" \
  "$wurzel"/exchange/{SepaImportLeser,SepaImport,SchnellerXmlLeser}.cpp \
  "$wurzel"/transfers/{UeberweisungsListe,StringTabelle,GridFuncs,TextRoutinen,VerwendungszweckCodes}.cpp \
  "$wurzel"/platform/{Betrag,Konvertierung,TextDatei,Win1252,XmlAnsicht}.cpp \
  $(pkg-config --cflags --libs Qt6Core) \
  -o "$aus/sepa_import_fuzz"

# Seeds: the test fixtures, every layout and the writer's own files.
if [[ -z $(ls -A "$korpus") ]]; then
  cp "$wurzel"/tests/data/sepaimport/*.xml "$wurzel"/tests/data/sepa/*.xml "$korpus"/
fi

exec "$aus/sepa_import_fuzz" -dict="$hier/sepa-import.dict" "$korpus" "$@"
