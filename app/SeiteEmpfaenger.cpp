#include "app/SeiteEmpfaenger.h"

#include "ui_SeiteEmpfaenger.h"

#include "app/AppZustand.h"
#include "app/SeiteAuftraggeber.h"
#include "app/TabellenModell.h"

SeiteEmpfaenger::SeiteEmpfaenger(AppZustand& zustand, QWidget* eltern)
    : QWidget(eltern), ui(std::make_unique<Ui::SeiteEmpfaenger>()), z(zustand)
{
    ui->setupUi(this);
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
