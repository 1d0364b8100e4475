#include "app/SeiteSepa.h"

#include "ui_SeiteSepa.h"

#include "app/AppZustand.h"
#include "app/Befehl.h"
#include "app/ScintillaXmlAnsicht.h"
#include "transfers/SepaSchreiber.h"

#include <QFileInfo>

SeiteSepa::SeiteSepa(AppZustand& zustand, QWidget* eltern)
    : QWidget(eltern), ui(std::make_unique<Ui::SeiteSepa>()), z(zustand)
{
    ui->setupUi(this);
    m_xml = std::make_unique<ScintillaXmlAnsicht>(ui->SynEdit);
    m_xml->beiUmbruchAbgeschaltet([this] {
        const QSignalBlocker sperre(ui->ChkSepaWordWrap);
        ui->ChkSepaWordWrap->setChecked(false);
    });
    connect(ui->ChkSepaWordWrap, &QCheckBox::toggled, this, &SeiteSepa::ChkSepaWordWrapClick);
    connect(ui->ChkSepaZeilennummern, &QCheckBox::toggled, this, &SeiteSepa::ChkSepaWordWrapClick);
}

SeiteSepa::~SeiteSepa() = default;

XmlAnsicht& SeiteSepa::ansicht()
{
    return *m_xml;
}

void SeiteSepa::setzeDateiname(const QString& pfad)
{
    ui->LabSepaDateiname->setText(QStringLiteral("Geöffnete Datei: ") + QFileInfo(pfad).absoluteFilePath());
}

void SeiteSepa::setzeBeschriftung(const QString& text)
{
    ui->LabSepaDateiname->setText(text);
}

void SeiteSepa::ChkSepaWordWrapClick()
{
    m_xml->setzeZeilenumbruchAnzeige(ui->ChkSepaWordWrap->isChecked());
    m_xml->setzeZeilennummern(ui->ChkSepaZeilennummern->isChecked());
}

void SeiteSepa::neu()
{
    m_xml->leeren();
}

void SeiteSepa::oeffnen()
{
    befehlAusfuehren(z.dialoge, [this] {
        const auto datei = z.dialoge.dateiOeffnen({QStringLiteral("xml-Datei öffnen"), kOeffnenFilter, 4, QStringLiteral("xml"), {}});
        if (!datei)
            return;
        m_xml->dateiLaden(*datei);
        setzeDateiname(*datei);
    });
}

void SeiteSepa::speichern()
{
    befehlAusfuehren(z.dialoge, [this] {
        const auto datei = z.dialoge.dateiSpeichern(
            {QStringLiteral("xml-Datei speichern"), kSpeichernFilter, 1, QStringLiteral("xml"), z.letzterDateiname});
        if (!datei)
            return;
        z.letzterDateiname = *datei;
        m_xml->dateiSpeichern(*datei);
    });
}
