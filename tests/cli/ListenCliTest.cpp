/*
 * Runs the command-line program on workbooks and on a Provia bank collection list, and checks that
 * sepa-erstellen, pruefen and drucken treat them as they treat a CSV list. cli returns the exit
 * code and output as byte strings, and zeile lays out the fixed-column text of a Provia list. One
 * test turns a SEPA file back into a workbook with lesen, then feeds that workbook to the other
 * commands.
 */
#include "exchange/XlsxSchreiber.h"
#include "platform/TextDatei.h"
#include "platform/Win1252.h"
#include "tests/hilfe/CliLauf.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Lauf = testhilfe::CliLaufBytes;

// Output is kept as byte strings, so expectations compare std::string text directly.
Lauf cli(const QStringList& argumente)
{
    return testhilfe::veldraCliBytes(argumente);
}

// A line with each text at its character position, counted from 1.
QString zeile(std::initializer_list<std::pair<int, QString>> felder)
{
    QString z;
    for (const auto& [pos, text] : felder)
        z = z.leftJustified(pos - 1, u' ', true) + text;
    return z;
}

// Holds only the account and the execution date; each test adds its own originator name or takes
// it from the workbook.
const QStringList kAuftraggeber{"--iban",      "DE02120300000000202051", "--bic",
                                "BYLADEM1001", "--ausfuehrung",          "02.02.2024"};

} // namespace

TEST(ListenCli, ArbeitsmappeAusDerSepaDateiWirdWiederGelesen)
{
    QTemporaryDir dir;
    const QString mappe = dir.filePath("liste.xlsx"), ziel = dir.filePath("rente.xml");
    // lesen turns a SEPA file into a workbook; an .xlsx is a zip archive, hence the PK start.
    Lauf l = cli({"lesen", QStringLiteral(VELDRA_TESTDATEN "/sepaimport/eine-zeile.xml"), "-o", mappe});
    ASSERT_EQ(l.code, 0) << l.fehler;
    EXPECT_TRUE(dateiLesen(mappe).startsWith("PK"));

    // The second record has no BIC: the bank's check names it as it came back from the workbook.
    l = cli(QStringList{"sepa-erstellen", mappe, "-o", ziel, "--auftraggeber", "Versorgungswerk",
                        "--arbeitsverzeichnis", dir.path()}
            + kAuftraggeber);
    EXPECT_EQ(l.code, 1);
    // The date lies in the past: a warning comes first.
    EXPECT_TRUE(l.fehler.starts_with("Warnung: Der 02.02.2024 liegt in der Vergangenheit.")) << l.fehler;
    EXPECT_TRUE(
        l.fehler.ends_with("\nDie SEPA-Datei wurde nicht geschrieben, denn die Bank würde sie ablehnen (1 Fehler):\n"
                           "Datensatz 2 (Zoë Ørsted): BIC fehlt\n"))
        << l.fehler;

    l = cli({"pruefen", mappe, "--arbeitsverzeichnis", dir.path()});
    // pruefen exits with 2 when it has findings and lists one per line on stdout.
    EXPECT_EQ(l.code, 2) << l.fehler;
    EXPECT_EQ(l.aus, "Datensatz 2 (Zoë Ørsted): BIC fehlt\n");
}

TEST(ListenCli, AuftraggeberzeileDerArbeitsmappe)
{
    QTemporaryDir dir;
    const QString mappe = dir.filePath("lohn.xlsx"), ziel = dir.filePath("lohn.xml");
    const QList<QStringList> zeilen{{"Stadtwerke Köln", "Köln", "DE02120300000000202051", "BYLADEM1001"},
                                    {"Müller", "DE89370400440532013000", "COBADEFFXXX", "12,50", "", "", "Lohn"}};
    // Writes two rows: row 0 holds the originator's name, place, IBAN and BIC, and row 1 one
    // payment of 12,50, all cells as text.
    xlsxSchreiben(mappe, "Lohn", 2, [&](int z, std::vector<AusgabeZelle>& zellen) {
        for (const QString& text : zeilen[z])
            zellen.push_back(AusgabeZelle::alsText(text));
    });
    // --auftraggeber-zeile takes the originator from the first row, so neither --auftraggeber nor
    // IBAN and BIC are given.
    Lauf l = cli({"sepa-erstellen", mappe, "-o", ziel, "--auftraggeber-zeile", "--ausfuehrung", "02.02.2024",
                  "--arbeitsverzeichnis", dir.path()});
    ASSERT_EQ(l.code, 0) << l.fehler;
    // The control sum uses a decimal point, unlike the German amount in the sheet.
    EXPECT_EQ(l.aus, "Anzahl Datensätze: 1\nKontrollsumme: 12.50\n");
    EXPECT_TRUE(dateiLesen(ziel).contains("<Nm>Stadtwerke Koeln</Nm>"));

    // Without the option row 1 is a record, and its BIC is no amount.
    l = cli({"sepa-erstellen", mappe, "-o", ziel, "--arbeitsverzeichnis", dir.path()});
    EXPECT_EQ(l.code, 1);
    EXPECT_NE(l.fehler.find("Zeile 1: 'BYLADEM1001' ist kein gültiger Betrag"), std::string::npos) << l.fehler;

    // The cover sheet of the same workbook names the originator of its first row.
    const QString zettel = dir.filePath("zettel.txt");
    l = cli({"drucken", mappe, "--begleitzettel", "--text", "-o", zettel, "--auftraggeber-zeile"});
    ASSERT_EQ(l.code, 0) << l.fehler;
    // The text form is Windows-1252, decoded before searching for the umlaut.
    const QString text = ausWin1252(dateiLesen(zettel));
    EXPECT_TRUE(text.contains("Stadtwerke Köln")) << text.toStdString();
    EXPECT_TRUE(text.contains("12,50")) << text.toStdString();
}

TEST(ListenCli, ProviaBanksammelliste)
{
    QTemporaryDir dir;
    const QString liste = dir.filePath("bsl.txt"), ziel = dir.filePath("lohn.xml");
    const QString trenner(136, u'-');
    // Fixed columns: originator BIC at 43 and IBAN at 61; the record's name at 15 and first name
    // at 46, its key at 4, purpose at 12 and amount at 128. Separators of 136 dashes enclose the
    // record.
    const QStringList z{zeile({{1, " PR "}, {9, "0042"}, {16, "Stadtwerke Köln GmbH"}}),
                        "",
                        "",
                        "",
                        zeile({{43, "BYLADEM1001"}, {61, "DE02120300000000202051"}}),
                        trenner,
                        zeile({{15, "Name1"}}),
                        "BIC IBAN",
                        "Schl",
                        zeile({{15, "Müller"}, {46, "Jürgen"}}),
                        zeile({{43, "COBADEFFXXX"}, {61, "DE89370400440532013000"}}),
                        zeile({{4, "53"}, {12, "Lohn"}, {128, "1.234,56"}}),
                        trenner,
                        "",
                        "   *** Summe ***",
                        zeile({{128, "1.234,56"}})};
    dateiSchreiben(liste, inWin1252(z.join("\r\n")));
    Lauf l
        = cli({"sepa-erstellen", liste, "-o", ziel, "--ausfuehrung", "02.02.2024", "--arbeitsverzeichnis", dir.path()});
    ASSERT_EQ(l.code, 0) << l.fehler;
    EXPECT_EQ(l.aus, "Anzahl Datensätze: 1\nKontrollsumme: 1234.56\n");
    const QByteArray xml = dateiLesen(ziel);
    EXPECT_TRUE(xml.contains("<Nm>Stadtwerke Koeln GmbH</Nm>"));
    // Surname and first name are joined with a comma, with umlauts transliterated.
    EXPECT_TRUE(xml.contains("<Nm>Mueller, Juergen</Nm>"));
    // The record carries 53 in its key column, and the file is expected to hold purpose code SALA.
    EXPECT_TRUE(xml.contains("<Cd>SALA</Cd>"));

    l = cli({"pruefen", liste, "--arbeitsverzeichnis", dir.path()});
    EXPECT_EQ(l.code, 0) << l.fehler;
    EXPECT_NE(l.aus.find("Keine Fehler gefunden."), std::string::npos);
}
