#include "cli/Befehle.h"
#include "cli/Befehlsgrenze.h"

#include "exchange/CsvDatei.h"
#include "exchange/ExcelDatei.h"
#include "exchange/SepaImport.h"
#include "platform/TextDatei.h"
#include "platform/VeldraFehler.h"

#include <ostream>

int befehlLesen(const std::vector<std::string>& argumente, std::ostream& aus, std::ostream& fehler)
{
    QString datei, ziel;
    for (std::size_t i = 0; i < argumente.size(); ++i) {
        const std::string& a = argumente[i];
        if (a == "-o" && i + 1 < argumente.size())
            ziel = QString::fromStdString(argumente[++i]);
        else if (datei.isEmpty() && !a.starts_with("-"))
            datei = QString::fromStdString(a);
        else {
            fehler << "Unbekanntes oder unvollständiges Argument: " << a << "\n"
                   << "Aufruf: veldra-cli lesen DATEI.xml [-o LISTE.csv|LISTE.xlsx]\n";
            return 1;
        }
    }
    if (datei.isEmpty()) {
        fehler << "Aufruf: veldra-cli lesen DATEI.xml [-o LISTE.csv|LISTE.xlsx]\n";
        return 1;
    }
    // Only what the name says is written: a list under any other name would be a CSV file in disguise.
    const bool alsMappe = ziel.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive);
    if (!ziel.isEmpty() && !alsMappe && !ziel.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) {
        fehler << "Die Liste wird nur als csv-Datei (.csv) oder Excel-Arbeitsmappe (.xlsx) gespeichert, nicht als "
               << ziel.toStdString() << ". Es wurde nichts gelesen und nichts geschrieben.\n";
        return 1;
    }

    return befehlAusfuehren(datei, fehler, [&]() -> int {
        UeberweisungsListe liste;
        liste.ueberschriftenSetzen();
        AuftraggeberDaten auftraggeber;
        // Read in pieces without a view: nobody looks at the file here.
        const SepaLeseErgebnis e = sepaDateiLesen(datei, ImportModus::Ersetzen, liste, auftraggeber);
        // A file that does not hold what it announces is an error here: a script cannot read a message box.
        if (const QStringList m = e.anzahlMeldungen(datei); !m.isEmpty()) {
            fehler << m.join(u'\n').toStdString() << "\n";
            return 1;
        }
        if (!e.auftraggeberHinweis.isEmpty())
            fehler << e.auftraggeberHinweis.toStdString() << "\n";
        if (alsMappe)
            listeAlsArbeitsmappe(liste, ziel);
        else if (!ziel.isEmpty())
            dateiSchreiben(ziel, csvInhalt(liste));
        auto zeile = [&](const char* name, const QString& wert) { aus << name << ": " << wert.toStdString() << "\n"; };
        zeile("Auftraggeber", auftraggeber.name);
        zeile("IBAN", auftraggeber.iban);
        zeile("BIC", auftraggeber.bic);
        zeile("Payment-Information-ID", auftraggeber.paymentInfoId);
        zeile("Ausführungsdatum", auftraggeber.ausfuehrungsDatum);
        zeile("Verwendungszweck", auftraggeber.purposeText);
        aus << liste.statusFeld(0).toStdString() << "\n" << liste.statusFeld(1).toStdString() << "\n";
        // Status field 3 reads "Die importierte Datei wurde erstellt von: NAME" itself.
        aus << (liste.statusFeld(3).isEmpty() ? kErstelltVon : liste.statusFeld(3)).toStdString() << "\n";
        if (!e.kontrollsummeStimmt()) {
            fehler << e.kontrollsummenMeldungen().join(u'\n').toStdString() << "\n";
            return 2;
        }
        return 0;
    });
}
