/*
 * Tests the recipient store's handlers over a Tabelle of the recipient layout. SkriptDialoge
 * records each message and question shown and returns answers set beforehand. Saving checks single
 * input fields or a whole transfer list before anything is stored; using copies the current
 * record, or all matching records, into fields or a list; deleting and filtering ask or report
 * through the dialogs. Each test builds its own table and checks both what is stored and the
 * dialog texts.
 */
#include "stores/Empfaengerspeicher.h"

#include "../GtestQt.h"
#include "platform/VeldraFehler.h"
#include "stores/SpeicherTabellen.h"
#include "transfers/VerwendungszweckCodes.h"

#include <gtest/gtest.h>

namespace {

// Input fields with fixed BIC and text; purpose entry 1 is the one later stored as SALA.
EingabeFelder felder(const QString& name, const QString& iban, const QString& betrag = {}, const QString& id = {})
{
    EingabeFelder f;
    f.empfaenger = name;
    f.iban = iban;
    f.bic = QStringLiteral("COBADEFFXXX");
    f.betrag = betrag;
    f.verwendungszweck = QStringLiteral("Lohn");
    f.purposeText = verwendungszweckEintraege().at(1);
    f.id = id;
    return f;
}

// A list of transfer records: name, IBAN (grouped), amount, ID, code, remittance text.
UeberweisungsListe liste(const std::vector<QStringList>& zeilen)
{
    // Rows are name, IBAN, BIC, amount, ID, code, text, the BIC inserted third. The heading row
    // comes first, so data rows start at 1, and cells are addressed column first, then row.
    UeberweisungsListe l;
    l.ueberschriftenSetzen();
    for (const QStringList& z : zeilen)
        l.anhaengen({z[0], z[1], QStringLiteral("COBADEFFXXX"), z[2], z[3], z[4], z[5]});
    return l;
}

} // namespace

TEST(Empfaengerspeicher, SpeichernNimmtDieFelderUndVerweigertWasNichtPasst)
{
    Tabelle empf(Tabellen::ClDataSetEmpf());
    SkriptDialoge dialoge;

    // An empty ID is stored as 0 and shows "0"; the IBAN goes in without blanks, the code as its four letters.
    EingabeFelder f = felder("Anna Müller", "DE89 3704 0044 0532 0130 00", "1.234,5");
    ASSERT_TRUE(BtnEmpfSpeichClick(f, empf, dialoge));
    // The empty ID is written back into the fields as "0".
    EXPECT_EQ(f.id, QStringLiteral("0"));
    EXPECT_EQ(empf.anzahl(), 1);
    EXPECT_EQ(empf.text(u"IBAN"), QStringLiteral("DE89370400440532013000"));
    EXPECT_EQ(empf.text(u"VersCode"), QStringLiteral("SALA"));
    // "1.234,5" is stored as the amount 1.234,50.
    EXPECT_EQ(empf.betrag(u"Betrag").alsBetragsText(), QStringLiteral("1.234,50"));
    EXPECT_TRUE(empf.geaendert());

    f = felder("Bert", "DE89370400440532013000", {}, "7");
    // kKeinCode stores no code at all.
    f.purposeText = kKeinCode;
    ASSERT_TRUE(BtnEmpfSpeichClick(f, empf, dialoge));
    EXPECT_EQ(empf.text(u"VersCode"), QString());
    EXPECT_EQ(empf.ganzzahl(u"ID"), 7);
    // An empty amount is stored as zero.
    EXPECT_EQ(empf.betrag(u"Betrag").zehntausendstel(), 0);
    EXPECT_TRUE(dialoge.protokoll().empty());

    // Refusals: nothing stored, each with its message.
    const struct {
        EingabeFelder f;
        QString meldung;
    } falsch[] = {
        {felder("", "DE89370400440532013000"), "Empfängerdaten sind unvollständig"},
        {felder("Carl", ""), "Empfängerdaten sind unvollständig"},
        {felder("Carl", "MT84MALT011000012345MTLCAST001S"), "Die IBAN MT84MALT011000012345MTLCAST001S hat 31 Stellen"},
        {felder("Carl", "DE89370400440532013000", "12.50"), "12.50"},
        {felder(QString(71, u'x'), "DE89370400440532013000"), "Der Name hat 71 Zeichen"},
    };
    // Each refusal shows exactly one error and stores nothing, so afterwards the table still holds
    // the two records saved above; the amount's message quotes the input as typed.
    for (const auto& fall : falsch) {
        dialoge.leeren();
        EingabeFelder kopie = fall.f;
        EXPECT_FALSE(BtnEmpfSpeichClick(kopie, empf, dialoge)) << fall.meldung.toStdString();
        ASSERT_EQ(dialoge.texte("fehler").size(), 1);
        EXPECT_TRUE(dialoge.texte("fehler").first().contains(fall.meldung))
            << dialoge.texte("fehler").first().toStdString();
    }
    EXPECT_EQ(empf.anzahl(), 2);
    EingabeFelder keineZahl = felder("Carl", "DE89370400440532013000", {}, "x1");
    // A non-numeric ID throws rather than showing a dialog, and still stores nothing.
    EXPECT_THROW(BtnEmpfSpeichClick(keineZahl, empf, dialoge), VeldraFehler);
    EXPECT_EQ(empf.anzahl(), 2);
}

TEST(Empfaengerspeicher, VerwendenFuelltDieFelderUndNichtsOhneDatensatz)
{
    Tabelle empf(Tabellen::ClDataSetEmpf());
    SkriptDialoge dialoge;
    EingabeFelder bisher = felder("alt", "alt", "9,99", "3");
    // An empty table has no current record, so nothing is returned.
    EXPECT_FALSE(PopEmpfDBUseClick(empf, bisher, dialoge));

    EingabeFelder f = felder("Zoë Weiß", "DE89370400440532013000", "1234,5", "4");
    ASSERT_TRUE(BtnEmpfSpeichClick(f, empf, dialoge));
    const auto genommen = PopEmpfDBUseClick(empf, bisher, dialoge);
    ASSERT_TRUE(genommen);
    EXPECT_EQ(genommen->empfaenger, QStringLiteral("Zoe Weiß")); // through the SEPA character filter
    EXPECT_EQ(genommen->betrag, QStringLiteral("1234,50"));
    EXPECT_EQ(genommen->id, QStringLiteral("4"));
    EXPECT_EQ(genommen->purposeText, verwendungszweckEintraege().at(1));

    // An amount the field cannot hold exactly is not rounded into it.
    empf.bearbeiten();
    // 12345 ten-thousandths is 1,2345, more places than the two-decimal field can hold.
    empf.setzeBetrag(u"Betrag", Betrag::ausZehntausendsteln(12345));
    empf.post();
    const auto krumm = PopEmpfDBUseClick(empf, bisher, dialoge);
    ASSERT_TRUE(krumm);
    // The amount already in the fields is kept, and one error is shown.
    EXPECT_EQ(krumm->betrag, QStringLiteral("9,99"));
    EXPECT_EQ(dialoge.texte("fehler"), QStringList{"Der Betrag in der Empfängerdatenbank ist nicht korrekt"});

    // Filtered to nothing: no current record, nothing taken.
    empf.filterSetzen(u"ID=99");
    EXPECT_FALSE(PopEmpfDBUseClick(empf, bisher, dialoge));
}

TEST(Empfaengerspeicher, AlleSpeichernPrueftErstUndSpeichertAllesOderNichts)
{
    const std::vector<QStringList> gut = {
        {"Anna", "DE89 3704 0044 0532 0130 00", "1.000,00", "1", "SALA", "Lohn"},
        {"Bert", "DE02 1203 0000 0000 2020 51", "2,50", "", "kein Code", "Rest"},
        {"Carl", "DE89 3704 0044 0532 0130 00", "3,00", "2", "", "x"},
    };
    SkriptDialoge dialoge;
    {
        Tabelle empf(Tabellen::ClDataSetEmpf());
        // All three rows are stored; Bert's empty ID becomes 0 and his "kein Code" no code.
        EXPECT_EQ(PopEmpfSavAllClick(liste(gut), empf, dialoge), 3);
        EXPECT_EQ(empf.anzahl(), 3);
        EXPECT_TRUE(empf.geaendert());
        empf.sortieren(u"Name");
        // Sorted by name, index 1 is Bert.
        empf.zuZeile(1);
        EXPECT_EQ(empf.text(u"IBAN"), QStringLiteral("DE02120300000000202051"));
        EXPECT_EQ(empf.ganzzahl(u"ID"), 0);
        EXPECT_EQ(empf.text(u"VersCode"), QString());
        EXPECT_TRUE(dialoge.protokoll().empty());
        // An empty list stores nothing, silently.
        EXPECT_EQ(PopEmpfSavAllClick(UeberweisungsListe(), empf, dialoge), 0);
        EXPECT_TRUE(dialoge.protokoll().empty());
    }

    // One bad row keeps every row out, and is named.
    const struct {
        QStringList zeile;
        QString meldung;
    } falsch[] = {
        {{"Dora", "MT84 MALT 0110 0001 2345 MTLC AST0 01S", "1,00", "1", "", ""},
         "Datensatz 3 (Dora): Die IBAN MT84MALT011000012345MTLCAST001S hat 31 Stellen"},
        {{"Dora", "DE89370400440532013000", "1,00", "x", "", ""},
         "Datensatz 3 (Dora): 'x' ist kein gültiger Integerwert"},
        {{"Dora", "DE89370400440532013000", "1,00", "1", "", QString(141, u'v')},
         "Datensatz 3 (Dora): Der Verwendungszweck hat 141 Zeichen"},
    };
    for (const auto& fall : falsch) {
        Tabelle empf(Tabellen::ClDataSetEmpf());
        dialoge.leeren();
        // The bad row is placed third, so the message names Datensatz 3, and the good row after it
        // must not be stored either.
        std::vector<QStringList> zeilen = {gut[0], gut[1], fall.zeile, gut[2]};
        EXPECT_EQ(PopEmpfSavAllClick(liste(zeilen), empf, dialoge), 0);
        // anzahlGesamt counts records regardless of any filter; zero and an unchanged flag show
        // nothing went in.
        EXPECT_EQ(empf.anzahlGesamt(), 0);
        EXPECT_FALSE(empf.geaendert());
        ASSERT_EQ(dialoge.texte("fehler").size(), 1);
        EXPECT_TRUE(dialoge.texte("fehler").first().startsWith(fall.meldung))
            << dialoge.texte("fehler").first().toStdString();
    }
}

TEST(Empfaengerspeicher, AlleVerwendenHaengtAnUndFolgtFilterUndID)
{
    Tabelle empf(Tabellen::ClDataSetEmpf());
    SkriptDialoge dialoge;
    ASSERT_EQ(PopEmpfSavAllClick(liste({{"Anna", "DE89370400440532013000", "1.000,00", "1", "SALA", "Lohn"},
                                        {"Bert", "DE02120300000000202051", "2,50", "3", "", "Rest"},
                                        {"Carl", "DE89370400440532013000", "3,00", "3", "PENS", "x"}}),
                                 empf, dialoge),
              3);
    // Records with ID 3 are appended in the table's order: Bert, then Carl.
    empf.sortieren(u"ID");

    UeberweisungsListe l = liste({{"Vorher", "DE89 3704 0044 0532 0130 00", "5,00", "0", "", ""}});
    // Returns how many records it appended.
    EXPECT_EQ(PopEmpfDBUseAllClick(empf, l, 3), 2);
    ASSERT_EQ(l.anzahl(), 3);
    EXPECT_EQ(l.tabelle.zelle(0, 1), QStringLiteral("Vorher")); // appended after the last record
    EXPECT_EQ(l.tabelle.zeile(2),
              (QStringList{"Bert", "DE02 1203 0000 0000 2020 51", "COBADEFFXXX", "2,50", "3", "", "Rest"}));
    EXPECT_EQ(l.tabelle.zelle(5, 3), QStringLiteral("PENS"));
    // 5,00 + 2,50 + 3,00 = 10,50.
    EXPECT_EQ(l.summe().alsBetragsText(), QStringLiteral("10,50"));

    EXPECT_EQ(PopEmpfDBUseAllClick(empf, l, 42), 0); // nobody has that ID: the list stays
    EXPECT_EQ(l.anzahl(), 3);

    // With a filter only those it shows; the cursor stays where it was.
    empf.filterSetzen(u"ID=1");
    empf.erster();
    // Without an ID every record the filter shows is appended: Anna becomes row 4.
    EXPECT_EQ(PopEmpfDBUseAllClick(empf, l), 1);
    EXPECT_EQ(l.tabelle.zelle(0, 4), QStringLiteral("Anna"));
    EXPECT_EQ(l.tabelle.zelle(3, 4), QStringLiteral("1.000,00"));
    // The cursor is back at the first record afterwards.
    EXPECT_EQ(empf.aktuelleZeile(), 0);

    // The ID question: cancelled nothing, a number its value, anything else the conversion error.
    dialoge.antworteAbbrechen();
    // A cancelled question gives no value.
    EXPECT_FALSE(alleMitIdFragen(dialoge));
    dialoge.antworte(QStringLiteral("3"));
    EXPECT_EQ(alleMitIdFragen(dialoge), 3);
    dialoge.antworte(QStringLiteral("drei"));
    EXPECT_THROW(alleMitIdFragen(dialoge), VeldraFehler);
    EXPECT_EQ(dialoge.protokoll().front().text, QStringLiteral("hier ID eingeben:"));
    EXPECT_EQ(dialoge.protokoll().front().vorschlag, QStringLiteral("0"));
}

TEST(Empfaengerspeicher, LoeschenNenntDieAnzahlUndFilterIstEinWert)
{
    Tabelle empf(Tabellen::ClDataSetEmpf());
    SkriptDialoge dialoge;
    EXPECT_FALSE(alleDatensaetzeLoeschen(empf, dialoge)); // nothing there, nothing asked
    EXPECT_TRUE(dialoge.protokoll().empty());
    ASSERT_EQ(PopEmpfSavAllClick(liste({{"A", "DE89370400440532013000", "1,00", "1", "", ""},
                                        {"B", "DE89370400440532013000", "1,00", "2", "", ""},
                                        {"C", "DE89370400440532013000", "1,00", "2", "", ""}}),
                                 empf, dialoge),
              3);
    // Cleared so that the final check shows the change came from the delete alone.
    empf.setzeGeaendert(false);

    // Filter texts: a number, an empty field (counts as 0), and text that is no value.
    QString text = QStringLiteral("2");
    EXPECT_TRUE(idFilterSetzen(empf, text, dialoge));
    EXPECT_EQ(empf.anzahl(), 2);
    EXPECT_EQ(filterPanelText(empf), QStringLiteral("Filter löschen"));
    text.clear();
    EXPECT_TRUE(idFilterSetzen(empf, text, dialoge));
    // The empty text is written back as "0", and no record has ID 0.
    EXPECT_EQ(text, QStringLiteral("0"));
    EXPECT_EQ(empf.anzahl(), 0);
    // Texts other than one integer the ID filter can take, including one too large, are refused
    // with one error each and leave the table unfiltered.
    for (const char* boese : {"1 or 1=1", "1;ID=2", "Name", "99999999999"}) {
        dialoge.leeren();
        text = QString::fromUtf8(boese);
        EXPECT_FALSE(idFilterSetzen(empf, text, dialoge)) << boese;
        EXPECT_EQ(dialoge.texte("fehler").size(), 1) << boese;
        EXPECT_FALSE(empf.filterAktiv()) << boese;
        EXPECT_EQ(filterPanelText(empf), QStringLiteral("ungefiltert"));
    }

    text = QStringLiteral("1");
    idFilterSetzen(empf, text, dialoge);
    dialoge.leeren();
    dialoge.antworte(false);
    EXPECT_FALSE(alleDatensaetzeLoeschen(empf, dialoge));
    // The question names the total, 3, and how many the filter hides, 3 − 1 = 2.
    EXPECT_EQ(dialoge.texte("frage"),
              QStringList{"Wollen Sie wirklich alle Datensätze löschen?\n"
                          "Es werden alle 3 Datensätze gelöscht, auch die 2, die der Filter ausblendet."});
    EXPECT_EQ(empf.anzahlGesamt(), 3);
    EXPECT_FALSE(empf.geaendert());
    // Only a yes deletes, and then every record, hidden ones included.
    dialoge.antworte(true);
    EXPECT_TRUE(alleDatensaetzeLoeschen(empf, dialoge));
    EXPECT_EQ(empf.anzahlGesamt(), 0);
    EXPECT_TRUE(empf.geaendert());
}
