#pragma once

#include "stores/DateiProtokoll.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <iosfwd>
#include <optional>

class UeberweisungsListe;

// The journal's part in sepa-erstellen.

// Before the file is written: the same transfers made in the last 30 days are refused with the sentence that
// says when and as which file (false), unless erneut; records that stand in an earlier file are a warning.
// When eintrag is given and the guard agrees, it receives the entry for these bytes (all but the moment), so
// that the file need not be read again once it has its name. The bytes are read once, front to back; gelesen
// hears how far (see nachrichtAuszugLesen), so that the owner of a mapped file can let go of what lies behind.
bool protokollWacheLassen(const QByteArray& nachricht, const UeberweisungsListe& liste,
                          const QString& arbeitsverzeichnis, bool erneut, std::ostream& fehler,
                          std::optional<ProtokollEintrag>* eintrag = nullptr,
                          const std::function<void(qsizetype bis)>& gelesen = {});

// After the file is complete: its entry, read from the file, or the one prepared from its bytes before it took
// its name. A journal that cannot be written is a warning; the file stays.
void protokollEintragen(const QString& arbeitsverzeichnis, const QString& datei, std::ostream& fehler,
                        std::optional<ProtokollEintrag> vorbereitet = std::nullopt);
