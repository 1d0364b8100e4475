/*
 * Lets GoogleTest print QString and QStringList values as quoted text when an expectation on them
 * fails.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <ostream>

// Readable failure output for Qt strings in GoogleTest.
inline void PrintTo(const QString& text, std::ostream* aus)
{
    *aus << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& texte, std::ostream* aus)
{
    *aus << '[';
    // A comma goes before every element except the first.
    for (qsizetype i = 0; i < texte.size(); ++i)
        *aus << (i ? ", \"" : "\"") << texte[i].toStdString() << '"';
    *aus << ']';
}
