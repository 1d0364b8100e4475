// Every method's verdicts on many account numbers, held as one fingerprint per code: the methods are tuned for
// speed, and a tuning must not change a single verdict. The fingerprints were taken from the methods before
// their tuning; a deliberate change to a method's rule changes its row, which the failure prints.

#include "digitor/Methoden.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

using namespace digitor;

namespace {

// One row of the expected table and also the result that Nehmen returns for a code, so a row and a
// fresh result compare field by field.
struct Abdruck {
    const char* code;
    // Number of cases that pass. It is kept apart from the hash so that the failure message can
    // show how far the count moved.
    int gueltig;
    // Order-dependent hash of the verdicts. Two verdicts that swap places leave the count the same
    // but change this value.
    std::uint64_t fingerabdruck;
};

// Account numbers of every length from one to ten digits (leading zeros included), each with a bank code from a
// small set: eight digits of several kinds, too short, empty. Only the generator's raw output is used, which
// the standard fixes, so the numbers are the same with every library.
struct Fall {
    std::string konto;
    std::string blz;
};

// Builds the same 30000 cases on every run, because the seed is fixed and only raw draws are used.
// The stored fingerprints depend on that. Adding, removing or reordering any zufall() call shifts
// every later draw, which changes every row of the table.
std::vector<Fall> Faelle()
{
    const std::array<const char*, 6> bankleitzahlen = {"76020070", "13051172", "56224154", "94580730", "1234567", ""};
    std::mt19937_64 zufall(20261217);
    std::vector<Fall> faelle;
    constexpr int kAnzahl = 30000;
    faelle.reserve(kAnzahl);
    for (int i = 0; i < kAnzahl; ++i) {
        // zufall() % 10 is 0 to 9, so lengths run from 1 to 10.
        const auto laenge = 1 + zufall() % 10;
        std::string konto;
        // Half of the numbers lead with 9, with zeros or with a pair of digits that rules single out.
        const auto art = zufall() % 4;
        for (std::uint64_t n = 0; n < laenge; ++n) {
            auto ziffer = zufall() % 10;
            // Kind 1 forces the first digit to 9. The digit is still drawn first, so the number of
            // draws is the same for every kind.
            if (n == 0 && art == 1)
                ziffer = 9;
            konto += static_cast<char>('0' + ziffer);
        }
        if (art == 2)
            konto = std::string(zufall() % 4, '0') + konto.substr(0, konto.size() > 3 ? konto.size() - 3 : 1);
        if (art == 3) {
            constexpr std::array<const char*, 8> paare = {"49", "57", "99", "93", "97", "02", "26", "85"};
            // Overwrites up to two leading digits with one of the pairs. A one-digit number grows
            // to two digits, so "5" can become "49".
            konto.replace(0, std::min<std::size_t>(2, konto.size()), paare[zufall() % paare.size()]);
        }
        // The bank code is drawn last for each case, after all of its digits.
        faelle.push_back({konto, bankleitzahlen[zufall() % bankleitzahlen.size()]});
    }
    return faelle;
}

// Runs Pruefen for the code on every case in order. It adds each verdict to the count and folds it
// into a 64-bit FNV-1a hash as one byte: 0x9E for a pass, 0x35 for a fail.
Abdruck Nehmen(const char* code, const std::vector<Fall>& faelle)
{
    Abdruck a{code, 0, 14695981039346656037u};
    for (const Fall& f : faelle) {
        const bool gueltig = Pruefen(f.konto, f.blz, code);
        // A bool adds 0 or 1.
        a.gueltig += gueltig;
        a.fingerabdruck = (a.fingerabdruck ^ (gueltig ? 0x9E : 0x35)) * 1099511628211u;
    }
    return a;
}

// Code, number of account numbers that pass, fingerprint of the verdicts in order.
constexpr Abdruck kErwartet[] = {
    {"00", 3040, 0x3eb6885b17d7bd37u},  {"01", 2950, 0x288ef4b3bcef5f0fu},  {"02", 2611, 0xa3da7236389f2e86u},
    {"03", 3080, 0xd4f6810cf50a7b41u},  {"04", 2618, 0x11101bc0472b1c3du},  {"05", 3186, 0xab4578d80516d89fu},
    {"06", 2841, 0xdd1f188517e3cd84u},  {"07", 2578, 0x6ff0f6ddbd9e6f17u},  {"08", 17247, 0x1a31f2dd1a42c58eu},
    {"09", 30000, 0x4dacad807fc33ae5u}, {"10", 2804, 0x951d099c809a70dbu},  {"11", 2832, 0x9bae2a3aeff75683u},
    {"12", 30000, 0x4dacad807fc33ae5u}, {"13", 12423, 0xc3438dfa75df7a86u}, {"14", 2568, 0x4d739760d1bc2bb9u},
    {"15", 2746, 0x8e350e693b3465c9u},  {"16", 3048, 0xaed485bc856bd75bu},  {"17", 1791, 0x40e0e6dc6ae632aeu},
    {"18", 2945, 0x035e82edd80bb588u},  {"19", 2814, 0x40ce27ac7cb3e36fu},  {"20", 2799, 0xf05f743ed9c2fb4au},
    {"21", 2485, 0xd11e17dbd6e96c80u},  {"22", 2987, 0x5b4485426d1b30ccu},  {"23", 13042, 0xca1c8bb8c0adab1fu},
    {"24", 2401, 0x096360dc5088700cu},  {"25", 2601, 0xe73e952ab13e0256u},  {"26", 2816, 0xc7d5210056186779u},
    {"27", 3071, 0x1eab1a300c37b382u},  {"28", 10332, 0xf9135fb5b0b62e71u}, {"29", 2838, 0x70f3f104a0eb5893u},
    {"30", 2989, 0xc318f5a01e9527aau},  {"31", 2578, 0x6ff0f6ddbd9e6f17u},  {"32", 2797, 0x653efa56df327bdcu},
    {"33", 2803, 0xa79bfe317f8e5c7cu},  {"34", 10185, 0x9d081944ee01643eu}, {"35", 3158, 0x4be35ddb46e49bedu},
    {"36", 2821, 0xcf506defffa87ca8u},  {"37", 2774, 0x416b2ff06d03e23bu},  {"38", 2854, 0x8224300aad8279f3u},
    {"39", 2803, 0x0cc5934a1d0a7606u},  {"40", 2824, 0x429a593d28d35f47u},  {"41", 3045, 0x5da6c57e40cfe3fau},
    {"42", 2816, 0x38a1f04f3f0d1c2bu},  {"43", 2813, 0x5bebf88141fbab62u},  {"44", 2774, 0x416b2ff06d03e23bu},
    {"45", 28370, 0x06ea4f738dec2ba9u}, {"46", 10286, 0xc2014a621310e9a9u}, {"47", 6885, 0x61e735aae345c75eu},
    {"48", 6903, 0x208e8c2cc08f0b9eu},  {"49", 5344, 0xa94c1d98d10b6c03u},  {"50", 14170, 0xf64f4f73ceeb980bu},
    {"51", 7991, 0xf9608a7638150f9cu},  {"52", 1309, 0x2cbc70adf6845cd0u},  {"53", 1282, 0x1ba7517ec98bd32du},
    {"54", 4, 0x316917ef979a07ffu},     {"55", 2819, 0x1ab7c1e6d2825c08u},  {"56", 2013, 0xa8ab41543de1a79cu},
    {"57", 529, 0xa80d25b22885e722u},   {"58", 1167, 0xd0c846b97edbc4a0u},  {"59", 26242, 0xee014a4c6bcc0e61u},
    {"60", 2998, 0xb49994fec507cf53u},  {"61", 10037, 0xce02ecddf55c6ff6u}, {"62", 10361, 0x533b99e5761a5d68u},
    {"63", 2814, 0xa2a32a7d0f0454cdu},  {"64", 12955, 0x7b3c00c39a935e64u}, {"65", 9063, 0x090e8d2f5154a8c4u},
    {"66", 3899, 0x85a302a3f9b2a13eu},  {"67", 10393, 0x1ab848e2518be5a8u}, {"68", 3224, 0x0e01f4cd75cad513u},
    {"69", 12438, 0x2992dd0a65387f27u}, {"70", 2833, 0x9fbb97187501ff14u},  {"71", 2759, 0xbd5e5c1cd8b829ccu},
    {"72", 3011, 0x79d191ccedd30cd2u},  {"73", 5942, 0x935d50cbccf3ee89u},  {"74", 5329, 0x8efaa5cb7de51318u},
    {"75", 992, 0xef2b9e620a29615du},   {"76", 11582, 0x16de136f6de06a87u}, {"77", 4715, 0x17c8ba96161a48b8u},
    {"78", 5107, 0xee99db11694c18f4u},  {"79", 167, 0xa937ddd313a1cb24u},   {"80", 5297, 0x33073c3fb2b0fd0au},
    {"81", 2877, 0x7b211a1470530916u},  {"82", 2801, 0xa29ecf8bbf990052u},  {"83", 6161, 0x64bc6f48189bef12u},
    {"84", 7454, 0x5ca96d51570a2c55u},  {"85", 6160, 0x44c4a4531a5bc36fu},  {"86", 5126, 0x5ff48f4121eaf32du},
    {"87", 9655, 0x1e2f45be82347d0au},  {"88", 2824, 0x05430b25226333dfu},  {"89", 22892, 0x377044dac1c39fb9u},
    {"90", 10832, 0xbca571abb8838f2du}, {"91", 16878, 0x2a17832a873a4441u}, {"92", 2944, 0xf21e142c38fe11b3u},
    {"93", 5489, 0x71d17a62564346dcu},  {"94", 2823, 0x58880d8bf6133846u},  {"95", 23459, 0xa5f561bacd238690u},
    {"96", 9336, 0x165783411bd0d35fu},  {"97", 3051, 0x2ab7c751a0d60860u},  {"98", 5122, 0xf28387cd780e0b87u},
    {"99", 2989, 0xb9f0af50d66ec326u},  {"A0", 13344, 0xda9bab978bdf6d93u}, {"A1", 416, 0x6319583426a4aef7u},
    {"A2", 5065, 0xe92db7759fec5d46u},  {"A3", 5236, 0xed41f26f99f5ed73u},  {"A4", 6917, 0xd0d8517c6d5f456cu},
    {"A5", 5143, 0xf7d2b95e5a871632u},  {"A6", 2954, 0x92881969659bcdffu},  {"A7", 5124, 0xe07afd1606aad9a3u},
    {"A8", 5126, 0x5ff48f4121eaf32du},  {"A9", 5096, 0x993e5046b2265149u},  {"B0", 882, 0xf32f96edb9bd6a2fu},
    {"B1", 7276, 0xd6c765dad6edd425u},  {"B2", 2627, 0x8ba7eea11a5c4ed0u},  {"B3", 2816, 0x21e05b47004fce41u},
    {"B4", 2601, 0x23f910992c2d309eu},  {"B5", 5246, 0xad70f55516659975u},  {"B6", 1357, 0x6b07f6ac1ceb8d6cu},
    {"B7", 28653, 0x5f2b81b400b071f6u}, {"B8", 5079, 0x8f86f6264a6e4468u},  {"B9", 1028, 0x4e6063fc64560f05u},
    {"C0", 2906, 0xab00db8641030483u},  {"C1", 1803, 0x4cc9127f1cae42f8u},  {"C2", 7223, 0xb127d92b3c725afau},
    {"C3", 3013, 0x0c35b9fab662a44cu},  {"C4", 2737, 0xc36d2ec5413d474cu},  {"C5", 1067, 0x4e90a36c08ea701au},
    {"C6", 3036, 0x1b075d3b1c7cee15u},  {"C7", 5066, 0xff80c52134bddf55u},  {"C8", 5551, 0x3735172ed5057ab2u},
    {"C9", 5033, 0x7ada4e1ddfb1ebccu},  {"D0", 2895, 0xa954d9ba13bdaaaau},  {"D1", 3484, 0x93253f0ccc62a4adu},
    {"D2", 24890, 0x529c13b3241e7bdfu}, {"D3", 3253, 0x20a401be9de13c7eu},  {"D4", 183, 0x2eb6a84992f372a0u},
    {"D5", 7662, 0x612c3366acd742e7u},  {"D6", 6917, 0x3500ec5a9e91f1a2u},  {"D7", 2905, 0x8c320793db4b908eu},
    {"D8", 2488, 0xb38b17c0872bba9fu},  {"D9", 7304, 0xe018d730901df1fdu},  {"E0", 2819, 0x7707c672f15b874cu},
    {"E1", 2543, 0x3aa7226c969682e2u},  {"E2", 2654, 0x130b1afc186f223bu},  {"E3", 4948, 0x47b90189c82d3ebdu},
    {"E4", 5071, 0x347c58b811704a40u},
};

} // namespace

// Generates the cases once and compares every row against a fresh run of its method over those
// cases.
TEST(Fingerabdruck, JedeMethodeUrteiltWieVorher)
{
    const auto faelle = Faelle();
    // The table names every code once, in the order of the dispatch table.
    ASSERT_EQ(std::size(kErwartet), kAnzahlMethoden);
    for (const Abdruck& erwartet : kErwartet) {
        // The row's position must equal the code's dispatch index, since &erwartet - kErwartet is
        // the row offset. ASSERT stops at the first code that is out of place instead of reporting
        // every later row.
        ASSERT_EQ(MethodenIndex(erwartet.code), &erwartet - kErwartet);
        const Abdruck a = Nehmen(erwartet.code, faelle);
        // Count and hash must both match. The message prints the row as it now reads, in the
        // table's own format, so a deliberate rule change can be pasted in directly.
        EXPECT_TRUE(a.gueltig == erwartet.gueltig && a.fingerabdruck == erwartet.fingerabdruck)
            << "method " << erwartet.code << " now passes " << a.gueltig << " of " << faelle.size() << " (before "
            << erwartet.gueltig << "); its row would read {\"" << erwartet.code << "\", " << a.gueltig << ", 0x"
            << std::hex << a.fingerabdruck << "u}";
    }
}
