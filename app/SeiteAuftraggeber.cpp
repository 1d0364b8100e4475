#include "app/SeiteAuftraggeber.h"

#include "exchange/ExcelDatei.h"

#include "ui_SeiteAuftraggeber.h"

#include "app/AppZustand.h"
#include "app/TabellenModell.h"
#include "app/TastenFilter.h"
#include "transfers/VerwendungszweckCodes.h"

#include <QDate>
#include <QHeaderView>

QString heuteAlsText()
{
    return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
}

void datenbankGridEinrichten(QTableView* grid)
{
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 8);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->resizeColumnsToContents();
    // New content (an import, a load) gets its columns fitted again; Qt samples the first rows only.
    QObject::connect(grid->model(), &QAbstractItemModel::modelReset, grid, [grid] { grid->resizeColumnsToContents(); });
}

SeiteAuftraggeber::SeiteAuftraggeber(AppZustand& zustand, QWidget* eltern)
    : QWidget(eltern), ui(std::make_unique<Ui::SeiteAuftraggeber>()), z(zustand)
{
    ui->setupUi(this);
    // Originator fields: the SEPA character filter while typing.
    m_textFilter = new TextTastenFilter(this);
    for (QLineEdit* feld : {ui->LEdiAuftrAuftrgeber, ui->LEdiAuftrOrt, ui->LEdiAuftrIBAN, ui->LEdiAuftrBIC,
                            ui->LEdiAuftrID, ui->LabEdiAuftrGlaubID, ui->LEdiAuftrPID})
        feld->installEventFilter(m_textFilter);
    ui->ComboAuftrPurpCode->addItems(VerwendungszweckEintraege());
    ui->ComboAuftrPurpCode->setInsertPolicy(QComboBox::NoInsert);
    // F1 in any of them opens the help of the general and originator data.
    for (QWidget* feld : {static_cast<QWidget*>(ui->LEdiAuftrAuftrgeber), static_cast<QWidget*>(ui->LEdiAuftrOrt),
                          static_cast<QWidget*>(ui->LEdiAuftrIBAN), static_cast<QWidget*>(ui->LEdiAuftrBIC),
                          static_cast<QWidget*>(ui->LEdiAuftrID), static_cast<QWidget*>(ui->LabEdiAuftrGlaubID),
                          static_cast<QWidget*>(ui->LEdiAuftrPID), static_cast<QWidget*>(ui->MEdiAuftrAusfDat),
                          static_cast<QWidget*>(ui->ComboAuftrPurpCode)})
        feld->setProperty("hilfeKontext", 2001);
    ui->MEdiAuftrAusfDat->setText(heuteAlsText());
}

SeiteAuftraggeber::~SeiteAuftraggeber()
{
    ui->DBGridAuftrDB->setModel(nullptr);
    delete m_modell;
}

void SeiteAuftraggeber::tabellenBinden()
{
    using S = TabellenModell::Spalte;
    m_modell = new TabellenModell(z.daten.auftr, {S{"ID", {}}, S{"Name", "Auftraggeber"}, S{"Ort", {}}, S{"IBAN", {}},
                                                  S{"BIC", {}}, S{"GlaubID", "Gläubiger-ID"}}, this);
    m_modell->ansichtBinden(ui->DBGridAuftrDB);
    datenbankGridEinrichten(ui->DBGridAuftrDB);
}

AuftraggeberDaten SeiteAuftraggeber::daten() const
{
    AuftraggeberDaten a;
    a.name = ui->LEdiAuftrAuftrgeber->text();
    a.ort = ui->LEdiAuftrOrt->text();
    a.iban = ui->LEdiAuftrIBAN->text();
    a.bic = ui->LEdiAuftrBIC->text();
    a.id = ui->LEdiAuftrID->text();
    a.glaeubigerId = ui->LabEdiAuftrGlaubID->text();
    a.paymentInfoId = ui->LEdiAuftrPID->text();
    a.ausfuehrungsDatum = ui->MEdiAuftrAusfDat->displayText();
    a.purposeText = ui->ComboAuftrPurpCode->currentText();
    return a;
}

void SeiteAuftraggeber::importAnzeigen(const AuftraggeberDaten& a)
{
    ui->LEdiAuftrAuftrgeber->setText(a.name);
    ui->LEdiAuftrIBAN->setText(a.iban);
    ui->LEdiAuftrBIC->setText(a.bic);
    ui->LEdiAuftrPID->setText(a.paymentInfoId);
    ui->MEdiAuftrAusfDat->setText(a.ausfuehrungsDatum);
    ui->ComboAuftrPurpCode->setEditText(a.purposeText);
}

void SeiteAuftraggeber::felderSetzen(const AuftraggeberFelder& f)
{
    const auto setze = [](QLineEdit* feld, const std::optional<QString>& wert) {
        if (wert)
            feld->setText(*wert);
    };
    setze(ui->LEdiAuftrAuftrgeber, f.name);
    setze(ui->LEdiAuftrOrt, f.ort);
    setze(ui->LEdiAuftrIBAN, f.iban);
    setze(ui->LEdiAuftrBIC, f.bic);
    setze(ui->LEdiAuftrID, f.id);
}

void SeiteAuftraggeber::setzePaymentInfoId(const QString& id)
{
    ui->LEdiAuftrPID->setText(id);
}

void SeiteAuftraggeber::neu()
{
    for (QLineEdit* feld : {ui->LEdiAuftrAuftrgeber, ui->LEdiAuftrOrt, ui->LEdiAuftrIBAN, ui->LEdiAuftrBIC,
                            ui->LEdiAuftrID, ui->LEdiAuftrPID})
        feld->clear();
    ui->ComboAuftrPurpCode->setCurrentIndex(0);
    ui->ComboAuftrPurpCode->setEditText(kKeinCode);
    ui->MEdiAuftrAusfDat->setText(heuteAlsText());
}
