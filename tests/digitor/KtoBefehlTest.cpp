// veldra-cli kto, driven through string streams.

#include "cli/Befehle.h"
#include "digitor/Digitor.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Exit code, standard output and error output of one run.
struct Lauf {
    int code;
    std::string aus, fehler;
};

// Runs befehlKto on string streams, so no process or file is involved. The input defaults to empty
// for single-number calls.
Lauf Kto(const std::vector<std::string>& argumente, const std::string& eingabe = "")
{
    std::istringstream ein(eingabe);
    std::ostringstream aus, fehler;
    const int code = befehlKto(argumente, ein, aus, fehler);
    return {code, aus.str(), fehler.str()};
}

} // namespace

TEST(KtoBefehl, EinzelneKontonummer)
{
    EXPECT_EQ(Kto({"9290701", "00"}).aus, "1\n");
    EXPECT_EQ(Kto({"9290702", "00"}).aus, "0\n");
    EXPECT_EQ(Kto({"43001500", "52", "13051172"}).aus, "1\n");
    // The same number without its bank code fails under 52, so the third argument is used.
    EXPECT_EQ(Kto({"43001500", "52"}).aus, "0\n");
    const Lauf lauf = Kto({"9290702", "00"});
    EXPECT_EQ(lauf.code, 0) << "a failed check is an answer, not an error";
    EXPECT_EQ(lauf.fehler, "");
}

TEST(KtoBefehl, FalscherAufrufMeldetSichAufDeutsch)
{
    for (const std::vector<std::string>& argumente :
         {std::vector<std::string>{}, {"9290701"}, {"--stdin", "00"}, {"1", "2", "3", "4"}, {"--STDIN"}}) {
        const Lauf lauf = Kto(argumente);
        EXPECT_EQ(lauf.code, 1);
        EXPECT_EQ(lauf.aus, "");
        EXPECT_NE(lauf.fehler.find("Falscher Aufruf von kto"), std::string::npos) << lauf.fehler;
        EXPECT_NE(lauf.fehler.find("Aufruf: veldra-cli kto KONTONR METHODE [BLZ]"), std::string::npos);
    }
}

TEST(KtoBefehl, StapelAntwortetZeileFuerZeileInDerReihenfolge)
{
    const Lauf lauf = Kto({"--stdin"},
                          "00\t9290701\t\n"
                          "00\t9290702\t\n"
                          "52\t43001500\t13051172\r\n" // CR LF
                          "52\t43001500\t\n" // bank code empty
                          "09\t123\n" // bank code field missing
                          "A0\t0000000001\t"); // last line without line end
    // Six lines give six answers in order. CR LF, an empty or missing bank-code field, and a last
    // line without a line end are all read as valid.
    EXPECT_EQ(lauf.aus, "1\n0\n1\n0\n1\n1\n");
    EXPECT_EQ(lauf.code, 0);
    EXPECT_EQ(lauf.fehler, "");
}

TEST(KtoBefehl, LeereEingabeGibtNichtsAus)
{
    // Empty input prints nothing and still exits with 0.
    const Lauf lauf = Kto({"--stdin"}, "");
    EXPECT_EQ(lauf.aus, "");
    EXPECT_EQ(lauf.code, 0);
}

TEST(KtoBefehl, FalscheZeilenWerdenGemeldetUndMitNullBeantwortet)
{
    const Lauf lauf = Kto({"--stdin"},
                          "00\t9290701\t\n"
                          "\n"
                          "00 9290701\n"
                          "00\t9290701\t1\t2\n"
                          "00\t9290701\n");
    // The empty line, the space-separated line and the four-field line each answer 0 and are
    // reported. The last line lacks its trailing tab, yet it is accepted and gets no report.
    EXPECT_EQ(lauf.aus, "1\n0\n0\n0\n1\n") << "one answer per line keeps the answers in line with the input";
    EXPECT_EQ(lauf.code, 1);
    EXPECT_NE(lauf.fehler.find("Zeile 2: erwartet wird METHODE<Tab>KONTONR<Tab>BLZ"), std::string::npos) << lauf.fehler;
    EXPECT_NE(lauf.fehler.find("Zeile 3:"), std::string::npos);
    EXPECT_NE(lauf.fehler.find("Zeile 4:"), std::string::npos);
    EXPECT_EQ(lauf.fehler.find("Zeile 5:"), std::string::npos);
}

TEST(KtoBefehl, VieleFalscheZeilenFuellenDieFehlerausgabeNicht)
{
    std::string eingabe;
    for (int i = 0; i < 1000; ++i)
        eingabe += "kaputt\n";
    const Lauf lauf = Kto({"--stdin"}, eingabe);
    EXPECT_EQ(lauf.code, 1);
    EXPECT_EQ(std::count(lauf.aus.begin(), lauf.aus.end(), '\n'), 1000);
    // A thousand bad lines give only eleven error lines, ending in a total, while every line still
    // gets its answer.
    EXPECT_EQ(std::count(lauf.fehler.begin(), lauf.fehler.end(), '\n'), 11) << lauf.fehler;
    EXPECT_NE(lauf.fehler.find("Insgesamt 1000 Zeilen"), std::string::npos);
}

TEST(KtoBefehl, GrosserStapelUeberBlockgrenzenHinweg)
{
    // Far more than one read block, with lines of varying length so that lines are cut at block boundaries.
    std::string eingabe, erwartet;
    const char* codes[] = {"00", "06", "52", "C6", "D1", "87", "09"};
    for (int i = 0; i < 40000; ++i) {
        const std::string code = codes[i % 7];
        // Account numbers of varying length, from i · 1000003 mod 9999999999.
        const std::string konto = std::to_string(1000003ull * static_cast<unsigned long long>(i) % 9999999999ull);
        const std::string blz = i % 3 ? "13051172" : "";
        eingabe += code + "\t" + konto + "\t" + blz + (i % 5 ? "\n" : "\r\n");
        // Expected answers come from the library call, so this test checks only the batch reading.
        erwartet += digitor::KtoNrPruefen(konto, blz, code) ? "1\n" : "0\n";
    }
    const Lauf lauf = Kto({"--stdin"}, eingabe);
    EXPECT_EQ(lauf.code, 0) << lauf.fehler;
    EXPECT_EQ(lauf.aus, erwartet);
}

TEST(KtoBefehl, UeberlangeZeileIstEinFehlerUndBleibtEineZeile)
{
    // A line with a 100000-digit account number is answered 0 and reported, and the line after it
    // is still answered.
    const std::string lang = "00\t" + std::string(100000, '1') + "\t\n";
    const Lauf lauf = Kto({"--stdin"}, "00\t9290701\t\n" + lang + "00\t9290701\t\n");
    EXPECT_EQ(lauf.aus, "1\n0\n1\n");
    EXPECT_EQ(lauf.code, 1);
    EXPECT_NE(lauf.fehler.find("Zeile 2:"), std::string::npos);
}
