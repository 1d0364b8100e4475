// The reader of the predecessor's datapacket files and the conversion behind it: any bytes give a table or a
// German message, never a crash, a hang or an allocation beyond what the file's size justifies.
#include "bankcodes/BLZVerzeichnis.h"
#include "platform/VeldraFehler.h"
#include "stores/AltdatenKonvertierung.h"
#include "stores/DatapacketLeser.h"
#include "stores/SpeicherTabellen.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse)
{
    static BLZVerzeichnis* verzeichnis = new BLZVerzeichnis;
    try {
        const DatapacketTabelle t = datapacketLesen(
            QByteArrayView(reinterpret_cast<const char*>(daten), qsizetype(groesse)), QStringLiteral("f.bin"));
        for (int z = 0; z < int(t.zeilen.size()); ++z)
            for (int f = 0; f < int(t.felder.size()); ++f)
                (void)t.alsText(z, f);
        Tabelle empf(Tabellen::ClDataSetEmpf());
        Tabelle auftr(Tabellen::ClDataSetAuftr());
        try {
            empfaengerKonvertieren(t, empf, *verzeichnis);
        } catch (const VeldraFehler&) { }
        try {
            auftraggeberKonvertieren(t, auftr, *verzeichnis);
        } catch (const VeldraFehler&) { }
    } catch (const VeldraFehler&) { }
    return 0;
}
