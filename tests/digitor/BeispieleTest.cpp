// The Bundesbank's own examples of valid and invalid account numbers, read from the reference data beside
// the repository.

#include "digitor/Digitor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One example line from the reference file: the method code, bank code and account number as text,
// the expected verdict, and the file line number for failure messages.
struct Beispiel {
    std::string methode, blz, konto;
    bool gueltig;
    int zeile;
};

// Examples whose verdict differs from the methods as we build them, with the reason. None at present: every
// example agrees.
struct Abweichung {
    const char* methode;
    const char* konto;
    const char* grund;
};
// Empty, so the count check at the end of the test expects no exemptions to be seen.
const std::vector<Abweichung> kAbweichungen = {};

std::filesystem::path BeispielDatei()
{
    return std::filesystem::path(VELDRA_REFERENZ) / "bundesbank" / "pruefziffer-beispiele.tsv";
}

// Splits at tabs. getline drops a final empty field, so one is added back: "00\t\t9290701\t" gives
// four fields, the last empty.
std::vector<std::string> Felder(const std::string& zeile)
{
    std::vector<std::string> felder;
    std::string feld;
    std::istringstream s(zeile);
    while (std::getline(s, feld, '\t'))
        felder.push_back(feld);
    if (!zeile.empty() && zeile.back() == '\t')
        felder.emplace_back();
    return felder;
}

std::vector<Beispiel> Beispiele()
{
    std::ifstream datei(BeispielDatei());
    std::vector<Beispiel> beispiele;
    std::string zeile;
    int nummer = 0;
    while (std::getline(datei, zeile)) {
        ++nummer;
        // Strips the carriage return of CRLF lines so the last field compares exactly.
        if (!zeile.empty() && zeile.back() == '\r')
            zeile.pop_back();
        if (nummer == 1 || zeile.empty())
            continue;
        const auto f = Felder(zeile);
        // A short line fails the test but is skipped, so the remaining examples are still checked.
        EXPECT_GE(f.size(), 4u) << "line " << nummer;
        if (f.size() < 4)
            continue;
        // Only "1" marks a valid example; any other value counts as invalid.
        beispiele.push_back({f[0], f[1], f[2], f[3] == "1", nummer});
    }
    return beispiele;
}

bool IstAbweichung(const Beispiel& b)
{
    for (const auto& a : kAbweichungen)
        if (b.methode == a.methode && b.konto == a.konto)
            return true;
    return false;
}

} // namespace

TEST(BundesbankBeispiele, AlleStimmen)
{
    ASSERT_TRUE(std::filesystem::exists(BeispielDatei())) << BeispielDatei();
    const auto beispiele = Beispiele();
    ASSERT_FALSE(beispiele.empty());

    std::map<std::string, int> jeMethode;
    std::set<std::string> abweichungenGesehen;
    for (const auto& b : beispiele) {
        const bool ergebnis = digitor::KtoNrPruefen(b.konto, b.blz, b.methode);
        ++jeMethode[b.methode];
        // An exempted example must still disagree, so the exemption list cannot go stale
        // unnoticed.
        if (IstAbweichung(b)) {
            // The list stays exact: an exempted example must really disagree.
            EXPECT_NE(ergebnis, b.gueltig) << "no longer disagrees: " << b.methode << " " << b.konto;
            abweichungenGesehen.insert(b.methode + " " + b.konto);
            continue;
        }
        EXPECT_EQ(ergebnis, b.gueltig) << "line " << b.zeile << ": method " << b.methode << ", account " << b.konto
                                       << (b.blz.empty() ? "" : ", bank code " + b.blz);
    }
    // Each exemption must appear in the file; a missing one shows as a smaller count.
    EXPECT_EQ(abweichungenGesehen.size(), kAbweichungen.size()) << "an exempted example is missing from the file";
    // Records the number of examples and of distinct methods as properties in the test report.
    RecordProperty("Beispiele", static_cast<int>(beispiele.size()));
    RecordProperty("Methoden", static_cast<int>(jeMethode.size()));
}
