/*
 * Each test slot runs against a fresh window that init builds over scripted dialogs, and cleanup
 * tears it down again. The helpers click tabs and type into fields as a user would. They also
 * queue the file name that the next dialog hands back, so every answer is queued with antworte or
 * antworteAbbrechen before the action that asks for it. Prints land as PDF files in one temporary
 * directory and are checked through the pdf helpers for pages, lines and text. Colour is checked
 * by rendering a page with pdftoppm and counting coloured pixels.
 */
#include "../PdfPruefung.h"
#include "GuiTest.h"
#include "app/HauptFenster.h"
#include "platform/Dialoge.h"
#include "platform/Tabelle.h"
#include "platform/TextDatei.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// Every printout of the window, as a user starts it, to the printer "PDF-Datei" with a scripted file name.
class DruckenTest : public QObject {
    Q_OBJECT

private:
    // The window is built over this object, and its protocol records each dialog asked (art, text,
    // standardEndung, filterIndex), which the tests read back through protokoll().
    SkriptDialoge dialoge;
    // Rebuilt in init and destroyed in cleanup, so no window state carries from one test to the
    // next.
    std::unique_ptr<HauptFenster> fenster;
    // One directory shared by all slots, so files from earlier tests stay; the exact listings at
    // the end of the first two tests hold only because those slots run first.
    QTemporaryDir dir;

    // Finds a child widget or action of the window by its objectName, so names here must match the
    // window's object names exactly.
    template <typename T>
    T* w(const char* name)
    {
        return ::w<T>(*fenster, name);
    }
    void seite(int nummer)
    {
        QTabBar* reiter = w<QTabWidget>("PageControl1")->tabBar();
        // Clicks the centre of the tab, as a user would, rather than calling setCurrentIndex, so
        // the tab bar's own click handling runs.
        QTest::mouseClick(reiter, Qt::LeftButton, {}, reiter->tabRect(nummer).center());
        // A failing QCOMPARE returns only from this helper; the calling test goes on and is still
        // reported as failed.
        QCOMPARE(w<QTabWidget>("PageControl1")->currentIndex(), nummer);
    }
    void tippen(const char* feld, const QString& text)
    {
        // Focus first so the key events reach the field; keyClicks appends, so the field must
        // start empty, as it does in a fresh window.
        w<QLineEdit>(feld)->setFocus();
        QTest::keyClicks(w<QLineEdit>(feld), text);
    }
    void listeOeffnen()
    {
        const QString pfad = dir.filePath("liste.csv");
        // Two rows with German amounts: 1.234,50 + 0,05 gives the 1.234,55 that the print checks
        // expect as the sum.
        dateiSchreiben(pfad,
                       "Empf\xe4nger;IBAN;BIC;Betrag;ID;Verw.-Code;Verwendungszweck\r\n"
                       "M\xfcller & S\xf6hne;DE89370400440532013000;COBADEFFXXX;1.234,50;0;SALA;Lohn Januar\r\n"
                       "Schmidt;DE02120300000000202051;BYLADEM1001;0,05;0;;Rente\r\n");
        // Queued before the open action so its file dialog returns this CSV.
        dialoge.antworte(pfad);
        w<QAction>("PopSCVoeffnen")->trigger();
        seite(HauptFenster::kSeiteAuftraggeber);
        tippen("LEdiAuftrAuftrgeber", "Stadtwerke Kiel GmbH");
        tippen("LEdiAuftrOrt", "Kiel");
        tippen("LEdiAuftrIBAN", "DE02 1203 0000 0000 2020 51");
        tippen("LEdiAuftrBIC", "BYLADEM1001");
        tippen("LEdiAuftrPID", "LOHN-2024-01");
        // Back on the transfers page, where the print button prints the transfer list.
        seite(HauptFenster::kSeiteUeberweisungen);
    }
    // The next printout goes to this PDF file.
    QString pdfDatei(const char* name)
    {
        const QString pfad = dir.filePath(QString::fromLatin1(name));
        dialoge.antworte(pfad);
        return pfad;
    }
    // Empty QString while no dialog has been asked yet, otherwise the text of the most recent one.
    QString letzterDialog() { return dialoge.protokoll().empty() ? QString() : dialoge.protokoll().back().text; }

private slots:
    void init()
    {
        // A fresh script, so no leftover queued answers or protocol entries from the previous test
        // reach the new window.
        dialoge = SkriptDialoge();
        fenster = std::make_unique<HauptFenster>(dialoge);
        fenster->resize(1100, 700);
        fenster->show();
        // Clicks sent before the window is exposed could miss their widgets.
        QVERIFY(QTest::qWaitForWindowExposed(fenster.get()));
        // Without printers "PDF-Datei" is the only entry, and chosen.
        QCOMPARE(w<QComboBox>("ComboDrucker")->currentText(), QStringLiteral("PDF-Datei"));
    }
    void cleanup()
    {
        // Cleared so that destroying the window finds no unsaved list.
        fenster->ueberweisungen().setzeGeaendert(false);
        fenster.reset();
    }

    void ueberweisungslisteUndBegleitzettel()
    {
        listeOeffnen();
        const QString liste = pdfDatei("liste.pdf");
        // The print asks for the target file and takes the path queued just before.
        QTest::mouseClick(w<QToolButton>("BtnDrucken"), Qt::LeftButton);
        const SkriptDialoge::Eintrag& frage = dialoge.protokoll().back();
        QCOMPARE(frage.art, QStringLiteral("speichern"));
        QCOMPARE(frage.text, QStringLiteral("Als PDF-Datei drucken"));
        QCOMPARE(frage.standardEndung, QStringLiteral("pdf"));
        QCOMPARE(pdf::seiten(liste), 1);
        const QStringList z = pdf::zeilen(liste, 1);
        QCOMPARE(z.value(1).trimmed(), QStringLiteral("Auftraggeber: Stadtwerke Kiel GmbH, Kiel"));
        QCOMPARE(z.value(2).trimmed(), QStringLiteral("IBAN: DE02 1203 0000 0000 2020 51, BIC: BYLADEM1001"));
        // The recipient IBAN was unspaced in the CSV and is printed in groups of four.
        QCOMPARE(z.value(6).simplified(),
                 QStringLiteral("IBAN: DE89 3704 0044 0532 0130 00 BIC: COBADEFFXXX EUR 1.234,50"));
        QCOMPARE(z.last().simplified(), QStringLiteral("Summe: 1.234,55"));
        // The progress bar is hidden again once printing is done.
        QVERIFY(!w<QProgressBar>("DruckFortschritt")->isVisible());

        // A cancelled "Begleitzettel speichern" leaves nothing behind: the next "Begleitzettel drucken" prints.
        dialoge.antworteAbbrechen();
        w<QAction>("PopBegleitzettelSpeichern")->trigger();
        QCOMPARE(letzterDialog(), QStringLiteral("Begleitzettel speichern"));
        const QString zettel = pdfDatei("zettel.pdf");
        w<QAction>("PopBegleitzettelDrucken")->trigger();
        QCOMPARE(letzterDialog(), QStringLiteral("Als PDF-Datei drucken"));
        QCOMPARE(pdf::seiten(zettel), 1);
        const QString text = pdf::text(zettel, 1).simplified();
        QVERIFY(text.contains("Anzahl Überweisungen: 2"));
        QVERIFY(text.contains("Summe Beträge in Euro: 1.234,55"));
        QVERIFY(text.contains("Auftraggeber-IBAN: DE02 1203 0000 0000 2020 51"));

        // A cancelled file dialog prints nothing; "Überweisungsliste drucken" in the menu is the button's command.
        dialoge.antworteAbbrechen();
        w<QAction>("PopUebListeDrucken")->trigger();
        QCOMPARE(letzterDialog(), QStringLiteral("Als PDF-Datei drucken"));
        // Only the two printed files exist, so the cancelled print wrote none.
        QCOMPARE(QDir(dir.path()).entryList({"*.pdf"}), (QStringList{"liste.pdf", "zettel.pdf"}));
        QCOMPARE(dialoge.texte("fehler"), QStringList());
    }

    void speichernAlsText()
    {
        listeOeffnen();
        const QString liste = dir.filePath("liste.txt"), zettel = dir.filePath("zettel.txt");
        dialoge.antworte(liste);
        w<QAction>("PopUebListeSpeichern")->trigger();
        const SkriptDialoge::Eintrag frage = dialoge.protokoll().back();
        QCOMPARE(frage.text, QStringLiteral("Überweisungsliste speichern"));
        QCOMPARE(frage.filterIndex, 3);
        QCOMPARE(frage.standardEndung, QStringLiteral("txt"));
        // Byte for byte with CRLF endings: amounts end in the same column, 70 (51 characters of
        // IBAN and BIC, then 11 spaces plus "1.234,50", or 15 spaces plus "0,05"). An empty
        // Verw.-Code leaves the purpose line as the text alone.
        QCOMPARE(dateiLesen(liste),
                 QByteArray("Sepa - \xdc"
                            "berweisungsliste - Ausf\xfchrungsdatum: ")
                     + QDate::currentDate().toString("dd.MM.yyyy").toLatin1()
                     + "\r\nAuftraggeber: Stadtwerke Kiel GmbH, Kiel\r\n"
                       "IBAN: DE02 1203 0000 0000 2020 51,  BIC: BYLADEM1001\r\n"
                       "Payment Information ID: LOHN-2024-01\r\n"
                     + QByteArray(76, '-')
                     + "\r\n\r\n"
                       "M\xfcller & S\xf6hne\r\n"
                       "IBAN: DE89 3704 0044 0532 0130 00, BIC: COBADEFFXXX           1.234,50\r\n"
                       "SALA Lohn Januar\r\n\r\n"
                       "Schmidt\r\n"
                       "IBAN: DE02 1203 0000 0000 2020 51, BIC: BYLADEM1001               0,05\r\n"
                       "Rente\r\n\r\n");

        dialoge.antworte(zettel);
        w<QAction>("PopBegleitzettelSpeichern")->trigger();
        QCOMPARE(dialoge.protokoll().back().filterIndex, 3);
        const QByteArray z = dateiLesen(zettel);
        // The slip layout has a fixed line count.
        QCOMPARE(z.count("\r\n"), qsizetype(39));
        QVERIFY(z.contains("         Anzahl \xdc"
                           "berweisungen:  2\r\n"));
        QVERIFY(z.contains("         Kiel, den              ......"));

        // Cancelled: nothing written.
        dialoge.antworteAbbrechen();
        w<QAction>("PopUebListeSpeichern")->trigger();
        // The cancelled save added no file to the two written above.
        QCOMPARE(QDir(dir.path()).entryList({"*.txt"}), (QStringList{"liste.txt", "zettel.txt"}));
    }

    // On the page "Sepa" the print button prints the transfer list as everywhere, and its hint says so.
    void druckknopfAufSeiteSepa()
    {
        listeOeffnen();
        seite(HauptFenster::kSeiteSepa);
        // On the Sepa page the buttons carry page-specific hints, checked before printing.
        QCOMPARE(w<QToolButton>("BtnDrucken")->toolTip(), QStringLiteral("Daten drucken"));
        QCOMPARE(w<QToolButton>("BtnNeu")->toolTip(), QStringLiteral("neue xml-Datei"));
        const QString pdf = pdfDatei("liste.pdf");
        QTest::mouseClick(w<QToolButton>("BtnDrucken"), Qt::LeftButton);
        QVERIFY(pdf::text(pdf, 1).contains("Sepa - Überweisungsliste"));
    }

    void datenbankenDrucken()
    {
        Datenbestand& d = fenster->datenbestand();
        // Seventy recipients are more than one page holds, which forces the second page and the
        // progress signals checked below.
        for (int i = 1; i <= 70; ++i) {
            d.empf.einfuegen();
            d.empf.setzeGanzzahl("ID", i);
            d.empf.setzeText("Name", QStringLiteral("Empfänger %1").arg(i));
            // 123450 cents are 1.234,50.
            d.empf.setzeBetrag("Betrag", Betrag::ausCent(123450));
            d.empf.post();
        }
        d.fav.einfuegen();
        d.fav.setzeGanzzahl("BLZ", 37040044);
        d.fav.setzeText("BIC", QStringLiteral("COBADEFFXXX"));
        d.fav.setzeText("Bez", QStringLiteral("Commerzbank"));
        d.fav.post();
        d.auftr.einfuegen();
        d.auftr.setzeText("Name", QStringLiteral("Stadtwerke Kiel GmbH"));
        d.auftr.post();
        // Rows are added straight into the tables rather than typed in.
        for (Tabelle* t : {&d.empf, &d.fav, &d.auftr})
            t->setzeGeaendert(false); // nothing to save at the end of the test

        seite(HauptFenster::kSeiteEmpfaenger);
        // The old-style SIGNAL string must match the signal's signature exactly or the spy records
        // nothing.
        QSignalSpy fortschritt(w<QWidget>("SheetEmpfaenger"), SIGNAL(druckFortschritt(int, int)));
        const QString empf = pdfDatei("empf.pdf");
        QTest::mouseClick(w<QPushButton>("BtnEmpfDBDrucken"), Qt::LeftButton);
        QCOMPARE(pdf::seiten(empf), 2);
        QCOMPARE(pdf::zeilen(empf, 1).first().trimmed(), QStringLiteral("Empfängerdatenbank"));
        QVERIFY(pdf::zeilen(empf, 2).last().endsWith("Seite 2 von 2"));
        // Three emissions: the second carries 2,2 for the last page, and the final 0,0 marks the
        // end.
        QCOMPARE(fortschritt.size(), 3); // page 1, page 2, done
        QCOMPARE(fortschritt.at(1), (QList<QVariant>{2, 2}));
        QCOMPARE(fortschritt.last(), (QList<QVariant>{0, 0}));
        QVERIFY(!w<QProgressBar>("DruckFortschritt")->isVisible());

        seite(HauptFenster::kSeiteBankleitzahlen);
        const QString fav = pdfDatei("fav.pdf");
        QTest::mouseClick(w<QPushButton>("BtnBLZFavDruck"), Qt::LeftButton);
        QCOMPARE(pdf::zeilen(fav, 1).value(2).simplified(), QStringLiteral("37040044 COBADEFFXXX Commerzbank"));

        seite(HauptFenster::kSeiteAuftraggeber);
        const QString auftr = pdfDatei("auftr.pdf");
        QTest::mouseClick(w<QPushButton>("BtnAuftrDBPrint"), Qt::LeftButton);
        QCOMPARE(pdf::zeilen(auftr, 1).first().trimmed(), QStringLiteral("Auftraggeberdatenbank"));
        // The row had only its name set and prints with a leading 0.
        QCOMPARE(pdf::zeilen(auftr, 1).value(2).simplified(), QStringLiteral("0 Stadtwerke Kiel GmbH"));
        QCOMPARE(dialoge.texte("fehler"), QStringList());
    }

    // The XML view with its print options: line numbers in the margin, highlighting only for an XML document.
    void xmlAnsichtDrucken()
    {
        seite(HauptFenster::kSeiteSepa);
        // An empty view prints nothing and asks nothing.
        const std::size_t vorher = dialoge.protokoll().size();
        QTest::mouseClick(w<QPushButton>("BtnSynEditPrint"), Qt::LeftButton);
        QCOMPARE(dialoge.protokoll().size(), vorher);

        const QString xml = dir.filePath("lohn.xml");
        dateiSchreiben(
            xml, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Document>\r\n  <Nm>M\xfcller</Nm>\r\n</Document>\r\n");
        dialoge.antworte(xml);
        QTest::mouseClick(w<QToolButton>("BtnOeffnen"), Qt::LeftButton);
        // Defaults of a fresh window: no line numbers, wrapping on.
        QVERIFY(!w<QCheckBox>("ChkSynPrintLine")->isChecked());
        QVERIFY(w<QCheckBox>("ChkSynPrintWrap")->isChecked());
        // Turns line numbers on for the next print only; they are turned off again below.
        QTest::mouseClick(w<QCheckBox>("ChkSynPrintLine"), Qt::LeftButton);
        const QString mitNummern = pdfDatei("mit.pdf");
        QTest::mouseClick(w<QPushButton>("BtnSynEditPrint"), Qt::LeftButton);
        QCOMPARE(pdf::seiten(mitNummern), 1);
        QStringList z = pdf::zeilen(mitNummern, 1);
        QCOMPARE(z.value(0).simplified(), QStringLiteral("1 <?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        QCOMPARE(z.value(2).simplified(), QStringLiteral("3 <Nm>Müller</Nm>"));
        // More than 100 coloured pixels at 50 dpi shows that the XML was highlighted.
        QVERIFY(farbigePunkte(mitNummern) > 100);

        // Line numbers off again, so the plain-text print below starts with the text itself.
        QTest::mouseClick(w<QCheckBox>("ChkSynPrintLine"), Qt::LeftButton);
        const QString text = dir.filePath("notiz.txt");
        dateiSchreiben(text, "Nur Text, <kein> XML\r\n");
        dialoge.antworte(text);
        QTest::mouseClick(w<QToolButton>("BtnOeffnen"), Qt::LeftButton);
        const QString ohne = pdfDatei("ohne.pdf");
        QTest::mouseClick(w<QPushButton>("BtnSynEditPrint"), Qt::LeftButton);
        QCOMPARE(pdf::zeilen(ohne, 1).value(0).trimmed(), QStringLiteral("Nur Text, <kein> XML"));
        // Not a single coloured pixel: text that is not XML gets no highlighting.
        QCOMPARE(farbigePunkte(ohne), 0);
        QCOMPARE(dialoge.texte("fehler"), QStringList());
    }

    // A printer that went away after the start: a German message, nothing printed.
    void druckerFehlt()
    {
        listeOeffnen();
        // Set straight into the window state, bypassing the combo box, to stand for a printer that
        // vanished after start.
        fenster->zustand().drucker = QStringLiteral("Laserdrucker Buchhaltung");
        QTest::mouseClick(w<QToolButton>("BtnDrucken"), Qt::LeftButton);
        QCOMPARE(
            dialoge.texte("fehler"),
            QStringList{"Der Drucker „Laserdrucker Buchhaltung“ ist nicht vorhanden. Bitte auf der Seite „Optionen“ "
                        "einen anderen Drucker wählen."});
    }

private:
    // Pixels of a page whose colour is not a grey: highlighting shows in colour.
    int farbigePunkte(const QString& pdf)
    {
        const QString praefix = pdf + QStringLiteral(".bild");
        // First page only, at 50 dpi; -singlefile makes pdftoppm write exactly prefix.png without
        // a page suffix, which the next line loads.
        pdf::ausfuehren(QStringLiteral("pdftoppm"),
                        {"-png", "-r", "50", "-f", "1", "-l", "1", "-singlefile", pdf, praefix});
        const QImage bild(praefix + QStringLiteral(".png"));
        int farbig = 0;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x) {
                const QColor c = bild.pixelColor(x, y);
                // A spread over 40 between the strongest and weakest channel counts as colour:
                // (200,60,60) has 140, while a grey or anti-aliased black such as (128,120,125)
                // has 8.
                if (std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 40)
                    ++farbig;
            }
        return farbig;
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp; QTEST_MAIN runs
// the slots in declaration order, each between init and cleanup.
QTEST_MAIN(DruckenTest)
#include "DruckenTest.moc"
