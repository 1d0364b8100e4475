/*
 * Gathers the pieces sepa-erstellen and drucken share. auftraggeberOption maps one command-line
 * option and its value onto AuftraggeberDaten and reports whether it took it, so the caller's
 * parser can try its other options. listeMitAuftraggeberLaden loads the list file, passes its
 * notes on, then lets the file fill originator fields.
 */
#include "cli/ListenOptionen.h"

#include "exchange/ExcelDatei.h"
#include "transfers/VerwendungszweckCodes.h"

#include <ostream>

bool auftraggeberOption(const std::string& a, bool hatWert, const std::function<QString()>& wert,
                        AuftraggeberDaten& auftraggeber)
{
    // Every option here needs a value; without one, false leaves the caller to report the
    // argument.
    if (!hatWert)
        return false;
    if (a == "--auftraggeber")
        auftraggeber.name = wert();
    else if (a == "--iban")
        auftraggeber.iban = wert();
    else if (a == "--bic")
        auftraggeber.bic = wert();
    else if (a == "--ausfuehrung")
        auftraggeber.ausfuehrungsDatum = wert();
    else if (a == "--pid")
        auftraggeber.paymentInfoId = wert();
    else if (a == "--purpose") {
        const QString text = wert();
        const QString eintrag = verwendungszweckAnzeige(text);
        // A text that is no known code comes back as kKeinCode and is kept as typed: "SALA"
        // becomes its list entry, while "Gehalt Mai" stays "Gehalt Mai".
        auftraggeber.purposeText = eintrag != kKeinCode ? eintrag : text;
    } else
        return false;
    return true;
}

void listeMitAuftraggeberLaden(UeberweisungsListe& liste, const QString& pfad, bool auftraggeberZeile,
                               AuftraggeberDaten& auftraggeber, std::ostream& fehler)
{
    liste.ueberschriftenSetzen();
    QStringList hinweise;
    // Notes are gathered during loading and printed afterwards, one "Hinweis:" line each.
    const AuftraggeberFelder ausDatei = listeLaden(liste, pfad, auftraggeberZeile, hinweise);
    for (const QString& hinweis : hinweise)
        fehler << "Hinweis: " << hinweis.toStdString() << "\n";
    auftraggeberErgaenzen(auftraggeber, ausDatei);
}
