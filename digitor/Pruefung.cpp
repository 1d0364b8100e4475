#include "digitor/Methoden.h"

#include "common/NurZiffern.h"

#include <cstdint>
#include <limits>

namespace digitor {

#define DIGITOR_ZEHN(z)                                                                                                \
    Methode##z##0, Methode##z##1, Methode##z##2, Methode##z##3, Methode##z##4, Methode##z##5, Methode##z##6,           \
        Methode##z##7, Methode##z##8, Methode##z##9

// Indexed directly by the code: its size is the number of methods, so no entry marks the end.
const std::array<Methode, kAnzahlMethoden> kMethoden = {
    DIGITOR_ZEHN(0), DIGITOR_ZEHN(1), DIGITOR_ZEHN(2), DIGITOR_ZEHN(3), DIGITOR_ZEHN(4),
    DIGITOR_ZEHN(5), DIGITOR_ZEHN(6), DIGITOR_ZEHN(7), DIGITOR_ZEHN(8), DIGITOR_ZEHN(9),
    DIGITOR_ZEHN(A), DIGITOR_ZEHN(B), DIGITOR_ZEHN(C), DIGITOR_ZEHN(D), MethodeE0,
    MethodeE1,       MethodeE2,       MethodeE3,       MethodeE4,
};

#define DIGITOR_ZEILE(z)                                                                                               \
    {                                                                                                                  \
        DIGITOR_ZEHN(z)                                                                                                \
    }
// The rows of ":" to "@" stay empty.
const std::array<std::array<Methode, 10>, kErsteZeichen> kMethodenNachZeichen = {{
    DIGITOR_ZEILE(0),
    DIGITOR_ZEILE(1),
    DIGITOR_ZEILE(2),
    DIGITOR_ZEILE(3),
    DIGITOR_ZEILE(4),
    DIGITOR_ZEILE(5),
    DIGITOR_ZEILE(6),
    DIGITOR_ZEILE(7),
    DIGITOR_ZEILE(8),
    DIGITOR_ZEILE(9),
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    DIGITOR_ZEILE(A),
    DIGITOR_ZEILE(B),
    DIGITOR_ZEILE(C),
    DIGITOR_ZEILE(D),
    {MethodeE0, MethodeE1, MethodeE2, MethodeE3, MethodeE4, nullptr, nullptr, nullptr, nullptr, nullptr},
}};
#undef DIGITOR_ZEILE
#undef DIGITOR_ZEHN

bool PruefenSonstige(std::string_view kontoNr, std::string_view blz, std::string_view pzMethode) noexcept
{
    const int index = MethodenIndexSonstige(pzMethode);
    return PruefenMit(index < 0 ? nullptr : kMethoden[static_cast<std::size_t>(index)], kontoNr, blz);
}

int MethodenIndexSonstige(std::string_view pzMethode) noexcept
{
    if (NurZiffern(pzMethode)) {
        // Only the low eight bits of the number count, so "256" acts as "00"; numbers beyond a signed
        // 32-bit integer are no code at all.
        std::uint64_t zahl = 0;
        for (char c : pzMethode) {
            zahl = zahl * 10 + static_cast<std::uint64_t>(c - '0');
            if (zahl > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                return -1;
        }
        const std::uint64_t methode = zahl & 0xFF;
        return methode < 100 ? static_cast<int>(methode) : -1;
    }
    // Lettered codes: the character code of the first character followed by the second character, as a
    // number; "A0" is 650, "E4" 694. Characters after the second are not read.
    if (pzMethode.size() < 2)
        return -1;
    const auto ziffer = static_cast<unsigned>(static_cast<unsigned char>(pzMethode[1]) - '0');
    if (ziffer > 9)
        return -1;
    const unsigned schluessel = static_cast<unsigned char>(pzMethode[0]) * 10u + ziffer;
    if (schluessel < 650 || schluessel > 694)
        return -1;
    return static_cast<int>(100 + schluessel - 650);
}

} // namespace digitor
