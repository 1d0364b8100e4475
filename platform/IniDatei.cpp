/*
 * Keeps an INI file as a list of lines, each holding its text as read and a classification as
 * section header, entry or other line. Reading decodes every line from Windows-1252 and classifies
 * it with zerlegen. Lookups scan for the first header of a section and then for the first matching
 * key before the next header. Setters rewrite or insert single lines, so alsBytes gives back every
 * untouched line as it was read.
 */
#include "platform/IniDatei.h"

#include "platform/TextDatei.h"
#include "platform/VeldraFehler.h"
#include "platform/Win1252.h"

#include <QFileInfo>

namespace {

// Section and key names match regardless of case.
bool gleich(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// At least two characters, beginning and ending with the same quote, double or single: 'a' counts,
// "a' and a lone " do not.
bool inAnfuehrungszeichen(QStringView wert)
{
    return wert.size() >= 2 && (wert.front() == u'"' || wert.front() == u'\'') && wert.back() == wert.front();
}

bool hatZeilenumbruch(QStringView text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

} // namespace

// Classifies one line and keeps its full text so it can be written back unchanged. A header's name
// runs to the first "]", or to the line's end when there is none. Lines starting with ";" or "#"
// stay Sonstiges.
IniDatei::Zeile IniDatei::zerlegen(QString text)
{
    Zeile zeile;
    const QStringView inhalt = QStringView(text).trimmed();
    if (inhalt.startsWith(u'[')) {
        const qsizetype ende = inhalt.indexOf(u']');
        zeile.art = Art::Abschnitt;
        zeile.name = inhalt.sliced(1, (ende < 0 ? inhalt.size() : ende) - 1).trimmed().toString();
    } else if (!inhalt.startsWith(u';') && !inhalt.startsWith(u'#')) {
        const qsizetype gleichheit = inhalt.indexOf(u'=');
        // An entry needs "=" after a non-blank name; "=x" stays a plain line.
        if (gleichheit > 0 && !inhalt.first(gleichheit).trimmed().isEmpty()) {
            zeile.art = Art::Eintrag;
            zeile.name = inhalt.first(gleichheit).trimmed().toString();
            QStringView wert = inhalt.sliced(gleichheit + 1).trimmed();
            // One pair of quotes is removed and the blanks inside are kept: key = " a " gives the
            // value " a ".
            if (inAnfuehrungszeichen(wert))
                wert = wert.sliced(1, wert.size() - 2);
            zeile.wert = wert.toString();
        }
    }
    zeile.text = std::move(text);
    return zeile;
}

IniDatei IniDatei::ausBytes(QByteArrayView bytes)
{
    IniDatei ini;
    for (QByteArrayView z : zeilenTeilen(bytes))
        ini.m_zeilen.push_back(zerlegen(ausWin1252(z)));
    return ini;
}

IniDatei IniDatei::laden(const QString& pfad)
{
    if (!QFileInfo::exists(pfad))
        return {};
    return ausBytes(dateiLesen(pfad));
}

// Only the first header of a name counts, so a later section with the same name is never searched.
int IniDatei::abschnittZeile(QStringView abschnitt) const
{
    for (std::size_t i = 0; i < m_zeilen.size(); ++i) {
        if (m_zeilen[i].art == Art::Abschnitt && gleich(m_zeilen[i].name, abschnitt))
            return int(i);
    }
    return -1;
}

// Returns the index of the next header or the list's end. Entries before the first header belong
// to no section and are never found.
int IniDatei::abschnittEnde(int kopfZeile) const
{
    int i = kopfZeile + 1;
    while (i < int(m_zeilen.size()) && m_zeilen[i].art != Art::Abschnitt)
        ++i;
    return i;
}

int IniDatei::eintragZeile(QStringView abschnitt, QStringView schluessel) const
{
    const int kopf = abschnittZeile(abschnitt);
    if (kopf < 0)
        return -1;
    const int ende = abschnittEnde(kopf);
    for (int i = kopf + 1; i < ende; ++i) {
        if (m_zeilen[i].art == Art::Eintrag && gleich(m_zeilen[i].name, schluessel))
            return i;
    }
    return -1;
}

bool IniDatei::enthaelt(QStringView abschnitt, QStringView schluessel) const
{
    return eintragZeile(abschnitt, schluessel) >= 0;
}

QStringList IniDatei::abschnitte() const
{
    QStringList namen;
    for (const Zeile& z : m_zeilen) {
        if (z.art == Art::Abschnitt && !namen.contains(z.name, Qt::CaseInsensitive))
            namen << z.name;
    }
    return namen;
}

QStringList IniDatei::schluessel(QStringView abschnitt) const
{
    QStringList namen;
    const int kopf = abschnittZeile(abschnitt);
    if (kopf < 0)
        return namen;
    const int ende = abschnittEnde(kopf);
    for (int i = kopf + 1; i < ende; ++i) {
        if (m_zeilen[i].art == Art::Eintrag && !namen.contains(m_zeilen[i].name, Qt::CaseInsensitive))
            namen << m_zeilen[i].name;
    }
    return namen;
}

QString IniDatei::text(QStringView abschnitt, QStringView schluessel, const QString& vorgabe) const
{
    const int i = eintragZeile(abschnitt, schluessel);
    return i < 0 ? vorgabe : m_zeilen[i].wert;
}

int IniDatei::zahl(QStringView abschnitt, QStringView schluessel, int vorgabe) const
{
    const int i = eintragZeile(abschnitt, schluessel);
    if (i < 0)
        return vorgabe;
    const QString& wert = m_zeilen[i].wert;
    bool ok = false;
    int ergebnis = 0;
    // "0x1F" and "$1F" both give 31, and "12" gives 12. A bare "0x" or "$" falls to the decimal
    // branch and fails. Other characters or a value outside the int range give vorgabe.
    if (wert.size() > 2 && wert.startsWith(u'0') && (wert[1] == u'x' || wert[1] == u'X'))
        ergebnis = QStringView(wert).sliced(2).toInt(&ok, 16);
    else if (wert.size() > 1 && wert.startsWith(u'$'))
        ergebnis = QStringView(wert).sliced(1).toInt(&ok, 16);
    else
        ergebnis = wert.toInt(&ok, 10);
    return ok ? ergebnis : vorgabe;
}

bool IniDatei::schalter(QStringView abschnitt, QStringView schluessel, bool vorgabe) const
{
    // The default goes in as 1 or 0, so a non-numeric value such as "yes" yields vorgabe.
    return zahl(abschnitt, schluessel, vorgabe ? 1 : 0) != 0;
}

void IniDatei::setzeText(QStringView abschnitt, QStringView schluessel, const QString& wert)
{
    if (hatZeilenumbruch(wert))
        throw VeldraFehler(
            QStringLiteral(
                "Der Wert für „%1“ enthält einen Zeilenumbruch und kann nicht in die INI-Datei geschrieben werden.")
                .arg(schluessel.toString()));
    const QStringView name = schluessel.trimmed();
    const QStringView bereich = abschnitt.trimmed();
    // Names that zerlegen would read back as a header, a comment or a different key are refused
    // before anything changes. So is a section name that a "]" would cut short.
    if (name.isEmpty() || name.contains(u'=') || name.startsWith(u'[') || name.startsWith(u';') || name.startsWith(u'#')
        || hatZeilenumbruch(name) || bereich.isEmpty() || bereich.contains(u']') || hatZeilenumbruch(bereich))
        throw VeldraFehler(QStringLiteral("„%1“ in [%2] ist kein gültiger Name für einen INI-Eintrag.")
                               .arg(schluessel.toString(), abschnitt.toString()));

    // Reading takes blanks at the ends and enclosing quotes away; quotes around such a value keep it whole.
    const bool schuetzen = wert != QStringView(wert).trimmed() || inAnfuehrungszeichen(wert);
    // A value that begins with a blank is written inside double quotes, and 'x' becomes "'x'",
    // which reads back as 'x'.
    const QString geschrieben = schuetzen ? u'"' + wert + u'"' : wert;

    const int vorhanden = eintragZeile(bereich, name);
    if (vorhanden >= 0) {
        Zeile& z = m_zeilen[vorhanden];
        // Only this line's text changes, and the key keeps its spelling from the file.
        z.text = z.name + u'=' + geschrieben;
        z.wert = wert;
        return;
    }
    Zeile neu{name.toString() + u'=' + geschrieben, Art::Eintrag, name.toString(), wert};
    const int kopf = abschnittZeile(bereich);
    if (kopf >= 0) {
        // After the section's last entry, so that blank lines and comments before the next section stay there.
        int nach = kopf;
        const int ende = abschnittEnde(kopf);
        // When the section has no entry yet, nach stays at the header and the new line goes right
        // below it.
        for (int i = kopf + 1; i < ende; ++i) {
            if (m_zeilen[i].art == Art::Eintrag)
                nach = i;
        }
        m_zeilen.insert(m_zeilen.begin() + nach + 1, std::move(neu));
        return;
    }
    // A new section goes at the end, after a blank line unless the list is empty or already ends
    // in one.
    if (!m_zeilen.empty() && !m_zeilen.back().text.trimmed().isEmpty())
        m_zeilen.push_back(Zeile{});
    m_zeilen.push_back(Zeile{u'[' + bereich.toString() + u']', Art::Abschnitt, bereich.toString(), {}});
    m_zeilen.push_back(std::move(neu));
}

void IniDatei::setzeZahl(QStringView abschnitt, QStringView schluessel, int wert)
{
    setzeText(abschnitt, schluessel, QString::number(wert));
}

void IniDatei::setzeSchalter(QStringView abschnitt, QStringView schluessel, bool wert)
{
    setzeText(abschnitt, schluessel, wert ? QStringLiteral("1") : QStringLiteral("0"));
}

QByteArray IniDatei::alsBytes() const
{
    QStringList zeilen;
    zeilen.reserve(qsizetype(m_zeilen.size()));
    // Each line is written from its stored text, so a line that was not set comes out as it was
    // read.
    for (const Zeile& z : m_zeilen)
        zeilen << z.text;
    return zeilenAlsWin1252(zeilen);
}

void IniDatei::speichern(const QString& pfad) const
{
    dateiSchreiben(pfad, alsBytes());
}
