// The shared routines the methods are built from.

#include "digitor/Routinen.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace digitor;

namespace {

Kontotext K(const char* zehnZiffern)
{
    Kontotext k{};
    EXPECT_TRUE(KtoNrAuffuellen(zehnZiffern, k)) << zehnZiffern;
    return k;
}

std::string Text(std::span<const std::uint8_t> ziffern)
{
    std::string s;
    for (auto z : ziffern)
        s += static_cast<char>('0' + z);
    return s;
}

} // namespace

TEST(Routinen, ReduktionenBildenDenModulusAufNullAb)
{
    EXPECT_EQ(Reduzieren(40, Reduktion::Komplement10), 0);
    EXPECT_EQ(Reduzieren(43, Reduktion::Komplement10), 7);
    EXPECT_EQ(Reduzieren(42, Reduktion::Komplement7), 0);
    EXPECT_EQ(Reduzieren(43, Reduktion::Komplement7), 6);
    EXPECT_EQ(Reduzieren(44, Reduktion::Komplement11), 0); // remainder 0
    EXPECT_EQ(Reduzieren(45, Reduktion::Komplement11), 0); // remainder 1
    EXPECT_EQ(Reduzieren(46, Reduktion::Komplement11), 9); // remainder 2
    EXPECT_EQ(Reduzieren(54, Reduktion::Komplement11), 1); // remainder 10
    EXPECT_EQ(Reduzieren(45, Reduktion::Komplement9), 0);
    EXPECT_EQ(Reduzieren(46, Reduktion::Komplement9), 8);
    EXPECT_EQ(Reduzieren(46, Reduktion::Roh), 46);
}

TEST(Routinen, GewichteteSummeMitQuersummen)
{
    // Weight 2 on digit 7 gives 14, counted as 5; weight 1 never exceeds 9.
    const Kontotext k = K("0000000070");
    EXPECT_EQ(GewichteteSumme(k, "212121212", Richtung::VonRechts, kStandardStart, true, Reduktion::Roh), 5);
    EXPECT_EQ(GewichteteSumme(k, "212121212", Richtung::VonRechts, kStandardStart, false, Reduktion::Roh), 14);
    const Kontotext neun = K("9999999990");
    EXPECT_EQ(GewichteteSumme(neun, "212121212", Richtung::VonRechts, kStandardStart, true, Reduktion::Roh),
              5 * 9 + 4 * 9);
    // Products up to 90: weight 10 on digit 9 gives 90, counted as 9.
    EXPECT_EQ(GewichteteSumme(K("0000000090"), "A", Richtung::VonRechts, kStandardStart, true, Reduktion::Roh), 9);
}

TEST(Routinen, GewichteteSummeRichtungStartUndLaenge)
{
    const Kontotext k = K("1234567890");
    // From the right the first weight falls on position 9 and the check digit stays out.
    EXPECT_EQ(GewichteteSumme(k, "1", Richtung::VonRechts, kStandardStart, false, Reduktion::Roh), 9);
    // From the left it falls on position 1, and the walk ends before the last position.
    EXPECT_EQ(GewichteteSumme(k, "1111111111111", Richtung::VonLinks, kStandardStart, false, Reduktion::Roh), 45);
    // An explicit start; a shorter weight text weights fewer positions.
    EXPECT_EQ(GewichteteSumme(k, "12", Richtung::VonRechts, 7, false, Reduktion::Roh), 7 + 2 * 6);
    EXPECT_EQ(GewichteteSumme(k, "12", Richtung::VonLinks, 3, false, Reduktion::Roh), 3 + 2 * 4);
    // From the right an explicit start may include the last position; weight 0 leaves a position out.
    EXPECT_EQ(GewichteteSumme(k, "101", Richtung::VonRechts, 10, false, Reduktion::Roh), 0 + 8);
    // "A" weighs 10.
    EXPECT_EQ(GewichteteSumme(k, "A", Richtung::VonRechts, kStandardStart, false, Reduktion::Roh), 90);
    // Longer working texts: the default start is their second-to-last position.
    const std::array<std::uint8_t, 16> lang = {4, 3, 6, 3, 3, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7};
    EXPECT_EQ(GewichteteSumme(lang, "212121212121212", Richtung::VonRechts, kStandardStart, true, Reduktion::Roh),
              8 + 3 + (1 + 2) + 3 + 6 + 8);
}

TEST(Routinen, OhneNullenZaehltDieSignifikantenStellen)
{
    EXPECT_EQ(Text(OhneNullen(K("0000000000"))), "");
    EXPECT_EQ(Text(OhneNullen(K("0012345678"))), "12345678");
    EXPECT_EQ(Text(OhneNullen(K("1000000000"))), "1000000000");
    EXPECT_EQ(SignifikanteStellen(K("0000000000")), 0);
    EXPECT_EQ(SignifikanteStellen(K("0012345678")), 8);
    EXPECT_EQ(SignifikanteStellen(K("0000000001")), 1);
    EXPECT_EQ(SignifikanteStellen(K("1000000000")), 10);
}

TEST(Routinen, KtoNrAuffuellenFuelltVorneMitNullen)
{
    for (const std::string& konto : std::vector<std::string>{"", "7", "12", "123", "1234", "12345", "1234567",
                                                             "12345678", "123456789", "1234567890"}) {
        Kontotext k{};
        ASSERT_TRUE(KtoNrAuffuellen(konto, k)) << konto;
        EXPECT_EQ(Text(k), std::string(10 - konto.size(), '0') + konto);
    }
}

TEST(Routinen, KtoNrAuffuellenLehntAbWasKeineKontonummerIst)
{
    const Kontotext vorher = K("5555555555");
    for (const std::string& konto : std::vector<std::string>{"12345678901", "00000000000", "12 45", "/", ":",
                                                             "123456789a", "a", "1234567-90", "-1", "+1",
                                                             std::string("12\0"
                                                                         "4",
                                                                         4),
                                                             std::string("\xB9", 1), "123456789\xFF"}) {
        Kontotext k = vorher;
        EXPECT_FALSE(KtoNrAuffuellen(konto, k)) << konto;
        EXPECT_EQ(k, vorher) << "untouched on failure";
    }
}

TEST(Routinen, KtoNrAuffuellenLiestNurInnerhalbDerLaenge)
{
    // The digits after the given length are not part of the number.
    const std::string text = "123456789012345";
    for (std::size_t laenge = 0; laenge <= 10; ++laenge) {
        Kontotext k{};
        ASSERT_TRUE(KtoNrAuffuellen(std::string_view(text.data(), laenge), k));
        EXPECT_EQ(Text(k), std::string(10 - laenge, '0') + text.substr(0, laenge));
    }
}

TEST(Routinen, KtoNrAuffuellenWieDieSchlichteForm)
{
    // The plain form: a loop over the characters, then zeros in front.
    auto schlicht = [](std::string_view konto, Kontotext& k) {
        if (konto.size() > 10)
            return false;
        for (char c : konto)
            if (c < '0' || c > '9')
                return false;
        k.fill(0);
        for (std::size_t i = 0; i < konto.size(); ++i)
            k[10 - konto.size() + i] = static_cast<std::uint8_t>(konto[i] - '0');
        return true;
    };
    // Mostly digits, now and then a character on either side of them or far from them, at every length.
    const std::string zeichen = std::string("0123456789012345678901234567890123456789/:") + '\0' + "\xB9\xFF a";
    std::mt19937_64 zufall(7);
    for (int i = 0; i < 200000; ++i) {
        std::string konto(zufall() % 13, ' ');
        for (char& c : konto)
            c = zeichen[zufall() % zeichen.size()];
        Kontotext erwartet{}, k{};
        erwartet.fill(5);
        k.fill(5);
        ASSERT_EQ(KtoNrAuffuellen(konto, k), schlicht(konto, erwartet)) << konto;
        ASSERT_EQ(k, erwartet) << konto;
    }
}

TEST(Routinen, Transformation)
{
    // Bundesbank's example: transformed digits 9,4,0,4,8,2,3,4,7 (sum 41) give 9.
    EXPECT_EQ(Transformation(K("3145863029")), 9);
    // Digit 1 at positions 9 and 5 maps to 1 in row 1 both times: sum 2, check digit 8.
    EXPECT_EQ(Transformation(K("0000100010")), 8);
    // A sum that is a multiple of 10 gives 0: position 9 digit 2 (row 1: 5) and position 5 digit 2 (row 1: 5).
    EXPECT_EQ(Transformation(K("0000200020")), 0);
}

TEST(Routinen, EserKontoSetztBankleitzahlUndKontonummerZusammen)
{
    const Eserkonto e52 = EserKonto(K("0000123456"), "94580730", 52);
    EXPECT_EQ(Text(std::span(e52.ziffern.data(), static_cast<std::size_t>(e52.laenge))), "0730123456");
    const Eserkonto e53 = EserKonto(K("0000123456"), "56224154", 53);
    EXPECT_EQ(Text(std::span(e53.ziffern.data(), static_cast<std::size_t>(e53.laenge))), "412413456");
    // Zeros after the digits the variant takes first are dropped: 43 00 1500 -> 1172 4 3 1500.
    const Eserkonto mitNullen = EserKonto(K("0043001500"), "13051172", 52);
    EXPECT_EQ(Text(std::span(mitNullen.ziffern.data(), static_cast<std::size_t>(mitNullen.laenge))), "1172431500");
}

TEST(Routinen, EserKontoBrauchtAchtstelligeBankleitzahlUndGenugStellen)
{
    EXPECT_EQ(EserKonto(K("0000123456"), "9458073", 52).laenge, 0);
    EXPECT_EQ(EserKonto(K("0000123456"), "945807300", 52).laenge, 0);
    EXPECT_EQ(EserKonto(K("0000123456"), "9458O730", 52).laenge, 0);
    EXPECT_EQ(EserKonto(K("0000000001"), "94580730", 52).laenge, 0);
    EXPECT_EQ(EserKonto(K("0000000012"), "94580730", 52).laenge, 6);
    EXPECT_EQ(EserKonto(K("0000000012"), "56224154", 53).laenge, 0);
    EXPECT_EQ(EserKonto(K("0000000123"), "56224154", 53).laenge, 6);
}

TEST(Routinen, EserPruefziffer)
{
    // 1172431500: weights from the right 2,4,8,5,(10),9,7,3,6,1 give S = 123, remainder 2; 2 + 10 P = 10 mod 11
    // for P = 3, the sixth digit.
    const Vergleich v = EserPruefziffer(K("0043001500"), "13051172", 52);
    EXPECT_EQ(v.berechnet, 3);
    EXPECT_EQ(v.pruefziffer, 3);
    // Digit 1 = 9: method 20 on the account itself, no bank code needed.
    const Vergleich neun = EserPruefziffer(K("9123450000"), "", 52);
    EXPECT_EQ(neun.pruefziffer, 0);
    EXPECT_TRUE(neun.gueltig());
    // 11721063: S = 3*2 + 6*4 + 1*5 + 2*10 + 7*9 + 1*7 + 1*3 = 128, remainder 7, check weight 8:
    // 7 + 8 P = 10 mod 11 only for P = 10, which no digit can hold.
    EXPECT_EQ(EserPruefziffer(K("0010000063"), "13051172", 52).berechnet, kUngueltig);
    // More than twelve digits (variant 52 with ten significant digits) and missing bank codes fail.
    EXPECT_EQ(EserPruefziffer(K("1234567890"), "13051172", 52).berechnet, kUngueltig);
    EXPECT_EQ(EserPruefziffer(K("0043001500"), "", 52).berechnet, kUngueltig);
}

TEST(Routinen, Ausnahme51)
{
    // Variant 1 (positions 9-3, 2-8): 0090000005 gives S = 9*8 = 72, remainder 6, 5: taken.
    EXPECT_EQ(Ausnahme51(K("0090000005")), 5);
    // 1290000000: variant 1 gives S = 72, 5, no match; variant 2 adds 2*9 + 1*10 = 100, remainder 1, 0.
    EXPECT_EQ(Ausnahme51(K("1290000000")), 0);
    // 129000500x: variant 1 S = 5*4 + 9*8 = 92, remainder 4, 7; variant 2 adds 2*9 + 1*10: 120, remainder 10, 1.
    EXPECT_EQ(Ausnahme51(K("1290005007")), 7);
    EXPECT_EQ(Ausnahme51(K("1290005001")), 1);
    EXPECT_EQ(Ausnahme51(K("1290005003")), 1);
}
