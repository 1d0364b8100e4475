#pragma once

#include "platform/Betrag.h"
#include "printing/DruckAuftrag.h"
#include "printing/DruckDokument.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

class Dialoge;
class UeberweisungsListe;
struct AuftraggeberDaten;

// The two papers that go to the bank with the SEPA file: the transfer list report ("Überweisungsliste"), every
// record with the originator data and the total, and the cover sheet ("Begleitzettel"). Each is printed, or
// saved as Windows-1252 text with CR LF.

// The amounts of the records, read by the amount rule, and their total: formed before anything is printed, so
// that a bad amount stops the job before its first page. Throws VeldraFehler naming every record whose amount
// is none (the first 20 and how many more), after "<wozu>, denn …".
struct ListenBetraege {
    std::vector<Betrag> betraege; // record 1 first
    Betrag summe;
};
ListenBetraege betraegePruefen(const UeberweisungsListe& liste, const QString& wozu);

// The saved report: heading block, then three lines and an empty line per record; the amount as it stands.
QStringList ueberweisungslisteTextZeilen(const UeberweisungsListe& liste, const AuftraggeberDaten& auftraggeber);

// The cover sheet's 39 lines.
QStringList begleitzettelZeilen(int anzahl, Betrag summe, const AuftraggeberDaten& auftraggeber, const QDate& heute);

inline const DruckSchrift kBerichtSchrift{QStringLiteral("Arial"), 36};
inline const DruckSchrift kBegleitzettelSchrift{QStringLiteral("Courier New"), 45};

// The printed report on pages of the given printable area. Pages break by the space counter as the report always
// did, and also wherever the next line would leave the printable area; long texts wrap, an over-long IBAN gets a
// line of its own, amounts too wide for their place are set smaller.
DruckDokument ueberweisungslisteLayout(const UeberweisungsListe& liste, const AuftraggeberDaten& auftraggeber,
                                       const ListenBetraege& betraege, const Seitenmass& seite,
                                       const DruckMesser& messer);

// The printed cover sheet: one line every 6 mm; a line too long for the page goes on below, under its value.
DruckDokument begleitzettelLayout(const QStringList& zeilen, const Seitenmass& seite, const DruckMesser& messer);

// Printing and saving, the same for the window and veldra-cli. The amounts are checked and the total formed
// (status bar included) before the job starts. Printing returns false when the progress cancelled it.
bool ueberweisungslisteDrucken(UeberweisungsListe& liste, const AuftraggeberDaten& auftraggeber, const DruckZiel& ziel,
                               const DruckFortschritt& fortschritt = {});
bool begleitzettelDrucken(UeberweisungsListe& liste, const AuftraggeberDaten& auftraggeber, const DruckZiel& ziel,
                          const QDate& heute = QDate::currentDate(), const DruckFortschritt& fortschritt = {});
void ueberweisungslisteSpeichern(const UeberweisungsListe& liste, const AuftraggeberDaten& auftraggeber,
                                 const QString& pfad);
void begleitzettelSpeichern(UeberweisungsListe& liste, const AuftraggeberDaten& auftraggeber, const QString& pfad,
                            const QDate& heute = QDate::currentDate());

// The window's commands. drucker: the printer chosen on the page "Optionen"; "PDF-Datei" asks for the file.
// A cancelled dialog does nothing. Errors throw VeldraFehler for the command boundary to show.
void ActUebListeDruck(UeberweisungsListe& liste, const AuftraggeberDaten& auftraggeber, const QString& drucker,
                      Dialoge& dialoge, const DruckFortschritt& fortschritt = {});
void ActBeglZettelDruck(UeberweisungsListe& liste, const AuftraggeberDaten& auftraggeber, const QString& drucker,
                        Dialoge& dialoge, const QDate& heute = QDate::currentDate(),
                        const DruckFortschritt& fortschritt = {});
// "Überweisungsliste speichern" and "Begleitzettel speichern": the save dialog (title as the entry, "txt",
// the filter "Textdateien"), then the file.
enum class Bericht { Ueberweisungsliste, Begleitzettel };
void PopBegleitSaveClick(Bericht bericht, UeberweisungsListe& liste, const AuftraggeberDaten& auftraggeber,
                         Dialoge& dialoge, const QDate& heute = QDate::currentDate());
