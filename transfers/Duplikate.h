#pragma once

#include "transfers/UeberweisungsListe.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <string>
#include <unordered_map>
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
// keeps a 64-bit hash of the three values and the number: 16 bytes, so a million records stay small. Records
// whose hashes agree are only candidates: their values are read a second time (nochZuLesen, nachgelesen) and
// compared, so that a collision never makes two different payments one; names are kept for those alone.
// A source that cannot be read twice (a pipe) keeps every record's values from the start instead.
class DuplikatSammler {
public:
    explicit DuplikatSammler(bool werteBehalten = false) : m_behalten(werteBehalten) { }
    void hinzufuegen(int nr, QStringView empfaenger, QStringView iban, QStringView betrag, QStringView zweck);
    // The records whose values are still needed, ascending: those that share their hash with another. Call once,
    // after the last hinzufuegen; then hand each of them (others are ignored) to nachgelesen.
    std::vector<int> nochZuLesen();
    void nachgelesen(int nr, QStringView empfaenger, QStringView iban, QStringView betrag, QStringView zweck);
    // False when a record asked for was not handed over or holds other values than at first (the file has
    // changed in between): the groups would then not be those of what was checked.
    bool unveraendert() const;
    // Every group, ordered by its first record.
    std::vector<DuplikatGruppe> gruppen();

private:
    struct Eintrag {
        std::uint64_t hash;
        int nr;
        std::uint32_t platz; // its place in the order of adding
    };
    // A record whose hash another shares.
    struct Kandidat {
        std::uint64_t hash;
        int nr;
        std::uint32_t platz;
        bool gelesen = false;
        bool anders = false; // read again with other values
    };
    // Records holding the same values, and those values: kept once however many records hold them.
    struct Klasse {
        std::uint64_t hash = 0;
        int naechste = -1; // the next class of the same hash
        QString iban, betragRoh, zweck, empfaenger; // the recipient of the first record
        std::int64_t betrag = 0; // ten-thousandths, when the cell is an amount
        bool istBetrag = false;
        std::vector<int> nummern;
        int kleinste = 0; // of nummern, whose recipient the message names
    };
    bool m_behalten;
    bool m_sortiert = false;
    std::vector<Eintrag> m_eintraege;
    std::vector<Kandidat> m_kandidaten; // ascending by number
    std::vector<Klasse> m_klassen;
    std::unordered_map<std::uint64_t, int> m_ersteKlasse; // by hash
    // Only when the values are kept: each record's four values, one after another, each led by its length.
    std::u16string m_texte;
    std::vector<std::size_t> m_anfang;
};

// Every group of the list, ordered by its first record.
std::vector<DuplikatGruppe> duplikateFinden(const UeberweisungsListe& liste);

// One question for all groups (the first 20, and how many more): "Datensätze 12 und 57 sind gleich
// (Erika Mustermann, 1.234,50). Trotzdem erstellen?"
QString duplikateFrage(const std::vector<DuplikatGruppe>& gruppen);
