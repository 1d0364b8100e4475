#pragma once

#include "platform/Dialoge.h"
#include "platform/XmlAnsicht.h"
#include "transfers/UeberweisungsListe.h"

#include "transfers/SepaFeld.h"
#include "transfers/SepaFormat.h"
#include "transfers/SepaZeichen.h"

#include <QDateTime>
#include <QString>
#include <vector>

class SepaBankAuskunft;
class SepaDateiWache;
struct SepaBefund;

// The general and originator fields of the page "Allgemeine-/Auftrageber-Daten", as texts.
struct AuftraggeberDaten {
    QString name;              // LEdiAuftrAuftrgeber
    QString ort;               // LEdiAuftrOrt
    QString iban;              // LEdiAuftrIBAN
    QString bic;               // LEdiAuftrBIC
    QString id = QStringLiteral("0"); // LEdiAuftrID
    QString glaeubigerId;      // LabEdiAuftrGlaubID
    QString paymentInfoId;     // LEdiAuftrPID
    QString ausfuehrungsDatum; // MEdiAuftrAusfDat, dd.mm.yyyy
    QString purposeText = QStringLiteral("kein Code"); // ComboAuftrPurpCode
    SepaFormat format = SepaFormat::Pain00100203; // "SEPA-Format" of the page "Optionen", or --format
    QString nachrichtenId;     // <MsgId>; empty (as from the window): a new one for every message
};

// A stamp no other message carries: the moment to the millisecond and six random capitals or digits
// ("20240131143005123-K7Q2ZP"), so that files made in the same millisecond, by this program or by another
// started at the same moment, still differ. A bank refuses a repeated message ID as a second submission.
QString EindeutigeKennung(const QDateTime& jetzt);
// Whether this run made the text with EindeutigeKennung.
bool KennungVonDiesemLauf(const QString& text);

// Mode 1 "20240131143005", mode 2 "2024-01-31T14:30:05.000Z" (local time, no conversion), mode 3 "2024-01-31".
// The date is read as dd.mm.yyyy (conversion error otherwise); the time of day comes from uhrzeit.
QString DatumZeitText(int modus, const QString& datum, QTime uhrzeit = QTime::currentTime());

// The creation time of a message: the moment with its zone ("2024-01-31T14:30:05+01:00", or "...Z" in UTC).
QString ErstellungsZeitpunkt(const QDateTime& jetzt);

// The message as ActCreateSepa wrote it into the view.
struct ErstellteNachricht {
    QByteArray text;                         // the view's text (lines joined by "\n")
    std::vector<SepaFeld> felder;            // per line (from 0): the field it carries
    std::vector<int> datensatzAnfang;        // the first line of record r at r - 1
    int schluss = 0;                         // the first line after the last record
    // The record (0 for header and closing) and the field of a line (from 0).
    SepaZeilenHerkunft herkunft(int zeile) const;
    Betrag kontrollsumme;                    // the sum of the instructed amounts written
    SepaFormat format = SepaFormat::Pain00100203;
};

// Writes the message into the view in the originator data's format, one element per line: pain.001.002.03 as
// it always was, or pain.001.001.09 (BICFI, ReqdExctnDt/Dt, CtrlSum in the group header too; an empty BIC
// leaves the creditor agent out, an empty originator BIC becomes "NOTPROVIDED"). The message ID is "MES-ID-" and
// a new EindeutigeKennung (unless the data name one); an empty payment information ID, or one this run made for
// an earlier message, becomes that same stamp, so no two messages share either. Every value is escaped for XML. Each amount is written as the list
// shows it, to the cent, and the control sum is their sum; it also becomes the list's total when every amount
// of the list is one. A date that is no date stops the writer with the conversion error; the view then keeps
// the lines written so far.
ErstellteNachricht ActCreateSepa(UeberweisungsListe& liste, AuftraggeberDaten& auftraggeber, XmlAnsicht& ansicht,
                            const QDateTime& jetzt = QDateTime::currentDateTime());

// ActCreateSepa, then every reason for the bank to refuse the message: the rules for records and originator
// (bank may be null) and the validation against the bank's schema. Empty when the view holds a message the bank
// takes.
QList<SepaBefund> SepaErstellenUndPruefen(UeberweisungsListe& liste, AuftraggeberDaten& auftraggeber,
                                          XmlAnsicht& ansicht, SepaBankAuskunft* bank,
                                          const QDateTime& jetzt = QDateTime::currentDateTime());

// "Sepa-Datei erstellen": asks about an execution date the bank cannot execute (Yes moves it to the next bank
// working day in auftraggeber) and about doubled payments (No ends the command), checks the list, offers to fill missing BICs from the bank code directory, writes the
// message and checks it; with findings shows them and saves nothing (the view keeps the message). Otherwise
// shows the page (seiteZeigen), asks for the file and saves the view; the list then counts as unchanged.
// letzterDateiname is proposed and updated. A guard (may be null) is asked before the file is chosen and told
// once it is written. Returns the file written, or empty.
QString SepaDateiErstellen(UeberweisungsListe& liste, AuftraggeberDaten& auftraggeber, XmlAnsicht& ansicht,
                           Dialoge& dialoge, QString& letzterDateiname, const std::function<void()>& seiteZeigen,
                           SepaBankAuskunft* bank = nullptr, const QDateTime& jetzt = QDateTime::currentDateTime(),
                           SepaDateiWache* wache = nullptr);

// The message box text of a refused file: the findings, the first 20 and how many more.
QString SepaNichtGespeichertText(const QList<SepaBefund>& befunde);

inline const QString kSpeichernFilter = QStringLiteral("Sepa-Dateien|*.xml|csv-Dateien|*.csv|Textdateien|*.txt|Alle Dateien|*.*");
inline const QString kOeffnenFilter = QStringLiteral(
    "Textdateien|*.txt|csv-Dateien|*.csv|Excel-Dateien|*.xls;*.xlsx|Sepa-Dateien|*.xml|Alle Dateien|*.*");
