// libFuzzer target over the SEPA import: recognition, layout choice, the XML reader and the placing of the
// records in replace and append mode. Any input must end in a result or a VeldraFehler, never in a crash,
// and the list must stay consistent. The quick reader and the full reader must agree on every input.
#include "exchange/SepaImport.h"
#include "platform/VeldraFehler.h"

#include <cstdint>
#include <cstdlib>

namespace {

QString ergebnis(QByteArrayView bytes, bool schnell)
{
    try {
        const SepaDokument d = sepaDokumentLesen(bytes, QStringLiteral("fuzz.xml"), schnell);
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(daten), qsizetype(groesse));
    (void)istSepaDatei(bytes);
    (void)sepaLayout(bytes);
    if (ergebnis(bytes, true) != ergebnis(bytes, false))
        std::abort();
    UeberweisungsListe liste;
    liste.ueberschriftenSetzen();
    AuftraggeberDaten auftraggeber;
    try {
        const SepaDokument d = sepaDokumentLesen(bytes, QStringLiteral("fuzz.xml"));
        for (ImportModus modus : {ImportModus::Ersetzen, ImportModus::Anhaengen, ImportModus::MehrereDateien}) {
            const SepaLeseErgebnis e = sepaUebernehmen(d, modus, liste, auftraggeber);
            (void)e.kontrollsummenMeldung();
            (void)e.anzahlMeldung(QStringLiteral("fuzz.xml"));
        }
    } catch (const VeldraFehler&) {
    }
    // Count and rows agree, and no record was left without its amount.
    const int zeilen = liste.tabelle.zeilen();
    if (zeilen < 2 || (liste.anzahl() != 0 && liste.anzahl() != zeilen - 1))
        std::abort();
    if (liste.anzahl() > 0)
        for (int z = 1; z < zeilen; ++z)
            if (liste.tabelle.zelle(UeberweisungsListe::BetragSpalte, z).isEmpty())
                std::abort();
    return 0;
}
