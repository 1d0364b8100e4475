#pragma once

#include "transfers/UeberweisungsListe.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <string>
#include <vector>

// Records that agree in IBAN (blanks and case aside), amount (by value, so "1234,5" and "1.234,50" agree) and
// remittance text (blanks at its ends aside): the same payment twice, as a list put together from several
// sources may hold it.
struct DuplikatGruppe {
    std::vector<int> datensaetze; // 1..N, ascending; at least two
    QString empfaenger; // of the first
    QString betrag; // the amount as a German amount text
    // "Datensätze 12 und 57 sind gleich (Erika Mustermann, 1.234,50)."
    QString text() const;
};

// Collects records one at a time (a file checked as it is read) and finds the groups at the end. Per record it
// keeps two independent 64-bit hashes of the three values, the number, and the recipient and amount for the
// message: about 60 bytes, so a million records stay small. Sorting the hashes makes the search O(n log n);
// two records count as equal when both hashes agree (a false match would need two collisions at once).
class DuplikatSammler {
public:
    void hinzufuegen(int nr, QStringView empfaenger, QStringView iban, QStringView betrag, QStringView zweck);
    // Every group, ordered by its first record.
    std::vector<DuplikatGruppe> gruppen();

private:
    struct Eintrag {
        std::uint64_t h1, h2;
        std::int64_t betrag; // ten-thousandths, when the cell is an amount
        std::size_t text; // where the name (and an amount that is none) start in m_texte
        int nr;
        std::uint32_t nameLaenge, betragLaenge; // the amount cell as it stands, when it is no amount
        bool istBetrag;
    };
    std::vector<Eintrag> m_eintraege;
    std::u16string m_texte;
};

// Every group of the list, ordered by its first record.
std::vector<DuplikatGruppe> duplikateFinden(const UeberweisungsListe& liste);

// One question for all groups (the first 20, and how many more): "Datensätze 12 und 57 sind gleich
// (Erika Mustermann, 1.234,50). Trotzdem erstellen?"
QString duplikateFrage(const std::vector<DuplikatGruppe>& gruppen);
