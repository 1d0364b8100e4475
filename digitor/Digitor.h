#pragma once

/* Digitor's public header, installed as <digitor/Digitor.h>: C programs get KtoNrPruef (KtoNrPruef.h),
 * C++ callers also its form below, which builds the length-prefixed arguments on the stack.
 * Link with libdigitor (pkg-config digitor). */

#include "digitor/KtoNrPruef.h"

#ifdef __cplusplus

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace digitor {

// True when the account number passes the check of the method `pzMethode` (see KtoNrPruef.h).
// A text longer than a length byte can announce is no valid account number or code; as a bank code it is
// treated like any other bank code that is not eight digits.
inline bool KtoNrPruefen(std::string_view kontoNr, std::string_view blz, std::string_view pzMethode) noexcept
{
    constexpr std::size_t kMax = 255;
    if (kontoNr.size() > kMax || pzMethode.size() > kMax)
        return false;
    if (blz.size() > kMax)
        blz = {};
    auto laengeVorne = [](std::string_view text, std::array<unsigned char, kMax + 1>& puffer) {
        puffer[0] = static_cast<unsigned char>(text.size());
        if (!text.empty())
            std::memcpy(puffer.data() + 1, text.data(), text.size());
        return puffer.data();
    };
    std::array<unsigned char, kMax + 1> konto, bank, methode;
    return KtoNrPruef(laengeVorne(kontoNr, konto), laengeVorne(blz, bank), laengeVorne(pzMethode, methode)) != 0;
}

} // namespace digitor

#endif /* __cplusplus */
