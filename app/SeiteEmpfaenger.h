#pragma once

#include <QWidget>
#include <memory>
#include <optional>

struct AppZustand;
class QButtonGroup;
class QLineEdit;
class QMenu;
class QAction;
class TabellenModell;
class TabellenNavigator;

namespace Ui {
class SeiteEmpfaenger;
}

// The page "Empfänger-Datenbank": the recipient store with its search fields, sort choice, ID filter, navigator
// and the commands that take recipients into the transfer list.
class SeiteEmpfaenger : public QWidget {
    Q_OBJECT
public:
    SeiteEmpfaenger(AppZustand& zustand, QWidget* eltern = nullptr);
    ~SeiteEmpfaenger() override;

    // The store's grid, once the tables of the working directory are loaded.
    void tabellenBinden();
    // The field the store is sorted by, kept from one run to the next; setting it sorts the store and marks the
    // choice. An empty or unknown field leaves the store in the order it was loaded in.
    QString sortierung() const;
    void sortierungSetzen(const QString& feld);

public slots:
    void PopEmpfDBUseAllClick();
    void PopEmpfDBUseIDClick();
    void BtnEmpfDelAllClick();
    void PnlEmpfDelFilterClick();
    // "Datenbank drucken": the recipient store in its order and under its filter.
    void BtnEmpfDBDruckenClick();

signals:
    // "für neuen Datensatz verwenden" or a double click: the current recipient into the entry fields.
    void verwenden();
    // Recipients were appended to the transfer list.
    void alleVerwendet();
    // While a printout's pages are painted: the page done and the page count; (0, 0) once the command is over.
    void druckFortschritt(int seite, int seiten);

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void alleVerwenden(std::optional<int> nurId);
    // Enter in a search field.
    void suchen(QLineEdit* feld);
    void sortieren(int wahl);
    // The marked sort choice follows the order the store shows.
    void sortierungAnzeigen();
    // Search group, sort choice and the commands over all recipients need recipients; the filter panel its filter.
    void speicherAnzeigen();

    std::unique_ptr<Ui::SeiteEmpfaenger> ui;
    AppZustand& m_zustand;
    TabellenModell* m_modell = nullptr;
    TabellenNavigator* m_navi = nullptr;
    QButtonGroup* m_sortierung = nullptr;
    QMenu* m_popEmpf = nullptr;
    QAction* m_popUse = nullptr;
    QAction* m_popUseAll = nullptr;
};
