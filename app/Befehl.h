#pragma once

#include "platform/Dialoge.h"
#include "platform/VeldraFehler.h"

#include <functional>

// Runs a command of the window: a conversion or file error stops it and is shown as an error box, with its
// help context; what the command did before that point stays.
inline void befehlAusfuehren(Dialoge& dialoge, const std::function<void()>& ausfuehren)
{
    try {
        ausfuehren();
    } catch (const VeldraFehler& f) {
        dialoge.fehler(f.meldung(), f.hilfeKontext());
    } catch (const std::exception& f) {
        dialoge.fehler(QStringLiteral("Unerwarteter Fehler: %1").arg(QString::fromLocal8Bit(f.what())));
    }
}
