/*
 * Tests duplicate detection in transfer lists. duplikateFinden groups a whole list; the tests also
 * check each group's text and the combined question. DuplikatSammler works in two passes: records
 * are added by number, it names the ones to read again, and it builds groups once they are reread.
 * The cases show that equality rests on IBAN, amount and purpose text, ignoring blanks, case and
 * amount notation, while the name does not count. A group's text shows the first record's name and
 * amount.
 */
#include "transfers/Duplikate.h"
#include "tests/GtestQt.h"

#include <array>
#include <gtest/gtest.h>

namespace {

// The BIC and purpose code stay empty and the id is "0", so only the four given values differ.
UeberweisungsListe liste(const std::vector<std::array<QString, 4>>& saetze) // name, IBAN, amount, text
{
    UeberweisungsListe l;
    l.ueberschriftenSetzen();
    for (const auto& s : saetze)
        l.anhaengen({s[0], s[1], "", s[2], "0", "", s[3]});
    return l;
}

// Reduces groups to their record numbers for a single comparison.
std::vector<std::vector<int>> nummern(const std::vector<DuplikatGruppe>& gruppen)
{
    std::vector<std::vector<int>> n;
    for (const DuplikatGruppe& g : gruppen)
        n.push_back(g.datensaetze);
    return n;
}

} // namespace

TEST(Duplikate, GleichNachIbanBetragUndZweck)
{
    const QString iban = QStringLiteral("DE89 3704 0044 0532 0130 00");
    // Record 3 matches 1 and 8: lower-case IBAN without blanks, "1234,5" for 1.234,50, and a
    // trailing blank in the text, under another name.
    UeberweisungsListe l = liste({
        {"Erika Mustermann", iban, "1.234,50", "Gehalt"},
        {"Max", "DE02120300000000202051", "1.234,50", "Gehalt"}, // other IBAN
        {"E. Mustermann", "de89370400440532013000", "1234,5",
         "Gehalt "}, // same payment: written differently, other name
        {"Erika Mustermann", iban, "1.234,51", "Gehalt"}, // other amount
        {"Erika Mustermann", iban, "1.234,50", "Gehalt Januar"}, // other text
        {"Max", "DE02120300000000202051", "7,00", "Lohn"},
        {"Max", "DE02120300000000202051", "7,00", "Lohn"},
        {"Erika Mustermann", iban, "1.234,50", "Gehalt"},
        {"Kaputt", iban, "1,00", "x"},
        {"Kaputt", iban, "1,00", "x"},
    });
    // No amount (the list check names it): compared as text.
    l.tabelle.setzeZelle(UeberweisungsListe::BetragSpalte, 9, QStringLiteral("12.50"));
    // Neither cell is a valid amount, yet "12.50" and "12.50 " still group, so the trailing blank
    // is ignored here too.
    l.tabelle.setzeZelle(UeberweisungsListe::BetragSpalte, 10, QStringLiteral("12.50 "));
    const auto gruppen = duplikateFinden(l);
    EXPECT_EQ(nummern(gruppen), (std::vector<std::vector<int>>{{1, 3, 8}, {6, 7}, {9, 10}}));
    EXPECT_EQ(gruppen[0].text(), "Datensätze 1, 3 und 8 sind gleich (Erika Mustermann, 1.234,50).");
    EXPECT_EQ(gruppen[1].text(), "Datensätze 6 und 7 sind gleich (Max, 7,00).");
    // A single group is followed by the question after a blank.
    EXPECT_EQ(duplikateFrage({gruppen[1]}), "Datensätze 6 und 7 sind gleich (Max, 7,00). Trotzdem erstellen?");
    EXPECT_EQ(gruppen[2].text(), "Datensätze 9 und 10 sind gleich (Kaputt, 12.50).");
    // Three groups give three line breaks in the question.
    EXPECT_EQ(duplikateFrage(gruppen).count(u'\n'), 3);
    // The same IBAN and amount with different texts is no duplicate, and an empty list gives no
    // groups.
    EXPECT_TRUE(duplikateFinden(liste({{"A", iban, "1,00", "a"}, {"A", iban, "1,00", "b"}})).empty());
    EXPECT_TRUE(duplikateFinden(UeberweisungsListe()).empty());
}

TEST(Duplikate, VieleGruppenInEinerFrage)
{
    std::vector<std::array<QString, 4>> saetze;
    for (int i = 0; i < 25; ++i)
        for (int k = 0; k < 2; ++k)
            saetze.push_back({"N", "DE89370400440532013000", QStringLiteral("%1,00").arg(i + 1), "Lohn"});
    // 25 pairs differing in amount (1,00 to 25,00) give 25 groups; the last pair is records 49 and
    // 50.
    const auto gruppen = duplikateFinden(liste(saetze));
    ASSERT_EQ(gruppen.size(), 25u);
    EXPECT_EQ(gruppen[24].datensaetze, (std::vector<int>{49, 50}));
    const QString frage = duplikateFrage(gruppen);
    // "5 weitere" means 20 of the 25 groups are listed and the rest are counted.
    EXPECT_TRUE(frage.endsWith("… und 5 weitere\nTrotzdem erstellen?"));
}

// A file is read twice: first every record's hash, then the values of those whose hashes agree. Kept from the
// start instead (a pipe), the groups are the same; a record that reads otherwise the second time is noticed.
TEST(Duplikate, SammlerLiestNurKandidatenNach)
{
    const std::vector<std::array<QString, 4>> saetze = {
        // name, IBAN, amount, text
        {"A", "DE89370400440532013000", "1,00", "Lohn"},
        {"B", "DE02120300000000202051", "2,00", "Lohn"},
        {"C", "de89 3704 0044 0532 0130 00", "1", " Lohn"},
        {"D", "DE02120300000000202051", "2,01", "Lohn"},
    };
    for (const bool behalten : {false, true}) {
        SCOPED_TRACE(behalten);
        DuplikatSammler s(behalten);
        int nr = 0;
        for (const auto& z : saetze)
            s.hinzufuegen(++nr, z[0], z[1], z[2], z[3]);
        const std::vector<int> nochmal = s.nochZuLesen();
        // Without kept values, records 1 and 3 share a hash and must be read again; with kept
        // values nothing is reread.
        EXPECT_EQ(nochmal, behalten ? std::vector<int>{} : std::vector<int>({1, 3}));
        for (const int n : nochmal) {
            // Record numbers start at 1, so record n sits at index n-1.
            const auto& z = saetze[std::size_t(n - 1)];
            s.nachgelesen(n, z[0], z[1], z[2], z[3]);
        }
        EXPECT_TRUE(s.unveraendert());
        const auto gruppen = s.gruppen();
        ASSERT_EQ(gruppen.size(), 1u);
        EXPECT_EQ(gruppen[0].text(), "Datensätze 1 und 3 sind gleich (A, 1,00).");
    }

    // Handed back in any order, the group still names its first record.
    DuplikatSammler umgekehrt;
    for (const int nr : {1, 2, 3})
        umgekehrt.hinzufuegen(nr, QString::number(nr), u"DE89370400440532013000", u"1,00", u"Lohn");
    const std::vector<int> alle = umgekehrt.nochZuLesen();
    // Reread in the order 3, 2, 1, yet the text still starts with record 1's name.
    for (auto it = alle.rbegin(); it != alle.rend(); ++it)
        umgekehrt.nachgelesen(*it, QString::number(*it), u"DE89370400440532013000", u"1,00", u"Lohn");
    ASSERT_EQ(umgekehrt.gruppen().size(), 1u);
    EXPECT_EQ(umgekehrt.gruppen()[0].text(), "Datensätze 1, 2 und 3 sind gleich (1, 1,00).");

    DuplikatSammler s;
    s.hinzufuegen(1, u"A", u"DE89370400440532013000", u"1,00", u"Lohn");
    s.hinzufuegen(2, u"A", u"DE89370400440532013000", u"1,00", u"Lohn");
    // A default collector keeps no values, so both records are asked for again.
    ASSERT_EQ(s.nochZuLesen(), (std::vector<int>{1, 2}));
    s.nachgelesen(1, u"A", u"DE89370400440532013000", u"1,00", u"Lohn");
    // Record 2 has not been reread yet, so the collector cannot vouch that nothing changed.
    EXPECT_FALSE(s.unveraendert()); // record 2 is missing
    // Record 2 now reads with another text, so the reread does not match and no group is reported.
    s.nachgelesen(2, u"A", u"DE89370400440532013000", u"1,00", u"Gehalt");
    EXPECT_FALSE(s.unveraendert());
    EXPECT_TRUE(s.gruppen().empty());
}
