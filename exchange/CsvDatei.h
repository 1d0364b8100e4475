#pragma once

#include "platform/Dialoge.h"
#include "transfers/UeberweisungsListe.h"

#include <QString>

// "Eingegebene Daten als csv-Datei sichern": every row, header first, seven cells joined by ";",
// Windows-1252 with CR LF after every line. Returns the file written, or empty.
QString ActSpeicherCSV(const UeberweisungsListe& liste, Dialoge& dialoge, QString& letzterDateiname);

// The file's bytes as the command writes them.
QByteArray csvInhalt(const UeberweisungsListe& liste);

// "csv-Datei öffnen": the file replaces the whole list (its first line becomes the heading row); count and
// total follow. The IBANs are regrouped in every case, also when the dialog was cancelled.
// Returns the file opened, or empty.
QString PopSCVoeffnen(UeberweisungsListe& liste, Dialoge& dialoge);

// Opening without a dialog (veldra-cli): reading, count, total and IBAN regrouping.
void csvLaden(UeberweisungsListe& liste, const QString& pfad);

// Every data row's IBAN without blanks, then grouped in fours; an empty IBAN becomes five blanks.
void IBANsNormalisieren(UeberweisungsListe& liste);
