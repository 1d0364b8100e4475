/*
 * Builds a bar of tool buttons under a grid and sends each click to the Tabelle through
 * befehlAusfuehren with the dialogs. Before most actions the grid's open cell editor is committed,
 * so typed text reaches the table first. zustandAnzeigen recomputes which buttons are enabled
 * whenever the model announces a new current row, an edit or a reset. geaendert follows a
 * navigation step that posted an open record, a delete and a save. Insert and edit also refresh
 * the model's buffer row and put the grid on an editable cell.
 */
#include "app/TabellenNavigator.h"

#include "app/Befehl.h"
#include "app/TabellenModell.h"
#include "platform/Dialoge.h"

#include <QAbstractItemDelegate>
#include <QHBoxLayout>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

TabellenNavigator::TabellenNavigator(const QString& name, TabellenModell& modell, QTableView& grid, Dialoge& dialoge,
                                     QWidget* eltern)
    : QWidget(eltern), m_modell(modell), m_tabelle(modell.tabelle()), m_grid(grid), m_dialoge(dialoge)
{
    // The object name must be set before neuerKnopf, which builds every button's name from it.
    setObjectName(name);
    // The layout is installed on the bar itself; neuerKnopf adds each button through layout().
    auto* reihe = new QHBoxLayout(this);
    reihe->setContentsMargins(0, 0, 0, 0);
    reihe->setSpacing(1);
    m_erster = neuerKnopf(QStringLiteral("Erster"), QStringLiteral("Erster Datensatz"));
    m_zurueck = neuerKnopf(QStringLiteral("Zurueck"), QStringLiteral("Vorheriger Datensatz"));
    m_weiter = neuerKnopf(QStringLiteral("Weiter"), QStringLiteral("Nächster Datensatz"));
    m_letzter = neuerKnopf(QStringLiteral("Letzter"), QStringLiteral("Letzter Datensatz"));
    m_einfuegen = neuerKnopf(QStringLiteral("Einfuegen"), QStringLiteral("Datensatz einfügen"));
    m_loeschen = neuerKnopf(QStringLiteral("Loeschen"), QStringLiteral("Datensatz löschen"));
    m_bearbeiten = neuerKnopf(QStringLiteral("Bearbeiten"), QStringLiteral("Datensatz bearbeiten"));
    m_speichern = neuerKnopf(QStringLiteral("Speichern"), QStringLiteral("Änderungen speichern"));
    m_abbrechen = neuerKnopf(QStringLiteral("Abbrechen"), QStringLiteral("Änderungen verwerfen"));
    m_aktualisieren = neuerKnopf(QStringLiteral("Aktualisieren"), QStringLiteral("Daten aktualisieren"));

    m_erster->setIcon(style()->standardIcon(QStyle::SP_MediaSkipBackward));
    m_zurueck->setIcon(style()->standardIcon(QStyle::SP_MediaSeekBackward));
    m_weiter->setIcon(style()->standardIcon(QStyle::SP_MediaSeekForward));
    m_letzter->setIcon(style()->standardIcon(QStyle::SP_MediaSkipForward));
    // Insert, delete and edit get text glyphs; the others use standard style icons.
    m_einfuegen->setText(QStringLiteral("+"));
    m_loeschen->setText(QStringLiteral("−"));
    m_bearbeiten->setText(QStringLiteral("▲"));
    m_speichern->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    m_abbrechen->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    m_aktualisieren->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    // The bar takes no more width than its buttons need.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);

    connect(m_erster, &QToolButton::clicked, this, [this] { schritt(&Tabelle::erster); });
    connect(m_zurueck, &QToolButton::clicked, this, [this] { schritt(&Tabelle::vorheriger); });
    connect(m_weiter, &QToolButton::clicked, this, [this] { schritt(&Tabelle::naechster); });
    connect(m_letzter, &QToolButton::clicked, this, [this] { schritt(&Tabelle::letzter); });
    connect(m_einfuegen, &QToolButton::clicked, this, &TabellenNavigator::einfuegen);
    connect(m_loeschen, &QToolButton::clicked, this, &TabellenNavigator::loeschen);
    connect(m_bearbeiten, &QToolButton::clicked, this, &TabellenNavigator::bearbeiten);
    connect(m_speichern, &QToolButton::clicked, this, &TabellenNavigator::speichern);
    connect(m_abbrechen, &QToolButton::clicked, this, &TabellenNavigator::abbrechen);
    // Refresh: commit the editor, reset the model through pufferGeaendert and fit the columns to
    // the new contents.
    connect(m_aktualisieren, &QToolButton::clicked, this, [this] {
        editorSchliessen();
        m_modell.pufferGeaendert();
        m_grid.resizeColumnsToContents();
    });

    // Cursor moves, grid edits and resets all change which buttons make sense.
    connect(&m_modell, &TabellenModell::aktuelleZeileGeaendert, this, &TabellenNavigator::zustandAnzeigen);
    connect(&m_modell, &TabellenModell::bearbeitet, this, &TabellenNavigator::zustandAnzeigen);
    connect(&m_modell, &QAbstractItemModel::modelReset, this, &TabellenNavigator::zustandAnzeigen);
    zustandAnzeigen();
}

QToolButton* TabellenNavigator::neuerKnopf(const QString& art, const QString& hinweis)
{
    auto* k = new QToolButton(this);
    // knopf finds the button by this name, so names must differ between bars in one window.
    k->setObjectName(objectName() + art);
    k->setToolTip(hinweis);
    k->setAccessibleName(hinweis);
    k->setAutoRaise(true);
    // Clicking a button leaves the keyboard focus in the grid.
    k->setFocusPolicy(Qt::NoFocus);
    layout()->addWidget(k);
    return k;
}

QToolButton* TabellenNavigator::knopf(const QString& art) const
{
    return findChild<QToolButton*>(objectName() + art);
}

void TabellenNavigator::zustandAnzeigen()
{
    const bool offen = m_tabelle.zustand() != TabellenZustand::Anzeigen;
    const bool daten = m_tabelle.anzahl() > 0;
    const int zeile = m_tabelle.aktuelleZeile();
    // As a data-aware navigator: moving is possible away from the ends, and while a record is open.
    m_erster->setEnabled(daten && (zeile > 0 || offen));
    m_zurueck->setEnabled(daten && (zeile > 0 || offen));
    m_weiter->setEnabled(daten && (zeile < m_tabelle.anzahl() - 1 || offen));
    m_letzter->setEnabled(daten && (zeile < m_tabelle.anzahl() - 1 || offen));
    m_einfuegen->setEnabled(true);
    // Delete also discards an insert buffer when the table has no posted records.
    m_loeschen->setEnabled(daten || m_tabelle.zustand() == TabellenZustand::Einfuegen);
    // Edit needs a record and a table that only shows.
    m_bearbeiten->setEnabled(daten && !offen);
    m_speichern->setEnabled(offen);
    m_abbrechen->setEnabled(offen);
    m_aktualisieren->setEnabled(true);
}

void TabellenNavigator::editorSchliessen()
{
    const QModelIndex index = m_grid.currentIndex();
    // commitData writes the editor's text through setData; closeEditor with NoHint closes it
    // without moving to another cell.
    if (QWidget* editor = index.isValid() ? m_grid.indexWidget(index) : nullptr) {
        QAbstractItemDelegate* delegat = m_grid.itemDelegateForIndex(index);
        emit delegat->commitData(editor);
        emit delegat->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void TabellenNavigator::schritt(void (Tabelle::*aktion)())
{
    editorSchliessen();
    // The mode before the step, to tell whether the step posted an open record.
    const bool offen = m_tabelle.zustand() != TabellenZustand::Anzeigen;
    befehlAusfuehren(m_dialoge, [&] { (m_tabelle.*aktion)(); });
    // Open before and showing after means the move posted the record.
    if (offen && m_tabelle.zustand() == TabellenZustand::Anzeigen)
        emit geaendert(); // leaving the record posted it
    zustandAnzeigen();
}

void TabellenNavigator::einfuegen()
{
    editorSchliessen();
    befehlAusfuehren(m_dialoge, [this] {
        m_tabelle.einfuegen();
        m_modell.pufferGeaendert();
    });
    // The new record's first cell that takes typing, ready for it.
    const int zeile = m_modell.rowCount() - 1;
    for (int spalte = 0; spalte < m_modell.columnCount(); ++spalte) {
        const QModelIndex index = m_modell.index(zeile, spalte);
        if (m_modell.flags(index).testFlag(Qt::ItemIsEditable)) {
            m_grid.setCurrentIndex(index);
            m_grid.scrollTo(index);
            m_grid.setFocus(Qt::OtherFocusReason);
            break;
        }
    }
    zustandAnzeigen();
}

QString TabellenNavigator::datensatzBeschreibung() const
{
    // The question names the record: its name (or bank name) and what tells it from others of that name.
    QStringList teile;
    // Trimmed text of a field, or empty when the table has no such field.
    const auto feld = [this](const char* name) {
        return m_tabelle.feldSuchen(QLatin1StringView(name)) ? m_tabelle.text(QLatin1StringView(name)).trimmed()
                                                             : QString();
    };
    // A bank code of "0" is left out; a record with a bank code and a name gives two blank lines,
    // then "bank code, name".
    if (const QString blz = feld("BLZ"); !blz.isEmpty() && blz != u"0")
        teile << blz;
    for (const char* name : {"Name", "Bez", "IBAN"})
        if (const QString wert = feld(name); !wert.isEmpty())
            teile << wert;
    // With nothing to name, the question stands alone.
    return teile.isEmpty() ? QString() : QStringLiteral("\n\n") + teile.join(QStringLiteral(", "));
}

void TabellenNavigator::loeschen()
{
    editorSchliessen();
    if (m_tabelle.zustand() == TabellenZustand::Einfuegen) {
        m_tabelle.abbrechen(); // a record never posted goes without asking
        zustandAnzeigen();
        return;
    }
    // Without a current record there is nothing to delete; declining the question also stops here.
    if (m_tabelle.aktuelleZeile() < 0
        || !m_dialoge.frage(QStringLiteral("Datensatz löschen?") + datensatzBeschreibung()))
        return;
    befehlAusfuehren(m_dialoge, [this] { m_tabelle.loeschen(); });
    emit geaendert();
    zustandAnzeigen();
}

void TabellenNavigator::bearbeiten()
{
    befehlAusfuehren(m_dialoge, [this] { m_tabelle.bearbeiten(); });
    // Resets the model so the edited row is read from the record buffer.
    m_modell.pufferGeaendert();
    const QModelIndex index = m_grid.currentIndex();
    // Opens the editor in the current cell when that column is editable.
    if (index.isValid() && m_modell.flags(index).testFlag(Qt::ItemIsEditable))
        m_grid.edit(index);
    zustandAnzeigen();
}

void TabellenNavigator::speichern()
{
    editorSchliessen();
    // Nothing open, nothing to post.
    if (m_tabelle.zustand() == TabellenZustand::Anzeigen)
        return;
    befehlAusfuehren(m_dialoge, [this] { m_tabelle.post(); });
    emit geaendert();
    zustandAnzeigen();
}

void TabellenNavigator::abbrechen()
{
    const QModelIndex index = m_grid.currentIndex();
    if (QWidget* editor = index.isValid() ? m_grid.indexWidget(index) : nullptr)
        emit m_grid.itemDelegateForIndex(index)->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    m_tabelle.abbrechen();
    zustandAnzeigen();
}
