#pragma once

#include "transfers/SepaSchreiber.h"

#include <QWidget>
#include <memory>

struct AppZustand;
struct AuftraggeberFelder;
class QTableView;
class TabellenModell;
class TextTastenFilter;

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
    // After opening a workbook or a collective list: the fields the file named (the others stay).
    void felderSetzen(const AuftraggeberFelder& felder);
    // "new": the fields emptied, the execution date today, "kein Code".
    void neu();
    // The store's grid, once the tables of the working directory are loaded.
    void tabellenBinden();

private:
    std::unique_ptr<Ui::SeiteAuftraggeber> ui;
    AppZustand& z;
    TextTastenFilter* m_textFilter = nullptr;
    TabellenModell* m_modell = nullptr;
};

// Today as the execution date field writes it.
QString heuteAlsText();
// The settings every store grid shares: fixed row height, no row numbers, columns fitted to new content.
void datenbankGridEinrichten(QTableView* grid);
