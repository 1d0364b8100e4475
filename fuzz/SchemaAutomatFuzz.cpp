// libFuzzer target over the quick schema check: whatever it calls valid, libxml2's validation against the same
// schema must call valid too, and reading the same bytes from a file in pieces must not take more than reading
// them from memory. The first byte chooses the format.
#include "transfers/SchemaAutomat.h"
#include "transfers/SepaSchema.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse)
{
    if (groesse < 1)
        return 0;
    const SepaFormat format = daten[0] & 1 ? SepaFormat::Pain00100109 : SepaFormat::Pain00100203;
    const QByteArray text(reinterpret_cast<const char*>(daten + 1), qsizetype(groesse - 1));
    const bool schnell = schemaSicherGueltig(text, format);
    if (schnell && !schemaPruefen(text, format).isEmpty()) {
        std::fprintf(stderr, "schnell gültig, vom Schema abgelehnt\n");
        std::abort();
    }
    // Handed over in pieces of a size the input chooses, no more is taken than whole.
    SchemaStromPruefung strom(format);
    const qsizetype stueck = 1 + (daten[0] >> 1);
    for (qsizetype i = 0; i < text.size(); i += stueck)
        strom.hinzufuegen(QByteArrayView(text).sliced(i, std::min(stueck, text.size() - i)));
    if (strom.sicherGueltig() != schnell) {
        std::fprintf(stderr, "in Stücken anders als am Stück\n");
        std::abort();
    }
    static const int datei = memfd_create("schema", 0);
    if (datei >= 0 && ::ftruncate(datei, 0) == 0
        && ::pwrite(datei, text.constData(), std::size_t(text.size()), 0) == text.size()) {
        const bool stueckweise = schemaSicherGueltig(datei, text.size(), format, 4096);
        if (stueckweise && !schnell) {
            std::fprintf(stderr, "aus der Datei gültig, aus dem Speicher nicht\n");
            std::abort();
        }
    }
    return 0;
}
