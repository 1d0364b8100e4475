#pragma once

#include "transfers/Dateneingabe.h"
#include "transfers/SepaFormat.h"

#include <QWidget>
#include <memory>

struct AppZustand;

namespace Ui {
class SeiteOptionen;
}

// The page "Optionen": the working directory, the printer, the switches of the record entry, and saving the
// options.
class SeiteOptionen : public QWidget {
    Q_OBJECT
public:
    static inline const QString kPdfDrucker = QStringLiteral("PDF-Datei");

    SeiteOptionen(AppZustand& zustand, QWidget* eltern = nullptr);
    ~SeiteOptionen() override;

    // The options read at start-up into the switches and the working directory.
    void optionenAnzeigen();
    // The printers of the system and "PDF-Datei", which is always there; the system's default chosen.
    void druckerFuellen();
    QString drucker() const;
    // The format chosen for new SEPA files ("SEPA-Format"); it holds at once, and is kept by "Optionen speichern".
    SepaFormat sepaFormat() const;
    // The switches of the group "Daten eingeben" as they stand.
    EingabeSchalter schalter() const;
    // Without a bank code directory nothing can fill a BIC: the switch is off and greyed; a first import
    // gives it back.
    void ohneVerzeichnis();
    void verzeichnisVorhanden();

public slots:
    void BtnOptSaveClick();
    void BtnOptPfadClick();
    void ComboDruckerChange(int eintrag);

signals:
    // Another format was chosen (or read from the options): the status bar names the one in use.
    void sepaFormatGeaendert(SepaFormat format);

private:
    std::unique_ptr<Ui::SeiteOptionen> ui;
    AppZustand& m_zustand;
    bool m_bicWunsch = true; // "BIC automatisch" as the user chose it, also while the switch is greyed
};
