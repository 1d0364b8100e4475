#pragma once

#include "platform/VeldraFehler.h"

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

// Reads a whole file. Throws VeldraFehler "Datei %1 kann nicht geöffnet werden. %2." with the German reason
// ("Datei nicht gefunden" when the folder exists, "Ordner nicht gefunden" when it does not). With hoechstens
// (bytes) a larger file is refused before it is read: "Die Datei %1 ist zu groß oder beschädigt."
QByteArray dateiLesen(const QString& pfad, qint64 hoechstens = -1);

// A file read in pieces, with the same German reasons as dateiLesen for every failure.
class EingabeDatei {
public:
    explicit EingabeDatei(const QString& pfad);
    ~EingabeDatei();
    EingabeDatei(const EingabeDatei&) = delete;
    EingabeDatei& operator=(const EingabeDatei&) = delete;

    // The size of an ordinary file; -1 for anything else (a pipe).
    qint64 groesse() const { return m_groesse; }
    // Up to hoechstens bytes into ziel; 0 at the end.
    qsizetype lesen(char* ziel, qsizetype hoechstens);
    // Reading goes on at this byte.
    void springen(qint64 position);

private:
    QString m_pfad;
    int m_fd = -1;
    qint64 m_groesse = -1;
};

// Writes the file whole or not at all: a temporary file in the same folder, renamed over the target.
// Throws VeldraFehler naming the file and the German reason; the old file then stays as it was.
void dateiSchreiben(const QString& pfad, QByteArrayView inhalt);

// The same for content made piece by piece: erzeugen hands each piece to the function it gets, so a large
// file needs no second copy of itself in memory. Whatever erzeugen throws leaves the old file as it was.
using DateiTeilSchreiben = std::function<void(QByteArrayView teil)>;
void dateiSchreiben(const QString& pfad, const std::function<void(const DateiTeilSchreiben&)>& erzeugen);

// Every file is written to a temporary file beside its target: "." + the target's name + "." + six letters or
// digits. A symbolic link is written through: the file it points to is replaced, the link stays. The temporary
// file is locked while it is written; one of the same target that nobody holds (left by a killed program) is
// removed when the target is next written.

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
    // Why a library could not write the file, as far as the system tells: "Datenträger voll" when the disk has
    // no room left, "Datei zu groß" under a file-size limit; empty when neither.
    QString schreibGrund() const;
    // "Die Datei %1 konnte nicht geschrieben werden. %2. Eine vorhandene Datei bleibt unverändert." with
    // schreibGrund(), or sonst when the system names no reason.
    VeldraFehler nichtGeschrieben(const QString& sonst) const;

private:
    QString m_ziel;
    QString m_wohin; // the file replaced: the target, or where its links lead
    QString m_pfad;
    int m_fd = -1;
    bool m_aktiv = true;
};

// A file-size limit (ulimit -f) ends a program by signal in the middle of a write, leaving its temporary file;
// ignored, the write fails with "Datei zu groß" and the clean-up runs. Both programs call this at their start.
void dateiGroessenSignalIgnorieren();

// Lines in Windows-1252, each followed by CR LF; with ohneLetztenUmbruch the last one is not.
QByteArray zeilenAlsWin1252(const QStringList& zeilen, bool ohneLetztenUmbruch = false);
