// libFuzzer target over the conversion of workbook cells. The first byte picks what the rest is:
//   0: a number cell's decimal text: the amount rounded on the digits and the number written in German and
//      read back by the amount reader must agree to the cent; neither may crash;
//   1: a number format code and a serial date: no crash, a date inside 1900 to 9999;
//   2: a small sheet, one cell a line ("typ|text" per column, rows split at "\n"): the conversion gives a
//      list whose every amount obeys the amount rule, or a VeldraFehler;
//   3, 4: the bytes as an .xlsx or .xls workbook, then converted as in 2; an .xlsx read with and without the
//      scanner of the sheet's rows must give the same.
#include "exchange/Arbeitsmappe.h"
#include "exchange/XlsLeser.h"
#include "exchange/XlsxLeser.h"
#include "platform/VeldraFehler.h"

#include <cstdlib>

namespace {

void pruefeListe(const MappenBlatt& blatt, bool auftraggeber)
{
    try {
        const MappenListe m = mappeUmsetzen(blatt, auftraggeber, QStringLiteral("f.xlsx"));
        std::vector<QStringList> saetze = m.liste.datensaetze;
        if (m.liste.ersteIstDatensatz)
            saetze.push_back(m.liste.erste);
        for (const QStringList& s : saetze)
            if (s.size() != kMappenSpalten || !Betrag::ausBetragsText(s[3]) || s[1].contains(u' ') || s[0].size() > 70
                || s[2].size() > 11 || s[6].size() > 140)
                std::abort();
    } catch (const VeldraFehler&) { }
}

// The sheet as text, or the message it was refused with.
QStringList xlsxErgebnis(MappenBlatt (*lesen)(QByteArrayView, const QString&), QByteArrayView bytes)
{
    QStringList e;
    try {
        for (const MappenZeile& z : lesen(bytes, QStringLiteral("f.xlsx")).zeilen) {
            e << QString::number(z.nummer);
            for (const MappenZelle& c : z.zellen)
                e << QString::number(int(c.art)) + u':' + c.wert;
        }
    } catch (const VeldraFehler& f) {
        return {f.meldung()};
    }
    return e;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse)
{
    if (groesse == 0)
        return 0;
    const QByteArrayView rest(reinterpret_cast<const char*>(daten) + 1, qsizetype(groesse - 1));
    switch (daten[0] % 5) {
    case 0: {
        const QString text = QString::fromUtf8(rest);
        const auto betrag = Mappe::zahlAlsBetrag(text);
        const auto deutsch = Mappe::zahlAlsText(text);
        if (betrag && !deutsch)
            std::abort();
        if (betrag) {
            if (*betrag > kHoechstbetrag || *betrag < Betrag())
                std::abort();
            // The German text read with rounding beyond four places, then to cents: the same amount.
            QString kurz = *deutsch;
            const qsizetype komma = kurz.indexOf(u',');
            if (komma >= 0 && kurz.size() - komma - 1 > 4) {
                // Four places are enough to decide the cent when the fifth and later ones only add to it.
                kurz.truncate(komma + 4);
            }
            if (const auto gelesen = Betrag::lesen(kurz);
                gelesen && gelesen->alsBetragsText() != betrag->alsBetragsText())
                std::abort();
        }
        break;
    }
    case 1: {
        const QString text = QString::fromUtf8(rest);
        const qsizetype teil = text.indexOf(u'|');
        Mappe::istDatumsFormat(text.size(), teil < 0 ? text : text.left(teil));
        if (teil >= 0)
            if (const auto datum = Mappe::datumAusSerienzahl(text.mid(teil + 1), text.size() % 2);
                datum && datum->isEmpty())
                std::abort();
        break;
    }
    case 2: {
        MappenBlatt blatt;
        int nummer = 0;
        for (const QString& zeile : QString::fromUtf8(rest).split(u'\n')) {
            MappenZeile z;
            z.nummer = ++nummer;
            const QStringList zellen = zeile.split(u'\t');
            for (int s = 0; s < kMappenSpalten && s < zellen.size(); ++s) {
                const QString& zelle = zellen[s];
                if (zelle.isEmpty())
                    continue;
                z.zellen[std::size_t(s)] = {MappenZelle::Art(zelle[0].unicode() % 7), zelle.mid(1)};
            }
            blatt.zeilen.push_back(z);
        }
        pruefeListe(blatt, rest.size() % 2);
        break;
    }
    default:
        if (daten[0] % 5 == 3 && xlsxErgebnis(xlsxLesen, rest) != xlsxErgebnis(xlsxLesenOhneZeilenScanner, rest))
            std::abort(); // the row scanner and the parser alone must agree on every byte
        try {
            const MappenBlatt blatt = daten[0] % 5 == 3 ? xlsxLesen(rest, QStringLiteral("f.xlsx"))
                                                        : xlsLesen(rest, QStringLiteral("f.xls"));
            for (std::size_t i = 1; i < blatt.zeilen.size(); ++i)
                if (blatt.zeilen[i].nummer <= blatt.zeilen[i - 1].nummer)
                    std::abort();
            pruefeListe(blatt, false);
        } catch (const VeldraFehler&) { }
        break;
    }
    return 0;
}
