#!/usr/bin/env bash
# Formats the sources as .clang-format and the .ui files as Qt Designer writes them.
#   tools/format.sh           rewrites every file that differs
#   tools/format.sh --pruefen names the files that differ and fails (the test "format" of ./test)
# Every developer and CI use the same clang-format, the one of Debian 12 (tools/pakete.sh installs it): another
# version formats some lines differently.
set -euo pipefail
wurzel=$(cd "$(dirname "$0")/.." && pwd)
cd "$wurzel"
version=14
if ! clang-format --version 2>/dev/null | grep -q "version $version\."; then
  echo "Die Formatprüfung braucht clang-format $version (Debian-Paket clang-format, tools/pakete.sh)." >&2
  exit 1
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t quellen < <(git ls-files '*.cpp' '*.h' '*.c')
  mapfile -t formulare < <(git ls-files '*.ui')
else
  mapfile -t quellen < <(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print | sed 's#^\./##' | sort)
  mapfile -t formulare < <(find . -path ./build -prune -o -name '*.ui' -print | sed 's#^\./##' | sort)
fi
if [ "${1:-}" = "--pruefen" ]; then
  fehler=0
  for f in "${quellen[@]}"; do
    if ! clang-format --style=file "$f" | cmp -s - "$f"; then
      echo "$f: nicht formatiert (tools/format.sh)"
      fehler=1
    fi
  done
  python3 tools/ui_format.py --pruefen "${formulare[@]}" || fehler=1
  [ $fehler -eq 0 ] && echo "Alle ${#quellen[@]} Quelltexte und ${#formulare[@]} Formulare sind formatiert."
  exit $fehler
fi
clang-format --style=file -i "${quellen[@]}"
python3 tools/ui_format.py "${formulare[@]}"
