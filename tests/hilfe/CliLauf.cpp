/*
 * Starts a program with QProcess and waits up to 180000 ms, three minutes. It returns the exit
 * code, the output bytes and whether the program ended abnormally; alsText turns those bytes into
 * UTF-8 strings.
 */
#include "tests/hilfe/CliLauf.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace testhilfe {

CliLaufBytes programmLaufen(const QString& programm, const QStringList& argumente,
                            const std::function<void()>& vorbereiten, const QStringList& umgebung)
{
    QProcess p;
    if (vorbereiten)
        p.setChildProcessModifier(vorbereiten);
    if (!umgebung.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& e : umgebung)
            env.insert(e.section(u'=', 0, 0), e.section(u'=', 1));
        p.setProcessEnvironment(env);
    }
    p.start(programm, argumente);
    // Output is read only after the wait, so all of it is collected at once.
    p.waitForFinished(180000);
    return {p.exitCode(), p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString(),
            p.exitStatus() != QProcess::NormalExit};
}

CliLauf alsText(const CliLaufBytes& lauf)
{
    return {lauf.code, QString::fromUtf8(lauf.aus.data(), qsizetype(lauf.aus.size())),
            QString::fromUtf8(lauf.fehler.data(), qsizetype(lauf.fehler.size())), lauf.abgestuerzt};
}

} // namespace testhilfe
