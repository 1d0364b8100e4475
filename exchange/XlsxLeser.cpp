#include "exchange/XlsxLeser.h"
#include "exchange/MappenRohdaten.h"

#include "platform/VeldraFehler.h"

#include <libxml/parser.h>
#include <zlib.h>

#include <QDateTime>
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>

namespace {

using Mappe::beschaedigt;
using Mappe::u16;
using Mappe::u32;

// The signatures of the zip records the reader takes.
constexpr quint32 kZipLokalerKopf = 0x04034b50; // before each member's data
constexpr quint32 kZipVerzeichnisEintrag = 0x02014b50;
constexpr quint32 kZipVerzeichnisEnde = 0x06054b50;

// A row the scanner waits for beyond this is read by the parser instead (a row of thousands of columns).
constexpr qsizetype kGroessteOffeneZeile = qsizetype(4) << 20;

struct ZipEintrag {
    quint32 methode = 0, flags = 0;
    quint64 gepackt = 0, groesse = 0, lokal = 0;
};

std::unordered_map<std::string, ZipEintrag> zipVerzeichnis(QByteArrayView zip, const QString& dateiName)
{
    const auto* d = reinterpret_cast<const uchar*>(zip.data());
    const qsizetype n = zip.size();
    // The end record lies within the last 64 KiB and 22 bytes (its comment is at most 65535 bytes).
    qsizetype ende = -1;
    for (qsizetype i = n - 22; i >= 0 && i >= n - 22 - 65535; --i)
        if (u32(d + i) == kZipVerzeichnisEnde) {
            ende = i;
            break;
        }
    if (ende < 0)
        beschaedigt(dateiName, QStringLiteral("kein Inhaltsverzeichnis"));
    const quint64 anzahl = u16(d + ende + 10);
    const quint64 start = u32(d + ende + 16);
    if (anzahl == 0xffff || start == 0xffffffff)
        beschaedigt(dateiName, QStringLiteral("ZIP64 wird nicht unterstützt"));
    std::unordered_map<std::string, ZipEintrag> eintraege;
    quint64 p = start;
    for (quint64 k = 0; k < anzahl; ++k) {
        if (p + 46 > quint64(n) || u32(d + p) != kZipVerzeichnisEintrag)
            beschaedigt(dateiName, QStringLiteral("Inhaltsverzeichnis unvollständig"));
        ZipEintrag e;
        e.flags = u16(d + p + 8);
        e.methode = u16(d + p + 10);
        e.gepackt = u32(d + p + 20);
        e.groesse = u32(d + p + 24);
        const quint64 nameLaenge = u16(d + p + 28), extra = u16(d + p + 30), kommentar = u16(d + p + 32);
        e.lokal = u32(d + p + 42);
        if (p + 46 + nameLaenge > quint64(n))
            beschaedigt(dateiName, QStringLiteral("Inhaltsverzeichnis unvollständig"));
        eintraege.emplace(std::string(reinterpret_cast<const char*>(d + p + 46), nameLaenge), e);
        p += 46 + nameLaenge + extra + kommentar;
    }
    return eintraege;
}

using Stueck = std::function<void(QByteArrayView)>;

// Unpacks a member a piece at a time into stueck: no part is ever whole in memory. Its size counts against the
// bound of a part and, with entpackt (what the workbook's parts have brought so far), against that of the whole
// workbook; both are checked before a byte is unpacked and again while unpacking, since the size the directory
// gives is only a claim. More than that claim is a bomb or a broken file; less is a cut one.
void entpacken(QByteArrayView zip, const ZipEintrag& e, const QString& dateiName, const QString& name, qint64& entpackt,
               const Stueck& stueck)
{
    const auto* d = reinterpret_cast<const uchar*>(zip.data());
    const quint64 n = quint64(zip.size());
    if (e.flags & 1)
        Mappe::kennwortGeschuetzt(dateiName);
    if (e.lokal + 30 > n || u32(d + e.lokal) != kZipLokalerKopf)
        beschaedigt(dateiName, name + QStringLiteral(" fehlt"));
    const quint64 daten = e.lokal + 30 + u16(d + e.lokal + 26) + u16(d + e.lokal + 28);
    if (daten > n || e.gepackt > n - daten)
        beschaedigt(dateiName, name + QStringLiteral(" ist abgeschnitten"));
    if (e.groesse > quint64(kGroessterMappenTeil) || qint64(e.groesse) > kGroessteEntpackteMappe - entpackt)
        Mappe::zuGross(dateiName);
    // Deflate packs at most about 1:1032; a member claiming more is broken.
    if (e.groesse > e.gepackt * 1032 + 1024)
        beschaedigt(dateiName, name + QStringLiteral(" ist beschädigt"));
    const char* quelle = zip.data() + daten;
    if (e.methode == 0) {
        if (e.gepackt != e.groesse)
            beschaedigt(dateiName, name + QStringLiteral(" ist beschädigt"));
        entpackt += qint64(e.groesse);
        stueck(QByteArrayView(quelle, qsizetype(e.groesse)));
        return;
    }
    if (e.methode != 8)
        beschaedigt(dateiName, name + QStringLiteral(": unbekanntes Packverfahren"));

    z_stream s{};
    if (inflateInit2(&s, -MAX_WBITS) != Z_OK)
        throw std::bad_alloc();
    const std::unique_ptr<z_stream, int (*)(z_stream*)> frei(&s, inflateEnd);
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(quelle));
    s.avail_in = uInt(e.gepackt);
    constexpr qsizetype kStueck = 1 << 20;
    QByteArray puffer(kStueck, Qt::Uninitialized);
    quint64 erzeugt = 0;
    for (;;) {
        s.next_out = reinterpret_cast<Bytef*>(puffer.data());
        s.avail_out = uInt(kStueck);
        const int r = inflate(&s, Z_NO_FLUSH);
        if (r != Z_OK && r != Z_STREAM_END && r != Z_BUF_ERROR)
            beschaedigt(dateiName, name + QStringLiteral(" ist beschädigt"));
        const qsizetype neu = kStueck - qsizetype(s.avail_out);
        erzeugt += quint64(neu);
        if (erzeugt > e.groesse)
            Mappe::zuGross(dateiName);
        if (neu > 0)
            stueck(QByteArrayView(puffer.constData(), neu));
        if (r == Z_STREAM_END)
            break;
        if (neu == 0 && (r == Z_BUF_ERROR || s.avail_in == 0))
            beschaedigt(dateiName, name + QStringLiteral(" ist beschädigt")); // the packed data ends too soon
    }
    if (erzeugt != e.groesse)
        beschaedigt(dateiName, name + QStringLiteral(" ist beschädigt"));
    entpackt += qint64(erzeugt);
}

// A SAX pass over one XML member: the handler sees local names and attributes as UTF-8.
struct XmlAttribute {
    const xmlChar** a;
    int anzahl;
    std::string operator[](const char* name) const
    {
        for (int i = 0; i < anzahl; ++i)
            if (std::strcmp(reinterpret_cast<const char*>(a[5 * i]), name) == 0)
                return std::string(reinterpret_cast<const char*>(a[5 * i + 3]), a[5 * i + 4] - a[5 * i + 3]);
        return {};
    }
};

struct XmlLeser {
    virtual ~XmlLeser() = default;
    virtual void anfang(const char* name, const XmlAttribute& attribute) = 0;
    virtual void ende(const char* name) = 0;
    virtual void text(const char*, int) { }
    bool doctype = false;
};

// The parser over one member, fed as the member is unpacked.
class XmlLauf {
public:
    XmlLauf(XmlLeser& leser, const QString& dateiName, const QString& name) : m_dateiName(dateiName), m_name(name)
    {
        xmlSAXHandler h{};
        xmlSAXVersion(&h, 2);
        h.startElementNs = [](void* ctx, const xmlChar* local, const xmlChar*, const xmlChar*, int anzahlNs,
                              const xmlChar** namensraeume, int anzahl, int, const xmlChar** attribute) {
            auto* lauf = static_cast<XmlLauf*>(static_cast<xmlParserCtxtPtr>(ctx)->_private);
            ++lauf->m_tiefe;
            for (int i = 0; i < anzahlNs; ++i)
                if (namensraeume[2 * i])
                    lauf->m_praefixe.emplace_back(lauf->m_tiefe, reinterpret_cast<const char*>(namensraeume[2 * i]));
            lauf->m_leser->anfang(reinterpret_cast<const char*>(local), XmlAttribute{attribute, anzahl});
        };
        h.endElementNs = [](void* ctx, const xmlChar* local, const xmlChar*, const xmlChar*) {
            auto* lauf = static_cast<XmlLauf*>(static_cast<xmlParserCtxtPtr>(ctx)->_private);
            while (!lauf->m_praefixe.empty() && lauf->m_praefixe.back().first == lauf->m_tiefe)
                lauf->m_praefixe.pop_back();
            --lauf->m_tiefe;
            lauf->m_leser->ende(reinterpret_cast<const char*>(local));
        };
        h.characters = [](void* ctx, const xmlChar* text, int laenge) {
            static_cast<XmlLauf*>(static_cast<xmlParserCtxtPtr>(ctx)->_private)
                ->m_leser->text(reinterpret_cast<const char*>(text), laenge);
        };
        h.cdataBlock = h.characters;
        // No part of a workbook has a DOCTYPE; one would declare entities that a value could be made of. The
        // reading ends before its internal subset, so nothing is ever declared.
        h.internalSubset = [](void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
            auto* c = static_cast<xmlParserCtxtPtr>(ctx);
            static_cast<XmlLauf*>(c->_private)->m_leser->doctype = true;
            xmlStopParser(c);
        };
        // Quiet: the outcome is judged by wellFormed, not by what libxml2 prints.
        h.warning = nullptr;
        h.error = nullptr;
        h.serror = [](void*, xmlErrorPtr) {};
        h.initialized = XML_SAX2_MAGIC;
        m_ctxt = xmlCreatePushParserCtxt(&h, nullptr, nullptr, 0, nullptr);
        if (!m_ctxt)
            throw std::bad_alloc();
        m_ctxt->_private = this;
        m_leser = &leser;
        // Entities are never substituted and nothing is fetched: a workbook's XML needs neither.
        xmlCtxtUseOptions(m_ctxt, XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR);
    }
    // A namespace prefix declared by one of the elements open now.
    bool praefixGebunden(std::string_view praefix) const
    {
        return std::any_of(m_praefixe.begin(), m_praefixe.end(), [&](const auto& p) { return p.second == praefix; });
    }
    ~XmlLauf()
    {
        xmlFreeDoc(m_ctxt->myDoc); // the SAX handler's start of document made one; nothing is put into it
        xmlFreeParserCtxt(m_ctxt);
    }
    XmlLauf(const XmlLauf&) = delete;
    XmlLauf& operator=(const XmlLauf&) = delete;

    void stueck(QByteArrayView daten)
    {
        constexpr qsizetype kStueck = 1 << 20;
        for (qsizetype i = 0; m_ok && i < daten.size(); i += kStueck)
            m_ok = xmlParseChunk(m_ctxt, daten.data() + i, int(std::min(kStueck, daten.size() - i)), 0) == 0;
        pruefen();
    }
    // The beginning of a member, up to the rows the scanner reads: true when the parser took every byte of it
    // without a fault, as the UTF-8 of XML 1.0 that the scanner reads too. Nothing is judged here; a caller that
    // gets false reads the member again from its start.
    bool anfangOhneUrteil(QByteArrayView daten)
    {
        m_ok = xmlParseChunk(m_ctxt, daten.data(), int(daten.size()), 0) == 0;
        const xmlParserInputPtr eingabe = m_ctxt->input;
        return m_ok && !m_leser->doctype && m_ctxt->wellFormed && eingabe && eingabe->buf && !eingabe->buf->encoder
            && xmlByteConsumed(m_ctxt) == long(daten.size())
            && (!m_ctxt->version || std::strcmp(reinterpret_cast<const char*>(m_ctxt->version), "1.0") == 0);
    }
    void ende()
    {
        if (m_ok)
            m_ok = xmlParseChunk(m_ctxt, nullptr, 0, 1) == 0;
        pruefen();
        if (!m_ok || !m_ctxt->wellFormed)
            beschaedigt(m_dateiName, m_name + QStringLiteral(" ist kein gültiges XML"));
    }

private:
    void pruefen() const
    {
        if (m_leser->doctype)
            throw VeldraFehler(QStringLiteral("Die Datei %1 enthält in %2 eine Dokumenttyp-Deklaration (DOCTYPE). Eine "
                                              "Excel-Arbeitsmappe enthält keine; die Datei wird nicht gelesen.")
                                   .arg(m_dateiName, m_name));
        if (!m_ok)
            beschaedigt(m_dateiName, m_name + QStringLiteral(" ist kein gültiges XML"));
    }

    const QString& m_dateiName;
    QString m_name;
    xmlParserCtxtPtr m_ctxt = nullptr;
    XmlLeser* m_leser = nullptr;
    bool m_ok = true;
    int m_tiefe = 0;
    std::vector<std::pair<int, std::string>> m_praefixe; // declared by the open elements, with their depth
};

// The rows of a worksheet are nearly all of a large workbook, and they are written in a small, regular part of
// XML. This scanner reads exactly that part byte by byte and hands the reader the events the parser would
// hand it, in the same order; where it meets anything else (a comment, a character reference, a carriage
// return in a text, an attribute it does not know, bytes that are no UTF-8, ...) it gives up, and the member is
// read again by the parser alone. It takes nothing the parser would refuse: each construct it takes is
// well-formed by itself.
class ZeilenScanner {
public:
    enum class Ergebnis { Fertig, MehrDaten, Unbekannt };

    ZeilenScanner(XmlLeser& leser, const XmlLauf& lauf) : m_leser(leser), m_lauf(lauf) { }

    // Reads rows from p on; weiter: where the next call starts (before a row that is not whole yet, or at
    // "</sheetData", which the parser reads again with all that follows).
    Ergebnis scannen(const char* p, const char* e, const char*& weiter)
    {
        for (;;) {
            p = leer(p, e);
            if (!p)
                return Ergebnis::Unbekannt;
            weiter = p; // the blanks went out as text already
            if (p == e)
                return Ergebnis::MehrDaten;
            if (e - p < 12)
                return Ergebnis::MehrDaten;
            if (std::memcmp(p, "</sheetData", 11) == 0)
                return istLeer(p[11]) || p[11] == '>' ? Ergebnis::Fertig : Ergebnis::Unbekannt;
            if (std::memcmp(p, "<row", 4) != 0 || !namensEnde(p[4]))
                return Ergebnis::Unbekannt;
            const Ergebnis r = zeile(p, e);
            if (r != Ergebnis::Fertig)
                return r;
        }
    }

private:
    static constexpr int kAttribute = 8;
    static constexpr std::size_t kNamenLaenge = 16;
    struct Attribute {
        int anzahl = 0;
        char namen[kAttribute][kNamenLaenge + 1];
        std::size_t laengen[kAttribute];
        const xmlChar* zeiger[5 * kAttribute];
        XmlAttribute sicht() const { return {const_cast<const xmlChar**>(zeiger), anzahl}; }
    };

    static bool istLeer(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }
    static bool namensEnde(char c) { return istLeer(c) || c == '>' || c == '/'; }
    static const char* blanksUeberspringen(const char* p, const char* e)
    {
        while (p < e && istLeer(*p))
            ++p;
        return p;
    }

    // Blanks between elements go to the reader as text, as the parser gives them; a carriage return (which the
    // parser would turn into a line feed) ends the scan. Null for that, else where the blanks end.
    const char* leer(const char* p, const char* e)
    {
        const char* a = p;
        while (p < e && (*p == ' ' || *p == '\n' || *p == '\t'))
            ++p;
        if (p < e && *p == '\r')
            return nullptr;
        if (p > a)
            m_leser.text(a, int(p - a));
        return p;
    }

    // The attributes after "<name" up to ">" or "/>": plain names, each once, and values of printable ASCII
    // without '<' and '&'. Of prefixed names only one an element, with a prefix an open element declared (as a
    // spreadsheet program gives each row "x14ac:dyDescent"), and "xml:space" where xmlSpace allows it (<t>).
    Ergebnis attributeLesen(const char*& p, const char* e, Attribute& a, bool& leerElement, bool xmlSpace) const
    {
        a.anzahl = 0;
        bool praefix = false;
        const auto namensZeichen = [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        };
        for (;;) {
            const char* q = blanksUeberspringen(p, e);
            if (q == e)
                return Ergebnis::MehrDaten;
            if (*q == '>') {
                leerElement = false;
                p = q + 1;
                return Ergebnis::Fertig;
            }
            if (*q == '/') {
                if (q + 1 == e)
                    return Ergebnis::MehrDaten;
                if (q[1] != '>')
                    return Ergebnis::Unbekannt;
                leerElement = true;
                p = q + 2;
                return Ergebnis::Fertig;
            }
            if (q == p || a.anzahl == kAttribute) // attributes stand apart by blanks
                return Ergebnis::Unbekannt;
            const char* name = q;
            if (!((*q >= 'a' && *q <= 'z') || (*q >= 'A' && *q <= 'Z') || *q == '_'))
                return Ergebnis::Unbekannt;
            while (q < e && namensZeichen(*q))
                ++q;
            const char* lokal = name;
            if (q < e && *q == ':') {
                lokal = ++q;
                if (q == e || !((*q >= 'a' && *q <= 'z') || (*q >= 'A' && *q <= 'Z') || *q == '_'))
                    return Ergebnis::Unbekannt;
                while (q < e && namensZeichen(*q))
                    ++q;
            }
            if (q == e)
                return Ergebnis::MehrDaten;
            const std::size_t laenge = std::size_t(q - name);
            // "xmlns…" declares a namespace: no attribute for the reader.
            if (laenge > kNamenLaenge || (laenge >= 5 && std::memcmp(name, "xmlns", 5) == 0))
                return Ergebnis::Unbekannt;
            for (int i = 0; i < a.anzahl; ++i)
                if (a.laengen[i] == laenge && std::memcmp(a.namen[i], name, laenge) == 0)
                    return Ergebnis::Unbekannt; // the parser refuses an attribute given twice
            q = blanksUeberspringen(q, e);
            if (q == e)
                return Ergebnis::MehrDaten;
            if (*q != '=')
                return Ergebnis::Unbekannt;
            q = blanksUeberspringen(q + 1, e);
            if (q == e)
                return Ergebnis::MehrDaten;
            const char quote = *q;
            if (quote != '"' && quote != '\'')
                return Ergebnis::Unbekannt;
            const char* wert = ++q;
            while (q < e && *q != quote) {
                if (*q < 0x20 || *q > 0x7e || *q == '<' || *q == '&' || q - wert > 255)
                    return Ergebnis::Unbekannt;
                ++q;
            }
            if (q == e)
                return Ergebnis::MehrDaten;
            if (lokal != name) {
                const std::string_view p(name, std::size_t(lokal - 1 - name)), w(wert, std::size_t(q - wert));
                if (p == "xml") {
                    if (!xmlSpace || std::string_view(lokal, std::size_t(name + laenge - lokal)) != "space"
                        || (w != "preserve" && w != "default"))
                        return Ergebnis::Unbekannt;
                } else if (praefix || !m_lauf.praefixGebunden(p)) {
                    return Ergebnis::Unbekannt; // two such could name one attribute twice
                } else {
                    praefix = true;
                }
            }
            const int i = a.anzahl++;
            std::memcpy(a.namen[i], name, laenge);
            a.namen[i][laenge] = 0;
            a.laengen[i] = laenge;
            a.zeiger[5 * i] = reinterpret_cast<const xmlChar*>(a.namen[i] + (lokal - name));
            a.zeiger[5 * i + 1] = nullptr;
            a.zeiger[5 * i + 2] = nullptr;
            a.zeiger[5 * i + 3] = reinterpret_cast<const xmlChar*>(wert);
            a.zeiger[5 * i + 4] = reinterpret_cast<const xmlChar*>(q);
            p = q + 1;
        }
    }

    // The length of one character of valid UTF-8 that XML allows, or 0.
    static int utf8Zeichen(const uchar* p, const uchar* e)
    {
        const uchar c = p[0];
        const auto folge = [&](int i, uchar von, uchar bis) { return p + i < e && p[i] >= von && p[i] <= bis; };
        if (c >= 0xc2 && c <= 0xdf)
            return folge(1, 0x80, 0xbf) ? 2 : 0;
        if (c >= 0xe0 && c <= 0xef) {
            const uchar von = c == 0xe0 ? 0xa0 : 0x80, bis = c == 0xed ? 0x9f : 0xbf; // no surrogates
            if (!folge(1, von, bis) || !folge(2, 0x80, 0xbf))
                return 0;
            return c == 0xef && p[1] == 0xbf && p[2] >= 0xbe ? 0 : 3; // U+FFFE and U+FFFF are no characters
        }
        if (c >= 0xf0 && c <= 0xf4) {
            const uchar von = c == 0xf0 ? 0x90 : 0x80, bis = c == 0xf4 ? 0x8f : 0xbf;
            return folge(1, von, bis) && folge(2, 0x80, 0xbf) && folge(3, 0x80, 0xbf) ? 4 : 0;
        }
        return 0;
    }

    // The text of an element up to the next '<', to the reader with the five predefined entities replaced.
    Ergebnis text(const char*& p, const char* e)
    {
        static constexpr struct {
            const char* name;
            int laenge;
            const char* zeichen;
        } kEntitaeten[] = {{"amp;", 4, "&"}, {"lt;", 3, "<"}, {"gt;", 3, ">"}, {"quot;", 5, "\""}, {"apos;", 5, "'"}};
        const char* lauf = p;
        const auto abgeben = [&](const char* bis) {
            if (bis > lauf)
                m_leser.text(lauf, int(bis - lauf));
        };
        while (p < e) {
            const uchar c = uchar(*p);
            if (c == '<') {
                abgeben(p);
                return Ergebnis::Fertig;
            }
            if (c >= 0x80) {
                const int n = utf8Zeichen(reinterpret_cast<const uchar*>(p), reinterpret_cast<const uchar*>(e));
                if (n == 0)
                    return Ergebnis::Unbekannt;
                p += n;
            } else if (c == '&') {
                abgeben(p);
                ++p;
                bool bekannt = false;
                for (const auto& ent : kEntitaeten)
                    if (e - p >= ent.laenge && std::memcmp(p, ent.name, std::size_t(ent.laenge)) == 0) {
                        m_leser.text(ent.zeichen, 1);
                        p += ent.laenge;
                        bekannt = true;
                        break;
                    }
                if (!bekannt)
                    return Ergebnis::Unbekannt;
                lauf = p;
            } else if ((c < 0x20 && c != '\t' && c != '\n') || (c == ']' && e - p >= 3 && p[1] == ']' && p[2] == '>')) {
                return Ergebnis::Unbekannt; // a control character, or "]]>", which no text may hold
            } else {
                ++p;
            }
        }
        return Ergebnis::Unbekannt;
    }

    // "</name" blanks ">" at p.
    static bool endTag(const char*& p, const char* e, std::string_view name)
    {
        if (std::size_t(e - p) < name.size() + 3 || p[0] != '<' || p[1] != '/'
            || std::memcmp(p + 2, name.data(), name.size()) != 0)
            return false;
        const char* q = blanksUeberspringen(p + 2 + name.size(), e);
        if (q == e || *q != '>')
            return false;
        p = q + 1;
        return true;
    }
    static bool beginnt(const char* p, const char* e, std::string_view name)
    {
        return std::size_t(e - p) > name.size() + 1 && p[0] == '<' && std::memcmp(p + 1, name.data(), name.size()) == 0
            && namensEnde(p[1 + name.size()]);
    }

    // The start tag of name at p (its "<" and name known to be there), read to its ">" and handed to the reader with
    // its attributes; leerElement: it was written "<name/>".
    Ergebnis anfangLesen(const char*& p, const char* e, const char* name, bool mitAttributen, bool xmlSpace,
                         bool& leerElement)
    {
        p += 1 + std::strlen(name);
        Attribute a;
        if (attributeLesen(p, e, a, leerElement, xmlSpace) != Ergebnis::Fertig || (!mitAttributen && a.anzahl > 0))
            return Ergebnis::Unbekannt;
        m_leser.anfang(name, a.sicht());
        return Ergebnis::Fertig;
    }

    // An element of text only (<v>, <f>, <t>) at p.
    Ergebnis textElement(const char*& p, const char* e, const char* name, bool mitAttributen, bool xmlSpace)
    {
        bool leerElement = false;
        if (anfangLesen(p, e, name, mitAttributen, xmlSpace, leerElement) != Ergebnis::Fertig)
            return Ergebnis::Unbekannt;
        if (!leerElement) {
            if (text(p, e) != Ergebnis::Fertig || !endTag(p, e, name))
                return Ergebnis::Unbekannt;
        }
        m_leser.ende(name);
        return Ergebnis::Fertig;
    }

    // An element of elements only (<c>, <is>) at p; kind reads one of them at p.
    template <typename Kind>
    Ergebnis behaelter(const char*& p, const char* e, const char* name, bool mitAttributen, const Kind& kind)
    {
        bool leerElement = false;
        if (anfangLesen(p, e, name, mitAttributen, false, leerElement) != Ergebnis::Fertig)
            return Ergebnis::Unbekannt;
        while (!leerElement) {
            p = leer(p, e);
            if (!p || p == e)
                return Ergebnis::Unbekannt;
            if (endTag(p, e, name))
                break;
            if (kind() != Ergebnis::Fertig)
                return Ergebnis::Unbekannt;
        }
        m_leser.ende(name);
        return Ergebnis::Fertig;
    }

    // <c> with its value, formula and inline text.
    Ergebnis zelle(const char*& p, const char* e)
    {
        return behaelter(p, e, "c", true, [&] {
            if (beginnt(p, e, "v"))
                return textElement(p, e, "v", false, false);
            if (beginnt(p, e, "f"))
                return textElement(p, e, "f", true, false);
            if (beginnt(p, e, "is"))
                return behaelter(p, e, "is", false, [&] {
                    return beginnt(p, e, "t") ? textElement(p, e, "t", true, true) : Ergebnis::Unbekannt;
                });
            return Ergebnis::Unbekannt;
        });
    }

    // One <row> at p: nothing goes to the reader before the row is whole in [p, e).
    Ergebnis zeile(const char*& p, const char* e)
    {
        const char* q = p + 4;
        Attribute a;
        bool leerElement = false;
        if (const Ergebnis r = attributeLesen(q, e, a, leerElement, false); r != Ergebnis::Fertig)
            return r;
        if (!leerElement) {
            // No '<' may stand in a value or a text, so the first "</row" ends this row.
            const char* ende = static_cast<const char*>(memmem(q, std::size_t(e - q), "</row", 5));
            if (!ende)
                return Ergebnis::MehrDaten;
            ende = blanksUeberspringen(ende + 5, e);
            if (ende == e)
                return Ergebnis::MehrDaten;
        }
        m_leser.anfang("row", a.sicht());
        p = q;
        while (!leerElement) {
            p = leer(p, e);
            if (!p || p == e)
                return Ergebnis::Unbekannt;
            if (endTag(p, e, "row"))
                break;
            if (!beginnt(p, e, "c") || zelle(p, e) != Ergebnis::Fertig)
                return Ergebnis::Unbekannt;
        }
        m_leser.ende("row");
        return Ergebnis::Fertig;
    }

    XmlLeser& m_leser;
    const XmlLauf& m_lauf;
};

// The zip's members by name, unpacked into their readers with the bounds of a workbook.
class Teile {
public:
    Teile(QByteArrayView zip, const QString& dateiName)
        : m_zip(zip), m_dateiName(dateiName), m_verzeichnis(zipVerzeichnis(zip, dateiName))
    { }

    bool hat(const QString& name) const { return m_verzeichnis.contains(name.toStdString()); }
    // False when there is no such member.
    bool lesen(const QString& name, XmlLeser& leser)
    {
        const auto it = m_verzeichnis.find(name.toStdString());
        if (it == m_verzeichnis.end())
            return false;
        XmlLauf lauf(leser, m_dateiName, name);
        entpacken(m_zip, it->second, m_dateiName, name, m_entpackt, [&](QByteArrayView d) { lauf.stueck(d); });
        lauf.ende();
        return true;
    }
    // The worksheet: its rows by the scanner, the rest by the parser. False when the scanner gave up; what the
    // reader got is then to be thrown away, and the member read with lesen.
    bool blattLesen(const QString& name, XmlLeser& leser, const bool& sheetDataGeoeffnet)
    {
        const auto it = m_verzeichnis.find(name.toStdString());
        if (it == m_verzeichnis.end())
            return false;
        struct Aufgegeben { };
        const qint64 vorher = m_entpackt;
        XmlLauf lauf(leser, m_dateiName, name);
        ZeilenScanner scanner(leser, lauf);
        enum class Teil { Anfang, Zeilen, Rest } teil = Teil::Anfang;
        QByteArray offen; // the beginning of a row not yet whole
        using E = ZeilenScanner::Ergebnis;
        // Scans [von, bis); false when the rows have ended and the parser has read the rest.
        const auto scannen = [&](const char* von, const char* bis, const char*& weiter) {
            const E r = scanner.scannen(von, bis, weiter);
            if (r == E::Unbekannt || (r == E::MehrDaten && bis - weiter > kGroessteOffeneZeile))
                throw Aufgegeben{};
            if (r == E::MehrDaten)
                return true;
            teil = Teil::Rest;
            lauf.stueck(QByteArrayView(weiter, bis - weiter));
            return false;
        };
        const auto zeilen = [&](QByteArrayView d) {
            // A row begun in the last piece is made whole with no more of this piece than it needs (copying
            // every piece behind it would cost more than the scanning).
            while (!offen.isEmpty() && !d.isEmpty()) {
                const qsizetype alt = offen.size();
                const qsizetype dazu = std::min(d.size(), std::max(alt, qsizetype(4096)));
                offen.append(d.first(dazu));
                const char* weiter = nullptr;
                if (!scannen(offen.constData(), offen.constData() + offen.size(), weiter)) {
                    lauf.stueck(d.sliced(dazu));
                    offen.clear();
                    return;
                }
                const qsizetype gelesen = weiter - offen.constData();
                if (gelesen >= alt) { // the row is whole: on in the piece itself
                    d = d.sliced(gelesen - alt);
                    offen.clear();
                    break;
                }
                offen.remove(0, gelesen);
                d = d.sliced(dazu);
            }
            if (d.isEmpty())
                return;
            const char* weiter = nullptr;
            if (scannen(d.data(), d.data() + d.size(), weiter))
                offen = QByteArray(weiter, d.data() + d.size() - weiter);
        };
        try {
            entpacken(m_zip, it->second, m_dateiName, name, m_entpackt, [&](QByteArrayView d) {
                switch (teil) {
                case Teil::Anfang: {
                    // The rows begin in the first piece of a sheet; elsewhere the parser reads all of it.
                    teil = Teil::Rest;
                    constexpr QByteArrayView kDaten("<sheetData>");
                    const qsizetype stelle = d.indexOf(kDaten);
                    if (stelle < 0) {
                        lauf.stueck(d);
                        return;
                    }
                    const qsizetype n = stelle + kDaten.size();
                    if (!lauf.anfangOhneUrteil(d.first(n)) || !sheetDataGeoeffnet)
                        throw Aufgegeben{};
                    teil = Teil::Zeilen;
                    zeilen(d.sliced(n));
                    return;
                }
                case Teil::Zeilen: zeilen(d); return;
                case Teil::Rest: lauf.stueck(d); return;
                }
            });
            if (teil == Teil::Zeilen)
                throw Aufgegeben{};
        } catch (const Aufgegeben&) {
            m_entpackt = vorher;
            return false;
        } catch (const VeldraFehler&) {
            // While the scanner reads, the parser alone may come to another message first: from the part of a row
            // the scanner still holds when the unpacking fails, say. The parser's reading says which.
            if (teil != Teil::Zeilen)
                throw;
            m_entpackt = vorher;
            return false;
        }
        lauf.ende();
        return true;
    }
    std::optional<QByteArray> bytes(const QString& name)
    {
        const auto it = m_verzeichnis.find(name.toStdString());
        if (it == m_verzeichnis.end())
            return std::nullopt;
        QByteArray inhalt;
        entpacken(m_zip, it->second, m_dateiName, name, m_entpackt, [&](QByteArrayView d) { inhalt.append(d); });
        return inhalt;
    }

private:
    QByteArrayView m_zip;
    const QString& m_dateiName;
    std::unordered_map<std::string, ZipEintrag> m_verzeichnis;
    qint64 m_entpackt = 0;
};

// The text of a cell or shared string as it comes in pieces: no more is kept than a cell can hold, and one
// more character marks it as too long (the conversion names such a cell).
void textAnhaengen(std::string& ziel, const char* t, int n)
{
    // UTF-8 takes at most three bytes for each character of a cell's text.
    constexpr std::size_t kHoechstens = 3 * std::size_t(kLaengsterZellText) + 4;
    if (ziel.size() < kHoechstens)
        ziel.append(t, std::min(std::size_t(n), kHoechstens - ziel.size()));
}

// Characters XML cannot carry are written as "_x000D_"; "_x005F_" escapes an underscore that would look so.
QString zeichenEntschluesseln(const std::string& utf8)
{
    QString text = QString::fromUtf8(utf8);
    if (text.size() > kLaengsterZellText)
        text.truncate(kLaengsterZellText + 1);
    if (utf8.find("_x") == std::string::npos) // looked for in the bytes: most texts have no underscore
        return text;
    QString r;
    r.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_') {
            bool ok = false;
            const uint code = text.mid(i + 2, 4).toUInt(&ok, 16);
            if (ok) {
                r += QChar(char16_t(code));
                i += 6;
                continue;
            }
        }
        r += text[i];
    }
    return r;
}

// Where a relationship target points, from the folder of the part that names it.
QString zielPfad(const std::string& ziel, const QString& ordner)
{
    QString pfad = QString::fromStdString(ziel);
    if (pfad.startsWith(u'/'))
        return pfad.mid(1);
    QStringList teile = ordner.split(u'/', Qt::SkipEmptyParts);
    for (const QString& t : pfad.split(u'/', Qt::SkipEmptyParts)) {
        if (t == u"..") {
            if (!teile.isEmpty())
                teile.removeLast();
        } else if (t != u".") {
            teile << t;
        }
    }
    return teile.join(u'/');
}

struct MappenLeser : XmlLeser {
    std::string ersteBlattId;
    bool datum1904 = false;
    bool inSheets = false;
    void anfang(const char* name, const XmlAttribute& a) override
    {
        if (std::strcmp(name, "workbookPr") == 0) {
            const std::string w = a["date1904"];
            datum1904 = w == "1" || w == "true";
        } else if (std::strcmp(name, "sheets") == 0) {
            inSheets = true;
        } else if (inSheets && ersteBlattId.empty() && std::strcmp(name, "sheet") == 0) {
            ersteBlattId = a["id"];
        }
    }
    void ende(const char* name) override
    {
        if (std::strcmp(name, "sheets") == 0)
            inSheets = false;
    }
};

struct BeziehungsLeser : XmlLeser {
    explicit BeziehungsLeser(Mappe::Speicher& s) : speicher(s) { }
    Mappe::Speicher& speicher;
    std::unordered_map<std::string, std::string> ziele; // Id → Target
    std::string geteilteTexte, formate;
    void anfang(const char* name, const XmlAttribute& a) override
    {
        if (std::strcmp(name, "Relationship") != 0)
            return;
        const std::string typ = a["Type"], ziel = a["Target"], id = a["Id"];
        speicher.belasten(qint64(ziel.size() + id.size()) + 64);
        ziele[id] = ziel;
        if (typ.ends_with("/sharedStrings"))
            geteilteTexte = ziel;
        else if (typ.ends_with("/styles"))
            formate = ziel;
    }
    void ende(const char*) override { }
};

struct TexteLeser : XmlLeser {
    explicit TexteLeser(Mappe::Speicher& s) : speicher(s) { }
    Mappe::Speicher& speicher;
    std::vector<QString> texte;
    std::string aktuell;
    int tiefeRph = 0;
    bool inT = false;
    void anfang(const char* name, const XmlAttribute&) override
    {
        if (std::strcmp(name, "si") == 0)
            aktuell.clear();
        else if (std::strcmp(name, "rPh") == 0)
            ++tiefeRph; // phonetic reading: shown above the text, not part of it
        else if (std::strcmp(name, "t") == 0)
            inT = tiefeRph == 0;
    }
    void ende(const char* name) override
    {
        if (std::strcmp(name, "si") == 0) {
            texte.push_back(zeichenEntschluesseln(aktuell));
            speicher.text(texte.back());
        } else if (std::strcmp(name, "rPh") == 0)
            --tiefeRph;
        else if (std::strcmp(name, "t") == 0)
            inT = false;
    }
    void text(const char* t, int n) override
    {
        if (inT)
            textAnhaengen(aktuell, t, n);
    }
};

struct FormatLeser : XmlLeser {
    explicit FormatLeser(Mappe::Speicher& s) : speicher(s) { }
    Mappe::Speicher& speicher;
    std::unordered_map<int, QString> codes;
    std::vector<bool> datumsStil; // by cellXfs index
    bool inZellStilen = false;
    void anfang(const char* name, const XmlAttribute& a) override
    {
        if (std::strcmp(name, "numFmt") == 0) {
            QString& code = codes[std::atoi(a["numFmtId"].c_str())];
            code = QString::fromStdString(a["formatCode"]);
            speicher.text(code);
        } else if (std::strcmp(name, "cellXfs") == 0) {
            inZellStilen = true;
        } else if (inZellStilen && std::strcmp(name, "xf") == 0) {
            const int nummer = std::atoi(a["numFmtId"].c_str());
            const auto code = codes.find(nummer);
            datumsStil.push_back(Mappe::istDatumsFormat(nummer, code == codes.end() ? QString() : code->second));
        }
    }
    void ende(const char* name) override
    {
        if (std::strcmp(name, "cellXfs") == 0)
            inZellStilen = false;
    }
};

// "B3" → row 3, column 1 (both -1 when broken).
std::pair<int, int> zelleAusBezug(const std::string& bezug)
{
    // Nearly every reference is one to three letters and a row number: read in place, without a QString.
    std::size_t i = 0;
    int buchstaben = 0;
    for (; i < bezug.size() && i < 3 && bezug[i] >= 'A' && bezug[i] <= 'Z'; ++i)
        buchstaben = buchstaben * 26 + (bezug[i] - 'A' + 1);
    if (i > 0 && i < bezug.size() && bezug.size() - i <= 7 && bezug[i] >= '1' && bezug[i] <= '9') {
        int zeile = 0;
        std::size_t k = i;
        for (; k < bezug.size() && bezug[k] >= '0' && bezug[k] <= '9'; ++k)
            zeile = zeile * 10 + (bezug[k] - '0');
        if (k == bezug.size())
            return {zeile, buchstaben - 1};
    }
    const QString b = QString::fromStdString(bezug);
    qsizetype ende = 0;
    const int spalte = Mappe::spalteAusBezug(b, &ende);
    bool ok = false;
    const int zeile = b.mid(ende).toInt(&ok);
    if (spalte < 0 || !ok || zeile < 1)
        return {-1, -1};
    return {zeile, spalte};
}

struct BlattLeser : XmlLeser {
    const QString& dateiName;
    Mappe::Speicher& speicher;
    const std::vector<QString>& texte;
    const std::vector<bool>& datumsStil;
    bool datum1904;
    MappenBlatt blatt;
    std::vector<Mappe::Bereich> verbunden;

    MappenZeile zeile;
    bool inZeile = false;
    int letzteZeile = 0;
    int spalte = -1, letzteSpalte = -1;
    std::string typ;
    int stil = 0;
    bool hatFormel = false, hatWert = false, inWert = false, inInline = false, inT = false;
    int tiefeRph = 0;
    std::string wert;
    bool sheetDataGeoeffnet = false; // the last event was the start of <sheetData>: the rows follow

    BlattLeser(const QString& name, Mappe::Speicher& s, const std::vector<QString>& t, const std::vector<bool>& d,
               bool d1904)
        : dateiName(name), speicher(s), texte(t), datumsStil(d), datum1904(d1904)
    { }

    void zeileAbschliessen()
    {
        if (!inZeile)
            return;
        inZeile = false;
        qint64 texteGroesse = 0;
        bool leer = true;
        for (const MappenZelle& z : zeile.zellen) {
            leer = leer && z.art == MappenZelle::Art::Leer;
            if (z.wert.isDetached()) // a shared text is held once however many cells show it
                texteGroesse += 2 * z.wert.size();
        }
        if (leer)
            return;
        speicher.belasten(qint64(sizeof(MappenZeile)) + texteGroesse);
        blatt.zeilen.push_back(std::move(zeile));
    }

    void anfang(const char* name, const XmlAttribute& a) override
    {
        // By the first letter, then the whole name: seven million elements in a sheet of 100,000 rows.
        const auto ist = [name](const char* n) { return name[0] == n[0] && std::strcmp(name, n) == 0; };
        sheetDataGeoeffnet = ist("sheetData");
        if (ist("row")) {
            zeileAbschliessen();
            const std::string r = a["r"];
            const int nummer = r.empty() ? letzteZeile + 1 : std::atoi(r.c_str());
            if (nummer < 1 || nummer > 1048576)
                beschaedigt(dateiName, QStringLiteral("ungültige Zeilennummer"));
            zeile = MappenZeile{};
            zeile.nummer = letzteZeile = nummer;
            inZeile = true;
            letzteSpalte = -1;
        } else if (ist("c")) {
            if (!inZeile)
                beschaedigt(dateiName, QStringLiteral("Zelle außerhalb einer Zeile"));
            const std::string r = a["r"];
            spalte = r.empty() ? letzteSpalte + 1 : zelleAusBezug(r).second;
            if (spalte < 0)
                beschaedigt(dateiName, QStringLiteral("ungültiger Zellbezug %1").arg(QString::fromStdString(r)));
            letzteSpalte = spalte;
            typ = a["t"];
            stil = std::atoi(a["s"].c_str());
            hatFormel = hatWert = false;
            wert.clear();
        } else if (ist("v")) {
            inWert = hatWert = true;
        } else if (ist("f")) {
            hatFormel = true;
        } else if (ist("is")) {
            inInline = hatWert = true;
        } else if (inInline && ist("rPh")) {
            ++tiefeRph;
        } else if (inInline && ist("t")) {
            inT = tiefeRph == 0;
        } else if (ist("mergeCell")) {
            const std::string ref = a["ref"];
            const auto doppelpunkt = ref.find(':');
            if (doppelpunkt == std::string::npos)
                return;
            const auto [z1, s1] = zelleAusBezug(ref.substr(0, doppelpunkt));
            const auto [z2, s2] = zelleAusBezug(ref.substr(doppelpunkt + 1));
            if (z1 > 0 && z2 >= z1 && s1 >= 0 && s2 >= s1 && s1 < kMappenSpalten) {
                speicher.belasten(qint64(sizeof(Mappe::Bereich)));
                verbunden.push_back({z1, z2, s1, s2});
            }
        }
    }

    void ende(const char* name) override
    {
        const auto ist = [name](const char* n) { return name[0] == n[0] && std::strcmp(name, n) == 0; };
        sheetDataGeoeffnet = false;
        if (ist("v")) {
            inWert = false;
        } else if (ist("is")) {
            inInline = false;
        } else if (ist("rPh")) {
            if (tiefeRph > 0)
                --tiefeRph;
        } else if (ist("t")) {
            inT = false;
        } else if (ist("c")) {
            if (spalte < kMappenSpalten)
                zeile.zellen[std::size_t(spalte)] = zelle();
        } else if (ist("row")) {
            zeileAbschliessen();
        } else if (ist("sheetData")) {
            zeileAbschliessen();
        }
    }

    void text(const char* t, int n) override
    {
        sheetDataGeoeffnet = false;
        if (inWert || inT)
            textAnhaengen(wert, t, n);
    }

    MappenZelle zelle() const
    {
        using A = MappenZelle::Art;
        if (!hatWert)
            return {hatFormel ? A::OhneWert : A::Leer, {}};
        if (typ == "inlineStr" || typ == "str")
            return {A::Text, zeichenEntschluesseln(wert)};
        // The value as text only where it is read as such: most cells of a large sheet are texts.
        const QString w = QString::fromUtf8(wert);
        if (typ == "s") {
            bool ok = false;
            const qsizetype i = w.trimmed().toLongLong(&ok);
            if (!ok || i < 0 || std::size_t(i) >= texte.size())
                beschaedigt(dateiName, QStringLiteral("Verweis auf einen fehlenden Text"));
            return {A::Text, texte[std::size_t(i)]};
        }
        if (typ == "b")
            return {A::Wahrheitswert,
                    w.trimmed() == u"1" || w.trimmed() == u"true" ? QStringLiteral("1") : QStringLiteral("0")};
        if (typ == "e")
            return {A::Fehler, w.trimmed()};
        if (typ == "d") {
            const QDateTime zeit = QDateTime::fromString(w.trimmed(), Qt::ISODate);
            if (!zeit.isValid())
                return {A::Fehler, w.trimmed()};
            return {A::Datum,
                    zeit.time() == QTime(0, 0) ? zeit.date().toString(u"dd.MM.yyyy")
                                               : zeit.toString(u"dd.MM.yyyy HH:mm:ss")};
        }
        if (w.trimmed().isEmpty())
            return {hatFormel ? A::OhneWert : A::Leer, {}};
        if (stil >= 0 && std::size_t(stil) < datumsStil.size() && datumsStil[std::size_t(stil)]) {
            if (auto datum = Mappe::datumAusSerienzahl(w, datum1904))
                return {A::Datum, *datum};
        }
        return {A::Zahl, w.trimmed()};
    }
};

} // namespace

std::optional<QByteArray> zipEintrag(QByteArrayView zip, const QString& dateiName, const QString& eintrag)
{
    return Teile(zip, dateiName).bytes(eintrag);
}

namespace {

MappenBlatt xlsxLesenMit(QByteArrayView bytes, const QString& dateiName, bool zeilenScanner)
{
    Teile teile(bytes, dateiName);
    Mappe::Speicher speicher(dateiName);
    MappenLeser mappenLeser;
    if (!teile.lesen(QStringLiteral("xl/workbook.xml"), mappenLeser)) {
        // An OpenDocument spreadsheet is a zip too, with its kind in "mimetype".
        if (teile.hat(QStringLiteral("content.xml")) || teile.hat(QStringLiteral("mimetype")))
            throw VeldraFehler(
                QStringLiteral("Die Datei %1 ist eine OpenDocument-Tabelle (.ods); solche Dateien liest VELDRA "
                               "nicht. Bitte im Tabellenprogramm als Excel-Arbeitsmappe (.xlsx) speichern und "
                               "diese Datei öffnen.")
                    .arg(dateiName));
        beschaedigt(dateiName, QStringLiteral("xl/workbook.xml fehlt"));
    }

    BeziehungsLeser beziehungen(speicher);
    teile.lesen(QStringLiteral("xl/_rels/workbook.xml.rels"), beziehungen);
    const auto blattZiel = beziehungen.ziele.find(mappenLeser.ersteBlattId);
    if (mappenLeser.ersteBlattId.empty() || blattZiel == beziehungen.ziele.end())
        beschaedigt(dateiName, QStringLiteral("kein Arbeitsblatt"));

    TexteLeser texte(speicher);
    teile.lesen(beziehungen.geteilteTexte.empty() ? QStringLiteral("xl/sharedStrings.xml")
                                                  : zielPfad(beziehungen.geteilteTexte, QStringLiteral("xl")),
                texte);
    FormatLeser formate(speicher);
    teile.lesen(beziehungen.formate.empty() ? QStringLiteral("xl/styles.xml")
                                            : zielPfad(beziehungen.formate, QStringLiteral("xl")),
                formate);

    const QString blattPfad = zielPfad(blattZiel->second, QStringLiteral("xl"));
    // Each reading of the sheet counts its memory from what the other parts hold.
    std::optional<Mappe::Speicher> blattSpeicher(speicher);
    std::optional<BlattLeser> blatt;
    blatt.emplace(dateiName, *blattSpeicher, texte.texte, formate.datumsStil, mappenLeser.datum1904);
    if (!zeilenScanner || !teile.blattLesen(blattPfad, *blatt, blatt->sheetDataGeoeffnet)) {
        blattSpeicher.emplace(speicher);
        blatt.emplace(dateiName, *blattSpeicher, texte.texte, formate.datumsStil, mappenLeser.datum1904);
        if (!teile.lesen(blattPfad, *blatt))
            beschaedigt(dateiName, blattPfad + QStringLiteral(" fehlt"));
    }
    Mappe::sortieren(blatt->blatt);
    Mappe::verbundeneLeeren(blatt->blatt, std::move(blatt->verbunden));
    return std::move(blatt->blatt);
}

} // namespace

MappenBlatt xlsxLesen(QByteArrayView bytes, const QString& dateiName)
{
    return xlsxLesenMit(bytes, dateiName, true);
}

MappenBlatt xlsxLesenOhneZeilenScanner(QByteArrayView bytes, const QString& dateiName)
{
    return xlsxLesenMit(bytes, dateiName, false);
}
