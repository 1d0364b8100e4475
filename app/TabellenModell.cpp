#include "app/TabellenModell.h"

#include <QItemSelectionModel>
#include <QTableView>

TabellenModell::TabellenModell(Tabelle& tabelle, QObject* eltern)
    : TabellenModell(tabelle, {}, eltern)
{
}

TabellenModell::TabellenModell(Tabelle& tabelle, const QList<Spalte>& spalten, QObject* eltern)
    : QAbstractTableModel(eltern), m_tabelle(tabelle)
{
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
    m_kennung = m_tabelle.beobachterAnmelden([this](TabellenEreignis e) { tabelleGeaendert(e); });
}

TabellenModell::~TabellenModell()
{
    m_tabelle.beobachterAbmelden(m_kennung);
}

void TabellenModell::tabelleGeaendert(TabellenEreignis ereignis)
{
    if (ereignis == TabellenEreignis::Daten) {
        // Inserts, deletes, sorts and filters move rows anywhere; a reset is the honest answer and cheap enough.
        beginResetModel();
        endResetModel();
    }
    emit aktuelleZeileGeaendert(m_tabelle.aktuelleZeile());
}

int TabellenModell::rowCount(const QModelIndex& eltern) const
{
    return eltern.isValid() ? 0 : m_tabelle.anzahl();
}

int TabellenModell::columnCount(const QModelIndex& eltern) const
{
    return eltern.isValid() ? 0 : int(m_felder.size());
}

QVariant TabellenModell::data(const QModelIndex& index, int rolle) const
{
    if (!index.isValid() || index.row() >= m_tabelle.anzahl() || index.column() >= m_felder.size())
        return {};
    const int feld = m_felder[index.column()];
    const FeldTyp typ = m_tabelle.felder()[feld].typ;
    switch (rolle) {
    case Qt::DisplayRole:
        if (typ == FeldTyp::Waehrung)
            return Betrag::ausZehntausendsteln(m_tabelle.zahlIn(index.row(), feld)).alsBetragsText();
        return m_tabelle.textIn(index.row(), feld);
    case Qt::TextAlignmentRole:
        if (typ == FeldTyp::Text)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    default:
        return {};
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
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void TabellenModell::zeileWaehlen(int zeile)
{
    if (zeile >= 0 && zeile < m_tabelle.anzahl() && zeile != m_tabelle.aktuelleZeile())
        m_tabelle.zuZeile(zeile);
}

void TabellenModell::ansichtBinden(QTableView* ansicht)
{
    ansicht->setModel(this);
    ansicht->setSelectionBehavior(QAbstractItemView::SelectRows);
    ansicht->setSelectionMode(QAbstractItemView::SingleSelection);
    ansicht->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto zeigen = [this, ansicht](int zeile) {
        QItemSelectionModel* auswahl = ansicht->selectionModel();
        if (zeile < 0 || !auswahl)
            return;
        if (auswahl->currentIndex().row() == zeile && auswahl->isRowSelected(zeile))
            return;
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
    zeigen(m_tabelle.aktuelleZeile());
}
