/*
 * Exercises the CSV open and save commands of the transfer list end to end. A scripted dialog
 * object holds queued answers (paths, yes or no, cancel), and the commands take them in the order
 * they ask. Files are written into a temporary directory, and results are read back through the
 * list's cells, its status fields and the logged dialog texts. The cases cover byte-exact
 * Windows-1252 output and the switch to UTF-8 with a byte-order mark, German amount checks with
 * file line numbers, the question when the first line looks like a record, and that failed or
 * cancelled opens leave the list as it was.
 */
#include "exchange/CsvDatei.h"
#include "exchange/SepaImport.h"
#include "platform/TextDatei.h"
#include "platform/VeldraFehler.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Two records under the standard headings. Their amounts 1.234,56 and 0,44 give the total 1.235,00
// expected after reopening. The umlauts in name and heading show up as single Windows-1252 bytes
// in the saved file.
UeberweisungsListe zweiDatensaetze()
{
    UeberweisungsListe l;
    l.ueberschriftenSetzen();
    l.anhaengen({"Müller", "DE89 3704 0044 0532 0130 00", "COBADEFFXXX", "1.234,56", "17", "SALA", "Lohn"});
    l.anhaengen({"Schmidt", "DE02 1203 0000 0000 2020 51", "BYLADEM1001", "0,44", "0", "", "Rente"});
    return l;
}

// Returns the message of a VeldraFehler thrown by f, or an empty string when f returns normally.
// Any other exception passes through and fails the test.
QString meldungVon(const std::function<void()>& f)
{
    try {
        f();
    } catch (const VeldraFehler& e) {
        return e.meldung();
    }
    return {};
}

// Every cell of every row (hidden ones too), the status fields and the column count: what a failed open
// must leave alone.
QStringList zustand(const UeberweisungsListe& l)
{
    QStringList z;
    for (int r = 0; r < l.tabelle.zeilen(); ++r)
        z << l.tabelle.zeile(r).join(u'|');
    // The column count is part of the state, so a change of width alone also shows up as a
    // difference.
    z << l.statusFeld(0) << l.statusFeld(1) << QString::number(l.tabelle.spalten());
    return z;
}

// Each test gets its own temporary directory and scripted dialog. datei writes the given bytes
// under a name there and returns the full path.
class Csv : public ::testing::Test {
protected:
    QTemporaryDir dir;
    SkriptDialoge dialoge;

    QString datei(const char* name, QByteArrayView inhalt)
    {
        const QString pfad = dir.filePath(name);
        dateiSchreiben(pfad, inhalt);
        return pfad;
    }
    // Only the path is queued. A test whose list is marked changed must queue the answer to the
    // change question before calling this, as GeaenderteListeNurNachRueckfrage does.
    QString oeffnen(UeberweisungsListe& l, const QString& pfad)
    {
        dialoge.antworte(pfad);
        return PopSCVoeffnen(l, dialoge);
    }
};

} // namespace

TEST_F(Csv, SpeichernUndWiederOeffnen)
{
    const QString pfad = dir.filePath("liste.csv");
    QString letzter;
    UeberweisungsListe l = zweiDatensaetze();
    dialoge.antworte(pfad);
    // ActSpeicherCSV returns the chosen path, here the one just queued, and records it as the last
    // path.
    EXPECT_EQ(ActSpeicherCSV(l, dialoge, letzter), pfad);
    EXPECT_FALSE(l.geaendert());
    EXPECT_EQ(dialoge.protokoll().back().text, "Überweisungsdaten als csv-Datei speichern");
    EXPECT_EQ(dialoge.protokoll().back().filterIndex, 2);
    // A plain list stays Windows-1252, byte for byte.
    EXPECT_EQ(dateiLesen(pfad),
              "Empf\xe4nger;IBAN;BIC;Betrag;ID;Verw.-Code;Verwendungszweck\r\n"
              "M\xfcller;DE89 3704 0044 0532 0130 00;COBADEFFXXX;1.234,56;17;SALA;Lohn\r\n"
              "Schmidt;DE02 1203 0000 0000 2020 51;BYLADEM1001;0,44;0;;Rente\r\n");

    // A different list with its own row and origin entry, so a reopen that merged instead of
    // replacing would show.
    UeberweisungsListe neu;
    neu.ueberschriftenSetzen();
    neu.anhaengen({"Alt", "", "", "1,00"});
    neu.setzeGeaendert(false); // as if it had come from a file: nothing to ask
    neu.setzeStatusFeld(3, kErstelltVon + "Lohnprogramm"); // where the list before came from
    EXPECT_EQ(oeffnen(neu, pfad), pfad);
    // Opening a CSV clears status field 3, the origin entry set just before.
    EXPECT_EQ(neu.statusFeld(3), "");
    EXPECT_EQ(dialoge.texte("frage"), QStringList());
    EXPECT_EQ(dialoge.protokoll().back().text, "csv-Datei öffnen");
    EXPECT_EQ(neu.anzahl(), 2);
    EXPECT_FALSE(neu.geaendert());
    EXPECT_EQ(neu.statusFeld(0), "Anzahl Datensätze: 2");
    // The total is 1.234,56 + 0,44 = 1.235,00.
    EXPECT_EQ(neu.statusFeld(1), "Summe Betrag: 1.235,00");
    // Cell for cell, including headings and column count, the reopened list equals the saved one.
    EXPECT_EQ(zustand(neu), zustand(l));
}

TEST_F(Csv, JedesZeichenBleibt)
{
    UeberweisungsListe l;
    l.ueberschriftenSetzen();
    l.anhaengen({"Łukasz; Zoë", "DE89 3704 0044 0532 0130 00", "COBADEFFXXX", "1,00", "0", "", "Gehalt \"Januar\""});
    l.anhaengen({"\"Zitat\" vorn", "DE02 1203 0000 0000 2020 51", "", "2,00", "0", "SALA", "Zeile 1\r\nZeile 2"});
    l.anhaengen({" Blanks ", "DE02 1203 0000 0000 2020 51", "", "3,00", "0", "", "Ã¼ bleibt Ã¼"});
    // Ł has no Windows-1252 byte, so the whole file is written as UTF-8 behind a byte-order mark,
    // headings included.
    const QByteArray bytes = csvInhalt(l);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"
                                 "Empf\xC3\xA4nger;IBAN;"));
    // A field containing ; is enclosed in quotes.
    EXPECT_TRUE(bytes.contains("\r\n\"\xC5\x81ukasz; Zo\xC3\xAB\";DE89")) << bytes.constData();
    // Quotes inside a field are doubled and the field is enclosed in quotes.
    EXPECT_TRUE(bytes.contains(";\"Gehalt \"\"Januar\"\"\"\r\n")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("\r\n\"\"\"Zitat\"\" vorn\";")) << bytes.constData();
    // A line break inside a field is written as it stands, protected by the quotes around the
    // field.
    EXPECT_TRUE(bytes.contains(";\"Zeile 1\r\nZeile 2\"\r\n")) << bytes.constData();

    UeberweisungsListe neu;
    oeffnen(neu, datei("alle.csv", bytes));
    // Reading the UTF-8 file back gives every text exactly, including the blanks around " Blanks
    // ".
    EXPECT_EQ(zustand(neu), zustand(l));

    // Characters the code page holds, but whose bytes would read back as UTF-8, go as UTF-8 too.
    UeberweisungsListe latin;
    // A four-column heading of its own, set directly instead of the standard headings.
    latin.tabelle.setzeZeile(0, {"Name", "IBAN", "BIC", "Betrag"});
    latin.anhaengen({"MÃ¼ller", "", "", "1,00"});
    EXPECT_TRUE(csvInhalt(latin).startsWith("\xEF\xBB\xBF"));
    oeffnen(neu, datei("latin.csv", csvInhalt(latin)));
    // Cell (0,1) is the recipient of the first record, and it comes back exactly as written.
    EXPECT_EQ(neu.tabelle.zelle(0, 1), "MÃ¼ller");
}

TEST_F(Csv, BetraegeDeutschOderAbgelehnt)
{
    const QByteArray kopf = "Empf\xe4nger;IBAN;BIC;Betrag;ID;Verw.-Code;Verwendungszweck\r\n";
    const QString fehler = "'%1' ist kein gültiger Betrag (deutsche Schreibweise, z. B. 1.234,56)";
    const struct {
        const char* was;
        QByteArray zeilen;
        QString meldung; // after "Die Datei PFAD wurde nicht geöffnet: "
    } faelle[] = {
        {"a point as decimal separator", "A;;;1,00\r\nB;;;2,00\r\nC;;;3,00\r\nD;;;12.50\r\n",
         "1 Zeile ohne gültigen Betrag.\nZeile 5: " + fehler.arg("12.50")},
        {"missing, blank, text, sign, three decimals, a short field",
         "A;;;\r\nB;;; \r\nC;;;zehn\r\nD;;;-5,00\r\nE;;;1,005\r\nF;x\r\n",
         "6 Zeilen ohne gültigen Betrag.\nZeile 2: Betrag fehlt\nZeile 3: Betrag fehlt\nZeile 4: " + fehler.arg("zehn")
             + "\nZeile 5: " + fehler.arg("-5,00") + "\nZeile 6: " + fehler.arg("1,005") + "\nZeile 7: Betrag fehlt"},
        {"the file line, also after a line break inside quotes", "\"A\r\nB\";;;1,00\r\nC;;;1.5\r\n",
         "1 Zeile ohne gültigen Betrag.\nZeile 4: " + fehler.arg("1.5")},
    };
    // csvListeLesen alone throws the whole message, with the path in front of the case's expected
    // text.
    for (const auto& f : faelle) {
        const QString pfad = datei("betrag.csv", kopf + f.zeilen);
        EXPECT_EQ(meldungVon([&] { csvListeLesen(dateiLesen(pfad), pfad); }),
                  "Die Datei " + pfad + " wurde nicht geöffnet: " + f.meldung)
            << f.was;
    }

    // Many: the first 20 and how many more.
    QByteArray viele = kopf;
    for (int i = 0; i < 25; ++i)
        viele += "X;;;" + QByteArray::number(i) + ".5\r\n";
    const QString m = meldungVon([&] { csvListeLesen(viele, "viele.csv"); });
    EXPECT_TRUE(m.startsWith("Die Datei viele.csv wurde nicht geöffnet: 25 Zeilen ohne gültigen Betrag.\nZeile 2: "));
    EXPECT_TRUE(m.endsWith("\nZeile 21: " + fehler.arg("19.5") + "\n… und 5 weitere.")) << m.toStdString();

    // Every German notation keeps its value; the list holds it as amount text.
    UeberweisungsListe l;
    // Blanks around the amount, a missing integer part and missing thousands points are all
    // accepted. Every amount is stored with two decimals and regrouped thousands.
    oeffnen(l, datei("gut.csv", kopf + "A;;;1.234,5\r\nB;;; 7 \r\nC;;;,5\r\nD;;;1234567,89\r\nE;;;12.345.678,90\r\n"));
    QStringList betraege;
    for (int z = 1; z <= l.anzahl(); ++z)
        betraege << l.tabelle.zelle(3, z);
    EXPECT_EQ(betraege, (QStringList{"1.234,50", "7,00", "0,50", "1.234.567,89", "12.345.678,90"}));
    // 1.234,50 + 7,00 + 0,50 + 1.234.567,89 + 12.345.678,90 = 13.581.488,79.
    EXPECT_EQ(l.statusFeld(1), "Summe Betrag: 13.581.488,79");
}

TEST_F(Csv, ErsteZeileMitDatenWirdGefragt)
{
    // The first line holds an IBAN and an amount, so it looks like a record. The last two lines
    // are blank or hold only separators.
    const QString pfad = datei("ohne-kopf.csv", "A;DE89370400440532013000;X;12,50;;\r\nB;;Y;1,00;;\r\n\r\n;;;;;;\r\n");
    // Nein: the line is the heading, as always; trailing blank lines are no records.
    UeberweisungsListe l;
    dialoge.antworte(pfad);
    // false answers the first-line question with Nein.
    dialoge.antworte(false);
    EXPECT_EQ(PopSCVoeffnen(l, dialoge), pfad);
    ASSERT_EQ(dialoge.texte("frage").size(), 1);
    EXPECT_EQ(
        dialoge.texte("frage")[0],
        "Die erste Zeile der Datei " + pfad
            + " sieht nicht wie eine Überschrift aus, sondern wie ein Datensatz: "
              "„A“, IBAN DE89370400440532013000, Betrag 12,50.\n\nAls Datensatz übernehmen?\nJa: Die Zeile wird ein "
              "Datensatz, die Liste erhält die üblichen Spaltenüberschriften.\nNein: Die Zeile wird die Überschrift "
              "der Liste.");
    // Six columns, because the file's lines hold six fields.
    EXPECT_EQ(l.tabelle.spalten(), 6);
    EXPECT_EQ(l.tabelle.zeile(0).join(u'|'), "A|DE89370400440532013000|X|12,50||"); // the heading is not regrouped
    // Only line B remains a record, so the count is 1 and the total 1,00.
    EXPECT_EQ(l.statusFeld(0), "Anzahl Datensätze: 1");
    EXPECT_EQ(l.statusFeld(1), "Summe Betrag: 1,00");
    EXPECT_EQ(l.tabelle.zelle(1, 1), "     "); // an empty IBAN becomes five blanks

    // Ja: a record, under the standard headings.
    dialoge.antworte(pfad);
    dialoge.antworte(true);
    // The list was not changed since the last open, so only the path and the first-line answer are
    // used.
    PopSCVoeffnen(l, dialoge);
    EXPECT_EQ(l.tabelle.zeile(0), UeberweisungsListe::ueberschriften());
    // The seven standard headings widen the table from six columns to seven.
    EXPECT_EQ(l.tabelle.spalten(), 7);
    EXPECT_EQ(l.tabelle.zelle(1, 1), "DE89 3704 0044 0532 0130 00");
    // Both lines are records now: 12,50 + 1,00 = 13,50.
    EXPECT_EQ(l.statusFeld(0), "Anzahl Datensätze: 2");
    EXPECT_EQ(l.statusFeld(1), "Summe Betrag: 13,50");

    // Without a dialog (veldra-cli) it is a record, and the caller is told.
    UeberweisungsListe cli;
    // csvLaden asks nothing and returns a note for the caller. For a file whose first line is a
    // heading it returns an empty note, as with kopf.csv below.
    EXPECT_EQ(csvLaden(cli, pfad),
              "Die erste Zeile der Datei " + pfad
                  + " ist keine Überschrift, sondern ein Datensatz "
                    "(„A“, IBAN DE89370400440532013000, Betrag 12,50); sie wurde als Datensatz übernommen.");
    EXPECT_EQ(cli.anzahl(), 2);
    EXPECT_EQ(csvLaden(cli, datei("kopf.csv", "k;IBAN;c;Betrag\r\nA;DE89370400440532013000;X;12,50\r\n")), "");
    EXPECT_EQ(cli.statusFeld(1), "Summe Betrag: 12,50");
}

TEST_F(Csv, FehlgeschlagenesOeffnenLaesstDieListeStehen)
{
    const struct {
        const char* was;
        QByteArray inhalt; // empty: the file does not exist
        QString meldungBeginn;
    } faelle[] = {
        {"missing file", {}, "Datei "},
        {"empty file", " ", "Die Datei "},
        {"blank lines only", "\r\n;;;;;;\r\n", "Die Datei "},
        {"a refused amount in the last line", "k;i;b;Betrag\r\nA;;;1,00\r\nB;;;1.00\r\n", "Die Datei "},
        {"broken UTF-8 after a byte-order mark", "\xEF\xBB\xBFk;i;b;Betrag\r\nM\xfcller;;;1,00\r\n", "Die Datei "},
        {"a total beyond the range", "k;i;b;Betrag\r\n" + QByteArray("A;;;999.999.999.999,99\r\n").repeated(1000),
         "Die Summe der Beträge ist zu groß."},
    };
    for (const auto& f : faelle) {
        UeberweisungsListe l = zweiDatensaetze();
        l.tabelle.setzeZelle(0, 0, "Eigene Überschrift");
        const QStringList vorher = zustand(l);
        // A null inhalt names a path that is never written.
        const QString pfad = f.inhalt.isNull() ? dir.filePath("fehlt.csv") : datei("fehler.csv", f.inhalt);
        dialoge.antworte(true); // discard the changes
        dialoge.antworte(pfad);
        const QString m = meldungVon([&] { PopSCVoeffnen(l, dialoge); });
        EXPECT_TRUE(m.startsWith(f.meldungBeginn)) << f.was << ": " << m.toStdString();
        EXPECT_EQ(zustand(l), vorher) << f.was;
        // The changed flag survives the failure as well.
        EXPECT_TRUE(l.geaendert()) << f.was;
    }
}

TEST_F(Csv, GeaenderteListeNurNachRueckfrage)
{
    const QString pfad = datei("neu.csv", "k;i;b;Betrag\r\nNeu;;;5,00\r\n");
    UeberweisungsListe l = zweiDatensaetze();
    const QStringList vorher = zustand(l);

    // false at the change question stops the command. It returns an empty path without opening the
    // file dialog.
    dialoge.antworte(false);
    EXPECT_EQ(PopSCVoeffnen(l, dialoge), "");
    EXPECT_EQ(dialoge.texte(), QStringList{"Die Überweisungsliste wurde geändert. Änderungen speichern?"});
    EXPECT_EQ(zustand(l), vorher); // no file dialog, nothing regrouped

    dialoge.antworte(true);
    EXPECT_EQ(oeffnen(l, pfad), pfad);
    EXPECT_EQ(l.tabelle.zelle(0, 1), "Neu");
    EXPECT_FALSE(l.geaendert());
    // leeren drops the logged dialogs, so the following check sees only the second open.
    dialoge.leeren();
    EXPECT_EQ(oeffnen(l, pfad), pfad); // unchanged since: no question
    EXPECT_EQ(dialoge.texte("frage"), QStringList());
}

TEST_F(Csv, AbgebrochenGruppiertNurVorhandeneDatensaetze)
{
    UeberweisungsListe l;
    l.ueberschriftenSetzen();
    // Cancelling the file dialog on a list that holds only the heading and its placeholder row.
    dialoge.antworteAbbrechen();
    EXPECT_EQ(PopSCVoeffnen(l, dialoge), "");
    EXPECT_TRUE(l.istLeer()); // the placeholder row gets no IBAN of blanks

    // An IBAN with uneven grouping. Even a cancelled open regroups existing records into blocks of
    // four.
    l.anhaengen({"A", "DE02 120300000000202051", "", "1,00"});
    // The appended record marks the list changed, so the change question comes before the
    // cancelled file dialog.
    dialoge.antworte(true);
    dialoge.antworteAbbrechen();
    PopSCVoeffnen(l, dialoge);
    EXPECT_EQ(l.tabelle.zelle(1, 1), "DE02 1203 0000 0000 2020 51");
    EXPECT_EQ(l.anzahl(), 1);
}

TEST_F(Csv, NichtsZuSpeichernUndWeitereFelder)
{
    QString letzter;
    UeberweisungsListe leer;
    leer.ueberschriftenSetzen();
    // Nothing to save gives an empty path and a single information message, with no file dialog.
    EXPECT_EQ(ActSpeicherCSV(leer, dialoge, letzter), "");
    EXPECT_EQ(dialoge.texte(), QStringList{"Es gibt nichts zu speichern"});
    EXPECT_EQ(dialoge.protokoll().front().art, "information");

    // A first record without a recipient is a record all the same.
    UeberweisungsListe ohneName;
    ohneName.ueberschriftenSetzen();
    ohneName.anhaengen({"", "DE02120300000000202051", "", "1,00"});
    dialoge.antworte(dir.filePath("ohne-name.csv"));
    // A non-empty path means the file was written, although the record's recipient is empty.
    EXPECT_NE(ActSpeicherCSV(ohneName, dialoge, letzter), "");

    // Cells beyond the seven fields of the list are written too, so nothing of an opened file is lost.
    UeberweisungsListe breit;
    oeffnen(breit, datei("breit.csv", "a;b;c;Betrag;e;f;g;h\r\nA;;;1,00;;;;Extra;Mehr\r\nB;;;2,00\r\n"));
    // Empty IBANs become five blanks on opening and are saved that way. Row A keeps its ninth
    // cell, and the short row B is padded with empty cells to the heading's eight columns.
    EXPECT_EQ(csvInhalt(breit), "a;b;c;Betrag;e;f;g;h\r\nA;     ;;1,00;;;;Extra;Mehr\r\nB;     ;;2,00;;;;\r\n");
    // A file of four columns is saved with four.
    UeberweisungsListe schmal;
    oeffnen(schmal, datei("schmal.csv", "Name;IBAN;BIC;Betrag\r\nA;;;1,00\r\n"));
    EXPECT_EQ(csvInhalt(schmal), "Name;IBAN;BIC;Betrag\r\nA;     ;;1,00\r\n");
}
