#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// Measures text widths for fitting columns: the program uses the grid's font, tests and veldra-cli a
// fixed-pitch stand-in.
class TextMesser {
public:
    virtual ~TextMesser() = default;
    virtual int breite(const QString& text) const { return int(text.size()) * 7; }
    // No character is wider than this; lets the fitting skip texts that cannot be the widest.
    virtual int maxZeichenBreite() const { return 7; }
};

// A grid of text cells addressed by column and row (both from 0); row 0 is the heading row.
// Cells written beyond the column count are kept (not shown, but readable by column number);
// rows beyond the row count hold nothing.
class StringTabelle {
public:
    StringTabelle();

    int zeilen() const { return int(m_zellen.size()); }
    int spalten() const { return m_spalten; }
    void setzeZeilen(int anzahl);
    void setzeSpalten(int anzahl);

    // Empty for cells outside the rows or never written.
    const QString& zelle(int spalte, int zeile) const;
    void setzeZelle(int spalte, int zeile, const QString& text);
    const QStringList& zeile(int zeile) const { return m_zellen[std::size_t(zeile)]; }
    void setzeZeile(int zeile, QStringList zellen) { m_zellen[std::size_t(zeile)] = std::move(zellen); }
    void leereZeile(int zeile) { m_zellen[std::size_t(zeile)].clear(); }

    int spaltenBreite(int spalte) const;
    void setzeSpaltenBreite(int spalte, int breite);

    const TextMesser& messer() const { return *m_messer; }
    void setzeMesser(const TextMesser* messer);

    // Whoever shows the table is told once a routine has finished changing it.
    void setzeBeobachter(std::function<void()> beobachter) { m_beobachter = std::move(beobachter); }
    void aenderungMelden() const
    {
        if (m_beobachter)
            m_beobachter();
    }

private:
    std::vector<QStringList> m_zellen;
    std::vector<int> m_breiten;
    int m_spalten = 5;
    const TextMesser* m_messer;
    std::function<void()> m_beobachter;
};
