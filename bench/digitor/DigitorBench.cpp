// Checks per second through the exported KtoNrPruef, one core. The arguments are generated before timing
// starts, so the figures hold the check alone.

#include "digitor/KtoNrPruef.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Argument = std::array<unsigned char, 12>;

Argument Laengenpraefix(const std::string& text)
{
    Argument a{};
    a[0] = static_cast<unsigned char>(text.size());
    std::memcpy(a.data() + 1, text.data(), text.size());
    return a;
}

// Account numbers of six to ten digits, as typed (not padded), from a fixed seed.
std::vector<Argument> Kontonummern(std::size_t anzahl, std::mt19937_64& zufall)
{
    std::vector<Argument> konten;
    konten.reserve(anzahl);
    std::uniform_int_distribution<int> laenge(6, 10), ziffer(0, 9), ersteZiffer(1, 9);
    for (std::size_t i = 0; i < anzahl; ++i) {
        std::string text(1, static_cast<char>('0' + ersteZiffer(zufall)));
        for (int n = laenge(zufall); static_cast<int>(text.size()) < n;)
            text += static_cast<char>('0' + ziffer(zufall));
        konten.push_back(Laengenpraefix(text));
    }
    return konten;
}

std::vector<std::string> AlleCodes()
{
    std::vector<std::string> codes;
    for (int n = 0; n < 100; ++n)
        codes.push_back({static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)});
    for (char b = 'A'; b <= 'E'; ++b)
        for (char z = '0'; z <= (b == 'E' ? '4' : '9'); ++z)
            codes.push_back({b, z});
    return codes;
}

constexpr std::size_t kAnzahl = 1 << 14;
const Argument kBlz = Laengenpraefix("76020070");

void Methode(benchmark::State& state, const char* code)
{
    std::mt19937_64 zufall(20260616);
    const auto konten = Kontonummern(kAnzahl, zufall);
    const Argument methode = Laengenpraefix(code);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(KtoNrPruef(konten[i].data(), kBlz.data(), methode.data()));
        i = (i + 1) & (kAnzahl - 1);
    }
    state.SetItemsProcessed(state.iterations());
}

void Mischung(benchmark::State& state)
{
    std::mt19937_64 zufall(20260616);
    const auto konten = Kontonummern(kAnzahl, zufall);
    std::vector<Argument> methoden;
    for (const auto& code : AlleCodes())
        methoden.push_back(Laengenpraefix(code));
    std::vector<const unsigned char*> zufallsCodes(kAnzahl);
    std::uniform_int_distribution<std::size_t> welche(0, methoden.size() - 1);
    for (auto& c : zufallsCodes)
        c = methoden[welche(zufall)].data();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(KtoNrPruef(konten[i].data(), kBlz.data(), zufallsCodes[i]));
        i = (i + 1) & (kAnzahl - 1);
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK_CAPTURE(Methode, 09, "09");
BENCHMARK_CAPTURE(Methode, 00, "00");
BENCHMARK_CAPTURE(Methode, 06, "06");
BENCHMARK_CAPTURE(Methode, 29, "29");
BENCHMARK_CAPTURE(Methode, 87, "87");
BENCHMARK_CAPTURE(Methode, B6, "B6");
BENCHMARK_CAPTURE(Methode, C6, "C6");
BENCHMARK_CAPTURE(Methode, D1, "D1");
BENCHMARK(Mischung);

BENCHMARK_MAIN();
