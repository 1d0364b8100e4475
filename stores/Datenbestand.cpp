/*
 * Loads the bank-code directory and three tables from a working directory at start, and writes the
 * changed tables back at shutdown. A file that exists but fails to load is recorded by absolute
 * path in m_beschaedigt. When that table is saved later, the damaged file is first renamed aside,
 * so the damaged original is never overwritten. laden must run before speichernBeimBeenden for
 * that set to be filled. The Dialoge overloads only wrap the dialog calls into the Melden
 * callbacks.
 */
#include "stores/Datenbestand.h"

#include "bankcodes/BLZTabellen.h"
#include "platform/Dialoge.h"
#include "platform/Optionen.h"
#include "platform/VeldraFehler.h"
#include "stores/SpeicherTabellen.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

// Each table is built from its own schema in Tabellen before anything is loaded.
Datenbestand::Datenbestand()
    : fav(Tabellen::ClDataSetFav()), empf(Tabellen::ClDataSetEmpf()), auftr(Tabellen::ClDataSetAuftr())
{ }

bool Datenbestand::tabelleLaden(Tabelle& tabelle, const QString& pfad, const char* sortierung, const Melden& fehler)
{
    // The same order whether the store is loaded or begins empty: the window marks the order it shows.
    tabelle.sortieren(sortierung);
    // A missing file is no error: the table stays empty, nothing is reported, and false leaves the
    // caller's Vorhanden flag unset.
    if (!QFileInfo::exists(pfad))
        return false;
    try {
        tabelle.laden(pfad);
        tabelle.sortieren(sortierung);
        // Marked unchanged so that loading alone does not make tabelleSpeichern write the file
        // back at shutdown.
        tabelle.setzeGeaendert(false);
        return true;
    } catch (const VeldraFehler& f) {
        // Stored as an absolute path so that tabelleSpeichern matches it however its own path is
        // spelled.
        m_beschaedigt.insert(QFileInfo(pfad).absoluteFilePath());
        fehler(f.meldung()
               + QStringLiteral("\n\nVELDRA arbeitet ohne diese Daten weiter; die Datei wird "
                                "nicht überschrieben."));
        return false;
    }
}

void Datenbestand::laden(const QString& verzeichnis, Dialoge& dialoge)
{
    laden(verzeichnis, [&](const QString& meldung) { dialoge.fehler(meldung); });
}

void Datenbestand::laden(const QString& verzeichnis, const Melden& fehler)
{
    const auto datei = [&](const QString& name) { return dateiImArbeitsverzeichnis(verzeichnis, name); };

    // Bank codes come first; their messages are all reported, but they do not stop the three table
    // loads.
    const BLZLadeErgebnis ergebnis = blzVerzeichnisLaden(blz, verzeichnis);
    blzDatensaetze = ergebnis.datensaetzeText;
    for (const QString& meldung : ergebnis.fehler)
        fehler(meldung);

    // Only recipients and originators keep a flag, so the favourites' result is dropped.
    tabelleLaden(fav, datei(kFavDatei), "BLZ", fehler);
    empfVorhanden = tabelleLaden(empf, datei(kEmpfDatei), "ID", fehler);
    auftrVorhanden = tabelleLaden(auftr, datei(kAuftrDatei), "ID", fehler);
}

bool Datenbestand::tabelleSpeichern(Tabelle& tabelle, const QString& pfad, const Melden& fehler, const Melden& hinweis)
{
    // An unchanged table counts as saved; a damaged file behind it then stays as it is, unrenamed.
    if (!tabelle.geaendert())
        return true;
    try {
        const QString absolut = QFileInfo(pfad).absoluteFilePath();
        if (m_beschaedigt.contains(absolut) && QFileInfo::exists(absolut)) {
            const QString aufbewahrt = absolut + QStringLiteral(".beschaedigt-")
                + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
            // If the rename fails, the throw is caught below: the message is reported, false is
            // returned, and neither the file nor the table is written.
            if (!QFile::rename(absolut, aufbewahrt))
                throw VeldraFehler(QStringLiteral("Die beschädigte Datei %1 konnte nicht umbenannt werden; die Tabelle "
                                                  "wurde nicht gespeichert.")
                                       .arg(absolut));
            // Removed so that a second save in the same session writes directly instead of
            // renaming again.
            m_beschaedigt.remove(absolut);
            hinweis(QStringLiteral("Die beschädigte Datei %1 wurde als %2 aufbewahrt.").arg(absolut, aufbewahrt));
        }
        tabelle.speichern(pfad);
        return true;
    } catch (const VeldraFehler& f) {
        fehler(f.meldung());
        return false;
    }
}

void Datenbestand::speichernBeimBeenden(const QString& verzeichnis, Dialoge& dialoge)
{
    speichernBeimBeenden(
        verzeichnis, [&](const QString& m) { dialoge.fehler(m); }, [&](const QString& m) { dialoge.information(m); });
}

bool Datenbestand::speichernBeimBeenden(const QString& verzeichnis, const Melden& fehler, const Melden& hinweis)
{
    bool alle = tabelleSpeichern(empf, dateiImArbeitsverzeichnis(verzeichnis, kEmpfDatei), fehler, hinweis);
    // The call stands before "&& alle" so that every table is attempted even after an earlier
    // failure; written the other way round, short-circuiting would skip it.
    alle = tabelleSpeichern(auftr, dateiImArbeitsverzeichnis(verzeichnis, kAuftrDatei), fehler, hinweis) && alle;
    return tabelleSpeichern(fav, dateiImArbeitsverzeichnis(verzeichnis, kFavDatei), fehler, hinweis) && alle;
}
