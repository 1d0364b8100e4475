#pragma once

#include "bankcodes/BLZVerzeichnis.h"
#include "platform/Tabelle.h"
#include "transfers/StringTabelle.h"

#include <QSet>
#include <QString>

class Dialoge;

// The tables the program loads at start and saves at the end: bank codes with the deletions list,
// favourites, recipients and originators, with the flags the pages read.
class Datenbestand {
public:
    static inline const QString kFavDatei = QStringLiteral("VELDRA_BLZFav.bin");
    static inline const QString kEmpfDatei = QStringLiteral("VELDRA_EmpfDB.bin");
    static inline const QString kAuftrDatei = QStringLiteral("VELDRA_AuftrDB.bin");

    Datenbestand();

    BLZVerzeichnis blz; // bank codes, deletions list, directory-loaded flag
    Tabelle fav;
    Tabelle empf;
    Tabelle auftr;

    bool empfVorhanden = false;
    bool auftrVorhanden = false;
    QString blzDatensaetze; // PnlBLZDatSaetze

    // Start-up: whatever of the files exists in the working directory, in the documented order. A file that
    // exists but cannot be read is named in a message; the start goes on without that table, and the file
    // is kept from being overwritten (see speichernBeimBeenden).
    void laden(const QString& arbeitsverzeichnis, Dialoge& dialoge);

    // Shutdown: recipients, originators and favourites, each when changed. A damaged file found at start is
    // first kept under a new name beside it, and the user is told.
    void speichernBeimBeenden(const QString& arbeitsverzeichnis, Dialoge& dialoge);

    // Files found damaged at start (full paths).
    const QSet<QString>& beschaedigteDateien() const { return m_beschaedigt; }

private:
    bool tabelleLaden(Tabelle& tabelle, const QString& pfad, const char* sortierung, Dialoge& dialoge);
    void tabelleSpeichern(Tabelle& tabelle, const QString& pfad, Dialoge& dialoge);
    QSet<QString> m_beschaedigt;
};
