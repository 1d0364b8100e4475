/*
 * Checks TabellenModell, the Qt item model placed over a Tabelle. It covers which fields become
 * columns and with what titles, and that cells are read-only. It also checks that table changes
 * reach the model as resets and current-row signals, and that a bound view and the table share one
 * current record in both directions. Tables are filled through bank, and rows are read back as
 * display strings with zeile.
 */
#include "app/TabellenModell.h"
#include "bankcodes/BLZTabellen.h"
#include "platform/VeldraFehler.h"
#include "stores/SpeicherTabellen.h"

#include <QApplication>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

namespace {

// Posts one record to a bank code table; nachBlz is 0 when no successor code is given.
void bank(Tabelle& t, int blz, const QString& bez, const QString& bic, int nachBlz = 0)
{
    t.einfuegen();
    t.setzeGanzzahl("BLZ", blz);
    t.setzeText("Bez", bez);
    t.setzeText("BIC", bic);
    t.setzeGanzzahl("NachBLZ", nachBlz);
    t.post();
}

// Collects the display text of every column of row z, so a row compares as one string list.
QStringList zeile(const QAbstractItemModel& m, int z)
{
    QStringList werte;
    for (int s = 0; s < m.columnCount(); ++s)
        werte << m.data(m.index(z, s)).toString();
    return werte;
}

} // namespace

class TabellenModellTest : public QObject {
    Q_OBJECT
private slots:
    void zeigtGewaehlteSpaltenMitTitelnNurLesend();
    void zeigtAlleFelderMitBetraegen();
    void folgtDerTabelle();
    void ansichtUndTabelleHabenDenselbenDatensatz();
    void tabelleLebtNachDemModellWeiter();
};

void TabellenModellTest::zeigtGewaehlteSpaltenMitTitelnNurLesend()
{
    Tabelle blz(Tabellen::ClDataSetBLZ());
    bank(blz, 10020000, "Deutsche Bank", "DEUTDEBBXXX", 10070000);
    // Columns come in list order, and an empty title keeps the field name as the header, as column
    // 0 shows.
    TabellenModell modell(blz, {{"BLZ", {}}, {"BIC", {}}, {"Bez", "Bezeichnung"}, {"NachBLZ", "Folge-BLZ"}});

    QCOMPARE(modell.columnCount(), 4);
    QCOMPARE(modell.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Bezeichnung"));
    QCOMPARE(modell.headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Folge-BLZ"));
    QCOMPARE(modell.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString("BLZ"));
    QCOMPARE(zeile(modell, 0), QStringList({"10020000", "DEUTDEBBXXX", "Deutsche Bank", "10070000"}));
    // The numeric code column is right-aligned and the text column left-aligned.
    QCOMPARE(modell.data(modell.index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::AlignRight | Qt::AlignVCenter);
    QCOMPARE(modell.data(modell.index(0, 2), Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::AlignLeft | Qt::AlignVCenter);
    QVERIFY(!(modell.flags(modell.index(0, 0)) & Qt::ItemIsEditable));
    QVERIFY(!modell.setData(modell.index(0, 0), 1));
    // Only one record exists, so row 1 gives an invalid value rather than a failure.
    QVERIFY(!modell.data(modell.index(1, 0)).isValid());

    // A field name the table lacks makes the constructor throw.
    QVERIFY_THROWS_EXCEPTION(VeldraFehler, TabellenModell(blz, {{"Gibtsnicht", {}}}));
}

void TabellenModellTest::zeigtAlleFelderMitBetraegen()
{
    Tabelle empf(Tabellen::ClDataSetEmpf());
    empf.einfuegen();
    empf.setzeText("Name", "Jürgen Müller");
    empf.setzeBetrag("Betrag", Betrag::ausCent(123450));
    empf.post();
    // Without a column list, every field appears under its own name, and 123450 cent show as
    // 1.234,50.
    TabellenModell modell(empf);
    QStringList titel;
    for (int s = 0; s < modell.columnCount(); ++s)
        titel << modell.headerData(s, Qt::Horizontal, Qt::DisplayRole).toString();
    QCOMPARE(titel, QStringList({"Index", "ID", "Name", "IBAN", "BIC", "Betrag", "VerwZweck", "VersCode"}));
    QCOMPARE(zeile(modell, 0), QStringList({"1", "0", "Jürgen Müller", "", "", "1.234,50", "", ""}));
}

void TabellenModellTest::folgtDerTabelle()
{
    Tabelle blz(Tabellen::ClDataSetBLZ());
    TabellenModell modell(blz, {{"BLZ", {}}, {"Bez", {}}});
    QSignalSpy resets(&modell, &QAbstractItemModel::modelReset);
    QSignalSpy zeilen(&modell, &TabellenModell::aktuelleZeileGeaendert);

    bank(blz, 30000000, "C", "");
    bank(blz, 10000000, "A", "");
    bank(blz, 20000000, "B", "");
    QCOMPARE(modell.rowCount(), 3);
    // Each post resets the model, so three posts give three resets; the last posted record, row 2,
    // is current.
    QCOMPARE(resets.count(), 3);
    QCOMPARE(zeilen.last().at(0).toInt(), 2); // the posted record is current

    blz.sortieren("BLZ");
    QCOMPARE(zeile(modell, 0), QStringList({"10000000", "A"}));
    QCOMPARE(zeile(modell, 2), QStringList({"30000000", "C"}));

    // After sorting, the codes are 10000000, 20000000 and 30000000, and searching for 15000000
    // makes row 1 current.
    blz.naechsterTreffer(15000000);
    QCOMPARE(zeilen.last().at(0).toInt(), 1);

    blz.filterSetzen("BLZ=30000000");
    QCOMPARE(modell.rowCount(), 1);
    blz.filterAufheben();
    QCOMPARE(modell.rowCount(), 3);

    // A long walk held together is one reset, not one per step.
    resets.clear();
    // While notifications are held, the walk over all records sends no resets; resuming sends
    // exactly one.
    blz.meldungenAnhalten();
    for (blz.erster(); !blz.amEnde(); blz.naechster()) { }
    blz.meldungenFortsetzen();
    QCOMPARE(resets.count(), 1);

    blz.leeren();
    QCOMPARE(modell.rowCount(), 0);
    // Emptying leaves no current record, which is signalled as row -1.
    QCOMPARE(zeilen.last().at(0).toInt(), -1);
}

void TabellenModellTest::ansichtUndTabelleHabenDenselbenDatensatz()
{
    Tabelle blz(Tabellen::ClDataSetBLZ());
    for (int i = 1; i <= 5; ++i)
        bank(blz, i * 1000, QString("Bank %1").arg(i), "");
    blz.sortieren("BLZ");
    blz.erster();

    QTableView ansicht;
    TabellenModell modell(blz, {{"BLZ", {}}, {"Bez", "Bezeichnung"}});
    // Binding links the view's current index with the table's current record in both directions.
    modell.ansichtBinden(&ansicht);
    ansicht.resize(400, 300);
    ansicht.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ansicht));
    QCOMPARE(ansicht.currentIndex().row(), 0);

    // The table moves: the view follows.
    blz.naechsterTreffer(3000);
    // Row 2 holds code 3000, and the selection moves there too.
    QCOMPARE(ansicht.currentIndex().row(), 2);
    QVERIFY(ansicht.selectionModel()->isRowSelected(2));

    // The user clicks a row: the table follows.
    const QRect rechteck = ansicht.visualRect(modell.index(4, 1));
    QTest::mouseClick(ansicht.viewport(), Qt::LeftButton, {}, rechteck.center());
    QCOMPARE(blz.aktuelleZeile(), 4);
    QCOMPARE(blz.text("Bez"), QString("Bank 5"));

    // Arrow keys too.
    QTest::keyClick(&ansicht, Qt::Key_Up);
    // Up from row 4 lands on row 3, which holds code 4000.
    QCOMPARE(blz.ganzzahl("BLZ"), 4000);

    // A sort reorders the rows and keeps the record current.
    blz.sortieren("Bez");
    QCOMPARE(ansicht.currentIndex().row(), blz.aktuelleZeile());
    QCOMPARE(modell.data(ansicht.currentIndex().siblingAtColumn(1)).toString(), QString("Bank 4"));

    // Grid editing is off: typing over a cell changes nothing.
    QTest::keyClicks(&ansicht, "99");
    QTest::keyClick(&ansicht, Qt::Key_Return);
    QCOMPARE(blz.text("Bez"), QString("Bank 4"));
    QCOMPARE(blz.zustand(), TabellenZustand::Anzeigen);
}

void TabellenModellTest::tabelleLebtNachDemModellWeiter()
{
    Tabelle fav(Tabellen::ClDataSetFav());
    {
        // The model exists only inside this block.
        TabellenModell modell(fav);
        fav.einfuegen();
        fav.post();
        QCOMPARE(modell.rowCount(), 1);
    }
    // The model has signed off: the table goes on without it.
    fav.einfuegen();
    fav.post();
    fav.leeren();
    QCOMPARE(fav.anzahl(), 0);
}

QTEST_MAIN(TabellenModellTest)
#include "TabellenModellTest.moc"
