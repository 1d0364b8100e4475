#include "transfers/SepaSchema.h"

#include "platform/VeldraFehler.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>

#include <limits>
#include <memory>

extern const unsigned char veldra_pain_001_002_03_xsd[];
extern const std::size_t veldra_pain_001_002_03_xsd_groesse;

namespace {

// The schema is read once per run; libxml2 may use a parsed schema from several validations.
xmlSchemaPtr schema()
{
    static xmlSchemaPtr geladen = [] {
        xmlInitParser();
        xmlSchemaParserCtxtPtr kontext = xmlSchemaNewMemParserCtxt(
            reinterpret_cast<const char*>(veldra_pain_001_002_03_xsd), int(veldra_pain_001_002_03_xsd_groesse));
        xmlSchemaPtr s = kontext ? xmlSchemaParse(kontext) : nullptr;
        xmlSchemaFreeParserCtxt(kontext);
        return s;
    }();
    if (!geladen)
        throw VeldraFehler(QStringLiteral("Das Schema der SEPA-Datei (pain.001.002.03) kann nicht gelesen werden."));
    return geladen;
}

QString feldName(SepaFeld feld)
{
    switch (feld) {
    case SepaFeld::Empfaenger: return QStringLiteral("Empfänger");
    case SepaFeld::IBAN: return QStringLiteral("IBAN");
    case SepaFeld::BIC: return QStringLiteral("BIC");
    case SepaFeld::Betrag: return QStringLiteral("Betrag");
    case SepaFeld::Code: return QStringLiteral("Verw.-Code");
    case SepaFeld::Verwendungszweck: return QStringLiteral("Verwendungszweck");
    case SepaFeld::Auftraggeber: return QStringLiteral("Name");
    case SepaFeld::AuftraggeberIBAN: return QStringLiteral("IBAN");
    case SepaFeld::AuftraggeberBIC: return QStringLiteral("BIC");
    case SepaFeld::PaymentInfoId: return QStringLiteral("Payment-Information-ID");
    case SepaFeld::Ausfuehrung: return QStringLiteral("Ausführungsdatum");
    case SepaFeld::Kategorie: return QStringLiteral("Verwendungszweck-Code der Zahlung");
    case SepaFeld::Keins: break;
    }
    return {};
}

// What the schema says about a value, in the words a clerk can act on.
QString grund(const xmlError& fehler)
{
    if (fehler.domain != XML_FROM_SCHEMASV)
        return QStringLiteral("ist an dieser Stelle kein gültiges XML");
    switch (fehler.code) {
    case XML_SCHEMAV_CVC_PATTERN_VALID: return QStringLiteral("hat nicht die vorgeschriebene Form");
    case XML_SCHEMAV_CVC_LENGTH_VALID:
    case XML_SCHEMAV_CVC_MINLENGTH_VALID: return QStringLiteral("fehlt oder ist zu kurz");
    case XML_SCHEMAV_CVC_MAXLENGTH_VALID: return QStringLiteral("ist zu lang");
    case XML_SCHEMAV_CVC_MININCLUSIVE_VALID:
    case XML_SCHEMAV_CVC_MAXINCLUSIVE_VALID:
    case XML_SCHEMAV_CVC_TOTALDIGITS_VALID:
    case XML_SCHEMAV_CVC_FRACTIONDIGITS_VALID: return QStringLiteral("liegt außerhalb des erlaubten Bereichs");
    case XML_SCHEMAV_CVC_ENUMERATION_VALID: return QStringLiteral("hat keinen erlaubten Wert");
    case XML_SCHEMAV_CVC_DATATYPE_VALID_1_2_1: return QStringLiteral("hat nicht den vorgeschriebenen Datentyp");
    default: return QStringLiteral("entspricht nicht dem Schema der Bank");
    }
}

struct Sammler {
    const std::vector<SepaZeilenHerkunft>* herkunft = nullptr;
    const UeberweisungsListe* liste = nullptr;
    QList<SepaBefund> befunde;

    void melden(const xmlError& fehler)
    {
        if (fehler.level < XML_ERR_ERROR)
            return; // warnings are no reason to refuse
        SepaBefund b;
        const int zeile = fehler.line; // from 1
        if (herkunft && zeile >= 1 && std::size_t(zeile) <= herkunft->size()) {
            const SepaZeilenHerkunft& h = (*herkunft)[std::size_t(zeile - 1)];
            b.datensatz = h.datensatz;
            b.feld = h.feld;
            if (liste && h.datensatz > 0)
                b.empfaenger = liste->tabelle.zelle(UeberweisungsListe::Empfaenger, h.datensatz);
        }
        const QString name = feldName(b.feld);
        b.text = name.isEmpty() ? QStringLiteral("Zeile %1 %2").arg(zeile).arg(grund(fehler))
                                : name + u' ' + grund(fehler);
        befunde.append(std::move(b));
    }
};

void strukturierterFehler(void* daten, xmlErrorPtr fehler)
{
    if (fehler)
        static_cast<Sammler*>(daten)->melden(*fehler);
}

QList<SepaBefund> pruefen(QByteArrayView text, Sammler sammler)
{
    if (text.size() > std::numeric_limits<int>::max())
        throw VeldraFehler(QStringLiteral("Die SEPA-Nachricht ist zu groß für die Prüfung (mehr als 2 GB)."));
    xmlSchemaValidCtxtPtr kontext = xmlSchemaNewValidCtxt(schema());
    if (!kontext)
        throw VeldraFehler(QStringLiteral("Nicht genug Arbeitsspeicher für die Prüfung der SEPA-Datei."));
    const std::unique_ptr<xmlSchemaValidCtxt, void (*)(xmlSchemaValidCtxtPtr)> frei(kontext, xmlSchemaFreeValidCtxt);
    xmlSchemaSetValidStructuredErrors(kontext, strukturierterFehler, &sammler);
    // The parser reports through the thread's handler; it is ours for the duration.
    xmlSetStructuredErrorFunc(&sammler, strukturierterFehler);
    xmlParserInputBufferPtr eingabe = xmlParserInputBufferCreateMem(text.data(), int(text.size()), XML_CHAR_ENCODING_NONE);
    const int ergebnis = eingabe ? xmlSchemaValidateStream(kontext, eingabe, XML_CHAR_ENCODING_NONE, nullptr, nullptr) : -1;
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    if (ergebnis != 0 && sammler.befunde.isEmpty()) {
        // Refused without a reason given: say so rather than let the file pass.
        SepaBefund b;
        b.text = QStringLiteral("entspricht nicht dem Schema der Bank");
        sammler.befunde.append(b);
    }
    return std::move(sammler.befunde);
}

} // namespace

QList<SepaBefund> SchemaPruefen(const SepaNachricht& nachricht, const UeberweisungsListe& liste)
{
    Sammler sammler;
    sammler.herkunft = &nachricht.herkunft;
    sammler.liste = &liste;
    return pruefen(nachricht.text, std::move(sammler));
}

QList<SepaBefund> SchemaPruefen(QByteArrayView nachricht)
{
    return pruefen(nachricht, Sammler{});
}
