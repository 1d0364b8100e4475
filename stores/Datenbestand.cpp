#include "app/Datenbestand.h"

#include "platform/Dialoge.h"
#include "platform/Optionen.h"
#include "platform/TabellenDefinitionen.h"
#include "platform/VeldraFehler.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

Datenbestand::Datenbestand()
    : fav(Tabellen::ClDataSetFav()), empf(Tabellen::ClDataSetEmpf()),
      auftr(Tabellen::ClDataSetAuftr())
{
}

bool Datenbestand::tabelleLaden(Tabelle& tabelle, const QString& pfad, const char* sortierung, Dialoge& dialoge)
{
    // The same order whether the store is loaded or begins empty: the window marks the order it shows.
    tabelle.sortieren(sortierung);
    if (!QFileInfo::exists(pfad))
        return false;
    try {
        tabelle.laden(pfad);
        tabelle.sortieren(sortierung);
        tabelle.setzeGeaendert(false);
        return true;
    } catch (const VeldraFehler& f) {
        m_beschaedigt.insert(QFileInfo(pfad).absoluteFilePath());
        dialoge.fehler(f.meldung() + QStringLiteral("\n\nVELDRA arbeitet ohne diese Daten weiter; die Datei wird "
                                                     "nicht überschrieben."));
        return false;
    }
}

void Datenbestand::laden(const QString& verzeichnis, Dialoge& dialoge)
{
    const auto datei = [&](const QString& name) { return dateiImArbeitsverzeichnis(verzeichnis, name); };

    const BLZLadeErgebnis ergebnis = BLZVerzeichnisLaden(blz, verzeichnis);
    blzDatensaetze = ergebnis.datensaetzeText;
    for (const QString& fehler : ergebnis.fehler)
        dialoge.fehler(fehler);

    tabelleLaden(fav, datei(kFavDatei), "BLZ", dialoge);
    empfVorhanden = tabelleLaden(empf, datei(kEmpfDatei), "ID", dialoge);
    auftrVorhanden = tabelleLaden(auftr, datei(kAuftrDatei), "ID", dialoge);
}

void Datenbestand::tabelleSpeichern(Tabelle& tabelle, const QString& pfad, Dialoge& dialoge)
{
    if (!tabelle.geaendert())
        return;
    try {
        const QString absolut = QFileInfo(pfad).absoluteFilePath();
        if (m_beschaedigt.contains(absolut) && QFileInfo::exists(absolut)) {
            const QString aufbewahrt =
                absolut + QStringLiteral(".beschaedigt-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
            if (!QFile::rename(absolut, aufbewahrt))
                throw VeldraFehler(QStringLiteral("Die beschädigte Datei %1 konnte nicht umbenannt werden; die Tabelle "
                                                  "wurde nicht gespeichert.").arg(absolut));
            m_beschaedigt.remove(absolut);
            dialoge.information(QStringLiteral("Die beschädigte Datei %1 wurde als %2 aufbewahrt.").arg(absolut, aufbewahrt));
        }
        tabelle.speichern(pfad);
    } catch (const VeldraFehler& f) {
        dialoge.fehler(f.meldung());
    }
}

void Datenbestand::speichernBeimBeenden(const QString& verzeichnis, Dialoge& dialoge)
{
    tabelleSpeichern(empf, dateiImArbeitsverzeichnis(verzeichnis, kEmpfDatei), dialoge);
    tabelleSpeichern(auftr, dateiImArbeitsverzeichnis(verzeichnis, kAuftrDatei), dialoge);
    tabelleSpeichern(fav, dateiImArbeitsverzeichnis(verzeichnis, kFavDatei), dialoge);
}
