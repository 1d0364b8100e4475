#pragma once

#include "platform/XmlAnsicht.h"
#include "stores/DateiProtokoll.h"
#include "stores/ProtokollWache.h"
#include "transfers/SepaSchreiber.h"
#include "transfers/UeberweisungsListe.h"

#include <QDateTime>
#include <QStringList>

// What the journal's tests and its helper program share: messages made by the writer from a few records.

// "Name;IBAN;Betrag;Verwendungszweck" per record.
inline UeberweisungsListe protokollListe(const QStringList& datensaetze)
{
    UeberweisungsListe l;
    l.ueberschriftenSetzen();
    for (const QString& d : datensaetze) {
        const QStringList f = d.split(u';');
        l.anhaengen({f[0], f[1], QStringLiteral("COBADEFFXXX"), f[2], QStringLiteral("0"), QString(), f[3]});
    }
    return l;
}

inline QByteArray protokollNachricht(const QStringList& datensaetze, SepaFormat format = SepaFormat::Pain00100203,
                                     const QDateTime& jetzt = QDateTime(QDate(2026, 11, 30), QTime(14, 2, 11)))
{
    UeberweisungsListe l = protokollListe(datensaetze);
    AuftraggeberDaten a;
    a.name = QStringLiteral("Stadtwerke Beispielstadt GmbH");
    a.iban = QStringLiteral("DE02120300000000202051");
    a.bic = QStringLiteral("BYLADEM1001");
    a.ausfuehrungsDatum = QStringLiteral("01.12.2026");
    a.format = format;
    SpeicherXmlAnsicht ansicht;
    ActCreateSepa(l, a, ansicht, jetzt);
    return ansicht.text();
}

// The entry of a file of these records made at that moment, as the window would make it.
inline ProtokollEintrag protokollEintrag(const QString& datei, const QStringList& datensaetze,
                                         const QDateTime& zeitpunkt)
{
    return protokollEintragFuer(datei, protokollNachricht(datensaetze, SepaFormat::Pain00100203, zeitpunkt), zeitpunkt);
}
