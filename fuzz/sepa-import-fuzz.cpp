// libFuzzer target over the SEPA import: recognition, layout choice, the XML reader and the placing of the
// records in replace and append mode. Any input must end in a result or a VeldraFehler, never in a crash,
// and the list must stay consistent. The quick reader and the full reader must agree on every input.
#include "exchange/SepaImport.h"
#include "tests/exchange/SepaDokumentText.h"
#include "platform/VeldraFehler.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(daten), qsizetype(groesse));
    (void)istSepaDatei(bytes);
    (void)sepaLayout(bytes);
    if (sepaLeseErgebnisText(bytes, true) != sepaLeseErgebnisText(bytes, false))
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
