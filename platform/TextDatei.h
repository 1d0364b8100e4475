#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

// Splits at CR LF, at a lone CR and at a lone LF. A break at the very end makes no further line unless
// leereLetzteZeile is set (the XML view's way: there it gives a further, empty last line).
QList<QByteArrayView> zeilenTeilen(QByteArrayView bytes, bool leereLetzteZeile = false);

// The first line break of the bytes: "\r\n", "\r" or "\n"; empty when there is none.
QByteArray ersterZeilenumbruch(QByteArrayView bytes);

// The German reason for a system error number: "Zugriff verweigert", "Datenträger voll", "Ordner nicht
// gefunden" and the like.
QString systemGrund(int fehlerNummer);

// Reads a whole file. Throws VeldraFehler "Datei %1 kann nicht geöffnet werden. %2." with the German reason.
QByteArray dateiLesen(const QString& pfad);

// Writes the file whole or not at all: a temporary file in the same folder, renamed over the target.
// Throws VeldraFehler naming the file and the German reason; the old file then stays as it was.
void dateiSchreiben(const QString& pfad, QByteArrayView inhalt);

// The same for content made piece by piece: erzeugen hands each piece to the function it gets, so a large
// file needs no second copy of itself in memory. Whatever erzeugen throws leaves the old file as it was.
using DateiTeilSchreiben = std::function<void(QByteArrayView teil)>;
void dateiSchreiben(const QString& pfad, const std::function<void(const DateiTeilSchreiben&)>& erzeugen);

// For a file that a library writes under a name of its own choosing (a PDF through the printer): the library
// writes to pfad(), a temporary file beside the target, and uebernehmen() puts it in place of the target in one
// step. Until then the target stays as it was; a ZwischenDatei dropped without uebernehmen() removes its file.
// Throws VeldraFehler naming the target and the German reason.
class ZwischenDatei {
public:
    explicit ZwischenDatei(const QString& ziel);
    ~ZwischenDatei();
    ZwischenDatei(const ZwischenDatei&) = delete;
    ZwischenDatei& operator=(const ZwischenDatei&) = delete;

    const QString& pfad() const { return m_pfad; }
    // Flushes the temporary file to the disk and renames it over the target.
    void uebernehmen();

private:
    QString m_ziel;
    QString m_pfad;
    bool m_aktiv = true;
};

// Lines in Windows-1252, each followed by CR LF; with ohneLetztenUmbruch the last one is not.
QByteArray zeilenAlsWin1252(const QStringList& zeilen, bool ohneLetztenUmbruch = false);
