#include "cli/Befehle.h"

#include "exchange/CsvDatei.h"
#include "platform/VeldraFehler.h"
#include "platform/XmlAnsicht.h"
#include "transfers/SepaSchreiber.h"
#include "transfers/VerwendungszweckCodes.h"

#include <QDate>
#include <ostream>

int befehlSepaErstellen(const std::vector<std::string>& argumente, std::ostream& aus, std::ostream& fehler)
{
    QString liste, ziel;
    AuftraggeberDaten auftraggeber;
    auftraggeber.ausfuehrungsDatum = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    for (std::size_t i = 0; i < argumente.size(); ++i) {
        const std::string& a = argumente[i];
        const bool hatWert = i + 1 < argumente.size();
        auto wert = [&] { return QString::fromStdString(argumente[++i]); };
        if (a == "-o" && hatWert)
            ziel = wert();
        else if (a == "--auftraggeber" && hatWert)
            auftraggeber.name = wert();
        else if (a == "--iban" && hatWert)
            auftraggeber.iban = wert();
        else if (a == "--bic" && hatWert)
            auftraggeber.bic = wert();
        else if (a == "--ausfuehrung" && hatWert)
            auftraggeber.ausfuehrungsDatum = wert();
        else if (a == "--pid" && hatWert)
            auftraggeber.paymentInfoId = wert();
        else if (a == "--purpose" && hatWert) {
            const QString text = wert();
            // A bare code ("SALA") stands for its entry of the list; any other text is taken as typed.
            const QString eintrag = VerwendungszweckAnzeige(text);
            auftraggeber.purposeText = eintrag != kKeinCode ? eintrag : text;
        } else if (liste.isEmpty() && !a.starts_with("-"))
            liste = QString::fromStdString(a);
        else {
            fehler << "Unbekanntes oder unvollständiges Argument: " << a << "\n"
                   << "Aufruf: veldra-cli sepa-erstellen LISTE.csv -o DATEI.xml [--auftraggeber NAME] [--iban IBAN] "
                      "[--bic BIC] [--ausfuehrung TT.MM.JJJJ] [--pid ID] [--purpose TEXT]\n";
            return 1;
        }
    }
    if (liste.isEmpty() || ziel.isEmpty()) {
        fehler << "Aufruf: veldra-cli sepa-erstellen LISTE.csv -o DATEI.xml [weitere Angaben]\n";
        return 1;
    }

    try {
        UeberweisungsListe ueberweisungen;
        ueberweisungen.ueberschriftenSetzen();
        if (const QString hinweis = csvLaden(ueberweisungen, liste); !hinweis.isEmpty())
            fehler << "Hinweis: " << hinweis.toStdString() << "\n";
        if (ueberweisungen.istLeer()) {
            fehler << "Keine Empfängerdaten vorhanden\n";
            return 1;
        }
        SpeicherXmlAnsicht ansicht;
        ActCreateSepa(ueberweisungen, auftraggeber, ansicht);
        ansicht.dateiSpeichern(ziel);
        aus << "Anzahl Datensätze: " << ueberweisungen.anzahl() << "\n"
            << "Kontrollsumme: " << ueberweisungen.summe().alsSepaText().toStdString() << "\n";
        return 0;
    } catch (const VeldraFehler& f) {
        fehler << f.meldung().toStdString() << "\n";
        return 1;
    }
}
