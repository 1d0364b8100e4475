/*
 * Drives the main window through its widgets to check what a user sees. It covers the six pages on
 * start, a CSV list loaded into the grid with count and sum in the status bar, and a SEPA file
 * written and shown. It also covers the errors for an empty list or an impossible date, the page
 * "Sepa" with its own new/open/save, and clicks in the grid. Each test gets a fresh window and
 * working directory from init, and the window's dialogs go through the scripted SkriptDialoge, so
 * their answers are queued before the action that asks. Widgets are looked up by object name, so
 * renaming one in the window breaks these tests.
 */
#include "app/HauptFenster.h"
#include "GuiTest.h"
#include "platform/Dialoge.h"
#include "platform/TextDatei.h"
#include "platform/Win1252.h"
#include "transfers/BankKalender.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <Qsci/qsciscintilla.h>

class HauptFensterTest : public QObject {
    Q_OBJECT

private:
    // Scripted dialogs handed to the window: answers queued with antworte go to the next dialog
    // calls, and texte and protokoll record what was asked.
    SkriptDialoge dialoge;
    std::unique_ptr<HauptFenster> fenster;
    // One temporary folder for the whole run, holding the CSV lists and the written XML files;
    // unlike arbeit it is not renewed per test, so tests overwrite liste.csv rather than rely on
    // it being absent.
    QTemporaryDir dir;
    // Working directory passed to the window; it is replaced in every init, so files the window
    // keeps there do not carry over into the next test.
    std::unique_ptr<QTemporaryDir> arbeit;

    template <typename T>
    T* w(const char* name)
    {
        // Looks the widget up through the shared helper, with the main window as root.
        return ::w<T>(*fenster, name);
    }
    // Reads status bar field n through the object name StatusFeld<n>; status(3), for example,
    // reads the label StatusFeld3.
    QString status(int feld) { return w<QLabel>(qPrintable(QStringLiteral("StatusFeld%1").arg(feld)))->text(); }
    void klick(const char* knopf) { QTest::mouseClick(w<QToolButton>(knopf), Qt::LeftButton); }
    QString csvMitZweiDatensaetzen()
    {
        // Two records whose amounts 1.234,50 and 0,05 add up to 1.234,55, the sum the tests expect
        // in the status bar and, as 1234.55, in the file.
        const QString pfad = dir.filePath("liste.csv");
        dateiSchreiben(pfad,
                       "Empf\xe4nger;IBAN;BIC;Betrag;ID;Verw.-Code;Verwendungszweck\r\n"
                       "M\xfcller & S\xf6hne;DE89370400440532013000;COBADEFFXXX;1.234,50;0;SALA;Lohn Januar\r\n"
                       "Schmidt;DE02120300000000202051;BYLADEM1001;0,05;0;;Rente\r\n");
        return pfad;
    }
    void csvOeffnen(const QString& pfad)
    {
        // The path is queued first because the open action asks for a file name as soon as it is
        // triggered.
        dialoge.antworte(pfad);
        w<QAction>("PopSCVoeffnen")->trigger();
    }

private slots:
    void init()
    {
        // A working directory of its own for each test: the files made are remembered there.
        arbeit = std::make_unique<QTemporaryDir>();
        // The ini points the program's path setting at this test's working directory; the path
        // goes in as Win1252 bytes, since the whole file is written as raw bytes.
        dateiSchreiben(arbeit->filePath("VELDRA.ini"), "[Allgemein]\r\nPfad=" + inWin1252(arbeit->path()) + "\r\n");
        // A fresh script before the window is built, so answers left over or recorded in the
        // previous test do not reach this one.
        dialoge = SkriptDialoge();
        fenster = std::make_unique<HauptFenster>(dialoge, arbeit->path());
        // A fixed size keeps the positions of clicked cells the same from run to run.
        fenster->resize(1100, 700);
        fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster.get()));
    }
    // The window is destroyed here, before the next init replaces arbeit, so it never outlives its
    // working directory.
    void cleanup() { fenster.reset(); }

    void startetMitSechsSeiten()
    {
        QCOMPARE(fenster->windowTitle(), QStringLiteral("VELDRA 1.0.1.0"));
        auto* seiten = w<QTabWidget>("PageControl1");
        QStringList titel;
        for (int i = 0; i < seiten->count(); ++i)
            titel << seiten->tabText(i);
        QCOMPARE(titel,
                 (QStringList{"Überweisungsdaten", "Allgemeine-/Auftrageber-Daten", "Sepa", "Empfänger-Datenbank",
                              "Bankleitzahlen-Datenbank", "Optionen"}));
        QCOMPARE(seiten->currentIndex(), 0);
        QCOMPARE(status(0), QStringLiteral("Anzahl Datensätze: 0"));
        QCOMPARE(status(1), QStringLiteral("Summe Betrag: 0,00"));
        auto* grid = w<QTableView>("GridUebDaten");
        // With no data the grid still shows one row, so an empty list is told apart by the status
        // text, not by the row count.
        QCOMPARE(grid->model()->rowCount(), 1); // the placeholder row
        QCOMPARE(grid->model()->headerData(6, Qt::Horizontal).toString(), QStringLiteral("Verwendungszweck"));
        // The execution date starts as today, in dd.MM.yyyy.
        QCOMPARE(w<QLineEdit>("MEdiAuftrAusfDat")->text(), QDate::currentDate().toString("dd.MM.yyyy"));
        QCOMPARE(w<QComboBox>("ComboAuftrPurpCode")->count(), 8);
        QCOMPARE(w<QComboBox>("ComboAuftrPurpCode")->currentText(), QStringLiteral("kein Code"));
        QCOMPARE(w<QToolButton>("BtnSepaErstellen")->toolTip(), QStringLiteral("Sepa-Datei erstellen"));
        QVERIFY(w<QAction>("PopExcelOeffnen")->isEnabled());
        QVERIFY(w<QAction>("PopProviaOeffnen")->isEnabled());
    }

    void csvOeffnenZeigtAnzahlUndSumme()
    {
        csvOeffnen(csvMitZweiDatensaetzen());
        QCOMPARE(status(0), QStringLiteral("Anzahl Datensätze: 2"));
        QCOMPARE(status(1), QStringLiteral("Summe Betrag: 1.234,55"));
        auto* modell = w<QTableView>("GridUebDaten")->model();
        QCOMPARE(modell->rowCount(), 2);
        // The IBAN, stored without spaces, is shown in groups of four: DE89370400440532013000
        // becomes DE89 3704 0044 0532 0130 00.
        QCOMPARE(modell->index(0, 1).data().toString(), QStringLiteral("DE89 3704 0044 0532 0130 00"));
        QCOMPARE(modell->index(0, 0).data().toString(), QStringLiteral("Müller & Söhne"));
        // The amount column is right-aligned, checked through the alignment role rather than on
        // screen.
        QVERIFY(modell->index(0, 3).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
    }

    void sepaDateiErstellenSchreibtUndZeigtSeiteSepa()
    {
        csvOeffnen(csvMitZweiDatensaetzen());
        w<QLineEdit>("LEdiAuftrAuftrgeber")->setFocus();
        // Typed key by key, so the field's input handling sees the ampersand and the angle
        // brackets as a user's keys would deliver them.
        QTest::keyClicks(w<QLineEdit>("LEdiAuftrAuftrgeber"), "Firma & Co <KG>");
        QCOMPARE(w<QLineEdit>("LEdiAuftrAuftrgeber")->text(), QStringLiteral("Firma & Co <KG>")); // as typed
        QTest::keyClicks(w<QLineEdit>("LEdiAuftrIBAN"), "DE02120300000000202051");
        QTest::keyClicks(w<QLineEdit>("LEdiAuftrBIC"), "BYLADEM1001");
        // A bank working day, so that no question about the date comes first on a weekend.
        w<QLineEdit>("MEdiAuftrAusfDat")->setText(naechsterBankarbeitstag(QDate::currentDate()).toString("dd.MM.yyyy"));

        const QString ziel = dir.filePath("lohn.xml");
        dialoge.antworte(ziel);
        klick("BtnSepaErstellen");
        QCOMPARE(w<QTabWidget>("PageControl1")->currentIndex(), 2);
        const QByteArray datei = dateiLesen(ziel);
        // In the file the ampersand is escaped and each angle bracket becomes a space: "Firma & Co
        // <KG>" turns into "Firma &amp; Co  KG ", with two spaces inside and one at the end.
        QVERIFY(datei.contains("<Nm>Firma &amp; Co  KG </Nm>")); // what the bank takes of it
        QVERIFY(datei.contains("<CtrlSum>1234.55</CtrlSum>"));
        // Umlauts that the grid shows in the payee name are written into the file as two-letter
        // spellings.
        QVERIFY(datei.contains("<Nm>Mueller &amp; Soehne</Nm>"));
        QVERIFY(datei.endsWith("</Document>"));
        // Equal counts of "\r\n" and '\n' mean every line of the file ends in CRLF.
        QCOMPARE(datei.count("\r\n"), qsizetype(datei.count('\n')));
        // The generated payment information ID stays in its field and in the file.
        const QString pid = w<QLineEdit>("LEdiAuftrPID")->text();
        QCOMPARE(pid.size(), 24);
        QVERIFY(datei.contains(("<PmtInfId>" + pid + "</PmtInfId>").toLatin1()));
        // The view's line count is pinned to 92 in total, so any change in the XML layout shows up
        // here.
        QCOMPARE(w<QsciScintilla>("SynEdit")->lines(), 38 + 2 * 24 + 3 + 3);
        // The window says what happened: the page names the file, the status bar what went into it.
        QCOMPARE(w<QLabel>("LabSepaDateiname")->text(), "Gespeicherte Datei: " + QFileInfo(ziel).absoluteFilePath());
        // Field 3 names the file without its folder and repeats the record count and the sum.
        QCOMPARE(status(3), QStringLiteral("Gespeichert: lohn.xml (2 Datensätze, Summe 1.234,55)"));
        // The next save proposes the name chosen last.
        dialoge.antworteAbbrechen();
        // The save dialog is cancelled; only the name it was opened with is checked.
        w<QAction>("PopDatenSave")->trigger();
        QCOMPARE(dialoge.protokoll().back().vorschlag, ziel);

        // "Neu" leaves nothing of the old list on screen.
        klick("BtnNeu"); // on the page "Sepa": empties the view and its caption
        QCOMPARE(w<QLabel>("LabSepaDateiname")->text(), QStringLiteral("Geöffnete Datei:"));
        w<QTabWidget>("PageControl1")->setCurrentIndex(0);
        // A yes is queued for a confirmation the second "Neu" may ask for on this page.
        dialoge.antworte(true);
        klick("BtnNeu");
        QCOMPARE(status(3), QString());
        QCOMPARE(w<QLineEdit>("LEdiAuftrAuftrgeber")->text(), QString());
        // The purpose code falls back to its first entry as well.
        QCOMPARE(w<QComboBox>("ComboAuftrPurpCode")->currentText(), QStringLiteral("kein Code"));
    }

    // "SEPA-Format" on the page "Optionen" holds at once: the next file is version 09, IBAN-only where the list
    // has no BIC; a holiday as execution date is named first and moved on Yes.
    void sepaFormat09AufDerSeiteOptionen()
    {
        const QString pfad = dir.filePath("ohne-bic.csv");
        dateiSchreiben(pfad,
                       "Empf\xe4nger;IBAN;BIC;Betrag;ID;Verw.-Code;Verwendungszweck\r\n"
                       "Schmidt;DE02120300000000202051;;0,05;0;;Rente\r\n");
        csvOeffnen(pfad);
        w<QLineEdit>("LEdiAuftrAuftrgeber")->setText("Stadtwerke");
        w<QLineEdit>("LEdiAuftrIBAN")->setText("DE89370400440532013000");
        w<QLineEdit>("LEdiAuftrBIC")->setText("COBADEFFXXX");
        // Christmas Day of next year serves as a holiday that lies ahead of today, whatever day
        // the test runs.
        const QDate feiertag(QDate::currentDate().year() + 1, 12, 25);
        w<QLineEdit>("MEdiAuftrAusfDat")->setText(feiertag.toString("dd.MM.yyyy"));

        w<QTabWidget>("PageControl1")->setCurrentIndex(HauptFenster::kSeiteOptionen);
        auto* format = w<QComboBox>("ComboSepaFormat");
        QCOMPARE(format->currentText(), QStringLiteral("pain.001.002.03"));
        format->setFocus();
        // One step down in the list picks the entry after the default, the version 09 format.
        QTest::keyClick(format, Qt::Key_Down);
        QCOMPARE(format->currentText(), QStringLiteral("pain.001.001.09 (DK, ab November 2023)"));
        // Status field 2 follows the choice with no further action.
        QCOMPARE(status(2), QStringLiteral("SEPA-Überweisungen pain.001.001.09"));

        const QString ziel = dir.filePath("lohn09.xml");
        // The date the window is expected to propose and, after yes, to put into the field and
        // into the file.
        const QDate verschoben = naechsterBankarbeitstag(feiertag);
        dialoge.leeren();
        // Answers in the order the window asks: yes to moving the date, then the target file name.
        dialoge.antworte(true);
        dialoge.antworte(ziel);
        klick("BtnSepaErstellen");
        QCOMPARE(dialoge.texte("frage"),
                 QStringList{"Der " + feiertag.toString("dd.MM.yyyy") + " ist kein Bankarbeitstag. Auf "
                             + wochentagUndDatum(verschoben) + " verschieben?"});
        QVERIFY2(dialoge.texte("fehler").isEmpty(), qPrintable(dialoge.texte("fehler").join('|')));
        const QByteArray datei = dateiLesen(ziel);
        QVERIFY(datei.contains("xmlns=\"urn:iso:std:iso:20022:tech:xsd:pain.001.001.09\""));
        QVERIFY(datei.contains("<BICFI>COBADEFFXXX</BICFI>"));
        // The payee in this list has no BIC, so its transaction has no creditor agent block at
        // all, while the debtor's BIC is still written.
        QVERIFY(!datei.contains("<CdtrAgt>"));
        // The file carries the moved date in ISO form, not the holiday.
        QVERIFY(datei.contains(("<Dt>" + verschoben.toString("yyyy-MM-dd") + "</Dt>").toLatin1()));
        QCOMPARE(w<QLineEdit>("MEdiAuftrAusfDat")->text(), verschoben.toString("dd.MM.yyyy"));
    }

    void leereListeUndUngueltigesDatum()
    {
        // Nothing is loaded yet, so creating stops with an error and stays on the first page.
        klick("BtnSepaErstellen");
        QCOMPARE(dialoge.texte("fehler"), QStringList{"Keine Empfängerdaten vorhanden"});
        QCOMPARE(w<QTabWidget>("PageControl1")->currentIndex(), 0);

        csvOeffnen(csvMitZweiDatensaetzen());
        auto* datum = w<QLineEdit>("MEdiAuftrAusfDat");
        datum->setFocus();
        datum->selectAll();
        // Digits only: the field's mask inserts the dots, giving 31.02.2024, a day February never
        // has.
        QTest::keyClicks(datum, "31022024");
        QCOMPARE(datum->displayText(), QStringLiteral("31.02.2024"));
        dialoge.leeren();
        klick("BtnSepaErstellen");
        // Only this one message is recorded, since dialoge was emptied just before.
        QCOMPARE(dialoge.texte(), QStringList{"'31.02.2024' ist kein gültiges Datum"});
        QCOMPARE(w<QTabWidget>("PageControl1")->currentIndex(), 0); // no page change, no dialog
        // The view's line count stays at 6, so nothing was generated.
        QCOMPARE(w<QsciScintilla>("SynEdit")->lines(), 6);
    }

    void seiteSepaNeuOeffnenSpeichern()
    {
        csvOeffnen(csvMitZweiDatensaetzen());
        const QString quelle = dir.filePath("fremd.xml");
        // A small foreign XML with LF line breaks, so the saved copy can be compared byte for
        // byte.
        dateiSchreiben(quelle, "<a>\n  <b/>\n</a>");
        w<QTabWidget>("PageControl1")->setCurrentIndex(2);
        // On the page "Sepa" the toolbar's new button works on the XML view, as its tooltip says.
        QCOMPARE(w<QToolButton>("BtnNeu")->toolTip(), QStringLiteral("neue xml-Datei"));
        dialoge.antworte(quelle);
        klick("BtnOeffnen");
        QCOMPARE(dialoge.protokoll().back().text, QStringLiteral("xml-Datei öffnen"));
        // The open dialog is titled for xml files and opened with filter index 4.
        QCOMPARE(dialoge.protokoll().back().filterIndex, 4);
        QCOMPARE(w<QLabel>("LabSepaDateiname")->text(), "Geöffnete Datei: " + quelle);
        // Three lines in the view, one per line of the file.
        QCOMPARE(w<QsciScintilla>("SynEdit")->lines(), 3);

        const QString ziel = dir.filePath("kopie.xml");
        dialoge.antworte(ziel);
        klick("BtnSpeichern");
        QCOMPARE(dateiLesen(ziel), QByteArray("<a>\n  <b/>\n</a>")); // the view keeps the file's line breaks

        klick("BtnNeu"); // on the page "Sepa" only the view is emptied
        QCOMPARE(w<QsciScintilla>("SynEdit")->text(), QString());
        // The transfer list is untouched: still two records.
        QCOMPARE(status(0), QStringLiteral("Anzahl Datensätze: 2"));

        w<QTabWidget>("PageControl1")->setCurrentIndex(0);
        QCOMPARE(w<QToolButton>("BtnNeu")->toolTip(), QStringLiteral("neue SEPA-Datei"));
        w<QLineEdit>("LEdiAuftrOrt")->setText("Köln");
        klick("BtnNeu"); // anywhere else: "new"
        QCOMPARE(status(0), QStringLiteral("Anzahl Datensätze: 0"));
        QCOMPARE(status(1), QStringLiteral("Summe Betrag: 0,00"));
        // Back to the single placeholder row.
        QCOMPARE(w<QTableView>("GridUebDaten")->model()->rowCount(), 1);
        QCOMPARE(w<QLineEdit>("LEdiAuftrOrt")->text(), QString());
    }

    void geklickteZelleUndAuswahl()
    {
        csvOeffnen(csvMitZweiDatensaetzen());
        auto* grid = w<QTableView>("GridUebDaten");
        grid->setFocus();
        // Rectangle of model row 1, column 3: the second payee's amount.
        const QRect zelle = grid->visualRect(grid->model()->index(1, 3));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, zelle.center());
        // The point is (column, row), with the row one higher than the model row: model index (1,
        // 3) gives (3, 2).
        QCOMPARE(fenster->geklickteZelle(), QPoint(3, 2));
        QVERIFY(grid->selectionModel()->hasSelection());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          QPoint(grid->viewport()->width() - 2, grid->viewport()->height() - 2));
        QCOMPARE(fenster->geklickteZelle(), QPoint(-1, -1));
        // A second click makes a selection again, for the focus change to clear.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, zelle.center());
        w<QLineEdit>("LEdiAuftrAuftrgeber")->setFocus(); // leaving the list clears its selection
        QVERIFY(!grid->selectionModel()->hasSelection());
        // No typing into cells.
        grid->setFocus();
        QTest::keyClicks(grid, "x");
        // The amount is still 0,05, so a key typed into the grid does not start editing.
        QCOMPARE(grid->model()->index(1, 3).data().toString(), QStringLiteral("0,05"));
    }
};

// QTEST_MAIN builds the application object and runs each private slot as a test, with init and
// cleanup around each; the moc include supplies the Q_OBJECT code of a class declared in this
// .cpp.
QTEST_MAIN(HauptFensterTest)
#include "HauptFensterTest.moc"
