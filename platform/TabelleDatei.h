#pragma once

#include "platform/Tabelle.h"

// The file form of a table, for Tabelle alone: one SQLite database with the field definitions and the
// records in order of insertion.
class TabellenDatei {
public:
    struct Inhalt {
        std::vector<Tabelle::Wert> werte;
        int zeilen = 0;
        std::int64_t naechsteNummer = 1;
    };

    static void speichern(const Tabelle& tabelle, const QString& pfad);
    // Reads and checks the whole file; the table itself is not touched.
    static Inhalt laden(const Tabelle& tabelle, const QString& pfad);
};
