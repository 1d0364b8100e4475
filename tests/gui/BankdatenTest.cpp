#include "app/HauptFenster.h"
#include "platform/Dialoge.h"
#include "platform/TextDatei.h"
#include "platform/Win1252.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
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
    template <typename T> static T* w(HauptFenster& f, const char* name)
    {
        T* widget = f.findChild<T*>(QString::fromLatin1(name));
        if (!widget)
            qFatal("Widget %s fehlt", name);
        return widget;
    }

private slots:
    void einlesenUndListePruefen()
    {
        QTemporaryDir dir;
        const QString arbeit = dir.filePath("Daten");
        QDir().mkpath(arbeit);
        dateiSchreiben(dir.filePath("VELDRA.ini"), "[Allgemein]\r\nPfad=" + inWin1252(arbeit) + "\r\n");
        SkriptDialoge dialoge;
        HauptFenster f(dialoge, dir.path());
        f.show();
        QVERIFY(!w<QToolButton>(f, "BtnIBANBICPruef")->isEnabled());

        // A file that fails leaves everything as it was.
        const QString kaputt = dir.filePath("kaputt.txt");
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

        // The navigator walks the table.
        QTest::mouseClick(w<QToolButton>(f, "DBNavBLZLetzter"), Qt::LeftButton);
        QCOMPARE(f.datenbestand().blz.tabelle.aktuelleZeile(), f.datenbestand().blz.tabelle.anzahl() - 1);
        QTest::mouseClick(w<QToolButton>(f, "DBNavBLZErster"), Qt::LeftButton);
        QCOMPARE(f.datenbestand().blz.tabelle.aktuelleZeile(), 0);

        // The list check writes its findings into the XML view and shows it.
        const QString csv = dir.filePath("liste.csv");
        dateiSchreiben(csv, "Empf\xe4nger;IBAN;BIC;Betrag;ID;Verw.-Code;Verwendungszweck\r\n"
                            "Gut;DE89370400440532013000;COBADEFFXXX;1,00;0;;x\r\n"
                            "Falsch;DE00370400440532013000;COBADEFFXXX;2,00;0;;y\r\n");
        dialoge.antworte(csv);
        f.findChild<QAction*>("PopSCVoeffnen")->trigger();
        QTest::mouseClick(w<QToolButton>(f, "BtnIBANBICPruef"), Qt::LeftButton);
        QCOMPARE(w<QTabWidget>(f, "PageControl1")->currentIndex(), 2);
        const QString bericht = w<QsciScintilla>(f, "SynEdit")->text();
        QVERIFY2(bericht.contains("Falsch"), qPrintable(bericht));
        QVERIFY2(!bericht.contains("Gut"), qPrintable(bericht));
    }
};

QTEST_MAIN(BankdatenTest)
#include "BankdatenTest.moc"
