#pragma once

// Short forms the method files share, so that each method reads like its rule.

#include "digitor/Methoden.h"

namespace digitor::bausteine {

inline constexpr Reduktion Roh = Reduktion::Roh;
inline constexpr Reduktion K10 = Reduktion::Komplement10;
inline constexpr Reduktion K11 = Reduktion::Komplement11;
inline constexpr Reduktion K7 = Reduktion::Komplement7;
inline constexpr Reduktion K9 = Reduktion::Komplement9;
inline constexpr bool Quersumme = true;
inline constexpr bool OhneQuersumme = false;

// Weighted sum of the account text from position `start` leftwards.
[[gnu::always_inline]] inline int S(const Konto& k, int start, std::string_view gewichte, bool quersumme,
                                    Reduktion reduktion) noexcept
{
    return Summe(k.text, start, gewichte, quersumme, reduktion);
}

// The same from position `start` rightwards.
[[gnu::always_inline]] inline int SvonLinks(const Konto& k, int start, std::string_view gewichte, bool quersumme,
                                            Reduktion reduktion) noexcept
{
    return GewichteteSumme(k.text, gewichte, Richtung::VonLinks, start, quersumme, reduktion);
}

// Remainder 0: check digit 0; remainder 1: invalid; otherwise 11 minus the remainder.
constexpr int RestregelA(int summe) noexcept
{
    const int r = summe % 11;
    return r == 0 ? 0 : r == 1 ? kUngueltig : 11 - r;
}

// Remainder 0 and 1 both invalid; otherwise 11 minus the remainder.
constexpr int OhneRest01(int summe) noexcept
{
    const int r = summe % 11;
    return r <= 1 ? kUngueltig : 11 - r;
}

// Remainder 0: 0, remainder 1: 1, otherwise 11 minus the remainder.
constexpr int Rest1ist1(int summe) noexcept
{
    const int r = summe % 11;
    return r <= 1 ? r : 11 - r;
}

inline bool Z10(const Konto& k, int berechnet) noexcept
{
    return berechnet == k.z(10);
}

// Accounts whose digit 3 is 9, in the methods that treat them apart.
inline bool Ausnahme51Passt(const Konto& k) noexcept
{
    return Z10(k, Ausnahme51(k.text));
}

} // namespace digitor::bausteine
