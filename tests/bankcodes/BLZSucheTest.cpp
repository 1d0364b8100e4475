/*
 * Tests the incremental search over the bank code table, the BIC lookup for a bank code and the
 * adding of favourites. A helper fills a BLZVerzeichnis with seven records, where two share a bank
 * code and two lack a BIC. Each test then checks one of three things: where tabelleDurchsuchen
 * leaves the table cursor and which sort order it sets; which BIC BICzurBLZ picks; and how
 * PopBLZAddToFavClick copies the current record into a favourites table.
 */
#include "bankcodes/BLZSuche.h"

#include "../GtestQt.h"
#include "bankcodes/BLZTabellen.h"
#include "platform/VeldraFehler.h"

#include <gtest/gtest.h>

namespace {

// Appends one record and posts it. BezKurz is the first 20 characters of the name, and Ort is
// built from the postal code, so PLZ 80331 gives "Ort 80331", which the favourites test reads
// back.
void bank(Tabelle& t, int blz, const QString& bic, const QString& bez, const QString& plz, int id)
{
    t.einfuegen();
    t.setzeGanzzahl(u"BLZ", blz);
    t.setzeGanzzahl(u"ID", id);
    t.setzeText(u"BIC", bic);
    t.setzeText(u"Bez", bez);
    t.setzeText(u"BezKurz", bez.left(20));
    t.setzeText(u"PLZ", plz);
    t.setzeText(u"Ort", QStringLiteral("Ort ") + plz);
    t.post();
}

// Seven records with IDs 1 to 7 in ascending bank code order. 37040044 appears twice, first
// without and then with a BIC. 50010060 has no BIC while the next code, 50010070, has one. The two
// names starting with Ä and the postal codes 24000 and 24103 exercise umlaut folding and prefix
// search.
void fuellen(BLZVerzeichnis& v)
{
    Tabelle& t = v.tabelle;
    bank(t, 10020000, "DEUTDEBBXXX", "Deutsche Bank Berlin", "10117", 1);
    bank(t, 37040044, "", "Commerzbank Köln", "50447", 2);
    bank(t, 37040044, "COBADEFFXXX", "Commerzbank Köln Filiale", "50667", 3);
    bank(t, 50010060, "", "Postbank ohne BIC", "60288", 4);
    bank(t, 50010070, "PBNKDEFFXXX", "Postbank", "24103", 5);
    bank(t, 70020270, "HYVEDEMMXXX", "Ärztebank München", "80331", 6);
    bank(t, 70020280, "ZZZZDEMMXXX", "Ärmelbank", "24000", 7);
}

} // namespace

TEST(BLZSuche, LandetAufDemErstenEintragAbDemText)
{
    BLZVerzeichnis v;
    fuellen(v);
    Tabelle& t = v.tabelle;
    // amEnde defaults to false, so only the past-the-end case has to set it.
    const struct {
        const char16_t* feld;
        QString text;
        QString bez; // where the cursor lands
        bool amEnde = false;
    } faelle[] = {
        {u"Bez", "Deutsche", "Deutsche Bank Berlin"},
        {u"Bez", "deu", "Deutsche Bank Berlin"}, // case does not count
        {u"Bez", "arz", "Ärztebank München"}, // umlauts as their base letter
        {u"Bez", "Ärm", "Ärmelbank"},
        {u"BIC", "COBA", "Commerzbank Köln Filiale"}, // the empty BICs sort first
        {u"BLZ", "37040044", "Commerzbank Köln"}, // the first record of the bank code
        {u"BLZ", "37040045", "Postbank ohne BIC"}, // absent: the next higher bank code
        {u"BLZ", "3704", "Deutsche Bank Berlin"}, // a partial bank code is a small number
        {u"PLZ", "24", "Ärmelbank"},
        {u"Ort", "Ort 5", "Commerzbank Köln"},
        {u"Bez", "zzz", "Postbank ohne BIC", true}, // past the end: the last record
    };
    // All cases share one table, so each case also checks that the search switches the sort order
    // to the searched field. For example, in Ort order the values run Ort 10117, Ort 24000, Ort
    // 24103, Ort 50447 and on, so the first value at or after "Ort 5" is Ort 50447, the record
    // without a BIC for 37040044.
    for (const auto& f : faelle) {
        tabelleDurchsuchen(t, QStringView(f.feld), f.text);
        EXPECT_EQ(t.sortierung(), QStringList{QString::fromUtf16(f.feld)}) << f.text.toStdString();
        EXPECT_EQ(t.text(u"Bez"), f.bez) << QString::fromUtf16(f.feld).toStdString() << " " << f.text.toStdString();
        EXPECT_EQ(t.amEnde(), f.amEnde) << f.text.toStdString();
    }
    // A bank code search text holding a non-digit throws rather than moving the cursor.
    EXPECT_THROW(tabelleDurchsuchen(t, u"BLZ", QStringLiteral("37a")), VeldraFehler);
}

TEST(BLZSuche, BICzurBLZNimmtDenErstenEintragMitBIC)
{
    BLZVerzeichnis v;
    fuellen(v);
    v.tabelle.sortieren(u"Bez"); // the lookup goes by bank code whatever the grid shows
    // Both records carry 37040044 and the first has an empty BIC, so the lookup must pass over it
    // to the second record's BIC.
    EXPECT_EQ(BICzurBLZ(QStringLiteral("37040044"), v), QStringLiteral("COBADEFFXXX"));
    EXPECT_EQ(BICzurBLZ(QStringLiteral("10020000"), v), QStringLiteral("DEUTDEBBXXX"));
    EXPECT_EQ(BICzurBLZ(QStringLiteral("50010060"), v), kBICUnbekannt); // the next bank code's BIC is not its
    EXPECT_EQ(BICzurBLZ(QStringLiteral("12345678"), v), kBICUnbekannt);
    // The unknown marker has eleven characters, the same length as the full BICs in the test data.
    EXPECT_EQ(kBICUnbekannt.size(), 11);
}

TEST(BLZSuche, FavoritNurMitAktuellemDatensatzUndBeliebigOft)
{
    BLZVerzeichnis v;
    Tabelle fav(Tabellen::ClDataSetFav());
    EXPECT_FALSE(PopBLZAddToFavClick(v.tabelle, fav)); // no bank: no favourite with bank code 0
    EXPECT_EQ(fav.anzahl(), 0);

    fuellen(v);
    tabelleDurchsuchen(v.tabelle, u"BLZ", QStringLiteral("70020270"));
    EXPECT_TRUE(PopBLZAddToFavClick(v.tabelle, fav));
    // A second click adds a second, identical favourite; duplicates are not refused.
    EXPECT_TRUE(PopBLZAddToFavClick(v.tabelle, fav));
    EXPECT_EQ(fav.anzahl(), 2);
    EXPECT_EQ(fav.ganzzahl(u"BLZ"), 70020270);
    EXPECT_EQ(fav.text(u"BIC"), QStringLiteral("HYVEDEMMXXX"));
    EXPECT_EQ(fav.text(u"PLZ"), QStringLiteral("80331"));
    EXPECT_EQ(fav.text(u"Ort"), QStringLiteral("Ort 80331"));
    // The additions leave the favourites table marked as changed.
    EXPECT_TRUE(fav.geaendert());

    // The menu text depends on where the search came from; having no origin and the recipient BIC
    // give the same text.
    EXPECT_EQ(PopBLZAddToDatenText(SuchHerkunft::Keine), QStringLiteral("BIC für neuen Datensatz verwenden"));
    EXPECT_EQ(PopBLZAddToDatenText(SuchHerkunft::EmpfaengerBIC), QStringLiteral("BIC für neuen Datensatz verwenden"));
    EXPECT_EQ(PopBLZAddToDatenText(SuchHerkunft::AuftraggeberBIC), QStringLiteral("als Auftraggeber-BIC verwenden"));
    EXPECT_EQ(PopBLZAddToDatenText(SuchHerkunft::BLZ), QStringLiteral("BLZ verwenden"));
}
