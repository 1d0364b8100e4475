#pragma once

#include <QWidget>
#include <memory>

struct AppZustand;
class StringTabellenModell;
class TabellenModell;

namespace Ui {
class SeiteBankleitzahlen;
}

// The page "Bankleitzahlen-Datenbank": the bank code directory with its import and navigator, the deleted
// bank codes and the favourite banks.
class SeiteBankleitzahlen : public QWidget {
    Q_OBJECT
public:
    SeiteBankleitzahlen(AppZustand& zustand, QWidget* eltern = nullptr);
    ~SeiteBankleitzahlen() override;

    // The grids, panels and captions, once the tables of the working directory are loaded.
    void tabellenBinden();

public slots:
    void BtnBLZeinlesenClick();

signals:
    // A first import made the directory usable: what needs it can be switched on.
    void verzeichnisNeuGeladen();
    // The deletions list lost the focus (the transfer list's selection is cleared then, as when leaving it).
    void loeschListeVerlassen();

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    std::unique_ptr<Ui::SeiteBankleitzahlen> ui;
    AppZustand& z;
    TabellenModell* m_modellBLZ = nullptr;
    TabellenModell* m_modellFav = nullptr;
    StringTabellenModell* m_modellLoesch = nullptr;
    bool m_importLaeuft = false;
};
