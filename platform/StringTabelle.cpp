/*
 * Stores cells as one string list per row, grown only as far as non-empty text is written. Column
 * widths sit in a separate vector that only grows, and the measurer falls back to a shared
 * default.
 */
#include "platform/StringTabelle.h"

namespace {
const TextMesser kStandardMesser;
const QString kLeer;
constexpr int kStandardBreite = 64;
} // namespace

// Starts with two rows and five columns, each 64 wide, matching m_spalten's initial 5.
StringTabelle::StringTabelle() : m_zellen(2), m_breiten(5, kStandardBreite), m_messer(&kStandardMesser)
{ }

void StringTabelle::setzeZeilen(int anzahl)
{
    m_zellen.resize(std::size_t(std::max(anzahl, 0)));
}

void StringTabelle::setzeSpalten(int anzahl)
{
    // Widths are never dropped when columns shrink, so a width survives hiding and showing a
    // column.
    m_spalten = std::max(anzahl, 0);
    if (m_breiten.size() < std::size_t(m_spalten))
        m_breiten.resize(std::size_t(m_spalten), kStandardBreite);
}

const QString& StringTabelle::zelle(int spalte, int zeile) const
{
    if (zeile < 0 || zeile >= zeilen() || spalte < 0)
        return kLeer;
    const QStringList& z = m_zellen[std::size_t(zeile)];
    // Rows may be shorter than the column count; missing cells read as the shared empty string.
    return spalte < z.size() ? z[spalte] : kLeer;
}

void StringTabelle::setzeZelle(int spalte, int zeile, const QString& text)
{
    if (zeile < 0 || zeile >= zeilen() || spalte < 0)
        return;
    QStringList& z = m_zellen[std::size_t(zeile)];
    if (z.size() <= spalte) {
        // Writing empty text past a row's end does not grow it, e.g. clearing column 9 of a 3-cell
        // row leaves 3 cells.
        if (text.isEmpty())
            return;
        z.resize(spalte + 1);
    }
    z[spalte] = text;
}

int StringTabelle::spaltenBreite(int spalte) const
{
    return spalte >= 0 && std::size_t(spalte) < m_breiten.size() ? m_breiten[std::size_t(spalte)] : kStandardBreite;
}

void StringTabelle::setzeSpaltenBreite(int spalte, int breite)
{
    if (spalte < 0)
        return;
    // A width for a column beyond the vector grows it, filling the gap with the default.
    if (m_breiten.size() <= std::size_t(spalte))
        m_breiten.resize(std::size_t(spalte) + 1, kStandardBreite);
    m_breiten[std::size_t(spalte)] = breite;
}

void StringTabelle::setzeMesser(const TextMesser* messer)
{
    // Null restores the default measurer; the pointer is not owned and must outlive the table.
    m_messer = messer ? messer : &kStandardMesser;
}
