#include "platform/TextDatei.h"

#include "platform/VeldraFehler.h"
#include "platform/Win1252.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

QList<QByteArrayView> zeilenTeilen(QByteArrayView bytes, bool leereLetzteZeile)
{
    QList<QByteArrayView> zeilen;
    const qsizetype n = bytes.size();
    qsizetype anfang = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        zeilen.append(bytes.sliced(anfang, i - anfang));
        if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n')
            ++i;
        anfang = i + 1;
    }
    if (anfang < n || leereLetzteZeile)
        zeilen.append(bytes.sliced(anfang));
    return zeilen;
}

QByteArray ersterZeilenumbruch(QByteArrayView bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n')
            return "\n";
        if (bytes[i] == '\r')
            return (i + 1 < bytes.size() && bytes[i + 1] == '\n') ? "\r\n" : "\r";
    }
    return {};
}

QByteArray dateiLesen(const QString& pfad)
{
    QFile datei(pfad);
    if (QFileInfo(pfad).isDir() || !datei.open(QIODevice::ReadOnly))
        throw VeldraFehler(QStringLiteral("Datei %1 kann nicht geöffnet werden. %2")
                               .arg(pfad, QFileInfo(pfad).isDir() ? QStringLiteral("Das ist ein Ordner.") : datei.errorString()));
    QByteArray inhalt = datei.readAll();
    if (datei.error() != QFileDevice::NoError)
        throw VeldraFehler(QStringLiteral("Datei %1 kann nicht gelesen werden. %2").arg(pfad, datei.errorString()));
    return inhalt;
}

void dateiSchreiben(const QString& pfad, QByteArrayView inhalt)
{
    // Renaming over a folder or a device would destroy it; only ordinary files are replaced.
    const QFileInfo info(pfad);
    if (info.exists() && !info.isFile())
        throw VeldraFehler(QStringLiteral("Die Datei %1 kann nicht erstellt werden. Unter diesem Namen steht keine gewöhnliche Datei.").arg(pfad));
    QSaveFile datei(pfad);
    // Without this, a folder we may not write into would make QSaveFile fall back to writing in place.
    datei.setDirectWriteFallback(false);
    if (!datei.open(QIODevice::WriteOnly))
        throw VeldraFehler(QStringLiteral("Die Datei %1 kann nicht erstellt werden. %2").arg(pfad, datei.errorString()));
    if (datei.write(inhalt.data(), inhalt.size()) != inhalt.size() || !datei.commit())
        throw VeldraFehler(QStringLiteral("Die Datei %1 konnte nicht geschrieben werden. %2 Eine vorhandene Datei bleibt unverändert.")
                               .arg(pfad, datei.errorString()));
}

QByteArray zeilenAlsWin1252(const QStringList& zeilen, bool ohneLetztenUmbruch)
{
    qsizetype groesse = 0;
    for (const QString& z : zeilen)
        groesse += z.size() + 2;
    QByteArray bytes;
    bytes.reserve(groesse);
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        bytes += inWin1252(zeilen[i]);
        if (!ohneLetztenUmbruch || i + 1 < zeilen.size())
            bytes += "\r\n";
    }
    return bytes;
}
