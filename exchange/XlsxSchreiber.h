#pragma once

#include "platform/Betrag.h"

#include <QString>
#include <functional>
#include <vector>

// One cell of a worksheet to write.
struct AusgabeZelle {
    enum class Art { Text, Ganzzahl, Betrag };
    Art art = Art::Text;
    QString text; // Text
    std::int64_t zahl = 0; // Ganzzahl; Betrag: ten-thousandths, shown as "#,##0.00"

    static AusgabeZelle alsText(QString t) { return {Art::Text, std::move(t), 0}; }
    static AusgabeZelle alsGanzzahl(std::int64_t z) { return {Art::Ganzzahl, {}, z}; }
    static AusgabeZelle alsBetrag(Betrag b) { return {Art::Betrag, {}, b.zehntausendstel()}; }
};

// Fills zellen with the cells of sheet row zeile (from 0).
using AusgabeZeilen = std::function<void(int zeile, std::vector<AusgabeZelle>& zellen)>;

// Writes a workbook of one worksheet with that many rows, whole or not at all: into a temporary file beside
// the target, renamed over it at the end. Every text stays text (also "0815", "07.03.2024" and "=A1").
// Throws VeldraFehler naming the file, or the row and column of a text longer than a cell holds; an existing
// file then stays as it was.
void xlsxSchreiben(const QString& pfad, const QString& blattName, int zeilen, const AusgabeZeilen& zeilenGeben);
