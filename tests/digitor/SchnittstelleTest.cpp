// libdigitor.so as a caller sees it: loaded at run time, one exported symbol, length-prefixed arguments.

#include "digitor/Digitor.h"
#include "digitor/KtoNrPruef.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <array>
#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using KtoNrPruefTyp = std::uint8_t (*)(const unsigned char*, const unsigned char*, const unsigned char*);

std::vector<unsigned char> Praefix(const std::string& text)
{
    std::vector<unsigned char> v(1 + text.size());
    v[0] = static_cast<unsigned char>(text.size());
    std::copy(text.begin(), text.end(), v.begin() + 1);
    return v;
}

struct Bibliothek {
    void* handle = dlopen(DIGITOR_BIBLIOTHEK, RTLD_NOW | RTLD_LOCAL);
    ~Bibliothek()
    {
        if (handle)
            dlclose(handle);
    }
};

} // namespace

TEST(Schnittstelle, LaedtWieEinAufruferUndPrueft)
{
    Bibliothek bibliothek;
    ASSERT_NE(bibliothek.handle, nullptr) << dlerror();
    auto pruef = reinterpret_cast<KtoNrPruefTyp>(dlsym(bibliothek.handle, "KtoNrPruef"));
    ASSERT_NE(pruef, nullptr) << dlerror();

    const auto blz = Praefix("");
    EXPECT_EQ(pruef(Praefix("9290701").data(), blz.data(), Praefix("00").data()), 1);
    EXPECT_EQ(pruef(Praefix("9290702").data(), blz.data(), Praefix("00").data()), 0);
    EXPECT_EQ(pruef(Praefix("43001500").data(), Praefix("13051172").data(), Praefix("52").data()), 1);
}

TEST(Schnittstelle, KtoNrPruefIstDasEinzigeExportierteSymbol)
{
    // The dynamic symbol table as the loader sees it: defined symbols only.
    const std::string befehl = std::string("nm -D --defined-only '") + DIGITOR_BIBLIOTHEK + "' 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> rohr(popen(befehl.c_str(), "r"), pclose);
    ASSERT_NE(rohr, nullptr);
    std::string ausgabe;
    std::array<char, 512> puffer;
    while (std::fgets(puffer.data(), puffer.size(), rohr.get()))
        ausgabe += puffer.data();

    std::set<std::string> symbole;
    std::istringstream zeilen(ausgabe);
    std::string zeile;
    while (std::getline(zeilen, zeile)) {
        // "0000000000002120 T KtoNrPruef"; absolute version symbols would be listed as "A".
        std::istringstream felder(zeile);
        std::string adresse, art, name;
        ASSERT_TRUE(felder >> adresse >> art >> name) << "unexpected nm output: " << zeile;
        symbole.insert(art + " " + name);
    }
    EXPECT_EQ(symbole, (std::set<std::string>{"T KtoNrPruef"})) << ausgabe;
}

TEST(Schnittstelle, LiestNurBisZurAngegebenenLaenge)
{
    // Length 7 over a longer buffer: the trailing "99" is not part of the account number.
    const unsigned char konto[] = {7, '9', '2', '9', '0', '7', '0', '1', '9', '9'};
    const unsigned char blz[] = {0};
    const unsigned char methode[] = {2, '0', '0', 'X'};
    EXPECT_EQ(KtoNrPruef(konto, blz, methode), 1);
    // Length 0 everywhere: an empty code selects nothing.
    const unsigned char leer[] = {0};
    EXPECT_EQ(KtoNrPruef(leer, leer, leer), 0);
    // A missing argument reads as empty rather than crashing.
    EXPECT_EQ(KtoNrPruef(nullptr, nullptr, methode), 1);
    EXPECT_EQ(KtoNrPruef(konto, nullptr, nullptr), 0);
}

TEST(Schnittstelle, NurNullOderEins)
{
    std::set<int> gesehen;
    const std::vector<std::string> konten
        = {"", "0", "9290701", "0009290701", "9999999999", "1234567890", "x", std::string(255, '9')};
    for (int a = 0; a < 256; ++a) {
        for (const char b : {'0', '4', '9', 'x'}) {
            const auto methode = Praefix(std::string{static_cast<char>(a), b});
            for (const auto& konto : konten) {
                const int r = KtoNrPruef(Praefix(konto).data(), Praefix("16052072").data(), methode.data());
                EXPECT_TRUE(r == 0 || r == 1) << r;
                gesehen.insert(r);
            }
        }
    }
    EXPECT_EQ(gesehen, (std::set<int>{0, 1}));
}

TEST(Schnittstelle, CppAufruferFormStimmtMitDerCFormUeberein)
{
    EXPECT_TRUE(digitor::KtoNrPruefen("9290701", "", "00"));
    EXPECT_FALSE(digitor::KtoNrPruefen("9290702", "", "00"));
    EXPECT_TRUE(digitor::KtoNrPruefen("382432256", "16052072", "53"));
    // Texts a length byte cannot announce: no account number or code is that long.
    EXPECT_FALSE(digitor::KtoNrPruefen(std::string(300, '0'), "", "09"));
    EXPECT_FALSE(digitor::KtoNrPruefen("9290701", "", std::string(298, '0') + "00"));
    // A bank code that long is no bank code: methods that ignore it still answer.
    EXPECT_TRUE(digitor::KtoNrPruefen("9290701", std::string(300, '1'), "00"));
    EXPECT_FALSE(digitor::KtoNrPruefen("382432256", std::string(300, '1'), "53"));
    // 255 characters still pass the length byte.
    EXPECT_TRUE(digitor::KtoNrPruefen("9290701", "", std::string(253, '0') + "00"));
}
