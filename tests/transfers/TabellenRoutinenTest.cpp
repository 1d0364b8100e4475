/*
 * Tests the helpers around the recipient table: amount and IBAN text routines, CSV loading into
 * StringTabelle, row removal and clearing, column-width fitting, and UeberweisungsListe keeping
 * its count and sum status current. The helpers read a whole row, build a standard seven-field
 * record, and turn a thrown VeldraFehler into its message. Cells are addressed as column first,
 * then row.
 */
#include "platform/GridFuncs.h"
#include "platform/TextDatei.h"
#include "platform/VeldraFehler.h"
#include "transfers/TextRoutinen.h"
#include "transfers/UeberweisungsListe.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Reads one row across all columns; zelle takes the column before the row.
QStringList spalten(const StringTabelle& t, int zeile)
{
    QStringList z;
    for (int s = 0; s < t.spalten(); ++s)
        z << t.zelle(s, zeile);
    return z;
}

// Seven fields in table order, where only name and amount vary.
QStringList datensatz(const QString& name, const QString& betrag)
{
    return {name, "DE00 1234 5678 1234 5678 90", "BYLADEM1001", betrag, "0", "", "Lohn"};
}

// Returns the message of a VeldraFehler, or an empty string when f throws nothing; other
// exceptions pass through.
QString meldungVon(const std::function<void()>& f)
{
    try {
        f();
    } catch (const VeldraFehler& e) {
        return e.meldung();
    }
    return {};
}

} // namespace

TEST(TextRoutinen, TausenderpunkteUndSepaBetrag)
{
    struct Fall {
        QString ein, ohnePunkte, mitPunkt;
    };
    // "1.234,5" loses its dot to become "1234,5", then gets a point and two decimals, "1234.50".
    // "7,1234" keeps all four decimals, unrounded.
    const Fall faelle[] = {
        {"1.234.567,89", "1234567,89", "1234567.89"},
        {"1.234,56", "1234,56", "1234.56"},
        {"1.234,5", "1234,5", "1234.50"},
        {"0,05", "0,05", "0.05"},
        {"12", "12", "12.00"},
        {"12.345.678,90", "12345678,90", "12345678.90"},
        {"1.234.567.890,12", "1234567.890,12", "1234567.890.12"}, // only two dots go: nonsense in, nonsense out
        {"7,1234", "7,1234", "7.1234"},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(TausenderpunkteEntfernen(f.ein), f.ohnePunkte) << f.ein.toStdString();
        EXPECT_EQ(BetragMitPunkt(f.ein), f.mitPunkt) << f.ein.toStdString();
    }
}

TEST(TextRoutinen, IBANFormatieren)
{
    // true groups in fours with blanks, and false strips every blank.
    EXPECT_EQ(IBANFormatieren(u"DE00123456781234567890", true), "DE00 1234 5678 1234 5678 90");
    EXPECT_EQ(IBANFormatieren(u"DE00 1234 5678 1234 5678 90", false), "DE00123456781234567890");
    EXPECT_EQ(IBANFormatieren(u"", true), "     "); // six empty pieces
    // The pieces are padded to six: "DE00", "12" and four empty ones joined by blanks.
    EXPECT_EQ(IBANFormatieren(u"DE0012", true), "DE00 12    ");
    // Already grouped, or with blanks anywhere: grouped anew, never torn.
    EXPECT_EQ(IBANFormatieren(u"DE89 3704 0044 0532 0130 00", true), "DE89 3704 0044 0532 0130 00");
    EXPECT_EQ(IBANFormatieren(u" DE8937 040044 0532013000 ", true), "DE89 3704 0044 0532 0130 00");
    // A foreign IBAN keeps every character.
    EXPECT_EQ(IBANFormatieren(u"FR7630006000011234567890189", true), "FR76 3000 6000 0112 3456 7890 189");
    // Characters, not UTF-16 code units: "😀" stays whole.
    EXPECT_EQ(IBANFormatieren(u"ABC\U0001F600DEFG", true), QString::fromUtf8("ABC\U0001F600 DEFG    "));
    // Already in the grouped form exactly when grouping would change nothing.
    const QStringList ibans{QStringLiteral("DE00123456781234567890"),
                            QStringLiteral("DE89 3704 0044 0532 0130 00"),
                            QStringLiteral(" DE8937 040044 0532013000 "),
                            QStringLiteral("FR7630006000011234567890189"),
                            QString(),
                            QStringLiteral("     "),
                            QStringLiteral("DE0012"),
                            QStringLiteral("de89 3704 0044 0532 0130 00"),
                            QStringLiteral("DE893 704 0044 0532 0130 00"),
                            QString::fromUtf8("ABC\U0001F600 DEFG    ")};
    // For each entry, ibanGruppiert must say true exactly when grouping would leave the text
    // unchanged.
    for (const QString& iban : ibans)
        EXPECT_EQ(ibanGruppiert(iban), IBANFormatieren(iban, true) == iban) << iban.toStdString();
    EXPECT_TRUE(NurZiffern(QStringLiteral("0123")));
    EXPECT_FALSE(NurZiffern(QString()));
    EXPECT_FALSE(NurZiffern(QStringLiteral("12a")));
    EXPECT_FALSE(NurZiffern(QStringLiteral("１２"))); // full-width digits are not "0" to "9"
}

TEST(GridFuncs, TextdateiLadenSchneidetNachDerErstenZeile)
{
    QTemporaryDir dir;
    StringTabelle t;
    // Three lines end in CRLF, LF and CR in turn, and still make four rows; the first line fixes
    // the column count at 3, and "1;2" gets an empty third cell.
    textLaden("a;b;c\r\n1;2\nx\r;;;;\r\n", u';', t, "f");
    ASSERT_EQ(t.zeilen(), 4);
    EXPECT_EQ(t.spalten(), 3);
    EXPECT_EQ(spalten(t, 0), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(spalten(t, 1), (QStringList{"1", "2", ""}));
    EXPECT_EQ(spalten(t, 2), (QStringList{"", "x", ""})); // no delimiter: empty first cell
    EXPECT_EQ(t.zelle(4, 3), ""); // surplus fields kept beyond the column count
    // Loading again replaces the table; with two columns from the header, the fourth field of row
    // 1 is still readable.
    textLaden("a;b\r\n1;2;3;4\r\n", u';', t, "f");
    EXPECT_EQ(t.spalten(), 2);
    EXPECT_EQ(t.zelle(3, 1), "4");

    textLaden("nur Text\r\n", u';', t, "f");
    EXPECT_EQ(t.zeilen(), 1);
    EXPECT_EQ(t.spalten(), 1);
    EXPECT_EQ(t.zelle(0, 0), "nur Text");

    textLaden("Gr\xfc\xdf"
              "e;\x80",
              u';', t, "f"); // Windows-1252
    // The expected cells show these bytes read as Windows-1252.
    EXPECT_EQ(spalten(t, 0), (QStringList{"Grüße", "€"}));

    // An empty or unreadable file is refused and the table stays as it was.
    const QString leer = dir.filePath("leer.csv");
    dateiSchreiben(leer, "");
    // An empty file is refused with its path in the message, and the earlier table is left
    // untouched.
    EXPECT_EQ(meldungVon([&] { TextdateiLaden(leer, u';', t); }), "Die Datei " + leer + " ist leer.");
    EXPECT_EQ(t.zelle(0, 0), "Grüße");
    EXPECT_TRUE(meldungVon([&] { TextdateiLaden(dir.filePath("fehlt.csv"), u';', t); }).startsWith("Datei "));
    EXPECT_EQ(t.zelle(0, 0), "Grüße");
}

TEST(GridFuncs, ZeileEntfernenUndLeeren)
{
    StringTabelle t;
    textLaden("k\r\na\r\nb\r\nc\r\n", u';', t, "f");
    // Removing row 2 ("b") moves "c" up to row 2.
    ZeileEntfernen(2, t);
    ASSERT_EQ(t.zeilen(), 3);
    EXPECT_EQ(t.zelle(0, 1), "a");
    EXPECT_EQ(t.zelle(0, 2), "c");
    ZeileEntfernen(2, t); // the last row
    // Two rows stay, so the last record row is emptied instead of removed.
    ZeileEntfernen(1, t); // never fewer than two rows
    EXPECT_EQ(t.zeilen(), 2);
    EXPECT_EQ(t.zelle(0, 1), "");
    EXPECT_EQ(t.zelle(0, 0), "k");

    // false keeps the header row, and true clears it as well.
    TabelleLeeren(false, t);
    EXPECT_EQ(t.zelle(0, 0), "k");
    EXPECT_EQ(t.spalten(), 5);
    TabelleLeeren(true, t);
    EXPECT_EQ(t.zelle(0, 0), "");
}

TEST(GridFuncs, SpaltenbreitenAnpassen)
{
    StringTabelle t; // the stand-in measurer gives 7 pixels a character
    t.setzeSpalten(3);
    t.setzeSpaltenBreite(2, 40);
    t.setzeZelle(0, 0, "abc");
    t.setzeZelle(0, 1, "abcdefghij");
    // Width is 7 pixels per character plus 1 + 5: "abcdefghij" gives 76 for column 0, and "i"
    // gives 13 for column 1.
    t.setzeZelle(1, 1, "i"); // 7 pixels: fitted to 13
    EXPECT_EQ(t.spaltenBreite(2), 40);
    SpaltenbreitenAnpassen(t);
    EXPECT_EQ(t.spaltenBreite(0), 70 + 1 + 5);
    EXPECT_EQ(t.spaltenBreite(1), 7 + 1 + 5);
    EXPECT_EQ(t.spaltenBreite(2), 40); // only empty texts: width kept

    struct Schmal : TextMesser {
        int breite(const QString& s) const override { return int(s.size()) * 2; }
        int maxZeichenBreite() const override { return 2; }
    } schmal;
    t.setzeMesser(&schmal);
    // With two pixels per character, "ab" leaves column 2 at its 40.
    t.setzeZelle(2, 0, "ab"); // 4 pixels: too narrow to fit
    SpaltenbreitenAnpassen(t);
    EXPECT_EQ(t.spaltenBreite(2), 40);
}

TEST(UeberweisungsListe, ZaehlerUndSummeBleibenAktuell)
{
    UeberweisungsListe liste;
    liste.ueberschriftenSetzen();
    EXPECT_TRUE(liste.istLeer());
    // anhaengen returns the new record count.
    EXPECT_EQ(liste.anhaengen(datensatz("A", "0,10")), 1);
    EXPECT_EQ(liste.anhaengen(datensatz("B", "0,20")), 2);
    EXPECT_EQ(liste.anhaengen(datensatz("C", "1.000,00")), 3);
    EXPECT_EQ(liste.statusFeld(0), "Anzahl Datensätze: 3");
    // 0,10 + 0,20 + 1.000,00 = 1.000,30; SummeBerechnen(false) gives the dot form, and true gives
    // the German form with thousands dots.
    EXPECT_EQ(liste.statusFeld(1), "Summe Betrag: 1.000,30");
    EXPECT_EQ(liste.SummeBerechnen(false), "1000.30");
    EXPECT_EQ(liste.SummeBerechnen(true), "1.000,30");

    // Row 2 goes from 0,20 to 5,20, so the sum rises by 5 and the count stays 3.
    liste.ersetzen(2, datensatz("B", "5,20"));
    EXPECT_EQ(liste.statusFeld(1), "Summe Betrag: 1.005,30");
    EXPECT_EQ(liste.anzahl(), 3);

    // Reset leaves the header plus one empty row, and both status fields are back at zero.
    liste.zuruecksetzen();
    EXPECT_TRUE(liste.istLeer());
    EXPECT_EQ(liste.tabelle.zeilen(), 2);
    EXPECT_EQ(liste.tabelle.zelle(0, 0), "Empfänger");
    EXPECT_EQ(liste.statusFeld(0), "Anzahl Datensätze: 0");
    EXPECT_EQ(liste.statusFeld(1), "Summe Betrag: 0,00");
    EXPECT_EQ(liste.SummeBerechnen(false), "0.00"); // the placeholder row is not read
}

TEST(UeberweisungsListe, NachDemOeffnenKommtDerNeueDatensatzHintenDran)
{
    UeberweisungsListe liste;
    // Loaded straight into the table, so the count and sum are set by hand before appending.
    textLaden("Empfänger;IBAN;BIC;Betrag;ID;Verw.-Code;Verwendungszweck\r\nA;;;1,00;;;x\r\nB;;;2,00;;;y\r\n", u';',
              liste.tabelle, "f");
    liste.zeigeAnzahl();
    liste.SummeBerechnen(true);
    // C lands in row 3, after A and B, and the sum becomes 1 + 2 + 3 = 6,00.
    EXPECT_EQ(liste.anhaengen(datensatz("C", "3,00")), 3);
    EXPECT_EQ(liste.tabelle.zelle(0, 1), "A");
    EXPECT_EQ(liste.statusFeld(0), "Anzahl Datensätze: 3");
    EXPECT_EQ(liste.statusFeld(1), "Summe Betrag: 6,00");
}

TEST(UeberweisungsListe, BetragOhneZahlHaeltDieSummeAn)
{
    UeberweisungsListe liste;
    liste.anhaengen(datensatz("A", "1,00"));
    // Row 1 holds the record appended above; the amount is overwritten with text that is no
    // number.
    liste.tabelle.setzeZelle(UeberweisungsListe::BetragSpalte, 1, "zehn");
    EXPECT_EQ(meldungVon([&] { liste.SummeBerechnen(true); }),
              "'zehn' ist kein gültiger Betrag (deutsche Schreibweise, z. B. 1.234,56)");
    EXPECT_EQ(liste.statusFeld(1), "Summe Betrag: 1,00"); // status keeps its previous text
    // A record whose amount is no number is refused before anything is written.
    EXPECT_THROW(liste.anhaengen(datensatz("B", ",")), VeldraFehler);
    EXPECT_EQ(liste.tabelle.zeilen(), 2);
}
