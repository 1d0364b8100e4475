#include "cli/Befehle.h"

#include "bankcheck/IbanPruefung.h"
#include "bankcheck/IbanRechnung.h"
#include "bankcodes/BLZImport.h"
#include "exchange/CsvDatei.h"
#include "platform/Optionen.h"
#include "platform/VeldraFehler.h"
#include "platform/Win1252.h"

#include <ostream>

namespace {

// The arguments of a bank command: the positional ones and the working directory.
struct BankArgumente {
    std::vector<QString> werte;
    QString arbeitsverzeichnis;
};

// False with a message when an option is unknown or the number of values is not the one expected.
bool lesen(const std::vector<std::string>& argumente, std::size_t anzahl, const char* aufruf, BankArgumente& a,
           std::ostream& fehler)
{
    for (std::size_t i = 0; i < argumente.size(); ++i) {
        const std::string& s = argumente[i];
        if (s == "--arbeitsverzeichnis" && i + 1 < argumente.size())
            a.arbeitsverzeichnis = QString::fromStdString(argumente[++i]);
        else if (s.starts_with("--")) {
            fehler << "Unbekanntes oder unvollständiges Argument: " << s << "\n" << aufruf;
            return false;
        } else
            a.werte.push_back(QString::fromStdString(s));
    }
    if (a.werte.size() != anzahl) {
        fehler << aufruf;
        return false;
    }
    if (a.arbeitsverzeichnis.isEmpty())
        a.arbeitsverzeichnis = arbeitsverzeichnisAusOptionen();
    return true;
}

// The directory as the program loads it at start-up; trouble with its files is said but does not stop.
void verzeichnisLaden(BLZVerzeichnis& verzeichnis, const QString& arbeitsverzeichnis, std::ostream& fehler)
{
    for (const QString& meldung : BLZVerzeichnisLaden(verzeichnis, arbeitsverzeichnis).fehler)
        fehler << "Hinweis: " << meldung.toStdString() << "\n";
}

} // namespace

int befehlBlzImport(const std::vector<std::string>& argumente, std::ostream& aus, std::ostream& fehler)
{
    BankArgumente a;
    if (!lesen(argumente, 1, "Aufruf: veldra-cli blz-import BUNDESBANKDATEI [--arbeitsverzeichnis DIR]\n", a, fehler))
        return 1;
    try {
        BLZVerzeichnis verzeichnis;
        const int anzahl = BLZImportieren(verzeichnis, a.werte[0], a.arbeitsverzeichnis);
        aus << anzahl << " Datensätze eingelesen\n";
        return 0;
    } catch (const VeldraFehler& f) {
        fehler << f.meldung().toStdString() << "\n";
        return 1;
    }
}

int befehlIban(const std::vector<std::string>& argumente, std::ostream& aus, std::ostream& fehler)
{
    BankArgumente a;
    if (!lesen(argumente, 2, "Aufruf: veldra-cli iban BLZ KONTONR [--arbeitsverzeichnis DIR]\n", a, fehler))
        return 1;
    if (a.werte[0].isEmpty() || a.werte[1].isEmpty()) {
        fehler << "BLZ und/oder Kto.Nr. fehlt\n";
        return 1;
    }
    try {
        BLZVerzeichnis verzeichnis;
        verzeichnisLaden(verzeichnis, a.arbeitsverzeichnis, fehler);
        aus << IBANausBLZKto(a.werte[0], a.werte[1], verzeichnis).toStdString() << "\n";
        return 0;
    } catch (const VeldraFehler& f) {
        fehler << f.meldung().toStdString() << "\n";
        return 1;
    }
}

int befehlIbanPruefen(const std::vector<std::string>& argumente, std::ostream& aus, std::ostream& fehler)
{
    BankArgumente a;
    if (!lesen(argumente, 1, "Aufruf: veldra-cli iban-pruefen IBAN [--arbeitsverzeichnis DIR]\n", a, fehler))
        return 1;
    try {
        BLZVerzeichnis verzeichnis;
        verzeichnisLaden(verzeichnis, a.arbeitsverzeichnis, fehler);
        const QString antwort = IBANPruefen(a.werte[0], verzeichnis);
        aus << antwort.toStdString() << "\n";
        return antwort == u"ok" ? 0 : 2;
    } catch (const VeldraFehler& f) {
        fehler << f.meldung().toStdString() << "\n";
        return 1;
    }
}

int befehlPruefen(const std::vector<std::string>& argumente, std::ostream& aus, std::ostream& fehler)
{
    BankArgumente a;
    if (!lesen(argumente, 1, "Aufruf: veldra-cli pruefen LISTE.csv [--arbeitsverzeichnis DIR]\n", a, fehler))
        return 1;
    SpeicherXmlAnsicht ansicht;
    auto ausgeben = [&] {
        if (!ansicht.text().isEmpty())
            aus << ausWin1252(ansicht.text()).toStdString() << "\n";
    };
    try {
        UeberweisungsListe liste;
        liste.ueberschriftenSetzen();
        if (const QString hinweis = csvLaden(liste, a.werte[0]); !hinweis.isEmpty())
            fehler << "Hinweis: " << hinweis.toStdString() << "\n";
        if (liste.istLeer()) {
            fehler << "Keine Empfängerdaten vorhanden\n";
            return 1;
        }
        BLZVerzeichnis verzeichnis;
        verzeichnisLaden(verzeichnis, a.arbeitsverzeichnis, fehler);
        if (!verzeichnis.geladen)
            fehler << "Hinweis: keine Bankleitzahlen-Datenbank im Arbeitsverzeichnis; BLZ, Kontonummer und BIC "
                      "werden nicht geprüft.\n";
        const ListenPruefErgebnis e = ActPruefeIBANBICExecute(liste, verzeichnis, ansicht);
        ausgeben();
        return e.befunde == 0 ? 0 : 2;
    } catch (const VeldraFehler& f) {
        ausgeben(); // what the check found before it stopped
        fehler << f.meldung().toStdString() << "\n";
        return 1;
    }
}
