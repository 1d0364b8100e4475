/*
 * Carries out sepa-erstellen. The arguments are parsed into list, target, working directory,
 * format and originator data. Inside befehlAusfuehren, the list is loaded and the bank code
 * directory of the working directory consulted for BICs. Duplicates and an execution date that is
 * no banking day are reported. Then sepaDateiSchreibenUndPruefen builds, checks and writes the
 * file, calling the journal guard in between. Only after the file is written is the journal entry
 * added and the count and control sum printed to aus; every note and warning goes to fehler.
 */
#include "cli/Befehle.h"
#include "cli/Befehlsgrenze.h"
#include "cli/ListenOptionen.h"
#include "cli/ProtokollBefehl.h"

#include "bankcheck/VerzeichnisAuskunft.h"
#include "exchange/CsvDatei.h"
#include "exchange/ExcelDatei.h"
#include "platform/Optionen.h"
#include "platform/VeldraFehler.h"
#include "transfers/BankKalender.h"
#include "transfers/Duplikate.h"
#include "transfers/SepaErstellen.h"
#include "transfers/SepaPruefung.h"
#include "transfers/SepaZeichen.h"
#include "transfers/VerwendungszweckCodes.h"

#include <QDate>
#include <ostream>
#include <vector>

int befehlSepaErstellen(const std::vector<std::string>& argumente, std::ostream& aus, std::ostream& fehler)
{
    QString liste, ziel, arbeitsverzeichnis;
    bool bicErgaenzen = false, auftraggeberZeile = false, verschieben = false, erneut = false;
    AuftraggeberDaten auftraggeber;
    auftraggeber.ausfuehrungsDatum = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    for (std::size_t i = 0; i < argumente.size(); ++i) {
        const std::string& a = argumente[i];
        const bool hatWert = i + 1 < argumente.size();
        auto wert = [&] { return QString::fromStdString(argumente[++i]); };
        if (a == "-o" && hatWert)
            ziel = wert();
        else if (a == "--arbeitsverzeichnis" && hatWert)
            arbeitsverzeichnis = wert();
        else if (a == "--bic-ergaenzen")
            bicErgaenzen = true;
        else if (a == "--auftraggeber-zeile")
            auftraggeberZeile = true;
        else if (a == "--naechster-bankarbeitstag")
            verschieben = true;
        else if (a == "--erneut")
            erneut = true;
        else if (a == "--format" && hatWert) {
            const QString text = wert();
            // An unknown format text gives an empty optional and ends the command at once with
            // exit code 1, before any file is read.
            const auto format = sepaFormatAusText(text);
            if (!format) {
                fehler << "Unbekanntes SEPA-Format: " << text.toStdString()
                       << " (möglich: pain.001.002.03, pain.001.001.09)\n";
                return 1;
            }
            auftraggeber.format = *format;
        } else if (auftraggeberOption(a, hatWert, wert, auftraggeber)) {
            // an originator option, taken
        } else if (liste.isEmpty() && !a.starts_with("-"))
            liste = QString::fromStdString(a);
        else {
            fehler << "Unbekanntes oder unvollständiges Argument: " << a << "\n"
                   << "Aufruf: veldra-cli sepa-erstellen LISTE.csv -o DATEI.xml [--auftraggeber NAME] [--iban IBAN] "
                      "[--bic BIC] [--ausfuehrung TT.MM.JJJJ] [--pid ID] [--purpose TEXT] [--bic-ergaenzen] "
                      "[--auftraggeber-zeile] [--format pain.001.002.03|pain.001.001.09] [--naechster-bankarbeitstag] "
                      "[--erneut] [--arbeitsverzeichnis DIR]\n";
            return 1;
        }
    }
    if (liste.isEmpty() || ziel.isEmpty()) {
        fehler << "Aufruf: veldra-cli sepa-erstellen LISTE.csv -o DATEI.xml [weitere Angaben]\n";
        return 1;
    }

    return befehlAusfuehren(liste, fehler, [&]() -> int {
        UeberweisungsListe ueberweisungen;
        listeMitAuftraggeberLaden(ueberweisungen, liste, auftraggeberZeile, auftraggeber, fehler);
        if (ueberweisungen.istLeer()) {
            fehler << "Keine Empfängerdaten vorhanden\n";
            return 1;
        }
        // The bank code directory of the working directory: it knows which bank codes exist and their BICs.
        BLZVerzeichnis verzeichnis;
        // An empty --arbeitsverzeichnis falls back to the directory from the options; the same
        // value then serves the directory, the guard and the journal entry.
        if (arbeitsverzeichnis.isEmpty())
            arbeitsverzeichnis = arbeitsverzeichnisAusOptionen();
        // Errors loading the directory are only notes; the run goes on with a directory that
        // reports itself as not loaded.
        for (const QString& meldung : blzVerzeichnisLaden(verzeichnis, arbeitsverzeichnis).fehler)
            fehler << "Hinweis: " << meldung.toStdString() << "\n";
        VerzeichnisAuskunft bank(verzeichnis);
        // With --bic-ergaenzen, BICs are filled in and counted; without it, bicsErgaenzbar only
        // counts what could be filled and points to the option.
        if (bicErgaenzen) {
            if (!verzeichnis.geladen)
                fehler << "Hinweis: keine Bankleitzahlen-Datenbank im Arbeitsverzeichnis; es wird kein BIC ergänzt.\n";
            else if (const int n = bicsErgaenzen(ueberweisungen, bank); n > 0)
                fehler << "Hinweis: " << n << (n == 1 ? " BIC" : " BICs")
                       << " aus dem Bankleitzahlenverzeichnis ergänzt.\n";
        } else if (const int n = bicsErgaenzbar(ueberweisungen, bank); n > 0) {
            fehler << "Hinweis: " << n << (n == 1 ? " Datensatz" : " Datensätze")
                   << " ohne BIC; --bic-ergaenzen ergänzt sie aus dem Bankleitzahlenverzeichnis.\n";
        }
        // The command line never asks: it names what the window would ask about, and moves the date only when told.
        if (const auto befund = ausfuehrungsdatumPruefen(auftraggeber.ausfuehrungsDatum, QDate::currentDate())) {
            // Only with --naechster-bankarbeitstag is the date replaced by the proposal, in the
            // same dd.MM.yyyy form as the default; otherwise it stays and a warning names the
            // proposal.
            if (verschieben) {
                auftraggeber.ausfuehrungsDatum = befund->vorschlag.toString(QStringLiteral("dd.MM.yyyy"));
                fehler << "Hinweis: " << befund->grund.toStdString() << " Ausführungsdatum verschoben auf "
                       << wochentagUndDatum(befund->vorschlag).toStdString() << ".\n";
            } else {
                fehler << "Warnung: " << befund->grund.toStdString()
                       << " Nächster Bankarbeitstag: " << wochentagUndDatum(befund->vorschlag).toStdString()
                       << " (--naechster-bankarbeitstag).\n";
            }
        }
        // Duplicate groups are warnings only; they do not stop the file.
        for (const DuplikatGruppe& g : duplikateFinden(ueberweisungen))
            fehler << "Warnung: " << g.text().toStdString() << "\n";
        // Never the same payments twice without being told: the guard, asked once the message is complete
        // and before the file takes its name, refuses unless --erneut says it is meant.
        int anzahl = 0;
        Betrag summe;
        // Filled by the guard with the entry for the written bytes; if it stays empty,
        // protokollEintragen reads the written file instead.
        std::optional<ProtokollEintrag> eintrag;
        const auto wacheLassen = [&](const QByteArray& datei, const std::function<void(qsizetype)>& gelesen) {
            // Count and sum are taken when the guard is asked, before the file takes its name, and
            // printed only after success.
            anzahl = ueberweisungen.anzahl();
            summe = ueberweisungen.summe();
            // The list stays: the guard names the payees as the list shows them.
            return protokollWacheLassen(datei, ueberweisungen, arbeitsverzeichnis, erneut, fehler, &eintrag, gelesen);
        };
        const SepaDateiErgebnis ergebnis
            = sepaDateiSchreibenUndPruefen(ueberweisungen, auftraggeber, &bank, ziel, wacheLassen);
        // Findings mean no file: each finding is listed on its own line and the exit code is 1.
        if (!ergebnis.befunde.isEmpty()) {
            fehler << "Die SEPA-Datei wurde nicht geschrieben, denn die Bank würde sie ablehnen ("
                   << ergebnis.befunde.size() << " Fehler):\n";
            for (const SepaBefund& b : ergebnis.befunde)
                fehler << b.zeile().toStdString() << "\n";
            return 1;
        }
        if (!ergebnis.geschrieben)
            return 1;
        // The entry was prepared from the very bytes that took the name: no second reading of a large file.
        protokollEintragen(arbeitsverzeichnis, ziel, fehler, std::move(eintrag));
        aus << "Anzahl Datensätze: " << anzahl << "\n"
            << "Kontrollsumme: " << summe.alsSepaText().toStdString() << "\n";
        return 0;
    });
}
