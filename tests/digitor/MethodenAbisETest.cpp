/*
 * Hand-worked account-number cases for the check methods A0 to E4, each row holding a method name,
 * a ten-digit account, the expected verdict and the arithmetic or branch behind that verdict. The
 * first table covers methods checked without a bank code. The second table covers B6 and C0, whose
 * rows also carry a bank code, and some of those rows leave it empty to reach the fallback
 * branches. Both tables go through the PruefeFaelle overloads, which call digitor::KtoNrPruefen
 * for each row and compare the result with the expected verdict. A row's text reaches the output
 * only when that row fails, so each explanation names the branch to inspect. Rows are grouped by
 * method, and an explanation such as "earlier give [9, 6]" lists the check digits that the earlier
 * steps computed and that the account's last digit did not match.
 */
#include "tests/digitor/MethodenFaelle.h"

namespace {

// Weighted sums are written "S = sum → reduction value at check position"; c10, c11 and c7 are the
// complements, A is remainder rule A.
constexpr Fall kFaelle[] = {
    // A0: three or fewer significant digits: no check.
    {"A0", "0000000999", true, "digits 1-7 zero: no check"},
    {"A0", "0000000001", true, "digits 1-7 zero: no check"},
    {"A0", "1234567891", true, "S = 186 → c11 1 at 10"},
    {"A0", "1234567892", false, "S = 186 → c11 1, not 2"},
    // A1: eight or ten digits only.
    {"A1", "1234567891", true, "ten digits: S 39 → c10 1 at 10"},
    {"A1", "1234567892", false, "ten digits: S 39 → c10 1, not 2"},
    {"A1", "0012345674", true, "eight digits: S 26 → c10 4 at 10"},
    {"A1", "0012345675", false, "eight digits: S 26 → c10 4, not 5"},
    {"A1", "0123456783", false, "nine digits: invalid (the sum would give 3)"},
    {"A1", "0001234566", false, "seven digits: invalid"},
    // A2: method 00, then method 04.
    {"A2", "1234560009", true, "method 00"},
    {"A2", "1234560006", true, "method 04 (earlier give [9])"},
    {"A2", "1234560000", false, "none of [9, 6]"},
    {"A3", "1234560009", true, "method 00"},
    {"A3", "1234560003", true, "method 10 (earlier give [9])"},
    {"A3", "1234560000", false, "none of [9, 3]"},
    // A4: by digits 3-4.
    {"A4", "1234560000", true, "variant 1: positions 9-4 mod 11"},
    {"A4", "1234560003", true, "variant 2: mod 7"},
    {"A4", "1210027890", true, "method 93 (positions 5-1 mod 11 → digit 6)"},
    {"A4", "1234570000", false, "none, method 93 fails at digit 6"},
    {"A4", "1299000000", true, "digits 3-4 = 99: positions 9-5 mod 11"},
    {"A4", "1299000003", false, "digits 3-4 = 99: variant 1 does not run"},
    // A5: method 00, then method 10 unless digit 1 is 9.
    {"A5", "1234560009", true, "method 00"},
    {"A5", "1234560003", true, "method 10 (earlier give [9])"},
    {"A5", "1234560000", false, "none of [9, 3]"},
    {"A5", "9234560000", false, "digit 1 = 9: method 10 does not count"},
    {"A5", "1234564009", true, "digit 10 = 9 does not block"},
    // A6: digit 2 = 8 method 00, otherwise method 01.
    {"A6", "1834560003", true, "digit 2 = 8: method 00"},
    {"A6", "1834560007", false, "digit 2 = 8: method 01 does not count"},
    {"A6", "1234561008", true, "method 01"},
    {"A6", "1234561007", false, "method 00 does not count"},
    {"A7", "1234560009", true, "method 00"},
    {"A7", "1234560000", true, "method 03 (earlier give [9])"},
    {"A7", "1234560001", false, "none of [9, 0]"},
    // A8: two sums over positions 9 to 4; digit 3 = 9 only the exception variants.
    {"A8", "1234560000", true, "positions 9-4 mod 11"},
    {"A8", "1234560009", true, "positions 9-4 mod 10 (earlier give [0])"},
    {"A8", "1234560001", false, "none of [0, 9]"},
    {"A8", "1290000000", true, "digit 3 = 9: exception"},
    {"A8", "1290000007", false, "digit 3 = 9: no method-00 fallback"},
    {"A9", "1234560009", true, "method 01"},
    {"A9", "1234560006", true, "method 06 (earlier give [9])"},
    {"A9", "1234560000", false, "none of [9, 6]"},
    // B0: digit 1 of 0 or 8 invalid; digit 8 of 1, 2, 3 or 6 no check; otherwise method 06.
    {"B0", "0234567890", false, "digit 1 = 0: invalid"},
    {"B0", "8234567890", false, "digit 1 = 8: invalid"},
    {"B0", "1234567192", true, "digit 8 = 1: no check"},
    {"B0", "1234567290", true, "digit 8 = 2: no check"},
    {"B0", "1234567397", true, "digit 8 = 3: no check"},
    {"B0", "1234567699", true, "digit 8 = 6: no check"},
    {"B0", "1234567893", false, "digit 8 = 8: method 06 → 2"},
    {"B0", "1234567892", true, "digit 8 = 8: method 06 → 2"},
    {"B1", "1234560001", true, "method 05"},
    {"B1", "1234560009", true, "method 01 (earlier give [1])"},
    {"B1", "1234561007", true, "method 00 (earlier give [0, 8])"},
    {"B1", "1234560000", false, "none of [1, 9, 9]"},
    // B2: digit 1 = 8 or 9 method 00, otherwise method 02.
    {"B2", "8234560004", true, "digit 1 = 8: method 00"},
    {"B2", "9234560006", false, "digit 1 = 9: method 02 does not count"},
    {"B2", "1234560000", true, "method 02"},
    {"B2", "1234560009", false, "method 00 does not count"},
    // B3: digit 1 = 9 method 06, otherwise method 32.
    {"B3", "9234560007", true, "digit 1 = 9: method 06"},
    {"B3", "9234560000", false, "digit 1 = 9: method 32 does not count"},
    {"B3", "1234560000", true, "method 32"},
    {"B3", "1234560006", false, "method 06 does not count"},
    // B4: digit 1 = 9 method 00; otherwise positions 9 to 1, weights 2 to 10, rule A.
    {"B4", "9234560002", true, "digit 1 = 9: method 00"},
    {"B4", "9234560000", false, "digit 1 = 9: the modulus-11 sum does not count"},
    {"B4", "1234560003", true, "positions 9-1, 2-10, rule A"},
    {"B4", "1234560009", false, "method 00 does not count for digit 1 not 9"},
    {"B4", "1234569005", false, "remainder 0 demands 0"},
    // B5: method 05, then method 00 unless digit 1 is 8 or 9.
    {"B5", "1234560001", true, "method 05"},
    {"B5", "1234560009", true, "method 00 (earlier give [1])"},
    {"B5", "1234560000", false, "none of [1, 9]"},
    {"B5", "8234561002", false, "digit 1 = 8: method 00 does not count"},
    {"B5", "9234560003", true, "digit 1 = 9: method 05"},
    // B7: method 01 in two ranges, otherwise no check.
    {"B7", "8291125330", true, "value outside both ranges: no check"},
    {"B7", "0001000009", true, "in a range: method 01 → 9"},
    {"B7", "0001000000", false, "in a range: method 01 → 9"},
    {"B7", "0005999996", true, "in a range: method 01 → 6"},
    {"B7", "0005999997", false, "in a range: method 01 → 6"},
    {"B7", "0700000001", true, "in a range: method 01 → 1"},
    {"B7", "0700000002", false, "in a range: method 01 → 1"},
    {"B7", "0899999999", true, "in a range: method 01 → 9"},
    {"B7", "0899999990", false, "in a range: method 01 → 9"},
    {"B7", "0000999992", true, "999990: below the first range, no check"},
    {"B7", "0006000005", true, "6000000: between the ranges, no check"},
    // B8: method 20, transformation, then two ranges without check.
    {"B8", "1234560000", true, "method 20"},
    {"B8", "1234560001", true, "transformation (earlier give [0])"},
    {"B8", "1234560002", false, "none of [0, 1]"},
    {"B8", "5112340000", true, "fails both, leading 51: no check"},
    {"B8", "5912340000", true, "fails both, leading 59: no check"},
    {"B8", "9011230000", true, "fails both, leading 901: no check"},
    {"B8", "9101230000", true, "fails both, leading 910: no check"},
    {"B8", "5012340000", false, "fails both, leading 50: invalid"},
    {"B8", "9111230001", false, "fails both, leading 911: invalid"},
    // B9: seven or eight significant digits only.
    {"B9", "0012340000", true, "8 digits → 0"},
    {"B9", "0012340005", true, "8 digits: computed 0, plus 5 → 5"},
    {"B9", "0012340001", false, "8 digits: neither 0 nor 5"},
    {"B9", "0001230006", true, "7 digits → 6"},
    {"B9", "0001230001", true, "7 digits: computed 6, plus 5 → 1"},
    {"B9", "0001230000", false, "7 digits: neither 6 nor 1"},
    {"B9", "0001235005", true, "7 digits: remainder 10, plus 5 less 10 → 5"},
    {"B9", "0123456789", false, "nine digits: invalid"},
    {"B9", "0000123456", false, "six digits: invalid"},
    {"B9", "1234567890", false, "ten digits: invalid"},
    // C1: method 17 unless digit 1 = 5.
    {"C1", "0446000440", true, "method 17"},
    {"C1", "0446000540", false, "method 17"},
    {"C1", "5432110000", true, "digit 1 = 5: positions 1-9 from the left, mod 11"},
    {"C1", "5432110001", false, "digit 1 = 5"},
    // C2: method 22, method 00, method 04.
    {"C2", "1234560001", true, "method 22"},
    {"C2", "1234560009", true, "method 00 (earlier give [1])"},
    {"C2", "1234560006", true, "method 04 (earlier give [1, 9])"},
    {"C2", "1234560000", false, "none of [1, 9, 6]"},
    // C3: digit 1 = 9 method 58, otherwise method 00.
    {"C3", "9234560006", true, "digit 1 = 9: method 58"},
    {"C3", "9234561101", false, "digit 1 = 9: remainder 1 invalid"},
    {"C3", "9234561109", false, "digit 1 = 9: method 00 does not count"},
    {"C3", "1234560009", true, "method 00"},
    {"C3", "1234560000", false, "method 00"},
    // C4: digit 1 = 9 method 58, otherwise method 15.
    {"C4", "9234560006", true, "digit 1 = 9: method 58"},
    {"C4", "9234561101", false, "digit 1 = 9: remainder 1 invalid"},
    {"C4", "1234560003", true, "method 15"},
    {"C4", "1234560006", false, "method 58 does not count"},
    // C5: by the count of significant digits.
    {"C5", "0000120006", true, "six digits: method 75"},
    {"C5", "0000120007", false, "six digits: method 75"},
    {"C5", "0000920009", false, "six digits starting with 9: invalid"},
    {"C5", "0823450000", true, "nine digits: method 75"},
    {"C5", "0920456000", false, "nine digits starting with 9: invalid"},
    {"C5", "1234560001", true, "ten digits, digit 1 = 1: transformation"},
    {"C5", "4234560009", true, "ten digits, digit 1 = 4: transformation"},
    {"C5", "5234560005", true, "ten digits, digit 1 = 5: transformation"},
    {"C5", "6234560008", true, "ten digits, digit 1 = 6: transformation"},
    {"C5", "9234560006", true, "ten digits, digit 1 = 9: transformation"},
    {"C5", "1234560000", false, "ten digits, digit 1 = 1: transformation fails"},
    {"C5", "3234560005", true, "ten digits, digit 1 = 3: method 00"},
    {"C5", "3234560006", false, "ten digits, digit 1 = 3: method 00"},
    {"C5", "7012345678", true, "leading 70: no check"},
    {"C5", "8512345678", true, "leading 85: no check"},
    {"C5", "7112345678", false, "leading 71: invalid"},
    {"C5", "2012345678", false, "leading 2: invalid"},
    {"C5", "0031234567", true, "eight digits starting with 3: no check"},
    {"C5", "0051234567", true, "eight digits starting with 5"},
    {"C5", "0061234567", false, "eight digits starting with 6: invalid"},
    {"C5", "0001234567", false, "seven digits: invalid"},
    // C6: a constant chosen by digit 1 in front of digits 2-9.
    {"C6", "0234560001", true, "digit 1 = 0: 4451970 + digits 2-9 → 1"},
    {"C6", "1234560008", true, "digit 1 = 1: 4451981 + digits 2-9 → 8"},
    {"C6", "2234560005", true, "digit 1 = 2: 4451992 + digits 2-9 → 5"},
    {"C6", "3234560003", true, "digit 1 = 3: 4451993 + digits 2-9 → 3"},
    {"C6", "4234560006", true, "digit 1 = 4: 4344992 + digits 2-9 → 6"},
    {"C6", "5234560000", true, "digit 1 = 5: 4344990 + digits 2-9 → 0"},
    {"C6", "6234560008", true, "digit 1 = 6: 4344991 + digits 2-9 → 8"},
    {"C6", "7234560000", true, "digit 1 = 7: 5499570 + digits 2-9 → 0"},
    {"C6", "8234560001", true, "digit 1 = 8: 4451994 + digits 2-9 → 1"},
    {"C6", "9234560001", true, "digit 1 = 9: 5499579 + digits 2-9 → 1"},
    {"C6", "7234560001", false, "digit 1 = 7: → 0"},
    // C7: method 63, then method 06.
    {"C7", "0123200800", true, "method 63, check digit 8"},
    {"C7", "0001230002", true, "method 63, leading 000"},
    {"C7", "1234560006", true, "method 06"},
    {"C7", "1234560000", false, "neither"},
    // C8: methods 00, 04, 07 in turn; C9: methods 00, 07.
    {"C8", "1234560009", true, "method 00"},
    {"C8", "1234560006", true, "method 04 (earlier give [9])"},
    {"C8", "1234560003", true, "method 07 (earlier give [9, 6])"},
    {"C8", "1234560000", false, "none of [9, 6, 3]"},
    {"C9", "1234560009", true, "method 00"},
    {"C9", "1234560003", true, "method 07 (earlier give [9])"},
    {"C9", "1234560000", false, "none of [9, 3]"},
    // D0: leading 57 no check; otherwise method 20.
    {"D0", "5712340000", true, "leading 57: no check"},
    {"D0", "1234560000", true, "method 20"},
    {"D0", "1234560001", false, "method 20"},
    // D1, D4, E2: a six-digit prefix in front of the account number, 15 digits weighted.
    {"D1", "0234560000", true, "436338 + account → 0"},
    {"D1", "0234560001", false, "436338 + account → 0"},
    {"D1", "8234560003", false, "digit 1 = 8: invalid even though the sum fits"},
    {"D4", "1234560000", true, "428259 + account → 0"},
    {"D4", "1234560001", false, "428259 + account → 0"},
    {"D4", "0234560002", false, "digit 1 = 0: invalid even though the sum fits"},
    {"E2", "0234560006", true, "438320 + account → 6"},
    {"E2", "0234560007", false, "438320 + account → 6"},
    {"E2", "6234560003", false, "digit 1 = 6: invalid even though the sum fits"},
    {"E2", "7234560001", false, "digit 1 = 7: invalid even though the sum fits"},
    {"E2", "8234560009", false, "digit 1 = 8: invalid even though the sum fits"},
    {"E2", "9234560007", false, "digit 1 = 9: invalid even though the sum fits"},
    // D2: method 95, method 00, method 68.
    {"D2", "0001999995", true, "method 95: no check range"},
    {"D2", "0234560000", true, "method 95: method 06"},
    {"D2", "0234560001", true, "method 00"},
    {"D2", "0235560001", true, "method 68"},
    {"D2", "0234560002", false, "none"},
    {"D2", "0000000000", true, "ten zeros: methods 95 and 68 give 0, method 00 passes"},
    // D3: method 00, then the transformation unless digit 1 is 0.
    {"D3", "1234560009", true, "method 00"},
    {"D3", "1234560001", true, "transformation (earlier give [9])"},
    {"D3", "1234560000", false, "none of [9, 1]"},
    {"D3", "0234560002", false, "digit 1 = 0: transformation does not count"},
    // D5: digits 3-4 = 99 positions 9-3 mod 11; otherwise positions 9-4 mod 11, 7, 10.
    {"D5", "1234560000", true, "mod 11"},
    {"D5", "1234560003", true, "mod 7 (earlier give [0])"},
    {"D5", "1234560002", true, "mod 10 (earlier give [0, 3])"},
    {"D5", "1234560001", false, "none of [0, 3, 2]"},
    {"D5", "1299000008", true, "digits 3-4 = 99"},
    {"D5", "1299000000", false, "digits 3-4 = 99: the other steps do not run"},
    {"D5", "1234566000", true, "sum a multiple of 7 → 0"},
    // D6: modulus 11 (remainder 1 invalid), method 03, method 00.
    {"D6", "1234560003", true, "modulus 11"},
    {"D6", "1234560000", true, "method 03 (earlier give [3])"},
    {"D6", "1234560009", true, "method 00 (earlier give [3, 0])"},
    {"D6", "1234560001", false, "none of [3, 0, 9]"},
    {"D6", "1234561001", false, "remainder 1, then neither"},
    // D7: the last digit of the method-00 raw sum.
    {"D7", "1234567893", true, "raw sum 43 → 3"},
    {"D7", "1234567897", false, "raw sum 43: not its complement 7"},
    // D8: eight digits no check, ten digits method 00, others invalid.
    {"D8", "0012345678", true, "eight digits: no check"},
    {"D8", "1234567897", true, "ten digits: S 43 → c10 7 at 10"},
    {"D8", "1234567898", false, "ten digits: S 43 → c10 7, not 8"},
    {"D8", "0123456782", false, "nine digits: invalid"},
    {"D8", "0000000000", false, "ten zeros: invalid"},
    {"D9", "1234560009", true, "method 00"},
    {"D9", "1234560003", true, "method 10 (earlier give [9])"},
    {"D9", "1234560007", true, "method 18 (earlier give [9, 3])"},
    {"D9", "1234560000", false, "none of [9, 3, 7]"},
    // E0: 7 added to the method-00 sum.
    {"E0", "1234567890", true, "S = 43 + 7 → 0"},
    {"E0", "1234567897", false, "S = 43 without 7 → 7"},
    // E1: weights on the character codes.
    {"E1", "1234560009", true, "S = 2583 → remainder 9"},
    {"E1", "1234560000", false, "S = 2583 → remainder 9"},
    {"E1", "1234564000", false, "remainder 10: invalid"},
    {"E3", "1234560009", true, "method 00"},
    {"E3", "1234560007", true, "method 21 (earlier give [9])"},
    {"E3", "1234560000", false, "none of [9, 7]"},
    {"E4", "1234560000", true, "method 02"},
    {"E4", "1234560009", true, "method 00 (earlier give [0])"},
    {"E4", "1234560001", false, "none of [0, 9]"},
};

// Methods that read the bank code.
constexpr FallMitBlz kFaelleMitBlz[] = {
    // B6: method 20 for digit 1 not 0 and for 02691-02699, the old-system check otherwise. C0: the old-system
    // check for eight digits, then method 20.
    {"B6", "382432256", "16052072", true, "old-system variant 53"},
    {"B6", "382432256", "16053072", false, "old-system variant 53 with another bank code"},
    {"B6", "382432256", "", false, "old-system variant 53 without bank code"},
    {"B6", "0269110003", "", true, "02691-02699: method 20"},
    {"B6", "0269110004", "", false, "02691-02699: method 20"},
    {"B6", "1234560000", "", true, "digit 1 not 0: method 20"},
    {"B6", "1234560001", "16052072", false, "digit 1 not 0: method 20"},
    {"C0", "43001500", "13051172", true, "eight digits: old-system variant 52"},
    {"C0", "0043000002", "13051172", true, "eight digits: old system fails, method 20"},
    {"C0", "0043000000", "13051172", false, "eight digits: neither"},
    {"C0", "0043000002", "", true, "eight digits without bank code: method 20"},
    {"C0", "43001500", "", false, "eight digits without bank code: method 20 fails"},
    {"C0", "0123450004", "13051172", true, "nine digits: method 20"},
    {"C0", "0123450005", "13051172", false, "nine digits: method 20"},
};

} // namespace

// Runs every row of kFaelle with an empty bank code. The comparison uses EXPECT_EQ rather than
// ASSERT_EQ, so a wrong verdict is recorded and the loop goes on; a single run reports every
// failing row with its method, account and explanation. A row belongs in this table only if its
// verdict does not depend on a bank code. For example, B0 "1234567893" and "1234567892" share
// digit 8 = 8 and method 06's computed 2, so exactly one of the pair passes.
TEST(MethodenAbisE, HandgerechneteFaelle)
{
    // The constexpr array converts to std::span<const Fall>, which selects the overload that
    // passes "" as the bank code. A method from kFaelleMitBlz added here would therefore be
    // checked as if no bank code existed; for B6 that means its old-system rows fail, as the row
    // "old-system variant 53 without bank code" in the second table shows.
    PruefeFaelle(kFaelle);
}

// Checks the methods whose verdict can depend on the bank code. The pairs show which inputs
// matter. In B6, "382432256" passes with "16052072", fails with "16053072" and fails with "". In
// C0, "43001500" passes with "13051172" through old-system variant 52 but fails with "", where
// only method 20 remains. An account with digit 1 not 0, or in the 02691-02699 range, goes to
// method 20 whatever bank code is given.
TEST(MethodenAbisE, FaelleMitBankleitzahl)
{
    // This overload passes each row's blz to KtoNrPruefen and prints it in quotes in the failure
    // message, so an empty bank code shows up as "" instead of disappearing from the output.
    PruefeFaelle(kFaelleMitBlz);
}
