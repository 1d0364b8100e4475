/*
 * Lays a string grid out as table pages and prints them. Layout measures each column's widest text
 * once, fits the table to the page (landscape first, then smaller font, indent and side margins),
 * then fixes all geometry in one Geometrie that the document's page function shares. seiteBauen
 * builds one page from it on each call and measures nothing. Print runs Layout with a print job's
 * page sizes and Qt font measuring. platzhalterErsetzen and numerischerZellText serve the header,
 * the footer and cell alignment.
 */
#include "printing/PrintStringGrid.h"

#include "platform/StringTabelle.h"
#include "printing/QtDruckMesser.h"

#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

QString platzhalterErsetzen(const QString& text, int seite, int seiten, const QDate& heute)
{
    // Example: "Seite {Seite} von {AnzahlSeiten}" on page 2 of 5 gives "Seite 2 von 5". Everything
    // from a '{' through the next '}' is dropped once the value is added. A '{' with no '}' after
    // it drops the rest of the text, and a lone '}' is dropped as well.
    QString ergebnis;
    ergebnis.reserve(text.size());
    bool imPlatzhalter = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'{') {
            imPlatzhalter = true;
            const QChar art = i + 1 < text.size() ? text[i + 1].toUpper() : QChar();
            if (art == u'S')
                ergebnis += QString::number(seite);
            else if (art == u'A')
                ergebnis += QString::number(seiten);
            else if (art == u'D')
                ergebnis += heute.toString(QStringLiteral("dd.MM.yyyy"));
        } else if (c == u'}') {
            imPlatzhalter = false;
        } else if (!imPlatzhalter) {
            ergebnis += c;
        }
    }
    return ergebnis;
}

bool numerischerZellText(const QString& text)
{
    if (text.isEmpty())
        return false;
    // A lone "-" keeps the start at 0 and then fails the check below. Separators are not counted,
    // so "1.000,50" and even "." pass.
    const qsizetype anfang = text.size() > 1 && text[0] == u'-' ? 1 : 0;
    for (qsizetype i = anfang; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!(c >= u'0' && c <= u'9') && c != u'.' && c != u',')
            return false;
    }
    return true;
}

namespace {

// Everything a page needs, fixed once the fitting is done.
struct Geometrie {
    // Points into the caller's grid, so the StringTabelle must outlive every call of the
    // document's page function.
    const StringTabelle* zellen = nullptr;
    int festeSpalten = 0, festeZeilen = 0;
    std::uint32_t farbe = 0, festeFarbe = 0;
    Seitenmass seite;
    std::vector<int> spaltenLinks, spaltenBreiten;
    int zeilenHoehe = 0, zeilenJeSeite = 0, seiten = 0;
    DruckSchrift tabelle, kopf, fuss;
    // A copy, so the pages use the values as fitting left them.
    TPrintStringGrid e; // the properties after fitting
    // Column index from 0, or the grid's column count when BoldMatch names no usable column.
    int fettSpalte = -1;
    QString fettText;
    QDate heute;
};

DruckSeite seiteBauen(const Geometrie& g, int seitenIndex)
{
    const TPrintStringGrid& e = g.e;
    const StringTabelle& t = *g.zellen;
    DruckSeite s;
    const int W = g.seite.breite;
    const int nummer = seitenIndex + 1;
    const auto ersetzt = [&](const QString& text) { return platzhalterErsetzen(text, nummer, g.seiten, g.heute); };

    // Header.
    const int kopfOben = e.MarginTop / 2;
    if (!e.HeaderLeft.isEmpty())
        s.texte.push_back({e.MarginLeft, kopfOben, ersetzt(e.HeaderLeft), g.kopf, Ausrichtung::Links, std::nullopt});
    if (!e.HeaderCenter.isEmpty())
        s.texte.push_back({W / 2, kopfOben, ersetzt(e.HeaderCenter), g.kopf, Ausrichtung::Mitte, std::nullopt});
    if (!e.HeaderRight.isEmpty())
        s.texte.push_back(
            {W - e.MarginRight, kopfOben, ersetzt(e.HeaderRight), g.kopf, Ausrichtung::Rechts, std::nullopt});
    // D is the gap between the header cell's bottom and the table's top. Example: MarginTop 200
    // and HeaderFontHeight 60 put the header at 100 and give D = 40. The frame then runs from y 20
    // (2*D above the header) down to 200, and the line lies at y 180, halfway between 160 and 200.
    const int D = e.MarginTop - (e.MarginTop / 2 + e.HeaderFontHeight);
    if (e.HeaderFrame) {
        const int l = e.MarginLeft - 1, r = W - e.MarginRight + 1, u = e.MarginTop, o = e.MarginTop / 2 - 2 * D;
        s.polylinien.push_back({QPoint(l, u), QPoint(r, u), QPoint(r, o), QPoint(l, o), QPoint(l, u)});
    } else if (e.HeaderLine) {
        const int y = e.MarginTop / 2 + e.HeaderFontHeight + D / 2;
        s.linien.push_back({QPoint(e.MarginLeft, y), QPoint(W - e.MarginRight, y)});
    }

    // The slots: slot 0 holds the title row again from page 2 on, slots 1 to R the rows of this page.
    const int LH = g.zeilenHoehe, R = g.zeilenJeSeite;
    // Page i shows rows i*R onward. Example: 25 rows with R 10: the third page (index 2) starts at
    // row 20 and fills 5 slots. On the first page row 0 sits in slot 1, so slot 0 stays empty
    // there.
    const int ersteZeile = seitenIndex * R;
    const int belegt = std::min(R, t.zeilen() - ersteZeile);
    const int letzteZeile = t.zeilen() - 1;
    const auto fett = [&](int zeile) {
        return (e.BoldMatchOn && t.zelle(g.fettSpalte, zeile) == g.fettText) || (e.BoldLastRow && zeile == letzteZeile);
    };
    const int ersterSlot = seitenIndex > 0 ? 0 : 1;
    int tabelleRechts = e.MarginLeft;
    for (int slot = ersterSlot; slot <= belegt; ++slot) {
        const int zeile = slot == 0 ? 0 : ersteZeile + slot - 1;
        const int oben = e.MarginTop + slot * LH;
        DruckSchrift schrift = g.tabelle;
        schrift.fett = fett(zeile);
        for (std::size_t sp = 0; sp < g.spaltenBreiten.size(); ++sp) {
            const int links = g.spaltenLinks[sp];
            // Columns are cut at the printable area's edge W, not at the right margin.
            if (links >= W)
                break; // what does not fit the page is left off
            const int breite = std::min(g.spaltenBreiten[sp], W - links);
            tabelleRechts = std::max(tabelleRechts, links + breite);
            const QRect feld(links, oben, breite, LH);
            if (e.GridColors) {
                const bool fest = int(sp) < g.festeSpalten || (slot == 0 ? g.festeZeilen > 0 : slot < g.festeZeilen);
                s.rechtecke.push_back({feld, fest ? g.festeFarbe : g.farbe, false});
            }
            const QString& text = t.zelle(int(sp), zeile);
            if (text.isEmpty())
                continue;
            DruckText dt{links + e.CellIndent, oben + e.CellIndent, text, schrift, Ausrichtung::Links, feld};
            // Only slot 0, the repeated title row, always stays left-aligned. The first page's
            // title row sits in slot 1 and is aligned like any other row.
            if (slot > 0) {
                if (e.CenterColumnOn && int(sp) == e.CenterColumn) {
                    // Both alignments use the uncut column width. Example: a column at 100, 300
                    // wide, indent 10: centred at 260, right-aligned ending at 390.
                    dt.x = links + e.CellIndent + g.spaltenBreiten[sp] / 2;
                    dt.ausrichtung = Ausrichtung::Mitte;
                } else if (e.NumbersRight && numerischerZellText(text)) {
                    dt.x = links + g.spaltenBreiten[sp] - e.CellIndent;
                    dt.ausrichtung = Ausrichtung::Rechts;
                }
            }
            s.texte.push_back(std::move(dt));
        }
    }
    // The frames of all cells as the lines between them: the same picture as a rectangle for every cell, in a
    // fraction of the drawing work of a table of 100,000 rows.
    if (e.GridLines && belegt >= ersterSlot) {
        // Gives belegt - ersterSlot + 2 horizontal lines, plus one vertical line per column shown
        // and one for the right edge. Example: a full second page with R 10 uses slots 0 to 10 and
        // gets 12 horizontal lines.
        const int oben = e.MarginTop + ersterSlot * LH, unten = e.MarginTop + (belegt + 1) * LH;
        for (int slot = ersterSlot; slot <= belegt + 1; ++slot) {
            const int y = e.MarginTop + slot * LH;
            s.linien.push_back({QPoint(e.MarginLeft, y), QPoint(tabelleRechts, y)});
        }
        for (std::size_t sp = 0; sp < g.spaltenBreiten.size() && g.spaltenLinks[sp] < W; ++sp)
            s.linien.push_back({QPoint(g.spaltenLinks[sp], oben), QPoint(g.spaltenLinks[sp], unten)});
        s.linien.push_back({QPoint(tabelleRechts, oben), QPoint(tabelleRechts, unten)});
    }

    // Footer: right below the last slot used, so on a page that is not full it follows the table.
    const int fussOben = e.MarginTop + belegt * LH + e.CellIndent + e.MarginBottom / 2;
    // Example: MarginTop 200, 10 slots used, line height 50, CellIndent 10, MarginBottom 200: the
    // footer top is 200 + 500 + 10 + 100 = 810.
    if (!e.FooterLeft.isEmpty())
        s.texte.push_back({e.MarginLeft, fussOben, ersetzt(e.FooterLeft), g.fuss, Ausrichtung::Links, std::nullopt});
    if (!e.FooterCenter.isEmpty())
        s.texte.push_back({W / 2, fussOben, ersetzt(e.FooterCenter), g.fuss, Ausrichtung::Mitte, std::nullopt});
    if (!e.FooterRight.isEmpty())
        s.texte.push_back(
            {W - e.MarginRight, fussOben, ersetzt(e.FooterRight), g.fuss, Ausrichtung::Rechts, std::nullopt});
    return s;
}

} // namespace

DruckDokument TPrintStringGrid::Layout(const DruckGitter& gitter, const std::function<Seitenmass(bool)>& seite,
                                       const DruckMesser& messer, const QDate& heute)
{
    const StringTabelle& t = gitter.zellen;
    bool quer = Landscape;

    // The widest text of every column, measured once: widths grow in proportion to the font height, so fitting
    // scales them instead of measuring every cell again.
    const DruckSchrift grund{FontName, std::max(FontHeight, 1)};
    // grund's height is at least 1, so the scaling below never divides by zero. With FontHeight 0,
    // every column shrinks to its two indents.
    std::vector<double> breitesteTexte(std::size_t(std::max(t.spalten(), 0)), 0.0);
    for (int z = 0; z < t.zeilen(); ++z)
        for (int sp = 0; sp < t.spalten(); ++sp)
            if (const QString& text = t.zelle(sp, z); !text.isEmpty())
                breitesteTexte[std::size_t(sp)] = std::max(breitesteTexte[std::size_t(sp)], messer.breite(text, grund));
    std::vector<int> breiten(breitesteTexte.size());
    // The 1e-9 stops floating error from rounding an exact width up. Example: widest 420.0 at
    // height 42, FontHeight now 40: 400, plus 2*CellIndent 10 gives 420.
    const auto messen = [&] {
        for (std::size_t sp = 0; sp < breiten.size(); ++sp)
            breiten[sp] = int(std::ceil(breitesteTexte[sp] * FontHeight / grund.hoehe - 1e-9)) + 2 * CellIndent;
        return std::accumulate(breiten.begin(), breiten.end(), 0);
    };
    int summe = messen();
    Seitenmass mass = seite(quer);
    const auto nutzbar = [&] { return mass.breite - MarginLeft - MarginRight; };

    // Landscape is tried first. The loop then checks against the landscape width before it shrinks
    // anything.
    if (AutoFit && summe > nutzbar()) {
        if (!quer) {
            quer = true;
            mass = seite(quer);
        }
        // Each round lowers the font by one (not below kKleinsteSchrift), the indent by one (not
        // below 5) and each side margin by 5 (not below 50). For example, MarginLeft 62 goes 57,
        // 52, 50. Values already below those floors stay. The members themselves change, so a
        // second Layout starts from the shrunk values.
        while (summe > nutzbar()) {
            bool kleiner = false;
            if (FontHeight > kKleinsteSchrift) {
                --FontHeight;
                kleiner = true;
            }
            if (CellIndent > 5) {
                --CellIndent;
                kleiner = true;
            }
            if (MarginLeft > 50 || MarginRight > 50) {
                MarginLeft = MarginLeft > 50 ? std::max(50, MarginLeft - 5) : MarginLeft;
                MarginRight = MarginRight > 50 ? std::max(50, MarginRight - 5) : MarginRight;
                kleiner = true;
            }
            if (!kleiner)
                break; // nothing can shrink further: what fits is printed
            summe = messen();
        }
    }

    auto g = std::make_shared<Geometrie>();
    g->zellen = &t;
    g->festeSpalten = gitter.festeSpalten;
    g->festeZeilen = gitter.festeZeilen;
    g->farbe = gitter.farbe;
    g->festeFarbe = gitter.festeFarbe;
    g->seite = mass;
    g->spaltenBreiten = breiten;
    // Left edges add up from the fitted left margin. Example: MarginLeft 50 and widths 300 and 200
    // give edges 50 and 350, ending at 550.
    int links = MarginLeft;
    for (int b : breiten) {
        g->spaltenLinks.push_back(links);
        links += b;
    }
    // Paging by the nominal line height: page breaks do not depend on the fonts installed.
    g->zeilenHoehe = std::max(FontHeight + 2 * CellIndent, 1);
    // There is at least one row per page, even when the margins leave no room. The page count
    // rounds up and is at least 1 for an empty grid. Example: 100 rows at 28 per page: (100 + 27)
    // / 28 = 4 pages.
    g->zeilenJeSeite = std::max(1, (mass.hoehe - MarginTop - MarginBottom) / g->zeilenHoehe);
    g->seiten = std::max(1, (t.zeilen() + g->zeilenJeSeite - 1) / g->zeilenJeSeite);
    g->tabelle = {FontName, FontHeight};
    g->kopf = {FontName, HeaderFontHeight};
    g->fuss = {FontName, FooterFontHeight};
    g->e = *this;
    g->heute = heute;
    // "text;column"; without a column the rule looks beyond the grid, where every cell is empty.
    const qsizetype trenner = BoldMatch.indexOf(u';');
    g->fettText = trenner < 0 ? BoldMatch : BoldMatch.left(trenner);
    bool zahl = false;
    const int spalte = trenner < 0 ? 0 : BoldMatch.mid(trenner + 1).trimmed().toInt(&zahl);
    g->fettSpalte = zahl && spalte >= 1 ? spalte - 1 : t.spalten();

    DruckDokument d;
    // The job name is HeaderCenter as it stands, with its placeholders not filled in.
    d.auftragsName = HeaderCenter;
    d.querformat = quer;
    d.seitenAnzahl = g->seiten;
    // The lambda owns g through the shared pointer, and each call builds its page anew.
    d.seite = [g](int i) { return seiteBauen(*g, i); };
    return d;
}

bool TPrintStringGrid::Print(const DruckGitter& gitter, const DruckZiel& ziel, const DruckFortschritt& fortschritt)
{
    DruckAuftrag auftrag(ziel);
    // The measurer is needed only while Layout runs: seiteBauen does not measure, so the document
    // does not refer to it.
    const QtDruckMesser messer;
    const DruckDokument dokument = Layout(
        gitter, [&](bool quer) { return auftrag.seitenmass(quer); }, messer);
    return auftrag.drucken(dokument, fortschritt);
}
