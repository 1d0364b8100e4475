#pragma once

#include "transfers/AuftraggeberDaten.h"

#include <QWidget>
#include <map>
#include <memory>

#include "bankcodes/BLZSuche.h"

struct AppZustand;
class QAction;
class QMenu;
class QPushButton;
struct AuftraggeberFelder;
class QTableView;
class Tabelle;
class TabellenModell;
class TabellenNavigator;

namespace Ui {
class SeiteAuftraggeber;
}

// The page "Allgemeine-/Auftrageber-Daten": the originator and general fields that the SEPA file takes, and
// the originator store below them.
class SeiteAuftraggeber : public QWidget {
    Q_OBJECT
public:
    SeiteAuftraggeber(AppZustand& zustand, QWidget* eltern = nullptr);
    ~SeiteAuftraggeber() override;

    // What the fields hold, for the SEPA writer.
    AuftraggeberDaten daten() const;
    // After a SEPA import: name, IBAN, BIC, payment information ID, execution date and batch purpose as the
    // file gave them (place, ID and creditor ID stay).
    void importAnzeigen(const AuftraggeberDaten& a);
    void setzePaymentInfoId(const QString& id);
    void setzeAusfuehrungsDatum(const QString& datum);
    // After opening a workbook or a collective list: the fields the file named (the others stay).
    void felderSetzen(const AuftraggeberFelder& felder);
    // "new": the fields emptied, the execution date today, "kein Code".
    void neu();
    // The originator kept from one run to the next: name, place, IBAN, BIC, ID, batch purpose and creditor ID
    // (not the payment information ID and the execution date, which belong to one file).
    std::map<QString, QString> gemerkteFelder() const;
    void gemerkteFelderSetzen(const std::map<QString, QString>& felder);
    // The store's grid, once the tables of the working directory are loaded.
    void tabellenBinden();
    // A BIC taken from the bank code page; the ID is next.
    void bicUebernehmen(const QString& bic);

public slots:
    void BtnAuftrSpeichClick();
    void PopAuftrUseClick();
    void PopAuftrIDSortClick(bool nachName);
    void PopAuftrDelAllClick();
    void PopAuftrCsvImportClick();
    void PnlAuftrDelFilterClick();

signals:
    // "..." beside the BIC: the bank code page.
    void bankSuchen(SuchHerkunft herkunft);

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

public slots:
    // "Datenbank drucken": the originator store in its order and under its filter.
    void BtnAuftrDBPrintClick();

signals:
    // While a printout's pages are painted: the page done and the page count; (0, 0) once the command is over.
    void druckFortschritt(int seite, int seiten);

private:
    // Filter field and panel follow whether the store holds records and whether a filter is set.
    void speicherAnzeigen();

    std::unique_ptr<Ui::SeiteAuftraggeber> ui;
    AppZustand& m_zustand;
    TabellenModell* m_modell = nullptr;
    TabellenNavigator* m_navi = nullptr;
    QMenu* m_popAuftr = nullptr;
    QAction* m_popUse = nullptr;
    QAction* m_popSortID = nullptr;
    QAction* m_popSortName = nullptr;
    QAction* m_popDelAll = nullptr;
};
