#pragma once

#include "platform/StringTabelle.h"
#include "stores/DateiProtokoll.h"

#include <QDialog>

#include <memory>
#include <vector>

class Dialoge;
class QSortFilterProxyModel;
class QStandardItemModel;

namespace Ui {
class ProtokollDialog;
}

// "Erstellte Dateien …" of the page "Sepa": the journal of the working directory as a table, sorted by a click
// on a column title, narrowed by a text typed into the filter; the folder of the selected file shown, and the
// table printed as the stores are.
class ProtokollDialog : public QDialog {
    Q_OBJECT
public:
    // drucker is the printer chosen on the page "Optionen".
    ProtokollDialog(const std::vector<ProtokollEintrag>& eintraege, Dialoge& dialoge, QString drucker,
                    QWidget* eltern = nullptr);
    ~ProtokollDialog() override;

    // What the table shows, in its order and under its filter, titles in row 0: what is printed.
    StringTabelle gitter() const;

    static constexpr int kHilfeKontext = 3001;

public slots:
    void BtnProtokollOrdnerClick();
    void BtnProtokollDruckenClick();

private:
    void anzahlZeigen();
    // The full path of the file in the selected row; empty without a selection.
    QString gewaehlteDatei() const;

    std::unique_ptr<Ui::ProtokollDialog> ui;
    Dialoge& m_dialoge;
    QString m_drucker;
    QStandardItemModel* m_modell;
    QSortFilterProxyModel* m_filter;
};
