#pragma once

#include "platform/Betrag.h"

#include <QAnyStringView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

// The in-memory table the stores, the bank code directory and the favourites live in: typed fields,
// a record buffer for insert and edit, a sort order over one or more fields, nearest-match search,
// an ID filter, and whole-file save and load (one SQLite database per file).
//
// Every failure throws VeldraFehler with a German message; the table then is as it was before the call.

enum class FeldTyp {
    Ganzzahl, // 32-bit integer
    AutoInc, // 32-bit integer the table numbers on insert unless the caller sets it
    Text, // cut to its width when stored
    Waehrung, // Betrag
};

struct FeldDefinition {
    QString name;
    FeldTyp typ = FeldTyp::Ganzzahl;
    int breite = 0; // characters; text fields only

    bool operator==(const FeldDefinition&) const = default;
};

// The fields of a table definition, as the definitions of the stores write them.
namespace Feld {
inline FeldDefinition ganzzahl(const char* name)
{
    return {QString::fromLatin1(name), FeldTyp::Ganzzahl, 0};
}
inline FeldDefinition autoInc(const char* name)
{
    return {QString::fromLatin1(name), FeldTyp::AutoInc, 0};
}
inline FeldDefinition text(const char* name, int breite)
{
    return {QString::fromLatin1(name), FeldTyp::Text, breite};
}
inline FeldDefinition waehrung(const char* name)
{
    return {QString::fromLatin1(name), FeldTyp::Waehrung, 0};
}
} // namespace Feld

struct TabellenDefinition {
    QString name; // shown in messages, e.g. "ClDataSetEmpf"
    QList<FeldDefinition> felder;
};

enum class TabellenZustand { Anzeigen, Einfuegen, Bearbeiten };

enum class TabellenEreignis {
    Daten, // records, their order or the filter changed: a grid shows everything anew
    Position, // only the current record moved
};

class Tabelle {
public:
    explicit Tabelle(TabellenDefinition definition);
    Tabelle(const Tabelle&) = delete;
    Tabelle& operator=(const Tabelle&) = delete;

    const QString& name() const { return m_name; }
    const QList<FeldDefinition>& felder() const { return m_felder; }
    // Field names are found regardless of case. Unknown name: VeldraFehler.
    int feldNummer(QAnyStringView feldname) const;
    std::optional<int> feldSuchen(QAnyStringView feldname) const;

    // Records under the filter, and all of them.
    int anzahl() const { return int(m_sicht.size()); }
    int anzahlGesamt() const { return m_zeilen; }

    // The cursor walks the records in sort order under the filter. amEnde() is true after stepping past
    // the last record and on an empty table; the cursor then stays on the last record.
    void erster();
    void letzter();
    void naechster();
    void vorheriger();
    bool amEnde() const { return m_eof; }
    bool amAnfang() const { return m_bof; }
    // 0-based position of the current record in sort order under the filter; -1 when there is none.
    int aktuelleZeile() const { return m_pos; }
    void zuZeile(int zeile);

    // The current record's fields (the buffer's while inserting or editing). Without a current record
    // they read as 0 and empty text. text() writes numbers in decimal and amounts in their shortest form.
    std::int32_t ganzzahl(QAnyStringView feldname) const;
    QString text(QAnyStringView feldname) const;
    Betrag betrag(QAnyStringView feldname) const;

    // Any record in view by its position, for grids; does not move the cursor.
    std::int64_t zahlIn(int zeile, int feld) const;
    QString textIn(int zeile, int feld) const;

    TabellenZustand zustand() const { return m_zustand; }
    // Insert and edit work on a buffer that reaches the table only by post(). Starting one while another
    // is open posts the open one first, as moving the cursor does.
    void einfuegen();
    void bearbeiten();
    // Only while inserting or editing. Text is cut to the field's width; text for a number field goes
    // through the German conversion and throws its error.
    void setzeGanzzahl(QAnyStringView feldname, std::int32_t wert);
    void setzeText(QAnyStringView feldname, const QString& wert);
    void setzeBetrag(QAnyStringView feldname, Betrag wert);
    void post();
    void abbrechen();
    void loeschen(); // the current record; while inserting it only drops the new one
    void leeren(); // every record, filter or not; numbering goes on

    // Field names separated by ";", e.g. "BLZ" or "Name;ID"; empty text: the order of insertion.
    // Stable: records with equal keys keep the order in which they were inserted. Numbers and amounts
    // compare as numbers; texts without regard to case, umlauts as their base letter, ß as "ss".
    void sortieren(QAnyStringView feldnamen);
    QStringList sortierung() const;

    // Puts the cursor on the first record whose first sort field is equal to or greater than the key,
    // compared by that field's type; past every record: on the last one with amEnde() true.
    // A text key for a number field must be a whole number ("'x' ist kein gültiger Integerwert"); an
    // empty one is smaller than every number.
    void naechsterTreffer(const QString& schluessel);
    void naechsterTreffer(std::int64_t zahl);

    // The filter expression "Feld=Zahl" for an integer field, e.g. "ID=5". The number is read strictly as
    // a 32-bit integer and nothing of the text is ever evaluated: anything else throws a German message,
    // and then no filter is active.
    void filterSetzen(QAnyStringView ausdruck);
    void filterAufheben();
    bool filterAktiv() const { return m_filterFeld >= 0; }
    QString filter() const;

    // Set by every post, delete and emptying; cleared by load and by a successful save.
    bool geaendert() const { return m_geaendert; }
    void setzeGeaendert(bool geaendert) { m_geaendert = geaendert; }

    // The whole table, filter or not, into one SQLite database: written in one transaction into a
    // temporary file beside the target and renamed over it, so a failed save leaves the old file.
    void speichern(const QString& pfad);
    // Replaces the records by the file's. A file that is no table file or whose fields differ from this
    // table's leaves the table as it was and throws a message naming the file and the reason.
    void laden(const QString& pfad);

    // Grids follow the table through these. The table must outlive its observers' registrations.
    using Beobachter = std::function<void(TabellenEreignis)>;
    int beobachterAnmelden(Beobachter beobachter);
    void beobachterAbmelden(int kennung);
    // While held (counted), observers hear nothing; releasing the last hold sends one Daten event when
    // anything happened. For walks over many records.
    void meldungenAnhalten();
    void meldungenFortsetzen();

    // Many inserts at once: between stapelBeginnen and stapelBeenden a post appends the record without
    // placing it in the sort order; stapelBeenden orders them all at once (as posting one by one would) and
    // tells the observers once. Meanwhile count, cursor and grids show the table as it was.
    void stapelBeginnen();
    void stapelBeenden();

private:
    using Wert = std::variant<std::int64_t, QString>;

    const Wert& wertIn(int zeile, int feld) const { return m_werte[std::size_t(zeile) * m_felder.size() + feld]; }
    const Wert* aktuellerWert(int feld) const;
    Wert& pufferWert(QAnyStringView feldname, int* feld);
    int vergleichen(int zeileA, int zeileB) const;
    bool passtFilter(int zeile) const;
    void sichtAufbauen(int behalteZeile);
    int sichtEinordnen(int zeile); // its position in view, or -1 when the filter hides it
    void offenesPosten();
    int zeileAmCursor() const { return m_pos >= 0 ? m_sicht[m_pos] : -1; }
    void melden(TabellenEreignis ereignis);
    Wert leererWert(int feld) const;

    QString m_name;
    QList<FeldDefinition> m_felder;

    std::vector<Wert> m_werte; // row after row, one value per field, in order of insertion
    int m_zeilen = 0;
    std::vector<int> m_sicht; // rows under the filter, in sort order
    std::vector<int> m_sortFelder;
    int m_filterFeld = -1;
    std::int32_t m_filterWert = 0;

    int m_pos = -1;
    bool m_eof = true;
    bool m_bof = true;

    TabellenZustand m_zustand = TabellenZustand::Anzeigen;
    std::vector<Wert> m_puffer;
    std::vector<bool> m_gesetzt; // auto-increment fields the caller set in the buffer
    int m_pufferZeile = -1; // the row being edited

    std::int64_t m_naechsteNummer = 1;
    bool m_geaendert = false;

    struct Anmeldung {
        int kennung;
        Beobachter beobachter;
    };
    std::vector<Anmeldung> m_beobachter;
    int m_naechsteKennung = 1;
    int m_angehalten = 0;
    bool m_verpasst = false;
    int m_stapel = 0;
    int m_stapelLetzte = -1; // the row posted last inside the batch

    friend class TabellenDatei;
};

// A search key for a number field: a whole number, sign allowed; empty sorts before everything, and one too
// large for any field lands at the end (or the start, negative). Throws "'%s' ist kein gültiger Integerwert".
std::int64_t zahlenSchluessel(const QString& text);
