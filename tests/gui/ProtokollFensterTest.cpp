/*
 * Tests the journal of created SEPA files through the main window. It covers the question asked
 * before writing transfers that an earlier file already holds, the same guard when saving the XML
 * view, and the default buttons of the real message box. It also covers the dialog listing created
 * files and recovery from a damaged journal. A base temporary folder holds the ini, the CSV lists
 * and the written files, and its subfolder Daten is the working directory holding the bank code
 * data and the journal. Answers are queued on SkriptDialoge before each action, and the journal is
 * read back from disk through DateiProtokoll.
 */
#include "../PdfPruefung.h"
#include "GuiTest.h"
#include "app/HauptFenster.h"
#include "app/QtDialoge.h"
#include "platform/Dialoge.h"
#include "platform/TextDatei.h"
#include "platform/Win1252.h"
#include "stores/DateiProtokoll.h"
#include "transfers/BankKalender.h"

#include <QAction>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

// The clerk who makes the same salary file twice is asked before the second one exists, with "Nein" as the
// answer Enter gives; "Erstellte Dateien …" on the page "Sepa" shows every file made in the working directory.
class ProtokollFensterTest : public QObject {
    Q_OBJECT

private:
    // Replaced in each init, so every test starts with an empty working folder and no journal.
    std::unique_ptr<QTemporaryDir> basis;
    SkriptDialoge dialoge;
    std::unique_ptr<HauptFenster> fenster;

    // The working directory named in the ini; files for the bank are written one level up, in
    // basis itself.
    QString arbeit() const { return basis->filePath("Daten"); }
    QString datei(const char* name) const { return basis->filePath(QString::fromLatin1(name)); }
    template <typename T>
    T* w(const char* name)
    {
        return ::w<T>(*fenster, name);
    }
    void klick(const char* name) { QTest::mouseClick(w<QAbstractButton>(name), Qt::LeftButton); }
    // Reads the journal from disk anew on each call, so it shows what the window has actually
    // written.
    std::vector<ProtokollEintrag> eintraege() const { return DateiProtokoll(arbeit()).eintraege(); }

    void listeOeffnen(const QByteArray& datensaetze)
    {
        const QString pfad = datei("liste.csv");
        dateiSchreiben(pfad, "Empf\xe4nger;IBAN;BIC;Betrag;ID;Verw.-Code;Verwendungszweck\r\n" + datensaetze);
        // The changed flag is cleared first, so a second list opened in the same test meets the
        // window in the same unchanged state as the first.
        fenster->ueberweisungen().setzeGeaendert(false);
        dialoge.antworte(pfad);
        w<QAction>("PopSCVoeffnen")->trigger();
    }
    static QByteArray zweiDatensaetze()
    {
        // Two records summing to 1.234,55, the sum the duplicate question quotes.
        return "M\xfcller;DE89370400440532013000;COBADEFFXXX;1.234,50;0;;Lohn November\r\n"
               "Schmidt;DE02120300000000202051;BYLADEM1001;0,05;0;;Lohn November\r\n";
    }
    // "Sepa-Datei erstellen" with the answers given; what it asked.
    QStringList erstellen(const QVariantList& antworten)
    {
        dialoge.leeren();
        for (const QVariant& a : antworten) {
            // Booleans become yes or no answers and everything else a file name, queued in the
            // given order: {true, path} answers a question with yes, then names the target.
            if (a.typeId() == QMetaType::Bool)
                dialoge.antworte(a.toBool());
            else
                dialoge.antworte(a.toString());
        }
        klick("BtnSepaErstellen");
        // Only questions are returned; error, information and save texts stay in dialoge for the
        // caller to read.
        return dialoge.texte("frage");
    }

private slots:
    void init()
    {
        basis = std::make_unique<QTemporaryDir>();
        QDir().mkpath(arbeit());
        kleineBLZDatenbank(arbeit());
        dateiSchreiben(basis->filePath("VELDRA.ini"), "[Allgemein]\r\nPfad=" + inWin1252(arbeit()) + "\r\n");
        dialoge = SkriptDialoge();
        fenster = std::make_unique<HauptFenster>(dialoge, basis->path());
        fenster->resize(1100, 750);
        fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster.get()));
        w<QLineEdit>("LEdiAuftrAuftrgeber")->setText("Stadtwerke Beispielstadt");
        w<QLineEdit>("LEdiAuftrIBAN")->setText("DE02120300000000202051");
        w<QLineEdit>("LEdiAuftrBIC")->setText("BYLADEM1001");
        // Debtor data and a bank working day are filled in, so creating a file meets no question
        // but the journal's.
        w<QLineEdit>("MEdiAuftrAusfDat")->setText(naechsterBankarbeitstag(QDate::currentDate()).toString("dd.MM.yyyy"));
        // Whatever the window recorded while starting up is dropped, so tests see only their own
        // dialogs.
        dialoge.leeren();
    }
    void cleanup()
    {
        // The flag is cleared before the window is destroyed, as in listeOeffnen, so no changed
        // state outlives the test.
        fenster->ueberweisungen().setzeGeaendert(false);
        fenster.reset();
    }

    void dieselbeDateiWirdNichtUngefragtZweimalErstellt()
    {
        listeOeffnen(zweiDatensaetze());
        // The first creation asks nothing and uses up only the file name.
        QCOMPARE(erstellen({datei("lohn_11.xml")}), QStringList());
        QVERIFY(QFile::exists(datei("lohn_11.xml")));
        std::vector<ProtokollEintrag> e = eintraege();
        QCOMPARE(e.size(), std::size_t(1));
        QCOMPARE(e[0].datei, datei("lohn_11.xml"));
        // The entry records the target path, the record count and the debtor name.
        QCOMPARE(e[0].anzahl, 2);
        QCOMPARE(e[0].auftraggeber, QStringLiteral("Stadtwerke Beispielstadt"));

        // The next morning, the same list again: asked before a file is chosen; No (the default) writes nothing.
        const QString frage = QStringLiteral("Diese Überweisungen wurden bereits am %1 um %2 als lohn_11.xml erstellt "
                                             "(2 Datensätze, 1.234,55). Trotzdem erstellen?")
                                  .arg(e[0].zeitpunkt.toString("dd.MM.yyyy"), e[0].zeitpunkt.toString("HH:mm"));
        QCOMPARE(erstellen({false}), QStringList{frage});
        const SkriptDialoge::Eintrag& gefragt = dialoge.protokoll().back();
        // The question comes with No as its default answer.
        QVERIFY(gefragt.vorgabeNein);
        // 3001 is the help context whose topic HilfeFensterTest expects to be "Erstellte
        // SEPA-Dateien".
        QCOMPARE(gefragt.hilfeKontext, 3001);
        // With No the save dialog is never opened, and the journal keeps its single entry.
        QVERIFY(dialoge.texte("speichern").isEmpty());
        QCOMPARE(eintraege().size(), std::size_t(1));

        // Yes: meant, and written.
        QCOMPARE(erstellen({true, datei("lohn_11b.xml")}), QStringList{frage});
        QVERIFY(QFile::exists(datei("lohn_11b.xml")));
        QCOMPARE(eintraege().size(), std::size_t(2));

        // One amount changed and a new payee: not the same, but Schmidt stands in both earlier files.
        listeOeffnen("M\xfcller;DE89370400440532013000;COBADEFFXXX;1.234,60;0;;Lohn November\r\n"
                     "Schmidt;DE02120300000000202051;BYLADEM1001;0,05;0;;Lohn November\r\n"
                     "Neu;DE89370400440532013000;COBADEFFXXX;9,00;0;;Lohn November\r\n");
        // Both earlier files were made in this run, so the first entry's day stands for both.
        const QString tag = e[0].zeitpunkt.toString("dd.MM.yyyy");
        const QStringList gefragtTeilweise = erstellen({false});
        // The partial match lists each earlier file holding a matching record, newest file first,
        // with payee and amount; the changed amount 1.234,60 and the new payee match nothing.
        QCOMPARE(gefragtTeilweise,
                 QStringList{QStringLiteral("1 Datensatz steht schon in lohn_11b.xml vom %1: 2 (Schmidt, 0,05)\n"
                                            "1 Datensatz steht schon in lohn_11.xml vom %1: 2 (Schmidt, 0,05)\n\n"
                                            "Trotzdem erstellen?")
                                 .arg(tag)});
        QVERIFY(dialoge.protokoll().back().vorgabeNein);
        QCOMPARE(eintraege().size(), std::size_t(2));
    }

    // Saving the view on the page "Sepa" writes a file for the bank too: guarded and entered like the others.
    void dieAnsichtSpeichernIstKeinWegAmProtokollVorbei()
    {
        listeOeffnen(zweiDatensaetze());
        QCOMPARE(erstellen({datei("lohn_11.xml")}), QStringList());
        // After creating, the window has switched to the page "Sepa", whose save button is under
        // test here.
        QCOMPARE(w<QTabWidget>("PageControl1")->currentIndex(), int(HauptFenster::kSeiteSepa));
        const ProtokollEintrag erste = eintraege().at(0);
        const QString frage = QStringLiteral("Diese Überweisungen wurden bereits am %1 um %2 als lohn_11.xml erstellt "
                                             "(2 Datensätze, 1.234,55). Trotzdem erstellen?")
                                  .arg(erste.zeitpunkt.toString("dd.MM.yyyy"), erste.zeitpunkt.toString("HH:mm"));

        dialoge.leeren();
        dialoge.antworte(false);
        klick("BtnSpeichern");
        // The same question text as for creating, built from the first entry.
        QCOMPARE(dialoge.texte("frage"), QStringList{frage});
        QVERIFY(dialoge.protokoll().back().vorgabeNein);
        // With No no save dialog appears and nothing is entered.
        QVERIFY(dialoge.texte("speichern").isEmpty());
        QCOMPARE(eintraege().size(), std::size_t(1));

        dialoge.leeren();
        dialoge.antworte(true);
        dialoge.antworte(datei("kopie.xml"));
        klick("BtnSpeichern");
        QCOMPARE(dialoge.texte("frage"), QStringList{frage});
        QVERIFY(QFile::exists(datei("kopie.xml")));
        const std::vector<ProtokollEintrag> e = eintraege();
        QCOMPARE(e.size(), std::size_t(2));
        // Newest first: the copy now heads the journal.
        QCOMPARE(e[0].datei, datei("kopie.xml")); // newest first
        QCOMPARE(e[0].anzahl, 2);
    }

    // The real box: Enter answers "Nein" to the guard's question, and still "Ja" to every other question.
    void enterIstNein()
    {
        QtDialoge echt;
        // Schedules a check for the next turn of the event loop, which runs inside the message
        // box's own loop: it records the default button's text and presses Return.
        const auto mitEnter = [](QString* standard) {
            QTimer::singleShot(0, [standard] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QVERIFY(box);
                *standard = box->defaultButton()->text();
                QTest::keyClick(box, Qt::Key_Return);
            });
        };
        QString standard;
        mitEnter(&standard);
        // Enter on the guard's question picks the default button, so the answer is false.
        QVERIFY(!echt.frageVorgabeNein(QStringLiteral("Trotzdem erstellen?")));
        QCOMPARE(standard, QStringLiteral("&Nein"));
        mitEnter(&standard);
        // On an ordinary question the default is "Ja", so Enter yields true.
        QVERIFY(echt.frage(QStringLiteral("Auf Montag verschieben?")));
        QCOMPARE(standard, QStringLiteral("&Ja"));
    }

    // "Erstellte Dateien …": every file, sortable and filtered, its folder shown, printed as the stores are.
    void erstellteDateienAnsehen()
    {
        listeOeffnen(zweiDatensaetze());
        QCOMPARE(erstellen({datei("lohn_11.xml")}), QStringList());
        listeOeffnen("Schmidt;DE02120300000000202051;BYLADEM1001;7,00;0;;Rente\r\n");
        // A second list with one record of 7,00, so the two files differ in their sums.
        QCOMPARE(erstellen({datei("rente_11.xml")}), QStringList());

        w<QTabWidget>("PageControl1")->setCurrentIndex(HauptFenster::kSeiteSepa);
        QCOMPARE(w<QPushButton>("BtnSepaProtokoll")->text(), QStringLiteral("Erstellte Da&teien …"));
        const QString pdfDatei = datei("protokoll.pdf");
        bool geprueft = false;
        dialoge.leeren();
        // Runs inside the dialog's exec; a failing QVERIFY here only leaves the lambda, which is
        // why geprueft is checked afterwards.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            const auto zu = qScopeGuard([d] { d->reject(); }); // a failed check must not leave the dialog open
            QVERIFY(QTest::qWaitForWindowExposed(d));
            QCOMPARE(d->objectName(), QStringLiteral("FrmProtokoll"));
            QCOMPARE(d->windowTitle(), QStringLiteral("Erstellte SEPA-Dateien"));
            auto* grid = ::w<QTableView>(*d, "GridProtokoll");
            auto* filter = ::w<QLineEdit>(*d, "EdiProtokollFilter");
            auto* anzahl = ::w<QLabel>(*d, "LabProtokollAnzahl");
            auto* ordner = ::w<QPushButton>(*d, "BtnProtokollOrdner");
            // Column 1 holds a row's file path.
            const auto datei = [&](int r) { return grid->model()->index(r, 1).data().toString(); };
            QCOMPARE(grid->model()->rowCount(), 2);
            QVERIFY(datei(0).endsWith("rente_11.xml")); // newest first
            QCOMPARE(grid->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Summe"));
            QCOMPARE(grid->model()->index(1, 3).data().toString(), QStringLiteral("1.234,55"));
            QCOMPARE(anzahl->text(), QStringLiteral("2 Dateien"));
            // No row is chosen yet, so the folder button is off.
            QVERIFY(!ordner->isEnabled());
            QCOMPARE(d->focusWidget(), filter); // typing filters at once

            // Sorted by the sum with a click on its title, and the other way round with the next.
            const QHeaderView* kopf = grid->horizontalHeader();
            // Clicks five pixels into the header of the sum column.
            QTest::mouseClick(kopf->viewport(), Qt::LeftButton, {}, QPoint(kopf->sectionViewportPosition(3) + 5, 5));
            QCOMPARE(kopf->sortIndicatorSection(), 3);
            // The first click's direction is read from the header rather than assumed; with sums
            // 1.234,55 and 7,00, descending puts lohn_11.xml on top.
            const bool absteigend = kopf->sortIndicatorOrder() == Qt::DescendingOrder;
            QVERIFY(datei(0).endsWith(absteigend ? "lohn_11.xml" : "rente_11.xml"));
            QTest::mouseClick(kopf->viewport(), Qt::LeftButton, {}, QPoint(kopf->sectionViewportPosition(3) + 5, 5));
            QVERIFY(datei(0).endsWith(absteigend ? "rente_11.xml" : "lohn_11.xml"));

            // Typed into the filter: only what matches.
            QTest::keyClicks(filter, "RENTE");
            QCOMPARE(grid->model()->rowCount(), 1);
            // The label then counts the shown files against all of them.
            QCOMPARE(anzahl->text(), QStringLiteral("1 von 2 Dateien"));

            // Its folder shown.
            grid->setFocus();
            // Home moves to the first row, which selects it and enables the folder button.
            QTest::keyClick(grid, Qt::Key_Home);
            QVERIFY(ordner->isEnabled());
            // The yes is queued for the folder action, whose "anzeigen" call records the folder
            // shown.
            dialoge.antworte(true);
            QCOMPARE(ordner->shortcut(), QKeySequence(Qt::ALT | Qt::Key_O));
            QTest::mouseClick(ordner, Qt::LeftButton);
            // The folder shown is the one holding the file, basis, not the working directory.
            QCOMPARE(dialoge.texte("anzeigen"), QStringList{basis->path()});

            // Printed as a table, in the order and under the filter shown.
            dialoge.antworte(pdfDatei);
            QTest::mouseClick(::w<QPushButton>(*d, "BtnProtokollDrucken"), Qt::LeftButton);
            // Reached only when every check above passed, since a failure returns from the lambda
            // early.
            geprueft = true;
            QTest::mouseClick(::w<QPushButton>(*d, "BtnProtokollSchliessen"), Qt::LeftButton);
        });
        klick("BtnSepaProtokoll");
        QVERIFY(geprueft);
        QCOMPARE(dialoge.texte("fehler"), QStringList());
        // The PDF follows the filter: one page, with the rente file present and the lohn file
        // absent.
        QCOMPARE(pdf::seiten(pdfDatei), 1);
        const QString text = pdf::text(pdfDatei, 1);
        QVERIFY2(text.contains("Erstellte SEPA-Dateien"), qPrintable(text));
        QVERIFY2(text.contains("rente_11.xml"), qPrintable(text));
        QVERIFY2(!text.contains("lohn_11.xml"), qPrintable(text));
        QVERIFY2(text.contains("Nachrichten-ID"), qPrintable(text));
    }

    // A damaged journal: the dialog names it and does not open; the next file keeps it aside and begins anew.
    void beschaedigtesProtokoll()
    {
        const QString pfad = DateiProtokoll(arbeit()).pfad();
        // 2048 bytes of 'x' stand in place of the journal.
        dateiSchreiben(pfad, QByteArray(2048, 'x'));
        w<QTabWidget>("PageControl1")->setCurrentIndex(HauptFenster::kSeiteSepa);
        klick("BtnSepaProtokoll");
        // Opening the list reports one error instead of showing the dialog, and that error says
        // the file is kept once the next SEPA file is made.
        QCOMPARE(dialoge.texte("fehler").size(), 1);
        QVERIFY(dialoge.texte("fehler").front().contains(
            "Es wird aufbewahrt, sobald die nächste SEPA-Datei erstellt wird"));

        listeOeffnen(zweiDatensaetze());
        // Creation still goes through without a question; setting the damaged journal aside brings
        // one notice.
        QCOMPARE(erstellen({datei("lohn.xml")}), QStringList());
        QCOMPARE(dialoge.texte("information").size(), 1);
        QVERIFY(dialoge.texte("information").front().contains("war beschädigt und wurde als"));
        QCOMPARE(eintraege().size(), std::size_t(1));
        // Exactly one kept copy lies beside the new journal, under the "beschaedigt-" name
        // pattern.
        QCOMPARE(QDir(arbeit()).entryList({"VELDRA_SepaProtokoll.bin.beschaedigt-*"}).size(), 1);
    }
};

// QTEST_MAIN builds the application object and runs each private slot as a test, with init and
// cleanup around each.
QTEST_MAIN(ProtokollFensterTest)
#include "ProtokollFensterTest.moc"
