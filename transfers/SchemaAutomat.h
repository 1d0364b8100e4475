#pragma once

#include "transfers/SepaFormat.h"

#include <QByteArrayView>

#include <memory>

// A strict and fast check of a message against the bank's schema, built at first use from the same schema the
// full check reads. It answers only "valid beyond doubt" (true) or "not sure" (false): anything it does not
// fully understand (an XML construct our writer never uses, a value it cannot judge exactly, a part of the
// schema it cannot translate) counts as not sure, and the full check decides and names what is wrong. So it can
// only spare the full check's time, never change its verdict.
bool schemaSicherGueltig(QByteArrayView nachricht, SepaFormat format);

// The same for a message in a file (datei open for reading, groesse bytes), read with pread in pieces of stueck
// bytes (at least 4096) and handed to SchemaStromPruefung.
bool schemaSicherGueltig(int datei, qint64 groesse, SepaFormat format, qint64 stueck = qint64(1) << 20);

// The same check on a message handed over piece by piece as it is written (the pieces in the order of the
// message, cut anywhere), so that the bytes that go into a file are checked on their way and never read back.
class SchemaStromPruefung {
public:
    explicit SchemaStromPruefung(SepaFormat format);
    ~SchemaStromPruefung();
    SchemaStromPruefung(const SchemaStromPruefung&) = delete;
    SchemaStromPruefung& operator=(const SchemaStromPruefung&) = delete;

    void hinzufuegen(QByteArrayView teil);
    // After the last piece: valid beyond doubt (true) or not sure (false), as schemaSicherGueltig.
    bool sicherGueltig();

private:
    struct Zustand;
    std::unique_ptr<Zustand> m_zustand;
};
