#pragma once

#include "bankcodes/BLZVerzeichnis.h"

#include <QString>

// Search, sort and favourites of the page "Bankleitzahlen-Datenbank", and the same search over the recipients.

// Enter in a search field: the table sorted by the field, the cursor on the first record whose value is equal
// to or greater than the text (numbers as numbers, texts without regard to case and umlauts). A text that is
// no number for a number field throws the conversion error.
void tabelleDurchsuchen(Tabelle& tabelle, QAnyStringView feld, const QString& text);

// "zu den Favoriten hinzufügen": the current bank code record copied into the favourites. Nothing without a
// current record. True when added.
bool PopBLZAddToFavClick(const Tabelle& blz, Tabelle& fav);

// The BIC of a bank code: from its first record that has one, in bank code order; "unbekannt!!" when the
// directory does not know the bank code or none of its records has a BIC. Leaves the directory on the record read.
QString BICzurBLZ(const QString& blz, BLZVerzeichnis& verzeichnis);
inline const QString kBICUnbekannt = QStringLiteral("unbekannt!!");

// Where "..." led the user to the bank code page, and so what the grid's entry takes back.
enum class SuchHerkunft { Keine, EmpfaengerBIC, AuftraggeberBIC, BLZ };
// The caption of the entry PopBLZAddToDaten for an origin.
QString PopBLZAddToDatenText(SuchHerkunft herkunft);
