#include "transfers/SepaSchema.h"

#include "platform/VeldraFehler.h"
#include "transfers/SchemaAutomat.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <unistd.h>

extern const unsigned char veldra_pain_001_002_03_xsd[];
extern const std::size_t veldra_pain_001_002_03_xsd_groesse;
extern const unsigned char veldra_pain_001_001_09_xsd[];
extern const std::size_t veldra_pain_001_001_09_xsd_groesse;

namespace {

xmlSchemaPtr schemaLesen(const unsigned char* daten, std::size_t groesse)
{
    xmlInitParser();
    xmlSchemaParserCtxtPtr kontext = xmlSchemaNewMemParserCtxt(reinterpret_cast<const char*>(daten), int(groesse));
    xmlSchemaPtr s = kontext ? xmlSchemaParse(kontext) : nullptr;
    xmlSchemaFreeParserCtxt(kontext);
    return s;
}

// Each schema is read once per run; libxml2 may use a parsed schema from several validations.
xmlSchemaPtr schema(SepaFormat format)
{
    static xmlSchemaPtr alt = schemaLesen(veldra_pain_001_002_03_xsd, veldra_pain_001_002_03_xsd_groesse);
    if (format == SepaFormat::Pain00100109) {
        static xmlSchemaPtr neu = schemaLesen(veldra_pain_001_001_09_xsd, veldra_pain_001_001_09_xsd_groesse);
        if (!neu)
            throw VeldraFehler(
                QStringLiteral("Das Schema der SEPA-Datei (pain.001.001.09) kann nicht gelesen werden."));
        return neu;
    }
    if (!alt)
        throw VeldraFehler(QStringLiteral("Das Schema der SEPA-Datei (pain.001.002.03) kann nicht gelesen werden."));
    return alt;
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
QString grund(xmlErrorDomain domain, int code)
{
    if (domain != XML_FROM_SCHEMASV)
        return QStringLiteral("ist an dieser Stelle kein gültiges XML");
    switch (code) {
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

// One complaint of libxml2, with the line of the whole message it is about.
struct Roh {
    int zeile = 0; // from 1
    xmlErrorDomain domain = XML_FROM_NONE;
    int code = 0;
};

struct Sammler {
    std::vector<Roh> fehler;
    int (*zeileImGanzen)(int zeile, const void* teil) = nullptr;
    const void* teil = nullptr;

    void melden(const xmlError& fehler)
    {
        if (fehler.level < XML_ERR_ERROR)
            return; // warnings are no reason to refuse
        const int zeile = zeileImGanzen ? zeileImGanzen(fehler.line, teil) : fehler.line;
        this->fehler.push_back({zeile, xmlErrorDomain(fehler.domain), fehler.code});
    }
};

void strukturierterFehler(void* daten, xmlErrorPtr fehler)
{
    if (fehler)
        static_cast<Sammler*>(daten)->melden(*fehler);
}

// Where a message lies: in memory (datei < 0), or in a file read with pread (which moves no shared position, so
// that two threads may read the same descriptor).
struct Quelle {
    const char* text = nullptr;
    int datei = -1;
};

// The document as libxml2 reads it: ranges of the message one after the other, handed over as the parser asks
// for them, so that neither a part nor the whole is copied.
struct Stuecke {
    Quelle quelle;
    std::vector<std::pair<qint64, qint64>> bereiche; // from, length
    std::size_t teil = 0;
    qint64 pos = 0;
};

int stueckeLesen(void* kontext, char* puffer, int laenge)
{
    auto& s = *static_cast<Stuecke*>(kontext);
    int gelesen = 0;
    while (gelesen < laenge && s.teil < s.bereiche.size()) {
        const auto [von, bereichLaenge] = s.bereiche[s.teil];
        qint64 n = std::min<qint64>(laenge - gelesen, bereichLaenge - s.pos);
        if (n == 0) {
            // an empty range
        } else if (s.quelle.datei < 0) {
            std::memcpy(puffer + gelesen, s.quelle.text + von + s.pos, std::size_t(n));
        } else {
            const ssize_t r = ::pread(s.quelle.datei, puffer + gelesen, std::size_t(n), off_t(von + s.pos));
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0)
                return -1; // the parser stops, and the check refuses what it could not read
            n = r;
        }
        gelesen += int(n);
        s.pos += n;
        if (s.pos == bereichLaenge) {
            ++s.teil;
            s.pos = 0;
        }
    }
    return gelesen;
}

// Validates one document, read through lesen; what libxml2 says comes back by line of the whole message.
std::vector<Roh> pruefen(xmlInputReadCallback lesen, void* quelle, Sammler sammler, SepaFormat format)
{
    xmlSchemaValidCtxtPtr kontext = xmlSchemaNewValidCtxt(schema(format));
    if (!kontext)
        throw VeldraFehler(QStringLiteral("Nicht genug Arbeitsspeicher für die Prüfung der SEPA-Datei."));
    const std::unique_ptr<xmlSchemaValidCtxt, void (*)(xmlSchemaValidCtxtPtr)> frei(kontext, xmlSchemaFreeValidCtxt);
    xmlSchemaSetValidStructuredErrors(kontext, strukturierterFehler, &sammler);
    // The parser reports through the thread's handler; it is ours for the duration.
    xmlSetStructuredErrorFunc(&sammler, strukturierterFehler);
    xmlParserInputBufferPtr eingabe = xmlParserInputBufferCreateIO(lesen, nullptr, quelle, XML_CHAR_ENCODING_NONE);
    const int ergebnis
        = eingabe ? xmlSchemaValidateStream(kontext, eingabe, XML_CHAR_ENCODING_NONE, nullptr, nullptr) : -1;
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    if (ergebnis != 0 && sammler.fehler.empty())
        sammler.fehler.push_back({0, XML_FROM_SCHEMASV, -1}); // refused without a reason: never let it pass
    return std::move(sammler.fehler);
}

std::vector<Roh> pruefen(Stuecke stuecke, Sammler sammler, SepaFormat format)
{
    return pruefen(stueckeLesen, &stuecke, std::move(sammler), format);
}

// The whole message as one document.
std::vector<Roh> ganzPruefen(Quelle quelle, qint64 groesse, SepaFormat format)
{
    return pruefen(Stuecke{quelle, {{0, groesse}}}, Sammler{}, format);
}

// A part of a long message: its header, some of its transactions and its closing lines, a document of its
// own that the schema takes exactly when it takes those lines of the whole.
struct Teil {
    Stuecke stuecke;
    int bisZeile = 0; // lines 1..bisZeile are the same in the whole message
    int versatz = 0; // later lines are that much further down in the whole
};

int zeileImGanzen(int zeile, const void* teil)
{
    const Teil& t = *static_cast<const Teil*>(teil);
    return zeile <= t.bisZeile ? zeile : zeile + t.versatz;
}

// The byte offset where line `zeile` (from 0) starts.
qsizetype zeilenAnfang(QByteArrayView text, int zeile)
{
    qsizetype pos = 0;
    for (int z = 0; z < zeile; ++z) {
        const void* lf = std::memchr(text.data() + pos, '\n', std::size_t(text.size() - pos));
        if (!lf)
            return text.size();
        pos = static_cast<const char*>(lf) - text.data() + 1;
    }
    return pos;
}

// Where the parts of a message start: its first record, the record that begins the second half, and the
// closing lines; and where it ends.
struct Teilung {
    qint64 erste = 0, mitte = 0, schluss = 0, ende = 0;
};

// A long list is checked in two halves on two cores: each half is a whole document (header, its transactions,
// closing), and the message is valid exactly when both are. Empty when one piece suffices; bytes gives the
// Teilung for the record that begins the second half.
std::vector<Roh> inZweiHaelften(const ErstellteNachricht& n, int anzahl, Quelle quelle,
                                const std::function<Teilung(int mitte)>& bytes, bool& geteilt)
{
    geteilt = false;
    if (anzahl < 2000 || std::thread::hardware_concurrency() < 2)
        return {};
    const int mitte = anzahl / 2 + 1;
    if (int(n.datensatzAnfang.size()) != anzahl)
        return {};
    const int ersteTx = n.datensatzAnfang.front(), mitteTx = n.datensatzAnfang[std::size_t(mitte - 1)];
    const int schluss = n.schluss;
    if (mitteTx <= ersteTx || schluss <= mitteTx)
        return {};
    const Teilung t = bytes(mitte);
    if (!(0 < t.erste && t.erste < t.mitte && t.mitte < t.schluss && t.schluss < t.ende))
        return {};

    Teil a, b;
    a.stuecke = {quelle, {{0, t.mitte}, {t.schluss, t.ende - t.schluss}}};
    a.bisZeile = mitteTx;
    a.versatz = schluss - mitteTx;
    b.stuecke = {quelle, {{0, t.erste}, {t.mitte, t.ende - t.mitte}}};
    b.bisZeile = ersteTx;
    b.versatz = mitteTx - ersteTx;

    schema(n.format); // read once, before two threads use it
    std::vector<Roh> rohB;
    std::exception_ptr fehlerB;
    std::thread zweiter([&] {
        try {
            rohB = pruefen(b.stuecke, Sammler{{}, zeileImGanzen, &b}, n.format);
        } catch (...) {
            fehlerB = std::current_exception();
        }
    });
    std::vector<Roh> roh;
    try {
        roh = pruefen(a.stuecke, Sammler{{}, zeileImGanzen, &a}, n.format);
    } catch (...) {
        zweiter.join();
        throw;
    }
    zweiter.join();
    if (fehlerB)
        std::rethrow_exception(fehlerB);
    roh.insert(roh.end(), rohB.begin(), rohB.end());
    geteilt = true;
    return roh;
}

QList<SepaBefund> befunde(std::vector<Roh> roh, const ErstellteNachricht* nachricht, const UeberweisungsListe* liste)
{
    // The header stands in both halves: what it holds is said once.
    std::stable_sort(roh.begin(), roh.end(), [](const Roh& x, const Roh& y) { return x.zeile < y.zeile; });
    roh.erase(std::unique(roh.begin(), roh.end(),
                          [](const Roh& x, const Roh& y) {
                              return x.zeile == y.zeile && x.code == y.code && x.domain == y.domain;
                          }),
              roh.end());
    QList<SepaBefund> ergebnis;
    for (const Roh& r : roh) {
        SepaBefund b;
        if (nachricht && r.zeile >= 1 && std::size_t(r.zeile) <= nachricht->felder.size()) {
            const SepaZeilenHerkunft h = nachricht->herkunft(r.zeile - 1);
            b.datensatz = h.datensatz;
            b.feld = h.feld;
            if (liste && h.datensatz > 0)
                b.empfaenger = liste->tabelle.zelle(UeberweisungsListe::Empfaenger, h.datensatz);
        }
        const QString name = feldName(b.feld);
        if (r.code == -1)
            b.text = QStringLiteral("entspricht nicht dem Schema der Bank");
        else if (name.isEmpty())
            b.text = QStringLiteral("Zeile %1 %2").arg(r.zeile).arg(grund(r.domain, r.code));
        else
            b.text = name + u' ' + grund(r.domain, r.code);
        ergebnis.append(std::move(b));
    }
    return ergebnis;
}

} // namespace

QList<SepaBefund> schemaPruefen(const ErstellteNachricht& nachricht, const UeberweisungsListe& liste)
{
    const QByteArrayView text(nachricht.text);
    if (schemaSicherGueltig(text, nachricht.format))
        return {};
    const Quelle quelle{text.data()};
    bool geteilt;
    std::vector<Roh> roh = inZweiHaelften(
        nachricht, liste.anzahl(), quelle,
        [&](int mitte) {
            const int ersteTx = nachricht.datensatzAnfang.front();
            const int mitteTx = nachricht.datensatzAnfang[std::size_t(mitte - 1)];
            Teilung t;
            t.erste = zeilenAnfang(text, ersteTx);
            t.mitte = t.erste + zeilenAnfang(text.sliced(t.erste), mitteTx - ersteTx);
            t.schluss = t.mitte + zeilenAnfang(text.sliced(t.mitte), nachricht.schluss - mitteTx);
            t.ende = text.size();
            return t;
        },
        geteilt);
    if (!geteilt)
        roh = ganzPruefen(quelle, text.size(), nachricht.format);
    return befunde(std::move(roh), &nachricht, &liste);
}

QList<SepaBefund> schemaPruefen(QByteArrayView nachricht, SepaFormat format)
{
    if (schemaSicherGueltig(nachricht, format))
        return {};
    return befunde(ganzPruefen(Quelle{nachricht.data()}, nachricht.size(), format), nullptr, nullptr);
}

QList<SepaBefund> schemaPruefen(const ErstellteNachricht& nachricht, const UeberweisungsListe& liste, int datei,
                                qint64 groesse)
{
    const Quelle quelle{nullptr, datei};
    bool geteilt;
    std::vector<Roh> roh = inZweiHaelften(
        nachricht, liste.anzahl(), quelle,
        [&](int mitte) {
            Teilung t;
            if (nachricht.datensatzByte.size() == std::size_t(liste.anzahl())) {
                t.erste = nachricht.datensatzByte.front();
                t.mitte = nachricht.datensatzByte[std::size_t(mitte - 1)];
                t.schluss = nachricht.schlussByte;
                t.ende = groesse;
            }
            return t;
        },
        geteilt);
    if (!geteilt)
        roh = ganzPruefen(quelle, groesse, nachricht.format);
    return befunde(std::move(roh), &nachricht, &liste);
}
