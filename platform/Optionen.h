#pragma once

#include <QString>

// The options file "VELDRA.ini": the five entry switches, the working directory, the SEPA format and the two
// internet settings. Read once at start-up, written only by "Optionen speichern".
struct Optionen {
    bool bicAutomatisch = true; // [Eingeben] BICautomatisch
    bool ueberweisungsvermerk = false; // [Eingeben] Überweisungsvermerk
    bool purposeCode = true; // [Eingeben] PurposeCode
    bool ibanPruefung = true; // [Eingeben] IBANPruefung
    bool bicPruefung = true; // [Eingeben] BICPruefung
    QString pfad; // [Allgemein] Pfad: the working directory
    QString sepaFormat = QStringLiteral("pain.001.002.03"); // [Allgemein] SEPAFormat: the format of new SEPA files
    QString webseite; // [Internet] Webseite
    QString updateServer; // [Internet] UpdateServer

    // A missing file, section or key gives the default; standardPfad is the working directory then.
    // A file that exists but cannot be read throws VeldraFehler.
    static Optionen laden(const QString& datei, const QString& standardPfad);
    // Writes the switches, the path and the format, keeping everything else of the file. Throws VeldraFehler.
    void speichern(const QString& datei) const;
};

// Where the options file lives: the given folder when there is one (--optionen-ordner); else the program's
// folder when it can be written and the program is not installed (a build or a portable copy); else the
// user's configuration folder.
QString optionenOrdner(const QString& vorgabe = {});
inline constexpr const char* kOptionenDatei = "VELDRA.ini";

// The working directory when the options name none: the program's folder (with a separator at its end)
// when the options live there, else the user's data folder.
QString standardArbeitsverzeichnis(const QString& optionenOrdner);

// The program's own data (help file, shipped bank code file): share/veldra beside the program's bin folder,
// in the build tree as in an installed tree or an unpacked package.
QString programmDatenOrdner();

// A file of the working directory: the folder joined to the name with exactly one separator.
QString dateiImArbeitsverzeichnis(const QString& verzeichnis, const QString& name);

// The working directory as veldra-cli and the program use it without a dialog: from the options file in
// optionenOrdner(vorgabeOrdner), else the default.
QString arbeitsverzeichnisAusOptionen(const QString& vorgabeOrdner = {});
