#pragma once

#include <QByteArray>
#include <QString>

#include <iosfwd>

class UeberweisungsListe;

// The journal's part in sepa-erstellen.

// Before the file is written: the same transfers made in the last 30 days are refused with the sentence that
// says when and as which file (false), unless erneut; records that stand in an earlier file are a warning.
bool protokollWacheLassen(const QByteArray& nachricht, const UeberweisungsListe& liste,
                          const QString& arbeitsverzeichnis, bool erneut, std::ostream& fehler);

// After the file is complete: its entry. A journal that cannot be written is a warning; the file stays.
void protokollEintragen(const QString& arbeitsverzeichnis, const QString& datei, std::ostream& fehler);
