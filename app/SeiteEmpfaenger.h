#pragma once

#include <QWidget>
#include <memory>

struct AppZustand;
class TabellenModell;

namespace Ui {
class SeiteEmpfaenger;
}

// The page "Empfänger-Datenbank": the recipient store.
class SeiteEmpfaenger : public QWidget {
    Q_OBJECT
public:
    SeiteEmpfaenger(AppZustand& zustand, QWidget* eltern = nullptr);
    ~SeiteEmpfaenger() override;

    // The store's grid, once the tables of the working directory are loaded.
    void tabellenBinden();

public slots:
    // "Datenbank drucken": the recipient store in its order and under its filter.
    void BtnEmpfDBDruckenClick();

signals:
    // While a printout's pages are painted: the page done and the page count; (0, 0) once the command is over.
    void druckFortschritt(int seite, int seiten);

private:
    std::unique_ptr<Ui::SeiteEmpfaenger> ui;
    AppZustand& z;
    TabellenModell* m_modell = nullptr;
};
