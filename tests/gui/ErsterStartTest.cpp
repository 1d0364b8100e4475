#include "GuiTest.h"
#include "app/FrmArbeitsverzeichnis.h"
#include "app/HauptFenster.h"
#include "platform/Dialoge.h"
#include "platform/Optionen.h"
#include "platform/TextDatei.h"
#include "platform/Win1252.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

// A new user's first start on an empty working directory: the shipped bank code directory is one answer away,
// and switches greyed for want of it are not saved as the user's choice.
class ErsterStartTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    SkriptDialoge dialoge;

    bool vorDemFensterGefragt = false;

    QString pfad(const char* name) const { return dir->filePath(QString::fromLatin1(name)); }
    std::unique_ptr<HauptFenster> starten()
    {
        auto f = std::make_unique<HauptFenster>(dialoge, dir->path());
        vorDemFensterGefragt = !dialoge.texte("frage").isEmpty();
        f->show();
        [[maybe_unused]] const bool sichtbar = QTest::qWaitForWindowExposed(f.get());
        QCoreApplication::processEvents(); // what the first showing leaves for after it
        return f;
    }
    static QString verzeichnisStatus(HauptFenster& f) { return w<QLabel>(f, "StatusBLZVerzeichnis")->text(); }

    static constexpr const char* kFrage = "Es ist noch kein Bankleitzahlenverzeichnis eingelesen. Das mitgelieferte "
                                          "Verzeichnis (Stand 01.06.2026) jetzt "
                                          "einlesen?";

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        dateiSchreiben(pfad("VELDRA.ini"), "[Allgemein]\r\nPfad=" + inWin1252(dir->path()) + "\r\n");
        dialoge = SkriptDialoge();
    }

    void jaLiestDasMitgelieferteVerzeichnisEin()
    {
        dialoge.antworte(true);
        auto f = starten();
        // The window is there before the question; the count goes to the status bar, not into a second box.
        QVERIFY(!vorDemFensterGefragt);
        QCOMPARE(dialoge.texte("frage"), QStringList{kFrage});
        QCOMPARE(dialoge.texte("fehler").join("|"), QString());
        QVERIFY(dialoge.texte("information").isEmpty());
        QCOMPARE(w<QLabel>(*f, "StatusFeld3")->text(), QStringLiteral("13.877 Datensätze eingelesen"));
        QVERIFY(QFileInfo::exists(pfad("VELDRA_BLZDB.bin")));
        QCOMPARE(verzeichnisStatus(*f), QStringLiteral("BLZ-Verzeichnis Stand 01.06.2026"));
        QVERIFY(w<QToolButton>(*f, "BtnIBANBICPruef")->isEnabled());
        QVERIFY(w<QCheckBox>(*f, "ChkUebBICauto")->isEnabled());

        // The next start finds the directory and asks nothing.
        f.reset();
        dialoge = SkriptDialoge();
        f = starten();
        QVERIFY(dialoge.texte("frage").isEmpty());
        QCOMPARE(verzeichnisStatus(*f), QStringLiteral("BLZ-Verzeichnis Stand 01.06.2026"));
    }

    void neinLaesstAllesUndDieOptionenBehaltenBICAutomatisch()
    {
        dialoge.antworte(false);
        auto f = starten();
        QCOMPARE(dialoge.texte("frage"), QStringList{kFrage});
        QVERIFY(!QFileInfo::exists(pfad("VELDRA_BLZDB.bin")));
        QCOMPARE(verzeichnisStatus(*f), QStringLiteral("Kein Bankleitzahlenverzeichnis"));
        QVERIFY(!w<QToolButton>(*f, "BtnIBANBICPruef")->isEnabled());
        auto* bicAuto = w<QCheckBox>(*f, "ChkUebBICauto");
        QVERIFY(!bicAuto->isEnabled());
        QVERIFY(!bicAuto->isChecked());

        // Saving the options now keeps "BIC automatisch" as the user had it: on.
        QTest::mouseClick(w<QPushButton>(*f, "BtnOptSave"), Qt::LeftButton);
        QVERIFY(Optionen::laden(pfad("VELDRA.ini"), dir->path()).bicAutomatisch);

        // Reading the directory in later brings the switch back as it was chosen.
        dialoge.antworte(pfad("fehlt.txt")); // a wrong file first: nothing changes
        QTest::mouseClick(w<QPushButton>(*f, "BtnBLZeinlesen"), Qt::LeftButton);
        QVERIFY(!bicAuto->isEnabled());
        dialoge.antworte(QStringLiteral(VELDRA_TESTDATEN "/bundesbank/blz_2026_06.txt"));
        QTest::mouseClick(w<QPushButton>(*f, "BtnBLZeinlesen"), Qt::LeftButton);
        QVERIFY(bicAuto->isEnabled());
        QVERIFY(bicAuto->isChecked());
        QCOMPARE(verzeichnisStatus(*f), QStringLiteral("BLZ-Verzeichnis Stand 01.06.2026"));
    }

    // "Arbeitsverzeichnis ändern" opens at the working directory and takes a typed folder, made on request.
    void arbeitsverzeichnisTippenUndAnlegen()
    {
        TFrmArbeitsverzeichnis dialog;
        dialog.setzeOrdner(dir->path());
        dialog.show();
        auto* feld = w<QLineEdit>(dialog, "EdiOrdner");
        QCOMPARE(feld->text(), dir->path());
        QVERIFY(!feld->isReadOnly());

        const QString neu = dir->filePath("Lohn/2027");
        feld->selectAll();
        QTest::keyClicks(feld, neu);
        QString frage;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            frage = box->text();
            box->button(QMessageBox::Yes)->click();
        });
        QTest::mouseClick(w<QPushButton>(dialog, "BtnOK"), Qt::LeftButton);
        QCOMPARE(frage, "Der Ordner „" + neu + "“ existiert nicht. Jetzt anlegen?");
        QVERIFY(QFileInfo(neu).isDir());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.gewaehlterOrdner(), neu);
    }
};

QTEST_MAIN(ErsterStartTest)
#include "ErsterStartTest.moc"
