#include "digitor/Bausteine.h"

namespace digitor {
using namespace bausteine;

namespace {

// The same weighting over positions 9 to 5 with two moduli in turn.
bool Modulus11dann7(const Konto& k) noexcept
{
    return Z10(k, S(k, 9, "23456", OhneQuersumme, K11)) || Z10(k, S(k, 9, "23456", OhneQuersumme, K7));
}

bool Ziffer10ist7bis9(const Konto& k) noexcept
{
    return k.z(10) >= 7;
}

} // namespace

bool Methode50(const Konto& k) noexcept
{
    if (S(k, 6, "234567", OhneQuersumme, K11) == k.z(7))
        return true;
    if (k.z(1) != 0 || k.z(2) != 0 || k.z(3) != 0)
        return false;
    // A leading "000" may be a sub-account number that was left out: try the number three places left.
    const Kontotext links = {k.text[3], k.text[4], k.text[5], k.text[6], k.text[7], k.text[8], k.text[9], 0, 0, 0};
    return Summe(links, 6, "234567", OhneQuersumme, K11) == links[6];
}

bool Methode51(const Konto& k) noexcept
{
    if (k.z(3) == 9)
        return Ausnahme51Passt(k);
    if (Z10(k, S(k, 9, "234567", OhneQuersumme, K11)) || Z10(k, S(k, 9, "23456", OhneQuersumme, K11))
        || Z10(k, S(k, 9, "212121", Quersumme, K10)))
        return true;
    if (Ziffer10ist7bis9(k))
        return false;
    return Z10(k, S(k, 9, "23456", OhneQuersumme, K7));
}

bool Methode52(const Konto& k) noexcept
{
    return EserPruefziffer(k.text, k.blz, 52).gueltig();
}
bool Methode53(const Konto& k) noexcept
{
    return EserPruefziffer(k.text, k.blz, 53).gueltig();
}

bool Methode54(const Konto& k) noexcept
{
    if (k.z(1) != 4 || k.z(2) != 9)
        return false;
    return Z10(k, OhneRest01(S(k, 9, "2345672", OhneQuersumme, Roh)));
}

bool Methode55(const Konto& k) noexcept
{
    return Z10(k, S(k, 9, "234567878", OhneQuersumme, K11));
}

bool Methode56(const Konto& k) noexcept
{
    const int summe = S(k, 9, "234567234", OhneQuersumme, Roh);
    if (k.z(1) == 9) {
        const int r = summe % 11;
        return Z10(k, r == 1 ? 7 : r == 0 ? 8 : 11 - r);
    }
    return Z10(k, OhneRest01(summe));
}

bool Methode57(const Konto& k) noexcept
{
    const int n = k.z(1) * 10 + k.z(2);
    if (n == 0)
        return false;
    if ((k.z(1) == 7 || k.z(1) == 8) && k.z(1) == k.z(2) && k.z(2) == k.z(3) && k.z(3) == k.z(4) && k.z(4) == k.z(5)
        && k.z(5) == k.z(6))
        return true;

    // The group of each pair of leading digits: 1 check digit 10, 2 check digit 3, 3 no check,
    // 4 date-like accounts, 0 invalid.
    constexpr std::uint8_t gruppe[100] = {
        0, 4, 4, 4, 4, 4, 4, 4, 4, 4, // 00-09
        4, 4, 4, 4, 4, 4, 4, 4, 4, 4, // 10-19
        4, 4, 4, 4, 4, 4, 4, 4, 4, 4, // 20-29
        4, 4, 2, 2, 2, 2, 2, 2, 2, 2, // 30-39
        3, 2, 2, 2, 2, 2, 2, 2, 2, 2, // 40-49
        3, 1, 2, 2, 2, 1, 2, 2, 2, 2, // 50-59
        2, 1, 2, 2, 1, 1, 1, 2, 2, 2, // 60-69
        1, 2, 2, 1, 1, 1, 1, 1, 1, 1, // 70-79
        1, 1, 1, 2, 2, 2, 2, 2, 1, 2, // 80-89
        2, 3, 2, 2, 1, 1, 2, 2, 2, 3, // 90-99
    };
    switch (gruppe[n]) {
    case 1: return Z10(k, SvonLinks(k, 1, "121212121", Quersumme, K10));
    case 2: {
        const Kontotext umgestellt = {k.text[0], k.text[1], k.text[3], k.text[4], k.text[5],
                                      k.text[6], k.text[7], k.text[8], k.text[9], k.text[2]};
        return GewichteteSumme(umgestellt, "121212121", Richtung::VonLinks, 1, Quersumme, K10) == k.z(3);
    }
    case 3: return true;
    case 4: {
        // One account number of this range is known to be in use although it breaks the pattern.
        if (k.text == Kontotext{0, 1, 8, 5, 1, 2, 5, 4, 3, 4})
            return true;
        const int monat = k.z(3) * 10 + k.z(4);
        const int rest = k.z(7) * 100 + k.z(8) * 10 + k.z(9);
        return monat >= 1 && monat <= 12 && rest < 500;
    }
    default: return false;
    }
}

bool Methode58(const Konto& k) noexcept
{
    if (SignifikanteStellen(k.text) < 6)
        return false;
    return Z10(k, RestregelA(S(k, 9, "23456", OhneQuersumme, Roh)));
}

bool Methode59(const Konto& k) noexcept
{
    return SignifikanteStellen(k.text) < 9 || Methode00(k);
}
bool Methode60(const Konto& k) noexcept
{
    return Z10(k, S(k, 9, "2121212", Quersumme, K10));
}

bool Methode61(const Konto& k) noexcept
{
    // With digit 9 = 8 digits 9 and 10 take part; digit 8 is the check digit either way.
    if (k.z(9) == 8)
        return S(k, 10, "2102121212", Quersumme, K10) == k.z(8);
    return S(k, 7, "2121212", Quersumme, K10) == k.z(8);
}

bool Methode62(const Konto& k) noexcept
{
    return S(k, 7, "21212", Quersumme, K10) == k.z(8);
}

bool Methode63(const Konto& k) noexcept
{
    if (k.z(1) != 0)
        return false;
    if (k.z(2) == 0 && k.z(3) == 0)
        return Z10(k, S(k, 9, "212121", Quersumme, K10));
    return S(k, 7, "212121", Quersumme, K10) == k.z(8);
}

bool Methode64(const Konto& k) noexcept
{
    return SvonLinks(k, 1, "9A5842", OhneQuersumme, K11) == k.z(7);
}

bool Methode65(const Konto& k) noexcept
{
    if (k.z(9) == 9)
        return S(k, 10, "2102121212", Quersumme, K10) == k.z(8);
    return S(k, 7, "2121212", Quersumme, K10) == k.z(8);
}

bool Methode66(const Konto& k) noexcept
{
    if (k.z(2) == 9)
        return true;
    if (k.z(1) != 0)
        return false;
    const int r = S(k, 9, "23456007", OhneQuersumme, Roh) % 11;
    return Z10(k, r == 0 ? 1 : r == 1 ? 0 : 11 - r);
}

bool Methode67(const Konto& k) noexcept
{
    return S(k, 7, "2121212", Quersumme, K10) == k.z(8);
}

bool Methode68(const Konto& k) noexcept
{
    const int stellen = SignifikanteStellen(k.text);
    if (stellen == 0)
        return false;
    if (stellen == 10)
        return k.z(4) == 9 && Z10(k, S(k, 9, "212121", Quersumme, K10));
    if (stellen == 9 && k.z(2) == 4)
        return true;
    if (Methode00(k))
        return true;
    if (stellen == 9)
        return Z10(k, S(k, 9, "21212001", Quersumme, K10));
    if (stellen >= 6)
        return Z10(k, S(k, 9, "21212", Quersumme, K10));
    return false;
}

bool Methode69(const Konto& k) noexcept
{
    if (k.z(1) == 9 && k.z(2) == 3)
        return true;
    if (!(k.z(1) == 9 && k.z(2) == 7) && S(k, 7, "2345678", OhneQuersumme, K11) == k.z(8))
        return true;
    return Z10(k, Transformation(k.text));
}

bool Methode70(const Konto& k) noexcept
{
    if (k.z(4) == 5 || (k.z(4) == 6 && k.z(5) == 9))
        return Z10(k, S(k, 9, "234567", OhneQuersumme, K11));
    return Methode06(k);
}

bool Methode71(const Konto& k) noexcept
{
    return Z10(k, Rest1ist1(SvonLinks(k, 2, "654321", OhneQuersumme, Roh)));
}
bool Methode72(const Konto& k) noexcept
{
    return Z10(k, S(k, 9, "212121", Quersumme, K10));
}

bool Methode73(const Konto& k) noexcept
{
    if (k.z(3) == 9)
        return Ausnahme51Passt(k);
    return Z10(k, S(k, 9, "212121", Quersumme, K10)) || Z10(k, S(k, 9, "21212", Quersumme, K10))
        || Z10(k, S(k, 9, "21212", Quersumme, K7));
}

bool Methode74(const Konto& k) noexcept
{
    const int nach00 = S(k, 9, "212121212", Quersumme, K10);
    if (Z10(k, nach00))
        return true;
    // Six-digit accounts: the check digit may stand half a decade further on.
    if (SignifikanteStellen(k.text) == 6 && Z10(k, (nach00 + 5) % 10))
        return true;
    return Methode04(k);
}

bool Methode75(const Konto& k) noexcept
{
    switch (SignifikanteStellen(k.text)) {
    case 6:
    case 7: return Z10(k, SvonLinks(k, 5, "21212", Quersumme, K10));
    case 9:
        if (k.z(2) == 9)
            return SvonLinks(k, 3, "21212", Quersumme, K10) == k.z(8);
        return SvonLinks(k, 2, "21212", Quersumme, K10) == k.z(7);
    case 10: return SvonLinks(k, 2, "21212", Quersumme, K10) == k.z(7);
    default: return false;
    }
}

bool Methode76(const Konto& k) noexcept
{
    auto gesperrt = [](int ziffer) { return ziffer == 1 || ziffer == 2 || ziffer == 3 || ziffer == 5; };
    if (gesperrt(k.z(1)))
        return false;
    if (S(k, 7, "234567", OhneQuersumme, Roh) % 11 == k.z(8))
        return true;
    // Without its two-digit sub-account the number stands two places further left.
    if (k.z(1) != 0 || k.z(2) != 0 || gesperrt(k.z(3)))
        return false;
    return Z10(k, S(k, 9, "234567", OhneQuersumme, Roh) % 11);
}

bool Methode77(const Konto& k) noexcept
{
    return S(k, 10, "12345", OhneQuersumme, Roh) % 11 == 0 || S(k, 10, "54345", OhneQuersumme, Roh) % 11 == 0;
}

bool Methode78(const Konto& k) noexcept
{
    return SignifikanteStellen(k.text) == 8 || Methode00(k);
}

bool Methode79(const Konto& k) noexcept
{
    const int z1 = k.z(1);
    if (z1 == 0)
        return false;
    if (z1 >= 3 && z1 <= 8)
        return Methode00(k);
    return S(k, 8, "21212121", Quersumme, K10) == k.z(9);
}

bool Methode80(const Konto& k) noexcept
{
    if (k.z(3) == 9)
        return Ausnahme51Passt(k);
    return Z10(k, S(k, 9, "21212", Quersumme, K10)) || Z10(k, S(k, 9, "21212", Quersumme, K7));
}

bool Methode81(const Konto& k) noexcept
{
    return k.z(3) == 9 ? Ausnahme51Passt(k) : Methode32(k);
}
bool Methode82(const Konto& k) noexcept
{
    return k.z(3) == 9 && k.z(4) == 9 ? Methode10(k) : Methode33(k);
}

bool Methode83(const Konto& k) noexcept
{
    if (k.z(3) == 9 && k.z(4) == 9)
        return Z10(k, S(k, 9, "2345678", OhneQuersumme, K11));
    if (Z10(k, S(k, 9, "234567", OhneQuersumme, K11)) || Z10(k, S(k, 9, "23456", OhneQuersumme, K11)))
        return true;
    if (Ziffer10ist7bis9(k))
        return false;
    return Z10(k, S(k, 9, "23456", OhneQuersumme, K7));
}

bool Methode84(const Konto& k) noexcept
{
    if (k.z(3) == 9)
        return Ausnahme51Passt(k);
    return Modulus11dann7(k) || Z10(k, S(k, 9, "21212", OhneQuersumme, K10));
}

bool Methode85(const Konto& k) noexcept
{
    if (k.z(3) == 9 && k.z(4) == 9)
        return Z10(k, RestregelA(S(k, 9, "2345678", OhneQuersumme, Roh)));
    if (Z10(k, S(k, 9, "234567", OhneQuersumme, K11)) || Z10(k, S(k, 9, "23456", OhneQuersumme, K11)))
        return true;
    if (Ziffer10ist7bis9(k))
        return false;
    return Z10(k, S(k, 9, "23456", OhneQuersumme, K7));
}

bool Methode86(const Konto& k) noexcept
{
    if (k.z(3) == 9)
        return Ausnahme51Passt(k);
    return Z10(k, S(k, 9, "212121", Quersumme, K10)) || Methode32(k);
}

namespace {

// Variant A of method 87 walks digits 4 to 9 with two flags c2 and d2 and a running total a5, which in the
// end counts only modulo 5. Written out, every step flips c2, so at position i c2 is i mod 2; d2 flips when the
// mapped digit exceeds 5; a5 gains the mapped digit when c2 equals d2 and loses it otherwise, except that at
// even positions a mapped digit above 5 counts as 12 minus itself. The walk starts at the first non-zero
// digit, but a zero maps to 5, which neither flips d2 nor changes a5 modulo 5: walking all six positions gives
// the same result with no branch on the digits.
bool Methode87VarianteA(const Konto& k) noexcept
{
    // Per digit: what it adds modulo 5 at an even and at an odd position, and whether it flips d2 (digits
    // 1, 5, 7, 8 and 9, which map to 6, 10, 7, 8 and 9).
    static constexpr std::uint8_t kGerade[10] = {0, 1, 2, 3, 4, 2, 1, 0, 4, 3};
    static constexpr std::uint8_t kUngerade[10] = {0, 1, 2, 3, 4, 0, 1, 2, 3, 4};
    constexpr unsigned kKippt = 0b1110100010;
    unsigned d2 = 0;
    unsigned a5 = 0;
    for (int i = 4; i <= 9; ++i) {
        const auto z = static_cast<unsigned>(k.z(i));
        const unsigned betrag = (i % 2 == 0 ? kGerade : kUngerade)[z];
        // Added when c2 (the parity of i) equals d2, taken away (added as 5 minus it) otherwise.
        a5 += (static_cast<unsigned>(i % 2) == d2) ? betrag : 5 - betrag;
        d2 ^= kKippt >> z & 1;
    }
    static constexpr std::uint8_t kTabellen[2][5] = {{0, 4, 3, 2, 6}, {7, 1, 5, 9, 8}};
    const int p = kTabellen[d2][a5 % 5];
    // With digit 4 zero the digit 5 apart also counts.
    const int daneben = p > 4 ? p - 5 : p + 5;
    const int z4 = k.z(4), z10 = k.z(10);
    return (p == z10) | ((z4 == 0) & (daneben == z10));
}

} // namespace

bool Methode87(const Konto& k) noexcept
{
    // Every variant computed, with the sums they share computed once: which variant matches is as random as
    // the account numbers, and a wrongly guessed branch on it costs more than the few sums.
    const int s5 = S(k, 9, "23456", OhneQuersumme, Roh);
    const int s6 = s5 + 7 * k.z(4);
    const bool b = Z10(k, Reduzieren(s5, K11));
    const bool c = Z10(k, Reduzieren(s5, K7));
    const bool d = Z10(k, Reduzieren(s6, K11)); // method 32
    // Accounts whose digit 3 is 9: Ausnahme51 on the same sums.
    const int s7 = s6 + 8 * k.z(3);
    const bool variante1 = Z10(k, Reduzieren(s7, K11));
    const bool variante2 = Z10(k, Reduzieren(s7 + 9 * k.z(2) + 10 * k.z(1), K11));
    if (k.z(3) == 9)
        return variante1 | variante2;
    return Methode87VarianteA(k) | b | c | d;
}

bool Methode88(const Konto& k) noexcept
{
    if (k.z(3) == 9)
        return Z10(k, S(k, 9, "2345678", OhneQuersumme, K11));
    return Methode32(k);
}

bool Methode89(const Konto& k) noexcept
{
    switch (SignifikanteStellen(k.text)) {
    case 0: return false;
    case 7: return Z10(k, S(k, 9, "234567", Quersumme, K11));
    case 8:
    case 9: return Methode10(k);
    default: return true;
    }
}

bool Methode90(const Konto& k) noexcept
{
    if (k.z(3) == 9)
        return Z10(k, S(k, 9, "2345678", OhneQuersumme, K11));
    return Z10(k, S(k, 9, "234567", OhneQuersumme, K11)) || Modulus11dann7(k)
        || Z10(k, S(k, 9, "23456", OhneQuersumme, K9)) || Z10(k, S(k, 9, "21212", OhneQuersumme, K10))
        || Z10(k, S(k, 9, "212121", OhneQuersumme, K7));
}

bool Methode91(const Konto& k) noexcept
{
    const int z7 = k.z(7);
    return S(k, 6, "234567", OhneQuersumme, K11) == z7 || S(k, 6, "765432", OhneQuersumme, K11) == z7
        || S(k, 10, "234056789A", OhneQuersumme, K11) == z7 || S(k, 6, "2485A9", OhneQuersumme, K11) == z7;
}

bool Methode92(const Konto& k) noexcept
{
    return Z10(k, S(k, 9, "371371", OhneQuersumme, K10));
}

bool Methode93(const Konto& k) noexcept
{
    if (k.z(1) != 0 || k.z(2) != 0 || k.z(3) != 0 || k.z(4) != 0) {
        // Six-digit account in front of a four-digit sub-account: the check digit is digit 6.
        return S(k, 5, "23456", OhneQuersumme, K11) == k.z(6) || S(k, 5, "23456", OhneQuersumme, K7) == k.z(6);
    }
    return Modulus11dann7(k);
}

bool Methode94(const Konto& k) noexcept
{
    return Z10(k, S(k, 9, "121212121", Quersumme, K10));
}

bool Methode95(const Konto& k) noexcept
{
    const std::uint64_t wert = Wert(k.text);
    if (wert == 0)
        return false;
    if (wert <= 1999999 || (wert >= 9000000 && wert <= 25999999) || (wert >= 396000000 && wert <= 499999999)
        || (wert >= 700000000 && wert <= 799999999) || (wert >= 910000000 && wert <= 989999999))
        return true;
    return Methode06(k);
}

bool Methode96(const Konto& k) noexcept
{
    if (Methode19(k) || Methode00(k))
        return true;
    const std::uint64_t wert = Wert(k.text);
    return wert > 1300000 && wert < 99399999;
}

bool Methode97(const Konto& k) noexcept
{
    const int r = static_cast<int>(Wert(k.text) / 10 % 11);
    return Z10(k, r == 10 ? 0 : r);
}

bool Methode98(const Konto& k) noexcept
{
    return Z10(k, S(k, 9, "3173173", OhneQuersumme, K10)) || Methode32(k);
}

bool Methode99(const Konto& k) noexcept
{
    const std::uint64_t wert = Wert(k.text);
    return (wert >= 396000000 && wert <= 499999999) || Methode06(k);
}

} // namespace digitor
