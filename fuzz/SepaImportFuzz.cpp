// libFuzzer target over the SEPA import: recognition, layout choice, the XML readers, the checks and the
// placing of the records in every mode, and the reading that hands each record on as it is read. Any input must
// end in a result or a VeldraFehler, never in a crash.
// Whether a file is read, and every value read, must not depend on how the bytes are cut into pieces (of a
// broken file libxml2 may name another of its faults first: the program always cuts alike, so a file always
// gets the same message); the program's own reader for the common case gives exactly what libxml2 alone gives,
// the same values or the same message, at any size of the pieces; no value read may hold a character XML
// forbids; a refused file leaves the list as it was; after a placed file, count and total describe the list.
#include "exchange/SepaImport.h"
#include "platform/Konvertierung.h"
#include "platform/TextDatei.h"
#include "platform/VeldraFehler.h"
#include "tests/hilfe/SepaWerte.h"

#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>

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

// The records sepaDateiWeitergeben hands on.
struct Sammler final : SepaZeilenAbnehmer {
    std::vector<QStringList> zeilen;
    void zeile(QStringList& zellen) noexcept override { zeilen.push_back(zellen); }
    void vonVorn() noexcept override { zeilen.clear(); }
};

// A file read record by record, as lesen writes its list, gives what reading it whole gives: the same refusal,
// or the same records, count, total and originator fields.
void weitergebenWieGanz(QByteArrayView bytes)
{
    static QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("fuzz.xml"));
    dateiSchreiben(pfad, bytes);
    const auto lesen
        = [&](const std::function<std::optional<SepaLeseErgebnis>(UeberweisungsListe&, AuftraggeberDaten&)>& f,
              UeberweisungsListe& liste, AuftraggeberDaten& auftraggeber, QString& fehler) {
              liste.ueberschriftenSetzen();
              try {
                  return f(liste, auftraggeber);
              } catch (const VeldraFehler& e) {
                  fehler = e.meldung();
                  return std::optional<SepaLeseErgebnis>();
              }
          };
    Sammler sammler;
    UeberweisungsListe strom, ganz;
    AuftraggeberDaten stromAuftraggeber, ganzAuftraggeber;
    QString stromFehler, ganzFehler;
    const auto e1 = lesen([&](auto& l, auto& a) { return sepaDateiWeitergeben(pfad, l, a, sammler); }, strom,
                          stromAuftraggeber, stromFehler);
    const auto e2 = lesen([&](auto& l, auto& a) { return sepaDateiLesen(pfad, ImportModus::Ersetzen, l, a); }, ganz,
                          ganzAuftraggeber, ganzFehler);
    pruefen(stromFehler == ganzFehler);
    if (!e1 || !e2)
        return; // refused alike, or to be read whole (a count after its transactions)
    pruefen(e1->gelesen() == e2->gelesen() && e1->anzahlMeldungen(pfad) == e2->anzahlMeldungen(pfad)
            && e1->kontrollsummenMeldungen() == e2->kontrollsummenMeldungen()
            && e1->auftraggeberHinweis == e2->auftraggeberHinweis);
    pruefen(int(sammler.zeilen.size()) == e2->gelesen());
    for (std::size_t i = 0; i < sammler.zeilen.size(); ++i)
        pruefen(sammler.zeilen[i] == ganz.tabelle.zeile(int(i) + 1));
    for (int f : {0, 1, 3})
        pruefen(strom.statusFeld(f) == ganz.statusFeld(f));
    pruefen(stromAuftraggeber.name == ganzAuftraggeber.name && stromAuftraggeber.iban == ganzAuftraggeber.iban
            && stromAuftraggeber.bic == ganzAuftraggeber.bic
            && stromAuftraggeber.paymentInfoId == ganzAuftraggeber.paymentInfoId
            && stromAuftraggeber.ausfuehrungsDatum == ganzAuftraggeber.ausfuehrungsDatum
            && stromAuftraggeber.purposeText == ganzAuftraggeber.purposeText);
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
    for (const qsizetype s : {kSepaStueck, stueck})
        pruefen(testhilfe::vollerText([&] { return sepaDokumentLesen(bytes, QStringLiteral("fuzz.xml"), s); })
                == testhilfe::vollerText(
                    [&] { return sepaDokumentLesen(bytes, QStringLiteral("fuzz.xml"), s, SepaXmlLeser::NurLibxml2); }));
    weitergebenWieGanz(bytes);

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
