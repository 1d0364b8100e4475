#include "digitor/Routinen.h"

#include "common/NurZiffern.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace digitor {

Eserkonto EserKonto(const Kontotext& konto, std::string_view blz, int variante) noexcept
{
    Eserkonto ergebnis;
    if (blz.size() != 8 || !NurZiffern(blz))
        return ergebnis;
    const auto s = OhneNullen(konto);
    const std::size_t gelesen = variante == 52 ? 2 : 3;
    if (s.size() < gelesen)
        return ergebnis;
    auto b = [&](int position) { return static_cast<std::uint8_t>(blz[static_cast<std::size_t>(position - 1)] - '0'); };
    auto& e = ergebnis.ziffern;
    if (variante == 52)
        e = {b(5), b(6), b(7), b(8), s[0], s[1]};
    else
        e = {b(5), b(6), s[1], b(8), s[0], s[2]};
    const auto rest = OhneNullen(s.subspan(gelesen));
    for (std::size_t i = 0; i < rest.size(); ++i)
        e[6 + i] = rest[i];
    ergebnis.laenge = static_cast<int>(6 + rest.size());
    return ergebnis;
}

namespace {

// The weights of the old-system number from its last character leftwards.
constexpr std::uint8_t kEserGewichte[12] = {2, 4, 8, 5, 10, 9, 7, 3, 6, 1, 2, 4};

// The weights that move with the count r of the digits behind the ones taken first, for variant 52 or 53 and
// n leading zeros: on s1, s2 and s3 the weight in front less the weight of their place in the account (which
// the fixed-weight sum gave them), on bank code positions 5 to 8 their weight in front. Held modulo 11, as
// only the sum modulo 11 counts.
struct EserZeile {
    std::uint8_t s[3];
    std::uint8_t bank[4];
};

template <int Variante>
constexpr auto kEserZeilen = [] {
    std::array<std::array<EserZeile, 7>, 9> t{};
    auto w = [](std::size_t i) { return static_cast<int>(kEserGewichte[i]); };
    auto mod11 = [](int x) { return static_cast<std::uint8_t>((x % 11 + 11) % 11); };
    constexpr std::size_t gelesen = Variante == 52 ? 2 : 3;
    for (std::size_t n = 0; n + gelesen <= 10; ++n)
        for (std::size_t r = 0; r < 7; ++r) {
            auto& z = t[n][r];
            z.s[0] = mod11(w(r + 1) - w(9 - n));
            // Variant 53: bank 5, bank 6, s2, bank 8, s1, s3; variant 52: bank 5 to 8, s1, s2. The check digit
            // (s3 or s2) takes no part in the sum.
            z.s[1] = mod11((Variante == 53 ? w(r + 3) : 0) - w(8 - n));
            z.s[2] = Variante == 53 ? mod11(-w(7 - n)) : 0;
            z.bank[0] = mod11(w(r + 5));
            z.bank[1] = mod11(w(r + 4));
            z.bank[2] = Variante == 52 ? mod11(w(r + 3)) : 0;
            z.bank[3] = mod11(w(r + 2));
        }
    return t;
}();

// The check digit P for r digits behind and the amount missing to 10 modulo 11: the smallest P from 0 with
// (S + P * g) mod 11 = 10, g the weight on the check digit. As 11 is prime and g lies between 1 and 10,
// exactly one P from 0 to 10 fits.
constexpr auto kEserP = [] {
    std::array<std::array<std::int8_t, 11>, 7> p{};
    for (std::size_t r = 0; r < 7; ++r)
        for (int fehlt = 0; fehlt < 11; ++fehlt)
            for (int kandidat = 0; kandidat < 11; ++kandidat)
                if (kandidat * kEserGewichte[r] % 11 == fehlt) {
                    p[r][static_cast<std::size_t>(fehlt)]
                        = static_cast<std::int8_t>(kandidat == 10 ? kUngueltig : kandidat);
                    break;
                }
    return p;
}();

// The check below never builds the old-system number; it weights its parts where EserKonto would put them.
// The number ends with the significant digits of the account that follow the two or three it takes first,
// and as its weights run from its last character, each of those digits keeps the weight of its place in the
// account number: their sum is a fixed-weight sum over the account. Only the six characters in front move
// with the count r of those digits, and they are weighted from a table row chosen by r. No step depends on a
// branch over the digits, which are as unpredictable as the accounts a list holds.
template <int Variante>
Vergleich EserPruefzifferVon(const Kontotext& konto, std::string_view blz) noexcept
{
    static_assert(std::endian::native == std::endian::little, "digits are taken from bytes in order");
    if (konto[0] == 9)
        return {Summe(konto, 9, "234567893", false, Reduktion::Komplement11), konto[9]};
    if (blz.size() != 8)
        return {kUngueltig, 0};
    std::uint64_t bank;
    std::memcpy(&bank, blz.data(), sizeof bank);
    bank -= 0x3030303030303030u;
    // Each byte below 10 (see KtoNrAuffuellen).
    if (((bank | (bank + 0x7676767676767676u)) & 0x8080808080808080u) != 0)
        return {kUngueltig, 0};

    // Bit i set for a digit other than 0 at index i.
    std::uint64_t acht;
    std::memcpy(&acht, konto.data(), sizeof acht);
    const auto besetzt8 = static_cast<unsigned>(
        (((acht + 0x7F7F7F7F7F7F7F7Fu) & 0x8080808080808080u) >> 7) * 0x0102040810204080u >> 56);
    const unsigned besetzt = besetzt8 | unsigned{konto[8] != 0} << 8 | unsigned{konto[9] != 0} << 9;
    const int nullen = std::countr_zero(besetzt | 1u << 10);
    constexpr int gelesen = Variante == 52 ? 2 : 3;
    if (10 - nullen < gelesen)
        return {kUngueltig, 0};
    // The digits after those taken first, without their leading zeros: r of them.
    const int rest = 10 - std::countr_zero((besetzt & ~0u << (nullen + gelesen)) | 1u << 10);
    // Beyond twelve characters the weights run out.
    if (rest > 6)
        return {kUngueltig, 0};

    const auto n = static_cast<std::size_t>(nullen);
    const auto r = static_cast<std::size_t>(rest);
    const int s1 = konto[n], s2 = konto[n + 1], s3 = konto[std::min<std::size_t>(n + 2, 9)];
    const EserZeile& z = kEserZeilen<Variante>[n][r];
    auto b = [bank](int position) { return static_cast<int>(bank >> (8 * (position - 1)) & 0xFF); };
    // Index i of the account weighted with w[9 - i], then what the table row moves.
    const int summe = konto[0] * 1 + konto[1] * 6 + konto[2] * 3 + konto[3] * 7 + konto[4] * 9 + konto[5] * 10
        + konto[6] * 5 + konto[7] * 8 + konto[8] * 4 + konto[9] * 2 + s1 * z.s[0] + s2 * z.s[1]
        + (Variante == 53 ? s3 * z.s[2] : 0) + b(5) * z.bank[0] + b(6) * z.bank[1]
        + (Variante == 52 ? b(7) * z.bank[2] : 0) + b(8) * z.bank[3];
    return {kEserP[r][10 - static_cast<unsigned>(summe) % 11], Variante == 52 ? s2 : s3};
}

} // namespace

Vergleich EserPruefziffer(const Kontotext& konto, std::string_view blz, int variante) noexcept
{
    return variante == 52 ? EserPruefzifferVon<52>(konto, blz) : EserPruefzifferVon<53>(konto, blz);
}

} // namespace digitor
