#pragma once

// Shared arithmetic of the check methods. Everything here works on fixed arrays of digit values (0 to 9,
// not characters) and is inline, so that a method built from these routines compiles down to a handful
// of multiply-adds: no check allocates or copies more than a few bytes.

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace digitor {

// The account number after padding: position 1 (leftmost) at index 0, position 10 at index 9.
using Kontotext = std::array<std::uint8_t, 10>;

// Never equal to a digit: a computed check digit that makes the account number invalid.
inline constexpr int kUngueltig = -1;

enum class Richtung : std::uint8_t { VonRechts, VonLinks };
enum class Reduktion : std::uint8_t { Roh, Komplement10, Komplement11, Komplement7, Komplement9 };

// Start position meaning "the usual one": second-to-last position from the right, position 1 from the left.
inline constexpr int kStandardStart = 0;

// A weight text holds one character per weight: "0" to "9" stand for themselves, "A" for 10.
constexpr int Gewicht(char c) noexcept
{
    return c == 'A' ? 10 : c - '0';
}

// Sums are never negative; reduced as unsigned numbers with one remainder each, which the compiler turns into
// a multiplication.
constexpr int Reduzieren(int summe, Reduktion reduktion) noexcept
{
    const auto s = static_cast<unsigned>(summe);
    auto komplement = [s](unsigned modul) { return static_cast<int>(s % modul == 0 ? 0 : modul - s % modul); };
    switch (reduktion) {
    case Reduktion::Roh: return summe;
    case Reduktion::Komplement10: return komplement(10);
    case Reduktion::Komplement11: {
        const unsigned rest = s % 11;
        return rest <= 1 ? 0 : static_cast<int>(11 - rest);
    }
    case Reduktion::Komplement7: return komplement(7);
    case Reduktion::Komplement9: return komplement(9);
    }
    return summe;
}

// The digit sum of weight times digit, for weights up to 10.
inline constexpr auto kQuersummen = [] {
    std::array<std::array<std::uint8_t, 10>, 11> t{};
    for (std::size_t gewicht = 0; gewicht <= 10; ++gewicht)
        for (std::size_t ziffer = 0; ziffer < 10; ++ziffer)
            t[gewicht][ziffer] = static_cast<std::uint8_t>(gewicht * ziffer / 10 + gewicht * ziffer % 10);
    return t;
}();

// Weighted digit sum over a working text of N digits, reduced as asked. The first weight goes to the start
// position, the next to its neighbour in the given direction, until the weights run out or the text ends
// (position 1 from the right, the second-to-last position from the left). A weight of 0 leaves a
// position out.
template <std::size_t N>
[[gnu::always_inline]] constexpr int GewichteteSumme(const std::array<std::uint8_t, N>& text, std::string_view gewichte,
                                                     Richtung richtung, int start, bool quersumme,
                                                     Reduktion reduktion) noexcept
{
    constexpr int laenge = static_cast<int>(N);
    const bool vonRechts = richtung == Richtung::VonRechts;
    int position = start != kStandardStart ? start : (vonRechts ? laenge - 1 : 1);
    int summe = 0;
    // Unrolled in full, so that the weights, known where a method calls this, fold into the code.
#pragma GCC unroll 16
    for (char g : gewichte) {
        if (position < 1 || position > (vonRechts ? laenge : laenge - 1))
            break;
        const int gewicht = Gewicht(g);
        const std::uint8_t ziffer = text[static_cast<std::size_t>(position - 1)];
        // Digit sums looked up rather than tested: on real account numbers "product above 9" is a coin toss.
        summe += quersumme && gewicht >= 2 ? kQuersummen[static_cast<std::size_t>(gewicht)][ziffer] : ziffer * gewicht;
        position += vonRechts ? -1 : 1;
    }
    return Reduzieren(summe, reduktion);
}

// The usual case: from the right, from position `start` down, on the account text or another working text.
template <std::size_t N>
[[gnu::always_inline]] constexpr int Summe(const std::array<std::uint8_t, N>& text, int start,
                                           std::string_view gewichte, bool quersumme, Reduktion reduktion) noexcept
{
    return GewichteteSumme(text, gewichte, Richtung::VonRechts, start, quersumme, reduktion);
}

// The account text without its leading zeros; its length is the count of significant digits.
constexpr std::span<const std::uint8_t> OhneNullen(std::span<const std::uint8_t> text) noexcept
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == 0)
        ++i;
    return text.subspan(i);
}

// The length of OhneNullen, counted without a data-dependent loop exit.
constexpr int SignifikanteStellen(const Kontotext& konto) noexcept
{
    int fuehrendeNullen = 0;
    bool nochNull = true;
    for (std::uint8_t z : konto) {
        nochNull = nochNull && z == 0;
        fuehrendeNullen += nochNull;
    }
    return 10 - fuehrendeNullen;
}

// The whole number formed by the ten digits.
constexpr std::uint64_t Wert(const Kontotext& konto) noexcept
{
    std::uint64_t wert = 0;
    for (std::uint8_t z : konto)
        wert = wert * 10 + z;
    return wert;
}

// Iterated transformation: computed check digit for position 10.
inline int Transformation(const Kontotext& konto) noexcept
{
    // Position 9 takes row 1, position 8 row 2, and so on in a cycle of four; held per position (index 0 for
    // position 1), so that each digit is one lookup.
    static constexpr std::uint8_t zeilen[4][10] = {
        {0, 1, 5, 9, 3, 7, 4, 8, 2, 6},
        {0, 1, 7, 6, 9, 8, 3, 2, 5, 4},
        {0, 1, 8, 4, 6, 2, 9, 5, 7, 3},
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
    };
    static constexpr auto proStelle = [] {
        std::array<std::array<std::uint8_t, 10>, 9> t{};
        for (int position = 1; position <= 9; ++position)
            for (std::size_t z = 0; z < 10; ++z)
                t[static_cast<std::size_t>(position - 1)][z] = zeilen[(9 - position) % 4][z];
        return t;
    }();
    unsigned summe = 0;
    for (std::size_t i = 0; i < 9; ++i)
        summe += proStelle[i][konto[i]];
    return Reduzieren(static_cast<int>(summe), Reduktion::Komplement10);
}

// Old-system account number; laenge 0 when it cannot be built (bank code not eight digits, or fewer
// significant digits than the variant reads).
struct Eserkonto {
    std::array<std::uint8_t, 16> ziffern{};
    int laenge = 0;
};

Eserkonto EserKonto(const Kontotext& konto, std::string_view blz, int variante) noexcept;

// A computed check digit and the digit it is compared with.
struct Vergleich {
    int berechnet;
    int pruefziffer;
    constexpr bool gueltig() const noexcept { return berechnet == pruefziffer; }
};

// Check of an old-system account number (variant 52 or 53). berechnet is kUngueltig when no old-system
// number can be built, when it is longer than the twelve weights reach, or when no check digit fits.
Vergleich EserPruefziffer(const Kontotext& konto, std::string_view blz, int variante) noexcept;

// Accounts whose digit 3 is 9: computed check digit for position 10 (variant 1 when it matches, else
// variant 2). Remainders 0 and 1 both give 0.
constexpr int Ausnahme51(const Kontotext& konto) noexcept
{
    const int variante1 = Summe(konto, 9, "2345678", false, Reduktion::Komplement11);
    if (variante1 == konto[9])
        return variante1;
    return Summe(konto, 9, "23456789A", false, Reduktion::Komplement11);
}

// Left-pads the account number with zeros to ten digits. False (and nothing written) when it holds
// anything but digits or more than ten characters.
//
// Written without a loop over the characters: the length of a typed number varies from call to call, and a
// loop whose bound varies costs more than the padding itself. Three reads of four characters cover any
// number of four to ten: the first four, the last four and four from the middle; each lands at its place
// behind the zeros, where overlapping parts carry the same digits. Shorter numbers take three single
// characters the same way.
inline bool KtoNrAuffuellen(std::string_view kontoNr, Kontotext& konto) noexcept
{
    const std::size_t laenge = kontoNr.size();
    if (laenge > 10)
        return false;
    const char* text = kontoNr.data();
    const std::size_t ziel = 10 - laenge;
    if (laenge >= 4) {
        auto lies = [text](std::size_t ab) {
            std::uint32_t wert;
            std::memcpy(&wert, text + ab, sizeof wert);
            return wert - 0x30303030u;
        };
        const std::size_t mitte = (laenge - 4) / 2;
        const std::uint32_t vorne = lies(0), mittig = lies(mitte), hinten = lies(laenge - 4);
        // After subtracting "0" each byte must lie below 10. The lowest byte that does not either reaches 10
        // or more (and shows in the sum's high bit) or wrapped past 0x80 (and shows in its own); the bytes
        // below it borrowed and carried nothing.
        const std::uint64_t zwei = vorne | std::uint64_t{mittig} << 32;
        const std::uint64_t falsch = ((zwei | (zwei + 0x7676767676767676u)) & 0x8080808080808080u)
            | ((hinten | (hinten + 0x76767676u)) & 0x80808080u);
        if (falsch != 0)
            return false;
        konto.fill(0);
        std::memcpy(konto.data() + ziel, &vorne, 4);
        std::memcpy(konto.data() + ziel + mitte, &mittig, 4);
        std::memcpy(konto.data() + 6, &hinten, 4);
        return true;
    }
    if (laenge == 0) {
        konto.fill(0);
        return true;
    }
    const auto erste = static_cast<std::uint8_t>(text[0] - '0');
    const auto mittlere = static_cast<std::uint8_t>(text[laenge / 2] - '0');
    const auto letzte = static_cast<std::uint8_t>(text[laenge - 1] - '0');
    if (erste > 9 || mittlere > 9 || letzte > 9)
        return false;
    konto.fill(0);
    konto[ziel] = erste;
    konto[ziel + laenge / 2] = mittlere;
    konto[9] = letzte;
    return true;
}

} // namespace digitor
