/*
 * Writes a table as a SQLite database and reads it back only after checking it fully. speichern
 * builds a new database in a temporary file beside the target, inside one transaction, and the
 * temporary file replaces the target only after the commit succeeds. The database has a key/value
 * table with format, version, name and next number, a table of field definitions, and one column
 * per field for the records. laden checks the header, the format marker, the version and the
 * fields against the table's own definition, then reads the records row by row into one flat
 * vector. Tabelle::laden changes the table only after laden has returned.
 */
#include "platform/TabelleDatei.h"

#include "platform/SqliteVerbindung.h"
#include "platform/TextDatei.h"
#include "platform/VeldraFehler.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <memory>

#include <sqlite3.h>

namespace {

// laden rejects any file whose format entry differs from this marker, and any version above
// dateiVersion as coming from a newer program.
const QString dateiKennung = QStringLiteral("VELDRA-Tabelle");
constexpr int dateiVersion = 1;

// These identifiers are what the felder table stores, so changing one makes existing files fail
// with an unknown field type; typText below gives the names used in messages instead.
QString typKennung(FeldTyp typ)
{
    switch (typ) {
    case FeldTyp::Ganzzahl: return QStringLiteral("Ganzzahl");
    case FeldTyp::AutoInc: return QStringLiteral("AutoInc");
    case FeldTyp::Text: return QStringLiteral("Text");
    case FeldTyp::Waehrung: return QStringLiteral("Waehrung");
    }
    return {};
}

QString typText(FeldTyp typ)
{
    switch (typ) {
    case FeldTyp::Ganzzahl: return QStringLiteral("Ganzzahl");
    case FeldTyp::AutoInc: return QStringLiteral("Autowert");
    case FeldTyp::Text: return QStringLiteral("Text");
    case FeldTyp::Waehrung: return QStringLiteral("Währung");
    }
    return {};
}

// Reverse of typKennung; an unknown string gives nullopt, which laden reports as a damaged file.
std::optional<FeldTyp> typAusKennung(const QString& kennung)
{
    for (FeldTyp typ : {FeldTyp::Ganzzahl, FeldTyp::AutoInc, FeldTyp::Text, FeldTyp::Waehrung}) {
        if (typKennung(typ) == kennung)
            return typ;
    }
    return std::nullopt;
}

// Column names are made from numbers, never from a field name: nothing of the data reaches the SQL text.
QString spalten(int anzahl)
{
    // For example, anzahl 3 gives "f0,f1,f2", the same order in which values are bound and read.
    QStringList namen;
    for (int f = 0; f < anzahl; ++f)
        namen << QStringLiteral("f%1").arg(f);
    return namen.join(QLatin1Char(','));
}

// Both speichern and laden call this first, so a missing driver is reported before any file is
// created or opened.
void treiberPruefen(const QString& pfad)
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        throw VeldraFehler(
            QStringLiteral("Die Datei %1 kann nicht verarbeitet werden: Der SQLite-Treiber von Qt fehlt.").arg(pfad));
}

} // namespace

void TabellenDatei::speichern(const Tabelle& tabelle, const QString& pfad)
{
    treiberPruefen(pfad);
    // Beside the target (a link stays a link), replacing it only once complete.
    ZwischenDatei temp(pfad);
    // SQLite's own words are English; the disk's state gives the German reason where it is the cause.
    auto fehlschlag = [&temp](const QString& sqlite) {
        return temp.nichtGeschrieben(QStringLiteral("Die Datenbank meldet: %1").arg(sqlite));
    };

    const int felder = int(tabelle.m_felder.size());
    {
        SqliteVerbindung verbindung(temp.pfad());
        QSqlDatabase& db = verbindung.db();
        if (!db.open())
            throw fehlschlag(db.lastError().text());
        QSqlQuery q(db);
        auto ausfuehren = [&](const QString& sql) {
            if (!q.exec(sql))
                throw fehlschlag(q.lastError().text());
        };
        // The file is new and private until the rename: no rollback journal on disk is needed, and the
        // commit still waits for the data to reach the disk.
        ausfuehren(QStringLiteral("PRAGMA journal_mode=MEMORY"));
        if (!db.transaction())
            throw fehlschlag(db.lastError().text());

        ausfuehren(QStringLiteral("CREATE TABLE tabelle (schluessel TEXT PRIMARY KEY, wert TEXT NOT NULL)"));
        ausfuehren(QStringLiteral("CREATE TABLE felder (nr INTEGER PRIMARY KEY, name TEXT NOT NULL, typ TEXT NOT NULL, "
                                  "breite INTEGER NOT NULL)"));
        QStringList spaltenDefinitionen;
        // Text fields become TEXT and all number types, Waehrung included, become INTEGER; because
        // every column is NOT NULL, a null text must be bound as an empty one.
        for (int f = 0; f < felder; ++f)
            spaltenDefinitionen << QStringLiteral("f%1 %2 NOT NULL")
                                       .arg(f)
                                       .arg(tabelle.m_felder[f].typ == FeldTyp::Text ? QStringLiteral("TEXT")
                                                                                     : QStringLiteral("INTEGER"));
        ausfuehren(QStringLiteral("CREATE TABLE datensaetze (%1)").arg(spaltenDefinitionen.join(QLatin1Char(','))));

        auto vorbereiten = [&](const QString& sql) {
            if (!q.prepare(sql))
                throw fehlschlag(q.lastError().text());
        };
        auto schreiben = [&]() {
            if (!q.exec())
                throw fehlschlag(q.lastError().text());
        };
        vorbereiten(QStringLiteral("INSERT INTO tabelle VALUES (?, ?)"));
        // naechsteNummer is saved alongside the records, and laden takes the larger of it and the
        // highest stored AutoInc value plus one.
        const std::pair<QString, QString> angaben[] = {
            {QStringLiteral("format"), dateiKennung},
            {QStringLiteral("version"), QString::number(dateiVersion)},
            {QStringLiteral("name"), tabelle.m_name},
            {QStringLiteral("naechsteNummer"), QString::number(tabelle.m_naechsteNummer)},
        };
        for (const auto& [schluessel, wert] : angaben) {
            q.bindValue(0, schluessel);
            q.bindValue(1, wert);
            schreiben();
        }
        vorbereiten(QStringLiteral("INSERT INTO felder VALUES (?, ?, ?, ?)"));
        for (int f = 0; f < felder; ++f) {
            // nr keeps the field's position, and laden reads the fields back ORDER BY nr to
            // compare them in the same order.
            q.bindValue(0, f);
            q.bindValue(1, tabelle.m_felder[f].name);
            q.bindValue(2, typKennung(tabelle.m_felder[f].typ));
            q.bindValue(3, tabelle.m_felder[f].breite);
            schreiben();
        }
        QStringList platzhalter;
        for (int f = 0; f < felder; ++f)
            platzhalter << QStringLiteral("?");
        vorbereiten(QStringLiteral("INSERT INTO datensaetze (%1) VALUES (%2)")
                        .arg(spalten(felder), platzhalter.join(QLatin1Char(','))));
        // Values are taken row by row through wertIn and bound by position f, matching the column
        // list that spalten built.
        for (int z = 0; z < tabelle.m_zeilen; ++z) {
            for (int f = 0; f < felder; ++f) {
                const Tabelle::Wert& w = tabelle.wertIn(z, f);
                if (const auto* zahl = std::get_if<std::int64_t>(&w))
                    q.bindValue(f, QVariant::fromValue<qlonglong>(*zahl));
                else if (const QString& text = std::get<QString>(w); !text.isNull())
                    q.bindValue(f, text);
                else
                    q.bindValue(f, QStringLiteral("")); // a null QString would go in as NULL
            }
            schreiben();
        }
        q.finish();
        if (!db.commit())
            throw fehlschlag(db.lastError().text());
    }

    // Any exception thrown earlier leaves the temporary file to ZwischenDatei's destructor, which
    // removes it, so the target is replaced only by a complete, committed file.
    temp.uebernehmen();
}

TabellenDatei::Inhalt TabellenDatei::laden(const Tabelle& tabelle, const QString& pfad)
{
    // Every rejection names the file and the table it was meant for, followed by the specific
    // reason.
    auto abgelehnt = [&](const QString& grund) {
        return VeldraFehler(QStringLiteral("Die Datei %1 kann nicht als Tabelle %2 geladen werden. %3")
                                .arg(pfad, tabelle.m_name, grund));
    };
    const QString keineTabellendatei = QStringLiteral("Sie ist keine Tabellendatei dieses Programms.");

    treiberPruefen(pfad);
    const QFileInfo info(pfad);
    if (!info.exists())
        throw abgelehnt(QStringLiteral("Sie existiert nicht."));
    if (!info.isFile())
        throw abgelehnt(QStringLiteral("Unter diesem Namen steht keine gewöhnliche Datei."));
    {
        // SQLite takes an empty or unknown file for an empty database; the header says what it is.
        EingabeDatei datei(pfad);
        // lesen may return fewer bytes than asked for, so reading repeats until 16 bytes or end of
        // file; a shorter file gives n below 16 and fails the comparison because the sizes differ.
        char kopf[16];
        qsizetype n = 0;
        while (n < 16)
            if (const qsizetype k = datei.lesen(kopf + n, 16 - n); k > 0)
                n += k;
            else
                break;
        if (QByteArrayView(kopf, n) != QByteArrayView("SQLite format 3\0", 16))
            throw abgelehnt(keineTabellendatei);
    }

    // The file is opened read-only, so loading never writes to it.
    SqliteVerbindung verbindung(pfad, QStringLiteral("QSQLITE_OPEN_READONLY"));
    QSqlDatabase& db = verbindung.db();
    if (!db.open())
        throw abgelehnt(QStringLiteral("Sie kann nicht geöffnet werden: %1").arg(db.lastError().text()));
    QSqlQuery q(db);
    q.setForwardOnly(true);
    auto beschaedigt
        = [&](const QString& was) { return abgelehnt(QStringLiteral("Sie ist beschädigt (%1).").arg(was)); };

    // Native code 1 is SQLITE_ERROR, the code SQLite gives for a missing table.
    if (!q.exec(QStringLiteral("SELECT schluessel, wert FROM tabelle"))) {
        // A database without our tables is someone else's; one SQLite cannot read is damaged.
        if (q.lastError().nativeErrorCode() == QLatin1String("1"))
            throw abgelehnt(keineTabellendatei);
        throw beschaedigt(q.lastError().text());
    }
    QHash<QString, QString> angaben;
    while (q.next())
        angaben.insert(q.value(0).toString(), q.value(1).toString());
    // A read error during stepping appears only after next() has returned false, so it is checked
    // here and not inside the loop.
    if (q.lastError().isValid())
        throw beschaedigt(q.lastError().text());
    // A missing format key gives an empty string and is rejected like a foreign marker.
    if (angaben.value(QStringLiteral("format")) != dateiKennung)
        throw abgelehnt(keineTabellendatei);
    bool ok = false;
    // A missing or non-numeric version fails toInt and counts as damage; with dateiVersion 1, a
    // file stating version 2 is rejected as newer.
    const int version = angaben.value(QStringLiteral("version")).toInt(&ok);
    if (!ok || version < 1)
        throw beschaedigt(QStringLiteral("ungültige Formatversion"));
    if (version > dateiVersion)
        throw abgelehnt(QStringLiteral("Sie stammt aus einer neueren Programmversion (Format %1).").arg(version));

    QList<FeldDefinition> dateiFelder;
    if (!q.exec(QStringLiteral("SELECT name, typ, breite FROM felder ORDER BY nr")))
        throw beschaedigt(q.lastError().text());
    while (q.next()) {
        const auto typ = typAusKennung(q.value(1).toString());
        if (!typ)
            throw beschaedigt(QStringLiteral("unbekannter Feldtyp „%1“").arg(q.value(1).toString()));
        dateiFelder.append({q.value(0).toString(), *typ, q.value(2).toInt()});
    }
    if (q.lastError().isValid())
        throw beschaedigt(q.lastError().text());

    const QList<FeldDefinition>& felder = tabelle.m_felder;
    const QString passtNicht = QStringLiteral("Ihre Felder passen nicht zu dieser Tabelle: ");
    // Fields are compared by position: first the count, then for each field its name, its type
    // and, for Text fields only, its width, since number fields carry width 0.
    if (dateiFelder.size() != felder.size())
        throw abgelehnt(
            passtNicht
            + QStringLiteral("Die Datei hat %1 Felder, die Tabelle %2.").arg(dateiFelder.size()).arg(felder.size()));
    for (qsizetype f = 0; f < felder.size(); ++f) {
        const FeldDefinition& d = dateiFelder[f];
        const FeldDefinition& t = felder[f];
        if (d.name != t.name)
            throw abgelehnt(
                passtNicht
                + QStringLiteral("Feld %1 heißt in der Datei „%2“ statt „%3“.").arg(f + 1).arg(d.name, t.name));
        if (d.typ != t.typ)
            throw abgelehnt(passtNicht
                            + QStringLiteral("Das Feld „%1“ ist in der Datei vom Typ %2 statt %3.")
                                  .arg(t.name, typText(d.typ), typText(t.typ)));
        if (t.typ == FeldTyp::Text && d.breite != t.breite)
            throw abgelehnt(passtNicht
                            + QStringLiteral("Das Feld „%1“ hat in der Datei die Breite %2 statt %3.")
                                  .arg(t.name)
                                  .arg(d.breite)
                                  .arg(t.breite));
    }

    Inhalt inhalt;
    const int anzahl = int(felder.size());
    std::int64_t hoechsteNummer = 0;
    // Room for all records at once: growing a vector of a million values step by step costs more than reading them.
    if (q.exec(QStringLiteral("SELECT count(*) FROM datensaetze")) && q.next())
        inhalt.werte.reserve(std::size_t(std::clamp<qlonglong>(q.value(0).toLongLong(), 0, 10'000'000))
                             * std::size_t(anzahl));
    // The records straight from SQLite, through the connection's own handle: the query classes would pass every
    // value through a QVariant, after SQLite had translated each text to UTF-16 in memory of its own, which is
    // most of the time a directory of banks takes to load. Values are taken as those classes would: a text field
    // holds text (or NULL, read as empty), a number field an integer.
    const QVariant griff = db.driver()->handle();
    // The driver's handle is used only if the variant really holds a sqlite3 pointer.
    if (!griff.isValid() || qstrcmp(griff.typeName(), "sqlite3*") != 0)
        throw beschaedigt(QStringLiteral("kein SQLite-Zugriff"));
    // The connection owns this handle; it is only borrowed here and not closed.
    sqlite3* sqlite = *static_cast<sqlite3* const*>(griff.constData());
    const QByteArray abfrage
        = QStringLiteral("SELECT %1 FROM datensaetze ORDER BY rowid").arg(spalten(anzahl)).toUtf8();
    sqlite3_stmt* anweisung = nullptr;
    // sqlite3_finalize on a null statement does nothing, so it is safe to call even when prepare
    // set none.
    if (sqlite3_prepare_v2(sqlite, abfrage.constData(), int(abfrage.size()), &anweisung, nullptr) != SQLITE_OK) {
        sqlite3_finalize(anweisung);
        throw beschaedigt(QString::fromUtf8(sqlite3_errmsg(sqlite)));
    }
    // Declared after verbindung, this is destroyed first, so the statement is finalized on every
    // exit, including a throw, before the connection ends.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> freigeben(anweisung, sqlite3_finalize);
    if (sqlite3_column_count(anweisung) != anzahl)
        throw beschaedigt(QStringLiteral("unerwartete Spalten"));
    int schritt;
    while ((schritt = sqlite3_step(anweisung)) == SQLITE_ROW) {
        // zeilen is an int, so one more record would overflow it.
        if (inhalt.zeilen == std::numeric_limits<int>::max())
            throw beschaedigt(QStringLiteral("zu viele Datensätze"));
        for (int f = 0; f < anzahl; ++f) {
            const int art = sqlite3_column_type(anweisung, f);
            const FeldTyp typ = felder[f].typ;
            const auto ungueltig = [&]() {
                return beschaedigt(QStringLiteral("Datensatz %1, Feld „%2“ hat einen ungültigen Wert")
                                       .arg(inhalt.zeilen + 1)
                                       .arg(felder[f].name));
            };
            // A NULL column yields a null pointer, which is read with length 0 and so becomes an
            // empty text.
            if (typ == FeldTyp::Text) {
                if (art != SQLITE_TEXT && art != SQLITE_NULL)
                    throw ungueltig();
                const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(anweisung, f));
                QString text = QString::fromUtf8(bytes, bytes ? sqlite3_column_bytes(anweisung, f) : 0);
                // The width counts UTF-16 units; if the cut would leave a lone high surrogate, one
                // unit less is kept, so with a width of 20 and a high surrogate at index 19, 19
                // units remain.
                if (text.size() > felder[f].breite) {
                    // Longer than its field only if written by hand: cut as storing would have.
                    qsizetype n = felder[f].breite;
                    if (text.at(n - 1).isHighSurrogate())
                        --n;
                    text.truncate(n);
                }
                inhalt.werte.emplace_back(std::move(text));
                continue;
            }
            // Number fields accept only the INTEGER storage class; a REAL or TEXT value counts as
            // damage.
            if (art != SQLITE_INTEGER)
                throw ungueltig();
            const std::int64_t zahl = sqlite3_column_int64(anweisung, f);
            // Ganzzahl and AutoInc values must fit in 32 bits, while Waehrung keeps the full
            // 64-bit range.
            if (typ != FeldTyp::Waehrung
                && (zahl < std::numeric_limits<std::int32_t>::min() || zahl > std::numeric_limits<std::int32_t>::max()))
                throw ungueltig();
            if (typ == FeldTyp::AutoInc)
                hoechsteNummer = std::max(hoechsteNummer, zahl);
            inhalt.werte.emplace_back(zahl);
        }
        // The count rises only after every field of the row has been accepted, so the messages
        // above give the row number counting from 1.
        ++inhalt.zeilen;
    }
    // The loop ends on SQLITE_DONE or on any error code; only SQLITE_DONE means every record was
    // read.
    if (schritt != SQLITE_DONE)
        throw beschaedigt(QString::fromUtf8(sqlite3_errmsg(sqlite)));

    const std::int64_t gespeichert = angaben.value(QStringLiteral("naechsteNummer")).toLongLong();
    // For example, a stored 5 with a highest AutoInc of 9 gives 10, and an empty file with no
    // stored number gives 1.
    inhalt.naechsteNummer = std::max({std::int64_t(1), gespeichert, hoechsteNummer + 1});
    return inhalt;
}

// The table's load and save are defined beside the file format, so that the table itself knows nothing of
// the file.

void Tabelle::speichern(const QString& pfad)
{
    offenesPosten();
    TabellenDatei::speichern(*this, pfad);
    // The flag is cleared only after the write has returned; a throwing write leaves the table
    // marked as changed.
    m_geaendert = false;
}

void Tabelle::laden(const QString& pfad)
{
    // If laden throws, nothing below runs and the table keeps its previous contents.
    TabellenDatei::Inhalt inhalt = TabellenDatei::laden(*this, pfad);
    // Only now, with the whole file read and checked, does the table change.
    m_zustand = TabellenZustand::Anzeigen;
    // Any buffered row belongs to the old contents, so it is dropped together with its row index.
    m_puffer.clear();
    m_pufferZeile = -1;
    m_werte = std::move(inhalt.werte);
    m_zeilen = inhalt.zeilen;
    m_naechsteNummer = inhalt.naechsteNummer;
    m_geaendert = false;
    // The view is rebuilt and the event sent only after every member holds the new contents.
    sichtAufbauen(-1);
    melden(TabellenEreignis::Daten);
}
