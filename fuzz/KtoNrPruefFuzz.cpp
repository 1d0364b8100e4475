// libFuzzer target over KtoNrPruef. The input is read as the three length-prefixed arguments one after the
// other; the last one takes what is left when the input ends early. Each argument sits in a heap block of
// exactly its own size, so reading past a length shows up as an AddressSanitizer report.

#include "digitor/KtoNrPruef.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

std::unique_ptr<unsigned char[]> Argument(const std::uint8_t*& daten, std::size_t& rest)
{
    std::size_t laenge = 0;
    if (rest > 0) {
        laenge = daten[0];
        ++daten;
        --rest;
    }
    if (laenge > rest)
        laenge = rest;
    auto text = std::make_unique<unsigned char[]>(laenge + 1);
    text[0] = static_cast<unsigned char>(laenge);
    std::memcpy(text.get() + 1, daten, laenge);
    daten += laenge;
    rest -= laenge;
    return text;
}

std::string Als(const unsigned char* text)
{
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

std::uint8_t Pruefe(const std::string& konto, const std::string& blz, const std::string& methode)
{
    auto mit = [](const std::string& s) {
        auto t = std::make_unique<unsigned char[]>(s.size() + 1);
        t[0] = static_cast<unsigned char>(s.size());
        std::memcpy(t.get() + 1, s.data(), s.size());
        return t;
    };
    auto k = mit(konto), b = mit(blz), m = mit(methode);
    return KtoNrPruef(k.get(), b.get(), m.get());
}

bool NurZiffern(const std::string& s)
{
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse)
{
    std::size_t rest = groesse;
    const auto konto = Argument(daten, rest);
    const auto blz = Argument(daten, rest);
    const auto methode = Argument(daten, rest);

    const std::uint8_t ergebnis = KtoNrPruef(konto.get(), blz.get(), methode.get());
    if (ergebnis > 1)
        std::abort();

    // Padding is part of the check: the same number with its leading zeros written out must agree.
    const std::string k = Als(konto.get());
    if (k.size() < 10 && NurZiffern(k)
        && Pruefe(std::string(10 - k.size(), '0') + k, Als(blz.get()), Als(methode.get())) != ergebnis)
        std::abort();
    return 0;
}
