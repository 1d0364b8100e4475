#pragma once

#include "platform/Betrag.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// Reader for the binary table files the predecessor program KALDRON wrote ("NEmpfaenger.bin",
// "NAuftraggeber.bin"): the client dataset's datapacket form. Reads the header, the field descriptors with their
// parameters, the rows with their status byte and null bits, and applies a change log when the file carries one,
// so that only the current version of each record comes back.
//
// Every length, count and offset is checked against the file before it is used; a file that does not hold
// together throws VeldraFehler naming the file and the defect. Nothing is allocated beyond what the file's size
// can justify.

// The kinds of value a field delivers.
enum class DatapacketArt {
    Ganzzahl, // signed or unsigned integer, 1 to 8 bytes
    Gleitkomma, // IEEE double (also money) or single
    Wahrheit, // boolean
    Datum, // day number, day 1 = 0001-01-01
    Zeit, // milliseconds since midnight
    Zeitstempel, // milliseconds since 0001-01-01 00:00 minus one day, stored as a double
    Text, // 8-bit text (Windows-1252) or UTF-16
    Memo, // a BLOB with the subtype "Text": Windows-1252 text
    Binaer, // bytes
};

struct DatapacketFeld {
    QString name;
    DatapacketArt art = DatapacketArt::Ganzzahl;
    int typCode = 0; // the base type code of the file (1 integer, 4 float, 9 string, …)
    int groesse = 0; // bytes of a fixed value; for varying fields the width of the length prefix
    bool variabel = false;
    int attribute = 0; // 0x02 read-only (auto-increment), 0x04 required, …
    QString subtyp; // "Money", "Autoinc", "Text", "Binary", …; empty when none
    int breite = 0; // the WIDTH parameter; 0 when none
    bool autoInc() const { return subtyp.compare(u"Autoinc", Qt::CaseInsensitive) == 0; }
    bool geld() const { return subtyp.compare(u"Money", Qt::CaseInsensitive) == 0; }
};

// One value. Null (and "not assigned" that no earlier version resolves) has istNull set. Binary fields keep
// only their length (in zahl): nothing here shows their bytes.
struct DatapacketWert {
    std::int64_t zahl = 0; // integers, booleans (0/1), dates, times, length of binary data
    double gleit = 0; // floats and time stamps
    QString text; // texts and memos
    bool istNull = true;
};

class DatapacketTabelle {
public:
    QString dateiName; // as given to the reader; names the file in messages
    std::vector<DatapacketFeld> felder;
    // The records in stored order, each with one value per field; superseded and deleted versions left out.
    std::vector<std::vector<DatapacketWert>> zeilen;

    // The field's number; -1 when there is none.
    int feldNummer(QStringView name) const;

    // What a conversion expects: the names in this order, each of a kind. Any other field list throws a
    // message naming the file and the first difference.
    enum class Erwartet { AutoInc, Ganzzahl, Text, Geld };
    struct ErwartetesFeld {
        const char* name;
        Erwartet art;
    };
    void feldlistePruefen(const QList<ErwartetesFeld>& erwartet) const;

    // The field as text for the table output of "veldra-cli altdaten": dates TT.MM.JJJJ, date-times
    // TT.MM.JJJJ hh:mm:ss, money with two decimals and a decimal comma, binary fields "(Binärdaten)", null empty.
    QString alsText(int zeile, int feld) const;
};

// The whole file's bytes; dateiName goes into messages.
DatapacketTabelle datapacketLesen(QByteArrayView daten, const QString& dateiName);

// Reads the file read-only (it is never changed) and then as above. Files beyond kDatapacketHoechstgroesse are
// refused without reading them.
DatapacketTabelle datapacketDateiLesen(const QString& pfad);
inline constexpr qint64 kDatapacketHoechstgroesse = 256 * 1024 * 1024;
// Rows times fields: a null value costs the file two bits but the reader a whole value, so the count of values is
// bounded as well (a few hundred thousand records of a dozen fields each).
inline constexpr qint64 kDatapacketHoechstwerte = 4'000'000;

// The amount of a legacy currency field (an IEEE double) in cents, rounded halves away from zero; empty for NaN,
// infinity and anything beyond 999.999.999,99 either way.
std::optional<Betrag> altBetrag(double wert);
