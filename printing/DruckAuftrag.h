#pragma once

#include "printing/DruckDokument.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class Dialoge;
class QPrinter;
class ZwischenDatei;

// The entry of the printer list that writes a PDF file instead of printing; always offered.
inline const QString kPdfDrucker = QStringLiteral("PDF-Datei");

// Where a printout goes: a printer of the system by its name, or (pdfDatei set) a PDF file.
struct DruckZiel {
    QString drucker;
    QString pdfDatei;

    bool istPdf() const { return !pdfDatei.isEmpty(); }
};

// The target for the printer chosen on the page "Optionen": that printer, or for "PDF-Datei" the file the user
// names (the save dialog asks before overwriting). Empty when the dialog was cancelled.
std::optional<DruckZiel> druckZielWaehlen(const QString& drucker, const QString& vorschlag, Dialoge& dialoge);

// While pages are painted: the page just done (from 1) and the page count. False cancels the job.
using DruckFortschritt = std::function<bool(int seite, int seiten)>;

// One print job. The printer is set up for the target when the job is made: the named printer must exist and
// be ready; a PDF is written on A4 with margins of 5 mm (a printer's usual border) into a temporary file beside
// the target, which replaces the target only once the job has ended well. Every failure throws VeldraFehler
// with a German message; nothing is printed then, and an existing PDF stays as it was.
class DruckAuftrag {
public:
    explicit DruckAuftrag(const DruckZiel& ziel);
    // With a printer of the caller's (the XML view prints through the editor's own printer class).
    DruckAuftrag(QPrinter& drucker, const DruckZiel& ziel);
    ~DruckAuftrag();
    DruckAuftrag(const DruckAuftrag&) = delete;
    DruckAuftrag& operator=(const DruckAuftrag&) = delete;

    QPrinter& drucker() { return *m_drucker; }
    // The printable area in the orientation, for laying out before the job starts.
    Seitenmass seitenmass(bool querformat) const;

    // Sets orientation and job name, paints every page and ends the job. False when the progress cancelled it
    // (nothing then reaches the PDF file).
    bool drucken(const DruckDokument& dokument, const DruckFortschritt& fortschritt = {});

    // For a caller that painted on drucker() itself: the job's outcome. A PDF is checked and put in place.
    void abschliessen(bool gelungen);

    // The German message for a job that could not begin or go on.
    QString fehlerText(const QString& was) const;

private:
    void einrichten(const DruckZiel& ziel);

    std::unique_ptr<QPrinter> m_eigener;
    QPrinter* m_drucker = nullptr;
    DruckZiel m_ziel;
    std::unique_ptr<ZwischenDatei> m_datei;
};
