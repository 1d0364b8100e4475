#include "app/HauptFenster.h"

#include "ui_HauptFenster.h"

#include "app/Befehl.h"
#include "app/HilfeFenster.h"
#include "app/InfoDialog.h"
#include "app/SeiteAuftraggeber.h"
#include "app/SeiteBankleitzahlen.h"
#include "app/SeiteEmpfaenger.h"
#include "app/SeiteOptionen.h"
#include "app/SeiteSepa.h"
#include "stores/AltdatenKonvertierung.h"
#include "app/SeiteUeberweisungen.h"
#include "bankcheck/IbanPruefung.h"
#include "bankcodes/VerzeichnisAlter.h"
#include "bankcheck/VerzeichnisAuskunft.h"
#include "exchange/CsvDatei.h"
#include "exchange/ExcelDatei.h"
#include "exchange/SepaImport.h"
#include "stores/Empfaengerspeicher.h"
#include "stores/ProtokollWache.h"
#include "platform/Dialoge.h"
#include "platform/Konvertierung.h"
#include "platform/Sitzung.h"
#include "platform/VeldraFehler.h"
#include "printing/Berichte.h"
#include "transfers/GridFuncs.h"
#include "transfers/SepaErstellen.h"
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
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScreen>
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

} // namespace

HauptFenster::HauptFenster(Dialoge& dialoge, const QString& optionenOrdnerVorgabe, QWidget* eltern)
    : QMainWindow(eltern), ui(std::make_unique<Ui::HauptFenster>()), z(dialoge)
{
    const QString ordner = optionenOrdner(optionenOrdnerVorgabe);
    z.optionenDatei = dateiImArbeitsverzeichnis(ordner, QString::fromLatin1(kOptionenDatei));
    z.optionen.pfad = standardArbeitsverzeichnis(ordner);
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("VELDRA 1.0.1.0"));
    // The designed size, but never larger than the screen (1024×768 leaves no room for 1100 pixels).
    if (const QScreen* schirm = QGuiApplication::primaryScreen()) {
        const QRect frei = schirm->availableGeometry();
        resize(std::min(width(), frei.width() - 16), std::min(height(), frei.height() - 48));
    }
    werkzeugleisteAufbauen();
    statusleisteAufbauen();
    seitenAufbauen();
    connect(ui->PageControl1, &QTabWidget::currentChanged, this, &HauptFenster::PageControl1Change);
    z.liste.setzeStatusBeobachter([this] { statusAnzeigen(); });
    // "Speichern" in the question before a changed list is thrown away saves it as "csv-Datei speichern" does.
    z.liste.setzeSicherung([this] { return listeSpeichern(); });

    // Start-up in its documented order: options, help file, printers, the tables, then the list.
    optionenLesen();
    hilfePruefen();
    m_seiteOptionen->druckerFuellen();
    tabellenLaden();

    sitzungLaden();

    // Start values: headings, fitted widths, no selection, execution date today.
    z.liste.ueberschriftenSetzen();
    SpaltenbreitenAnpassen(z.liste.tabelle);
    m_seiteUeberweisungen->auswahlAufheben();
    statusAnzeigen();
    standardHinweise();
    ui->PageControl1->setCurrentIndex(kSeiteUeberweisungen);
    m_seiteUeberweisungen->eingabeBeginnen();

    m_info = new TAboutBox(z.optionen.webseite, z.optionen.updateServer, z.dialoge, this);
    setWindowIcon(veldraSymbol());
    m_mausrad = new MausradFilter(this);
    qApp->installEventFilter(m_mausrad);
    // One application-wide filter serves F1 in every field.
    qApp->installEventFilter(this);
}

void HauptFenster::seitenAufbauen()
{
    m_seiteUeberweisungen = new SeiteUeberweisungen(z, ui->PageControl1);
    m_seiteAuftraggeber = new SeiteAuftraggeber(z, ui->PageControl1);
    m_seiteSepa = new SeiteSepa(z, ui->PageControl1);
    m_seiteEmpfaenger = new SeiteEmpfaenger(z, ui->PageControl1);
    m_seiteBankleitzahlen = new SeiteBankleitzahlen(z, ui->PageControl1);
    m_seiteOptionen = new SeiteOptionen(z, ui->PageControl1);
    ui->PageControl1->addTab(m_seiteUeberweisungen, QStringLiteral("Überweisungsdaten"));
    ui->PageControl1->addTab(m_seiteAuftraggeber, QStringLiteral("Allgemeine-/Auftrageber-Daten"));
    ui->PageControl1->addTab(m_seiteSepa, QStringLiteral("Sepa"));
    ui->PageControl1->addTab(m_seiteEmpfaenger, QStringLiteral("Empfänger-Datenbank"));
    ui->PageControl1->addTab(m_seiteBankleitzahlen, QStringLiteral("Bankleitzahlen-Datenbank"));
    ui->PageControl1->addTab(m_seiteOptionen, QStringLiteral("Optionen"));

    // What connects the pages: the entry reads the switches of the options, the list check is the window's
    // command, a first bank code import switches on what needs the directory.
    m_seiteUeberweisungen->setzeSchalterQuelle([this] { return m_seiteOptionen->schalter(); });
    connect(m_seiteUeberweisungen, &SeiteUeberweisungen::pruefenAngefordert, this, &HauptFenster::ActPruefeIBANBICExecute);
    connect(m_btnIBANBICPruef, &QToolButton::clicked, this, &HauptFenster::ActPruefeIBANBICExecute);
    connect(m_seiteBankleitzahlen, &SeiteBankleitzahlen::loeschListeVerlassen, m_seiteUeberweisungen,
            &SeiteUeberweisungen::auswahlAufheben);
    // The stores and the bank code search lead from page to page and back.
    connect(m_seiteUeberweisungen, &SeiteUeberweisungen::empfaengerSuchen, this, &HauptFenster::BtnEmpfSuchClick);
    connect(m_seiteUeberweisungen, &SeiteUeberweisungen::bankSuchen, this, &HauptFenster::BtnEmpfBICsuchClick);
    connect(m_seiteAuftraggeber, &SeiteAuftraggeber::bankSuchen, this, &HauptFenster::BtnEmpfBICsuchClick);
    connect(m_seiteBankleitzahlen, &SeiteBankleitzahlen::bankUebernehmen, this, &HauptFenster::PopBLZAddToDatenClick);
    connect(m_seiteEmpfaenger, &SeiteEmpfaenger::verwenden, this, &HauptFenster::PopEmpfDBUseClick);
    connect(m_seiteEmpfaenger, &SeiteEmpfaenger::alleVerwendet, this, [this] {
        SpaltenbreitenAnpassen(z.liste.tabelle);
        ui->PageControl1->setCurrentIndex(kSeiteUeberweisungen);
        m_seiteUeberweisungen->menueAnzeigen();
    });
    connect(m_seiteAuftraggeber, &SeiteAuftraggeber::druckFortschritt, this, &HauptFenster::druckFortschrittZeigen);
    connect(m_seiteEmpfaenger, &SeiteEmpfaenger::druckFortschritt, this, &HauptFenster::druckFortschrittZeigen);
    connect(m_seiteBankleitzahlen, &SeiteBankleitzahlen::druckFortschritt, this, &HauptFenster::druckFortschrittZeigen);
    connect(m_seiteBankleitzahlen, &SeiteBankleitzahlen::verzeichnisEingelesen, this, &HauptFenster::verzeichnisStandAnzeigen);
    // The status bar names the format the next SEPA file is written in.
    connect(m_seiteOptionen, &SeiteOptionen::sepaFormatGeaendert, this, [this](SepaFormat format) {
        z.liste.setzeStatusFeld(2, QStringLiteral("SEPA-Überweisungen ") + SepaFormatName(format));
    });
    connect(m_seiteBankleitzahlen, &SeiteBankleitzahlen::verzeichnisNeuGeladen, this, [this] {
        m_btnIBANBICPruef->setEnabled(true);
        m_seiteOptionen->verzeichnisVorhanden();
        m_seiteUeberweisungen->menueAnzeigen();
    });
}

void HauptFenster::BtnEmpfSuchClick()
{
    if (z.daten.empf.anzahlGesamt() > 0)
        ui->PageControl1->setCurrentIndex(kSeiteEmpfaenger);
    else
        z.dialoge.information(QStringLiteral("Die Empfängerdatenbank enthält noch keine Daten"));
}

void HauptFenster::BtnEmpfBICsuchClick(SuchHerkunft herkunft)
{
    ui->PageControl1->setCurrentIndex(kSeiteBankleitzahlen);
    m_seiteBankleitzahlen->suchenFuer(herkunft);
}

void HauptFenster::PopBLZAddToDatenClick(SuchHerkunft herkunft, const BankAuswahl& bank)
{
    switch (herkunft) {
    case SuchHerkunft::AuftraggeberBIC:
        ui->PageControl1->setCurrentIndex(kSeiteAuftraggeber);
        m_seiteAuftraggeber->bicUebernehmen(bank.bic);
        break;
    case SuchHerkunft::BLZ:
        ui->PageControl1->setCurrentIndex(kSeiteUeberweisungen);
        m_seiteUeberweisungen->blzUebernehmen(bank.blz, bank.bezKurz);
        break;
    case SuchHerkunft::Keine:
    case SuchHerkunft::EmpfaengerBIC:
        ui->PageControl1->setCurrentIndex(kSeiteUeberweisungen);
        m_seiteUeberweisungen->bicUebernehmen(bank.bic, bank.bezKurz);
        break;
    }
}

void HauptFenster::PopEmpfDBUseClick()
{
    if (const auto felder = ::PopEmpfDBUseClick(z.daten.empf, m_seiteUeberweisungen->eingabeFelder(), z.dialoge)) {
        ui->PageControl1->setCurrentIndex(kSeiteUeberweisungen);
        m_seiteUeberweisungen->empfaengerAnzeigen(*felder);
    }
}

void HauptFenster::optionenLesen()
{
    try {
        z.optionen = Optionen::laden(z.optionenDatei, z.optionen.pfad);
    } catch (const VeldraFehler& f) {
        z.dialoge.fehler(f.meldung() + QStringLiteral("\n\nVELDRA startet mit den Standardeinstellungen."));
    }
    m_seiteOptionen->optionenAnzeigen();
}

QString HauptFenster::drucker() const
{
    return m_seiteOptionen->drucker();
}

QPoint HauptFenster::geklickteZelle() const
{
    return m_seiteUeberweisungen->geklickteZelle();
}

QString HauptFenster::sitzungsDatei() const
{
    return dateiImArbeitsverzeichnis(QFileInfo(z.optionenDatei).path(), QString::fromLatin1(kSitzungDatei));
}

void HauptFenster::sitzungLaden()
{
    QString fehler;
    const Sitzung s = Sitzung::laden(sitzungsDatei(), &fehler);
    for (const auto& [art, ordner] : s.ordner)
        z.dialoge.ordner().setzen(art, ordner);
    m_seiteAuftraggeber->gemerkteFelderSetzen(s.auftraggeber);
    m_seiteEmpfaenger->sortierungSetzen(s.empfaengerSortierung);
    if (!fehler.isEmpty())
        z.liste.setzeStatusFeld(3, fehler);
}

void HauptFenster::sitzungSpeichern()
{
    Sitzung s;
    s.auftraggeber = m_seiteAuftraggeber->gemerkteFelder();
    s.ordner = z.dialoge.ordner().alle();
    s.empfaengerSortierung = m_seiteEmpfaenger->sortierung();
    befehlAusfuehren(z.dialoge, [&] { s.speichern(sitzungsDatei()); });
}

void HauptFenster::hilfePruefen()
{
    const QString datei = hilfeDatei(arbeitsverzeichnis());
    if (datei.isEmpty())
        z.dialoge.meldung(QStringLiteral("Hilfe-Datei nicht gefunden\r")
                          + QDir::toNativeSeparators(dateiImArbeitsverzeichnis(arbeitsverzeichnis(), QStringLiteral("VELDRAHilfe.rcc"))));
    HilfeFenster::hilfeDateiSetzen(datei);
}

void HauptFenster::tabellenLaden()
{
    z.daten.laden(arbeitsverzeichnis(), z.dialoge);
    m_seiteAuftraggeber->tabellenBinden();
    m_seiteEmpfaenger->tabellenBinden();
    m_seiteBankleitzahlen->tabellenBinden();
    if (!z.daten.blz.geladen) {
        // Without the directory nothing can look bank codes up: the list check and the BIC switch are greyed.
        m_btnIBANBICPruef->setEnabled(false);
        m_seiteOptionen->ohneVerzeichnis();
    }
    verzeichnisStandAnzeigen();
    m_seiteUeberweisungen->menueAnzeigen();
    // Said once, where the import source shows later; the list check names it again.
    if (const QString alt = VerzeichnisVeraltetText(z.daten.blz, QDate::currentDate()); !alt.isEmpty())
        z.liste.setzeStatusFeld(3, alt);
}

void HauptFenster::ActPruefeIBANBICExecute()
{
    befehlAusfuehren(z.dialoge, [this] {
        const ListenPruefErgebnis e = ::ActPruefeIBANBICExecute(z.liste, z.daten.blz, m_seiteOptionen->sepaFormat());
        if (e.ausgefuehrt)
            z.dialoge.befundListe(QStringLiteral("IBAN und BIC prüfen"), e.zusammenfassung(), e.zeilen);
    });
}

void HauptFenster::sepaImportAnzeigen(const SepaImportErgebnis& ergebnis, const AuftraggeberDaten& a)
{
    m_seiteAuftraggeber->importAnzeigen(a);
    if (!ergebnis.beschriftung.isEmpty())
        m_seiteSepa->setzeBeschriftung(ergebnis.beschriftung);
    if (ergebnis.listeErsetzt)
        m_seiteUeberweisungen->listeErsetzt();
    m_seiteUeberweisungen->auswahlAufheben();
}

void HauptFenster::PopSEPAoeffnenClick()
{
    if (!m_seiteSepa->ansichtVerwerfen())
        return;
    AuftraggeberDaten a = m_seiteAuftraggeber->daten();
    const SepaImportErgebnis ergebnis = ActOeffneSepa(z.liste, a, m_seiteSepa->ansicht(), z.dialoge);
    sepaImportAnzeigen(ergebnis, a);
}

void HauptFenster::PopSEPAmOeffnenClick()
{
    if (!m_seiteSepa->ansichtVerwerfen())
        return;
    AuftraggeberDaten a = m_seiteAuftraggeber->daten();
    const SepaImportErgebnis ergebnis = PopSEPAmOeffnen(z.liste, a, m_seiteSepa->ansicht(), z.dialoge);
    sepaImportAnzeigen(ergebnis, a);
}

void HauptFenster::BtnHilfeClick()
{
    z.dialoge.hilfe(1001);
}

void HauptFenster::BtnInfoClick()
{
    m_info->exec();
}

void HauptFenster::showEvent(QShowEvent* ereignis)
{
    QMainWindow::showEvent(ereignis);
    if (m_gezeigt)
        return;
    m_gezeigt = true;
    // The window is on the screen first; what a first start asks and converts comes after.
    QMetaObject::invokeMethod(this, &HauptFenster::nachDemErstenZeigen, Qt::QueuedConnection);
}

void HauptFenster::nachDemErstenZeigen()
{
    // A working directory without any directory file (not a damaged one, which stays for the user to look at):
    // the directory shipped with the program is one answer away. Before the conversion, which needs it.
    const QString datei = dateiImArbeitsverzeichnis(arbeitsverzeichnis(), QString::fromLatin1(kBLZDatenbankDatei));
    if (!z.daten.blz.geladen && !QFileInfo::exists(datei) && QFileInfo::exists(mitgeliefertesVerzeichnis())
        && z.dialoge.frage(QStringLiteral("Es ist noch kein Bankleitzahlenverzeichnis eingelesen. Das mitgelieferte "
                                          "Verzeichnis (Stand %1) jetzt einlesen?")
                               .arg(BLZAusgabeDatum(mitgeliefertesVerzeichnis()).toString(QStringLiteral("dd.MM.yyyy"))))) {
        if (const QString gelesen = m_seiteBankleitzahlen->mitgeliefertesEinlesen(); !gelesen.isEmpty())
            z.liste.setzeStatusFeld(3, gelesen);
    }
    befehlAusfuehren(z.dialoge, [this] {
        const KonvertierungsErgebnis e =
            AlteDatenbankenKonvertieren(arbeitsverzeichnis(), z.daten.blz, z.daten.empf, z.daten.auftr);
        if (!e.ausgefuehrt())
            return;
        if (e.verzeichnisFehlt)
            z.liste.setzeStatusFeld(3, kOhneVerzeichnisText);
        z.daten.empfVorhanden = z.daten.empfVorhanden || e.empfGefuellt;
        z.daten.auftrVorhanden = z.daten.auftrVorhanden || e.auftrGefuellt;
        ProtokollAnhaengen(m_seiteSepa->ansicht(), e.protokoll);
        ui->PageControl1->setCurrentIndex(kSeiteSepa);
    });
}

void HauptFenster::closeEvent(QCloseEvent* ereignis)
{
    // A transfer list typed since it was last saved or written to a SEPA file, or a view edited by hand, is not
    // thrown away unasked.
    if (!m_beendet && (!AenderungenVerwerfen(z.liste, z.dialoge) || !m_seiteSepa->ansichtVerwerfen())) {
        ereignis->ignore();
        return;
    }
    // Shutdown: the changed stores are saved, and what the next start takes up again.
    if (!m_beendet) {
        m_beendet = true;
        z.daten.speichernBeimBeenden(arbeitsverzeichnis(), z.dialoge);
        sitzungSpeichern();
        HilfeFenster::beenden();
    }
    QMainWindow::closeEvent(ereignis);
}

HauptFenster::~HauptFenster()
{
    qApp->removeEventFilter(m_mausrad);
    qApp->removeEventFilter(this);
    // The pages go before the state they show.
    delete m_seiteUeberweisungen;
    delete m_seiteAuftraggeber;
    delete m_seiteSepa;
    delete m_seiteEmpfaenger;
    delete m_seiteBankleitzahlen;
    delete m_seiteOptionen;
    z.liste.setzeStatusBeobachter({});
}

XmlAnsicht& HauptFenster::xmlAnsicht()
{
    return m_seiteSepa->ansicht();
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
    m_btnSepaErstellen = knopf("BtnSepaErstellen", QStringLiteral("Se&pa-Datei erstellen"), QStyle::SP_ArrowRight, {});
    m_btnIBANBICPruef = knopf("BtnIBANBICPruef", QStringLiteral("IBAN und BIC auf Gültigkeit p&rüfen"), QStyle::SP_DialogApplyButton, {});
    m_btnExcel = knopf("BtnExcel", QStringLiteral("&Excel"), QStyle::SP_FileDialogListView, {});
    ui->ToolBar1->addSeparator();
    m_btnHilfe = knopf("BtnHilfe", QStringLiteral("&Hilfe"), QStyle::SP_DialogHelpButton, {});
    m_btnInfo = knopf("BtnInfo", QStringLiteral("&Info"), QStyle::SP_MessageBoxInformation, {});
    ui->ToolBar1->addSeparator();
    m_btnClose = knopf("BtnClose", QStringLiteral("&Beenden"), QStyle::SP_DialogCloseButton, {});

    auto* oeffnen = new QMenu(m_btnOeffnen);
    oeffnen->setObjectName(QStringLiteral("PopOeffnen"));
    connect(menueEintrag(oeffnen, "PopSCVoeffnen", QStringLiteral("csv-Datei öffnen")), &QAction::triggered, this,
            &HauptFenster::PopSCVoeffnenClick);
    connect(menueEintrag(oeffnen, "PopExcelOeffnen", QStringLiteral("Excel-Datei öffnen")), &QAction::triggered, this,
            &HauptFenster::PopExcelOeffnenClick);
    connect(menueEintrag(oeffnen, "PopProviaOeffnen", QStringLiteral("Provia-Banksammelliste öffnen")), &QAction::triggered,
            this, &HauptFenster::PopProviaOeffnenClick);
    connect(menueEintrag(oeffnen, "PopSEPAoeffnen", QStringLiteral("SEPA-Datei öffnen")), &QAction::triggered, this,
            &HauptFenster::PopSEPAoeffnenClick);
    connect(menueEintrag(oeffnen, "PopSEPAmOeffnen", QStringLiteral("Mehrere SEPA-Dateien gleichzeitig öffnen")),
            &QAction::triggered, this, &HauptFenster::PopSEPAmOeffnenClick);
    m_btnOeffnen->setMenu(oeffnen);
    m_btnOeffnen->setPopupMode(QToolButton::MenuButtonPopup);

    auto* speichern = new QMenu(m_btnSpeichern);
    speichern->setObjectName(QStringLiteral("PopSpeichern"));
    connect(menueEintrag(speichern, "PopDatenSave", QStringLiteral("Eingegebene Daten als csv-Datei sichern")),
            &QAction::triggered, this, &HauptFenster::PopDatenSaveClick);
    connect(menueEintrag(speichern, "PopBegleitzettelSpeichern", QStringLiteral("Begleitzettel speichern")),
            &QAction::triggered, this, &HauptFenster::PopBegleitzettelSpeichernClick);
    connect(menueEintrag(speichern, "PopUebListeSpeichern", QStringLiteral("Überweisungsliste speichern")),
            &QAction::triggered, this, &HauptFenster::PopUebListeSpeichernClick);
    m_btnSpeichern->setMenu(speichern);
    m_btnSpeichern->setPopupMode(QToolButton::MenuButtonPopup);

    auto* drucken = new QMenu(m_btnDrucken);
    drucken->setObjectName(QStringLiteral("PopDrucken"));
    connect(menueEintrag(drucken, "PopUebListeDrucken", QStringLiteral("Überweisungsliste drucken")),
            &QAction::triggered, this, &HauptFenster::ActUebListeDruck);
    connect(menueEintrag(drucken, "PopBegleitzettelDrucken", QStringLiteral("Begleitzettel drucken")),
            &QAction::triggered, this, &HauptFenster::ActBeglZettelDruck);
    m_btnDrucken->setMenu(drucken);
    m_btnDrucken->setPopupMode(QToolButton::MenuButtonPopup);

    connect(m_btnDrucken, &QToolButton::clicked, this, &HauptFenster::ActUebListeDruck);
    connect(m_btnExcel, &QToolButton::clicked, this, &HauptFenster::BtnExcelClick);
    connect(m_btnHilfe, &QToolButton::clicked, this, &HauptFenster::BtnHilfeClick);
    connect(m_btnInfo, &QToolButton::clicked, this, &HauptFenster::BtnInfoClick);

    connect(m_btnNeu, &QToolButton::clicked, this, &HauptFenster::BtnNeuClick);
    connect(m_btnOeffnen, &QToolButton::clicked, this, &HauptFenster::BtnOeffnenClick);
    connect(m_btnSpeichern, &QToolButton::clicked, this, &HauptFenster::BtnSpeichernClick);
    connect(m_btnSepaErstellen, &QToolButton::clicked, this, &HauptFenster::BtnSepaErstellenClick);
    connect(m_btnClose, &QToolButton::clicked, this, &HauptFenster::BtnCloseClick);
}

namespace {
const int kStatusBreiten[4] = {130, 145, 240, 50};
} // namespace

void HauptFenster::statusleisteAufbauen()
{
    // The four fields in a grid of their own: the fourth (what was saved, where an import came from) takes the
    // room the others leave, and a text longer than that room gets a line of its own below them, wrapped.
    m_statusFelder = new QWidget(ui->StatusBar1);
    m_statusFelder->setObjectName(QStringLiteral("StatusFelder"));
    m_statusRaster = new QGridLayout(m_statusFelder);
    m_statusRaster->setContentsMargins(0, 0, 0, 0);
    m_statusRaster->setVerticalSpacing(2);
    for (int i = 0; i < 4; ++i) {
        m_status[i] = new QLabel(m_statusFelder);
        m_status[i]->setObjectName(QStringLiteral("StatusFeld%1").arg(i));
        m_status[i]->setMinimumWidth(kStatusBreiten[i]);
        m_status[i]->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        m_statusRaster->addWidget(m_status[i], 0, i);
    }
    m_statusRaster->setColumnStretch(3, 1);
    // It never widens the window.
    m_status[3]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    ui->StatusBar1->addWidget(m_statusFelder, 1);
    m_statusFelder->installEventFilter(this);
    m_statusVerzeichnis = new QLabel(ui->StatusBar1);
    m_statusVerzeichnis->setObjectName(QStringLiteral("StatusBLZVerzeichnis"));
    m_statusVerzeichnis->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    ui->StatusBar1->addPermanentWidget(m_statusVerzeichnis);
    m_druckFortschritt = new QProgressBar(ui->StatusBar1);
    m_druckFortschritt->setObjectName(QStringLiteral("DruckFortschritt"));
    m_druckFortschritt->setFormat(QStringLiteral("Seite %v von %m"));
    m_druckFortschritt->setMaximumWidth(220);
    m_druckFortschritt->hide();
    ui->StatusBar1->addPermanentWidget(m_druckFortschritt);
}

void HauptFenster::druckFortschrittZeigen(int seite, int seiten)
{
    if (seiten <= 0) {
        m_druckFortschritt->hide();
        return;
    }
    m_druckFortschritt->setRange(0, seiten);
    m_druckFortschritt->setValue(seite);
    m_druckFortschritt->show();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void HauptFenster::verzeichnisStandAnzeigen()
{
    // Which bank code directory checks the IBANs and finds the BICs: its edition, or that there is none.
    const BLZVerzeichnis& blz = z.daten.blz;
    // Short, so that the list's own fields keep their room on a small screen; the page says it in full.
    static const QString kLang = QStringLiteral("Bankleitzahlendatenbank ");
    QString text = !blz.geladen                  ? QStringLiteral("Kein Bankleitzahlenverzeichnis")
                   : blz.versionsInfo.isEmpty() ? QStringLiteral("BLZ-Verzeichnis geladen")
                                                : blz.versionsInfo;
    if (text.startsWith(kLang))
        text = QStringLiteral("BLZ-Verzeichnis ") + text.mid(kLang.size());
    m_statusVerzeichnis->setText(text);
    m_statusVerzeichnis->setToolTip(blz.geladen ? blz.versionsInfo : text);
}

void HauptFenster::statusAnzeigen()
{
    for (int i = 0; i < 4; ++i) {
        m_status[i]->setText(z.liste.statusFeld(i));
        if (i < 3) // count, total and format are never cut: their fields grow with the text
            m_status[i]->setMinimumWidth(std::max(kStatusBreiten[i], m_status[i]->sizeHint().width()));
        else
            m_status[i]->setToolTip(z.liste.statusFeld(i));
    }
    statusAnordnen();
}

void HauptFenster::statusAnordnen()
{
    // The room beside the first three fields; the grid's width is known once the window is laid out.
    int frei = m_statusFelder->width();
    for (int i = 0; i < 3; ++i)
        frei -= m_status[i]->minimumWidth() + m_statusRaster->horizontalSpacing();
    QLabel* feld = m_status[3];
    const QString text = feld->text();
    const int rand = 2 * feld->frameWidth() + 2 * feld->margin() + 8;
    const bool zweiteZeile = !text.isEmpty() && feld->fontMetrics().horizontalAdvance(text) + rand > frei;
    if (zweiteZeile != feld->wordWrap()) {
        m_statusRaster->removeWidget(feld);
        if (zweiteZeile)
            m_statusRaster->addWidget(feld, 1, 0, 1, 4);
        else
            m_statusRaster->addWidget(feld, 0, 3);
        feld->setWordWrap(zweiteZeile);
    }
    // Tall enough for every line of the text at the grid's width: the status bar grows with it.
    const int hoehe = zweiteZeile ? feld->fontMetrics()
                                            .boundingRect(QRect(0, 0, std::max(100, m_statusFelder->width() - rand), 10000),
                                                          Qt::TextWordWrap, text)
                                            .height()
                                        + rand
                                  : 0;
    feld->setMinimumHeight(hoehe);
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
    if (seite == kSeiteAuftraggeber) {
        setze(m_btnExcel, QStringLiteral("Auftraggeberdatenbank nach Excel"));
    } else if (seite == kSeiteSepa) {
        setze(m_btnNeu, QStringLiteral("neue xml-Datei"));
        setze(m_btnOeffnen, QStringLiteral("xml-Datei öffnen"));
        // The print button prints the transfer list report here as on every page ("Datei drucken" below the
        // view prints the XML file): its hint stays "Daten drucken" rather than promising the XML file.
        setze(m_btnSpeichern, QStringLiteral("Eingegebene Daten sichern (csv-Datei)"));
    } else if (seite == kSeiteEmpfaenger) {
        setze(m_btnExcel, QStringLiteral("Empfängerdatenbank nach Excel"));
    }
}

void HauptFenster::BtnSepaErstellenClick()
{
    if (!m_seiteSepa->ansichtVerwerfen()) // the new message replaces the view's text
        return;
    AuftraggeberDaten a = m_seiteAuftraggeber->daten();
    a.format = m_seiteOptionen->sepaFormat();
    const QString datum = a.ausfuehrungsDatum;
    befehlAusfuehren(z.dialoge, [&] {
        VerzeichnisAuskunft bank(z.daten.blz);
        ProtokollWache wache(z.arbeitsverzeichnis); // never the same payments twice unasked; every file remembered
        const QString datei = SepaDateiErstellen(z.liste, a, m_seiteSepa->ansicht(), z.dialoge, z.letzterDateiname,
                                                 [this] { ui->PageControl1->setCurrentIndex(kSeiteSepa); }, &bank,
                                                 QDateTime::currentDateTime(), &wache);
        if (datei.isEmpty())
            return;
        // Say what happened: the page names the file, the status bar what went into it.
        m_seiteSepa->setzeGespeichert(datei);
        const int anzahl = z.liste.anzahl();
        z.liste.setzeStatusFeld(3, QStringLiteral("Gespeichert: %1 (%2, Summe %3)")
                                       .arg(QFileInfo(datei).fileName(), DatensaetzeText(anzahl),
                                            z.liste.summe().alsBetragsText()));
    });
    // The generated payment information ID stays in its field, also when saving failed; so does an execution
    // date moved to the next bank working day.
    m_seiteAuftraggeber->setzePaymentInfoId(a.paymentInfoId);
    if (a.ausfuehrungsDatum != datum)
        m_seiteAuftraggeber->setzeAusfuehrungsDatum(a.ausfuehrungsDatum);
}

void HauptFenster::ActUebListeDruck()
{
    const AuftraggeberDaten a = m_seiteAuftraggeber->daten();
    druckAusfuehren(
        z.dialoge, z.liste, QStringLiteral("Überweisungsliste"),
        [&](const DruckFortschritt& f) { ::ActUebListeDruck(z.liste, a, z.drucker, z.dialoge, f); },
        [this](int seite, int seiten) { druckFortschrittZeigen(seite, seiten); });
}

void HauptFenster::ActBeglZettelDruck()
{
    const AuftraggeberDaten a = m_seiteAuftraggeber->daten();
    druckAusfuehren(
        z.dialoge, z.liste, QStringLiteral("Begleitzettel"),
        [&](const DruckFortschritt& f) { ::ActBeglZettelDruck(z.liste, a, z.drucker, z.dialoge, QDate::currentDate(), f); },
        [this](int seite, int seiten) { druckFortschrittZeigen(seite, seiten); });
}

void HauptFenster::PopUebListeSpeichernClick()
{
    const AuftraggeberDaten a = m_seiteAuftraggeber->daten();
    befehlAusfuehren(z.dialoge, [&] { PopBegleitSaveClick(Bericht::Ueberweisungsliste, z.liste, a, z.dialoge); });
}

void HauptFenster::PopBegleitzettelSpeichernClick()
{
    const AuftraggeberDaten a = m_seiteAuftraggeber->daten();
    befehlAusfuehren(z.dialoge, [&] { PopBegleitSaveClick(Bericht::Begleitzettel, z.liste, a, z.dialoge); });
}

void HauptFenster::PopDatenSaveClick()
{
    listeSpeichern();
}

bool HauptFenster::listeSpeichern()
{
    QString datei;
    befehlAusfuehren(z.dialoge, [&] { datei = ActSpeicherCSV(z.liste, z.dialoge, z.letzterDateiname); });
    if (!datei.isEmpty())
        z.liste.setzeStatusFeld(3, QStringLiteral("Gespeichert: %1 (%2)").arg(QFileInfo(datei).fileName(), DatensaetzeText(z.liste.anzahl())));
    return !datei.isEmpty();
}

void HauptFenster::PopSCVoeffnenClick()
{
    QString datei;
    befehlAusfuehren(z.dialoge, [&] { datei = PopSCVoeffnen(z.liste, z.dialoge); });
    // The list was replaced: a record under edit must not overwrite whatever stands in its old row now.
    // The fields keep their texts; taking them appends. A refused file changed nothing.
    if (!datei.isEmpty())
        m_seiteUeberweisungen->listeErsetzt();
    m_seiteUeberweisungen->auswahlAufheben();
}

void HauptFenster::PopExcelOeffnenClick()
{
    listeImportieren(PopExcelOeffnen);
}

void HauptFenster::PopProviaOeffnenClick()
{
    listeImportieren(PopProviaOeffnen);
}

void HauptFenster::listeImportieren(const ListenImportBefehl& befehl)
{
    if (!m_seiteSepa->ansichtVerwerfen()) // New empties the view
        return;
    std::optional<ListenImport> ergebnis;
    const auto neu = [this](bool auftraggeberNeu) {
        ui->PageControl1->setCurrentIndex(kSeiteUeberweisungen);
        if (auftraggeberNeu)
            ActDateiNeu();
        else
            listeNeu();
    };
    befehlAusfuehren(z.dialoge, [&] { ergebnis = befehl(z.liste, z.dialoge, neu); });
    if (ergebnis) {
        m_seiteAuftraggeber->felderSetzen(ergebnis->auftraggeber);
        m_seiteUeberweisungen->listeErsetzt();
    }
    m_seiteUeberweisungen->auswahlAufheben();
}

void HauptFenster::BtnExcelClick()
{
    // The originator and recipient pages export their store; every other page the transfer list, as the hint says.
    const int seite = ui->PageControl1->currentIndex();
    const Tabelle* tabelle = seite == kSeiteAuftraggeber ? &z.daten.auftr : seite == kSeiteEmpfaenger ? &z.daten.empf : nullptr;
    const Datenbank art = seite == kSeiteAuftraggeber ? Datenbank::Auftraggeber : Datenbank::Empfaenger;
    befehlAusfuehren(z.dialoge, [&] { BtnExcel(z.liste, tabelle, art, z.dialoge); });
}

void HauptFenster::ActDateiNeu()
{
    m_seiteAuftraggeber->neu();
    listeNeu();
}

void HauptFenster::listeNeu()
{
    z.liste.zuruecksetzen();
    m_seiteSepa->neu();
    m_seiteUeberweisungen->neu();
}

void HauptFenster::BtnNeuClick()
{
    // Neither a list typed since it was last saved nor a view edited by hand is lost unasked.
    if (ui->PageControl1->currentIndex() == kSeiteSepa) {
        if (m_seiteSepa->ansichtVerwerfen())
            m_seiteSepa->neu();
    } else if (AenderungenVerwerfen(z.liste, z.dialoge) && m_seiteSepa->ansichtVerwerfen()) {
        ActDateiNeu();
    }
}

void HauptFenster::BtnOeffnenClick()
{
    if (ui->PageControl1->currentIndex() != kSeiteSepa)
        PopSEPAoeffnenClick();
    else if (m_seiteSepa->ansichtVerwerfen())
        m_seiteSepa->oeffnen();
}

void HauptFenster::BtnSpeichernClick()
{
    if (ui->PageControl1->currentIndex() != kSeiteSepa)
        m_btnSpeichern->showMenu();
    else
        m_seiteSepa->speichern();
}

void HauptFenster::BtnCloseClick()
{
    close();
}

bool HauptFenster::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (objekt == m_statusFelder && ereignis->type() == QEvent::Resize)
        statusAnordnen();
    if (ereignis->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(ereignis)->key() == Qt::Key_F1) {
        // The help context of the field (or of a field's parent, for the line edit inside a combo box).
        for (QObject* o = objekt; o; o = o->parent())
            if (const QVariant kontext = o->property("hilfeKontext"); kontext.isValid()) {
                z.dialoge.hilfe(kontext.toInt());
                return true;
            }
    }
    return QMainWindow::eventFilter(objekt, ereignis);
}
