#pragma once

#include "transfers/SepaPruefung.h"
#include "transfers/SepaSchreiber.h"

#include <QList>

// Validation of a message against the bank's schema of its format (both carried inside the program), with
// libxml2. Each complaint becomes a German finding naming the record and the field of the line it is about;
// the library's own English text is never shown. A message the quick check (schemaSicherGueltig) takes is
// valid without asking libxml2; every other one is validated by libxml2, which names what is wrong.
QList<SepaBefund> schemaPruefen(const ErstellteNachricht& nachricht, const UeberweisungsListe& liste);

// The same for a message from elsewhere (no line origins known): the findings name the line. For tests and
// for checking a file by hand.
QList<SepaBefund> schemaPruefen(QByteArrayView nachricht, SepaFormat format = SepaFormat::Pain00100203);

// The same for a message the writer streamed into a file: the bytes are read from the file (datei, a descriptor
// open for reading; groesse bytes), exactly as it carries them. Straight to libxml2: the writer's caller has put
// the same bytes through the quick check on their way into the file (SchemaStromPruefung).
QList<SepaBefund> schemaPruefen(const ErstellteNachricht& nachricht, const UeberweisungsListe& liste, int datei,
                                qint64 groesse);
