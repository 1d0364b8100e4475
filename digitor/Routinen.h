#pragma once

// Shared arithmetic of the check methods. Everything here works on fixed arrays of digit values (0 to 9,
// not characters) and is inline, so that a method built from these routines compiles down to a handful
// of multiply-adds: no check allocates or copies more than a few bytes.

#include <array>
#include <bit>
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
constexpr int Gewicht(char c) noexcept { return c == 'A' ? 10 : c - '0'; }

constexpr int Reduzieren(int summe, Reduktion reduktion) noexcept
{
    switch (reduktion) {
    case Reduktion::Roh:
        return summe;
    case Reduktion::Komplement10:
        return (10 - summe % 10) % 10;
    case Reduktion::Komplement11: {
        const int wert = 11 - summe % 11;
        return wert >= 10 ? 0 : wert;
    }
    case Reduktion::Komplement7:
        return (7 - summe % 7) % 7;
    case Reduktion::Komplement9:
        return (9 - summe % 9) % 9;
    }
    return summe;
}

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
        int produkt = text[static_cast<std::size_t>(position - 1)] * gewicht;
        // Written without a branch: on real account numbers "product above 9" is a coin toss. With weight 2,
        // the usual one, the product exceeds 9 exactly for digits above 4.
        if (quersumme && gewicht == 2)
            produkt -= 9 * (text[static_cast<std::size_t>(position - 1)] > 4);
        else if (quersumme && gewicht > 2)
            produkt -= 9 * (produkt / 10);
        summe += produkt;
        position += vonRechts ? -1 : 1;
    }
    return Reduzieren(summe, reduktion);
}

// The usual case: from the right, from position `start` down, on the account text or another working text.
template <std::size_t N>
[[gnu::always_inline]] constexpr int Summe(const std::array<std::uint8_t, N>& text, int start, std::string_view gewichte,
                                           bool quersumme, Reduktion reduktion) noexcept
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
constexpr int Transformation(const Kontotext& konto) noexcept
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
// loop whose bound varies costs more than the padding itself. The places are gathered in two words, places
// 1 and 2 and places 3 to 10, from at most three reads that stay inside the text, then converted and tested
// eight bytes at a time.
inline bool KtoNrAuffuellen(std::string_view kontoNr, Kontotext& konto) noexcept
{
    static_assert(std::endian::native == std::endian::little, "places are put together by shifting bytes");
    constexpr std::uint64_t nullen = 0x3030303030303030u;
    const std::size_t laenge = kontoNr.size();
    if (laenge > 10)
        return false;
    const char* text = kontoNr.data();
    auto lies = [text]<typename T>(T, std::size_t ab) {
        T wert;
        std::memcpy(&wert, text + ab, sizeof wert);
        return static_cast<std::uint64_t>(wert);
    };

    std::uint64_t vorne = nullen;  // places 1 and 2 in its two low bytes
    std::uint64_t hinten = nullen; // places 3 to 10
    if (laenge >= 4) {
        // Places 7 to 10 are always the last four characters. Places 3 to 6 hold the four before them, or
        // for shorter numbers the first characters behind as many zeros as are missing.
        // Masks instead of conditions: lengths of eight and more and shorter ones alternate unpredictably.
        const std::size_t kurz = 0 - static_cast<std::size_t>(laenge < 8);
        const std::size_t fehlend = (8 - laenge) & kurz;
        const std::uint64_t mitte = lies(std::uint32_t{}, (laenge - 8) & ~kurz) << (8 * fehlend) |
                                    (std::uint64_t{0x30303030} >> (8 * (4 - fehlend)));
        hinten = (mitte & 0xFFFFFFFFu) | lies(std::uint32_t{}, laenge - 4) << 32;
        // Places 1 and 2 take the characters beyond the eighth from the right.
        const std::size_t davor = (laenge - 8) & (0 - static_cast<std::size_t>(laenge > 8));
        vorne = ((lies(std::uint16_t{}, 0) << (8 * (2 - davor)) | (0x3030u >> (8 * davor))) & 0xFFFFu) |
                (nullen & ~std::uint64_t{0xFFFF});
    } else if (laenge > 0) {
        const std::uint64_t zeichen = lies(std::uint8_t{}, 0) | lies(std::uint8_t{}, laenge / 2) << (8 * (laenge / 2)) |
                                      lies(std::uint8_t{}, laenge - 1) << (8 * (laenge - 1));
        hinten = zeichen << (8 * (8 - laenge)) | nullen >> (8 * laenge);
    }

    // A byte is a digit when its high nibble is 3 and its low nibble plus 6 stays below 16.
    constexpr std::uint64_t hoch = 0xF0F0F0F0F0F0F0F0u, tief = 0x0F0F0F0F0F0F0F0Fu, sechs = 0x0606060606060606u;
    auto keineZiffer = [](std::uint64_t x) { return ((x & hoch) ^ nullen) | (((x & tief) + sechs) & hoch); };
    if ((keineZiffer(vorne) | keineZiffer(hinten)) != 0)
        return false;
    const auto ersteZwei = static_cast<std::uint16_t>(vorne - nullen);
    const std::uint64_t letzteAcht = hinten - nullen;
    std::memcpy(konto.data(), &ersteZwei, 2);
    std::memcpy(konto.data() + 2, &letzteAcht, 8);
    return true;
}

} // namespace digitor
