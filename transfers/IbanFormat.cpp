#include "transfers/IbanFormat.h"

#include "platform/Meldungswert.h"

#include <array>
#include <cstdint>

namespace {

struct Land {
    char16_t a, b;
    int laenge;
};

// The countries of the SEPA area and the lengths of their IBANs.
constexpr std::array<Land, 40> kLaender{{
    {u'A', u'D', 24}, {u'A', u'L', 28}, {u'A', u'T', 20}, {u'B', u'E', 16}, {u'B', u'G', 22}, {u'C', u'H', 21},
    {u'C', u'Y', 28}, {u'C', u'Z', 24}, {u'D', u'E', 22}, {u'D', u'K', 18}, {u'E', u'E', 20}, {u'E', u'S', 24},
    {u'F', u'I', 18}, {u'F', u'R', 27}, {u'G', u'B', 22}, {u'G', u'I', 23}, {u'G', u'R', 27}, {u'H', u'R', 21},
    {u'H', u'U', 28}, {u'I', u'E', 22}, {u'I', u'S', 26}, {u'I', u'T', 27}, {u'L', u'I', 21}, {u'L', u'T', 20},
    {u'L', u'U', 20}, {u'L', u'V', 21}, {u'M', u'C', 27}, {u'M', u'D', 24}, {u'M', u'E', 22}, {u'M', u'K', 19},
    {u'M', u'T', 31}, {u'N', u'L', 18}, {u'N', u'O', 15}, {u'P', u'L', 28}, {u'P', u'T', 25}, {u'R', u'O', 24},
    {u'S', u'E', 24}, {u'S', u'I', 19}, {u'S', u'K', 24}, {u'S', u'M', 27},
}};
constexpr Land kVatikan{u'V', u'A', 22};

} // namespace

int ibanLaengeDesLandes(QStringView land)
{
    if (land.size() != 2)
        return 0;
    const char16_t a = land[0].unicode(), b = land[1].unicode();
    if (a == u'D' && b == u'E') // nearly every IBAN a list holds
        return 22;
    if (a == kVatikan.a && b == kVatikan.b)
        return kVatikan.laenge;
    for (const Land& l : kLaender)
        if (l.a == a && l.b == b)
            return l.laenge;
    return 0;
}

IbanBefund ibanFormPruefen(QStringView iban)
{
    // One pass for the characters; the text without blanks fits 34 places or is too long anyway.
    enum : unsigned char { Ziffer = 1, Gross = 2, Klein = 4, Blank = 8, Fremd = 16 };
    static constexpr std::array<unsigned char, 128> kKlasse = [] {
        std::array<unsigned char, 128> k{};
        for (char16_t c = 0; c < 128; ++c)
            k[c] = asciiZiffer(c) ? Ziffer : asciiGross(c) ? Gross : asciiKlein(c) ? Klein : c == u' ' ? Blank : Fremd;
        return k;
    }();
    const auto klasse = [](char16_t c) { return c < 128 ? unsigned(kKlasse[c]) : unsigned(Fremd); };
    char16_t puffer[40];
    const char16_t* z = reinterpret_cast<const char16_t*>(iban.utf16());
    int n = 0;
    bool zuLang = false;
    unsigned alle = 0, nachLand = 0; // the classes of all characters, and of those beyond the first two places
    if (iban.size() <= qsizetype(std::size(puffer))) {
        // Without branches: most IBANs hold no blank, and are judged where they stand.
        for (qsizetype k = 0; k < iban.size(); ++k) {
            const unsigned c = klasse(z[k]);
            alle |= c;
            nachLand |= k >= 2 ? c : 0;
        }
        n = int(iban.size());
    }
    if (n == 0 || (alle & Blank)) {
        alle = nachLand = 0;
        n = 0;
        for (QChar qc : iban) {
            const char16_t c = qc.unicode();
            if (c == u' ')
                continue;
            alle |= klasse(c);
            nachLand |= n >= 2 ? klasse(c) : 0;
            if (n < int(std::size(puffer)))
                puffer[n++] = c;
            else
                zuLang = true;
        }
        z = puffer;
    }
    const bool fremde = alle & Fremd, kleine = alle & Klein, buchstabeNachLand = nachLand & (Gross | Klein);
    if (n == 0)
        return IbanBefund::Leer;
    if (fremde)
        return IbanBefund::Zeichen;
    if (kleine)
        return IbanBefund::Kleinbuchstaben;
    const int laenge = n >= 2 ? ibanLaengeDesLandes(QStringView(z, 2)) : 0;
    if (laenge == 0)
        return IbanBefund::Land;
    if (zuLang || n != laenge)
        return IbanBefund::Laenge;
    if (!asciiZiffer(z[2]) || !asciiZiffer(z[3]))
        return IbanBefund::Pruefziffer;
    // The first four characters go to the end; letters count 10 to 35; the remainder must be 1.
    if (!buchstabeNachLand) {
        // Digits after the country, as in every German IBAN: each digit times its power of ten modulo 97, summed
        // (products independent of each other, no division but the last). A digit at place k has n + 5 - k
        // digits after it once the first four characters stand at the end, the country's letters as two each.
        static constexpr std::array<std::uint32_t, 48> kZehnerpotenz = [] {
            std::array<std::uint32_t, 48> p{};
            std::uint32_t r = 1;
            for (std::uint32_t& x : p) {
                x = r;
                r = r * 10 % 97;
            }
            return p;
        }();
        std::uint32_t summe = 0;
        for (int k = 4; k < n; ++k)
            summe += std::uint32_t(z[k] - u'0') * kZehnerpotenz[std::size_t(n + 5 - k)];
        summe += std::uint32_t(z[0] - u'A' + 10) * kZehnerpotenz[4] + std::uint32_t(z[1] - u'A' + 10) * kZehnerpotenz[2]
            + std::uint32_t(z[2] - u'0') * 10 + std::uint32_t(z[3] - u'0');
        return summe % 97 == 1 ? IbanBefund::Ok : IbanBefund::Pruefziffer;
    }
    // Seven or eight digits at a time: four divisions per IBAN rather than one per character, which a check of a
    // million IBANs feels.
    std::uint64_t rest = 0;
    std::uint64_t zusammen = 0, stellen = 1;
    const auto anhaengen = [&](char16_t c) {
        const bool zahl = asciiZiffer(c);
        zusammen = zusammen * (zahl ? 10 : 100) + (zahl ? c - u'0' : c - u'A' + 10);
        stellen *= zahl ? 10 : 100;
        if (stellen >= 10'000'000) {
            rest = (rest * stellen + zusammen) % 97;
            zusammen = 0;
            stellen = 1;
        }
    };
    for (int k = 4; k < n; ++k)
        anhaengen(z[k]);
    for (int k = 0; k < 4; ++k)
        anhaengen(z[k]);
    rest = (rest * stellen + zusammen) % 97;
    return rest == 1 ? IbanBefund::Ok : IbanBefund::Pruefziffer;
}

QString ibanBefundText(IbanBefund befund, QStringView iban)
{
    QString ohneBlanks;
    for (QChar c : iban)
        if (c != u' ')
            ohneBlanks += c;
    // The length is counted on the whole; the message shows a long one shortened.
    const qsizetype laenge = ohneBlanks.size();
    const QString land = ohneBlanks.left(2);
    ohneBlanks = wertFuerMeldung(ohneBlanks);
    switch (befund) {
    case IbanBefund::Ok: return {};
    case IbanBefund::Leer: return QStringLiteral("IBAN fehlt");
    case IbanBefund::Kleinbuchstaben: return QStringLiteral("IBAN %1 enthält Kleinbuchstaben").arg(ohneBlanks);
    case IbanBefund::Zeichen:
        return QStringLiteral("IBAN %1 enthält andere Zeichen als Buchstaben und Ziffern").arg(ohneBlanks);
    case IbanBefund::Land:
        return QStringLiteral("IBAN %1: das Länderkennzeichen %2 gehört nicht zum SEPA-Raum")
            .arg(ohneBlanks, wertFuerMeldung(land));
    case IbanBefund::Laenge:
        return QStringLiteral("IBAN %1 hat %2 statt %3 Stellen")
            .arg(ohneBlanks)
            .arg(laenge)
            .arg(ibanLaengeDesLandes(land));
    case IbanBefund::Pruefziffer: return QStringLiteral("IBAN %1: die Prüfziffer ist falsch").arg(ohneBlanks);
    }
    return {};
}

QString ibanKuerzerText(QStringView iban)
{
    const int laenge = iban.size() >= 2 ? ibanLaengeDesLandes(iban.first(2).toString().toUpper()) : 0;
    return QStringLiteral("IBAN fehlt oder kürzer als %1 Stellen").arg(laenge > 0 ? laenge : 22);
}
