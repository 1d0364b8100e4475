/*
 * Builds the recipient page: the store grid with its editable model and navigator, search fields,
 * an ID filter field, a sort choice and commands that copy recipients into the transfer list. Sort
 * buttons and search fields share indices into kSortFelder, and after each model reset
 * sortierungAnzeigen marks the button for the store's own sort order. speicherAnzeigen enables or
 * hides the controls that need recipients and runs again after a reset, a delete-all or a change
 * of the filter. tabellenBinden must run before anything that uses m_modell.
 */
#include "app/SeiteEmpfaenger.h"

#include "ui_SeiteEmpfaenger.h"

#include "app/AppZustand.h"
#include "app/Befehl.h"
#include "app/FormularGrenzen.h"
#include "app/TabellenModell.h"
#include "app/TabellenNavigator.h"
#include "app/WidgetHelfer.h"
#include "bankcodes/BLZSuche.h"
#include "platform/Konvertierung.h"
#include "stores/Empfaengerspeicher.h"

#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QMenu>

namespace {

// The sort choices in the order of their ids, with the field each sorts by.
const char16_t* const kSortFelder[] = {u"Name", u"IBAN", u"BIC", u"VerwZweck", u"VersCode", u"ID"};

} // namespace
#include "printing/DatenbankDruck.h"

SeiteEmpfaenger::SeiteEmpfaenger(AppZustand& zustand, QWidget* eltern)
    : QWidget(eltern), ui(std::make_unique<Ui::SeiteEmpfaenger>()), m_zustand(zustand)
{
    ui->setupUi(this);
    formularGrenzenSetzen(*this);
    m_sortierung = new QButtonGroup(this);
    int wahl = 0;
    // Ids 0 to 5 index kSortFelder, e.g. RadEmpfSortVersCode gets id 4 and sorts by "VersCode".
    for (QRadioButton* r : {ui->RadEmpfSortName, ui->RadEmpfSortIBAN, ui->RadEmpfSortBIC, ui->RadEmpfSortVerwZweck,
                            ui->RadEmpfSortVersCode, ui->RadEmpfSortID})
        m_sortierung->addButton(r, wahl++);
    connect(m_sortierung, &QButtonGroup::idClicked, this, &SeiteEmpfaenger::sortieren);
    // EdiEmpfFilter shares this filter with the four search fields but is handled apart in
    // eventFilter; it is not in suchen's table.
    for (QLineEdit* feld : {ui->LEdiEmpfSearch, ui->LEdiEmpfIBANSearch, ui->LEdiEmpfBICSearch, ui->LEdiEmpfVZweckSearch,
                            ui->EdiEmpfFilter}) {
        feld->installEventFilter(this);
        feld->setProperty("hilfeKontext", 4001);
    }
    connect(ui->BtnEmpfDBUseAll, &QPushButton::clicked, this, &SeiteEmpfaenger::PopEmpfDBUseAllClick);
    connect(ui->BtnEmpfDBUseID, &QPushButton::clicked, this, &SeiteEmpfaenger::PopEmpfDBUseIDClick);
    connect(ui->BtnEmpfDelAll, &QPushButton::clicked, this, &SeiteEmpfaenger::BtnEmpfDelAllClick);
    connect(ui->PnlEmpfDelFilter, &QPushButton::clicked, this, &SeiteEmpfaenger::PnlEmpfDelFilterClick);

    m_popEmpf = new QMenu(ui->DBGridEmpf);
    m_popEmpf->setObjectName(QStringLiteral("PopEmpfDB"));
    m_popUse = menueEintrag(m_popEmpf, "PopEmpfDBUse", QStringLiteral("für neuen Datensatz verwenden"));
    m_popUseAll = menueEintrag(m_popEmpf, "PopEmpfDBUseAll", QStringLiteral("alle Einträge verwenden"));
    connect(m_popUse, &QAction::triggered, this, &SeiteEmpfaenger::verwenden);
    connect(m_popUseAll, &QAction::triggered, this, &SeiteEmpfaenger::PopEmpfDBUseAllClick);
    // Each entry is enabled only when it can act: the single take-over needs a current row, the
    // one for all needs anzahl above zero.
    connect(ui->DBGridEmpf, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        m_popUse->setEnabled(m_zustand.daten.empf.aktuelleZeile() >= 0);
        m_popUseAll->setEnabled(m_zustand.daten.empf.anzahl() > 0);
        m_popEmpf->popup(ui->DBGridEmpf->viewport()->mapToGlobal(pos));
    });
    // A double click calls the same verwenden signal as the menu entry.
    connect(ui->DBGridEmpf, &QAbstractItemView::doubleClicked, this, &SeiteEmpfaenger::verwenden);
    connect(ui->BtnEmpfDBDrucken, &QPushButton::clicked, this, &SeiteEmpfaenger::BtnEmpfDBDruckenClick);
}

void SeiteEmpfaenger::BtnEmpfDBDruckenClick()
{
    // The store is printed under the title "Empfänger-Datenbank"; page progress is forwarded as
    // druckFortschritt.
    druckAusfuehren(
        m_zustand.dialoge, m_zustand.liste, QStringLiteral("Empfänger-Datenbank"),
        [this](const DruckFortschritt& f) {
            datenbankDruckClick(m_zustand.daten.empf, DatenbankTabelle::Empfaenger, m_zustand.drucker,
                                m_zustand.dialoge, f);
        },
        [this](int seite, int seiten) { emit druckFortschritt(seite, seiten); });
}

SeiteEmpfaenger::~SeiteEmpfaenger()
{
    // Detached before the delete, so the grid never holds a freed model.
    ui->DBGridEmpf->setModel(nullptr);
    delete m_modell;
}

void SeiteEmpfaenger::tabellenBinden()
{
    using S = TabellenModell::Spalte;
    m_modell = new TabellenModell(m_zustand.daten.empf,
                                  {S{"ID", {}}, S{"Name", "Empfänger"}, S{"IBAN", {}}, S{"BIC", {}}, S{"Betrag", {}},
                                   S{"VerwZweck", "Verwendungszweck"}, S{"VersCode", "Verw.-Code"}},
                                  this);
    m_modell->setzeBearbeitbar(&m_zustand.dialoge);
    m_modell->ansichtBinden(ui->DBGridEmpf);
    datenbankGridEinrichten(ui->DBGridEmpf);
    m_navi = new TabellenNavigator(QStringLiteral("DBNavEmpf"), *m_modell, *ui->DBGridEmpf, m_zustand.dialoge, this);
    ui->layoutEmpfLeiste->addWidget(m_navi);
    // After any reset of the model the controls and the marked sort choice are brought up to date.
    connect(m_modell, &QAbstractItemModel::modelReset, this, &SeiteEmpfaenger::speicherAnzeigen);
    connect(m_modell, &QAbstractItemModel::modelReset, this, &SeiteEmpfaenger::sortierungAnzeigen);
    speicherAnzeigen();
    sortierungAnzeigen();
}

QString SeiteEmpfaenger::sortierung() const
{
    // The first entry of the store's sort list, or an empty string when that list is empty, since
    // QList::value gives a default value out of range.
    return m_zustand.daten.empf.sortierung().value(0);
}

void SeiteEmpfaenger::sortierungSetzen(const QString& feld)
{
    // Sorts only for a known field that differs from the current one, so setting the present order
    // again does not sort anew; sortierungAnzeigen then marks the button either way.
    for (int wahl = 0; wahl < int(std::size(kSortFelder)); ++wahl)
        if (feld == QStringView(kSortFelder[wahl]) && feld != sortierung())
            sortieren(wahl);
    sortierungAnzeigen();
}

void SeiteEmpfaenger::sortierungAnzeigen()
{
    // With an empty or unknown field no button is checked anew, and the previous mark stays.
    const QString feld = sortierung();
    for (int wahl = 0; wahl < int(std::size(kSortFelder)); ++wahl)
        if (feld == QStringView(kSortFelder[wahl]))
            m_sortierung->button(wahl)->setChecked(true);
}

void SeiteEmpfaenger::speicherAnzeigen()
{
    // The store counts as present while it holds a recipient, filtered out or not.
    const bool vorhanden = m_zustand.daten.empf.anzahlGesamt() > 0;
    ui->GrpEmpfDatSearch->setVisible(vorhanden);
    ui->RadGrEmpfSort->setEnabled(vorhanden);
    ui->BtnEmpfDBUseAll->setEnabled(vorhanden);
    ui->BtnEmpfDBUseID->setEnabled(vorhanden);
    ui->BtnEmpfDelAll->setEnabled(vorhanden);
    filterPanelAnzeigen(ui->PnlEmpfDelFilter, m_zustand.daten.empf);
}

bool SeiteEmpfaenger::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (ereignis->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent*>(ereignis)->key();
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
            if (objekt == ui->EdiEmpfFilter) {
                // The field's text is copied and written back into the field after the filter
                // command; speicherAnzeigen then shows the panel and controls for the new filter.
                QString text = ui->EdiEmpfFilter->text();
                befehlAusfuehren(m_zustand.dialoge,
                                 [&] { idFilterSetzen(m_zustand.daten.empf, text, m_zustand.dialoge); });
                ui->EdiEmpfFilter->setText(text);
                speicherAnzeigen();
            } else {
                suchen(static_cast<QLineEdit*>(objekt));
            }
            // Enter is consumed in both cases, so the line edit never receives it.
            return true;
        }
    }
    return QWidget::eventFilter(objekt, ereignis);
}

void SeiteEmpfaenger::sortieren(int wahl)
{
    // Ids outside 0 to 5 are ignored.
    if (wahl < 0 || wahl >= int(std::size(kSortFelder)))
        return;
    m_sortierung->button(wahl)->setChecked(true);
    befehlAusfuehren(m_zustand.dialoge, [&] { m_zustand.daten.empf.sortieren(QStringView(kSortFelder[wahl])); });
}

void SeiteEmpfaenger::suchen(QLineEdit* feld)
{
    // Each field searches by its own sort choice: name, IBAN, BIC, remittance text.
    const struct {
        QLineEdit* feld;
        int wahl;
    } felder[] = {{ui->LEdiEmpfSearch, 0},
                  {ui->LEdiEmpfIBANSearch, 1},
                  {ui->LEdiEmpfBICSearch, 2},
                  {ui->LEdiEmpfVZweckSearch, 3}};
    // A field not in the table matches nothing and no search runs. E.g. LEdiEmpfBICSearch marks id
    // 2 and searches by "BIC".
    for (const auto& f : felder) {
        if (f.feld != feld)
            continue;
        m_sortierung->button(f.wahl)->setChecked(true);
        befehlAusfuehren(m_zustand.dialoge, [&] {
            tabelleDurchsuchen(m_zustand.daten.empf, QStringView(kSortFelder[f.wahl]), feld->text());
            feld->clear();
        });
    }
}

void SeiteEmpfaenger::alleVerwenden(std::optional<int> nurId)
{
    // With an empty store nothing runs and alleVerwendet is not emitted.
    if (m_zustand.daten.empf.anzahlGesamt() == 0)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int anzahl = 0;
    // The free function returns the number of recipients it appended; nurId is passed on
    // unchanged.
    befehlAusfuehren(m_zustand.dialoge,
                     [&] { anzahl = ::PopEmpfDBUseAllClick(m_zustand.daten.empf, m_zustand.liste, nurId); });
    QApplication::restoreOverrideCursor();
    // Status field 3 names the count only when something was appended, while alleVerwendet is
    // emitted even for zero.
    if (anzahl > 0)
        m_zustand.liste.setzeStatusFeld(
            3, QStringLiteral("%1 Empfänger in die Überweisungsliste übernommen").arg(anzahlText(anzahl)));
    emit alleVerwendet();
}

void SeiteEmpfaenger::PopEmpfDBUseAllClick()
{
    alleVerwenden(std::nullopt);
}

void SeiteEmpfaenger::PopEmpfDBUseIDClick()
{
    if (m_zustand.daten.empf.anzahlGesamt() == 0)
        return;
    std::optional<int> id;
    // The question runs as a command too; without an ID in the answer nothing is taken.
    befehlAusfuehren(m_zustand.dialoge, [&] { id = alleMitIdFragen(m_zustand.dialoge); });
    if (id)
        alleVerwenden(id);
}

void SeiteEmpfaenger::BtnEmpfDelAllClick()
{
    // The store may have been emptied, so the controls are brought up to date after the command.
    befehlAusfuehren(m_zustand.dialoge, [this] { alleDatensaetzeLoeschen(m_zustand.daten.empf, m_zustand.dialoge); });
    speicherAnzeigen();
}

void SeiteEmpfaenger::PnlEmpfDelFilterClick()
{
    // Lifting the filter runs outside befehlAusfuehren; panel and controls are brought up to date
    // after it.
    m_zustand.daten.empf.filterAufheben();
    speicherAnzeigen();
}
