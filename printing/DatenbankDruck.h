#pragma once

#include "printing/DruckAuftrag.h"
#include "printing/PrintStringGrid.h"

#include <QString>

class Dialoge;
class StringTabelle;
class Tabelle;

// The printouts of the originator database, the recipient database and the bank code favourites.
enum class DatenbankTabelle { Auftraggeber, Empfaenger, Favoriten };

// The title printed above the table: "Auftraggeberdatenbank", "Empfängerdatenbank", "BLZ-Favoriten - Datenbank".
QString datenbankTitel(DatenbankTabelle art);

// The staged grid: row 0 the column titles, then one row per record, in the table's current order and under its
// current filter. Amounts as "#,##0.00", numbers in decimal.
StringTabelle datenbankGitter(const Tabelle& tabelle, DatenbankTabelle art);

// The grid printer as the three printouts set it: margins 15 mm, Arial 3.4 mm, the title in the header, the date
// and "Seite n von m" in the footer, grid lines, fitting on.
TPrintStringGrid datenbankDrucker(DatenbankTabelle art);
// The same for any table printed like the stores, under its own title.
TPrintStringGrid tabellenDrucker(const QString& titel);

// Stages and prints the table. False when the progress cancelled the job.
bool datenbankDrucken(const Tabelle& tabelle, DatenbankTabelle art, const DruckZiel& ziel,
                      const DruckFortschritt& fortschritt = {});

// The command of "Datenbank drucken" and "Favoriten drucken": drucker is the printer chosen on the page "Optionen";
// "PDF-Datei" asks for the file, and a cancelled dialog does nothing. Errors throw VeldraFehler.
void datenbankDruckClick(const Tabelle& tabelle, DatenbankTabelle art, const QString& drucker, Dialoge& dialoge,
                         const DruckFortschritt& fortschritt = {});
