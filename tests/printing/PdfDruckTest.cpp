/*
 * Prints the transfer list, the cover sheet and the database tables through kPdfDrucker into
 * temporary PDF files, then reads back page counts, text lines, word positions and embedded fonts
 * with the pdf helpers. Each test builds its data in memory, prints, and checks the file rather
 * than the layout. The tests also cover font substitution and cell height, the switch to landscape
 * for wide tables, German error messages for bad targets, and the rule that a cancelled job leaves
 * an existing file untouched.
 */
#include "DruckTestHilfe.h"

#include "../GtestQt.h"
#include "../PdfPruefung.h"
#include "bankcodes/BLZTabellen.h"
#include "platform/StringTabelle.h"
#include "platform/Tabelle.h"
#include "platform/VeldraFehler.h"
#include "printing/Berichte.h"
#include "printing/DatenbankDruck.h"
#include "printing/QtDruckMesser.h"
#include "stores/SpeicherTabellen.h"

#include <QDir>
#include <QFontInfo>
#include <QTemporaryDir>

using namespace drucktest;

namespace {

// Hidden files are listed too, so a leftover temporary file from writing the PDF would show up
// when a test compares the directory with just the target.
QStringList dateienIn(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
}

// Amounts are given in cent: 123450 prints as "1.234,50" and 5 as "0,05".
void empfaenger(Tabelle& t, int id, const QString& name, std::int64_t cent)
{
    // einfuegen opens the record, the setters fill it and post stores it.
    t.einfuegen();
    t.setzeGanzzahl("ID", id);
    t.setzeText("Name", name);
    t.setzeText("IBAN", QStringLiteral("DE89370400440532013000"));
    t.setzeText("BIC", QStringLiteral("COBADEFFXXX"));
    t.setzeBetrag("Betrag", Betrag::ausCent(cent));
    t.setzeText("VerwZweck", QStringLiteral("Lohn"));
    t.setzeText("VersCode", QStringLiteral("SALA"));
    t.post();
}

} // namespace

// The fonts named by the printouts resolve to their metric-compatible fonts, and a cell height comes out as the
// line height of the font.
TEST(PdfDruck, SchriftenUndZellhoehe)
{
    // Each tuple holds the requested family, the family expected after substitution, and the
    // height in tenths of a millimetre; Arial is tried at two heights.
    for (const auto& [name, ersatz, hoehe] :
         {std::tuple{"Arial", "Liberation Sans", 36}, std::tuple{"Courier New", "Liberation Mono", 45},
          std::tuple{"Arial", "Liberation Sans", 34}}) {
        const QFont f = QtSchrift({QString::fromLatin1(name), hoehe});
        EXPECT_EQ(QFontInfo(f).family(), QString::fromLatin1(ersatz));
        const QFontMetricsF m(f);
        // Dividing by kFeinJeZehntel brings ascent plus descent back to the unit of the requested
        // height, which must match within 0.1.
        EXPECT_NEAR((m.ascent() + m.descent()) / kFeinJeZehntel, hoehe, 0.1) << name;
    }
}

TEST(PdfDruck, UeberweisungslisteUndBegleitzettel)
{
    // The three records cover a grouped IBAN, an eight-digit amount, a long foreign IBAN and a
    // remittance text too long for one line.
    UeberweisungsListe l = liste({
        {"Müller & Söhne", "DE89 3704 0044 0532 0130 00", "COBADEFFXXX", "1.234,56", "0", "SALA", "Lohn 03/2024"},
        {"Erika Mustermann", "DE02120300000000202051", "BYLADEM1001", "12.345.678,90", "0", "", "Rente"},
        {"Pensionskasse", "MT84 MALT 0110 0001 2345 MTLC AST0 01S", "MALTMTMTXXX", "0,05", "0", "PENS",
         "Rente Januar 2024 Versorgungsbezug nach Paragraph 12 der Satzung in der Fassung vom 1. Juli 2019 "
         "einschliesslich der Nachzahlung fuer Dezember 2023 und Anpassung"},
    });
    // Seventeen more records of 10,00 make 20 in all.
    for (int i = 4; i <= 20; ++i)
        l.anhaengen(
            {QStringLiteral("Empfänger %1").arg(i), "DE89370400440532013000", "COBADEFFXXX", "10,00", "0", "", "Lohn"});
    QTemporaryDir dir;
    const QString pdf = dir.filePath("liste.pdf");
    ASSERT_TRUE(ueberweisungslisteDrucken(l, auftraggeber(), {kPdfDrucker, pdf}));
    // The sum is 1234.56 + 12345678.90 + 0.05 + 17 × 10.00 = 12347083.51; the status field is read
    // after printing.
    EXPECT_EQ(l.statusFeld(1), "Summe Betrag: 12.347.083,51");
    // Twenty records do not fit on one page, so the list runs onto a second.
    ASSERT_EQ(pdf::seiten(pdf), 2);
    const QStringList s1 = pdf::zeilen(pdf, 1);
    ASSERT_GE(s1.size(), 20);
    EXPECT_EQ(s1[0].trimmed(), "Sepa - Überweisungsliste - Ausführungsdatum: 31.01.2024");
    EXPECT_EQ(s1[1].trimmed(), "Auftraggeber: Stadtwerke Kiel GmbH, Kiel");
    EXPECT_EQ(s1[2].trimmed(), "IBAN: DE02 1203 0000 0000 2020 51, BIC: BYLADEM1001");
    EXPECT_EQ(s1[3].trimmed(), "Payment Information ID: LOHN-2024-01");
    EXPECT_TRUE(s1[4].trimmed().startsWith("-----"));
    EXPECT_EQ(s1[5].trimmed(), "Müller & Söhne");
    // simplified collapses the column spacing, so only the words and their order are compared.
    EXPECT_EQ(s1[6].simplified(), "IBAN: DE89 3704 0044 0532 0130 00 BIC: COBADEFFXXX EUR 1.234,56");
    EXPECT_EQ(s1[7].trimmed(), "Lohn 03/2024");
    EXPECT_EQ(s1[9].simplified(), "IBAN: DE02120300000000202051 BIC: BYLADEM1001 EUR 12.345.678,90");
    // The long foreign IBAN on its own line, the long remittance text wrapped, nothing cut off.
    EXPECT_EQ(s1[12].trimmed(), "IBAN: MT84 MALT 0110 0001 2345 MTLC AST0 01S");
    EXPECT_EQ(s1[13].simplified(), "BIC: MALTMTMTXXX EUR 0,05");
    EXPECT_TRUE(s1[14].trimmed().startsWith("Rente Januar 2024 Versorgungsbezug")) << s1[14].toStdString();
    EXPECT_TRUE(s1[15].trimmed().endsWith("Dezember 2023 und Anpassung")) << s1[15].toStdString();
    const QStringList s2 = pdf::zeilen(pdf, 2);
    ASSERT_FALSE(s2.isEmpty());
    EXPECT_EQ(s2.first().trimmed(), "Seite 2");
    EXPECT_EQ(s2.last().simplified(), "Summe: 12.347.083,51");
    // The fonts travel inside the file.
    const QString schriften = pdf::schriften(pdf);
    EXPECT_TRUE(schriften.contains("LiberationSans")) << schriften.toStdString();
    // From the third line of the font listing on, every non-empty line must report the font as
    // embedded.
    for (const QString& zeile : schriften.split(u'\n').mid(2)) {
        if (!zeile.trimmed().isEmpty()) {
            EXPECT_TRUE(zeile.contains(" yes ")) << "nicht eingebettet: " << zeile.toStdString();
        }
    }

    const QString zettel = dir.filePath("zettel.pdf");
    // A fixed creation date keeps the "Erstellungsdatum" line predictable; the execution date
    // comes from the client record.
    ASSERT_TRUE(begleitzettelDrucken(l, auftraggeber(), {kPdfDrucker, zettel}, QDate(2024, 1, 29)));
    EXPECT_EQ(pdf::seiten(zettel), 1);
    const QStringList z = pdf::zeilen(zettel, 1);
    const QStringList erwartet{"Sepa - Begleitzettel",
                               "Gutschriften",
                               "Payment-Information: LOHN-2024-01",
                               "Erstellungsdatum: 29.01.2024",
                               "---------------------------------------------------------------------",
                               "Anzahl Überweisungen: 20",
                               "Summe Beträge in Euro: 12.347.083,51",
                               "Ausführungstermin: 31.01.2024",
                               "---------------------------------------------------------------------",
                               "Auftraggeber-Name: Stadtwerke Kiel GmbH",
                               "Auftraggeber-BIC: BYLADEM1001",
                               "Auftraggeber-IBAN: DE02 1203 0000 0000 2020 51",
                               "Kiel, den ..............................................",
                               "Unterschrift: .............................................."};
    QStringList ist;
    for (const QString& zeile : z)
        ist << zeile.simplified();
    EXPECT_EQ(ist, erwartet);
    EXPECT_TRUE(pdf::schriften(zettel).contains("LiberationMono"));
}

// The three database printouts: the table's order and filter, amounts "#,##0.00", the title row on every page.
TEST(PdfDruck, Datenbank)
{
    // Records are inserted as 7, 5, 9, and sorting by name puts them in the order Ämter, Berg,
    // Zander below the title row.
    Tabelle empf(Tabellen::ClDataSetEmpf());
    empfaenger(empf, 7, QStringLiteral("Zander"), 123450);
    empfaenger(empf, 5, QStringLiteral("Ämter"), 5);
    empfaenger(empf, 9, QStringLiteral("Berg"), 99999999999);
    empf.sortieren("Name");
    StringTabelle g = datenbankGitter(empf, DatenbankTabelle::Empfaenger);
    ASSERT_EQ(g.zeilen(), 4);
    EXPECT_EQ(g.spalten(), 7);
    EXPECT_EQ(g.zeile(0), (QStringList{"ID", "Empfänger", "IBAN", "BIC", "Betrag", "Verwendungszweck", "Verw.-Code"}));
    EXPECT_EQ(g.zeile(1), (QStringList{"5", "Ämter", "DE89370400440532013000", "COBADEFFXXX", "0,05", "Lohn", "SALA"}));
    // 99999999999 cent is printed with thousands separators as 999.999.999,99.
    EXPECT_EQ(g.zeile(2)[4], "999.999.999,99");
    EXPECT_EQ(g.zeile(3)[4], "1.234,50");
    // The filter leaves the title row and the one matching record.
    empf.filterSetzen("ID=7");
    g = datenbankGitter(empf, DatenbankTabelle::Empfaenger);
    ASSERT_EQ(g.zeilen(), 2);
    EXPECT_EQ(g.zeile(1)[1], "Zander");

    // Tables with no records still yield their title row.
    Tabelle auftr(Tabellen::ClDataSetAuftr());
    EXPECT_EQ(datenbankGitter(auftr, DatenbankTabelle::Auftraggeber).zeile(0),
              (QStringList{"ID", "Auftraggeber", "Ort", "IBAN", "BIC", "Gläubiger-ID"}));
    Tabelle fav(Tabellen::ClDataSetFav());
    EXPECT_EQ(datenbankGitter(fav, DatenbankTabelle::Favoriten).zeile(0),
              (QStringList{"BLZ", "BIC", "Bezeichnung", "Kurzbezeichnung", "PLZ", "Ort"}));

    // An empty table prints its title row alone; a long one repeats it and numbers the pages.
    QTemporaryDir dir;
    const QString leer = dir.filePath("leer.pdf");
    // The empty favourites table gives one page with only three lines: the header, the title row
    // and the footer.
    ASSERT_TRUE(datenbankDrucken(fav, DatenbankTabelle::Favoriten, {kPdfDrucker, leer}));
    EXPECT_EQ(pdf::seiten(leer), 1);
    const QStringList l1 = pdf::zeilen(leer, 1);
    ASSERT_EQ(l1.size(), 3);
    EXPECT_EQ(l1[0].trimmed(), "BLZ-Favoriten - Datenbank");
    EXPECT_EQ(l1[1].simplified(), "BLZ BIC Bezeichnung Kurzbezeichnung PLZ Ort");
    EXPECT_TRUE(l1[2].simplified().endsWith("Seite 1 von 1"));
    // datenbankDrucken takes no date, so the footer carries today's date.
    EXPECT_TRUE(l1[2].simplified().startsWith("Ausdruck vom " + QDate::currentDate().toString("dd.MM.yyyy")));

    // With the filter removed, 70 more records make 73 rows, which spill onto a second page; the
    // name sort still puts "Ämter" first.
    empf.filterAufheben();
    for (int i = 10; i < 80; ++i)
        empfaenger(empf, i, QStringLiteral("Empfänger %1").arg(i), i * 100);
    const QString pdf = dir.filePath("empf.pdf");
    ASSERT_TRUE(datenbankDrucken(empf, DatenbankTabelle::Empfaenger, {kPdfDrucker, pdf}));
    ASSERT_EQ(pdf::seiten(pdf), 2);
    const QStringList s1 = pdf::zeilen(pdf, 1), s2 = pdf::zeilen(pdf, 2);
    EXPECT_EQ(s1[0].trimmed(), "Empfängerdatenbank");
    EXPECT_EQ(s1[1].simplified(), "ID Empfänger IBAN BIC Betrag Verwendungszweck Verw.-Code");
    EXPECT_EQ(s1[2].simplified(), "5 Ämter DE89370400440532013000 COBADEFFXXX 0,05 Lohn SALA");
    EXPECT_EQ(s2[1].simplified(), "ID Empfänger IBAN BIC Betrag Verwendungszweck Verw.-Code");
    EXPECT_TRUE(s1.last().endsWith("Seite 1 von 2"));
    EXPECT_TRUE(s2.last().endsWith("Seite 2 von 2"));
    // Amounts end at the cell's right edge, texts start at its left.
    const pdf::Wort klein = pdf::wort(pdf, 1, "0,05"), gross = pdf::wort(pdf, 1, "10,00");
    EXPECT_NEAR(klein.xMax, gross.xMax, 0.5);
    EXPECT_LT(gross.xMin, klein.xMin);
    EXPECT_NEAR(pdf::wort(pdf, 1, "Ämter").xMin, pdf::wort(pdf, 1, "Empfänger").xMin, 0.5);
}

// Too wide for a portrait page: the job starts in landscape with a smaller font, and every text is there whole.
TEST(PdfDruck, BreiteTabelleQuer)
{
    Tabelle empf(Tabellen::ClDataSetEmpf());
    const QString zweck = QStringLiteral(
        "Versorgungsbezug nach Paragraph 12 der Satzung in der Fassung vom 1. Juli 2019 "
        "einschliesslich der Nachzahlung fuer Dezember 2023 Ende"); // 136 of the 140 characters the field holds
    // Each record is stored first and then reopened by its zero-based row to replace the
    // remittance text "Lohn" with the long one.
    for (int i = 1; i <= 3; ++i) {
        empfaenger(empf, i,
                   QStringLiteral("Pensionskasse der Stadtwerke Kiel und der Verkehrsbetriebe Nummer %1").arg(i), 100);
        empf.zuZeile(i - 1);
        empf.bearbeiten();
        empf.setzeText("VerwZweck", zweck);
        empf.post();
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath("quer.pdf");
    ASSERT_TRUE(datenbankDrucken(empf, DatenbankTabelle::Empfaenger, {kPdfDrucker, pdf}));
    // 842 x 595 points is A4 in landscape.
    EXPECT_EQ(pdf::seitengroesse(pdf), "842 x 595");
    const pdf::Wort ende = pdf::wort(pdf, 1, "Ende");
    EXPECT_GT(ende.xMin, 0);
    // 14 points is about 5 mm, the page margin.
    EXPECT_LT(ende.xMax, 842 - 14); // inside the page's margins
    EXPECT_TRUE(
        pdf::text(pdf, 1).simplified().contains("Pensionskasse der Stadtwerke Kiel und der Verkehrsbetriebe Nummer 3"));
}

// A printer that is not there or a file that cannot be written gives a German message and prints nothing; a
// cancelled job leaves no file; the PDF replaces an existing file only when it is complete.
TEST(PdfDruck, ZieleUndFehler)
{
    const UeberweisungsListe vorlage = kurzeListe(3);
    UeberweisungsListe l = vorlage;
    // Returns the VeldraFehler message, or "kein Fehler" if the call throws nothing, so a missing
    // error shows up in the comparison.
    const auto fehler = [&](const DruckZiel& ziel) {
        try {
            ueberweisungslisteDrucken(l, auftraggeber(), ziel);
        } catch (const VeldraFehler& f) {
            return f.meldung();
        }
        return QStringLiteral("kein Fehler");
    };
    EXPECT_EQ(fehler({"Gibtsnicht-Laserdrucker", {}}),
              "Der Drucker „Gibtsnicht-Laserdrucker“ ist nicht vorhanden. Bitte auf der Seite „Optionen“ einen anderen "
              "Drucker wählen.");
    // An empty printer name asks for the default printer.
    EXPECT_EQ(fehler({"", {}}), "Zur Zeit ist kein Standard-Drucker gewählt.");
    EXPECT_EQ(fehler({kPdfDrucker, "/gibtsnicht/liste.pdf"}),
              "Die Datei /gibtsnicht/liste.pdf kann nicht erstellt werden. Ordner nicht gefunden.");

    QTemporaryDir dir;
    const QString pdf = dir.filePath("liste.pdf");
    // The old content "alt" shows whether a failed or cancelled job touched the file.
    dateiSchreiben(pdf, "alt");
    int gemeldet = 0;
    // The callback receives the page being printed and the page count. It runs once, for page 1 of
    // 1, and returns false, which cancels the job, so the call reports false.
    EXPECT_FALSE(ueberweisungslisteDrucken(l, auftraggeber(), {kPdfDrucker, pdf}, [&](int seite, int seiten) {
        ++gemeldet;
        EXPECT_EQ(seiten, 1);
        return seite < 1;
    }));
    EXPECT_EQ(gemeldet, 1);
    // After the cancel the old file is unchanged and no other file is left in the folder.
    EXPECT_EQ(dateiLesen(pdf), "alt");
    EXPECT_EQ(dateienIn(dir), QStringList{"liste.pdf"});

    // A complete print replaces the old file with a PDF.
    EXPECT_TRUE(ueberweisungslisteDrucken(l, auftraggeber(), {kPdfDrucker, pdf}));
    EXPECT_TRUE(dateiLesen(pdf).startsWith("%PDF-"));
    EXPECT_EQ(dateienIn(dir), QStringList{"liste.pdf"});
    EXPECT_EQ(pdf::seiten(pdf), 1);
}
