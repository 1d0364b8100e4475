#pragma once

#include "app/AppZustand.h"
#include "bankcodes/BLZSuche.h"
#include "exchange/ExcelDatei.h"

#include <QMainWindow>
#include <QPoint>
#include <memory>

class Dialoge;
class QAbstractItemView;
struct SepaImportErgebnis;
struct AuftraggeberDaten;
class QGridLayout;
class QLabel;
class QProgressBar;
class QToolButton;
struct BankAuswahl;
class SeiteAuftraggeber;
class SeiteBankleitzahlen;
class SeiteEmpfaenger;
class SeiteOptionen;
class SeiteSepa;
class SeiteUeberweisungen;
class TAboutBox;
class XmlAnsicht;

namespace Ui {
class HauptFenster;
}

// The main window: the six pages (each a class of its own), the toolbar whose buttons follow the page, the
// status bar, and the commands that span pages. The pages share the live data through the application state.
class HauptFenster : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kSeiteUeberweisungen = 0, kSeiteAuftraggeber = 1, kSeiteSepa = 2, kSeiteEmpfaenger = 3,
                         kSeiteBankleitzahlen = 4, kSeiteOptionen = 5;

    // optionenOrdnerVorgabe: where VELDRA.ini lives (--optionen-ordner); empty: optionenOrdner()'s choice.
    explicit HauptFenster(Dialoge& dialoge, const QString& optionenOrdnerVorgabe = {}, QWidget* eltern = nullptr);
    ~HauptFenster() override;

    AppZustand& zustand() { return m_zustand; }
    UeberweisungsListe& ueberweisungen() { return m_zustand.liste; }
    Datenbestand& datenbestand() { return m_zustand.daten; }
    QString arbeitsverzeichnis() const { return m_zustand.arbeitsverzeichnis; }
    QString optionenDatei() const { return m_zustand.optionenDatei; }
    // The printer chosen on the page "Optionen" for this run (a name, or kPdfDrucker).
    QString drucker() const;
    static inline const QString kPdfDrucker = QStringLiteral("PDF-Datei");
    XmlAnsicht& xmlAnsicht();
    // Column and table row of the last mouse press on the transfer list; (-1, -1) outside every cell.
    QPoint geklickteZelle() const;

public slots:
    void BtnNeuClick();
    void BtnOeffnenClick();
    void BtnSpeichernClick();
    void BtnSepaErstellenClick();
    void BtnCloseClick();
    void PopDatenSaveClick();
    void PopSCVoeffnenClick();
    void PopExcelOeffnenClick();
    void PopProviaOeffnenClick();
    void BtnExcelClick();
    void ActDateiNeu();
    void PageControl1Change(int seite);
    void BtnHilfeClick();
    void ActPruefeIBANBICExecute();
    void PopSEPAoeffnenClick();
    void PopSEPAmOeffnenClick();
    void BtnInfoClick();
    void BtnEmpfSuchClick();
    void BtnEmpfBICsuchClick(SuchHerkunft herkunft);
    void PopBLZAddToDatenClick(SuchHerkunft herkunft, const BankAuswahl& bank);
    void PopEmpfDBUseClick();
    // The transfer list report (also the print button itself, on every page) and the cover sheet, printed on the
    // printer chosen on the page "Optionen"; and both saved as text.
    void ActUebListeDruck();
    void ActBeglZettelDruck();
    void PopUebListeSpeichernClick();
    void PopBegleitzettelSpeichernClick();
    // The pages of a running printout in the status bar; (0, 0) hides the display.
    void druckFortschrittZeigen(int seite, int seiten);

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
    void closeEvent(QCloseEvent* ereignis) override;
    // The first showing brings the predecessor's databases over (AlteDatenbankenKonvertieren).
    void showEvent(QShowEvent* ereignis) override;

private slots:
    // The shipped bank code directory offered, the predecessor's databases converted.
    void nachDemErstenZeigen();

private:
    void seitenAufbauen();
    void optionenLesen();
    void hilfePruefen();
    void tabellenLaden();
    void werkzeugleisteAufbauen();
    void statusleisteAufbauen();
    void statusAnzeigen();
    // The fourth field beside the others, or on a line of its own when its text is longer than the room there.
    void statusAnordnen();
    // The status bar field of the bank code directory: its edition or that none is loaded.
    void verzeichnisStandAnzeigen();
    QToolButton* knopf(const char* name, const QString& beschriftung, int symbol, const QString& hinweis);
    void hinweiseSetzen(int seite);
    // After a SEPA import: the originator fields, date, batch purpose and file label as the file gave them.
    void sepaImportAnzeigen(const SepaImportErgebnis& ergebnis, const AuftraggeberDaten& auftraggeber);
    // "csv-Datei speichern", also from the question before a changed list is thrown away; true when saved.
    bool listeSpeichern();
    // What one run leaves for the next (beside the options file): the originator, the dialogs' folders, the
    // recipient store's order.
    QString sitzungsDatei() const;
    void sitzungLaden();
    void sitzungSpeichern();
    // New without the originator page: the list, the entry fields and the view.
    void listeNeu();
    // Opening a workbook or a collective list, which replaces the list through the New command.
    using ListenImportBefehl = std::optional<ListenImport> (*)(UeberweisungsListe&, Dialoge&, const NeuBefehl&);
    void listeImportieren(const ListenImportBefehl& befehl);

    std::unique_ptr<Ui::HauptFenster> ui;
    AppZustand m_zustand;
    SeiteUeberweisungen* m_seiteUeberweisungen = nullptr;
    SeiteAuftraggeber* m_seiteAuftraggeber = nullptr;
    SeiteSepa* m_seiteSepa = nullptr;
    SeiteEmpfaenger* m_seiteEmpfaenger = nullptr;
    SeiteBankleitzahlen* m_seiteBankleitzahlen = nullptr;
    SeiteOptionen* m_seiteOptionen = nullptr;
    QLabel* m_status[4] = {};
    QWidget* m_statusFelder = nullptr;
    QObject* m_mausrad = nullptr;
    QObject* m_hilfeTaste = nullptr;
    QGridLayout* m_statusRaster = nullptr;
    QProgressBar* m_druckFortschritt = nullptr;
    QLabel* m_statusVerzeichnis = nullptr;
    QToolButton* m_btnNeu = nullptr;
    QToolButton* m_btnOeffnen = nullptr;
    QToolButton* m_btnSpeichern = nullptr;
    QToolButton* m_btnDrucken = nullptr;
    QToolButton* m_btnSepaErstellen = nullptr;
    QToolButton* m_btnIBANBICPruef = nullptr;
    QToolButton* m_btnExcel = nullptr;
    QToolButton* m_btnHilfe = nullptr;
    QToolButton* m_btnInfo = nullptr;
    QToolButton* m_btnClose = nullptr;
    TAboutBox* m_info = nullptr;
    bool m_beendet = false;
    bool m_gezeigt = false;
};
