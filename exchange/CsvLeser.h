#pragma once

#include "platform/Betrag.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>
#include <span>

// The one reader of ";"-separated transfer lists. The list loader ("csv-Datei öffnen", veldra-cli) and the
// list check read through it, so they cannot disagree about what a file holds.
//
// What it reads:
// - Encoding: a UTF-8 byte-order mark, or bytes that are valid UTF-8 and not plain ASCII, mean UTF-8;
//   anything else is Windows-1252. A byte-order mark followed by invalid UTF-8 is refused.
// - Lines end at CR LF, at a lone CR or at a lone LF; a break at the very end makes no further line.
// - Every ";" splits. A field that begins with a double quote is a quoted field when its closing quote is
//   followed by ";", a line break or the end of the file: it may hold ";", line breaks and doubled quotes
//   (one quote each), the way spreadsheet programs write such files. Any other field, also one whose
//   opening quote is never properly closed, is taken character for character up to the next ";" or line end.
// - Records whose cells are all empty or blank (spaces, tabs, line breaks) are skipped wherever they stand:
//   a trailing ";;;;;;" line is no transfer.
// - The cells of a record are as many as its fields; the caller decides the column count (the first record).

// One record as the reader hands it over. The views live until the callback returns.
struct CsvDatensatz {
    qsizetype zeile = 0; // the file line the record begins on, from 1
    qsizetype nummer = 0; // 0 for the first record of the file (a heading or a record), then 1, 2, …
    std::span<const QStringView> zellen;

    // Empty beyond the last field.
    QStringView zelle(qsizetype i) const
    {
        return i >= 0 && std::size_t(i) < zellen.size() ? zellen[std::size_t(i)] : QStringView();
    }
    qsizetype anzahl() const { return qsizetype(zellen.size()); }
};

enum class CsvKodierung { Win1252, Utf8, Utf8MitBom };

// How the reader takes these bytes (plain ASCII counts as Windows-1252). Throws VeldraFehler naming the
// file and line for a byte-order mark followed by invalid UTF-8.
CsvKodierung csvKodierung(QByteArrayView bytes, const QString& dateiName);

// Hands every non-blank record of the file to jeDatensatz, in file order. For plain ASCII no field costs a
// heap allocation: the cells are views into one reused buffer. Does not judge what the cells hold: amounts
// and the like are the caller's business. Returns the number of records handed over. Throws VeldraFehler
// naming the file and line for a byte-order mark followed by invalid UTF-8 (the records before it may have
// been handed over by then).
qsizetype csvDatensaetzeLesen(QByteArrayView bytes, const QString& dateiName,
                              const std::function<void(const CsvDatensatz&)>& jeDatensatz);

// The same over a file, read a piece at a time into one reused buffer. Only a quoted field running over
// many lines makes the reader hold more; to settle the encoding of a file without byte-order mark it reads on
// from the first byte beyond ASCII until the bytes prove not to be UTF-8, or to the end, and then goes on
// where it was (a UTF-8 file without byte-order mark is so read twice from there). Throws VeldraFehler (with
// the platform's message) for a file that cannot be read.
qsizetype csvDateiLesen(const QString& pfad, const std::function<void(const CsvDatensatz&)>& jeDatensatz);

// The same over any source of a file's bytes in pieces.
struct CsvQuelle {
    // Puts up to hoechstens bytes into ziel and returns how many, 0 at the end; may throw.
    std::function<qsizetype(char* ziel, qsizetype hoechstens)> lesen;
    // Optional: reading goes on at this byte of the file. Without it, the reader keeps in memory what it
    // looked ahead at for the encoding.
    std::function<void(qint64 position)> springen;
};
// stueck is the size of the pieces asked for at first.
qsizetype csvDatensaetzeLesen(const CsvQuelle& quelle, const QString& dateiName,
                              const std::function<void(const CsvDatensatz&)>& jeDatensatz,
                              qsizetype stueck = 256 * 1024);

// Whether the first record of a transfer list holds data rather than column headings: its amount field
// (field 4) is an amount by the amount rule, or its IBAN field (field 2) without blanks has the shape of an
// IBAN (two letters, two digits, 11 to 30 letters or digits). No heading text looks like either.
bool ersteZeileIstDatensatz(const CsvDatensatz& erster);

// What such a first record holds, for the question and the note: recipient, IBAN and amount.
QString datensatzBeschreibung(const CsvDatensatz& datensatz);

// The note for a reader without a dialog, which takes such a first record as a record: "Die erste Zeile der
// Datei … ist keine Überschrift, sondern ein Datensatz (…); sie wurde als Datensatz übernommen."
QString ersteZeileHinweis(const QString& dateiName, const CsvDatensatz& erster);

// The record's amount (field 4) by the amount rule. When it is none, fehler (if given) names the file line
// and the text: "Zeile 5: Betrag fehlt", "Zeile 5: '12.50' ist kein gültiger Betrag (…)".
std::optional<Betrag> csvBetrag(const CsvDatensatz& datensatz, QString* fehler = nullptr);
