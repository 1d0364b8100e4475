/*
 * Checks the bank commands of the command-line program against a bank code directory. Before each
 * test, the directory is imported into a fresh temporary working directory. The tests cover the
 * import itself, building and checking IBANs, filling missing BICs when a SEPA file is written,
 * and checking a payment list. Each call goes through veldraCli, and imVerzeichnis appends the
 * working directory option so the command reads that directory. Calls given an empty directory
 * instead show the behaviour with no directory. Exit code 0 means success, 1 a refusal or usage
 * error, and 2 findings in the data.
 */
#include "platform/TextDatei.h"
#include "tests/hilfe/CliLauf.h"
#include "transfers/BankKalender.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Lauf = testhilfe::CliLauf;
using testhilfe::veldraCli;

// The small sample bank code file; importing it yields seven records.
const QString kBundesbank = QStringLiteral(VELDRA_TESTDATEN "/bankdaten/blz-klein.txt");

class BankBefehle : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test starts from a working directory holding the imported directory.
        const Lauf e = veldraCli({"blz-import", kBundesbank, "--arbeitsverzeichnis", dir.path()});
        ASSERT_EQ(e.code, 0) << e.fehler.toStdString();
        ASSERT_EQ(e.aus, "7 Datensätze eingelesen\n");
    }
    // Takes the list by value so a braced argument list can be extended and returned in one
    // expression.
    QStringList imVerzeichnis(QStringList argumente) { return argumente << "--arbeitsverzeichnis" << dir.path(); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(BankBefehle, ImportBehaeltBeiFehlernDieAlteDatenbank)
{
    // The database bytes before the bad import, to show that the failed import leaves the file
    // exactly as it was.
    const QByteArray vorher = dateiLesen(dir.filePath("VELDRA_BLZDB.bin"));
    const QString kaputt = dir.filePath("kaputt.txt");
    // The sample file with one more line whose bank code contains a letter; the error must name
    // that line and the bad value.
    dateiSchreiben(kaputt, dateiLesen(kBundesbank) + "1234567X\r\n");
    const Lauf e = veldraCli(imVerzeichnis({"blz-import", kaputt}));
    EXPECT_EQ(e.code, 1);
    EXPECT_TRUE(e.fehler.contains("Zeile 9: '1234567X' ist kein gültiger Integerwert")) << e.fehler.toStdString();
    EXPECT_EQ(dateiLesen(dir.filePath("VELDRA_BLZDB.bin")), vorher);

    // Usage errors, each exit code 1: no file, two files, and an unknown option.
    EXPECT_EQ(veldraCli({"blz-import"}).code, 1);
    EXPECT_EQ(veldraCli({"blz-import", "a", "b"}).code, 1);
    EXPECT_EQ(veldraCli({"blz-import", kBundesbank, "--unbekannt"}).code, 1);
}

TEST_F(BankBefehle, IbanUndIbanPruefen)
{
    // The account number is padded to ten digits behind the bank code: 532013000 becomes
    // 0532013000, and with check digits 89 the result is DE89370400440532013000.
    Lauf e = veldraCli(imVerzeichnis({"iban", "37040044", "532013000"}));
    EXPECT_EQ(e.code, 0);
    EXPECT_EQ(e.aus, "DE89370400440532013000\n");
    // Here the bank code and account number in the output differ from the input, so the command
    // does not always just join the two given numbers.
    EXPECT_EQ(veldraCli(imVerzeichnis({"iban", "62220000", "1"})).aus, "DE96500604000000011404\n");
    // Bank codes of other than eight digits and account numbers of more than ten build no IBAN.
    const std::pair<QStringList, QString> falsch[] = {
        {{"3704004X", "1"}, "Die Bankleitzahl '3704004X' hat nicht genau 8 Ziffern\n"},
        {{"3704004", "1"}, "Die Bankleitzahl '3704004' hat nicht genau 8 Ziffern\n"},
        {{"370400440", "1"}, "Die Bankleitzahl '370400440' hat nicht genau 8 Ziffern\n"},
        {{"37040044", "12345678901"}, "Die Kontonummer '12345678901' besteht nicht aus höchstens 10 Ziffern\n"},
        {{"37040044", "53201-3000"}, "Die Kontonummer '53201-3000' besteht nicht aus höchstens 10 Ziffern\n"},
    };
    // Each wrong input fails with code 1, prints nothing on standard output and gives its exact
    // message on standard error.
    for (const auto& [werte, meldung] : falsch) {
        e = veldraCli(imVerzeichnis(QStringList{"iban"} + werte));
        EXPECT_EQ(e.code, 1);
        EXPECT_EQ(e.aus, "");
        EXPECT_EQ(e.fehler, meldung);
    }
    // An empty bank code gets its own message instead of the eight-digit one.
    EXPECT_EQ(veldraCli(imVerzeichnis({"iban", "", "1"})).fehler, "BLZ und/oder Kto.Nr. fehlt\n");

    e = veldraCli(imVerzeichnis({"iban-pruefen", "DE89370400440532013000"}));
    EXPECT_EQ(e.code, 0);
    EXPECT_EQ(e.aus, "ok\n");
    // A wrong check digit is a finding: exit code 2, reported on standard output.
    e = veldraCli(imVerzeichnis({"iban-pruefen", "DE88370400440532013000"}));
    EXPECT_EQ(e.code, 2);
    EXPECT_EQ(e.aus, "Die IBAN-Prüfziffer 88 ist falsch\n");
    // Blanks between the groups, as printed; the length of the IBAN's country; other SEPA countries.
    const std::pair<const char*, const char*> faelle[] = {
        {"DE89 3704 0044 0532 0130 00", "ok\n"},
        {"DE89370400440532013000 1", "Die IBAN hat 23 Stellen; eine deutsche IBAN hat 22\n"},
        {"AT61 1904 3002 3457 3201", "ok\n"},
        {"AT61 1904 3002 3457 3201 0", "IBAN AT6119043002345732010 hat 21 statt 20 Stellen\n"},
        {"FR14 2004 1010 0505 0001 3M02 606", "ok\n"},
        {"TR33 0006 1005 1978 6457 8413 26",
         "IBAN TR330006100519786457841326: das Länderkennzeichen TR gehört nicht zum SEPA-Raum\n"},
    };
    // The exit code is 0 exactly when the answer is ok, and 2 for every other answer in the table.
    for (const auto& [iban, antwort] : faelle) {
        e = veldraCli(imVerzeichnis({"iban-pruefen", iban}));
        EXPECT_EQ(e.aus, antwort) << iban;
        EXPECT_EQ(e.code, QString(antwort) == "ok\n" ? 0 : 2) << iban;
    }
    // The directory of the working directory is asked; an empty working directory has none.
    const QString unbekannt = veldraCli(imVerzeichnis({"iban", "37040045", "532013000"})).aus.trimmed();
    e = veldraCli(imVerzeichnis({"iban-pruefen", unbekannt}));
    EXPECT_EQ(e.aus, "Die BLZ 37040045 ist nicht in der Datenbank\n");
    QTemporaryDir leer;
    // With an empty working directory there is no directory to ask, so the same IBAN passes.
    e = veldraCli({"iban-pruefen", unbekannt, "--arbeitsverzeichnis", leer.path()});
    EXPECT_EQ(e.code, 0);
    EXPECT_EQ(e.aus, "ok\n");
}

// A missing BIC is filled from the directory only when asked for; a bank code the directory lacks is named.
TEST_F(BankBefehle, SepaErstellenMitVerzeichnis)
{
    const QString liste = dir.filePath("liste.csv"), ziel = dir.filePath("lohn.xml");
    const QString unbekannt = veldraCli(imVerzeichnis({"iban", "37040045", "532013000"})).aus.trimmed();
    // The umlauts are single bytes in the file and come back as Müller in the messages. The only
    // record has an empty BIC field.
    dateiSchreiben(liste,
                   "Empf\xe4nger;IBAN;BIC;Betrag;ID;Verw.-Code;Verwendungszweck\r\n"
                   "M\xfcller;DE89 3704 0044 0532 0130 00;;1,00;0;;Lohn\r\n");
    // A bank working day, so that no date warning joins stderr on a weekend.
    const QStringList auftraggeber
        = {"--auftraggeber", "S",
           "--iban",         "DE02120300000000202051",
           "--bic",          "BYLADEM1001",
           "--ausfuehrung",  naechsterBankarbeitstag(QDate::currentDate()).toString("dd.MM.yyyy")};
    // Without --bic-ergaenzen the missing BIC is a finding. The run exits with 1, stderr starts
    // with a hint and ends with the finding, and no file is written.
    Lauf e = veldraCli(imVerzeichnis(QStringList{"sepa-erstellen", liste, "-o", ziel} + auftraggeber));
    EXPECT_EQ(e.code, 1);
    EXPECT_TRUE(e.fehler.startsWith(
        "Hinweis: 1 Datensatz ohne BIC; --bic-ergaenzen ergänzt sie aus dem Bankleitzahlenverzeichnis.\n"))
        << e.fehler.toStdString();
    EXPECT_TRUE(e.fehler.endsWith("Datensatz 1 (Müller): BIC fehlt\n")) << e.fehler.toStdString();
    EXPECT_FALSE(QFile::exists(ziel));

    // With the option, the BIC for bank code 37040044 is taken from the directory and written into
    // the file.
    e = veldraCli(imVerzeichnis(QStringList{"sepa-erstellen", liste, "-o", ziel, "--bic-ergaenzen"} + auftraggeber));
    EXPECT_EQ(e.code, 0) << e.fehler.toStdString();
    EXPECT_EQ(e.fehler, "Hinweis: 1 BIC aus dem Bankleitzahlenverzeichnis ergänzt.\n");
    EXPECT_TRUE(dateiLesen(ziel).contains("<BIC>COBADEFFXXX</BIC>"));

    // Now the IBAN carries the unknown bank code, even though a BIC is given. The check against
    // the directory still names it.
    dateiSchreiben(liste,
                   "Empf\xe4nger;IBAN;BIC;Betrag;ID;Verw.-Code;Verwendungszweck\r\n"
                   "M\xfcller;"
                       + unbekannt.toLatin1() + ";COBADEFFXXX;1,00;0;;Lohn\r\n");
    e = veldraCli(imVerzeichnis(QStringList{"sepa-erstellen", liste, "-o", dir.filePath("neu.xml")} + auftraggeber));
    EXPECT_EQ(e.code, 1);
    EXPECT_TRUE(
        e.fehler.endsWith("Datensatz 1 (Müller): BLZ 37040045 der IBAN ist nicht im Bankleitzahlenverzeichnis\n"))
        << e.fehler.toStdString();
}

TEST_F(BankBefehle, PruefenDerListe)
{
    const QString liste = dir.filePath("liste.csv");
    dateiSchreiben(liste,
                   "Empf\xe4nger;IBAN;BIC;Betrag;ID;Verw.-Code;Verwendungszweck\r\n"
                   "M\xfcller;DE89 3704 0044 0532 0130 00;COBADEFFXXX;1,00;0;;Lohn\r\n");
    // A correct list gives code 0 and a single line saying no errors were found.
    Lauf e = veldraCli(imVerzeichnis({"pruefen", liste}));
    EXPECT_EQ(e.code, 0) << e.fehler.toStdString();
    EXPECT_EQ(e.aus, "Keine Fehler gefunden.\n");

    // Check digit 88 is wrong. The eight-character BIC does not match the directory entry for
    // 37040044. Both findings go to standard output, in record order, with exit code 2.
    dateiSchreiben(liste,
                   "Empf\xe4nger;IBAN;BIC;Betrag;ID;Verw.-Code;Verwendungszweck\r\n"
                   "M\xfcller;DE88 3704 0044 0532 0130 00;COBADEFF;1,00;0;;Lohn\r\n");
    e = veldraCli(imVerzeichnis({"pruefen", liste}));
    EXPECT_EQ(e.code, 2);
    EXPECT_EQ(e.aus,
              "Datensatz 1 (Müller): IBAN DE88 3704 0044 0532 0130 00 falsch - die Prüfziffer 88 ist falsch - korrekt "
              "ist 89\n"
              "Datensatz 1 (Müller): BIC COBADEFF passt nicht zur Bankleitzahl 37040044\n");

    // Without a directory only the IBANs are checked, and the user is told so.
    QTemporaryDir leer;
    // Without a directory only the IBAN finding remains, one line, and standard error says the
    // bank code database is missing.
    e = veldraCli({"pruefen", liste, "--arbeitsverzeichnis", leer.path()});
    EXPECT_EQ(e.code, 2);
    EXPECT_EQ(e.aus.count('\n'), 1);
    EXPECT_TRUE(e.fehler.contains("keine Bankleitzahlen-Datenbank"));

    // A list without heading: its first record is checked too, and the user is told.
    dateiSchreiben(liste, "M\xfcller;DE88 3704 0044 0532 0130 00;COBADEFFXXX;1,00;0;;Lohn\r\n");
    e = veldraCli(imVerzeichnis({"pruefen", liste}));
    EXPECT_EQ(e.code, 2);
    EXPECT_TRUE(e.aus.startsWith("Datensatz 1 (Müller): IBAN DE88")) << e.aus.toStdString();
    EXPECT_TRUE(e.fehler.startsWith("Hinweis: Die erste Zeile der Datei ")) << e.fehler.toStdString();

    // An amount not in German notation is a finding of its record; the check goes on.
    dateiSchreiben(liste,
                   "Empf\xe4nger;IBAN;BIC;Betrag;ID;Verw.-Code;Verwendungszweck\r\n"
                   "M\xfcller;DE89 3704 0044 0532 0130 00;COBADEFFXXX;12.50;0;;Lohn\r\n"
                   "Zweiter;DE88 3704 0044 0532 0130 00;COBADEFFXXX;1,00;0;;Lohn\r\n");
    // Record 1's bad amount is reported, and the check still reaches record 2 and its wrong check
    // digit.
    e = veldraCli(imVerzeichnis({"pruefen", liste}));
    EXPECT_EQ(e.code, 2);
    EXPECT_EQ(e.aus,
              "Datensatz 1 (Müller): '12.50' ist kein gültiger Betrag (deutsche Schreibweise, z. B. 1.234,56)\n"
              "Datensatz 2 (Zweiter): IBAN DE88 3704 0044 0532 0130 00 falsch - die Prüfziffer 88 ist falsch - korrekt "
              "ist 89\n");

    // A list file that cannot be opened is an error with exit code 1, not a finding.
    e = veldraCli(imVerzeichnis({"pruefen", dir.filePath("fehlt.csv")}));
    EXPECT_EQ(e.code, 1);
    EXPECT_TRUE(e.fehler.contains("kann nicht geöffnet werden"));
}
