#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// Printouts are checked through their PDF, read back with the poppler tools.
namespace pdf {

inline QString ausfuehren(const QString& programm, const QStringList& argumente)
{
    QProcess p;
    p.start(programm, argumente);
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return QStringLiteral("<%1 fehlgeschlagen: %2>").arg(programm, QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The page count from pdfinfo; -1 when the file cannot be read.
inline int seiten(const QString& datei)
{
    for (const QString& zeile : ausfuehren(QStringLiteral("pdfinfo"), {datei}).split(u'\n'))
        if (zeile.startsWith(QStringLiteral("Pages:")))
            return zeile.mid(6).trimmed().toInt();
    return -1;
}

// The size of the first page in points as pdfinfo gives it, e.g. "842 x 595".
inline QString seitengroesse(const QString& datei)
{
    for (const QString& zeile : ausfuehren(QStringLiteral("pdfinfo"), {datei}).split(u'\n'))
        if (zeile.startsWith(QStringLiteral("Page size:")))
            return zeile.mid(10).trimmed().section(QStringLiteral(" pts"), 0, 0);
    return {};
}

// The text of one page (from 1) as pdftotext -layout lays it out.
inline QString text(const QString& datei, int seite)
{
    const QString s = QString::number(seite);
    return ausfuehren(
        QStringLiteral("pdftotext"),
        {QStringLiteral("-layout"), QStringLiteral("-f"), s, QStringLiteral("-l"), s, datei, QStringLiteral("-")});
}

// The lines of a page's text, trailing blanks and empty lines dropped.
inline QStringList zeilen(const QString& datei, int seite)
{
    QStringList ergebnis;
    for (QString zeile : text(datei, seite).split(u'\n')) {
        while (zeile.endsWith(u' ') || zeile.endsWith(u'\f'))
            zeile.chop(1);
        if (!zeile.isEmpty())
            ergebnis << zeile;
    }
    return ergebnis;
}

// The words of a page with their boxes in points, from pdftotext -bbox.
struct Wort {
    QString text;
    double xMin, yMin, xMax, yMax;
};

inline QList<Wort> woerter(const QString& datei, int seite)
{
    const QString s = QString::number(seite);
    const QString html = ausfuehren(
        QStringLiteral("pdftotext"),
        {QStringLiteral("-bbox"), QStringLiteral("-f"), s, QStringLiteral("-l"), s, datei, QStringLiteral("-")});
    static const QRegularExpression muster(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<Wort> ergebnis;
    for (auto it = muster.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        QString text = m.captured(5);
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
            .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        ergebnis.append({text, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble()});
    }
    return ergebnis;
}

// The first word of that text on the page; xMin -1 when there is none.
inline Wort wort(const QString& datei, int seite, const QString& text)
{
    for (const Wort& w : woerter(datei, seite))
        if (w.text == text)
            return w;
    return {text, -1, -1, -1, -1};
}

// pdffonts: the fonts and whether each is embedded.
inline QString schriften(const QString& datei)
{
    return ausfuehren(QStringLiteral("pdffonts"), {datei});
}

} // namespace pdf
