/*
 * Exercises the about dialog with Qt Test: its labels and buttons, the website link, and the
 * update check run against a local HTTP server. TestServer accepts loopback connections, records
 * each request line and either writes one fixed answer or stays silent, so timeouts and cancelling
 * can be tested. Browser takes URLs in place of the desktop handler, and SkriptDialoge records the
 * dialogs the box would show; init resets it before each test. The update tests compare the temp
 * files matching the update-info pattern before and after a check, to show the downloaded copy is
 * removed. Each *_data table feeds rows to the test function of the same name through QFETCH.
 */
#include "app/AboutBox.h"
#include "app/UpdatePruefung.h"
#include "platform/Dialoge.h"

#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {

// A tiny HTTP server on the loopback address that gives one canned answer to every request, or none.
class TestServer : public QObject {
    Q_OBJECT
public:
    // Listening on port 0 lets the system pick a free port, which adresse reads later. If
    // listening fails, the whole run aborts, since no server case could work. With schweigt set,
    // requests are still recorded but never answered.
    explicit TestServer(QByteArray antwort, bool schweigt = false) : m_antwort(std::move(antwort)), m_schweigt(schweigt)
    {
        connect(&m_server, &QTcpServer::newConnection, this, &TestServer::verbindung);
        if (!m_server.listen(QHostAddress::LocalHost, 0))
            qFatal("Testserver startet nicht");
    }
    QString adresse() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    // Returns an empty array until some request has sent its full headers.
    QByteArray ersteAnfrageZeile() const { return m_anfragen.isEmpty() ? QByteArray() : m_anfragen.first(); }
    int anfragen() const { return int(m_anfragen.size()); }

    // Builds a full HTTP/1.1 response whose Content-Length is taken from inhalt. For example,
    // mit(404, "Not Found", "<html>weg</html>") gives the status line "HTTP/1.1 404 Not Found" and
    // Content-Length 16. Connection: close tells the client that the body ends when the socket
    // closes.
    static QByteArray mit(int status, const QByteArray& grund, const QByteArray& inhalt)
    {
        return "HTTP/1.1 " + QByteArray::number(status) + ' ' + grund
            + "\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: "
            + QByteArray::number(inhalt.size()) + "\r\n\r\n" + inhalt;
    }

private:
    void verbindung()
    {
        // One newConnection signal may stand for several waiting sockets, so the loop drains all
        // of them.
        while (QTcpSocket* s = m_server.nextPendingConnection()) {
            connect(s, &QTcpSocket::readyRead, this, [this, s] {
                // Requests can arrive in pieces, so bytes are gathered per socket until the blank
                // line ending the headers appears. m_beantwortet keeps a socket that goes on
                // sending from being counted or answered twice.
                m_gelesen[s] += s->readAll();
                if (!m_gelesen[s].contains("\r\n\r\n") || m_beantwortet.contains(s))
                    return;
                m_beantwortet << s;
                // The request line is the text up to the first CRLF, for example "GET
                // /QZUpdateInformationen.txt HTTP/1.1".
                m_anfragen << m_gelesen[s].left(m_gelesen[s].indexOf("\r\n"));
                // A silent server leaves the socket open, so the client waits until its own time
                // limit runs out or the user cancels.
                if (m_schweigt)
                    return;
                s->write(m_antwort);
                // Closing after the write matches the Connection: close header and ends the body
                // for the client.
                s->disconnectFromHost();
            });
        }
    }

    QTcpServer m_server;
    QByteArray m_antwort;
    bool m_schweigt;
    // Keyed by socket pointer; entries are kept for the whole life of the server.
    QHash<QTcpSocket*, QByteArray> m_gelesen;
    QSet<QTcpSocket*> m_beantwortet;
    QList<QByteArray> m_anfragen;
};

// Takes the URLs the box hands to the desktop, so no browser starts.
class Browser : public QObject {
    Q_OBJECT
public:
    // Holds the URLs in the order they were clicked; the webseite test compares this list with the
    // expected one.
    QList<QUrl> geoeffnet;
public slots:
    // QDesktopServices calls this by its name "oeffne", so it must stay a slot taking a QUrl.
    void oeffne(const QUrl& url) { geoeffnet << url; }
};

QStringList eigeneTemporaereDateien()
{
    // Lists files in the system temp directory whose names start with QZUpdateInformationen,
    // hidden ones included.
    return QDir(QDir::tempPath()).entryList({QStringLiteral("QZUpdateInformationen*")}, QDir::Files | QDir::Hidden);
}

// A port on which nobody listens: taken from the system and given back at once.
quint16 geschlossenerPort()
{
    QTcpServer s;
    // The port is released by close, so a connection to it is refused unless another process takes
    // it in the meantime.
    s.listen(QHostAddress::LocalHost, 0);
    const quint16 port = s.serverPort();
    s.close();
    return port;
}

} // namespace

class AboutBoxTest : public QObject {
    Q_OBJECT

private:
    SkriptDialoge dialoge;

    // Finds a child widget by objectName. A missing widget aborts the run with its name instead of
    // failing later on a null pointer.
    template <typename T>
    static T* w(QWidget* box, const char* name)
    {
        T* widget = box->findChild<T*>(QString::fromLatin1(name));
        if (!widget)
            qFatal("Widget %s fehlt", name);
        return widget;
    }
    // Returns null when no progress dialog exists, so the tests use it both to see the dialog
    // shown and to see it gone.
    static QProgressDialog* fortschritt(QWidget* box)
    {
        return box->findChild<QProgressDialog*>(QStringLiteral("FortschrittUpdate"));
    }

private slots:
    // A fresh recorder per test makes protokoll and texte start empty.
    void init() { dialoge = SkriptDialoge(); }

    // Each row maps raw file content to the announced version and to the message built from the
    // same bytes.
    void versionAusDenUpdateInformationen_data()
    {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("meldung");
        const QString keinUpdate = QStringLiteral("Aktuell ist kein Update verfügbar");
        const QString ohneVersion = QStringLiteral("Die Update-Informationen enthalten keine Versionsangabe.");
        const QString fehler = QStringLiteral("Fehler beim Prüfen der Update-Informationen");

        QTest::newRow("gleiche Version") << QByteArray("Versionen\r\nStand 2024\r\nVELDRA 1.0.1.0\r\n") << "1.0.1.0"
                                         << keinUpdate;
        QTest::newRow("neuere Version") << QByteArray("Versionen\r\nVELDRA 1.0.2.0") << "1.0.2.0"
                                        << "Im Internet liegt ein Update auf Version 1.0.2.0 vor";
        // Compared as text: a lower number counts as an update too.
        QTest::newRow("aeltere Version") << QByteArray("Versionen\nVELDRA 1.0.0.9") << "1.0.0.9"
                                         << "Im Internet liegt ein Update auf Version 1.0.0.9 vor";
        QTest::newRow("letzte Versionszeile zaehlt")
            << QByteArray("Kopf\r\nVELDRA 1.0.2.0\rVELDRA 1.0.3.0\nnur Text\n") << "1.0.3.0"
            << "Im Internet liegt ein Update auf Version 1.0.3.0 vor";
        // The first line is skipped, so a version given only there counts as no version.
        QTest::newRow("erste Zeile wird nicht gelesen") << QByteArray("VELDRA 1.0.2.0\r\n") << "" << ohneVersion;
        // The name must match in upper case; lower case is treated as no version line.
        QTest::newRow("Gross- und Kleinschreibung") << QByteArray("Kopf\nveldra 1.0.2.0\n") << "" << ohneVersion;
        QTest::newRow("Name ohne Version") << QByteArray("Kopf\nVELDRA") << "" << ohneVersion;
        QTest::newRow("nur eine leere Zeile") << QByteArray("\r\n") << "" << ohneVersion;
        // Empty content is reported as an error, while "\r\n" (one empty line) only yields the
        // no-version message.
        QTest::newRow("leer") << QByteArray() << "" << fehler;
    }
    void versionAusDenUpdateInformationen()
    {
        QFETCH(QByteArray, inhalt);
        QFETCH(QString, version);
        QFETCH(QString, meldung);
        QCOMPARE(angekuendigteVersion(inhalt), version);
        QCOMPARE(updateMeldung(inhalt), meldung);
    }

    // updateAdresse trims spaces, adds http when the scheme is missing and appends the file name
    // after exactly one slash. Any other scheme, or a URL without a host, gives an empty URL.
    void adresseDerUpdateInformationen_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("url"); // empty: not usable
        QTest::newRow("Server mit Port") << "http://127.0.0.1:8080"
                                         << "http://127.0.0.1:8080/QZUpdateInformationen.txt";
        QTest::newRow("Schraegstrich am Ende") << "http://127.0.0.1:8080/"
                                               << "http://127.0.0.1:8080/QZUpdateInformationen.txt";
        QTest::newRow("Ordner") << " https://updates.example.de/veldra/ "
                                << "https://updates.example.de/veldra/QZUpdateInformationen.txt";
        QTest::newRow("ohne Schema") << "updates.example.de"
                                     << "http://updates.example.de/QZUpdateInformationen.txt";
        QTest::newRow("anderes Schema") << "ftp://updates.example.de"
                                        << "";
        QTest::newRow("ohne Rechner") << "http://"
                                      << "";
    }
    void adresseDerUpdateInformationen()
    {
        QFETCH(QString, server);
        QFETCH(QString, url);
        QCOMPARE(updateAdresse(server).toString(), url);
    }

    // The box must be fixed in size (minimum equals maximum) and centred on the available screen
    // area within 2 pixels, measured as Manhattan length.
    void infoFenster()
    {
        TAboutBox box(QStringLiteral("https://www.veldra.example"), QString(), dialoge);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QCOMPARE(box.windowTitle(), QStringLiteral("Info"));
        QCOMPARE(box.minimumSize(), box.maximumSize());
        const QPoint mitte = box.screen()->availableGeometry().center();
        QVERIFY2((box.frameGeometry().center() - mitte).manhattanLength() <= 2, "nicht in der Mitte des Bildschirms");

        QCOMPARE(w<QLabel>(&box, "ProductName")->text(), QStringLiteral("VELDRA"));
        QCOMPARE(w<QLabel>(&box, "Version")->text(), QStringLiteral("Version 1.0.1.0"));
        for (const char* name : {"ProductName", "Version"})
            QCOMPARE(w<QLabel>(&box, name)->font().pixelSize(), 19);
        QVERIFY(w<QLabel>(&box, "Copyright")->text().contains(QStringLiteral("© VELDRA-Entwicklung")));
        QVERIFY(!w<QLabel>(&box, "ProgramIcon")->pixmap().isNull());
        QVERIFY(w<QPushButton>(&box, "OKButton")->isDefault());
        QCOMPARE(w<QPushButton>(&box, "BtnUpdate")->text(), QStringLiteral("Auf Updates prüfen"));

        // Help must record exactly one "hilfe" entry with context 6001 and leave the box open.
        QTest::mouseClick(w<QPushButton>(&box, "BtnHilfe"), Qt::LeftButton);
        QCOMPARE(dialoge.protokoll().size(), size_t(1));
        QCOMPARE(dialoge.protokoll()[0].art, QStringLiteral("hilfe"));
        QCOMPARE(dialoge.protokoll()[0].hilfeKontext, 6001);
        QVERIFY(box.isVisible()); // help leaves the box open

        QTest::mouseClick(w<QPushButton>(&box, "OKButton"), Qt::LeftButton);
        QVERIFY(!box.isVisible());
        QCOMPARE(box.result(), int(QDialog::Accepted));
    }

    // The label shows the setting unchanged, and only the opened URL gains http when the scheme is
    // missing. An empty setting shows a placeholder and opens nothing. A file URL is shown, but
    // clicking it only gives an error message.
    void webseite_data()
    {
        QTest::addColumn<QString>("einstellung");
        QTest::addColumn<QString>("anzeige");
        QTest::addColumn<QString>("geoeffnet"); // empty: nothing opened
        QTest::addColumn<QString>("meldung");
        QTest::newRow("Adresse") << "https://www.veldra.example/"
                                 << "https://www.veldra.example/"
                                 << "https://www.veldra.example/"
                                 << "";
        QTest::newRow("ohne Schema") << "www.veldra.example"
                                     << "www.veldra.example"
                                     << "http://www.veldra.example"
                                     << "";
        QTest::newRow("keine") << ""
                               << "keine Webseite eingestellt"
                               << ""
                               << "";
        QTest::newRow("kein Web") << "file:///etc/passwd"
                                  << "file:///etc/passwd"
                                  << ""
                                  << "Die Adresse der Webseite „file:///etc/passwd“ ist ungültig.";
    }
    void webseite()
    {
        QFETCH(QString, einstellung);
        QFETCH(QString, anzeige);
        QFETCH(QString, geoeffnet);
        QFETCH(QString, meldung);
        Browser browser;
        // The file scheme is routed to the browser as well, so the file row would be caught if the
        // box opened it.
        for (const char* schema : {"http", "https", "file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(schema), &browser, "oeffne");

        TAboutBox box(einstellung, QString(), dialoge);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        auto* link = w<QLabel>(&box, "LabInternet");
        QCOMPARE(link->text(), anzeige);
        // Link styling (underline, blue text, pointing hand) is expected for every non-empty
        // setting, the refused file URL included.
        const bool istLink = !einstellung.isEmpty();
        QCOMPARE(link->font().underline(), istLink);
        QCOMPARE(link->palette().color(QPalette::WindowText) == QColor(Qt::blue), istLink);
        QCOMPARE(link->cursor().shape(), istLink ? Qt::PointingHandCursor : Qt::ArrowCursor);

        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(browser.geoeffnet, geoeffnet.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(geoeffnet)});
        QCOMPARE(dialoge.texte(QStringLiteral("meldung")), meldung.isEmpty() ? QStringList() : QStringList{meldung});
        // Removing the handlers lets later tests use the default desktop handlers again.
        for (const char* schema : {"http", "https", "file"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(schema));
    }

    // Rows with status 200 go through the same parsing as above. Other statuses report code and
    // reason text.
    void updatePruefungGegenServer_data()
    {
        QTest::addColumn<QByteArray>("antwort"); // empty: the server answers nothing
        QTest::addColumn<QString>("meldung");
        QTest::newRow("kein Update") << TestServer::mit(200, "OK", "Versionen\r\nStand 2024\r\nVELDRA 1.0.1.0\r\n")
                                     << "Aktuell ist kein Update verfügbar";
        QTest::newRow("Update") << TestServer::mit(200, "OK", "Versionen\r\nVELDRA 1.0.2.0\r\n")
                                << "Im Internet liegt ein Update auf Version 1.0.2.0 vor";
        QTest::newRow("ohne Versionszeile") << TestServer::mit(200, "OK", "VELDRA 1.0.2.0\r\n")
                                            << "Die Update-Informationen enthalten keine Versionsangabe.";
        QTest::newRow("leere Antwort") << TestServer::mit(200, "OK", "")
                                       << "Fehler beim Prüfen der Update-Informationen";
        QTest::newRow("nicht gefunden")
            << TestServer::mit(404, "Not Found", "<html>weg</html>")
            << "Die Update-Informationen konnten nicht geladen werden: Der Server meldet den Fehler 404 Not Found.";
        QTest::newRow("Serverfehler") << TestServer::mit(500, "Internal Server Error", "")
                                      << "Die Update-Informationen konnten nicht geladen werden: Der Server meldet den "
                                         "Fehler 500 Internal Server Error.";
        // The header promises 100 body bytes, but only the 11 of "Versionen\r\n" arrive before the
        // socket closes, which must be reported as an early end.
        QTest::newRow("Verbindung bricht ab")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\nVersionen\r\n")
            << "Die Update-Informationen konnten nicht geladen werden: Der Server hat die Verbindung vorzeitig "
               "beendet.";
        // An empty answer makes the server silent. With the 400 ms limit set below, the expected
        // text still names 1 second.
        QTest::newRow("Zeitueberschreitung")
            << QByteArray()
            << "Der Update-Server hat nicht innerhalb von 1 Sekunde geantwortet. Die Prüfung wurde abgebrochen.";
    }
    void updatePruefungGegenServer()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(QString, meldung);
        const QStringList vorher = eigeneTemporaereDateien();
        TestServer server(antwort, antwort.isEmpty());
        TAboutBox box(QString(), server.adresse(), dialoge);
        // A short limit lets the timeout row finish long before the 10 second wait below gives up.
        box.setzeUpdateZeitlimit(400);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));

        QTest::mouseClick(w<QPushButton>(&box, "BtnUpdate"), Qt::LeftButton);
        // Right after the click, while the download runs, the temp file must already exist under a
        // name other than the fixed one.
        const QString datei = box.updatePruefung().temporaereDatei();
        QVERIFY(QFileInfo(datei).isFile());
        QVERIFY(!datei.endsWith(QStringLiteral("/QZUpdateInformationen.txt"))); // never the guessable name
        QVERIFY(fortschritt(&box) && fortschritt(&box)->isVisible());

        // Waits up to 10 seconds for exactly one dialog text of any kind; the next line checks
        // that it was a plain message.
        QTRY_COMPARE_WITH_TIMEOUT(dialoge.texte(), QStringList{meldung}, 10000);
        QCOMPARE(dialoge.texte(QStringLiteral("meldung")).size(), 1); // a plain message box
        // Exactly one GET must reach the server, for the file at the root path.
        QCOMPARE(server.anfragen(), 1);
        QCOMPARE(server.ersteAnfrageZeile(), QByteArray("GET /QZUpdateInformationen.txt HTTP/1.1"));
        // After the result, both the download's file and any other matching leftover must be gone.
        QVERIFY(!QFile::exists(datei));
        QCOMPARE(eigeneTemporaereDateien(), vorher);
        // The progress dialog may go away only after the message, so the check retries for up to 2
        // seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!fortschritt(&box), 2000);
        QVERIFY(!box.updatePruefung().laeuft());
    }

    void updateServerNichtErreichbar()
    {
        const quint16 port = geschlossenerPort();
        // The box is never shown, so the check must also work without a visible window. A refused
        // connection must name host and port in the message.
        TAboutBox box(QString(), QStringLiteral("http://127.0.0.1:%1").arg(port), dialoge);
        QTest::mouseClick(w<QPushButton>(&box, "BtnUpdate"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(dialoge.texte(),
                                  QStringList{QStringLiteral("Die Update-Informationen konnten nicht geladen werden: "
                                                             "Der Server 127.0.0.1:%1 lehnt die Verbindung ab.")
                                                  .arg(port)},
                                  10000);
        QVERIFY(!box.updatePruefung().laeuft());
    }

    void updatePruefungAbbrechen()
    {
        const QStringList vorher = eigeneTemporaereDateien();
        TestServer server({}, true);
        TAboutBox box(QString(), server.adresse(), dialoge);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QTest::mouseClick(w<QPushButton>(&box, "BtnUpdate"), Qt::LeftButton);
        QProgressDialog* f = fortschritt(&box);
        QVERIFY(f);
        // Waiting until the server has seen the request makes the cancel hit a running download.
        QTRY_COMPARE_WITH_TIMEOUT(server.anfragen(), 1, 5000);
        QVERIFY(box.updatePruefung().laeuft());
        // The progress dialog's only push button is taken to be its cancel button.
        auto* abbrechen = f->findChild<QPushButton*>();
        QVERIFY(abbrechen);
        QCOMPARE(abbrechen->text(), QStringLiteral("Abbrechen"));
        QTest::mouseClick(abbrechen, Qt::LeftButton);

        QTRY_VERIFY_WITH_TIMEOUT(!box.updatePruefung().laeuft(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!fortschritt(&box), 2000);
        QVERIFY(dialoge.protokoll().empty()); // cancelled by the user: nothing to say
        QCOMPARE(eigeneTemporaereDateien(), vorher);
        QVERIFY(box.isVisible());
    }

    // Destroys the box while the silent server holds its request open. Afterwards no dialog may
    // appear and no temp file may stay.
    void boxWaehrendDerPruefungZerstoert()
    {
        const QStringList vorher = eigeneTemporaereDateien();
        TestServer server({}, true);
        {
            TAboutBox box(QString(), server.adresse(), dialoge);
            QTest::mouseClick(w<QPushButton>(&box, "BtnUpdate"), Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(server.anfragen(), 1, 5000);
        }
        // The short wait lets queued events run after the box is gone.
        QTest::qWait(50); // a queued result must find nobody and say nothing
        QVERIFY(dialoge.protokoll().empty());
        QCOMPARE(eigeneTemporaereDateien(), vorher);
    }

    void ohneUpdateServerWirdNichtsGeholt()
    {
        const QStringList vorher = eigeneTemporaereDateien();
        // A server setting of only spaces counts as none. It gives a message but starts no
        // download, shows no progress dialog and writes no temp file.
        TAboutBox box(QString(), QStringLiteral("  "), dialoge);
        QTest::mouseClick(w<QPushButton>(&box, "BtnUpdate"), Qt::LeftButton);
        QCOMPARE(dialoge.texte(QStringLiteral("meldung")),
                 QStringList{QStringLiteral("Es ist kein Update-Server eingestellt.")});
        QVERIFY(!box.updatePruefung().laeuft());
        QVERIFY(!fortschritt(&box));
        QCOMPARE(eigeneTemporaereDateien(), vorher);
    }
};

// QTEST_MAIN creates the application object and runs every private slot as a test. The moc include
// is needed because the Q_OBJECT classes are declared in this .cpp file.
QTEST_MAIN(AboutBoxTest)
#include "AboutBoxTest.moc"
