/*
 * Runs the drucken command of the command-line program on a generated CSV list and checks the PDF
 * report, the PDF cover sheet and their --text forms, then the calls it refuses. listeSchreiben
 * writes the input into a temporary directory, and veldraCli runs the program and returns the exit
 * code, stdout and stderr. The pdf helpers read pages and lines back from the written PDFs. Every
 * successful call carries the same originator options, so the heading, place and date seen in the
 * outputs come from kAuftraggeber.
 */
#include "../PdfPruefung.h"
#include "platform/TextDatei.h"
#include "tests/hilfe/CliLauf.h"

#include <QDate>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Ergebnis = testhilfe::CliLauf;
using testhilfe::veldraCli;

// Originator options appended to each successful call: the place Kiel reappears in the cover
// sheet's signature line, and the execution date reappears in the report heading.
const QStringList kAuftraggeber{
    "--auftraggeber", "Stadtwerke Kiel GmbH", "--ort", "Kiel",         "--iban",        "DE02 1203 0000 0000 2020 51",
    "--bic",          "BYLADEM1001",          "--pid", "LOHN-2024-01", "--ausfuehrung", "31.01.2024"};

QString listeSchreiben(const QTemporaryDir& dir, int datensaetze)
{
    // Header and rows are both Latin-1 bytes, so each umlaut in the header and in every name is a
    // single byte.
    QByteArray csv = "Empf\xe4nger;IBAN;BIC;Betrag;ID;Verw.-Code;Verwendungszweck\r\n";
    // Every record pays 1.234,56, so 20 records sum to 24.691,20, the total checked on stdout and
    // in both papers.
    for (int i = 1; i <= datensaetze; ++i)
        csv += QStringLiteral("M\u00fcller %1;DE89 3704 0044 0532 0130 00;COBADEFFXXX;1.234,56;0;SALA;Lohn 03/2024\r\n")
                   .arg(i)
                   .toLatin1();
    const QString pfad = dir.filePath("liste.csv");
    dateiSchreiben(pfad, csv);
    return pfad;
}

} // namespace

// A payroll script produces the bank's papers beside the SEPA file, through the same code as the window.
TEST(DruckBefehl, BerichtUndBegleitzettel)
{
    QTemporaryDir dir;
    const QString liste = listeSchreiben(dir, 20);
    const QString bericht = dir.filePath("bericht.pdf");
    Ergebnis e = veldraCli(QStringList{"drucken", liste, "--bericht", "-o", bericht} + kAuftraggeber);
    ASSERT_EQ(e.code, 0) << e.fehler.toStdString();
    EXPECT_EQ(e.aus, "Anzahl Datensätze: 20\nSumme Betrag: 24.691,20\n");
    EXPECT_EQ(e.fehler, "");
    // Twenty records fill two pages: page 2 begins with its page number and ends with the total.
    EXPECT_EQ(pdf::seiten(bericht), 2);
    EXPECT_EQ(pdf::zeilen(bericht, 1).first().trimmed(), "Sepa - Überweisungsliste - Ausführungsdatum: 31.01.2024");
    EXPECT_EQ(pdf::zeilen(bericht, 2).first().trimmed(), "Seite 2");
    EXPECT_EQ(pdf::zeilen(bericht, 2).last().simplified(), "Summe: 24.691,20");

    const QString zettel = dir.filePath("zettel.pdf");
    e = veldraCli(QStringList{"drucken", liste, "--begleitzettel", "-o", zettel} + kAuftraggeber);
    ASSERT_EQ(e.code, 0) << e.fehler.toStdString();
    EXPECT_EQ(pdf::seiten(zettel), 1);
    EXPECT_TRUE(pdf::text(zettel, 1).contains("Summe Beträge in Euro: 24.691,20"));

    // --text: the saved forms, Windows-1252 with CR LF.
    const QString text = dir.filePath("zettel.txt");
    e = veldraCli(QStringList{"drucken", liste, "--begleitzettel", "--text", "-o", text} + kAuftraggeber);
    ASSERT_EQ(e.code, 0) << e.fehler.toStdString();
    const QByteArray z = dateiLesen(text);
    // The cover sheet as text has 39 lines, each ended by CR LF.
    EXPECT_EQ(z.count("\r\n"), 39);
    EXPECT_TRUE(z.contains("         Anzahl \xdc"
                           "berweisungen:  20\r\n"));
    // The creation date is the day of the run, so the expected text is built from today's date.
    EXPECT_TRUE(z.contains("         Erstellungsdatum:      " + QDate::currentDate().toString("dd.MM.yyyy").toLatin1()
                           + "\r\n"));
    EXPECT_TRUE(z.contains("         Kiel, den              ....."));
    e = veldraCli(QStringList{"drucken", liste, "--bericht", "--text", "-o", text} + kAuftraggeber);
    ASSERT_EQ(e.code, 0) << e.fehler.toStdString();
    EXPECT_TRUE(dateiLesen(text).startsWith("Sepa - \xdc"
                                            "berweisungsliste - Ausf\xfchrungsdatum: 31.01.2024\r\n"
                                            "Auftraggeber: Stadtwerke Kiel GmbH, Kiel\r\n"));
}

// A call with neither paper, with both, without -o, or with an unknown option exits with 1 and
// prints the usage text. A missing input names the file and leaves no PDF behind.
TEST(DruckBefehl, FalscheAufrufe)
{
    QTemporaryDir dir;
    const QString liste = listeSchreiben(dir, 1);
    for (const QStringList& argumente : {QStringList{"drucken", liste, "-o", "x.pdf"}, // neither
                                         QStringList{"drucken", liste, "--bericht", "--begleitzettel", "-o", "x.pdf"},
                                         QStringList{"drucken", liste, "--bericht"}, // no -o
                                         QStringList{"drucken", liste, "--bericht", "-o", "x.pdf", "--farbe"}}) {
        const Ergebnis e = veldraCli(argumente);
        EXPECT_EQ(e.code, 1) << argumente.join(' ').toStdString();
        EXPECT_TRUE(e.fehler.contains("Aufruf: veldra-cli drucken")) << e.fehler.toStdString();
    }
    const Ergebnis e = veldraCli({"drucken", dir.filePath("fehlt.csv"), "--bericht", "-o", dir.filePath("x.pdf")});
    EXPECT_EQ(e.code, 1);
    EXPECT_TRUE(e.fehler.contains("fehlt.csv")) << e.fehler.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("x.pdf")));
}
