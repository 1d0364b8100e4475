#pragma once

#include "bankcodes/BLZVerzeichnis.h"
#include "platform/Dialoge.h"

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

// One record of the Bundesbank bank code file, cut out of its fixed positions.
struct BLZSatz {
    std::int32_t id = 0; // line number, first line = 1
    std::int32_t blz = 0;
    QString bez, bezKurz, plz, ort, bic, pzKto, pzIban;
    std::int32_t nachBlz = 0;
    char aenderung = ' '; // change flag: A added, M modified, U unchanged, D deleted
};

// Progress of a running import in percent (0 to 100); the window moves its progress bar and repaints.
using BLZFortschritt = std::function<void(int prozent)>;

// Reads the whole file before anything is replaced: every line from the first to the last becomes a record
// unless its bank code reads "00000000"; empty lines at the very end are no records. A line whose bank code
// or successor code is no number throws a message naming the line; a file without any record throws too.
std::vector<BLZSatz> blzDateiLesen(QByteArrayView inhalt, const QString& dateiName,
                                   const BLZFortschritt& fortschritt = {});

// The edition date of a Bundesbank file, from its name as the Bundesbank names its files ("blz_2026_06.txt":
// 01.06.2026, "blz_2020_04_20.txt": 20.04.2020); invalid QDate when the name carries none.
QDate blzAusgabeDatum(const QString& dateiName);

// VELDRA_BLZ_INFO.txt as the start-up reads it: the titles, the edition date ("Stand"), the date the
// deletions take effect, then one line per deleted bank code (change flag "D") with its successor or
// "00000000", each bank code once. Both dates are the edition date: the file lists what it deletes itself.
QByteArray blzInfoInhalt(const std::vector<BLZSatz>& saetze, const QDate& ausgabe);

// Imports a Bundesbank file into the directory and into VELDRA_BLZDB.bin of the working directory; returns
// the record count. Only a file that was read completely replaces the table and its file: on any failure
// (unreadable file, a bad line, the table file not writable) both stay as they were and VeldraFehler tells
// why. Then VELDRA_BLZ_INFO.txt is written from the file's deletions (dated by the file's name, else today)
// and the deletions list and captions are read from it again; when it cannot be written, hinweis (if given)
// says so and the old one stays. Leaves the directory-loaded flag alone.
int blzImportieren(BLZVerzeichnis& verzeichnis, const QString& bundesbankDatei, const QString& arbeitsverzeichnis,
                   const BLZFortschritt& fortschritt = {}, QString* hinweis = nullptr);

// What the import button leaves for the window.
struct BLZEinlesenErgebnis {
    bool eingelesen = false;
    QString datensaetzeText; // PnlBLZDatSaetze afterwards: the record count, as at start-up
    QString meldung; // "13.877 Datensätze eingelesen"
};

// Imports the given Bundesbank file as the button does once the file is chosen; the count read is told in an
// information box only with anzahlMelden (the first start says it in the status bar).
BLZEinlesenErgebnis blzDateiEinlesen(BLZVerzeichnis& verzeichnis, Dialoge& dialoge, const QString& datei,
                                     const QString& arbeitsverzeichnis,
                                     const std::function<void(const QString&)>& panelText = {},
                                     const BLZFortschritt& fortschritt = {}, bool anzahlMelden = true);

// The bank code file shipped with the program, in its data folder ("Quelle: Deutsche Bundesbank").
QString mitgeliefertesVerzeichnis();

// The question of a start whose working directory holds no directory file at all (a damaged one stays for the
// user to look at) while the program ships one: "Es ist noch kein Bankleitzahlenverzeichnis eingelesen. …".
// Empty when there is nothing to offer.
QString mitgeliefertesAnbietenFrage(const BLZVerzeichnis& verzeichnis, const QString& arbeitsverzeichnis);

// The button "BLZ-Datei einlesen" (BtnBLZeinlesenClick): asks for the file (starting in the folder of the
// last bank code file), imports it, tells the count or the failure through the dialogs. panelText receives
// "Bitte warten. Konvertierung läuft..." before the import starts; the result carries the panel's text after.
BLZEinlesenErgebnis BtnBLZeinlesenClick(BLZVerzeichnis& verzeichnis, Dialoge& dialoge,
                                        const QString& arbeitsverzeichnis,
                                        const std::function<void(const QString&)>& panelText = {},
                                        const BLZFortschritt& fortschritt = {});
