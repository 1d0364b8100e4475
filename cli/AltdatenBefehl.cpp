#include "cli/Befehle.h"
#include "cli/Befehlsgrenze.h"

#include "platform/Meldungswert.h"
#include "platform/Optionen.h"
#include "platform/VeldraFehler.h"
#include "stores/AltdatenKonvertierung.h"
#include "stores/Datenbestand.h"

#include <QFileInfo>

#include <ostream>

namespace {

// A field of the table output: control characters (line breaks too) as escapes, so that a record stays one line
// and no byte of the file acts on the terminal; in quotes when it holds the separator or a quote, as spreadsheet
// programs read it.
QString feldText(const QString& roh)
{
    const QString t = steuerzeichenMaskieren(roh);
    if (!t.contains(u';') && !t.contains(u'"'))
        return t;
    QString q = t;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

} // namespace

int befehlAltdaten(const std::vector<std::string>& argumente, std::ostream& aus, std::ostream& fehler)
{
    if (argumente.size() != 1 || argumente[0].starts_with("--")) {
        fehler << "Aufruf: veldra-cli altdaten DATEI\n";
        return 1;
    }
    return befehlAusfuehren(QString::fromStdString(argumente[0]), fehler, [&]() -> int {
        const DatapacketTabelle t = datapacketDateiLesen(QString::fromStdString(argumente[0]));
        QStringList zeile;
        for (const DatapacketFeld& f : t.felder)
            zeile << feldText(f.name);
        aus << zeile.join(u';').toStdString() << '\n';
        for (int z = 0; z < int(t.zeilen.size()); ++z) {
            zeile.clear();
            for (int f = 0; f < int(t.felder.size()); ++f)
                zeile << feldText(t.alsText(z, f));
            aus << zeile.join(u';').toStdString() << '\n';
        }
        return 0;
    });
}

int befehlKonvertieren(const std::vector<std::string>& argumente, std::ostream& aus, std::ostream& fehler)
{
    QString verzeichnis;
    for (std::size_t i = 0; i < argumente.size(); ++i) {
        if (argumente[i] == "--arbeitsverzeichnis" && i + 1 < argumente.size()) {
            verzeichnis = QString::fromStdString(argumente[++i]);
        } else {
            fehler << "Aufruf: veldra-cli konvertieren [--arbeitsverzeichnis DIR]\n";
            return 1;
        }
    }
    if (verzeichnis.isEmpty())
        verzeichnis = arbeitsverzeichnisAusOptionen();
    // A mistyped folder would otherwise read as "nothing to convert".
    if (!QFileInfo(verzeichnis).isDir()) {
        fehler << "Das Arbeitsverzeichnis " << verzeichnis.toStdString() << " gibt es nicht.\n";
        return 1;
    }

    // The stores as the program loads them at start: one that cannot be read stays empty, and its file, which
    // exists, keeps the conversion away from it.
    Datenbestand daten;
    daten.laden(verzeichnis, [&](const QString& meldung) { fehler << "Hinweis: " << meldung.toStdString() << '\n'; });

    const KonvertierungsErgebnis e = AlteDatenbankenKonvertieren(verzeichnis, daten.blz, daten.empf, daten.auftr);
    if (e.verzeichnisFehlt) {
        fehler << kOhneVerzeichnisText.toStdString() << " (veldra-cli blz-import BUNDESBANKDATEI --arbeitsverzeichnis "
               << verzeichnis.toStdString() << ")\n";
        return 1;
    }
    if (!e.ausgefuehrt()) {
        fehler << "Nichts zu konvertieren: keine KALDRON-Datenbank, deren VELDRA-Datenbank noch fehlt.\n";
        return 0;
    }
    for (const QString& zeile : e.protokoll)
        aus << zeile.toStdString() << '\n';
    // What the window's shutdown does for a store whose save failed: one more try.
    const auto melden = [&](const QString& meldung) { fehler << meldung.toStdString() << '\n'; };
    const bool gespeichert = daten.speichernBeimBeenden(verzeichnis, melden, melden);
    const bool fehlgeschlagen = e.fehler || !gespeichert;
    return fehlgeschlagen ? 1 : e.uebersprungen > 0 ? 2 : 0;
}
