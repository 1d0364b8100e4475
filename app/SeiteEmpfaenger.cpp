#include "app/SeiteEmpfaenger.h"

#include "ui_SeiteEmpfaenger.h"

#include "app/AppZustand.h"
#include "app/Befehl.h"
#include "app/SeiteAuftraggeber.h"
#include "app/TabellenModell.h"
#include "printing/DatenbankDruck.h"

SeiteEmpfaenger::SeiteEmpfaenger(AppZustand& zustand, QWidget* eltern)
    : QWidget(eltern), ui(std::make_unique<Ui::SeiteEmpfaenger>()), z(zustand)
{
    ui->setupUi(this);
    connect(ui->BtnEmpfDBDrucken, &QPushButton::clicked, this, &SeiteEmpfaenger::BtnEmpfDBDruckenClick);
}

void SeiteEmpfaenger::BtnEmpfDBDruckenClick()
{
    befehlAusfuehren(z.dialoge, [this] {
        DatenbankDruckClick(z.daten.empf, DatenbankTabelle::Empfaenger, z.drucker, z.dialoge, [this](int seite, int seiten) {
            emit druckFortschritt(seite, seiten);
            return true;
        });
    });
    emit druckFortschritt(0, 0);
}

SeiteEmpfaenger::~SeiteEmpfaenger()
{
    ui->DBGridEmpf->setModel(nullptr);
    delete m_modell;
}

void SeiteEmpfaenger::tabellenBinden()
{
    using S = TabellenModell::Spalte;
    m_modell = new TabellenModell(z.daten.empf, {S{"ID", {}}, S{"Name", "Empfänger"}, S{"IBAN", {}}, S{"BIC", {}},
                                                 S{"Betrag", {}}, S{"VerwZweck", "Verwendungszweck"}, S{"VersCode", "Verw.-Code"}}, this);
    m_modell->ansichtBinden(ui->DBGridEmpf);
    datenbankGridEinrichten(ui->DBGridEmpf);
}
