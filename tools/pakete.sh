#!/usr/bin/env bash
# Installs the Debian packages VELDRA needs to build, run and test, but only those that are missing.
set -euo pipefail

PAKETE=(cmake ninja-build g++ pkg-config
        qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libgl-dev libqscintilla2-qt6-dev
        libgtest-dev libbenchmark-dev
        qt6-translations-l10n fonts-dejavu-core fonts-liberation
        libxml2-dev zlib1g-dev libxlsxwriter-dev libssl-dev libmimalloc-dev libsqlite3-dev
        poppler-utils libxml2-utils xvfb xauth
        dpkg-dev file lintian desktop-file-utils appstream man-db
        python3 clang-format)

fehlend=()
for p in "${PAKETE[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    fehlend+=("$p")
  fi
done
[ ${#fehlend[@]} -eq 0 ] && exit 0

echo "Installiere fehlende Pakete: ${fehlend[*]}"
als_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Fehler: Pakete fehlen und sudo ist nicht vorhanden: ${fehlend[*]}" >&2; exit 1; }
  als_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${als_root[@]}" apt-get update -qq
"${als_root[@]}" apt-get install -y -qq --no-install-recommends "${fehlend[@]}"
