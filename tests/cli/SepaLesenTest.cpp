#include "platform/TextDatei.h"
#include "tests/hilfe/CliLauf.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Lauf = testhilfe::CliLaufBytes;

Lauf lesen(const QStringList& argumente)
{
    return testhilfe::veldraCliBytes(QStringList{"lesen"} + argumente);
}

QString fixture(const char* name)
{
    return QStringLiteral(VELDRA_TESTDATEN "/sepaimport/") + QString::fromUtf8(name);
}

} // namespace

TEST(SepaLesen, GibtDieFelderAusUndSchreibtDieListe)
{
    QTemporaryDir dir;
    const QString csv = dir.filePath("liste.csv");
    const Lauf l = lesen({fixture("eine-zeile.xml"), "-o", csv});
    ASSERT_EQ(l.code, 0) << l.fehler;
    EXPECT_EQ(l.aus,
              "Auftraggeber: Versorgungswerk Süd\n"
              "IBAN: DE75512108001245126199\n"
              "BIC: SOGEDEFFXXX\n"
              "Payment-Information-ID: RENTE-2024-03\n"
              "Ausführungsdatum: 28.03.2024\n"
              "Verwendungszweck: PENS (Pensionszahlungen)\n"
              "Anzahl Datensätze: 2\n"
              "Summe Betrag: 813,90\n"
              "Die importierte Datei wurde erstellt von: Rentenkasse 2.0\n");
    EXPECT_EQ(l.fehler, "");
    // The program's CSV form: Windows-1252, CR LF.
    EXPECT_EQ(dateiLesen(csv),
              "Empf\xe4nger;IBAN;BIC;Betrag;ID;Verw.-Code;Verwendungszweck\r\n"
              "J\xfcrgen Wei\xdf;DE89370400440532013000;COBADEFFXXX;812,40;;;Rente M\xe4rz\r\n"
              "Zo\xeb \xd8rsted;DE12500105170648489890;;1,50;;PENS;Witwenrente\r\n");
}

TEST(SepaLesen, KontrollsummeUndFehler)
{
    QTemporaryDir dir;
    const QString csv = dir.filePath("liste.csv");
    Lauf l = lesen({fixture("cent-fehler.xml"), "-o", csv});
    EXPECT_EQ(l.code, 2);
    EXPECT_EQ(l.fehler,
              "Fehler beim Import\nKontrollsumme lt. Sepa-Datei: 813,89\nSumme importierter Datensätze: 813,90\n");
    EXPECT_NE(l.aus.find("Anzahl Datensätze: 2\n"), std::string::npos);
    EXPECT_TRUE(QFile::exists(csv)); // the records stay, as in the program

    const QString text = dir.filePath("text.xml");
    dateiSchreiben(text, "kein XML");
    struct Fall {
        QStringList argumente;
        std::string fehler;
    };
    const Fall faelle[] = {
        {{text, "-o", dir.filePath("b.csv")}, text.toStdString() + " ist keine Sepa-Datei\n"},
        {{dir.filePath("fehlt.xml")},
         "Datei " + dir.filePath("fehlt.xml").toStdString() + " kann nicht geöffnet werden."},
        {{}, "Aufruf: veldra-cli lesen DATEI.xml [-o LISTE.csv|LISTE.xlsx]\n"},
        {{text, "-o"}, "Unbekanntes oder unvollständiges Argument: -o\n"},
    };
    for (const Fall& f : faelle) {
        l = lesen(f.argumente);
        EXPECT_EQ(l.code, 1) << f.fehler;
        EXPECT_EQ(l.fehler.substr(0, f.fehler.size()), f.fehler);
        EXPECT_EQ(l.aus, "");
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("b.csv")));
}

TEST(SepaLesen, HinweiseUndAbgewieseneDateien)
{
    // Blocks with different originators: the fields come from the last block, the note goes to stderr, exit 0.
    Lauf l = lesen({fixture("mehrere-bloecke.xml")});
    EXPECT_EQ(l.code, 0);
    EXPECT_EQ(l.fehler,
              "Die Zahlungsblöcke der Datei " + fixture("mehrere-bloecke.xml").toStdString()
                  + " haben unterschiedliche Auftraggeberdaten (Name, IBAN, BIC oder Ausführungsdatum). "
                    "Übernommen wurden die von Zahlungsblock 2 (Payment-Information-ID \u201eBLOCK-B\u201c, "
                    "IBAN DE75512108001245126199, Ausführungsdatum 06.03.2024).\n");
    EXPECT_NE(l.aus.find("Auftraggeber: Firma Beta\n"), std::string::npos);

    // Every message of a container.
    l = lesen({fixture("container-zwei-nachrichten.xml")});
    EXPECT_EQ(l.code, 0);
    EXPECT_NE(l.aus.find("Anzahl Datensätze: 3\nSumme Betrag: 350,25\n"), std::string::npos) << l.aus;

    // A refused amount: nothing is written.
    QTemporaryDir dir;
    QByteArray datei = dateiLesen(fixture("eine-zeile.xml"));
    datei.replace(">812.40<", ">812,40<");
    dateiSchreiben(dir.filePath("a.xml"), datei);
    l = lesen({dir.filePath("a.xml"), "-o", dir.filePath("a.csv")});
    EXPECT_EQ(l.code, 1);
    EXPECT_EQ(l.fehler,
              "Die Datei " + dir.filePath("a.xml").toStdString()
                  + " wurde nicht übernommen, weil eine Angabe "
                    "ungültig ist:\nÜberweisung 1 (Jürgen Weiß): '812,40' ist kein gültiger Betrag\n");
    EXPECT_EQ(l.aus, "");
    EXPECT_FALSE(QFile::exists(dir.filePath("a.csv")));
}
