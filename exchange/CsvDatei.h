#pragma once

#include "platform/Dialoge.h"
#include "transfers/UeberweisungsListe.h"

#include <QString>
#include <vector>

// "Eingegebene Daten als csv-Datei sichern": every row, header first, cells joined by ";", CR LF after every
// line. Afterwards the list counts as unchanged. Returns the file written, or empty.
QString ActSpeicherCSV(UeberweisungsListe& liste, Dialoge& dialoge, QString& letzterDateiname);

// The file's bytes as the command writes them. A cell holding ";", a double quote or a line break is put in
// double quotes (inner quotes doubled). Every row has the list's column count of fields (seven for a list
// built in the program), and more when it holds cells beyond them. Windows-1252 when every character fits and the bytes read back as
// Windows-1252; otherwise UTF-8 with byte-order mark, so that no character turns into "?".
QByteArray csvInhalt(const UeberweisungsListe& liste);

// A transfer list read from a file and checked, not yet in the list.
struct CsvListe {
    QString dateiName;
    QStringList erste; // the first record of the file: the heading row, or a record
    bool ersteIstDatensatz = false; // ersteZeileIstDatensatz: it holds data, not headings
    std::vector<QStringList> datensaetze; // the records after it, amounts as amount text ("1.234,50"), IBANs grouped
};

// Reads and checks the whole file without touching any list. Throws VeldraFehler naming the file for an
// empty file, for broken UTF-8 and for amounts: every record's amount (field 4; the first record's only
// when it holds data) must be an amount by the amount rule; the message names the file line and the text of
// the first 20 refused amounts and their number.
CsvListe csvListeLesen(const QString& pfad);
// The same on bytes already read.
CsvListe csvListeLesen(QByteArrayView bytes, const QString& dateiName);

// Replaces the whole list by what was read: the first record becomes the heading row, or, with
// ersteAlsDatensatz, the first record, and the list gets the standard headings. The column count is the
// first record's number of fields (at least seven with the standard headings). Count and total follow, the
// IBANs are regrouped, and the list counts as unchanged. Throws before touching the list when the total
// would leave the amount range.
void csvListeUebernehmen(UeberweisungsListe& liste, CsvListe gelesen, bool ersteAlsDatensatz);

// The question of the window when the first record holds data, naming the file and what the line holds.
QString ersteZeileFrage(const CsvListe& gelesen);
// The note of veldra-cli, which takes such a line as a record.
QString ersteZeileHinweis(const CsvListe& gelesen);

// "csv-Datei öffnen": asks before a changed list is thrown away (Nein ends the command, nothing touched);
// the file replaces the whole list, or nothing changes when it cannot be read or is refused; when its first
// line holds data, asks whether it is a record. The IBANs are regrouped also when the file dialog was
// cancelled. Returns the file opened, or empty.
QString PopSCVoeffnen(UeberweisungsListe& liste, Dialoge& dialoge);

// Opening without a dialog (veldra-cli): a first line holding data is taken as a record. Returns the note
// for that case (ersteZeileHinweis), else empty.
QString csvLaden(UeberweisungsListe& liste, const QString& pfad);

// Every data row's IBAN without blanks, then grouped in fours; an empty IBAN becomes five blanks.
// A list without records stays as it is.
void ibansNormalisieren(UeberweisungsListe& liste);
