#!/usr/bin/env bash
# The floors beside VELDRA's figures: the same job done by other means on the same files, timed the same way
# (fastest of three runs, pinned to one core).
#   bench/befehle/boden.sh NAME DATEI.xml   NAME is printed (e.g. "100.000"); DATEI.xml a file of sepa-erstellen
# - the schema check alone: xmllint --stream against the schema of the file's format (the floor of
#   sepa-erstellen's check, which must pass every byte through the same schema);
# - reading alone: lxml's streaming parser over every transfer, each element freed once read (the floor of lesen).
set -euo pipefail
cd "$(dirname "$0")/../.."
name=$1
datei=$2
kern=${VELDRA_BENCH_KERN:-1}
for paket in python3-lxml libxml2-utils; do
  if ! dpkg-query -W -f='${Status}' "$paket" 2>/dev/null | grep -q 'install ok installed'; then
    als_root=()
    [ "$(id -u)" -ne 0 ] && als_root=(sudo)
    DEBIAN_FRONTEND=noninteractive "${als_root[@]}" apt-get install -y -qq --no-install-recommends "$paket" >/dev/null
  fi
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

messen() { # name, command...
  local was=$1; shift
  : >"$tmp/zeiten"
  for _ in 1 2 3; do
    taskset -c "$kern" /usr/bin/time -f "%e %U %S %M" -o "$tmp/zeit" "$@" >/dev/null 2>"$tmp/fehler" ||
      { echo "Boden $was: fehlgeschlagen"; head -n 3 "$tmp/fehler"; exit 1; }
    tail -n 1 "$tmp/zeit" >>"$tmp/zeiten"
  done
  sort -n "$tmp/zeiten" | head -n 1 |
    awk -v n="  Boden: $was, $name" '{ printf "%-52s %6.2f s wall  %6.2f s CPU  %6.0f MB peak\n", n, $1, $2 + $3, $4 / 1024 }'
}

format=$(head -c 4096 "$datei" | grep -o -m1 'pain\.001\.00[0-9]\.[0-9][0-9]' | head -n 1)
messen "xmllint --stream (Schema allein)" xmllint --stream --noout --schema "transfers/schema/$format.xsd" "$datei"
messen "lxml iterparse (Lesen allein)" /usr/bin/python3 -c '
import sys
from lxml import etree
n = 0
for _, e in etree.iterparse(sys.argv[1], tag="{*}CdtTrfTxInf"):
    n += 1
    e.clear()
    while e.getprevious() is not None:
        del e.getparent()[0]
print(n)' "$datei"
