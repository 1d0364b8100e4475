// From the check method code to its method, and the inputs that select none.

#include "digitor/Methoden.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace digitor;

namespace {

struct Zuordnung {
    std::string code;
    Methode methode;
};

// Every code next to the method function of the same name, written out independently of the table.
std::vector<Zuordnung> AlleCodes()
{
#define Z(code)                                                                                                        \
    {                                                                                                                  \
#code, Methode##code                                                                                           \
    }
#define ZEHN(z) Z(z##0), Z(z##1), Z(z##2), Z(z##3), Z(z##4), Z(z##5), Z(z##6), Z(z##7), Z(z##8), Z(z##9)
    return {ZEHN(0), ZEHN(1), ZEHN(2), ZEHN(3), ZEHN(4), ZEHN(5), ZEHN(6), ZEHN(7), ZEHN(8), ZEHN(9),
            ZEHN(A), ZEHN(B), ZEHN(C), ZEHN(D), Z(E0),   Z(E1),   Z(E2),   Z(E3),   Z(E4)};
#undef ZEHN
#undef Z
}

// Account numbers of every length, many of them passing some method, so that neighbouring methods differ.
std::vector<std::string> Kontonummern()
{
    std::vector<std::string> konten = {"", "0", "0000000000", "9999999999", "9290701", "43001500", "382432256"};
    std::mt19937 zufall(4711);
    for (int i = 0; i < 3000; ++i) {
        std::string k = std::to_string(zufall() % 10000000000ull);
        konten.push_back(k.substr(0, 1 + zufall() % k.size()));
    }
    return konten;
}

bool Pruefe(const std::string& konto, const std::string& code, const std::string& blz = "16052072")
{
    return Pruefen(konto, blz, code);
}

} // namespace

TEST(Dispatch, JederCodeErreichtSeineMethode)
{
    const auto codes = AlleCodes();
    ASSERT_EQ(codes.size(), kAnzahlMethoden);
    const auto konten = Kontonummern();
    for (const auto& [code, methode] : codes) {
        int unterschiede = 0;
        for (const auto& konto : konten) {
            Konto k;
            ASSERT_TRUE(KtoNrAuffuellen(konto, k.text));
            k.blz = "16052072";
            const bool erwartet = methode(k);
            ASSERT_EQ(Pruefe(konto, code), erwartet) << "code " << code << ", account " << konto;
            unterschiede += erwartet != codes[0].methode(k);
        }
        // Method 00 itself aside, each method must answer differently from it somewhere: a code routed to the
        // wrong place would show.
        if (code != "00") {
            EXPECT_GT(unterschiede, 0) << code;
        }
    }
}

TEST(Dispatch, KeineZweiCodesTeilenSichEineMethode)
{
    const auto codes = AlleCodes();
    for (std::size_t i = 0; i < codes.size(); ++i)
        for (std::size_t j = i + 1; j < codes.size(); ++j)
            EXPECT_NE(codes[i].methode, codes[j].methode) << codes[i].code << " and " << codes[j].code;
    for (std::size_t i = 0; i < codes.size(); ++i)
        EXPECT_EQ(MethodenIndex(codes[i].code), static_cast<int>(i)) << codes[i].code;
}

TEST(Dispatch, UngueltigeCodesGebenNull)
{
    // Ten zeros and 0009290701 pass method 00 and most others; the codes below must refuse them all the same.
    for (const std::string& code : std::vector<std::string>{"E5", "E9", "F0", "Z9", "a0", "e4", "c6", "A", "E", "1A",
                                                            "AA", "A-", "", " 0", "0 ", "-0", "+5",
                                                            "\xC4"
                                                            "0",
                                                            std::string("\0"
                                                                        "0",
                                                                        2)}) {
        EXPECT_EQ(MethodenIndex(code), -1) << code;
        EXPECT_FALSE(Pruefe("0000000000", code)) << code;
        EXPECT_FALSE(Pruefe("9290701", code)) << code;
    }
    for (int n = 100; n <= 255; ++n) {
        EXPECT_EQ(MethodenIndex(std::to_string(n)), -1) << n;
        EXPECT_FALSE(Pruefe("0000000000", std::to_string(n))) << n;
    }
}

TEST(Dispatch, NumerischeCodesZaehlenNurMitIhrenUnterenAchtBits)
{
    EXPECT_EQ(MethodenIndex("0"), 0);
    EXPECT_EQ(MethodenIndex("5"), 5);
    EXPECT_EQ(MethodenIndex("005"), 5);
    EXPECT_EQ(MethodenIndex("256"), 0);
    EXPECT_EQ(MethodenIndex("261"), 5);
    EXPECT_EQ(MethodenIndex("355"), 99);
    EXPECT_EQ(MethodenIndex("356"), -1);
    EXPECT_EQ(MethodenIndex(std::string(200, '0') + "17"), 17);
    // The largest signed 32-bit number still counts (0x7FFFFF00 acts as "00", 0x7FFFFFFF is 255); one more
    // does not fit, however its low bits look.
    EXPECT_EQ(MethodenIndex("2147483392"), 0);
    EXPECT_EQ(MethodenIndex("2147483647"), -1);
    EXPECT_EQ(MethodenIndex("2147483648"), -1);
    EXPECT_EQ(MethodenIndex("4294967296"), -1);
    EXPECT_EQ(MethodenIndex("99999999999999999999"), -1);

    EXPECT_TRUE(Pruefe("9290701", "0"));
    EXPECT_TRUE(Pruefe("9290701", "256"));
    EXPECT_FALSE(Pruefe("9290702", "256"));
}

TEST(Dispatch, BuchstabencodesLesenZweiZeichen)
{
    EXPECT_EQ(MethodenIndex("A0"), 100);
    EXPECT_EQ(MethodenIndex("B0"), 110);
    EXPECT_EQ(MethodenIndex("E4"), 144);
    // Only the first two characters make the key.
    EXPECT_EQ(MethodenIndex("A0x"), 100);
    EXPECT_EQ(MethodenIndex("E45"), 144);
}

TEST(Dispatch, OhnePruefungUndLeereKontonummer)
{
    EXPECT_TRUE(Pruefe("0000000000", "09"));
    EXPECT_TRUE(Pruefe("0000000000", "12"));
    EXPECT_TRUE(Pruefe("", "09"));
    // An empty account number is ten zeros: method 00 computes 0 and accepts it.
    EXPECT_TRUE(Pruefe("", "00"));
}

TEST(Dispatch, KontonummernMitFremdenZeichenOderZuLangGebenNull)
{
    // Even the methods without a check refuse what is no account number.
    for (const std::string code : {"09", "12", "00"}) {
        for (const std::string& konto :
             std::vector<std::string>{"00000000000", "12345678901", "929 0701", "9290701 ", "929-0701", "92907O1", "x",
                                      std::string("9290701\0", 8)}) {
            EXPECT_FALSE(Pruefe(konto, code)) << code << " " << konto;
        }
    }
    EXPECT_TRUE(Pruefe("0009290701", "00"));
}
