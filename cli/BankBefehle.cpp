#include "cli/Befehle.h"
#include "cli/Befehlsgrenze.h"

#include "bankcheck/IbanPruefung.h"
#include "bankcheck/IbanRechnung.h"
#include "bankcheck/ListenPruefung.h"
#include "bankcodes/BLZImport.h"
#include "bankcodes/VerzeichnisAlter.h"
#include "exchange/CsvDatei.h"
#include "exchange/CsvLeser.h"
#include "exchange/ExcelDatei.h"
#include "exchange/Grenzen.h"
#include "exchange/ProviaListe.h"
#include "platform/Optionen.h"
#include "platform/TextDatei.h"
#include "platform/VeldraFehler.h"
#include "platform/Win1252.h"
#include "transfers/Duplikate.h"
#include "transfers/IbanFormat.h"
#include "transfers/SepaFormat.h"
#include "transfers/TextRoutinen.h"

#include <functional>
#include <optional>
#include <ostream>

namespace {

// The arguments of a bank command: the positional ones and the working directory.
struct BankArgumente {
    std::vector<QString> werte;
    QString arbeitsverzeichnis;
    SepaFormat format = SepaFormat::Pain00100203; // --format, where the command takes it
};

// False with a message when an option is unknown or the number of values is not the one expected.
bool lesen(const std::vector<std::string>& argumente, std::size_t anzahl, const char* aufruf, BankArgumente& a,
           std::ostream& fehler, bool mitFormat = false)
{
    for (std::size_t i = 0; i < argumente.size(); ++i) {
        const std::string& s = argumente[i];
        if (s == "--arbeitsverzeichnis" && i + 1 < argumente.size())
            a.arbeitsverzeichnis = QString::fromStdString(argumente[++i]);
        else if (mitFormat && s == "--format" && i + 1 < argumente.size()) {
            const QString text = QString::fromStdString(argumente[++i]);
            const auto format = sepaFormatAusText(text);
            if (!format) {
                fehler << "Unbekanntes SEPA-Format: " << text.toStdString()
                       << " (möglich: pain.001.002.03, pain.001.001.09)\n";
                return false;
            }
            a.format = *format;
        } else if (s.starts_with("--")) {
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
    for (const QString& meldung : blzVerzeichnisLaden(verzeichnis, arbeitsverzeichnis).fehler)
        fehler << "Hinweis: " << meldung.toStdString() << "\n";
}

} // namespace

int befehlBlzImport(const std::vector<std::string>& argumente, std::ostream& aus, std::ostream& fehler)
{
    BankArgumente a;
    if (!lesen(argumente, 1, "Aufruf: veldra-cli blz-import BUNDESBANKDATEI [--arbeitsverzeichnis DIR]\n", a, fehler))
        return 1;
    return befehlAusfuehren(a.werte[0], fehler, [&]() -> int {
        BLZVerzeichnis verzeichnis;
        QString hinweis;
        const int anzahl = blzImportieren(verzeichnis, a.werte[0], a.arbeitsverzeichnis, {}, &hinweis);
        aus << anzahl << " Datensätze eingelesen\n";
        if (!hinweis.isEmpty())
            fehler << "Hinweis: " << hinweis.toStdString() << "\n";
        return 0;
    });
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
    // A bank code of other than eight digits or an account number of more than ten would give an IBAN that
    // only looks like one.
    if (a.werte[0].size() != 8 || !NurZiffern(a.werte[0])) {
        fehler << "Die Bankleitzahl '" << a.werte[0].toStdString() << "' hat nicht genau 8 Ziffern\n";
        return 1;
    }
    if (a.werte[1].size() > 10 || !NurZiffern(a.werte[1])) {
        fehler << "Die Kontonummer '" << a.werte[1].toStdString() << "' besteht nicht aus höchstens 10 Ziffern\n";
        return 1;
    }
    return befehlAusfuehren({}, fehler, [&]() -> int {
        BLZVerzeichnis verzeichnis;
        verzeichnisLaden(verzeichnis, a.arbeitsverzeichnis, fehler);
        aus << IBANausBLZKto(a.werte[0], a.werte[1], verzeichnis).toStdString() << "\n";
        return 0;
    });
}

int befehlIbanPruefen(const std::vector<std::string>& argumente, std::ostream& aus, std::ostream& fehler)
{
    BankArgumente a;
    if (!lesen(argumente, 1, "Aufruf: veldra-cli iban-pruefen IBAN [--arbeitsverzeichnis DIR]\n", a, fehler))
        return 1;
    return befehlAusfuehren({}, fehler, [&]() -> int {
        BLZVerzeichnis verzeichnis;
        verzeichnisLaden(verzeichnis, a.arbeitsverzeichnis, fehler);
        // A German IBAN gets the entry check with the directory; one of another SEPA country its length and
        // check digits. Blanks between the groups are allowed in both.
        const QString iban = IBANFormatieren(a.werte[0], false);
        QString antwort;
        if (iban.size() >= 2 && iban.first(2).toUpper() != u"DE") {
            const IbanBefund befund = ibanFormPruefen(iban);
            antwort = befund == IbanBefund::Ok ? QStringLiteral("ok") : ibanBefundText(befund, iban);
        } else {
            antwort = IBANPruefen(iban, verzeichnis);
        }
        aus << antwort.toStdString() << "\n";
        return antwort == u"ok" ? 0 : 2;
    });
}

int befehlPruefen(const std::vector<std::string>& argumente, std::ostream& aus, std::ostream& fehler)
{
    BankArgumente a;
    if (!lesen(argumente, 1,
               "Aufruf: veldra-cli pruefen LISTE.csv [--format pain.001.002.03|pain.001.001.09] "
               "[--arbeitsverzeichnis DIR]\n",
               a, fehler, true))
        return 1;
    return befehlAusfuehren(a.werte[0], fehler, [&]() -> int {
        BLZVerzeichnis verzeichnis;
        verzeichnisLaden(verzeichnis, a.arbeitsverzeichnis, fehler);
        if (!verzeichnis.geladen)
            fehler << "Hinweis: keine Bankleitzahlen-Datenbank im Arbeitsverzeichnis; BLZ, Kontonummer und BIC "
                      "werden nicht geprüft.\n";
        ListenPruefung pruefung(verzeichnis, a.format);
        std::string ausgabe;
        int nummer = 0, befunde = 0;
        const auto zeile = [&](const QString& z) {
            ausgabe += z.toStdString();
            ausgabe += '\n';
            if (ausgabe.size() > (1 << 16)) {
                aus << ausgabe;
                ausgabe.clear();
            }
        };
        // Every record of the file in order, numbered from 1: a CSV file straight from the disk; a workbook or a
        // collective list read whole, as the program opens it, a record that cannot be read named with its
        // reasons. A workbook's row 1 is taken as a record here, unless it is the list's heading row. A second
        // run reads the same records again (for the few the duplicate search asks for).
        using JeSatz = std::function<void(int nr, const DatensatzSicht& satz, const std::vector<ZellGrund>& gelesen)>;
        const ListenFormat format = listenFormatDerDatei(a.werte[0]);
        std::optional<EingabeDatei> csv;
        QByteArray bytes;
        std::optional<MappenBlatt> blatt;
        if (format == ListenFormat::Csv)
            csv.emplace(a.werte[0]);
        else
            bytes = dateiLesen(a.werte[0], format == ListenFormat::Provia ? kGroessteTextliste : kGroessteMappenDatei);
        if (format == ListenFormat::Xlsx || format == ListenFormat::Xls)
            blatt = arbeitsmappeLesen(bytes, a.werte[0]);
        bool ersterLauf = true;
        const auto durchlaufen = [&](const JeSatz& jeSatz) {
            int nr = 0;
            const auto satz = [&](const QStringList& z, const std::vector<ZellGrund>& gelesen) {
                jeSatz(++nr, DatensatzSicht{z[0], z[1], z[2], z[3], z[5], z[6]}, gelesen);
            };
            if (format == ListenFormat::Csv) {
                CsvQuelle quelle;
                quelle.lesen = [&](char* ziel, qsizetype hoechstens) { return csv->lesen(ziel, hoechstens); };
                // A pipe cannot go back; the reader then keeps what it looked ahead at.
                if (csv->groesse() >= 0) {
                    quelle.springen = [&](qint64 position) { csv->springen(position); };
                    csv->springen(0);
                }
                csvDatensaetzeLesen(quelle, a.werte[0], [&](const CsvDatensatz& d) {
                    if (d.nummer == 0) {
                        if (!ersteZeileIstDatensatz(d))
                            return; // the heading
                        if (ersterLauf)
                            fehler << "Hinweis: " << ersteZeileHinweis(a.werte[0], d).toStdString() << "\n";
                    }
                    jeSatz(++nr, DatensatzSicht{d.zelle(0), d.zelle(1), d.zelle(2), d.zelle(3), d.zelle(5), d.zelle(6)},
                           {});
                });
            } else if (format == ListenFormat::Provia) {
                proviaDatensaetze(bytes, a.werte[0], [&](ProviaDatensatz& d) { satz(d.zellen, d.gruende); });
            } else {
                mappeZeilenUmsetzen(*blatt, false, a.werte[0], [&](UmgesetzteZeile& u) {
                    if (u.art == UmgesetzteZeile::Art::Datensatz)
                        satz(u.zellen, u.gruende);
                });
            }
            ersterLauf = false;
        };
        // Record by record as the file is read, with the rules of the list check: a list of a million
        // records needs no list in memory, and a record that cannot be read is a finding, not the end.
        // What only a pipe cannot give twice, the duplicate search keeps from the first run.
        DuplikatSammler duplikate(format == ListenFormat::Csv && csv->groesse() < 0);
        durchlaufen([&](int nr, const DatensatzSicht& satz, const std::vector<ZellGrund>& gelesen) {
            nummer = nr;
            befunde += pruefung.pruefen(nr, satz, zeile, gelesen);
            duplikate.hinzufuegen(nr, satz.empfaenger, satz.iban, satz.betrag, satz.zweck);
        });
        if (const std::vector<int> nochmal = duplikate.nochZuLesen(); !nochmal.empty())
            durchlaufen([&](int nr, const DatensatzSicht& satz, const std::vector<ZellGrund>&) {
                duplikate.nachgelesen(nr, satz.empfaenger, satz.iban, satz.betrag, satz.zweck);
            });
        if (!duplikate.unveraendert())
            throw VeldraFehler(QStringLiteral("Die Datei %1 wurde während der Prüfung geändert; bitte erneut prüfen.")
                                   .arg(a.werte[0]));
        for (const DuplikatGruppe& g : duplikate.gruppen()) {
            zeile(g.text());
            ++befunde;
        }
        aus << ausgabe;
        if (const QString alt = verzeichnisVeraltetText(verzeichnis, QDate::currentDate()); !alt.isEmpty())
            fehler << "Hinweis: " << alt.toStdString() << "\n";
        if (nummer == 0) {
            fehler << "Keine Empfängerdaten vorhanden\n";
            return 1;
        }
        if (befunde == 0)
            aus << "Keine Fehler gefunden.\n";
        return befunde == 0 ? 0 : 2;
    });
}
