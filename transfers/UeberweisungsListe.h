#pragma once

#include "platform/Betrag.h"
#include "platform/StringTabelle.h"

#include <QString>
class Dialoge;
#include <array>
#include <functional>
#include <vector>

// The transfer list: heading row 0, records in rows 1 to N, seven text columns; while empty one blank
// placeholder row. Also the record count and amount total with the four status bar fields.
class UeberweisungsListe {
public:
    enum Spalte { Empfaenger = 0, IBAN = 1, BIC = 2, BetragSpalte = 3, ID = 4, Code = 5, Verwendungszweck = 6 };
    static constexpr int kSpalten = 7;
    static const QStringList& ueberschriften();
    static const QString kStatusFeld2;

    UeberweisungsListe();

    StringTabelle tabelle;

    // True only when the list holds no record at all: the placeholder row, and that one blank. A first record
    // without a recipient (an import may bring one) is a record all the same.
    bool istLeer() const;
    // The record count N: the rows below the heading, 0 for an empty list.
    int anzahl() const { return istLeer() ? 0 : tabelle.zeilen() - 1; }
    Betrag summe() const { return m_summe; }

    // Changed since the list was last opened from, saved to or written as a file (or emptied): the commands
    // that would throw it away ask first.
    bool geaendert() const { return m_geaendert; }
    void setzeGeaendert(bool geaendert) { m_geaendert = geaendert; }

    void ueberschriftenSetzen();

    // Appends after the last record (into the placeholder row of an empty list); returns the row.
    // The amount cell must hold an amount text. Count, total and status follow.
    int anhaengen(const QStringList& zellen);
    // Many records after the last one at once (one notice to whoever shows the table). Every amount cell must
    // hold an amount text; a list whose total would leave the range is refused before anything changes.
    // Returns the number of records appended.
    int anhaengenAlle(std::vector<QStringList> zeilen);
    // Writes the cells of a row; the total follows the changed amount.
    void ersetzen(int zeile, const QStringList& zellen);
    // Heading kept, seven columns, count and total 0, status fields 0, 1 and 3 reset.
    void zuruecksetzen();

    // Status field 0 from the rows the list holds.
    void zeigeAnzahl();
    void zeigeSumme();

    // Sums column 3 of rows 1 to the last row exactly; shows it in status field 1. Returns the amount text
    // (grouped) or the SEPA amount text. Throws the conversion error on a cell that is no number; the
    // status fields then keep their texts.
    QString SummeBerechnen(bool gruppiert);
    // The total as someone who summed the same amounts exactly already knows it (the writer's control sum);
    // shown like SummeBerechnen's.
    void summeUebernehmen(Betrag summe);

    const QString& statusFeld(int feld) const { return m_status[std::size_t(feld)]; }
    void setzeStatusFeld(int feld, const QString& text);
    void setzeStatusBeobachter(std::function<void()> beobachter) { m_statusBeobachter = std::move(beobachter); }

    // How the owner saves the list when the user chooses "Speichern" before it would be thrown away (the
    // window: as "csv-Datei speichern"); true when it was saved.
    void setzeSicherung(std::function<bool()> sichern) { m_sichern = std::move(sichern); }
    bool sichern() const { return m_sichern && m_sichern(); }
    bool kannSichern() const { return bool(m_sichern); }

private:
    Betrag m_summe;
    bool m_geaendert = false;
    std::array<QString, 4> m_status;
    std::function<void()> m_statusBeobachter;
    std::function<bool()> m_sichern;
};

// Why a cell of a record read from a file cannot be taken: its column of the list and the reason
// ("Spalte D enthält das Datum 07.03.2024, keinen Betrag").
struct ZellGrund {
    int spalte = 0;
    QString text;
};

// Reads an amount text of the list ("1.234,56") by the amount rule (Betrag::ausBetragsText). Throws
// VeldraFehler with betragsFehler for any other shape.
Betrag betragAusText(const QString& text);

// Before a command throws a changed list away: "Die Überweisungsliste wurde geändert. Änderungen speichern?"
// with "Speichern" (the default: the list is saved first), "Verwerfen" and "Abbrechen". True when the list may go:
// unchanged, saved, or let go.
bool aenderungenVerwerfen(const UeberweisungsListe& liste, Dialoge& dialoge);
inline const QString kListeGeaendertFrage
    = QStringLiteral("Die Überweisungsliste wurde geändert. Änderungen speichern?");
