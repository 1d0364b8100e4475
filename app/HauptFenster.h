#pragma once

#include "app/Datenbestand.h"
#include "platform/Optionen.h"
#include "transfers/Dateneingabe.h"
#include "transfers/SepaSchreiber.h"
#include "transfers/UeberweisungsListe.h"

#include <QMainWindow>
#include <QPoint>
#include <memory>

class Dialoge;
class QAbstractItemView;
struct SepaImportErgebnis;
class QAction;
class QLineEdit;
class QLabel;
class QMenu;
class QToolButton;
class ScintillaXmlAnsicht;
class StringTabellenModell;
class TAboutBox;
class TabellenModell;
class TextTastenFilter;

namespace Ui {
class HauptFenster;
}

void AuswahlAufheben(QAbstractItemView* grid);

// The main window: six pages, the toolbar whose buttons follow the page, the status bar. Its slots gather
// what the widgets hold, call the subsystems and show the outcome; every message goes through Dialoge.
class HauptFenster : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kSeiteUeberweisungen = 0, kSeiteAuftraggeber = 1, kSeiteSepa = 2;

    // optionenOrdnerVorgabe: where VELDRA.ini lives (--optionen-ordner); empty: optionenOrdner()'s choice.
    explicit HauptFenster(Dialoge& dialoge, const QString& optionenOrdnerVorgabe = {}, QWidget* eltern = nullptr);
    ~HauptFenster() override;

    UeberweisungsListe& ueberweisungen() { return m_liste; }
    Datenbestand& datenbestand() { return m_daten; }
    QString arbeitsverzeichnis() const;
    QString optionenDatei() const { return m_optionenDatei; }
    // The printer chosen on the page "Optionen" for this run (a name, or kPdfDrucker).
    QString drucker() const { return m_drucker; }
    static inline const QString kPdfDrucker = QStringLiteral("PDF-Datei");
    XmlAnsicht& xmlAnsicht();
    // Column and table row of the last mouse press on the transfer list; (-1, -1) outside every cell.
    QPoint geklickteZelle() const { return m_geklickt; }

public slots:
    void BtnNeuClick();
    void BtnOeffnenClick();
    void BtnSpeichernClick();
    void BtnSepaErstellenClick();
    void BtnCloseClick();
    void PopDatenSaveClick();
    void PopSCVoeffnenClick();
    void ActDateiNeu();
    void PageControl1Change(int seite);
    void ChkSepaWordWrapClick();
    void BtnOptSaveClick();
    void BtnOptPfadClick();
    void ComboDruckerChange(int eintrag);
    void BtnHilfeClick();
    void BtnBLZeinlesenClick();
    void ActPruefeIBANBICExecute();
    void PopSEPAoeffnenClick();
    void PopSEPAmOeffnenClick();
    void BtnInfoClick();
    // Record entry.
    void ActDatenUebernahme();
    void PopDatChangeClick();
    void BtnEditAbbruchClick();
    void PopZLIGrdDelClick();
    void PopZLIErsetzenClick();
    void BtnCopyIBANClick();
    void BtnPasteIBANClick();
    void BtnPasteBICClick();

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
    void closeEvent(QCloseEvent* ereignis) override;

private:
    void optionenLesen();
    void hilfePruefen();
    void druckerFuellen();
    void tabellenLaden();
    void werkzeugleisteAufbauen();
    void statusleisteAufbauen();
    void statusAnzeigen();
    QToolButton* knopf(const char* name, const QString& beschriftung, int symbol, const QString& hinweis);
    void standardHinweise();
    AuftraggeberDaten auftraggeberAusFeldern() const;
    void dateneingabeAufbauen();
    EingabeFelder eingabeFelder() const;
    void eingabeFelderSetzen(const EingabeFelder& felder);
    EingabeSchalter eingabeSchalter() const;
    QWidget* eingabeWidget(EingabeFeld feld) const;
    void eingabeFokus(EingabeFeld feld);
    void bankAnzeigeLeeren();
    void menueAnzeigen();
    // Enter in one of the five entry text fields.
    void LabEdiUebEmpfKeyDown(QLineEdit* feld);
    void zwischenablageEinfuegen(QLineEdit* feld);
    // Runs a command; a conversion or file error stops it and is shown as an error box.
    void befehl(const std::function<void()>& ausfuehren);
    // Column and table row of the list cell at a point of its viewport; (-1, -1) outside every cell.
    QPoint zelleAn(const QPoint& pos) const;
    // After a SEPA import: the originator fields, date, batch purpose and file label as the file gave them.
    void sepaImportAnzeigen(const SepaImportErgebnis& ergebnis, const AuftraggeberDaten& auftraggeber);

    std::unique_ptr<Ui::HauptFenster> ui;
    Dialoge& m_dialoge;
    UeberweisungsListe m_liste;
    std::unique_ptr<ScintillaXmlAnsicht> m_xml;
    StringTabellenModell* m_modell = nullptr;
    TextTastenFilter* m_textFilter = nullptr;
    QLabel* m_status[4] = {};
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
    QString m_letzterDateiname;
    Datenbestand m_daten;
    QString m_optionenDatei;
    Optionen m_optionen;
    QString m_drucker;
    TabellenModell* m_modellBLZ = nullptr;
    TabellenModell* m_modellFav = nullptr;
    TabellenModell* m_modellEmpf = nullptr;
    TabellenModell* m_modellAuftr = nullptr;
    StringTabellenModell* m_modellLoesch = nullptr;
    TAboutBox* m_info = nullptr;
    QObject* m_mausrad = nullptr;
    bool m_beendet = false;
    bool m_importLaeuft = false;
    QPoint m_geklickt{-1, -1};
    std::unique_ptr<Dateneingabe> m_eingabe;
    std::unique_ptr<BankAuskunft> m_bank;
    QMenu* m_popUebDaten = nullptr;
    QAction* m_popDel = nullptr;
    QAction* m_popEdit = nullptr;
    QAction* m_popAbbruch = nullptr;
    QAction* m_popPruef = nullptr;
    QAction* m_popAlleSpeich = nullptr;
    QAction* m_popErsetzen = nullptr;
    QAction* m_actUebernahme = nullptr;
};
