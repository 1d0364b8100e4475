/*
 * Exercises writing a SEPA credit transfer file from a semicolon-separated list through the
 * command-line program. The tests cover help and usage errors, a successful run and the XML it
 * writes, and refusals listed per record. They also cover German error messages with nothing
 * written, a list whose first line is already a record, the two SEPA formats, and warnings about
 * the execution date and doubled payments. Each run uses a temporary directory and is judged by
 * exit code, standard output and standard error.
 */
#include "platform/TextDatei.h"
#include "tests/hilfe/CliLauf.h"
#include "transfers/BankKalender.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Ergebnis = testhilfe::CliLauf;
using testhilfe::veldraCli;

// A bank working day from today on, so that no date warning joins what a test compares on a weekend.
QString arbeitstag()
{
    // Formatted as day.month.year, the form --ausfuehrung takes.
    return naechsterBankarbeitstag(QDate::currentDate()).toString("dd.MM.yyyy");
}

} // namespace

TEST(Cli, HilfeUndFalscheAufrufe)
{
    const Ergebnis hilfe = veldraCli({"--help"});
    EXPECT_EQ(hilfe.code, 0);
    // The help text has to list each of these command forms.
    for (const char* befehl : {"sepa-erstellen", "kto KONTONR", "kto --stdin"})
        EXPECT_TRUE(hilfe.aus.contains(befehl)) << befehl;
    EXPECT_EQ(veldraCli({"gibtsnicht"}).code, 1);
    // sepa-erstellen needs -o followed by a target file; missing either one is a usage error.
    EXPECT_EQ(veldraCli({"sepa-erstellen", "liste.csv"}).code, 1); // no -o
    EXPECT_EQ(veldraCli({"sepa-erstellen", "liste.csv", "-o"}).code, 1);
}

TEST(Cli, SepaErstellenWieDasProgramm)
{
    QTemporaryDir dir;
    const QString liste = dir.filePath("liste.csv"), ziel = dir.filePath("lohn.xml");
    dateiSchreiben(liste,
                   "Empf\xe4nger;IBAN;BIC;Betrag;ID;Verw.-Code;Verwendungszweck\r\n"
                   "M\xfcller & S\xf6hne;DE89 3704 0044 0532 0130 00;COBADEFFXXX;1.234,50;0;PENS;Rente\r\n"
                   "B;DE02120300000000202051;BYLADEM1001;0,05;0;;x\r\n");
    // Every optional value is given explicitly here; the later call leaves out the date and shows
    // its default.
    const Ergebnis e
        = veldraCli({"sepa-erstellen", liste, "-o", ziel, "--auftraggeber", "Stadtwerke Köln", "--iban",
                     "DE02120300000000202051", "--bic", "BYLADEM1001", "--ausfuehrung", "02.02.2024", "--pid", "LOHN-1",
                     "--purpose", "SALA (Löhne und Gehälter)", "--arbeitsverzeichnis", dir.path()});
    ASSERT_EQ(e.code, 0) << e.fehler.toStdString();
    // 1.234,50 plus 0,05 gives the control sum 1234.55, printed with a point and no thousands
    // separator.
    EXPECT_EQ(e.aus, "Anzahl Datensätze: 2\nKontrollsumme: 1234.55\n");
    const QByteArray datei = dateiLesen(ziel);
    // The payer name is written with its ö spelled as oe.
    EXPECT_TRUE(datei.contains("     <Nm>Stadtwerke Koeln</Nm>\r\n"));
    EXPECT_TRUE(datei.contains("<ReqdExctnDt>2024-02-02</ReqdExctnDt>"));
    EXPECT_TRUE(datei.contains("<PmtInfId>LOHN-1</PmtInfId>"));
    // Only the code in front of the parenthesis of --purpose goes into the file.
    EXPECT_TRUE(datei.contains("<CtgyPurp>\r\n         <Cd>SALA</Cd>"));
    EXPECT_TRUE(datei.contains("<IBAN>DE89370400440532013000</IBAN>"));
    EXPECT_TRUE(datei.endsWith("</Document>"));
    // Splitting on newline counts the file's lines. The file ends without a trailing newline, as
    // the endsWith check above shows.
    EXPECT_EQ(datei.split('\n').size(), 38 + 3 + 2 * 24 + 3 + 3);

    // A bare code stands for its entry; the date defaults to today. (The same payments again: --erneut.)
    EXPECT_EQ(
        veldraCli({"sepa-erstellen", liste, "-o", ziel, "--purpose", "PENS", "--auftraggeber", "S", "--iban",
                   "DE02120300000000202051", "--bic", "BYLADEM1001", "--arbeitsverzeichnis", dir.path(), "--erneut"})
            .code,
        0);
    EXPECT_TRUE(dateiLesen(ziel).contains("<Cd>PENS</Cd>\r\n       </CtgyPurp>"));
    EXPECT_TRUE(dateiLesen(ziel).contains(QDate::currentDate().toString("yyyy-MM-dd").toLatin1()));
}

// What the bank would refuse is named by record on stderr; nothing is written, exit 1.
TEST(Cli, BefundeStattDatei)
{
    QTemporaryDir dir;
    const QString liste = dir.filePath("liste.csv"), ziel = dir.filePath("lohn.xml");
    // Record 1 has no BIC. Record 2 has a '<' in its BIC and a '&' in its purpose code, while the
    // '&' in its name is no error.
    dateiSchreiben(liste,
                   "Empf\xe4nger;IBAN;BIC;Betrag;ID;Verw.-Code;Verwendungszweck\r\n"
                   "Erika Mustermann;DE89 3704 0044 0532 0130 00;;1,00;0;;Rente\r\n"
                   "B&B;DE02120300000000202051;BYLA<EM1001;0,05;0;SA&A;x\r\n");
    const Ergebnis e
        = veldraCli({"sepa-erstellen", liste, "-o", ziel, "--auftraggeber", "S", "--iban", "DE02120300000000202051",
                     "--bic", "BYLADEM1001&", "--arbeitsverzeichnis", dir.path(), "--ausfuehrung", arbeitstag()});
    EXPECT_EQ(e.code, 1);
    EXPECT_EQ(e.aus, "");
    // The payer's error comes before the records' errors, each line names the record number and
    // name, and the heading counts all four.
    EXPECT_EQ(e.fehler,
              "Die SEPA-Datei wurde nicht geschrieben, denn die Bank würde sie ablehnen (4 Fehler):\n"
              "Auftraggeber: BIC 'BYLADEM1001&' ist ungültig\n"
              "Datensatz 1 (Erika Mustermann): BIC fehlt\n"
              "Datensatz 2 (B&B): BIC 'BYLA<EM1001' ist ungültig\n"
              "Datensatz 2 (B&B): Verw.-Code 'SA&A' ist ungültig (vier Großbuchstaben)\n");
    EXPECT_FALSE(QFile::exists(ziel));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"liste.csv"}); // no temporary file
}

TEST(Cli, FehlerAufDeutschUndNichtsGeschrieben)
{
    QTemporaryDir dir;
    const QString ziel = dir.filePath("lohn.xml");
    // An unreadable list is refused before any other check.
    Ergebnis e = veldraCli({"sepa-erstellen", dir.filePath("fehlt.csv"), "-o", ziel});
    EXPECT_EQ(e.code, 1);
    EXPECT_TRUE(e.fehler.contains("kann nicht geöffnet werden")) << e.fehler.toStdString();

    const QString liste = dir.filePath("liste.csv");
    // The amount 'zehn' is refused as the list is read, before any SEPA check, and the message
    // gives its file line, 2.
    dateiSchreiben(liste, "k;i;b;Betrag\r\nA;DE89370400440532013000;X;zehn\r\n");
    e = veldraCli({"sepa-erstellen", liste, "-o", ziel});
    EXPECT_EQ(e.code, 1);
    EXPECT_EQ(e.fehler,
              "Die Datei " + liste
                  + " wurde nicht geöffnet: 1 Zeile ohne gültigen Betrag.\n"
                    "Zeile 2: 'zehn' ist kein gültiger Betrag (deutsche Schreibweise, z. B. 1.234,56)\n");
    EXPECT_FALSE(QFile::exists(ziel));

    dateiSchreiben(liste, "k;i;b;Betrag\r\nA;DE89370400440532013000;X;1,00\r\n");
    // A date that does not exist in the calendar is refused with its own message.
    e = veldraCli({"sepa-erstellen", liste, "-o", ziel, "--ausfuehrung", "31.02.2024"});
    EXPECT_EQ(e.code, 1);
    EXPECT_EQ(e.fehler, "'31.02.2024' ist kein gültiges Datum\n");
    EXPECT_FALSE(QFile::exists(ziel));

    dateiSchreiben(liste, "nur Kopf\r\n");
    // A file holding only its heading has no records, which is an error.
    e = veldraCli({"sepa-erstellen", liste, "-o", ziel});
    EXPECT_EQ(e.code, 1);
    EXPECT_EQ(e.fehler, "Keine Empfängerdaten vorhanden\n");
}

TEST(Cli, ErsteZeileOhneUeberschriftIstEinDatensatz)
{
    QTemporaryDir dir;
    const QString liste = dir.filePath("liste.csv"), ziel = dir.filePath("lohn.xml");
    // UTF-8 from a spreadsheet: no heading, a quoted name holding ";", a blank line at the end.
    dateiSchreiben(liste,
                   "\"Nowak; \xc5\x81ukasz\";DE89 3704 0044 0532 0130 00;COBADEFFXXX;1.234,50;0;SALA;Lohn\r\n"
                   "B;DE02120300000000202051;BYLADEM1001;0,05;0;;x\r\n;;;;;;\r\n");
    // The last line holds only separators and is dropped, so two records are counted.
    const Ergebnis e
        = veldraCli({"sepa-erstellen", liste, "-o", ziel, "--auftraggeber", "S", "--iban", "DE02120300000000202051",
                     "--bic", "BYLADEM1001", "--arbeitsverzeichnis", dir.path(), "--ausfuehrung", arbeitstag()});
    ASSERT_EQ(e.code, 0) << e.fehler.toStdString();
    EXPECT_EQ(e.aus, "Anzahl Datensätze: 2\nKontrollsumme: 1234.55\n");
    // The hint quotes the name, IBAN and amount exactly as they stand in the first line.
    EXPECT_EQ(e.fehler,
              "Hinweis: Die erste Zeile der Datei " + liste
                  + " ist keine Überschrift, sondern ein Datensatz "
                    "(„Nowak; Łukasz“, IBAN DE89 3704 0044 0532 0130 00, Betrag 1.234,50); sie wurde als Datensatz "
                    "übernommen.\n");
    EXPECT_TRUE(dateiLesen(ziel).contains("<IBAN>DE89370400440532013000</IBAN>"));
}

// --format pain.001.001.09 writes version 09, IBAN-only where the list has no BIC; an unknown format is refused.
TEST(Cli, Format09)
{
    QTemporaryDir dir;
    const QString liste = dir.filePath("liste.csv"), ziel = dir.filePath("lohn.xml");
    dateiSchreiben(liste,
                   "Empf\xe4nger;IBAN;BIC;Betrag;ID;Verw.-Code;Verwendungszweck\r\n"
                   "M\xfcller;DE89 3704 0044 0532 0130 00;;1.234,50;0;PENS;Rente\r\n"
                   "B;DE02120300000000202051;BYLADEM1001;0,05;0;;x\r\n");
    // No --bic option is given, so the payer BIC is absent as well.
    const QStringList auftraggeber = {"--auftraggeber",       "S",        "--iban",        "DE02120300000000202051",
                                      "--arbeitsverzeichnis", dir.path(), "--ausfuehrung", arbeitstag()};
    Ergebnis e
        = veldraCli(QStringList{"sepa-erstellen", liste, "-o", ziel, "--format", "pain.001.001.09"} + auftraggeber);
    ASSERT_EQ(e.code, 0) << e.fehler.toStdString();
    EXPECT_EQ(e.fehler, "");
    const QByteArray datei = dateiLesen(ziel);
    EXPECT_TRUE(datei.contains("xsd:pain.001.001.09"));
    // The record without a BIC gets NOTPROVIDED, and only one creditor agent element appears, for
    // the record that has a BIC.
    EXPECT_TRUE(datei.contains("<Id>NOTPROVIDED</Id>"));
    EXPECT_EQ(datei.count("<CdtrAgt>"), 1);
    // The control sum appears twice in the written file.
    EXPECT_EQ(datei.count("<CtrlSum>1234.55</CtrlSum>"), 2);
    // lesen takes it back like any SEPA file.
    e = veldraCli({"lesen", ziel, "-o", dir.filePath("zurueck.csv")});
    ASSERT_EQ(e.code, 0) << e.fehler.toStdString();
    // The read-back list spells the name with ue and leaves the ID field empty, although the input
    // had 0.
    EXPECT_TRUE(
        dateiLesen(dir.filePath("zurueck.csv")).contains("Mueller;DE89370400440532013000;;1.234,50;;PENS;Rente\r\n"));

    // The old format still wants every BIC; so does the list check unless told the format.
    e = veldraCli(QStringList{"sepa-erstellen", liste, "-o", dir.filePath("alt.xml")} + auftraggeber);
    EXPECT_EQ(e.code, 1);
    EXPECT_TRUE(e.fehler.contains("Datensatz 1 (Müller): BIC fehlt")) << e.fehler.toStdString();
    EXPECT_EQ(veldraCli({"pruefen", liste, "--arbeitsverzeichnis", dir.path()}).aus,
              "Datensatz 1 (Müller): BIC fehlt\n");
    e = veldraCli({"pruefen", liste, "--format", "pain.001.001.09", "--arbeitsverzeichnis", dir.path()});
    EXPECT_EQ(e.code, 0) << e.fehler.toStdString();
    EXPECT_EQ(e.aus, "Keine Fehler gefunden.\n");

    // An unknown format is refused with the list of possible formats, and no file is written.
    e = veldraCli(QStringList{"sepa-erstellen", liste, "-o", dir.filePath("x.xml"), "--format", "pain.001.003.03"}
                  + auftraggeber);
    EXPECT_EQ(e.code, 1);
    EXPECT_EQ(e.fehler, "Unbekanntes SEPA-Format: pain.001.003.03 (möglich: pain.001.002.03, pain.001.001.09)\n");
    EXPECT_FALSE(QFile::exists(dir.filePath("x.xml")));
}

// The command line never asks: a date the bank cannot execute and doubled payments are warnings on stderr, and
// the date moves only with --naechster-bankarbeitstag.
TEST(Cli, AusfuehrungsdatumUndDuplikate)
{
    QTemporaryDir dir;
    const QString liste = dir.filePath("liste.csv"), ziel = dir.filePath("lohn.xml");
    dateiSchreiben(liste,
                   "Empf\xe4nger;IBAN;BIC;Betrag;ID;Verw.-Code;Verwendungszweck\r\n"
                   "Erika Mustermann;DE89 3704 0044 0532 0130 00;COBADEFFXXX;1.234,50;0;;Gehalt\r\n"
                   "B;DE02120300000000202051;BYLADEM1001;0,05;0;;x\r\n"
                   "Erika Mustermann;DE89370400440532013000;COBADEFFXXX;1234,50;0;;Gehalt\r\n");
    // Christmas of next year: always ahead, always closed.
    const QDate feiertag(QDate::currentDate().year() + 1, 12, 25);
    const QDate naechster = naechsterBankarbeitstag(feiertag);
    const QStringList angaben
        = {"--auftraggeber",       "S",        "--iban",        "DE02120300000000202051",       "--bic", "BYLADEM1001",
           "--arbeitsverzeichnis", dir.path(), "--ausfuehrung", feiertag.toString("dd.MM.yyyy")};
    // Exit code 0: the warnings do not stop the file from being written.
    Ergebnis e = veldraCli(QStringList{"sepa-erstellen", liste, "-o", ziel} + angaben);
    ASSERT_EQ(e.code, 0) << e.fehler.toStdString();
    // Records 1 and 3 count as equal although the IBAN spacing and the amount notation differ:
    // 1.234,50 against 1234,50.
    EXPECT_EQ(e.fehler,
              "Warnung: Der " + feiertag.toString("dd.MM.yyyy")
                  + " ist kein Bankarbeitstag. Nächster "
                    "Bankarbeitstag: "
                  + wochentagUndDatum(naechster)
                  + " (--naechster-bankarbeitstag).\n"
                    "Warnung: Datensätze 1 und 3 sind gleich (Erika Mustermann, 1.234,50).\n");
    // Without the option, the holiday date stays in the file.
    EXPECT_TRUE(dateiLesen(ziel).contains(("<ReqdExctnDt>" + feiertag.toString("yyyy-MM-dd")).toLatin1()));

    // The option moves the date, and --erneut lets the same payments be written again after the
    // previous run.
    e = veldraCli(QStringList{"sepa-erstellen", liste, "-o", ziel, "--naechster-bankarbeitstag", "--erneut"} + angaben);
    ASSERT_EQ(e.code, 0) << e.fehler.toStdString();
    EXPECT_TRUE(e.fehler.startsWith("Hinweis: Der " + feiertag.toString("dd.MM.yyyy")
                                    + " ist kein Bankarbeitstag. "
                                      "Ausführungsdatum verschoben auf "
                                    + wochentagUndDatum(naechster) + ".\n"))
        << e.fehler.toStdString();
    EXPECT_TRUE(dateiLesen(ziel).contains(("<ReqdExctnDt>" + naechster.toString("yyyy-MM-dd")).toLatin1()));

    // pruefen names the doubled payment too.
    e = veldraCli({"pruefen", liste, "--arbeitsverzeichnis", dir.path()});
    // Here the doubled payment is a finding with exit code 2 and goes to standard output, not a
    // warning on standard error.
    EXPECT_EQ(e.code, 2);
    EXPECT_EQ(e.aus, "Datensätze 1 und 3 sind gleich (Erika Mustermann, 1.234,50).\n");
}
