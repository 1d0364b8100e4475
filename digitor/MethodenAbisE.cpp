/*
 * Each function takes a padded account and returns whether it passes one check method. Most
 * combine other methods as alternatives tried left to right, or pick one by a leading digit, a
 * count of significant digits or a value range. The rest build a weighted sum and compare a check
 * digit derived from it. Two local helpers build a 16-digit text with a fixed prefix for C6, D1,
 * D4 and E2. No function keeps state, so they can be called in any order.
 */
#include "digitor/Bausteine.h"

namespace digitor {
using namespace bausteine;

namespace {

// A fixed prefix in front of account digits, weighted 2,1,2,1,... from the right over the 15 digits before the
// check digit.
bool MitPraefix(const std::array<std::uint8_t, 16>& text) noexcept
{
    // Summe starts at position 15 from the right of the 16-digit text and walks left, so the 15
    // weights cover indices 14 down to 0. Index 15, the last digit, is what the result must equal.
    return Summe(text, 15, "212121212121212", Quersumme, K10) == text[15];
}

std::array<std::uint8_t, 16> Praefix6(const Konto& k, std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d,
                                      std::uint8_t e, std::uint8_t f) noexcept
{
    const auto& t = k.text;
    // The six given digits fill indices 0 to 5 and all ten account digits follow, so the account's
    // last digit lands at index 15, where MitPraefix compares.
    return {a, b, c, d, e, f, t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8], t[9]};
}

} // namespace

bool MethodeA0(const Konto& k) noexcept
{
    // Values below 1000 (at most three significant digits) pass without any sum.
    if (Wert(k.text) < 1000)
        return true;
    return Z10(k, S(k, 9, "2485A", OhneQuersumme, K11));
}

bool MethodeA1(const Konto& k) noexcept
{
    const int stellen = SignifikanteStellen(k.text);
    // Only eight or ten significant digits go on; nine, and anything below eight, fail.
    if (stellen == 9 || stellen < 8)
        return false;
    return Z10(k, S(k, 9, "2121212", Quersumme, K10));
}

bool MethodeA2(const Konto& k) noexcept
{
    // Alternatives are tried left to right and the first that passes ends the check; a later one
    // runs only when all before it fail.
    return Methode00(k) || Methode04(k);
}
bool MethodeA3(const Konto& k) noexcept
{
    return Methode00(k) || Methode10(k);
}

bool MethodeA4(const Konto& k) noexcept
{
    // Digits 3 and 4 both 9 take the shorter weight list and one reduction; any other account
    // tries three alternatives, the last being Methode93.
    if (k.z(3) == 9 && k.z(4) == 9)
        return Z10(k, S(k, 9, "23456", OhneQuersumme, K11)) || Methode93(k);
    return Z10(k, S(k, 9, "234567", OhneQuersumme, K11)) || Z10(k, S(k, 9, "234567", OhneQuersumme, K7))
        || Methode93(k);
}

bool MethodeA5(const Konto& k) noexcept
{
    if (Methode00(k))
        return true;
    // Methode10 is tried only when digit 1 is not 9; accounts starting with 9 pass through
    // Methode00 alone.
    return k.z(1) != 9 && Methode10(k);
}

bool MethodeA6(const Konto& k) noexcept
{
    return k.z(2) == 8 ? Methode00(k) : Methode01(k);
}
bool MethodeA7(const Konto& k) noexcept
{
    return Methode00(k) || Methode03(k);
}

bool MethodeA8(const Konto& k) noexcept
{
    // Digit 3 equal to 9 leaves the decision to Ausnahme51Passt alone, without the two sums below.
    if (k.z(3) == 9)
        return Ausnahme51Passt(k);
    return Z10(k, S(k, 9, "234567", OhneQuersumme, K11)) || Z10(k, S(k, 9, "212121", Quersumme, K10));
}

bool MethodeA9(const Konto& k) noexcept
{
    return Methode01(k) || Methode06(k);
}

bool MethodeB0(const Konto& k) noexcept
{
    // Digit 1 of 0 or 8 fails before anything else; digit 8 of 1, 2, 3 or 6 then passes with no
    // sum at all.
    if (k.z(1) == 0 || k.z(1) == 8)
        return false;
    const int z8 = k.z(8);
    if (z8 == 1 || z8 == 2 || z8 == 3 || z8 == 6)
        return true;
    return Methode06(k);
}

bool MethodeB1(const Konto& k) noexcept
{
    return Methode05(k) || Methode01(k) || Methode00(k);
}
bool MethodeB2(const Konto& k) noexcept
{
    return k.z(1) >= 8 ? Methode00(k) : Methode02(k);
}
bool MethodeB3(const Konto& k) noexcept
{
    return k.z(1) == 9 ? Methode06(k) : Methode32(k);
}

bool MethodeB4(const Konto& k) noexcept
{
    // Digit 1 of 9 uses Methode00; other accounts apply RestregelA to the raw sum before
    // comparing.
    if (k.z(1) == 9)
        return Methode00(k);
    return Z10(k, RestregelA(S(k, 9, "23456789A", OhneQuersumme, Roh)));
}

bool MethodeB5(const Konto& k) noexcept
{
    if (Methode05(k))
        return true;
    // When Methode05 fails, Methode00 is tried only for digit 1 below 8.
    return k.z(1) < 8 && Methode00(k);
}

bool MethodeB6(const Konto& k) noexcept
{
    // Digits 1 to 5 from 02691 to 02699.
    const bool ausnahme = k.z(2) == 2 && k.z(3) == 6 && k.z(4) == 9 && k.z(5) != 0;
    // Digit 1 not 0, or digits 2 to 5 inside the exception, use Methode20; only accounts starting
    // with 0 outside it use Methode53.
    if (k.z(1) != 0 || ausnahme)
        return Methode20(k);
    return Methode53(k);
}

bool MethodeB7(const Konto& k) noexcept
{
    const std::uint64_t wert = Wert(k.text);
    // Two value bands are checked with Methode01; every account outside them, for example
    // 0006000000, passes unchecked.
    if ((wert >= 1000000 && wert <= 5999999) || (wert >= 700000000 && wert <= 899999999))
        return Methode01(k);
    return true;
}

bool MethodeB8(const Konto& k) noexcept
{
    if (Methode20(k) || Methode29(k))
        return true;
    // zwei and drei are the first two and three digits as numbers: 9050000000 gives drei 905 and
    // passes, 5512345678 gives zwei 55 and passes, 0905000000 gives zwei 9 and drei 90 and fails.
    const int zwei = k.z(1) * 10 + k.z(2);
    const int drei = zwei * 10 + k.z(3);
    return (zwei >= 51 && zwei <= 59) || (drei >= 901 && drei <= 910);
}

bool MethodeB9(const Konto& k) noexcept
{
    int berechnet;
    // Seven significant digits use SvonLinks from position 4 modulo 11; eight use the sum written
    // out below; any other count fails.
    switch (SignifikanteStellen(k.text)) {
    case 7: berechnet = SvonLinks(k, 4, "654321", OhneQuersumme, Roh) % 11; break;
    case 8: {
        constexpr int gewichte[7] = {1, 2, 3, 1, 2, 3, 1};
        int summe = 0;
        for (int position = 3; position <= 9; ++position) {
            const int w = gewichte[position - 3];
            // Each term is reduced modulo 11 on its own before adding: digit 7 with weight 3 gives
            // (21 + 3) % 11 = 2.
            summe += (k.z(position) * w + w) % 11;
        }
        berechnet = summe % 10;
        break;
    }
    default: return false;
    }
    if (Z10(k, berechnet))
        return true;
    // Second try: the computed digit plus 5, wrapped below 10, so 8 becomes 3 and a remainder of
    // 10 becomes 5.
    berechnet += 5;
    if (berechnet >= 10)
        berechnet -= 10;
    return Z10(k, berechnet);
}

bool MethodeC0(const Konto& k) noexcept
{
    // The variant 52 old-system check runs only on accounts with exactly eight significant digits;
    // otherwise, or when it fails, Methode20 decides.
    if (SignifikanteStellen(k.text) == 8 && EserPruefziffer(k.text, k.blz, 52).gueltig())
        return true;
    return Methode20(k);
}

bool MethodeC1(const Konto& k) noexcept
{
    // Digit 1 other than 5 goes to Methode17; the rest sum nine weights from position 1
    // rightwards.
    if (k.z(1) != 5)
        return Methode17(k);
    return Z10(k, SvonLinks(k, 1, "121212121", Quersumme, K11));
}

bool MethodeC2(const Konto& k) noexcept
{
    return Methode22(k) || Methode00(k) || Methode04(k);
}
bool MethodeC3(const Konto& k) noexcept
{
    return k.z(1) == 9 ? Methode58(k) : Methode00(k);
}
bool MethodeC4(const Konto& k) noexcept
{
    return k.z(1) == 9 ? Methode58(k) : Methode15(k);
}

bool MethodeC5(const Konto& k) noexcept
{
    // The count of significant digits picks the branch; eight digits pass on digit 3 from 3 to 5
    // with no sum, and counts other than 6, 8, 9 and 10 fail.
    switch (SignifikanteStellen(k.text)) {
    case 6: return k.z(5) <= 8 && Methode75(k);
    case 9: return k.z(2) <= 8 && Methode75(k);
    case 10:
        switch (k.z(1)) {
        case 1:
        case 4:
        case 5:
        case 6:
        case 9: return Methode29(k);
        case 3: return Methode00(k);
        // Ten-digit accounts starting 70 or 85 pass with no sum; any other leading 2, 7 or 8
        // fails.
        default: return (k.z(1) == 7 && k.z(2) == 0) || (k.z(1) == 8 && k.z(2) == 5);
        }
    case 8: return k.z(3) >= 3 && k.z(3) <= 5;
    default: return false;
    }
}

bool MethodeC6(const Konto& k) noexcept
{
    // Digit 1 chooses a seven-digit constant that stands in front of digits 2 to 9.
    constexpr std::uint8_t konstanten[10][7] = {
        {4, 4, 5, 1, 9, 7, 0}, {4, 4, 5, 1, 9, 8, 1}, {4, 4, 5, 1, 9, 9, 2}, {4, 4, 5, 1, 9, 9, 3},
        {4, 3, 4, 4, 9, 9, 2}, {4, 3, 4, 4, 9, 9, 0}, {4, 3, 4, 4, 9, 9, 1}, {5, 4, 9, 9, 5, 7, 0},
        {4, 4, 5, 1, 9, 9, 4}, {5, 4, 9, 9, 5, 7, 9},
    };
    // Digit 1 picks row 0 to 9; its seven constants and digits 2 to 10 make the 16 digits
    // MitPraefix weights.
    const auto& c = konstanten[k.z(1)];
    const auto& t = k.text;
    const std::array<std::uint8_t, 16> text
        = {c[0], c[1], c[2], c[3], c[4], c[5], c[6], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8], t[9]};
    return MitPraefix(text);
}

bool MethodeC7(const Konto& k) noexcept
{
    return Methode63(k) || Methode06(k);
}
bool MethodeC8(const Konto& k) noexcept
{
    return Methode00(k) || Methode04(k) || Methode07(k);
}
bool MethodeC9(const Konto& k) noexcept
{
    return Methode00(k) || Methode07(k);
}
bool MethodeD0(const Konto& k) noexcept
{
    return (k.z(1) == 5 && k.z(2) == 7) || Methode20(k);
}
bool MethodeD1(const Konto& k) noexcept
{
    return k.z(1) != 8 && MitPraefix(Praefix6(k, 4, 3, 6, 3, 3, 8));
}
bool MethodeD2(const Konto& k) noexcept
{
    return Methode95(k) || Methode00(k) || Methode68(k);
}
bool MethodeD3(const Konto& k) noexcept
{
    // Methode29 is tried only when digit 1 is not 0.
    return Methode00(k) || (k.z(1) != 0 && Methode29(k));
}
bool MethodeD4(const Konto& k) noexcept
{
    return k.z(1) != 0 && MitPraefix(Praefix6(k, 4, 2, 8, 2, 5, 9));
}

bool MethodeD5(const Konto& k) noexcept
{
    // Digits 3 and 4 both 9 allow one sum with seven weights; other accounts try six weights with
    // three reductions in turn.
    if (k.z(3) == 9 && k.z(4) == 9)
        return Z10(k, S(k, 9, "2345678", OhneQuersumme, K11));
    return Z10(k, S(k, 9, "234567", OhneQuersumme, K11)) || Z10(k, S(k, 9, "234567", OhneQuersumme, K7))
        || Z10(k, S(k, 9, "234567", OhneQuersumme, K10));
}

bool MethodeD6(const Konto& k) noexcept
{
    // r is the raw sum modulo 11. r 0 needs digit 10 to be 0, r from 2 to 10 needs 11 - r (r 3
    // gives 8), and r 1 never matches here. Any failure still gets Methode03 and Methode00.
    const int r = S(k, 9, "23456789A", OhneQuersumme, Roh) % 11;
    if ((r == 0 && k.z(10) == 0) || (r >= 2 && Z10(k, 11 - r)))
        return true;
    return Methode03(k) || Methode00(k);
}

bool MethodeD7(const Konto& k) noexcept
{
    // The raw sum modulo 10 is itself the expected digit, with no complement taken.
    return Z10(k, S(k, 9, "212121212", Quersumme, Roh) % 10);
}

bool MethodeD8(const Konto& k) noexcept
{
    const std::uint64_t wert = Wert(k.text);
    // Eight-digit values pass unchecked, ten significant digits go to Methode00, and nine digits
    // or fewer than eight fail.
    if (wert >= 10000000 && wert <= 99999999)
        return true;
    return wert >= 1000000000 && Methode00(k);
}

bool MethodeD9(const Konto& k) noexcept
{
    return Methode00(k) || Methode10(k) || Methode18(k);
}
bool MethodeE0(const Konto& k) noexcept
{
    // Seven is added to the raw sum before the reduction is applied.
    return Z10(k, Reduzieren(S(k, 9, "212121212", Quersumme, Roh) + 7, K10));
}

bool MethodeE1(const Konto& k) noexcept
{
    // The weights apply to the character codes of the digits, not to their values.
    constexpr int gewichte[9] = {1, 2, 3, 4, 5, 6, 11, 10, 9};
    int summe = 0;
    // Positions 9 down to 1 take the weights in order; a digit 0 still adds 48 times its weight,
    // so 0 at position 9 adds 48.
    for (int position = 9; position >= 1; --position)
        summe += (k.z(position) + '0') * gewichte[9 - position];
    const int r = summe % 11;
    // Remainder 10 cannot be a digit and fails; 0 to 9 are compared directly.
    return r != 10 && Z10(k, r);
}

bool MethodeE2(const Konto& k) noexcept
{
    // Only accounts whose digit 1 is at most 5 are summed.
    return k.z(1) <= 5 && MitPraefix(Praefix6(k, 4, 3, 8, 3, 2, 0));
}
bool MethodeE3(const Konto& k) noexcept
{
    return Methode00(k) || Methode21(k);
}
bool MethodeE4(const Konto& k) noexcept
{
    return Methode02(k) || Methode00(k);
}

} // namespace digitor
