/*
 * Connects the commands to the journal of created SEPA files in a working directory. protokoll
 * lists the journal's entries as a table, newest first, or with --datei looks a file up by the
 * SHA-256 of its bytes and then by its message ID. sepa-erstellen calls protokollWacheLassen with
 * the finished message before the file takes its name, and protokollEintragen afterwards. The
 * guard hashes the message in the same front-to-back pass that reads its extract and can hand out
 * an entry prepared from those bytes. protokollEintragen then adds only the moment and the
 * absolute path.
 */
#include "cli/ProtokollBefehl.h"
#include "cli/Befehle.h"

#include "platform/Konvertierung.h"
#include "platform/Meldungswert.h"
#include "platform/Optionen.h"
#include "platform/Pruefsumme.h"
#include "platform/TextDatei.h"
#include "platform/VeldraFehler.h"
#include "stores/DateiProtokoll.h"
#include "stores/NachrichtAuszug.h"
#include "stores/ProtokollWache.h"

#include <QFileInfo>

#include <vector>

#include <ostream>

namespace {

std::string utf8(const QString& text)
{
    return text.toStdString();
}

// Every line of a note with the same prefix, so that each reads as a warning on its own.
std::string mitVorsatz(const char* vorsatz, const QString& text)
{
    // Prefixes the first line and every following one: prefix "Hinweis: " and text "a\nb" give
    // "Hinweis: a\nHinweis: b".
    return utf8(QString::fromUtf8(vorsatz)
                + QString(text).replace(u'\n', QStringLiteral("\n") + QString::fromUtf8(vorsatz)));
}

QString zeitText(const QDateTime& zeitpunkt)
{
    return zeitpunkt.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

// The entries as a table for the terminal: columns as wide as their widest cell, numbers to the right.
void tabelleAusgeben(const std::vector<ProtokollEintrag>& eintraege, std::ostream& aus)
{
    const QStringList titel{QStringLiteral("Erstellt"), QStringLiteral("Datei"),      QStringLiteral("Anzahl"),
                            QStringLiteral("Summe"),    QStringLiteral("Ausführung"), QStringLiteral("Auftraggeber")};
    // One flag per column of titel: only Anzahl and Summe are right-aligned.
    const std::vector<bool> rechts{false, false, true, true, false, false};
    std::vector<QStringList> zeilen{titel};
    for (const ProtokollEintrag& e : eintraege)
        zeilen.push_back({zeitText(e.zeitpunkt), steuerzeichenMaskieren(e.datei), anzahlText(e.anzahl),
                          e.summe.alsBetragsText(), steuerzeichenMaskieren(e.ausfuehrung),
                          steuerzeichenMaskieren(e.auftraggeber)});
    // Widths are counted in QString units over the title row and all entries together, so the
    // header lines up with the data.
    std::vector<qsizetype> breite(std::size_t(titel.size()), 0);
    for (const QStringList& z : zeilen)
        for (qsizetype s = 0; s < z.size(); ++s)
            breite[std::size_t(s)] = std::max(breite[std::size_t(s)], z[s].size());
    for (const QStringList& z : zeilen) {
        QString zeile;
        for (qsizetype s = 0; s < z.size(); ++s) {
            const qsizetype b = breite[std::size_t(s)];
            if (s > 0)
                zeile += QStringLiteral("  ");
            // The last column, left-aligned, is not padded, so no line ends in spaces;
            // right-aligned columns are always padded to their width.
            zeile += rechts[std::size_t(s)] ? z[s].rightJustified(b) : s + 1 < z.size() ? z[s].leftJustified(b) : z[s];
        }
        aus << utf8(zeile) << '\n';
    }
}

QString herkunft(const ProtokollEintrag& e)
{
    return QStringLiteral("am %1 um %2 von %3 als %4 (%5, %6, %7, Ausführung %8)")
        .arg(e.zeitpunkt.toString(QStringLiteral("dd.MM.yyyy")), e.zeitpunkt.toString(QStringLiteral("HH:mm")),
             steuerzeichenMaskieren(e.benutzer), steuerzeichenMaskieren(e.datei), e.format, datensaetzeText(e.anzahl),
             e.summe.alsBetragsText(), steuerzeichenMaskieren(e.ausfuehrung));
}

// The file read in pieces: its SHA-256 and its first bytes, where the message's ID stands. Any size, little
// memory, since the file may be anything the user points at.
struct DateiAbdruck {
    QByteArray sha256;
    QByteArray anfang;
};

DateiAbdruck dateiAbdruck(const QString& pfad)
{
    // The first 64 KiB are kept for the message ID; with 1 MiB reads, the first block alone fills
    // them and later blocks add nothing.
    constexpr qsizetype kAnfang = 64 * 1024;
    EingabeDatei datei(pfad);
    Sha256 h;
    DateiAbdruck abdruck;
    std::vector<char> puffer(std::size_t(1) << 20);
    // The loop ends when lesen returns 0; every block goes into the hash, whatever its size.
    while (const qsizetype n = datei.lesen(puffer.data(), qsizetype(puffer.size()))) {
        h.hinzufuegen(QByteArrayView(puffer.data(), n));
        if (abdruck.anfang.size() < kAnfang)
            abdruck.anfang.append(puffer.data(), std::min(n, kAnfang - abdruck.anfang.size()));
    }
    abdruck.sha256 = h.hexErgebnis();
    return abdruck;
}

// "protokoll --datei X.xml": by the SHA-256 of its bytes; a file whose message ID the journal knows but whose
// bytes differ was changed since.
int dateiAuskunft(const QString& verzeichnis, const QString& datei, std::ostream& aus)
{
    const DateiAbdruck abdruck = dateiAbdruck(datei);
    const QString name = wertFuerMeldung(QFileInfo(datei).fileName());
    const DateiProtokoll protokoll(verzeichnis);
    // An exact byte match is looked for first and answers with exit code 0; only when none is
    // found does the message ID come into play.
    const std::vector<ProtokollEintrag> gleich = protokoll.mitPruefsumme(abdruck.sha256);
    if (!gleich.empty()) {
        for (const ProtokollEintrag& e : gleich)
            aus << utf8(QStringLiteral("%1 ist unverändert und wurde in diesem Arbeitsverzeichnis erstellt: %2.")
                            .arg(name, herkunft(e)))
                << '\n';
        return 0;
    }
    // The ID is read only from the kept beginning of the file; if it is not found there, the file
    // counts as not made here.
    if (const QString msgId = nachrichtAuszugLesen(abdruck.anfang).msgId; !msgId.isEmpty()) {
        if (const std::vector<ProtokollEintrag> frueher = protokoll.mitNachrichtenId(msgId); !frueher.empty()) {
            for (const ProtokollEintrag& e : frueher)
                aus << utf8(QStringLiteral("%1 ist nicht unverändert: Die Nachricht %2 wurde in diesem "
                                           "Arbeitsverzeichnis erstellt, %3, und ist seither geändert worden.")
                                .arg(name, msgId, herkunft(e)))
                    << '\n';
            // A known ID with other bytes means changed since, so exit code 2, as for a file the
            // journal does not know.
            return 2;
        }
    }
    aus << utf8(
        QStringLiteral("%1 wurde nicht in diesem Arbeitsverzeichnis erstellt (kein Eintrag im Protokoll).").arg(name))
        << '\n';
    return 2;
}

} // namespace

bool protokollWacheLassen(const QByteArray& nachricht, const UeberweisungsListe& liste,
                          const QString& arbeitsverzeichnis, bool erneut, std::ostream& fehler,
                          std::optional<ProtokollEintrag>* eintrag, const std::function<void(qsizetype bis)>& gelesen)
{
    DateiProtokoll protokoll(arbeitsverzeichnis);
    // The file's SHA-256 as the reading passes, so that its bytes are gone through once.
    Sha256 pruefsumme;
    qsizetype gehasht = 0;
    // Hashes only the bytes between the last position and bis, so each byte enters the checksum
    // once as long as bis grows, then passes the position on to gelesen.
    const auto weiter = [&](qsizetype bis) {
        pruefsumme.hinzufuegen(QByteArrayView(nachricht).sliced(gehasht, bis - gehasht));
        gehasht = bis;
        if (gelesen)
            gelesen(bis);
    };
    const NachrichtAuszug neu = nachrichtAuszugLesen(nachricht, weiter);
    // The extract reader may stop before the end; this call hashes the remainder so the checksum
    // covers the whole message.
    weiter(nachricht.size());
    const WachBefund befund = protokollVergleichen(neu, protokoll, QDateTime::currentDateTime());
    for (const QString& hinweis : befund.hinweise)
        fehler << mitVorsatz("Hinweis: ", hinweis) << '\n';
    if (befund.gleich) {
        // Without --erneut, a refusal returns false so the caller does not write the file; with
        // it, the same sentence becomes a note and writing goes on.
        if (!erneut) {
            fehler << utf8(gleicheDateiText(*befund.gleich))
                   << " Die Datei wurde nicht geschrieben; --erneut schreibt sie trotzdem.\n";
            return false;
        }
        fehler << "Hinweis: " << utf8(gleicheDateiText(*befund.gleich)) << " Mit --erneut trotzdem geschrieben.\n";
    }
    if (!befund.teilweise.empty())
        fehler << mitVorsatz("Warnung: ", ueberschneidungText(befund.teilweise, neu, &liste)) << '\n';
    // The entry is left with an empty file name and a null moment; protokollEintragen fills both
    // once the file has its name.
    if (eintrag)
        *eintrag = protokollEintragMitPruefsumme(QString(), neu, pruefsumme.hexErgebnis(), QDateTime());
    return true;
}

void protokollEintragen(const QString& arbeitsverzeichnis, const QString& datei, std::ostream& fehler,
                        std::optional<ProtokollEintrag> vorbereitet)
{
    // Only a VeldraFehler is caught here: a journal that cannot be written costs a warning, and
    // the written file and the command's success stand.
    try {
        QString hinweis;
        if (vorbereitet) {
            vorbereitet->zeitpunkt = QDateTime::currentDateTime();
            vorbereitet->datei = QFileInfo(datei).absoluteFilePath();
            hinweis = DateiProtokoll(arbeitsverzeichnis).eintragen(*vorbereitet);
        } else {
            // Without a prepared entry, dateiEintragen builds the entry from the file on disk.
            hinweis = dateiEintragen(arbeitsverzeichnis, datei);
        }
        if (!hinweis.isEmpty())
            fehler << mitVorsatz("Hinweis: ", hinweis) << '\n';
    } catch (const VeldraFehler& f) {
        fehler << mitVorsatz("Warnung: ", nichtEingetragenText(datei, f.meldung())) << '\n';
    }
}

int befehlProtokoll(const std::vector<std::string>& argumente, std::ostream& aus, std::ostream& fehler)
{
    QString verzeichnis, datei, seitText;
    for (std::size_t i = 0; i < argumente.size(); ++i) {
        const std::string& a = argumente[i];
        const bool hatWert = i + 1 < argumente.size();
        // Each value option consumes the following argument; an option that ends the list without
        // its value falls through to the usage text.
        if (a == "--arbeitsverzeichnis" && hatWert)
            verzeichnis = QString::fromStdString(argumente[++i]);
        else if (a == "--datei" && hatWert)
            datei = QString::fromStdString(argumente[++i]);
        else if (a == "--seit" && hatWert)
            seitText = QString::fromStdString(argumente[++i]);
        else {
            fehler << "Aufruf: veldra-cli protokoll [--seit TT.MM.JJJJ] [--arbeitsverzeichnis DIR]\n"
                      "       veldra-cli protokoll --datei DATEI.xml [--arbeitsverzeichnis DIR]\n";
            return 1;
        }
    }
    if (verzeichnis.isEmpty())
        verzeichnis = arbeitsverzeichnisAusOptionen();
    try {
        // --datei takes precedence; a --seit given alongside it is ignored.
        if (!datei.isEmpty())
            return dateiAuskunft(verzeichnis, datei, aus);
        // A missing --seit leaves seit invalid, which eintraege receives and which the message
        // below reads as having no start date.
        QDateTime seit;
        if (!seitText.isEmpty())
            seit = StrToDate(seitText).startOfDay();
        const std::vector<ProtokollEintrag> eintraege = DateiProtokoll(verzeichnis).eintraege(seit);
        if (eintraege.empty()) {
            aus << utf8(seit.isValid()
                            ? QStringLiteral("Seit dem %1 wurde in diesem Arbeitsverzeichnis keine SEPA-Datei "
                                             "erstellt.")
                                  .arg(seit.toString(QStringLiteral("dd.MM.yyyy")))
                            : QStringLiteral("In diesem Arbeitsverzeichnis wurde noch keine SEPA-Datei erstellt."))
                << '\n';
            return 0;
        }
        tabelleAusgeben(eintraege, aus);
        return 0;
    } catch (const ProtokollBeschaedigt& f) {
        fehler << utf8(f.meldung())
               << "\nEs wird aufbewahrt, sobald die nächste SEPA-Datei erstellt wird, und ein neues "
                  "begonnen.\n";
        return 1;
    } catch (const VeldraFehler& f) {
        fehler << utf8(f.meldung()) << '\n';
        return 1;
    }
}
