// A second program on the same journal, for the tests of what happens between programs:
//   protokoll_helfer anhaengen DIR N MARKE   appends N entries whose file names carry MARKE
//   protokoll_helfer haengen DIR            begins an entry and waits inside its transaction until killed
#include "ProtokollTestDaten.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 3)
        return 2;
    DateiProtokoll protokoll(a[2]);
    const QStringList datensaetze{QStringLiteral("Erika Mustermann;DE89370400440532013000;1.234,50;Lohn")};
    try {
        if (a[1] == QLatin1String("anhaengen") && a.size() == 5) {
            for (int i = 0; i < a[3].toInt(); ++i)
                protokoll.eintragen(protokollEintrag(QStringLiteral("/tmp/%1-%2.xml").arg(a[4]).arg(i), datensaetze,
                                                     QDateTime::currentDateTime()));
            return 0;
        }
        if (a[1] == QLatin1String("haengen")) {
            protokoll.eintragen(
                protokollEintrag(QStringLiteral("/tmp/halb.xml"), datensaetze, QDateTime::currentDateTime()), [] {
                    std::puts("bereit");
                    std::fflush(stdout);
                    for (;;)
                        QThread::sleep(1);
                });
            return 0;
        }
    } catch (const VeldraFehler& f) {
        std::fprintf(stderr, "%s\n", f.what());
        return 1;
    }
    return 2;
}
