#pragma once

#include "printing/DruckAuftrag.h"
#include "printing/DruckDokument.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <functional>

class StringTabelle;

// What a string grid gives the printer: its cells (row 0 the titles), its fixed rows and columns and colours.
struct DruckGitter {
    const StringTabelle& zellen;
    int festeSpalten = 0;
    int festeZeilen = 1;
    std::uint32_t farbe = 0xFFFFFF;
    std::uint32_t festeFarbe = 0xF0F0F0;
};

// Prints a string grid as a paginated table: a header of up to three texts, measured columns, the title row
// repeated on every further page, a footer of up to three texts, and placeholders for page, page count and
// date. An over-wide table turns to landscape and then shrinks font, cell indent and side margins until it
// fits, or until none of them can shrink further; then it prints what fits on the page.
//
// Create, set the properties, Print once. All lengths in tenths of a millimetre.
class TPrintStringGrid {
public:
    int MarginLeft = 0;
    int MarginRight = 0;
    int MarginTop = 0;
    int MarginBottom = 0;
    QString FontName;
    int FontHeight = 0;
    int CellIndent = 0;
    int HeaderFontHeight = 0;
    int FooterFontHeight = 0;
    QString HeaderLeft;
    QString HeaderCenter; // also the name of the print job
    QString HeaderRight;
    QString FooterLeft;
    QString FooterCenter;
    QString FooterRight;
    bool GridLines = false;
    bool GridColors = false;
    bool Landscape = false;
    bool AutoFit = false;
    bool NumbersRight = false;
    bool BoldLastRow = false;
    bool HeaderLine = false;
    bool HeaderFrame = false; // when on, no HeaderLine
    bool BoldMatchOn = false;
    QString BoldMatch; // "text;column", the column counted from 1
    bool CenterColumnOn = false;
    int CenterColumn = 0;

    // Fitting stops here: smaller print cannot be read.
    static constexpr int kKleinsteSchrift = 15;

    // The pages for printable areas as seite(querformat) gives them. Fitting may lower FontHeight, CellIndent,
    // MarginLeft and MarginRight.
    DruckDokument Layout(const DruckGitter& gitter, const std::function<Seitenmass(bool querformat)>& seite,
                         const DruckMesser& messer, const QDate& heute = QDate::currentDate());

    // Lays out for the target's paper and prints. False when the progress cancelled the job.
    bool Print(const DruckGitter& gitter, const DruckZiel& ziel, const DruckFortschritt& fortschritt = {});
};

// "{Seite}", "{AnzahlSeiten}" and "{Datum}" (by the first letter after the brace, in any case) filled in;
// any other placeholder dropped.
QString platzhalterErsetzen(const QString& text, int seite, int seiten, const QDate& heute);

// Non-empty, and after one leading "-" (when longer than one character) only digits, "." and ",".
bool numerischerZellText(const QString& text);
