#pragma once

#include "platform/XmlAnsicht.h"
#include "transfers/AuftraggeberDaten.h"
#include "transfers/SepaFeld.h"
#include "transfers/SepaFormat.h"
#include "transfers/UeberweisungsListe.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

// A stamp no other message carries: the moment to the millisecond and six random capitals or digits
// ("20240131143005123-K7Q2ZP"), so that files made in the same millisecond, by this program or by another
// started at the same moment, still differ. A bank refuses a repeated message ID as a second submission.
QString eindeutigeKennung(const QDateTime& jetzt);
// Whether this run made the text with eindeutigeKennung.
bool kennungVonDiesemLauf(const QString& text);

// Mode 1 "20240131143005", mode 2 "2024-01-31T14:30:05.000Z" (local time, no conversion), mode 3 "2024-01-31".
// The date is read as dd.mm.yyyy (conversion error otherwise); the time of day comes from uhrzeit.
QString DatumZeitText(int modus, const QString& datum, QTime uhrzeit = QTime::currentTime());

// The creation time of a message: the moment with its zone ("2024-01-31T14:30:05+01:00", or "...Z" in UTC).
QString erstellungsZeitpunkt(const QDateTime& jetzt);

// The message as ActCreateSepa wrote it into the view.
struct ErstellteNachricht {
    QByteArray text; // the view's text (lines joined by "\n"); empty when the message was streamed
    std::vector<SepaFeld> felder; // per line (from 0): the field it carries
    std::vector<int> datensatzAnfang; // the first line of record r at r - 1
    int schluss = 0; // the first line after the last record
    std::vector<qint64> datensatzByte; // the byte where record r starts at r - 1, as written (with its breaks)
    qint64 schlussByte = 0; // the byte where the closing lines start
    // The record (0 for header and closing) and the field of a line (from 0).
    SepaZeilenHerkunft herkunft(int zeile) const;
    Betrag kontrollsumme; // the sum of the instructed amounts written
    SepaFormat format = SepaFormat::Pain00100203;
};

// Writes the message into the view in the originator data's format, one element per line: pain.001.002.03 as
// it always was, or pain.001.001.09 (BICFI, ReqdExctnDt/Dt, CtrlSum in the group header too; an empty BIC
// leaves the creditor agent out, an empty originator BIC becomes "NOTPROVIDED"). The message ID is "MES-ID-" and
// a new eindeutigeKennung (unless the data name one); an empty payment information ID, or one this run made for
// an earlier message, becomes that same stamp, so no two messages share either. Every value is escaped for XML. Each amount is written as the list
// shows it, to the cent, and the control sum is their sum; it also becomes the list's total when every amount
// of the list is one. A date that is no date stops the writer with the conversion error; the view then keeps
// the lines written so far.
ErstellteNachricht ActCreateSepa(UeberweisungsListe& liste, AuftraggeberDaten& auftraggeber, XmlAnsicht& ansicht,
                                 const QDateTime& jetzt = QDateTime::currentDateTime());

// The same message for a file written as it is made: handed to senke piece by piece, in the order of the file
// and with its lines joined by umbruch, never whole (text stays empty). Whatever senke throws ends the writer.
ErstellteNachricht sepaNachrichtStroemen(UeberweisungsListe& liste, AuftraggeberDaten& auftraggeber,
                                         QByteArrayView umbruch, const std::function<void(QByteArrayView)>& senke,
                                         const QDateTime& jetzt = QDateTime::currentDateTime());
