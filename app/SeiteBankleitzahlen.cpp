/*
 * Builds the bank code page over the shared AppZustand: the read-only directory grid, the editable
 * favourites grid and the list of deleted bank codes, all bound in tabellenBinden once the tables
 * are loaded. Search fields and sort buttons share one index into kSortFelder, so a search also
 * marks the sort choice of its field. The entry PopBLZAddToDaten hands the current bank back
 * through bankUebernehmen to the field that "..." came from, as suchenFuer recorded it. Imports
 * run through einlesen, which locks the button and shows progress, and on success refreshes the
 * captions and announces the new directory.
 */
#include "app/SeiteBankleitzahlen.h"

#include "ui_SeiteBankleitzahlen.h"

#include "app/AppZustand.h"
#include "app/Befehl.h"
#include "app/FormularGrenzen.h"
#include "app/StringTabellenModell.h"
#include "app/TabellenModell.h"
#include "app/TabellenNavigator.h"
#include "app/WidgetHelfer.h"
#include "bankcodes/BLZImport.h"
#include "printing/DatenbankDruck.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>

namespace {

// The sort choices in the order of their ids, with the field each sorts by.
const char16_t* const kSortFelder[] = {u"BLZ", u"BIC", u"Bez", u"BezKurz", u"PLZ", u"Ort"};

} // namespace

SeiteBankleitzahlen::SeiteBankleitzahlen(AppZustand& zustand, QWidget* eltern)
    : QWidget(eltern), ui(std::make_unique<Ui::SeiteBankleitzahlen>()), m_zustand(zustand)
{
    ui->setupUi(this);
    formularGrenzenSetzen(*this);
    connect(ui->BtnBLZeinlesen, &QPushButton::clicked, this, &SeiteBankleitzahlen::BtnBLZeinlesenClick);
    // Each navigator button gets a standard icon and calls one stepping member of the directory's
    // Tabelle through a member pointer, e.g. DBNavBLZLetzter calls Tabelle::letzter on
    // m_zustand.daten.blz.tabelle.
    const auto navigator = [this](QToolButton* knopf, QStyle::StandardPixmap symbol, void (Tabelle::*schritt)()) {
        knopf->setIcon(style()->standardIcon(symbol));
        connect(knopf, &QToolButton::clicked, this, [this, schritt] { (m_zustand.daten.blz.tabelle.*schritt)(); });
    };
    navigator(ui->DBNavBLZErster, QStyle::SP_MediaSkipBackward, &Tabelle::erster);
    navigator(ui->DBNavBLZZurueck, QStyle::SP_MediaSeekBackward, &Tabelle::vorheriger);
    navigator(ui->DBNavBLZWeiter, QStyle::SP_MediaSeekForward, &Tabelle::naechster);
    navigator(ui->DBNavBLZLetzter, QStyle::SP_MediaSkipForward, &Tabelle::letzter);
    // The deletions grid is watched only for losing the focus; the eventFilter passes its other
    // events on.
    ui->GridBLZLoesch->installEventFilter(this);

    m_sortierung = new QButtonGroup(this);
    int wahl = 0;
    // Ids 0 to 5 follow the order of kSortFelder, so the id of a clicked button indexes the field
    // to sort by, e.g. RadBLZSortPLZ gets id 4 and sorts by "PLZ".
    for (QRadioButton* r : {ui->RadBLZSortBLZ, ui->RadBLZSortBIC, ui->RadBLZSortBez, ui->RadBLZSortBezKurz,
                            ui->RadBLZSortPLZ, ui->RadBLZSortOrt})
        m_sortierung->addButton(r, wahl++);
    connect(m_sortierung, &QButtonGroup::idClicked, this, &SeiteBankleitzahlen::sortieren);
    // Enter in these fields is caught in eventFilter and handed to suchen.
    for (QLineEdit* feld : {ui->LabEdiBLZSuch, ui->LabEdiBICsuch, ui->LabEdiBezSuch, ui->LabEdiKurzBezSuch,
                            ui->LabEdiPLZSuch, ui->LabEdiOrtSuch}) {
        feld->installEventFilter(this);
        feld->setProperty("hilfeKontext", 4002);
    }

    m_popBLZ = new QMenu(ui->DBGridBLZ);
    m_popBLZ->setObjectName(QStringLiteral("PopBLZ"));
    m_popFav = menueEintrag(m_popBLZ, "PopBLZAddToFav", QStringLiteral("zu den Favoriten hinzufügen"));
    // The caption of this entry depends on the search origin; it starts with the one for no
    // origin, and suchenFuer replaces it.
    m_popDaten = menueEintrag(m_popBLZ, "PopBLZAddToDaten", PopBLZAddToDatenText(SuchHerkunft::Keine));
    connect(m_popFav, &QAction::triggered, this, &SeiteBankleitzahlen::PopBLZAddToFavClick);
    connect(m_popDaten, &QAction::triggered, this, &SeiteBankleitzahlen::PopBLZAddToDatenClick);
    connect(ui->DBGridBLZ, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // Both entries need a current bank.
        const bool bank = m_zustand.daten.blz.tabelle.aktuelleZeile() >= 0;
        m_popFav->setEnabled(bank);
        m_popDaten->setEnabled(bank);
        m_popBLZ->popup(ui->DBGridBLZ->viewport()->mapToGlobal(pos));
    });
    // Come here through "...", a double click takes the bank back as the entry does.
    connect(ui->DBGridBLZ, &QAbstractItemView::doubleClicked, this, [this] {
        if (m_herkunft != SuchHerkunft::Keine)
            PopBLZAddToDatenClick();
    });
    connect(ui->BtnBLZFavDruck, &QPushButton::clicked, this, &SeiteBankleitzahlen::BtnBLZFavDruckClick);
}

void SeiteBankleitzahlen::BtnBLZFavDruckClick()
{
    // The favourites table is painted under the title "BLZ-Favoriten"; each page's progress goes
    // out as druckFortschritt.
    druckAusfuehren(
        m_zustand.dialoge, m_zustand.liste, QStringLiteral("BLZ-Favoriten"),
        [this](const DruckFortschritt& f) {
            datenbankDruckClick(m_zustand.daten.fav, DatenbankTabelle::Favoriten, m_zustand.drucker, m_zustand.dialoge,
                                f);
        },
        [this](int seite, int seiten) { emit druckFortschritt(seite, seiten); });
}

SeiteBankleitzahlen::~SeiteBankleitzahlen()
{
    // Views are detached before their models are deleted, so no view keeps a pointer to a freed
    // model while the page's children are torn down.
    for (QTableView* grid : {ui->DBGridBLZ, ui->DBGridBLZFav, ui->GridBLZLoesch})
        grid->setModel(nullptr);
    delete m_modellBLZ;
    delete m_modellFav;
    delete m_modellLoesch;
}

bool SeiteBankleitzahlen::eventFilter(QObject* objekt, QEvent* ereignis)
{
    // Losing the focus on the deletions grid is only reported; the event still goes on to the base
    // filter.
    if (objekt == ui->GridBLZLoesch && ereignis->type() == QEvent::FocusOut)
        emit loeschListeVerlassen();
    // Every other watched object is one of the six search fields, hence the cast. Enter is
    // consumed by returning true, so the line edit never sees it; other keys pass through.
    if (ereignis->type() == QEvent::KeyPress && objekt != ui->GridBLZLoesch) {
        const int taste = static_cast<QKeyEvent*>(ereignis)->key();
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
            suchen(static_cast<QLineEdit*>(objekt));
            return true;
        }
    }
    return QWidget::eventFilter(objekt, ereignis);
}

void SeiteBankleitzahlen::tabellenBinden()
{
    using S = TabellenModell::Spalte;
    // The directory model stays read-only, unlike the favourites, which get setzeBearbeitbar and
    // their own navigator placed first in their bar.
    m_modellBLZ
        = new TabellenModell(m_zustand.daten.blz.tabelle,
                             {S{"BLZ", {}}, S{"BIC", {}}, S{"Bez", "Bezeichnung"}, S{"BezKurz", "Kurzbezeichnung"},
                              S{"PLZ", {}}, S{"Ort", {}}, S{"NachBLZ", "Folge-BLZ"}},
                             this);
    m_modellFav = new TabellenModell(m_zustand.daten.fav,
                                     {S{"BLZ", {}}, S{"BIC", {}}, S{"Bez", "Bezeichnung"},
                                      S{"BezKurz", "Kurzbezeichnung"}, S{"PLZ", {}}, S{"Ort", {}}},
                                     this);
    m_modellBLZ->ansichtBinden(ui->DBGridBLZ);
    m_modellFav->setzeBearbeitbar(&m_zustand.dialoge);
    m_modellFav->ansichtBinden(ui->DBGridBLZFav);
    m_naviFav = new TabellenNavigator(QStringLiteral("DBNaviBLZFav"), *m_modellFav, *ui->DBGridBLZFav,
                                      m_zustand.dialoge, this);
    ui->layoutBLZFavNavi->insertWidget(0, m_naviFav);
    datenbankGridEinrichten(ui->DBGridBLZ);
    datenbankGridEinrichten(ui->DBGridBLZFav);
    m_modellLoesch = new StringTabellenModell(m_zustand.daten.blz.loeschungen, {}, this);
    m_modellLoesch->ansichtBinden(ui->GridBLZLoesch);
    ui->GridBLZLoesch->verticalHeader()->hide();
    ui->GridBLZLoesch->clearSelection();

    // Captions and the record count text are filled only now, since they come from the loaded
    // directory.
    infoAnzeigen();
    ui->PnlBLZDatSaetze->setText(m_zustand.daten.blzDatensaetze);
    sucheFreigeben();
}

void SeiteBankleitzahlen::sucheFreigeben()
{
    // Without a loaded directory the search group is hidden and the sort choice greyed.
    ui->GrBoxBLZsuch->setVisible(m_zustand.daten.blz.geladen);
    ui->RadGrBLZSort->setEnabled(m_zustand.daten.blz.geladen);
}

void SeiteBankleitzahlen::sortieren(int wahl)
{
    // Ids outside 0 to 5 are ignored; the button is checked here so the marked choice matches the
    // order the table is put in.
    if (wahl < 0 || wahl >= int(std::size(kSortFelder)))
        return;
    m_sortierung->button(wahl)->setChecked(true);
    befehlAusfuehren(m_zustand.dialoge, [&] { m_zustand.daten.blz.tabelle.sortieren(QStringView(kSortFelder[wahl])); });
}

void SeiteBankleitzahlen::suchen(QLineEdit* feld)
{
    const QLineEdit* felder[] = {ui->LabEdiBLZSuch,     ui->LabEdiBICsuch, ui->LabEdiBezSuch,
                                 ui->LabEdiKurzBezSuch, ui->LabEdiPLZSuch, ui->LabEdiOrtSuch};
    // The field's position in this array is its sort index; a field not in it gives 6, one past
    // the end, and nothing is searched. E.g. LabEdiBICsuch gives 1, searches by "BIC" and marks
    // RadBLZSortBIC.
    const int wahl = int(std::find(std::begin(felder), std::end(felder), feld) - std::begin(felder));
    if (wahl >= int(std::size(felder)))
        return;
    m_sortierung->button(wahl)->setChecked(true);
    befehlAusfuehren(m_zustand.dialoge, [&] {
        tabelleDurchsuchen(m_zustand.daten.blz.tabelle, QStringView(kSortFelder[wahl]), feld->text());
        feld->clear();
    });
}

void SeiteBankleitzahlen::suchenFuer(SuchHerkunft herkunft)
{
    // The origin is held until PopBLZAddToDatenClick takes a bank, and the menu entry's caption
    // names the field it will fill.
    m_herkunft = herkunft;
    m_popDaten->setText(PopBLZAddToDatenText(herkunft));
    ui->LabEdiBICsuch->setFocus(Qt::OtherFocusReason);
}

void SeiteBankleitzahlen::PopBLZAddToFavClick()
{
    befehlAusfuehren(m_zustand.dialoge, [this] {
        // The favourites grid scrolls to the favourites' current row only when the add reported
        // success.
        if (::PopBLZAddToFavClick(m_zustand.daten.blz.tabelle, m_zustand.daten.fav))
            ui->DBGridBLZFav->scrollTo(m_modellFav->index(m_zustand.daten.fav.aktuelleZeile(), 0));
    });
}

void SeiteBankleitzahlen::PopBLZAddToDatenClick()
{
    const Tabelle& blz = m_zustand.daten.blz.tabelle;
    if (blz.aktuelleZeile() < 0)
        return; // no bank, nothing to take
    // The bank code comes from the integer field and is turned into decimal text, as BankAuswahl
    // holds it; BIC and short name are taken as stored.
    const BankAuswahl bank{QString::number(blz.ganzzahl(u"BLZ")), blz.text(u"BIC"), blz.text(u"BezKurz")};
    // The origin is copied before the reset so the signal still carries it; a second take-over
    // without a new "..." goes out with Keine.
    const SuchHerkunft herkunft = m_herkunft;
    m_herkunft = SuchHerkunft::Keine; // the caption stays until the next "..." sets it
    emit bankUebernehmen(herkunft, bank);
}

void SeiteBankleitzahlen::infoAnzeigen()
{
    ui->PnlBLZVersionsinfo->setText(m_zustand.daten.blz.versionsInfo);
    // The edition panel is hidden while the directory has no edition text; the deletions caption
    // changes only when the directory supplies one, otherwise the current title stays.
    ui->PnlBLZVersionsinfo->setVisible(!m_zustand.daten.blz.versionsInfo.isEmpty());
    if (!m_zustand.daten.blz.loeschungenTitel.isEmpty())
        ui->GrBoxBLZLoesch->setTitle(m_zustand.daten.blz.loeschungenTitel);
    ui->GridBLZLoesch->resizeColumnsToContents();
    // Both columns whole, with room for the scroll bar: the list of deletions is never scrolled sideways.
    QTableView* loesch = ui->GridBLZLoesch;
    // The minimum width adds the frame on both sides, the vertical scroll bar, the row header if
    // shown, and every column. E.g. frame 1, scroll bar 16, hidden header and columns of 80 and
    // 120 give 2 + 16 + 0 + 200 = 218.
    int breite = 2 * loesch->frameWidth() + loesch->verticalScrollBar()->sizeHint().width()
        + (loesch->verticalHeader()->isHidden() ? 0 : loesch->verticalHeader()->width());
    for (int s = 0; s < loesch->horizontalHeader()->count(); ++s)
        breite += loesch->horizontalHeader()->sectionSize(s);
    loesch->setMinimumWidth(breite);
}

void SeiteBankleitzahlen::BtnBLZeinlesenClick()
{
    // The import of a chosen file gets the panel and progress callbacks from einlesen and reads
    // into the directory held in the state.
    einlesen([this](const auto& panelText, const auto& fortschritt) {
        return ::BtnBLZeinlesenClick(m_zustand.daten.blz, m_zustand.dialoge, m_zustand.arbeitsverzeichnis, panelText,
                                     fortschritt);
    });
}

QString SeiteBankleitzahlen::mitgeliefertesEinlesen()
{
    const BLZEinlesenErgebnis e = einlesen([this](const auto& panelText, const auto& fortschritt) {
        return blzDateiEinlesen(m_zustand.daten.blz, m_zustand.dialoge, mitgeliefertesVerzeichnis(),
                                m_zustand.arbeitsverzeichnis, panelText, fortschritt, false);
    });
    // Only a successful read returns its message; otherwise the caller gets an empty string.
    return e.eingelesen ? e.meldung : QString();
}

BLZEinlesenErgebnis SeiteBankleitzahlen::einlesen(
    const std::function<BLZEinlesenErgebnis(const std::function<void(const QString&)>&, const BLZFortschritt&)>& import)
{
    // A second import while one runs returns a default-constructed result at once; the flag is
    // needed because the progress callbacks process events.
    if (m_importLaeuft)
        return {};
    m_importLaeuft = true;
    ui->BtnBLZeinlesen->setEnabled(false);
    ui->ProgressBar1->setValue(0);
    ui->ProgressBar1->show();
    // Button, bar and cursor are set up before the import and undone after it in reverse order.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString panelVorher = ui->PnlBLZDatSaetze->text();
    BLZEinlesenErgebnis ergebnis;
    befehlAusfuehren(m_zustand.dialoge, [&] {
        ergebnis = import(
            [this](const QString& text) {
                ui->PnlBLZDatSaetze->setText(text);
                // Events are processed so panel and bar repaint during a long import; user input
                // is excluded so no click starts another command meanwhile.
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            },
            [this](int prozent) {
                ui->ProgressBar1->setValue(prozent);
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            });
    });
    QApplication::restoreOverrideCursor();
    ui->ProgressBar1->hide();
    ui->BtnBLZeinlesen->setEnabled(true);
    m_importLaeuft = false;
    // After a failure the panel says what it said before: the old directory is still the one in use.
    ui->PnlBLZDatSaetze->setText(ergebnis.eingelesen ? ergebnis.datensaetzeText : panelVorher);
    if (ergebnis.eingelesen) {
        infoAnzeigen(); // the import wrote the deletions and the edition anew
        m_sortierung->button(0)->setChecked(true); // a new directory is in bank code order
    }
    // Only the first successful import, made while the directory was not loaded, frees the search
    // and emits verzeichnisNeuGeladen; every successful import emits verzeichnisEingelesen.
    if (ergebnis.eingelesen && !m_zustand.daten.blz.geladen) {
        // A first import makes the directory usable at once, not only after the next start.
        m_zustand.daten.blz.geladen = true;
        sucheFreigeben();
        emit verzeichnisNeuGeladen();
    }
    if (ergebnis.eingelesen)
        emit verzeichnisEingelesen();
    return ergebnis;
}
