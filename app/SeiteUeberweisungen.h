#pragma once

#include "bankcodes/BLZSuche.h"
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
    // The recipient field, where the clerk starts typing.
    void eingabeBeginnen() { eingabeFokus(EingabeFeld::Empfaenger); }
    // An import replaced the list: the row under edit is gone, so taking the record must not overwrite
    // whatever stands in that row now. The fields keep their texts.
    void listeErsetzt();
    void auswahlAufheben();
    // The menu entries and the cancel button as edit mode and the directory allow.
    void menueAnzeigen();

    // What the entry fields hold.
    EingabeFelder eingabeFelder() const;
    // A recipient from the store in the entry fields; the amount, which is only a default, ready to be typed over.
    void empfaengerAnzeigen(const EingabeFelder& felder);
    // A bank taken from the bank code page: its BIC into the BIC field, or its bank code into the group that builds
    // the IBAN; the focus where the clerk goes on.
    void bicUebernehmen(const QString& bic, const QString& bankKlartext);
    void blzUebernehmen(const QString& blz, const QString& bankKlartext);

public slots:
    void ActDatenUebernahme();
    void PopDatChangeClick();
    void BtnEditAbbruchClick();
    void PopZLIGrdDelClick();
    void PopZLIErsetzenClick();
    void BtnCopyIBANClick();
    void BtnPasteIBANClick();
    void BtnPasteBICClick();
    void BtnEmpfSpeichClick();
    void PopEmpfSavAllClick();

signals:
    // "..." beside the recipient field: the recipient page, when the store has records.
    void empfaengerSuchen();
    // "..." beside the BIC or the bank code field: the bank code page.
    void bankSuchen(SuchHerkunft herkunft);
    // "IBAN und BIC auf Gültigkeit prüfen" from the list's context menu: a command of the window.
    void pruefenAngefordert();

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void gridEinrichten();
    void dateneingabeAufbauen();
    void eingabeFelderSetzen(const EingabeFelder& felder);
    EingabeSchalter eingabeSchalter() const;
    QWidget* eingabeWidget(EingabeFeld feld) const;
    void eingabeFokus(EingabeFeld feld);
    void bankAnzeigeLeeren();
    // Enter in one of the five entry text fields.
    void LabEdiUebEmpfKeyDown(QLineEdit* feld);
    // The field's Enter step; the focus moves on only with fokusSetzen.
    void enterSchritt(EingabeFeld art, bool fokusSetzen);
    // The IBAN field lost the focus: its Enter step, once per change of its text.
    void ibanVerlassen(bool mitTab);
    void zwischenablageEinfuegen(QLineEdit* feld);
    QPoint zelleAn(const QPoint& pos) const;

    std::unique_ptr<Ui::SeiteUeberweisungen> ui;
    AppZustand& m_zustand;
    StringTabellenModell* m_modell = nullptr;
    IbanBildenGruppe* m_ibanGruppe = nullptr;
    std::unique_ptr<Dateneingabe> m_eingabe;
    std::unique_ptr<BankAuskunft> m_bank;
    std::function<EingabeSchalter()> m_schalter;
    QPoint m_geklickt{-1, -1};
    bool m_ibanGeaendert = false; // the IBAN text changed since its last check
    QMenu* m_popUebDaten = nullptr;
    QAction* m_popDel = nullptr;
    QAction* m_popEdit = nullptr;
    QAction* m_popAbbruch = nullptr;
    QAction* m_popPruef = nullptr;
    QAction* m_popAlleSpeich = nullptr;
    QAction* m_popErsetzen = nullptr;
    QAction* m_actUebernahme = nullptr;
};
