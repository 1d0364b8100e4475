#pragma once

#include <QWidget>
#include <memory>

struct AppZustand;
class ScintillaXmlAnsicht;
class XmlAnsicht;

namespace Ui {
class SeiteSepa;
}

// The page "Sepa": the XML view with its switches, and the name of the file shown in it. The toolbar's
// New, Open and Save act on this view while the page is in front.
class SeiteSepa : public QWidget {
    Q_OBJECT
public:
    SeiteSepa(AppZustand& zustand, QWidget* eltern = nullptr);
    ~SeiteSepa() override;

    XmlAnsicht& ansicht();
    // LabSepaDateiname: "Geöffnete Datei: " and the full file name.
    void setzeDateiname(const QString& pfad);
    // After "Sepa-Datei erstellen": "Gespeicherte Datei: " and the full name of the file written.
    void setzeGespeichert(const QString& pfad);
    // The label's whole text, as an import words it.
    void setzeBeschriftung(const QString& text);

    // New, Open and Save of the toolbar on this page: the view emptied, a file loaded into it, its text saved.
    // A credit-transfer message is saved only when the bank would take it (schema, counts, control sums, the
    // rules of "Sepa-Datei erstellen"); otherwise its findings are shown. True when a file was written.
    void neu();
    void oeffnen();
    bool speichern();

    // Before the view's text is replaced or the program ends: a view edited by hand asks "Speichern",
    // "Verwerfen" or "Abbrechen". True when the text may go.
    bool ansichtVerwerfen();
    static inline const QString kAnsichtBearbeitetFrage
        = QStringLiteral("Die Ansicht auf der Seite „Sepa“ wurde bearbeitet. Änderungen speichern?");

public slots:
    void ChkSepaWordWrapClick();
    // "Datei drucken": the XML view with the print options of the page; nothing when the view is empty.
    void BtnSynEditPrintClick();
    // "Erstellte Dateien …": the journal of the SEPA files made in the working directory.
    void BtnSepaProtokollClick();

private:
    std::unique_ptr<Ui::SeiteSepa> ui;
    AppZustand& m_zustand;
    std::unique_ptr<ScintillaXmlAnsicht> m_xml;
};
