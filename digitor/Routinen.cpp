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

// The check below never builds the old-system number; it weights its parts where EserKonto would put them.
// The number ends with the significant digits of the account that follow the two or three it takes first,
// and as its weights run from its last character, each of those digits keeps the weight of its place in the
// account number: their sum is a fixed-weight sum over the account. Only the six characters in front move
// with the count r of those digits, and they are weighted from a table row chosen by r. No step depends on a
// branch over the digits, which are as unpredictable as the accounts a list holds.
Vergleich EserPruefziffer(const Kontotext& konto, std::string_view blz, int variante) noexcept
{
    static_assert(std::endian::native == std::endian::little, "digit flags are gathered from bytes in order");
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
    const auto besetzt8 = static_cast<unsigned>((((acht + 0x7F7F7F7F7F7F7F7Fu) & 0x8080808080808080u) >> 7) *
                                                    0x0102040810204080u >> 56);
    const unsigned besetzt = besetzt8 | unsigned{konto[8] != 0} << 8 | unsigned{konto[9] != 0} << 9;
    const int nullen = std::countr_zero(besetzt | 1u << 10);
    const int gelesen = variante == 52 ? 2 : 3;
    if (10 - nullen < gelesen)
        return {kUngueltig, 0};
    // The digits after those taken first, without their leading zeros: r of them.
    const int rest = 10 - std::countr_zero((besetzt & ~0u << (nullen + gelesen)) | 1u << 10);
    // Beyond twelve characters the weights run out.
    if (rest > 6)
        return {kUngueltig, 0};

    // The weights from the last character leftwards.
    static constexpr std::uint8_t w[12] = {2, 4, 8, 5, 10, 9, 7, 3, 6, 1, 2, 4};
    const auto n = static_cast<std::size_t>(nullen);
    const auto r = static_cast<std::size_t>(rest);
    const int s1 = konto[n], s2 = konto[n + 1], s3 = konto[std::min<std::size_t>(n + 2, 9)];
    // Index i of the account weighted with w[9 - i]: the whole account, then the digits taken first out again.
    int summe = konto[0] * 1 + konto[1] * 6 + konto[2] * 3 + konto[3] * 7 + konto[4] * 9 + konto[5] * 10 +
                konto[6] * 5 + konto[7] * 8 + konto[8] * 4 + konto[9] * 2 - s1 * w[9 - n] - s2 * w[8 - n];
    auto b = [blz](std::size_t position) { return blz[position - 1] - '0'; };
    // In front: bank code positions 5 and 6, then s2 and bank code position 8 (variant 53) or bank code
    // positions 7 and 8 (variant 52), then s1, then the check digit, which is s3 or s2.
    summe += b(5) * w[r + 5] + b(6) * w[r + 4] + b(8) * w[r + 2] + s1 * w[r + 1];
    int pruefziffer;
    if (variante == 52) {
        summe += b(7) * w[r + 3];
        pruefziffer = s2;
    } else {
        summe += s2 * w[r + 3] - s3 * w[std::min<std::size_t>(7 - std::min<std::size_t>(n, 7), 9)];
        pruefziffer = s3;
    }
    // The smallest P from 0 with (S + P * g) mod 11 = 10, g the weight on the check digit. As 11 is prime and
    // g lies between 1 and 10, exactly one P from 0 to 10 fits: the missing amount times the inverse of g.
    static constexpr auto kP = [] {
        std::array<std::array<std::int8_t, 11>, 7> p{};
        for (std::size_t zeile = 0; zeile < 7; ++zeile)
            for (int fehlt = 0; fehlt < 11; ++fehlt)
                for (int kandidat = 0; kandidat < 11; ++kandidat)
                    if (kandidat * w[zeile] % 11 == fehlt) {
                        p[zeile][static_cast<std::size_t>(fehlt)] =
                            static_cast<std::int8_t>(kandidat == 10 ? kUngueltig : kandidat);
                        break;
                    }
        return p;
    }();
    return {kP[r][static_cast<std::size_t>(10 - summe % 11)], pruefziffer};
}

} // namespace digitor
