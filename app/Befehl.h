#pragma once

#include "platform/Dialoge.h"
#include "platform/VeldraFehler.h"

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
        dialoge.fehler(QStringLiteral("Der Arbeitsspeicher reicht für diesen Befehl nicht aus. Er wurde abgebrochen; es wurde nichts geschrieben."));
    } catch (...) {
        dialoge.fehler(QStringLiteral("Ein unerwarteter interner Fehler hat den Befehl abgebrochen; es wurde nichts geschrieben."));
    }
}
