#pragma once

#include "exchange/CsvDatei.h"
#include "exchange/Grenzen.h"
#include "platform/Betrag.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

// What the workbook readers hand over: the cells of columns A to G of the first worksheet, typed as the file
// holds them. Converting them into a transfer list is one routine for .xlsx and .xls alike.

struct MappenZelle {
    enum class Art {
        Leer,
        Zahl, // wert: the number as decimal text ("1234.5", "1.2E-3"), as the file writes it
        Text, // wert: the text
        Wahrheitswert, // wert: "1" or "0"
        Datum, // wert: German date (and time) text, already converted
        Fehler, // wert: the error value ("#DIV/0!")
        OhneWert, // a formula whose result the file does not hold
    };
    Art art = Art::Leer;
    QString wert;
};

inline constexpr int kMappenSpalten = 7; // A to G: the list's seven columns

struct MappenZeile {
    int nummer = 0; // the worksheet's row number, from 1
    std::array<MappenZelle, kMappenSpalten> zellen;
};

struct MappenBlatt {
    std::vector<MappenZeile> zeilen; // rows holding anything in A to G, in row order
};

// Helpers the readers share.
namespace Mappe {

// "A" → 0, "AB" → 27; the letters of a cell reference up to its digits. -1 for anything else.
int spalteAusBezug(QStringView bezug, qsizetype* ende = nullptr);
// A number format (its code, or a built-in number) that shows a date or a time.
bool istDatumsFormat(int formatNummer, QStringView formatCode);
// A serial date of the workbook as German text: "07.03.2024", "07.03.2024 14:30:00" or "14:30:00".
// Empty optional outside 1900 to 9999.
std::optional<QString> datumAusSerienzahl(QStringView dezimalText, bool datum1904);
// The shortest decimal text that reads back as this double (what an .xlsx writes for it).
QString dezimalText(double wert);
// A decimal text (with "." and an optional exponent) in plain German notation: "1234,5", "-0,001".
// Empty optional for anything that is not a number.
std::optional<QString> zahlAlsText(QStringView dezimalText);
// A number for a message: as zahlAlsText up to 20 characters, beyond that with a power of ten ("1,0E+300").
QString zahlKurz(QStringView dezimalText);
// The amount of a numeric cell: rounded to cents half away from zero on the decimal digits themselves.
// Empty optional for a negative value, one beyond the largest amount, and anything that is no number.
std::optional<Betrag> zahlAlsBetrag(QStringView dezimalText);
// Puts the rows in the order of their numbers; a row given twice becomes one, its later cells winning.
void sortieren(MappenBlatt& blatt);

// A range of merged cells, rows from 1 and columns from 0, both inclusive.
struct Bereich {
    int zeileVon, zeileBis, spalteVon, spalteBis;
};
// Empties every cell a merge covers but its top-left one (which holds the value), in one pass over the rows
// however many ranges there are; rows left without a value go. The rows must be sorted.
void verbundeneLeeren(MappenBlatt& blatt, std::vector<Bereich> bereiche);

// "Die Datei … ist zu groß oder beschädigt.": a part or stream beyond its bound.
[[noreturn]] void zuGross(const QString& dateiName);

// What the texts, rows and ranges taken from one workbook occupy, held to kGroessterMappenSpeicher.
class Speicher {
public:
    explicit Speicher(const QString& dateiName) : m_dateiName(dateiName) { }
    // Throws zuGross once the bound is passed.
    void belasten(qint64 bytes)
    {
        m_belegt += bytes;
        if (m_belegt > kGroessterMappenSpeicher)
            zuGross(m_dateiName);
    }
    void text(const QString& t) { belasten(qint64(sizeof(QString)) + 2 * t.size() + 32); }

private:
    const QString& m_dateiName;
    qint64 m_belegt = 0;
};

} // namespace Mappe

// The list read from a workbook, converted and checked, not yet in any list.
struct MappenListe {
    CsvListe liste; // as the CSV open takes it over (csvListeUebernehmen)
    bool auftraggeberZeile = false;
    QStringList auftraggeber; // row 1, A to D: name, place, IBAN, BIC (cut to their widths)
    QStringList ibanHinweise; // "IBAN … korrigieren (muß 22-stellig sein)", one a record
};

// One row of the sheet converted as the list would hold it.
struct UmgesetzteZeile {
    enum class Art { Auftraggeber, Ueberschrift, Datensatz };
    Art art = Art::Datensatz;
    int zeile = 0; // the sheet's row number
    QStringList zellen; // the originator: name, place, IBAN, BIC (cut); otherwise the seven cells
    std::vector<ZellGrund> gruende; // empty when every cell could be taken
};

// The rows one by one, as mappeUmsetzen reads them, each with its reasons; nothing is refused here, so that a
// check can name every row. What the rows hold counts against the workbook's memory bound.
void mappeZeilenUmsetzen(const MappenBlatt& blatt, bool auftraggeberZeile, const QString& dateiName,
                         const std::function<void(UmgesetzteZeile&)>& jeZeile);

// Converts the sheet: with auftraggeberZeile, row 1 (the first row of the sheet) holds the originator; a first
// record row whose column D reads "Betrag…" is the list's heading row; blank rows are skipped. Every cell as
// text the way the list holds it; the amount from a number cell rounded to cents, from a text cell by the
// amount rule. Throws VeldraFehler naming every bad row (the first 20 and their number) and nothing is kept.
MappenListe mappeUmsetzen(const MappenBlatt& blatt, bool auftraggeberZeile, const QString& dateiName);

// The message for the IBANs that are not 22 characters long, one line each (first 20 and their number).
QString ibanHinweisText(const QStringList& hinweise);
