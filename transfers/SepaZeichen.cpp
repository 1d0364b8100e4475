/*
 * Turns text into the characters a SEPA field may carry. A fixed set of ASCII characters passes
 * through. German umlauts and ß are spelt out. Other letters in the two Latin ranges become their
 * base letters, taken from a table that is worked out once from Qt's Unicode decompositions.
 * Anything else becomes a blank or is dropped. The public filters share these lookups but differ
 * in what they keep as it stands.
 */
#include "transfers/SepaZeichen.h"

#include <QChar>
#include <array>
#include <cstring>

namespace {

const char* umlautErsatz(char16_t c)
{
    switch (c) {
    case u'Ä': return "AE";
    case u'Ö': return "OE";
    case u'Ü': return "UE";
    case u'ä': return "ae";
    case u'ö': return "oe";
    case u'ü': return "ue";
    case u'ß': return "ss";
    default: return nullptr;
    }
}

// Latin letters that Unicode does not compose from a base letter and a mark.
const char* eigenerErsatz(char16_t c)
{
    switch (c) {
    case u'Æ': return "AE";
    case u'æ': return "ae";
    case u'Œ': return "OE";
    case u'œ': return "oe";
    case u'Ø': return "O";
    case u'ø': return "o";
    case u'Ł': return "L";
    case u'ł': return "l";
    case u'Đ': return "D";
    case u'đ': return "d";
    case u'Ð': return "D";
    case u'ð': return "d";
    case u'Þ': return "TH";
    case u'þ': return "th";
    case u'Ħ': return "H";
    case u'ħ': return "h";
    case u'ı': return "i";
    case u'Ŀ': return "L";
    case u'ŀ': return "l";
    case u'ĸ': return "k";
    case u'Ŋ': return "N";
    case u'ŋ': return "n";
    case u'Ŧ': return "T";
    case u'ŧ': return "t";
    case u'ſ': return "s";
    case u'ƀ': return "b";
    case u'Ɨ': return "I";
    case u'ƚ': return "l";
    case u'Ƶ': return "Z";
    case u'ƶ': return "z";
    case u'Ǥ': return "G";
    case u'ǥ': return "g";
    case u'Ə': return "E";
    case u'ə': return "e";
    default: return nullptr;
    }
}

bool asciiBuchstabe(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// The base letters of a Latin letter: its decomposition without the marks, followed down to plain letters
// ("ǖ" is "ü" with a macron, "ü" is "u" with a diaeresis). Empty when something else is left.
bool basisBuchstaben(char16_t c, QString& ziel, int tiefe = 0)
{
    if (asciiBuchstabe(c)) {
        ziel += QChar(c);
        return true;
    }
    if (const char* e = eigenerErsatz(c)) {
        ziel += QLatin1StringView(e);
        return true;
    }
    const QChar qc(c);
    // Recursion stops after five levels. A character with no decomposition that is neither an
    // ASCII letter nor in eigenerErsatz fails here. For example, "ǖ" decomposes to "ü" plus a
    // macron, and "ü" to "u" plus a diaeresis, giving "u".
    if (tiefe > 4 || qc.decompositionTag() == QChar::NoDecomposition)
        return false;
    // Stays false when the decomposition held only marks, so a lone mark yields no letter.
    bool buchstabe = false;
    for (QChar teil : qc.decomposition()) {
        if (teil.isMark())
            continue;
        // One part that is neither a mark nor a letter fails the whole character, even if earlier
        // parts already wrote into ziel.
        if (!basisBuchstaben(teil.unicode(), ziel, tiefe + 1))
            return false;
        buchstabe = true;
    }
    return buchstabe;
}

// The Latin blocks: Latin-1 letters, Extended-A and -B, and Extended Additional (Vietnamese and others).
struct Bereich {
    char16_t von, bis;
};
constexpr Bereich kBereiche[] = {{0x00C0, 0x024F}, {0x1E00, 0x1EFF}};
constexpr int kBereichGroesse(const Bereich& b)
{
    return b.bis - b.von + 1;
}
// 400 entries for the first range and 256 for the second, 656 in all; the second range's entries
// start at index 400.
constexpr int kEintraege = kBereichGroesse(kBereiche[0]) + kBereichGroesse(kBereiche[1]);

struct Ersatz {
    // Three characters and a terminator. An entry never filled stays empty, and sepaZeichenErsatz
    // reports that as no replacement.
    char text[4] = {};
};

// Worked out once from the Unicode data Qt carries: a lookup per character in the writer's loop.
const std::array<Ersatz, kEintraege>& ersatzTabelle()
{
    // Built on first use; the language makes this initialisation happen once, even with several
    // threads.
    static const std::array<Ersatz, kEintraege> tabelle = [] {
        std::array<Ersatz, kEintraege> t{};
        int i = 0;
        for (const Bereich& b : kBereiche)
            for (int c = b.von; c <= b.bis; ++c, ++i) {
                // Umlauts take their fixed spelling before any decomposition, so "Ä" becomes "AE"
                // and not "A".
                const char* fest = umlautErsatz(char16_t(c));
                QString basis;
                if (fest)
                    basis = QLatin1StringView(fest);
                else if (!basisBuchstaben(char16_t(c), basis))
                    continue;
                // A replacement of four or more characters does not fit an entry and is left out,
                // so that character gets no replacement.
                if (basis.isEmpty() || basis.size() >= qsizetype(sizeof(Ersatz::text)))
                    continue;
                const QByteArray latin = basis.toLatin1();
                std::memcpy(t[std::size_t(i)].text, latin.constData(), std::size_t(latin.size()));
            }
        return t;
    }();
    return tabelle;
}

} // namespace

bool sepaZeichenErlaubt(char16_t c)
{
    return c == u' ' || (c >= u'0' && c <= u'9') || asciiBuchstabe(c) || (c >= 91 && c <= 96) || c == u'(' || c == u')'
        || c == u'+' || c == u',' || c == u'-' || c == u'.' || c == u'/' || c == u':' || c == u'?' || c == u'\''
        || c == u'&';
}

const char* sepaZeichenErsatz(char16_t c)
{
    // The offset adds up the sizes of the ranges before the one hit. For example, U+1E00 lands at
    // index 400.
    int versatz = 0;
    for (const Bereich& b : kBereiche) {
        if (c >= b.von && c <= b.bis) {
            const char* text = ersatzTabelle()[std::size_t(versatz + (c - b.von))].text;
            return *text ? text : nullptr;
        }
        versatz += kBereichGroesse(b);
    }
    return nullptr;
}

bool sepaZeichenBleibt(char16_t c)
{
    return sepaZeichenErlaubt(c) || sepaZeichenErsatz(c);
}

QString SepaZeichenFiltern(QStringView text)
{
    QString ergebnis;
    ergebnis.reserve(text.size());
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        // Unlike sepaText, this keeps umlauts and ß unchanged, and replaces only the other Latin
        // letters.
        if (sepaZeichenErlaubt(c) || umlautErsatz(c))
            ergebnis += qc;
        else if (const char* ersatz = sepaZeichenErsatz(c))
            ergebnis += QLatin1StringView(ersatz);
        else
            ergebnis += u' ';
    }
    return ergebnis;
}

QString UmlauteErsetzen(QStringView text)
{
    QString ergebnis;
    ergebnis.reserve(text.size());
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        // Any other character with a code of 196 or above is dropped, not replaced by a blank.
        // Characters below 196 pass through unchanged.
        if (const char* ersatz = umlautErsatz(c))
            ergebnis += QLatin1StringView(ersatz, 2);
        else if (c < 196)
            ergebnis += qc;
    }
    return ergebnis;
}

QString sepaText(QStringView text)
{
    QString ergebnis;
    ergebnis.reserve(text.size());
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        // Allowed characters first, then the table, which also spells out umlauts. Every character
        // without a replacement becomes one blank, so only spelt-out letters change the length.
        if (sepaZeichenErlaubt(c))
            ergebnis += qc;
        else if (const char* ersatz = sepaZeichenErsatz(c))
            ergebnis += QLatin1StringView(ersatz);
        else
            ergebnis += u' ';
    }
    return ergebnis;
}
