/*
 * Entry point of veldra-cli. main calls dateiGroessenSignalIgnorieren, then runs ausfuehren inside
 * a last-resort catch that turns any escaping exception into an exit code through
 * unerwarteterFehler. ausfuehren installs qtMeldung as Qt's message handler and builds a Qt
 * application object: a GUI one only for "drucken", a core one otherwise. It then answers
 * --version and the help requests itself, and hands every other command, with the arguments after
 * its name, to the matching befehl function. The application object lives until ausfuehren
 * returns, so every command runs with it in place.
 */
#include "cli/Befehle.h"
#include "cli/Befehlsgrenze.h"
#include "platform/TextDatei.h"

#include "VeldraVersion.h"

#include <QGuiApplication>
#include <cstring>
#include <iostream>
#include <memory>
#include <new>

namespace {

// The help text goes to standard output when asked for, and to the error output when no command or
// an unknown one is given. VELDRA_VERSION is joined into the literal at compile time, so the help
// names the same version as --version.
const char* const kHilfe
    = "veldra-cli – VELDRA auf der Befehlszeile\n"
      "\n"
      "Befehle:\n"
      "  sepa-erstellen LISTE -o DATEI.xml [--auftraggeber NAME] [--iban IBAN] [--bic BIC]\n"
      "                 [--ausfuehrung TT.MM.JJJJ] [--pid ID] [--purpose TEXT] [--bic-ergaenzen]\n"
      "                 [--auftraggeber-zeile] [--format pain.001.002.03|pain.001.001.09]\n"
      "                 [--naechster-bankarbeitstag] [--erneut] [--arbeitsverzeichnis DIR]\n"
      "      Öffnet die Überweisungsliste und schreibt die SEPA-Datei (pain.001.002.03, mit --format\n"
      "      pain.001.001.09 das Format der Banken seit November 2023, auch ohne BIC). Die Liste ist eine\n"
      "      csv-Datei, eine Excel-Arbeitsmappe (.xlsx, .xls: erstes Arbeitsblatt, Spalten A bis G) oder eine\n"
      "      Provia-Banksammelliste; das Format wird am Inhalt erkannt. --auftraggeber-zeile: Zeile 1 der\n"
      "      Arbeitsmappe enthält Auftraggeber, Ort, IBAN und BIC. Auftraggeberdaten aus der Datei gelten,\n"
      "      soweit sie nicht angegeben sind.\n"
      "      Ausführungsdatum ohne Angabe: heute. --purpose: ein Eintrag der Verwendungszweck-Liste,\n"
      "      z. B. \"SALA (Löhne und Gehälter)\" oder nur \"SALA\"; ohne Angabe \"kein Code\".\n"
      "      Die Datei wird nur geschrieben, wenn die Bank sie annehmen würde: Schema der Bank, IBAN-Prüfziffern,\n"
      "      Bankleitzahlen im Verzeichnis; sonst stehen die Befunde je Datensatz auf der Fehlerausgabe (Exit-Code "
      "1).\n"
      "      --bic-ergaenzen füllt fehlende BICs deutscher IBANs aus dem Bankleitzahlenverzeichnis.\n"
      "      Ein Ausführungsdatum in der Vergangenheit oder an einem Tag ohne Bankbetrieb (Wochenende, TARGET2-\n"
      "      Feiertag) und gleiche Überweisungen (IBAN, Betrag, Verwendungszweck) nennt eine Warnung;\n"
      "      --naechster-bankarbeitstag verschiebt das Datum auf den nächsten Bankarbeitstag.\n"
      "      Jede geschriebene Datei kommt in das Protokoll des Arbeitsverzeichnisses. Wurden dieselben\n"
      "      Überweisungen (IBAN, Betrag, Verwendungszweck, in beliebiger Reihenfolge) in den letzten 30 Tagen schon\n"
      "      erstellt, wird die Datei nicht geschrieben (Exit-Code 1), außer mit --erneut; Datensätze, die schon in\n"
      "      einer früheren Datei stehen, nennt eine Warnung.\n"
      "  protokoll [--seit TT.MM.JJJJ] [--arbeitsverzeichnis DIR]\n"
      "      Die im Arbeitsverzeichnis erstellten SEPA-Dateien, die neueste zuerst: Zeitpunkt, Datei, Anzahl,\n"
      "      Summe, Ausführungsdatum und Auftraggeber.\n"
      "  protokoll --datei DATEI.xml [--arbeitsverzeichnis DIR]\n"
      "      Sagt an der SHA-256-Prüfsumme der Datei, ob sie im Arbeitsverzeichnis erstellt wurde, wann und von\n"
      "      wem; eine seither geänderte Datei ist \"nicht unverändert\". Exit-Code 0, wenn sie unverändert hier\n"
      "      erstellt wurde, sonst 2.\n"
      "  drucken LISTE.csv (--bericht | --begleitzettel) -o DATEI.pdf [--text] [--auftraggeber NAME] [--ort ORT]\n"
      "          [--iban IBAN] [--bic BIC] [--ausfuehrung TT.MM.JJJJ] [--pid ID] [--purpose TEXT] "
      "[--auftraggeber-zeile]\n"
      "      Druckt die Überweisungsliste (--bericht) oder den Begleitzettel für die Bank (--begleitzettel) als\n"
      "      PDF-Datei, wie \"Drucken\" im Programm mit \"PDF-Datei\"; mit --text stattdessen als Textdatei wie\n"
      "      \"Überweisungsliste speichern\" und \"Begleitzettel speichern\". Ein ungültiger Betrag wird mit\n"
      "      Datensatz und Empfänger genannt, dann entsteht keine Datei. Die Liste darf wie bei sepa-erstellen auch\n"
      "      eine Excel-Arbeitsmappe oder eine Provia-Banksammelliste sein.\n"
      "  lesen DATEI.xml [-o LISTE.csv|LISTE.xlsx]\n"
      "      Liest eine SEPA-Datei (eine Zeile je Element, einzeilig oder Container, auch mit mehreren\n"
      "      Nachrichten) wie \"SEPA-Datei öffnen\" und gibt Auftraggeber, Ausführungsdatum, Verwendungszweck,\n"
      "      Anzahl und Summe aus; -o speichert die Überweisungsliste als csv-Datei, mit der Endung .xlsx als\n"
      "      Excel-Arbeitsmappe. Hinweise (z. B. Zahlungsblöcke mit unterschiedlichen Auftraggeberdaten) stehen\n"
      "      auf der Fehlerausgabe. Exit-Code 2, wenn eine\n"
      "      Kontrollsumme nicht stimmt; 1, wenn die Datei abgewiesen wird (z. B. ein ungültiger Betrag).\n"
      "  kto KONTONR METHODE [BLZ]\n"
      "      Prüft eine Kontonummer mit der Prüfziffermethode; gibt 1 (gültig) oder 0 aus.\n"
      "  kto --stdin\n"
      "      Liest Zeilen METHODE<TAB>KONTONR<TAB>BLZ und gibt je Zeile 1 oder 0 aus.\n"
      "  blz-import BUNDESBANKDATEI [--arbeitsverzeichnis DIR]\n"
      "      Liest die BLZ-Datei der Bundesbank in die Bankleitzahlen-Datenbank des Arbeitsverzeichnisses ein.\n"
      "  iban BLZ KONTONR [--arbeitsverzeichnis DIR]\n"
      "      Bildet die IBAN aus Bankleitzahl und Kontonummer.\n"
      "  iban-pruefen IBAN [--arbeitsverzeichnis DIR]\n"
      "      Prüft eine IBAN; gibt \"ok\" (Exit-Code 0) oder die Meldung (Exit-Code 2) aus.\n"
      "  pruefen LISTE [--format pain.001.002.03|pain.001.001.09] [--arbeitsverzeichnis DIR]\n"
      "      Prüft IBAN, BLZ, Kontonummer und BIC der ganzen Liste (csv-Datei, Excel-Arbeitsmappe oder\n"
      "      Provia-Banksammelliste) und nennt gleiche Überweisungen; Exit-Code 0 ohne Befund, 2 mit Befunden.\n"
      "      Mit --format pain.001.001.09 ist ein fehlender BIC kein Befund. Ein Bankleitzahlenverzeichnis,\n"
      "      dessen Stand älter als drei Monate ist, nennt ein Hinweis auf der Fehlerausgabe.\n"
      "      Ohne --arbeitsverzeichnis: das Arbeitsverzeichnis aus den Optionen.\n"
      "  altdaten DATEI\n"
      "      Zeigt eine Datenbank des Vorgängerprogramms KALDRON (z. B. NEmpfaenger.bin) als Tabelle: eine Zeile\n"
      "      mit den Feldnamen, dann eine Zeile je Datensatz, getrennt durch \";\" (UTF-8).\n"
      "  konvertieren [--arbeitsverzeichnis DIR]\n"
      "      Übernimmt NEmpfaenger.bin und NAuftraggeber.bin des Arbeitsverzeichnisses in die Empfänger- und\n"
      "      Auftraggeber-Datenbank, wie das Programm beim Start, und gibt das Protokoll aus. Nur in eine Datenbank,\n"
      "      die es noch nicht gibt; Exit-Code 2, wenn Datensätze übersprungen wurden.\n"
      "  --help\n"
      "      Diese Übersicht.\n"
      "  --version\n"
      "      Gibt die Version aus (VELDRA " VELDRA_VERSION ").\n"
      "\n"
      "Exit-Code: 0 bei Erfolg, 1 bei einem Fehler (die Meldung steht auf der Fehlerausgabe).\n";

// Qt's note that no runtime folder is set (usual where no desktop session runs) says nothing to a user of
// this command; everything else Qt reports still comes through.
void qtMeldung(QtMsgType art, const QMessageLogContext& ort, const QString& text)
{
    // The test is on the text prefix, so every warning beginning "QStandardPaths:" is dropped, not
    // only the one about the runtime folder. Other message types with that prefix still pass.
    if (art == QtWarningMsg && text.startsWith(QLatin1String("QStandardPaths:")))
        return;
    // qFormatLogMessage applies Qt's message pattern, so what passes looks as it would with Qt's
    // default handler.
    std::cerr << qFormatLogMessage(art, ort, text).toStdString() << '\n';
}

// Returns the process exit code; argv[1] is the command name and argv[2] onwards its arguments.
int ausfuehren(int argc, char** argv)
{
    // Printing needs fonts, and with them a GUI application; no window is ever shown.
    const bool drucken = argc >= 2 && std::strcmp(argv[1], "drucken") == 0;
    // A platform the caller set in QT_QPA_PLATFORM is kept. This must happen before
    // QGuiApplication is constructed, because the platform plugin is chosen there.
    if (drucken && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Installed before the application object exists, so that messages from its construction also
    // pass through qtMeldung.
    qInstallMessageHandler(qtMeldung);
    // Every command other than "drucken" gets a QCoreApplication, which needs no display.
    const std::unique_ptr<QCoreApplication> app
        = drucken ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    // The same user folders as the program's (~/.config/VELDRA, ~/.local/share/VELDRA), not ones of its own.
    QCoreApplication::setApplicationName(QStringLiteral("VELDRA"));
    // Makes C++ stream output faster. Writes made through C stdio may then come out of order
    // relative to std::cout and std::cerr.
    std::ios::sync_with_stdio(false);
    // --version counts only as the sole argument. "veldra-cli --version x" has argc 3, so it falls
    // through to the unknown-command branch and exits with 1.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << "VELDRA " VELDRA_VERSION "\n";
        return 0;
    }
    // Arguments after --help, -h or hilfe are ignored.
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0
        || std::strcmp(argv[1], "hilfe") == 0) {
        (argc < 2 ? std::cerr : std::cout) << kHilfe;
        // A call without a command is an error (help on stderr, exit 1); an explicit request is
        // not (help on stdout, exit 0).
        return argc < 2 ? 1 : 0;
    }
    // Copied, because argv[1] is compared several times against the command names below.
    const std::string befehl = argv[1];
    // Empty when argc is 2; each command checks for itself that what it needs is there.
    const std::vector<std::string> argumente(argv + 2, argv + argc);
    // Every command writes its results to std::cout and its messages to std::cerr; only kto also
    // gets std::cin, for its --stdin form.
    if (befehl == "sepa-erstellen")
        return befehlSepaErstellen(argumente, std::cout, std::cerr);
    if (befehl == "protokoll")
        return befehlProtokoll(argumente, std::cout, std::cerr);
    if (befehl == "drucken")
        return befehlDrucken(argumente, std::cout, std::cerr);
    if (befehl == "lesen")
        return befehlLesen(argumente, std::cout, std::cerr);
    if (befehl == "blz-import")
        return befehlBlzImport(argumente, std::cout, std::cerr);
    if (befehl == "iban")
        return befehlIban(argumente, std::cout, std::cerr);
    if (befehl == "iban-pruefen")
        return befehlIbanPruefen(argumente, std::cout, std::cerr);
    if (befehl == "pruefen")
        return befehlPruefen(argumente, std::cout, std::cerr);
    if (befehl == "altdaten")
        return befehlAltdaten(argumente, std::cout, std::cerr);
    if (befehl == "konvertieren")
        return befehlKonvertieren(argumente, std::cout, std::cerr);
    // kto is the one command given an input stream: with --stdin it reads tab-separated lines from
    // it.
    if (befehl == "kto")
        return befehlKto(argumente, std::cin, std::cout, std::cerr);
    // The full help follows the message, and both go to the error output.
    std::cerr << "Unbekannter Befehl: " << befehl << "\n\n" << kHilfe;
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Called before the try block, so it runs ahead of every command and of Qt's setup.
    dateiGroessenSignalIgnorieren();
    // Each command names its file when something unforeseen stops it; this is the last resort.
    try {
        // Each command reports its own foreseen errors and returns their exit codes; only what
        // escapes ausfuehren reaches the handlers below.
        return ausfuehren(argc, argv);
    } catch (const std::bad_alloc&) {
        // bad_alloc is caught ahead of the general case, so unerwarteterFehler learns through its
        // flag that memory ran out.
        return unerwarteterFehler(std::cerr, true);
    } catch (...) {
        // Any other exception, including ones not derived from std::exception, ends here with the
        // flag false.
        return unerwarteterFehler(std::cerr, false);
    }
}
