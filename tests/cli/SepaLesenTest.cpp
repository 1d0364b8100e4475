/*
 * Runs the veldra-cli "lesen" command on SEPA XML files and checks its printed fields, its notes
 * and errors on stderr, its exit codes and the CSV list it writes. Output is taken as raw bytes in
 * std::string, so German text and Windows-1252 bytes are compared exactly. The last test builds
 * large messages in memory, runs both the command and the library's own sepaDateiLesen on the same
 * file, and requires the command's CSV to equal csvInhalt of the library's list, or both to refuse
 * the file.
 */
#include "exchange/CsvDatei.h"
#include "exchange/SepaImport.h"
#include "platform/TextDatei.h"
#include "tests/hilfe/CliLauf.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Lauf = testhilfe::CliLaufBytes;

// The subcommand goes first; the caller passes only the file and options.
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
    // eine-zeile.xml holds two transfers, 812,40 and 1,50, giving the sum 813,90 printed below.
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
    // The file's control sum is one cent below the sum of its records: exit 2, the record count is
    // still printed and the list is still written.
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
    // Argument errors and unreadable input: each must give exit 1 with nothing on stdout.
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
        // Only the start of stderr is compared, so a message may go on after the expected text;
        // the missing-file case is checked without its line end for that reason.
        EXPECT_EQ(l.fehler.substr(0, f.fehler.size()), f.fehler);
        EXPECT_EQ(l.aus, "");
    }
    // A file that is not SEPA leaves no list behind even though -o was given.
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
    // The two messages of the container are read together: three records in all.
    EXPECT_NE(l.aus.find("Anzahl Datensätze: 3\nSumme Betrag: 350,25\n"), std::string::npos) << l.aus;

    // A refused amount: nothing is written.
    QTemporaryDir dir;
    QByteArray datei = dateiLesen(fixture("eine-zeile.xml"));
    // A decimal comma in an XML amount is refused as a whole: exit 1, nothing on stdout, no CSV
    // written.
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

namespace {

// A message of n transactions; name(i) gives the recipient of transaction i (1..n) as the file's bytes.
QByteArray nachricht(int n, const std::function<QByteArray(int)>& name, const QByteArray& anzahl,
                     bool anzahlZuletzt = false, const QByteArray& codierung = "UTF-8")
{
    // The group header with the announced count; anzahlZuletzt moves it after the payment block,
    // and anzahl may differ from n.
    const QByteArray kopf = "<GrpHdr><MsgId>M</MsgId><NbOfTxs>" + anzahl + "</NbOfTxs></GrpHdr>";
    // The encoding only goes into the XML declaration; the name bytes are written exactly as
    // given, which lets a file declare one encoding and use another.
    QByteArray x = "<?xml version=\"1.0\" encoding=\"" + codierung + "\"?>\n<Document><CstmrCdtTrfInitn>"
        + (anzahlZuletzt ? QByteArray() : kopf) + "<PmtInf><PmtInfId>P</PmtInfId><Dbtr><Nm>Firma</Nm></Dbtr>\n";
    // Amounts stay valid with two decimals: for i = 1 it is 2.11, for i = 90 it is 91.10; the
    // cents run from 10 to 99.
    for (int i = 1; i <= n; ++i)
        x += "<CdtTrfTxInf><Amt><InstdAmt Ccy=\"EUR\">" + QByteArray::number(i % 97 + 1) + "."
            + QByteArray::number(i % 90 + 10) + "</InstdAmt></Amt><Cdtr><Nm>" + name(i)
            + "</Nm></Cdtr><CdtrAcct><Id><IBAN>DE89370400440532013000</IBAN>"
              "</Id></CdtrAcct><RmtInf><Ustrd>Lohn "
            + QByteArray::number(i) + "; \"Mai\"</Ustrd></RmtInf></CdtTrfTxInf>\n";
    // The reference text holds the list's separator ';' and double quotes, so the CSV writer must
    // handle both in every record.
    return x + "</PmtInf>" + (anzahlZuletzt ? kopf : QByteArray()) + "</CstmrCdtTrfInitn></Document>\n";
}

} // namespace

// The list is written while the file is read, a few thousand records at a time: the file is the one the whole
// list would give, in every encoding it may take, and a refused file leaves nothing behind.
TEST(SepaLesen, DieListeEntstehtBeimLesen)
{
    // name(ab, anders) gives the different bytes only to transaction ab; since transactions start
    // at 1, ab = 0 leaves every recipient with the default name and its number.
    const auto name = [](int ab, const QByteArray& anders) {
        return [=](int i) { return i == ab ? anders : "Erika M\xc3\xbcller " + QByteArray::number(i); };
    };
    struct Fall {
        const char* wozu;
        QByteArray xml;
    };
    const Fall faelle[] = {
        {"Windows-1252 over several pieces", nachricht(5000, name(0, {}), "5000")},
        {"a name outside Windows-1252 late: UTF-8 from the start",
         nachricht(5000, name(4500, "\xc5\x81ukasz"), "5000")},
        {"the same in the first piece", nachricht(3, name(1, "\xc5\x81ukasz"), "3")},
        {"declared UTF-8, written in Windows-1252", nachricht(5000, name(4500, "Jos\xe9"), "5000")},
        {"the count after the transactions", nachricht(5, name(0, {}), "5", true)},
        {"fewer announced than there are", nachricht(5, name(0, {}), "3")},
        {"no transaction", nachricht(0, name(0, {}), "0")},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.wozu);
        QTemporaryDir dir;
        const QString xml = dir.filePath("ein.xml"), csv = dir.filePath("liste.csv");
        dateiSchreiben(xml, f.xml);
        const Lauf l = lesen({xml, "-o", csv});
        // The same file read in-process with the library gives the expected result for this case.
        UeberweisungsListe liste;
        liste.ueberschriftenSetzen();
        AuftraggeberDaten auftraggeber;
        const SepaLeseErgebnis e = sepaDateiLesen(xml, ImportModus::Ersetzen, liste, auftraggeber);
        // When the library reports count messages the command must refuse the file (exit 1) and
        // leave no CSV; otherwise the CSV it writes piece by piece must equal the whole list
        // written at once.
        if (!e.anzahlMeldungen(xml).isEmpty()) {
            EXPECT_EQ(l.code, 1);
            EXPECT_FALSE(QFile::exists(csv));
        } else {
            ASSERT_EQ(l.code, 0) << l.fehler;
            EXPECT_EQ(dateiLesen(csv), csvInhalt(liste));
            EXPECT_NE(l.aus.find(liste.statusFeld(0).toStdString() + "\n" + liste.statusFeld(1).toStdString() + "\n"),
                      std::string::npos);
        }
        // Nothing else is left in the folder: no temporary file.
        const QStringList dateien = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        // Only the XML, plus the CSV when it was written, may remain in the folder.
        EXPECT_EQ(dateien.size(), QFile::exists(csv) ? 2 : 1) << dateien.join(u' ').toStdString();
    }
}
