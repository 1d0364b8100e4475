#pragma once

#include "platform/Dialoge.h"
#include "platform/Tabelle.h"
#include "transfers/Dateneingabe.h"
#include "transfers/UeberweisungsListe.h"

#include <optional>

// The recipient store ClDataSetEmpf and its commands: payees paid again and again, grouped by an ID. What a
// command decides lives here; the page shows the outcome.

// "Empfängerdaten in Datenbank speichern" (BtnEmpfSpeichClick): the entry fields as a new recipient. Name, BIC
// and IBAN must be there; an empty ID field counts as 0 (and shows "0" afterwards, through felder); the IBAN
// is stored without blanks, the amount by the amount rule (0 when empty). What does not fit the store (an IBAN of
// more than 22 places, a name of more than 70 characters) is refused rather than cut. True when stored.
// An ID that is no number throws the conversion error.
bool BtnEmpfSpeichClick(EingabeFelder& felder, Tabelle& empf, Dialoge& dialoge);

// "für neuen Datensatz verwenden" (PopEmpfDBUseClick) and a double click: the entry fields filled from the
// current recipient; nothing without a current record. Name and remittance text pass the SEPA character filter;
// the amount is written "1234,50". An amount that is no whole number of cents (or negative) is not written:
// "Der Betrag in der Empfängerdatenbank ist nicht korrekt", and the amount field keeps bisher's text.
std::optional<EingabeFelder> PopEmpfDBUseClick(const Tabelle& empf, const EingabeFelder& bisher, Dialoge& dialoge);

// The caption and prompt of the ID question of "Alle Einträge mit ID... verwenden".
inline const QString kAlleMitIdTitel = QStringLiteral("Alle Datensätze mit ID ... verwenden");

// "Alle Einträge verwenden" (PopEmpfDBUseAllClick): every recipient in view, in the table's order, appended to the
// transfer list in one go; with nurId only those of that ID. Returns how many. The table's cursor does not move.
int PopEmpfDBUseAllClick(const Tabelle& empf, UeberweisungsListe& liste, std::optional<int> nurId = std::nullopt);

// The ID the user asks for, or nothing when cancelled. A text that is no whole number throws the conversion error.
std::optional<int> alleMitIdFragen(Dialoge& dialoge);

// "Alle in Empfängerdatenbank speichern" (PopEmpfSavAllClick): every record of the list as a new recipient, all
// or none: each row is checked first, and the first that cannot be stored is named ("Datensatz 3 (Name): …").
// Returns the number stored (0 when refused or the list is empty).
int PopEmpfSavAllClick(const UeberweisungsListe& liste, Tabelle& empf, Dialoge& dialoge);

// "Alle Datensätze löschen" for either store: asks, naming how many records go (also those a filter hides),
// then empties the table. True when emptied.
bool alleDatensaetzeLoeschen(Tabelle& tabelle, Dialoge& dialoge);

// Enter in a filter field: "ID=" and the field's text as a value (an empty field counts as "0", which filterText
// then holds). A text that is no whole number gives a German message and no filter. True when a filter is active.
bool idFilterSetzen(Tabelle& tabelle, QString& filterText, Dialoge& dialoge);

// The filter panels: "ungefiltert" without a filter, "Filter löschen" with one.
QString filterPanelText(const Tabelle& tabelle);
