/*
 * Starts and closes the main window against temporary option and working folders. The checks cover
 * how options, the bank code database, its deletion list and the stored tables are read and
 * written. Each test builds its files first, starts a window through starten, and then reads
 * widgets, window getters or files on disk. Scripted dialogs answer folder choices and collect the
 * error and information texts shown. Windows are started in inner scopes or closed explicitly, so
 * that shutdown, which writes tables, runs before the files are checked.
 */
#include "GuiTest.h"
#include "app/HauptFenster.h"
#include "bankcodes/BLZTabellen.h"
#include "platform/Dialoge.h"
#include "platform/TextDatei.h"
#include "platform/Win1252.h"
#include "stores/SpeicherTabellen.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// Start-up and shutdown with temporary option and working folders (umlauts in the path on purpose).
class StartTest : public QObject {
    Q_OBJECT

private:
    // Root of both per-test folders; init wipes and recreates it, so no files carry over between
    // tests.
    QTemporaryDir basis;
    QString optionenOrdner, arbeit;
    SkriptDialoge dialoge;

    // Each window reads its options from optionenOrdner when built, and the unique_ptr lets a test
    // end a run by leaving a scope.
    std::unique_ptr<HauptFenster> starten()
    {
        auto f = std::make_unique<HauptFenster>(dialoge, optionenOrdner);
        f->show();
        return f;
    }
    void optionenSchreiben(const QByteArray& inhalt) { dateiSchreiben(optionenOrdner + "/VELDRA.ini", inhalt); }
    void blzDatenbankAnlegen(const QString& ordner)
    {
        // Three banks are posted out of code order; the window is expected to show them sorted,
        // with 10010010 first.
        Tabelle t(Tabellen::ClDataSetBLZ());
        const std::pair<int, const char*> banken[]
            = {{37040044, "Commerzbank"}, {12030000, "DKB"}, {10010010, "Postbank"}};
        for (const auto& [blz, name] : banken) {
            t.einfuegen();
            t.setzeGanzzahl("BLZ", blz);
            t.setzeText("BezKurz", QString::fromUtf8(name));
            t.post();
        }
        t.speichern(ordner + "/VELDRA_BLZDB.bin");
    }
    void empfaengerAnlegen(Tabelle& t, const QString& name)
    {
        t.einfuegen();
        t.setzeText("Name", name);
        t.post();
    }

private slots:
    // Qt Test calls init before each test function, so every test starts with empty folders and a
    // fresh set of queued answers and records.
    void init()
    {
        QDir(basis.path()).removeRecursively();
        QDir().mkpath(basis.path());
        optionenOrdner = basis.filePath("Optionen Ä");
        arbeit = basis.filePath("Daten Müller");
        QDir().mkpath(optionenOrdner);
        QDir().mkpath(arbeit);
        dialoge = SkriptDialoge();
    }

    void ohneOptionsdateiGeltenDieVorgaben()
    {
        auto f = starten();
        QVERIFY(w<QCheckBox>(*f, "ChkUebBICauto")->isEnabled() == false); // no bank code directory here
        QVERIFY(!w<QCheckBox>(*f, "ChkUebVermErhalt")->isChecked());
        QVERIFY(w<QCheckBox>(*f, "ChkUebPurpErhalt")->isChecked());
        QVERIFY(w<QCheckBox>(*f, "ChkUebIBANpruef")->isChecked());
        QVERIFY(w<QCheckBox>(*f, "ChkUebBICpruef")->isChecked());
        // Without an options file, the working folder is the program's own folder with a trailing
        // separator.
        QCOMPARE(f->arbeitsverzeichnis(), QCoreApplication::applicationDirPath() + "/");
        QCOMPARE(w<QLabel>(*f, "PnlBLZDatSaetze")->text(), QStringLiteral("BLZ - Datenbank nicht gefunden"));
        QVERIFY(!w<QToolButton>(*f, "BtnIBANBICPruef")->isEnabled());
        QVERIFY(w<QComboBox>(*f, "ComboDrucker")->findText(HauptFenster::kPdfDrucker) >= 0);
        QCOMPARE(w<QGroupBox>(*f, "GrBoxBLZLoesch")->title(), QStringLiteral("Löschungen BLZ"));
    }

    void optionenSpeichernUndWiederLesen()
    {
        // The options file holds a comment line, one [Eingeben] key and an unknown section, and
        // all of them must survive a save.
        optionenSchreiben("; eigene Notiz\r\n[Eingeben]\r\nBICautomatisch=0\r\n[Fremd]\r\nSchluessel=Wert\r\n");
        {
            auto f = starten();
            QVERIFY(!w<QCheckBox>(*f, "ChkUebBICauto")->isChecked());
            w<QCheckBox>(*f, "ChkUebVermErhalt")->setChecked(true);
            w<QCheckBox>(*f, "ChkUebIBANpruef")->setChecked(false);
            dialoge.antworte(arbeit); // the folder dialog picks a folder without a separator at its end
            QTest::mouseClick(w<QPushButton>(*f, "BtnOptPfad"), Qt::LeftButton);
            QCOMPARE(f->arbeitsverzeichnis(), arbeit);
            w<QComboBox>(*f, "ComboSepaFormat")->setCurrentIndex(1);
            // Saving writes the options; the closing brace then destroys the window before the
            // file is read back.
            QTest::mouseClick(w<QPushButton>(*f, "BtnOptSave"), Qt::LeftButton);
            QCOMPARE(dialoge.texte("information"), QStringList{"Die Optionen wurden gespeichert."});
        }
        // The expected file keeps the comment and [Fremd] where they were and adds the missing
        // [Eingeben] keys after the existing one. It then appends [Allgemein] with the path as
        // chosen and the format of combo index 1.
        QCOMPARE(dateiLesen(optionenOrdner + "/VELDRA.ini"),
                 "; eigene Notiz\r\n[Eingeben]\r\nBICautomatisch=0\r\n\xdc"
                 "berweisungsvermerk=1\r\nPurposeCode=1\r\n"
                 "IBANPruefung=0\r\nBICPruefung=1\r\n[Fremd]\r\nSchluessel=Wert\r\n\r\n[Allgemein]\r\nPfad="
                     + inWin1252(arbeit) + "\r\nSEPAFormat=pain.001.001.09\r\n");
        // A second start must reproduce each changed setting from the file alone.
        auto f = starten();
        QVERIFY(w<QCheckBox>(*f, "ChkUebVermErhalt")->isChecked());
        QVERIFY(!w<QCheckBox>(*f, "ChkUebIBANpruef")->isChecked());
        QCOMPARE(f->arbeitsverzeichnis(), arbeit);
        QCOMPARE(w<QComboBox>(*f, "ComboSepaFormat")->currentText(),
                 QStringLiteral("pain.001.001.09 (DK, ab November 2023)"));
    }

    void arbeitsverzeichnisOhneTrennerFindetDieDateien()
    {
        // The stored path lacks a trailing separator, yet the database and the info file must
        // still be found inside it.
        optionenSchreiben("[Allgemein]\r\nPfad=" + inWin1252(arbeit) + "\r\n");
        blzDatenbankAnlegen(arbeit);
        // The info file gives the edition and deletion dates on its second and third lines,
        // followed by two deleted codes with their successors, hence two rows in the deletion
        // grid.
        dateiSchreiben(arbeit + "/VELDRA_BLZ_INFO.txt",
                       "BLZ;Nachfolger\r\nStand;01.03.2024\r\nL\xf6schung;04.03.2024\r\n"
                       "10020030;00000000\r\n20030040;12030000\r\n");
        auto f = starten();
        QCOMPARE(w<QLabel>(*f, "PnlBLZDatSaetze")->text(), QStringLiteral("3 Datensätze"));
        QCOMPARE(w<QLabel>(*f, "PnlBLZVersionsinfo")->text(),
                 QStringLiteral("Bankleitzahlendatenbank Stand 01.03.2024"));
        QCOMPARE(w<QGroupBox>(*f, "GrBoxBLZLoesch")->title(), QStringLiteral("Löschungen BLZ zum 04.03.2024"));
        // An edition more than three months old is named once, in the status bar.
        QCOMPARE(
            w<QLabel>(*f, "StatusFeld3")->text(),
            QStringLiteral("Das Bankleitzahlenverzeichnis (Stand 01.03.2024) ist älter als drei Monate. Die Bundesbank "
                           "gibt alle drei Monate eine neue Bankleitzahlendatei heraus."));
        auto* loesch = w<QTableView>(*f, "GridBLZLoesch")->model();
        QCOMPARE(loesch->rowCount(), 2);
        QCOMPARE(loesch->index(0, 0).data().toString(), QStringLiteral("10020030"));
        QCOMPARE(loesch->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nachfolger"));
        QVERIFY(w<QCheckBox>(*f, "ChkUebBICauto")->isEnabled());
        // Postbank has the lowest code, 10010010, so it is the first record only if the table is
        // ordered by code.
        f->datenbestand().blz.tabelle.erster();
        QCOMPARE(f->datenbestand().blz.tabelle.text("BezKurz"), QStringLiteral("Postbank")); // sorted by bank code
        QCOMPARE(w<QTableView>(*f, "DBGridBLZ")->model()->headerData(6, Qt::Horizontal).toString(),
                 QStringLiteral("Folge-BLZ"));
    }

    void beendenSpeichertNurGeaenderteTabellenInsAktuelleVerzeichnis()
    {
        // Here the stored path ends in a separator, which arbeitsverzeichnis returns unchanged on
        // the next start.
        optionenSchreiben("[Allgemein]\r\nPfad=" + inWin1252(arbeit) + "/\r\n");
        const QString neu = basis.filePath("Neuer Ordner");
        QDir().mkpath(neu);
        {
            auto f = starten();
            // Only the recipient table is changed; the order and favourites tables stay untouched.
            empfaengerAnlegen(f->datenbestand().empf, "Erika Mustermann");
            dialoge.antworte(neu); // changed, not saved in the options
            QTest::mouseClick(w<QPushButton>(*f, "BtnOptPfad"), Qt::LeftButton);
            f->close();
        }
        // Closing writes only the changed table, and only into the folder chosen during the run;
        // the folder named in the options gets nothing.
        QVERIFY(QFile::exists(neu + "/VELDRA_EmpfDB.bin"));
        QVERIFY(!QFile::exists(neu + "/VELDRA_AuftrDB.bin"));
        QVERIFY(!QFile::exists(neu + "/VELDRA_BLZFav.bin"));
        QVERIFY(!QFile::exists(arbeit + "/VELDRA_EmpfDB.bin"));
        auto f = starten(); // the next start reads the folder stored in the options
        QCOMPARE(f->arbeitsverzeichnis(), arbeit + "/");
        QCOMPARE(f->datenbestand().empf.anzahl(), 0);
    }

    void beschaedigteDateiWirdNieUeberschrieben()
    {
        optionenSchreiben("[Allgemein]\r\nPfad=" + inWin1252(arbeit) + "\r\n");
        const QString empf = arbeit + "/VELDRA_EmpfDB.bin";
        // A recipient file that is not a table sits beside a valid order file with one record.
        dateiSchreiben(empf, "das ist keine Tabelle");
        {
            Tabelle auftr(Tabellen::ClDataSetAuftr());
            empfaengerAnlegen(auftr, "Stadtwerke");
            auftr.speichern(arbeit + "/VELDRA_AuftrDB.bin");
        }
        auto f = starten();
        // The broken file yields one error that names it, while the order table still loads its
        // record.
        QCOMPARE(dialoge.texte("fehler").size(), 1);
        QVERIFY(dialoge.texte("fehler").first().contains(empf));
        QCOMPARE(f->datenbestand().auftr.anzahl(), 1); // the start went on
        empfaengerAnlegen(f->datenbestand().empf, "Neu");
        // Closing with a changed recipient table keeps the broken bytes under a name with a
        // .beschaedigt- suffix and reports that once. It then writes the new table, holding one
        // record, in the original place.
        f->close();
        QCOMPARE(dialoge.texte("information").size(), 1);
        QVERIFY(dialoge.texte("information").first().startsWith("Die beschädigte Datei " + empf + " wurde als "));
        const QStringList aufbewahrt = QDir(arbeit).entryList({"VELDRA_EmpfDB.bin.beschaedigt-*"});
        QCOMPARE(aufbewahrt.size(), 1);
        QCOMPARE(dateiLesen(arbeit + "/" + aufbewahrt.first()), QByteArray("das ist keine Tabelle"));
        Tabelle geladen(Tabellen::ClDataSetEmpf());
        geladen.laden(empf);
        QCOMPARE(geladen.anzahl(), 1);
    }

    void hilfeUndMausrad()
    {
        auto f = starten();
        // The help button and then F1 on the field each record a help call, expected as contexts
        // 1001 then 2001 in that order.
        QTest::mouseClick(w<QToolButton>(*f, "BtnHilfe"), Qt::LeftButton);
        auto* ort = w<QLineEdit>(*f, "LEdiAuftrOrt");
        // The window is activated and the field focused so that the F1 press goes to this field.
        f->activateWindow();
        ort->setFocus();
        QTest::keyClick(ort, Qt::Key_F1);
        QList<int> kontexte;
        for (const auto& e : dialoge.protokoll())
            if (e.art == "hilfe")
                kontexte << e.hilfeKontext;
        QCOMPARE(kontexte, (QList<int>{1001, 2001}));

        // One notch towards the user moves the current row of the list down by one.
        const QString csv = basis.filePath("liste.csv");
        dateiSchreiben(csv, "k;i;b;Betrag\r\nA;;;1,00\r\nB;;;2,00\r\nC;;;3,00\r\n");
        dialoge.antworte(csv);
        f->findChild<QAction*>("PopSCVoeffnen")->trigger();
        auto* grid = w<QTableView>(*f, "GridUebDaten");
        // Row 0 is made current before the wheel turns, so one step must land on row 1.
        grid->setCurrentIndex(grid->model()->index(0, 0));
        const QPointF punkt = grid->visualRect(grid->model()->index(0, 0)).center();
        // A y delta of -120, the size Qt uses for one notch, is sent at the centre of the first
        // cell.
        QWheelEvent rad(punkt, grid->viewport()->mapToGlobal(punkt), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid->viewport(), &rad);
        QCOMPARE(grid->currentIndex().row(), 1);
    }
};

QTEST_MAIN(StartTest)
#include "StartTest.moc"
