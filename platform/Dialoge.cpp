/*
 * SkriptDialoge stands in for the interactive dialogs. Each call appends an Eintrag to the
 * protocol and then, where an answer is needed, takes the oldest scripted answer from a queue. An
 * answer of the wrong type is still taken, and it counts as cancelled. DialogOrdner picks the
 * folder a file dialog starts in. It remembers, per kind of file, the folder of the last file
 * chosen. The scripted file dialogs go through it the same way: start when the dialog is recorded,
 * gewaehlt after an answer.
 */
#include "platform/Dialoge.h"

#include <QDir>
#include <QFileInfo>

namespace {
// Builds an Eintrag whose fields the callers reuse loosely: befundListe puts the title in
// vorschlag, eingabe in standardEndung.
SkriptDialoge::Eintrag eintrag(const char* art, const QString& text, int kontext = 0, const QString& vorschlag = {},
                               int filterIndex = 0, const QString& endung = {})
{
    SkriptDialoge::Eintrag e;
    e.art = QString::fromLatin1(art);
    e.text = text;
    e.hilfeKontext = kontext;
    e.vorschlag = vorschlag;
    e.filterIndex = filterIndex;
    e.standardEndung = endung;
    return e;
}
} // namespace

QStringList SkriptDialoge::texte(const QString& art) const
{
    QStringList ergebnis;
    for (const Eintrag& e : m_protokoll)
        if (art.isEmpty() || e.art == art)
            ergebnis << e.text;
    return ergebnis;
}

SkriptDialoge::Antwort SkriptDialoge::naechste()
{
    // An empty queue answers std::monostate, which every caller treats as cancel, No or nothing.
    if (m_antworten.empty())
        return std::monostate{};
    Antwort a = m_antworten.front();
    m_antworten.pop_front();
    return a;
}

std::optional<QString> SkriptDialoge::naechsterText()
{
    const Antwort a = naechste();
    if (const QString* text = std::get_if<QString>(&a))
        return *text;
    // A list answer to a single-file or text prompt gives its first entry; an empty list counts as
    // cancelled.
    if (const QStringList* liste = std::get_if<QStringList>(&a); liste && !liste->isEmpty())
        return liste->first();
    return std::nullopt;
}

void SkriptDialoge::fehler(const QString& text, int hilfeKontext)
{
    m_protokoll.push_back(eintrag("fehler", text, hilfeKontext));
}
void SkriptDialoge::information(const QString& text)
{
    m_protokoll.push_back(eintrag("information", text));
}
void SkriptDialoge::meldung(const QString& text)
{
    m_protokoll.push_back(eintrag("meldung", text));
}

bool SkriptDialoge::frage(const QString& text, int hilfeKontext)
{
    m_protokoll.push_back(eintrag("frage", text, hilfeKontext));
    const Antwort a = naechste();
    // Only a scripted true is Ja; a missing answer or one of another type is Nein.
    const bool* ja = std::get_if<bool>(&a);
    return ja && *ja;
}

bool SkriptDialoge::frageVorgabeNein(const QString& text, int hilfeKontext)
{
    m_protokoll.push_back(eintrag("frage", text, hilfeKontext));
    m_protokoll.back().vorgabeNein = true;
    const Antwort a = naechste();
    const bool* ja = std::get_if<bool>(&a);
    return ja && *ja;
}

Entscheidung SkriptDialoge::speichernFrage(const QString& text)
{
    m_protokoll.push_back(eintrag("frage", text));
    const Antwort a = naechste();
    if (const Entscheidung* e = std::get_if<Entscheidung>(&a))
        return *e;
    if (const bool* ja = std::get_if<bool>(&a))
        return *ja ? Entscheidung::Verwerfen : Entscheidung::Abbrechen;
    return Entscheidung::Abbrechen;
}

void SkriptDialoge::befundListe(const QString& titel, const QString& zusammenfassung, const QStringList& zeilen)
{
    Eintrag e = eintrag("liste", zusammenfassung, 0, titel);
    e.zeilen = zeilen;
    m_protokoll.push_back(e);
}

void SkriptDialoge::dateiDialog(const DateiDialog& d, bool speichern)
{
    Eintrag e = eintrag(speichern ? "speichern" : "oeffnen", d.titel, 0, d.vorschlag, d.filterIndex, d.standardEndung);
    // The start folder is recorded before any answer is taken, so it shows the folder remembered
    // before this choice.
    e.ordner = m_ordner.start(d, speichern).ordner;
    m_protokoll.push_back(e);
}

std::optional<QString> SkriptDialoge::eingabe(const QString& titel, const QString& aufforderung,
                                              const QString& vorschlag)
{
    m_protokoll.push_back(eintrag("eingabe", aufforderung, 0, vorschlag, 0, titel));
    return naechsterText();
}

std::optional<QString> SkriptDialoge::dateiOeffnen(const DateiDialog& d)
{
    dateiDialog(d, false);
    const auto datei = naechsterText();
    if (datei)
        m_ordner.gewaehlt(d, *datei);
    return datei;
}

QStringList SkriptDialoge::dateienOeffnen(const DateiDialog& d)
{
    dateiDialog(d, false);
    const Antwort a = naechste();
    QStringList dateien;
    // A list answer gives all its files and a single text gives one file. The folder of the first
    // file becomes the one remembered.
    if (const QStringList* liste = std::get_if<QStringList>(&a))
        dateien = *liste;
    else if (const QString* text = std::get_if<QString>(&a))
        dateien = {*text};
    if (!dateien.isEmpty())
        m_ordner.gewaehlt(d, dateien.first());
    return dateien;
}

std::optional<QString> SkriptDialoge::dateiSpeichern(const DateiDialog& d)
{
    dateiDialog(d, true);
    const auto datei = naechsterText();
    if (datei)
        m_ordner.gewaehlt(d, *datei);
    return datei;
}

std::optional<QString> SkriptDialoge::ordnerWaehlen(const QString& titel, const QString& start)
{
    m_protokoll.push_back(eintrag("ordner", titel, 0, start));
    return naechsterText();
}

void SkriptDialoge::hilfe(int kontext)
{
    m_protokoll.push_back(eintrag("hilfe", QString(), kontext));
}

bool SkriptDialoge::dateiAnzeigen(const QString& pfad)
{
    m_protokoll.push_back(eintrag("anzeigen", pfad));
    const Antwort a = naechste();
    const bool* ja = std::get_if<bool>(&a);
    return ja && *ja;
}

QString DialogOrdner::art(const DateiDialog& dialog)
{
    if (!dialog.art.isEmpty())
        return dialog.art;
    const QString endung = dialog.standardEndung.toLower();
    // All list formats share one remembered folder, and XML files share "sepa". Any other ending
    // is its own key, lowercased, so an empty ending gives an empty key.
    if (endung == u"csv" || endung == u"xls" || endung == u"xlsx")
        return QStringLiteral("listen");
    if (endung == u"xml")
        return QStringLiteral("sepa");
    return endung;
}

DialogOrdner::Start DialogOrdner::start(const DateiDialog& dialog, bool speichern) const
{
    Start s;
    QString vorschlagOrdner;
    if (!dialog.vorschlag.isEmpty()) {
        const QFileInfo info(dialog.vorschlag);
        if (info.isDir())
            vorschlagOrdner = info.absoluteFilePath();
        else {
            // A bare name such as "liste.csv" names no folder, while "./liste.csv" does, because
            // it contains "/".
            if (info.path() != u"." || dialog.vorschlag.contains(u'/'))
                vorschlagOrdner = info.absolutePath();
            if (speichern) {
                s.datei = info.fileName();
                const QString endung = dialog.standardEndung;
                // The ending is compared without case, so "x.CSV" with "csv" stays as it is.
                // Otherwise the last suffix is replaced, "a.b.csv" becoming "a.b.xml"; a name
                // without suffix gains one.
                if (!endung.isEmpty() && info.suffix().compare(endung, Qt::CaseInsensitive) != 0)
                    s.datei = (info.suffix().isEmpty() ? info.fileName() : info.completeBaseName()) + u'.' + endung;
            }
        }
    }
    const auto gemerkt = m_ordner.find(art(dialog));
    // Each candidate counts only if it is still an existing folder; else the next one is tried,
    // ending with m_standard.
    if (gemerkt != m_ordner.end() && QFileInfo(gemerkt->second).isDir())
        s.ordner = gemerkt->second;
    else if (!vorschlagOrdner.isEmpty() && QFileInfo(vorschlagOrdner).isDir())
        s.ordner = vorschlagOrdner;
    else
        s.ordner = m_standard;
    return s;
}

void DialogOrdner::gewaehlt(const DateiDialog& dialog, const QString& datei)
{
    // An empty file name changes nothing; otherwise the file's absolute folder replaces what was
    // remembered for its kind.
    if (!datei.isEmpty())
        m_ordner[art(dialog)] = QFileInfo(datei).absolutePath();
}
