// libFuzzer target over the SEPA import: recognition, layout choice, the libxml2 reader, the checks and the
// placing of the records in every mode. Any input must end in a result or a VeldraFehler, never in a crash.
// Whether a file is read, and every value read, must not depend on how the bytes are cut into pieces (of a
// broken file libxml2 may name another of its faults first: the program always cuts alike, so a file always
// gets the same message); no value read may hold a character XML forbids; a refused file leaves the list as
// it was; after a placed file, count and total describe the list.
#include "exchange/SepaImport.h"
#include "platform/Konvertierung.h"
#include "platform/VeldraFehler.h"
#include "tests/hilfe/SepaWerte.h"

#include <cstdint>
#include <cstdlib>
#include <functional>

namespace {

// The characters XML allows, in well-formed UTF-16.
bool xmlText(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 == text.size() || !QChar::isLowSurrogate(text[i + 1].unicode()))
                return false;
            ++i;
        } else if (QChar::isLowSurrogate(c) || c == 0xFFFE || c == 0xFFFF
                   || (c < 0x20 && c != 0x9 && c != 0xA && c != 0xD)) {
            return false;
        }
    }
    return true;
}

void pruefen(bool bedingung)
{
    if (!bedingung)
        std::abort();
}

// Every value, or that the file was refused (which fault libxml2 names first may depend on the pieces).
QString ergebnisText(const std::function<SepaDokument()>& lesen)
{
    try {
        const QStringList teile = testhilfe::sepaWerte(lesen());
        for (const QString& t : teile)
            pruefen(xmlText(t));
        return teile.join(QChar(0));
    } catch (const VeldraFehler& f) {
        return QStringLiteral("Fehler");
    }
}

struct Stand {
    std::vector<QStringList> zeilen;
    Betrag summe;
    QString status0, status1, status3;
    bool geaendert;
};

Stand stand(const UeberweisungsListe& l)
{
    Stand s{{}, l.summe(), l.statusFeld(0), l.statusFeld(1), l.statusFeld(3), l.geaendert()};
    for (int z = 0; z < l.tabelle.zeilen(); ++z)
        s.zeilen.push_back(l.tabelle.zeile(z));
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(daten), qsizetype(groesse));
    // Pieces of a size that varies with the input, so that the seed files stay files.
    const qsizetype stueck = 1 + qsizetype(groesse % 61);
    (void)istSepaDatei(bytes);
    (void)sepaLayout(bytes);
    const QString ganz = ergebnisText([&] { return sepaDokumentLesen(bytes, QStringLiteral("fuzz.xml")); });
    pruefen(ergebnisText([&] { return sepaDokumentLesen(bytes, QStringLiteral("fuzz.xml"), stueck); }) == ganz);

    UeberweisungsListe liste;
    liste.ueberschriftenSetzen();
    liste.anhaengen({QStringLiteral("Vorher"), QStringLiteral("DE89370400440532013000"), QString(),
                     QStringLiteral("9,99"), QString(), QString(), QStringLiteral("x")});
    AuftraggeberDaten auftraggeber;
    SepaDokument d;
    try {
        d = sepaDokumentLesen(bytes, QStringLiteral("fuzz.xml"));
    } catch (const VeldraFehler&) {
        return 0;
    }
    pruefen(!d.nachrichten.empty());
    for (ImportModus modus : {ImportModus::Anhaengen, ImportModus::MehrereDateien, ImportModus::Ersetzen}) {
        const Stand vorher = stand(liste);
        const int anzahlVorher = liste.anzahl();
        try {
            const SepaLeseErgebnis e
                = sepaUebernehmen(sepaPruefen(d, QStringLiteral("fuzz.xml")), modus, liste, auftraggeber);
            (void)e.kontrollsummenMeldungen();
            (void)e.anzahlMeldungen(QStringLiteral("fuzz.xml"));
            // Count and total describe exactly the list.
            const int erwartet = modus == ImportModus::Ersetzen ? e.gelesen() : anzahlVorher + e.gelesen();
            pruefen(liste.anzahl() == erwartet);
            pruefen(liste.statusFeld(0) == QStringLiteral("Anzahl Datensätze: ") + anzahlText(erwartet));
            Betrag summe;
            for (int z = 1; z <= liste.anzahl(); ++z)
                pruefen(summe.addieren(betragAusText(liste.tabelle.zelle(UeberweisungsListe::BetragSpalte, z))));
            pruefen(summe == liste.summe());
            pruefen(liste.statusFeld(1) == QStringLiteral("Summe Betrag: ") + summe.alsBetragsText());
            for (const SepaNachrichtErgebnis& m : e.nachrichten)
                pruefen(m.gelesen == std::min(m.angegeben, m.vorhanden));
        } catch (const VeldraFehler&) {
            // Refused: nothing of the file was taken.
            const Stand nachher = stand(liste);
            pruefen(nachher.zeilen == vorher.zeilen && nachher.summe == vorher.summe
                    && nachher.status0 == vorher.status0 && nachher.status1 == vorher.status1
                    && nachher.status3 == vorher.status3 && nachher.geaendert == vorher.geaendert);
        }
    }
    return 0;
}
