/* Another program's use of Digitor, in plain C: compiled against the installed header and library found by
 * pkg-config. Prints 1 or 0 for the account number, bank code and method given, as length-prefixed texts. */

#include <digitor/Digitor.h>

#include <stdio.h>
#include <string.h>

static void laengeVorne(unsigned char* puffer, const char* text)
{
    const size_t laenge = strlen(text);
    puffer[0] = (unsigned char)laenge;
    memcpy(puffer + 1, text, laenge);
}

int main(int argc, char** argv)
{
    unsigned char konto[256], blz[256], methode[256];
    if (argc != 4 || strlen(argv[1]) > 255 || strlen(argv[2]) > 255 || strlen(argv[3]) > 255) {
        fprintf(stderr, "Aufruf: %s KONTONR BLZ METHODE\n", argv[0]);
        return 1;
    }
    laengeVorne(konto, argv[1]);
    laengeVorne(blz, argv[2]);
    laengeVorne(methode, argv[3]);
    printf("%u\n", (unsigned)KtoNrPruef(konto, blz, methode));
    return 0;
}
