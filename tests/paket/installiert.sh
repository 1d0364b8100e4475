#!/usr/bin/env bash
# VELDRA as installed. Builds the Debian packages from this build tree, unpacks them into a scratch folder
# (dpkg-deb -x) and uses them from there, as a user and another program would: both programs' --version,
# blz-import of the shipped bank code file and sepa-erstellen of a small list into the user's folders, the
# program under the offscreen platform with its help, desktop entry, icon, metadata, manual pages and bash
# completion, and a C program built with pkg-config against libdigitor-dev.
#
# installiert.sh BUILD-ORDNER QUELL-ORDNER SONDE   (SONDE: the probe preloaded into veldra, HilfeSonde.cpp)
set -euo pipefail
bau=$1 quelle=$2 sonde=$3
kratz=$bau/paket-test
rm -rf "$kratz"
mkdir -p "$kratz/pakete" "$kratz/wurzel" "$kratz/home" "$kratz/arbeit"

fehler() { echo "FEHLER: $*" >&2; exit 1; }
erwarte() { # BESCHREIBUNG ERWARTET ERHALTEN
    [ "$2" = "$3" ] || fehler "$1: erwartet »$2«, erhalten »$3«"
}
enthaelt() { # BESCHREIBUNG TEXT MUSTER
    grep -qF -- "$3" <<<"$2" || fehler "$1: »$3« fehlt in »$2«"
}

# --- The packages -------------------------------------------------------------------------------------------
version=$(sed -n 's/^#define VELDRA_VERSION "\(.*\)"$/\1/p' "$bau/erzeugt/VeldraVersion.h")
erwarte "Version" "1.0.1.0" "$version"
arch=$(dpkg --print-architecture)
# gzip instead of xz: the same packages, made in a fraction of the time.
cpack --config "$bau/CPackConfig.cmake" -B "$kratz/pakete" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip >"$kratz/cpack.log" 2>&1 ||
    { cat "$kratz/cpack.log"; fehler "cpack"; }
for p in veldra libdigitor1 libdigitor-dev; do
    deb=$kratz/pakete/${p}_${version}_${arch}.deb
    [ -f "$deb" ] || fehler "Paket $p fehlt: $(ls "$kratz/pakete")"
    dpkg-deb -x "$deb" "$kratz/wurzel"
done
deb() { echo "$kratz/pakete/${1}_${version}_${arch}.deb"; }
abhaengig=$(dpkg-deb -f "$(deb veldra)" Depends)
enthaelt "veldra hängt ab von" "$abhaengig" "fonts-liberation"
enthaelt "veldra hängt ab von" "$abhaengig" "libdigitor1 (= $version)"
enthaelt "veldra hängt ab von" "$abhaengig" "libqt6widgets6"
enthaelt "libdigitor-dev hängt ab von" "$(dpkg-deb -f "$(deb libdigitor-dev)" Depends)" "libdigitor1 (= $version)"
dpkg-deb --ctrl-tarfile "$(deb libdigitor1)" | tar -t | grep -x './shlibs' >/dev/null || fehler "libdigitor1 ohne shlibs"
# lintian's verdict on the packages: no errors (warnings are listed in tools/paket.sh's run).
if command -v lintian >/dev/null; then
    lintian --fail-on error "$kratz"/pakete/*.deb >"$kratz/lintian.log" 2>&1 || { cat "$kratz/lintian.log"; fehler "lintian"; }
fi

w=$kratz/wurzel
bin=$w/usr/bin
daten=$w/usr/share/veldra
bibliothek=$(find "$w/usr/lib" -name 'libdigitor.so.1' | head -1)
[ -n "$bibliothek" ] || fehler "libdigitor.so.1 fehlt"
for datei in "$bin/veldra" "$bin/veldra-cli" "$daten/VELDRAHilfe.rcc" "$daten/blz_2026_06.txt" \
             "$w/usr/include/digitor/Digitor.h" "$(dirname "$bibliothek")/libdigitor.so" \
             "$w/usr/share/doc/veldra/copyright" "$w/usr/share/doc/libdigitor1/copyright"; do
    [ -e "$datei" ] || fehler "nicht installiert: ${datei#"$w"}"
done
enthaelt "copyright" "$(cat "$w/usr/share/doc/veldra/copyright")" "Quelle: Deutsche Bundesbank"
erwarte "SONAME" "libdigitor.so.1" "$(objdump -p "$bibliothek" | awk '$1 == "SONAME" { print $2 }')"
erwarte "Exporte von libdigitor" "KtoNrPruef" "$(nm -D --defined-only "$bibliothek" | awk '{ print $3 }')"

# --- The programs, run from the unpacked tree by a new user ------------------------------------------------
# No display, no folders set: the user's default folders, under a home of its own.
export HOME=$kratz/home
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM LD_LIBRARY_PATH
# The test build carries the sanitizers into the packages; the probe is preloaded ahead of their runtime.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0:verify_asan_link_order=0
touch "$kratz/vorher"

erwarte "veldra-cli --version" "VELDRA $version" "$("$bin/veldra-cli" --version)"
erwarte "veldra --version ohne Anzeige" "VELDRA $version" "$("$bin/veldra" --version)"

erwarte "blz-import" "13877 Datensätze eingelesen" "$("$bin/veldra-cli" blz-import "$daten/blz_2026_06.txt")"
arbeit=$HOME/.local/share/VELDRA
[ -f "$arbeit/VELDRA_BLZDB.bin" ] || fehler "blz-import schrieb nicht ins Arbeitsverzeichnis des Benutzers"

printf 'Empfänger;IBAN;BIC;Betrag;ID;Verw.-Code;Verwendungszweck\r\n%s\r\n%s\r\n' \
    'Erika Mustermann;DE89 3704 0044 0532 0130 00;COBADEFFXXX;1.234,50;0;SALA;Gehalt Januar' \
    'Max Muster;DE02 1203 0000 0000 2020 51;BYLADEM1001;980,00;0;SALA;Gehalt Januar' >"$kratz/liste.csv"
aus=$("$bin/veldra-cli" sepa-erstellen "$kratz/liste.csv" -o "$kratz/ueberweisung.xml" \
      --auftraggeber "Stadtwerke Beispiel GmbH" --iban DE02120300000000202051 --bic BYLADEM1001 \
      --ausfuehrung "$(date +%d.%m.%Y)" --naechster-bankarbeitstag --purpose SALA 2>"$kratz/sepa.err") ||
    { cat "$kratz/sepa.err"; fehler "sepa-erstellen"; }
erwarte "sepa-erstellen" $'Anzahl Datensätze: 2\nKontrollsumme: 2214.50' "$aus"
xmllint --noout --schema "$quelle/transfers/schema/pain.001.002.03.xsd" "$kratz/ueberweisung.xml" 2>"$kratz/xmllint.log" ||
    { cat "$kratz/xmllint.log"; fehler "SEPA-Datei nicht schemagültig"; }

# The window: start-up asks nothing (the directory is there), finds the help beside the program and shows it.
hilfeTitel=$(sed -n 's:.*<title>\(.*\)</title>.*:\1:p' "$quelle/help/themen/kontext/1001.html")
aus=$(QT_QPA_PLATFORM=offscreen LD_PRELOAD=$sonde timeout 300 "$bin/veldra" 2>"$kratz/veldra.err") ||
    { cat "$kratz/veldra.err"; fehler "veldra: $aus"; }
erwarte "veldra" "Arbeitsverzeichnis: $arbeit/
Verzeichnis: BLZ-Verzeichnis Stand 01.06.2026
Hilfe: $hilfeTitel" "$aus"

# Options live in the user's configuration folder, and their working directory counts for the programs.
mkdir -p "$HOME/.config/VELDRA"
printf '[Allgemein]\r\nPfad=%s\r\n' "$kratz/arbeit" >"$HOME/.config/VELDRA/VELDRA.ini"
"$bin/veldra-cli" blz-import "$quelle/tests/data/bankdaten/blz-klein.txt" >/dev/null
[ -f "$kratz/arbeit/VELDRA_BLZDB.bin" ] || fehler "die Optionen in ~/.config/VELDRA galten nicht"

# Nothing was written beside the programs.
neu=$(find "$w" -newer "$kratz/vorher")
erwarte "im installierten Baum geschrieben" "" "$neu"

# --- Desktop menu, icon, metadata ---------------------------------------------------------------------------
eintrag=$w/usr/share/applications/de.veldra.veldra.desktop
desktop-file-validate "$eintrag" || fehler "desktop-file-validate"
appstreamcli validate --no-net "$w/usr/share/metainfo/de.veldra.veldra.metainfo.xml" >"$kratz/appstream.log" 2>&1 ||
    { cat "$kratz/appstream.log"; fehler "appstreamcli validate"; }
enthaelt "Release-Eintrag" "$(cat "$w/usr/share/metainfo/de.veldra.veldra.metainfo.xml")" "<release version=\"$version\""
erwarte "Exec" "veldra" "$(sed -n 's/^Exec=//p' "$eintrag")"
symbol=$(sed -n 's/^Icon=//p' "$eintrag")
[ -f "$w/usr/share/icons/hicolor/scalable/apps/$symbol.svg" ] || fehler "Symbol $symbol.svg fehlt"
for groesse in 48 256; do
    enthaelt "Symbol ${groesse}px" "$(file "$w/usr/share/icons/hicolor/${groesse}x${groesse}/apps/$symbol.png")" \
        "PNG image data, $groesse x $groesse"
done

# --- Manual pages and completion: without warnings, and naming every command and option of --help ----------
hilfe=$("$bin/veldra-cli" --help)
befehle=$(sed -n 's/^  \([a-z][a-z-]*\)\( .*\)\{0,1\}$/\1/p' <<<"$hilfe" | sort -u)
optionen=$(grep -o -- '--[a-z][a-z-]*' <<<"$hilfe" | sort -u)
[ "$(wc -l <<<"$befehle")" -ge 10 ] || fehler "Befehle aus --help nicht erkannt: $befehle"
for seite in veldra veldra-cli; do
    datei=$w/usr/share/man/man1/$seite.1.gz
    warnungen=$(LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l -Tutf8 -Z "$datei" 2>&1 >/dev/null)
    erwarte "Warnungen der Handbuchseite $seite" "" "$warnungen"
done
handbuch=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$w/usr/share/man/man1/veldra-cli.1.gz" 2>/dev/null)
vervollstaendigung=$(cat "$w/usr/share/bash-completion/completions/veldra-cli")
for wort in $befehle $optionen; do
    enthaelt "man veldra-cli" "$handbuch" "$wort"
    enthaelt "Vervollständigung" "$vervollstaendigung" "$wort"
done
erwarte "Vervollständigung von sepa-e" "sepa-erstellen" "$(bash -c 'source "$1"; COMP_WORDS=(veldra-cli sepa-e);
    COMP_CWORD=1; _veldra_cli; echo "${COMPREPLY[*]}"' - "$w/usr/share/bash-completion/completions/veldra-cli")"

# --- Another program links Digitor --------------------------------------------------------------------------
pc=$(find "$w/usr/lib" -name digitor.pc | head -1)
[ -n "$pc" ] || fehler "digitor.pc fehlt"
flags=$(PKG_CONFIG_LIBDIR=$(dirname "$pc") pkg-config --cflags --libs digitor)
# A library built with the sanitizers needs their runtime in its caller too.
mit=()
if readelf -d "$bibliothek" | grep 'libasan' >/dev/null; then mit=("-fsanitize=address,undefined"); fi
# shellcheck disable=SC2086 # the flags are words
cc -std=c99 -Wall -Wextra -pedantic -Werror "${mit[@]}" "$quelle/tests/paket/DigitorNutzer.c" $flags \
    -o "$kratz/digitor-nutzer"
LD_LIBRARY_PATH=$(dirname "$bibliothek")
export LD_LIBRARY_PATH
erwarte "Digitor aus C: 9290701 nach 00" "1" "$("$kratz/digitor-nutzer" 9290701 '' 00)"
erwarte "Digitor aus C: 9290702 nach 00" "0" "$("$kratz/digitor-nutzer" 9290702 '' 00)"
erwarte "Digitor aus C: 43001500 nach 52" "1" "$("$kratz/digitor-nutzer" 43001500 13051172 52)"

echo "Installiert geprüft:" "$kratz"/pakete/*.deb
