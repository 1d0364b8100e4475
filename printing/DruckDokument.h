#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// A printout as data: pages of texts, rectangles and lines in tenths of a millimetre, measured from the top
// left corner of the printable area. Laying out fills it, painting (DruckAusgabe) puts it on paper or into a
// PDF, and tests read it without a printer.

// A font by its name and its cell height: the full line height (ascent and descent) in tenths of a millimetre.
struct DruckSchrift {
    QString name;
    int hoehe = 0;
    bool fett = false;

    bool operator==(const DruckSchrift&) const = default;
};

enum class Ausrichtung { Links, Rechts, Mitte };

struct DruckText {
    // Links: x is the left edge of the text; Rechts: its right edge; Mitte: its centre. y is the top of the cell.
    int x = 0;
    int y = 0;
    QString text;
    DruckSchrift schrift;
    Ausrichtung ausrichtung = Ausrichtung::Links;
    std::optional<QRect> ausschnitt; // nothing outside is drawn

    bool operator==(const DruckText&) const = default;
};

struct DruckRechteck {
    QRect rechteck;
    std::optional<std::uint32_t> fuellung; // 0xRRGGBB; drawn before the frame
    bool rahmen = true;

    bool operator==(const DruckRechteck&) const = default;
};

struct DruckLinie {
    QPoint von;
    QPoint bis;

    bool operator==(const DruckLinie&) const = default;
};

// Painted in this order: rectangles, lines, polylines, texts.
struct DruckSeite {
    std::vector<DruckRechteck> rechtecke;
    std::vector<DruckLinie> linien;
    std::vector<QList<QPoint>> polylinien;
    std::vector<DruckText> texte;
};

// The printable area of a page in tenths of a millimetre.
struct Seitenmass {
    int breite = 0;
    int hoehe = 0;

    bool operator==(const Seitenmass&) const = default;
};

struct DruckDokument {
    QString auftragsName;
    bool querformat = false;
    int seitenAnzahl = 0;
    // Page i (from 0). Large printouts build each page when it is painted, not all of them at once.
    std::function<DruckSeite(int)> seite;

    // A document whose pages are already built.
    static DruckDokument ausSeiten(QString name, bool querformat, std::vector<DruckSeite> seiten);
};

// Text widths for laying out. The program measures with the real fonts (QtDruckMesser); tests use the fixed
// stand-in, so that a layout can be compared whole.
class DruckMesser {
public:
    virtual ~DruckMesser() = default;
    // Width of the text in the font, in tenths of a millimetre.
    virtual double breite(const QString& text, const DruckSchrift& schrift) const = 0;
    // The part of the cell height above the baseline.
    virtual double oberlaenge(const DruckSchrift& schrift) const = 0;
};

// Every character a third of the cell height wide (about a proportional font's average), the baseline at four
// fifths of the cell.
class FesterDruckMesser : public DruckMesser {
public:
    double breite(const QString& text, const DruckSchrift& schrift) const override
    {
        return double(text.size()) * schrift.hoehe / 3.0;
    }
    double oberlaenge(const DruckSchrift& schrift) const override { return schrift.hoehe * 0.8; }
};

// Breaks a text into lines no wider than breite: at blanks where one is near enough, else between characters.
// A line never ends up empty while text is left; an empty text gives one empty line.
QStringList textUmbrechen(const QString& text, double breite, const DruckSchrift& schrift, const DruckMesser& messer);

// The same font, as large as it may be for the text to fit the width, but not larger than the font itself.
DruckSchrift schriftEinpassen(const QString& text, double breite, const DruckSchrift& schrift,
                              const DruckMesser& messer);

// One line per element, for tests and for looking at a layout: "T x y L|R|M name/hoehe[/fett] 'text'",
// "R x y w h [fuellung] [rahmen]", "L x1 y1 x2 y2", "P x1 y1 x2 y2 ...".
QStringList seiteBeschreiben(const DruckSeite& seite);
