#include "exchange/CsvLeser.h"

#include "platform/Betrag.h"
#include "platform/VeldraFehler.h"
#include "platform/Win1252.h"

#include <QVarLengthArray>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace {

bool istAscii8(const char* p)
{
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return (w & 0x8080808080808080ull) == 0;
}

// The length of the valid UTF-8 sequence at p (at most n bytes), 0 when the bytes there are none: no overlong
// forms, no surrogates, nothing beyond U+10FFFF.
int utf8Laenge(const unsigned char* p, qsizetype n)
{
    const unsigned char c = p[0];
    if (c < 0x80)
        return 1;
    auto folge = [&](qsizetype i, unsigned char von = 0x80, unsigned char bis = 0xBF) {
        return i < n && p[i] >= von && p[i] <= bis;
    };
    if (c >= 0xC2 && c <= 0xDF)
        return folge(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        const unsigned char von = c == 0xE0 ? 0xA0 : 0x80, bis = c == 0xED ? 0x9F : 0xBF;
        return folge(1, von, bis) && folge(2) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        const unsigned char von = c == 0xF0 ? 0x90 : 0x80, bis = c == 0xF4 ? 0x8F : 0xBF;
        return folge(1, von, bis) && folge(2) && folge(3) ? 4 : 0;
    }
    return 0;
}

// The first byte from ab on that is not valid UTF-8, or -1.
qsizetype ungueltigesUtf8(QByteArrayView bytes, qsizetype ab)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = ab;
    while (i < n) {
        if (i + 8 <= n && istAscii8(bytes.data() + i)) {
            i += 8;
            continue;
        }
        const int laenge = utf8Laenge(p + i, n - i);
        if (laenge == 0)
            return i;
        i += laenge;
    }
    return -1;
}

qsizetype ersteNichtAscii(QByteArrayView bytes, qsizetype ab)
{
    qsizetype i = ab;
    const qsizetype n = bytes.size();
    while (i + 8 <= n && istAscii8(bytes.data() + i))
        i += 8;
    for (; i < n; ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return i;
    return -1;
}

// The file line of a byte position, from 1; for messages only.
qsizetype zeileVon(QByteArrayView bytes, qsizetype position)
{
    qsizetype zeile = 1;
    for (qsizetype i = 0; i < position; ++i)
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')))
            ++zeile;
    return zeile;
}

const std::array<char16_t, 256>& win1252Tabelle()
{
    static const std::array<char16_t, 256> tabelle = [] {
        std::array<char16_t, 256> t{};
        char alle[256];
        for (int i = 0; i < 256; ++i)
            alle[i] = char(i);
        const QString text = ausWin1252(QByteArrayView(alle, 256));
        for (int i = 0; i < 256; ++i)
            t[std::size_t(i)] = text[i].unicode();
        return t;
    }();
    return tabelle;
}

// Decodes n bytes into ziel (room for n code units is enough in both encodings); returns the units written.
qsizetype dekodieren(const char* von, qsizetype n, char16_t* ziel, bool utf8)
{
    const auto* p = reinterpret_cast<const unsigned char*>(von);
    char16_t* z = ziel;
    qsizetype i = 0;
    if (!utf8) {
        const auto& tabelle = win1252Tabelle();
        for (; i < n; ++i)
            *z++ = p[i] < 0x80 ? char16_t(p[i]) : tabelle[p[i]];
        return z - ziel;
    }
    // The bytes were checked before: every sequence here is valid and complete (";", quotes and line
    // breaks are ASCII, so no field boundary falls inside one).
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            *z++ = c;
            ++i;
        } else if (c < 0xE0) {
            *z++ = char16_t(((c & 0x1F) << 6) | (p[i + 1] & 0x3F));
            i += 2;
        } else if (c < 0xF0) {
            *z++ = char16_t(((c & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F));
            i += 3;
        } else {
            const char32_t u = (char32_t(c & 0x07) << 18) | (char32_t(p[i + 1] & 0x3F) << 12)
                               | (char32_t(p[i + 2] & 0x3F) << 6) | char32_t(p[i + 3] & 0x3F);
            *z++ = char16_t(0xD800 + ((u - 0x10000) >> 10));
            *z++ = char16_t(0xDC00 + ((u - 0x10000) & 0x3FF));
            i += 4;
        }
    }
    return z - ziel;
}

bool nurLeerraum(const char* p, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i)
        if (p[i] != ' ' && p[i] != '\t' && p[i] != '\r' && p[i] != '\n')
            return false;
    return true;
}

// The end of an unquoted field: the next ";", CR or LF, or the end.
qsizetype feldEnde(const char* p, qsizetype pos, qsizetype n)
{
    while (pos < n) {
        const char c = p[pos];
        if (c == ';' || c == '\r' || c == '\n')
            return pos;
        ++pos;
    }
    return n;
}

// For a field opening with a quote at pos: the position of its closing quote when the field is a proper
// quoted field (inner quotes doubled, the closing one followed by ";", a line break or the end), else -1.
// The scan passes only doubled quotes, so a field that later proves unquoted costs no second long scan.
qsizetype schliessendesAnfuehrungszeichen(const char* p, qsizetype pos, qsizetype n)
{
    qsizetype k = pos + 1;
    for (;;) {
        const void* q = k < n ? std::memchr(p + k, '"', std::size_t(n - k)) : nullptr;
        if (!q)
            return -1;
        const qsizetype i = static_cast<const char*>(q) - p;
        if (i + 1 < n && p[i + 1] == '"') {
            k = i + 2;
            continue;
        }
        const qsizetype nach = i + 1;
        return (nach == n || p[nach] == ';' || p[nach] == '\r' || p[nach] == '\n') ? i : -1;
    }
}

qsizetype zeilenumbrueche(const char* p, qsizetype von, qsizetype bis)
{
    qsizetype anzahl = 0;
    for (qsizetype i = von; i < bis; ++i)
        if (p[i] == '\n' || (p[i] == '\r' && (i + 1 >= bis || p[i + 1] != '\n')))
            ++anzahl;
    return anzahl;
}

// The decoded cells of one record; grows to the longest record and is then reused.
class ZellPuffer {
public:
    void leeren()
    {
        m_groesse = 0;
        m_grenzen.clear();
    }
    // Room for n more code units.
    char16_t* platz(qsizetype n)
    {
        if (m_groesse + n > m_kapazitaet) {
            const qsizetype neu = std::max(m_groesse + n, m_kapazitaet * 2 + 256);
            auto daten = std::make_unique<char16_t[]>(std::size_t(neu));
            if (m_groesse > 0)
                std::memcpy(daten.get(), m_daten.get(), std::size_t(m_groesse) * sizeof(char16_t));
            m_daten = std::move(daten);
            m_kapazitaet = neu;
        }
        return m_daten.get() + m_groesse;
    }
    void geschrieben(qsizetype n) { m_groesse += n; }
    qsizetype groesse() const { return m_groesse; }
    void zelleEnde(qsizetype anfang) { m_grenzen.emplace_back(anfang, m_groesse - anfang); }

    std::span<const QStringView> zellen()
    {
        m_zellen.clear();
        for (const auto& [anfang, laenge] : m_grenzen)
            m_zellen.emplace_back(m_daten.get() + anfang, laenge);
        return m_zellen;
    }

private:
    std::unique_ptr<char16_t[]> m_daten;
    qsizetype m_groesse = 0, m_kapazitaet = 0;
    std::vector<std::pair<qsizetype, qsizetype>> m_grenzen;
    std::vector<QStringView> m_zellen;
};

} // namespace

CsvKodierung csvKodierung(QByteArrayView bytes, const QString& dateiName)
{
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        if (const qsizetype falsch = ungueltigesUtf8(bytes, 3); falsch >= 0)
            throw VeldraFehler(QStringLiteral("Die Datei %1 ist als UTF-8 gekennzeichnet, enthält aber in Zeile %2 "
                                              "Zeichen, die kein gültiges UTF-8 sind.")
                                   .arg(dateiName)
                                   .arg(zeileVon(bytes, falsch)));
        return CsvKodierung::Utf8MitBom;
    }
    const qsizetype erste = ersteNichtAscii(bytes, 0);
    if (erste < 0)
        return CsvKodierung::Win1252;
    return ungueltigesUtf8(bytes, erste) < 0 ? CsvKodierung::Utf8 : CsvKodierung::Win1252;
}

qsizetype csvDatensaetzeLesen(QByteArrayView bytes, const QString& dateiName,
                              const std::function<void(const CsvDatensatz&)>& jeDatensatz)
{
    const CsvKodierung kodierung = csvKodierung(bytes, dateiName);
    const bool utf8 = kodierung != CsvKodierung::Win1252;
    const char* p = bytes.data();
    const qsizetype n = bytes.size();
    qsizetype pos = kodierung == CsvKodierung::Utf8MitBom ? 3 : 0;

    ZellPuffer puffer;
    auto anhaengen = [&](qsizetype von, qsizetype laenge) {
        puffer.geschrieben(dekodieren(p + von, laenge, puffer.platz(laenge), utf8));
    };

    CsvDatensatz datensatz;
    qsizetype zeile = 1;
    while (pos < n) {
        datensatz.zeile = zeile;
        puffer.leeren();
        bool inhalt = false;
        for (;;) {
            const qsizetype anfang = puffer.groesse();
            const qsizetype schluss = pos < n && p[pos] == '"' ? schliessendesAnfuehrungszeichen(p, pos, n) : -1;
            if (schluss >= 0) {
                // Between the quotes: pieces up to each doubled quote, which stands for one.
                for (qsizetype k = pos + 1; k < schluss;) {
                    const void* q = std::memchr(p + k, '"', std::size_t(schluss - k));
                    const qsizetype stueck = q ? static_cast<const char*>(q) - p : schluss;
                    inhalt = inhalt || !nurLeerraum(p + k, stueck - k);
                    anhaengen(k, stueck - k);
                    if (q) {
                        *puffer.platz(1) = u'"';
                        puffer.geschrieben(1);
                        inhalt = true;
                    }
                    k = stueck + 2;
                }
                zeile += zeilenumbrueche(p, pos + 1, schluss);
                pos = schluss + 1;
            } else {
                const qsizetype ende = feldEnde(p, pos, n);
                inhalt = inhalt || !nurLeerraum(p + pos, ende - pos);
                anhaengen(pos, ende - pos);
                pos = ende;
            }
            puffer.zelleEnde(anfang);
            if (pos < n && p[pos] == ';') {
                ++pos;
                continue;
            }
            if (pos < n) {
                pos += (p[pos] == '\r' && pos + 1 < n && p[pos + 1] == '\n') ? 2 : 1;
                ++zeile;
            }
            break;
        }
        if (!inhalt)
            continue;
        datensatz.zellen = puffer.zellen();
        jeDatensatz(datensatz);
        ++datensatz.nummer;
    }
    return datensatz.nummer;
}

namespace {

bool hatIbanForm(QStringView feld)
{
    QVarLengthArray<char16_t, 40> iban;
    for (QChar c : feld) {
        if (c == u' ')
            continue;
        if (iban.size() >= 34)
            return false;
        iban.append(c.unicode());
    }
    if (iban.size() < 15)
        return false;
    auto buchstabe = [](char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
    auto ziffer = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    if (!buchstabe(iban[0]) || !buchstabe(iban[1]) || !ziffer(iban[2]) || !ziffer(iban[3]))
        return false;
    for (qsizetype i = 4; i < iban.size(); ++i)
        if (!buchstabe(iban[i]) && !ziffer(iban[i]))
            return false;
    return true;
}

} // namespace

bool ersteZeileIstDatensatz(const CsvDatensatz& erster)
{
    return Betrag::ausBetragsText(erster.zelle(3)).has_value() || hatIbanForm(erster.zelle(1));
}

QString datensatzBeschreibung(const CsvDatensatz& datensatz)
{
    return QStringLiteral("„%1“, IBAN %2, Betrag %3")
        .arg(datensatz.zelle(0).trimmed(), datensatz.zelle(1).trimmed(), datensatz.zelle(3).trimmed());
}
