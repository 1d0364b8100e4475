#pragma once

#include "transfers/SepaSchreiber.h"
#include "transfers/UeberweisungsListe.h"

#include <QMainWindow>
#include <QPoint>
#include <memory>

class Dialoge;
class QAbstractItemView;
class QLabel;
class QMenu;
class QToolButton;
class ScintillaXmlAnsicht;
class StringTabellenModell;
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

    explicit HauptFenster(Dialoge& dialoge, QWidget* eltern = nullptr);
    ~HauptFenster() override;

    UeberweisungsListe& ueberweisungen() { return m_liste; }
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

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void werkzeugleisteAufbauen();
    void statusleisteAufbauen();
    void statusAnzeigen();
    QToolButton* knopf(const char* name, const QString& beschriftung, int symbol, const QString& hinweis);
    void standardHinweise();
    AuftraggeberDaten auftraggeberAusFeldern() const;
    // Runs a command; a conversion or file error stops it and is shown as an error box.
    void befehl(const std::function<void()>& ausfuehren);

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
    QPoint m_geklickt{-1, -1};
};
