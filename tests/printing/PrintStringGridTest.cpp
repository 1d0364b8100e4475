#include "DruckTestHilfe.h"

#include "../GtestQt.h"
#include "platform/StringTabelle.h"
#include "printing/DatenbankDruck.h"
#include "printing/PrintStringGrid.h"

using namespace drucktest;

namespace {

const QDate kHeute(2024, 3, 7);

StringTabelle gitter(const std::vector<QStringList>& zeilen)
{
    StringTabelle t;
    t.setzeSpalten(int(zeilen.at(0).size()));
    t.setzeZeilen(int(zeilen.size()));
    for (std::size_t z = 0; z < zeilen.size(); ++z)
        t.setzeZeile(int(z), zeilen[z]);
    return t;
}

// A title row and n rows of two columns: a name and an amount.
StringTabelle zweiSpalten(int n)
{
    std::vector<QStringList> zeilen{{"Name", "Betrag"}};
    for (int i = 1; i <= n; ++i)
        zeilen.push_back({QStringLiteral("Zeile %1").arg(i), QStringLiteral("%1,00").arg(i)});
    return gitter(zeilen);
}

// The printer as the database printouts set it.
TPrintStringGrid drucker()
{
    TPrintStringGrid d = datenbankDrucker(DatenbankTabelle::Empfaenger);
    d.HeaderLeft = QStringLiteral("Test");
    return d;
}

std::function<Seitenmass(bool)> papier(Seitenmass hoch)
{
    return [hoch](bool quer) { return quer ? Seitenmass{hoch.hoehe, hoch.breite} : hoch; };
}

QStringList texte(const DruckSeite& s)
{
    QStringList t;
    for (const DruckText& x : s.texte)
        t << x.text;
    return t;
}

} // namespace

TEST(PrintStringGrid, PlatzhalterUndZahlen)
{
    struct Fall {
        QString ein, aus;
    };
    const Fall platzhalter[] = {
        {"Seite {Seite} von {AnzahlSeiten}", "Seite 2 von 5"},
        {"Ausdruck vom {Datum}", "Ausdruck vom 07.03.2024"},
        {"{seite}/{anzahl}", "2/5"}, // lower case works alike
        {"a{X}b", "ab"}, // unknown: dropped without trace
        {"a{Seite", "a2"}, // never closed: the rest is dropped
        {"a}b{}c", "abc"},
        {"ohne", "ohne"},
    };
    for (const Fall& f : platzhalter)
        EXPECT_EQ(platzhalterErsetzen(f.ein, 2, 5, kHeute), f.aus) << f.ein.toStdString();

    for (const char* zahl : {"-1.234,56", "12", "07.03.2024", "0", "1,5"})
        EXPECT_TRUE(numerischerZellText(QString::fromUtf8(zahl))) << zahl;
    for (const char* keine : {"", "-", "DE89 3704", "12a", "--1", "+1", "1 000"})
        EXPECT_FALSE(numerischerZellText(QString::fromUtf8(keine))) << keine;
}

// 1 title row and 45 rows with 20 slots a page: 3 pages. Page 1 leaves slot 0 empty and has the title row and 19
// rows; pages 2 and 3 repeat the title row in slot 0. The measures of the worked example: header at 7.5 mm, the
// line at 14.2 mm, the table from 15 mm, slots of the font height and 2 mm.
TEST(PrintStringGrid, SeitenKopfUndFuss)
{
    const StringTabelle t = zweiSpalten(45);
    const FesterDruckMesser messer;
    TPrintStringGrid d = drucker();
    const Seitenmass mass{2000, 1400}; // (1400 - 300) / 54 = 20 slots
    const DruckDokument dok = d.Layout({t}, papier(mass), messer, kHeute);
    ASSERT_EQ(dok.seitenAnzahl, 3);
    EXPECT_FALSE(dok.querformat);
    vergleicheMitGolden(beschreiben(dok), QStringLiteral("gitter.layout"));
    pruefeLesbar(dok, mass, messer);

    const DruckSeite s1 = dok.seite(0), s2 = dok.seite(1), s3 = dok.seite(2);
    EXPECT_EQ(s1.texte[0].text, "Test");
    EXPECT_EQ(s1.texte[0].y, 75);
    // The header line, then the cell frames: a line above and below every slot, one beside every column.
    ASSERT_EQ(s1.linien.size(), 1u + 21 + 3);
    EXPECT_EQ(s1.linien[0], (DruckLinie{{150, 142}, {1850, 142}}));
    EXPECT_EQ(s1.linien[1], (DruckLinie{{150, 204}, {349, 204}}));
    EXPECT_EQ(s1.linien.back(), (DruckLinie{{349, 204}, {349, 150 + 21 * 54}}));
    EXPECT_EQ(s1.texte[1].text, "Name"); // slot 1 of page 1
    EXPECT_EQ(s1.texte[1].y, 150 + 54 + 10);
    EXPECT_TRUE(s1.rechtecke.empty());
    EXPECT_EQ(texte(s1).mid(1, 4), (QStringList{"Name", "Betrag", "Zeile 1", "1,00"}));
    EXPECT_EQ(texte(s2).mid(1, 4), (QStringList{"Name", "Betrag", "Zeile 20", "20,00"})); // slot 0: the title again
    EXPECT_EQ(s2.texte[1].y, 150 + 10);
    EXPECT_EQ(texte(s3).mid(1, 4), (QStringList{"Name", "Betrag", "Zeile 40", "40,00"}));
    EXPECT_EQ(s3.linien.size(), 1u + 8 + 3); // title and rows 40 to 45
    const QStringList fuss1 = texte(s1).mid(texte(s1).size() - 2), fuss3 = texte(s3).mid(texte(s3).size() - 2);
    EXPECT_EQ(fuss1, (QStringList{"Ausdruck vom 07.03.2024", "Seite 1 von 3"}));
    EXPECT_EQ(fuss3, (QStringList{"Ausdruck vom 07.03.2024", "Seite 3 von 3"}));
    // The footer follows the last slot used: page 3 ends after slot 6.
    EXPECT_EQ(s1.texte.back().y, 150 + 20 * 54 + 10 + 75);
    EXPECT_EQ(s3.texte.back().y, 150 + 6 * 54 + 10 + 75);
}

TEST(PrintStringGrid, AusrichtungFettUndFarben)
{
    const StringTabelle t = gitter({{"Betrag", "IBAN", "Art"},
                                    {"-1.234,56", "DE89 3704 0044 0532 0130 00", "X"},
                                    {"12", "DE02120300000000202051", "Y"},
                                    {"Summe", "", "X"}});
    const FesterDruckMesser messer;
    const auto seite = [&](TPrintStringGrid d) {
        return d.Layout({t, 1, 1, 0xFFFFFF, 0xC0C0C0}, papier({2000, 2870}), messer, kHeute).seite(0);
    };
    TPrintStringGrid d = drucker();
    d.HeaderLeft.clear();
    d.FooterLeft.clear();
    d.FooterRight.clear();
    const DruckSeite s = seite(d);
    // Column widths: the widest text plus 2 x 1 mm; 34 / 3 per character here.
    const int b0 = int(std::ceil(9 * 34 / 3.0)) + 20, b1 = int(std::ceil(27 * 34 / 3.0)) + 20;
    const auto t_ = [&](int i) { return s.texte.at(std::size_t(i)); };
    EXPECT_EQ(t_(0).ausrichtung, Ausrichtung::Links); // a title is never a number
    EXPECT_EQ(t_(3).text, "-1.234,56");
    EXPECT_EQ(t_(3).ausrichtung, Ausrichtung::Rechts);
    EXPECT_EQ(t_(3).x, 150 + b0 - 10);
    EXPECT_EQ(t_(4).ausrichtung, Ausrichtung::Links); // an IBAN is text
    EXPECT_EQ(t_(4).x, 150 + b0 + 10);
    EXPECT_EQ(t_(6).text, "12");
    EXPECT_EQ(t_(6).ausrichtung, Ausrichtung::Rechts);
    EXPECT_EQ(*t_(4).ausschnitt, QRect(150 + b0, 150 + 2 * 54, b1, 54));
    for (const DruckText& x : s.texte)
        EXPECT_FALSE(x.schrift.fett);

    // Bold by the rule "text;column" and for the last row; the centred column; frame instead of line; colours.
    d.BoldMatchOn = true;
    d.BoldMatch = QStringLiteral("Y;3");
    d.BoldLastRow = true;
    d.CenterColumnOn = true;
    d.CenterColumn = 2;
    d.HeaderFrame = true;
    d.GridColors = true;
    const DruckSeite f = seite(d);
    QStringList fett;
    for (const DruckText& x : f.texte)
        if (x.schrift.fett)
            fett << x.text;
    EXPECT_EQ(fett, (QStringList{"12", "DE02120300000000202051", "Y", "Summe", "X"}));
    const DruckText& mitte = f.texte.at(5);
    EXPECT_EQ(mitte.text, "X");
    EXPECT_EQ(mitte.ausrichtung, Ausrichtung::Mitte);
    for (const DruckLinie& l : f.linien)
        EXPECT_NE(l.von.y(), 142); // no header line beside the frame
    ASSERT_EQ(f.polylinien.size(), 1u);
    EXPECT_EQ(f.polylinien[0], (QList<QPoint>{{149, 150}, {1851, 150}, {1851, 45}, {149, 45}, {149, 150}}));
    // Fixed colour for the fixed column; the title row on page 1 is not in a fixed slot.
    EXPECT_EQ(f.rechtecke[0].fuellung, 0xC0C0C0u);
    EXPECT_EQ(f.rechtecke[1].fuellung, 0xFFFFFFu);
    EXPECT_EQ(f.rechtecke[3].fuellung, 0xC0C0C0u);
}

// Too wide for portrait: landscape first, then font, indent and side margins shrink until it fits; a table that
// can never fit stops shrinking at the smallest font, 0.5 mm indent and 5 mm margins and prints what fits.
TEST(PrintStringGrid, AutoFit)
{
    const FesterDruckMesser messer;
    struct Fall {
        int zeichen; // one column of this many characters
        bool autoFit;
        bool quer;
        int schrift, einzug, rand;
        const char* name;
    };
    const Fall faelle[] = {
        {140, true, false, 34, 10, 150, "passt hochkant"},
        {200, true, true, 34, 10, 150, "passt quer"},
        {260, true, true, 29, 5, 125, "quer und kleiner"},
        {2000, true, true, TPrintStringGrid::kKleinsteSchrift, 5, 50, "passt nie"},
        {260, false, false, 34, 10, 150, "ohne AutoFit"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const StringTabelle t = gitter({{QString(f.zeichen, 'W')}, {"x"}});
        TPrintStringGrid d = drucker();
        d.AutoFit = f.autoFit;
        const DruckDokument dok = d.Layout({t}, papier({2000, 2870}), messer, kHeute);
        EXPECT_EQ(dok.querformat, f.quer);
        EXPECT_EQ(d.FontHeight, f.schrift);
        EXPECT_EQ(d.CellIndent, f.einzug);
        EXPECT_EQ(d.MarginLeft, f.rand);
        EXPECT_EQ(d.MarginRight, f.rand);
        EXPECT_EQ(d.MarginTop, 150);
        const DruckSeite s = dok.seite(0);
        const int breite = f.quer ? 2870 : 2000;
        ASSERT_FALSE(s.linien.empty());
        for (const DruckLinie& l : s.linien)
            EXPECT_LE(std::max(l.von.x(), l.bis.x()), breite); // what does not fit is left off
    }
}
