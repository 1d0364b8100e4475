// Checks per second through the exported KtoNrPruef, one core. The arguments are generated before timing
// starts, so the figures hold the check alone.
//
// Built beside ktoblzcheck (when installed, see digitor.sh) the same account numbers and codes also go through
// its AccountNumberCheck::check, each library called in its own native form, and a table at the end sets the
// two side by side: checks per second of each (the median when repetitions are asked for) and the factor.

#include "digitor/KtoNrPruef.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#ifdef DIGITOR_MIT_KTOBLZCHECK
#include <fcntl.h>
#include <ktoblzcheck.h>
#endif

namespace {

using Argument = std::array<unsigned char, 12>;

Argument Laengenpraefix(const std::string& text)
{
    Argument a{};
    a[0] = static_cast<unsigned char>(text.size());
    std::memcpy(a.data() + 1, text.data(), text.size());
    return a;
}

constexpr std::size_t kAnzahl = 1 << 14;
constexpr std::uint64_t kSaat = 20260616;
const std::string kBlzText = "76020070";
const Argument kBlz = Laengenpraefix(kBlzText);

// Account numbers of six to ten digits, as typed (not padded), from a fixed seed.
std::vector<std::string> Kontonummern(std::mt19937_64& zufall)
{
    std::vector<std::string> konten;
    konten.reserve(kAnzahl);
    std::uniform_int_distribution<int> laenge(6, 10), ziffer(0, 9), ersteZiffer(1, 9);
    for (std::size_t i = 0; i < kAnzahl; ++i) {
        std::string text(1, static_cast<char>('0' + ersteZiffer(zufall)));
        for (int n = laenge(zufall); static_cast<int>(text.size()) < n;)
            text += static_cast<char>('0' + ziffer(zufall));
        konten.push_back(std::move(text));
    }
    return konten;
}

std::vector<Argument> AlsArgumente(const std::vector<std::string>& texte)
{
    std::vector<Argument> argumente;
    argumente.reserve(texte.size());
    for (const auto& t : texte)
        argumente.push_back(Laengenpraefix(t));
    return argumente;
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

// The methods the table names, and the goal for each factor over the peer.
const std::vector<std::string> kEinzelneMethoden = {"00", "06", "29", "87", "B6", "C6", "D1"};
constexpr double kZielMethode = 5.0;
constexpr double kZielMischung = 5.5;

#ifdef DIGITOR_MIT_KTOBLZCHECK
// Loaded once: its bank directory plays no part, as each check names its method.
const AccountNumberCheck& Vergleich()
{
    static const AccountNumberCheck pruefer;
    return pruefer;
}

// Codes the peer has a method for; it announces an unknown one on stderr, which is silenced while asking.
bool VergleichKennt(const std::string& code)
{
    std::fflush(stderr);
    const int gesichert = dup(STDERR_FILENO);
    const int leer = open("/dev/null", O_WRONLY);
    dup2(leer, STDERR_FILENO);
    const bool bekannt = Vergleich().check(kBlzText, "9290701", code) != AccountNumberCheck::UNKNOWN;
    dup2(gesichert, STDERR_FILENO);
    close(leer);
    close(gesichert);
    return bekannt;
}
#endif

// The mixture: every code (both libraries knowing it, when the peer is built in), drawn at random per account.
std::vector<std::string> MischungsCodes()
{
    std::vector<std::string> codes;
    for (const auto& code : AlleCodes()) {
#ifdef DIGITOR_MIT_KTOBLZCHECK
        if (!VergleichKennt(code))
            continue;
#endif
        codes.push_back(code);
    }
    return codes;
}

std::vector<std::string> GezogeneCodes(std::mt19937_64& zufall)
{
    const auto codes = MischungsCodes();
    std::uniform_int_distribution<std::size_t> welche(0, codes.size() - 1);
    std::vector<std::string> gezogen(kAnzahl);
    for (auto& c : gezogen)
        c = codes[welche(zufall)];
    return gezogen;
}

void Digitor(benchmark::State& state, const std::string& code)
{
    std::mt19937_64 zufall(kSaat);
    const auto konten = AlsArgumente(Kontonummern(zufall));
    const Argument methode = Laengenpraefix(code);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(KtoNrPruef(konten[i].data(), kBlz.data(), methode.data()));
        i = (i + 1) & (kAnzahl - 1);
    }
    state.SetItemsProcessed(state.iterations());
}

void DigitorMischung(benchmark::State& state)
{
    std::mt19937_64 zufall(kSaat);
    const auto konten = AlsArgumente(Kontonummern(zufall));
    const auto codes = AlsArgumente(GezogeneCodes(zufall));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(KtoNrPruef(konten[i].data(), kBlz.data(), codes[i].data()));
        i = (i + 1) & (kAnzahl - 1);
    }
    state.SetItemsProcessed(state.iterations());
}

#ifdef DIGITOR_MIT_KTOBLZCHECK
void Ktoblzcheck(benchmark::State& state, const std::string& code)
{
    std::mt19937_64 zufall(kSaat);
    const auto konten = Kontonummern(zufall);
    const auto& pruefer = Vergleich();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pruefer.check(kBlzText, konten[i], code));
        i = (i + 1) & (kAnzahl - 1);
    }
    state.SetItemsProcessed(state.iterations());
}

void KtoblzcheckMischung(benchmark::State& state)
{
    std::mt19937_64 zufall(kSaat);
    const auto konten = Kontonummern(zufall);
    const auto codes = GezogeneCodes(zufall);
    const auto& pruefer = Vergleich();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pruefer.check(kBlzText, konten[i], codes[i]));
        i = (i + 1) & (kAnzahl - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
#endif

// The usual console output, and after it the comparison table from the medians (or single runs).
class Tabelle : public benchmark::ConsoleReporter {
public:
    // Coloured only on a terminal, so that scripts can read the lines.
    Tabelle() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) { }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            if (run.error_occurred)
                fehler_ = true;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median)
                continue;
            const auto it = run.counters.find("items_per_second");
            if (it == run.counters.end())
                continue;
            // A median replaces the single runs it was taken from.
            auto& eintrag = werte_[run.run_name.str()];
            if (median || !eintrag.median)
                eintrag = {it->second.value, median};
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        auto& aus = GetOutputStream();
        char zeile[160];
        std::snprintf(zeile, sizeof zeile, "\n%-10s %16s %16s %8s %8s\n", "Methode", "Digitor/s", "ktoblzcheck/s",
                      "Faktor", "Ziel");
        aus << zeile;
        auto zeigen = [&](const std::string& name, const std::string& digitor, const std::string& peer, double ziel) {
            const auto d = werte_.find(digitor);
            if (d == werte_.end())
                return;
            const auto p = werte_.find(peer);
            if (p == werte_.end()) {
                std::snprintf(zeile, sizeof zeile, "%-10s %14.2fM %16s\n", name.c_str(), d->second.wert / 1e6, "-");
            } else {
                const double faktor = d->second.wert / p->second.wert;
                std::snprintf(zeile, sizeof zeile, "%-10s %14.2fM %14.2fM %7.2fx %6.1fx %s\n", name.c_str(),
                              d->second.wert / 1e6, p->second.wert / 1e6, faktor, ziel,
                              faktor >= ziel ? "erreicht" : "verfehlt");
            }
            aus << zeile;
        };
        for (const auto& code : kEinzelneMethoden)
            zeigen(code, "Digitor/" + code, "Ktoblzcheck/" + code, kZielMethode);
        zeigen("Mischung", "DigitorMischung", "KtoblzcheckMischung", kZielMischung);
    }

    bool Fehler() const { return fehler_; }

private:
    struct Wert {
        double wert = 0;
        bool median = false;
    };
    std::map<std::string, Wert> werte_;
    bool fehler_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // 09 checks nothing: what remains is the call, the padding and the dispatch.
    benchmark::RegisterBenchmark("Digitor/09", Digitor, std::string("09"));
    for (const auto& code : kEinzelneMethoden) {
        benchmark::RegisterBenchmark(("Digitor/" + code).c_str(), Digitor, code);
#ifdef DIGITOR_MIT_KTOBLZCHECK
        benchmark::RegisterBenchmark(("Ktoblzcheck/" + code).c_str(), Ktoblzcheck, code);
#endif
    }
    benchmark::RegisterBenchmark("DigitorMischung", DigitorMischung);
#ifdef DIGITOR_MIT_KTOBLZCHECK
    benchmark::RegisterBenchmark("KtoblzcheckMischung", KtoblzcheckMischung);
#endif
    Tabelle tabelle;
    benchmark::RunSpecifiedBenchmarks(&tabelle);
    benchmark::Shutdown();
    return tabelle.Fehler() ? 1 : 0;
}
