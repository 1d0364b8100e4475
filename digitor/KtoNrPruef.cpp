#include "digitor/KtoNrPruef.h"

#include "digitor/Methoden.h"

namespace {

// A missing argument reads as empty text rather than crashing the caller.
std::string_view Text(const unsigned char* laengeUndZeichen) noexcept
{
    if (laengeUndZeichen == nullptr)
        return {};
    return {reinterpret_cast<const char*>(laengeUndZeichen + 1), laengeUndZeichen[0]};
}

} // namespace

extern "C" __attribute__((visibility("default"))) std::uint8_t
KtoNrPruef(const unsigned char* kontoNr, const unsigned char* blz, const unsigned char* pzMethode)
{
    return digitor::Pruefen(Text(kontoNr), Text(blz), Text(pzMethode)) ? 1 : 0;
}
