#include "exchange/CsvLeser.h"

#include "exchange/Grenzen.h"
#include "platform/Konvertierung.h"
#include "platform/Meldungswert.h"
#include "platform/TextDatei.h"
#include "platform/VeldraFehler.h"
#include "platform/Win1252.h"

#include <QVarLengthArray>

#include <array>
#include <bit>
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

// The length of the valid UTF-8 sequence at p (n bytes available): 0 when the bytes there are no UTF-8
// (overlong forms, surrogates, beyond U+10FFFF), -1 when they end inside a sequence that is valid so far.
int utf8Laenge(const unsigned char* p, qsizetype n)
{
    const unsigned char c = p[0];
    if (c < 0x80)
        return 1;
    int laenge;
    unsigned char von = 0x80, bis = 0xBF; // the range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        laenge = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        laenge = 3;
        von = c == 0xE0 ? 0xA0 : 0x80;
        bis = c == 0xED ? 0x9F : 0xBF;
    } else if (c >= 0xF0 && c <= 0xF4) {
        laenge = 4;
        von = c == 0xF0 ? 0x90 : 0x80;
        bis = c == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    for (int i = 1; i < laenge; ++i) {
        if (i >= n)
            return -1;
        if (p[i] < (i == 1 ? von : 0x80) || p[i] > (i == 1 ? bis : 0xBF))
            return 0;
    }
    return laenge;
}

// UTF-8 checked from von on: bis is the first byte that is not UTF-8 (ungueltig), or the first byte of a
// sequence cut off by the end of the window while the file goes on, or n.
struct Utf8Pruefung {
    qsizetype bis;
    bool ungueltig;
};

Utf8Pruefung utf8Pruefen(const char* p, qsizetype von, qsizetype n, bool dateiEnde)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    qsizetype i = von;
    while (i < n) {
        if (i + 8 <= n && istAscii8(p + i)) {
            i += 8;
            continue;
        }
        const int laenge = utf8Laenge(u + i, n - i);
        if (laenge == 0 || (laenge < 0 && dateiEnde))
            return {i, true};
        if (laenge < 0)
            return {i, false};
        i += laenge;
    }
    return {n, false};
}

qsizetype ersteNichtAscii(const char* p, qsizetype von, qsizetype n)
{
    qsizetype i = von;
    while (i + 8 <= n && istAscii8(p + i))
        i += 8;
    for (; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80)
            return i;
    return -1;
}

qsizetype zeilenumbrueche(const char* p, qsizetype von, qsizetype bis)
{
    qsizetype anzahl = 0;
    for (qsizetype i = von; i < bis; ++i)
        if (p[i] == '\n' || (p[i] == '\r' && (i + 1 >= bis || p[i + 1] != '\n')))
            ++anzahl;
    return anzahl;
}

VeldraFehler kaputtesUtf8(const QString& dateiName, qsizetype zeile)
{
    return VeldraFehler(QStringLiteral("Die Datei %1 ist als UTF-8 gekennzeichnet, enthält aber in Zeile %2 Zeichen, "
                                       "die kein gültiges UTF-8 sind.")
                            .arg(dateiName)
                            .arg(zeile));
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
            *z++ = tabelle[p[i]];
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

static_assert(std::endian::native == std::endian::little, "feldEnde counts bytes from the low end of a word");

// Marks the bytes of w that equal b (the lowest mark is exact, which is all feldEnde needs).
constexpr std::uint64_t gleicheBytes(std::uint64_t w, unsigned char b)
{
    const std::uint64_t x = w ^ (0x0101010101010101ull * b);
    return (x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull;
}

// The end of an unquoted field: the next ";", CR or LF, or n. Eight bytes at a time: this scan is most of
// the reader's work.
qsizetype feldEnde(const char* p, qsizetype pos, qsizetype n)
{
    for (; pos + 8 <= n; pos += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + pos, 8);
        if (const std::uint64_t treffer = gleicheBytes(w, ';') | gleicheBytes(w, '\r') | gleicheBytes(w, '\n'))
            return pos + (std::countr_zero(treffer) >> 3);
    }
    for (; pos < n; ++pos)
        if (p[pos] == ';' || p[pos] == '\r' || p[pos] == '\n')
            return pos;
    return n;
}

constexpr qsizetype kUnzitiert = -1, kMehrDaten = -2;

// For a field opening with a quote at pos: the position of its closing quote when the field is a proper
// quoted field (inner quotes doubled, the closing one followed by ";", a line break or the end of the file),
// kUnzitiert when it is not, kMehrDaten when the window ends before that shows. The scan passes only doubled
// quotes, so a field that proves unquoted costs no second long scan of a later field.
qsizetype schliessendesAnfuehrungszeichen(const char* p, qsizetype pos, qsizetype n, bool dateiEnde)
{
    qsizetype k = pos + 1;
    for (;;) {
        const void* q = k < n ? std::memchr(p + k, '"', std::size_t(n - k)) : nullptr;
        if (!q)
            return dateiEnde ? kUnzitiert : kMehrDaten;
        const qsizetype i = static_cast<const char*>(q) - p;
        if (i + 1 >= n)
            return dateiEnde ? i : kMehrDaten;
        if (p[i + 1] == '"') {
            k = i + 2;
            continue;
        }
        return (p[i + 1] == ';' || p[i + 1] == '\r' || p[i + 1] == '\n') ? i : kUnzitiert;
    }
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

// The parser over a window of the file's bytes: all of them, or a piece at a time from a source. A record
// that runs past the window is parsed again once more bytes are there, so both ways give the same records.
class Parser {
public:
    Parser(QByteArrayView bytes, const QString& dateiName)
        : m_dateiName(dateiName), m_p(bytes.data()), m_n(bytes.size()), m_dateiEnde(true)
    { }
    Parser(const CsvQuelle& quelle, const QString& dateiName, qsizetype stueck)
        : m_dateiName(dateiName), m_quelle(quelle), m_stueck(std::max<qsizetype>(stueck, 1))
    { }

    qsizetype lesen(const std::function<void(const CsvDatensatz&)>& jeDatensatz)
    {
        while (m_n < 3 && nachladen()) { }
        if (QByteArrayView(m_p, m_n).startsWith("\xEF\xBB\xBF")) {
            m_pos = m_geprueft = 3;
            m_kodierung = Kodierung::Utf8MitBom;
        }
        CsvDatensatz datensatz;
        for (;;) {
            kodierungPruefen();
            if (m_pos >= m_n && m_dateiEnde)
                break;
            datensatz.zeile = m_zeile;
            bool inhalt = false;
            const qsizetype anfang = m_pos;
            if (m_pos >= m_n || !datensatzLesen(inhalt)) {
                zuLangPruefen(m_n - m_pos);
                nachladen();
                continue;
            }
            zuLangPruefen(m_pos - anfang);
            if (!inhalt)
                continue;
            datensatz.zellen = m_zellen.zellen();
            jeDatensatz(datensatz);
            ++datensatz.nummer;
        }
        return datensatz.nummer;
    }

private:
    // A record far longer than any list holds is not read on into memory: the reading stops with its line.
    void zuLangPruefen(qsizetype bytes) const
    {
        if (bytes > kLaengsterCsvDatensatz)
            throw VeldraFehler(
                QStringLiteral("Die Datei %1 wurde nicht gelesen: Der Datensatz in Zeile %2 ist länger als "
                               "1 MB; so lange Felder hat keine Überweisungsliste.")
                    .arg(m_dateiName)
                    .arg(m_zeile));
    }

    enum class Kodierung {
        Offen, // only ASCII so far: every reading is the same
        Win1252,
        Utf8, // no byte-order mark, and the whole file checked
        Utf8MitBom, // checked piece by piece as the bytes come
    };

    // Keeps the window from the record being read on, moved to the front, and reads more after it.
    // False when the file's end was known already.
    bool nachladen()
    {
        if (m_dateiEnde)
            return false;
        const qsizetype rest = m_n - m_pos;
        if (rest > m_kapazitaet / 2 || !m_puffer) {
            // A record longer than half the buffer: room for it and as much again.
            const qsizetype neu = std::max(m_stueck, std::max(m_kapazitaet, rest) * 2);
            auto puffer = std::make_unique<char[]>(std::size_t(neu));
            if (rest > 0)
                std::memcpy(puffer.get(), m_p + m_pos, std::size_t(rest));
            m_puffer = std::move(puffer);
            m_kapazitaet = neu;
        } else if (rest > 0 && m_pos > 0) {
            std::memmove(m_puffer.get(), m_p + m_pos, std::size_t(rest));
        }
        m_geprueft = std::max<qsizetype>(m_geprueft - m_pos, 0);
        m_pos = 0;
        m_p = m_puffer.get();
        const qsizetype gelesen = m_quelle.lesen(m_puffer.get() + rest, m_kapazitaet - rest);
        m_gelesen += gelesen;
        m_n = rest + gelesen;
        m_dateiEnde = gelesen == 0;
        return true;
    }

    // Before bytes are decoded their encoding must be settled: at the first byte beyond ASCII the rest of
    // the file is checked for UTF-8 as far as that takes.
    void kodierungPruefen()
    {
        if (m_kodierung == Kodierung::Win1252 || m_kodierung == Kodierung::Utf8 || m_geprueft >= m_n)
            return;
        if (m_kodierung == Kodierung::Utf8MitBom) {
            const Utf8Pruefung r = utf8Pruefen(m_p, m_geprueft, m_n, m_dateiEnde);
            if (r.ungueltig)
                throw kaputtesUtf8(m_dateiName, m_zeile + zeilenumbrueche(m_p, m_pos, r.bis));
            m_geprueft = r.bis;
            return;
        }
        qsizetype k = ersteNichtAscii(m_p, m_geprueft, m_n);
        if (k < 0) {
            m_geprueft = m_n;
            return;
        }
        for (;;) {
            const Utf8Pruefung r = utf8Pruefen(m_p, k, m_n, m_dateiEnde);
            if (r.ungueltig) {
                m_kodierung = Kodierung::Win1252;
                return;
            }
            if (r.bis >= m_n && m_dateiEnde) {
                m_kodierung = Kodierung::Utf8;
                return;
            }
            if (m_quelle.springen) {
                m_kodierung = vorausPruefen(r.bis);
                return;
            }
            // The window ends first: read on; the window keeps everything from the record on.
            const qsizetype verschoben = m_pos;
            nachladen();
            k = r.bis - verschoben;
        }
    }

    // Checks the rest of the file for UTF-8 from the window's byte ab on (a sequence cut off by the window's
    // end) through a scratch buffer, then goes back to where the window ends.
    Kodierung vorausPruefen(qsizetype ab)
    {
        const qint64 zurueck = m_gelesen;
        const qsizetype groesse = std::max<qsizetype>(m_stueck, 8);
        auto voraus = std::make_unique<char[]>(std::size_t(groesse));
        qsizetype rest = m_n - ab;
        std::memcpy(voraus.get(), m_p + ab, std::size_t(rest));
        Kodierung ergebnis;
        for (;;) {
            const qsizetype gelesen = m_quelle.lesen(voraus.get() + rest, groesse - rest);
            const Utf8Pruefung r = utf8Pruefen(voraus.get(), 0, rest + gelesen, gelesen == 0);
            if (r.ungueltig || gelesen == 0) {
                ergebnis = r.ungueltig ? Kodierung::Win1252 : Kodierung::Utf8;
                break;
            }
            rest = rest + gelesen - r.bis;
            std::memmove(voraus.get(), voraus.get() + r.bis, std::size_t(rest));
        }
        m_quelle.springen(zurueck);
        return ergebnis;
    }

    // One record from m_pos on into the cells; false when the window ends before the record does.
    bool datensatzLesen(bool& inhalt)
    {
        const char* p = m_p;
        const qsizetype n = m_n;
        const bool utf8 = m_kodierung == Kodierung::Utf8 || m_kodierung == Kodierung::Utf8MitBom;
        qsizetype pos = m_pos, zeile = m_zeile;
        auto anhaengen = [&](qsizetype von, qsizetype laenge) {
            m_zellen.geschrieben(dekodieren(p + von, laenge, m_zellen.platz(laenge), utf8));
        };
        m_zellen.leeren();
        inhalt = false;
        for (;;) {
            if (pos >= n && !m_dateiEnde)
                return false;
            const qsizetype anfang = m_zellen.groesse();
            const qsizetype schluss
                = pos < n && p[pos] == '"' ? schliessendesAnfuehrungszeichen(p, pos, n, m_dateiEnde) : kUnzitiert;
            if (schluss == kMehrDaten)
                return false;
            if (schluss >= 0) {
                // Between the quotes: pieces up to each doubled quote, which stands for one.
                for (qsizetype k = pos + 1; k < schluss;) {
                    const void* q = std::memchr(p + k, '"', std::size_t(schluss - k));
                    const qsizetype stueck = q ? static_cast<const char*>(q) - p : schluss;
                    inhalt = inhalt || !nurLeerraum(p + k, stueck - k);
                    anhaengen(k, stueck - k);
                    if (q) {
                        *m_zellen.platz(1) = u'"';
                        m_zellen.geschrieben(1);
                        inhalt = true;
                    }
                    k = stueck + 2;
                }
                zeile += zeilenumbrueche(p, pos + 1, schluss);
                pos = schluss + 1;
            } else {
                const qsizetype ende = feldEnde(p, pos, n);
                if (ende >= n && !m_dateiEnde)
                    return false;
                inhalt = inhalt || !nurLeerraum(p + pos, ende - pos);
                anhaengen(pos, ende - pos);
                pos = ende;
            }
            m_zellen.zelleEnde(anfang);
            if (pos < n && p[pos] == ';') {
                ++pos;
                continue;
            }
            if (pos < n) {
                if (p[pos] == '\r' && pos + 1 >= n && !m_dateiEnde)
                    return false; // CR LF or a lone CR: the next byte tells
                pos += (p[pos] == '\r' && pos + 1 < n && p[pos + 1] == '\n') ? 2 : 1;
                ++zeile;
            }
            m_pos = pos;
            m_zeile = zeile;
            return true;
        }
    }

    QString m_dateiName;
    CsvQuelle m_quelle;
    qsizetype m_stueck = 0;
    std::unique_ptr<char[]> m_puffer;
    qsizetype m_kapazitaet = 0;
    const char* m_p = nullptr;
    qsizetype m_n = 0; // bytes in the window
    qint64 m_gelesen = 0; // bytes taken from the source: where the window ends in the file
    bool m_dateiEnde = false; // the window reaches the end of the file
    qsizetype m_pos = 0; // where the next record begins
    qsizetype m_zeile = 1; // its file line
    qsizetype m_geprueft = 0; // the window's bytes before this are settled for their encoding
    Kodierung m_kodierung = Kodierung::Offen;
    ZellPuffer m_zellen;
};

} // namespace

CsvKodierung csvKodierung(QByteArrayView bytes, const QString& dateiName)
{
    const char* p = bytes.data();
    const qsizetype n = bytes.size();
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        if (const Utf8Pruefung r = utf8Pruefen(p, 3, n, true); r.ungueltig)
            throw kaputtesUtf8(dateiName, 1 + zeilenumbrueche(p, 0, r.bis));
        return CsvKodierung::Utf8MitBom;
    }
    const qsizetype erste = ersteNichtAscii(p, 0, n);
    if (erste < 0)
        return CsvKodierung::Win1252;
    return utf8Pruefen(p, erste, n, true).ungueltig ? CsvKodierung::Win1252 : CsvKodierung::Utf8;
}

qsizetype csvDatensaetzeLesen(QByteArrayView bytes, const QString& dateiName,
                              const std::function<void(const CsvDatensatz&)>& jeDatensatz)
{
    return Parser(bytes, dateiName).lesen(jeDatensatz);
}

qsizetype csvDatensaetzeLesen(const CsvQuelle& quelle, const QString& dateiName,
                              const std::function<void(const CsvDatensatz&)>& jeDatensatz, qsizetype stueck)
{
    return Parser(quelle, dateiName, stueck).lesen(jeDatensatz);
}

qsizetype csvDateiLesen(const QString& pfad, const std::function<void(const CsvDatensatz&)>& jeDatensatz)
{
    EingabeDatei datei(pfad);
    CsvQuelle quelle;
    quelle.lesen = [&](char* ziel, qsizetype hoechstens) { return datei.lesen(ziel, hoechstens); };
    // A pipe cannot go back; the reader then keeps what it looked ahead at.
    if (datei.groesse() >= 0)
        quelle.springen = [&](qint64 position) { datei.springen(position); };
    return csvDatensaetzeLesen(quelle, pfad, jeDatensatz);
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
        .arg(wertFuerMeldung(datensatz.zelle(0).trimmed()), wertFuerMeldung(datensatz.zelle(1).trimmed()),
             wertFuerMeldung(datensatz.zelle(3).trimmed()));
}

QString ersteZeileHinweis(const QString& dateiName, const CsvDatensatz& erster)
{
    return QStringLiteral("Die erste Zeile der Datei %1 ist keine Überschrift, sondern ein Datensatz (%2); sie wurde "
                          "als Datensatz übernommen.")
        .arg(dateiName, datensatzBeschreibung(erster));
}

std::optional<Betrag> csvBetrag(const CsvDatensatz& datensatz, QString* fehler)
{
    const QStringView text = datensatz.zelle(3);
    const std::optional<Betrag> betrag = Betrag::ausBetragsText(text);
    if (!betrag && fehler)
        *fehler = QStringLiteral("Zeile %1: %2")
                      .arg(datensatz.zeile)
                      .arg(text.trimmed().isEmpty() ? QStringLiteral("Betrag fehlt") : betragsFehler(text.toString()));
    return betrag;
}
