# The Debian packages, built by CPack from the install components (tools/paket.sh; the installed-tree test):
#   veldra          programm     the programs, their data, desktop entry, icon, manual pages
#   libdigitor1     bibliothek   libdigitor.so.1
#   libdigitor-dev  entwicklung  header, pkg-config file, the unversioned link
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veldra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "VELDRA-Entwicklung")
set(CPACK_PACKAGE_CONTACT "${VELDRA_PAKET_BETREUER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Debian installs no debug symbols into the programs' packages.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL programm bibliothek entwicklung)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VELDRA_PAKET_BETREUER}")
set(CPACK_DEBIAN_PACKAGE_SOURCE veldra)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Descriptions below: first line the synopsis, then the text, paragraphs separated by an empty line; CPack
# indents them as the control file wants.
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Dependencies computed from the binaries; Digitor is ours and known by the component dependencies.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/bin)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)

set(CPACK_DEBIAN_PROGRAMM_PACKAGE_NAME veldra)
set(CPACK_DEBIAN_PROGRAMM_PACKAGE_SECTION misc)
# The printouts name Arial and Courier New; Liberation has their metrics.
set(CPACK_DEBIAN_PROGRAMM_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_COMPONENT_PROGRAMM_DEPENDS bibliothek)
set(CPACK_COMPONENT_PROGRAMM_DESCRIPTION
"SEPA-Überweisungsdateien für Lohn, Gehalt und Rente
VELDRA erstellt aus Gehalts-, Lohn- und Rentenzahlungen eine
SEPA-Überweisungsdatei (pain.001.002.03 oder pain.001.001.09) für die
Einreichung bei einer deutschen Bank. Die Überweisungen werden von Hand
erfasst oder aus einer csv-Datei, einer Excel-Arbeitsmappe, einer
Provia-Banksammelliste oder einer SEPA-Datei geöffnet.

Vor dem Speichern prüft VELDRA die Nachricht gegen das Schema der Bank
sowie IBAN, BIC, Bankleitzahl und Kontonummer jedes Datensatzes. Dazu
gehören Empfänger- und Auftraggeber-Datenbank, das Bankleitzahlenverzeichnis
der Deutschen Bundesbank und Ausdrucke für die Bank.

Das Paket enthält die Anwendung veldra mit Menüeintrag und das
Befehlszeilenwerkzeug veldra-cli.")

set(CPACK_DEBIAN_BIBLIOTHEK_PACKAGE_NAME libdigitor1)
set(CPACK_DEBIAN_BIBLIOTHEK_PACKAGE_SECTION libs)
# The shlibs file for packages with a shared library, which is libdigitor1 alone: programs built against
# this version need at least this version.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
# The loader's cache is renewed through libc's trigger (CPack adds a direct ldconfig call besides).
set(CPACK_DEBIAN_BIBLIOTHEK_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/dist/libdigitor1/triggers)
# Its mode as Debian wants it (0644), whatever the checkout gave the file.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_COMPONENT_BIBLIOTHEK_DESCRIPTION
"Prüfziffern deutscher Kontonummern (Digitor)
Digitor prüft eine deutsche Kontonummer mit der Prüfziffermethode ihrer
Bank, nach den Methoden 00 bis 99 und A0 bis E4 der Deutschen Bundesbank.
Die Bibliothek exportiert eine Funktion, KtoNrPruef.

Dieses Paket enthält die Bibliothek.")

set(CPACK_DEBIAN_ENTWICKLUNG_PACKAGE_NAME libdigitor-dev)
set(CPACK_DEBIAN_ENTWICKLUNG_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_ENTWICKLUNG_DEPENDS bibliothek)
set(CPACK_COMPONENT_ENTWICKLUNG_DESCRIPTION
"Prüfziffern deutscher Kontonummern (Digitor) - Entwicklerdateien
Digitor prüft eine deutsche Kontonummer mit der Prüfziffermethode ihrer
Bank, nach den Methoden 00 bis 99 und A0 bis E4 der Deutschen Bundesbank.

Dieses Paket enthält den C-Header <digitor/Digitor.h>, die Datei für
pkg-config (digitor) und den Verweis libdigitor.so zum Linken.")

include(CPack)
