/*
 * Tests the spreadsheet import and export. .xlsx and .xls bytes become a MappenBlatt of numbered
 * rows with typed cells. mappeUmsetzen turns the sheet into list records, with an optional
 * originator row, cent rounding and collected row errors, and csvListeUebernehmen puts them into
 * an UeberweisungsListe. Workbooks come from libxlsxwriter, from XML and zip parts assembled by
 * helfer functions, or from stored test files. Further tests compare the row scanner with the XML
 * parser on fixed and randomly altered sheets, check the emptying of merged ranges against a slow
 * reference, list the messages for broken files, and round-trip exports through the reader and the
 * dialog-driven commands.
 */
#include "MappenHelfer.h"
#include "tests/GtestQt.h"

#include "exchange/ExcelDatei.h"
#include "exchange/XlsLeser.h"
#include "exchange/XlsxLeser.h"
#include "exchange/XlsxSchreiber.h"
#include "platform/Tabelle.h"
#include "platform/TextDatei.h"
#include "platform/VeldraFehler.h"
#include "stores/SpeicherTabellen.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

using A = MappenZelle::Art;

// Directory of the stored test workbooks, built from the VELDRA_TESTDATEN string literal.
const QString kDaten = QStringLiteral(VELDRA_TESTDATEN "/excel/");

// Returns the message of a thrown VeldraFehler, or an empty string when f returns normally.
QString meldungBei(const std::function<void()>& f)
{
    try {
        f();
    } catch (const VeldraFehler& e) {
        return e.meldung();
    }
    return {};
}

// Cells fill the columns from A in the order given. Columns not given keep the default cell, which
// werte shows as empty.
MappenZeile zeile(int nummer, std::initializer_list<MappenZelle> zellen)
{
    MappenZeile z;
    z.nummer = nummer;
    int s = 0;
    for (const MappenZelle& zelle : zellen)
        z.zellen[std::size_t(s++)] = zelle;
    return z;
}

MappenZelle text(const char* t)
{
    return {A::Text, QString::fromUtf8(t)};
}
// A number cell holds the file's text of the number, such as "1.005", not a double, so rounding
// can work on the digits as stored.
MappenZelle zahl(const char* t)
{
    return {A::Zahl, QString::fromLatin1(t)};
}

// A full seven-column record in which only the amount in column D varies. The default IBAN has 22
// characters, so it raises no IBAN hint.
MappenZeile datensatz(int nummer, MappenZelle betrag, const char* iban = "DE02120300000000202051")
{
    return zeile(nummer, {text("Meier"), text(iban), text("BYLADEM1001"), betrag, {}, {}, text("Lohn")});
}

// What a sheet gives as the list's rows (heading first) after it is taken over.
QList<QStringList> alsListe(const MappenBlatt& blatt, bool auftraggeberZeile = false)
{
    UeberweisungsListe liste;
    liste.ueberschriftenSetzen();
    MappenListe m = mappeUmsetzen(blatt, auftraggeberZeile, QStringLiteral("lohn.xlsx"));
    // Whether the first row was taken as a record is read before m.liste is moved away.
    const bool erste = m.liste.ersteIstDatensatz;
    csvListeUebernehmen(liste, std::move(m.liste), erste);
    QList<QStringList> zeilen;
    for (int z = 0; z < liste.tabelle.zeilen(); ++z)
        zeilen << liste.tabelle.zeile(z).mid(0, 7);
    return zeilen;
}

// Each cell is shown as the integer of its Art, a colon and its value, or empty for Leer, so the
// expectations below spell cell kinds as numbers.
QStringList werte(const MappenZeile& z)
{
    QStringList w;
    for (const MappenZelle& c : z.zellen)
        w << (c.art == A::Leer ? QString() : QStringLiteral("%1:%2").arg(int(c.art)).arg(c.wert));
    return w;
}

// A workbook written by the library the export uses, with whatever cells the test puts into it.
QByteArray mappe(const QString& pfad, const std::function<void(lxw_workbook*, lxw_worksheet*)>& fuellen)
{
    const QByteArray name = QFile::encodeName(pfad);
    lxw_workbook* m = workbook_new(name.constData());
    lxw_worksheet* blatt = workbook_add_worksheet(m, "Lohn");
    fuellen(m, blatt);
    EXPECT_EQ(workbook_close(m), LXW_NO_ERROR);
    return dateiLesen(pfad);
}

} // namespace

// ---- the conversion of cells into the list ----

TEST(MappeUmsetzen, ZahlenWerdenAufCentGerundetTexteFolgenDerBetragsregel)
{
    struct Fall {
        MappenZelle zelle;
        const char* betrag;
    } faelle[] = {
        {zahl("1234.5"), "1.234,50"},   {zahl("1.005"), "1,01"}, // halves away from zero on the digits the file holds, not on the double
        {zahl("2.675"), "2,68"},        {zahl("0.125"), "0,13"},   {zahl("0.1249999"), "0,12"},
        {zahl("1.5E3"), "1.500,00"},    {zahl("1E-3"), "0,00"},    {zahl("999999999.99"), "999.999.999,99"},
        {text("1.234,56"), "1.234,56"}, {text(" 12,5 "), "12,50"}, {zahl("7"), "7,00"},
        {zahl("0003.1"), "3,10"},       {zahl("12."), "12,00"},    {zahl("0.05"), "0,05"},
    };
    MappenBlatt blatt;
    int n = 1;
    // Row numbers start at 1, one per case, so every case becomes a record.
    for (const Fall& f : faelle)
        blatt.zeilen.push_back(datensatz(n++, f.zelle));
    const QList<QStringList> liste = alsListe(blatt);
    ASSERT_EQ(liste.size(), 1 + int(std::size(faelle)));
    // Entry 0 is the heading, so case i is found at i + 1.
    for (std::size_t i = 0; i < std::size(faelle); ++i)
        EXPECT_EQ(liste[int(i) + 1][3], QString::fromUtf8(faelle[i].betrag)) << i;

    // Beyond the largest amount, with more digits than it has, or with a stray character: no amount.
    for (const char* keiner : {"1000000000", "1000000000.00", "999999999999", "1234567890123", "1.5x", "1.234"})
        EXPECT_EQ(Mappe::zahlAlsBetrag(QString::fromLatin1(keiner)).has_value(), QByteArray(keiner) == "1.234")
            << keiner;

    // The total is the sum of the rounded amounts: 3 × 0,125 is 0,39, not 0,38.
    UeberweisungsListe l;
    MappenListe m = mappeUmsetzen(
        {{datensatz(1, zahl("0.125")), datensatz(2, zahl("0.125")), datensatz(3, zahl("0.125"))}}, false, "x");
    // true takes the first row as a record, because these rows have no heading.
    csvListeUebernehmen(l, std::move(m.liste), true);
    EXPECT_EQ(l.summe(), Betrag::ausCent(39));
}

TEST(MappeUmsetzen, JedeFehlerhafteZeileWirdGenanntUndNichtsUebernommen)
{
    MappenBlatt blatt;
    // One kind of refusal per row; row 1 is the only good one. Row 9 is refused for its column B,
    // not for its amount.
    blatt.zeilen = {
        datensatz(1, zahl("10")),
        datensatz(2, text("12.50")),
        datensatz(3, {A::Datum, "07.03.2024"}),
        datensatz(4, zahl("-5")),
        datensatz(5, {}),
        datensatz(6, {A::OhneWert, {}}),
        datensatz(7, {A::Fehler, "#DIV/0!"}),
        datensatz(8, zahl("1000000000")),
        zeile(9, {text("Formel"), {A::OhneWert, {}}, {}, zahl("1")}),
    };
    // The message counts the 8 bad rows and names each one by its row number in the sheet.
    const QString m = meldungBei([&] { mappeUmsetzen(blatt, false, "lohn.xlsx"); });
    EXPECT_EQ(m,
              "Die Datei lohn.xlsx wurde nicht geöffnet: 8 fehlerhafte Zeilen.\n"
              "Zeile 2: '12.50' ist kein gültiger Betrag (deutsche Schreibweise, z. B. 1.234,56)\n"
              "Zeile 3: Spalte D enthält das Datum 07.03.2024, keinen Betrag\n"
              "Zeile 4: -5 ist kein gültiger Betrag\n"
              "Zeile 5: Betrag fehlt\n"
              "Zeile 6: Spalte D enthält eine Formel ohne gespeicherten Wert (unlesbar)\n"
              "Zeile 7: Spalte D enthält den Fehlerwert #DIV/0!\n"
              "Zeile 8: 1000000000 ist kein gültiger Betrag\n"
              "Zeile 9: Spalte B enthält eine Formel ohne gespeicherten Wert (unlesbar)");

    // Many bad rows: one message, the first 20 and the number of the rest.
    MappenBlatt viele;
    // Rows 1 to 25, each with a text amount. Rows 1 to 20 are listed and the other 5 are counted.
    for (int z = 1; z <= 25; ++z)
        viele.zeilen.push_back(datensatz(z, text("x")));
    const QString lang = meldungBei([&] { mappeUmsetzen(viele, false, "lohn.xlsx"); });
    EXPECT_TRUE(lang.startsWith("Die Datei lohn.xlsx wurde nicht geöffnet: 25 fehlerhafte Zeilen.\nZeile 1: "));
    EXPECT_TRUE(lang.contains("\nZeile 20: ")) << lang.toStdString();
    EXPECT_FALSE(lang.contains("Zeile 21"));
    EXPECT_TRUE(lang.endsWith("\n… und 5 weitere."));

    // A sheet without rows is refused with its own message instead of giving an empty list.
    EXPECT_EQ(meldungBei([&] { mappeUmsetzen({}, false, "leer.xlsx"); }),
              "Die Datei leer.xlsx enthält keine Überweisungen.");
}

TEST(MappeUmsetzen, AuftraggeberzeileUeberschriftLeereZeilenUndIbans)
{
    MappenBlatt blatt;
    // Row 1 as originator holds a name, a place, an IBAN with blanks and a padded BIC that is too
    // long. Row 3 holds only blanks, and row 4 does not occur in the sheet.
    blatt.zeilen = {
        zeile(1,
              {text("Stadtwerke Köln GmbH"), text("Köln"), text("DE02 1203 0000 0000 2020 51"),
               text(" BYLADEM1001XYZ ")}),
        zeile(2,
              {text("Müller"), text("DE02 1203 0000 0000 2020 51"), text(" COBADEFFXXX "), zahl("1234.5"), zahl("4711"),
               text("SALA"), text("März")}),
        zeile(3, {text("  "), {}, {}, {}}),
        zeile(
            5,
            {text("Weiß"), text("AT611904300234573201"), {}, text("7,00"), text("0815"), {}, {A::Datum, "07.03.2024"}}),
    };
    // With the originator row: two records, the originator's fields cut to their widths.
    const MappenListe mit = mappeUmsetzen(blatt, true, "x");
    // The originator's IBAN loses its blanks, and the BIC is trimmed and cut after 11 characters.
    EXPECT_EQ(mit.auftraggeber, QStringList({"Stadtwerke Köln GmbH", "Köln", "DE02120300000000202051", "BYLADEM1001"}));
    // In the list, IBANs are regrouped in fours, the blank row 3 is gone, and row 5's date cell
    // becomes the text 07.03.2024.
    EXPECT_EQ(alsListe(blatt, true),
              QList<QStringList>(
                  {UeberweisungsListe::ueberschriften(),
                   {"Müller", "DE02 1203 0000 0000 2020 51", "COBADEFFXXX", "1.234,50", "4711", "SALA", "März"},
                   {"Weiß", "AT61 1904 3002 3457 3201", "", "7,00", "0815", "", "07.03.2024"}}));
    // IBANs are checked without their blanks: only the Austrian one is not 22 characters long.
    EXPECT_EQ(mit.ibanHinweise, QStringList{"Zeile 5: IBAN AT611904300234573201 korrigieren (muß 22-stellig sein)"});

    // Without it, row 1 is a record like the others: its column D holds a BIC, which is no amount.
    EXPECT_TRUE(meldungBei([&] {
                    // Row 1's column D is reported with its blanks, as it stands in the cell.
                    mappeUmsetzen(blatt, false, "x");
                }).contains("1 fehlerhafte Zeile.\nZeile 1: ' BYLADEM1001XYZ ' ist kein gültiger Betrag"));
}

TEST(MappeUmsetzen, DieEigeneUeberschriftWirdErkanntUndBehalten)
{
    MappenBlatt blatt;
    blatt.zeilen = {zeile(1,
                          {text("Empfänger"), text("IBAN"), text("BIC"), text("Betrag (EUR)"), text("ID"),
                           text("Verw.-Code"), text("Verwendungszweck")}),
                    datensatz(2, zahl("5"))};
    // The first row is taken as the heading and keeps its own texts instead of the standard ones,
    // Betrag (EUR) included.
    const QList<QStringList> liste = alsListe(blatt);
    ASSERT_EQ(liste.size(), 2);
    EXPECT_EQ(liste[0][3], "Betrag (EUR)");
    EXPECT_EQ(liste[1][3], "5,00");
}

// ---- .xlsx ----

TEST(Xlsx, ZellenWieDieBibliothekSieSchreibt)
{
    QTemporaryDir dir;
    const QByteArray bytes = mappe(dir.filePath("a.xlsx"), [](lxw_workbook* m, lxw_worksheet* b) {
        lxw_format* datum = workbook_add_format(m);
        format_set_num_format(datum, "dd.mm.yyyy");
        lxw_datetime tag = {2024, 3, 7, 0, 0, 0};
        // XML-special characters check that the reader unescapes what the library escapes.
        worksheet_write_string(b, 0, 0, "Müller & Söhne <GmbH>", nullptr);
        worksheet_write_number(b, 0, 1, 1234.5, nullptr);
        worksheet_write_datetime(b, 0, 2, &tag, datum);
        worksheet_write_boolean(b, 0, 3, 1, nullptr);
        // Formulas are stored with a cached result, which the reader takes as the cell's value: 6
        // and ab.
        worksheet_write_formula_num(b, 0, 4, "=2*3", nullptr, 6);
        worksheet_write_formula_str(b, 0, 5, "=\"a\"&\"b\"", nullptr, "ab");
        // Column H lies outside the seven columns that are read, so row 1 shows no trace of it.
        worksheet_write_string(b, 0, 7, "Spalte H", nullptr);
        // Merges rows 3 to 4 over columns A to C. Row 4 holds only covered cells and vanishes, so
        // the rows read are 1, 3 and 6.
        worksheet_merge_range(b, 2, 0, 3, 2, "verbunden", nullptr);
        // A text beginning with = stays text and is not taken for a formula.
        worksheet_write_string(b, 5, 6, "=kein Formel", nullptr);
    });
    const MappenBlatt blatt = xlsxLesen(bytes, "a.xlsx");
    ASSERT_EQ(blatt.zeilen.size(), 3u);
    EXPECT_EQ(blatt.zeilen[0].nummer, 1);
    EXPECT_EQ(werte(blatt.zeilen[0]),
              QStringList({"2:Müller & Söhne <GmbH>", "1:1234.5", "4:07.03.2024", "3:1", "1:6", "2:ab", ""}));
    EXPECT_EQ(blatt.zeilen[1].nummer, 3); // a merged range: its value in the top-left cell only
    EXPECT_EQ(werte(blatt.zeilen[1]), QStringList({"2:verbunden", "", "", "", "", "", ""}));
    EXPECT_EQ(werte(blatt.zeilen[2]), QStringList({"", "", "", "", "", "", "2:=kein Formel"}));
}

TEST(Xlsx, InlineTexteFormelnOhneWertUndDatumssysteme)
{
    // Row 2 holds inline text in two runs, a shared string, a date through style 1, a formula
    // without a cached value, an error and a string formula whose value contains an escaped
    // character. The following row has no r attribute and is numbered 3, after row 2.
    const QByteArray blattXml
        = "<sheetData>"
          "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><r><t>Mül</t></r><r><t xml:space=\"preserve\">ler "
          "</t></r></is></c>"
          "<c r=\"B2\" t=\"s\"><v>0</v></c><c r=\"D2\" s=\"1\"><v>45358</v></c><c r=\"E2\"><f>A1+1</f></c>"
          "<c r=\"F2\" t=\"e\"><v>#N/A</v></c><c r=\"G2\" t=\"str\"><f>x</f><v>a_x000D_b</v></c></row>"
          "<row><c t=\"inlineStr\"><is><t>ohne Bezug</t></is></c><c><v>1E2</v></c><c t=\"b\"><v>0</v></c>"
          "<c s=\"2\"><v>0.5</v></c><c s=\"3\"><v>7</v></c></row>"
          "</sheetData>";
    // The phonetic part of the shared string is left out, so only Kan is read.
    const QByteArray texte = "<si><t>Kan</t><rPh sb=\"0\" eb=\"1\"><t>KANA</t></rPh></si>";
    // Style 2 uses a time format and style 3 a custom number format, so 0.5 reads as 12:00:00 and
    // 7 stays a number.
    const QByteArray stile = "<numFmts count=\"2\"><numFmt numFmtId=\"164\" formatCode=\"hh:mm\"/>"
                             "<numFmt numFmtId=\"165\" formatCode=\"#,##0.00 &quot;Tage&quot;\"/></numFmts>"
                             "<cellXfs count=\"4\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/><xf "
                             "numFmtId=\"165\"/></cellXfs>";
    const MappenBlatt blatt = xlsxLesen(helfer::xlsx(blattXml, texte, stile), "a.xlsx");
    ASSERT_EQ(blatt.zeilen.size(), 2u);
    // B2 is the shared string Kan, C2 does not occur, and _x000D_ in G2 becomes a carriage return.
    EXPECT_EQ(werte(blatt.zeilen[0]),
              QStringList({"2:Müller ", "2:Kan", "", "4:07.03.2024", "6:", "5:#N/A", "2:a\rb"}));
    EXPECT_EQ(blatt.zeilen[1].nummer, 3);
    EXPECT_EQ(werte(blatt.zeilen[1]), QStringList({"2:ohne Bezug", "1:1E2", "3:0", "4:12:00:00", "1:7", "", ""}));

    // A row written twice, also right after itself, is one row; its later cells win.
    const MappenBlatt doppelt
        = xlsxLesen(helfer::xlsx("<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a</t></is></c></row>"
                                 "<row r=\"3\"><c r=\"A3\" t=\"inlineStr\"><is><t>b</t></is></c></row>"
                                 "<row r=\"3\"><c r=\"B3\" t=\"inlineStr\"><is><t>c</t></is></c></row>"
                                 "</sheetData>"),
                    "a.xlsx");
    // The two rows with r=3 merge into one, giving two rows in all.
    ASSERT_EQ(doppelt.zeilen.size(), 2u);
    EXPECT_EQ(doppelt.zeilen[1].nummer, 3);
    EXPECT_EQ(werte(doppelt.zeilen[1]), QStringList({"2:b", "2:c", "", "", "", "", ""}));

    // The 1904 date system counts from 1 January 1904.
    const MappenBlatt b1904
        = xlsxLesen(helfer::xlsx("<sheetData><row r=\"1\"><c r=\"A1\" s=\"1\"><v>0</v></c></row></sheetData>", {},
                                 stile, "<workbookPr date1904=\"1\"/>"),
                    "a.xlsx");
    EXPECT_EQ(werte(b1904.zeilen.at(0))[0], "4:01.01.1904");
}

// The rows of a sheet are read by a scanner of their own that gives up on anything outside the small part of XML
// it takes; for any bytes, sheet or message must be what the XML parser alone gives.
TEST(Xlsx, ZeilenScannerWieDerParserAllein)
{
    // Turns a reader's result into one line per row, or into the single error message, so the two
    // readers can be compared in either case.
    const auto ergebnis
        = [](const std::function<MappenBlatt(QByteArrayView, const QString&)>& lesen, const QByteArray& bytes) {
              QStringList e;
              const QString meldung = meldungBei([&] {
                  for (const MappenZeile& z : lesen(bytes, QStringLiteral("m.xlsx")).zeilen)
                      e << QString::number(z.nummer) + u'|' + werte(z).join(u'|');
              });
              return meldung.isEmpty() ? e : QStringList{meldung};
          };
    // Packed, the sheet comes a piece at a time, and its rows cross the pieces.
    // mehrAngegeben: bytes the zip's directory claims beyond what the sheet holds.
    const auto vergleichen = [&](const QByteArray& blattXml, const char* fall, bool packen = false,
                                 qint64 mehrAngegeben = 0) {
        // Each case becomes a whole workbook with two shared strings and a date style. Only the
        // sheet part may be compressed or claim a larger size.
        auto teile = helfer::xlsxTeile(blattXml, "<si><t>geteilt</t></si><si><t>zwei</t></si>",
                                       "<cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs>");
        helfer::ZipTeil& blatt = helfer::teil(teile, "xl/worksheets/sheet1.xml");
        blatt.packen = packen;
        if (mehrAngegeben > 0)
            blatt.angegeben = blatt.inhalt.size() + mehrAngegeben;
        const QByteArray bytes = helfer::zipTeile(teile);
        // xlsxLesenOhneZeilenScanner is the reference the scanner path must match exactly.
        EXPECT_EQ(ergebnis(xlsxLesen, bytes), ergebnis(xlsxLesenOhneZeilenScanner, bytes))
            << fall << "\n"
            << blattXml.left(2000).toStdString();
    };
    // Rows as a spreadsheet program writes them use a prefix the worksheet declares.
    const auto x14ac = [](const QByteArray& xml) {
        // Declares the x14ac prefix on an enclosing element, as a spreadsheet program's sheet
        // does.
        return "<a xmlns:x14ac=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac\">" + xml + "</a>";
    };
    // The rows use prefixed attributes, escapes, single quotes and blanks inside tags, empty
    // values, a row without cells and rows without r.
    const QByteArray zeilen
        = "<row r=\"1\" spans=\"1:7\" x14ac:dyDescent=\"0.25\"><c r=\"A1\" t=\"inlineStr\"><is><t>Müller &amp; Söhne "
          "&lt;&gt;&quot;&apos;</t>"
          "</is></c><c r=\"B1\" t=\"s\"><v>1</v></c><c r=\"C1\" s=\"1\"><v>45358</v></c>"
          "<c r=\"D1\"><f>A1+1</f><v>12.5</v></c><c r=\"E1\"><f t=\"shared\" si=\"0\"/></c><c r=\"F1\"/>"
          "<c r=\"G1\" t=\"inlineStr\"><is><t xml:space=\"preserve\"> a_x000D_b </t></is></c></row>\n"
          "<row r='3' ><c r = 'A3' t='str' ><v >€ 𝄞 x</v ></c ><c><v/></c><c t=\"b\"><v>1</v></c><c><is/></c></row >"
          "<row r=\"4\"/><row><c t=\"e\"><v>#N/A</v></c><c t=\"s\"><v>0</v></c></row>";
    const struct {
        const char* fall;
        QByteArray xml;
    } faelle[] = {
        {"wie ein Tabellenprogramm schreibt", x14ac("<sheetData>" + zeilen + "</sheetData>")},
        {"Leerzeichen und Folgendes",
         x14ac("<sheetData>\n " + zeilen + " \n</sheetData ><mergeCells><mergeCell ref=\"A1:B1\"/></mergeCells>")},
        {"leer", "<sheetData></sheetData>"},
        {"Kommentar davor", x14ac("<!-- <sheetData> --><sheetData>" + zeilen + "</sheetData>")},
        {"Präfix nicht erklärt", "<sheetData>" + zeilen + "</sheetData>"},
        {"Präfix erklärt und wieder geschlossen", "<a xmlns:x14ac=\"urn:x\"/><sheetData>" + zeilen + "</sheetData>"},
        {"zwei Präfixe für ein Attribut",
         "<a xmlns:p=\"urn:x\" xmlns:q=\"urn:x\"><sheetData><row p:h=\"1\" "
         "q:h=\"2\"><c><v>1</v></c></row></sheetData></a>"},
        {"Präfix mit Zellbezug",
         "<a xmlns:p=\"urn:x\"><sheetData><row><c p:r=\"B7\" r=\"C1\"><v>1</v></c></row></sheetData></a>"},
        {"Kommentar darin", "<sheetData><row r=\"1\"><!-- x --><c><v>1</v></c></row></sheetData>"},
        {"Zeichenverweis", "<sheetData><row r=\"1\"><c t=\"str\"><v>a&#13;b&#x41;</v></c></row></sheetData>"},
        {"Wagenrücklauf", "<sheetData><row r=\"1\"><c t=\"str\"><v>a\r\nb</v></c></row></sheetData>"},
        {"Wagenrücklauf zwischen Zellen", "<sheetData><row r=\"1\">\r\n<c><v>1</v></c></row></sheetData>"},
        {"unbekannte Entität", "<sheetData><row r=\"1\"><c t=\"str\"><v>&nbsp;</v></c></row></sheetData>"},
        {"CDATA", "<sheetData><row r=\"1\"><c t=\"str\"><v><![CDATA[<x>]]></v></c></row></sheetData>"},
        {"]]> im Text", "<sheetData><row r=\"1\"><c t=\"str\"><v>a]]>b</v></c></row></sheetData>"},
        {"kein UTF-8", "<sheetData><row r=\"1\"><c t=\"str\"><v>M\xfcller</v></c></row></sheetData>"},
        {"Ersatzzeichen", "<sheetData><row r=\"1\"><c t=\"str\"><v>\xed\xa0\x80</v></c></row></sheetData>"},
        {"U+FFFE", "<sheetData><row r=\"1\"><c t=\"str\"><v>\xef\xbf\xbe</v></c></row></sheetData>"},
        {"Steuerzeichen", "<sheetData><row r=\"1\"><c t=\"str\"><v>a\x01</v></c></row></sheetData>"},
        {"Attribut doppelt", "<sheetData><row r=\"1\"><c r=\"A1\" r=\"B1\"><v>1</v></c></row></sheetData>"},
        {"Attribute ohne Abstand", "<sheetData><row r=\"1\"><c r=\"A1\"s=\"1\"><v>1</v></c></row></sheetData>"},
        {"< im Wert", "<sheetData><row r=\"1<\"><c><v>1</v></c></row></sheetData>"},
        {"Präfix", "<sheetData><row r=\"1\" x14ac:dyDescent=\"0.25\"><c><v>1</v></c></row></sheetData>"},
        {"Namensraum", "<sheetData><row r=\"1\" xmlns:a=\"urn:a\" a:r=\"5\"><c><v>1</v></c></row></sheetData>"},
        {"xml:space falsch",
         "<sheetData><row><c t=\"inlineStr\"><is><t xml:space=\"x\">a</t></is></c></row></sheetData>"},
        {"Formatierter Text", "<sheetData><row><c t=\"inlineStr\"><is><r><t>a</t></r></is></c></row></sheetData>"},
        {"falsches Ende", "<sheetData><row r=\"1\"><c><v>1</c></v></row></sheetData>"},
        {"Ende fehlt", "<sheetData><row r=\"1\"><c><v>1</v></c></row>"},
        {"Zeile nicht geschlossen", "<sheetData><row r=\"1\"><c><v>1</v></c></sheetData>"},
        {"Text zwischen Zeilen", "<sheetData>x<row r=\"1\"><c><v>1</v></c></row></sheetData>"},
        {"falsche Zeilennummer",
         "<sheetData><row r=\"0\"><c><v>1</v></c></row><row r=\"1\"><c><v>1</c></row></sheetData>"},
        {"falscher Zellbezug", "<sheetData><row r=\"1\"><c r=\"11\"><v>1</v></c></row></sheetData>"},
        {"fehlender geteilter Text", "<sheetData><row r=\"1\"><c t=\"s\"><v>9</v></c></row></sheetData>"},
        {"zweimal sheetData",
         "<sheetData><row r=\"2\"><c><v>1</v></c></row></sheetData><sheetData><row "
         "r=\"1\"><c><v>2</v></c></row></sheetData>"},
    };
    // Each case is compared unpacked.
    for (const auto& f : faelle)
        vergleichen(f.xml, f.fall);
    // A sheet shorter than its directory claims, ending in a broken row the scanner still waits to see whole: the
    // parser alone calls the row broken before the unpacking finds the sheet short (found by fuzzing).
    vergleichen("<sheetData><row r=\"1\"><c><v>1</v></c></row><row r=\"3\"><c r=\"A r=\"3\"></sheetData>",
                "zu kurz, Zeile kaputt", true, 43);

    // Bytes changed at random in a sheet that reads well: each change either stays in what the scanner takes or
    // makes it give up.
    const QByteArray gut
        = x14ac("<sheetData>" + zeilen + "</sheetData><mergeCells><mergeCell ref=\"A3:A4\"/></mergeCells>");
    // Edits draw from XML syntax characters, letters of the tag names, a zero byte and bytes
    // outside ASCII.
    const char zeichen[] = {'<', '>', '/', '&', ';', '"', '\'',   '=',    ' ',    '\r',   '\n',   ']',
                            'r', 'c', 'v', 't', ':', '#', '\x00', '\x80', '\xc3', '\xbc', '\xef', '\xff'};
    // 11 is the length of <sheetData>, so edits only touch the rows and what follows them.
    const qsizetype anfang = gut.indexOf("<sheetData>") + 11; // the rows and what follows them
    // A fixed seed keeps the 3000 runs repeatable.
    QRandomGenerator g(24);
    for (int lauf = 0; lauf < 3000; ++lauf) {
        QByteArray xml = gut;
        // Each run makes one to three edits, each an overwrite, an insertion or a deletion at a
        // random position from anfang on.
        for (int n = 1 + int(g.bounded(3)); n > 0; --n) {
            const qsizetype stelle = anfang + qsizetype(g.bounded(int(xml.size() - anfang)));
            const char c = zeichen[g.bounded(int(sizeof zeichen))];
            switch (g.bounded(3)) {
            case 0: xml[stelle] = c; break;
            case 1: xml.insert(stelle, c); break;
            default: xml.remove(stelle, 1); break;
            }
        }
        vergleichen(xml, "zufällig geändert");
    }

    // A sheet of several pieces: a row longer than the scanner's first look at the next piece lies across the
    // first border; a row longer than the scanner waits for sends the sheet to the parser.
    const auto grosseZeile = [](int nummer, int zellen) {
        QByteArray z = "<row r=\"" + QByteArray::number(nummer) + "\">";
        for (int s = 0; s < zellen; ++s)
            z += "<c t=\"inlineStr\"><is><t>" + QByteArray::number(s) + " &amp; mehr</t></is></c>";
        return z + "</row>";
    };
    QByteArray gross = "<sheetData>";
    for (int r = 1; r <= 20000; ++r) {
        // When the sheet's size first falls within 200 bytes above 1,000,000, a row of 4000 cells
        // is inserted under number r. The r++ then moves the following small row to r + 1.
        if (gross.size() > 1000000 && gross.size() < 1000200)
            gross += grosseZeile(r++, 4000);
        gross += "<row r=\"" + QByteArray::number(r) + "\"><c t=\"inlineStr\"><is><t>Empfänger " + QByteArray::number(r)
            + "</t></is></c><c r=\"D" + QByteArray::number(r) + "\"><v>" + QByteArray::number(r) + ".5</v></c></row>";
    }
    vergleichen(gross + "</sheetData>", "mehrere Stücke", true);
    // A last row of 90000 cells, numbered 50000, ends the sheet.
    vergleichen(gross + grosseZeile(50000, 90000) + "</sheetData>", "eine Zeile über der Grenze", true);
}

// Merged ranges empty what they cover in one pass over the rows, however many there are; the slow reference looks
// at every cell against every range.
TEST(Mappe, VerbundeneZellenWieDieLangsameReferenz)
{
    // A fixed seed gives 200 repeatable random sheets.
    QRandomGenerator g(7);
    for (int lauf = 0; lauf < 200; ++lauf) {
        MappenBlatt blatt;
        // 30 rows where each cell is filled with a chance of one in three. Rows left empty are
        // skipped, since read sheets hold no empty rows.
        for (int z = 1; z <= 30; ++z) {
            MappenZeile r;
            r.nummer = z;
            for (int s = 0; s < kMappenSpalten; ++s)
                if (g.bounded(3) == 0)
                    r.zellen[std::size_t(s)] = {A::Text, QStringLiteral("%1/%2").arg(z).arg(s)};
            if (std::any_of(r.zellen.begin(), r.zellen.end(), [](const MappenZelle& c) { return c.art != A::Leer; }))
                blatt.zeilen.push_back(r);
        }
        std::vector<Mappe::Bereich> bereiche;
        // Up to 7 ranges, each up to 8 rows tall and 4 columns wide, starting in any of rows 1 to
        // 30 and columns 0 to 8.
        for (int n = int(g.bounded(8)); n > 0; --n) {
            const int zeile = 1 + int(g.bounded(30)), spalte = int(g.bounded(9));
            bereiche.push_back({zeile, zeile + int(g.bounded(8)), spalte, spalte + int(g.bounded(4))});
        }
        // The reference empties every cell inside a range except the range's top-left cell, then
        // drops rows that end up empty.
        MappenBlatt erwartet = blatt;
        for (MappenZeile& r : erwartet.zeilen)
            for (int s = 0; s < kMappenSpalten; ++s)
                for (const Mappe::Bereich& b : bereiche)
                    if (r.nummer >= b.zeileVon && r.nummer <= b.zeileBis && s >= b.spalteVon && s <= b.spalteBis
                        && (r.nummer != b.zeileVon || s != b.spalteVon))
                        r.zellen[std::size_t(s)] = {};
        std::erase_if(erwartet.zeilen, [](const MappenZeile& r) {
            return std::all_of(r.zellen.begin(), r.zellen.end(), [](const MappenZelle& c) { return c.art == A::Leer; });
        });
        Mappe::verbundeneLeeren(blatt, bereiche);
        ASSERT_EQ(blatt.zeilen.size(), erwartet.zeilen.size()) << lauf;
        for (std::size_t i = 0; i < blatt.zeilen.size(); ++i) {
            EXPECT_EQ(blatt.zeilen[i].nummer, erwartet.zeilen[i].nummer) << lauf;
            EXPECT_EQ(werte(blatt.zeilen[i]), werte(erwartet.zeilen[i])) << lauf;
        }
    }
}

TEST(Xlsx, DefekteDateienWerdenMitMeldungAbgewiesen)
{
    const QByteArray gut = helfer::xlsx("<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row></sheetData>",
                                        "<si><t>a</t></si>");
    QByteArray verschluesselt = gut;
    verschluesselt[verschluesselt.indexOf("PK\x01\x02") + 8] = 1; // the first member's "encrypted" flag
    QByteArray gross = gut;
    // Writes 0x7fffffff into four bytes of the first member's directory entry, a size the reader
    // refuses as too large.
    gross.replace(gross.indexOf("PK\x01\x02") + 24, 4, QByteArray("\xff\xff\xff\x7f", 4));
    QByteArray kreis = helfer::verbund("Workbook", QByteArray(100, 'x'));
    kreis[512 + 4] = 1; // the directory's sector follows itself
    // A workbook stream that the reader reports as password-protected.
    const QByteArray kennwortXls
        = helfer::verbund("Workbook",
                          helfer::satz(0x0809, QByteArray("\x00\x06\x05\x00", 4) + QByteArray(12, '\0'))
                              + helfer::satz(0x002F, QByteArray(6, '\0')));
    // String tables that end before their texts do: two texts claimed and one given; a two-byte character cut in half.
    const auto mitTexttabelle = [](const QByteArray& sst) {
        return helfer::verbund("Workbook",
                               helfer::satz(0x0809, QByteArray("\x00\x06\x05\x00", 4) + QByteArray(12, '\0'))
                                   + helfer::satz(0x00FC, sst) + helfer::satz(0x000A, {}));
    };
    QByteArray sstZuWenig, sstHalbesZeichen;
    // Two texts claimed, but only the one-byte text ab follows before the record ends.
    helfer::le32(sstZuWenig, 2);
    helfer::le32(sstZuWenig, 2);
    helfer::le16(sstZuWenig, 2);
    sstZuWenig += QByteArray("\x00"
                             "ab",
                             3);
    helfer::le32(sstHalbesZeichen, 1);
    helfer::le32(sstHalbesZeichen, 1);
    helfer::le16(sstHalbesZeichen, 2);
    sstHalbesZeichen += QByteArray("\x01"
                                   "a\x00"
                                   "b",
                                   4);
    const struct {
        const char* fall;
        QByteArray bytes;
        const char* meldung;
    } faelle[] = {
        {"leer", QByteArray(), "Die Datei m.xlsx ist keine Excel-Arbeitsmappe (.xlsx oder .xls)."},
        {"Text", "Name;IBAN\r\n", "Die Datei m.xlsx ist keine Excel-Arbeitsmappe (.xlsx oder .xls)."},
        {"abgeschnitten", gut.left(gut.size() / 2),
         "Die Datei m.xlsx ist keine lesbare Excel-Arbeitsmappe (kein Inhaltsverzeichnis)."},
        {"ohne Mappe", helfer::zip({{"word/document.xml", "<w/>"}}),
         "Die Datei m.xlsx ist keine lesbare Excel-Arbeitsmappe (xl/workbook.xml fehlt)."},
        {"kaputtes XML", helfer::xlsx("<sheetData><row>"),
         "Die Datei m.xlsx ist keine lesbare Excel-Arbeitsmappe (xl/worksheets/sheet1.xml ist kein gültiges XML)."},
        {"Text fehlt",
         helfer::xlsx("<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>3</v></c></row></sheetData>",
                      "<si><t>a</t></si>"),
         "Die Datei m.xlsx ist keine lesbare Excel-Arbeitsmappe (Verweis auf einen fehlenden Text)."},
        {"falscher Bezug", helfer::xlsx("<sheetData><row r=\"1\"><c r=\"11\"><v>3</v></c></row></sheetData>"),
         "Die Datei m.xlsx ist keine lesbare Excel-Arbeitsmappe (ungültiger Zellbezug 11)."},
        {"Entität",
         helfer::xlsx(
             "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>&xxe;</t></is></c></row></sheetData>"),
         "Die Datei m.xlsx ist keine lesbare Excel-Arbeitsmappe (xl/worksheets/sheet1.xml ist kein gültiges XML)."},
        {"verschlüsselter Eintrag", verschluesselt, "Die Datei m.xlsx ist kennwortgeschützt."},
        {"Größe über der Grenze", gross, "Die Datei m.xlsx ist zu groß oder beschädigt."},
        {"Größe gelogen",
         [] {
             // 100000 blanks follow the sheet data, while the directory claims only 5000 unpacked
             // bytes.
             auto t = helfer::xlsxTeile("<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData>"
                                        + QByteArray(100000, ' '));
             helfer::teil(t, "xl/worksheets/sheet1.xml").packen = true;
             helfer::teil(t, "xl/worksheets/sheet1.xml").angegeben = 5000;
             return helfer::zipTeile(t);
         }(),
         "Die Datei m.xlsx ist zu groß oder beschädigt."},
        {"zu kurz entpackt",
         [] {
             // An empty sheet whose directory claims 5000 bytes, more than it unpacks to.
             auto t = helfer::xlsxTeile("<sheetData/>");
             helfer::teil(t, "xl/worksheets/sheet1.xml").packen = true;
             helfer::teil(t, "xl/worksheets/sheet1.xml").angegeben = 5000;
             return helfer::zipTeile(t);
         }(),
         "Die Datei m.xlsx ist keine lesbare Excel-Arbeitsmappe (xl/worksheets/sheet1.xml ist beschädigt)."},
        {"DOCTYPE",
         [] {
             auto t = helfer::xlsxTeile("<sheetData/>");
             // Places the DOCTYPE with an entity right after the XML declaration of workbook.xml.
             helfer::teil(t, "xl/workbook.xml").inhalt.replace("?>", "?><!DOCTYPE a [<!ENTITY b \"c\">]>");
             return helfer::zipTeile(t);
         }(),
         "Die Datei m.xlsx enthält in xl/workbook.xml eine Dokumenttyp-Deklaration (DOCTYPE). Eine Excel-Arbeitsmappe "
         "enthält keine; die Datei wird nicht gelesen."},
        {"OpenDocument",
         helfer::zip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", "<x/>"}}),
         "Die Datei m.xlsx ist eine OpenDocument-Tabelle (.ods); solche Dateien liest VELDRA nicht. Bitte im "
         "Tabellenprogramm "
         "als Excel-Arbeitsmappe (.xlsx) speichern und diese Datei öffnen."},
        {"Strom einer .xls über der Grenze",
         [] {
             QByteArray d = helfer::verbund("Workbook", QByteArray(100, 'x'));
             d.replace(512 + 512 + 128 + 120, 4, QByteArray("\x00\x00\x00\x40", 4)); // claims 1 GiB
             return d;
         }(),
         "Die Datei m.xlsx ist zu groß oder beschädigt."},
        {"kennwortgeschützte .xlsx", helfer::verbund("EncryptedPackage", QByteArray(100, 'x')),
         "Die Datei m.xlsx ist kennwortgeschützt."},
        {"kennwortgeschützte .xls", kennwortXls, "Die Datei m.xlsx ist kennwortgeschützt."},
        {"Texttabelle mit zu wenig Texten", mitTexttabelle(sstZuWenig),
         "Die Datei m.xlsx ist keine lesbare Excel-Arbeitsmappe (Texttabelle unvollständig)."},
        {"Texttabelle mit halbem Zeichen", mitTexttabelle(sstHalbesZeichen),
         "Die Datei m.xlsx ist keine lesbare Excel-Arbeitsmappe (Texttabelle unvollständig)."},
        {"Excel 95", helfer::verbund("Book", QByteArray(100, 'x')),
         "Die Datei m.xlsx ist im Format von Excel 5.0/95. Bitte in einem Tabellenprogramm als .xlsx speichern und "
         "diese Datei öffnen."},
        {"Sektorkette im Kreis", kreis,
         "Die Datei m.xlsx ist keine lesbare Excel-Arbeitsmappe (ungültige Sektorkette)."},
        {"Verbund kaputt", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(600, '\xff'),
         "Die Datei m.xlsx ist keine lesbare Excel-Arbeitsmappe (ungültige Sektorgröße)."},
    };
    // Every case is named m.xlsx, so arbeitsmappeLesen must tell the format from the bytes, not
    // from the name.
    for (const auto& f : faelle)
        EXPECT_EQ(meldungBei([&] { arbeitsmappeLesen(f.bytes, "m.xlsx"); }), QString::fromUtf8(f.meldung)) << f.fall;
}

// ---- .xls ----

TEST(Xls, ErsteTabelleMitAllenZellartenUndLangenTexten)
{
    // The stored .xls file has an originator row, three records and a merged range over G3:G4.
    const MappenBlatt blatt = arbeitsmappeLesen(dateiLesen(kDaten + "lohn.xls"), "lohn.xls");
    ASSERT_EQ(blatt.zeilen.size(), 4u);
    EXPECT_EQ(werte(blatt.zeilen[0]),
              QStringList({"2:Stadtwerke Köln", "2:Köln", "2:DE02120300000000202051", "2:BYLADEM1001", "", "", ""}));
    EXPECT_EQ(werte(blatt.zeilen[1]),
              QStringList({"2:Müller, Jürgen", "2:DE89 3704 0044 0532 0130 00", "2:COBADEFFXXX", "1:1234.5", "1:4711",
                           "2:SALA", "4:07.03.2024"}));
    EXPECT_EQ(werte(blatt.zeilen[2]),
              QStringList({"2:Schmidt", "2:DE02120300000000202051", "2:BYLADEM1001", "2:1.234,56", "2:0815", "3:1",
                           "2:Lohn März"}));
    EXPECT_EQ(blatt.zeilen[3].nummer, 5); // row 4 holds only the covered part of G3:G4
    EXPECT_EQ(werte(blatt.zeilen[3])[6], "2:nach dem langen Text"); // read after strings that ran over several records

    // The whole import: originator row, amounts, IDs, booleans as text.
    const MappenListe liste = mappeUmsetzen(blatt, true, "lohn.xls");
    // The originator row's four cells, taken as they stand.
    EXPECT_EQ(liste.auftraggeber, QStringList({"Stadtwerke Köln", "Köln", "DE02120300000000202051", "BYLADEM1001"}));
    // erste is the first record: the IBAN without blanks, 1234.5 as 1.234,50, and the date as
    // text.
    EXPECT_EQ(liste.liste.erste,
              QStringList({"Müller, Jürgen", "DE89370400440532013000", "COBADEFFXXX", "1.234,50", "4711", "SALA",
                           "07.03.2024"}));
    // The boolean cell of the second record becomes the text WAHR.
    EXPECT_EQ(liste.liste.datensaetze.at(0)[5], "WAHR");
    EXPECT_EQ(liste.liste.datensaetze.at(1)[3], "0,13");
}

TEST(Xls, FormelOhneErgebnisIstKeinBetrag)
{
    // The writer of this fixture stores an empty result for every formula: no amount, and never 0,00.
    const QString m = meldungBei(
        [] { mappeUmsetzen(arbeitsmappeLesen(dateiLesen(kDaten + "formel.xls"), "formel.xls"), false, "formel.xls"); });
    // The formula's empty result is reported as a missing amount for row 1.
    EXPECT_EQ(m,
              "Die Datei formel.xls wurde nicht geöffnet: 1 fehlerhafte Zeile.\n"
              "Zeile 1: Betrag fehlt");
}

TEST(Xls, TexttabelleUeberFortsetzungssaetzeUndFormelergebnisse)
{
    // The string table split inside a string, the continuation switching from one to two bytes a character.
    QByteArray sst;
    // Two texts. The first claims 4 characters, but only ab fits before the record ends, and the
    // rest continues in the next record.
    helfer::le32(sst, 2);
    helfer::le32(sst, 2);
    helfer::le16(sst, 4);
    sst += QByteArray("\x00"
                      "ab",
                      3);
    QByteArray fortsetzung("\x01", 1);
    fortsetzung += QByteArray("\xfc\x00"
                              "d\x00",
                              4); // "üd"
    // The second text is the single character x.
    helfer::le16(fortsetzung, 1);
    fortsetzung += QByteArray("\x00"
                              "x",
                              2);
    // Builds a cell record from row, column and a zero field, followed by the kind-specific rest.
    const auto zelle = [](quint32 typ, quint32 zeile, quint32 spalte, const QByteArray& rest) {
        QByteArray d;
        helfer::le16(d, zeile);
        helfer::le16(d, spalte);
        helfer::le16(d, 0);
        return helfer::satz(typ, d + rest);
    };
    QByteArray sstIndex0, sstIndex1;
    helfer::le32(sstIndex0, 0);
    helfer::le32(sstIndex1, 1);
    QByteArray rk;
    helfer::le32(rk, (1234 << 2) | 3); // 12,34 as an integer divided by 100
    QByteArray boundsheet;
    const QByteArray bof = helfer::satz(0x0809, QByteArray("\x00\x06\x05\x00", 4) + QByteArray(12, '\0'));
    QByteArray global = bof + helfer::satz(0x00FC, sst) + helfer::satz(0x003C, fortsetzung);
    // laenge is the offset where the sheet begins: the global records so far, plus the sheet
    // record (4-byte header, 9-byte body) and the 4-byte end record.
    const int laenge = int(global.size()) + 4 + 9 + 4; // with the sheet record and the end
    helfer::le32(boundsheet, quint32(laenge));
    boundsheet += QByteArray("\x00\x00\x01\x00"
                             "L",
                             5);
    global += helfer::satz(0x0085, boundsheet) + helfer::satz(0x000A, {});
    // The formula's result is taken from the string record directly after it, ok.
    QByteArray formelText(8, '\0');
    formelText[6] = '\xff';
    formelText[7] = '\xff';
    // A formula whose result reads as the error value #DIV/0!, as the expectation shows.
    QByteArray formelFehler = QByteArray("\x02\x00\x07\x00\x00\x00\xff\xff", 8);
    QByteArray stringSatz;
    helfer::le16(stringSatz, 2);
    stringSatz += QByteArray("\x00"
                             "ok",
                             3);
    const QByteArray blatt = bof + zelle(0x00FD, 0, 0, sstIndex0) + zelle(0x00FD, 0, 1, sstIndex1)
        + zelle(0x027E, 0, 3, rk) + zelle(0x0006, 0, 4, formelText + QByteArray(6, '\0'))
        + helfer::satz(0x0207, stringSatz) + zelle(0x0006, 0, 5, formelFehler + QByteArray(6, '\0'))
        + helfer::satz(0x000A, {});
    const MappenBlatt b = xlsLesen(helfer::verbund("Workbook", global + blatt), "t.xls");
    ASSERT_EQ(b.zeilen.size(), 1u);
    // The first text joins ab with üd from the continuation, column C is empty, and the RK value
    // reads as 12.34.
    EXPECT_EQ(werte(b.zeilen[0]), QStringList({"2:abüd", "2:x", "", "1:12.34", "2:ok", "5:#DIV/0!", ""}));
}

// ---- export ----

TEST(ExcelExport, ListeHinUndZurueckUnveraendert)
{
    QTemporaryDir dir;
    UeberweisungsListe liste;
    liste.ueberschriftenSetzen();
    liste.anhaengen(
        {"Müller & Söhne", "DE02 1203 0000 0000 2020 51", "BYLADEM1001", "1.234,56", "0815", "SALA", "Re.Nr.1234"});
    // A name that looks like a formula and a purpose that looks like a date must both come back as
    // text.
    liste.anhaengen({"=SUMME(A1)", "DE89 3704 0044 0532 0130 00", "COBADEFFXXX", "0,01", "4711", "", "07.03.2024"});
    // The largest amount and an ID that is not a whole number.
    liste.anhaengen({"Weiß", "DE89 3704 0044 0532 0130 00", "", "999.999.999,99", "12-3", "PENS", "Mai 2024 <&>"});
    const QString pfad = dir.filePath("liste.xlsx");
    listeAlsArbeitsmappe(liste, pfad);

    // Amounts and whole-number IDs are numbers, everything else text as it stands.
    const MappenBlatt blatt = arbeitsmappeLesen(dateiLesen(pfad), pfad);
    ASSERT_EQ(blatt.zeilen.size(), 4u);
    // 0815 stays text so its leading zero survives, while 4711 in the next row becomes a number.
    EXPECT_EQ(werte(blatt.zeilen[1]),
              QStringList({"2:Müller & Söhne", "2:DE02 1203 0000 0000 2020 51", "2:BYLADEM1001", "1:1234.56", "2:0815",
                           "2:SALA", "2:Re.Nr.1234"}));
    EXPECT_EQ(werte(blatt.zeilen[2])[0], "2:=SUMME(A1)");
    EXPECT_EQ(werte(blatt.zeilen[2])[4], "1:4711");
    EXPECT_EQ(werte(blatt.zeilen[2])[6], "2:07.03.2024");

    UeberweisungsListe zurueck;
    QStringList hinweise;
    // false means there is no originator row, so the heading and all records go back into the
    // list.
    listeLaden(zurueck, pfad, false, hinweise);
    EXPECT_TRUE(hinweise.isEmpty());
    for (int z = 0; z < liste.tabelle.zeilen(); ++z)
        EXPECT_EQ(zurueck.tabelle.zeile(z), liste.tabelle.zeile(z)) << z;
    // The totals must match as well, proving that the numeric amounts came back to the cent.
    EXPECT_EQ(zurueck.summe(), liste.summe());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"liste.xlsx"}); // no temporary file left
}

TEST(ExcelExport, DatenbankenMitTitelnZahlenUndFilter)
{
    QTemporaryDir dir;
    Tabelle empf(Tabellen::ClDataSetEmpf());
    for (int i = 1; i <= 2; ++i) {
        empf.einfuegen();
        empf.setzeGanzzahl("ID", i);
        empf.setzeText("Name", i == 1 ? "Müller" : "Schmidt");
        empf.setzeText("IBAN", "DE02120300000000202051");
        empf.setzeBetrag("Betrag", Betrag::ausCent(123456));
        empf.setzeText("VersCode", "0815");
        empf.post();
    }
    // The filter ID=2 limits the export to the Schmidt row.
    empf.filterSetzen("ID=2");
    const QString pfad = dir.filePath("empf.xlsx");
    tabelleAlsArbeitsmappe(empf, Datenbank::Empfaenger, pfad);
    const MappenBlatt blatt = arbeitsmappeLesen(dateiLesen(pfad), pfad);
    ASSERT_EQ(blatt.zeilen.size(), 2u);
    // The database titles replace the field names, in the order shown.
    EXPECT_EQ(werte(blatt.zeilen[0]),
              QStringList(
                  {"2:ID", "2:Empfänger", "2:IBAN", "2:BIC", "2:Betrag", "2:Verwendungszweck", "2:Verw.-zweck-Code"}));
    EXPECT_EQ(werte(blatt.zeilen[1]),
              QStringList({"1:2", "2:Schmidt", "2:DE02120300000000202051", "", "1:1234.56", "", "2:0815"}));

    // An empty originator table exports only its title row.
    Tabelle auftr(Tabellen::ClDataSetAuftr());
    tabelleAlsArbeitsmappe(auftr, Datenbank::Auftraggeber, pfad);
    const MappenBlatt titel = arbeitsmappeLesen(dateiLesen(pfad), pfad);
    ASSERT_EQ(titel.zeilen.size(), 1u);
    EXPECT_EQ(werte(titel.zeilen[0]),
              QStringList({"2:ID", "2:Auftraggeber", "2:Ort", "2:IBAN", "2:BIC", "2:Gläubiger-ID", ""}));
}

TEST(ExcelExport, FehlerLassenDieAlteDateiStehen)
{
    QTemporaryDir dir;
    const QString pfad = dir.filePath("alt.xlsx");
    dateiSchreiben(pfad, QByteArray("alt"));
    const QString m = meldungBei([&] {
        // Three rows of one cell each. The cell for z == 2 holds 40000 characters, more than a
        // cell can take, and the message names it Zeile 3, Spalte A.
        xlsxSchreiben(pfad, "x", 3, [](int z, std::vector<AusgabeZelle>& zellen) {
            zellen.push_back(AusgabeZelle::alsText(z == 2 ? QString(40000, u'x') : QStringLiteral("a")));
        });
    });
    EXPECT_EQ(
        m,
        QStringLiteral(
            "Die Datei %1 wurde nicht geschrieben: Zeile 3, Spalte A enthält mehr als 32.767 Zeichen, mehr als eine "
            "Zelle fasst.")
            .arg(pfad));
    // The old bytes are untouched and no temporary file is left next to them.
    EXPECT_EQ(dateiLesen(pfad), "alt");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"alt.xlsx"});
    EXPECT_TRUE(
        meldungBei([&] {
            // The target directory does not exist.
            listeAlsArbeitsmappe(UeberweisungsListe(), dir.filePath("fehlt/x.xlsx"));
        }).startsWith(QStringLiteral("Die Datei %1 kann nicht erstellt werden.").arg(dir.filePath("fehlt/x.xlsx"))));
}

// ---- the commands ----

TEST(ExcelBefehle, OeffnenErsetztDieListeNurWennAllesGelesenIst)
{
    QTemporaryDir dir;
    const QString gut = dir.filePath("gut.xlsx"), schlecht = dir.filePath("schlecht.xlsx");
    // gut has a title row Firma, then Meier with a 21-character IBAN and the number 12.5 in column
    // D.
    dateiSchreiben(gut,
                   helfer::xlsx("<sheetData><row r=\"1\"><c t=\"inlineStr\"><is><t>Firma</t></is></c></row>"
                                "<row r=\"2\"><c t=\"inlineStr\"><is><t>Meier</t></is></c><c "
                                "t=\"inlineStr\"><is><t>DE0212030000000020205</t></is></c>"
                                "<c/><c><v>12.5</v></c></row></sheetData>"));
    // schlecht has the text 12.50 in column D, which is no German amount.
    dateiSchreiben(schlecht,
                   helfer::xlsx("<sheetData><row r=\"1\"><c t=\"inlineStr\"><is><t>Meier</t></is></c><c/><c/>"
                                "<c t=\"inlineStr\"><is><t>12.50</t></is></c></row></sheetData>"));
    UeberweisungsListe liste;
    liste.ueberschriftenSetzen();
    liste.anhaengen({"Alt", "DE02120300000000202051", "", "1,00", "", "", ""});
    int neu = 0;
    bool auftraggeberNeu = false;
    // Counts the New commands and remembers whether each asked for an originator.
    const auto neuBefehl = [&](bool mitAuftraggeber) {
        ++neu;
        auftraggeberNeu = mitAuftraggeber;
    };

    // Cancelled: nothing changes, no New command.
    SkriptDialoge d;
    d.antworte(true); // throw the changed list away
    d.antworteAbbrechen();
    // On cancel the result converts to false and the list keeps its record.
    EXPECT_FALSE(PopExcelOeffnen(liste, d, neuBefehl));
    EXPECT_EQ(liste.tabelle.zelle(0, 1), "Alt");

    // A bad row: the message names it, the list stays.
    liste.setzeGeaendert(false);
    d.leeren();
    d.antworte(schlecht);
    // false means row 1 is no originator row, so it is read as a record with a bad amount.
    d.antworte(false);
    EXPECT_TRUE(meldungBei([&] { PopExcelOeffnen(liste, d, neuBefehl); }).contains("Zeile 1: '12.50'"));
    EXPECT_EQ(liste.tabelle.zelle(0, 1), "Alt");
    EXPECT_EQ(neu, 0);

    // Read whole: the question with its help, New, the list, the originator and one message for the IBAN.
    d.leeren();
    d.antworte(gut);
    // true takes Firma as the originator row, and Meier becomes the only record.
    d.antworte(true);
    const auto ergebnis = PopExcelOeffnen(liste, d, neuBefehl);
    ASSERT_TRUE(ergebnis);
    EXPECT_EQ(neu, 1);
    EXPECT_TRUE(auftraggeberNeu);
    EXPECT_EQ(*ergebnis->auftraggeber.name, "Firma");
    EXPECT_EQ(liste.anzahl(), 1);
    EXPECT_EQ(liste.tabelle.zelle(3, 1), "12,50");
    EXPECT_EQ(liste.statusFeld(1), "Summe Betrag: 12,50");
    // Three dialogs: the file dialog with filter 3, the originator question with help context
    // 2500, and the IBAN hint for sheet row 2.
    ASSERT_EQ(d.protokoll().size(), 3u);
    EXPECT_EQ(d.protokoll()[0].text, "Excel-Datei öffnen");
    EXPECT_EQ(d.protokoll()[0].filterIndex, 3);
    EXPECT_EQ(d.protokoll()[1].text, "Enthält die 1. Zeile Auftraggeberdaten?");
    EXPECT_EQ(d.protokoll()[1].hilfeKontext, 2500);
    EXPECT_EQ(d.protokoll()[2].text, "Zeile 2: IBAN DE0212030000000020205 korrigieren (muß 22-stellig sein)");
}

TEST(ExcelBefehle, ExportFragtNachDemNamenUndOeffnetDieMappe)
{
    QTemporaryDir dir;
    UeberweisungsListe liste;
    liste.ueberschriftenSetzen();
    SkriptDialoge d;
    // An empty list has nothing to save, and no file dialog appears.
    BtnExcel(liste, nullptr, Datenbank::Empfaenger, d);
    EXPECT_EQ(d.texte(), QStringList{"Es gibt nichts zu speichern"});

    liste.anhaengen({"Meier", "DE02120300000000202051", "", "1,00", "", "", ""});
    const QString pfad = dir.filePath("liste.xlsx");
    d.leeren();
    d.antworte(pfad);
    d.antworte(true); // a spreadsheet program opened it
    EXPECT_EQ(BtnExcel(liste, nullptr, Datenbank::Empfaenger, d), pfad);
    // The save dialog's title and then the path handed to the display step.
    EXPECT_EQ(d.texte(), QStringList({"Überweisungsliste als Excel-Datei speichern", pfad}));
    EXPECT_EQ(d.protokoll()[1].art, "anzeigen");

    // No program for workbooks: the user learns where the file is.
    Tabelle auftr(Tabellen::ClDataSetAuftr());
    d.leeren();
    d.antworte(pfad);
    // With only the path queued, the expected outcome is the information message that names the
    // saved file.
    EXPECT_EQ(BtnExcel(liste, &auftr, Datenbank::Auftraggeber, d), pfad);
    EXPECT_EQ(d.texte("information"),
              QStringList{QStringLiteral("Die Excel-Datei wurde gespeichert:\n%1\n\nEs wurde kein Tabellenprogramm "
                                         "gefunden, das sie öffnet.")
                              .arg(pfad)});
    // Only the title row, because the originator table is empty.
    EXPECT_EQ(arbeitsmappeLesen(dateiLesen(pfad), pfad).zeilen.size(), 1u);
}
