/*
 * Exercises the Tabelle record table through its public interface: typed field writes with width
 * cuts, stable sorting, key search, an ID-only filter, the insert, edit, post, cancel and delete
 * cycle, the changed flag, saving and loading files, observer events and batched inserts. A
 * fixture gives each test a fresh bank-code table and a temporary folder, and blzFuellen fills the
 * table with six records whose codes sort differently as text and as numbers. Helpers walk one
 * column with the cursor, capture the message of a VeldraFehler, and alter saved files through a
 * separate QSQLITE connection so that rejected loads can be checked. The tests depend on call
 * order: a sort must be set before searching, and field writes need einfuegen or bearbeiten first.
 */
#include "platform/Tabelle.h"
#include "bankcodes/BLZTabellen.h"
#include "platform/VeldraFehler.h"
#include "stores/SpeicherTabellen.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <limits>
#include <sys/resource.h>

namespace {

// One bank record for bankEinfuegen; plz has a default and bic defaults to empty, so most records
// need only a code and a name.
struct Bank {
    int blz;
    QString bez;
    QString plz = QStringLiteral("10115");
    QString bic = {};
};

// Runs one full insert cycle, einfuegen, four field writes and post, so each call adds exactly one
// record to t.
void bankEinfuegen(Tabelle& t, const Bank& b)
{
    t.einfuegen();
    t.setzeGanzzahl("BLZ", b.blz);
    t.setzeText("Bez", b.bez);
    t.setzeText("PLZ", b.plz);
    t.setzeText("BIC", b.bic);
    t.post();
}

// The column of one field over the records in view, in the table's order.
QStringList spalte(Tabelle& t, const char* feld)
{
    // The walk leaves the cursor on the last record in view, so callers that need a particular
    // record position it again afterwards.
    QStringList werte;
    for (t.erster(); !t.amEnde(); t.naechster())
        werte << t.text(feld);
    return werte;
}

QByteArray dateiInhalt(const QString& pfad)
{
    // EXPECT rather than ASSERT, so a file that cannot be opened fails the test and yields empty
    // bytes instead of ending the helper early.
    QFile f(pfad);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << pfad.toStdString();
    return f.readAll();
}

// Changes a saved file behind the engine's back, as damage or a hand edit would.
void sqlAusfuehren(const QString& pfad, const QStringList& befehle)
{
    {
        // A fixed connection name that is removed at the end; the inner block destroys db and q
        // first, because Qt's removeDatabase expects no QSqlDatabase or QSqlQuery still using the
        // connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("test-eingriff"));
        db.setDatabaseName(pfad);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const QString& befehl : befehle)
            ASSERT_TRUE(q.exec(befehl)) << befehl.toStdString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("test-eingriff"));
}

// Returns the VeldraFehler text, or the sentinel "(kein Fehler)" when the step throws nothing; any
// other exception type passes through to the test.
std::string meldungBei(const std::function<void()>& schritt)
{
    try {
        schritt();
    } catch (const VeldraFehler& f) {
        return f.what();
    }
    return "(kein Fehler)";
}

// gtest constructs this fixture anew for every TEST_F, so each test starts with an empty blz table
// and its own temporary folder.
class TabelleTest : public ::testing::Test {
protected:
    // Bank codes chosen so that text order and number order differ; two branches share 10020000.
    void blzFuellen()
    {
        // Inserted order is 10020000, 9000000, 120300000, 10020000, 50010517, 20000000; the two
        // 10020000 records get IDs 1 and 4, which later tests use to check stable ordering.
        bankEinfuegen(blz,
                      {10020000, QStringLiteral("Deutsche Bank Filiale Nord"), QStringLiteral("24103"),
                       QStringLiteral("DEUTDEBBXXX")});
        bankEinfuegen(blz, {9000000, QStringLiteral("müller bank"), QStringLiteral("80331")});
        bankEinfuegen(
            blz, {120300000, QStringLiteral("Commerzbank"), QStringLiteral("20095"), QStringLiteral("COBADEFFXXX")});
        bankEinfuegen(blz,
                      {10020000, QStringLiteral("Deutsche Bank Filiale Süd"), QStringLiteral("24100"),
                       QStringLiteral("DEUTDEBB101")});
        bankEinfuegen(blz, {50010517, QStringLiteral("ING"), QStringLiteral("60628"), QStringLiteral("INGDDEFFXXX")});
        bankEinfuegen(blz, {20000000, QStringLiteral("Mueller Privatbank"), QStringLiteral("20354")});
        // Filling counts as a change; clearing the flag lets tests such as the failed-load cases
        // check that geaendert stays false.
        blz.setzeGeaendert(false);
    }

    // The BLZ definition has ten fields; a table is built from a definition and starts empty.
    Tabelle blz{Tabellen::ClDataSetBLZ()};
    // Removed together with its files when the fixture is destroyed, so saved files never outlive
    // a test.
    QTemporaryDir ordner;
};

// Renders a definition as "Name:Typ[Breite]" so the four tables read like their field lists.
QString beschreibung(const TabellenDefinition& d)
{
    // Each field becomes one token: for example a text field Bez of width 58 gives "Bez:58" and an
    // auto-increment ID gives "ID:auto".
    QStringList teile;
    for (const FeldDefinition& f : d.felder) {
        switch (f.typ) {
        case FeldTyp::AutoInc: teile << f.name + ":auto"; break;
        case FeldTyp::Ganzzahl: teile << f.name + ":int"; break;
        case FeldTyp::Waehrung: teile << f.name + ":betrag"; break;
        case FeldTyp::Text: teile << f.name + ":" + QString::number(f.breite); break;
        }
    }
    // The table name comes first, then the tokens separated by single blanks, which is the exact
    // form the expected strings spell out.
    return d.name + " " + teile.join(' ');
}

} // namespace

// Any change in order, type or width of a field alters these strings, so a layout change shows up
// here before it can reach stored files.
TEST_F(TabelleTest, DieVierTabellenHabenIhreFelderInDateiReihenfolge)
{
    // Stored files depend on these: names, types, widths and order.
    EXPECT_EQ(beschreibung(Tabellen::ClDataSetBLZ()),
              "ClDataSetBLZ ID:auto BLZ:int Bez:58 BezKurz:20 PLZ:5 Ort:29 BIC:11 PZKto:2 PzIBAN:6 NachBLZ:int");
    EXPECT_EQ(beschreibung(Tabellen::ClDataSetFav()),
              "ClDataSetFav ID:auto BLZ:int Bez:58 BezKurz:20 PLZ:5 Ort:29 BIC:11");
    EXPECT_EQ(beschreibung(Tabellen::ClDataSetEmpf()),
              "ClDataSetEmpf Index:auto ID:int Name:70 IBAN:22 BIC:11 Betrag:betrag VerwZweck:140 VersCode:4");
    EXPECT_EQ(beschreibung(Tabellen::ClDataSetAuftr()),
              "ClDataSetAuftr Index:auto ID:int Name:70 Ort:20 IBAN:22 BIC:11 GlaubID:18");
}

// Each case writes through setzeText on a fresh record and reads the value back as text, so
// conversion and width cutting are both seen through the same path.
TEST_F(TabelleTest, WerteWerdenNachFeldtypGespeichertUndTexteAufBreiteGekuerzt)
{
    Tabelle empf(Tabellen::ClDataSetEmpf());
    struct Fall {
        const char* feld;
        QString eingabe;
        QString gelesen;
    };
    // The emoji needs two UTF-16 units; 139 plus 2 exceeds the width of 140, so the whole pair is
    // dropped rather than cut in half.
    const Fall faelle[] = {
        {"Name", QString(80, u'N'), QString(70, u'N')}, // cut to 70
        {"IBAN", "DE02120300000000202051XY", "DE02120300000000202051"},
        {"VersCode", "SALARY", "SALA"},
        {"BIC", "", ""},
        {"VerwZweck", QString(139, u'x') + "😀", QString(139, u'x')}, // never half a surrogate pair
        {"ID", " 42 ", "42"}, // number field from text
        {"ID", "-2147483648", "-2147483648"},
        {"Betrag", "1234,5", "1234,5"},
        {"Betrag", "-0,0001", "-0,0001"},
    };
    // Every case posts, so the table ends with nine records, which the count check after the loop
    // relies on.
    for (const Fall& f : faelle) {
        empf.einfuegen();
        empf.setzeText(f.feld, f.eingabe);
        empf.post();
        EXPECT_EQ(empf.text(f.feld), f.gelesen) << f.feld << " " << f.eingabe.toStdString();
    }
    EXPECT_EQ(empf.anzahl(), int(std::size(faelle)));

    // Numbers and amounts through their own setters, read back by type.
    empf.einfuegen();
    // Writing "id" in lower case still reaches the ID field; 2147483647 is the largest 32-bit
    // value and must survive unchanged.
    empf.setzeGanzzahl("id", 2147483647); // field names regardless of case
    // -12345 cents reads back as the text "-123,45", with a German decimal comma and two places.
    empf.setzeBetrag("Betrag", Betrag::ausCent(-12345));
    // An integer written into the text field Name is stored as its decimal text "7".
    empf.setzeGanzzahl("Name", 7);
    empf.post();
    EXPECT_EQ(empf.ganzzahl("ID"), 2147483647);
    EXPECT_EQ(empf.betrag("Betrag"), Betrag::ausCent(-12345));
    EXPECT_EQ(empf.text("Betrag"), "-123,45");
    EXPECT_EQ(empf.text("Name"), "7");

    // A text that is no number stops with the conversion error and leaves the buffer as it was.
    empf.einfuegen();
    empf.setzeGanzzahl("ID", 5);
    EXPECT_EQ(meldungBei([&] { empf.setzeText("ID", "12a"); }), "'12a' ist kein gültiger Integerwert");
    // 99999999999 exceeds the 32-bit range and is refused with the same message as text that is no
    // number at all.
    EXPECT_EQ(meldungBei([&] { empf.setzeText("ID", "99999999999"); }), "'99999999999' ist kein gültiger Integerwert");
    // An amount with a thousands separator is refused; only a bare decimal comma, as in "1234,5",
    // was accepted above.
    EXPECT_EQ(meldungBei([&] { empf.setzeText("Betrag", "1.000,00"); }), "'1.000,00' ist kein gültiger Gleitkommawert");
    // The three failed writes left the earlier value 5 in the buffer untouched.
    EXPECT_EQ(empf.ganzzahl("ID"), 5);
    EXPECT_EQ(meldungBei([&] { empf.setzeText("Gibtsnicht", "x"); }),
              "Die Tabelle ClDataSetEmpf hat kein Feld „Gibtsnicht“.");
    // Discards the open insert so the failed writes never reach the table and the later refusal is
    // tested in browse state.
    empf.abbrechen();

    // Writing outside insert and edit is refused.
    EXPECT_THROW(empf.setzeText("Name", "x"), VeldraFehler);
}

// With two records sharing code 10020000, stability can be seen directly: numeric order alone
// cannot decide between them, so insertion order must.
TEST_F(TabelleTest, SortierungIstStabilUndVergleichtNachFeldtyp)
{
    blzFuellen();
    // Insertion order until a sort is set.
    EXPECT_EQ(spalte(blz, "BLZ"),
              QStringList({"10020000", "9000000", "120300000", "10020000", "50010517", "20000000"}));

    struct Fall {
        const char* sortierung;
        const char* feld;
        QStringList erwartet;
    };
    // Worked order for "BLZ": 9000000 < 10020000 < 10020000 < 20000000 < 50010517 < 120300000,
    // while comparing as text would start with 10020000 and put 9000000 last.
    const Fall faelle[] = {
        // Bank codes as numbers, branches of one bank code in insertion order.
        {"BLZ",
         "Bez",
         {"müller bank", "Deutsche Bank Filiale Nord", "Deutsche Bank Filiale Süd", "Mueller Privatbank", "ING",
          "Commerzbank"}},
        // Texts regardless of case, umlauts on their base letter ("Mueller" before "müller": ue < ul).
        {"Bez",
         "Bez",
         {"Commerzbank", "Deutsche Bank Filiale Nord", "Deutsche Bank Filiale Süd", "ING", "Mueller Privatbank",
          "müller bank"}},
        // Equal BICs (empty) keep insertion order; then by the second field.
        {"BIC", "BLZ", {"9000000", "20000000", "120300000", "10020000", "10020000", "50010517"}},
        {"BIC;BLZ", "BLZ", {"9000000", "20000000", "120300000", "10020000", "10020000", "50010517"}},
        {"PLZ;Bez", "PLZ", {"20095", "20354", "24100", "24103", "60628", "80331"}},
        {"", "BLZ", {"10020000", "9000000", "120300000", "10020000", "50010517", "20000000"}},
    };
    // The "BIC" case: the two records with an empty BIC (inserted second and sixth) come first in
    // insertion order, then the three filled BICs in text order.
    for (const Fall& f : faelle) {
        // Resorting from "Bez" first shows that a sort is computed from the records, not from the
        // order the previous sort left behind.
        blz.sortieren("Bez"); // a different order before: the result must not depend on it
        blz.sortieren(f.sortierung);
        EXPECT_EQ(spalte(blz, f.feld), f.erwartet) << f.sortierung;
    }

    // The ID tells the branches apart: both 10020000 records in the order they were inserted.
    blz.sortieren("BLZ");
    // With "BLZ" order, the search lands on the first of the two 10020000 records, which has ID 1;
    // one step on reaches ID 4.
    blz.naechsterTreffer(10020000);
    EXPECT_EQ(blz.ganzzahl("ID"), 1);
    blz.naechster();
    EXPECT_EQ(blz.ganzzahl("ID"), 4);

    // The unknown second field makes the whole call fail, and the earlier sort "BLZ" stays in
    // force.
    EXPECT_THROW(blz.sortieren("BLZ;Gibtsnicht"), VeldraFehler);
    EXPECT_EQ(blz.sortierung(), QStringList{"BLZ"}); // unchanged by the failed call
}

// Searching moves to the first record whose sort field is greater than or equal to the key,
// comparing numbers as numbers and texts without regard to case.
TEST_F(TabelleTest, NaechsterTrefferLandetAufDemErstenGroesserGleichNachFeldtyp)
{
    blzFuellen();
    struct Fall {
        const char* sortierung;
        QString schluessel;
        const char* feld;
        QString landetAuf;
        bool amEnde;
    };
    // For example "1002" becomes the number 1002, smaller than every code, so the search lands on
    // 9000000; "Mue" lands before "müller bank" because ue sorts before ul.
    const Fall faelle[] = {
        {"BLZ", "10020000", "Bez", "Deutsche Bank Filiale Nord", false}, // the first of two
        {"BLZ", "10020001", "BLZ", "20000000", false}, // absent: the next higher
        {"BLZ", "1002", "BLZ", "9000000", false}, // partial code: a small number
        {"BLZ", "", "BLZ", "9000000", false},
        {"BLZ", " 50010517 ", "BLZ", "50010517", false},
        {"BLZ", "999999999", "BLZ", "120300000", true}, // past the last
        {"BLZ", "99999999999999999999999", "BLZ", "120300000", true},
        {"Bez", "Deu", "Bez", "Deutsche Bank Filiale Nord", false},
        {"Bez", "deutsche bank filiale s", "Bez", "Deutsche Bank Filiale Süd", false},
        {"Bez", "Mül", "Bez", "müller bank", false},
        {"Bez", "Mue", "Bez", "Mueller Privatbank", false},
        {"Bez", "Z", "Bez", "müller bank", true},
        {"PLZ", "24", "PLZ", "24100", false},
        {"BIC", "", "BIC", "", false},
    };
    // Each case sets its own sort and starts from the first record, so a case does not depend on
    // where the previous one left the cursor.
    for (const Fall& f : faelle) {
        blz.sortieren(f.sortierung);
        blz.erster();
        blz.naechsterTreffer(f.schluessel);
        EXPECT_EQ(blz.text(f.feld), f.landetAuf) << f.sortierung << " " << f.schluessel.toStdString();
        EXPECT_EQ(blz.amEnde(), f.amEnde) << f.sortierung << " " << f.schluessel.toStdString();
    }

    // A key that is no number for a number field: conversion error, the cursor stays.
    blz.sortieren("BLZ");
    // Positions on a known record so the test can show that a failed search leaves the cursor
    // there.
    blz.naechsterTreffer(50010517);
    // The key contains a letter in place of a digit, so converting it for the number field fails
    // before the cursor moves.
    EXPECT_EQ(meldungBei([&] { blz.naechsterTreffer(QStringLiteral("5001O517")); }),
              "'5001O517' ist kein gültiger Integerwert");
    EXPECT_EQ(blz.ganzzahl("BLZ"), 50010517);

    // Searching needs a sort order; an empty table lands nowhere.
    blz.sortieren("");
    // With no sort order set there is no field to compare against, and the search throws.
    EXPECT_THROW(blz.naechsterTreffer(1), VeldraFehler);
    Tabelle leer(Tabellen::ClDataSetFav());
    leer.sortieren("BLZ");
    leer.naechsterTreffer(1);
    EXPECT_TRUE(leer.amEnde());
    // On an empty table the current row is -1 and field reads give empty text instead of throwing.
    EXPECT_EQ(leer.aktuelleZeile(), -1);
    EXPECT_EQ(leer.text("Bez"), "");
}

TEST_F(TabelleTest, IdFilterNimmtNurEineGanzeZahl)
{
    // IDs 3, 5, 3, -1, 5, 3 give three records with 3, two with 5 and one with -1, the counts the
    // accepted cases expect.
    Tabelle empf(Tabellen::ClDataSetEmpf());
    for (int id : {3, 5, 3, -1, 5, 3}) {
        empf.einfuegen();
        empf.setzeGanzzahl("ID", id);
        empf.post();
    }
    struct Fall {
        const char* ausdruck;
        int anzahl;
    };
    // Blanks around the number, a leading plus sign, lower-case field names and the auto-increment
    // field Index are all accepted; "ID=0" is valid but matches nothing.
    const Fall angenommen[] = {
        {"ID=3", 3}, {"ID=5", 2}, {"ID=-1", 1}, {"ID=0", 0}, {"ID= 5 ", 2}, {"ID=+5", 2}, {"id=3", 3}, {"Index=2", 1},
    };
    for (const Fall& f : angenommen) {
        empf.filterSetzen(f.ausdruck);
        EXPECT_TRUE(empf.filterAktiv()) << f.ausdruck;
        EXPECT_EQ(empf.anzahl(), f.anzahl) << f.ausdruck;
        int gesehen = 0;
        // Checks each visible record: the field named left of '=' must hold the number right of
        // it, e.g. for "ID= 5 " every record read has ID 5.
        for (empf.erster(); !empf.amEnde(); empf.naechster()) {
            EXPECT_EQ(QString::number(empf.ganzzahl(QString(f.ausdruck).section('=', 0, 0).trimmed())),
                      QString::number(QString(f.ausdruck).section('=', 1).trimmed().toInt()));
            ++gesehen;
        }
        EXPECT_EQ(gesehen, f.anzahl) << f.ausdruck;
    }
    empf.filterSetzen("ID=5");
    EXPECT_EQ(empf.filter(), "ID=5");

    // Anything but one whole 32-bit number: a German message, and no filter at all afterwards.
    const char* abgelehnt[] = {
        "ID=5 OR 1=1", "ID=", "ID=abc", "ID=99999999999", "ID=5;",        "ID=0x10", "ID=3.0", "ID=1e3",
        "ID=3 3",      "ID",  "Name=3", "Betrag=3",       "Gibtsnicht=3", "=3",      "",
    };
    // Setting "ID=3" first proves that a rejected expression removes the previous filter instead
    // of leaving it active.
    for (const char* ausdruck : abgelehnt) {
        empf.filterSetzen("ID=3");
        const std::string meldung = meldungBei([&] { empf.filterSetzen(ausdruck); });
        EXPECT_NE(meldung, "(kein Fehler)") << ausdruck;
        EXPECT_NE(meldung.find("Es ist kein Filter gesetzt."), std::string::npos) << meldung;
        EXPECT_FALSE(empf.filterAktiv()) << ausdruck;
        // All six records are visible again after each rejection.
        EXPECT_EQ(empf.anzahl(), 6) << ausdruck;
    }
    EXPECT_EQ(meldungBei([&] { empf.filterSetzen("ID=5 OR 1=1"); }),
              "'5 OR 1=1' ist kein gültiger Integerwert. Es ist kein Filter gesetzt.");

    // Removing it shows everything again and keeps the current record.
    empf.filterSetzen("ID=-1");
    // The filter is dropped while the cursor stays on the single -1 record it showed.
    empf.filterAufheben();
    EXPECT_FALSE(empf.filterAktiv());
    EXPECT_EQ(empf.anzahl(), 6);
    EXPECT_EQ(empf.ganzzahl("ID"), -1);

    // A record posted under a filter that it does not pass is stored but not seen.
    empf.filterSetzen("ID=3");
    // The new record with ID 9 does not pass "ID=3": anzahl counts only the three visible records,
    // anzahlGesamt all seven stored.
    empf.einfuegen();
    empf.setzeGanzzahl("ID", 9);
    empf.post();
    EXPECT_EQ(empf.anzahl(), 3);
    EXPECT_EQ(empf.anzahlGesamt(), 7);
}

TEST_F(TabelleTest, EinfuegenBearbeitenPostAbbrechenLoeschen)
{
    // Sorted by BLZ, so after each post the order of records can move, which the later steps
    // check.
    Tabelle fav(Tabellen::ClDataSetFav());
    fav.sortieren("BLZ");

    // The buffer is not in the table until post.
    fav.einfuegen();
    fav.setzeGanzzahl("BLZ", 300);
    EXPECT_EQ(fav.zustand(), TabellenZustand::Einfuegen);
    EXPECT_EQ(fav.ganzzahl("BLZ"), 300);
    EXPECT_EQ(fav.anzahl(), 0);
    fav.abbrechen();
    EXPECT_EQ(fav.anzahl(), 0);
    EXPECT_FALSE(fav.geaendert());

    // Inserted as 300, 100, 200, they receive IDs 1, 2, 3; in BLZ order they read 100, 200, 300
    // with IDs 2, 3, 1.
    for (int b : {300, 100, 200}) {
        fav.einfuegen();
        fav.setzeGanzzahl("BLZ", b);
        fav.post();
        EXPECT_EQ(fav.ganzzahl("BLZ"), b); // the posted record is current
    }
    EXPECT_TRUE(fav.geaendert());
    EXPECT_EQ(spalte(fav, "BLZ"), QStringList({"100", "200", "300"}));
    EXPECT_EQ(spalte(fav, "ID"), QStringList({"2", "3", "1"})); // numbered in order of insertion

    // An explicit auto-increment value is kept, and numbering goes on after it.
    fav.einfuegen();
    // An explicit auto-increment value of 10 is kept, and the next automatic number continues at
    // 11.
    fav.setzeGanzzahl("ID", 10);
    fav.setzeGanzzahl("BLZ", 400);
    fav.post();
    fav.einfuegen();
    fav.setzeGanzzahl("BLZ", 500);
    fav.post();
    EXPECT_EQ(fav.ganzzahl("ID"), 11);

    // Edit and cancel leaves the record; edit and post moves it to its place in the order.
    fav.naechsterTreffer(200);
    fav.bearbeiten();
    fav.setzeGanzzahl("BLZ", 999);
    EXPECT_EQ(fav.ganzzahl("BLZ"), 999);
    fav.abbrechen();
    EXPECT_EQ(fav.ganzzahl("BLZ"), 200);
    fav.bearbeiten();
    fav.setzeGanzzahl("BLZ", 999);
    fav.post();
    EXPECT_EQ(fav.ganzzahl("BLZ"), 999);
    // After the change the order is 100, 300, 400, 500, 999, so the edited record sits at
    // zero-based row 4.
    EXPECT_EQ(fav.aktuelleZeile(), 4);
    EXPECT_EQ(spalte(fav, "BLZ"), QStringList({"100", "300", "400", "500", "999"}));

    // Moving the cursor posts an open edit, as a grid does when the user leaves the row.
    fav.erster();
    fav.bearbeiten();
    fav.setzeGanzzahl("BLZ", 150);
    // Leaving the row posts the open edit, so the record now reads 150 and the table returns to
    // browse state.
    fav.naechster();
    EXPECT_EQ(fav.zustand(), TabellenZustand::Anzeigen);
    EXPECT_EQ(spalte(fav, "BLZ"), QStringList({"150", "300", "400", "500", "999"}));

    // Delete: the following record becomes current, or the one before when the last went.
    fav.naechsterTreffer(300);
    // Deleting 300 makes the following record, 400, current; deleting the last record, 999, makes
    // the one before it, 500, current.
    fav.loeschen();
    EXPECT_EQ(fav.ganzzahl("BLZ"), 400);
    fav.letzter();
    fav.loeschen();
    EXPECT_EQ(fav.ganzzahl("BLZ"), 500);
    EXPECT_EQ(spalte(fav, "BLZ"), QStringList({"150", "400", "500"}));

    // Deleting while inserting drops only the new record.
    fav.einfuegen();
    // Delete during insert only drops the unposted buffer; the three stored records remain.
    fav.loeschen();
    EXPECT_EQ(spalte(fav, "BLZ"), QStringList({"150", "400", "500"}));

    fav.leeren();
    EXPECT_EQ(fav.anzahl(), 0);
    EXPECT_TRUE(fav.amEnde());
    // On an empty table there is no current record, so delete and edit both throw.
    EXPECT_THROW(fav.loeschen(), VeldraFehler);
    EXPECT_THROW(fav.bearbeiten(), VeldraFehler);
}

TEST_F(TabelleTest, CursorMitAnfangUndEnde)
{
    blzFuellen();
    blz.sortieren("BLZ");
    blz.erster();
    // amAnfang and amEnde are true on the first and last record themselves, not only beyond them.
    EXPECT_TRUE(blz.amAnfang());
    EXPECT_FALSE(blz.amEnde());
    // Stepping back from the first record keeps it current.
    blz.vorheriger();
    EXPECT_TRUE(blz.amAnfang());
    EXPECT_EQ(blz.ganzzahl("BLZ"), 9000000);
    blz.letzter();
    EXPECT_TRUE(blz.amEnde());
    EXPECT_EQ(blz.ganzzahl("BLZ"), 120300000);
    blz.vorheriger();
    EXPECT_FALSE(blz.amEnde());
    EXPECT_EQ(blz.ganzzahl("BLZ"), 50010517);
    blz.naechster();
    // The second step goes past the last record, which stays current with amEnde true.
    blz.naechster();
    EXPECT_TRUE(blz.amEnde());
    EXPECT_EQ(blz.ganzzahl("BLZ"), 120300000); // stays on the last record
    blz.zuZeile(1);
    EXPECT_EQ(blz.aktuelleZeile(), 1);
    // textIn reads row 2 without moving the cursor; in BLZ order rows 1 and 2 are the two 10020000
    // records, and the one inserted later is at row 2.
    EXPECT_EQ(blz.textIn(2, blz.feldNummer("Bez")), "Deutsche Bank Filiale Süd");
}

TEST_F(TabelleTest, GeaendertKennzeichen)
{
    const QString pfad = ordner.filePath("fav.bin");
    Tabelle fav(Tabellen::ClDataSetFav());
    struct Schritt {
        const char* was;
        std::function<void()> tun;
        bool danach;
    };
    // Steps run in order on the same table, each with the flag expected afterwards: only posting,
    // deleting and clearing set it, while saving and loading clear it.
    const Schritt schritte[] = {
        {"neu", [] {}, false},
        {"abgebrochen",
         [&] {
             fav.einfuegen();
             fav.setzeGanzzahl("BLZ", 1);
             fav.abbrechen();
         },
         false},
        {"gepostet",
         [&] {
             fav.einfuegen();
             fav.setzeGanzzahl("BLZ", 1);
             fav.post();
         },
         true},
        {"gespeichert", [&] { fav.speichern(pfad); }, false},
        {"sortiert, gefiltert, bewegt",
         [&] {
             // Sorting, filtering and moving the cursor change only the view of the records, never
             // the flag.
             fav.sortieren("BLZ");
             fav.filterSetzen("ID=1");
             fav.filterAufheben();
             fav.letzter();
         },
         false},
        {"gelöscht", [&] { fav.loeschen(); }, true},
        {"geladen", [&] { fav.laden(pfad); }, false},
        {"geleert", [&] { fav.leeren(); }, true},
    };
    for (const Schritt& s : schritte) {
        s.tun();
        EXPECT_EQ(fav.geaendert(), s.danach) << s.was;
    }
}

TEST_F(TabelleTest, SpeichernUndLadenGebenDieTabelleZurueck)
{
    Tabelle empf(Tabellen::ClDataSetEmpf());
    struct Empfaenger {
        int id;
        QString name;
        const char* iban;
        std::int64_t betrag;
        QString zweck;
    };
    // Edge values: the 32-bit limits for ID, an int64 maximum amount in ten-thousandths, texts
    // exactly 70 and 140 long, quotes, tab and CR LF.
    const Empfaenger daten[] = {
        {3, "Jürgen Müßig", "DE02120300000000202051", 123456789, "Lohn März „Ä“ €"},
        {-2147483648, "", "", -1, ""},
        {2147483647, QString(70, u'z'), "DE88100900001234567892", std::numeric_limits<std::int64_t>::max(),
         QString(140, u'v')},
        {3, "'; DROP TABLE datensaetze; --", "", 0, "\"quoted\"\t\r\n"},
    };
    // Every record sets VersCode to "SALA", which the read-back loop checks against each record.
    for (const Empfaenger& e : daten) {
        empf.einfuegen();
        empf.setzeGanzzahl("ID", e.id);
        empf.setzeText("Name", e.name);
        empf.setzeText("IBAN", e.iban);
        empf.setzeBetrag("Betrag", Betrag::ausZehntausendsteln(e.betrag));
        empf.setzeText("VerwZweck", e.zweck);
        empf.setzeText("VersCode", "SALA");
        empf.post();
    }
    empf.sortieren("Name");
    // Two records carry ID 3, so the filter hides two while the file must still receive all four.
    empf.filterSetzen("ID=3"); // the whole table is saved, not what the filter shows

    // A folder name with an umlaut and a blank, created first because saving into a missing folder
    // fails.
    const QString pfad = ordner.filePath("Empfänger Ordner/VELDRA_EmpfDB.bin");
    QDir().mkpath(QFileInfo(pfad).path());
    empf.speichern(pfad);
    // Saving over an existing file must leave just that file, with nothing else beside it in the
    // folder.
    empf.speichern(pfad); // over the old file
    EXPECT_EQ(QDir(QFileInfo(pfad).path()).entryList(QDir::Files | QDir::Hidden), QStringList{"VELDRA_EmpfDB.bin"});

    Tabelle geladen(Tabellen::ClDataSetEmpf());
    geladen.laden(pfad);
    ASSERT_EQ(geladen.anzahl(), 4);
    int i = 0;
    // The loaded table has no sort, so records come in stored order and Index runs 1 to 4
    // alongside the data array.
    for (geladen.erster(); !geladen.amEnde(); geladen.naechster(), ++i) {
        const Empfaenger& e = daten[i];
        EXPECT_EQ(geladen.ganzzahl("Index"), i + 1);
        EXPECT_EQ(geladen.ganzzahl("ID"), e.id);
        EXPECT_EQ(geladen.text("Name"), e.name);
        EXPECT_EQ(geladen.text("IBAN"), e.iban);
        EXPECT_EQ(geladen.betrag("Betrag").zehntausendstel(), e.betrag);
        EXPECT_EQ(geladen.text("VerwZweck"), e.zweck);
        EXPECT_EQ(geladen.text("VersCode"), "SALA");
    }
    // Numbering goes on where the saved table stopped.
    geladen.einfuegen();
    geladen.post();
    // The saved table's highest Index was 4, so the next automatic number is 5.
    EXPECT_EQ(geladen.ganzzahl("Index"), 5);

    // Loading keeps the table's sort order and filter and replaces its records.
    empf.leeren();
    empf.laden(pfad);
    EXPECT_EQ(empf.anzahlGesamt(), 4);
    // empf kept sort "Name" and filter "ID=3", so only the two ID 3 records show, the one starting
    // with an apostrophe first.
    EXPECT_EQ(spalte(empf, "Name"), QStringList({"'; DROP TABLE datensaetze; --", "Jürgen Müßig"}));

    // An empty table survives too.
    Tabelle leer(Tabellen::ClDataSetAuftr());
    // A table with no records writes a file that loads back with zero records.
    leer.speichern(ordner.filePath("leer.bin"));
    Tabelle auftr(Tabellen::ClDataSetAuftr());
    auftr.laden(ordner.filePath("leer.bin"));
    EXPECT_EQ(auftr.anzahl(), 0);
}

TEST_F(TabelleTest, FremdeOderBeschaedigteDateiWirdAbgelehntUndTabelleBleibt)
{
    blzFuellen();
    const QString gut = ordner.filePath("gut.bin");
    // A valid file of the six-record bank table; fav.bin below holds a table with only seven
    // fields.
    blz.speichern(gut);
    Tabelle fav(Tabellen::ClDataSetFav());
    fav.speichern(ordner.filePath("fav.bin"));

    struct Fall {
        const char* was;
        std::function<QString()> dateiAnlegen; // returns the path
        const char* grund;
    };
    auto kopie = [&](const char* name) {
        const QString pfad = ordner.filePath(name);
        QFile::copy(gut, pfad);
        return pfad;
    };
    auto bytes = [&](const char* name, const QByteArray& inhalt) {
        const QString pfad = ordner.filePath(name);
        QFile f(pfad);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
        return pfad;
    };
    const Fall faelle[] = {
        {"fehlt", [&] { return ordner.filePath("fehlt.bin"); }, "Sie existiert nicht."},
        {"Ordner", [&] { return ordner.path(); }, "Unter diesem Namen steht keine gewöhnliche Datei."},
        {"leer", [&] { return bytes("leer.bin", ""); }, "Sie ist keine Tabellendatei dieses Programms."},
        {"Text", [&] { return bytes("text.bin", "BLZ;Bez\r\n10020000;Bank\r\n"); },
         "Sie ist keine Tabellendatei dieses Programms."},
        {"abgeschnitten", [&] { return bytes("halb.bin", dateiInhalt(gut).left(600)); }, "Sie ist beschädigt"},
        {"zerstörte Seiten",
         [&] {
             QByteArray b = dateiInhalt(gut);
             // Overwrites every seventh byte from offset 100 on, leaving the start of the file
             // intact while breaking the content behind it.
             for (qsizetype i = 100; i < b.size(); i += 7)
                 b[i] = char(0xA5);
             return bytes("kaputt.bin", b);
         },
         "Sie ist beschädigt"},
        {"fremde Datenbank",
         [&] {
             const QString p = ordner.filePath("fremd.bin");
             sqlAusfuehren(p, {"CREATE TABLE kunden (name TEXT)"});
             return p;
         },
         "Sie ist keine Tabellendatei dieses Programms."},
        {"andere Tabelle", [&] { return ordner.filePath("fav.bin"); },
         "Ihre Felder passen nicht zu dieser Tabelle: Die Datei hat 7 Felder, die Tabelle 10."},
        {"andere Breite",
         [&] {
             const QString p = kopie("breite.bin");
             sqlAusfuehren(p, {"UPDATE felder SET breite = 40 WHERE name = 'Bez'"});
             return p;
         },
         "Das Feld „Bez“ hat in der Datei die Breite 40 statt 58."},
        {"anderer Typ",
         [&] {
             const QString p = kopie("typ.bin");
             sqlAusfuehren(p, {"UPDATE felder SET typ = 'Text' WHERE name = 'NachBLZ'"});
             return p;
         },
         "Das Feld „NachBLZ“ ist in der Datei vom Typ Text statt Ganzzahl."},
        {"anderer Name",
         [&] {
             const QString p = kopie("name.bin");
             sqlAusfuehren(p, {"UPDATE felder SET name = 'Ort2' WHERE name = 'Ort'"});
             return p;
         },
         "Feld 6 heißt in der Datei „Ort2“ statt „Ort“."},
        {"Text im Zahlenfeld",
         [&] {
             const QString p = kopie("wert.bin");
             sqlAusfuehren(p, {"UPDATE datensaetze SET f1 = 'abc' WHERE rowid = 3"});
             return p;
         },
         "Sie ist beschädigt (Datensatz 3, Feld „BLZ“ hat einen ungültigen Wert)."},
        {"Zahl zu groß",
         [&] {
             const QString p = kopie("gross.bin");
             // 4294967296 is 2^32, beyond any 32-bit value, so the record is reported as damaged
             // instead of being cut down.
             sqlAusfuehren(p, {"UPDATE datensaetze SET f9 = 4294967296 WHERE rowid = 2"});
             return p;
         },
         "Sie ist beschädigt (Datensatz 2, Feld „NachBLZ“ hat einen ungültigen Wert)."},
        {"neuere Version",
         [&] {
             const QString p = kopie("neu.bin");
             // A format number higher than the reader knows is reported with that number.
             sqlAusfuehren(p, {"UPDATE tabelle SET wert = '2' WHERE schluessel = 'version'"});
             return p;
         },
         "Sie stammt aus einer neueren Programmversion (Format 2)."},
        {"Datensätze fehlen",
         [&] {
             const QString p = kopie("ohne.bin");
             sqlAusfuehren(p, {"DROP TABLE datensaetze"});
             return p;
         },
         "Sie ist beschädigt"},
    };

    // Puts the cursor on a known record so each failed load can be shown to leave both records and
    // position as they were.
    blz.sortieren("Bez");
    blz.naechsterTreffer("ING");
    for (const Fall& f : faelle) {
        const QString pfad = f.dateiAnlegen();
        // Keeps the bytes before loading so the test can show that a rejected load does not write
        // to the file.
        const QByteArray vorher = QFileInfo(pfad).isFile() ? dateiInhalt(pfad) : QByteArray();
        // Each message starts with the same sentence naming path and table, followed by the case's
        // own reason.
        const std::string meldung = meldungBei([&] { blz.laden(pfad); });
        EXPECT_NE(
            meldung.find(("Die Datei " + pfad + " kann nicht als Tabelle ClDataSetBLZ geladen werden. ").toStdString()),
            std::string::npos)
            << f.was << ": " << meldung;
        EXPECT_NE(meldung.find(f.grund), std::string::npos) << f.was << ": " << meldung;
        // The table as it was, and the file untouched.
        EXPECT_EQ(blz.anzahl(), 6) << f.was;
        EXPECT_EQ(blz.text("Bez"), "ING") << f.was;
        EXPECT_FALSE(blz.geaendert()) << f.was;
        if (QFileInfo(pfad).isFile()) {
            EXPECT_EQ(dateiInhalt(pfad), vorher) << f.was;
        }
    }
    // No connection is left behind by all those attempts.
    EXPECT_EQ(QSqlDatabase::connectionNames(), QStringList());
}

TEST_F(TabelleTest, MisslungenesSpeichernLaesstDieAlteDatei)
{
    blzFuellen();
    // A first good save gives the file whose bytes must survive the failed attempts below.
    const QString pfad = ordner.filePath("VELDRA_BLZDB.bin");
    blz.speichern(pfad);
    const QByteArray alt = dateiInhalt(pfad);

    // A folder that does not exist.
    const QString unmoeglich = ordner.filePath("fehlt/VELDRA_BLZDB.bin");
    // A missing folder makes the save fail, and the message names the path it tried.
    EXPECT_NE(meldungBei([&] { blz.speichern(unmoeglich); }).find(unmoeglich.toStdString()), std::string::npos);

    // A full disk, played by a file size limit: the save fails halfway through writing.
    for (int i = 0; i < 3000; ++i)
        bankEinfuegen(blz, {i, QString(58, u'b')});
    // 3000 more records with 58-character names push the file past the 64 KiB limit set below.
    rlimit vorher{};
    getrlimit(RLIMIT_FSIZE, &vorher);
    // Exceeding RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default; ignored, the write
    // fails with an error the save can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit klein = vorher;
    klein.rlim_cur = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &klein);
    const std::string meldung = meldungBei([&] { blz.speichern(pfad); });
    // The limit is restored right after the save, before any check, so the rest of the test and
    // later tests write without it.
    setrlimit(RLIMIT_FSIZE, &vorher);
    EXPECT_NE(meldung.find(("Die Datei " + pfad + " konnte nicht geschrieben werden.").toStdString()),
              std::string::npos)
        << meldung;
    EXPECT_NE(meldung.find("Eine vorhandene Datei bleibt unverändert."), std::string::npos) << meldung;
    // The old file keeps its bytes and no temporary is left behind, so the failed save wrote
    // elsewhere and replaced nothing.
    EXPECT_EQ(dateiInhalt(pfad), alt);
    EXPECT_EQ(QDir(ordner.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"VELDRA_BLZDB.bin"}); // no temporary left
    // The failed save leaves the flag set, since the records are still not stored.
    EXPECT_TRUE(blz.geaendert()); // still unsaved

    // Never renamed over something that is not an ordinary file.
    EXPECT_THROW(blz.speichern(ordner.path()), VeldraFehler);
    // Saving onto a directory path throws, and the directory is still there afterwards.
    EXPECT_TRUE(QFileInfo(ordner.path()).isDir());
    EXPECT_EQ(QSqlDatabase::connectionNames(), QStringList());
}

TEST_F(TabelleTest, BeobachterHoerenDatenUndPosition)
{
    blzFuellen();
    std::vector<TabellenEreignis> gehoert;
    // The returned number identifies this observer for beobachterAbmelden later.
    const int kennung = blz.beobachterAnmelden([&](TabellenEreignis e) { gehoert.push_back(e); });

    blz.erster();
    blz.naechster();
    // Cursor moves give one Position event each.
    EXPECT_EQ(gehoert, (std::vector{TabellenEreignis::Position, TabellenEreignis::Position}));
    gehoert.clear();
    blz.sortieren("BLZ");
    bankEinfuegen(blz, {1, "x"});
    // Sorting and one full insert together give exactly two Daten events and no Position event.
    EXPECT_EQ(gehoert, (std::vector{TabellenEreignis::Daten, TabellenEreignis::Daten}));

    // A walk while held tells once, at the end.
    gehoert.clear();
    // While held, events are collected instead of sent; resuming reports the walk and the delete
    // as one Daten event.
    blz.meldungenAnhalten();
    for (blz.erster(); !blz.amEnde(); blz.naechster()) { }
    blz.loeschen();
    EXPECT_TRUE(gehoert.empty());
    blz.meldungenFortsetzen();
    EXPECT_EQ(gehoert, std::vector{TabellenEreignis::Daten});

    // After unregistering, cursor moves reach this observer no more.
    blz.beobachterAbmelden(kennung);
    gehoert.clear();
    blz.erster();
    EXPECT_TRUE(gehoert.empty());
}

// A batch of inserts ends as posting one by one would: same order, cursor on the last record, one event.
TEST_F(TabelleTest, StapelOrdnetWieEinzelnesEinfuegen)
{
    // Both tables share sort and starting record; one posts records singly, the other in a batch,
    // so their results can be compared.
    Tabelle einzeln(Tabellen::ClDataSetFav()), stapel(Tabellen::ClDataSetFav());
    for (Tabelle* t : {&einzeln, &stapel}) {
        t->sortieren(u"Bez");
        bankEinfuegen(*t, {10000000, "Mitte"});
    }
    int ereignisse = 0;
    // Counts only Daten events, so position changes inside the batch would not show here.
    stapel.beobachterAnmelden([&](TabellenEreignis e) { ereignisse += e == TabellenEreignis::Daten; });
    const Bank neue[] = {{3, "Zeta"}, {1, "Alpha"}, {2, "Mitte"}, {4, "alpha"}};
    stapel.stapelBeginnen();
    for (const Bank& b : neue) {
        bankEinfuegen(einzeln, b);
        bankEinfuegen(stapel, b);
    }
    // Records posted inside the batch are not visible until it ends.
    EXPECT_EQ(stapel.anzahl(), 1); // not yet in view
    stapel.stapelBeenden();
    EXPECT_EQ(ereignisse, 1);
    EXPECT_EQ(spalte(stapel, "BLZ"), spalte(einzeln, "BLZ"));
    EXPECT_EQ(stapel.anzahl(), 5);
    // After stapelBeenden the cursor sits on the last record in view, so einzeln is moved there
    // too before both insert "Omega".
    einzeln.letzter();
    bankEinfuegen(einzeln, {5, "Omega"});
    stapel.stapelBeginnen();
    bankEinfuegen(stapel, {5, "Omega"});
    stapel.stapelBeenden();
    EXPECT_EQ(stapel.text("BLZ"), "5");
    // Sorted by Bez, "Omega" lands between "Mitte" and "Zeta", and both tables must end with the
    // cursor on the same row.
    EXPECT_EQ(stapel.aktuelleZeile(), einzeln.aktuelleZeile());
}
