#pragma once

#include "platform/Dialoge.h"
#include "platform/XmlAnsicht.h"
#include "transfers/UeberweisungsListe.h"

#include <QDateTime>
#include <QString>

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
};

// Mode 1 "20240131143005", mode 2 "2024-01-31T14:30:05.000Z" (local time, no conversion), mode 3 "2024-01-31".
// The date is read as dd.mm.yyyy (conversion error otherwise); the time of day comes from uhrzeit.
QString DatumZeitText(int modus, const QString& datum, QTime uhrzeit = QTime::currentTime());

// Keeps blank, "()+,-./:?", digits, letters, the codes 91 to 96 and "ÄÖÜäöüß"; "è" and "é" become "e";
// everything else a blank. The length stays.
QString SepaZeichenFiltern(QStringView text);
// "Ä" -> "AE" ... "ß" -> "ss"; characters below 196 stay, any other is dropped.
QString UmlauteErsetzen(QStringView text);

// Writes the pain.001.002.03 message into the view, one element per line. Fills an empty payment
// information ID with the compact stamp. On a conversion error the view keeps the lines written so far.
void ActCreateSepa(UeberweisungsListe& liste, AuftraggeberDaten& auftraggeber, XmlAnsicht& ansicht,
                   const QDateTime& jetzt = QDateTime::currentDateTime());

// "Sepa-Datei erstellen": checks the list, writes the message, shows the page (seiteZeigen), asks for the
// file and saves the view. letzterDateiname is proposed and updated. Returns the file written, or empty.
QString SepaDateiErstellen(UeberweisungsListe& liste, AuftraggeberDaten& auftraggeber, XmlAnsicht& ansicht,
                           Dialoge& dialoge, QString& letzterDateiname, const std::function<void()>& seiteZeigen,
                           const QDateTime& jetzt = QDateTime::currentDateTime());

inline const QString kSpeichernFilter = QStringLiteral("Sepa-Dateien|*.xml|csv-Dateien|*.csv|Textdateien|*.txt|Alle Dateien|*.*");
inline const QString kOeffnenFilter = QStringLiteral(
    "Textdateien|*.txt|csv-Dateien|*.csv|Excel-Dateien|*.xls;*.xlsx|Sepa-Dateien|*.xml|Alle Dateien|*.*");
