// Routines and methods rewritten for speed, each against its former straightforward form, kept here as the
// reference, over many account numbers.

#include "digitor/Methoden.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace digitor;

namespace {

// Digits with many zeros, so that leading zeros and zero runs, which several rules skip, occur often.
Kontotext ZufallsKonto(std::mt19937_64& zufall)
{
    // Every digit is set below, so the zero start only matters for the type.
    Kontotext k{};
    // Between 0 and 10 leading zeros. Up to the text length, this can make the whole text zero.
    const auto nullen = zufall() % 11;
    for (std::size_t i = 0; i < k.size(); ++i)
        k[i] = i < nullen || zufall() % 4 == 0 ? 0 : static_cast<std::uint8_t>(zufall() % 10);
    return k;
}

// Turns digits back into characters for failure messages.
std::string Text(const Kontotext& k)
{
    std::string s;
    for (auto z : k)
        s += static_cast<char>('0' + z);
    return s;
}

namespace frueher {

// Reference form. It walks one weight character per position, using 1-based positions, until the
// position leaves the range. Reading from the right allows positions 1 to N. Reading from the left
// allows 1 to N-1. With the default start, reading from the right begins at N-1, and reading from
// the left begins at 1.
template <std::size_t N>
int GewichteteSumme(const std::array<std::uint8_t, N>& text, std::string_view gewichte, Richtung richtung, int start,
                    bool quersumme, Reduktion reduktion)
{
    constexpr int laenge = static_cast<int>(N);
    const bool vonRechts = richtung == Richtung::VonRechts;
    int position = start != kStandardStart ? start : (vonRechts ? laenge - 1 : 1);
    int summe = 0;
    for (char g : gewichte) {
        if (position < 1 || position > (vonRechts ? laenge : laenge - 1))
            break;
        int produkt = text[static_cast<std::size_t>(position - 1)] * Gewicht(g);
        // Digit-sum mode replaces a two-digit product by the sum of its digits, so 14 becomes 1 +
        // 4 = 5.
        if (quersumme && produkt > 9)
            produkt = produkt / 10 + produkt % 10;
        summe += produkt;
        position += vonRechts ? -1 : 1;
    }
    return Reduzieren(summe, reduktion);
}

// Komplement10 turns 43 into 7 and 40 into 0. Komplement11 turns 174 (remainder 9) into 2.
// Remainders 0 and 1 give 11 or 10, and both map to 0. Komplement7 and Komplement9 reduce to 0 the
// same way through the final modulo.
int Reduzieren(int summe, Reduktion reduktion)
{
    switch (reduktion) {
    case Reduktion::Roh: return summe;
    case Reduktion::Komplement10: return (10 - summe % 10) % 10;
    case Reduktion::Komplement11: {
        const int wert = 11 - summe % 11;
        return wert >= 10 ? 0 : wert;
    }
    case Reduktion::Komplement7: return (7 - summe % 7) % 7;
    case Reduktion::Komplement9: return (9 - summe % 9) % 9;
    }
    // Reached only for a value outside the five enumerators.
    return summe;
}

// Maps each digit from position 9 leftwards through a row chosen by (9 - position) % 4, sums the
// mapped digits and takes the 10-complement. Position 10 is never read. For example, 3145863029
// maps to 5+0+4+6+2+8+6+1+9 = 41, which gives 9.
int Transformation(const Kontotext& konto)
{
    constexpr std::uint8_t zeilen[4][10] = {
        {0, 1, 5, 9, 3, 7, 4, 8, 2, 6},
        {0, 1, 7, 6, 9, 8, 3, 2, 5, 4},
        {0, 1, 8, 4, 6, 2, 9, 5, 7, 3},
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
    };
    int summe = 0;
    for (int position = 9; position >= 1; --position)
        summe += zeilen[(9 - position) % 4][konto[static_cast<std::size_t>(position - 1)]];
    return (10 - summe % 10) % 10;
}

// Builds the old-system number and weights it character by character.
Vergleich EserPruefziffer(const Kontotext& konto, std::string_view blz, int variante)
{
    // A leading 9 skips the built number and returns Summe's 11-complement together with digit 10.
    if (konto[0] == 9)
        return {Summe(konto, 9, "234567893", false, Reduktion::Komplement11), konto[9]};
    const Eserkonto e = EserKonto(konto, blz, variante);
    constexpr std::string_view gewichte = "2485A9736124";
    // An empty built number, or one longer than the twelve weights, gives invalid with check digit
    // 0.
    if (e.laenge == 0 || e.laenge > static_cast<int>(gewichte.size()))
        return {kUngueltig, 0};
    int summe = 0;
    int pruefgewicht = 0;
    for (int i = 0; i < e.laenge; ++i) {
        // Weights are read from the right end of the string, so the last digit of the built number
        // always gets weight '2'. Index 5 holds the check digit: its weight is kept and it is left
        // out of the sum.
        const int gewicht = Gewicht(gewichte[static_cast<std::size_t>(e.laenge - 1 - i)]);
        if (i == 5)
            pruefgewicht = gewicht;
        else
            summe += e.ziffern[static_cast<std::size_t>(i)] * gewicht;
    }
    // Searches for the digit p that makes the weighted total leave remainder 10. For example, with
    // sum % 11 = 4 and check weight 3, p = 2 gives 4 + 6 = 10. If p is 10, or no p fits, the
    // result is invalid.
    for (int p = 0; p <= 10; ++p)
        if ((summe % 11 + p * pruefgewicht) % 11 == 10)
            return {p == 10 ? kUngueltig : p, e.ziffern[5]};
    return {kUngueltig, e.ziffern[5]};
}

// Method 87 as its rule reads: variant A walks from the first non-zero digit with its flags, and the variants
// run one after the other.
bool Methode87(const Konto& k)
{
    // 1-based digit access, as the rule's text counts positions.
    auto z = [&](int position) { return k.z(position); };
    // Digit 3 equal to 9 decides through Ausnahme51 alone, and no variant runs.
    if (z(3) == 9)
        return Ausnahme51(k.text) == z(10);
    auto varianteA = [&] {
        // Skips zeros from position 4. If positions 4 to 10 are all zero, i ends at 11 and the
        // loop below never runs.
        int i = 4;
        while (i <= 10 && z(i) == 0)
            ++i;
        // c2 starts from the parity of the first non-zero position. c2 and d2 steer whether each
        // mapped value is added or subtracted.
        int c2 = i % 2, d2 = 0, a5 = 0;
        constexpr int abbildung[10] = {5, 6, 2, 3, 4, 10, 1, 7, 8, 9};
        for (; i <= 9; ++i) {
            const int v = abbildung[z(i)];
            if (c2 == d2) {
                if (v > 5) {
                    if (c2 == 0) {
                        c2 = 1, d2 = 1, a5 += 6 - (v - 6);
                    } else {
                        c2 = 0, d2 = 0, a5 += v;
                    }
                } else {
                    c2 = 1 - c2, a5 += v;
                }
            } else if (v > 5) {
                if (c2 == 0) {
                    c2 = 1, d2 = 0, a5 += -6 + (v - 6);
                } else {
                    c2 = 0, d2 = 1, a5 -= v;
                }
            } else {
                c2 = 1 - c2, a5 -= v;
            }
        }
        // Brings a5 into 0 to 4 in steps of 5, so -3 becomes 2 and 12 becomes 2.
        while (a5 < 0 || a5 > 4)
            a5 += a5 > 4 ? -5 : 5;
        constexpr int tab1[5] = {0, 4, 3, 2, 6}, tab2[5] = {7, 1, 5, 9, 8};
        int p = d2 == 0 ? tab1[a5] : tab2[a5];
        if (p == z(10))
            return true;
        // When digit 4 is zero, a second try shifts p by 5, so 3 becomes 8 and 7 becomes 2.
        if (z(4) == 0) {
            p = p > 4 ? p - 5 : p + 5;
            return p == z(10);
        }
        return false;
    };
    // The variants are tried in order and stop at the first pass, so later sums only run after
    // earlier ones fail.
    return varianteA() || Summe(k.text, 9, "23456", false, Reduktion::Komplement11) == z(10)
        || Summe(k.text, 9, "23456", false, Reduktion::Komplement7) == z(10) || Methode32(k);
}

bool Methode24(const Konto& k)
{
    // Works on a copy, because the leading digits are cleared before weighting.
    Kontotext arbeit = k.text;
    if (arbeit[0] >= 3 && arbeit[0] <= 6)
        arbeit[0] = 0;
    else if (arbeit[0] == 9)
        arbeit[0] = arbeit[1] = arbeit[2] = 0;
    int start = 0;
    while (start < 10 && arbeit[static_cast<std::size_t>(start)] == 0)
        ++start;
    // An all-zero text weights from position 1. If digits 1 to 9 are zero and digit 10 is not,
    // start is 9 and the sum stays 0.
    if (start == 10)
        start = 0;
    constexpr int gewichte[3] = {1, 2, 3};
    int summe = 0;
    // Weights 1, 2, 3 cycle from the first non-zero digit through position 9. For example,
    // 0000138301 starts at the digit 1: its terms are 2, 8, 27 (reduced to 5), 4 and 2, which sum
    // to 21. The units digit 1 matches digit 10.
    for (int i = start; i < 9; ++i) {
        const int w = gewichte[(i - start) % 3];
        int term = arbeit[static_cast<std::size_t>(i)] * w + w;
        // The largest term is 9·3 + 3 = 30, which reduces to 8.
        if (term >= 10)
            term %= 11;
        summe += term;
    }
    return summe % 10 == k.z(10);
}

} // namespace frueher

} // namespace

TEST(FruehereForm, JederZweizeichencodeWieUeberDenIndex)
{
    // Every pair of bytes, looked up from its characters as the usual path does and through the index as
    // before: ten zeros and 0009290701 pass most methods, so a code sent elsewhere or nowhere would show.
    for (unsigned erstes = 0; erstes < 256; ++erstes)
        for (unsigned zweites = 0; zweites < 256; ++zweites) {
            const char zeichen[2] = {static_cast<char>(erstes), static_cast<char>(zweites)};
            const std::string_view code(zeichen, 2);
            const int index = MethodenIndex(code);
            for (const char* konto : {"0000000000", "9290701", "1234567890"}) {
                Konto k{.text = {}, .blz = "76020070"};
                // The text must fill correctly, or the direct call below would run on an empty
                // text.
                ASSERT_TRUE(KtoNrAuffuellen(konto, k.text));
                // An unknown code (index -1) must fail. A known code calls its dispatch entry
                // directly.
                const bool vorher = index >= 0 && kMethoden[static_cast<std::size_t>(index)](k);
                ASSERT_EQ(Pruefen(konto, "76020070", code), vorher) << erstes << " " << zweites << " " << konto;
            }
        }
}

TEST(FruehereForm, Reduzieren)
{
    // Every sum from 0 to 4999 with each reduction.
    for (int summe = 0; summe < 5000; ++summe)
        for (auto r : {Reduktion::Roh, Reduktion::Komplement10, Reduktion::Komplement11, Reduktion::Komplement7,
                       Reduktion::Komplement9})
            ASSERT_EQ(Reduzieren(summe, r), frueher::Reduzieren(summe, r)) << summe << " " << static_cast<int>(r);
}

TEST(FruehereForm, GewichteteSumme)
{
    // Weight texts of every length with every weight, both directions, every start, with and without digit sums,
    // on account texts and on the 16-digit working texts.
    std::mt19937_64 zufall(2121);
    const std::string zeichen = "0123456789A";
    for (int i = 0; i < 100000; ++i) {
        const Kontotext k = ZufallsKonto(zufall);
        std::array<std::uint8_t, 16> lang{};
        for (auto& z : lang)
            z = static_cast<std::uint8_t>(zufall() % 10);
        std::string gewichte(1 + zufall() % 16, '0');
        for (char& g : gewichte)
            g = zeichen[zufall() % zeichen.size()];
        const auto richtung = zufall() % 2 == 0 ? Richtung::VonRechts : Richtung::VonLinks;
        // Starts 0 to 11 reach outside a ten-digit text at both ends but stay inside the 16-digit
        // one.
        const int start = static_cast<int>(zufall() % 12);
        const bool quersumme = zufall() % 2 == 0;
        // Covers the Reduktion values 0 to 4.
        const auto reduktion = static_cast<Reduktion>(zufall() % 5);
        ASSERT_EQ(GewichteteSumme(k, gewichte, richtung, start, quersumme, reduktion),
                  frueher::GewichteteSumme(k, gewichte, richtung, start, quersumme, reduktion))
            << Text(k) << " " << gewichte;
        ASSERT_EQ(GewichteteSumme(lang, gewichte, richtung, start, quersumme, reduktion),
                  frueher::GewichteteSumme(lang, gewichte, richtung, start, quersumme, reduktion))
            << gewichte;
    }
}

TEST(FruehereForm, Transformation)
{
    std::mt19937_64 zufall(29);
    for (int i = 0; i < 200000; ++i) {
        const Kontotext k = ZufallsKonto(zufall);
        // 200000 random texts, rich in zeros.
        ASSERT_EQ(Transformation(k), frueher::Transformation(k)) << Text(k);
    }
}

TEST(FruehereForm, EserPruefziffer)
{
    // Eight digits of several kinds, a letter among them, too short, too long, empty.
    const std::string bankleitzahlen[]
        = {"13051172", "94580730", "56224154", "10000000", "99999999", "1305117A", "1305117", "130511720", ""};
    std::mt19937_64 zufall(53);
    for (int i = 0; i < 300000; ++i) {
        Kontotext k = ZufallsKonto(zufall);
        // Half of the texts with a leading 9 are cleared, so both the Summe branch and the
        // built-number branch run.
        if (k[0] == 9 && zufall() % 2 == 0)
            k[0] = 0;
        const std::string& blz = bankleitzahlen[zufall() % std::size(bankleitzahlen)];
        // Both variants run on each text and bank code.
        for (int variante : {52, 53}) {
            const Vergleich neu = EserPruefziffer(k, blz, variante);
            const Vergleich alt = frueher::EserPruefziffer(k, blz, variante);
            ASSERT_EQ(neu.berechnet, alt.berechnet) << variante << " " << Text(k) << " " << blz;
            ASSERT_EQ(neu.pruefziffer, alt.pruefziffer) << variante << " " << Text(k) << " " << blz;
        }
    }
}

TEST(FruehereForm, Methode24)
{
    std::mt19937_64 zufall(24);
    for (int i = 0; i < 300000; ++i) {
        // The bank code is left empty, since the rule reads only the digits.
        const Konto k{.text = ZufallsKonto(zufall), .blz = {}};
        ASSERT_EQ(Methode24(k), frueher::Methode24(k)) << Text(k.text);
    }
}

TEST(FruehereForm, Methode87)
{
    std::mt19937_64 zufall(87);
    for (int i = 0; i < 300000; ++i) {
        // The bank code is left empty here too, including for the Methode32 fallback.
        const Konto k{.text = ZufallsKonto(zufall), .blz = {}};
        ASSERT_EQ(Methode87(k), frueher::Methode87(k)) << Text(k.text);
    }
}
