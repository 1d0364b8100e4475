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

private:
    std::unique_ptr<Ui::SeiteEmpfaenger> ui;
    AppZustand& z;
    TabellenModell* m_modell = nullptr;
};
