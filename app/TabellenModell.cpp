/*
 * Presents a Tabelle to Qt views, one column per listed field with its title. The table's observer
 * resets the model when data change or the table's mode differs from the one last shown, and
 * always announces the current record, which ansichtBinden turns into the view's selection; the
 * view's current row in turn moves the table's cursor through zeileWaehlen. While the table
 * inserts, an extra buffer row follows the posted records, and that row and a record being edited
 * are read from the table's record buffer. Editing works only after setzeBearbeitbar, which must
 * precede ansichtBinden because the edit triggers and the delegate are chosen there.
 */
#include "app/TabellenModell.h"

#include "platform/Dialoge.h"
#include "platform/Konvertierung.h"
#include "platform/VeldraFehler.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableView>

namespace {

// The editor of a text cell takes no more characters than the field holds: nothing typed is cut unseen.
class BreitenDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* eltern, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // A width of 0, or no BreitenRolle at all (toInt gives 0), leaves the editor's length
        // unlimited.
        QWidget* editor = QStyledItemDelegate::createEditor(eltern, option, index);
        if (auto* zeile = qobject_cast<QLineEdit*>(editor))
            if (const int breite = index.data(TabellenModell::BreitenRolle).toInt(); breite > 0)
                zeile->setMaxLength(breite);
        return editor;
    }
};

} // namespace

// No column list: every field of the table, in field order.
TabellenModell::TabellenModell(Tabelle& tabelle, QObject* eltern) : TabellenModell(tabelle, {}, eltern)
{ }

TabellenModell::TabellenModell(Tabelle& tabelle, const QList<Spalte>& spalten, QObject* eltern)
    : QAbstractTableModel(eltern), m_tabelle(tabelle)
{
    // With no columns given, each field in order under its own name; otherwise each named field's
    // number is looked up, and an empty title falls back to that field's name.
    if (spalten.isEmpty()) {
        for (qsizetype f = 0; f < tabelle.felder().size(); ++f) {
            m_felder << int(f);
            m_titel << tabelle.felder()[f].name;
        }
    } else {
        for (const Spalte& s : spalten) {
            m_felder << tabelle.feldNummer(s.feld);
            m_titel << (s.titel.isEmpty() ? tabelle.felder()[m_felder.back()].name : s.titel);
        }
    }
    // The registration number is kept so the destructor can sign the model off again.
    m_kennung = m_tabelle.beobachterAnmelden([this](TabellenEreignis e) { tabelleGeaendert(e); });
}

TabellenModell::~TabellenModell()
{
    // Signing off keeps the table from calling into a destroyed model.
    m_tabelle.beobachterAbmelden(m_kennung);
}

void TabellenModell::tabelleGeaendert(TabellenEreignis ereignis)
{
    // Inserts, deletes, sorts and filters move rows anywhere; a reset is the honest answer and cheap enough.
    // So is an insert or edit that ended: the buffer row goes, or the row shows the stored values again.
    if (ereignis == TabellenEreignis::Daten || m_tabelle.zustand() != m_zustand)
        neuAnzeigen();
    emit aktuelleZeileGeaendert(m_tabelle.aktuelleZeile());
}

void TabellenModell::neuAnzeigen()
{
    beginResetModel();
    // Records the mode now shown, which tabelleGeaendert compares against.
    m_zustand = m_tabelle.zustand();
    endResetModel();
}

int TabellenModell::pufferZeile() const
{
    // The record being inserted sits after all posted ones: with 5 records it is row 5.
    return m_tabelle.zustand() == TabellenZustand::Einfuegen ? m_tabelle.anzahl() : -1;
}

int TabellenModell::rowCount(const QModelIndex& eltern) const
{
    // One row more while an insert is open.
    return eltern.isValid() ? 0 : m_tabelle.anzahl() + (pufferZeile() >= 0 ? 1 : 0);
}

void TabellenModell::setzeBearbeitbar(Dialoge* dialoge)
{
    m_dialoge = dialoge;
}

void TabellenModell::pufferGeaendert()
{
    neuAnzeigen();
    // While inserting, the buffer row is announced as current so the view selects it.
    emit aktuelleZeileGeaendert(pufferZeile() >= 0 ? pufferZeile() : m_tabelle.aktuelleZeile());
}

bool TabellenModell::setData(const QModelIndex& index, const QVariant& wert, int rolle)
{
    // Refused without dialogs (not editable), for other roles, invalid indexes and unknown
    // columns.
    if (!m_dialoge || rolle != Qt::EditRole || !index.isValid() || index.column() >= m_felder.size())
        return false;
    const bool neu = index.row() == pufferZeile();
    // Rows past the posted records are refused unless they are the insert buffer.
    if (!neu && index.row() >= m_tabelle.anzahl())
        return false;
    const int feld = m_felder[index.column()];
    const FeldDefinition& def = m_tabelle.felder()[feld];
    const QString text = wert.toString();
    try {
        // An existing row is made the table's current record and put into edit mode first; the
        // buffer row is written as it stands.
        if (!neu) {
            if (index.row() != m_tabelle.aktuelleZeile())
                m_tabelle.zuZeile(index.row());
            if (m_tabelle.zustand() == TabellenZustand::Anzeigen)
                m_tabelle.bearbeiten();
        }
        // Each field type has its own setter and conversion; a VeldraFehler from either is shown
        // through the dialogs and the view is told the edit failed.
        switch (def.typ) {
        case FeldTyp::Text: m_tabelle.setzeText(def.name, text); break;
        case FeldTyp::Waehrung: m_tabelle.setzeBetrag(def.name, betragsText(text)); break;
        case FeldTyp::Ganzzahl:
        case FeldTyp::AutoInc: m_tabelle.setzeGanzzahl(def.name, StrToInt(text)); break;
        }
    } catch (const VeldraFehler& f) {
        m_dialoge->fehler(f.meldung());
        return false;
    }
    // Taking the new mode here means a later table event with this same mode does not reset the
    // view.
    m_zustand = m_tabelle.zustand();
    emit dataChanged(index, index);
    // The navigator listens to this to refresh its buttons.
    emit bearbeitet();
    return true;
}

int TabellenModell::columnCount(const QModelIndex& eltern) const
{
    return eltern.isValid() ? 0 : int(m_felder.size());
}

QVariant TabellenModell::data(const QModelIndex& index, int rolle) const
{
    // rowCount includes the buffer row, so it is a valid row here.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= m_felder.size())
        return {};
    const int feld = m_felder[index.column()];
    const FeldDefinition& def = m_tabelle.felder()[feld];
    const FeldTyp typ = def.typ;
    // The record being edited or inserted shows what its buffer holds.
    const bool puffer = index.row() == pufferZeile()
        || (m_tabelle.zustand() == TabellenZustand::Bearbeiten && index.row() == m_tabelle.aktuelleZeile());
    switch (rolle) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (typ == FeldTyp::Waehrung)
            return (puffer ? m_tabelle.betrag(def.name)
                           : Betrag::ausZehntausendsteln(m_tabelle.zahlIn(index.row(), feld)))
                .alsBetragsText();
        return puffer ? m_tabelle.text(def.name) : m_tabelle.textIn(index.row(), feld);
    case Qt::ToolTipRole:
        // A column narrowed to fit a small window still shows its whole text under the mouse.
        if (typ == FeldTyp::Text && !puffer)
            return m_tabelle.textIn(index.row(), feld);
        return {};
    // The field's declared width, read by BreitenDelegate.
    case BreitenRolle: return def.breite;
    case Qt::TextAlignmentRole:
        // Text fields align left; amounts and integer fields align right.
        if (typ == FeldTyp::Text)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    default: return {};
    }
}

QVariant TabellenModell::headerData(int abschnitt, Qt::Orientation richtung, int rolle) const
{
    if (richtung == Qt::Horizontal && rolle == Qt::DisplayRole && abschnitt >= 0 && abschnitt < m_titel.size())
        return m_titel[abschnitt];
    return QAbstractTableModel::headerData(abschnitt, richtung, rolle);
}

Qt::ItemFlags TabellenModell::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The record number the table gives is not for typing over.
    if (m_dialoge && index.column() < m_felder.size()
        && m_tabelle.felder()[m_felder[index.column()]].typ != FeldTyp::AutoInc)
        f |= Qt::ItemIsEditable;
    return f;
}

void TabellenModell::zeileWaehlen(int zeile)
{
    // Selecting the buffer row must not move the cursor, which would leave the insert.
    if (zeile == pufferZeile())
        return;
    // Leaving a record being edited or inserted posts it, as a data-aware grid does.
    const bool offen = m_tabelle.zustand() != TabellenZustand::Anzeigen;
    // Rows outside the posted records (including -1) are ignored; the same row is moved to again
    // only while a record is open, which posts it.
    if (zeile >= 0 && zeile < m_tabelle.anzahl() && (zeile != m_tabelle.aktuelleZeile() || offen))
        m_tabelle.zuZeile(zeile);
}

void TabellenModell::ansichtBinden(QTableView* ansicht)
{
    ansicht->setModel(this);
    // Whole rows, one at a time, as the cursor is a single record.
    ansicht->setSelectionBehavior(QAbstractItemView::SelectRows);
    ansicht->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click belongs to the page (it takes the record over); typing, F2 and a click into the chosen
    // row edit.
    ansicht->setEditTriggers(m_dialoge ? QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                                     | QAbstractItemView::SelectedClicked
                                       : QAbstractItemView::NoEditTriggers);
    if (m_dialoge)
        ansicht->setItemDelegate(new BreitenDelegate(ansicht));

    // Follows the table's cursor in the view; -1 and a view without a selection model are skipped.
    auto zeigen = [this, ansicht](int zeile) {
        QItemSelectionModel* auswahl = ansicht->selectionModel();
        if (zeile < 0 || !auswahl)
            return;
        // Already current and selected: returning here ends the loop setCurrentIndex,
        // currentRowChanged, zeileWaehlen, table event, aktuelleZeileGeaendert.
        if (auswahl->currentIndex().row() == zeile && auswahl->isRowSelected(zeile))
            return;
        // Keeps the column the user is in; no current column (-1) becomes column 0.
        const QModelIndex ziel = index(zeile, std::max(0, auswahl->currentIndex().column()));
        auswahl->setCurrentIndex(ziel, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        ansicht->scrollTo(ziel);
    };
    connect(this, &TabellenModell::aktuelleZeileGeaendert, ansicht, zeigen);
    connect(ansicht->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& aktuell) {
                if (aktuell.isValid())
                    zeileWaehlen(aktuell.row());
            });
    // The view starts on the table's current record.
    zeigen(m_tabelle.aktuelleZeile());
}
