#pragma once

#include "transfers/AuftraggeberDaten.h"
#include "transfers/SepaFeld.h"
#include "transfers/SepaFormat.h"
#include "transfers/UeberweisungsListe.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>

// What the bank would refuse in a transfer list, found before a SEPA file goes out: the rules of the message
// for each record and for the originator data, and the bank data where a directory is loaded. The writer
// refuses to save a file while any finding stands; the list check shows the same findings.

struct SepaBefund {
    int datensatz = 0; // 1..N; 0 for the originator and general data
    QString empfaenger; // the recipient as the list holds it
    SepaFeld feld = SepaFeld::Keins;
    QString text; // "BIC fehlt"
    // "Datensatz 17 (Erika Mustermann): BIC fehlt", "Auftraggeber: BIC fehlt".
    QString zeile() const;
};

// The bank data the checks need; the program answers from the bank code directory.
class SepaBankAuskunft {
public:
    virtual ~SepaBankAuskunft() = default;
    // Without a loaded directory no bank code is looked up.
    virtual bool geladen() const = 0;
    virtual bool blzBekannt(QStringView blz) = 0;
    // The first non-empty BIC of the bank code; empty when the directory knows none.
    virtual QString bicZurBlz(QStringView blz) = 0;
};

// One record as texts (the list's cells, or a line of a file being checked).
struct DatensatzSicht {
    QStringView empfaenger, iban, bic, betrag, code, zweck;
};

using BefundMelden = std::function<void(SepaFeld feld, const QString& text)>;

// The rules for one record: recipient, IBAN (form, and for a German IBAN a bank code the directory knows),
// BIC, amount (German notation, more than 0,00 and at most 999.999.999,99), purpose code, remittance text.
// bank may be null. Reports each finding; reports nothing for a good record (and allocates nothing then).
// In pain.001.001.09 a record may go without a BIC (the bank finds it from the IBAN).
void datensatzPruefen(const DatensatzSicht& satz, SepaBankAuskunft* bank, const BefundMelden& melden,
                      SepaFormat format = SepaFormat::Pain00100203);

// The rules for the originator and general data (name, IBAN, BIC, payment information ID, batch purpose code),
// in the format the data names.
void auftraggeberPruefen(const AuftraggeberDaten& auftraggeber, const BefundMelden& melden);

// Every finding of the list and the originator data, originator first, then by record.
QList<SepaBefund> sepaBefunde(const UeberweisungsListe& liste, const AuftraggeberDaten& auftraggeber,
                              SepaBankAuskunft* bank);

// The findings for a message box or stderr: the first 20 lines and how many more there are.
QString befundeText(const QList<SepaBefund>& befunde, int hoechstens = 20);

// Records without a BIC whose German IBAN names a bank whose BIC the directory knows.
int bicsErgaenzbar(const UeberweisungsListe& liste, SepaBankAuskunft& bank);
// Fills those BICs into the list; returns how many.
int bicsErgaenzen(UeberweisungsListe& liste, SepaBankAuskunft& bank);

// The question before filling: "17 Datensätze ohne BIC – aus dem Bankleitzahlenverzeichnis ergänzen?".
QString bicsErgaenzenFrage(int anzahl);
