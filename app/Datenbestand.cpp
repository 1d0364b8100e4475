/*
 * Loads the four tables of the working directory and the bank code deletion list, and saves the
 * changed stores on exit. A table that is missing leaves its flag false silently. A table whose
 * file cannot be read has its absolute path put into m_beschaedigt and a message shown. Before
 * such a table is saved, the damaged file is first renamed aside with a time stamp, so it is never
 * overwritten. The flags blzGeladen, empfVorhanden and auftrVorhanden record which tables were
 * found and read.
 */
#include "app/Datenbestand.h"

#include "platform/Dialoge.h"
#include "platform/Optionen.h"
#include "platform/TabellenDefinitionen.h"
#include "platform/VeldraFehler.h"
#include "transfers/GridFuncs.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

Datenbestand::Datenbestand()
    : blz(Tabellen::ClDataSetBLZ()), fav(Tabellen::ClDataSetFav()), empf(Tabellen::ClDataSetEmpf()),
      auftr(Tabellen::ClDataSetAuftr())
{
}

// Returns true only when the file exists and was read.
bool Datenbestand::tabelleLaden(Tabelle& tabelle, const QString& pfad, const char* sortierung, Dialoge& dialoge)
{
    if (!QFileInfo::exists(pfad))
        return false;
    try {
        tabelle.laden(pfad);
        tabelle.sortieren(sortierung);
        // Sorting right after loading would otherwise count as a change and make the exit save
        // write an untouched file.
        tabelle.setzeGeaendert(false);
        return true;
    } catch (const VeldraFehler& f) {
        // The absolute path is stored so that tabelleSpeichern finds it whatever form its own path
        // has.
        m_beschaedigt.insert(QFileInfo(pfad).absoluteFilePath());
        dialoge.fehler(f.meldung() + QStringLiteral("\n\nVELDRA arbeitet ohne diese Daten weiter; die Datei wird "
                                                     "nicht überschrieben."));
        return false;
    }
}

void Datenbestand::laden(const QString& verzeichnis, Dialoge& dialoge)
{
    const auto datei = [&](const QString& name) { return dateiImArbeitsverzeichnis(verzeichnis, name); };

    blzGeladen = tabelleLaden(blz, datei(kBLZDatei), "BLZ", dialoge);
    const QString info = datei(kBLZInfoDatei);
    bool infoGelesen = false;
    if (QFileInfo::exists(info)) {
        try {
            TextdateiLaden(info, u';', loeschungen);
            // The info file's row 1 holds the edition in column 1 and the deletion date in column
            // 2; the two calls to ZeileEntfernen(1) then drop rows 1 and 2, leaving the heading
            // row and the deletions.
            versionsInfo = QStringLiteral("Bankleitzahlendatenbank Stand ") + loeschungen.zelle(1, 1);
            loeschUeberschrift = QStringLiteral("Löschungen BLZ zum ") + loeschungen.zelle(1, 2);
            ZeileEntfernen(1, loeschungen);
            ZeileEntfernen(1, loeschungen);
            infoGelesen = true;
        } catch (const VeldraFehler& f) {
            dialoge.fehler(f.meldung());
        }
    }
    // Without a readable info file the list is rebuilt empty with its two headings, and the
    // edition text is cleared.
    if (!infoGelesen) {
        TabelleLeeren(true, loeschungen);
        loeschungen.setzeSpalten(2);
        loeschungen.setzeZelle(0, 0, QStringLiteral("Löschungen BLZ"));
        loeschungen.setzeZelle(1, 0, QStringLiteral("Nachfolge-BLZ"));
        versionsInfo.clear();
        loeschUeberschrift = QStringLiteral("Löschungen BLZ");
    }
    SpaltenbreitenAnpassen(loeschungen);

    // Unlike the other tables, the result of the favourites load is not kept.
    tabelleLaden(fav, datei(kFavDatei), "BLZ", dialoge);
    empfVorhanden = tabelleLaden(empf, datei(kEmpfDatei), "ID", dialoge);
    auftrVorhanden = tabelleLaden(auftr, datei(kAuftrDatei), "ID", dialoge);
}

void Datenbestand::tabelleSpeichern(Tabelle& tabelle, const QString& pfad, Dialoge& dialoge)
{
    // An unchanged table is never written, so a damaged file stays as it is until its table is
    // edited.
    if (!tabelle.geaendert())
        return;
    try {
        const QString absolut = QFileInfo(pfad).absoluteFilePath();
        if (m_beschaedigt.contains(absolut) && QFileInfo::exists(absolut)) {
            // The damaged file is kept beside the table under the suffix ".beschaedigt-" followed
            // by yyyyMMdd-HHmmss.
            const QString aufbewahrt =
                absolut + QStringLiteral(".beschaedigt-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
            if (!QFile::rename(absolut, aufbewahrt))
                throw VeldraFehler(QStringLiteral("Die beschädigte Datei %1 konnte nicht umbenannt werden; die Tabelle "
                                                  "wurde nicht gespeichert.").arg(absolut));
            // Removed from the set, so a second save in the same run writes over the new file and
            // does not rename again.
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
