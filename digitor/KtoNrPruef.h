#pragma once

/* Digitor: checks a German account number against its check digit with the check method its bank uses.
 *
 * Each argument points to one length byte followed by that many single-byte characters:
 *   kontoNr    the account number, up to ten digits; shorter numbers are padded with leading zeros
 *   blz        the bank code, eight digits; read only by the methods 52, 53, B6 and C0, may be empty otherwise
 *   pzMethode  the check method code, "00" to "99" or "A0" to "E4"
 * The result is 1 when the account number passes (or its method performs no check for it) and 0 otherwise;
 * no other value is returned. Nothing is kept between calls and nothing is allocated for the caller, so
 * calls may run in parallel.
 *
 * Decisions for inputs the methods themselves do not cover:
 * - An account number with a character that is not a digit, or with more than ten characters, gives 0.
 *   Nothing beyond the given length is read.
 * - A numeric code is read as a decimal number of which only the low eight bits count ("5" acts as "05",
 *   "256" as "00"; 100 to 255 give 0). A number that does not fit a signed 32-bit integer gives 0.
 * - A lettered code is keyed by its first two characters; a code of fewer than two characters, a second
 *   character that is not a digit, lower-case letters and anything beyond "E4" give 0.
 * - Methods 68 and 95 give 0 for an account number of ten zeros.
 * - The old-system check (methods 52 and 53; B6 for accounts below 1000000000 outside 0269100000 to
 *   0269999999; C0 for eight-digit accounts) fails when the bank code is not eight digits, when the account has fewer
 *   significant digits than the old-system number takes (two for 52 and C0, three for 53 and B6), or when
 *   that number has more than twelve digits: 52, 53 and B6 then give 0, C0 goes on to method 20. Accounts
 *   starting with 9 take method 20 under 52 and 53 and need no bank code.
 * - A null pointer reads as an empty text. */

/* Plain C, so that C programs include it as they are: it is installed with the library. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

uint8_t KtoNrPruef(const unsigned char* kontoNr, const unsigned char* blz, const unsigned char* pzMethode);

#ifdef __cplusplus
}
#endif
