#include "app/HauptFenster.h"
#include "app/HilfeFenster.h"
#include "app/QtDialoge.h"
#include "platform/TextDatei.h"

#include "VeldraVersion.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstring>
#include <iostream>

int main(int argc, char** argv)
{
    dateiGroessenSignalIgnorieren();
    // Answered before Qt looks for a display, so that it works where no desktop runs.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << "VELDRA " VELDRA_VERSION "\n";
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VELDRA"));
    // No display name: Qt would append it to every window title ("VELDRA 1.0.1.0 — VELDRA").
    QApplication::setApplicationVersion(QStringLiteral(VELDRA_VERSION));
    // The desktop entry, so that the desktop shows the window with VELDRA's name and icon.
    QApplication::setDesktopFileName(QStringLiteral("de.veldra.veldra"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    // Qt's own dialogs (file dialog, context menus of the fields) in German.
    QTranslator qtDeutsch;
    if (qtDeutsch.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtDeutsch);

    // --optionen-ordner DIR: the options file of another installation, or of a test.
    QString optionenOrdner;
    const QStringList argumente = QApplication::arguments();
    if (const qsizetype i = argumente.indexOf(QStringLiteral("--optionen-ordner")); i > 0 && i + 1 < argumente.size())
        optionenOrdner = argumente[i + 1];

    QtDialoge dialoge;
    QObject::connect(&dialoge, &QtDialoge::hilfeAngefordert, [&](int kontext) {
        HilfeFenster::zeige(kontext,
                            QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                              : QApplication::activeWindow());
    });
    HauptFenster fenster(dialoge, optionenOrdner);
    dialoge.setzeEltern(&fenster);
    fenster.showMaximized();
    return app.exec();
}
