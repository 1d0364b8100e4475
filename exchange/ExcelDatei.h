#pragma once

#include "exchange/Arbeitsmappe.h"
#include "exchange/ProviaListe.h"
#include "platform/Dialoge.h"
#include "transfers/AuftraggeberDaten.h"
#include "transfers/UeberweisungsListe.h"

#include <QByteArrayView>
#include <QString>
#include <functional>
#include <optional>

class Tabelle;

// What a list file is, by its content, never by its name.
enum class ListenFormat { Csv, Xlsx, Xls, Provia };
ListenFormat listenFormat(QByteArrayView bytes);
// The same from the first 64 KiB of a file (a CSV list may be large). Throws VeldraFehler for an unreadable file.
ListenFormat listenFormatDerDatei(const QString& pfad);

// Columns A to G of the first worksheet of an .xlsx or .xls workbook, recognised by content. Throws
// VeldraFehler naming the file for anything else and for a workbook that cannot be read.
MappenBlatt arbeitsmappeLesen(QByteArrayView bytes, const QString& dateiName);

// The originator fields an import fills; those it leaves unset keep what the New command left.
struct AuftraggeberFelder {
    std::optional<QString> name, ort, iban, bic, id;
};

// The command line's rule: what the caller gave wins, the list file fills what was not given (and its ID).
void auftraggeberErgaenzen(AuftraggeberDaten& auftraggeber, const AuftraggeberFelder& ausDatei);

struct ListenImport {
    QString datei;
    AuftraggeberFelder auftraggeber;
};

// The New command before an import replaces the list: with auftraggeberNeu the originator and general fields
// are emptied too (the file brings the originator); without, they stay as the user typed them.
using NeuBefehl = std::function<void(bool auftraggeberNeu)>;

// "Excel-Datei öffnen": asks before a changed list is thrown away, asks for the file, reads the whole
// workbook, asks "Enthält die 1. Zeile Auftraggeberdaten?" and converts it; only when all of that succeeded
// runs neu and replaces the list. Only a workbook whose row 1 is taken as the originator's empties and fills
// the originator fields. A cancelled dialog, an unreadable file or a bad row leaves list and fields as they
// were. IBANs that are not 22 characters long are named in one message afterwards.
// Empty optional when nothing was opened.
std::optional<ListenImport> PopExcelOeffnen(UeberweisungsListe& liste, Dialoge& dialoge, const NeuBefehl& neu);

// "Provia-Banksammelliste öffnen": the same for the bank collective list; the company becomes the originator.
std::optional<ListenImport> PopProviaOeffnen(UeberweisungsListe& liste, Dialoge& dialoge, const NeuBefehl& neu);

// Opening without a dialog (veldra-cli): CSV, workbook or Provia list by content; a workbook's row 1 is the
// originator only with auftraggeberZeile. Notes for the user (a first CSV line taken as a record, IBANs of
// the wrong length) go to hinweise.
AuftraggeberFelder listeLaden(UeberweisungsListe& liste, const QString& pfad, bool auftraggeberZeile,
                              QStringList& hinweise);

// The transfer list as a workbook: its heading row, then one row per record; amounts and whole-number IDs
// ("4711", not "0815") as numbers, every other cell as text.
void listeAlsArbeitsmappe(const UeberweisungsListe& liste, const QString& pfad);

enum class Datenbank { Empfaenger, Auftraggeber };
// The recipient or originator table as a workbook: titles, then the records in the table's order under its
// filter; ID as a number, the amount as a number, everything else as text.
void tabelleAlsArbeitsmappe(const Tabelle& tabelle, Datenbank art, const QString& pfad);

// BtnExcel: asks where to save the workbook of the list (or of the table when one is given), writes it and
// opens it with the desktop's spreadsheet program; when none opens it, says where the file is. Returns the file
// written, or empty.
QString BtnExcel(const UeberweisungsListe& liste, const Tabelle* tabelle, Datenbank art, Dialoge& dialoge);
