#pragma once

#include "transfers/Dateneingabe.h"

#include <QPoint>
#include <QWidget>
#include <functional>
#include <memory>

struct AppZustand;
class IbanBildenGruppe;
class QAction;
class QLineEdit;
class QMenu;
class QTableView;
class StringTabellenModell;
class TextTastenFilter;

namespace Ui {
class SeiteUeberweisungen;
}

// The page "Überweisungsdaten": the entry fields with their checks, the group that builds an IBAN from bank
// code and account number, and the transfer list with its context menu.
class SeiteUeberweisungen : public QWidget {
    Q_OBJECT
public:
    SeiteUeberweisungen(AppZustand& zustand, QWidget* eltern = nullptr);
    ~SeiteUeberweisungen() override;

    // Column and table row of the last mouse press on the transfer list; (-1, -1) outside every cell.
    QPoint geklickteZelle() const { return m_geklickt; }
    QTableView* grid() const;

    // Where the switches of the group "Daten eingeben" (page "Optionen") are read at each step.
    void setzeSchalterQuelle(std::function<EingabeSchalter()> quelle) { m_schalter = std::move(quelle); }

    // "new": fields emptied, purpose "kein Code", ID "0", edit mode over.
    void neu();
    // An import replaced the list: the row under edit is gone, so taking the record must not overwrite
    // whatever stands in that row now. The fields keep their texts.
    void listeErsetzt();
    void auswahlAufheben();
    // The menu entries and the cancel button as edit mode and the directory allow.
    void menueAnzeigen();

public slots:
    void ActDatenUebernahme();
    void PopDatChangeClick();
    void BtnEditAbbruchClick();
    void PopZLIGrdDelClick();
    void PopZLIErsetzenClick();
    void BtnCopyIBANClick();
    void BtnPasteIBANClick();
    void BtnPasteBICClick();

signals:
    // "IBAN und BIC auf Gültigkeit prüfen" from the list's context menu: a command of the window.
    void pruefenAngefordert();

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void gridEinrichten();
    void dateneingabeAufbauen();
    EingabeFelder eingabeFelder() const;
    void eingabeFelderSetzen(const EingabeFelder& felder);
    EingabeSchalter eingabeSchalter() const;
    QWidget* eingabeWidget(EingabeFeld feld) const;
    void eingabeFokus(EingabeFeld feld);
    void bankAnzeigeLeeren();
    // Enter in one of the five entry text fields.
    void LabEdiUebEmpfKeyDown(QLineEdit* feld);
    void zwischenablageEinfuegen(QLineEdit* feld);
    QPoint zelleAn(const QPoint& pos) const;

    std::unique_ptr<Ui::SeiteUeberweisungen> ui;
    AppZustand& z;
    StringTabellenModell* m_modell = nullptr;
    TextTastenFilter* m_textFilter = nullptr;
    IbanBildenGruppe* m_ibanGruppe = nullptr;
    std::unique_ptr<Dateneingabe> m_eingabe;
    std::unique_ptr<BankAuskunft> m_bank;
    std::function<EingabeSchalter()> m_schalter;
    QPoint m_geklickt{-1, -1};
    QMenu* m_popUebDaten = nullptr;
    QAction* m_popDel = nullptr;
    QAction* m_popEdit = nullptr;
    QAction* m_popAbbruch = nullptr;
    QAction* m_popPruef = nullptr;
    QAction* m_popAlleSpeich = nullptr;
    QAction* m_popErsetzen = nullptr;
    QAction* m_actUebernahme = nullptr;
};

// A menu entry with its object name.
QAction* menueEintrag(QMenu* menue, const char* name, const QString& text, bool aktiv = true);
