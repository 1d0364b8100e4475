#!/usr/bin/env bash
# Builds VELDRA's Debian packages (veldra, libdigitor1, libdigitor-dev) from a clean checkout of the current
# commit: Release with Debian's hardening flags, installed to /usr, checked with lintian (no errors allowed;
# its warnings are printed). Output: build/paket/*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/pakete.sh

ziel=$PWD/build/paket
quelle=$ziel/quelle
bau=$ziel/bau
rm -rf "$ziel"
mkdir -p "$quelle"

# The committed sources only: what is not committed cannot slip into a package.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
        echo "Hinweis: Nicht eingecheckte Änderungen kommen nicht ins Paket (gebaut wird $(git rev-parse --short HEAD))." >&2
    fi
    git archive HEAD | tar -x -C "$quelle"
else
    tar -c --exclude=./build . | tar -x -C "$quelle"
fi

# Debian's flags for packages (stack protector, fortify, relro, bindnow); CMake takes them from the environment.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CFLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
export CFLAGS CXXFLAGS LDFLAGS

cmake -S "$quelle" -B "$bau" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELDRA_TESTS=OFF -DVELDRA_BENCH=OFF \
      -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$bau" -j"$(nproc)"
(cd "$bau" && cpack -B "$ziel")
rm -rf "$ziel/_CPack_Packages"

echo
echo "lintian:"
lintian --fail-on error --info "$ziel"/*.deb || { echo "lintian meldet Fehler." >&2; exit 1; }
echo
ls -l "$ziel"/*.deb
