/*
 * Runs the page for the originator: the form fields of the transfer's originator and a grid over
 * the stored originators in m_zustand.daten.auftr. tabellenBinden builds the grid's model and
 * navigator; the constructor does not. Every change to the store goes through befehlAusfuehren and
 * is followed by speicherAnzeigen, which sets the filter controls to the store's state. daten()
 * gathers the form into an AuftraggeberDaten for saving. The setters fill the form from a stored
 * record, an import, single fields or remembered values, each touching only its own fields.
 */
#include "app/SeiteAuftraggeber.h"

#include "exchange/ExcelDatei.h"

#include "ui_SeiteAuftraggeber.h"

#include "app/AppZustand.h"
#include "app/Befehl.h"
#include "app/FormularGrenzen.h"
#include "app/TabellenModell.h"
#include "app/TabellenNavigator.h"
#include "app/WidgetHelfer.h"
#include "bankcheck/IbanPruefung.h"
#include "printing/DatenbankDruck.h"
#include "stores/Auftraggeberspeicher.h"
#include "stores/Empfaengerspeicher.h"
#include "transfers/VerwendungszweckCodes.h"

#include <algorithm>

#include <QActionGroup>
#include <QDate>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>

SeiteAuftraggeber::SeiteAuftraggeber(AppZustand& zustand, QWidget* eltern)
    : QWidget(eltern), ui(std::make_unique<Ui::SeiteAuftraggeber>()), m_zustand(zustand)
{
    ui->setupUi(this);
    formularGrenzenSetzen(*this);
    // The list is read-only: a typed text stays in the edit field and is never added as an entry.
    ui->ComboAuftrPurpCode->addItems(verwendungszweckEintraege());
    ui->ComboAuftrPurpCode->setInsertPolicy(QComboBox::NoInsert);
    // F1 in any of them opens the help of the general and originator data.
    for (QWidget* feld : {static_cast<QWidget*>(ui->LEdiAuftrAuftrgeber), static_cast<QWidget*>(ui->LEdiAuftrOrt),
                          static_cast<QWidget*>(ui->LEdiAuftrIBAN), static_cast<QWidget*>(ui->LEdiAuftrBIC),
                          static_cast<QWidget*>(ui->LEdiAuftrID), static_cast<QWidget*>(ui->LabEdiAuftrGlaubID),
                          static_cast<QWidget*>(ui->LEdiAuftrPID), static_cast<QWidget*>(ui->MEdiAuftrAusfDat),
                          static_cast<QWidget*>(ui->ComboAuftrPurpCode)})
        feld->setProperty("hilfeKontext", 2001);
    ui->MEdiAuftrAusfDat->setText(heuteAlsText());

    connect(ui->BtnAuftrSpeich, &QToolButton::clicked, this, &SeiteAuftraggeber::BtnAuftrSpeichClick);
    connect(ui->BtnAuftrBICsuch, &QToolButton::clicked, this,
            [this] { emit bankSuchen(SuchHerkunft::AuftraggeberBIC); });
    connect(ui->PnlAuftrDelFilter, &QPushButton::clicked, this, &SeiteAuftraggeber::PnlAuftrDelFilterClick);
    // Its keys are sorted in eventFilter: Enter applies the filter, and other printable keys are
    // checked one by one.
    ui->EdiAuftrFilter->installEventFilter(this);
    ui->EdiAuftrFilter->setProperty("hilfeKontext", 2001);

    // Parented to the grid, so it goes when the grid does.
    m_popAuftr = new QMenu(ui->DBGridAuftrDB);
    m_popAuftr->setObjectName(QStringLiteral("PopAuftrDB"));
    m_popUse = menueEintrag(m_popAuftr, "PopAuftrUse", QStringLiteral("Aktuellen Eintrag verwenden"));
    QMenu* sortierung = m_popAuftr->addMenu(QStringLiteral("Sortierung"));
    sortierung->setObjectName(QStringLiteral("PopAuftrSort"));
    m_popSortID = menueEintrag(sortierung, "PopAuftrIDSort", QStringLiteral("ID"));
    m_popSortName = menueEintrag(sortierung, "PopAuftrNameSort", QStringLiteral("Name"));
    auto* gruppe = new QActionGroup(this);
    // The group makes the two sort entries exclusive.
    for (QAction* a : {m_popSortID, m_popSortName}) {
        a->setCheckable(true);
        gruppe->addAction(a);
    }
    m_popSortID->setChecked(true);
    m_popAuftr->addSeparator();
    m_popDelAll = menueEintrag(m_popAuftr, "PopAuftrDelAll", QStringLiteral("Alle Datensätze löschen"));
    QAction* csv = menueEintrag(m_popAuftr, "PopAuftrCsvImport", QStringLiteral("csv-Datei importieren"));
    connect(m_popUse, &QAction::triggered, this, &SeiteAuftraggeber::PopAuftrUseClick);
    connect(m_popSortID, &QAction::triggered, this, [this] { PopAuftrIDSortClick(false); });
    connect(m_popSortName, &QAction::triggered, this, [this] { PopAuftrIDSortClick(true); });
    connect(m_popDelAll, &QAction::triggered, this, &SeiteAuftraggeber::PopAuftrDelAllClick);
    connect(csv, &QAction::triggered, this, &SeiteAuftraggeber::PopAuftrCsvImportClick);
    connect(ui->DBGridAuftrDB, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // Enabled anew at each opening: "verwenden" needs a current row, and "alle löschen" needs
        // at least one record.
        m_popUse->setEnabled(m_zustand.daten.auftr.aktuelleZeile() >= 0);
        m_popDelAll->setEnabled(m_zustand.daten.auftr.anzahlGesamt() > 0);
        // The position arrives in viewport coordinates, so it is mapped from the viewport, not
        // from the grid.
        m_popAuftr->popup(ui->DBGridAuftrDB->viewport()->mapToGlobal(pos));
    });
    connect(ui->DBGridAuftrDB, &QAbstractItemView::doubleClicked, this, &SeiteAuftraggeber::PopAuftrUseClick);
    connect(ui->BtnAuftrDBPrint, &QPushButton::clicked, this, &SeiteAuftraggeber::BtnAuftrDBPrintClick);
}

void SeiteAuftraggeber::BtnAuftrDBPrintClick()
{
    druckAusfuehren(
        m_zustand.dialoge, m_zustand.liste, QStringLiteral("Auftraggeber-Datenbank"),
        [this](const DruckFortschritt& f) {
            datenbankDruckClick(m_zustand.daten.auftr, DatenbankTabelle::Auftraggeber, m_zustand.drucker,
                                m_zustand.dialoge, f);
        },
        [this](int seite, int seiten) { emit druckFortschritt(seite, seiten); });
}

SeiteAuftraggeber::~SeiteAuftraggeber()
{
    // The view lets go of the model before it is deleted, so it never keeps a pointer to a deleted
    // model.
    ui->DBGridAuftrDB->setModel(nullptr);
    delete m_modell;
}

void SeiteAuftraggeber::tabellenBinden()
{
    using S = TabellenModell::Spalte;
    m_modell = new TabellenModell(m_zustand.daten.auftr,
                                  {S{"ID", {}}, S{"Name", "Auftraggeber"}, S{"Ort", {}}, S{"IBAN", {}}, S{"BIC", {}},
                                   S{"GlaubID", "Gläubiger-ID"}},
                                  this);
    // With the dialogs passed in, cells of the grid can be edited.
    m_modell->setzeBearbeitbar(&m_zustand.dialoge);
    m_modell->ansichtBinden(ui->DBGridAuftrDB);
    datenbankGridEinrichten(ui->DBGridAuftrDB);
    m_navi
        = new TabellenNavigator(QStringLiteral("NaviAuftrDB"), *m_modell, *ui->DBGridAuftrDB, m_zustand.dialoge, this);
    // The navigator goes just before the print button in the grid's toolbar.
    ui->layoutAuftrDBLeiste->insertWidget(ui->layoutAuftrDBLeiste->indexOf(ui->BtnAuftrDBPrint), m_navi);
    // A reset of the model, after a sort, filter, import or deletion, refreshes the filter
    // controls.
    connect(m_modell, &QAbstractItemModel::modelReset, this, &SeiteAuftraggeber::speicherAnzeigen);
    speicherAnzeigen();
}

void SeiteAuftraggeber::speicherAnzeigen()
{
    // Without any originator there is nothing to filter.
    const bool vorhanden = m_zustand.daten.auftr.anzahlGesamt() > 0;
    ui->EdiAuftrFilter->setEnabled(vorhanden);
    filterPanelAnzeigen(ui->PnlAuftrDelFilter, m_zustand.daten.auftr);
    if (!vorhanden)
        ui->PnlAuftrDelFilter->setEnabled(false);
}

bool SeiteAuftraggeber::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (objekt == ui->EdiAuftrFilter && ereignis->type() == QEvent::KeyPress) {
        auto* taste = static_cast<QKeyEvent*>(ereignis);
        if (taste->key() == Qt::Key_Return || taste->key() == Qt::Key_Enter) {
            // The typed text is kept and put back after the command, so the field still shows what
            // was filtered by.
            QString text = ui->EdiAuftrFilter->text();
            befehlAusfuehren(m_zustand.dialoge,
                             [&] { idFilterSetzen(m_zustand.daten.auftr, text, m_zustand.dialoge); });
            ui->EdiAuftrFilter->setText(text);
            speicherAnzeigen();
            // Enter is consumed and goes no further.
            return true;
        }
        const QString zeichen = taste->text();
        // Only single printable characters without Ctrl are checked. Backspace, arrows and Ctrl
        // shortcuts pass through.
        if (zeichen.size() == 1 && !taste->modifiers().testFlag(Qt::ControlModifier) && zeichen[0].unicode() >= 32)
            return !LEdiUebBLZKeyPress(zeichen[0]); // digits only
    }
    return QWidget::eventFilter(objekt, ereignis);
}

void SeiteAuftraggeber::BtnAuftrSpeichClick()
{
    befehlAusfuehren(m_zustand.dialoge, [this] {
        if (::BtnAuftrSpeichClick(daten(), m_zustand.daten.auftr, m_zustand.dialoge)
            && ui->LEdiAuftrID->text().isEmpty())
            ui->LEdiAuftrID->setText(QStringLiteral("0"));
    });
}

void SeiteAuftraggeber::PopAuftrUseClick()
{
    // Without a record nothing changes. The Payment Info ID, date and purpose code are never set
    // from a record.
    if (const auto a = ::PopAuftrUseClick(m_zustand.daten.auftr, daten())) {
        ui->LEdiAuftrID->setText(a->id);
        ui->LEdiAuftrAuftrgeber->setText(a->name);
        ui->LEdiAuftrOrt->setText(a->ort);
        ui->LEdiAuftrIBAN->setText(a->iban);
        ui->LEdiAuftrBIC->setText(a->bic);
        ui->LabEdiAuftrGlaubID->setText(a->glaeubigerId);
    }
}

void SeiteAuftraggeber::PopAuftrIDSortClick(bool nachName)
{
    (nachName ? m_popSortName : m_popSortID)->setChecked(true);
    befehlAusfuehren(m_zustand.dialoge, [&] { m_zustand.daten.auftr.sortieren(nachName ? u"Name" : u"ID"); });
}

void SeiteAuftraggeber::PopAuftrDelAllClick()
{
    befehlAusfuehren(m_zustand.dialoge, [this] { alleDatensaetzeLoeschen(m_zustand.daten.auftr, m_zustand.dialoge); });
    // Runs even when the command failed, so the controls show the store as it is.
    speicherAnzeigen();
}

void SeiteAuftraggeber::PopAuftrCsvImportClick()
{
    befehlAusfuehren(m_zustand.dialoge,
                     [this] { auftraggeberCsvImportieren(m_zustand.daten.auftr, m_zustand.dialoge); });
    speicherAnzeigen();
}

void SeiteAuftraggeber::PnlAuftrDelFilterClick()
{
    m_zustand.daten.auftr.filterAufheben();
    speicherAnzeigen();
}

void SeiteAuftraggeber::bicUebernehmen(const QString& bic)
{
    ui->LEdiAuftrBIC->setText(bic);
    // The focus moves on to the ID field once a BIC has been taken over.
    ui->LEdiAuftrID->setFocus(Qt::OtherFocusReason);
}

AuftraggeberDaten SeiteAuftraggeber::daten() const
{
    AuftraggeberDaten a;
    a.name = ui->LEdiAuftrAuftrgeber->text();
    a.ort = ui->LEdiAuftrOrt->text();
    a.iban = ui->LEdiAuftrIBAN->text();
    a.bic = ui->LEdiAuftrBIC->text();
    a.id = ui->LEdiAuftrID->text();
    a.glaeubigerId = ui->LabEdiAuftrGlaubID->text();
    a.paymentInfoId = ui->LEdiAuftrPID->text();
    // The date is read as shown in the field (displayText), not through text().
    a.ausfuehrungsDatum = ui->MEdiAuftrAusfDat->displayText();
    a.purposeText = ui->ComboAuftrPurpCode->currentText();
    return a;
}

void SeiteAuftraggeber::importAnzeigen(const AuftraggeberDaten& a)
{
    // An import sets only these six fields; Ort, ID and Gläubiger-ID keep what they held.
    ui->LEdiAuftrAuftrgeber->setText(a.name);
    ui->LEdiAuftrIBAN->setText(a.iban);
    ui->LEdiAuftrBIC->setText(a.bic);
    ui->LEdiAuftrPID->setText(a.paymentInfoId);
    ui->MEdiAuftrAusfDat->setText(a.ausfuehrungsDatum);
    ui->ComboAuftrPurpCode->setEditText(a.purposeText);
}

void SeiteAuftraggeber::felderSetzen(const AuftraggeberFelder& f)
{
    const auto setze = [](QLineEdit* feld, const std::optional<QString>& wert) {
        // A missing value leaves the field as it is, while an empty string clears it.
        if (wert)
            feld->setText(*wert);
    };
    setze(ui->LEdiAuftrAuftrgeber, f.name);
    setze(ui->LEdiAuftrOrt, f.ort);
    setze(ui->LEdiAuftrIBAN, f.iban);
    setze(ui->LEdiAuftrBIC, f.bic);
    setze(ui->LEdiAuftrID, f.id);
}

std::map<QString, QString> SeiteAuftraggeber::gemerkteFelder() const
{
    // Payment Info ID and date are not among the remembered fields.
    return {{QStringLiteral("Name"), ui->LEdiAuftrAuftrgeber->text()},
            {QStringLiteral("Ort"), ui->LEdiAuftrOrt->text()},
            {QStringLiteral("IBAN"), ui->LEdiAuftrIBAN->text()},
            {QStringLiteral("BIC"), ui->LEdiAuftrBIC->text()},
            {QStringLiteral("ID"), ui->LEdiAuftrID->text()},
            {QStringLiteral("PurposeCode"), ui->ComboAuftrPurpCode->currentText()},
            {QStringLiteral("GlaeubigerID"), ui->LabEdiAuftrGlaubID->text()}};
}

void SeiteAuftraggeber::gemerkteFelderSetzen(const std::map<QString, QString>& felder)
{
    const auto setze = [&](QLineEdit* feld, const char* name) {
        // A key that is not in the map leaves its field unchanged.
        if (const auto it = felder.find(QString::fromLatin1(name)); it != felder.end())
            feld->setText(it->second);
    };
    setze(ui->LEdiAuftrAuftrgeber, "Name");
    setze(ui->LEdiAuftrOrt, "Ort");
    setze(ui->LEdiAuftrIBAN, "IBAN");
    setze(ui->LEdiAuftrBIC, "BIC");
    setze(ui->LEdiAuftrID, "ID");
    setze(ui->LabEdiAuftrGlaubID, "GlaeubigerID");
    if (const auto it = felder.find(QStringLiteral("PurposeCode")); it != felder.end()) {
        // An exact match selects the list entry. The edit text is set anyway, so a text outside
        // the list is still shown.
        if (const int eintrag = ui->ComboAuftrPurpCode->findText(it->second, Qt::MatchExactly); eintrag >= 0)
            ui->ComboAuftrPurpCode->setCurrentIndex(eintrag);
        ui->ComboAuftrPurpCode->setEditText(it->second);
    }
}

void SeiteAuftraggeber::setzePaymentInfoId(const QString& id)
{
    ui->LEdiAuftrPID->setText(id);
}

void SeiteAuftraggeber::setzeAusfuehrungsDatum(const QString& datum)
{
    ui->MEdiAuftrAusfDat->setText(datum);
}

void SeiteAuftraggeber::neu()
{
    // The Gläubiger-ID is not cleared here.
    for (QLineEdit* feld : {ui->LEdiAuftrAuftrgeber, ui->LEdiAuftrOrt, ui->LEdiAuftrIBAN, ui->LEdiAuftrBIC,
                            ui->LEdiAuftrID, ui->LEdiAuftrPID})
        feld->clear();
    ui->ComboAuftrPurpCode->setCurrentIndex(0);
    // After selecting the first entry, the edit text is set to kKeinCode.
    ui->ComboAuftrPurpCode->setEditText(kKeinCode);
    ui->MEdiAuftrAusfDat->setText(heuteAlsText());
}
