#pragma once

#include "transfers/SepaFormat.h"

#include <QString>

// The general and originator fields of the page "Allgemeine-/Auftrageber-Daten", as texts.
struct AuftraggeberDaten {
    QString name; // LEdiAuftrAuftrgeber
    QString ort; // LEdiAuftrOrt
    QString iban; // LEdiAuftrIBAN
    QString bic; // LEdiAuftrBIC
    QString id = QStringLiteral("0"); // LEdiAuftrID
    QString glaeubigerId; // LabEdiAuftrGlaubID
    QString paymentInfoId; // LEdiAuftrPID
    QString ausfuehrungsDatum; // MEdiAuftrAusfDat, dd.mm.yyyy
    QString purposeText = QStringLiteral("kein Code"); // ComboAuftrPurpCode
    SepaFormat format = SepaFormat::Pain00100203; // "SEPA-Format" of the page "Optionen", or --format
    QString nachrichtenId; // <MsgId>; empty (as from the window): a new one for every message
};
