/*
 * Tests the import of the Bundesbank bank-code file: fixed-width lines come from bbZeile or from
 * fixture and reference files, go through blzImportieren into a BLZVerzeichnis, and are read back
 * record by record through saetze as comparable Satz values. Each test gets a fresh temporary
 * folder where the import writes its table file and its deletions info file. The tests cover
 * record counts, field cuts, order by bank code, that a failed import leaves table and file as
 * they were, the button flow through scripted dialogs, and the deletions list built from the
 * change flags.
 */
#include "bankcodes/BLZImport.h"

#include "platform/TextDatei.h"
#include "platform/VeldraFehler.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The string macro is joined with the literal at compile time, so this is the test-data folder
// ending in a slash, ready to have a file name appended.
const QString kDaten = QStringLiteral(VELDRA_TESTDATEN "/bankdaten/");

// A line of the Bundesbank file with the fields at their positions (168 characters).
QByteArray bbZeile(const char* blz, const QString& bez = "Testbank", const QString& ort = "Ort",
                   const QString& kurz = "Testbank Ort", const char* bic = "TESTDEFFXXX", const char* pz = "09",
                   const char* nach = "00000000")
{
    // The field widths add up to 8+1+58+5+35+27+5+11+2+8+8 = 168; leftJustified with truncation
    // pads or cuts each field so the next one always starts at its fixed column. Inside "000001U0"
    // the 'U' lands on column 159, the change flag the deletion test overwrites.
    QString z = QString::fromLatin1(blz).leftJustified(8, u' ', true) + u'1' + bez.leftJustified(58, u' ', true)
        + QStringLiteral("12345") + ort.leftJustified(35, u' ', true) + kurz.leftJustified(27, u' ', true)
        + QStringLiteral("00000") + QString::fromLatin1(bic).leftJustified(11, u' ', true)
        + QString::fromLatin1(pz).leftJustified(2, u' ', true) + QStringLiteral("000001U0")
        + QString::fromLatin1(nach).leftJustified(8, u' ', true);
    // Latin-1 gives one byte per character, so umlauts in names do not shift the byte columns.
    return z.toLatin1();
}

// One table record as plain values; the defaulted == lets whole vectors of records be compared
// field by field.
struct Satz {
    int id, blz;
    QString bez, bezKurz, plz, ort, bic, pzKto, pzIban;
    int nachBlz;
    bool operator==(const Satz&) const = default;
};

// gtest picks up this overload to print a Satz in failure output, fields joined by '|'.
void PrintTo(const Satz& s, std::ostream* os)
{
    *os << s.id << "|" << s.blz << "|"
        << QStringList{s.bez, s.bezKurz, s.plz, s.ort, s.bic, s.pzKto, s.pzIban}.join('|').toStdString() << "|"
        << s.nachBlz;
}

// Walks the table's own cursor from first to end, so the records come out in the table's current
// order and the cursor is left past the end.
std::vector<Satz> saetze(Tabelle& t)
{
    std::vector<Satz> s;
    for (t.erster(); !t.amEnde(); t.naechster())
        s.push_back({t.ganzzahl(u"ID"), t.ganzzahl(u"BLZ"), t.text(u"Bez"), t.text(u"BezKurz"), t.text(u"PLZ"),
                     t.text(u"Ort"), t.text(u"BIC"), t.text(u"PZKto"), t.text(u"PzIBAN"), t.ganzzahl(u"NachBLZ")});
    return s;
}

class BLZImport : public ::testing::Test {
protected:
    // Writes the bytes into the temporary folder and returns the full path; the loops pass the
    // same name "bb.txt" for every case.
    QString datei(const QString& name, const QByteArray& inhalt)
    {
        const QString pfad = dir.filePath(name);
        dateiSchreiben(pfad, inhalt);
        return pfad;
    }
    // Where blzImportieren writes the table when given dir.path() as its target folder.
    QString tabellenDatei() const { return dir.filePath(kBLZDatenbankDatei); }

    QTemporaryDir dir;
    BLZVerzeichnis verzeichnis;
};

} // namespace

TEST_F(BLZImport, FixtureWirdGelesenGeschnittenUndNachBLZGeordnet)
{
    // Every progress value is kept so the test can check they never go down and finish at 100.
    std::vector<int> fortschritt;
    const int anzahl
        = blzImportieren(verzeichnis, kDaten + "blz-klein.txt", dir.path(), [&](int p) { fortschritt.push_back(p); });
    // Eight lines, one of them the skipped "00000000" line: the count is of records, not lines.
    EXPECT_EQ(anzahl, 7);
    // ID 2 is missing because the second line of the fixture is skipped; records 3/4 and 6/7 share
    // a bank code and stay in the order they had in the file.
    const std::vector<Satz> erwartet = {
        // IDs are line numbers, so the skipped line 2 leaves a gap; bank codes of two lines keep file order.
        {1, 10000000, "Bundesbank", "BBk Berlin", "10591", "Berlin", "MARKDEF1100", "09", "", 0},
        {5, 10040000, "Commerzbank, Filiale Berlin 1", "Commerzbank Fil. Ber", "10891", "Berlin", "COBADEBBXXX", "13",
         "", 0},
        {8, 13061088, "Raiffeisenbank Wismar -alt-", "VB u Raiffbk -alt-", "23952", "Wismar", "GENODEF1HWR", "32", "",
         13061078},
        // Name of 58 characters kept whole, short name of 27 cut to 20, place of 35 cut to 29; no BIC is empty.
        {6, 20041111, "Eine Bank mit einem sehr langen Namen, der die Spalte ganz", "Kurzname mit 27 Zeic", "25449",
         "Ortsname mit fünfunddreißig Z", "", "13", "", 0},
        {7, 20041111, "Commerzbank - GF comdirect", "Commerzbank - GF com", "25449", "Quickborn", "COBADEHDXXX", "13",
         "", 0},
        {3, 37040044, "Commerzbank", "Commerzbank Köln", "50447", "Köln", "COBADEFFXXX", "13", "", 0},
        {4, 37040044, "Commerzbank", "Commerzbank Brühl Rh", "50321", "Brühl", "", "13", "", 0},
    };
    EXPECT_EQ(saetze(verzeichnis.tabelle), erwartet);
    EXPECT_EQ(verzeichnis.tabelle.sortierung(), QStringList{"BLZ"});
    EXPECT_FALSE(verzeichnis.geladen); // the flag belongs to the start-up
    ASSERT_FALSE(fortschritt.empty());
    EXPECT_TRUE(std::is_sorted(fortschritt.begin(), fortschritt.end()));
    EXPECT_EQ(fortschritt.back(), 100);

    // The file written is what the start-up loads.
    BLZVerzeichnis neu;
    // Loading from the same folder proves the written table round-trips; an empty fehler text
    // means the load succeeded.
    const BLZLadeErgebnis geladen = blzVerzeichnisLaden(neu, dir.path());
    EXPECT_TRUE(geladen.fehler.isEmpty());
    EXPECT_TRUE(neu.geladen);
    EXPECT_EQ(geladen.datensaetzeText, "7 Datensätze");
    EXPECT_EQ(saetze(neu.tabelle), erwartet);
}

TEST_F(BLZImport, LetzteZeileEinzeiligeDateiUndLeerzeilenAmEnde)
{
    // Line-ending variants that must all import: trailing CRLF optional, trailing blank or
    // space-only lines ignored, bare LF accepted, and a line longer than 168 characters.
    struct Fall {
        const char* name;
        QByteArray inhalt;
        int anzahl;
    } faelle[] = {
        {"letzte Zeile ohne Umbruch", bbZeile("10000000") + "\r\n" + bbZeile("20000000"), 2},
        {"eine Zeile", bbZeile("10000000"), 1},
        {"Leerzeilen am Ende", bbZeile("10000000") + "\r\n\r\n   \r\n", 1},
        {"nur LF", bbZeile("10000000") + "\n" + bbZeile("20000000") + "\n", 2},
        {"Zeile bis zur IBAN-Regel", bbZeile("10000000") + "000100", 1},
    };
    // Each case imports into the same directory, so after the loop the table holds only the last
    // case's single record.
    for (const Fall& f : faelle) {
        EXPECT_EQ(blzImportieren(verzeichnis, datei("bb.txt", f.inhalt), dir.path()), f.anzahl) << f.name;
    }
    // The last case's six characters past column 168 end up in the PzIBAN field of its one record.
    EXPECT_EQ(verzeichnis.tabelle.text(u"PzIBAN"), "000100");
}

TEST_F(BLZImport, FehlschlagLaesstTabelleUndDateiUnberuehrt)
{
    // A good import first sets the baseline: 7 records in the table and the table file's bytes
    // saved for comparison.
    ASSERT_EQ(blzImportieren(verzeichnis, kDaten + "blz-klein.txt", dir.path()), 7);
    const QByteArray vorher = dateiLesen(tabellenDatei());

    // Unlike trailing blank lines, a blank line in the middle is parsed as a record and fails on
    // its empty number field; a line cut to 120 characters fails the same way.
    struct Fall {
        const char* name;
        QByteArray inhalt;
        const char* meldungTeil;
    } faelle[] = {
        {"leere Datei", "", "enthält keine Bankleitzahlen"},
        {"nur Leerzeilen", "\r\n\r\n", "enthält keine Bankleitzahlen"},
        {"nur übersprungene Zeilen", bbZeile("00000000"), "enthält keine Bankleitzahlen"},
        {"BLZ keine Zahl", bbZeile("10000000") + "\r\n" + bbZeile("1000000X"),
         "Zeile 2: '1000000X' ist kein gültiger Integerwert"},
        {"kurze Zeile", bbZeile("10000000") + "\r\n" + bbZeile("20000000").left(120),
         "Zeile 2: '' ist kein gültiger Integerwert"},
        {"Leerzeile mitten drin", bbZeile("10000000") + "\r\n\r\n" + bbZeile("20000000"),
         "Zeile 2: '' ist kein gültiger Integerwert"},
        {"Nachfolger keine Zahl", bbZeile("10000000", "B", "O", "K", "X", "09", "0000 00X"), "Zeile 1: '0000 00X'"},
    };
    // Each failing case must throw with both the specific text and the note that the table stays
    // unchanged, and must leave the count and the file bytes as they were.
    for (const Fall& f : faelle) {
        try {
            blzImportieren(verzeichnis, datei("bb.txt", f.inhalt), dir.path());
            ADD_FAILURE() << f.name << ": kein Fehler";
        } catch (const VeldraFehler& e) {
            EXPECT_TRUE(e.meldung().contains(f.meldungTeil)) << f.name << ": " << e.meldung().toStdString();
            EXPECT_TRUE(e.meldung().contains("bleibt unverändert")) << f.name;
        }
        EXPECT_EQ(verzeichnis.tabelle.anzahl(), 7) << f.name;
        EXPECT_EQ(dateiLesen(tabellenDatei()), vorher) << f.name;
    }

    // A file that cannot be read, and a table file that cannot be written.
    EXPECT_THROW(blzImportieren(verzeichnis, dir.filePath("fehlt.txt"), dir.path()), VeldraFehler);
    // A target folder that does not exist makes the table write fail after a good parse, and the
    // table still keeps the fixture records.
    EXPECT_THROW(blzImportieren(verzeichnis, datei("bb.txt", bbZeile("10000000")), dir.filePath("gibtsnicht/tief")),
                 VeldraFehler);
    EXPECT_EQ(verzeichnis.tabelle.anzahl(), 7);
    EXPECT_EQ(verzeichnis.tabelle.ganzzahl(u"BLZ"), 10000000);
    EXPECT_EQ(dateiLesen(tabellenDatei()), vorher);
}

TEST_F(BLZImport, KnopfFragtNachDateiMeldetAnzahlOderFehler)
{
    // SkriptDialoge plays back prepared answers and logs every dialog it was asked to show.
    SkriptDialoge dialoge;
    QStringList panel;
    auto panelText = [&](const QString& t) { panel << t; };

    // A cancelled file dialog: nothing on the panel, exactly one open-dialog entry, and no table
    // file written.
    dialoge.antworteAbbrechen();
    BLZEinlesenErgebnis e = BtnBLZeinlesenClick(verzeichnis, dialoge, dir.path(), panelText);
    EXPECT_FALSE(e.eingelesen);
    EXPECT_TRUE(panel.isEmpty());
    ASSERT_EQ(dialoge.protokoll().size(), 1u);
    EXPECT_EQ(dialoge.protokoll()[0].art, "oeffnen");
    EXPECT_EQ(dialoge.protokoll()[0].text, "Neue BLZ-Datei in Datenbank einlesen");
    EXPECT_EQ(dialoge.protokoll()[0].filterIndex, 1);
    EXPECT_TRUE(dialoge.protokoll()[0].vorschlag.isEmpty()); // never the program's own folder
    EXPECT_FALSE(QFile::exists(tabellenDatei()));

    // Clearing the log before each run makes the counts below refer to that run only.
    dialoge.leeren();
    dialoge.antworte(kDaten + "blz-klein.txt");
    e = BtnBLZeinlesenClick(verzeichnis, dialoge, dir.path(), panelText);
    EXPECT_TRUE(e.eingelesen);
    EXPECT_EQ(e.datensaetzeText, "7 Datensätze");
    EXPECT_EQ(panel, QStringList{"Bitte warten. Konvertierung läuft..."});
    EXPECT_EQ(dialoge.texte("information"), QStringList{"7 Datensätze eingelesen"});

    dialoge.leeren();
    // A broken second line makes the import fail; the reported record count is still that of the
    // table from the previous run.
    dialoge.antworte(datei("kaputt.txt", bbZeile("10000000") + "\r\n" + bbZeile("ABCDEFGH")));
    e = BtnBLZeinlesenClick(verzeichnis, dialoge, dir.path(), panelText);
    EXPECT_FALSE(e.eingelesen);
    EXPECT_EQ(e.datensaetzeText, "7 Datensätze"); // the panel goes back to the table it still shows
    ASSERT_EQ(dialoge.texte("fehler").size(), 1);
    EXPECT_TRUE(dialoge.texte("fehler")[0].contains("Zeile 2: 'ABCDEFGH' ist kein gültiger Integerwert"));
    EXPECT_EQ(verzeichnis.tabelle.anzahl(), 7);
}

TEST_F(BLZImport, BundesbankDateiDerReferenz)
{
    const QString referenz = QStringLiteral(VELDRA_REFERENZ "/bundesbank/blz_2026_06.txt");
    ASSERT_TRUE(QFile::exists(referenz)) << referenz.toStdString();
    const QByteArray inhalt = dateiLesen(referenz);
    // Lines starting with "00000000" are not records, so the expected count is all lines minus
    // those.
    int uebersprungen = 0;
    const QList<QByteArrayView> zeilen = zeilenTeilen(inhalt);
    for (QByteArrayView z : zeilen)
        uebersprungen += z.startsWith("00000000");
    EXPECT_EQ(blzImportieren(verzeichnis, referenz, dir.path()), zeilen.size() - uebersprungen);
    EXPECT_EQ(zeilen.size(), 13877);

    // nachschlagen moves the current record to the bank code; aktueller reads that record.
    EXPECT_TRUE(verzeichnis.nachschlagen("37040044"));
    EXPECT_EQ(verzeichnis.aktueller()->bic, "COBADEFFXXX");
    EXPECT_EQ(verzeichnis.aktueller()->pzKto, "13");
    EXPECT_EQ(verzeichnis.aktueller()->bezKurz, "Commerzbank Köln");
    // The branches follow their head office, without a BIC of their own.
    const auto bank = verzeichnis.gleicheBLZabAktuellem();
    ASSERT_GT(bank.size(), 1u);
    EXPECT_EQ(bank[1]->bic, "");
}

// The import writes the deletions of the file it read, dated by the file's name, and the list shows them.
TEST_F(BLZImport, LoeschungenAusDerBundesbankDatei)
{
    // The date comes from year, month and an optional day in the file name, with '_' or '-' and
    // any case; no pattern or month 13 gives an invalid QDate.
    const std::pair<const char*, QDate> namen[] = {
        {"blz_2026_06.txt", QDate(2026, 6, 1)},
        {"/pfad/blz_2020_04_20.txt", QDate(2020, 4, 20)},
        {"BLZ-2025-12.TXT", QDate(2025, 12, 1)},
        {"bankleitzahlen.txt", QDate()},
        {"blz_2026_13.txt", QDate()},
    };
    for (const auto& [name, datum] : namen)
        EXPECT_EQ(blzAusgabeDatum(QString::fromUtf8(name)), datum) << name;

    // Two lines of one deleted bank code, one with a successor, one kept.
    QByteArray datei = bbZeile("10000000") + "\r\n"
        + bbZeile("20000000", "Weg", "Ort", "Weg", "WEGXDEFFXXX", "09", "30000000") + "\r\n"
        + bbZeile("20000000", "Weg Filiale") + "\r\n" + bbZeile("30000000") + "\r\n";
    // The change flag stands at position 159: D for the two lines of 20000000.
    qsizetype start = 0;
    // start is the offset of each line; index 158 is column 159, the change flag. Every line ends
    // in CRLF, so indexOf always finds the next start.
    for (int zeile = 0; zeile < 4; ++zeile) {
        if (zeile == 1 || zeile == 2)
            datei[start + 158] = 'D';
        start = datei.indexOf("\r\n", start) + 2;
    }
    // This file name makes the deletions dated 01.06.2026.
    const QString pfad = dir.filePath("blz_2026_06.txt");
    dateiSchreiben(pfad, datei);
    // Lines flagged D are still imported as records, so all four count.
    EXPECT_EQ(blzImportieren(verzeichnis, pfad, dir.path()), 4);
    // Header, the Stand and zum dates, then one line per deleted bank code with its successor: the
    // two D lines of 20000000 give a single entry, taking 30000000 from the line that names one.
    EXPECT_EQ(dateiLesen(dir.filePath("VELDRA_BLZ_INFO.txt")),
              "L\xf6schungen BLZ;Nachfolge-BLZ\r\nStand;01.06.2026\r\nzum;01.06.2026\r\n20000000;30000000\r\n");
    // The directory shows them at once, as after a start.
    EXPECT_EQ(verzeichnis.versionsInfo, "Bankleitzahlendatenbank Stand 01.06.2026");
    EXPECT_EQ(verzeichnis.loeschDatum(), "01.06.2026");
    // One row heads the list, so a single deleted bank code makes two rows.
    EXPECT_EQ(verzeichnis.loeschungen.zeilen(), 2);
    EXPECT_EQ(verzeichnis.loeschungen.zelle(0, 1), "20000000");
    EXPECT_EQ(verzeichnis.loeschungen.zelle(1, 1), "30000000");

    // The real file: every deleted bank code once.
    const QString referenz = QStringLiteral(VELDRA_REFERENZ "/bundesbank/blz_2026_06.txt");
    // Importing the reference file writes the info file again for that file.
    blzImportieren(verzeichnis, referenz, dir.path());
    const QList<QByteArray> zeilen = dateiLesen(dir.filePath("VELDRA_BLZ_INFO.txt")).split('\n');
    // Splitting on '\n' leaves the '\r' of each CRLF on the line.
    EXPECT_EQ(zeilen[1], "Stand;01.06.2026\r");
    QSet<QByteArray> geloescht;
    const QByteArray inhalt = dateiLesen(referenz);
    // A set keeps each deleted bank code once, however many lines carry the D flag; lines too
    // short to reach column 159 are skipped.
    for (QByteArrayView z : zeilenTeilen(inhalt))
        if (z.size() >= 159 && z[158] == 'D')
            geloescht.insert(z.first(8).toByteArray());
    // Minus one for the heading row.
    EXPECT_EQ(verzeichnis.loeschungen.zeilen() - 1, geloescht.size());
    EXPECT_GT(geloescht.size(), 10);
}
