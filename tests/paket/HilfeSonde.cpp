// Preloaded (LD_PRELOAD) into the installed veldra by the installed-tree test, so that the program runs as
// installed, untouched. Once the main window is up it reports what a user would see: a message box, if start-up
// showed one; the working directory of the page "Optionen"; the bank code directory in the status bar; then it
// clicks "Hilfe" and reports the title of the topic shown, and ends the program the ordinary way.

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QTextBrowser>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

QWidget* fenster(const char* objektName)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(objektName) && w->isVisible())
            return w;
    return nullptr;
}

template <typename T>
QString text(QWidget* in, const char* name)
{
    const T* w = in->findChild<T*>(QString::fromLatin1(name));
    return w ? w->text() : QStringLiteral("(%1 fehlt)").arg(QLatin1String(name));
}

void melde(const char* was, const QString& wert)
{
    std::printf("%s: %s\n", was, wert.toUtf8().constData());
    std::fflush(stdout);
}

void nachsehen()
{
    static QElapsedTimer seitStart;
    if (!seitStart.isValid())
        seitStart.start();
    // Whatever start-up asked or said stops the probe: an installed program starts without a question.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
            melde("Meldung", box->text());
            std::_Exit(2);
        }
    }
    QWidget* haupt = fenster("HauptFenster");
    if (!haupt) {
        if (seitStart.elapsed() > 120000) {
            melde("Fehler", QStringLiteral("kein Hauptfenster nach zwei Minuten"));
            std::_Exit(3);
        }
        return;
    }
    melde("Arbeitsverzeichnis", text<QLabel>(haupt, "PnlArbeitsverzeichnis"));
    melde("Verzeichnis", text<QLabel>(haupt, "StatusBLZVerzeichnis"));
    auto* hilfe = haupt->findChild<QAbstractButton*>(QStringLiteral("BtnHilfe"));
    if (!hilfe) {
        melde("Fehler", QStringLiteral("keine Schaltfläche BtnHilfe"));
        std::_Exit(3);
    }
    hilfe->click();
    QWidget* hilfeFenster = fenster("HilfeFenster");
    auto* thema = hilfeFenster ? hilfeFenster->findChild<QTextBrowser*>(QStringLiteral("HilfeText")) : nullptr;
    melde("Hilfe", thema ? thema->documentTitle() : QStringLiteral("(kein Hilfefenster)"));
    QApplication::quit();
}

void starten()
{
    // Called while the application object is being made: the timer starts with the first event loop, that of
    // a message box during start-up or the program's own.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            auto* takt = new QTimer(QCoreApplication::instance());
            takt->setInterval(100);
            // Once the main window has been handled, quit() ends the loop; the timer must not find it again.
            QObject::connect(takt, &QTimer::timeout, [takt] {
                nachsehen();
                if (fenster("HauptFenster"))
                    takt->stop();
            });
            takt->start();
        },
        Qt::QueuedConnection);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(starten)
