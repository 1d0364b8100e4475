// libFuzzer target over the reader of the bank collective list. Any input must end in a list or a
// VeldraFehler, never in a crash; every record it takes holds an amount by the amount rule, the company's ID,
// a purpose code of the three it may give and a remittance text; and the recognition by content agrees with
// the reader about the company line.
#include "exchange/ProviaListe.h"
#include "platform/VeldraFehler.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(daten), qsizetype(groesse));
    ProviaListe liste;
    try {
        liste = proviaLesen(bytes, QStringLiteral("bsl.txt"));
    } catch (const VeldraFehler& f) {
        if (istProviaListe(bytes) && f.meldung().contains(u"keine Provia-Banksammelliste"))
            std::abort(); // recognised, yet refused for lacking its company line
        return 0;
    }
    std::vector<QStringList> saetze = liste.liste.datensaetze;
    if (liste.liste.ersteIstDatensatz)
        saetze.insert(saetze.begin(), liste.liste.erste);
    for (const QStringList& s : saetze) {
        if (s.size() != UeberweisungsListe::kSpalten || !Betrag::ausBetragsText(s[UeberweisungsListe::BetragSpalte])
            || s[UeberweisungsListe::ID] != liste.firmenId || s[UeberweisungsListe::Verwendungszweck].isEmpty()
            || !(s[UeberweisungsListe::Code].isEmpty() || s[UeberweisungsListe::Code] == u"SALA"
                 || s[UeberweisungsListe::Code] == u"CBFF")
            || s[UeberweisungsListe::IBAN].contains(u' '))
            std::abort();
    }
    return 0;
}
