/*
 * A strict pull reader over a byte view, walking one cursor m_p towards m_ende: the constructor
 * consumes an optional XML declaration at the very start, readNext yields StartElement, EndElement
 * and EndDocument while skipping comments and checking text, and readElementText gathers an
 * element's decoded text through its end tag. The open element names are kept in m_offen as
 * string_views into the input, so the bytes must outlive the reader. m_leerEnde lets "<x/>"
 * deliver its EndElement on the next call without reading input. Every departure from the accepted
 * subset throws Unsicher at once, leaving the cursor where it stopped.
 */
#include "exchange/SchnellerXmlLeser.h"

#include "platform/Win1252.h"

#include <cstring>

namespace {

bool leerraum(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// Only ASCII letters, '_' and ':' may start a name; a non-ASCII start fails here, and nameLesen
// refuses a non-ASCII byte after the ASCII part.
bool nameAnfang(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':'; }
bool nameZeichen(char c) { return nameAnfang(c) || (c >= '0' && c <= '9') || c == '.' || c == '-'; }

// Characters XML allows: tab, LF, CR and everything from the blank up (bytes from 0x80 are checked as UTF-8
// by the caller; U+FFFE and U+FFFF are refused where they occur).
bool erlaubtesByte(unsigned char c) { return c >= 0x20 || c == '\t' || c == '\n' || c == '\r'; }

// Encodes one code point as one to four UTF-8 bytes; callers pass only values that passed
// gueltigesZeichen, so no surrogate or value above 0x10FFFF arrives. Example: U+00E4 gives
// 0xC0|(0xE4>>6)=0xC3, then 0x80|(0xE4&0x3F)=0xA4.
void utf8Anhaengen(std::string& ziel, char32_t z)
{
    if (z < 0x80) {
        ziel += char(z);
    } else if (z < 0x800) {
        ziel += char(0xC0 | (z >> 6));
        ziel += char(0x80 | (z & 0x3F));
    } else if (z < 0x10000) {
        ziel += char(0xE0 | (z >> 12));
        ziel += char(0x80 | ((z >> 6) & 0x3F));
        ziel += char(0x80 | (z & 0x3F));
    } else {
        ziel += char(0xF0 | (z >> 18));
        ziel += char(0x80 | ((z >> 12) & 0x3F));
        ziel += char(0x80 | ((z >> 6) & 0x3F));
        ziel += char(0x80 | (z & 0x3F));
    }
}

// The XML Char production: control characters other than tab, LF and CR, the surrogates D800–DFFF,
// and FFFE/FFFF are refused.
bool gueltigesZeichen(char32_t z)
{
    return z == 0x9 || z == 0xA || z == 0xD || (z >= 0x20 && z <= 0xD7FF) || (z >= 0xE000 && z <= 0xFFFD)
           || (z >= 0x10000 && z <= 0x10FFFF);
}

} // namespace

// A declaration is recognised only at byte 0; "<?xml" anywhere later reaches readNext's "<?"
// branch and throws.
SchnellerXmlLeser::SchnellerXmlLeser(QByteArrayView bytes, bool utf8)
    : m_p(bytes.data()), m_ende(bytes.data() + bytes.size()), m_anfang(bytes.data()), m_utf8(utf8)
{
    m_name.reserve(64);
    if (bei("<?xml"))
        deklaration();
}

bool SchnellerXmlLeser::bei(const char* text) const
{
    const std::size_t n = std::strlen(text);
    // Bounds-checked prefix test: false when fewer bytes remain than the text is long, so callers
    // may test near the end without reading past it.
    return std::size_t(m_ende - m_p) >= n && std::memcmp(m_p, text, n) == 0;
}

void SchnellerXmlLeser::zeichenPruefen() const
{
    // Precondition: m_p < m_ende. In Windows-1252 mode every byte from 0x80 passes; only the UTF-8
    // check below looks at the following bytes.
    const auto c = static_cast<unsigned char>(*m_p);
    if (!erlaubtesByte(c))
        unsicher();
    if (m_utf8 && c == 0xEF && m_ende - m_p >= 3 && static_cast<unsigned char>(m_p[1]) == 0xBF
        && (static_cast<unsigned char>(m_p[2]) == 0xBE || static_cast<unsigned char>(m_p[2]) == 0xBF))
        unsicher(); // U+FFFE and U+FFFF are no XML characters
}

void SchnellerXmlLeser::leerraumUeberspringen()
{
    while (m_p < m_ende && leerraum(*m_p))
        ++m_p;
}

void SchnellerXmlLeser::deklaration()
{
    // <?xml version="1.0" [encoding="..."] [standalone="yes|no"] ?>
    m_p += 5;
    // Returns a default string_view, whose data() is null, when an optional pseudo-attribute is
    // absent, so callers can tell "absent" from an empty value; the cursor is then put back so the
    // blank stays for the next one.
    const auto pseudoAttribut = [this](const char* name, bool pflicht) -> std::string_view {
        const char* merken = m_p;
        // Each pseudo-attribute must follow white space: "<?xmlversion" is refused.
        if (m_p >= m_ende || !leerraum(*m_p)) {
            if (pflicht)
                unsicher();
            return {};
        }
        leerraumUeberspringen();
        if (!bei(name)) {
            if (pflicht)
                unsicher();
            m_p = merken;
            return {};
        }
        m_p += std::strlen(name);
        leerraumUeberspringen();
        if (m_p >= m_ende || *m_p != '=')
            unsicher();
        ++m_p;
        leerraumUeberspringen();
        if (m_p >= m_ende || (*m_p != '"' && *m_p != '\''))
            unsicher();
        const char quote = *m_p++;
        const char* wert = m_p;
        while (m_p < m_ende && *m_p != quote)
            ++m_p;
        if (m_p >= m_ende)
            unsicher();
        // The value is returned without its quotes, and the cursor steps past the closing quote.
        return std::string_view(wert, std::size_t(m_p++ - wert));
    };
    // The order version, encoding, standalone is fixed; an attribute out of that order is left
    // unread and then fails the "?>" test.
    if (pseudoAttribut("version", true) != "1.0")
        unsicher();
    const std::string_view codierung = pseudoAttribut("encoding", false);
    // The encoding name must match the EncName form: a letter, then letters, digits, '.', '_' or
    // '-'. Its value is not used further here; the caller's utf8 flag decides the decoding.
    if (codierung.data()) {
        if (codierung.empty() || !((codierung[0] >= 'A' && codierung[0] <= 'Z') || (codierung[0] >= 'a' && codierung[0] <= 'z')))
            unsicher();
        for (char c : codierung)
            if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-'))
                unsicher();
    }
    const std::string_view allein = pseudoAttribut("standalone", false);
    if (allein.data() && allein != "yes" && allein != "no")
        unsicher();
    leerraumUeberspringen();
    if (!bei("?>"))
        unsicher();
    m_p += 2;
}

void SchnellerXmlLeser::kommentar()
{
    m_p += 4;
    // The loop stops with one byte left, so a comment without "-->" runs out and throws below.
    // "<!---->" closes at once, while "a--->" fails, because the "--" found is followed by '-'
    // rather than '>'.
    for (; m_p + 1 < m_ende; ++m_p) {
        zeichenPruefen();
        if (m_p[0] == '-' && m_p[1] == '-') {
            if (m_p + 2 < m_ende && m_p[2] == '>') {
                m_p += 3;
                return;
            }
            unsicher(); // "--" inside a comment
        }
    }
    unsicher();
}

std::string_view SchnellerXmlLeser::nameLesen()
{
    const char* a = m_p;
    if (m_p >= m_ende || !nameAnfang(*m_p))
        unsicher();
    while (m_p < m_ende && nameZeichen(*m_p))
        ++m_p;
    // A name is never cut before a non-ASCII byte; it is refused instead, so a name such as one
    // with an umlaut goes to the full reader.
    if (m_p < m_ende && static_cast<unsigned char>(*m_p) >= 0x80)
        unsicher();
    return std::string_view(a, std::size_t(m_p - a));
}

void SchnellerXmlLeser::startTag()
{
    ++m_p; // "<"
    const std::string_view name = nameLesen();
    // Attribute values are only checked, never kept; up to 16 names are remembered to find
    // duplicates, and a 17th attribute throws.
    std::string_view attribute[16];
    int anzahl = 0;
    for (;;) {
        // trenner records whether white space preceded this position, so "<a x='1'y='2'>" is
        // refused for the missing blank.
        const bool trenner = m_p < m_ende && leerraum(*m_p);
        leerraumUeberspringen();
        if (m_p >= m_ende)
            unsicher();
        if (*m_p == '>' || bei("/>"))
            break;
        if (!trenner || anzahl == 16)
            unsicher();
        const std::string_view attribut = nameLesen();
        for (int i = 0; i < anzahl; ++i)
            if (attribute[i] == attribut)
                unsicher(); // an attribute twice
        attribute[anzahl++] = attribut;
        leerraumUeberspringen();
        if (m_p >= m_ende || *m_p != '=')
            unsicher();
        ++m_p;
        leerraumUeberspringen();
        if (m_p >= m_ende || (*m_p != '"' && *m_p != '\''))
            unsicher();
        const char quote = *m_p++;
        while (m_p < m_ende && *m_p != quote) {
            if (*m_p == '<')
                unsicher();
            // References in attribute values are checked but not decoded.
            if (*m_p == '&') {
                referenz(nullptr);
            } else {
                zeichenPruefen();
                ++m_p;
            }
        }
        if (m_p >= m_ende)
            unsicher();
        ++m_p;
    }
    if (m_wurzelZu)
        unsicher(); // a second root element
    m_wurzelGesehen = true;
    // At this point m_p is on '>' or on "/>", as the loop's break guarantees.
    m_leerEnde = *m_p == '/';
    m_p += m_leerEnde ? 2 : 1;
    m_offen.push_back(name);
    // Names are ASCII only, so each byte converts to the QChar of the same value.
    m_name.resize(qsizetype(name.size()));
    for (std::size_t i = 0; i < name.size(); ++i)
        m_name[qsizetype(i)] = QLatin1Char(name[i]);
}

void SchnellerXmlLeser::endTag()
{
    m_p += 2; // "</"
    const std::string_view name = nameLesen();
    leerraumUeberspringen();
    // White space is allowed before '>'; the name must equal the innermost open element, and an
    // end tag with nothing open throws.
    if (m_p >= m_ende || *m_p != '>' || m_offen.empty() || m_offen.back() != name)
        unsicher();
    ++m_p;
    m_offen.pop_back();
    if (m_offen.empty())
        m_wurzelZu = true;
}

void SchnellerXmlLeser::referenz(std::string* ziel)
{
    const char* a = m_p + 1;
    // The ';' is looked for among the next 12 bytes only, which covers the longest accepted form
    // "#x" plus seven digits; m_p is on the '&'.
    const char* semikolon = static_cast<const char*>(std::memchr(a, ';', std::size_t(std::min<qsizetype>(m_ende - a, 12))));
    if (!semikolon)
        unsicher();
    const std::string_view ref(a, std::size_t(semikolon - a));
    char32_t zeichen = 0;
    if (ref == "lt")
        zeichen = '<';
    else if (ref == "gt")
        zeichen = '>';
    else if (ref == "amp")
        zeichen = '&';
    else if (ref == "quot")
        zeichen = '"';
    else if (ref == "apos")
        zeichen = '\'';
    else if (ref.size() >= 2 && ref[0] == '#') {
        // Only lowercase 'x' marks a hex reference, as XML requires; "&#X41;" fails as a decimal
        // digit. At most seven digits keep the value within char32_t before gueltigesZeichen
        // checks it, e.g. "&#x41;" gives 'A', while "&#;" and "&#x;" throw.
        const bool hex = ref[1] == 'x';
        const std::string_view ziffern = ref.substr(hex ? 2 : 1);
        if (ziffern.empty() || ziffern.size() > 7)
            unsicher();
        for (char c : ziffern) {
            int wert;
            if (c >= '0' && c <= '9')
                wert = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                wert = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                wert = c - 'A' + 10;
            else
                unsicher();
            zeichen = zeichen * (hex ? 16 : 10) + char32_t(wert);
        }
        if (!gueltigesZeichen(zeichen))
            unsicher();
    } else {
        unsicher();
    }
    // With ziel null (attributes, skipped text) the reference is only checked and skipped.
    if (ziel) {
        if (m_utf8)
            utf8Anhaengen(*ziel, zeichen);
        else if (zeichen < 0x80)
            *ziel += char(zeichen);
        else
            unsicher(); // the full reader decides what such a reference means in a Windows-1252 file
    }
    m_p = semikolon + 1;
}

void SchnellerXmlLeser::text(std::string* ziel)
{
    // Stops before '<' or at the end; the '<' is left for the caller.
    while (m_p < m_ende && *m_p != '<') {
        const auto c = static_cast<unsigned char>(*m_p);
        if (c == '&') {
            referenz(ziel);
            continue;
        }
        zeichenPruefen();
        // "]]>" may not stand in character data.
        if (c == ']' && m_ende - m_p >= 3 && m_p[1] == ']' && m_p[2] == '>')
            unsicher();
        if (ziel) {
            // CR and CR LF both become one LF, the line-end normalisation XML prescribes, so the
            // text does not depend on the file's line ends.
            if (c == '\r') {
                *ziel += '\n';
                if (m_p + 1 < m_ende && m_p[1] == '\n')
                    ++m_p;
            } else {
                *ziel += char(c);
            }
        }
        ++m_p;
    }
}

QString SchnellerXmlLeser::dekodieren(const std::string& roh) const
{
    // UTF-8 input was validated by the caller; otherwise the bytes are converted from
    // Windows-1252.
    return m_utf8 ? QString::fromUtf8(roh.data(), qsizetype(roh.size())) : ausWin1252(QByteArrayView(roh.data(), qsizetype(roh.size())));
}

QXmlStreamReader::TokenType SchnellerXmlLeser::readNext()
{
    // After "<x/>" this call only closes the element, with no input read; closing the last open
    // element marks the root closed.
    if (m_leerEnde) {
        m_leerEnde = false;
        m_offen.pop_back();
        if (m_offen.empty())
            m_wurzelZu = true;
        return QXmlStreamReader::EndElement;
    }
    for (;;) {
        if (m_p >= m_ende) {
            // EndDocument only after the root was closed; m_fertig then makes atEnd true, and
            // further calls return EndDocument again.
            if (!m_wurzelZu)
                unsicher(); // no root, or the document ends inside it
            m_fertig = true;
            return QXmlStreamReader::EndDocument;
        }
        if (*m_p != '<') {
            // Outside the root only white space may stand; any other text throws, while white
            // space is skipped and the loop goes on.
            if (m_offen.empty()) {
                // Outside the root only white space.
                const char* a = m_p;
                leerraumUeberspringen();
                if (m_p == a)
                    unsicher();
                continue;
            }
            text(nullptr);
            continue;
        }
        if (bei("<!--")) {
            kommentar();
            continue;
        }
        if (bei("</")) {
            endTag();
            return QXmlStreamReader::EndElement;
        }
        // Other "<!" forms such as DOCTYPE or CDATA, and processing instructions, are outside the
        // subset.
        if (bei("<!") || bei("<?"))
            unsicher();
        startTag();
        return QXmlStreamReader::StartElement;
    }
}

// Precondition: called just after readNext returned StartElement. The behaviour argument is
// ignored: child elements' text is always included and comments are dropped, with the text on
// either side joined.
QString SchnellerXmlLeser::readElementText(QXmlStreamReader::ReadElementTextBehaviour)
{
    // For "<x/>" the pending end element is consumed and a null QString returned.
    if (m_leerEnde) {
        readNext();
        return QString();
    }
    // tiefe counts the open elements including this one; the text ends when an end tag takes the
    // count below it, while children's tags are pushed and popped inside the loop.
    const std::size_t tiefe = m_offen.size();
    m_puffer.clear();
    for (;;) {
        if (m_p >= m_ende)
            unsicher();
        if (*m_p != '<') {
            text(&m_puffer);
        } else if (bei("<!--")) {
            kommentar();
        } else if (bei("</")) {
            endTag();
            if (m_offen.size() < tiefe)
                return dekodieren(m_puffer);
        } else if (bei("<!") || bei("<?")) {
            unsicher();
        } else {
            startTag();
            // An empty child element is closed at once, so m_offen stays balanced.
            if (m_leerEnde)
                readNext();
        }
    }
}
