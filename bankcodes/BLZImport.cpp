/*
 * Reads a Bundesbank file of fixed-position lines into records, then builds the bank code table
 * from them. Nothing is replaced until the whole file has been read without error. The records
 * fill a new table, which is saved to the working directory, and only then is the directory's own
 * table refilled from the same records. After that the deletions list is written and loaded again.
 * Progress runs through Melder: reading covers 0 to 50 percent, filling the new table 50 to 80,
 * then 90 and 100 are sent directly. blzDateiEinlesen and the button wrap the import with panel
 * text and dialogs.
 */
#include "bankcodes/BLZImport.h"

#include "bankcodes/BLZTabellen.h"
#include "platform/Konvertierung.h"
#include "platform/Optionen.h"
#include "platform/TextDatei.h"
#include "platform/VeldraFehler.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace {

// Positions of the Bundesbank file, 1-based as the Bundesbank documents them.
QString feld(QByteArrayView zeile, int von, int laenge)
{
    // A start past the line's end gives an empty field. A line that ends inside the field gives
    // the part it has: on a 150-byte line, feld(zeile, 140, 11) yields bytes 140 to 150, and
    // feld(zeile, 151, 2) yields nothing.
    const qsizetype start = von - 1;
    if (start >= zeile.size())
        return {};
    return QString::fromLatin1(zeile.sliced(start, std::min<qsizetype>(laenge, zeile.size() - start)));
}

// Reports whole percent steps only, so that the window repaints a hundred times and not once per record.
class Melder {
public:
    Melder(const BLZFortschritt& f, int von, int bis) : m_f(f), m_von(von), m_bis(bis) { }
    void melde(qsizetype schritt, qsizetype gesamt)
    {
        if (!m_f || gesamt <= 0)
            return;
        // Maps step/total onto the range from m_von to m_bis: with 50 and 80, step 500 of 1000
        // gives 50 + 30 * 500 / 1000 = 65.
        const int p = m_von + int((m_bis - m_von) * schritt / gesamt);
        // m_letzter starts at -1, so the first call always reports, and later calls report only
        // when the percent changes.
        if (p != m_letzter) {
            m_letzter = p;
            m_f(p);
        }
    }

private:
    // Only a reference to the callback is held, so a Melder must not outlive the function object
    // it was given.
    const BLZFortschritt& m_f;
    int m_von, m_bis, m_letzter = -1;
};

} // namespace

std::vector<BLZSatz> blzDateiLesen(QByteArrayView inhalt, const QString& dateiName, const BLZFortschritt& fortschritt)
{
    QList<QByteArrayView> zeilen = zeilenTeilen(inhalt);
    // Blank lines at the end are where files often stop, not records.
    while (!zeilen.isEmpty() && zeilen.back().trimmed().isEmpty())
        zeilen.removeLast();

    std::vector<BLZSatz> saetze;
    saetze.reserve(std::size_t(zeilen.size()));
    Melder melder(fortschritt, 0, 50);
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        const QByteArrayView zeile = zeilen[i];
        // A line shorter than eight bytes is compared only over its own length, so it is never
        // skipped here.
        if (zeile.first(std::min<qsizetype>(8, zeile.size())) == "00000000")
            continue;
        BLZSatz s;
        // The id counts every line of the file, including skipped ones, so the ids of the records
        // can have gaps.
        s.id = std::int32_t(i + 1);
        try {
            // Only the bank code and the successor code are converted to numbers. A failure leaves
            // the local vector behind and changes no table.
            s.blz = StrToInt(feld(zeile, 1, 8));
            s.nachBlz = StrToInt(feld(zeile, 161, 8));
        } catch (const VeldraFehler& f) {
            throw VeldraFehler(QStringLiteral("Die BLZ-Datei %1 wurde nicht eingelesen: Zeile %2: %3.\n"
                                              "Die Bankleitzahlen-Datenbank bleibt unverändert.")
                                   .arg(dateiName)
                                   .arg(i + 1)
                                   .arg(f.meldung()));
        }
        s.bez = feld(zeile, 10, 58).trimmed();
        s.plz = feld(zeile, 68, 5);
        s.ort = feld(zeile, 73, 35).trimmed();
        s.bezKurz = feld(zeile, 108, 27).trimmed();
        // A bank without a BIC has blanks there; the directory holds an empty BIC for it.
        s.bic = feld(zeile, 140, 11);
        // Only trailing blanks are removed, so a field of blanks alone becomes an empty BIC.
        while (s.bic.endsWith(u' '))
            s.bic.chop(1);
        s.pzKto = feld(zeile, 151, 2);
        s.pzIban = feld(zeile, 169, 6);
        // Position 159 in the Bundesbank's counting is index 158. A shorter line keeps the blank
        // default, which is never 'D'.
        if (zeile.size() >= 159)
            s.aenderung = zeile[158];
        saetze.push_back(std::move(s));
        melder.melde(i + 1, zeilen.size());
    }
    if (saetze.empty())
        throw VeldraFehler(QStringLiteral("Die BLZ-Datei %1 enthält keine Bankleitzahlen.\n"
                                          "Die Bankleitzahlen-Datenbank bleibt unverändert.")
                               .arg(dateiName));
    return saetze;
}

namespace {

void fuellen(Tabelle& t, const std::vector<BLZSatz>& saetze, Melder* melder)
{
    // Messages stay paused for the whole clear and refill and resume only after the final sort.
    t.meldungenAnhalten();
    t.leeren();
    // Inserting in file order without a sort order appends; the order by bank code comes once at the end.
    t.sortieren(u"");
    for (std::size_t i = 0; i < saetze.size(); ++i) {
        const BLZSatz& s = saetze[i];
        t.einfuegen();
        t.setzeGanzzahl(u"ID", s.id);
        t.setzeGanzzahl(u"BLZ", s.blz);
        t.setzeText(u"Bez", s.bez);
        t.setzeText(u"BezKurz", s.bezKurz);
        t.setzeText(u"PLZ", s.plz);
        t.setzeText(u"Ort", s.ort);
        t.setzeText(u"BIC", s.bic);
        t.setzeText(u"PZKto", s.pzKto);
        t.setzeText(u"PzIBAN", s.pzIban);
        t.setzeGanzzahl(u"NachBLZ", s.nachBlz);
        t.post();
        if (melder)
            melder->melde(qsizetype(i + 1), qsizetype(saetze.size()));
    }
    // The order by bank code is set once, after all inserts.
    t.sortieren(u"BLZ");
    // Leaves the table on its first record in bank code order.
    t.erster();
    t.meldungenFortsetzen();
}

} // namespace

QDate blzAusgabeDatum(const QString& dateiName)
{
    // Four digits, '_' or '-', two digits, optionally another separator and two digits; the match
    // must not be followed by a further digit.
    static const QRegularExpression muster(QStringLiteral("(\\d{4})[_-](\\d{2})(?:[_-](\\d{2}))?(?!\\d)"));
    const auto treffer = muster.match(QFileInfo(dateiName).fileName());
    if (!treffer.hasMatch())
        return {};
    // Without a day in the name, the first of the month is taken.
    const int tag = treffer.capturedLength(3) > 0 ? treffer.captured(3).toInt() : 1;
    // Numbers that form no real date give an invalid QDate, which blzImportieren replaces with
    // today.
    return QDate(treffer.captured(1).toInt(), treffer.captured(2).toInt(), tag);
}

QByteArray blzInfoInhalt(const std::vector<BLZSatz>& saetze, const QDate& ausgabe)
{
    const QString datum = ausgabe.toString(QStringLiteral("dd.MM.yyyy"));
    QStringList zeilen = {QStringLiteral("Löschungen BLZ;Nachfolge-BLZ"), QStringLiteral("Stand;") + datum,
                          QStringLiteral("zum;") + datum};
    // Remembers the bank codes already written, so each bank code gets at most one line.
    QSet<std::int32_t> gesehen;
    for (const BLZSatz& s : saetze) {
        // A bank code with branches has several lines; it is deleted once.
        if (s.aenderung != 'D' || gesehen.contains(s.blz))
            continue;
        gesehen.insert(s.blz);
        // Both numbers are padded to eight digits with zeros: a bank code of 1234 is written as
        // "00001234".
        zeilen << QStringLiteral("%1;%2").arg(s.blz, 8, 10, QChar(u'0')).arg(s.nachBlz, 8, 10, QChar(u'0'));
    }
    return zeilenAlsWin1252(zeilen);
}

int blzImportieren(BLZVerzeichnis& verzeichnis, const QString& bundesbankDatei, const QString& arbeitsverzeichnis,
                   const BLZFortschritt& fortschritt, QString* hinweis)
{
    if (fortschritt)
        fortschritt(0);
    const QByteArray inhalt = dateiLesen(bundesbankDatei);
    // A read or parse failure throws here, before any table or file is touched.
    const std::vector<BLZSatz> saetze = blzDateiLesen(inhalt, bundesbankDatei, fortschritt);

    // The new table is written first; only when its file is in place does the table in use change.
    Tabelle neu(Tabellen::ClDataSetBLZ());
    Melder melder(fortschritt, 50, 80);
    fuellen(neu, saetze, &melder);
    // If saving fails, the directory's table has not yet been refilled.
    neu.speichern(dateiImArbeitsverzeichnis(arbeitsverzeichnis, QString::fromLatin1(kBLZDatenbankDatei)));
    if (fortschritt)
        fortschritt(90);
    // The table in use gets the same records without progress reports. It is marked unchanged
    // because it matches the file just saved.
    fuellen(verzeichnis.tabelle, saetze, nullptr);
    verzeichnis.tabelle.setzeGeaendert(false);

    // The deletions come from the same file; nothing else writes the list the bank code checks read.
    QDate ausgabe = blzAusgabeDatum(bundesbankDatei);
    if (!ausgabe.isValid())
        ausgabe = QDate::currentDate();
    const QString infoDatei = dateiImArbeitsverzeichnis(arbeitsverzeichnis, QString::fromLatin1(kBLZInfoDatei));
    // A failed write of the deletions list does not undo the import; it only leaves a note in
    // hinweis.
    try {
        dateiSchreiben(infoDatei, blzInfoInhalt(saetze, ausgabe));
    } catch (const VeldraFehler& f) {
        if (hinweis)
            *hinweis = QStringLiteral("Die gelöschten Bankleitzahlen konnten nicht gespeichert werden: ") + f.meldung();
    }
    // Errors from reloading the list replace any note about the write.
    if (const QStringList fehler = blzInfoLaden(verzeichnis, arbeitsverzeichnis); !fehler.isEmpty() && hinweis)
        *hinweis = fehler.join(u'\n');
    if (fortschritt)
        fortschritt(100);
    // The count is that of the refilled table in use.
    return verzeichnis.tabelle.anzahl();
}

QString mitgeliefertesVerzeichnis()
{
    return programmDatenOrdner() + QStringLiteral("/blz_2026_06.txt");
}

BLZEinlesenErgebnis blzDateiEinlesen(BLZVerzeichnis& verzeichnis, Dialoge& dialoge, const QString& datei,
                                     const QString& arbeitsverzeichnis,
                                     const std::function<void(const QString&)>& panelText,
                                     const BLZFortschritt& fortschritt, bool anzahlMelden)
{
    BLZEinlesenErgebnis ergebnis;
    // Set before the import, so that on failure the panel text still describes the unchanged
    // directory.
    ergebnis.datensaetzeText = verzeichnis.datensaetzeText();
    if (panelText)
        panelText(QStringLiteral("Bitte warten. Konvertierung läuft..."));
    try {
        QString hinweis;
        const int anzahl = blzImportieren(verzeichnis, datei, arbeitsverzeichnis, fortschritt, &hinweis);
        ergebnis.eingelesen = true;
        ergebnis.datensaetzeText = verzeichnis.datensaetzeText();
        // The count of records read is taken from blzImportieren's return value.
        ergebnis.meldung = datensaetzeText(anzahl) + QStringLiteral(" eingelesen");
        if (anzahlMelden)
            dialoge.information(ergebnis.meldung);
        // A note about the deletions list is shown as an error after the count, even though the
        // import succeeded.
        if (!hinweis.isEmpty())
            dialoge.fehler(hinweis);
    } catch (const VeldraFehler& f) {
        // On failure eingelesen stays false and the error is shown with its help context.
        dialoge.fehler(f.meldung(), f.hilfeKontext());
    }
    return ergebnis;
}

BLZEinlesenErgebnis BtnBLZeinlesenClick(BLZVerzeichnis& verzeichnis, Dialoge& dialoge,
                                        const QString& arbeitsverzeichnis,
                                        const std::function<void(const QString&)>& panelText,
                                        const BLZFortschritt& fortschritt)
{
    DateiDialog dialog;
    dialog.titel = QStringLiteral("Neue BLZ-Datei in Datenbank einlesen");
    dialog.filterListe = QStringLiteral(
        "Textdateien|*.txt|csv-Dateien|*.csv|Excel-Dateien|*.xls;*.xlsx|Sepa-Dateien|*.xml|Alle Dateien|*.*");
    dialog.filterIndex = 1;
    dialog.standardEndung = QStringLiteral("txt");
    dialog.art = QStringLiteral("bankdaten");
    const std::optional<QString> datei = dialoge.dateiOeffnen(dialog);
    // A cancelled or empty choice imports nothing and shows no dialog; only the current panel text
    // is returned.
    if (!datei || datei->isEmpty()) {
        BLZEinlesenErgebnis ergebnis;
        ergebnis.datensaetzeText = verzeichnis.datensaetzeText();
        return ergebnis;
    }
    return blzDateiEinlesen(verzeichnis, dialoge, *datei, arbeitsverzeichnis, panelText, fortschritt);
}

QString mitgeliefertesAnbietenFrage(const BLZVerzeichnis& verzeichnis, const QString& arbeitsverzeichnis)
{
    const QString mitgeliefert = mitgeliefertesVerzeichnis();
    // Nothing is offered when the directory is loaded, when a table file exists in the working
    // directory (even an unreadable one), or when the shipped file is missing.
    if (verzeichnis.geladen
        || QFileInfo::exists(dateiImArbeitsverzeichnis(arbeitsverzeichnis, QString::fromLatin1(kBLZDatenbankDatei)))
        || !QFileInfo::exists(mitgeliefert))
        return {};
    // The edition date in the question comes from the shipped file's name.
    return QStringLiteral(
               "Es ist noch kein Bankleitzahlenverzeichnis eingelesen. Das mitgelieferte Verzeichnis (Stand %1) "
               "jetzt einlesen?")
        .arg(blzAusgabeDatum(mitgeliefert).toString(QStringLiteral("dd.MM.yyyy")));
}
