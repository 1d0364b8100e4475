#include "platform/GridFuncs.h"

#include "platform/TextDatei.h"
#include "platform/VeldraFehler.h"
#include "platform/Win1252.h"

#include <algorithm>
#include <vector>

void SpaltenbreitenAnpassen(StringTabelle& tabelle)
{
    const TextMesser& messer = tabelle.messer();
    const int maxZeichen = std::max(messer.maxZeichenBreite(), 1);
    const int spalten = tabelle.spalten();
    // Row by row, each row visited once per pass (a list may hold 100,000 of them): first the longest text of
    // each column is measured; after that only texts long enough to beat it need measuring.
    std::vector<int> laengste(std::size_t(spalten), -1);
    std::vector<qsizetype> laenge(std::size_t(spalten), 0);
    for (int z = 0; z < tabelle.zeilen(); ++z) {
        const QStringList& zeile = tabelle.zeile(z);
        const int n = std::min(spalten, int(zeile.size()));
        for (int s = 0; s < n; ++s)
            if (zeile[s].size() > laenge[std::size_t(s)]) {
                laenge[std::size_t(s)] = zeile[s].size();
                laengste[std::size_t(s)] = z;
            }
    }
    std::vector<int> breitester(std::size_t(spalten), 0);
    for (int s = 0; s < spalten; ++s)
        if (laengste[std::size_t(s)] >= 0)
            breitester[std::size_t(s)] = messer.breite(tabelle.zelle(s, laengste[std::size_t(s)]));
    for (int z = 0; z < tabelle.zeilen(); ++z) {
        const QStringList& zeile = tabelle.zeile(z);
        const int n = std::min(spalten, int(zeile.size()));
        for (int s = 0; s < n; ++s) {
            int& breite = breitester[std::size_t(s)];
            if (z != laengste[std::size_t(s)] && zeile[s].size() * maxZeichen > breite)
                breite = std::max(breite, messer.breite(zeile[s]));
        }
    }
    for (int s = 0; s < spalten; ++s)
        if (laengste[std::size_t(s)] >= 0 && breitester[std::size_t(s)] > 5)
            tabelle.setzeSpaltenBreite(s, breitester[std::size_t(s)] + 1 + 5);
    tabelle.aenderungMelden();
}

void TabelleLeeren(bool mitUeberschrift, StringTabelle& tabelle)
{
    for (int z = mitUeberschrift ? 0 : 1; z < tabelle.zeilen(); ++z)
        tabelle.leereZeile(z);
    tabelle.setzeZeilen(2);
    tabelle.setzeSpalten(5);
    tabelle.aenderungMelden();
}

void textLaden(QByteArrayView inhalt, QChar trenner, StringTabelle& tabelle, const QString& dateiName)
{
    const QList<QByteArrayView> zeilen = zeilenTeilen(inhalt);
    // An empty file is refused before the table is touched, so the list on screen survives it.
    if (zeilen.isEmpty())
        throw VeldraFehler(QStringLiteral("Die Datei %1 ist leer.").arg(dateiName));
    TabelleLeeren(true, tabelle);
    tabelle.setzeZeilen(int(zeilen.size()));

    const QString ersteZeile = ausWin1252(zeilen.first());
    if (!ersteZeile.contains(trenner)) {
        tabelle.setzeSpalten(1);
        for (int z = 0; z < zeilen.size(); ++z)
            tabelle.setzeZeile(z, {ausWin1252(zeilen[z])});
    } else {
        tabelle.setzeSpalten(int(ersteZeile.count(trenner)) + 1);
        for (int z = 0; z < zeilen.size(); ++z) {
            // Every delimiter splits; a line without one still gives an empty first cell and the line after it.
            QStringList zellen = ausWin1252(zeilen[z]).split(trenner);
            if (zellen.size() == 1)
                zellen.prepend(QString());
            tabelle.setzeZeile(z, std::move(zellen));
        }
    }
    SpaltenbreitenAnpassen(tabelle);
}

void TextdateiLaden(const QString& dateiName, QChar trenner, StringTabelle& tabelle)
{
    textLaden(dateiLesen(dateiName), trenner, tabelle, dateiName);
}

void ZeileEntfernen(int zeile, StringTabelle& tabelle)
{
    const int letzte = tabelle.zeilen() - 1;
    if (zeile < 0 || zeile > letzte)
        return;
    if (zeile == letzte) {
        tabelle.leereZeile(zeile);
        if (tabelle.zeilen() > 2)
            tabelle.setzeZeilen(tabelle.zeilen() - 1);
        tabelle.aenderungMelden();
        return;
    }
    // Whole rows move, hidden cells beyond the column count included: a cell left behind would end up
    // beside another record's values.
    for (int z = zeile + 1; z <= letzte; ++z)
        tabelle.setzeZeile(z - 1, tabelle.zeile(z));
    tabelle.leereZeile(letzte);
    if (tabelle.zeilen() > 2)
        tabelle.setzeZeilen(tabelle.zeilen() - 1);
    SpaltenbreitenAnpassen(tabelle);
}
