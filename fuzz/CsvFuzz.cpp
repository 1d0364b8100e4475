// libFuzzer target over the CSV reader of transfer lists. The first byte picks the size of the pieces the
// file reader gets, whether its source can go back, and whether a first line holding data is taken as a
// record. Any input must end in records
// or a VeldraFehler, never in a crash; read whole or in pieces it must give the same records; and a list
// read, saved and read again must come back identical, its file too.
#include "exchange/CsvDatei.h"
#include "exchange/CsvLeser.h"
#include "platform/VeldraFehler.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Every record with its line, or the message that stopped the reader.
QStringList datensaetze(const std::function<void(const std::function<void(const CsvDatensatz&)>&)>& leser)
{
    QStringList text;
    try {
        leser([&](const CsvDatensatz& d) {
            QString zeile = QString::number(d.zeile) + u':' + QString::number(d.nummer);
            for (QStringView z : d.zellen)
                zeile += u'|' + z.toString();
            text << zeile;
        });
    } catch (const VeldraFehler& f) {
        return {QStringLiteral("Fehler: ") + f.meldung()};
    }
    return text;
}

// Rows as their cells without trailing empty ones (a saved row has at least seven fields).
QStringList zellen(const UeberweisungsListe& l)
{
    QStringList text;
    for (int z = 0; z < l.tabelle.zeilen(); ++z) {
        QStringList zeile = l.tabelle.zeile(z);
        while (!zeile.isEmpty() && zeile.last().isEmpty())
            zeile.removeLast();
        text << zeile.join(QChar(0x1F));
    }
    text << QString::number(l.tabelle.spalten()) << l.statusFeld(0) << l.statusFeld(1);
    return text;
}

bool lesenUndUebernehmen(QByteArrayView bytes, bool alsDatensatz, UeberweisungsListe& liste)
{
    try {
        CsvListe gelesen = csvListeLesen(bytes, QStringLiteral("fuzz.csv"));
        const bool erste = alsDatensatz && gelesen.ersteIstDatensatz;
        csvListeUebernehmen(liste, std::move(gelesen), erste);
        return true;
    } catch (const VeldraFehler&) {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse)
{
    if (groesse == 0)
        return 0;
    const qsizetype stueck = 1 + daten[0] % 32;
    const bool alsDatensatz = daten[0] & 0x80;
    const QByteArrayView bytes(reinterpret_cast<const char*>(daten) + 1, qsizetype(groesse - 1));

    const QStringList ganz
        = datensaetze([&](const auto& jeDatensatz) { csvDatensaetzeLesen(bytes, "fuzz.csv", jeDatensatz); });
    qsizetype pos = 0;
    CsvQuelle quelle;
    quelle.lesen = [&](char* ziel, qsizetype hoechstens) {
        const qsizetype n = std::min({hoechstens, stueck, bytes.size() - pos});
        std::memcpy(ziel, bytes.data() + pos, std::size_t(n));
        pos += n;
        return n;
    };
    if (daten[0] & 0x40)
        quelle.springen = [&](qint64 position) { pos = qsizetype(position); };
    const QStringList stueckweise
        = datensaetze([&](const auto& jeDatensatz) { csvDatensaetzeLesen(quelle, "fuzz.csv", jeDatensatz, stueck); });
    if (ganz != stueckweise)
        std::abort();

    UeberweisungsListe einmal;
    if (!lesenUndUebernehmen(bytes, alsDatensatz, einmal))
        return 0;
    const QByteArray datei = csvInhalt(einmal);
    UeberweisungsListe zweimal;
    if (!lesenUndUebernehmen(datei, alsDatensatz, zweimal) || zellen(zweimal) != zellen(einmal)
        || csvInhalt(zweimal) != datei)
        std::abort();
    return 0;
}
