#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// An INI file in Windows-1252, read and written the way the options file needs it: sections and keys
// found regardless of case (keys with umlauts as they stand), and a save that changes only the lines of
// the keys set, appends missing keys to their section and keeps everything else, comments, unknown
// keys and lines without "=" included, in its order. Lines end in CR LF.
class IniDatei {
public:
    IniDatei() = default;

    // A missing file gives an empty INI, so every value is its default. A file that exists but cannot be
    // read throws VeldraFehler naming it.
    static IniDatei laden(const QString& pfad);
    static IniDatei ausBytes(QByteArrayView bytes);

    bool enthaelt(QStringView abschnitt, QStringView schluessel) const;
    QStringList abschnitte() const;
    QStringList schluessel(QStringView abschnitt) const;

    // The value with blanks around it removed, and one pair of enclosing quotes.
    QString text(QStringView abschnitt, QStringView schluessel, const QString& vorgabe = {}) const;
    // A whole number, decimal or hexadecimal ("0x1F", "$1F"); anything else gives the default.
    int zahl(QStringView abschnitt, QStringView schluessel, int vorgabe) const;
    // True for any non-zero number; a value that is no number gives the default.
    bool schalter(QStringView abschnitt, QStringView schluessel, bool vorgabe) const;

    // A value with a line break cannot stand in an INI line and throws VeldraFehler; one with blanks at
    // an end or in quotes is written in quotes so that it reads back as it was.
    void setzeText(QStringView abschnitt, QStringView schluessel, const QString& wert);
    void setzeZahl(QStringView abschnitt, QStringView schluessel, int wert);
    void setzeSchalter(QStringView abschnitt, QStringView schluessel, bool wert); // "1" or "0"

    QByteArray alsBytes() const;
    // Whole or not at all, through dateiSchreiben.
    void speichern(const QString& pfad) const;

private:
    enum class Art { Sonstiges, Abschnitt, Eintrag };
    struct Zeile {
        QString text; // as it stands in the file
        Art art = Art::Sonstiges;
        QString name; // section or key name
        QString wert; // entries: the value as read
    };

    static Zeile zerlegen(QString text);
    int abschnittZeile(QStringView abschnitt) const;
    int abschnittEnde(int kopfZeile) const;
    int eintragZeile(QStringView abschnitt, QStringView schluessel) const;

    std::vector<Zeile> m_zeilen;
};
