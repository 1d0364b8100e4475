#pragma once

#include <QString>
#include <map>

// What the window remembers from one run to the next, in a file of its own beside the options file (so that
// only "Optionen speichern" writes the options): the last originator, the folders the file dialogs start in
// and the order of the recipient store. Written when the program ends, read when it starts.
struct Sitzung {
    std::map<QString, QString> auftraggeber; // by field name ("Name", "Ort", "IBAN", …)
    std::map<QString, QString> ordner; // by kind of file ("listen", "sepa", "pdf", …)
    QString empfaengerSortierung; // the field the recipient store is sorted by

    // A missing file gives an empty state. A file that cannot be read or is damaged does too, and fehler (when
    // given) says why: the state is a convenience, never a reason not to start.
    static Sitzung laden(const QString& datei, QString* fehler = nullptr);
    // Whole or not at all. Throws VeldraFehler naming the file.
    void speichern(const QString& datei) const;
};

inline constexpr const char* kSitzungDatei = "VELDRA_Sitzung.json";
