#pragma once

#include "bankcodes/BLZImport.h"
#include "bankcodes/BLZSuche.h"

#include <QWidget>
#include <functional>
#include <memory>

struct AppZustand;
class QButtonGroup;
class QLineEdit;
class QMenu;
class QAction;
class StringTabellenModell;
class TabellenModell;
class TabellenNavigator;

// A bank as the grid's entry PopBLZAddToDaten hands it back.
struct BankAuswahl {
    QString blz; // decimal
    QString bic;
    QString bezKurz;
};

namespace Ui {
class SeiteBankleitzahlen;
}

// The page "Bankleitzahlen-Datenbank": the bank code directory with its import, navigator, search fields and
// sort choice, the deleted bank codes and the favourite banks.
class SeiteBankleitzahlen : public QWidget {
    Q_OBJECT
public:
    SeiteBankleitzahlen(AppZustand& zustand, QWidget* eltern = nullptr);
    ~SeiteBankleitzahlen() override;

    // The grids, panels and captions, once the tables of the working directory are loaded.
    void tabellenBinden();

    // "..." beside a BIC or bank code field led here (BtnEmpfBICsuchClick): the BIC search field has the focus,
    // and the grid's entry PopBLZAddToDaten takes back what that field needs, under its caption.
    void suchenFuer(SuchHerkunft herkunft);
    SuchHerkunft suchHerkunft() const { return m_herkunft; }

    // The bank code file shipped with the program, read in as "BLZ-Datei einlesen" reads a chosen one; the
    // count read is returned for the status bar instead of a box. Empty when nothing was read.
    QString mitgeliefertesEinlesen();

public slots:
    void BtnBLZeinlesenClick();
    void PopBLZAddToFavClick();
    void PopBLZAddToDatenClick();
    // "Favoriten drucken": the favourite banks in their order.
    void BtnBLZFavDruckClick();

signals:
    // The bank the user took, for the field of the search origin (none counts as the recipient BIC).
    void bankUebernehmen(SuchHerkunft herkunft, const BankAuswahl& bank);
    // While a printout's pages are painted: the page done and the page count; (0, 0) once the command is over.
    void druckFortschritt(int seite, int seiten);
    // A first import made the directory usable: what needs it can be switched on.
    void verzeichnisNeuGeladen();
    // Any import succeeded: the edition shown elsewhere changes.
    void verzeichnisEingelesen();
    // The deletions list lost the focus (the transfer list's selection is cleared then, as when leaving it).
    void loeschListeVerlassen();

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    // Runs an import with the page's progress bar, wait cursor and panel texts.
    BLZEinlesenErgebnis einlesen(const std::function<BLZEinlesenErgebnis(const std::function<void(const QString&)>&,
                                                                         const BLZFortschritt&)>& import);
    // Enter in a search field (LabEdiBLZSuchKeyDown).
    void suchen(QLineEdit* feld);
    // The sort choice of a field, checked, and the table in that order (RadGrBLZSortClick).
    void sortieren(int wahl);
    // Search group and sort choice need the directory.
    void sucheFreigeben();
    // The edition and the caption of the deletions list, as the directory holds them.
    void infoAnzeigen();

    std::unique_ptr<Ui::SeiteBankleitzahlen> ui;
    AppZustand& m_zustand;
    TabellenModell* m_modellBLZ = nullptr;
    TabellenModell* m_modellFav = nullptr;
    StringTabellenModell* m_modellLoesch = nullptr;
    TabellenNavigator* m_naviFav = nullptr;
    QButtonGroup* m_sortierung = nullptr;
    QMenu* m_popBLZ = nullptr;
    QAction* m_popFav = nullptr;
    QAction* m_popDaten = nullptr;
    SuchHerkunft m_herkunft = SuchHerkunft::Keine;
    bool m_importLaeuft = false;
};
