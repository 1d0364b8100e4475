#include "digitor/Routinen.h"

#include "common/NurZiffern.h"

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

Vergleich EserPruefziffer(const Kontotext& konto, std::string_view blz, int variante) noexcept
{
    if (konto[0] == 9)
        return {Summe(konto, 9, "234567893", false, Reduktion::Komplement11), konto[9]};

    const Eserkonto e = EserKonto(konto, blz, variante);
    constexpr std::string_view gewichte = "2485A9736124";
    if (e.laenge == 0 || e.laenge > static_cast<int>(gewichte.size()))
        return {kUngueltig, 0};

    // Weights run from the last character leftwards; the sixth character holds the check digit.
    int summe = 0;
    int pruefgewicht = 0;
    for (int i = 0; i < e.laenge; ++i) {
        const int gewicht = Gewicht(gewichte[static_cast<std::size_t>(e.laenge - 1 - i)]);
        if (i == 5)
            pruefgewicht = gewicht;
        else
            summe += e.ziffern[static_cast<std::size_t>(i)] * gewicht;
    }
    // The smallest P from 0 with (S + P * g) mod 11 = 10. As 11 is prime and g lies between 1 and 10,
    // exactly one P from 0 to 10 fits: the missing amount times the inverse of g modulo 11.
    constexpr int inverses[11] = {0, 1, 6, 4, 3, 9, 2, 8, 7, 5, 10};
    const int fehlt = (10 - summe % 11 + 11) % 11;
    const int p = fehlt * inverses[pruefgewicht] % 11;
    return {p == 10 ? kUngueltig : p, e.ziffern[5]};
}

} // namespace digitor
