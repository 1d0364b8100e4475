#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <string>

namespace testhilfe {

// One run of veldra-cli: exit code, standard output and error as UTF-8 text.
struct CliLauf {
    int code = -1;
    QString aus, fehler;
    bool abgestuerzt = false; // ended by a signal, not by exit()
};

// The same with output and error as the bytes the program wrote, for tests that compare std::string.
struct CliLaufBytes {
    int code = -1;
    std::string aus, fehler;
    bool abgestuerzt = false;
};

// Runs a program and waits for it, at most three minutes. vorbereiten runs in the child before the program
// starts (limits); umgebung holds NAME=wert entries over the test's own environment.
CliLaufBytes programmLaufen(const QString& programm, const QStringList& argumente,
                            const std::function<void()>& vorbereiten = {}, const QStringList& umgebung = {});
CliLauf alsText(const CliLaufBytes& lauf);

#ifdef VELDRA_CLI
// The veldra-cli the test program was built with.
inline CliLauf veldraCli(const QStringList& argumente, const std::function<void()>& vorbereiten = {},
                         const QStringList& umgebung = {})
{
    return alsText(programmLaufen(QStringLiteral(VELDRA_CLI), argumente, vorbereiten, umgebung));
}

inline CliLaufBytes veldraCliBytes(const QStringList& argumente)
{
    return programmLaufen(QStringLiteral(VELDRA_CLI), argumente);
}
#endif

} // namespace testhilfe
