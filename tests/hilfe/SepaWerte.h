#pragma once

#include "exchange/SepaImportLeser.h"
#include "platform/VeldraFehler.h"

#include <QStringList>

#include <functional>

namespace testhilfe {

// Every value read from a SEPA document, in reading order: what two reads of one file are compared by.
inline QStringList sepaWerte(const SepaDokument& d)
{
    QStringList teile = {QString::number(int(d.layout))};
    for (const SepaNachricht& n : d.nachrichten) {
        teile << n.ersteller.value_or("-") << n.anzahl << n.kopfKontrollsumme.value_or("-");
        for (const SepaZahlungsblock& b : n.bloecke)
            teile << b.paymentInfoId << b.kontrollsumme.value_or("-") << b.kategorie.value_or("-") << b.ausfuehrung
                  << b.auftraggeber << b.iban << b.bic;
        for (const SepaTransaktion& t : n.transaktionen)
            teile << t.betrag() << t.bic() << t.name() << t.iban() << t.code() << t.zweck();
    }
    return teile;
}

// Every value read, or the message: one text to compare two reads by.
inline QString ergebnisText(const std::function<SepaDokument()>& lesen)
{
    try {
        return sepaWerte(lesen()).join('|');
    } catch (const VeldraFehler& f) {
        return QStringLiteral("Fehler: ") + f.meldung();
    }
}

// Every value read, those above and the rest (currencies, counts, whole rows), or the message: what the
// program's own XML reader and libxml2 are compared by.
inline QString vollerText(const std::function<SepaDokument()>& lesen)
{
    try {
        const SepaDokument d = lesen();
        QStringList teile = sepaWerte(d);
        for (const SepaNachricht& n : d.nachrichten) {
            teile << QString::number(n.anzahlGelesen) << QString::number(n.weitergegeben);
            for (const SepaZahlungsblock& b : n.bloecke)
                teile << b.anzahl.value_or("-") << QString::number(b.transaktionen);
            for (const SepaTransaktion& t : n.transaktionen)
                teile << t.waehrung << t.zellen.join(QChar(1));
        }
        return teile.join(QChar(0));
    } catch (const VeldraFehler& f) {
        return QStringLiteral("Fehler: ") + f.meldung();
    }
}

} // namespace testhilfe
