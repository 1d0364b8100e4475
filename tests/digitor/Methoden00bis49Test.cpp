#include "tests/digitor/MethodenFaelle.h"

namespace {

// Weighted sums are written "S = sum → reduction value at check position"; c10, c11 and c7 are the
// complements, A is remainder rule A.
constexpr Fall kFaelle[] = {
    // Single weighted sums: the check digit computed from the rule, then one digit off.
    {"00", "0009290701", true, "S = 29 → c10 1 at 10"},
    {"00", "0009290702", false, "S = 29 → c10 1, not 2"},
    {"00", "1234567897", true, "S = 43 → c10 7 at 10"},
    {"00", "1234567898", false, "S = 43 → c10 7, not 8"},
    {"01", "1234567899", true, "S = 171 → c10 9 at 10"},
    {"01", "1234567890", false, "S = 171 → c10 9, not 0"},
    {"02", "1234567803", true, "S = 184 → A 3 at 10"},
    {"02", "1234567804", false, "S = 184 → A 3, not 4"},
    {"02", "0000000116", true, "S = 5 → A 6 at 10"},
    {"02", "0000000117", false, "S = 5 → A 6, not 7"},
    {"02", "0000000051", true, "S = 10, remainder 10 → check digit 1"},
    {"02", "0000000060", false, "S = 12, remainder 1: invalid whatever digit 10 is"},
    {"02", "0000000061", false, "S = 12, remainder 1: invalid whatever digit 10 is"},
    {"02", "0000000000", true, "S = 0, remainder 0 → 0"},
    {"03", "1234567890", true, "S = 70 → c10 0 at 10"},
    {"03", "1234567891", false, "S = 70 → c10 0, not 1"},
    // 04, 07: remainder rule A: remainder 0 demands 0, remainder 1 is invalid.
    {"04", "1234567892", true, "S = 174 → A 2 at 10"},
    {"04", "1234567893", false, "S = 174 → A 2, not 3"},
    {"04", "0000000061", false, "S = 12, remainder 1 → invalid (not check digit 1)"},
    {"04", "0000000005", false, "S = 0, remainder 0 → 0 (not any digit)"},
    {"04", "0000000000", true, "S = 0, remainder 0 → 0"},
    {"05", "1234567897", true, "S = 183 → c10 7 at 10"},
    {"05", "1234567898", false, "S = 183 → c10 7, not 8"},
    {"06", "1234567892", true, "S = 174 → c11 2 at 10"},
    {"06", "1234567893", false, "S = 174 → c11 2, not 3"},
    {"06", "0000000060", true, "S = 12, remainder 1 → c11 0"},
    {"07", "1234567806", true, "S = 192 → A 6 at 10"},
    {"07", "1234567807", false, "S = 192 → A 6, not 7"},
    {"07", "0000000060", false, "S = 12, remainder 1 → invalid"},
    {"07", "0000000000", true, "S = 0 → 0"},
    {"07", "0000000005", false, "S = 0 → 0, not 5 (no free pass on remainder 0)"},
    // 08: below 60000 no check; from 60000 on method 00.
    {"08", "0000059999", true, "value 59999 < 60000: no check"},
    {"08", "0000060004", true, "60000 and up: S 6 → c10 4 at 10"},
    {"08", "0000060005", false, "60000 and up: S 6 → c10 4, not 5"},
    {"08", "0000000001", true, "value 1: no check"},
    {"09", "0000000000", true, "no check"},
    {"09", "9999999998", true, "no check"},
    {"10", "1234567890", true, "S = 210 → c11 0 at 10"},
    {"10", "1234567891", false, "S = 210 → c11 0, not 1"},
    // 11: remainder 1 gives check digit 9.
    {"11", "1234567881", true, "S = 208 → c11 1 at 10"},
    {"11", "1234567882", false, "S = 208 → c11 1, not 2"},
    {"11", "1234567899", true, "S = 210, remainder 1 → 9"},
    {"11", "0000000069", true, "S = 12, remainder 1 → 9"},
    {"11", "0000000060", false, "S = 12, remainder 1 → 9, not 0"},
    {"12", "0000000000", true, "no check"},
    {"12", "1234567891", true, "no check"},
    // 13: check digit 8 over positions 7 to 2; failing that, the number two places left.
    {"13", "0123456600", true, "positions 7-2: S 24 → 6 at 8"},
    {"13", "0123456700", false, "S = 24 → 6 at 8, not 7; shifted sum fails too"},
    {"13", "0001234566", true, "shifted: positions 9-4 S 24 → 6 at 10 (positions 7-2 give 4, not 5)"},
    {"13", "0001234567", false, "shifted: S 24 → 6, not 7"},
    // 14: positions 9 to 4, rule A.
    {"14", "1234567897", true, "S = 158 → A 7 at 10"},
    {"14", "1234567898", false, "S = 158 → A 7, not 8"},
    {"14", "0000000060", false, "S = 12, remainder 1 → invalid"},
    {"15", "1234567890", true, "S = 100 → c11 0 at 10"},
    {"15", "1234567891", false, "S = 100 → c11 0, not 1"},
    // 16: remainder 1 is valid when digits 9 and 10 are equal; otherwise it demands 0.
    {"16", "1234567892", true, "S = 174 → c11 2 at 10"},
    {"16", "1234567893", false, "S = 174 → c11 2, not 3"},
    {"16", "0000000066", true, "S = 12, remainder 1, digits 9 and 10 both 6"},
    {"16", "0000000060", true, "S = 12, remainder 1, digits 9/10 differ → c11 0"},
    {"16", "0000000065", false, "S = 12, remainder 1, digits 9/10 differ, 5 is not 0"},
    // 17: positions 2 to 7 from the left, 1,2,1,2,1,2, (S - 1) mod 11, check digit 8.
    {"17", "0446786040", true, "S = 34, (S-1) mod 11 = 0 → 0 at 8"},
    {"17", "0446786540", false, "S = 34 → 0 at 8, not 5"},
    {"17", "0000000000", false, "positions 2-7 all zero: S 0 is invalid"},
    {"17", "0100000000", true, "S = 1, (S-1) mod 11 = 0 → 0 at 8"},
    {"18", "1234567899", true, "S = 231 → c10 9 at 10"},
    {"18", "1234567890", false, "S = 231 → c10 9, not 0"},
    {"19", "1234567898", true, "S = 201 → c11 8 at 10"},
    {"19", "1234567899", false, "S = 201 → c11 8, not 9"},
    {"20", "1234567896", true, "S = 203 → c11 6 at 10"},
    {"20", "1234567897", false, "S = 203 → c11 6, not 7"},
    // 21: digit sum repeated down to one digit; 10 minus it.
    {"21", "1234567893", true, "S = 43 → digit sums → 7 → check 3"},
    {"21", "1234567894", false, "S = 43 → check 3, not 4"},
    {"21", "0000000307", true, "S = 3, one digit → 10-3 = 7"},
    {"21", "9999903895", true, "S = 68 → 6+8 = 14 → 1+4 = 5 → check 5"},
    {"21", "9999903896", false, "S = 68: one reduction (14) is not enough; check 5, not 6"},
    {"21", "0000000000", false, "S = 0 → 10, which no digit matches"},
    // 22: only the units digit of each product counts.
    {"22", "1234567895", true, "units of products: S 45 → 5"},
    {"22", "1234567896", false, "S = 45 → 5, not 6"},
    {"22", "0000000703", true, "7·3 = 21 counts 1: S 7 → 3"},
    {"22", "0000000709", false, "full product 21 would give 9"},
    // 23: positions 6 to 1, check digit 7; remainder 1 valid when digits 6 and 7 are equal.
    {"23", "2234564000", true, "S = 84, r 7 → 4 at 7"},
    {"23", "2234565000", false, "S = 84 → 4 at 7, not 5"},
    {"23", "0000066000", true, "S = 12, remainder 1, digits 6 and 7 both 6"},
    {"23", "0000060000", false, "S = 12, remainder 1, digits 6 and 7 differ"},
    // 24: leading 3-6 read as 0, leading 9 clears digits 1-3; terms (d·w + w) mod 11 from the first non-zero digit.
    {"24", "0000138301", true, "Bundesbank's 138301: S 21 → 1"},
    {"24", "1306118605", true, "Bundesbank's: S 45 → 5"},
    {"24", "3307118608", true, "leading 3 read as 0: S 28 → 8"},
    {"24", "9307118603", true, "leading 9 clears digits 1-3: S 33 → 3"},
    {"24", "3307118609", false, "S = 28 → 8, not 9"},
    {"24", "9307118604", false, "S = 33 → 3, not 4"},
    {"24", "0000000000", false, "all zero: weights from position 1, S 18 → 8"},
    {"24", "0000000008", false, "digits 1-9 zero, digit 10 not: S 0 → 0"},
    // 25: digit 2 of 8 or 9 turns remainder 1 into check digit 0.
    {"25", "1234567899", true, "S = 200 → c11 9 at 10"},
    {"25", "1234567890", false, "S = 200 → c11 9, not 0"},
    {"25", "0000000060", false, "S = 12, remainder 1, digit 2 = 0: invalid"},
    {"25", "0800000030", true, "S = 78, remainder 1, digit 2 = 8 → 0"},
    {"25", "0800000031", false, "S = 78, remainder 1, digit 2 = 8 → 0, not 1"},
    // 26: leading 00 moves the number two places left; check digit 10, else 8.
    {"26", "0012345674", true, "leading 00: S 106 → 4 at 10"},
    {"26", "0012345675", false, "leading 00: S 106 → 4, not 5"},
    {"26", "1234567400", true, "S = 106 → 4 at 8"},
    {"26", "1234567500", false, "S = 106 → 4 at 8, not 5"},
    // 27: method 00 below 1000000000, transformation for ten digits.
    {"27", "0234567899", true, "digit 1 = 0: S 41 → c10 9 at 10"},
    {"27", "0234567890", false, "digit 1 = 0: S 41 → c10 9, not 0"},
    {"27", "2847169488", true, "Bundesbank's: transformation → 8"},
    {"27", "2847169487", false, "transformation → 8, not 7"},
    {"28", "1234567900", true, "S = 112 → c11 9 at 8"},
    {"28", "1234567000", false, "S = 112 → c11 9, not 0"},
    // 29: transformation rows 1-4 from position 9 leftwards.
    {"29", "3145863029", true, "transformed sum 41 → 9"},
    {"29", "3145863020", false, "transformed sum 41 → 9, not 0"},
    {"29", "0000000109", true, "row 2 maps 1 to 1: S 1 → 9"},
    {"30", "1234567892", true, "S = 48 → c10 2 at 10"},
    {"30", "1234567893", false, "S = 48 → c10 2, not 3"},
    // 31: the remainder itself is the check digit; 10 is invalid.
    {"31", "1000000524", true, "S = 59, remainder 4"},
    {"31", "1000000525", false, "S = 59, remainder 4, not 5"},
    {"31", "0000000060", false, "S = 54, remainder 10: invalid"},
    {"32", "1234567897", true, "S = 158 → c11 7 at 10"},
    {"32", "1234567898", false, "S = 158 → c11 7, not 8"},
    {"33", "1234567892", true, "S = 130 → c11 2 at 10"},
    {"33", "1234567893", false, "S = 130 → c11 2, not 3"},
    {"34", "1234567100", true, "S = 153 → c11 1 at 8"},
    {"34", "1234567200", false, "S = 153 → c11 1, not 2"},
    // 35: remainder 10 valid when digits 9 and 10 are equal.
    {"35", "1234567891", true, "S = 210, remainder 1 is the check digit"},
    {"35", "1234567892", false, "S = 210, remainder 1, not 2"},
    {"35", "0000000055", true, "S = 10, remainder 10, digits 9 and 10 both 5"},
    {"35", "0000000050", false, "S = 10, remainder 10, digits 9 and 10 differ"},
    {"36", "1234567897", true, "S = 136 → c11 7 at 10"},
    {"36", "1234567898", false, "S = 136 → c11 7, not 8"},
    {"37", "1234567891", true, "S = 186 → c11 1 at 10"},
    {"37", "1234567892", false, "S = 186 → c11 1, not 2"},
    {"38", "1234567899", true, "S = 222 → c11 9 at 10"},
    {"38", "1234567890", false, "S = 222 → c11 9, not 0"},
    {"39", "1234567890", true, "S = 243 → c11 0 at 10"},
    {"39", "1234567891", false, "S = 243 → c11 0, not 1"},
    // 40: positions 9 to 1 (position 1 weighted 6).
    {"40", "1234567899", true, "S = 255 → c11 9 at 10"},
    {"40", "1234567890", false, "S = 255 → c11 9, not 0"},
    // 41: digit 4 = 9 leaves positions 3 to 1 out.
    {"41", "1234567897", true, "digit 4 not 9: S 43 → c10 7 at 10"},
    {"41", "1234567898", false, "digit 4 not 9: S 43 → c10 7, not 8"},
    {"41", "1539567892", true, "digit 4 = 9: S 38 → c10 2 at 10"},
    {"41", "1539567893", false, "digit 4 = 9: S 38 → c10 2, not 3"},
    {"42", "1234567899", true, "S = 200 → c11 9 at 10"},
    {"42", "1234567890", false, "S = 200 → c11 9, not 0"},
    {"43", "1234567895", true, "S = 165 → c10 5 at 10"},
    {"43", "1234567896", false, "S = 165 → c10 5, not 6"},
    {"44", "1234567891", true, "S = 186 → c11 1 at 10"},
    {"44", "1234567892", false, "S = 186 → c11 1, not 2"},
    // 45: no check for a leading 0, a 1 in digit 5 or a leading 48.
    {"45", "1234567897", true, "method 00: S 43 → c10 7 at 10"},
    {"45", "1234567898", false, "method 00: S 43 → c10 7, not 8"},
    {"45", "0234567890", true, "digit 1 = 0: no check"},
    {"45", "1234167897", true, "digit 5 = 1: no check"},
    {"45", "4834567896", true, "leading 48: no check"},
    {"45", "4734567897", false, "leading 47: method 00 → 6"},
    {"46", "1234567900", true, "S = 90 → c11 9 at 8"},
    {"46", "1234567000", false, "S = 90 → c11 9, not 0"},
    {"47", "1234567800", true, "S = 110 → c11 0 at 9"},
    {"47", "1234567810", false, "S = 110 → c11 0, not 1"},
    {"48", "1234567810", true, "S = 131 → c11 1 at 9"},
    {"48", "1234567820", false, "S = 131 → c11 1, not 2"},
    // 49: method 00, then method 01.
    {"49", "1234567897", true, "method 00: S 43 → c10 7 at 10"},
    {"49", "1234567898", false, "method 00: S 43 → c10 7, not 8"},
    {"49", "1234567899", true, "method 00 wants 7, method 01 gives 9"},
    {"49", "1234567890", false, "neither 7 nor 9"},
};

} // namespace

TEST(Methoden00bis49, HandgerechneteFaelle)
{
    PruefeFaelle(kFaelle);
}

TEST(Methoden00bis49, Methode00ErkenntJedeEinzelneGeaenderteZiffer)
{
    // Weights 2 and 1 with digit sums map each digit one to one, so any single changed digit changes the sum.
    const std::string richtig = "0009290701";
    ASSERT_TRUE(digitor::KtoNrPruefen(richtig, "", "00"));
    for (std::size_t stelle = 0; stelle < richtig.size(); ++stelle)
        for (char ziffer = '0'; ziffer <= '9'; ++ziffer) {
            if (ziffer == richtig[stelle])
                continue;
            std::string falsch = richtig;
            falsch[stelle] = ziffer;
            EXPECT_FALSE(digitor::KtoNrPruefen(falsch, "", "00")) << falsch;
        }
}
