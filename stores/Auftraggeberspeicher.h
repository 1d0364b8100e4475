#pragma once

#include "platform/Dialoge.h"
#include "platform/Tabelle.h"
#include "transfers/AuftraggeberDaten.h"

#include <QByteArrayView>
#include <optional>

// The originator store ClDataSetAuftr and its commands.

// "Auftraggeberdaten in Datenbank speichern" (BtnAuftrSpeichClick): the originator fields as a new originator.
// Name, place, BIC and IBAN must be there ("Auftraggeberdaten sind unvollständig", help context 1053 for the
// IBAN, 1052 the BIC, 1051 the place, 1050 the name); an empty ID counts as 0; the IBAN is stored without
// blanks; what does not fit (an IBAN of more than 22 places, a creditor identifier of more than 18 characters)
// is refused rather than cut. True when stored. An ID that is no number throws the conversion error.
bool BtnAuftrSpeichClick(const AuftraggeberDaten& a, Tabelle& auftr, Dialoge& dialoge);

// "Aktuellen Eintrag verwenden" (PopAuftrUseClick) and a double click: ID, name, place, IBAN, BIC and creditor
// identifier of the current originator over bisher; nothing without a current record.
std::optional<AuftraggeberDaten> PopAuftrUseClick(const Tabelle& auftr, const AuftraggeberDaten& bisher);

// The originators of a CSV file (ID;Name;Ort;IBAN;BIC;Gläubiger-ID; one a line), read and checked whole before
// any is stored: blank lines are skipped, and every line that cannot be stored is named (the first 20 and how
// many). Throws VeldraFehler with that message; then nothing is added.
struct AuftraggeberZeile {
    std::int32_t id = 0;
    QString name, ort, iban, bic, glaeubigerId;
};
std::vector<AuftraggeberZeile> auftraggeberCsvLesen(QByteArrayView inhalt, const QString& dateiName);

// "csv-Datei importieren": asks for the file ("csv - Datei importieren"), adds its originators to the table,
// all or none, and says how many. Returns how many were added.
int auftraggeberCsvImportieren(Tabelle& auftr, Dialoge& dialoge);
