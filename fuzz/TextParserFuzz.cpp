// libFuzzer target over the text readers of outside files: the delimited-text reader (the deletions list;
// transfer lists have their own reader and target), the INI reader and the Bundesbank bank code file. The
// first byte picks the reader.
#include "bankcodes/BLZImport.h"
#include "platform/GridFuncs.h"
#include "platform/IniDatei.h"
#include "platform/VeldraFehler.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse)
{
    if (groesse == 0)
        return 0;
    const QByteArrayView inhalt(reinterpret_cast<const char*>(daten) + 1, qsizetype(groesse - 1));
    try {
        switch (daten[0] % 3) {
        case 0: {
            StringTabelle t;
            textLaden(inhalt, u';', t, QStringLiteral("fuzz.txt"));
            if (t.zeilen() < 1)
                std::abort();
            SpaltenbreitenAnpassen(t);
            while (t.zeilen() > 2)
                ZeileEntfernen(1, t);
            break;
        }
        case 1: {
            IniDatei ini = IniDatei::ausBytes(inhalt);
            // What was read must survive a write and a second read unchanged.
            const QByteArray einmal = ini.alsBytes();
            if (IniDatei::ausBytes(einmal).alsBytes() != einmal)
                std::abort();
            break;
        }
        default: blzDateiLesen(inhalt, QStringLiteral("fuzz.txt")); break;
        }
    } catch (const VeldraFehler&) {
        // a German message for bad input is the expected outcome
    }
    return 0;
}
