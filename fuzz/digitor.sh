#!/usr/bin/env bash
# Builds the libFuzzer target over KtoNrPruef with clang and runs it; arguments go to libFuzzer,
# e.g. fuzz/digitor.sh -max_total_time=600. Not part of ./test.
set -euo pipefail
hier=$(cd "$(dirname "$0")" && pwd)
wurzel=$(dirname "$hier")
aus=${VELDRA_FUZZ_BUILD:-$wurzel/build/fuzz}
korpus=$aus/korpus
mkdir -p "$korpus"

clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$wurzel" "$hier/KtoNrPruefFuzz.cpp" \
  "$wurzel"/digitor/{Routinen,Methoden00bis49,Methoden50bis99,MethodenAbisE,Pruefung,KtoNrPruef}.cpp \
  -o "$aus/digitor_fuzz"

# Seeds: the Bundesbank examples, when the reference data lies beside the repository.
beispiele=$wurzel/../shared/reference/bundesbank/pruefziffer-beispiele.tsv
if [[ -f $beispiele && -z $(ls -A "$korpus") ]]; then
  n=0
  tail -n +2 "$beispiele" | while IFS= read -r zeile; do
    # Split by hand: read would merge the empty bank code field into its neighbours.
    methode=${zeile%%$'\t'*}; zeile=${zeile#*$'\t'}
    blz=${zeile%%$'\t'*}; zeile=${zeile#*$'\t'}
    konto=${zeile%%$'\t'*}
    n=$((n + 1))
    printf "\\x$(printf %02x ${#konto})%s\\x$(printf %02x ${#blz})%s\\x$(printf %02x ${#methode})%s" \
      "$konto" "$blz" "$methode" >"$korpus/beispiel-$n"
  done
fi

exec "$aus/digitor_fuzz" "$korpus" "$@"
