#pragma once

#include "platform/Betrag.h"
#include "transfers/StringTabelle.h"

#include <QString>
#include <array>
#include <functional>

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

    // Empty when the recipient cell of row 1 is empty.
    bool istLeer() const { return tabelle.zelle(Empfaenger, 1).isEmpty(); }
    int anzahl() const { return m_anzahl; }
    Betrag summe() const { return m_summe; }

    void ueberschriftenSetzen();

    // Appends after the last record (into the placeholder row of an empty list); returns the row.
    // The amount cell must hold an amount text. Count, total and status follow.
    int anhaengen(const QStringList& zellen);
    // Writes the cells of a row; the total follows the changed amount.
    void ersetzen(int zeile, const QStringList& zellen);
    // Heading kept, seven columns, count and total 0, status fields 0, 1 and 3 reset.
    void zuruecksetzen();

    void setzeAnzahl(int anzahl);
    void zeigeAnzahl();
    void zeigeSumme();

    // Sums column 3 of rows 1 to the last row exactly; shows it in status field 1. Returns the amount text
    // (grouped) or the SEPA amount text. Throws the conversion error on a cell that is no number; the
    // status fields then keep their texts.
    QString SummeBerechnen(bool gruppiert);

    const QString& statusFeld(int feld) const { return m_status[std::size_t(feld)]; }
    void setzeStatusFeld(int feld, const QString& text);
    void setzeStatusBeobachter(std::function<void()> beobachter) { m_statusBeobachter = std::move(beobachter); }

private:
    int m_anzahl = 0;
    Betrag m_summe;
    std::array<QString, 4> m_status;
    std::function<void()> m_statusBeobachter;
};

// Reads an amount text of the list ("1.234,56"): thousands dots removed, decimal comma. Throws the conversion error.
Betrag BetragAusText(const QString& betragsText);
