/*
 * Runs the command-line program through veldraCli for two commands on old-format database files
 * and checks exit code, standard output and error text. The altdaten command prints such a file as
 * semicolon-separated text. The konvertieren command turns the old recipient file of a working
 * directory into the new format. It does so only after a bank code directory has been imported
 * there, and it leaves the old file as it was. Input files are built in memory with
 * DatapacketSchreiber and written to temporary directories.
 */
#include "../stores/DatapacketSchreiber.h"
#include "platform/TextDatei.h"
#include "tests/hilfe/CliLauf.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using S = DatapacketSchreiber;

using Lauf = testhilfe::CliLauf;
using testhilfe::veldraCli;

} // namespace

TEST(AltdatenCli, ZeigtEineDateiAlsTabelle)
{
    QTemporaryDir dir;
    S w;
    // auftraggeberFelder declares the columns, so each zeile gives its values in the six-column
    // order of the heading printed below.
    auftraggeberFelder(w);
    w.zeile({S::i32(1), S::i32(7), S::s("Müller; Söhne"), S::s("Köln"), S::i32(37040044), S::s("532013000")});
    // The null values come out as empty fields. The name holding quotes is quoted with its inner
    // quotes doubled, and the semicolon in the first row's name also forces quoting.
    w.zeile({S::i32(2), S::null(), S::s("Ohne \"Nummer\""), S::null(), S::i32(10040000), S::s("")});
    const QString datei = dir.filePath("NAuftraggeber.bin");
    dateiSchreiben(datei, w.bytes());

    Lauf e = veldraCli({"altdaten", datei});
    EXPECT_EQ(e.code, 0) << e.fehler.toStdString();
    EXPECT_EQ(e.aus,
              "AIndex;ANummer;AName;AOrt;ABLZ;AKtoNr\n"
              "1;7;\"Müller; Söhne\";Köln;37040044;532013000\n"
              "2;;\"Ohne \"\"Nummer\"\"\";;10040000;\n");

    // Dropping the last byte makes the file unreadable. The message names row 2, and nothing
    // reaches standard output.
    dateiSchreiben(datei, w.bytes().chopped(1));
    e = veldraCli({"altdaten", datei});
    EXPECT_EQ(e.code, 1);
    EXPECT_EQ(e.aus, "");
    EXPECT_TRUE(e.fehler.startsWith("Die Datei NAuftraggeber.bin ist keine lesbare KALDRON-Datenbank: Zeile 2"))
        << e.fehler.toStdString();
    // A missing file argument and a file that does not exist both end with exit code 1.
    EXPECT_EQ(veldraCli({"altdaten"}).code, 1);
    EXPECT_EQ(veldraCli({"altdaten", dir.filePath("fehlt.bin")}).code, 1);
}

// The conversion without the window: the log on standard output, once; the next run has nothing to do.
TEST(AltdatenCli, KonvertierenEinmal)
{
    QTemporaryDir dir;
    S w;
    empfaengerFelder(w);
    AltEmpfaenger e;
    e.name = QStringLiteral("Erika Mustermann");
    e.text = QStringLiteral("53000");
    e.zweck = QStringList{"Gehalt"};
    // Writes the recipient as row 1 of the old file under the columns declared just above.
    empfaengerZeile(w, e, 1);
    const QByteArray alt = w.bytes();
    dateiSchreiben(dir.filePath("NEmpfaenger.bin"), alt);

    // Without the bank code directory every BIC would stay "unbekannt!!" for good: nothing is converted yet.
    Lauf l = veldraCli({"konvertieren", "--arbeitsverzeichnis", dir.path()});
    EXPECT_EQ(l.code, 1);
    EXPECT_EQ(l.aus, "");
    EXPECT_EQ(l.fehler,
              "Die KALDRON-Datenbanken werden erst übernommen, wenn das Bankleitzahlenverzeichnis eingelesen ist, "
              "denn ohne es erhielte jeder Empfänger dauerhaft den BIC „unbekannt!!“. Bitte zuerst die "
              "Bankleitzahlendatei einlesen. (veldra-cli blz-import BUNDESBANKDATEI --arbeitsverzeichnis "
                  + dir.path() + ")\n");
    // The refused run writes no new recipient file.
    EXPECT_FALSE(QFile::exists(dir.filePath("VELDRA_EmpfDB.bin")));

    // Importing the sample bank code file into the same working directory meets the precondition
    // for the next run.
    const Lauf import
        = veldraCli({"blz-import", VELDRA_TESTDATEN "/bankdaten/blz-klein.txt", "--arbeitsverzeichnis", dir.path()});
    ASSERT_EQ(import.code, 0) << import.fehler.toStdString();
    l = veldraCli({"konvertieren", "--arbeitsverzeichnis", dir.path()});
    EXPECT_EQ(l.code, 0) << l.fehler.toStdString();
    EXPECT_EQ(l.aus,
              "Alte KALDRON-Datenbanken in Veldra-Datenbanken konvertieren...\n"
              "Suche KALDRON-Empfänger-Datenbank...\n"
              "KALDRON-Empfänger-Datenbank gefunden\n"
              "Konvertiere in VELDRA-Empfänger-Datenbank...\n"
              "KALDRON-Empfänger-Datenbank erfolgreich in VELDRA-Empfänger-Datenbank konvertiert\n"
              "VELDRA-Empfänger-Datenbank gespeichert\n"
              "Suche KALDRON-Auftraggeber-Datenbank...\n"
              "KALDRON-Auftraggeber-Datenbank nicht gefunden\n"
              "Konvertierungsvorgang abgeschlossen\n");
    EXPECT_EQ(veldraCli({"altdaten", dir.filePath("VELDRA_EmpfDB.bin")}).code, 1); // our own file form is not this one

    // The second run finds nothing to do. It still exits with 0 and reports only on standard
    // error, and the old file keeps its exact bytes.
    l = veldraCli({"konvertieren", "--arbeitsverzeichnis", dir.path()});
    EXPECT_EQ(l.code, 0);
    EXPECT_EQ(l.aus, "");
    EXPECT_TRUE(l.fehler.startsWith("Nichts zu konvertieren")) << l.fehler.toStdString();
    EXPECT_EQ(dateiLesen(dir.filePath("NEmpfaenger.bin")), alt);

    // A record that cannot be converted: exit code 2, the log names it.
    QTemporaryDir zweites;
    // An eleven-digit account number exceeds the ten-digit limit, so this record cannot be
    // converted.
    e.kto = QStringLiteral("12345678901");
    S w2;
    empfaengerFelder(w2);
    empfaengerZeile(w2, e, 1);
    dateiSchreiben(zweites.filePath("NEmpfaenger.bin"), w2.bytes());
    ASSERT_EQ(
        veldraCli({"blz-import", VELDRA_TESTDATEN "/bankdaten/blz-klein.txt", "--arbeitsverzeichnis", zweites.path()})
            .code,
        0);
    l = veldraCli({"konvertieren", "--arbeitsverzeichnis", zweites.path()});
    // Exit code 2 marks a run that finished but left a record out, as opposed to code 1 for
    // refused runs. The reason appears in the log on standard output.
    EXPECT_EQ(l.code, 2);
    EXPECT_TRUE(l.aus.contains("Datensatz 1 (Erika Mustermann) nicht übernommen: die Kontonummer '12345678901' besteht "
                               "nicht aus höchstens zehn Ziffern\n"))
        << l.aus.toStdString();
    // An unknown option is a usage error with exit code 1.
    EXPECT_EQ(veldraCli({"konvertieren", "--unbekannt"}).code, 1);
    // A working directory that does not exist is named in the error text.
    l = veldraCli({"konvertieren", "--arbeitsverzeichnis", zweites.filePath("fehlt")});
    EXPECT_EQ(l.code, 1);
    EXPECT_EQ(l.fehler, "Das Arbeitsverzeichnis " + zweites.filePath("fehlt") + " gibt es nicht.\n");
}
