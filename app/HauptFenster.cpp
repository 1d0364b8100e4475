/*
 * Builds the main window: a toolbar of tool buttons with drop-down menus, six tab pages sharing
 * one AppZustand, and a status bar showing the list's four fields, the directory edition and print
 * progress. The constructor runs start-up in a fixed order, and the first show queues the offer of
 * the shipped directory and the old-data conversion. Pages reach each other only through signals
 * connected here. Commands go through befehlAusfuehren, so their errors become message boxes.
 * Toolbar hints change with the tab. On close, unsaved work is questioned first, then the stores
 * and the session are saved once.
 */
#include "app/HauptFenster.h"

#include "ui_HauptFenster.h"

#include "VeldraVersion.h"
#include "app/AboutBox.h"
#include "app/Befehl.h"
#include "app/Ereignisfilter.h"
#include "app/HilfeFenster.h"
#include "app/SeiteAuftraggeber.h"
#include "app/SeiteBankleitzahlen.h"
#include "app/SeiteEmpfaenger.h"
#include "app/SeiteOptionen.h"
#include "app/SeiteSepa.h"
#include "app/SeiteUeberweisungen.h"
#include "app/WidgetHelfer.h"
#include "bankcheck/IbanPruefung.h"
#include "bankcheck/VerzeichnisAuskunft.h"
#include "bankcodes/BLZImport.h"
#include "bankcodes/VerzeichnisAlter.h"
#include "exchange/CsvDatei.h"
#include "exchange/ExcelDatei.h"
#include "exchange/SepaImport.h"
#include "platform/Dialoge.h"
#include "platform/GridFuncs.h"
#include "platform/Konvertierung.h"
#include "platform/Sitzung.h"
#include "platform/VeldraFehler.h"
#include "printing/Berichte.h"
#include "stores/AltdatenKonvertierung.h"
#include "stores/Empfaengerspeicher.h"
#include "stores/ProtokollWache.h"
#include "transfers/SepaErstellen.h"
#include "transfers/VerwendungszweckCodes.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>

namespace {

// The toolbar hints: each button's own, and the ones a page gives a button instead (kAlleSeiten: every other
// page). On the page "Sepa" the print button keeps "Daten drucken": it prints the transfer list report there as
// on every page ("Datei drucken" below the view prints the XML file).
constexpr int kAlleSeiten = -1;
// hinweiseSetzen finds each button by its object name, so these names must match the ones knopf
// gives. A button may have one entry for all pages and others for single pages.
const struct {
    const char* name;
    const char* hinweis;
    int seite;
} kHinweise[] = {
    {"BtnNeu", "neue SEPA-Datei", kAlleSeiten},
    {"BtnOeffnen", "Sepa-Datei öffnen", kAlleSeiten},
    {"BtnSpeichern", "Eingegebene Daten sichern (csv-Datei)", kAlleSeiten},
    {"BtnDrucken", "Daten drucken", kAlleSeiten},
    {"BtnSepaErstellen", "Sepa-Datei erstellen", kAlleSeiten},
    {"BtnIBANBICPruef", "IBAN und BIC auf Gültigkeit prüfen", kAlleSeiten},
    {"BtnExcel", "Überweisungsliste nach Excel", kAlleSeiten},
    {"BtnHilfe", "Programmhilfe anzeigen", kAlleSeiten},
    {"BtnInfo", "Über VELDRA...", kAlleSeiten},
    {"BtnClose", "Programm beenden", kAlleSeiten},
    {"BtnExcel", "Auftraggeberdatenbank nach Excel", HauptFenster::kSeiteAuftraggeber},
    {"BtnNeu", "neue xml-Datei", HauptFenster::kSeiteSepa},
    {"BtnOeffnen", "xml-Datei öffnen", HauptFenster::kSeiteSepa},
    {"BtnExcel", "Empfängerdatenbank nach Excel", HauptFenster::kSeiteEmpfaenger},
};

} // namespace

HauptFenster::HauptFenster(Dialoge& dialoge, const QString& optionenOrdnerVorgabe, QWidget* eltern)
    : QMainWindow(eltern), ui(std::make_unique<Ui::HauptFenster>()), m_zustand(dialoge)
{
    // The options file and the default working directory are fixed before optionenLesen, which
    // falls back to this pfad when the file cannot be read.
    const QString ordner = optionenOrdner(optionenOrdnerVorgabe);
    m_zustand.optionenDatei = dateiImArbeitsverzeichnis(ordner, QString::fromLatin1(kOptionenDatei));
    m_zustand.optionen.pfad = standardArbeitsverzeichnis(ordner);
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("VELDRA " VELDRA_VERSION));
    // The designed size, but never larger than the screen (1024×768 leaves no room for 1100 pixels).
    if (const QScreen* schirm = QGuiApplication::primaryScreen()) {
        const QRect frei = schirm->availableGeometry();
        // With a designed width of 1100 and 1024 available pixels the window gets min(1100, 1024 −
        // 16) = 1008.
        resize(std::min(width(), frei.width() - 16), std::min(height(), frei.height() - 48));
    }
    werkzeugleisteAufbauen();
    statusleisteAufbauen();
    seitenAufbauen();
    connect(ui->PageControl1, &QTabWidget::currentChanged, this, &HauptFenster::PageControl1Change);
    // From here on each change of a status field in the list repaints the status bar.
    m_zustand.liste.setzeStatusBeobachter([this] { statusAnzeigen(); });
    // "Speichern" in the question before a changed list is thrown away saves it as "csv-Datei speichern" does.
    m_zustand.liste.setzeSicherung([this] { return listeSpeichern(); });

    // Start-up in its documented order: options, help file, printers, the tables, then the list.
    optionenLesen();
    // The help file is looked up in the working directory the options just named.
    hilfePruefen();
    // Printers are listed before the tables load, so the options page is complete when the start
    // values are set.
    m_seiteOptionen->druckerFuellen();
    tabellenLaden();

    // The session comes after the tables, so the remembered originator fields and recipient sort
    // order apply to loaded data.
    sitzungLaden();

    // Start values: headings, fitted widths, no selection, execution date today.
    m_zustand.liste.ueberschriftenSetzen();
    SpaltenbreitenAnpassen(m_zustand.liste.tabelle);
    m_seiteUeberweisungen->auswahlAufheben();
    statusAnzeigen();
    hinweiseSetzen(kSeiteUeberweisungen);
    ui->PageControl1->setCurrentIndex(kSeiteUeberweisungen);
    m_seiteUeberweisungen->eingabeBeginnen();

    // Built once with the settings read at start-up; BtnInfoClick shows this same box each time.
    m_info = new TAboutBox(m_zustand.optionen.webseite, m_zustand.optionen.updateServer, m_zustand.dialoge, this);
    setWindowIcon(veldraSymbol());
    m_mausrad = new MausradFilter(this);
    // Installed on qApp, so every widget of every window goes through the filter; the destructor
    // removes it again.
    qApp->installEventFilter(m_mausrad);
    // One application-wide filter serves F1 in every field.
    m_hilfeTaste = new HilfeTastenFilter(m_zustand.dialoge, this);
    qApp->installEventFilter(m_hilfeTaste);
}

void HauptFenster::seitenAufbauen()
{
    // Each page gets the shared state by reference; they must not outlive it, which the destructor
    // ensures.
    m_seiteUeberweisungen = new SeiteUeberweisungen(m_zustand, ui->PageControl1);
    m_seiteAuftraggeber = new SeiteAuftraggeber(m_zustand, ui->PageControl1);
    m_seiteSepa = new SeiteSepa(m_zustand, ui->PageControl1);
    m_seiteEmpfaenger = new SeiteEmpfaenger(m_zustand, ui->PageControl1);
    m_seiteBankleitzahlen = new SeiteBankleitzahlen(m_zustand, ui->PageControl1);
    m_seiteOptionen = new SeiteOptionen(m_zustand, ui->PageControl1);
    // The tab indices follow the order of these addTab calls.
    ui->PageControl1->addTab(m_seiteUeberweisungen, QStringLiteral("Überweisungsdaten"));
    ui->PageControl1->addTab(m_seiteAuftraggeber, QStringLiteral("Allgemeine-/Auftrageber-Daten"));
    ui->PageControl1->addTab(m_seiteSepa, QStringLiteral("Sepa"));
    ui->PageControl1->addTab(m_seiteEmpfaenger, QStringLiteral("Empfänger-Datenbank"));
    ui->PageControl1->addTab(m_seiteBankleitzahlen, QStringLiteral("Bankleitzahlen-Datenbank"));
    ui->PageControl1->addTab(m_seiteOptionen, QStringLiteral("Optionen"));

    // What connects the pages: the entry reads the switches of the options, the list check is the window's
    // command, a first bank code import switches on what needs the directory.
    m_seiteUeberweisungen->setzeSchalterQuelle([this] { return m_seiteOptionen->schalter(); });
    connect(m_seiteUeberweisungen, &SeiteUeberweisungen::pruefenAngefordert, this,
            &HauptFenster::ActPruefeIBANBICExecute);
    // The page's request and the toolbar button run the same check.
    connect(m_btnIBANBICPruef, &QToolButton::clicked, this, &HauptFenster::ActPruefeIBANBICExecute);
    connect(m_seiteBankleitzahlen, &SeiteBankleitzahlen::loeschListeVerlassen, m_seiteUeberweisungen,
            &SeiteUeberweisungen::auswahlAufheben);
    // The stores and the bank code search lead from page to page and back.
    connect(m_seiteUeberweisungen, &SeiteUeberweisungen::empfaengerSuchen, this, &HauptFenster::BtnEmpfSuchClick);
    connect(m_seiteUeberweisungen, &SeiteUeberweisungen::bankSuchen, this, &HauptFenster::BtnEmpfBICsuchClick);
    connect(m_seiteAuftraggeber, &SeiteAuftraggeber::bankSuchen, this, &HauptFenster::BtnEmpfBICsuchClick);
    connect(m_seiteBankleitzahlen, &SeiteBankleitzahlen::bankUebernehmen, this, &HauptFenster::PopBLZAddToDatenClick);
    connect(m_seiteEmpfaenger, &SeiteEmpfaenger::verwenden, this, &HauptFenster::PopEmpfDBUseClick);
    // Taking all recipients adds rows: the widths are refitted, and the transfer page is shown
    // with its menu brought up to date.
    connect(m_seiteEmpfaenger, &SeiteEmpfaenger::alleVerwendet, this, [this] {
        SpaltenbreitenAnpassen(m_zustand.liste.tabelle);
        ui->PageControl1->setCurrentIndex(kSeiteUeberweisungen);
        m_seiteUeberweisungen->menueAnzeigen();
    });
    connect(m_seiteAuftraggeber, &SeiteAuftraggeber::druckFortschritt, this, &HauptFenster::druckFortschrittZeigen);
    connect(m_seiteEmpfaenger, &SeiteEmpfaenger::druckFortschritt, this, &HauptFenster::druckFortschrittZeigen);
    connect(m_seiteBankleitzahlen, &SeiteBankleitzahlen::druckFortschritt, this, &HauptFenster::druckFortschrittZeigen);
    connect(m_seiteBankleitzahlen, &SeiteBankleitzahlen::verzeichnisEingelesen, this,
            &HauptFenster::verzeichnisStandAnzeigen);
    // The status bar names the format the next SEPA file is written in.
    connect(m_seiteOptionen, &SeiteOptionen::sepaFormatGeaendert, this, [this](SepaFormat format) {
        // The format goes to field 2 as soon as it changes on the options page, before any file is
        // written.
        m_zustand.liste.setzeStatusFeld(2, QStringLiteral("SEPA-Überweisungen ") + sepaFormatName(format));
    });
    // The first import of a directory switches on what tabellenLaden greyed out without one.
    connect(m_seiteBankleitzahlen, &SeiteBankleitzahlen::verzeichnisNeuGeladen, this, [this] {
        m_btnIBANBICPruef->setEnabled(true);
        m_seiteOptionen->verzeichnisVorhanden();
        m_seiteUeberweisungen->menueAnzeigen();
    });
}

void HauptFenster::BtnEmpfSuchClick()
{
    // The recipient page is only opened when the store holds records; otherwise an information box
    // says it is empty.
    if (m_zustand.daten.empf.anzahlGesamt() > 0)
        ui->PageControl1->setCurrentIndex(kSeiteEmpfaenger);
    else
        m_zustand.dialoge.information(QStringLiteral("Die Empfängerdatenbank enthält noch keine Daten"));
}

void HauptFenster::BtnEmpfBICsuchClick(SuchHerkunft herkunft)
{
    ui->PageControl1->setCurrentIndex(kSeiteBankleitzahlen);
    // The bank code page learns which field asked, so taking a bank later returns the result
    // there.
    m_seiteBankleitzahlen->suchenFuer(herkunft);
}

void HauptFenster::PopBLZAddToDatenClick(SuchHerkunft herkunft, const BankAuswahl& bank)
{
    // herkunft decides where the chosen bank goes: the originator's BIC, the recipient's bank code
    // with the bank's name, or otherwise the recipient's BIC with the name.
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
    // The free function returns fields only when a recipient was taken; otherwise the page stays
    // where it is.
    if (const auto felder
        = ::PopEmpfDBUseClick(m_zustand.daten.empf, m_seiteUeberweisungen->eingabeFelder(), m_zustand.dialoge)) {
        ui->PageControl1->setCurrentIndex(kSeiteUeberweisungen);
        m_seiteUeberweisungen->empfaengerAnzeigen(*felder);
    }
}

void HauptFenster::optionenLesen()
{
    try {
        // On failure m_zustand.optionen keeps the defaults from the constructor, including the
        // default pfad.
        m_zustand.optionen = Optionen::laden(m_zustand.optionenDatei, m_zustand.optionen.pfad);
    } catch (const VeldraFehler& f) {
        m_zustand.dialoge.fehler(f.meldung() + QStringLiteral("\n\nVELDRA startet mit den Standardeinstellungen."));
    }
    // The options page shows the values in either case.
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
    // The session file lies in the same folder as the options file, not in the working directory.
    return dateiImArbeitsverzeichnis(QFileInfo(m_zustand.optionenDatei).path(), QString::fromLatin1(kSitzungDatei));
}

void HauptFenster::sitzungLaden()
{
    QString fehler;
    // The session is read even when an error is reported; what was read is applied, and the error
    // goes to status field 3 instead of a box.
    const Sitzung s = Sitzung::laden(sitzungsDatei(), &fehler);
    for (const auto& [art, ordner] : s.ordner)
        m_zustand.dialoge.ordner().setzen(art, ordner);
    m_seiteAuftraggeber->gemerkteFelderSetzen(s.auftraggeber);
    m_seiteEmpfaenger->sortierungSetzen(s.empfaengerSortierung);
    if (!fehler.isEmpty())
        m_zustand.liste.setzeStatusFeld(3, fehler);
}

void HauptFenster::sitzungSpeichern()
{
    Sitzung s;
    s.auftraggeber = m_seiteAuftraggeber->gemerkteFelder();
    s.ordner = m_zustand.dialoge.ordner().alle();
    s.empfaengerSortierung = m_seiteEmpfaenger->sortierung();
    // Saving the session is a command of its own, so a write error becomes a message box.
    befehlAusfuehren(m_zustand.dialoge, [&] { s.speichern(sitzungsDatei()); });
}

void HauptFenster::hilfePruefen()
{
    const QString datei = hilfeDatei(arbeitsverzeichnis());
    // A missing help file is reported with the path where it was expected; HilfeFenster then gets
    // an empty name.
    if (datei.isEmpty())
        m_zustand.dialoge.meldung(QStringLiteral("Hilfe-Datei nicht gefunden\r")
                                  + QDir::toNativeSeparators(dateiImArbeitsverzeichnis(
                                      arbeitsverzeichnis(), QStringLiteral("VELDRAHilfe.rcc"))));
    HilfeFenster::hilfeDateiSetzen(datei);
}

void HauptFenster::tabellenLaden()
{
    m_zustand.daten.laden(arbeitsverzeichnis(), m_zustand.dialoge);
    m_seiteAuftraggeber->tabellenBinden();
    m_seiteEmpfaenger->tabellenBinden();
    m_seiteBankleitzahlen->tabellenBinden();
    // Without a loaded directory nothing can look bank codes up: the list check is disabled, and
    // the options page is told.
    if (!m_zustand.daten.blz.geladen) {
        // Without the directory nothing can look bank codes up: the list check and the BIC switch are greyed.
        m_btnIBANBICPruef->setEnabled(false);
        m_seiteOptionen->ohneVerzeichnis();
    }
    verzeichnisStandAnzeigen();
    m_seiteUeberweisungen->menueAnzeigen();
    // Said once, where the import source shows later; the list check names it again.
    if (const QString alt = verzeichnisVeraltetText(m_zustand.daten.blz, QDate::currentDate()); !alt.isEmpty())
        m_zustand.liste.setzeStatusFeld(3, alt);
}

void HauptFenster::ActPruefeIBANBICExecute()
{
    // The check runs as a command; its findings are shown only when it actually ran.
    befehlAusfuehren(m_zustand.dialoge, [this] {
        const ListenPruefErgebnis e
            = ::ActPruefeIBANBICExecute(m_zustand.liste, m_zustand.daten.blz, m_seiteOptionen->sepaFormat());
        if (e.ausgefuehrt)
            m_zustand.dialoge.befundListe(QStringLiteral("IBAN und BIC prüfen"), e.zusammenfassung(), e.zeilen);
    });
}

void HauptFenster::sepaImportAnzeigen(const SepaImportErgebnis& ergebnis, const AuftraggeberDaten& a)
{
    // The originator page always shows what the import left in a. The SEPA page caption changes
    // only for a non-empty one, and the record under edit is dropped only when the list was
    // replaced.
    m_seiteAuftraggeber->importAnzeigen(a);
    if (!ergebnis.beschriftung.isEmpty())
        m_seiteSepa->setzeBeschriftung(ergebnis.beschriftung);
    if (ergebnis.listeErsetzt)
        m_seiteUeberweisungen->listeErsetzt();
    m_seiteUeberweisungen->auswahlAufheben();
}

void HauptFenster::PopSEPAoeffnenClick()
{
    // A view edited by hand is only replaced after the user agrees.
    if (!m_seiteSepa->ansichtVerwerfen())
        return;
    // A copy of the page's originator data, which the import may fill and sepaImportAnzeigen then
    // shows.
    AuftraggeberDaten a = m_seiteAuftraggeber->daten();
    const SepaImportErgebnis ergebnis = ActOeffneSepa(m_zustand.liste, a, m_seiteSepa->ansicht(), m_zustand.dialoge);
    sepaImportAnzeigen(ergebnis, a);
}

void HauptFenster::PopSEPAmOeffnenClick()
{
    if (!m_seiteSepa->ansichtVerwerfen())
        return;
    AuftraggeberDaten a = m_seiteAuftraggeber->daten();
    const SepaImportErgebnis ergebnis = PopSEPAmOeffnen(m_zustand.liste, a, m_seiteSepa->ansicht(), m_zustand.dialoge);
    sepaImportAnzeigen(ergebnis, a);
}

void HauptFenster::BtnHilfeClick()
{
    m_zustand.dialoge.hilfe(1001);
}

void HauptFenster::BtnInfoClick()
{
    // Modal; the window waits until the box is closed.
    m_info->exec();
}

void HauptFenster::showEvent(QShowEvent* ereignis)
{
    QMainWindow::showEvent(ereignis);
    // m_gezeigt makes the follow-up run only on the first show, not after the window was minimised
    // and restored.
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
    if (const QString frage = mitgeliefertesAnbietenFrage(m_zustand.daten.blz, arbeitsverzeichnis());
        !frage.isEmpty() && m_zustand.dialoge.frage(frage)) {
        // A directory read from the shipped copy is named in status field 3.
        if (const QString gelesen = m_seiteBankleitzahlen->mitgeliefertesEinlesen(); !gelesen.isEmpty())
            m_zustand.liste.setzeStatusFeld(3, gelesen);
    }
    befehlAusfuehren(m_zustand.dialoge, [this] {
        // The conversion needs the directory; that is why the offer above comes first.
        const KonvertierungsErgebnis e = AlteDatenbankenKonvertieren(arbeitsverzeichnis(), m_zustand.daten.blz,
                                                                     m_zustand.daten.empf, m_zustand.daten.auftr);
        if (!e.ausgefuehrt())
            return;
        if (e.verzeichnisFehlt)
            m_zustand.liste.setzeStatusFeld(3, kOhneVerzeichnisText);
        // The flags are OR-ed, so a store already present stays marked present even when the
        // conversion left it empty.
        m_zustand.daten.empfVorhanden = m_zustand.daten.empfVorhanden || e.empfGefuellt;
        m_zustand.daten.auftrVorhanden = m_zustand.daten.auftrVorhanden || e.auftrGefuellt;
        protokollAnhaengen(m_seiteSepa->ansicht(), e.protokoll);
        // The conversion's log is appended to the XML view, and the SEPA page is shown with it.
        ui->PageControl1->setCurrentIndex(kSeiteSepa);
    });
}

void HauptFenster::closeEvent(QCloseEvent* ereignis)
{
    // A transfer list typed since it was last saved or written to a SEPA file, or a view edited by hand, is not
    // thrown away unasked.
    if (!m_beendet && (!aenderungenVerwerfen(m_zustand.liste, m_zustand.dialoge) || !m_seiteSepa->ansichtVerwerfen())) {
        ereignis->ignore();
        return;
    }
    // Shutdown: the changed stores are saved, and what the next start takes up again.
    if (!m_beendet) {
        // Set before saving, so the stores, the session and the help window are handled exactly
        // once, however often close is called.
        m_beendet = true;
        m_zustand.daten.speichernBeimBeenden(arbeitsverzeichnis(), m_zustand.dialoge);
        sitzungSpeichern();
        HilfeFenster::beenden();
    }
    QMainWindow::closeEvent(ereignis);
}

HauptFenster::~HauptFenster()
{
    // The filters are removed from qApp before the window's objects that they reference go away.
    qApp->removeEventFilter(m_mausrad);
    qApp->removeEventFilter(m_hilfeTaste);
    // The pages go before the state they show.
    delete m_seiteUeberweisungen;
    delete m_seiteAuftraggeber;
    delete m_seiteSepa;
    delete m_seiteEmpfaenger;
    delete m_seiteBankleitzahlen;
    delete m_seiteOptionen;
    // Cleared so that no status change during the list's own destruction calls back into this
    // half-destroyed window.
    m_zustand.liste.setzeStatusBeobachter({});
}

XmlAnsicht& HauptFenster::xmlAnsicht()
{
    return m_seiteSepa->ansicht();
}

QToolButton* HauptFenster::knopf(const char* name, const QString& beschriftung, int symbol, const QString& hinweis)
{
    // Each button goes on ToolBar1 with its icon from the current style; its hint is filled in
    // later by hinweiseSetzen.
    auto* b = new QToolButton(ui->ToolBar1);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(beschriftung);
    // symbol carries a QStyle::StandardPixmap value passed as int.
    b->setIcon(style()->standardIcon(QStyle::StandardPixmap(symbol)));
    b->setToolTip(hinweis);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    ui->ToolBar1->addWidget(b);
    return b;
}

void HauptFenster::werkzeugleisteAufbauen()
{
    // The hints are left empty here; the constructor's call to hinweiseSetzen fills them after the
    // status bar and the pages exist.
    m_btnNeu = knopf("BtnNeu", QStringLiteral("&Neu"), QStyle::SP_FileIcon, {});
    m_btnOeffnen = knopf("BtnOeffnen", QStringLiteral("Ö&ffnen"), QStyle::SP_DialogOpenButton, {});
    m_btnSpeichern = knopf("BtnSpeichern", QStringLiteral("&Speichern"), QStyle::SP_DialogSaveButton, {});
    m_btnDrucken = knopf("BtnDrucken", QStringLiteral("&Drucken"), QStyle::SP_FileDialogContentsView, {});
    ui->ToolBar1->addSeparator();
    m_btnSepaErstellen = knopf("BtnSepaErstellen", QStringLiteral("Se&pa-Datei erstellen"), QStyle::SP_ArrowRight, {});
    m_btnIBANBICPruef = knopf("BtnIBANBICPruef", QStringLiteral("IBAN und BIC auf Gültigkeit p&rüfen"),
                              QStyle::SP_DialogApplyButton, {});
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
    connect(menueEintrag(oeffnen, "PopProviaOeffnen", QStringLiteral("Provia-Banksammelliste öffnen")),
            &QAction::triggered, this, &HauptFenster::PopProviaOeffnenClick);
    connect(menueEintrag(oeffnen, "PopSEPAoeffnen", QStringLiteral("SEPA-Datei öffnen")), &QAction::triggered, this,
            &HauptFenster::PopSEPAoeffnenClick);
    connect(menueEintrag(oeffnen, "PopSEPAmOeffnen", QStringLiteral("Mehrere SEPA-Dateien gleichzeitig öffnen")),
            &QAction::triggered, this, &HauptFenster::PopSEPAmOeffnenClick);
    m_btnOeffnen->setMenu(oeffnen);
    // MenuButtonPopup: a click on the button runs its clicked slot, while the arrow opens the
    // menu.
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

    // Clicking the print button itself prints the transfer list, the same as the first menu entry.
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
// Minimum widths in pixels of the four status fields; the first three grow beyond them with their
// text.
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
    // All four fields start in row 0; statusAnordnen may move the fourth to row 1.
    for (int i = 0; i < 4; ++i) {
        m_status[i] = new QLabel(m_statusFelder);
        m_status[i]->setObjectName(QStringLiteral("StatusFeld%1").arg(i));
        m_status[i]->setMinimumWidth(kStatusBreiten[i]);
        m_status[i]->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        m_statusRaster->addWidget(m_status[i], 0, i);
    }
    // Column 3 takes all width the three fixed columns leave.
    m_statusRaster->setColumnStretch(3, 1);
    // It never widens the window.
    m_status[3]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    ui->StatusBar1->addWidget(m_statusFelder, 1);
    // The filter lets a resize of the grid re-run statusAnordnen through eventFilter.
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
    // The progress bar is permanent but hidden until a print reports pages.
    ui->StatusBar1->addPermanentWidget(m_druckFortschritt);
}

void HauptFenster::druckFortschrittZeigen(int seite, int seiten)
{
    // A page count of 0 or less, as sent at the end of every print, hides the bar.
    if (seiten <= 0) {
        m_druckFortschritt->hide();
        return;
    }
    m_druckFortschritt->setRange(0, seiten);
    m_druckFortschritt->setValue(seite);
    m_druckFortschritt->show();
    // The bar repaints while pages are still being painted. User input stays queued, so no click
    // starts another command in the middle of printing.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void HauptFenster::verzeichnisStandAnzeigen()
{
    // Which bank code directory checks the IBANs and finds the BICs: its edition, or that there is none.
    const BLZVerzeichnis& blz = m_zustand.daten.blz;
    // Short, so that the list's own fields keep their room on a small screen; the page says it in full.
    static const QString kLang = QStringLiteral("Bankleitzahlendatenbank ");
    // Without a directory, or with one that has no edition text, a fixed text stands in the field.
    QString text = !blz.geladen      ? QStringLiteral("Kein Bankleitzahlenverzeichnis")
        : blz.versionsInfo.isEmpty() ? QStringLiteral("BLZ-Verzeichnis geladen")
                                     : blz.versionsInfo;
    // "Bankleitzahlendatenbank Stand X" is shortened to "BLZ-Verzeichnis Stand X".
    if (text.startsWith(kLang))
        text = QStringLiteral("BLZ-Verzeichnis ") + text.mid(kLang.size());
    m_statusVerzeichnis->setText(text);
    // The tool tip shows the full edition text; with a directory but no edition text it stays
    // empty.
    m_statusVerzeichnis->setToolTip(blz.geladen ? blz.versionsInfo : text);
}

void HauptFenster::statusAnzeigen()
{
    for (int i = 0; i < 4; ++i) {
        m_status[i]->setText(m_zustand.liste.statusFeld(i));
        // Fields 0 to 2 widen to their text; field 3 keeps its text in a tool tip, since it may be
        // cut or wrapped.
        if (i < 3) // count, total and format are never cut: their fields grow with the text
            m_status[i]->setMinimumWidth(std::max(kStatusBreiten[i], m_status[i]->sizeHint().width()));
        else
            m_status[i]->setToolTip(m_zustand.liste.statusFeld(i));
    }
    statusAnordnen();
}

void HauptFenster::statusAnordnen()
{
    // The room beside the first three fields; the grid's width is known once the window is laid out.
    int frei = m_statusFelder->width();
    // With a grid width of 800, minimum widths of 130, 145 and 240 and a spacing of 6, 267 pixels
    // remain for field 3.
    for (int i = 0; i < 3; ++i)
        frei -= m_status[i]->minimumWidth() + m_statusRaster->horizontalSpacing();
    QLabel* feld = m_status[3];
    const QString text = feld->text();
    // rand covers the frame and margin on both sides plus 8 pixels of slack.
    const int rand = 2 * feld->frameWidth() + 2 * feld->margin() + 8;
    // A text 300 pixels wide would not fit those 267 and goes to the second row; an empty text
    // always stays in row 0.
    const bool zweiteZeile = !text.isEmpty() && feld->fontMetrics().horizontalAdvance(text) + rand > frei;
    // The word-wrap flag doubles as the record of which row the field sits in, so the field is
    // only moved when that changes.
    if (zweiteZeile != feld->wordWrap()) {
        m_statusRaster->removeWidget(feld);
        if (zweiteZeile)
            m_statusRaster->addWidget(feld, 1, 0, 1, 4);
        else
            m_statusRaster->addWidget(feld, 0, 3);
        feld->setWordWrap(zweiteZeile);
    }
    // Tall enough for every line of the text at the grid's width: the status bar grows with it.
    const int hoehe = zweiteZeile
        ? feld->fontMetrics()
                .boundingRect(QRect(0, 0, std::max(100, m_statusFelder->width() - rand), 10000), Qt::TextWordWrap, text)
                .height()
            + rand
        : 0;
    // hoehe is the wrapped text's height at the grid's width, at least 100 pixels wide, plus rand.
    // In row 0 it is 0, so the status bar shrinks back to one line.
    feld->setMinimumHeight(hoehe);
}

// The all-pages hints are applied first, then the page's own, which override them. Running both
// each time restores the general hint, for example "neue SEPA-Datei", when the user leaves the
// Sepa page.
void HauptFenster::hinweiseSetzen(int seite)
{
    // Hints are tool tips only: a status tip would cover the four fields of the status bar.
    for (const int fuer : {kAlleSeiten, seite})
        for (const auto& h : kHinweise)
            if (h.seite == fuer)
                if (auto* b = findChild<QToolButton*>(QString::fromLatin1(h.name)))
                    b->setToolTip(QString::fromUtf8(h.hinweis));
}

void HauptFenster::PageControl1Change(int seite)
{
    // Only the hints depend on the current tab here.
    hinweiseSetzen(seite);
}

void HauptFenster::BtnSepaErstellenClick()
{
    // The new file's text replaces the view, so a view edited by hand is only replaced after the
    // user agrees.
    if (!m_seiteSepa->ansichtVerwerfen()) // the new message replaces the view's text
        return;
    AuftraggeberDaten a = m_seiteAuftraggeber->daten();
    // The format comes from the options page, not from the originator page.
    a.format = m_seiteOptionen->sepaFormat();
    // Remembered, so that a date moved by sepaDateiErstellen can be written back below.
    const QString datum = a.ausfuehrungsDatum;
    befehlAusfuehren(m_zustand.dialoge, [&] {
        VerzeichnisAuskunft bank(m_zustand.daten.blz);
        // The guard works on m_zustand.arbeitsverzeichnis, the directory as the options page shows
        // it in this run.
        ProtokollWache wache(
            m_zustand.arbeitsverzeichnis); // never the same payments twice unasked; every file remembered
        const QString datei = sepaDateiErstellen(
            m_zustand.liste, a, m_seiteSepa->ansicht(), m_zustand.dialoge, m_zustand.letzterDateiname,
            [this] { ui->PageControl1->setCurrentIndex(kSeiteSepa); }, &bank, QDateTime::currentDateTime(), &wache);
        // An empty name means no file was written; the page and the status bar stay as they were.
        if (datei.isEmpty())
            return;
        // Say what happened: the page names the file, the status bar what went into it.
        m_seiteSepa->setzeGespeichert(datei);
        // Field 3 names the file, the record count and the sum, for example "Gespeichert: name.xml
        // (3 Datensätze, Summe …)".
        const int anzahl = m_zustand.liste.anzahl();
        m_zustand.liste.setzeStatusFeld(
            3,
            QStringLiteral("Gespeichert: %1 (%2, Summe %3)")
                .arg(QFileInfo(datei).fileName(), datensaetzeText(anzahl), m_zustand.liste.summe().alsBetragsText()));
    });
    // The generated payment information ID stays in its field, also when saving failed; so does an execution
    // date moved to the next bank working day.
    m_seiteAuftraggeber->setzePaymentInfoId(a.paymentInfoId);
    // befehlAusfuehren catches every error, so these lines run after a failed save as well.
    if (a.ausfuehrungsDatum != datum)
        m_seiteAuftraggeber->setzeAusfuehrungsDatum(a.ausfuehrungsDatum);
}

void HauptFenster::ActUebListeDruck()
{
    // The originator data is read once before printing, so every page of the print uses the same
    // values.
    const AuftraggeberDaten a = m_seiteAuftraggeber->daten();
    druckAusfuehren(
        m_zustand.dialoge, m_zustand.liste, QStringLiteral("Überweisungsliste"),
        [&](const DruckFortschritt& f) {
            ::ActUebListeDruck(m_zustand.liste, a, m_zustand.drucker, m_zustand.dialoge, f);
        },
        [this](int seite, int seiten) { druckFortschrittZeigen(seite, seiten); });
}

void HauptFenster::ActBeglZettelDruck()
{
    const AuftraggeberDaten a = m_seiteAuftraggeber->daten();
    druckAusfuehren(
        m_zustand.dialoge, m_zustand.liste, QStringLiteral("Begleitzettel"),
        [&](const DruckFortschritt& f) {
            ::ActBeglZettelDruck(m_zustand.liste, a, m_zustand.drucker, m_zustand.dialoge, QDate::currentDate(), f);
        },
        [this](int seite, int seiten) { druckFortschrittZeigen(seite, seiten); });
}

void HauptFenster::PopUebListeSpeichernClick()
{
    // The report is saved to a file instead of printed; its errors are shown as for any command.
    const AuftraggeberDaten a = m_seiteAuftraggeber->daten();
    befehlAusfuehren(m_zustand.dialoge,
                     [&] { PopBegleitSaveClick(Bericht::Ueberweisungsliste, m_zustand.liste, a, m_zustand.dialoge); });
}

void HauptFenster::PopBegleitzettelSpeichernClick()
{
    const AuftraggeberDaten a = m_seiteAuftraggeber->daten();
    befehlAusfuehren(m_zustand.dialoge,
                     [&] { PopBegleitSaveClick(Bericht::Begleitzettel, m_zustand.liste, a, m_zustand.dialoge); });
}

void HauptFenster::PopDatenSaveClick()
{
    listeSpeichern();
}

bool HauptFenster::listeSpeichern()
{
    // datei stays empty when the command failed or the save dialog was cancelled.
    QString datei;
    befehlAusfuehren(m_zustand.dialoge,
                     [&] { datei = ActSpeicherCSV(m_zustand.liste, m_zustand.dialoge, m_zustand.letzterDateiname); });
    if (!datei.isEmpty())
        m_zustand.liste.setzeStatusFeld(
            3,
            QStringLiteral("Gespeichert: %1 (%2)")
                .arg(QFileInfo(datei).fileName(), datensaetzeText(m_zustand.liste.anzahl())));
    // The result tells the list's save callback whether saving worked, so the question before a
    // list is thrown away can stop there.
    return !datei.isEmpty();
}

void HauptFenster::PopSCVoeffnenClick()
{
    QString datei;
    // datei is empty when the file was refused or the command failed; the selection is cleared in
    // either case.
    befehlAusfuehren(m_zustand.dialoge, [&] { datei = PopSCVoeffnen(m_zustand.liste, m_zustand.dialoge); });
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
    // The import calls this when it needs a fresh start. It switches to the transfer page and
    // starts a new file including the originator, or a new list only, as the import asks.
    const auto neu = [this](bool auftraggeberNeu) {
        ui->PageControl1->setCurrentIndex(kSeiteUeberweisungen);
        if (auftraggeberNeu)
            ActDateiNeu();
        else
            listeNeu();
    };
    // ergebnis stays empty when the command failed or the import was cancelled; the originator
    // fields then keep their values.
    befehlAusfuehren(m_zustand.dialoge, [&] { ergebnis = befehl(m_zustand.liste, m_zustand.dialoge, neu); });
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
    // Only the originator and recipient pages pass a table; on every other page tabelle is null.
    const Tabelle* tabelle = seite == kSeiteAuftraggeber ? &m_zustand.daten.auftr
        : seite == kSeiteEmpfaenger                      ? &m_zustand.daten.empf
                                                         : nullptr;
    // art is Empfaenger on every page except the originator page.
    const Datenbank art = seite == kSeiteAuftraggeber ? Datenbank::Auftraggeber : Datenbank::Empfaenger;
    befehlAusfuehren(m_zustand.dialoge, [&] { BtnExcel(m_zustand.liste, tabelle, art, m_zustand.dialoge); });
}

void HauptFenster::ActDateiNeu()
{
    // A new file also clears the originator page; listeNeu alone keeps it.
    m_seiteAuftraggeber->neu();
    listeNeu();
}

void HauptFenster::listeNeu()
{
    // The list, the XML view and the entry page are reset together, so none still shows data of
    // the old list.
    m_zustand.liste.zuruecksetzen();
    m_seiteSepa->neu();
    m_seiteUeberweisungen->neu();
}

void HauptFenster::BtnNeuClick()
{
    // Neither a list typed since it was last saved nor a view edited by hand is lost unasked.
    if (ui->PageControl1->currentIndex() == kSeiteSepa) {
        // On the Sepa page Neu empties only the view.
        if (m_seiteSepa->ansichtVerwerfen())
            m_seiteSepa->neu();
    } else if (aenderungenVerwerfen(m_zustand.liste, m_zustand.dialoge) && m_seiteSepa->ansichtVerwerfen()) {
        // Everywhere else both the list and the view must be allowed to go; the view is only asked
        // about when the list may be dropped.
        ActDateiNeu();
    }
}

void HauptFenster::BtnOeffnenClick()
{
    // On the other pages Öffnen opens a SEPA file into the list; on the Sepa page it loads a file
    // into the view.
    if (ui->PageControl1->currentIndex() != kSeiteSepa)
        PopSEPAoeffnenClick();
    else if (m_seiteSepa->ansichtVerwerfen())
        m_seiteSepa->oeffnen();
}

void HauptFenster::BtnSpeichernClick()
{
    // On the other pages the button opens its menu rather than choosing an entry.
    if (ui->PageControl1->currentIndex() != kSeiteSepa)
        m_btnSpeichern->showMenu();
    else
        m_seiteSepa->speichern();
}

void HauptFenster::BtnCloseClick()
{
    // Goes through closeEvent, so the same questions and saving apply as for the window's close
    // button.
    close();
}

bool HauptFenster::eventFilter(QObject* objekt, QEvent* ereignis)
{
    // The event always goes on to the base class, so the resize itself still takes place.
    if (objekt == m_statusFelder && ereignis->type() == QEvent::Resize)
        statusAnordnen();
    return QMainWindow::eventFilter(objekt, ereignis);
}
