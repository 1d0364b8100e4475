#include "app/SeiteSepa.h"

#include "ui_SeiteSepa.h"

#include "app/AppZustand.h"
#include "app/Befehl.h"
#include "app/ScintillaXmlAnsicht.h"
#include "printing/DruckAuftrag.h"
#include "printing/XmlDruck.h"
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
    connect(ui->BtnSynEditPrint, &QPushButton::clicked, this, &SeiteSepa::BtnSynEditPrintClick);
}

void SeiteSepa::BtnSynEditPrintClick()
{
    befehlAusfuehren(z.dialoge, [this] {
        const QByteArray text = m_xml->text();
        if (text.isEmpty())
            return;
        const auto ziel = DruckZielWaehlen(z.drucker, QStringLiteral("Sepa-Datei.pdf"), z.dialoge);
        if (!ziel)
            return;
        m_xml->drucken(*ziel, XmlDruckEinstellungenFuer(text, ui->ChkSynPrintLine->isChecked(), ui->ChkSynPrintWrap->isChecked()));
    });
}

SeiteSepa::~SeiteSepa() = default;

XmlAnsicht& SeiteSepa::ansicht()
{
    return *m_xml;
}

void SeiteSepa::setzeGespeichert(const QString& pfad)
{
    ui->LabSepaDateiname->setText(QStringLiteral("Gespeicherte Datei: ") + QFileInfo(pfad).absoluteFilePath());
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
    ui->LabSepaDateiname->setText(QStringLiteral("Geöffnete Datei:"));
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
