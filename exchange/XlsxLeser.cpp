#include "exchange/XlsxLeser.h"
#include "exchange/MappenRohdaten.h"

#include "platform/VeldraFehler.h"

#include <libxml/parser.h>
#include <zlib.h>

#include <QDateTime>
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
        h.startElementNs = [](void* ctx, const xmlChar* local, const xmlChar*, const xmlChar*, int, const xmlChar**,
                              int anzahl, int, const xmlChar** attribute) {
            auto* c = static_cast<xmlParserCtxtPtr>(ctx);
            static_cast<XmlLeser*>(c->_private)
                ->anfang(reinterpret_cast<const char*>(local), XmlAttribute{attribute, anzahl});
        };
        h.endElementNs = [](void* ctx, const xmlChar* local, const xmlChar*, const xmlChar*) {
            auto* c = static_cast<xmlParserCtxtPtr>(ctx);
            static_cast<XmlLeser*>(c->_private)->ende(reinterpret_cast<const char*>(local));
        };
        h.characters = [](void* ctx, const xmlChar* text, int laenge) {
            auto* c = static_cast<xmlParserCtxtPtr>(ctx);
            static_cast<XmlLeser*>(c->_private)->text(reinterpret_cast<const char*>(text), laenge);
        };
        h.cdataBlock = h.characters;
        // No part of a workbook has a DOCTYPE; one would declare entities that a value could be made of. The
        // reading ends before its internal subset, so nothing is ever declared.
        h.internalSubset = [](void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
            auto* c = static_cast<xmlParserCtxtPtr>(ctx);
            static_cast<XmlLeser*>(c->_private)->doctype = true;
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
        m_ctxt->_private = &leser;
        m_leser = &leser;
        // Entities are never substituted and nothing is fetched: a workbook's XML needs neither.
        xmlCtxtUseOptions(m_ctxt, XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR);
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

MappenBlatt xlsxLesen(QByteArrayView bytes, const QString& dateiName)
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
    BlattLeser blatt(dateiName, speicher, texte.texte, formate.datumsStil, mappenLeser.datum1904);
    if (!teile.lesen(blattPfad, blatt))
        beschaedigt(dateiName, blattPfad + QStringLiteral(" fehlt"));
    Mappe::sortieren(blatt.blatt);
    Mappe::verbundeneLeeren(blatt.blatt, std::move(blatt.verbunden));
    return std::move(blatt.blatt);
}
