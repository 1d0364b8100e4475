#!/usr/bin/env bash
# Builds the fuzz targets with clang (CMake option VELDRA_FUZZ) and runs one of them on a copy of its
# checked-in corpus; further arguments go to libFuzzer. Not part of ./test.
#   fuzz/laufen.sh sepa-import -max_total_time=600
# Targets: the names of fuzz/korpus/*. Findings land in build/fuzz/funde-NAME/.
set -euo pipefail
hier=$(cd "$(dirname "$0")" && pwd)
wurzel=$(dirname "$hier")
name=${1:?Aufruf: fuzz/laufen.sh ZIEL [libFuzzer-Optionen]}
shift
bash "$wurzel/tools/pakete.sh"
command -v clang++ >/dev/null || { sudo=(); [ "$(id -u)" -ne 0 ] && sudo=(sudo); "${sudo[@]}" apt-get install -y -qq clang; }
aus=${VELDRA_FUZZ_BUILD:-$wurzel/build/fuzz}
cmake -S "$wurzel" -B "$aus" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELDRA_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$aus" --target "fuzz_$name"
korpus=$aus/korpus-$name
funde=$aus/funde-$name
mkdir -p "$korpus" "$funde"
cp -n "$hier/korpus/$name"/* "$korpus"/ 2>/dev/null || true
woerterbuch=()
[ -f "$hier/$name.dict" ] && woerterbuch=(-dict="$hier/$name.dict")
cd "$funde"
exec "$aus/bin/fuzz_$name" "${woerterbuch[@]}" "$korpus" "$@"
