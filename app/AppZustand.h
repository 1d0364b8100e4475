#pragma once

#include "platform/Optionen.h"
#include "stores/Datenbestand.h"
#include "transfers/UeberweisungsListe.h"

#include <QString>

class Dialoge;

// The live data of the window, which the pages share and the commands take by reference: the transfer list,
// the tables of the working directory, the options, and what the window remembers between commands.
struct AppZustand {
    explicit AppZustand(Dialoge& d) : dialoge(d) { }
    AppZustand(const AppZustand&) = delete;
    AppZustand& operator=(const AppZustand&) = delete;

    Dialoge& dialoge;
    UeberweisungsListe liste;
    Datenbestand daten;
    Optionen optionen;
    QString optionenDatei; // VELDRA.ini with its folder
    // The working directory as the page "Optionen" shows it: changed there, it holds for this run even before
    // the options are saved.
    QString arbeitsverzeichnis;
    QString letzterDateiname; // proposed by every save dialog of the window
    QString drucker; // chosen on the page "Optionen" for this run: a printer's name or "PDF-Datei"
};
