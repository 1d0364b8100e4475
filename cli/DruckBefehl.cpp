/*
 * Carries out the drucken command. The arguments are parsed into a list path, a target path,
 * report or cover-sheet flags and originator data. Inside befehlAusfuehren, the list is loaded and
 * an empty one is refused. The two flags then choose one of four functions, each writing either a
 * PDF through kPdfDrucker or the saved text file. Exactly one of --bericht and --begleitzettel
 * must be given, and --text only switches the output form.
 */
#include "cli/Befehle.h"
#include "cli/Befehlsgrenze.h"
#include "cli/ListenOptionen.h"

#include "exchange/ExcelDatei.h"
#include "platform/VeldraFehler.h"
#include "printing/Berichte.h"
#include "transfers/AuftraggeberDaten.h"
#include "transfers/UeberweisungsListe.h"
#include "transfers/VerwendungszweckCodes.h"

#include <QDate>
#include <ostream>

namespace {

const char* const kAufruf
    = "Aufruf: veldra-cli drucken LISTE.csv (--bericht | --begleitzettel) -o DATEI.pdf [--text] [--auftraggeber NAME] "
      "[--ort ORT] [--iban IBAN] [--bic BIC] [--ausfuehrung TT.MM.JJJJ] [--pid ID] [--purpose TEXT] "
      "[--auftraggeber-zeile]\n";

} // namespace

int befehlDrucken(const std::vector<std::string>& argumente, std::ostream& aus, std::ostream& fehler)
{
    QString liste, ziel;
    bool bericht = false, zettel = false, text = false, auftraggeberZeile = false;
    AuftraggeberDaten auftraggeber;
    // Defaults the execution date to today as dd.MM.yyyy; --ausfuehrung, handled in
    // auftraggeberOption, overwrites it.
    auftraggeber.ausfuehrungsDatum = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    for (std::size_t i = 0; i < argumente.size(); ++i) {
        const std::string& a = argumente[i];
        const bool hatWert = i + 1 < argumente.size();
        // wert advances i past the value it returns, so it may only be called once hatWert holds;
        // the branches below check hatWert before calling it, and auftraggeberOption checks it
        // itself.
        auto wert = [&] { return QString::fromStdString(argumente[++i]); };
        if (a == "-o" && hatWert)
            ziel = wert();
        else if (a == "--bericht")
            bericht = true;
        else if (a == "--begleitzettel")
            zettel = true;
        else if (a == "--text")
            text = true;
        else if (a == "--auftraggeber-zeile")
            auftraggeberZeile = true;
        else if (a == "--ort" && hatWert)
            auftraggeber.ort = wert();
        else if (auftraggeberOption(a, hatWert, wert, auftraggeber)) {
            // an originator option, taken
        } else if (liste.isEmpty() && !a.starts_with("-"))
            liste = QString::fromStdString(a);
        else {
            fehler << "Unbekanntes oder unvollständiges Argument: " << a << "\n" << kAufruf;
            return 1;
        }
    }
    // bericht == zettel rejects both "neither flag" and "both flags": with --bericht
    // --begleitzettel, true == true gives the usage text and exit code 1.
    if (liste.isEmpty() || ziel.isEmpty() || bericht == zettel) {
        fehler << kAufruf;
        return 1;
    }

    // The list path is the file befehlAusfuehren names if memory runs out or something unforeseen
    // is thrown; nothing has been written by then.
    return befehlAusfuehren(liste, fehler, [&]() -> int {
        UeberweisungsListe ueberweisungen;
        listeMitAuftraggeberLaden(ueberweisungen, liste, auftraggeberZeile, auftraggeber, fehler);
        // A report or cover sheet of nothing would go to the bank as if it were one.
        if (ueberweisungen.istLeer()) {
            fehler << "Keine Empfängerdaten vorhanden\n";
            return 1;
        }
        // Four cases: report as text file, report as PDF, cover sheet as text file, cover sheet as
        // PDF.
        if (bericht && text)
            ueberweisungslisteSpeichern(ueberweisungen, auftraggeber, ziel);
        else if (bericht)
            ueberweisungslisteDrucken(ueberweisungen, auftraggeber, {kPdfDrucker, ziel});
        else if (text)
            begleitzettelSpeichern(ueberweisungen, auftraggeber, ziel);
        else
            begleitzettelDrucken(ueberweisungen, auftraggeber, {kPdfDrucker, ziel});
        aus << "Anzahl Datensätze: " << ueberweisungen.anzahl() << "\n"
            << ueberweisungen.statusFeld(1).toStdString() << "\n";
        return 0;
    });
}
