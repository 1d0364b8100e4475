/*
 * Tests the help window against the built help resource file. It checks where that file is found,
 * which help context maps to which topic, history and contents navigation, and that every link
 * inside the help pages resolves. It also checks that help asked for from a modal dialog is
 * reachable and placed beside it, and what is shown when no usable help file is set. The window is
 * one shared instance reached through static calls: zeige opens or reuses it for a context,
 * hilfeDateiSetzen loads the resource, and beenden closes it. initTestCase must load the real file
 * first, because the later tests and the reload at the end of ohneHilfeDateiEinHinweis rely on it.
 */
#include "app/HilfeFenster.h"
#include "platform/Optionen.h"

#include <QDialog>
#include <QDirIterator>
#include <QListWidget>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolButton>
#include <QtTest>

class HilfeFensterTest : public QObject {
    Q_OBJECT

private:
    QString m_hilfeDatei; // the help file built into the data folder beside the test program

    template <typename T>
    static T* w(QWidget* fenster, const char* name)
    {
        // Searched by object name through all descendants of the window.
        T* widget = fenster->findChild<T*>(QString::fromLatin1(name));
        // A missing widget ends the whole run with qFatal rather than failing one test, since
        // every check after it would go through a null pointer.
        if (!widget)
            qFatal("Widget %s fehlt", name);
        return widget;
    }
    // Writes a one-byte file: enough to exist at a path, but not a help file that hilfeDateiSetzen
    // accepts.
    static void anlegen(const QString& pfad)
    {
        QFile datei(pfad);
        QVERIFY(datei.open(QIODevice::WriteOnly));
        datei.write("x");
    }

private slots:
    void initTestCase()
    {
        // The help file is expected in the program's data folder.
        m_hilfeDatei = programmDatenOrdner() + QStringLiteral("/VELDRAHilfe.rcc");
        QVERIFY2(QFileInfo(m_hilfeDatei).isFile(), "VELDRAHilfe.rcc fehlt im Datenordner (Ziel veldra_hilfe bauen)");
        // Loads the file for all tests; it stays set until cleanupTestCase, apart from
        // ohneHilfeDateiEinHinweis, which replaces it and sets it back.
        QVERIFY(HilfeFenster::hilfeDateiSetzen(m_hilfeDatei));
    }
    void cleanupTestCase()
    {
        // A window is opened first, so that beenden has one to close.
        HilfeFenster::zeige(1001);
        HilfeFenster::beenden();
        QVERIFY(!HilfeFenster::offenesFenster());
        // After beenden no window remains and no help file is in use.
        QVERIFY(HilfeFenster::hilfeDateiInGebrauch().isEmpty());
    }

    void hilfeDateiFinden()
    {
        QTemporaryDir wurzel;
        // A folder name with a space and an umlaut, so such paths must be found like plain ones.
        const QString arbeit = wurzel.filePath(QStringLiteral("Arbeitsverzeichnis Jürgen"));
        const QString programm = wurzel.filePath(QStringLiteral("Programm"));
        QVERIFY(QDir().mkpath(arbeit) && QDir().mkpath(programm));

        // Neither folder has the file yet, so the result is empty.
        QCOMPARE(hilfeDatei(arbeit, programm), QString());
        anlegen(programm + QStringLiteral("/VELDRAHilfe.rcc"));
        QCOMPARE(hilfeDatei(arbeit, programm), programm + QStringLiteral("/VELDRAHilfe.rcc"));
        anlegen(arbeit + QStringLiteral("/VELDRAHilfe.rcc"));
        // Once both have it, the working folder wins over the program folder.
        QCOMPARE(hilfeDatei(arbeit, programm), arbeit + QStringLiteral("/VELDRAHilfe.rcc"));
        // A trailing slash on the working folder gives the same path, without a doubled slash.
        QCOMPARE(hilfeDatei(arbeit + u'/', programm), arbeit + QStringLiteral("/VELDRAHilfe.rcc"));
        // A folder of that name is no help file.
        QVERIFY(QFile::remove(arbeit + QStringLiteral("/VELDRAHilfe.rcc")));
        QVERIFY(QDir().mkpath(arbeit + QStringLiteral("/VELDRAHilfe.rcc")));
        QCOMPARE(hilfeDatei(arbeit, programm), programm + QStringLiteral("/VELDRAHilfe.rcc"));

        // Without a folder given, the program's data folder is asked.
        QCOMPARE(hilfeDatei(wurzel.path()), m_hilfeDatei);
    }

    void jederKontextHatSeinThema_data()
    {
        // Each row pairs a context number with text the topic title must contain.
        QTest::addColumn<int>("kontext");
        QTest::addColumn<QString>("titel");
        QTest::newRow("1001") << 1001 << "Programmhilfe";
        QTest::newRow("1002") << 1002 << "Empfänger";
        QTest::newRow("1003") << 1003 << "IBAN";
        QTest::newRow("1004") << 1004 << "BIC";
        QTest::newRow("1005") << 1005 << "Betrag";
        QTest::newRow("1006") << 1006 << "Verwendungszweck";
        QTest::newRow("1007") << 1007 << "Verwendungszweck-Code";
        QTest::newRow("1008") << 1008 << "ID";
        QTest::newRow("1009") << 1009 << "Datensätze übernehmen";
        QTest::newRow("1050") << 1050 << "Name fehlt";
        QTest::newRow("1051") << 1051 << "Ort fehlt";
        QTest::newRow("1052") << 1052 << "BIC fehlt";
        QTest::newRow("1053") << 1053 << "IBAN fehlt";
        QTest::newRow("2001") << 2001 << "Auftraggeber";
        QTest::newRow("2500") << 2500 << "Excel";
        QTest::newRow("3001") << 3001 << "Erstellte SEPA-Dateien";
        QTest::newRow("4001") << 4001 << "Empfänger-Datenbank";
        QTest::newRow("4002") << 4002 << "Favoriten";
        QTest::newRow("5001") << 5001 << "Kontonummer";
        QTest::newRow("6001") << 6001 << "IBAN bilden";
    }
    void jederKontextHatSeinThema()
    {
        QFETCH(int, kontext);
        QFETCH(QString, titel);
        // zeige returns the window it shows; the same window serves every row.
        HilfeFenster* f = HilfeFenster::zeige(kontext);
        QVERIFY(f->isVisible());
        QCOMPARE(f->windowTitle(), QStringLiteral("VELDRA – Hilfe"));
        QCOMPARE(f->kontext(), kontext);
        // A contains check, not equality, so titles may be longer than the expected text; the full
        // title goes into the failure message.
        QVERIFY2(f->titel().contains(titel), qPrintable(f->titel()));
        auto* themen = w<QListWidget>(f, "ListeThemen");
        QVERIFY(themen->currentItem());
        // The topic list highlights the entry of the topic shown.
        QCOMPARE(themen->currentItem()->text(), f->titel());
        QVERIFY(!w<QTextBrowser>(f, "HilfeText")->toPlainText().trimmed().isEmpty());
    }

    void nurDieseKontexteHabenThemen()
    {
        // The exact set, in ascending order, so adding or removing a topic must be mirrored in the
        // rows of jederKontextHatSeinThema_data as well.
        QCOMPARE(HilfeFenster::kontexte(), (QList<int>{1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1050,
                                                       1051, 1052, 1053, 2001, 2500, 3001, 4001, 4002, 5001, 6001}));
        // One list entry per context.
        QCOMPARE(w<QListWidget>(HilfeFenster::zeige(1001), "ListeThemen")->count(), HilfeFenster::kontexte().size());
    }

    void unbekannterKontextZeigtDenInhalt()
    {
        HilfeFenster* f = HilfeFenster::zeige(4711);
        // An unknown context falls back to the contents page, with context 0 and no list entry
        // highlighted.
        QCOMPARE(f->kontext(), 0);
        QCOMPARE(f->titel(), QStringLiteral("Inhalt"));
        QVERIFY(!w<QListWidget>(f, "ListeThemen")->currentItem());
        // Asking for context 0 hands back the same window, not a new one.
        QCOMPARE(HilfeFenster::zeige(0), f); // still the one window
    }

    void zurueckVorwaertsUndInhaltsliste()
    {
        HilfeFenster* f = HilfeFenster::zeige(1002);
        // A second call on the open window puts 1002 into its history.
        HilfeFenster::zeige(1003);
        auto* zurueck = w<QToolButton>(f, "BtnZurueck");
        auto* vorwaerts = w<QToolButton>(f, "BtnVorwaerts");
        QVERIFY(zurueck->isEnabled());
        QTest::mouseClick(zurueck, Qt::LeftButton);
        QCOMPARE(f->kontext(), 1002);
        QVERIFY(vorwaerts->isEnabled());
        QTest::mouseClick(vorwaerts, Qt::LeftButton);
        QCOMPARE(f->kontext(), 1003);

        auto* themen = w<QListWidget>(f, "ListeThemen");
        const QList<QListWidgetItem*> treffer
            = themen->findItems(QStringLiteral("Kontonummer prüfen"), Qt::MatchExactly);
        QCOMPARE(treffer.size(), 1);
        // Clicking the entry at its rectangle, as a user would, shows the topic of context 5001.
        QTest::mouseClick(themen->viewport(), Qt::LeftButton, {}, themen->visualItemRect(treffer[0]).center());
        QCOMPARE(f->kontext(), 5001);

        QTest::mouseClick(w<QToolButton>(f, "BtnInhalt"), Qt::LeftButton);
        QCOMPARE(f->titel(), QStringLiteral("Inhalt"));
        // The contents page took a place in the history: one step back returns to 5001.
        QTest::mouseClick(zurueck, Qt::LeftButton);
        QCOMPARE(f->kontext(), 5001);
    }

    // Every link and style sheet of every page leads to a page of the help file.
    void keineToteVerweise()
    {
        // Captures the target of every href attribute; link tags for style sheets use href too, so
        // they are checked alike.
        static const QRegularExpression verweis(QStringLiteral("href=\"([^\"]+)\""));
        int verweise = 0;
        // Walks every HTML page of the help resource tree, subfolders included.
        QDirIterator seiten(QStringLiteral(":/veldrahilfe"), {QStringLiteral("*.html")}, QDir::Files,
                            QDirIterator::Subdirectories);
        while (seiten.hasNext()) {
            const QString seite = seiten.next();
            QFile datei(seite);
            QVERIFY(datei.open(QIODevice::ReadOnly));
            // The page's own qrc URL serves as base, so relative targets resolve against the
            // page's folder.
            const QUrl basis(QStringLiteral("qrc") + seite);
            for (const QRegularExpressionMatch& m : verweis.globalMatch(QString::fromUtf8(datei.readAll()))) {
                const QUrl ziel = basis.resolved(QUrl(m.captured(1)));
                // A resolved link must stay within qrc and name an existing resource; external or
                // missing targets fail, with page and link in the message.
                QVERIFY2(ziel.scheme() == QStringLiteral("qrc") && QFile::exists(u':' + ziel.path()),
                         qPrintable(seite + QStringLiteral(" → ") + m.captured(1)));
                ++verweise;
            }
        }
        // More than 50 links must have been seen, so an empty or unloaded resource tree cannot
        // pass without checking anything.
        QVERIFY(verweise > 50);
    }

    // Help asked for from a modal dialog must not be blocked by it.
    void hilfeAusEinemModalenDialog()
    {
        // Size and position are fixed so the overlap check below has a known dialog rectangle to
        // avoid.
        QDialog dialog;
        dialog.resize(300, 150);
        dialog.move(350, 300);
        HilfeFenster* f = nullptr;
        QWidget* modal = nullptr;
        QRect box, hilfe;
        // Runs once exec has started the dialog's own event loop, so zeige is called while the
        // dialog is modal, as when help is asked for from a message.
        QTimer::singleShot(0, &dialog, [&] {
            f = HilfeFenster::zeige(6001, &dialog);
            modal = QApplication::activeModalWidget();
            box = dialog.frameGeometry();
            // Geometries are read before closing, while both windows are still on screen.
            hilfe = f->frameGeometry();
            f->close();
            dialog.accept();
        });
        dialog.exec();
        QVERIFY(f);
        // The help window itself became the active modal widget, so it takes input instead of
        // being blocked by the dialog.
        QCOMPARE(modal, f);
        QCOMPARE(f->kontext(), 6001);
        // Beside the message that asked for help, not over it, and on the screen.
        QVERIFY2(!hilfe.intersects(box),
                 qPrintable(QStringLiteral("Hilfe %1,%2 %3x%4 über der Meldung %5,%6 %7x%8")
                                .arg(hilfe.x())
                                .arg(hilfe.y())
                                .arg(hilfe.width())
                                .arg(hilfe.height())
                                .arg(box.x())
                                .arg(box.y())
                                .arg(box.width())
                                .arg(box.height())));
        const QRect schirm = dialog.screen()->availableGeometry();
        // The left, right and top edges lie within the screen's available area.
        QVERIFY(hilfe.left() >= schirm.left() && hilfe.right() <= schirm.right() && hilfe.top() >= schirm.top());

        HilfeFenster::zeige(1001);
        // Shown again without a parent, the same window drops back to non-modal.
        QCOMPARE(f->windowModality(), Qt::NonModal); // from the main window an ordinary window again
    }

    void ohneHilfeDateiEinHinweis()
    {
        QTemporaryDir ordner;
        const QString keineHilfe = ordner.filePath(QStringLiteral("VELDRAHilfe.rcc"));
        // The one-byte file stands where the help file is looked for, but it cannot be loaded.
        anlegen(keineHilfe);
        QVERIFY(!HilfeFenster::hilfeDateiSetzen(keineHilfe));
        // A failed set leaves no file in use and no contexts, not those of the file loaded before.
        QVERIFY(HilfeFenster::hilfeDateiInGebrauch().isEmpty());
        QVERIFY(HilfeFenster::kontexte().isEmpty());
        HilfeFenster* f = HilfeFenster::zeige(1003);
        QCOMPARE(f->kontext(), 0);
        // Without topics, any context shows this notice page, with context 0 and an empty topic
        // list.
        QCOMPARE(f->titel(), QStringLiteral("Keine Hilfe verfügbar"));
        QCOMPARE(w<QListWidget>(f, "ListeThemen")->count(), 0);
        // An empty path is rejected too.
        QVERIFY(!HilfeFenster::hilfeDateiSetzen(QString()));

        // The file found again brings the topics back into the open window.
        QVERIFY(HilfeFenster::hilfeDateiSetzen(m_hilfeDatei));
        // The open window gets its list refilled without being reopened.
        QCOMPARE(w<QListWidget>(f, "ListeThemen")->count(), HilfeFenster::kontexte().size());
        HilfeFenster::zeige(1003);
        QCOMPARE(f->kontext(), 1003);
    }
};

// QTEST_MAIN builds the application object and runs each private slot, with initTestCase before
// the first and cleanupTestCase after the last.
QTEST_MAIN(HilfeFensterTest)
#include "HilfeFensterTest.moc"
