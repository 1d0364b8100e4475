#include "app/HauptFenster.h"
#include "app/QtDialoge.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VELDRA"));
    QApplication::setApplicationDisplayName(QStringLiteral("VELDRA"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.1.0"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    // Qt's own dialogs (file dialog, context menus of the fields) in German.
    QTranslator qtDeutsch;
    if (qtDeutsch.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtDeutsch);

    QtDialoge dialoge;
    HauptFenster fenster(dialoge);
    dialoge.setzeEltern(&fenster);
    fenster.showMaximized();
    return app.exec();
}
