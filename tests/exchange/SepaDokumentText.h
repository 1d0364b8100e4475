#pragma once

#include "exchange/SepaImportLeser.h"
#include "platform/VeldraFehler.h"

#include <QStringList>

// The outcome of reading a file as one text: every value read, or the message. The quick and the full
// reader must give the same for every input (tests and the fuzz target compare them).
inline QString sepaLeseErgebnisText(QByteArrayView bytes, bool schnell)
{
    try {
        const SepaDokument d = sepaDokumentLesen(bytes, QStringLiteral("f.xml"), schnell);
        QStringList teile = {QString::number(int(d.layout)), d.ersteller.value_or("-"), d.anzahl,
                             d.kopfKontrollsumme.value_or("-"), QString::number(d.zahlungsbloecke),
                             d.blockKontrollsummen.join(','), QString::number(d.jederBlockMitSumme), d.paymentInfoId,
                             d.kategorie.value_or("-"), d.ausfuehrung, d.auftraggeber, d.iban, d.bic};
        for (const SepaTransaktion& t : d.transaktionen)
            teile << t.betrag << t.bic << t.name << t.iban << t.code << t.zweck;
        return teile.join('|');
    } catch (const VeldraFehler& f) {
        return QStringLiteral("Fehler: ") + f.meldung();
    }
}
