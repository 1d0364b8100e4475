/*
 * Exercises the bank code page and the transfer entry fields of the main window against temporary
 * working directories. The first test imports first an empty file and then a small bank code list
 * through the import button. It checks that only the successful import writes the store, updates
 * the record label and enables the list check, then loads a CSV transfer list and runs that check
 * twice. The second test starts from a directory imported beforehand plus a deletions list. It
 * drives bank code and account number entry key by key, answering the window's questions with
 * scripted replies.
 */
#include "GuiTest.h"
#include "app/HauptFenster.h"
#include "bankcodes/BLZImport.h"
#include "platform/Dialoge.h"
#include "platform/TextDatei.h"
#include "platform/Win1252.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <Qsci/qsciscintilla.h>

// The bank code directory from the page "Bankleitzahlen-Datenbank" and the check of the whole list.
class BankdatenTest : public QObject {
    Q_OBJECT

private:
private slots:
    void einlesenUndListePruefen()
    {
        QTemporaryDir dir;
        const QString arbeit = dir.filePath("Daten");
        QDir().mkpath(arbeit);
        // The data path points at the Daten subdirectory, so the store file is expected under
        // arbeit, not at the directory root.
        dateiSchreiben(dir.filePath("VELDRA.ini"), "[Allgemein]\r\nPfad=" + inWin1252(arbeit) + "\r\n");
        SkriptDialoge dialoge;
        HauptFenster f(dialoge, dir.path());
        f.show();
        // Before any directory exists, the list check button and its menu action are both
        // disabled.
        QVERIFY(!w<QToolButton>(f, "BtnIBANBICPruef")->isEnabled());
        QVERIFY(!f.findChild<QAction*>("PopIBANBICPruef")->isEnabled());

        // A file that fails leaves everything as it was.
        const QString kaputt = dir.filePath("kaputt.txt");
        // An empty file is the failing input: exactly one error, no store file written, and the
        // label still reporting no database.
        dateiSchreiben(kaputt, "");
        dialoge.antworte(kaputt);
        QTest::mouseClick(w<QPushButton>(f, "BtnBLZeinlesen"), Qt::LeftButton);
        QCOMPARE(dialoge.texte("fehler").size(), 1);
        QVERIFY(!QFile::exists(arbeit + "/VELDRA_BLZDB.bin"));
        QCOMPARE(w<QLabel>(f, "PnlBLZDatSaetze")->text(), QStringLiteral("BLZ - Datenbank nicht gefunden"));

        dialoge.antworte(QStringLiteral(VELDRA_TESTDATEN "/bankdaten/blz-klein.txt"));
        QTest::mouseClick(w<QPushButton>(f, "BtnBLZeinlesen"), Qt::LeftButton);
        QCOMPARE(dialoge.texte("information").size(), 1);
        QVERIFY(dialoge.texte("information").first().endsWith(" Datensätze eingelesen"));
        QVERIFY(QFile::exists(arbeit + "/VELDRA_BLZDB.bin"));
        QVERIFY(w<QLabel>(f, "PnlBLZDatSaetze")->text().endsWith(" Datensätze"));
        QVERIFY(w<QTableView>(f, "DBGridBLZ")->model()->rowCount() > 0);
        QVERIFY(w<QToolButton>(f, "BtnIBANBICPruef")->isEnabled());
        QVERIFY(w<QCheckBox>(f, "ChkUebBICauto")->isEnabled());
        QVERIFY(f.findChild<QAction*>("PopIBANBICPruef")->isEnabled());

        // The navigator walks the table.
        QTest::mouseClick(w<QToolButton>(f, "DBNavBLZLetzter"), Qt::LeftButton);
        // The navigator's last and first buttons move the table's current row to anzahl() - 1 and
        // to 0.
        QCOMPARE(f.datenbestand().blz.tabelle.aktuelleZeile(), f.datenbestand().blz.tabelle.anzahl() - 1);
        QTest::mouseClick(w<QToolButton>(f, "DBNavBLZErster"), Qt::LeftButton);
        QCOMPARE(f.datenbestand().blz.tabelle.aktuelleZeile(), 0);

        // The list check shows its findings in a list of their own; the view keeps what it held.
        const QString csv = dir.filePath("liste.csv");
        // Two transfers to the same account that differ only in the IBAN check digits, 89 and 00;
        // only the second is expected among the findings.
        dateiSchreiben(csv,
                       "Empf\xe4nger;IBAN;BIC;Betrag;ID;Verw.-Code;Verwendungszweck\r\n"
                       "Gut;DE89370400440532013000;COBADEFFXXX;1,00;0;;x\r\n"
                       "Falsch;DE00370400440532013000;COBADEFFXXX;2,00;0;;y\r\n");
        dialoge.antworte(csv);
        f.findChild<QAction*>("PopSCVoeffnen")->trigger();
        // Dialogs from opening the list are cleared, so the list check's own output is the last
        // protocol entry.
        dialoge.leeren();
        QTest::mouseClick(w<QToolButton>(f, "BtnIBANBICPruef"), Qt::LeftButton);
        // The check stays on page 0 and leaves the editor empty, so its findings reach the user
        // only through the list dialog.
        QCOMPARE(w<QTabWidget>(f, "PageControl1")->currentIndex(), 0);
        QCOMPARE(w<QsciScintilla>(f, "SynEdit")->text(), QString());
        QCOMPARE(dialoge.texte("liste"), QStringList{"1 Befund in 2 Datensätzen:"});
        // The report is the lines of the last protocol entry; QVERIFY2 prints it whenever one of
        // the two checks fails.
        const QString bericht = dialoge.protokoll().back().zeilen.join(u'\n');
        QVERIFY2(bericht.contains("Falsch"), qPrintable(bericht));
        QVERIFY2(!bericht.contains("Gut"), qPrintable(bericht));
        // A list without findings says so plainly.
        f.ueberweisungen().tabelle.setzeZelle(UeberweisungsListe::IBAN, 2,
                                              QStringLiteral("DE89 3704 0044 0532 0130 00"));
        f.ueberweisungen().tabelle.setzeZelle(UeberweisungsListe::Verwendungszweck, 2, QStringLiteral("x2"));
        dialoge.leeren();
        QTest::mouseClick(w<QToolButton>(f, "BtnIBANBICPruef"), Qt::LeftButton);
        QCOMPARE(dialoge.texte("liste"), QStringList{"Alle 2 Datensätze sind in Ordnung."});
    }

    void ibanAusBlzUndKontonummer()
    {
        QTemporaryDir dir;
        // Here the data path is the temporary directory itself.
        dateiSchreiben(dir.filePath("VELDRA.ini"), "[Allgemein]\r\nPfad=" + inWin1252(dir.path()) + "\r\n");
        // A directory and a deletions list as an earlier run left them.
        BLZVerzeichnis vorher;
        blzImportieren(vorher, QStringLiteral(VELDRA_TESTDATEN "/bankdaten/blz-klein.txt"), dir.path());
        // The deletions list lies beside the directory; the questions about 13061088 and 50010060
        // below depend on its entries.
        dateiSchreiben(dir.filePath("VELDRA_BLZ_INFO.txt"),
                       dateiLesen(VELDRA_TESTDATEN "/bankdaten/info-beispiel.txt"));
        SkriptDialoge dialoge;
        HauptFenster f(dialoge, dir.path());
        f.show();
        dialoge.leeren();
        // Activation is awaited so the key clicks and focus checks below reach the widgets.
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));

        auto* blz = w<QLineEdit>(f, "LEdiUebBLZ");
        auto* kto = w<QLineEdit>(f, "LEdiUebKtoNr");
        auto* bank = w<QLabel>(f, "LabBkKlartext");
        blz->setFocus();
        QTest::keyClicks(blz, "1306a1088"); // digits only
        QCOMPARE(blz->text(), QStringLiteral("13061088"));
        dialoge.antworte(true); // take the successor
        // Return runs the bank code check; with the reply true, the successor 13061078 replaces
        // the typed code. The directory does not hold that successor, so the label reads "nicht in
        // BLZ-DB" and focus moves on to the account number.
        QTest::keyClick(blz, Qt::Key_Return);
        QCOMPARE(dialoge.texte("frage").size(), 1);
        QVERIFY(dialoge.texte("frage").first().startsWith(
            "Die BLZ 13061088 wurde zum 03.03.2025 durch\nNachfolge-BLZ 13061078"));
        QCOMPARE(blz->text(), QStringLiteral("13061078"));
        QCOMPARE(bank->text(), QStringLiteral("nicht in BLZ-DB"));
        QVERIFY(kto->hasFocus());

        // A bank code deleted without successor, unknown to the directory: both messages, then on to the account.
        blz->setText("50010060");
        blz->setFocus();
        dialoge.leeren();
        // One true reply covers the single question; the information message that follows needs no
        // reply.
        dialoge.antworte(true);
        QTest::keyClick(blz, Qt::Key_Return);
        QCOMPARE(dialoge.texte("frage"), QStringList{"Diese Bankleitzahl gibt es nicht. Trotzdem übernehmen?"});
        QCOMPARE(dialoge.texte("information"),
                 QStringList{"Die BLZ 50010060 wurde zum 03.03.2025\nohne Nachfolge-BLZ gelöscht."});

        // 37040044 is in the imported directory, so no question comes and the label shows its
        // short name.
        blz->setText("37040044");
        blz->setFocus();
        QTest::keyClick(blz, Qt::Key_Return);
        QCOMPARE(bank->text(), QStringLiteral("Commerzbank Köln"));
        dialoge.leeren();
        dialoge.antworte(false); // a wrong account number is not taken
        QTest::keyClicks(kto, "532014000");
        QTest::keyClick(kto, Qt::Key_Return);
        QCOMPARE(dialoge.texte("frage"), QStringList{"Die Kontonummer 532014000 ist falsch. Trotzdem übernehmen?"});
        // The refused number is cleared, so the correct one is typed into an empty field.
        QCOMPARE(kto->text(), QString());
        QTest::keyClicks(kto, "532013000");
        QTest::keyClick(kto, Qt::Key_Return);
        // An accepted account number shows the OK button and moves focus to the IBAN button, which
        // Space then presses.
        QVERIFY(w<QToolButton>(f, "BtnKtoNrOK")->isVisible());
        QVERIFY(w<QPushButton>(f, "BtnIBANbilden")->hasFocus());
        QTest::keyClick(w<QPushButton>(f, "BtnIBANbilden"), Qt::Key_Space);
        QCOMPARE(w<QLineEdit>(f, "LabEdiUebIBAN")->text(), QStringLiteral("DE89370400440532013000"));
        QCOMPARE(w<QLineEdit>(f, "LabEdiUebBIC")->text(), QStringLiteral("COBADEFFXXX"));
        // Bank code 37040044 and account 532013000, padded to ten digits as 0532013000, give
        // DE89370400440532013000. Forming it empties the bank code field, hides the OK button and
        // returns focus to the bank code for the next entry.
        QCOMPARE(blz->text(), QString());
        QVERIFY(!w<QToolButton>(f, "BtnKtoNrOK")->isVisible());
        QVERIFY(blz->hasFocus());

        // Nothing typed: the message with its help context.
        dialoge.leeren();
        // With both fields now empty, the button is refused with one error that names both fields
        // and carries help context 6001.
        QTest::mouseClick(w<QPushButton>(f, "BtnIBANbilden"), Qt::LeftButton);
        QCOMPARE(dialoge.texte("fehler"), QStringList{"BLZ und/oder Kto.Nr. fehlt"});
        QCOMPARE(dialoge.protokoll().back().hilfeKontext, 6001);
    }
};

QTEST_MAIN(BankdatenTest)
#include "BankdatenTest.moc"
