/*
 * Check methods 00 to 49, each a function from a padded Konto to pass or fail. Most are one
 * composition of building blocks: S builds a weighted sum from a start position, a weight string,
 * a digit-sum option and a reduction; the result is then compared with a digit, usually through
 * Z10. Where a remainder gives no single check digit, the method reads the raw sum (Roh) and
 * decides that case itself. Some methods reuse others (00, 01, 29) as an alternative or fallback.
 * No method keeps state between calls.
 */
#include "digitor/Bausteine.h"

namespace digitor {
using namespace bausteine;

bool Methode00(const Konto& k) noexcept
{
    return Z10(k, S(k, 9, "212121212", Quersumme, K10));
}
bool Methode01(const Konto& k) noexcept
{
    return Z10(k, S(k, 9, "371371371", OhneQuersumme, K10));
}
bool Methode02(const Konto& k) noexcept
{
    return Z10(k, RestregelA(S(k, 9, "234567892", OhneQuersumme, Roh)));
}
bool Methode03(const Konto& k) noexcept
{
    return Z10(k, S(k, 9, "212121212", OhneQuersumme, K10));
}
bool Methode04(const Konto& k) noexcept
{
    return Z10(k, RestregelA(S(k, 9, "234567234", OhneQuersumme, Roh)));
}
bool Methode05(const Konto& k) noexcept
{
    return Z10(k, S(k, 9, "731731731", OhneQuersumme, K10));
}
bool Methode06(const Konto& k) noexcept
{
    return Z10(k, S(k, 9, "234567234", OhneQuersumme, K11));
}
bool Methode07(const Konto& k) noexcept
{
    return Z10(k, RestregelA(S(k, 9, "23456789A", OhneQuersumme, Roh)));
}

// Values below 60000 pass unchecked; from 60000 on, method 00 decides, so 59999 passes whatever
// its last digit.
bool Methode08(const Konto& k) noexcept
{
    return Wert(k.text) < 60000 || Methode00(k);
}
bool Methode09(const Konto&) noexcept
{
    return true;
}
bool Methode10(const Konto& k) noexcept
{
    return Z10(k, S(k, 9, "23456789A", OhneQuersumme, K11));
}

bool Methode11(const Konto& k) noexcept
{
    // A remainder of 1 would ask for check digit 10, so 9 stands in for it. Remainder 0 gives 0,
    // and any other r gives 11 - r, so r = 4 asks for 7.
    const int r = S(k, 9, "23456789A", OhneQuersumme, Roh) % 11;
    return Z10(k, r == 0 ? 0 : r == 1 ? 9 : 11 - r);
}

bool Methode12(const Konto&) noexcept
{
    return true;
}

bool Methode13(const Konto& k) noexcept
{
    // Digit 8 is tried as the check digit first; only when that fails is digit 10 read as the
    // check digit.
    if (S(k, 7, "212121", Quersumme, K10) == k.z(8))
        return true;
    // Sub-account "00" left out: the number stands two places further left.
    return Z10(k, S(k, 9, "212121", Quersumme, K10));
}

bool Methode14(const Konto& k) noexcept
{
    return Z10(k, RestregelA(S(k, 9, "234567", OhneQuersumme, Roh)));
}
bool Methode15(const Konto& k) noexcept
{
    return Z10(k, S(k, 9, "2345", OhneQuersumme, K11));
}

bool Methode16(const Konto& k) noexcept
{
    const int summe = S(k, 9, "234567234", OhneQuersumme, Roh);
    // Remainder 1 would need check digit 10; such an account passes when digits 9 and 10 are
    // equal, otherwise the ordinary reduction decides.
    if (summe % 11 == 1 && k.z(9) == k.z(10))
        return true;
    return Z10(k, Reduzieren(summe, K11));
}

bool Methode17(const Konto& k) noexcept
{
    const int summe = SvonLinks(k, 2, "121212", Quersumme, Roh);
    // A zero sum is rejected here, before summe - 1 could turn negative.
    if (summe == 0)
        return false;
    // A sum of 25 gives remainder 24 % 11 = 2 and check digit 8. Remainder 0 gives check digit 0,
    // which is compared with digit 8.
    const int r = (summe - 1) % 11;
    return (r == 0 ? 0 : 10 - r) == k.z(8);
}

bool Methode18(const Konto& k) noexcept
{
    return Z10(k, S(k, 9, "397139713", OhneQuersumme, K10));
}
bool Methode19(const Konto& k) noexcept
{
    return Z10(k, S(k, 9, "234567891", OhneQuersumme, K11));
}
bool Methode20(const Konto& k) noexcept
{
    return Z10(k, S(k, 9, "234567893", OhneQuersumme, K11));
}

bool Methode21(const Konto& k) noexcept
{
    int wert = S(k, 9, "212121212", Quersumme, Roh);
    // The sum is replaced by its digit sum until one digit remains, so 47 becomes 11 and then 2,
    // and the check digit is then 10 - 2 = 8.
    while (wert > 9) {
        int quersumme = 0;
        for (; wert > 0; wert /= 10)
            quersumme += wert % 10;
        wert = quersumme;
    }
    return Z10(k, 10 - wert);
}

bool Methode22(const Konto& k) noexcept
{
    // Of each product only its units digit counts, which the shared sum has no option for.
    constexpr int gewichte[9] = {3, 1, 3, 1, 3, 1, 3, 1, 3};
    int summe = 0;
    // The weights run from position 9 leftwards, so a 7 under weight 3 adds 21 % 10 = 1.
    for (int position = 9; position >= 1; --position)
        summe += k.z(position) * gewichte[9 - position] % 10;
    return Z10(k, Reduzieren(summe, K10));
}

bool Methode23(const Konto& k) noexcept
{
    const int r = S(k, 6, "234567", OhneQuersumme, Roh) % 11;
    // Remainder 1 leaves no single check digit, so digits 6 and 7 must then be equal; otherwise 11
    // - r, or 0 for remainder 0, must equal digit 7.
    if (r == 1)
        return k.z(6) == k.z(7);
    return (r == 0 ? 0 : 11 - r) == k.z(7);
}

bool Methode24(const Konto& k) noexcept
{
    // Digit 1 of 3 to 6 counts as 0, and with digit 1 of 9 so do digits 1 to 3; masked rather than branched
    // on, as digit 1 is as random as the accounts.
    const auto& t = k.text;
    constexpr unsigned kBleibt = 0b0110000111; // digits 0, 1, 2, 7 and 8 stay as digit 1
    // The shifted bit is 1 for a kept digit, so 0u - 1 is all ones and keeps it, while 0u - 0
    // clears it: 4 becomes 0, 8 stays 8.
    const auto erste = static_cast<std::uint8_t>(t[0] & (0u - (kBleibt >> t[0] & 1)));
    // The mask is all ones unless digit 1 is 9; then it is zero and clears digits 2 and 3.
    const auto maske = static_cast<std::uint8_t>(0u - unsigned{t[0] != 9});
    const Kontotext arbeit = {erste,
                              static_cast<std::uint8_t>(t[1] & maske),
                              static_cast<std::uint8_t>(t[2] & maske),
                              t[3],
                              t[4],
                              t[5],
                              t[6],
                              t[7],
                              t[8],
                              t[9]};
    // The weights 1, 2, 3 start at the first non-zero working digit; when that is digit 10 nothing is
    // summed, and when all ten are zero they start at position 1 after all.
    const int stellen = SignifikanteStellen(arbeit);
    // For 0004512345 there are seven significant digits, so start is 3 and the weights begin at
    // digit 4.
    const auto start = static_cast<std::size_t>(stellen == 0 ? 0 : 10 - stellen);
    // Per start, the weight of each of positions 1 to 9 (0 before the start); per weight and digit the
    // term digit * weight + weight, modulo 11 from 10 on (terms stay below 31, so modulo 11 throughout).
    static constexpr auto kGewichte = [] {
        std::array<std::array<std::uint8_t, 9>, 11> g{};
        for (std::size_t anfang = 0; anfang < 11; ++anfang)
            for (std::size_t i = anfang; i < 9; ++i)
                g[anfang][i] = static_cast<std::uint8_t>((i - anfang) % 3 + 1);
        return g;
    }();
    static constexpr auto kTerme = [] {
        std::array<std::array<std::uint8_t, 10>, 4> terme{};
        for (std::size_t w = 1; w < 4; ++w)
            for (std::size_t z = 0; z < 10; ++z)
                terme[w][z] = static_cast<std::uint8_t>((z * w + w) % 11);
        return terme;
    }();
    unsigned summe = 0;
    for (std::size_t i = 0; i < 9; ++i)
        summe += kTerme[kGewichte[start][i]][arbeit[i]];
    // Only the units digit of the sum counts, so a sum of 23 asks for check digit 3.
    return Z10(k, static_cast<int>(summe % 10));
}

bool Methode25(const Konto& k) noexcept
{
    const int r = S(k, 9, "23456789", OhneQuersumme, Roh) % 11;
    // With remainder 1, check digit 0 passes only when digit 2 is 8 or 9.
    if (r == 1)
        return (k.z(2) == 8 || k.z(2) == 9) && k.z(10) == 0;
    return Z10(k, r == 0 ? 0 : 11 - r);
}

bool Methode26(const Konto& k) noexcept
{
    if (k.z(1) == 0 && k.z(2) == 0) {
        // After the shift two places left, the original digit 10 sits at index 7 of links and is
        // the check digit there.
        const Kontotext links
            = {k.text[2], k.text[3], k.text[4], k.text[5], k.text[6], k.text[7], k.text[8], k.text[9], 0, 0};
        return Summe(links, 7, "2345672", OhneQuersumme, K11) == links[7];
    }
    return S(k, 7, "2345672", OhneQuersumme, K11) == k.z(8);
}

bool Methode27(const Konto& k) noexcept
{
    // A zero in digit 1 selects method 00; any other digit selects method 29.
    return k.z(1) == 0 ? Methode00(k) : Methode29(k);
}
bool Methode28(const Konto& k) noexcept
{
    return S(k, 7, "2345678", OhneQuersumme, K11) == k.z(8);
}
bool Methode29(const Konto& k) noexcept
{
    return Z10(k, Transformation(k.text));
}
bool Methode30(const Konto& k) noexcept
{
    return Z10(k, SvonLinks(k, 1, "200001212", OhneQuersumme, K10));
}

bool Methode31(const Konto& k) noexcept
{
    const int r = S(k, 9, "987654321", OhneQuersumme, Roh) % 11;
    // Remainder 10 has no single digit and fails; any other remainder is itself the check digit,
    // so 7 asks for 7.
    return r != 10 && Z10(k, r);
}

bool Methode32(const Konto& k) noexcept
{
    return Z10(k, S(k, 9, "234567", OhneQuersumme, K11));
}
bool Methode33(const Konto& k) noexcept
{
    return Z10(k, S(k, 9, "23456", OhneQuersumme, K11));
}
bool Methode34(const Konto& k) noexcept
{
    return S(k, 7, "2485A97", OhneQuersumme, K11) == k.z(8);
}

bool Methode35(const Konto& k) noexcept
{
    const int r = S(k, 9, "23456789A", OhneQuersumme, Roh) % 11;
    // Remainder 10 passes only when digits 9 and 10 are equal.
    if (r == 10)
        return k.z(9) == k.z(10);
    return Z10(k, r);
}

bool Methode36(const Konto& k) noexcept
{
    return Z10(k, S(k, 9, "2485", OhneQuersumme, K11));
}
bool Methode37(const Konto& k) noexcept
{
    return Z10(k, S(k, 9, "2485A", OhneQuersumme, K11));
}
bool Methode38(const Konto& k) noexcept
{
    return Z10(k, S(k, 9, "2485A9", OhneQuersumme, K11));
}
bool Methode39(const Konto& k) noexcept
{
    return Z10(k, S(k, 9, "2485A97", OhneQuersumme, K11));
}
bool Methode40(const Konto& k) noexcept
{
    return Z10(k, S(k, 9, "2485A9736", OhneQuersumme, K11));
}

bool Methode41(const Konto& k) noexcept
{
    // Digit 4 = 9 takes a six-place weight string instead of method 00's nine places.
    if (k.z(4) == 9)
        return Z10(k, S(k, 9, "212121", Quersumme, K10));
    return Methode00(k);
}

bool Methode42(const Konto& k) noexcept
{
    return Z10(k, S(k, 9, "23456789", OhneQuersumme, K11));
}
bool Methode43(const Konto& k) noexcept
{
    return Z10(k, S(k, 9, "123456789", OhneQuersumme, K10));
}
bool Methode44(const Konto& k) noexcept
{
    return Z10(k, S(k, 9, "2485A", OhneQuersumme, K11));
}

bool Methode45(const Konto& k) noexcept
{
    // These pass unchecked: digit 1 zero, digit 5 equal to 1, or the leading digits 48.
    if (k.z(1) == 0 || k.z(5) == 1 || (k.z(1) == 4 && k.z(2) == 8))
        return true;
    return Methode00(k);
}

bool Methode46(const Konto& k) noexcept
{
    return S(k, 7, "23456", OhneQuersumme, K11) == k.z(8);
}
bool Methode47(const Konto& k) noexcept
{
    return S(k, 8, "23456", OhneQuersumme, K11) == k.z(9);
}
bool Methode48(const Konto& k) noexcept
{
    return S(k, 8, "234567", OhneQuersumme, K11) == k.z(9);
}
bool Methode49(const Konto& k) noexcept
{
    // Method 01 runs only when method 00 fails, and either one passing suffices.
    return Methode00(k) || Methode01(k);
}

} // namespace digitor
