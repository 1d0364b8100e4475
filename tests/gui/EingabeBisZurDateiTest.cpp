#include "GuiTest.h"
#include "app/HauptFenster.h"
#include "app/QtDialoge.h"
#include "exchange/XlsxSchreiber.h"
#include "platform/Dialoge.h"
#include "platform/TextDatei.h"
#include "platform/Win1252.h"
#include "transfers/BankKalender.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <Qsci/qsciscintilla.h>
#include <QtTest>

// What the clerk types is what the bank gets, and nothing typed is lost: driven by keys and clicks as a clerk
// works, the dialogs answered by script.
class EingabeBisZurDateiTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> basis;
    SkriptDialoge dialoge;
    std::unique_ptr<HauptFenster> fenster;

    QString optionen() const { return basis->filePath("Optionen"); }
    QString arbeit() const { return basis->filePath("Daten"); }
    template <typename T>
    T* w(const char* name)
    {
        return ::w<T>(*fenster, name);
    }
    QLineEdit* feld(const char* name) { return w<QLineEdit>(name); }
    QString status(int f) { return w<QLabel>(qPrintable(QStringLiteral("StatusFeld%1").arg(f)))->text(); }
    QString zelle(int r, int s) { return w<QTableView>("GridUebDaten")->model()->index(r - 1, s).data().toString(); }
    QWidget* fokus() { return QApplication::focusWidget(); }

    // Key by key, umlauts and punctuation included.
    static void tasten(QWidget* widget, const QString& text)
    {
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
    void tippen(const char* name, const QString& text)
    {
        feld(name)->setFocus();
        feld(name)->selectAll();
        QTest::keyClick(feld(name), Qt::Key_Delete);
        tasten(feld(name), text);
    }
    void klick(const char* name) { QTest::mouseClick(w<QAbstractButton>(name), Qt::LeftButton); }
    void datensatz(const QString& empf, const QString& iban, const QString& bic, const QString& betrag,
                   const QString& zweck)
    {
        tippen("LabEdiUebEmpf", empf);
        tippen("LabEdiUebIBAN", iban);
        tippen("LabEdiUebBIC", bic);
        tippen("LabEdiUebBetrag", betrag);
        tippen("LabEdiUebVerwZweck", zweck);
        klick("BtnUebDatUebernahme");
    }
    void auftraggeber()
    {
        tippen("LEdiAuftrAuftrgeber", "Bäckerei O'Brien & Söhne");
        tippen("LEdiAuftrOrt", "Köln");
        tippen("LEdiAuftrIBAN", "DE02 1203 0000 0000 2020 51");
        tippen("LEdiAuftrBIC", "BYLADEM1001");
        // A bank working day, so that no question about the date comes first on a weekend.
        w<QLineEdit>("MEdiAuftrAusfDat")->setText(naechsterBankarbeitstag(QDate::currentDate()).toString("dd.MM.yyyy"));
    }
    void starten()
    {
        fenster = std::make_unique<HauptFenster>(dialoge, optionen());
        fenster->resize(1100, 750);
        fenster->show();
        fenster->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(fenster.get()));
        QCoreApplication::processEvents();
        dialoge.leeren();
    }

private slots:
    void init()
    {
        basis = std::make_unique<QTemporaryDir>();
        QDir().mkpath(optionen());
        QDir().mkpath(arbeit());
        kleineBLZDatenbank(arbeit());
        dateiSchreiben(optionen() + "/VELDRA.ini", "[Allgemein]\r\nPfad=" + inWin1252(arbeit()) + "\r\n");
        dialoge = SkriptDialoge();
        starten();
    }
    void cleanup() { fenster.reset(); }

    // "12.50" stands in the field as typed; taking it refuses it with the amount rule, and the list stays empty.
    void betragMitPunktWirdAbgelehnt()
    {
        tippen("LabEdiUebBetrag", "12.50");
        QCOMPARE(feld("LabEdiUebBetrag")->text(), QStringLiteral("12.50"));
        tippen("LabEdiUebEmpf", "Erika Mustermann");
        tippen("LabEdiUebIBAN", "DE89 3704 0044 0532 0130 00");
        tippen("LabEdiUebVerwZweck", "Lohn");
        klick("BtnUebDatUebernahme");
        QCOMPARE(dialoge.texte("fehler"),
                 QStringList{"'12.50' ist kein gültiger Betrag (deutsche Schreibweise, z. B. 1.234,56)"});
        QCOMPARE(dialoge.protokoll().back().hilfeKontext, 1006);
        QCOMPARE(fokus(), feld("LabEdiUebBetrag"));
        QCOMPARE(status(0), QStringLiteral("Anzahl Datensätze: 0"));
        QCOMPARE(feld("LabEdiUebBetrag")->text(), QStringLiteral("12.50"));

        // Written the German way, the same amount is taken to the cent.
        tippen("LabEdiUebBetrag", "12,50");
        klick("BtnUebDatUebernahme");
        QCOMPARE(zelle(1, 3), QStringLiteral("12,50"));
    }

    // "&" and "'" are typed, kept in the list and reach the file, escaped where XML wants it; an Austrian IBAN typed
    // in groups is taken as well.
    void sonderzeichenUndAuslaendischeIbanBisInDieDatei()
    {
        datensatz("O'Neill & Partner", "DE89 3704 0044 0532 0130 00", "COBADEFFXXX", "1.234,50",
                  "Gehalt 'Mai' & Bonus");
        QCOMPARE(zelle(1, 0), QStringLiteral("O'Neill & Partner"));
        QCOMPARE(zelle(1, 6), QStringLiteral("Gehalt 'Mai' & Bonus"));

        tippen("LabEdiUebEmpf", "Zoë Gruber");
        tippen("LabEdiUebIBAN", "AT61 1904 3002 3457 3201");
        QTest::keyClick(fokus(), Qt::Key_Return);
        QVERIFY2(dialoge.texte("fehler").isEmpty(), qPrintable(dialoge.texte().join('|')));
        QCOMPARE(fokus(), feld("LabEdiUebBIC")); // the directory knows German banks only: the BIC is typed
        tasten(fokus(), "BKAUATWWXXX");
        tippen("LabEdiUebBetrag", "980,00");
        tippen("LabEdiUebVerwZweck", "Gehalt Mai");
        klick("BtnUebDatUebernahme");
        QVERIFY2(dialoge.texte("fehler").isEmpty(), qPrintable(dialoge.texte().join('|')));
        QCOMPARE(zelle(2, 1), QStringLiteral("AT61 1904 3002 3457 3201"));

        w<QTabWidget>("PageControl1")->setCurrentIndex(HauptFenster::kSeiteAuftraggeber);
        auftraggeber();
        QCOMPARE(feld("LEdiAuftrAuftrgeber")->text(), QStringLiteral("Bäckerei O'Brien & Söhne"));
        const QString ziel = basis->filePath("lohn.xml");
        dialoge.antworte(ziel);
        klick("BtnSepaErstellen");
        QVERIFY2(dialoge.texte("fehler").isEmpty(), qPrintable(dialoge.texte().join('|')));
        const QByteArray datei = dateiLesen(ziel);
        QVERIFY(datei.contains("<Nm>O'Neill &amp; Partner</Nm>"));
        QVERIFY(datei.contains("<Ustrd>Gehalt 'Mai' &amp; Bonus</Ustrd>"));
        QVERIFY(datei.contains("<Nm>Zoe Gruber</Nm>"));
        QVERIFY(datei.contains("<IBAN>AT611904300234573201</IBAN>"));
        QVERIFY(datei.contains("<Nm>Baeckerei O'Brien &amp; Soehne</Nm>"));
        QVERIFY(datei.contains("<CtrlSum>2214.50</CtrlSum>"));
    }

    // Leaving the IBAN field with Tab does what Enter does: the check, the bank, the BIC, on to the amount; once per
    // change, so a wrong IBAN is named once.
    void tabAusDemIbanFeld()
    {
        tippen("LabEdiUebIBAN", "DE89 3704 0044 0532 0130 00");
        QTest::keyClick(fokus(), Qt::Key_Tab);
        QTRY_COMPARE(feld("LabEdiUebBIC")->text(), QStringLiteral("COBADEFFXXX"));
        QCOMPARE(w<QLabel>("LabBankKlartext")->text(), QStringLiteral("Commerzbank"));
        QCOMPARE(fokus(), feld("LabEdiUebBetrag"));

        // By mouse: the same, and the focus stays where the clerk clicked.
        tippen("LabEdiUebIBAN", "DE02 1203 0000 0000 2020 51");
        QTest::mouseClick(feld("LabEdiUebVerwZweck"), Qt::LeftButton);
        QTRY_COMPARE(feld("LabEdiUebBIC")->text(), QStringLiteral("BYLADEM1001"));
        QCOMPARE(fokus(), feld("LabEdiUebVerwZweck"));

        tippen("LabEdiUebIBAN", "DE88 3704 0044 0532 0130 00");
        QTest::keyClick(fokus(), Qt::Key_Tab);
        QTRY_COMPARE(dialoge.texte("fehler"), QStringList{"Die IBAN-Prüfziffer 88 ist falsch"});
        QCOMPARE(fokus(), feld("LabEdiUebIBAN")); // back to what needs mending
        QTest::keyClick(fokus(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCOMPARE(dialoge.texte("fehler").size(), 1); // unchanged: not asked again
        QCOMPARE(fokus(), feld("LabEdiUebBIC"));
    }

    // The view can be edited; saving it checks it as the bank's file: an amount changed by hand leaves the control
    // sum wrong, so nothing is saved and the findings say why. The edited view is not lost unasked either.
    void bearbeiteteAnsichtWirdGeprueft()
    {
        datensatz("Erika Mustermann", "DE89 3704 0044 0532 0130 00", "COBADEFFXXX", "100,00", "Lohn");
        w<QTabWidget>("PageControl1")->setCurrentIndex(HauptFenster::kSeiteAuftraggeber);
        auftraggeber();
        const QString ziel = basis->filePath("lohn.xml");
        dialoge.antworte(ziel);
        klick("BtnSepaErstellen");
        QCOMPARE(w<QTabWidget>("PageControl1")->currentIndex(), int(HauptFenster::kSeiteSepa));

        // The clerk changes "100.00" to "900.00" in the view.
        auto* ansicht = w<QsciScintilla>("SynEdit");
        int zeile = -1;
        for (int z = 0; z < ansicht->lines() && zeile < 0; ++z)
            if (ansicht->text(z).contains("<InstdAmt"))
                zeile = z;
        QVERIFY(zeile >= 0);
        ansicht->setFocus();
        ansicht->setCursorPosition(zeile, ansicht->text(zeile).indexOf(">100") + 1);
        QTest::keyClick(ansicht, Qt::Key_Delete);
        tasten(ansicht, "9");
        QVERIFY(ansicht->text(zeile).contains(">900.00<"));

        const QString bearbeitet = basis->filePath("bearbeitet.xml");
        dialoge.leeren();
        klick("BtnSpeichern"); // on this page: save the view
        QCOMPARE(dialoge.texte("fehler").size(), 1);
        const QString meldung = dialoge.texte("fehler").first();
        QVERIFY2(meldung.startsWith("Die SEPA-Datei wurde nicht gespeichert, denn die Bank würde sie ablehnen"),
                 qPrintable(meldung));
        QVERIFY2(meldung.contains("<CtrlSum> im Zahlungsblock ist 100.00, die Summe der Beträge ist 900.00"),
                 qPrintable(meldung));
        QVERIFY(dialoge.texte("speichern").isEmpty()); // refused before a file is asked for

        // "Neu" asks about the edited view; "Abbrechen" keeps it.
        dialoge.leeren();
        dialoge.antworte(Entscheidung::Abbrechen);
        klick("BtnNeu");
        QCOMPARE(dialoge.texte("frage"),
                 QStringList{"Die Ansicht auf der Seite „Sepa“ wurde bearbeitet. Änderungen speichern?"});
        QVERIFY(ansicht->text(zeile).contains(">900.00<"));

        // The control sums mended as well: the view is a file the bank takes, and it is saved.
        for (int z = 0; z < ansicht->lines(); ++z)
            if (ansicht->text(z).contains("<CtrlSum>100.00</CtrlSum>")) {
                const int spalte = ansicht->text(z).indexOf(">100") + 1;
                ansicht->setCursorPosition(z, spalte);
                QTest::keyClick(ansicht, Qt::Key_Delete);
                tasten(ansicht, "9");
            }
        dialoge.leeren();
        dialoge.antworte(bearbeitet);
        klick("BtnSpeichern");
        QVERIFY2(dialoge.texte("fehler").isEmpty(), qPrintable(dialoge.texte().join('|')));
        QVERIFY(dateiLesen(bearbeitet).contains("<InstdAmt Ccy=\"EUR\">900.00</InstdAmt>"));
        dialoge.leeren();
        klick("BtnNeu");
        QVERIFY(dialoge.texte("frage").isEmpty()); // saved: nothing to ask
    }

    // A workbook without an originator row leaves the originator page as the clerk filled it.
    void arbeitsmappeOhneAuftraggeberzeileLaesstDenAuftraggeber()
    {
        w<QTabWidget>("PageControl1")->setCurrentIndex(HauptFenster::kSeiteAuftraggeber);
        auftraggeber();
        tippen("LEdiAuftrPID", "LOHN-2026-12");
        const QString datum = feld("MEdiAuftrAusfDat")->text();
        const QString mappe = basis->filePath("lohn.xlsx");
        xlsxSchreiben(mappe, "Lohn", 1, [](int, std::vector<AusgabeZelle>& zellen) {
            for (const char* text : {"Müller", "DE89370400440532013000", "COBADEFFXXX", "1.234,50", "", "", "Lohn"})
                zellen.push_back(AusgabeZelle::alsText(QString::fromUtf8(text)));
        });
        dialoge.antworte(mappe);
        dialoge.antworte(false); // "Enthält die 1. Zeile Auftraggeberdaten?" – Nein
        w<QAction>("PopExcelOeffnen")->trigger();
        QCOMPARE(zelle(1, 0), QStringLiteral("Müller"));
        QCOMPARE(feld("LEdiAuftrAuftrgeber")->text(), QStringLiteral("Bäckerei O'Brien & Söhne"));
        QCOMPARE(feld("LEdiAuftrOrt")->text(), QStringLiteral("Köln"));
        QCOMPARE(feld("LEdiAuftrIBAN")->text(), QStringLiteral("DE02 1203 0000 0000 2020 51"));
        QCOMPARE(feld("LEdiAuftrBIC")->text(), QStringLiteral("BYLADEM1001"));
        QCOMPARE(feld("LEdiAuftrPID")->text(), QStringLiteral("LOHN-2026-12"));
        QCOMPARE(feld("MEdiAuftrAusfDat")->text(), datum);
    }

    // The question before a changed list goes has "Speichern" as its default: Enter keeps the work.
    void verwerfenFrageSpeichertMitEnter()
    {
        QtDialoge echt;
        Entscheidung antwort = Entscheidung::Verwerfen;
        QTimer::singleShot(0, [] {
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(box);
            QTest::keyClick(box, Qt::Key_Return);
        });
        antwort = echt.speichernFrage(kListeGeaendertFrage);
        QCOMPARE(int(antwort), int(Entscheidung::Speichern));

        // In the window: "Speichern" saves the list as "csv-Datei speichern" does, then New goes on.
        datensatz("Erika Mustermann", "DE89 3704 0044 0532 0130 00", "COBADEFFXXX", "7,00", "Lohn");
        const QString csv = basis->filePath("liste.csv");
        dialoge.antworte(Entscheidung::Speichern);
        dialoge.antworte(csv);
        klick("BtnNeu");
        QCOMPARE(dialoge.texte("frage"), QStringList{kListeGeaendertFrage});
        QVERIFY(dateiLesen(csv).contains("Erika Mustermann;DE89 3704 0044 0532 0130 00;COBADEFFXXX;7,00"));
        QCOMPARE(status(0), QStringLiteral("Anzahl Datensätze: 0"));
        // A cancelled save keeps the list.
        datensatz("Max Mustermann", "DE89 3704 0044 0532 0130 00", "COBADEFFXXX", "8,00", "Lohn");
        dialoge.antworte(Entscheidung::Speichern);
        dialoge.antworteAbbrechen();
        klick("BtnNeu");
        QCOMPARE(zelle(1, 0), QStringLiteral("Max Mustermann"));
    }

    // A restart brings back the last originator and the folders the dialogs started in.
    void neustartBringtAuftraggeberUndOrdner()
    {
        w<QTabWidget>("PageControl1")->setCurrentIndex(HauptFenster::kSeiteAuftraggeber);
        auftraggeber();
        tippen("LEdiAuftrID", "4711");
        tippen("LabEdiAuftrGlaubID", "DE98ZZZ09999999999");
        w<QComboBox>("ComboAuftrPurpCode")->setCurrentIndex(1);
        const QString code = w<QComboBox>("ComboAuftrPurpCode")->currentText();
        datensatz("Erika Mustermann", "DE89 3704 0044 0532 0130 00", "COBADEFFXXX", "7,00", "Lohn");
        const QString listen = basis->filePath("Listen");
        QDir().mkpath(listen);
        dialoge.antworte(listen + "/liste.csv");
        w<QAction>("PopDatenSave")->trigger();
        QCOMPARE(status(3), QStringLiteral("Gespeichert: liste.csv (1 Datensatz)"));
        fenster->close();
        fenster.reset();

        starten();
        QCOMPARE(feld("LEdiAuftrAuftrgeber")->text(), QStringLiteral("Bäckerei O'Brien & Söhne"));
        QCOMPARE(feld("LEdiAuftrOrt")->text(), QStringLiteral("Köln"));
        QCOMPARE(feld("LEdiAuftrIBAN")->text(), QStringLiteral("DE02 1203 0000 0000 2020 51"));
        QCOMPARE(feld("LEdiAuftrBIC")->text(), QStringLiteral("BYLADEM1001"));
        QCOMPARE(feld("LEdiAuftrID")->text(), QStringLiteral("4711"));
        QCOMPARE(feld("LabEdiAuftrGlaubID")->text(), QStringLiteral("DE98ZZZ09999999999"));
        QCOMPARE(w<QComboBox>("ComboAuftrPurpCode")->currentText(), code);
        dialoge.antworteAbbrechen();
        w<QAction>("PopSCVoeffnen")->trigger();
        QCOMPARE(dialoge.protokoll().back().ordner, listen);
    }

    // A long message in the status bar is never cut: at 1024×768 it gets a line of its own and stays whole.
    void langeStatusmeldungBleibtLesbar()
    {
        fenster->resize(1024, 768);
        QCoreApplication::processEvents();
        const QString lang = QStringLiteral("Gespeichert: Lohn und Gehalt der Stadtwerke Beispielstadt November 2026 "
                                            "(12.345 Datensätze, Summe 1.234.567,89)");
        fenster->ueberweisungen().setzeStatusFeld(3, lang);
        QCoreApplication::processEvents();
        auto* feld3 = w<QLabel>("StatusFeld3");
        QTRY_VERIFY(feld3->wordWrap() || feld3->width() >= feld3->fontMetrics().horizontalAdvance(lang));
        QCOMPARE(feld3->text(), lang);
        const QRect noetig = feld3->fontMetrics().boundingRect(feld3->contentsRect(), Qt::TextWordWrap, lang);
        QTRY_VERIFY(feld3->contentsRect().height() >= noetig.height());
        QVERIFY(feld3->contentsRect().width() >= noetig.width());
        QVERIFY(fenster->statusBar()->geometry().bottom() <= fenster->rect().bottom());
        // A short one goes back beside the others.
        fenster->ueberweisungen().setzeStatusFeld(3, QStringLiteral("Gespeichert: a.csv"));
        QVERIFY(!feld3->wordWrap());
    }
};

QTEST_MAIN(EingabeBisZurDateiTest)
#include "EingabeBisZurDateiTest.moc"
