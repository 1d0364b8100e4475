#pragma once

// The check methods, one small function each, and the table the dispatch selects them from.

#include "digitor/Routinen.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace digitor {

// What a method sees: the padded account number and the bank code as the caller passed it (read only by
// the methods that build an old-system account number).
struct Konto {
    Kontotext text{};
    std::string_view blz;

    // Digit at position 1 to 10.
    constexpr int z(int position) const noexcept { return text[static_cast<std::size_t>(position - 1)]; }
};

// True when the account number passes (or the method performs no check for it).
using Methode = bool (*)(const Konto&) noexcept;

#define DIGITOR_METHODE(code) bool Methode##code(const Konto& k) noexcept;
#define DIGITOR_ZEHN(z)                                                                                                \
    DIGITOR_METHODE(z##0)                                                                                              \
    DIGITOR_METHODE(z##1)                                                                                              \
    DIGITOR_METHODE(z##2)                                                                                              \
    DIGITOR_METHODE(z##3)                                                                                              \
    DIGITOR_METHODE(z##4)                                                                                              \
    DIGITOR_METHODE(z##5)                                                                                              \
    DIGITOR_METHODE(z##6)                                                                                              \
    DIGITOR_METHODE(z##7)                                                                                              \
    DIGITOR_METHODE(z##8)                                                                                              \
    DIGITOR_METHODE(z##9)
DIGITOR_ZEHN(0)
DIGITOR_ZEHN(1)
DIGITOR_ZEHN(2)
DIGITOR_ZEHN(3)
DIGITOR_ZEHN(4)
DIGITOR_ZEHN(5)
DIGITOR_ZEHN(6)
DIGITOR_ZEHN(7)
DIGITOR_ZEHN(8)
DIGITOR_ZEHN(9)
DIGITOR_ZEHN(A)
DIGITOR_ZEHN(B)
DIGITOR_ZEHN(C)
DIGITOR_ZEHN(D)
DIGITOR_METHODE(E0)
DIGITOR_METHODE(E1)
DIGITOR_METHODE(E2)
DIGITOR_METHODE(E3)
DIGITOR_METHODE(E4)
#undef DIGITOR_ZEHN
#undef DIGITOR_METHODE

// "00" to "99" at 0 to 99, "A0" to "E4" at 100 to 144.
inline constexpr std::size_t kAnzahlMethoden = 145;
extern const std::array<Methode, kAnzahlMethoden> kMethoden;

// Index of a two-character code's first character: the tens for "0" to "9", 100 + tens for "A" to "E", and
// far below zero for everything else.
inline constexpr auto kZehner = [] {
    std::array<std::int16_t, 256> t{};
    t.fill(-1000);
    for (int i = 0; i < 10; ++i)
        t[static_cast<std::size_t>('0' + i)] = static_cast<std::int16_t>(10 * i);
    for (int i = 0; i < 5; ++i)
        t[static_cast<std::size_t>('A' + i)] = static_cast<std::int16_t>(100 + 10 * i);
    return t;
}();

// Codes of any other length than two.
int MethodenIndexSonstige(std::string_view pzMethode) noexcept;

// Index into kMethoden for a code of two characters, or -1 when it selects no method.
inline int MethodenIndexZwei(std::string_view pzMethode) noexcept
{
    // The codes of the bank code directory, resolved without telling digits from letters first: the first
    // character gives the tens, the second the units.
    const auto einer = static_cast<unsigned>(static_cast<unsigned char>(pzMethode[1]) - '0');
    const int index = kZehner[static_cast<unsigned char>(pzMethode[0])] + static_cast<int>(einer);
    return einer <= 9 && index >= 0 && index < static_cast<int>(kAnzahlMethoden) ? index : -1;
}

// Index into kMethoden for a check method code, or -1 when the code selects no method.
inline int MethodenIndex(std::string_view pzMethode) noexcept
{
    return pzMethode.size() == 2 ? MethodenIndexZwei(pzMethode) : MethodenIndexSonstige(pzMethode);
}

// The check with the given method (none when it is null).
inline bool PruefenMit(Methode methode, std::string_view kontoNr, std::string_view blz) noexcept
{
    if (methode == nullptr)
        return false;
    Konto konto{.text = {}, .blz = blz};
    if (!KtoNrAuffuellen(kontoNr, konto.text))
        return false;
    return methode(konto);
}

// The methods by the characters of a two-character code, the first from "0" to "E" (":" to "@" among them
// select nothing), the second from "0" to "9"; null where the code selects no method. One lookup from the
// characters to the call, so that the call's target is known early: in a list of mixed codes it is rarely the
// one the processor guessed, and the sooner that shows, the less work is thrown away.
// Declared hidden, as the library defines it, so that it is reached directly rather than through the table of
// exported addresses.
inline constexpr std::size_t kErsteZeichen = 'E' - '0' + 1;
[[gnu::visibility("hidden")]] extern const std::array<std::array<Methode, 10>, kErsteZeichen> kMethodenNachZeichen;

// The whole check for codes of any other length than two, apart from the usual path so that this path holds
// nothing across a call.
bool PruefenSonstige(std::string_view kontoNr, std::string_view blz, std::string_view pzMethode) noexcept;

// The whole check behind KtoNrPruef.
inline bool Pruefen(std::string_view kontoNr, std::string_view blz, std::string_view pzMethode) noexcept
{
    if (pzMethode.size() != 2)
        return PruefenSonstige(kontoNr, blz, pzMethode);
    const auto erstes = static_cast<unsigned>(static_cast<unsigned char>(pzMethode[0]) - '0');
    const auto zweites = static_cast<unsigned>(static_cast<unsigned char>(pzMethode[1]) - '0');
    if (erstes >= kErsteZeichen || zweites > 9)
        return false;
    return PruefenMit(kMethodenNachZeichen[erstes][zweites], kontoNr, blz);
}

} // namespace digitor
