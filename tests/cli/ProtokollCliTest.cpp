/*
 * Drives the veldra-cli binary through the testhilfe helpers to check the journal of created SEPA
 * files from the outside: exit codes, exact stdout and stderr text, and which files exist
 * afterwards. The fixture owns a temporary folder that every call passes as --arbeitsverzeichnis,
 * so each test starts with an empty journal and leaves nothing behind. erstellen always reads
 * liste.csv, so each test writes that list with dateiSchreiben before calling it. protokoll only
 * reads, whether it lists the journal or checks one file against it.
 */
#include "platform/TextDatei.h"
#include "tests/hilfe/CliLauf.h"
#include "transfers/BankKalender.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The journal on the command line: sepa-erstellen refuses the same payments twice, protokoll shows what was made
// and tells whether a file on the disk came from here.

namespace {

using Lauf = testhilfe::CliLauf;
using testhilfe::veldraCli;

// Whole-text regex match: anchoredPattern makes the pattern cover all of the text, not a part of
// it, and DotMatchesEverythingOption lets ".*" run across line breaks in multi-line messages.
bool passt(const QString& text, const QString& muster)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(muster),
                              QRegularExpression::DotMatchesEverythingOption)
        .match(text)
        .hasMatch();
}

const QByteArray kKopf = "Empf\xe4nger;IBAN;BIC;Betrag;ID;Verw.-Code;Verwendungszweck\r\n";
// Erika's IBAN is written with spaces and B's without; together the two amounts give 1.234,50 +
// 0,05 = 1.234,55, the sum the messages below expect.
const QByteArray kErika = "Erika Mustermann;DE89 3704 0044 0532 0130 00;COBADEFFXXX;1.234,50;0;;Lohn\r\n";
const QByteArray kB = "B;DE02120300000000202051;BYLADEM1001;0,05;0;;Lohn\r\n";
// Regex for the creation timestamp inside messages; the time is the moment of the run, so only its
// shape can be checked.
const QString kZeit = QStringLiteral(R"(am \d\d\.\d\d\.\d{4} um \d\d:\d\d)");

class ProtokollCli : public ::testing::Test {
protected:
    // Declared before liste on purpose: members are initialised in declaration order, so dir
    // exists when liste takes its path from it.
    QTemporaryDir dir;
    QString liste = dir.filePath("liste.csv");

    Lauf erstellen(const QString& name, const QStringList& mehr = {})
    {
        // The execution date is the next bank working day computed from today, the same way the
        // table check below recomputes it; extra arguments such as --erneut are appended after the
        // fixed ones.
        return veldraCli(QStringList{"sepa-erstellen", liste, "-o", dir.filePath(name), "--auftraggeber", "Stadtwerke",
                                     "--iban", "DE02120300000000202051", "--bic", "BYLADEM1001", "--ausfuehrung",
                                     naechsterBankarbeitstag(QDate::currentDate()).toString("dd.MM.yyyy"),
                                     "--arbeitsverzeichnis", dir.path()}
                         + mehr);
    }
    Lauf protokoll(const QStringList& mehr = {})
    {
        return veldraCli(QStringList{"protokoll", "--arbeitsverzeichnis", dir.path()} + mehr);
    }
};

} // namespace

TEST_F(ProtokollCli, DieselbenUeberweisungenNichtZweimal)
{
    Lauf l = protokoll();
    EXPECT_EQ(l.code, 0);
    EXPECT_EQ(l.aus, "In diesem Arbeitsverzeichnis wurde noch keine SEPA-Datei erstellt.\n");
    // Asking an empty journal reports nothing made and must not create the journal file.
    EXPECT_FALSE(QFile::exists(dir.filePath("VELDRA_SepaProtokoll.bin"))); // looking creates nothing

    dateiSchreiben(liste, kKopf + kErika + kB);
    l = erstellen("lohn_11.xml");
    ASSERT_EQ(l.code, 0) << l.fehler.toStdString();
    EXPECT_EQ(l.fehler, "");

    // The same list again, also in another order: refused before the file exists.
    const QString abgewiesen = "Diese Überweisungen wurden bereits " + kZeit
        + R"( als lohn_11\.xml erstellt \(2 Datensätze, )"
          R"(1\.234,55\)\. Die Datei wurde nicht geschrieben; --erneut schreibt sie trotzdem\.\n)";
    // Both orders of the same two records count as the same payments, so the check does not depend
    // on row order; each run exits 1 with nothing on stdout and the output file never appears.
    for (const QByteArray& inhalt : {kKopf + kErika + kB, kKopf + kB + kErika}) {
        dateiSchreiben(liste, inhalt);
        l = erstellen("lohn_12.xml");
        EXPECT_EQ(l.code, 1);
        EXPECT_EQ(l.aus, "");
        EXPECT_TRUE(passt(l.fehler, abgewiesen)) << l.fehler.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath("lohn_12.xml")));
    }

    // --erneut: meant, and written; the note stays on stderr.
    l = erstellen("lohn_12.xml", {"--erneut"});
    ASSERT_EQ(l.code, 0) << l.fehler.toStdString();
    EXPECT_TRUE(passt(l.fehler,
                      "Hinweis: Diese Überweisungen wurden bereits " + kZeit
                          + R"( als lohn_11\.xml erstellt \(2 Datensätze, 1\.234,55\)\. Mit --erneut trotzdem )"
                            R"(geschrieben\.\n)"))
        << l.fehler.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("lohn_12.xml")));

    // One amount changed and a new payee: not the same, and B is named with both files that hold it.
    dateiSchreiben(liste, kKopf + QByteArray(kErika).replace("1.234,50", "1.234,51") + kB);
    l = erstellen("lohn_13.xml");
    ASSERT_EQ(l.code, 0) << l.fehler.toStdString();
    EXPECT_TRUE(passt(l.fehler,
                      R"(Warnung: 1 Datensatz steht schon in lohn_12\.xml vom \d\d\.\d\d\.\d{4}: 2 \(B, 0,05\)\n)"
                      R"(Warnung: 1 Datensatz steht schon in lohn_11\.xml vom \d\d\.\d\d\.\d{4}: 2 \(B, 0,05\)\n)"))
        << l.fehler.toStdString();

    // The table, newest first.
    l = protokoll();
    EXPECT_EQ(l.code, 0) << l.fehler.toStdString();
    const QStringList zeilen = l.aus.split(u'\n', Qt::SkipEmptyParts);
    // One header line and one row for each of the three files made.
    ASSERT_EQ(zeilen.size(), 4) << l.aus.toStdString();
    EXPECT_TRUE(passt(zeilen[0], R"(Erstellt +Datei +Anzahl +Summe  Ausführung  Auftraggeber)"))
        << zeilen[0].toStdString();
    const QString heute = QDate::currentDate().toString("dd.MM.yyyy");
    const QString ausfuehrung = naechsterBankarbeitstag(QDate::currentDate()).toString("dd.MM.yyyy");
    // n counts down 3, 2, 1 so rows 1 to 3 are lohn_13, lohn_12, lohn_11; the first sum is
    // 1.234,51 + 0,05 = 1.234,56, the other two 1.234,55.
    int n = 3;
    for (const char* summe : {"1.234,56", "1.234,55", "1.234,55"}) {
        const QString zeile = zeilen[4 - n];
        EXPECT_TRUE(passt(zeile,
                          R"(\d\d\.\d\d\.\d{4} \d\d:\d\d  )"
                              + QRegularExpression::escape(dir.filePath(QStringLiteral("lohn_1%1.xml").arg(n)))
                              + R"( +2 +)" + QRegularExpression::escape(QString::fromLatin1(summe)) + "  "
                              + QRegularExpression::escape(ausfuehrung) + "  Stadtwerke"))
            << zeile.toStdString();
        --n;
    }
    // A start date of tomorrow excludes every entry and gives its own sentence instead of an empty
    // table.
    l = protokoll({"--seit", QDate::currentDate().addDays(1).toString("dd.MM.yyyy")});
    EXPECT_EQ(l.aus,
              "Seit dem " + QDate::currentDate().addDays(1).toString("dd.MM.yyyy")
                  + " wurde in diesem Arbeitsverzeichnis keine SEPA-Datei erstellt.\n");
    // From today on all three entries count: header plus three rows gives four line breaks.
    EXPECT_EQ(protokoll({"--seit", heute}).aus.count(u'\n'), 4);
    // An impossible calendar date is refused with exit 1 rather than being rolled over.
    l = protokoll({"--seit", "31.02.2026"});
    EXPECT_EQ(l.code, 1);
    EXPECT_EQ(l.fehler, "'31.02.2026' ist kein gültiges Datum\n");
}

// Whether a file on the disk came from here: by its bytes; a file changed since says so.
TEST_F(ProtokollCli, DateiAuskunft)
{
    dateiSchreiben(liste, kKopf + kErika + kB);
    const QString ziel = dir.filePath("lohn.xml");
    ASSERT_EQ(erstellen("lohn.xml").code, 0);

    // Exit 0 means the file's bytes match a journal entry; the message names the format, count,
    // sum and execution date.
    Lauf l = protokoll({"--datei", ziel});
    EXPECT_EQ(l.code, 0) << l.fehler.toStdString();
    EXPECT_TRUE(passt(l.aus,
                      "lohn\\.xml ist unverändert und wurde in diesem Arbeitsverzeichnis erstellt: " + kZeit
                          + " von \\S+ als " + QRegularExpression::escape(ziel)
                          + R"( \(pain\.001\.002\.03, 2 Datensätze, 1\.234,55, Ausführung \d\d\.\d\d\.\d{4}\)\.\n)"))
        << l.aus.toStdString();

    // One cent more in the file, after it was made.
    QByteArray inhalt = dateiLesen(ziel);
    // Asserted first so the replacement below is sure to change the bytes; otherwise the
    // changed-file check would test an unchanged file.
    ASSERT_TRUE(inhalt.contains("<InstdAmt Ccy=\"EUR\">0.05</InstdAmt>"));
    dateiSchreiben(ziel,
                   inhalt.replace("<InstdAmt Ccy=\"EUR\">0.05</InstdAmt>", "<InstdAmt Ccy=\"EUR\">0.06</InstdAmt>"));
    l = protokoll({"--datei", ziel});
    // Exit 2 covers both a changed file and a file the journal does not know.
    EXPECT_EQ(l.code, 2);
    EXPECT_TRUE(passt(l.aus,
                      R"(lohn\.xml ist nicht unverändert: Die Nachricht MES-ID-\S+ wurde in diesem Arbeitsverzeichnis )"
                      "erstellt, "
                          + kZeit + R"( von \S+ als .*, und ist seither geändert worden\.\n)"))
        << l.aus.toStdString();

    l = protokoll({"--datei", QStringLiteral(VELDRA_TESTDATEN "/sepaimport/eine-zeile.xml")});
    EXPECT_EQ(l.code, 2);
    EXPECT_EQ(l.aus, "eine-zeile.xml wurde nicht in diesem Arbeitsverzeichnis erstellt (kein Eintrag im Protokoll).\n");

    // A file complete whose entry never came (the program killed between the two): nothing here knows it, and
    // the same payments are not held up.
    QTemporaryDir anderes;
    // The same file checked against an empty journal in another folder is unknown there, also exit
    // 2.
    l = veldraCli({"protokoll", "--datei", ziel, "--arbeitsverzeichnis", anderes.path()});
    EXPECT_EQ(l.code, 2);
    // A file that does not exist is an error (exit 1), not the "not created here" answer.
    EXPECT_EQ(veldraCli({"protokoll", "--datei", dir.filePath("fehlt.xml"), "--arbeitsverzeichnis", dir.path()}).code,
              1);
    EXPECT_EQ(veldraCli({"protokoll", "--unsinn"}).code, 1);
}

// A journal that cannot be written: the file is written all the same, and stderr says the journal lacks it.
TEST_F(ProtokollCli, ProtokollNichtSchreibbar)
{
    // A directory under the journal's file name makes the journal impossible to read or write
    // while the SEPA file itself can still be written.
    ASSERT_TRUE(QDir(dir.path()).mkdir("VELDRA_SepaProtokoll.bin"));
    dateiSchreiben(liste, kKopf + kErika);
    const Lauf l = erstellen("lohn.xml");
    EXPECT_EQ(l.code, 0);
    EXPECT_TRUE(QFile::exists(dir.filePath("lohn.xml")));
    EXPECT_TRUE(l.fehler.contains("Hinweis: Das Protokoll der erstellten SEPA-Dateien "
                                  + dir.filePath("VELDRA_SepaProtokoll.bin") + " kann nicht gelesen werden"))
        << l.fehler.toStdString();
    EXPECT_TRUE(l.fehler.contains("Warnung: Die SEPA-Datei " + dir.filePath("lohn.xml")
                                  + " wurde gespeichert, aber nicht "
                                    "in das Protokoll der erstellten Dateien eingetragen"))
        << l.fehler.toStdString();
    // Listing a journal that cannot be read is an error, exit 1.
    EXPECT_EQ(protokoll().code, 1);
}

TEST(ProtokollCliHilfe, NenntDenBefehl)
{
    const Lauf hilfe = veldraCli({"--help"});
    EXPECT_TRUE(hilfe.aus.contains("protokoll [--seit TT.MM.JJJJ] [--arbeitsverzeichnis DIR]"));
    EXPECT_TRUE(hilfe.aus.contains("protokoll --datei DATEI.xml"));
    EXPECT_TRUE(hilfe.aus.contains("[--erneut]"));
}
