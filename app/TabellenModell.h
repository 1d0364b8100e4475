#pragma once

#include "platform/Tabelle.h"

#include <QAbstractTableModel>
#include <QList>

class Dialoge;
class QTableView;

// Shows a table engine table in a grid: one column per field, or the chosen fields under their titles. It follows the table: changed data resets it, and a moved cursor is announced with
// aktuelleZeileGeaendert. The table must outlive the model.
class TabellenModell : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Spalte {
        QString feld;
        QString titel; // empty: the field name
    };
    // A text field's width, for the editor.
    static constexpr int BreitenRolle = Qt::UserRole + 1;

    explicit TabellenModell(Tabelle& tabelle, QObject* eltern = nullptr);
    // Unknown field names throw VeldraFehler.
    TabellenModell(Tabelle& tabelle, const QList<Spalte>& spalten, QObject* eltern = nullptr);
    ~TabellenModell() override;

    Tabelle& tabelle() const { return m_tabelle; }
    // Field number of a column.
    int feldDerSpalte(int spalte) const { return m_felder.at(spalte); }

    // Binds a view both ways, as a data-aware grid: the table's current record is the view's current
    // row, and the row the user picks (click, arrow keys, wheel) becomes the table's current record.
    void ansichtBinden(QTableView* ansicht);

    // Editing in place: a changed cell puts the record into edit mode (a new one, while the table inserts,
    // shows as the last row); posting, or moving to another record, writes it. A text that is no number for
    // a number field, or no amount for an amount field, is refused with its message through the dialogs.
    void setzeBearbeitbar(Dialoge* dialoge);
    // After the table began or dropped an insert: the new record's row appears or goes.
    void pufferGeaendert();

    bool setData(const QModelIndex& index, const QVariant& wert, int rolle = Qt::EditRole) override;
    int rowCount(const QModelIndex& eltern = {}) const override;
    int columnCount(const QModelIndex& eltern = {}) const override;
    QVariant data(const QModelIndex& index, int rolle = Qt::DisplayRole) const override;
    QVariant headerData(int abschnitt, Qt::Orientation richtung, int rolle) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

public slots:
    // Moves the table's cursor to a row of the model (posting an open edit, as leaving a grid row does).
    void zeileWaehlen(int zeile);

signals:
    void aktuelleZeileGeaendert(int zeile); // -1: the table has no current record
    // A cell was changed in the grid: the record is now being edited.
    void bearbeitet();

private:
    void tabelleGeaendert(TabellenEreignis ereignis);

    void neuAnzeigen();
    // The row of the record being inserted (after every posted one), or -1.
    int pufferZeile() const;

    Tabelle& m_tabelle;
    Dialoge* m_dialoge = nullptr; // set when the grid edits
    QList<int> m_felder;
    QStringList m_titel;
    int m_kennung = 0;
    TabellenZustand m_zustand = TabellenZustand::Anzeigen; // as last shown
};
