/*
 * Drives the "Sepa" page, which is a Scintilla XML view plus its wrap and line-number switches,
 * printing, the journal dialog and the toolbar's New, Open and Save for this page. Every command
 * runs through befehlAusfuehren with the shared dialogs and reads the working directory, the
 * printer and the bank code directory from AppZustand. Saving is the guarded path. A
 * credit-transfer message is first checked against the bank code directory. A ProtokollWache is
 * then consulted before the file dialog and told about the written file afterwards.
 * ansichtVerwerfen protects hand edits and falls back on speichern when the user wants them kept.
 */
#include "app/SeiteSepa.h"

#include "ui_SeiteSepa.h"

#include "app/AppZustand.h"
#include "app/Befehl.h"
#include "app/ProtokollDialog.h"
#include "app/ScintillaXmlAnsicht.h"
#include "bankcheck/VerzeichnisAuskunft.h"
#include "exchange/SepaTextPruefung.h"
#include "printing/DruckAuftrag.h"
#include "printing/XmlDruck.h"
#include "stores/ProtokollWache.h"
#include "transfers/DateiFilter.h"
#include "transfers/SepaErstellen.h"

#include <QFileInfo>

#include <optional>

SeiteSepa::SeiteSepa(AppZustand& zustand, QWidget* eltern)
    : QWidget(eltern), ui(std::make_unique<Ui::SeiteSepa>()), m_zustand(zustand)
{
    ui->setupUi(this);
    m_xml = std::make_unique<ScintillaXmlAnsicht>(ui->SynEdit);
    // When the view itself turns wrapping off, the check box is unchecked under a QSignalBlocker,
    // so ChkSepaWordWrapClick does not run and apply the settings again.
    m_xml->beiUmbruchAbgeschaltet([this] {
        const QSignalBlocker sperre(ui->ChkSepaWordWrap);
        ui->ChkSepaWordWrap->setChecked(false);
    });
    // Both check boxes lead to the same slot, which always applies both settings from their
    // current states.
    connect(ui->ChkSepaWordWrap, &QCheckBox::toggled, this, &SeiteSepa::ChkSepaWordWrapClick);
    connect(ui->ChkSepaZeilennummern, &QCheckBox::toggled, this, &SeiteSepa::ChkSepaWordWrapClick);
    connect(ui->BtnSynEditPrint, &QPushButton::clicked, this, &SeiteSepa::BtnSynEditPrintClick);
    connect(ui->BtnSepaProtokoll, &QPushButton::clicked, this, &SeiteSepa::BtnSepaProtokollClick);
}

void SeiteSepa::BtnSepaProtokollClick()
{
    std::vector<ProtokollEintrag> eintraege;
    try {
        // A damaged journal gets its own message, ending with the note about what happens at the
        // next file creation. Any other VeldraFehler shows only its message. In both cases no
        // dialog opens.
        eintraege = DateiProtokoll(m_zustand.arbeitsverzeichnis).eintraege();
    } catch (const ProtokollBeschaedigt& f) {
        m_zustand.dialoge.fehler(f.meldung()
                                 + QStringLiteral("\n\nEs wird aufbewahrt, sobald die nächste SEPA-Datei erstellt "
                                                  "wird, und ein neues begonnen."));
        return;
    } catch (const VeldraFehler& f) {
        m_zustand.dialoge.fehler(f.meldung());
        return;
    }
    ProtokollDialog dialog(eintraege, m_zustand.dialoge, m_zustand.drucker, this);
    dialog.exec();
}

void SeiteSepa::BtnSynEditPrintClick()
{
    befehlAusfuehren(m_zustand.dialoge, [this] {
        const QByteArray text = m_xml->text();
        // An empty view prints nothing and asks for no target.
        if (text.isEmpty())
            return;
        const auto ziel = druckZielWaehlen(m_zustand.drucker, QStringLiteral("Sepa-Datei.pdf"), m_zustand.dialoge);
        // No target chosen means nothing is printed and the status stays as it was.
        if (!ziel)
            return;
        m_xml->drucken(
            *ziel, xmlDruckEinstellungenFuer(text, ui->ChkSynPrintLine->isChecked(), ui->ChkSynPrintWrap->isChecked()));
        // Status field 3 names the PDF file's bare name when the target is a PDF, otherwise only
        // the page.
        m_zustand.liste.setzeStatusFeld(
            3,
            ziel->istPdf()
                ? QStringLiteral("Gedruckt: Ansicht der Seite Sepa, als %1").arg(QFileInfo(ziel->pdfDatei).fileName())
                : QStringLiteral("Gedruckt: Ansicht der Seite Sepa"));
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
    befehlAusfuehren(m_zustand.dialoge, [this] {
        const auto datei = m_zustand.dialoge.dateiOeffnen(
            {QStringLiteral("xml-Datei öffnen"), kOeffnenFilter, 4, QStringLiteral("xml"), {}});
        if (!datei)
            return;
        m_xml->dateiLaden(*datei);
        setzeDateiname(*datei);
    });
}

bool SeiteSepa::speichern()
{
    bool gespeichert = false;
    // The lambda captures by reference so it can set gespeichert. Any early return or error caught
    // by befehlAusfuehren leaves it false.
    befehlAusfuehren(m_zustand.dialoge, [&] {
        const QByteArray text = m_xml->text();
        // A message is a file for the bank, whoever edited it: saved only when the bank would take it, and
        // guarded and remembered like the files "Sepa-Datei erstellen" writes, so that the view is no way
        // around the journal.
        std::optional<ProtokollWache> wache;
        // Only a credit-transfer message is checked and guarded. Any other XML goes straight to
        // the file dialog and is never journalled.
        if (istUeberweisungsNachricht(text)) {
            VerzeichnisAuskunft bank(m_zustand.daten.blz);
            if (const QList<SepaBefund> befunde = sepaTextPruefen(text, &bank); !befunde.isEmpty()) {
                m_zustand.dialoge.fehler(sepaNichtGespeichertText(befunde));
                return;
            }
            // The guard exists only after the check passed. As an optional, its empty state tells
            // the later steps that no journal entry is due.
            wache.emplace(m_zustand.arbeitsverzeichnis);
            // A refusal here ends the save before any file dialog is shown.
            if (!wache->vorDemSchreiben(text, nullptr, m_zustand.dialoge)) // the view may no longer match the list
                return;
        }
        const auto datei = m_zustand.dialoge.dateiSpeichern({QStringLiteral("xml-Datei speichern"), kSpeichernFilter, 1,
                                                             QStringLiteral("xml"), m_zustand.letzterDateiname});
        if (!datei)
            return;
        // The chosen name is offered again by the next save dialog.
        m_zustand.letzterDateiname = *datei;
        m_xml->dateiSpeichern(*datei);
        m_xml->alsGespeichertMarkieren();
        // The journal learns of the file only after it is written and marked saved.
        if (wache)
            wache->geschrieben(*datei, m_zustand.dialoge);
        setzeGespeichert(*datei);
        m_zustand.liste.setzeStatusFeld(3, QStringLiteral("Gespeichert: %1").arg(QFileInfo(*datei).fileName()));
        gespeichert = true;
    });
    return gespeichert;
}

bool SeiteSepa::ansichtVerwerfen()
{
    if (!m_xml->bearbeitet())
        return true;
    // Speichern returns what speichern returns, so a failed check or a cancelled file dialog keeps
    // the text.
    switch (m_zustand.dialoge.speichernFrage(kAnsichtBearbeitetFrage)) {
    case Entscheidung::Speichern: return speichern();
    case Entscheidung::Verwerfen: return true;
    case Entscheidung::Abbrechen: return false;
    }
    // Reached only for a value outside the three cases handled above.
    return false;
}
