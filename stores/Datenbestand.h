#pragma once

#include "bankcodes/BLZVerzeichnis.h"
#include "platform/StringTabelle.h"
#include "platform/Tabelle.h"

#include <QSet>
#include <QString>

#include <functional>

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
    // The window shows its messages as error boxes, the command line writes them to stderr.
    using Melden = std::function<void(const QString&)>;
    void laden(const QString& arbeitsverzeichnis, const Melden& fehler);
    void laden(const QString& arbeitsverzeichnis, Dialoge& dialoge);

    // Shutdown: recipients, originators and favourites, each when changed. A damaged file found at start is
    // first kept under a new name beside it, and the user is told. Returns false when a table was not saved.
    bool speichernBeimBeenden(const QString& arbeitsverzeichnis, const Melden& fehler, const Melden& hinweis);
    void speichernBeimBeenden(const QString& arbeitsverzeichnis, Dialoge& dialoge);

    // Files found damaged at start (full paths).
    const QSet<QString>& beschaedigteDateien() const { return m_beschaedigt; }

private:
    bool tabelleLaden(Tabelle& tabelle, const QString& pfad, const char* sortierung, const Melden& fehler);
    bool tabelleSpeichern(Tabelle& tabelle, const QString& pfad, const Melden& fehler, const Melden& hinweis);
    QSet<QString> m_beschaedigt;
};
