/*
 * Scans a file's bytes piece by piece, without holding them, for three upper-cased patterns by
 * line and, optionally, for well-formed UTF-8. Each pattern is matched with a KMP failure table
 * built in the constructor. Its match state, stand, survives from one weiter call to the next, so
 * a match split across pieces continues where it stopped, and is reset at every line end. Lines
 * are counted only up to 5, because apart from the hash line in a container no pattern is looked
 * for after the fifth line. The caller feeds bytes through weiter, closes with ende, and may stop
 * early once fertig is true.
 */
#include "exchange/SepaVorpruefung.h"

#include <cstdint>
#include <cstring>

namespace {

// Upper-casing the ASCII letters is enough: no other Windows-1252 letter upper-cases into ASCII.
constexpr unsigned char gross(unsigned char c)
{
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

} // namespace

SepaVorpruefung::SepaVorpruefung(bool utf8Pruefen) : m_utf8Pruefen(utf8Pruefen)
{
    // Every text must fit rueckfall, so it may be at most 16 characters long; the longest here is
    // 14.
    const char* texte[kMuster] = {"<?XML VERSION=", "CONTAINER", "HASHALGORITHM"};
    for (int m = 0; m < kMuster; ++m) {
        Muster& mu = m_muster[std::size_t(m)];
        mu.text = texte[m];
        mu.laenge = int(std::strlen(texte[m]));
        mu.rueckfall[0] = 0;
        // rueckfall[i] is the length of the longest proper prefix of text[0..i] that is also its
        // suffix. For "HASHALGORITHM" it is 0 0 0 1 2 0…, so a mismatch after "HASHA" resumes as
        // if "HA" had been matched.
        for (int i = 1, k = 0; i < mu.laenge; ++i) {
            while (k > 0 && mu.text[i] != mu.text[k])
                k = mu.rueckfall[std::size_t(k - 1)];
            if (mu.text[i] == mu.text[k])
                ++k;
            mu.rueckfall[std::size_t(i)] = static_cast<unsigned char>(k);
        }
    }
}

bool SepaVorpruefung::musterAktiv(int m) const
{
    if (m_muster[std::size_t(m)].gefunden)
        return false;
    switch (m) {
    case Erkennung: return m_zeile == 0;
    case Container: return m_zeile < 5;
    default: return m_zeile < 5 || m_muster[Container].gefunden;
    }
}

bool SepaVorpruefung::fertig() const
{
    // Before the first line break nothing is settled, since the layout could still be EineZeile.
    // While UTF-8 is tracked and still valid, every further byte matters.
    if (m_zeile == 0 || (m_utf8Pruefen && m_utf8))
        return false;
    for (int m = 0; m < kMuster; ++m)
        if (musterAktiv(m))
            return false;
    return true;
}

SepaLayout SepaVorpruefung::layout() const
{
    // m_zeile is still 0 only when no line break was seen. "abc\n" already gives 1 and so counts
    // as Zeilen.
    if (m_zeile == 0)
        return SepaLayout::EineZeile;
    return m_muster[Container].gefunden ? SepaLayout::Container : SepaLayout::Zeilen;
}

void SepaVorpruefung::weiter(QByteArrayView stueck)
{
    const auto* p = reinterpret_cast<const unsigned char*>(stueck.data());
    const auto* e = p + stueck.size();
    zeilenStueck(p, e);
    // Once the bytes are known not to be UTF-8, the UTF-8 scan is skipped for the rest of the
    // file.
    if (m_utf8Pruefen && m_utf8)
        utf8Stueck(p, e);
}

void SepaVorpruefung::ende()
{
    m_ende = true;
    // A sequence whose continuation bytes never came makes the file no UTF-8.
    if (m_folge > 0)
        m_utf8 = false;
}

void SepaVorpruefung::zeilenStueck(const unsigned char* p, const unsigned char* e)
{
    bool aktiv[kMuster];
    bool irgendeins = false;
    // Bytes that can start an active pattern or end a line; everything else is passed over quickly while no
    // pattern is half matched. ("<" would stop at every tag: it only counts until the declaration was found.)
    std::array<bool, 256> wichtig;
    // Recomputes which patterns are active and which bytes are worth stopping at: line-end bytes
    // and each active pattern's first letter in both cases. OR-ing 0x20 turns 'C' into 'c' and
    // leaves '<' unchanged.
    const auto aktivSetzen = [&] {
        irgendeins = false;
        wichtig.fill(false);
        wichtig['\r'] = wichtig['\n'] = true;
        for (int m = 0; m < kMuster; ++m) {
            irgendeins |= aktiv[m] = musterAktiv(m);
            if (aktiv[m]) {
                const auto erstes = static_cast<unsigned char>(m_muster[std::size_t(m)].text[0]);
                wichtig[erstes] = wichtig[erstes | 0x20] = true;
            }
        }
    };
    aktivSetzen();
    // On the first line the scan goes on even with nothing active, because layout needs to see the
    // first line break.
    if (!irgendeins && m_zeile > 0)
        return;
    while (p < e) {
        // Bytes may be skipped only while no pattern is half matched, since a half match has to
        // see every byte.
        if (m_muster[0].stand == 0 && m_muster[1].stand == 0 && m_muster[2].stand == 0) {
            const unsigned char* vorher = p;
            while (p < e && !wichtig[*p])
                ++p;
            // Any skipped byte means the next LF no longer follows a CR directly.
            if (p != vorher)
                m_nachCr = false;
            if (p == e)
                break;
        }
        const unsigned char c = *p++;
        if (c == '\r' || c == '\n') {
            // CR LF ends one line, and a lone CR or LF also ends one. "a\r\nb" advances m_zeile
            // once; "a\n\rb" advances it twice.
            const bool lfNachCr = c == '\n' && m_nachCr;
            m_nachCr = c == '\r';
            if (lfNachCr)
                continue;
            if (m_zeile < 5)
                ++m_zeile;
            // A pattern counts only within one line.
            for (Muster& mu : m_muster)
                mu.stand = 0;
            aktivSetzen();
            // After the first line, with nothing active, the rest of this piece cannot change any
            // answer.
            if (!irgendeins)
                return;
            continue;
        }
        m_nachCr = false;
        const unsigned char g = gross(c);
        for (int m = 0; m < kMuster; ++m) {
            if (!aktiv[m])
                continue;
            Muster& mu = m_muster[std::size_t(m)];
            // On a mismatch the match falls back along the failure table instead of starting over,
            // so an overlapping start is not lost.
            while (mu.stand > 0 && g != static_cast<unsigned char>(mu.text[mu.stand]))
                mu.stand = mu.rueckfall[std::size_t(mu.stand - 1)];
            // A found pattern drops out of the active set, and the table of stopping bytes is
            // rebuilt. For example, '<' stops mattering once the declaration was found.
            if (g == static_cast<unsigned char>(mu.text[mu.stand]) && ++mu.stand == mu.laenge) {
                mu.gefunden = true;
                mu.stand = 0;
                aktivSetzen();
            }
        }
    }
}

// Tracks UTF-8 well-formedness across pieces: m_folge, m_min and m_max carry an open sequence from
// one piece to the next. The narrowed range applies only to the first continuation byte: after E0
// it is A0–BF (no overlong forms), after ED 80–9F (no surrogates), after F0 90–BF, and after F4
// 80–8F (nothing beyond U+10FFFF).
void SepaVorpruefung::utf8Stueck(const unsigned char* p, const unsigned char* e)
{
    while (p < e) {
        if (m_folge > 0) {
            const unsigned char c = *p++;
            // A byte outside the range, including an ASCII byte in the middle of a sequence, ends
            // the check for good.
            if (c < m_min || c > m_max) {
                m_utf8 = false;
                return;
            }
            // Continuation bytes after the first always allow the full 80–BF range.
            m_min = 0x80;
            m_max = 0xBF;
            --m_folge;
            continue;
        }
        // Eight ASCII bytes at a time.
        while (e - p >= 8) {
            // memcpy reads eight bytes without any alignment requirement. The high-bit mask gives
            // the same answer in either byte order.
            std::uint64_t acht;
            std::memcpy(&acht, p, 8);
            if (acht & 0x8080808080808080ull)
                break;
            p += 8;
        }
        if (p == e)
            break;
        const unsigned char c = *p++;
        if (c < 0x80)
            continue;
        // C0 and C1 can only start overlong two-byte forms, so they fall to the else branch
        // together with F5–FF and stray continuation bytes.
        if (c >= 0xC2 && c <= 0xDF) {
            m_folge = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            m_folge = 2;
            if (c == 0xE0)
                m_min = 0xA0;
            else if (c == 0xED)
                m_max = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            m_folge = 3;
            if (c == 0xF0)
                m_min = 0x90;
            else if (c == 0xF4)
                m_max = 0x8F;
        } else {
            m_utf8 = false;
            return;
        }
    }
}
