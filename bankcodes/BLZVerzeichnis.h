#pragma once

#include "platform/StringTabelle.h"
#include "platform/Tabelle.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

inline constexpr const char* kBLZDatenbankDatei = "VELDRA_BLZDB.bin";
inline constexpr const char* kBLZInfoDatei = "VELDRA_BLZ_INFO.txt";

// One bank code record as the checks need it.
struct BLZEintrag {
    std::int32_t blz = 0;
    std::int32_t id = 0;
    QString bezKurz;
    QString bic;
    QString pzKto;
};

// The bank code directory with everything the checks read: the table ClDataSetBLZ, the deletions list
// GridBLZLoesch, the directory-loaded flag and the captions taken from the info file.
//
// Bank code lookups go through an index of their own, ordered by bank code and then by ID (the line of the
// Bundesbank file), so they find the same record whatever order the user chose for viewing the table. The
// index follows the table by itself: any change of records, order or filter rebuilds it at the next lookup.
class BLZVerzeichnis {
public:
    BLZVerzeichnis();
    ~BLZVerzeichnis();
    BLZVerzeichnis(const BLZVerzeichnis&) = delete;
    BLZVerzeichnis& operator=(const BLZVerzeichnis&) = delete;

    Tabelle tabelle; // ClDataSetBLZ
    StringTabelle loeschungen; // GridBLZLoesch: title row, then per row the deleted bank code and its successor
    bool geladen = false; // directory-loaded flag: set when the table file was found and loaded at start-up
    QString versionsInfo; // PnlBLZVersionsinfo, "Bankleitzahlendatenbank Stand ..."
    QString loeschungenTitel; // caption of GrBoxBLZLoesch, "Löschungen BLZ zum ..."

    // The date of the deletions as the caption carries it, when it is written with ten characters; else empty.
    QString loeschDatum() const;

    // Nearest match by bank code: the current record becomes the first one whose bank code is equal to or
    // greater than the one sought, past every record the last one. True when that record's bank code,
    // written in decimal, is the text sought. A text that is no number throws the conversion error.
    // With tabelleMitfuehren the table's own cursor follows when the table is in bank code order, so a grid
    // showing it moves along.
    bool nachschlagen(const QString& blz, bool tabelleMitfuehren = false);

    // The current record of the lookups; nullptr while the table is empty.
    const BLZEintrag* aktueller() const;
    // The records of the current record's bank code from the current one on, in bank code order.
    std::vector<const BLZEintrag*> gleicheBLZabAktuellem() const;

    // All records in lookup order (bank code, then ID).
    const std::vector<BLZEintrag>& eintraege() const;

    // "12345 Datensätze", the record count panel PnlBLZDatSaetze.
    QString datensaetzeText() const;

private:
    void indexAufbauen() const;

    mutable std::vector<BLZEintrag> m_index;
    mutable bool m_veraltet = true;
    mutable int m_pos = -1;
    // Identity of the current record, so that it survives a rebuild of the index.
    mutable std::int32_t m_posBlz = 0, m_posId = 0;
    int m_beobachter = 0;
};

// The key of a bank code lookup: the number the text stands for. Empty sorts before every bank code.
// Throws "'%s' ist kein gültiger Integerwert" for a text that is no whole number.
std::int64_t blzSchluessel(const QString& text);

// Start-up: the table from VELDRA_BLZDB.bin (sets the directory-loaded flag, order by bank code) and the
// deletions list from VELDRA_BLZ_INFO.txt with the two captions. A file that cannot be read leaves its part
// empty; the messages come back, one per file, for the window to show.
struct BLZLadeErgebnis {
    QString datensaetzeText; // PnlBLZDatSaetze: "N Datensätze" or "BLZ - Datenbank nicht gefunden"
    QStringList fehler;
};
BLZLadeErgebnis blzVerzeichnisLaden(BLZVerzeichnis& verzeichnis, const QString& arbeitsverzeichnis);

// The deletions list and the two captions from VELDRA_BLZ_INFO.txt of the working directory (start-up, and
// after an import wrote it anew). Without the file the list holds its titles only. The messages of a file
// that cannot be read come back.
QStringList blzInfoLaden(BLZVerzeichnis& verzeichnis, const QString& arbeitsverzeichnis);
