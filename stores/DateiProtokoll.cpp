/*
 * Keeps an append-only SQLite journal of the SEPA files made in a working directory, opening a
 * fresh connection with a busy timeout for every read and every write. Each call first checks that
 * the database is empty or carries this program's kennung row. The first write creates the schema
 * inside the same transaction as its entry. All queries go through abfragen, which puts fixed SQL
 * fragments together with bound values and returns entries newest first. A write that meets a
 * damaged journal moves the file aside under a new name and is tried once more.
 */
#include "stores/DateiProtokoll.h"

#include "platform/Optionen.h"
#include "platform/SqliteVerbindung.h"
#include "transfers/SepaSchreiber.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <bit>
#include <cstring>

namespace {

// Stored in the kennung table on the first write; zustandPruefen compares both, and refuses a
// journal whose version is higher than kVersion.
const QString kKennung = QStringLiteral("VELDRA-SepaProtokoll");
constexpr int kVersion = 1;
// Another program's entry is short; a minute means something is stuck.
constexpr int kWarteMs = 60000;
// Handed to every SqliteVerbindung, so a connection that finds the database locked by another
// program waits up to kWarteMs before it fails.
const QString kOptionen = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kWarteMs);

// A text the message did not carry is an empty text, not a missing value: SQL would take a null QString for NULL
// and refuse the whole entry.
QString textOderLeer(const QString& t)
{
    return t.isNull() ? QStringLiteral("") : t;
}

// The column order fixes the value indexes 0 to 12 read back in abfragen; schluessel, when asked
// for, comes last as index 13, so reordering here breaks every read.
const QString kSpalten = QStringLiteral(
    "nummer, zeitpunkt, benutzer, datei, format, msgid, ausfuehrung, auftraggeber, auftraggeber_iban, anzahl, "
    "summe, sha256, fingerabdruck");

// The statements that make a new journal. The triggers keep it append-only whoever opens it.
const char* const kSchema[] = {
    "CREATE TABLE kennung (art TEXT NOT NULL, version INTEGER NOT NULL)",
    "CREATE TABLE dateien (nummer INTEGER PRIMARY KEY AUTOINCREMENT, zeitpunkt TEXT NOT NULL, "
    "utc_ms INTEGER NOT NULL, benutzer TEXT NOT NULL, datei TEXT NOT NULL, format TEXT NOT NULL, "
    "msgid TEXT NOT NULL, ausfuehrung TEXT NOT NULL, auftraggeber TEXT NOT NULL, auftraggeber_iban TEXT NOT NULL, "
    "anzahl INTEGER NOT NULL, summe INTEGER NOT NULL, sha256 TEXT NOT NULL, fingerabdruck TEXT NOT NULL, "
    "schluessel BLOB NOT NULL)",
    "CREATE INDEX dateien_utc ON dateien (utc_ms)",
    "CREATE INDEX dateien_fingerabdruck ON dateien (fingerabdruck)",
    "CREATE INDEX dateien_sha256 ON dateien (sha256)",
    "CREATE INDEX dateien_msgid ON dateien (msgid)",
    "CREATE TRIGGER dateien_bleiben BEFORE DELETE ON dateien BEGIN SELECT RAISE(ABORT, 'nur ergaenzen'); END",
    "CREATE TRIGGER dateien_unveraendert BEFORE UPDATE ON dateien BEGIN SELECT RAISE(ABORT, 'nur ergaenzen'); END",
};

// SQLite's codes for a file that is no database (26) or a damaged one (11).
bool istBeschaedigung(const QSqlError& f)
{
    // SQLite's extended codes keep the primary code in the low byte, e.g. 267 & 0xff gives 11; an
    // empty native code converts to 0 and counts as no damage.
    const int code = f.nativeErrorCode().toInt() & 0xff;
    return code == 11 || code == 26;
}

// Damage codes become ProtokollBeschaedigt, which eintragen catches to move the file aside; every
// other failure becomes a plain VeldraFehler that propagates unchanged.
[[noreturn]] void werfen(const QString& pfad, const QSqlError& f, const QString& was)
{
    const QString text = QStringLiteral("Das Protokoll der erstellten SEPA-Dateien %1 %2: %3").arg(pfad, was, f.text());
    if (istBeschaedigung(f))
        throw ProtokollBeschaedigt(text);
    throw VeldraFehler(text);
}

void ausfuehren(QSqlQuery& q, const QString& sql, const QString& pfad, const QString& was)
{
    if (!q.exec(sql))
        werfen(pfad, q.lastError(), was);
}

void oeffnen(SqliteVerbindung& v, const QString& pfad, const QString& was)
{
    // Checked before opening, so a missing driver gets its own message instead of a failed open.
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        throw VeldraFehler(QStringLiteral("Das Protokoll der erstellten SEPA-Dateien %1 %2: Der SQLite-Treiber von Qt "
                                          "fehlt.")
                               .arg(pfad, was));
    if (!v.db().open())
        werfen(pfad, v.db().lastError(), was);
}

enum class Zustand { Leer, Unseres };

// Whether the database is empty (a journal about to begin) or ours; anything else is not a journal.
Zustand zustandPruefen(QSqlDatabase& db, const QString& pfad, const QString& was)
{
    QSqlQuery q(db);
    // Lists the user tables; an empty result means a file that has no tables yet.
    ausfuehren(q, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"), pfad, was);
    QSet<QString> tabellen;
    while (q.next())
        tabellen.insert(q.value(0).toString());
    // Releases the result set before q runs its next statement.
    q.finish();
    // SQLite creates sqlite_sequence for AUTOINCREMENT tables, so it is not counted as a foreign
    // table.
    tabellen.remove(QStringLiteral("sqlite_sequence"));
    if (tabellen.isEmpty())
        return Zustand::Leer;
    const QString fremd
        = QStringLiteral("Das Protokoll der erstellten SEPA-Dateien %1 %2: Die Datei ist kein Protokoll "
                         "von VELDRA.")
              .arg(pfad, was);
    // A file with other tables but not both of ours counts as damaged, which leads eintragen to
    // keep it aside and start anew.
    if (!tabellen.contains(QStringLiteral("kennung")) || !tabellen.contains(QStringLiteral("dateien")))
        throw ProtokollBeschaedigt(fremd);
    ausfuehren(q, QStringLiteral("SELECT art, version FROM kennung"), pfad, was);
    if (!q.next() || q.value(0).toString() != kKennung)
        throw ProtokollBeschaedigt(fremd);
    // A newer version is a plain VeldraFehler, not damage, so such a journal is never moved aside;
    // equal or older versions are accepted.
    if (q.value(1).toInt() > kVersion)
        throw VeldraFehler(
            QStringLiteral("Das Protokoll der erstellten SEPA-Dateien %1 %2: Es stammt von einer neueren "
                           "Fassung von VELDRA.")
                .arg(pfad, was));
    return Zustand::Unseres;
}

// Eight bytes per key, lowest byte first: the key 0x0102 becomes 02 01 00 00 00 00 00 00.
QByteArray schluesselBytes(const std::vector<std::uint64_t>& schluessel)
{
    // Little-endian on every machine, so that a journal can move between them.
    QByteArray b(qsizetype(schluessel.size()) * 8, Qt::Uninitialized);
    if constexpr (std::endian::native == std::endian::little) {
        // An empty vector's data() may be null, so memcpy is skipped for it.
        if (!schluessel.empty())
            std::memcpy(b.data(), schluessel.data(), std::size_t(b.size()));
        return b;
    }
    char* p = b.data();
    for (std::uint64_t s : schluessel)
        for (int i = 0; i < 8; ++i)
            *p++ = char((s >> (8 * i)) & 0xff);
    return b;
}

std::vector<std::uint64_t> schluesselAusBytes(const QByteArray& b)
{
    // Integer division drops any trailing bytes that do not fill a whole key.
    std::vector<std::uint64_t> s(std::size_t(b.size() / 8));
    if constexpr (std::endian::native == std::endian::little) {
        if (!s.empty())
            std::memcpy(s.data(), b.constData(), s.size() * 8);
        return s;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData());
    for (std::uint64_t& wert : s) {
        wert = 0;
        // Walks from byte 7 down to byte 0, so byte 0 ends up as the lowest byte, mirroring
        // schluesselBytes.
        for (int i = 7; i >= 0; --i)
            wert = (wert << 8) | p[i];
        p += 8;
    }
    return s;
}

// Damaged beyond what opening shows: SQLite's own check of every page, for the rare case of a damage found.
bool seitenBeschaedigt(QSqlDatabase& db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA quick_check")))
        return istBeschaedigung(q.lastError());
    // quick_check returns the single row "ok" for an intact file; no row or any other first row
    // counts as damage.
    return !q.next() || q.value(0).toString() != QLatin1String("ok");
}

} // namespace

// Made absolute once, so every later open, every message and the ".sperre" lock name use the same
// full path.
DateiProtokoll::DateiProtokoll(const QString& arbeitsverzeichnis)
    : m_pfad(QFileInfo(dateiImArbeitsverzeichnis(arbeitsverzeichnis, kDatei)).absoluteFilePath())
{ }

// The one reader behind all queries: it opens, checks the state, runs one SELECT and maps each row
// into a ProtokollEintrag.
std::vector<ProtokollEintrag> DateiProtokoll::abfragen(const QString& bedingung, const QVariantList& werte,
                                                       bool mitSchluesseln, int hoechstens) const
{
    std::vector<ProtokollEintrag> ergebnis;
    // Returns before opening, because opening a missing file would create it.
    if (!QFileInfo::exists(m_pfad))
        return ergebnis;
    const QString was = QStringLiteral("kann nicht gelesen werden");
    SqliteVerbindung v(m_pfad, kOptionen);
    oeffnen(v, m_pfad, was);
    // A database with no tables holds no entries yet.
    if (zustandPruefen(v.db(), m_pfad, was) == Zustand::Leer)
        return ergebnis;
    QSqlQuery q(v.db());
    q.setForwardOnly(true);
    // The SQL is made of fixed parts only; values are bound.
    QString sql = QStringLiteral("SELECT ") + kSpalten + (mitSchluesseln ? QStringLiteral(", schluessel") : QString())
        + QStringLiteral(" FROM dateien");
    // bedingung is pasted in unchanged; callers pass only fixed text with ? marks, bound below in
    // order.
    if (!bedingung.isEmpty())
        sql += QStringLiteral(" WHERE ") + bedingung;
    // nummer breaks ties between entries made in the same millisecond, so the newest entry still
    // comes first.
    sql += QStringLiteral(" ORDER BY utc_ms DESC, nummer DESC");
    // Zero or less means no limit; mitFingerabdruck passes 1.
    if (hoechstens > 0)
        sql += QStringLiteral(" LIMIT %1").arg(hoechstens);
    if (!q.prepare(sql))
        werfen(m_pfad, q.lastError(), was);
    for (const QVariant& w : werte)
        q.addBindValue(w);
    if (!q.exec())
        werfen(m_pfad, q.lastError(), was);
    while (q.next()) {
        ProtokollEintrag e;
        e.nummer = q.value(0).toLongLong();
        e.zeitpunkt = QDateTime::fromString(q.value(1).toString(), Qt::ISODate);
        e.benutzer = q.value(2).toString();
        e.datei = q.value(3).toString();
        e.format = q.value(4).toString();
        e.msgId = q.value(5).toString();
        e.ausfuehrung = q.value(6).toString();
        e.auftraggeber = q.value(7).toString();
        e.auftraggeberIban = q.value(8).toString();
        e.anzahl = q.value(9).toInt();
        // summe is stored as an integer in ten-thousandths and turned back into a Betrag here,
        // matching zehntausendstel() on write.
        e.summe = Betrag::ausZehntausendsteln(q.value(10).toLongLong());
        // The hex digests are stored as text and turned back into Latin-1 bytes.
        e.sha256 = q.value(11).toString().toLatin1();
        e.fingerabdruck = q.value(12).toString().toLatin1();
        if (mitSchluesseln)
            e.schluessel = schluesselAusBytes(q.value(13).toByteArray());
        ergebnis.push_back(std::move(e));
    }
    // next() also returns false when stepping fails, so the error is checked after the loop.
    if (q.lastError().isValid())
        werfen(m_pfad, q.lastError(), was);
    return ergebnis;
}

std::vector<ProtokollEintrag> DateiProtokoll::eintraege(const QDateTime& seit) const
{
    // An invalid seit means no condition, so every entry is returned.
    if (!seit.isValid())
        return abfragen({}, {}, false);
    return abfragen(QStringLiteral("utc_ms >= ?"), {seit.toMSecsSinceEpoch()}, false);
}

std::vector<ProtokollEintrag> DateiProtokoll::eintraegeMitSchluesseln(const QDateTime& seit) const
{
    return abfragen(QStringLiteral("utc_ms >= ?"), {seit.toMSecsSinceEpoch()}, true);
}

std::optional<ProtokollEintrag> DateiProtokoll::mitFingerabdruck(const QByteArray& fingerabdruck,
                                                                 const QDateTime& seit) const
{
    // With the newest-first order and a limit of 1, the single row is the newest match.
    std::vector<ProtokollEintrag> e
        = abfragen(QStringLiteral("fingerabdruck = ? AND utc_ms >= ?"),
                   {QString::fromLatin1(fingerabdruck), seit.toMSecsSinceEpoch()}, false, 1);
    if (e.empty())
        return std::nullopt;
    return std::move(e.front());
}

std::vector<ProtokollEintrag> DateiProtokoll::mitPruefsumme(const QByteArray& sha256) const
{
    return abfragen(QStringLiteral("sha256 = ?"), {QString::fromLatin1(sha256)}, false);
}

std::vector<ProtokollEintrag> DateiProtokoll::mitNachrichtenId(const QString& msgId) const
{
    return abfragen(QStringLiteral("msgid = ?"), {msgId}, false);
}

void DateiProtokoll::schreiben(const ProtokollEintrag& e, const std::function<void()>& vorDemAbschluss)
{
    const QString was = QStringLiteral("kann nicht ergänzt werden");
    SqliteVerbindung v(m_pfad, kOptionen);
    oeffnen(v, m_pfad, was);
    QSqlQuery q(v.db());
    // The write lock at once: two programs never both read the journal and then both wait to write it.
    ausfuehren(q, QStringLiteral("BEGIN IMMEDIATE"), m_pfad, was);
    try {
        // Creating the schema inside this transaction means a failed or killed write leaves
        // neither the tables nor the entry behind.
        if (zustandPruefen(v.db(), m_pfad, was) == Zustand::Leer) {
            for (const char* anweisung : kSchema)
                ausfuehren(q, QString::fromLatin1(anweisung), m_pfad, was);
            if (!q.prepare(QStringLiteral("INSERT INTO kennung (art, version) VALUES (?, ?)")))
                werfen(m_pfad, q.lastError(), was);
            q.addBindValue(kKennung);
            q.addBindValue(kVersion);
            if (!q.exec())
                werfen(m_pfad, q.lastError(), was);
        }
        if (!q.prepare(QStringLiteral("INSERT INTO dateien (zeitpunkt, utc_ms, benutzer, datei, format, msgid, "
                                      "ausfuehrung, auftraggeber, auftraggeber_iban, anzahl, summe, sha256, "
                                      "fingerabdruck, schluessel) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")))
            werfen(m_pfad, q.lastError(), was);
        // Bound in the INSERT's column order; the time goes in twice, as text for reading and as
        // UTC milliseconds, which the queries filter and sort by.
        for (const QVariant& w :
             QVariantList{erstellungsZeitpunkt(e.zeitpunkt), e.zeitpunkt.toMSecsSinceEpoch(), textOderLeer(e.benutzer),
                          textOderLeer(e.datei), textOderLeer(e.format), textOderLeer(e.msgId),
                          textOderLeer(e.ausfuehrung), textOderLeer(e.auftraggeber), textOderLeer(e.auftraggeberIban),
                          e.anzahl, qint64(e.summe.zehntausendstel()), textOderLeer(QString::fromLatin1(e.sha256)),
                          textOderLeer(QString::fromLatin1(e.fingerabdruck)), schluesselBytes(e.schluessel)})
            q.addBindValue(w);
        if (!q.exec())
            werfen(m_pfad, q.lastError(), was);
        // Releases the finished INSERT before the caller's code and the COMMIT run.
        q.finish();
        // Runs while the write lock is held; if it throws, the catch below rolls the entry back.
        if (vorDemAbschluss)
            vorDemAbschluss();
        ausfuehren(q, QStringLiteral("COMMIT"), m_pfad, was);
    } catch (...) {
        // Runs on its own query with its result ignored, because the original exception is the one
        // rethrown.
        QSqlQuery zurueck(v.db());
        zurueck.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

// Makes only one retry: a second failure, damage included, propagates. The second write is
// attempted even when beschaedigtesAufbewahren found nothing to move.
QString DateiProtokoll::eintragen(const ProtokollEintrag& eintrag, const std::function<void()>& vorDemAbschluss)
{
    QString hinweis;
    try {
        schreiben(eintrag, vorDemAbschluss);
    } catch (const ProtokollBeschaedigt&) {
        hinweis = beschaedigtesAufbewahren();
        schreiben(eintrag, vorDemAbschluss);
    }
    return hinweis;
}

QString DateiProtokoll::beschaedigtesAufbewahren(const QDateTime& jetzt)
{
    // Two programs may find the damage at once: only one moves the file, and the other must not move the new
    // journal the first has begun meanwhile.
    QLockFile sperre(m_pfad + QStringLiteral(".sperre"));
    // Waits up to kWarteMs for a program that is moving the file at the same moment.
    if (!sperre.tryLock(kWarteMs))
        throw VeldraFehler(QStringLiteral("Das beschädigte Protokoll der erstellten SEPA-Dateien %1 kann nicht "
                                          "beiseitegelegt werden: Ein anderes Programm hält es.")
                               .arg(m_pfad));
    // Another program has already moved the file; nothing is left to keep aside.
    if (!QFileInfo::exists(m_pfad))
        return {};
    try {
        SqliteVerbindung v(m_pfad, kOptionen);
        const QString was = QStringLiteral("kann nicht geprüft werden");
        oeffnen(v, m_pfad, was);
        // Throws ProtokollBeschaedigt for a foreign or damaged file, which leads to the move
        // below; any other error propagates.
        zustandPruefen(v.db(), m_pfad, was);
        // The journal is intact by now, for example because another program already replaced it,
        // so nothing is moved.
        if (!seitenBeschaedigt(v.db()))
            return {};
    } catch (const ProtokollBeschaedigt&) {
        // kept aside below
    }
    const QString basis = m_pfad + QStringLiteral(".beschaedigt-") + jetzt.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aufbewahrt = basis;
    // A name already taken in the same second gets "-2", then "-3", and so on.
    for (int n = 2; QFileInfo::exists(aufbewahrt); ++n)
        aufbewahrt = basis + QStringLiteral("-%1").arg(n);
    // Only the main file's rename is checked; the side-files below are moved without checking the
    // result.
    if (!QFile::rename(m_pfad, aufbewahrt))
        throw VeldraFehler(QStringLiteral("Das beschädigte Protokoll der erstellten SEPA-Dateien %1 konnte nicht "
                                          "umbenannt werden.")
                               .arg(m_pfad));
    // SQLite's own journal of the damaged file belongs to it: left here, it would be played into the new one.
    for (const char* endung : {"-journal", "-wal", "-shm"})
        if (QFileInfo::exists(m_pfad + QLatin1String(endung)))
            QFile::rename(m_pfad + QLatin1String(endung), aufbewahrt + QLatin1String(endung));
    // The note names both the old path and the new name the damaged file now has.
    return QStringLiteral("Das Protokoll der erstellten SEPA-Dateien %1 war beschädigt und wurde als %2 aufbewahrt; "
                          "ein neues wurde begonnen.")
        .arg(m_pfad, aufbewahrt);
}
