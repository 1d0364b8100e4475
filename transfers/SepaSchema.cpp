#include "transfers/SepaSchema.h"

#include "platform/VeldraFehler.h"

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

// The document as libxml2 reads it: pieces of the message one after the other, handed over as the parser asks
// for them, so that neither a part nor the whole is copied.
struct Stuecke {
    std::vector<QByteArrayView> teile;
    std::size_t teil = 0;
    qsizetype pos = 0;
};

int stueckeLesen(void* kontext, char* puffer, int laenge)
{
    auto& s = *static_cast<Stuecke*>(kontext);
    int gelesen = 0;
    while (gelesen < laenge && s.teil < s.teile.size()) {
        const QByteArrayView t = s.teile[s.teil];
        const qsizetype n = std::min<qsizetype>(laenge - gelesen, t.size() - s.pos);
        std::memcpy(puffer + gelesen, t.data() + s.pos, std::size_t(n));
        gelesen += int(n);
        s.pos += n;
        if (s.pos == t.size()) {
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

// A long list is checked in two halves on two cores: each half is a whole document (header, its transactions,
// closing), and the message is valid exactly when both are. Empty when one piece suffices.
std::vector<Roh> inZweiHaelften(const ErstellteNachricht& n, int anzahl, bool& geteilt)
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
    const QByteArrayView text(n.text);
    const qsizetype offErste = zeilenAnfang(text, ersteTx);
    const qsizetype offMitte = offErste + zeilenAnfang(text.sliced(offErste), mitteTx - ersteTx);
    const qsizetype offSchluss = offMitte + zeilenAnfang(text.sliced(offMitte), schluss - mitteTx);

    Teil a, b;
    a.stuecke.teile = {text.first(offMitte), text.sliced(offSchluss)};
    a.bisZeile = mitteTx;
    a.versatz = schluss - mitteTx;
    b.stuecke.teile = {text.first(offErste), text.sliced(offMitte)};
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
    bool geteilt;
    std::vector<Roh> roh = inZweiHaelften(nachricht, liste.anzahl(), geteilt);
    if (!geteilt)
        roh = pruefen(Stuecke{{nachricht.text}}, Sammler{}, nachricht.format);
    return befunde(std::move(roh), &nachricht, &liste);
}

QList<SepaBefund> schemaPruefen(QByteArrayView nachricht, SepaFormat format)
{
    return befunde(pruefen(Stuecke{{nachricht}}, Sammler{}, format), nullptr, nullptr);
}

// The pieces of the message between the writer and the thread that validates them. A few pieces may wait:
// enough that neither side waits for the other's every step, few enough that memory does not grow with the
// message.
struct SchemaPruefungImStrom::Zustand {
    static constexpr std::size_t kHoechstensWartend = 4;

    std::mutex sperre;
    std::condition_variable signal;
    std::deque<QByteArray> wartend;
    QByteArray stueck; // the piece being read
    qsizetype pos = 0;
    bool vollstaendig = false; // no further piece comes
    bool gelesen = false; // the validation ended (at the end of the document, or stopped at a fatal error)
    std::vector<Roh> roh;
    std::exception_ptr fehler;
    std::thread faden;

    static int lesen(void* kontext, char* puffer, int laenge)
    {
        auto& z = *static_cast<Zustand*>(kontext);
        if (z.pos == z.stueck.size()) {
            std::unique_lock<std::mutex> gesperrt(z.sperre);
            z.signal.wait(gesperrt, [&] { return !z.wartend.empty() || z.vollstaendig; });
            if (z.wartend.empty())
                return 0;
            z.stueck = std::move(z.wartend.front());
            z.wartend.pop_front();
            z.pos = 0;
            z.signal.notify_all();
        }
        const qsizetype n = std::min<qsizetype>(laenge, z.stueck.size() - z.pos);
        std::memcpy(puffer, z.stueck.constData() + z.pos, std::size_t(n));
        z.pos += n;
        return int(n);
    }

    void beenden()
    {
        {
            const std::lock_guard<std::mutex> gesperrt(sperre);
            vollstaendig = true;
        }
        signal.notify_all();
        if (faden.joinable())
            faden.join();
    }
};

SchemaPruefungImStrom::SchemaPruefungImStrom(SepaFormat format) : m(std::make_unique<Zustand>())
{
    schema(format); // read (or refused) here, once, before the thread uses it
    m->faden = std::thread([z = m.get(), format] {
        try {
            z->roh = pruefen(Zustand::lesen, z, Sammler{}, format);
        } catch (...) {
            z->fehler = std::current_exception();
        }
        const std::lock_guard<std::mutex> gesperrt(z->sperre);
        z->gelesen = true;
        z->wartend.clear();
        z->signal.notify_all();
    });
}

SchemaPruefungImStrom::~SchemaPruefungImStrom()
{
    m->beenden();
}

void SchemaPruefungImStrom::weiter(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return;
    QByteArray stueck = bytes.toByteArray();
    std::unique_lock<std::mutex> gesperrt(m->sperre);
    m->signal.wait(gesperrt, [&] { return m->wartend.size() < Zustand::kHoechstensWartend || m->gelesen; });
    // After a fatal error the parser reads no further: what it has said stands, the rest is not needed.
    if (!m->gelesen) {
        m->wartend.push_back(std::move(stueck));
        m->signal.notify_all();
    }
}

QList<SepaBefund> SchemaPruefungImStrom::befunde(const ErstellteNachricht& nachricht, const UeberweisungsListe& liste)
{
    m->beenden();
    if (m->fehler)
        std::rethrow_exception(m->fehler);
    return ::befunde(std::move(m->roh), &nachricht, &liste);
}
