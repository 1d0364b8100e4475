#pragma once

#include "transfers/SepaPruefung.h"
#include "transfers/SepaSchreiber.h"

#include <QList>

#include <memory>

// Validation of a message against the bank's schema of its format (both carried inside the program), with
// libxml2. Each complaint becomes a German finding naming the record and the field of the line it is about;
// the library's own English text is never shown.
QList<SepaBefund> schemaPruefen(const ErstellteNachricht& nachricht, const UeberweisungsListe& liste);

// The same for a message from elsewhere (no line origins known): the findings name the line. For tests and
// for checking a file by hand.
QList<SepaBefund> schemaPruefen(QByteArrayView nachricht, SepaFormat format = SepaFormat::Pain00100203);

// The check of a message as it is written, on a thread of its own: the writer hands over the bytes of the file
// in their order and goes on while the schema reads them; the findings come once the message is complete. The
// bytes are validated as one document, exactly as the file carries them. Throws VeldraFehler.
class SchemaPruefungImStrom {
public:
    explicit SchemaPruefungImStrom(SepaFormat format);
    ~SchemaPruefungImStrom();
    SchemaPruefungImStrom(const SchemaPruefungImStrom&) = delete;
    SchemaPruefungImStrom& operator=(const SchemaPruefungImStrom&) = delete;

    // The next bytes of the message (copied; waits while the check is several pieces behind).
    void weiter(QByteArrayView bytes);
    // The message is complete: what the schema says about it, by record and field as schemaPruefen names them.
    QList<SepaBefund> befunde(const ErstellteNachricht& nachricht, const UeberweisungsListe& liste);

    struct Zustand;

private:
    std::unique_ptr<Zustand> m;
};
