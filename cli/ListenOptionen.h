#pragma once

#include "transfers/AuftraggeberDaten.h"
#include "transfers/UeberweisungsListe.h"

#include <QString>
#include <functional>
#include <iosfwd>
#include <string>

// What sepa-erstellen and drucken share: the originator options and loading the list file.

// --auftraggeber, --iban, --bic, --ausfuehrung, --pid, --purpose: true when a was one of them (and wert gave its
// value). A bare purpose code ("SALA") stands for its entry of the list; any other text is taken as typed.
bool auftraggeberOption(const std::string& a, bool hatWert, const std::function<QString()>& wert,
                        AuftraggeberDaten& auftraggeber);

// The list file (CSV, workbook or Provia list, by content) into liste; notes go to fehler. Originator fields the
// command line did not give are taken from the file. Throws VeldraFehler.
void listeMitAuftraggeberLaden(UeberweisungsListe& liste, const QString& pfad, bool auftraggeberZeile,
                               AuftraggeberDaten& auftraggeber, std::ostream& fehler);
