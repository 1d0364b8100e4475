/*
 * Drives the main window with scripted dialogs: each test queues its answers in SkriptDialoge (a
 * file path, then a yes or no) before it triggers a menu action or clicks the toolbar's Excel
 * button. It then checks the recorded error texts, the status-bar fields, the transfer grid's
 * model and the originator fields. The answers are consumed in the order the window asks, so the
 * antworte calls must follow that order. Each test uses its own temporary folder as the working
 * directory, so no state passes between tests.
 */
#include "GuiTest.h"
#include "app/HauptFenster.h"
#include "exchange/ExcelDatei.h"
#include "exchange/XlsxSchreiber.h"
#include "platform/Dialoge.h"
#include "platform/TextDatei.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// Workbooks in and out through the window: the open menu's "Excel-Datei öffnen", the toolbar's Excel button.
class ExcelFensterTest : public QObject {
    Q_OBJECT

private:
    // Reads the status-bar label named StatusFeld plus the number; as the tests use them, field 0
    // holds the record count and field 1 the amount sum.
    static QString status(HauptFenster& f, int feld)
    {
        return w<QLabel>(f, qPrintable(QStringLiteral("StatusFeld%1").arg(feld)))->text();
    }

    // Writes a one-sheet workbook named "Lohn" with one row per string list, every cell as text.
    // Amounts such as "1.234,50" therefore reach the reader as typed strings, not as numbers.
    static void mappe(const QString& pfad, const QList<QStringList>& zeilen)
    {
        xlsxSchreiben(pfad, "Lohn", int(zeilen.size()), [&](int z, std::vector<AusgabeZelle>& zellen) {
            for (const QString& text : zeilen[z])
                zellen.push_back(AusgabeZelle::alsText(text));
        });
    }

private slots:
    void arbeitsmappeOeffnenMitAuftraggeberzeile()
    {
        QTemporaryDir dir;
        SkriptDialoge dialoge;
        HauptFenster f(dialoge, dir.path());
        f.show();
        const QString gut = dir.filePath("lohn.xlsx"), schlecht = dir.filePath("schlecht.xlsx");
        mappe(gut,
              {{"Stadtwerke Köln", "Köln", "DE02120300000000202051", "BYLADEM1001"},
               {"Müller", "DE89370400440532013000", "COBADEFFXXX", "1.234,50", "", "SALA", "Lohn"},
               {"Weiß", "DE02 1203 0000 0000 2020 51", "", "0,50", "", "", "Lohn"}});
        mappe(schlecht, {{"Meier", "DE89370400440532013000", "", "12.50"}});
        w<QTabWidget>(f, "PageControl1")->setCurrentIndex(HauptFenster::kSeiteOptionen);
        w<QLineEdit>(f, "LEdiAuftrPID")->setText("alt");

        // A refused file: the message names the row, nothing of the window changes.
        dialoge.antworte(schlecht);
        // The path comes first and the no second, the same order as the accepted file below, which
        // answers yes to its originator question.
        dialoge.antworte(false);
        f.findChild<QAction*>("PopExcelOeffnen")->trigger();
        // '12.50' uses a point as the decimal mark, which the German notation refuses, so the
        // whole file is rejected with its one bad row named. The PID field keeps "alt" and the
        // options page stays current.
        QCOMPARE(dialoge.texte("fehler"),
                 QStringList{
                     QStringLiteral("Die Datei %1 wurde nicht geöffnet: 1 fehlerhafte Zeile.\n"
                                    "Zeile 1: '12.50' ist kein gültiger Betrag (deutsche Schreibweise, z. B. 1.234,56)")
                         .arg(schlecht)});
        QCOMPARE(w<QLineEdit>(f, "LEdiAuftrPID")->text(), QStringLiteral("alt"));
        QCOMPARE(w<QTabWidget>(f, "PageControl1")->currentIndex(), int(HauptFenster::kSeiteOptionen));

        // Empties the recorded texts and protocol, so the checks below see only this opening.
        dialoge.leeren();
        dialoge.antworte(gut);
        dialoge.antworte(true); // row 1 holds the originator
        f.findChild<QAction*>("PopExcelOeffnen")->trigger();
        QVERIFY2(dialoge.texte("fehler").isEmpty(), qPrintable(dialoge.texte("fehler").join('|')));
        // The second recorded dialog, answered by the queued yes, carries help context 2500.
        QCOMPARE(dialoge.protokoll().at(1).hilfeKontext, 2500);
        QCOMPARE(w<QTabWidget>(f, "PageControl1")->currentIndex(), int(HauptFenster::kSeiteUeberweisungen));
        // Row 1 becomes the originator, so two transfers remain; 1.234,50 + 0,50 gives the sum
        // 1.235,00.
        QCOMPARE(status(f, 0), QStringLiteral("Anzahl Datensätze: 2"));
        QCOMPARE(status(f, 1), QStringLiteral("Summe Betrag: 1.235,00"));
        auto* m = w<QTableView>(f, "GridUebDaten")->model();
        QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("Müller"));
        // The IBAN keeps the blanks of its groups in the grid, just as the cell held it.
        QCOMPARE(m->index(1, 1).data().toString(), QStringLiteral("DE02 1203 0000 0000 2020 51"));
        QCOMPARE(w<QLineEdit>(f, "LEdiAuftrAuftrgeber")->text(), QStringLiteral("Stadtwerke Köln"));
        QCOMPARE(w<QLineEdit>(f, "LEdiAuftrOrt")->text(), QStringLiteral("Köln"));
        QCOMPARE(w<QLineEdit>(f, "LEdiAuftrBIC")->text(), QStringLiteral("BYLADEM1001"));
        QCOMPARE(w<QLineEdit>(f, "LEdiAuftrPID")->text(), QString()); // the New command ran before the list came in

        // Out again through the toolbar: the save dialog, then the spreadsheet program.
        const QString aus = dir.filePath("aus.xlsx");
        dialoge.leeren();
        dialoge.antworte(aus);
        dialoge.antworte(true);
        QTest::mouseClick(w<QToolButton>(f, "BtnExcel"), Qt::LeftButton);
        QCOMPARE(dialoge.texte(), QStringList({"Überweisungsliste als Excel-Datei speichern", aus}));
        UeberweisungsListe zurueck;
        QStringList hinweise;
        // Reads the written workbook back, so row 1 can be compared with the window's own table as
        // a round trip.
        listeLaden(zurueck, aus, false, hinweise);
        QCOMPARE(zurueck.anzahl(), 2);
        QCOMPARE(zurueck.tabelle.zeile(1), f.ueberweisungen().tabelle.zeile(1));
    }

    void datenbankenUndProvia()
    {
        QTemporaryDir dir;
        SkriptDialoge dialoge;
        HauptFenster f(dialoge, dir.path());
        f.show();
        dialoge.leeren(); // the start's question about the bank code directory
        w<QTabWidget>(f, "PageControl1")->setCurrentIndex(HauptFenster::kSeiteEmpfaenger);
        // On the recipients page the same button exports the recipient database, and its tooltip
        // says so.
        QCOMPARE(w<QToolButton>(f, "BtnExcel")->toolTip(), QStringLiteral("Empfängerdatenbank nach Excel"));
        const QString aus = dir.filePath("empf.xlsx");
        dialoge.antworte(aus); // no spreadsheet program: the message says where the file is
        QTest::mouseClick(w<QToolButton>(f, "BtnExcel"), Qt::LeftButton);
        QCOMPARE(dialoge.texte().value(0), QStringLiteral("Empfängerdatenbank als Excel-Datei speichern"));
        QVERIFY(dialoge.texte("information").value(0).contains(aus));
        // Parses the written bytes again; the sheet must hold exactly one row.
        QCOMPARE(arbeitsmappeLesen(dateiLesen(aus), aus).zeilen.size(), std::size_t(1));

        // The collective list through its menu entry: the company becomes the originator.
        const QString bsl = dir.filePath("bsl.txt");
        const QString trenner(136, u'-');
        // Builds a fixed-column line: for each pair, the line so far is padded or cut to pos - 1
        // characters and the text is appended, so the text starts at the 1-based column pos. For
        // example, {1, " PR "} then {9, "0042"} gives " PR " padded to 8 characters, then "0042"
        // from column 9. Pairs must come in ascending order, since cutting would drop earlier
        // text.
        const auto zeile = [](std::initializer_list<std::pair<int, QString>> felder) {
            QString z;
            for (const auto& [pos, text] : felder)
                z = z.leftJustified(pos - 1, u' ', true) + text;
            return z;
        };
        const QStringList z{zeile({{1, " PR "}, {9, "0042"}, {16, "Stadtwerke Köln GmbH"}}),
                            "",
                            "",
                            "",
                            zeile({{43, "BYLADEM1001"}, {61, "DE02120300000000202051"}}),
                            trenner,
                            zeile({{15, "Name1"}}),
                            "BIC",
                            "Schl",
                            zeile({{15, "Müller"}}),
                            zeile({{43, "COBADEFFXXX"}, {61, "DE89370400440532013000"}}),
                            zeile({{4, "53"}, {128, "1.234,56"}}),
                            trenner,
                            "",
                            "   *** Summe ***"};
        // Lines are joined with CRLF and written as Latin-1, which can hold the ö and ü of the
        // names.
        dateiSchreiben(bsl, z.join("\r\n").toLatin1());
        dialoge.leeren();
        dialoge.antworte(bsl);
        f.findChild<QAction*>("PopProviaOeffnen")->trigger();
        QVERIFY2(dialoge.texte("fehler").isEmpty(), qPrintable(dialoge.texte("fehler").join('|')));
        // The only record's amount, set at column 128, is also the sum.
        QCOMPARE(status(f, 1), QStringLiteral("Summe Betrag: 1.234,56"));
        QCOMPARE(w<QLineEdit>(f, "LEdiAuftrID")->text(), QStringLiteral("0042"));
        QCOMPARE(w<QLineEdit>(f, "LEdiAuftrAuftrgeber")->text(), QStringLiteral("Stadtwerke Köln GmbH"));
        // For the record whose key field at column 4 holds "53", the grid's column 5 must read
        // SALA.
        QCOMPARE(w<QTableView>(f, "GridUebDaten")->model()->index(0, 5).data().toString(), QStringLiteral("SALA"));
    }
};

// Creates the application and runs every private slot as a test function.
QTEST_MAIN(ExcelFensterTest)
#include "ExcelFensterTest.moc"
