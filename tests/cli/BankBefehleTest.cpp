#include "platform/TextDatei.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Lauf {
    int code;
    QString aus, fehler;
};

Lauf veldraCli(const QStringList& argumente)
{
    QProcess p;
    p.start(QStringLiteral(VELDRA_CLI), argumente);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

const QString kBundesbank = QStringLiteral(VELDRA_TESTDATEN "/bankdaten/blz-klein.txt");

class BankBefehle : public ::testing::Test {
protected:
    void SetUp() override
    {
        const Lauf e = veldraCli({"blz-import", kBundesbank, "--arbeitsverzeichnis", dir.path()});
        ASSERT_EQ(e.code, 0) << e.fehler.toStdString();
        ASSERT_EQ(e.aus, "7 Datensätze eingelesen\n");
    }
    QStringList imVerzeichnis(QStringList argumente) { return argumente << "--arbeitsverzeichnis" << dir.path(); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(BankBefehle, ImportBehaeltBeiFehlernDieAlteDatenbank)
{
    const QByteArray vorher = dateiLesen(dir.filePath("VELDRA_BLZDB.bin"));
    const QString kaputt = dir.filePath("kaputt.txt");
    dateiSchreiben(kaputt, dateiLesen(kBundesbank) + "1234567X\r\n");
    const Lauf e = veldraCli(imVerzeichnis({"blz-import", kaputt}));
    EXPECT_EQ(e.code, 1);
    EXPECT_TRUE(e.fehler.contains("Zeile 9: '1234567X' ist kein gültiger Integerwert")) << e.fehler.toStdString();
    EXPECT_EQ(dateiLesen(dir.filePath("VELDRA_BLZDB.bin")), vorher);

    EXPECT_EQ(veldraCli({"blz-import"}).code, 1);
    EXPECT_EQ(veldraCli({"blz-import", "a", "b"}).code, 1);
    EXPECT_EQ(veldraCli({"blz-import", kBundesbank, "--unbekannt"}).code, 1);
}

TEST_F(BankBefehle, IbanUndIbanPruefen)
{
    Lauf e = veldraCli(imVerzeichnis({"iban", "37040044", "532013000"}));
    EXPECT_EQ(e.code, 0);
    EXPECT_EQ(e.aus, "DE89370400440532013000\n");
    EXPECT_EQ(veldraCli(imVerzeichnis({"iban", "62220000", "1"})).aus, "DE96500604000000011404\n");
    e = veldraCli(imVerzeichnis({"iban", "3704004X", "1"}));
    EXPECT_EQ(e.code, 1);
    EXPECT_EQ(e.fehler, "'59X' ist kein gültiger Integerwert\n");
    EXPECT_EQ(veldraCli(imVerzeichnis({"iban", "", "1"})).fehler, "BLZ und/oder Kto.Nr. fehlt\n");

    e = veldraCli(imVerzeichnis({"iban-pruefen", "DE89370400440532013000"}));
    EXPECT_EQ(e.code, 0);
    EXPECT_EQ(e.aus, "ok\n");
    e = veldraCli(imVerzeichnis({"iban-pruefen", "DE88370400440532013000"}));
    EXPECT_EQ(e.code, 2);
    EXPECT_EQ(e.aus, "Die IBAN-Prüfziffer 88 ist falsch\n");
    // The directory of the working directory is asked; an empty working directory has none.
    const QString unbekannt = veldraCli(imVerzeichnis({"iban", "37040045", "532013000"})).aus.trimmed();
    e = veldraCli(imVerzeichnis({"iban-pruefen", unbekannt}));
    EXPECT_EQ(e.aus, "Die BLZ 37040045 ist nicht in der Datenbank\n");
    QTemporaryDir leer;
    e = veldraCli({"iban-pruefen", unbekannt, "--arbeitsverzeichnis", leer.path()});
    EXPECT_EQ(e.code, 0);
    EXPECT_EQ(e.aus, "ok\n");
}

TEST_F(BankBefehle, PruefenDerListe)
{
    const QString liste = dir.filePath("liste.csv");
    dateiSchreiben(liste, "Empf\xe4nger;IBAN;BIC;Betrag;ID;Verw.-Code;Verwendungszweck\r\n"
                          "M\xfcller;DE89 3704 0044 0532 0130 00;COBADEFFXXX;1,00;0;;Lohn\r\n");
    Lauf e = veldraCli(imVerzeichnis({"pruefen", liste}));
    EXPECT_EQ(e.code, 0) << e.fehler.toStdString();
    EXPECT_EQ(e.aus, "Keine Fehler gefunden.\n");

    dateiSchreiben(liste, "Empf\xe4nger;IBAN;BIC;Betrag;ID;Verw.-Code;Verwendungszweck\r\n"
                          "M\xfcller;DE88 3704 0044 0532 0130 00;COBADEFF;1,00;0;;Lohn\r\n");
    e = veldraCli(imVerzeichnis({"pruefen", liste}));
    EXPECT_EQ(e.code, 2);
    EXPECT_EQ(e.aus, "Müller: IBAN DE88 3704 0044 0532 0130 00 falsch - die Prüfziffer 88 ist falsch - korrekt ist 89\n"
                     "Müller: BIC COBADEFF passt nicht zur Bankleitzahl 37040044\n");

    // Without a directory only the IBANs are checked, and the user is told so.
    QTemporaryDir leer;
    e = veldraCli({"pruefen", liste, "--arbeitsverzeichnis", leer.path()});
    EXPECT_EQ(e.code, 2);
    EXPECT_EQ(e.aus.count('\n'), 1);
    EXPECT_TRUE(e.fehler.contains("keine Bankleitzahlen-Datenbank"));

    // A list without heading: its first record is checked too, and the user is told.
    dateiSchreiben(liste, "M\xfcller;DE88 3704 0044 0532 0130 00;COBADEFFXXX;1,00;0;;Lohn\r\n");
    e = veldraCli(imVerzeichnis({"pruefen", liste}));
    EXPECT_EQ(e.code, 2);
    EXPECT_TRUE(e.aus.startsWith("Müller: IBAN DE88")) << e.aus.toStdString();
    EXPECT_TRUE(e.fehler.startsWith("Hinweis: Die erste Zeile der Datei ")) << e.fehler.toStdString();

    // An amount not in German notation stops the check before it starts.
    dateiSchreiben(liste, "Empf\xe4nger;IBAN;BIC;Betrag\r\nM\xfcller;DE89 3704 0044 0532 0130 00;COBADEFFXXX;12.50\r\n");
    e = veldraCli(imVerzeichnis({"pruefen", liste}));
    EXPECT_EQ(e.code, 1);
    EXPECT_EQ(e.aus, "");
    EXPECT_TRUE(e.fehler.endsWith("Zeile 2: '12.50' ist kein gültiger Betrag (deutsche Schreibweise, z. B. 1.234,56)\n"));

    e = veldraCli(imVerzeichnis({"pruefen", dir.filePath("fehlt.csv")}));
    EXPECT_EQ(e.code, 1);
    EXPECT_TRUE(e.fehler.contains("kann nicht geöffnet werden"));
}
