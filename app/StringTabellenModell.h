#pragma once

#include "platform/StringTabelle.h"

#include <QAbstractTableModel>
#include <QFontMetrics>
#include <QStyledItemDelegate>

class QTableView;

// Measures with the grid's font as the sum of the characters' advances (cached per character). Kerning only
// narrows a text, so a column fitted this way is never too narrow, and 100,000 rows fit in milliseconds.
class FontMesser : public TextMesser {
public:
    explicit FontMesser(const QFont& font);
    int breite(const QString& text) const override;
    int maxZeichenBreite() const override { return m_maxZeichen; }

private:
    QFontMetricsF m_metrik;
    // Advance of each UTF-16 code unit in 1/64 pixel, -1 until measured: whole pixels per character would add
    // up short of the drawn text and cut its last letter.
    mutable std::vector<std::int32_t> m_vorschub;
    int m_maxZeichen;
};

// Draws a cell as the list wants it: background first, then the text 3 pixels from the left edge (or ending
// 2 pixels before the right edge), centred vertically, never elided (the fitted widths leave room for it: text,
// these margins and the grid line).
class ZellenDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* maler, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Shows a string table: row 0 becomes the fixed heading (the horizontal header), rows 1 and below the
// model's rows. Read-only; the table tells the model when a routine changed it.
class StringTabellenModell : public QAbstractTableModel {
    Q_OBJECT
public:
    // rechtsbuendig: columns whose data cells are right-aligned.
    StringTabellenModell(StringTabelle& tabelle, QList<int> rechtsbuendig, QObject* eltern = nullptr);

    // Binds a view: its font measures the table, its header takes the column widths.
    void ansichtBinden(QTableView* ansicht);

    int rowCount(const QModelIndex& eltern = {}) const override;
    int columnCount(const QModelIndex& eltern = {}) const override;
    QVariant data(const QModelIndex& index, int rolle) const override;
    QVariant headerData(int abschnitt, Qt::Orientation richtung, int rolle) const override;

    // Model row of a table row and back.
    static int tabellenZeile(const QModelIndex& index) { return index.isValid() ? index.row() + 1 : -1; }

private:
    void tabelleGeaendert();

    StringTabelle& m_tabelle;
    QList<int> m_rechtsbuendig;
    QTableView* m_ansicht = nullptr;
    std::unique_ptr<FontMesser> m_messer;
};
