#pragma once

#include "transfers/StringTabelle.h"

#include <QAbstractTableModel>
#include <QFontMetrics>

class QTableView;

// Measures with the grid's font.
class FontMesser : public TextMesser {
public:
    explicit FontMesser(const QFont& font) : m_metrik(font) {}
    int breite(const QString& text) const override { return m_metrik.horizontalAdvance(text); }
    int maxZeichenBreite() const override { return std::max(m_metrik.maxWidth(), 1); }

private:
    QFontMetrics m_metrik;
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
