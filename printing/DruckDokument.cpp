/*
 * Supplies the pieces that printed documents are built from. ausSeiten wraps a finished page list
 * into a DruckDokument whose pages are read through a function. textUmbrechen splits a text into
 * lines that fit a width, and schriftEinpassen shrinks a font until a text fits. Both measure
 * through the given DruckMesser. seiteBeschreiben writes every element of a page as one text line:
 * rectangles, lines, polylines and texts, in that order.
 */
#include "printing/DruckDokument.h"

#include <memory>

DruckDokument DruckDokument::ausSeiten(QString name, bool querformat, std::vector<DruckSeite> seiten)
{
    // The pages are held by a shared pointer captured in the lambda, so every copy of the document
    // shares them and keeps them alive. Each call returns a copy of the page.
    auto gebaut = std::make_shared<const std::vector<DruckSeite>>(std::move(seiten));
    DruckDokument d;
    d.auftragsName = std::move(name);
    d.querformat = querformat;
    d.seitenAnzahl = int(gebaut->size());
    d.seite = [gebaut](int i) { return (*gebaut)[std::size_t(i)]; };
    return d;
}

QStringList textUmbrechen(const QString& text, double breite, const DruckSchrift& schrift, const DruckMesser& messer)
{
    QStringList zeilen;
    QString rest = text;
    // A single character is never split further, even when it is too wide.
    while (rest.size() > 1 && messer.breite(rest, schrift) > breite) {
        // The longest beginning that fits, found by halving; at least one character, so that every line takes some.
        qsizetype passt = 1, zuLang = rest.size();
        while (zuLang - passt > 1) {
            const qsizetype mitte = (passt + zuLang) / 2;
            if (messer.breite(rest.left(mitte), schrift) <= breite)
                passt = mitte;
            else
                zuLang = mitte;
        }
        // A character beyond the BMP stays whole.
        if (rest[passt - 1].isHighSurrogate())
            passt += passt > 1 ? -1 : 1;
        // A surrogate step forward can reach the end of the text, which is then taken as one last
        // line.
        if (passt >= rest.size())
            break;
        // Words stay whole where a blank lies within the line; a blank at the very start would leave nothing.
        qsizetype ende = passt;
        if (rest[passt] != u' ') {
            // In the example, rest[3] is 'c', and the last blank before it lies at 2. The line
            // ends there as "ab", and the rest " cd" loses its leading blank to become "cd".
            const qsizetype blank = rest.lastIndexOf(u' ', passt - 1);
            if (blank > 0)
                ende = blank;
        }
        QString zeile = rest.left(ende);
        // Trailing blanks are dropped, but a line made only of blanks keeps one.
        while (zeile.endsWith(u' ') && zeile.size() > 1)
            zeile.chop(1);
        zeilen << zeile;
        rest = rest.mid(ende);
        qsizetype blanks = 0;
        while (blanks < rest.size() && rest[blanks] == u' ')
            ++blanks;
        rest.remove(0, blanks);
        // If nothing is left after the blanks, no empty last line is appended.
        if (rest.isEmpty())
            return zeilen;
    }
    zeilen << rest;
    return zeilen;
}

DruckSchrift schriftEinpassen(const QString& text, double breite, const DruckSchrift& schrift,
                              const DruckMesser& messer)
{
    const double noetig = messer.breite(text, schrift);
    // A text that already fits, or that has no width, keeps its font.
    if (noetig <= breite || noetig <= 0)
        return schrift;
    // Widths grow with the height; the estimate is checked and lowered until the text fits.
    DruckSchrift kleiner = schrift;
    // Example: height 36, a text 120 wide and room for 90 gives 36 × 90 / 120 = 27. The height is
    // then lowered while the text is still wider than the room. It never drops below 1.
    kleiner.hoehe = std::max(1, int(schrift.hoehe * breite / noetig));
    while (kleiner.hoehe > 1 && messer.breite(text, kleiner) > breite)
        --kleiner.hoehe;
    return kleiner;
}

namespace {

QString schriftText(const DruckSchrift& s)
{
    return QStringLiteral("%1/%2%3").arg(s.name).arg(s.hoehe).arg(s.fett ? QStringLiteral("/fett") : QString());
}

} // namespace

QStringList seiteBeschreiben(const DruckSeite& seite)
{
    QStringList zeilen;
    for (const DruckRechteck& r : seite.rechtecke) {
        QString z = QStringLiteral("R %1 %2 %3 %4")
                        .arg(r.rechteck.x())
                        .arg(r.rechteck.y())
                        .arg(r.rechteck.width())
                        .arg(r.rechteck.height());
        if (r.fuellung)
            z += QStringLiteral(" #%1").arg(*r.fuellung, 6, 16, QLatin1Char('0'));
        if (!r.rahmen)
            z += QStringLiteral(" ohne Rahmen");
        zeilen << z;
    }
    for (const DruckLinie& l : seite.linien)
        zeilen << QStringLiteral("L %1 %2 %3 %4").arg(l.von.x()).arg(l.von.y()).arg(l.bis.x()).arg(l.bis.y());
    for (const QList<QPoint>& p : seite.polylinien) {
        QString z = QStringLiteral("P");
        for (const QPoint& punkt : p)
            z += QStringLiteral(" %1 %2").arg(punkt.x()).arg(punkt.y());
        zeilen << z;
    }
    for (const DruckText& t : seite.texte) {
        // Each text line carries its alignment as a letter: L, R or M.
        const char a = t.ausrichtung == Ausrichtung::Links ? 'L' : t.ausrichtung == Ausrichtung::Rechts ? 'R' : 'M';
        QString z = QStringLiteral("T %1 %2 %3 %4 '%5'")
                        .arg(t.x)
                        .arg(t.y)
                        .arg(QLatin1Char(a))
                        .arg(schriftText(t.schrift), t.text);
        if (t.ausschnitt)
            z += QStringLiteral(" [%1 %2 %3 %4]")
                     .arg(t.ausschnitt->x())
                     .arg(t.ausschnitt->y())
                     .arg(t.ausschnitt->width())
                     .arg(t.ausschnitt->height());
        zeilen << z;
    }
    return zeilen;
}
