#include "platform/TextDatei.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Lauf {
    int code;
    std::string aus, fehler;
};

Lauf lesen(const QStringList& argumente)
{
    QProcess p;
    p.start(QStringLiteral(VELDRA_CLI), QStringList{"lesen"} + argumente);
    p.waitForFinished(60000);
    return {p.exitCode(), p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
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
    EXPECT_EQ(l.aus, "Auftraggeber: Versorgungswerk Süd\n"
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
    EXPECT_EQ(dateiLesen(csv), "Empf\xe4nger;IBAN;BIC;Betrag;ID;Verw.-Code;Verwendungszweck\r\n"
                               "J\xfcrgen Wei\xdf;DE89370400440532013000;COBADEFFXXX;812,40;;;Rente M\xe4rz\r\n"
                               "Zo\xeb \xd8rsted;DE12500105170648489890;;1,50;;PENS;Witwenrente\r\n");
}

TEST(SepaLesen, KontrollsummeUndFehler)
{
    QTemporaryDir dir;
    const QString csv = dir.filePath("liste.csv");
    Lauf l = lesen({fixture("cent-fehler.xml"), "-o", csv});
    EXPECT_EQ(l.code, 2);
    EXPECT_EQ(l.fehler, "Fehler beim Import\nKontrollsumme lt. Sepa-Datei: 813,89\nSumme importierter Datensätze: 813,90\n");
    EXPECT_NE(l.aus.find("Anzahl Datensätze: 2\n"), std::string::npos);
    EXPECT_TRUE(QFile::exists(csv)); // the records stay, as in the program

    const QString text = dir.filePath("text.xml");
    dateiSchreiben(text, "kein XML");
    struct Fall { QStringList argumente; std::string fehler; };
    const Fall faelle[] = {
        {{text, "-o", dir.filePath("b.csv")}, text.toStdString() + " ist keine Sepa-Datei\n"},
        {{dir.filePath("fehlt.xml")}, "Datei " + dir.filePath("fehlt.xml").toStdString() + " kann nicht geöffnet werden."},
        {{}, "Aufruf: veldra-cli lesen DATEI.xml [-o LISTE.csv]\n"},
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
