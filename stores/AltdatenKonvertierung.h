#pragma once

#include "bankcodes/BLZVerzeichnis.h"
#include "platform/Betrag.h"
#include "platform/Tabelle.h"
#include "platform/XmlAnsicht.h"
#include "stores/DatapacketLeser.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Bringing over the recipients and originators of the predecessor program KALDRON ("NEmpfaenger.bin",
// "NAuftraggeber.bin"). The window runs it at its first showing, veldra-cli as "konvertieren"; both show the
// same log.

inline const QString kKaldronEmpfDatei = QStringLiteral("NEmpfaenger.bin");
inline const QString kKaldronAuftrDatei = QStringLiteral("NAuftraggeber.bin");

// The field lists the legacy files must have, in this order.
const QList<DatapacketTabelle::ErwartetesFeld>& clDatEmpfAltFelder();
const QList<DatapacketTabelle::ErwartetesFeld>& clDatAuftrAltFelder();

// One legacy table turned into store records (appended to ziel, which is normally an empty scratch table).
// A record whose bank code is not eight digits, whose account number is empty, not digits or longer than ten, or
// whose amount is no finite amount up to 999.999.999,99 is skipped with a log line naming it; the rest are
// converted: IBAN built from bank code and account number, BIC from the directory ("unbekannt!!" and a log line
// when it has none), remittance lines joined and cut to 140, purpose code from the text key.
// The field list is checked first (VeldraFehler naming the file).
struct AltdatenErgebnis {
    int gelesen = 0; // records of the legacy table
    int uebernommen = 0; // records converted
    QStringList protokoll;
};
AltdatenErgebnis empfaengerKonvertieren(const DatapacketTabelle& alt, Tabelle& ziel, BLZVerzeichnis& verzeichnis);
AltdatenErgebnis auftraggeberKonvertieren(const DatapacketTabelle& alt, Tabelle& ziel, BLZVerzeichnis& verzeichnis);

// AlteDatenbankenKonvertieren: for each legacy file in the working directory whose store is due, reads it whole,
// converts it into a scratch table and saves that as the store file; then the store in memory gets the records.
// A store is due when it holds no record and its file does not exist in the working directory, so a store is
// filled once, never twice, and a store file that the start-up could not read (and kept) is never overwritten.
// A legacy file that cannot be read is logged and skipped; the other one is still converted. A failed save is
// logged and leaves the store marked changed, so that the shutdown tries again. The legacy files are only read.
// With nothing due the log stays empty and nothing happens. Without a loaded bank code directory nothing is
// converted either: the log says why, and the conversion stays due.
inline const QString kOhneVerzeichnisText = QStringLiteral(
    "Die KALDRON-Datenbanken werden erst übernommen, wenn das Bankleitzahlenverzeichnis eingelesen ist, denn ohne es "
    "erhielte jeder Empfänger dauerhaft den BIC „unbekannt!!“. Bitte zuerst die Bankleitzahlendatei einlesen.");
struct KonvertierungsErgebnis {
    QStringList protokoll; // empty: nothing was due
    bool verzeichnisFehlt
        = false; // due, but no bank code directory is loaded: nothing converted (kOhneVerzeichnisText)
    bool fehler = false; // a legacy file could not be read or a store not saved
    int uebersprungen = 0; // records skipped
    bool empfGefuellt = false, auftrGefuellt = false; // the store got records
    bool ausgefuehrt() const { return !protokoll.isEmpty(); }
};
// speichern writes a store file (Tabelle::speichern when empty; tests put a failing one in).
using TabelleSpeichern = std::function<void(Tabelle&, const QString&)>;
KonvertierungsErgebnis AlteDatenbankenKonvertieren(const QString& arbeitsverzeichnis, BLZVerzeichnis& verzeichnis,
                                                   Tabelle& empf, Tabelle& auftr,
                                                   const TabelleSpeichern& speichern = {});

// The log lines appended to the XML view (as Windows-1252 text, one a line).
void protokollAnhaengen(XmlAnsicht& ansicht, const QStringList& zeilen);
