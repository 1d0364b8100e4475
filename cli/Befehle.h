#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// Each command of veldra-cli takes the arguments after its name (UTF-8) and returns the exit code.

// "kto KONTONR METHODE [BLZ]" and "kto --stdin": account number checks through Digitor.
int befehlKto(const std::vector<std::string>& argumente, std::istream& ein, std::ostream& aus, std::ostream& fehler);

// "sepa-erstellen LISTE.csv -o DATEI.xml [--auftraggeber NAME] [--iban IBAN] [--bic BIC]
//  [--ausfuehrung TT.MM.JJJJ] [--pid ID] [--purpose TEXT] [--erneut]"
int befehlSepaErstellen(const std::vector<std::string>& argumente, std::ostream& aus, std::ostream& fehler);

// "protokoll [--seit TT.MM.JJJJ] [--arbeitsverzeichnis DIR]": the SEPA files made in the working directory,
// newest first; "protokoll --datei X.xml": whether that file was made there, when and by whom (0 when it was and
// is unchanged, 2 when not, 1 on an error).
int befehlProtokoll(const std::vector<std::string>& argumente, std::ostream& aus, std::ostream& fehler);

// "drucken LISTE.csv (--bericht | --begleitzettel) -o DATEI.pdf [--text] [--auftraggeber NAME] [--ort ORT]
//  [--iban IBAN] [--bic BIC] [--ausfuehrung TT.MM.JJJJ] [--pid ID] [--purpose TEXT]": the transfer list report or
// the cover sheet as PDF, or with --text as the saved text file, exactly as the window prints and saves them.
int befehlDrucken(const std::vector<std::string>& argumente, std::ostream& aus, std::ostream& fehler);

// "lesen DATEI.xml [-o LISTE.csv]": reads a SEPA file as "SEPA-Datei öffnen" does into an empty list, prints the
// originator fields, count, total and creator; 2 when the control sum differs, 1 on any other error.
int befehlLesen(const std::vector<std::string>& argumente, std::ostream& aus, std::ostream& fehler);

// Bank data; each takes [--arbeitsverzeichnis DIR], by default the working directory of the options.
// "blz-import BUNDESBANKDATEI": imports the Bundesbank bank code file into the working directory.
int befehlBlzImport(const std::vector<std::string>& argumente, std::ostream& aus, std::ostream& fehler);
// "iban BLZ KONTONR": the IBAN built from bank code and account number.
int befehlIban(const std::vector<std::string>& argumente, std::ostream& aus, std::ostream& fehler);
// "iban-pruefen IBAN": "ok" (exit code 0) or the German message (exit code 2).
int befehlIbanPruefen(const std::vector<std::string>& argumente, std::ostream& aus, std::ostream& fehler);
// "pruefen LISTE.csv": the check of the whole list; exit code 0 without findings, 2 with.
int befehlPruefen(const std::vector<std::string>& argumente, std::ostream& aus, std::ostream& fehler);

// The predecessor program's databases.
// "altdaten DATEI": any datapacket file as a table, a line of field names, then one line per record, ";"-separated.
int befehlAltdaten(const std::vector<std::string>& argumente, std::ostream& aus, std::ostream& fehler);
// "konvertieren [--arbeitsverzeichnis DIR]": the conversion the window runs at its first showing, with its log;
// 0 when done, 2 when records were skipped, 1 when a file could not be read or a store not saved.
int befehlKonvertieren(const std::vector<std::string>& argumente, std::ostream& aus, std::ostream& fehler);
