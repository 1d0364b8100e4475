// libFuzzer target over the journal's reader of credit-transfer messages: "protokoll --datei" hands it the first
// bytes of any file the user names. What it reads must stay within the text and agree with itself.
#include "stores/NachrichtAuszug.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse)
{
    // A copy of its own, so that reading past the end is caught by the sanitizer rather than hidden by the buffer.
    const QByteArray text(reinterpret_cast<const char*>(daten), qsizetype(groesse));
    const NachrichtAuszug a = nachrichtAuszugLesen(text);
    for (std::size_t r = 0; r < a.ueberweisungen.size(); ++r) {
        const NachrichtAuszug::Ueberweisung& u = a.ueberweisungen[r];
        if (u.nameAnfang < 0 || u.nameLaenge < 0 || u.nameAnfang + u.nameLaenge > text.size())
            std::abort();
        (void)a.name(int(r + 1));
    }
    if (a.sortierteSchluessel().size() != a.ueberweisungen.size())
        std::abort();
    return 0;
}
