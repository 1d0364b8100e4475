/*
 * Drives the main window over a temporary working directory seeded with a settings file, an
 * imported bank code directory and old-format recipient and originator files written with
 * DatapacketSchreiber. The first start is expected to convert those files, log each step in the
 * XML view, switch to the Sepa page and raise no dialog. After that window closes, the new store
 * files exist and the old recipient file is unchanged byte for byte. A second start on the same
 * directory is expected to stay on the transfers page with an empty log and the same row counts.
 */
#include "../stores/DatapacketSchreiber.h"
#include "GuiTest.h"
#include "app/HauptFenster.h"
#include "bankcodes/BLZImport.h"
#include "platform/Dialoge.h"
#include "platform/TextDatei.h"
#include "platform/Win1252.h"
#include "platform/XmlAnsicht.h"

#include <QGroupBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

// The predecessor's databases in the working directory: the window's first showing brings them over once, logs on
// the page "Sepa", and a second start finds nothing to do.
class AltdatenFensterTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Both starts share this script; an empty protokoll() after the first start is the check that
    // conversion raised no dialog.
    SkriptDialoge dialoge;

    QString pfad(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    std::unique_ptr<HauptFenster> starten()
    {
        auto f = std::make_unique<HauptFenster>(dialoge, dir.path());
        f->show();
        // The wait result is ignored; what matters is that the first showing has happened, since
        // that is when conversion runs.
        [[maybe_unused]] const bool sichtbar = QTest::qWaitForWindowExposed(f.get());
        return f;
    }
    static int seite(HauptFenster& f) { return w<QTabWidget>(f, "PageControl1")->currentIndex(); }
    static int zeilen(HauptFenster& f, const char* grid) { return w<QTableView>(f, grid)->model()->rowCount(); }

private slots:
    void einmalKonvertierenUndProtokollieren()
    {
        using S = DatapacketSchreiber;
        dateiSchreiben(pfad("VELDRA.ini"), "[Allgemein]\r\nPfad=" + inWin1252(dir.path()) + "\r\n");
        BLZVerzeichnis hilfe;
        // Imported before any start; the log check below expects a missing BIC only for the second
        // recipient's bank code 12345678.
        blzImportieren(hilfe, QStringLiteral(VELDRA_TESTDATEN "/bankdaten/blz-klein.txt"), dir.path());

        S empf;
        empfaengerFelder(empf);
        AltEmpfaenger e;
        e.name = QStringLiteral("Jörg Müller");
        e.text = QStringLiteral("53000");
        e.zweck = QStringList{"Gehalt"};
        empfaengerZeile(empf, e, 1);
        e.name = QStringLiteral("Unbekannte Bank");
        e.blz = 12345678;
        empfaengerZeile(empf, e, 2);
        // Kept so that after the run the old file can be compared against exactly what was
        // written.
        const QByteArray empfAlt = empf.bytes();
        dateiSchreiben(pfad("NEmpfaenger.bin"), empfAlt);
        S auftr;
        auftraggeberFelder(auftr);
        auftr.zeile({S::i32(1), S::i32(7), S::s("Stadtwerke"), S::s("Köln"), S::i32(37040044), S::s("532013000")});
        dateiSchreiben(pfad("NAuftraggeber.bin"), auftr.bytes());

        {
            auto f = starten();
            QCOMPARE(seite(*f), int(HauptFenster::kSeiteSepa));
            // The log is decoded from Windows-1252 and split on newlines so its first line, last
            // line and single entries can be compared.
            const QStringList log = ausWin1252(f->xmlAnsicht().text()).split(u'\n');
            QCOMPARE(log.front(), QStringLiteral("Alte KALDRON-Datenbanken in Veldra-Datenbanken konvertieren..."));
            QVERIFY(log.contains("zu BLZ 12345678 keine BIC gefunden"));
            QVERIFY(log.contains("VELDRA-Empfänger-Datenbank gespeichert"));
            QVERIFY(log.contains("VELDRA-Auftraggeber-Datenbank gespeichert"));
            QCOMPARE(log.back(), QStringLiteral("Konvertierungsvorgang abgeschlossen"));
            QVERIFY(dialoge.protokoll().empty());
            QCOMPARE(zeilen(*f, "DBGridEmpf"), 2);
            QCOMPARE(zeilen(*f, "DBGridAuftrDB"), 1);
            // The recipient page works with the store at once: its search shows.
            w<QTabWidget>(*f, "PageControl1")->setCurrentIndex(HauptFenster::kSeiteEmpfaenger);
            QVERIFY(w<QGroupBox>(*f, "GrpEmpfDatSearch")->isVisible());
            f->close();
        }
        QVERIFY(QFile::exists(pfad("VELDRA_EmpfDB.bin")));
        QVERIFY(QFile::exists(pfad("VELDRA_AuftrDB.bin")));
        QCOMPARE(dateiLesen(pfad("NEmpfaenger.bin")), empfAlt);

        auto f = starten();
        // Here the new stores already exist, so the window stays on the transfers page and writes
        // nothing to the log.
        QCOMPARE(seite(*f), int(HauptFenster::kSeiteUeberweisungen));
        QVERIFY(f->xmlAnsicht().text().isEmpty());
        QCOMPARE(zeilen(*f, "DBGridEmpf"), 2);
        QCOMPARE(zeilen(*f, "DBGridAuftrDB"), 1);
    }
};

QTEST_MAIN(AltdatenFensterTest)
#include "AltdatenFensterTest.moc"
