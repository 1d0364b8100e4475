#pragma once

#include "exchange/SepaImportLeser.h"
#include "platform/Betrag.h"
#include "platform/Dialoge.h"
#include "platform/XmlAnsicht.h"
#include "transfers/SepaSchreiber.h"
#include "transfers/UeberweisungsListe.h"

#include <QString>
#include <optional>

// SEPA file import: "SEPA-Datei öffnen" and "Mehrere SEPA-Dateien gleichzeitig öffnen".

// Fixed by the command: one file replaces the list or is appended to it; a run over several files empties
// the list once and appends every file.
enum class ImportModus { Ersetzen, Anhaengen, MehrereDateien };

inline const QString kErstelltVon = QStringLiteral("Die importierte Datei wurde erstellt von: ");

struct SepaLeseErgebnis {
    SepaLayout layout = SepaLayout::Zeilen;
    int ersteZeile = 1;         // first row this import filled
    int angegeben = 0;          // NbOfTxs of the group header
    int gelesen = 0;            // records placed
    int vorhanden = 0;          // transactions in the file
    std::optional<Betrag> kontrollsumme; // none when the file carries no control sum
    Betrag importiert;          // sum of the amounts placed, as the list shows them

    bool kontrollsummeStimmt() const { return !kontrollsumme || *kontrollsumme == importiert; }
    // The three-line message of a differing control sum; empty when it matches.
    QString kontrollsummenMeldung() const;
    // When the file holds fewer (or more) transactions than it announces; empty otherwise.
    QString anzahlMeldung(const QString& dateiName) const;
};

// Places the parsed file in the list and the originator fields, in the given mode; then count, total and
// column widths. Replace mode empties the list first. A count or amount that is no number throws the
// conversion error; what was placed before it stays, and count and total then describe the list.
SepaLeseErgebnis sepaUebernehmen(const SepaDokument& dokument, ImportModus modus, UeberweisungsListe& liste,
                                 AuftraggeberDaten& auftraggeber);

// One file without dialogs (veldra-cli, benchmark): loads it into the view, tests and reads it.
// Throws VeldraFehler: unreadable, "<datei> ist keine Sepa-Datei", broken, conversion errors.
SepaLeseErgebnis sepaDateiLesen(const QString& pfad, ImportModus modus, UeberweisungsListe& liste,
                                AuftraggeberDaten& auftraggeber, XmlAnsicht& ansicht);

// True when the list holds no record at all: only the placeholder row, and that one blank. (A first record
// without a recipient, as an import may bring, does not make a longer list look empty.)
bool listeOhneDatensaetze(const UeberweisungsListe& liste);

// What a command leaves for the window. The window gathers the originator fields into AuftraggeberDaten before
// the command and writes them all back afterwards; the list, its status fields and the view report through
// their own observers.
struct SepaImportErgebnis {
    QStringList dateien;    // files read (completely or in part), in order
    QString beschriftung;   // new text of LabSepaDateiname; empty: leave the label as it is
    bool listeErsetzt = false; // the list was emptied: an edit in progress has lost its row
};

// "SEPA-Datei öffnen" (ActOeffneSepa; PopSEPAoeffnen and BtnOeffnen outside the page "Sepa"). Every message
// is shown through the dialogs, nothing is thrown.
SepaImportErgebnis ActOeffneSepa(UeberweisungsListe& liste, AuftraggeberDaten& auftraggeber, XmlAnsicht& ansicht,
                                 Dialoge& dialoge);

// "Mehrere SEPA-Dateien gleichzeitig öffnen" (PopSEPAmOeffnen).
SepaImportErgebnis PopSEPAmOeffnen(UeberweisungsListe& liste, AuftraggeberDaten& auftraggeber, XmlAnsicht& ansicht,
                                   Dialoge& dialoge);
