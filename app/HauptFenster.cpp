#include "app/HauptFenster.h"

#include "ui_HauptFenster.h"

#include "app/DateneingabeBank.h"
#include "app/HilfeFenster.h"
#include "app/IbanBildenGruppe.h"
#include "app/InfoDialog.h"
#include "app/ScintillaXmlAnsicht.h"
#include "app/TabellenModell.h"
#include "bankcheck/IbanPruefung.h"
#include "bankcheck/VerzeichnisAuskunft.h"
#include "bankcodes/BLZImport.h"
#include "app/StringTabellenModell.h"
#include "app/TastenFilter.h"
#include "exchange/CsvDatei.h"
#include "exchange/SepaImport.h"
#include "platform/Dialoge.h"
#include "platform/VeldraFehler.h"
#include "transfers/GridFuncs.h"
#include "transfers/VerwendungszweckCodes.h"

#include <QApplication>
#include <QAction>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QPrinterInfo>
#include <QPushButton>
#include <QWheelEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>

// Leaves no cell of a grid selected (the string-table routine of the same name, on the view's side).
void AuswahlAufheben(QAbstractItemView* grid)
{
    grid->clearSelection();
}

namespace {

// Every mouse-wheel turn becomes one Up or Down key for the widget under the pointer: one notch moves the
// current row of a grid or the cursor of the XML view by one line.
class MausradFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override
    {
        if (ereignis->type() != QEvent::Wheel || !objekt->isWidgetType())
            return false;
        const auto* rad = static_cast<QWheelEvent*>(ereignis);
        const int taste = rad->angleDelta().y() <= 0 ? Qt::Key_Down : Qt::Key_Up;
        // A wheel over a grid's viewport goes to the grid itself, as the key would.
        QObject* ziel = objekt;
        if (auto* w = static_cast<QWidget*>(objekt); w->parentWidget() && qobject_cast<QAbstractScrollArea*>(w->parentWidget()))
            ziel = w->parentWidget();
        QKeyEvent druck(QEvent::KeyPress, taste, Qt::NoModifier);
        QCoreApplication::sendEvent(ziel, &druck);
        return true;
    }
};

const QString kHeute() { return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")); }

// The toolbar hints outside the special pages.
const struct {
    const char* name;
    const char* hinweis;
} kHinweise[] = {
    {"BtnNeu", "neue SEPA-Datei"},
    {"BtnOeffnen", "Sepa-Datei öffnen"},
    {"BtnSpeichern", "Eingegebene Daten sichern (csv-Datei)"},
    {"BtnDrucken", "Daten drucken"},
    {"BtnSepaErstellen", "Sepa-Datei erstellen"},
    {"BtnIBANBICPruef", "IBAN und BIC auf Gültigkeit prüfen"},
    {"BtnExcel", "Überweisungsliste nach Excel"},
    {"BtnHilfe", "Programmhilfe anzeigen"},
    {"BtnInfo", "Über VELDRA..."},
    {"BtnClose", "Programm beenden"},
};

QAction* eintrag(QMenu* menue, const char* name, const QString& text, bool aktiv = true)
{
    QAction* aktion = menue->addAction(text);
    aktion->setObjectName(QString::fromLatin1(name));
    aktion->setEnabled(aktiv);
    return aktion;
}

} // namespace

HauptFenster::HauptFenster(Dialoge& dialoge, const QString& optionenOrdnerVorgabe, QWidget* eltern)
    : QMainWindow(eltern), ui(std::make_unique<Ui::HauptFenster>()), m_dialoge(dialoge)
{
    const QString ordner = optionenOrdner(optionenOrdnerVorgabe);
    m_optionenDatei = dateiImArbeitsverzeichnis(ordner, QString::fromLatin1(kOptionenDatei));
    m_optionen.pfad = standardArbeitsverzeichnis(ordner);
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("VELDRA 1.0.1.0"));
    werkzeugleisteAufbauen();
    statusleisteAufbauen();

    // Transfer list: fixed sky-blue heading row, amounts and IDs right-aligned, no typing into cells.
    m_modell = new StringTabellenModell(m_liste.tabelle, {UeberweisungsListe::BetragSpalte, UeberweisungsListe::ID}, this);
    QTableView* grid = ui->GridUebDaten;
    m_modell->ansichtBinden(grid);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 8);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->horizontalHeader()->setSectionsClickable(true);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->horizontalHeader()->setStyleSheet(QStringLiteral(
        "QHeaderView::section { background-color: #A6CAF0; color: black; padding-left: 3px; "
        "border: none; border-right: 1px solid #7F9DB9; border-bottom: 1px solid #7F9DB9; }"));
    grid->setWordWrap(false);

    // Originator fields: the SEPA character filter while typing.
    m_textFilter = new TextTastenFilter(this);
    for (QLineEdit* feld : {ui->LEdiAuftrAuftrgeber, ui->LEdiAuftrOrt, ui->LEdiAuftrIBAN, ui->LEdiAuftrBIC,
                            ui->LEdiAuftrID, ui->LabEdiAuftrGlaubID, ui->LEdiAuftrPID})
        feld->installEventFilter(m_textFilter);
    ui->ComboAuftrPurpCode->addItems(VerwendungszweckEintraege());
    ui->ComboAuftrPurpCode->setInsertPolicy(QComboBox::NoInsert);
    dateneingabeAufbauen();

    m_xml = std::make_unique<ScintillaXmlAnsicht>(ui->SynEdit);
    m_xml->beiUmbruchAbgeschaltet([this] {
        const QSignalBlocker sperre(ui->ChkSepaWordWrap);
        ui->ChkSepaWordWrap->setChecked(false);
    });
    connect(ui->ChkSepaWordWrap, &QCheckBox::toggled, this, &HauptFenster::ChkSepaWordWrapClick);
    connect(ui->ChkSepaZeilennummern, &QCheckBox::toggled, this, &HauptFenster::ChkSepaWordWrapClick);
    connect(ui->PageControl1, &QTabWidget::currentChanged, this, &HauptFenster::PageControl1Change);

    m_liste.setzeStatusBeobachter([this] { statusAnzeigen(); });

    // Start-up in its documented order: options, help file, printers, the tables, then the list.
    optionenLesen();
    hilfePruefen();
    druckerFuellen();
    tabellenLaden();

    // Start values: headings, fitted widths, no selection, execution date today.
    m_liste.ueberschriftenSetzen();
    SpaltenbreitenAnpassen(m_liste.tabelle);
    AuswahlAufheben(grid);
    ui->MEdiAuftrAusfDat->setText(kHeute());
    statusAnzeigen();
    standardHinweise();
    ui->PageControl1->setCurrentIndex(kSeiteUeberweisungen);

    m_info = new TAboutBox(m_optionen.webseite, m_optionen.updateServer, m_dialoge, this);
    setWindowIcon(veldraSymbol());
    connect(ui->BtnOptSave, &QPushButton::clicked, this, &HauptFenster::BtnOptSaveClick);
    connect(ui->BtnOptPfad, &QPushButton::clicked, this, &HauptFenster::BtnOptPfadClick);
    connect(ui->ComboDrucker, &QComboBox::activated, this, &HauptFenster::ComboDruckerChange);
    connect(ui->BtnBLZeinlesen, &QPushButton::clicked, this, &HauptFenster::BtnBLZeinlesenClick);

    // "IBAN aus BLZ und Kto.Nr. bilden" between the entry fields and the list; it fills IBAN and BIC.
    auto* ibanGruppe = new IbanBildenGruppe(m_daten.blz, m_dialoge, ui->SheetUeberweisungsdaten);
    ui->layoutUeberweisungsdaten->insertWidget(1, ibanGruppe);
    ui->layoutUeberweisungsdaten->setStretch(1, 0);
    ui->layoutUeberweisungsdaten->setStretch(2, 1);
    connect(ibanGruppe, &IbanBildenGruppe::ibanGebildet, this, [this](const QString& iban, const std::optional<QString>& bic) {
        ui->LabEdiUebIBAN->setText(iban);
        if (bic)
            ui->LabEdiUebBIC->setText(*bic);
    });
    connect(m_btnIBANBICPruef, &QToolButton::clicked, this, &HauptFenster::ActPruefeIBANBICExecute);
    const auto navigator = [this](QToolButton* knopf, QStyle::StandardPixmap symbol, void (Tabelle::*schritt)()) {
        knopf->setIcon(style()->standardIcon(symbol));
        connect(knopf, &QToolButton::clicked, this, [this, schritt] { (m_daten.blz.tabelle.*schritt)(); });
    };
    navigator(ui->DBNavBLZErster, QStyle::SP_MediaSkipBackward, &Tabelle::erster);
    navigator(ui->DBNavBLZZurueck, QStyle::SP_MediaSeekBackward, &Tabelle::vorheriger);
    navigator(ui->DBNavBLZWeiter, QStyle::SP_MediaSeekForward, &Tabelle::naechster);
    navigator(ui->DBNavBLZLetzter, QStyle::SP_MediaSkipForward, &Tabelle::letzter);

    // F1 anywhere opens the help of the field's context.
    for (QWidget* feld : {static_cast<QWidget*>(ui->LEdiAuftrAuftrgeber), static_cast<QWidget*>(ui->LEdiAuftrOrt),
                          static_cast<QWidget*>(ui->LEdiAuftrIBAN), static_cast<QWidget*>(ui->LEdiAuftrBIC),
                          static_cast<QWidget*>(ui->LEdiAuftrID), static_cast<QWidget*>(ui->LabEdiAuftrGlaubID),
                          static_cast<QWidget*>(ui->LEdiAuftrPID), static_cast<QWidget*>(ui->MEdiAuftrAusfDat),
                          static_cast<QWidget*>(ui->ComboAuftrPurpCode)})
        feld->setProperty("hilfeKontext", 2001);
    m_mausrad = new MausradFilter(this);
    qApp->installEventFilter(m_mausrad);
    // One application-wide filter serves F1 in every field and the presses and focus changes of the grids.
    qApp->installEventFilter(this);
}

void HauptFenster::optionenLesen()
{
    try {
        m_optionen = Optionen::laden(m_optionenDatei, m_optionen.pfad);
    } catch (const VeldraFehler& f) {
        m_dialoge.fehler(f.meldung() + QStringLiteral("\n\nVELDRA startet mit den Standardeinstellungen."));
    }
    ui->ChkUebBICauto->setChecked(m_optionen.bicAutomatisch);
    ui->ChkUebVermErhalt->setChecked(m_optionen.ueberweisungsvermerk);
    ui->ChkUebPurpErhalt->setChecked(m_optionen.purposeCode);
    ui->ChkUebIBANpruef->setChecked(m_optionen.ibanPruefung);
    ui->ChkUebBICpruef->setChecked(m_optionen.bicPruefung);
    ui->PnlArbeitsverzeichnis->setText(m_optionen.pfad);
}

QString HauptFenster::arbeitsverzeichnis() const
{
    return ui->PnlArbeitsverzeichnis->text();
}

void HauptFenster::hilfePruefen()
{
    const QString datei = hilfeDatei(arbeitsverzeichnis());
    if (datei.isEmpty())
        m_dialoge.meldung(QStringLiteral("Hilfe-Datei nicht gefunden\r")
                          + QDir::toNativeSeparators(dateiImArbeitsverzeichnis(arbeitsverzeichnis(), QStringLiteral("VELDRAHilfe.rcc"))));
    HilfeFenster::hilfeDateiSetzen(datei);
}

void HauptFenster::druckerFuellen()
{
    ui->ComboDrucker->addItems(QPrinterInfo::availablePrinterNames());
    ui->ComboDrucker->addItem(kPdfDrucker); // always there: the only entry on a machine without printers
    const QString standard = QPrinterInfo::defaultPrinterName();
    const int eintrag = standard.isEmpty() ? ui->ComboDrucker->count() - 1 : ui->ComboDrucker->findText(standard);
    ui->ComboDrucker->setCurrentIndex(std::max(eintrag, 0));
    m_drucker = ui->ComboDrucker->currentText();
}

void HauptFenster::ComboDruckerChange(int eintrag)
{
    m_drucker = ui->ComboDrucker->itemText(eintrag);
}

void HauptFenster::tabellenLaden()
{
    m_daten.laden(arbeitsverzeichnis(), m_dialoge);

    using S = TabellenModell::Spalte;
    m_modellBLZ = new TabellenModell(m_daten.blz.tabelle, {S{"BLZ", {}}, S{"BIC", {}}, S{"Bez", "Bezeichnung"},
        S{"BezKurz", "Kurzbezeichnung"}, S{"PLZ", {}}, S{"Ort", {}}, S{"NachBLZ", "Folge-BLZ"}}, this);
    m_modellFav = new TabellenModell(m_daten.fav, {S{"BLZ", {}}, S{"BIC", {}}, S{"Bez", "Bezeichnung"},
        S{"BezKurz", "Kurzbezeichnung"}, S{"PLZ", {}}, S{"Ort", {}}}, this);
    m_modellEmpf = new TabellenModell(m_daten.empf, {S{"ID", {}}, S{"Name", "Empfänger"}, S{"IBAN", {}}, S{"BIC", {}},
        S{"Betrag", {}}, S{"VerwZweck", "Verwendungszweck"}, S{"VersCode", "Verw.-Code"}}, this);
    m_modellAuftr = new TabellenModell(m_daten.auftr, {S{"ID", {}}, S{"Name", "Auftraggeber"}, S{"Ort", {}},
        S{"IBAN", {}}, S{"BIC", {}}, S{"GlaubID", "Gläubiger-ID"}}, this);
    m_modellBLZ->ansichtBinden(ui->DBGridBLZ);
    m_modellFav->ansichtBinden(ui->DBGridBLZFav);
    m_modellEmpf->ansichtBinden(ui->DBGridEmpf);
    m_modellAuftr->ansichtBinden(ui->DBGridAuftrDB);
    for (QTableView* grid : {ui->DBGridBLZ, ui->DBGridBLZFav, ui->DBGridEmpf, ui->DBGridAuftrDB}) {
        grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 8);
        grid->verticalHeader()->hide();
        grid->horizontalHeader()->setStretchLastSection(true);
        grid->resizeColumnsToContents();
        // New content (an import, a load) gets its columns fitted again; Qt samples the first rows only.
        connect(grid->model(), &QAbstractItemModel::modelReset, grid, [grid] { grid->resizeColumnsToContents(); });
    }
    m_modellLoesch = new StringTabellenModell(m_daten.blz.loeschungen, {}, this);
    m_modellLoesch->ansichtBinden(ui->GridBLZLoesch);
    ui->GridBLZLoesch->verticalHeader()->hide();
    ui->GridBLZLoesch->clearSelection();

    ui->PnlBLZVersionsinfo->setText(m_daten.blz.versionsInfo);
    ui->PnlBLZVersionsinfo->setVisible(!m_daten.blz.versionsInfo.isEmpty());
    if (!m_daten.blz.loeschungenTitel.isEmpty())
        ui->GrBoxBLZLoesch->setTitle(m_daten.blz.loeschungenTitel);
    ui->PnlBLZDatSaetze->setText(m_daten.blzDatensaetze);
    if (!m_daten.blz.geladen) {
        // Without the directory nothing can look bank codes up: the list check and the BIC switch are greyed.
        m_btnIBANBICPruef->setEnabled(false);
        ui->ChkUebBICauto->setChecked(false);
        ui->ChkUebBICauto->setEnabled(false);
    }
}

void HauptFenster::BtnBLZeinlesenClick()
{
    if (m_importLaeuft)
        return;
    m_importLaeuft = true;
    ui->BtnBLZeinlesen->setEnabled(false);
    ui->ProgressBar1->setValue(0);
    ui->ProgressBar1->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString panelVorher = ui->PnlBLZDatSaetze->text();
    BLZEinlesenErgebnis ergebnis;
    befehl([&] {
        ergebnis = ::BtnBLZeinlesenClick(
            m_daten.blz, m_dialoge, arbeitsverzeichnis(), QCoreApplication::applicationDirPath(),
            [this](const QString& text) {
                ui->PnlBLZDatSaetze->setText(text);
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
    if (ergebnis.eingelesen && !m_daten.blz.geladen) {
        // A first import makes the directory usable at once, not only after the next start.
        m_daten.blz.geladen = true;
        m_btnIBANBICPruef->setEnabled(true);
        ui->ChkUebBICauto->setEnabled(true);
        menueAnzeigen();
    }
}

void HauptFenster::ActPruefeIBANBICExecute()
{
    befehl([this] {
        if (::ActPruefeIBANBICExecute(m_liste, m_daten.blz, *m_xml).seiteSepaZeigen())
            ui->PageControl1->setCurrentIndex(kSeiteSepa);
    });
}

void HauptFenster::sepaImportAnzeigen(const SepaImportErgebnis& ergebnis, const AuftraggeberDaten& a)
{
    ui->LEdiAuftrAuftrgeber->setText(a.name);
    ui->LEdiAuftrIBAN->setText(a.iban);
    ui->LEdiAuftrBIC->setText(a.bic);
    ui->LEdiAuftrPID->setText(a.paymentInfoId);
    ui->MEdiAuftrAusfDat->setText(a.ausfuehrungsDatum);
    ui->ComboAuftrPurpCode->setEditText(a.purposeText);
    if (!ergebnis.beschriftung.isEmpty())
        ui->LabSepaDateiname->setText(ergebnis.beschriftung);
    if (ergebnis.listeErsetzt) {
        // The row under edit is gone with the old list: taking the record must not overwrite a new one.
        m_eingabe->editModusBeenden();
        menueAnzeigen();
    }
    AuswahlAufheben(ui->GridUebDaten);
}

void HauptFenster::PopSEPAoeffnenClick()
{
    AuftraggeberDaten a = auftraggeberAusFeldern();
    const SepaImportErgebnis ergebnis = ActOeffneSepa(m_liste, a, *m_xml, m_dialoge);
    sepaImportAnzeigen(ergebnis, a);
}

void HauptFenster::PopSEPAmOeffnenClick()
{
    AuftraggeberDaten a = auftraggeberAusFeldern();
    const SepaImportErgebnis ergebnis = PopSEPAmOeffnen(m_liste, a, *m_xml, m_dialoge);
    sepaImportAnzeigen(ergebnis, a);
}

void HauptFenster::BtnOptSaveClick()
{
    befehl([this] {
        Optionen o = m_optionen;
        o.bicAutomatisch = ui->ChkUebBICauto->isChecked();
        o.ueberweisungsvermerk = ui->ChkUebVermErhalt->isChecked();
        o.purposeCode = ui->ChkUebPurpErhalt->isChecked();
        o.ibanPruefung = ui->ChkUebIBANpruef->isChecked();
        o.bicPruefung = ui->ChkUebBICpruef->isChecked();
        o.pfad = arbeitsverzeichnis();
        o.speichern(m_optionenDatei);
        m_optionen = o;
        m_dialoge.information(QStringLiteral("Die Optionen wurden gespeichert."));
    });
}

void HauptFenster::BtnOptPfadClick()
{
    if (const auto ordner = m_dialoge.ordnerWaehlen(QStringLiteral("Arbeitsverzeichnis ändern"), arbeitsverzeichnis()))
        ui->PnlArbeitsverzeichnis->setText(*ordner);
}

void HauptFenster::BtnHilfeClick()
{
    m_dialoge.hilfe(1001);
}

void HauptFenster::BtnInfoClick()
{
    m_info->exec();
}

void HauptFenster::closeEvent(QCloseEvent* ereignis)
{
    // A transfer list typed since it was last saved or written to a SEPA file is not thrown away unasked.
    if (!m_beendet && !AenderungenVerwerfen(m_liste, m_dialoge)) {
        ereignis->ignore();
        return;
    }
    // Shutdown: the changed stores are saved.
    if (!m_beendet) {
        m_beendet = true;
        m_daten.speichernBeimBeenden(arbeitsverzeichnis(), m_dialoge);
        HilfeFenster::beenden();
    }
    QMainWindow::closeEvent(ereignis);
}

HauptFenster::~HauptFenster()
{
    qApp->removeEventFilter(m_mausrad);
    qApp->removeEventFilter(this);
    for (QTableView* grid : {ui->DBGridBLZ, ui->DBGridBLZFav, ui->DBGridEmpf, ui->DBGridAuftrDB, ui->GridBLZLoesch})
        grid->setModel(nullptr);
    delete m_modellBLZ;
    delete m_modellFav;
    delete m_modellEmpf;
    delete m_modellAuftr;
    delete m_modellLoesch;
    // The list dies with this object, before the child widgets: the grid must not ask for it any more.
    ui->GridUebDaten->setModel(nullptr);
    delete m_modell;
    m_liste.tabelle.setzeBeobachter({});
    m_liste.tabelle.setzeMesser(nullptr);
    m_liste.setzeStatusBeobachter({});
}

XmlAnsicht& HauptFenster::xmlAnsicht()
{
    return *m_xml;
}

QToolButton* HauptFenster::knopf(const char* name, const QString& beschriftung, int symbol, const QString& hinweis)
{
    auto* b = new QToolButton(ui->ToolBar1);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(beschriftung);
    b->setIcon(style()->standardIcon(QStyle::StandardPixmap(symbol)));
    b->setToolTip(hinweis);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    ui->ToolBar1->addWidget(b);
    return b;
}

void HauptFenster::werkzeugleisteAufbauen()
{
    m_btnNeu = knopf("BtnNeu", QStringLiteral("&Neu"), QStyle::SP_FileIcon, {});
    m_btnOeffnen = knopf("BtnOeffnen", QStringLiteral("Ö&ffnen"), QStyle::SP_DialogOpenButton, {});
    m_btnSpeichern = knopf("BtnSpeichern", QStringLiteral("&Speichern"), QStyle::SP_DialogSaveButton, {});
    m_btnDrucken = knopf("BtnDrucken", QStringLiteral("&Drucken"), QStyle::SP_FileDialogContentsView, {});
    ui->ToolBar1->addSeparator();
    m_btnSepaErstellen = knopf("BtnSepaErstellen", QStringLiteral("SE&PA-Datei"), QStyle::SP_ArrowRight, {});
    m_btnIBANBICPruef = knopf("BtnIBANBICPruef", QStringLiteral("P&rüfen"), QStyle::SP_DialogApplyButton, {});
    m_btnExcel = knopf("BtnExcel", QStringLiteral("&Excel"), QStyle::SP_FileDialogListView, {});
    ui->ToolBar1->addSeparator();
    m_btnHilfe = knopf("BtnHilfe", QStringLiteral("&Hilfe"), QStyle::SP_DialogHelpButton, {});
    m_btnInfo = knopf("BtnInfo", QStringLiteral("&Info"), QStyle::SP_MessageBoxInformation, {});
    ui->ToolBar1->addSeparator();
    m_btnClose = knopf("BtnClose", QStringLiteral("&Beenden"), QStyle::SP_DialogCloseButton, {});

    auto* oeffnen = new QMenu(m_btnOeffnen);
    oeffnen->setObjectName(QStringLiteral("PopOeffnen"));
    connect(eintrag(oeffnen, "PopSCVoeffnen", QStringLiteral("csv-Datei öffnen")), &QAction::triggered, this,
            &HauptFenster::PopSCVoeffnenClick);
    eintrag(oeffnen, "PopExcelOeffnen", QStringLiteral("Excel-Datei öffnen"), false);
    eintrag(oeffnen, "PopProviaOeffnen", QStringLiteral("Provia-Banksammelliste öffnen"), false);
    connect(eintrag(oeffnen, "PopSEPAoeffnen", QStringLiteral("SEPA-Datei öffnen")), &QAction::triggered, this,
            &HauptFenster::PopSEPAoeffnenClick);
    connect(eintrag(oeffnen, "PopSEPAmOeffnen", QStringLiteral("Mehrere SEPA-Dateien gleichzeitig öffnen")),
            &QAction::triggered, this, &HauptFenster::PopSEPAmOeffnenClick);
    m_btnOeffnen->setMenu(oeffnen);
    m_btnOeffnen->setPopupMode(QToolButton::MenuButtonPopup);

    auto* speichern = new QMenu(m_btnSpeichern);
    speichern->setObjectName(QStringLiteral("PopSpeichern"));
    connect(eintrag(speichern, "PopDatenSave", QStringLiteral("Eingegebene Daten als csv-Datei sichern")),
            &QAction::triggered, this, &HauptFenster::PopDatenSaveClick);
    eintrag(speichern, "PopBegleitzettelSpeichern", QStringLiteral("Begleitzettel speichern"), false);
    eintrag(speichern, "PopUebListeSpeichern", QStringLiteral("Überweisungsliste speichern"), false);
    m_btnSpeichern->setMenu(speichern);
    m_btnSpeichern->setPopupMode(QToolButton::MenuButtonPopup);

    auto* drucken = new QMenu(m_btnDrucken);
    drucken->setObjectName(QStringLiteral("PopDrucken"));
    eintrag(drucken, "PopUebListeDrucken", QStringLiteral("Überweisungsliste drucken"), false);
    eintrag(drucken, "PopBegleitzettelDrucken", QStringLiteral("Begleitzettel drucken"), false);
    m_btnDrucken->setMenu(drucken);
    m_btnDrucken->setPopupMode(QToolButton::MenuButtonPopup);

    // Printing and Excel arrive with their own commands.
    for (QToolButton* b : {m_btnDrucken, m_btnExcel})
        b->setEnabled(false);
    connect(m_btnHilfe, &QToolButton::clicked, this, &HauptFenster::BtnHilfeClick);
    connect(m_btnInfo, &QToolButton::clicked, this, &HauptFenster::BtnInfoClick);

    connect(m_btnNeu, &QToolButton::clicked, this, &HauptFenster::BtnNeuClick);
    connect(m_btnOeffnen, &QToolButton::clicked, this, &HauptFenster::BtnOeffnenClick);
    connect(m_btnSpeichern, &QToolButton::clicked, this, &HauptFenster::BtnSpeichernClick);
    connect(m_btnSepaErstellen, &QToolButton::clicked, this, &HauptFenster::BtnSepaErstellenClick);
    connect(m_btnClose, &QToolButton::clicked, this, &HauptFenster::BtnCloseClick);
}

void HauptFenster::statusleisteAufbauen()
{
    const int breiten[4] = {130, 145, 240, 50};
    for (int i = 0; i < 4; ++i) {
        m_status[i] = new QLabel(ui->StatusBar1);
        m_status[i]->setObjectName(QStringLiteral("StatusFeld%1").arg(i));
        m_status[i]->setMinimumWidth(breiten[i]); // grows with a long count rather than cutting it off
        m_status[i]->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        ui->StatusBar1->addWidget(m_status[i]);
    }
}

void HauptFenster::statusAnzeigen()
{
    for (int i = 0; i < 4; ++i)
        m_status[i]->setText(m_liste.statusFeld(i));
}

void HauptFenster::standardHinweise()
{
    for (const auto& h : kHinweise)
        if (auto* b = findChild<QToolButton*>(QString::fromLatin1(h.name))) {
            b->setToolTip(QString::fromUtf8(h.hinweis));
        }
}

void HauptFenster::PageControl1Change(int seite)
{
    standardHinweise();
    // Hints are tool tips only: a status tip would cover the four fields of the status bar.
    const auto setze = [](QToolButton* b, const QString& hinweis) { b->setToolTip(hinweis); };
    if (seite == 1) {
        setze(m_btnExcel, QStringLiteral("Auftraggeberdatenbank nach Excel"));
    } else if (seite == kSeiteSepa) {
        setze(m_btnNeu, QStringLiteral("neue xml-Datei"));
        setze(m_btnOeffnen, QStringLiteral("xml-Datei öffnen"));
        setze(m_btnDrucken, QStringLiteral("xml-Datei drucken"));
        setze(m_btnSpeichern, QStringLiteral("Eingegebene Daten sichern (csv-Datei)"));
    } else if (seite == 3) {
        setze(m_btnExcel, QStringLiteral("Empfängerdatenbank nach Excel"));
    }
}

void HauptFenster::befehl(const std::function<void()>& ausfuehren)
{
    try {
        ausfuehren();
    } catch (const VeldraFehler& f) {
        m_dialoge.fehler(f.meldung(), f.hilfeKontext());
    } catch (const std::exception& f) {
        m_dialoge.fehler(QStringLiteral("Unerwarteter Fehler: %1").arg(QString::fromLocal8Bit(f.what())));
    }
}

AuftraggeberDaten HauptFenster::auftraggeberAusFeldern() const
{
    AuftraggeberDaten a;
    a.name = ui->LEdiAuftrAuftrgeber->text();
    a.ort = ui->LEdiAuftrOrt->text();
    a.iban = ui->LEdiAuftrIBAN->text();
    a.bic = ui->LEdiAuftrBIC->text();
    a.id = ui->LEdiAuftrID->text();
    a.glaeubigerId = ui->LabEdiAuftrGlaubID->text();
    a.paymentInfoId = ui->LEdiAuftrPID->text();
    a.ausfuehrungsDatum = ui->MEdiAuftrAusfDat->displayText();
    a.purposeText = ui->ComboAuftrPurpCode->currentText();
    return a;
}

void HauptFenster::BtnSepaErstellenClick()
{
    AuftraggeberDaten a = auftraggeberAusFeldern();
    befehl([&] {
        VerzeichnisAuskunft bank(m_daten.blz);
        SepaDateiErstellen(m_liste, a, *m_xml, m_dialoge, m_letzterDateiname,
                           [this] { ui->PageControl1->setCurrentIndex(kSeiteSepa); }, &bank);
    });
    // The generated payment information ID stays in its field, also when saving failed.
    ui->LEdiAuftrPID->setText(a.paymentInfoId);
}

void HauptFenster::PopDatenSaveClick()
{
    befehl([this] { ActSpeicherCSV(m_liste, m_dialoge, m_letzterDateiname); });
}

void HauptFenster::PopSCVoeffnenClick()
{
    QString datei;
    befehl([&] { datei = PopSCVoeffnen(m_liste, m_dialoge); });
    // The list was replaced: a record under edit must not overwrite whatever stands in its old row now.
    // The fields keep their texts; taking them appends. A refused file changed nothing.
    if (!datei.isEmpty()) {
        m_eingabe->editModusBeenden();
        menueAnzeigen();
    }
    AuswahlAufheben(ui->GridUebDaten);
}

void HauptFenster::ActDateiNeu()
{
    for (QLineEdit* feld : {ui->LEdiAuftrAuftrgeber, ui->LEdiAuftrOrt, ui->LEdiAuftrIBAN, ui->LEdiAuftrBIC,
                            ui->LEdiAuftrID, ui->LEdiAuftrPID})
        feld->clear();
    ui->ComboAuftrPurpCode->setCurrentIndex(0);
    ui->ComboAuftrPurpCode->setEditText(kKeinCode);
    ui->MEdiAuftrAusfDat->setText(kHeute());
    m_liste.zuruecksetzen();
    m_xml->leeren();
    eingabeFelderSetzen(Dateneingabe::neueFelder());
    bankAnzeigeLeeren();
    m_eingabe->editModusBeenden();
    menueAnzeigen();
}

void HauptFenster::BtnNeuClick()
{
    if (ui->PageControl1->currentIndex() == kSeiteSepa)
        m_xml->leeren();
    else if (AenderungenVerwerfen(m_liste, m_dialoge)) // a list typed since it was last saved is not lost unasked
        ActDateiNeu();
}

void HauptFenster::BtnOeffnenClick()
{
    if (ui->PageControl1->currentIndex() != kSeiteSepa) {
        PopSEPAoeffnenClick();
        return;
    }
    befehl([this] {
        const auto datei = m_dialoge.dateiOeffnen(
            {QStringLiteral("xml-Datei öffnen"), kOeffnenFilter, 4, QStringLiteral("xml"), {}});
        if (!datei)
            return;
        m_xml->dateiLaden(*datei);
        ui->LabSepaDateiname->setText(QStringLiteral("Geöffnete Datei: ") + QFileInfo(*datei).absoluteFilePath());
    });
}

void HauptFenster::BtnSpeichernClick()
{
    if (ui->PageControl1->currentIndex() != kSeiteSepa) {
        m_btnSpeichern->showMenu();
        return;
    }
    befehl([this] {
        const auto datei = m_dialoge.dateiSpeichern(
            {QStringLiteral("xml-Datei speichern"), kSpeichernFilter, 1, QStringLiteral("xml"), m_letzterDateiname});
        if (!datei)
            return;
        m_letzterDateiname = *datei;
        m_xml->dateiSpeichern(*datei);
    });
}

void HauptFenster::BtnCloseClick()
{
    close();
}

void HauptFenster::ChkSepaWordWrapClick()
{
    m_xml->setzeZeilenumbruchAnzeige(ui->ChkSepaWordWrap->isChecked());
    m_xml->setzeZeilennummern(ui->ChkSepaZeilennummern->isChecked());
}

QPoint HauptFenster::zelleAn(const QPoint& pos) const
{
    const QModelIndex index = ui->GridUebDaten->indexAt(pos);
    return index.isValid() ? QPoint(index.column(), StringTabellenModell::tabellenZeile(index)) : QPoint(-1, -1);
}

bool HauptFenster::eventFilter(QObject* objekt, QEvent* ereignis)
{
    QTableView* grid = ui->GridUebDaten;
    if (ereignis->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(ereignis)->key() == Qt::Key_F1) {
        // The help context of the field (or of a field's parent, for the line edit inside a combo box).
        for (QObject* o = objekt; o; o = o->parent())
            if (const QVariant kontext = o->property("hilfeKontext"); kontext.isValid()) {
                m_dialoge.hilfe(kontext.toInt());
                return true;
            }
        return QMainWindow::eventFilter(objekt, ereignis);
    }
    if (ereignis->type() == QEvent::KeyPress) {
        auto* taste = static_cast<QKeyEvent*>(ereignis);
        auto* feld = qobject_cast<QLineEdit*>(objekt);
        const bool eingabeFeld = feld && (feld == ui->LabEdiUebEmpf || feld == ui->LabEdiUebIBAN || feld == ui->LabEdiUebBIC
                                          || feld == ui->LabEdiUebBetrag || feld == ui->LabEdiUebVerwZweck);
        if (eingabeFeld && (taste->key() == Qt::Key_Return || taste->key() == Qt::Key_Enter)) {
            LabEdiUebEmpfKeyDown(feld);
            return true;
        }
        if (feld == ui->LabEdiUebIBAN && taste->matches(QKeySequence::Paste)) {
            zwischenablageEinfuegen(feld); // without blanks and in upper case, as the paste button does
            return true;
        }
        if (feld == ui->LabEdiUebBetrag) {
            // The amount key filter: digits, one ","; backspace, Tab and the editing keys pass; nothing is pasted in.
            if (taste->matches(QKeySequence::Paste))
                return true;
            const QString text = taste->text();
            if (text.size() == 1 && !taste->modifiers().testFlag(Qt::ControlModifier) && text[0].unicode() != 127
                && text[0].unicode() >= 32 && !BetragTasteErlaubt(text[0], feld->text()))
                return true;
        }
    }
    if (objekt == grid->viewport() && ereignis->type() == QEvent::MouseButtonDblClick) {
        m_geklickt = zelleAn(static_cast<QMouseEvent*>(ereignis)->position().toPoint());
        PopDatChangeClick();
    }
    if ((objekt == grid || objekt == ui->GridBLZLoesch) && ereignis->type() == QEvent::FocusOut) {
        AuswahlAufheben(grid);
    } else if (ereignis->type() == QEvent::MouseButtonPress) {
        const QPoint pos = static_cast<QMouseEvent*>(ereignis)->position().toPoint();
        if (objekt == grid->viewport()) {
            m_geklickt = zelleAn(pos);
        } else if (objekt == grid->horizontalHeader()->viewport()) {
            const int spalte = grid->horizontalHeader()->logicalIndexAt(pos);
            m_geklickt = spalte >= 0 ? QPoint(spalte, 0) : QPoint(-1, -1);
        }
    }
    return QMainWindow::eventFilter(objekt, ereignis);
}

// ---- Record entry ----

void HauptFenster::dateneingabeAufbauen()
{
    m_eingabe = std::make_unique<Dateneingabe>(m_liste, m_dialoge);
    m_bank = std::make_unique<DateneingabeBank>(m_daten.blz);

    ui->ComboUebPurpCode->addItems(VerwendungszweckEintraege());
    ui->ComboUebPurpCode->setInsertPolicy(QComboBox::NoInsert);
    for (QLineEdit* feld : {ui->LabEdiUebEmpf, ui->LabEdiUebIBAN, ui->LabEdiUebBIC, ui->LabEdiUebVerwZweck})
        feld->installEventFilter(m_textFilter);
    for (EingabeFeld f : {EingabeFeld::Empfaenger, EingabeFeld::IBAN, EingabeFeld::BIC, EingabeFeld::Betrag,
                          EingabeFeld::Verwendungszweck, EingabeFeld::PurposeCode, EingabeFeld::ID})
        eingabeWidget(f)->setProperty("hilfeKontext", EingabeHilfeKontext(f));
    ui->BtnIBANok->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));

    m_actUebernahme = new QAction(QStringLiteral("Datensatz übernehmen"), this);
    m_actUebernahme->setObjectName(QStringLiteral("ActDatenUebernahme"));
    connect(m_actUebernahme, &QAction::triggered, this, &HauptFenster::ActDatenUebernahme);
    connect(ui->BtnUebDatUebernahme, &QPushButton::clicked, m_actUebernahme, &QAction::trigger);
    connect(ui->BtnEditAbbruch, &QPushButton::clicked, this, &HauptFenster::BtnEditAbbruchClick);
    connect(ui->BtnCopyIBAN, &QToolButton::clicked, this, &HauptFenster::BtnCopyIBANClick);
    connect(ui->BtnPasteIBAN, &QToolButton::clicked, this, &HauptFenster::BtnPasteIBANClick);
    connect(ui->BtnPasteBIC, &QToolButton::clicked, this, &HauptFenster::BtnPasteBICClick);
    // The field's own context menu pastes as the button does.
    ui->LabEdiUebIBAN->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->LabEdiUebIBAN, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QMenu* menue = ui->LabEdiUebIBAN->createStandardContextMenu();
        menue->setAttribute(Qt::WA_DeleteOnClose);
        // The entry is known by its shortcut, whatever language its text is in.
        const QString kuerzel = u'\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        for (QAction* einfuegen : menue->actions())
            if (einfuegen->text().endsWith(kuerzel)) {
                einfuegen->setObjectName(QStringLiteral("edit-paste"));
                disconnect(einfuegen, &QAction::triggered, nullptr, nullptr);
                connect(einfuegen, &QAction::triggered, this, [this] { zwischenablageEinfuegen(ui->LabEdiUebIBAN); });
            }
        menue->popup(ui->LabEdiUebIBAN->mapToGlobal(pos));
    });

    // The list's context menu; the list check and saving all recipients arrive with their own commands.
    m_popUebDaten = new QMenu(ui->GridUebDaten);
    m_popUebDaten->setObjectName(QStringLiteral("PopUebDaten"));
    m_popDel = eintrag(m_popUebDaten, "PopZLIGrdDel", QStringLiteral("Zeile löschen"));
    m_popEdit = eintrag(m_popUebDaten, "PopDatChange", QStringLiteral("Zeile editieren"));
    m_popAbbruch = eintrag(m_popUebDaten, "PopEditAbbruch", QStringLiteral("Editieren abbrechen"));
    m_popUebDaten->addSeparator();
    m_popPruef = eintrag(m_popUebDaten, "PopIBANBICPruef", QStringLiteral("IBAN und BIC auf Gültigkeit prüfen"), false);
    m_popAlleSpeich = eintrag(m_popUebDaten, "PopAlleEmpfSpeich", QStringLiteral("Alle in Empfängerdatenbank speichern"), false);
    m_popUebDaten->addSeparator();
    m_popErsetzen = eintrag(m_popUebDaten, "PopZLIErsetzen", QStringLiteral("In angeklickter Spalte suchen und ersetzen"));
    connect(m_popDel, &QAction::triggered, this, &HauptFenster::PopZLIGrdDelClick);
    connect(m_popEdit, &QAction::triggered, this, &HauptFenster::PopDatChangeClick);
    connect(m_popAbbruch, &QAction::triggered, this, &HauptFenster::BtnEditAbbruchClick);
    connect(m_popErsetzen, &QAction::triggered, this, &HauptFenster::PopZLIErsetzenClick);
    connect(m_popPruef, &QAction::triggered, this, &HauptFenster::ActPruefeIBANBICExecute);
    connect(ui->GridUebDaten, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { m_popUebDaten->popup(ui->GridUebDaten->viewport()->mapToGlobal(pos)); });
    menueAnzeigen();
}

QWidget* HauptFenster::eingabeWidget(EingabeFeld feld) const
{
    switch (feld) {
    case EingabeFeld::Empfaenger: return ui->LabEdiUebEmpf;
    case EingabeFeld::IBAN: return ui->LabEdiUebIBAN;
    case EingabeFeld::BIC: return ui->LabEdiUebBIC;
    case EingabeFeld::Betrag: return ui->LabEdiUebBetrag;
    case EingabeFeld::Verwendungszweck: return ui->LabEdiUebVerwZweck;
    case EingabeFeld::PurposeCode: return ui->ComboUebPurpCode;
    case EingabeFeld::ID: return ui->LEdiUebID;
    case EingabeFeld::Uebernahme: return ui->BtnUebDatUebernahme;
    default: return nullptr;
    }
}

void HauptFenster::eingabeFokus(EingabeFeld feld)
{
    if (QWidget* w = eingabeWidget(feld))
        w->setFocus(Qt::OtherFocusReason);
}

EingabeFelder HauptFenster::eingabeFelder() const
{
    EingabeFelder f;
    f.empfaenger = ui->LabEdiUebEmpf->text();
    f.iban = ui->LabEdiUebIBAN->text();
    f.bic = ui->LabEdiUebBIC->text();
    f.betrag = ui->LabEdiUebBetrag->text();
    f.verwendungszweck = ui->LabEdiUebVerwZweck->text();
    f.purposeText = ui->ComboUebPurpCode->currentText();
    f.id = ui->LEdiUebID->text();
    return f;
}

void HauptFenster::eingabeFelderSetzen(const EingabeFelder& f)
{
    // The limits hold for typing; a row taken back for editing (an import may hold a longer foreign IBAN or
    // name) is shown whole, so that taking it again loses nothing.
    const auto setze = [](QLineEdit* feld, const QString& text, int grenze) {
        feld->setMaxLength(grenze > 0 ? std::max(grenze, int(text.size())) : 32767);
        feld->setText(text);
    };
    setze(ui->LabEdiUebEmpf, f.empfaenger, EingabeLimit::Empfaenger);
    setze(ui->LabEdiUebIBAN, f.iban, EingabeLimit::IBANMitBlanks);
    setze(ui->LabEdiUebBIC, f.bic, EingabeLimit::BIC);
    setze(ui->LabEdiUebBetrag, f.betrag, 0);
    setze(ui->LabEdiUebVerwZweck, f.verwendungszweck, EingabeLimit::Verwendungszweck);
    setze(ui->LEdiUebID, f.id, EingabeLimit::ID);
    if (const int eintrag = ui->ComboUebPurpCode->findText(f.purposeText, Qt::MatchExactly); eintrag >= 0)
        ui->ComboUebPurpCode->setCurrentIndex(eintrag);
    ui->ComboUebPurpCode->setEditText(f.purposeText);
}

EingabeSchalter HauptFenster::eingabeSchalter() const
{
    EingabeSchalter s;
    s.bicAutomatisch = ui->ChkUebBICauto->isChecked();
    s.vermerkErhalten = ui->ChkUebVermErhalt->isChecked();
    s.purposeErhalten = ui->ChkUebPurpErhalt->isChecked();
    s.ibanPruefen = ui->ChkUebIBANpruef->isChecked();
    s.bicPruefen = ui->ChkUebBICpruef->isChecked();
    return s;
}

void HauptFenster::bankAnzeigeLeeren()
{
    ui->LabBankKlartext->clear();
    ui->BtnIBANok->hide();
}

void HauptFenster::menueAnzeigen()
{
    const EingabeMenue m = m_eingabe->menue();
    m_popDel->setEnabled(m.zeileLoeschen);
    m_popEdit->setEnabled(m.zeileEditieren);
    m_popAbbruch->setEnabled(m.editierenAbbrechen);
    ui->BtnEditAbbruch->setVisible(m.editierenAbbrechen);
    m_popErsetzen->setEnabled(m.suchenErsetzen);
    m_popPruef->setEnabled(m_daten.blz.geladen); // the list check needs the bank code directory
    // Saving all recipients comes with the recipient store; until then the entry stays greyed.
    constexpr bool kEmpfaengerSpeichernVorhanden = false;
    m_popAlleSpeich->setEnabled(m.alleSpeichern && kEmpfaengerSpeichernVorhanden);
}

void HauptFenster::LabEdiUebEmpfKeyDown(QLineEdit* feld)
{
    EingabeFeld art = EingabeFeld::Keins;
    for (EingabeFeld f : {EingabeFeld::Empfaenger, EingabeFeld::IBAN, EingabeFeld::BIC, EingabeFeld::Betrag,
                          EingabeFeld::Verwendungszweck})
        if (eingabeWidget(f) == feld)
            art = f;
    befehl([&] {
        const EnterErgebnis e = m_eingabe->enter(art, eingabeFelder(), eingabeSchalter(), *m_bank);
        if (e.bic)
            ui->LabEdiUebBIC->setText(*e.bic);
        if (e.bankKlartext)
            ui->LabBankKlartext->setText(*e.bankKlartext);
        if (e.ibanOkZeigen)
            ui->BtnIBANok->show();
        eingabeFokus(e.fokus);
    });
}

void HauptFenster::ActDatenUebernahme()
{
    befehl([this] {
        const UebernahmeErgebnis u = m_eingabe->uebernehmen(eingabeFelder(), eingabeSchalter(), *m_bank);
        if (u.uebernommen) {
            eingabeFelderSetzen(u.felder);
            bankAnzeigeLeeren();
            menueAnzeigen();
        }
        eingabeFokus(u.fokus);
    });
}

void HauptFenster::PopDatChangeClick()
{
    if (const auto felder = m_eingabe->editierenBeginnen(m_geklickt.y())) {
        eingabeFelderSetzen(*felder);
        bankAnzeigeLeeren(); // the bank shown belonged to the IBAN typed before
        menueAnzeigen();
    }
}

void HauptFenster::BtnEditAbbruchClick()
{
    eingabeFelderSetzen(m_eingabe->editierenAbbrechen());
    bankAnzeigeLeeren();
    menueAnzeigen();
}

void HauptFenster::PopZLIGrdDelClick()
{
    befehl([this] { m_eingabe->zeileLoeschen(m_geklickt.y()); });
}

void HauptFenster::PopZLIErsetzenClick()
{
    befehl([this] { m_eingabe->suchenErsetzen(m_geklickt.x(), m_geklickt.y()); });
}

void HauptFenster::BtnCopyIBANClick()
{
    QGuiApplication::clipboard()->setText(ui->LabEdiUebIBAN->text());
}

void HauptFenster::zwischenablageEinfuegen(QLineEdit* feld)
{
    QString text = QGuiApplication::clipboard()->text();
    if (feld == ui->LabEdiUebIBAN)
        text = IBANAusZwischenablage(text);
    else
        text = text.trimmed(); // a BIC copied from a table cell or a line brings its line break along
    feld->insert(text);
    feld->setFocus(Qt::OtherFocusReason);
}

void HauptFenster::BtnPasteIBANClick()
{
    zwischenablageEinfuegen(ui->LabEdiUebIBAN);
}

void HauptFenster::BtnPasteBICClick()
{
    zwischenablageEinfuegen(ui->LabEdiUebBIC);
}
