/*
 * Drives the main window end to end. A CSV list is opened, the originator fields are filled, a
 * SEPA XML file is created, the window is reset with Neu, and the XML is read back through the
 * open actions. Scripted dialogs supply every file name and yes/no answer in the order the window
 * asks, and they record each question and error text for the checks. The single test then runs
 * append, replace, multi-file open and a refused file against the same list, so each step depends
 * on the row count the step before left.
 */
#include "GuiTest.h"
#include "app/HauptFenster.h"
#include "platform/Dialoge.h"
#include "platform/TextDatei.h"
#include "platform/Win1252.h"
#include "transfers/BankKalender.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// A file the program wrote comes back through "Öffnen" with every column and the originator fields.
class SepaImportFensterTest : public QObject {
    Q_OBJECT

private:
    // Reads the text of the status label named StatusFeld plus the number. Field 0 holds the
    // record count and field 1 the amount total; field 3 is non-empty after the import and empty
    // after Neu.
    static QString status(HauptFenster& f, int feld)
    {
        return w<QLabel>(f, qPrintable(QStringLiteral("StatusFeld%1").arg(feld)))->text();
    }

private slots:
    void eigeneDateiZurueckLesen()
    {
        QTemporaryDir dir;
        SkriptDialoge dialoge;
        // The working directory is the test's own: the files made are remembered there.
        dateiSchreiben(dir.filePath("VELDRA.ini"), "[Allgemein]\r\nPfad=" + inWin1252(dir.path()) + "\r\n");
        HauptFenster f(dialoge, dir.path());
        f.show();
        const QString csv = dir.filePath("liste.csv"), xml = dir.filePath("lohn.xml");
        // Two rows whose amounts add to 1.234,55 (1.234,50 plus 0,05); the second row leaves the
        // purpose code column empty.
        dateiSchreiben(csv,
                       "Empf\xe4nger;IBAN;BIC;Betrag;ID;Verw.-Code;Verwendungszweck\r\n"
                       "M\xfcller;DE89370400440532013000;COBADEFFXXX;1.234,50;0;PENS;Rente\r\n"
                       "Schmidt;DE02120300000000202051;BYLADEM1001;0,05;0;;Lohn\r\n");
        // Each queued answer is taken by the next dialog the window opens, here the file chooser
        // behind the CSV open action.
        dialoge.antworte(csv);
        f.findChild<QAction*>("PopSCVoeffnen")->trigger();
        w<QLineEdit>(f, "LEdiAuftrAuftrgeber")->setText("Stadtwerke");
        w<QLineEdit>(f, "LEdiAuftrIBAN")->setText("DE02120300000000202051");
        w<QLineEdit>(f, "LEdiAuftrBIC")->setText("BYLADEM1001");
        w<QComboBox>(f, "ComboAuftrPurpCode")->setCurrentIndex(1);
        // The execution date is the next bank working day from today, so the run does not depend
        // on the weekday it happens on.
        w<QLineEdit>(f, "MEdiAuftrAusfDat")
            ->setText(naechsterBankarbeitstag(QDate::currentDate()).toString("dd.MM.yyyy"));
        dialoge.antworte(xml);
        // The save dialog takes the queued XML path, and the file existing afterwards shows
        // creation succeeded.
        QTest::mouseClick(w<QToolButton>(f, "BtnSepaErstellen"), Qt::LeftButton);
        QVERIFY(QFile::exists(xml));

        w<QTabWidget>(f, "PageControl1")->setCurrentIndex(0);
        // Neu on the first page empties the list and the originator fields, so every value checked
        // after the import must come from the XML file itself.
        QTest::mouseClick(w<QToolButton>(f, "BtnNeu"), Qt::LeftButton);
        QCOMPARE(status(f, 0), QStringLiteral("Anzahl Datensätze: 0"));
        QCOMPARE(w<QLineEdit>(f, "LEdiAuftrAuftrgeber")->text(), QString());

        // Clearing drops leftover answers and recorded texts, so the error list checked next holds
        // only what this import reports.
        dialoge.leeren();
        dialoge.antworte(xml);
        QTest::mouseClick(w<QToolButton>(f, "BtnOeffnen"), Qt::LeftButton); // outside the page "Sepa": the import
        QVERIFY2(dialoge.texte("fehler").isEmpty(), qPrintable(dialoge.texte("fehler").join('|')));
        QCOMPARE(status(f, 0), QStringLiteral("Anzahl Datensätze: 2"));
        QCOMPARE(status(f, 1), QStringLiteral("Summe Betrag: 1.234,55"));
        auto* m = w<QTableView>(f, "GridUebDaten")->model();
        // Row 0 is the first CSV row; column 3 is the amount, 5 the purpose code and 6 the
        // remittance text, in the CSV's column order.
        QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("Mueller"));
        QCOMPARE(m->index(0, 3).data().toString(), QStringLiteral("1.234,50"));
        QCOMPARE(m->index(0, 5).data().toString(), QStringLiteral("PENS"));
        QCOMPARE(m->index(1, 6).data().toString(), QStringLiteral("Lohn"));
        QCOMPARE(w<QLineEdit>(f, "LEdiAuftrAuftrgeber")->text(), QStringLiteral("Stadtwerke"));
        QCOMPARE(w<QLineEdit>(f, "LEdiAuftrIBAN")->text(), QStringLiteral("DE02120300000000202051"));
        // Combo index 1, chosen before creation, comes back as this entry, so the purpose code
        // travels through the file.
        QCOMPARE(w<QComboBox>(f, "ComboAuftrPurpCode")->currentText(), QStringLiteral("SALA (Löhne und Gehälter)"));
        QVERIFY(!status(f, 3).isEmpty());

        // Several files at once: the list is emptied once, then each file follows the last.
        dialoge.antworteDateien({xml, xml});
        f.findChild<QAction*>("PopSEPAmOeffnen")->trigger();
        QVERIFY2(dialoge.texte("fehler").isEmpty(), qPrintable(dialoge.texte("fehler").join('|')));
        // Two rows per copy of the file after one emptying: 2 + 2 = 4.
        QCOMPARE(status(f, 0), QStringLiteral("Anzahl Datensätze: 4"));

        // One more file into a filled list: appended when the user says so.
        dialoge.leeren();
        dialoge.antworte(xml);
        // Yes to the append question, so the file's 2 rows join the 4 already there, giving 6
        // after exactly one question.
        dialoge.antworte(true);
        f.findChild<QAction*>("PopSEPAoeffnen")->trigger();
        QCOMPARE(dialoge.texte("frage").size(), 1);
        QCOMPARE(status(f, 0), QStringLiteral("Anzahl Datensätze: 6"));

        // The appended list is a changed list: replacing it asks first, and Nein keeps it.
        dialoge.leeren();
        dialoge.antworte(xml);
        // Answers in asking order: the file, no to appending, then no to the save question, which
        // leaves all 6 rows in place.
        dialoge.antworte(false);
        dialoge.antworte(false);
        f.findChild<QAction*>("PopSEPAoeffnen")->trigger();
        QCOMPARE(dialoge.texte("frage"),
                 QStringList({"An bestehende Überweisungsliste anhängen?",
                              "Die Überweisungsliste wurde geändert. Änderungen speichern?"}));
        QCOMPARE(status(f, 0), QStringLiteral("Anzahl Datensätze: 6"));
        QCOMPARE(m->rowCount(), 6);
        // Ja lets it go.
        dialoge.leeren();
        dialoge.antworte(xml);
        dialoge.antworte(false);
        // The same sequence with yes at the save question, so the list is replaced by the file's 2
        // rows.
        dialoge.antworte(true);
        f.findChild<QAction*>("PopSEPAoeffnen")->trigger();
        QCOMPARE(dialoge.texte("frage").size(), 2);
        QCOMPARE(status(f, 0), QStringLiteral("Anzahl Datensätze: 2"));
        // Now it equals the file: several files replace it without a question.
        dialoge.leeren();
        // Nothing changed since loading, so no question is asked and the single file replaces the
        // list with its 2 rows.
        dialoge.antworteDateien({xml});
        f.findChild<QAction*>("PopSEPAmOeffnen")->trigger();
        QVERIFY(dialoge.texte("frage").isEmpty());
        QCOMPARE(status(f, 0), QStringLiteral("Anzahl Datensätze: 2"));

        // A file that is refused leaves the list, its count and total and the originator fields as they were.
        QByteArray kaputt = dateiLesen(xml);
        // An amount with three decimal places makes the second transfer invalid while the rest of
        // the file stays as written.
        kaputt.replace("<InstdAmt Ccy=\"EUR\">0.05</InstdAmt>", "<InstdAmt Ccy=\"EUR\">0.055</InstdAmt>");
        const QString falsch = dir.filePath("falsch.xml");
        dateiSchreiben(falsch, kaputt);
        w<QLineEdit>(f, "LEdiAuftrAuftrgeber")->setText("Anderer Name");
        dialoge.leeren();
        dialoge.antworte(falsch);
        dialoge.antworte(false);
        dialoge.antworte(true);
        f.findChild<QAction*>("PopSEPAoeffnen")->trigger();
        QCOMPARE(dialoge.texte("fehler"),
                 QStringList{"Die Datei " + falsch
                             + " wurde nicht übernommen, weil eine Angabe "
                               "ungültig ist:\nÜberweisung 2 (Schmidt): '0.055' ist kein gültiger Betrag"});
        // No question is recorded, because the refusal comes before the append and save prompts.
        QVERIFY(dialoge.texte("frage").isEmpty());
        QCOMPARE(status(f, 0), QStringLiteral("Anzahl Datensätze: 2"));
        QCOMPARE(status(f, 1), QStringLiteral("Summe Betrag: 1.234,55"));
        // Row 1 still shows 0,05 from the valid file, not the 0.055 of the refused one.
        QCOMPARE(m->index(1, 3).data().toString(), QStringLiteral("0,05"));
        QCOMPARE(w<QLineEdit>(f, "LEdiAuftrAuftrgeber")->text(), QStringLiteral("Anderer Name"));

        // "Neu" leaves nothing of the imported list on screen.
        QVERIFY(!status(f, 3).isEmpty());
        w<QTabWidget>(f, "PageControl1")->setCurrentIndex(0);
        // A yes is queued for a question Neu may raise about the filled list.
        dialoge.antworte(true);
        QTest::mouseClick(w<QToolButton>(f, "BtnNeu"), Qt::LeftButton);
        QCOMPARE(status(f, 3), QString());
        // After Neu, the purpose code combo, the file name label and the bank text label are back
        // at their empty states.
        QCOMPARE(w<QComboBox>(f, "ComboAuftrPurpCode")->currentText(), QStringLiteral("kein Code"));
        QCOMPARE(w<QLabel>(f, "LabSepaDateiname")->text(), QStringLiteral("Geöffnete Datei:"));
        QCOMPARE(w<QLabel>(f, "LabBankKlartext")->text(), QString());
    }
};

QTEST_MAIN(SepaImportFensterTest)
#include "SepaImportFensterTest.moc"
