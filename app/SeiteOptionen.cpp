/*
 * Shows and saves the program's options: check boxes for input behaviour, the working directory,
 * the printer and the SEPA format. optionenAnzeigen copies the stored Optionen into the widgets
 * and the shared state; BtnOptSaveClick builds Optionen from the widgets, writes them and then
 * replaces the state's copy. m_bicWunsch keeps the automatic-BIC choice while ohneVerzeichnis
 * greys that box, and verzeichnisVorhanden puts it back.
 */
#include "app/SeiteOptionen.h"

#include "ui_SeiteOptionen.h"

#include "app/AppZustand.h"
#include "app/Befehl.h"
#include "transfers/SepaFormat.h"

#include <QPrinterInfo>

SeiteOptionen::SeiteOptionen(AppZustand& zustand, QWidget* eltern)
    : QWidget(eltern), ui(std::make_unique<Ui::SeiteOptionen>()), m_zustand(zustand)
{
    ui->setupUi(this);
    // Each item carries its enum value as data, which sepaFormat reads back.
    for (const SepaFormat f : {SepaFormat::Pain00100203, SepaFormat::Pain00100109})
        ui->ComboSepaFormat->addItem(sepaFormatAnzeige(f), int(f));
    connect(ui->BtnOptSave, &QPushButton::clicked, this, &SeiteOptionen::BtnOptSaveClick);
    connect(ui->BtnOptPfad, &QPushButton::clicked, this, &SeiteOptionen::BtnOptPfadClick);
    connect(ui->ComboDrucker, &QComboBox::activated, this, &SeiteOptionen::ComboDruckerChange);
    // Any change of the selected format is announced with the new format.
    connect(ui->ComboSepaFormat, &QComboBox::currentIndexChanged, this,
            [this] { emit sepaFormatGeaendert(sepaFormat()); });
}

SeiteOptionen::~SeiteOptionen() = default;

void SeiteOptionen::optionenAnzeigen()
{
    ui->ChkUebBICauto->setChecked(m_zustand.optionen.bicAutomatisch);
    // The stored choice is also the wish kept while the box is greyed.
    m_bicWunsch = m_zustand.optionen.bicAutomatisch;
    ui->ChkUebVermErhalt->setChecked(m_zustand.optionen.ueberweisungsvermerk);
    ui->ChkUebPurpErhalt->setChecked(m_zustand.optionen.purposeCode);
    ui->ChkUebIBANpruef->setChecked(m_zustand.optionen.ibanPruefung);
    ui->ChkUebBICpruef->setChecked(m_zustand.optionen.bicPruefung);
    ui->PnlArbeitsverzeichnis->setText(m_zustand.optionen.pfad);
    // A format this program does not know (a newer version's file) gives the default.
    const SepaFormat format = sepaFormatAusText(m_zustand.optionen.sepaFormat).value_or(SepaFormat::Pain00100203);
    ui->ComboSepaFormat->setCurrentIndex(ui->ComboSepaFormat->findData(int(format)));
    // Emitted here as well, since setCurrentIndex signals only when the index actually changes.
    emit sepaFormatGeaendert(format);
    m_zustand.arbeitsverzeichnis = m_zustand.optionen.pfad;
}

void SeiteOptionen::druckerFuellen()
{
    ui->ComboDrucker->addItems(QPrinterInfo::availablePrinterNames());
    ui->ComboDrucker->addItem(kPdfDrucker); // always there: the only entry on a machine without printers
    const QString standard = QPrinterInfo::defaultPrinterName();
    // Without a default printer the PDF entry, last in the list, is chosen; a default missing from
    // the list gives -1, and std::max picks entry 0. E.g. printers A and B plus PDF with no
    // default give index 2.
    const int eintrag = standard.isEmpty() ? ui->ComboDrucker->count() - 1 : ui->ComboDrucker->findText(standard);
    ui->ComboDrucker->setCurrentIndex(std::max(eintrag, 0));
    // The state's printer follows the combo from the start, before any choice by the user.
    m_zustand.drucker = ui->ComboDrucker->currentText();
}

void SeiteOptionen::ComboDruckerChange(int eintrag)
{
    m_zustand.drucker = ui->ComboDrucker->itemText(eintrag);
}

QString SeiteOptionen::drucker() const
{
    return m_zustand.drucker;
}

SepaFormat SeiteOptionen::sepaFormat() const
{
    return SepaFormat(ui->ComboSepaFormat->currentData().toInt());
}

EingabeSchalter SeiteOptionen::schalter() const
{
    EingabeSchalter s;
    s.bicAutomatisch = ui->ChkUebBICauto->isChecked();
    s.vermerkErhalten = ui->ChkUebVermErhalt->isChecked();
    s.purposeErhalten = ui->ChkUebPurpErhalt->isChecked();
    s.ibanPruefen = ui->ChkUebIBANpruef->isChecked();
    s.bicPruefen = ui->ChkUebBICpruef->isChecked();
    return s;
}

void SeiteOptionen::ohneVerzeichnis()
{
    // Greyed for want of data, not by the user's choice: that choice is kept for the options file and for
    // the day a directory is read in.
    if (ui->ChkUebBICauto->isEnabled())
        m_bicWunsch = ui->ChkUebBICauto->isChecked();
    ui->ChkUebBICauto->setChecked(false);
    ui->ChkUebBICauto->setEnabled(false);
}

void SeiteOptionen::verzeichnisVorhanden()
{
    // An enabled box already holds the user's tick, which is not overwritten.
    if (ui->ChkUebBICauto->isEnabled())
        return;
    ui->ChkUebBICauto->setEnabled(true);
    ui->ChkUebBICauto->setChecked(m_bicWunsch);
}

void SeiteOptionen::BtnOptSaveClick()
{
    befehlAusfuehren(m_zustand.dialoge, [this] {
        Optionen o = m_zustand.optionen;
        // While greyed the box is unchecked, so the kept wish is saved instead.
        o.bicAutomatisch = ui->ChkUebBICauto->isEnabled() ? ui->ChkUebBICauto->isChecked() : m_bicWunsch;
        o.ueberweisungsvermerk = ui->ChkUebVermErhalt->isChecked();
        o.purposeCode = ui->ChkUebPurpErhalt->isChecked();
        o.ibanPruefung = ui->ChkUebIBANpruef->isChecked();
        o.bicPruefung = ui->ChkUebBICpruef->isChecked();
        o.pfad = m_zustand.arbeitsverzeichnis;
        o.sepaFormat = sepaFormatName(sepaFormat());
        // The state takes the new options only after speichern returned, so it holds what was
        // written.
        o.speichern(m_zustand.optionenDatei);
        m_zustand.optionen = o;
        m_zustand.dialoge.information(QStringLiteral("Die Optionen wurden gespeichert."));
    });
}

void SeiteOptionen::BtnOptPfadClick()
{
    // Without a chosen folder nothing changes; a new directory goes into the state at once but
    // reaches the options file only on saving.
    if (const auto ordner
        = m_zustand.dialoge.ordnerWaehlen(QStringLiteral("Arbeitsverzeichnis ändern"), m_zustand.arbeitsverzeichnis)) {
        ui->PnlArbeitsverzeichnis->setText(*ordner);
        m_zustand.arbeitsverzeichnis = *ordner;
    }
}
