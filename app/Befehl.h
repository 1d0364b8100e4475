#pragma once

#include "platform/Dialoge.h"
#include "platform/VeldraFehler.h"
#include "printing/DruckAuftrag.h"
#include "transfers/UeberweisungsListe.h"

#include <functional>
#include <new>

// Runs a command of the window: a conversion or file error stops it and is shown as an error box, with its
// help context; what the command did before that point stays. Running out of memory, or any failure nobody
// foresaw, is said in German too; files are written whole at the end, so none was written then.
inline void befehlAusfuehren(Dialoge& dialoge, const std::function<void()>& ausfuehren)
{
    try {
        ausfuehren();
    } catch (const VeldraFehler& f) {
        dialoge.fehler(f.meldung(), f.hilfeKontext());
    } catch (const std::bad_alloc&) {
        dialoge.fehler(QStringLiteral("Der Arbeitsspeicher reicht für diesen Befehl nicht aus. Er wurde abgebrochen; "
                                      "es wurde nichts geschrieben."));
    } catch (...) {
        dialoge.fehler(QStringLiteral(
            "Ein unerwarteter interner Fehler hat den Befehl abgebrochen; es wurde nichts geschrieben."));
    }
}

// Runs a print command: its pages go to anzeigen while they are painted (and (0, 0) at the end), and once it has
// ended well the status bar says what was printed ("Gedruckt: Überweisungsliste, 3 Seiten"). A cancelled
// dialog prints nothing and says nothing.
inline void druckAusfuehren(Dialoge& dialoge, UeberweisungsListe& liste, const QString& was,
                            const std::function<void(const DruckFortschritt&)>& drucken,
                            const std::function<void(int seite, int seiten)>& anzeigen)
{
    int seiten = 0;
    bool fertig = false;
    befehlAusfuehren(dialoge, [&] {
        drucken([&](int seite, int gesamt) {
            seiten = gesamt;
            if (anzeigen)
                anzeigen(seite, gesamt);
            return true;
        });
        fertig = true;
    });
    if (anzeigen)
        anzeigen(0, 0);
    if (fertig && seiten > 0)
        liste.setzeStatusFeld(
            3,
            QStringLiteral("Gedruckt: %1, %2")
                .arg(was, seiten == 1 ? QStringLiteral("1 Seite") : QStringLiteral("%1 Seiten").arg(seiten)));
}
