#pragma once

#include "exchange/SepaImportLeser.h"
#include "platform/Betrag.h"
#include "platform/Dialoge.h"
#include "platform/XmlAnsicht.h"
#include "transfers/AuftraggeberDaten.h"
#include "transfers/SepaZeichen.h"
#include "transfers/UeberweisungsListe.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// SEPA file import: "SEPA-Datei öffnen" and "Mehrere SEPA-Dateien gleichzeitig öffnen".
//
// A file is read whole and checked whole before anything is placed: every amount, every count and every
// control sum must be readable, or nothing of the file is taken. A container may hold several messages;
// every one is read, in file order, and each is checked on its own: its records are the first NbOfTxs
// of its transactions, and its control sum (the sum of its payment blocks' CtrlSum when each block
// carries one, otherwise that of its group header) is compared with the amounts placed from it.

// Fixed by the command: one file replaces the list or is appended to it; a run over several files empties
// the list once and appends every file.
enum class ImportModus { Ersetzen, Anhaengen, MehrereDateien };

inline const QString kErstelltVon = QStringLiteral("Die importierte Datei wurde erstellt von: ");

// What one credit-transfer message of the file brought.
struct SepaNachrichtErgebnis {
    qint64 angegeben = 0; // NbOfTxs of its group header
    qint64 vorhanden = 0; // its transactions in the file
    int gelesen = 0; // records placed from it
    std::optional<Betrag> kontrollsumme; // none when the message carries no control sum
    Betrag importiert; // sum of the amounts placed from it

    bool kontrollsummeStimmt() const { return !kontrollsumme || *kontrollsumme == importiert; }
};

struct SepaLeseErgebnis {
    SepaLayout layout = SepaLayout::Zeilen;
    int ersteZeile = 1; // first row this import filled
    std::vector<SepaNachrichtErgebnis> nachrichten; // in file order
    // When the payment blocks differ in originator data: which block's data the fields now hold. Empty otherwise.
    QString auftraggeberHinweis;

    int gelesen() const; // records placed
    bool kontrollsummeStimmt() const;
    // The three-line message for each message whose control sum differs (naming the message when the
    // file holds several); empty when all match.
    QStringList kontrollsummenMeldungen() const;
    // For each message holding fewer (or more) transactions than it announces.
    QStringList anzahlMeldungen(const QString& dateiName) const;
};

// A file read and checked, ready to be placed.
struct SepaVorlage {
    SepaLeseErgebnis ergebnis;
    // The file's transactions, those to place with the amount as the list writes it: per message the first
    // SepaNachrichtErgebnis::gelesen.
    SepaDokument dokument;
    std::optional<QString> ersteller; // of the first message naming one
    std::optional<SepaZahlungsblock> block; // the originator data: the file's last payment block
    Betrag summe; // of every record to place
};

// Checks every amount (Betrag::ausSepaText), count and control sum of the file. Throws VeldraFehler naming
// the file and each refused value, transactions by number and recipient (the first 20, and how many in all).
SepaVorlage sepaPruefen(SepaDokument dokument, const QString& dateiName);

// Places a checked file in the list and the originator fields, in the given mode; then count, total and
// column widths. Replace mode empties the list first. Afterwards the list counts as unchanged unless the
// file was appended. Throws (before touching anything) only when the list's own amounts cannot be added up.
SepaLeseErgebnis sepaUebernehmen(SepaVorlage vorlage, ImportModus modus, UeberweisungsListe& liste,
                                 AuftraggeberDaten& auftraggeber);

// One file without dialogs (veldra-cli): read in pieces, never whole, without a view; tested, checked, placed.
// Throws VeldraFehler: unreadable, "<datei> ist keine Sepa-Datei", broken, refused values.
SepaLeseErgebnis sepaDateiLesen(const QString& pfad, ImportModus modus, UeberweisungsListe& liste,
                                AuftraggeberDaten& auftraggeber);
// The same with the file shown in the view first, as the window does it.
SepaLeseErgebnis sepaDateiLesen(const QString& pfad, ImportModus modus, UeberweisungsListe& liste,
                                AuftraggeberDaten& auftraggeber, XmlAnsicht& ansicht);

// Takes the records of sepaDateiWeitergeben, one at a time.
class SepaZeilenAbnehmer {
public:
    virtual ~SepaZeilenAbnehmer() = default;
    // A record checked and placed: the list's cells, the amount as the list writes it. Called from inside the XML
    // reader: nothing may be thrown (what goes wrong is kept and said afterwards).
    virtual void zeile(QStringList& zellen) noexcept = 0;
    // The file is read again from its start: every record so far is void.
    virtual void vonVorn() noexcept = 0;
};

// sepaDateiLesen into an empty list for a file too large to hold (veldra-cli lesen): each record goes to
// abnehmer as soon as it is read and checked, and the list takes only the originator and status fields (count
// and total of the records). The records handed on are those sepaDateiLesen would place, in the same order,
// as long as the file is not refused: after a VeldraFehler they are void. Returns nothing (then read the file
// with sepaDateiLesen) when a message names its count only after a transaction, which cannot be placed
// before the count is known.
std::optional<SepaLeseErgebnis> sepaDateiWeitergeben(const QString& pfad, UeberweisungsListe& liste,
                                                     AuftraggeberDaten& auftraggeber, SepaZeilenAbnehmer& abnehmer);

// True when the list holds no record at all: only the placeholder row, and that one blank. (A first record
// without a recipient, as an import may bring, does not make a longer list look empty.)
bool listeOhneDatensaetze(const UeberweisungsListe& liste);

// What a command leaves for the window. The window gathers the originator fields into AuftraggeberDaten before
// the command and writes them all back afterwards; the list, its status fields and the view report through
// their own observers.
struct SepaImportErgebnis {
    QStringList dateien; // files placed, in order
    QString beschriftung; // new text of LabSepaDateiname; empty: leave the label as it is
    bool listeErsetzt = false; // the list was emptied: an edit in progress has lost its row
};

// "SEPA-Datei öffnen" (ActOeffneSepa; PopSEPAoeffnen and BtnOeffnen outside the page "Sepa"). Every message
// is shown through the dialogs, nothing is thrown. A file that cannot be read or is refused leaves the list,
// its count and its total as they were; replacing a changed list asks first.
SepaImportErgebnis ActOeffneSepa(UeberweisungsListe& liste, AuftraggeberDaten& auftraggeber, XmlAnsicht& ansicht,
                                 Dialoge& dialoge);

// "Mehrere SEPA-Dateien gleichzeitig öffnen" (PopSEPAmOeffnen). A changed list is only emptied when the user
// lets it go; the run ends at the first file that cannot be read, keeping the records of the files before it.
SepaImportErgebnis PopSEPAmOeffnen(UeberweisungsListe& liste, AuftraggeberDaten& auftraggeber, XmlAnsicht& ansicht,
                                   Dialoge& dialoge);
