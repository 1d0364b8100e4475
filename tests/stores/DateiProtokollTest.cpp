/*
 * Tests the journal of created SEPA files and the guard that compares a new message with it.
 * nachrichtAuszugLesen pulls from a message's XML its header data and one key per transfer built
 * from IBAN, cent amount and remittance text; protokollVergleichen matches those keys against
 * journal entries inside a 30-day window and reports an identical earlier file, partial overlaps
 * and notes. DateiProtokoll keeps its entries in a SQLite file that is only added to. The later
 * tests damage that file, kill a writer in the middle of an entry and run two writers at once
 * through a separate helper program.
 */
#include "ProtokollTestDaten.h"

#include "../GtestQt.h"
#include "platform/TextDatei.h"
#include "stores/NachrichtAuszug.h"
#include "transfers/SepaFormat.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <signal.h>

namespace {

// The moment the earlier file counts as created, in a zone one hour ahead of UTC so that keeping
// the offset can be checked.
const QDateTime kErstellt(QDate(2026, 11, 30), QTime(14, 2, 11), Qt::OffsetFromUTC, 3600);

// Records in the list form name;IBAN;amount;text; the four differ in IBAN and amount and share the
// text.
const QString kA = QStringLiteral("Erika Mustermann;DE89370400440532013000;1.234,50;Lohn November");
const QString kB = QStringLiteral("Max Muster;DE02120300000000202051;2.000,00;Lohn November");
const QString kC = QStringLiteral("Anna Beispiel;DE12500105170648489890;333,05;Lohn November");
const QString kD = QStringLiteral("Neu Eingestellt;DE75512108001245126199;1.500,00;Lohn November");

// Record numbers from the first partial match, which is the newest such file, or none when nothing
// partly matches.
std::vector<int> nummern(const WachBefund& b)
{
    return b.teilweise.empty() ? std::vector<int>{} : b.teilweise.front().datensaetze;
}

// File names only, in the journal's order, so comparisons ignore the temporary directory.
QStringList dateien(const std::vector<ProtokollEintrag>& eintraege)
{
    QStringList d;
    for (const ProtokollEintrag& e : eintraege)
        d << QFileInfo(e.datei).fileName();
    return d;
}

} // namespace

// The reference value of the algorithm's authors: key 00..0f, message 00..0e.
TEST(NachrichtAuszug, SipHashNachReferenz)
{
    QByteArray nachricht;
    // Message bytes 0 to 14; the second check hashes an empty message with the same key.
    for (char c = 0; c < 15; ++c)
        nachricht.append(c);
    EXPECT_EQ(sipHash24(0x0706050403020100ULL, 0x0f0e0d0c0b0a0908ULL, nachricht), 0xa129ca6149be45e5ULL);
    EXPECT_EQ(sipHash24(0x0706050403020100ULL, 0x0f0e0d0c0b0a0908ULL, {}), 0x726fdb47dd0e0e31ULL);
}

// What the journal keeps comes from the message as written, in both formats, whatever its line breaks.
TEST(NachrichtAuszug, LiestWasDieDateiSagt)
{
    const QStringList datensaetze{QStringLiteral("Müller & Söhne;DE89 3704 0044 0532 0130 00;1.234,50;Lohn & Gehalt"),
                                  kB};
    for (const SepaFormat format : {SepaFormat::Pain00100203, SepaFormat::Pain00100109}) {
        const QByteArray text = protokollNachricht(datensaetze, format);
        const NachrichtAuszug a = nachrichtAuszugLesen(text);
        // The ID is cut from the raw text directly: 7 is the length of "<MsgId>", and the value
        // runs to the next '<'.
        const qsizetype msg = text.indexOf("<MsgId>") + 7;
        EXPECT_EQ(a.msgId, QString::fromLatin1(text.mid(msg, text.indexOf('<', msg) - msg)));
        EXPECT_TRUE(a.msgId.startsWith(QStringLiteral("MES-ID-")));
        EXPECT_EQ(a.format, sepaFormatName(format));
        EXPECT_EQ(a.ausfuehrung, QStringLiteral("01.12.2026"));
        EXPECT_EQ(a.auftraggeber, QStringLiteral("Stadtwerke Beispielstadt GmbH"));
        EXPECT_EQ(a.auftraggeberIban, QStringLiteral("DE02120300000000202051"));
        EXPECT_EQ(a.anzahl, 2);
        // 1.234,50 plus 2.000,00 is 3.234,50, that is 323450 cent.
        EXPECT_EQ(a.summe, Betrag::ausCent(323450));
        ASSERT_EQ(a.ueberweisungen.size(), 2u);
        // name counts records from 1 and gives the name as written into the message, umlauts
        // already replaced.
        EXPECT_EQ(a.name(1), QStringLiteral("Mueller & Soehne")); // as the bank gets it
        EXPECT_EQ(a.ueberweisungen[0].betrag, Betrag::ausCent(123450));
        // The key is the IBAN without blanks, the amount to the cent and the text as written (escaped).
        EXPECT_EQ(a.ueberweisungen[0].schluessel,
                  ueberweisungsSchluessel("DE89370400440532013000", 123450, "Lohn &amp; Gehalt"));

        QByteArray alsDatei = text;
        // Windows line breaks must not change any key.
        alsDatei.replace("\n", "\r\n");
        EXPECT_EQ(nachrichtAuszugLesen(alsDatei).sortierteSchluessel(), a.sortierteSchluessel());
    }
    // Text without SEPA elements gives an empty extract, not an error.
    const NachrichtAuszug keine = nachrichtAuszugLesen("<a>kein SEPA</a>");
    EXPECT_TRUE(keine.ueberweisungen.empty());
    EXPECT_EQ(keine.anzahl, 0);
}

// The keys do not depend on the message's layout: lines, blanks inside tags, other elements that carry a name
// or an IBAN of their own; an element missing or empty gives the same key as an empty one.
TEST(NachrichtAuszug, JedeSchreibweiseGibtDieselbenSchluessel)
{
    const QByteArray text = protokollNachricht({kA, kB});
    const NachrichtAuszug a = nachrichtAuszugLesen(text);
    ASSERT_EQ(a.ueberweisungen.size(), 2u);
    QByteArray eineZeile = text;
    eineZeile.replace("\r", "").replace("\n", "");
    // Each pass shortens a double blank before a tag and drops blanks after '>' and before '<',
    // until none is left, so the whole message stands on one line without indentation.
    while (eineZeile.contains("  <") || eineZeile.contains("> "))
        eineZeile.replace("  <", " <").replace("> ", ">").replace(" <", "<");
    QByteArray andereTags = text;
    // Blanks and a line break inside tags, before the closing '>'.
    andereTags.replace("<Nm>", "<Nm  >").replace("<IBAN>", "<IBAN\n>").replace("</Cdtr>", "</Cdtr >");
    QByteArray fremdeNamen = text;
    // An ultimate creditor with its own Nm and IBAN placed before the creditor account; the reader
    // must still take the creditor's name and the creditor account's IBAN.
    fremdeNamen.replace("<CdtrAcct>",
                        "<UltmtCdtr><Nm>Jemand Anderes</Nm><Id><IBAN>X</IBAN></Id></UltmtCdtr><CdtrAcct>");
    for (const QByteArray& t : {eineZeile, andereTags, fremdeNamen}) {
        const NachrichtAuszug b = nachrichtAuszugLesen(t);
        ASSERT_EQ(b.ueberweisungen.size(), 2u) << t.constData();
        EXPECT_EQ(b.ueberweisungen[0].schluessel, a.ueberweisungen[0].schluessel) << t.constData();
        EXPECT_EQ(b.ueberweisungen[1].schluessel, a.ueberweisungen[1].schluessel) << t.constData();
        EXPECT_EQ(b.name(1), QStringLiteral("Erika Mustermann")) << t.constData();
    }
    QByteArray ohneText = text;
    const qsizetype u = ohneText.indexOf("<Ustrd>");
    // 8 is the length of "</Ustrd>", so the first element goes whole, both tags included.
    ohneText.remove(u, ohneText.indexOf("</Ustrd>") + 8 - u);
    QByteArray leererText = ohneText;
    // The same position then gets a self-closing empty element.
    leererText.insert(u, "<Ustrd/>");
    for (const QByteArray& t : {ohneText, leererText})
        EXPECT_EQ(nachrichtAuszugLesen(t).ueberweisungen[0].schluessel,
                  ueberweisungsSchluessel("DE89370400440532013000", 123450, ""));
}

// The guard: the journal holds lohn_11.xml with A, B and C, made on 30.11.2026 at 14:02.
TEST(ProtokollWache, VergleichtMitDenLetzten30Tagen)
{
    // Each lambda replaces one field of a record: 0 name, 1 IBAN, 2 amount, 3 text.
    const auto betrag = [](QString d, const char* neu) {
        QStringList f = d.split(u';');
        f[2] = QString::fromLatin1(neu);
        return f.join(u';');
    };
    const auto iban = [](QString d, const char* neu) {
        QStringList f = d.split(u';');
        f[1] = QString::fromLatin1(neu);
        return f.join(u';');
    };
    const auto text = [](QString d, const char* neu) {
        QStringList f = d.split(u';');
        f[3] = QString::fromLatin1(neu);
        return f.join(u';');
    };
    const auto name = [](QString d, const char* neu) {
        QStringList f = d.split(u';');
        f[0] = QString::fromLatin1(neu);
        return f.join(u';');
    };
    // gleich means the new list counts as the same transfers as lohn_11.xml; schonDa holds 1-based
    // positions in the new list, so with B's amount changed A stays 1 and C stays 3.
    const struct {
        const char* fall;
        QStringList neu;
        int tageSpaeter;
        bool gleich;
        std::vector<int> schonDa; // records of the new list that stand in lohn_11.xml
    } faelle[] = {
        {"dieselbe Liste", {kA, kB, kC}, 1, true, {}},
        {"andere Reihenfolge, IBAN in Vierergruppen", {iban(kC, "DE12 5001 0517 0648 4898 90"), kA, kB}, 1, true, {}},
        {"nur ein Name anders: dasselbe Geld an dieselben Konten", {kA, name(kB, "Max Mustermann"), kC}, 1, true, {}},
        {"ein Betrag anders", {kA, betrag(kB, "2.000,01"), kC}, 1, false, {1, 3}},
        {"ein Konto anders", {kA, iban(kB, "DE75512108001245126199"), kC}, 1, false, {1, 3}},
        {"ein Verwendungszweck anders", {kA, text(kB, "Lohn Dezember"), kC}, 1, false, {1, 3}},
        {"teilweise neu", {kD, kA, text(kB, "Lohn Dezember"), kC}, 1, false, {2, 4}},
        {"zweimal A, die alte Datei hatte A einmal", {kA, kD, kA}, 1, false, {1}},
        {"vor 29 Tagen", {kA, kB, kC}, 29, true, {}},
        {"vor 31 Tagen: nicht mehr verglichen", {kA, kB, kC}, 31, false, {}},
        {"ganz neu", {kD}, 1, false, {}},
    };
    QTemporaryDir dir;
    DateiProtokoll protokoll(dir.path());
    protokoll.eintragen(protokollEintrag(QStringLiteral("/daten/lohn_11.xml"), {kA, kB, kC}, kErstellt));
    // Names are not in the key, and IBAN blanks and order are ignored, so those cases stay equal.
    // In the double-A case the earlier file's single A matches only the first A, so the lists
    // differ and only record 1 is reported. 29 days is inside the window; at 31 nothing is
    // compared at all.
    for (const auto& f : faelle) {
        const NachrichtAuszug neu = nachrichtAuszugLesen(protokollNachricht(f.neu));
        // Compared as of that many days after the entry's time.
        const WachBefund b = protokollVergleichen(neu, protokoll, kErstellt.addDays(f.tageSpaeter));
        EXPECT_EQ(b.gleich.has_value(), f.gleich) << f.fall;
        EXPECT_EQ(nummern(b), f.schonDa) << f.fall;
        // An intact journal gives no notes.
        EXPECT_TRUE(b.hinweise.isEmpty()) << f.fall;
    }

    const WachBefund gleich
        = protokollVergleichen(nachrichtAuszugLesen(protokollNachricht({kA, kB, kC})), protokoll, kErstellt.addDays(1));
    ASSERT_TRUE(gleich.gleich);
    // Three records summing 1.234,50 + 2.000,00 + 333,05 = 3.567,55.
    EXPECT_EQ(gleicheDateiText(*gleich.gleich),
              QStringLiteral("Diese Überweisungen wurden bereits am 30.11.2026 um 14:02 "
                             "als lohn_11.xml erstellt (3 Datensätze, 3.567,55)."));

    // The note names the records of the new list, with their payees as the list shows them.
    const QStringList teilweise{kD, QStringLiteral("Müller;DE89370400440532013000;1.234,50;Lohn November"), kC};
    const NachrichtAuszug neu = nachrichtAuszugLesen(protokollNachricht(teilweise));
    const WachBefund b = protokollVergleichen(neu, protokoll, kErstellt.addDays(1));
    const UeberweisungsListe liste = protokollListe(teilweise);
    // With the list passed, names come from the list as typed; without it they come from the
    // message, where Müller has become Mueller.
    EXPECT_EQ(ueberschneidungText(b.teilweise, neu, &liste),
              QStringLiteral("2 Datensätze stehen schon in lohn_11.xml vom 30.11.2026: 2 (Müller, 1.234,50), "
                             "3 (Anna Beispiel, 333,05)"));
    EXPECT_EQ(ueberschneidungText(b.teilweise, neu),
              QStringLiteral("2 Datensätze stehen schon in lohn_11.xml vom "
                             "30.11.2026: 2 (Mueller, 1.234,50), 3 (Anna Beispiel, 333,05)"));
}

// Several earlier files: the newest of the same transfers is named; a note per file that shares some.
TEST(ProtokollWache, MehrereFruehereDateien)
{
    QTemporaryDir dir;
    DateiProtokoll protokoll(dir.path());
    protokoll.eintragen(protokollEintrag(QStringLiteral("/d/erst.xml"), {kA, kB, kC}, kErstellt));
    // The same three transfers one hour later in another order, then a file holding D alone two
    // hours later.
    protokoll.eintragen(protokollEintrag(QStringLiteral("/d/nochmal.xml"), {kC, kB, kA}, kErstellt.addSecs(3600)));
    protokoll.eintragen(protokollEintrag(QStringLiteral("/d/nur_d.xml"), {kD}, kErstellt.addSecs(7200)));

    WachBefund b
        = protokollVergleichen(nachrichtAuszugLesen(protokollNachricht({kB, kC, kA})), protokoll, kErstellt.addDays(2));
    ASSERT_TRUE(b.gleich);
    // Both earlier files hold the same keys; the later one is named.
    EXPECT_EQ(QFileInfo(b.gleich->datei).fileName(), QStringLiteral("nochmal.xml"));

    const NachrichtAuszug neu = nachrichtAuszugLesen(protokollNachricht({kD, kA}));
    b = protokollVergleichen(neu, protokoll, kErstellt.addDays(2));
    EXPECT_FALSE(b.gleich);
    // One note per file sharing a record, newest first: nur_d.xml, nochmal.xml, erst.xml. D is
    // record 1 of the new list and A record 2.
    ASSERT_EQ(b.teilweise.size(), 3u);
    EXPECT_EQ(ueberschneidungText(b.teilweise, neu),
              QStringLiteral("1 Datensatz steht schon in nur_d.xml vom 30.11.2026: 1 (Neu Eingestellt, 1.500,00)\n"
                             "1 Datensatz steht schon in nochmal.xml vom 30.11.2026: 2 (Erika Mustermann, 1.234,50)\n"
                             "1 Datensatz steht schon in erst.xml vom 30.11.2026: 2 (Erika Mustermann, 1.234,50)"));
}

// Every field comes back as written; the journal is only ever added to, and reading never creates it.
TEST(DateiProtokoll, EintraegeKommenZurueckUndBleiben)
{
    QTemporaryDir dir;
    DateiProtokoll protokoll(dir.path());
    EXPECT_TRUE(protokoll.eintraege().empty());
    // Asking for entries leaves no file behind.
    EXPECT_FALSE(QFileInfo::exists(protokoll.pfad()));
    EXPECT_EQ(protokoll.pfad(), QDir(dir.path()).filePath(QStringLiteral("VELDRA_SepaProtokoll.bin")));

    const QByteArray inhalt = protokollNachricht({kA, kB}, SepaFormat::Pain00100109, kErstellt);
    const ProtokollEintrag e = protokollEintragFuer(dir.filePath("lohn_11.xml"), inhalt, kErstellt);
    // An empty text means the entry went in without a note.
    EXPECT_EQ(protokoll.eintragen(e), QString());
    // Entered 31 days later, so a query from one day after the first entry finds only this one.
    protokoll.eintragen(protokollEintrag(dir.filePath("lohn_12.xml"), {kC}, kErstellt.addDays(31)));

    const std::vector<ProtokollEintrag> alle = protokoll.eintraege();
    EXPECT_EQ(dateien(alle), (QStringList{"lohn_12.xml", "lohn_11.xml"})); // newest first
    const ProtokollEintrag& g = alle[1];
    EXPECT_EQ(g.zeitpunkt, kErstellt);
    // QDateTime equality compares instants and holds in any zone, so the offset is checked on its
    // own.
    EXPECT_EQ(g.zeitpunkt.offsetFromUtc(), 3600); // the zone it was made in
    EXPECT_EQ(g.benutzer, anmeldename());
    EXPECT_FALSE(g.benutzer.isEmpty());
    EXPECT_EQ(g.datei, QFileInfo(dir.filePath("lohn_11.xml")).absoluteFilePath());
    EXPECT_EQ(g.format, QStringLiteral("pain.001.001.09"));
    EXPECT_EQ(g.msgId, nachrichtAuszugLesen(inhalt).msgId);
    EXPECT_EQ(g.ausfuehrung, QStringLiteral("01.12.2026"));
    EXPECT_EQ(g.auftraggeber, QStringLiteral("Stadtwerke Beispielstadt GmbH"));
    EXPECT_EQ(g.auftraggeberIban, QStringLiteral("DE02120300000000202051"));
    EXPECT_EQ(g.anzahl, 2);
    EXPECT_EQ(g.summe, Betrag::ausCent(323450));
    // The checksum is the SHA-256 of the message bytes, in hex.
    EXPECT_EQ(g.sha256, QCryptographicHash::hash(inhalt, QCryptographicHash::Sha256).toHex());
    EXPECT_EQ(g.fingerabdruck, e.fingerabdruck);

    EXPECT_EQ(dateien(protokoll.eintraege(kErstellt.addDays(1))), QStringList{"lohn_12.xml"});
    EXPECT_EQ(dateien(protokoll.mitPruefsumme(g.sha256)), QStringList{"lohn_11.xml"});
    EXPECT_EQ(dateien(protokoll.mitNachrichtenId(g.msgId)), QStringList{"lohn_11.xml"});
    // A checksum that no entry has gives an empty result.
    EXPECT_TRUE(protokoll.mitPruefsumme("00").empty());

    // Whoever opens the file: its entries are neither changed nor deleted.
    {
        // A second connection under its own name opens the same file as plain SQLite, bypassing
        // DateiProtokoll.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fremd"));
        db.setDatabaseName(protokoll.pfad());
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // Deleting and updating rows must fail even on this connection, so the refusal does not
        // rest on DateiProtokoll's own code.
        EXPECT_FALSE(q.exec(QStringLiteral("DELETE FROM dateien")));
        EXPECT_FALSE(q.exec(QStringLiteral("UPDATE dateien SET anzahl = 1")));
        // Qt expects no query and no QSqlDatabase of a connection to be alive when removeDatabase
        // is called; the query is dropped here and db at the end of the scope.
        q = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fremd"));
    EXPECT_EQ(protokoll.eintraege().size(), 2u);
}

// A text the message did not carry is entered empty: the entry is never refused for it.
TEST(DateiProtokoll, FehlendeTexteWerdenLeerEingetragen)
{
    QTemporaryDir dir;
    DateiProtokoll protokoll(dir.path());
    ProtokollEintrag e;
    e.zeitpunkt = kErstellt;
    e.datei = dir.filePath("ohne.xml");
    e.anzahl = 1;
    EXPECT_EQ(protokoll.eintragen(e), QString());
    const std::vector<ProtokollEintrag> alle = protokoll.eintraege();
    ASSERT_EQ(alle.size(), 1u);
    EXPECT_EQ(alle[0].ausfuehrung, QString());
    EXPECT_EQ(alle[0].auftraggeber, QString());
}

// A damaged journal is named when read and left where it is; the guard and the next entry keep it aside under
// the window's name for damaged stores and begin a new one.
TEST(DateiProtokoll, BeschaedigtesWirdAufbewahrt)
{
    // Writes a valid SQLite file whose only table, dateien, has just a column x.
    const auto fremdeDatenbank = [](const QString& pfad) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fremd"));
            db.setDatabaseName(pfad);
            db.open();
            QSqlQuery(db).exec(QStringLiteral("CREATE TABLE dateien (x INTEGER)"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fremd"));
    };
    // Two kinds of damage, each met first through the guard or first through an entry; every run
    // gets its own directory.
    for (const bool ueberWache : {false, true}) {
        for (const char* art : {"Unsinn", "fremde Datenbank"}) {
            SCOPED_TRACE(std::string(art) + (ueberWache ? ", über die Wache" : ", beim Eintragen"));
            QTemporaryDir dir;
            DateiProtokoll protokoll(dir.path());
            if (QByteArrayView(art) == "Unsinn")
                dateiSchreiben(protokoll.pfad(), QByteArray(3000, 'x'));
            else
                fremdeDatenbank(protokoll.pfad());
            const QByteArray vorher = dateiLesen(protokoll.pfad());
            // Reading throws and leaves the file byte for byte as it was.
            EXPECT_THROW(protokoll.eintraege(), ProtokollBeschaedigt);
            EXPECT_EQ(dateiLesen(protokoll.pfad()), vorher);

            QString hinweis;
            if (ueberWache) {
                const WachBefund b
                    = protokollVergleichen(nachrichtAuszugLesen(protokollNachricht({kA})), protokoll, kErstellt);
                ASSERT_EQ(b.hinweise.size(), 1);
                hinweis = b.hinweise.front();
                EXPECT_TRUE(hinweis.endsWith(QStringLiteral("Frühere Dateien konnten nicht verglichen werden.")));
                // The guard has already put the damaged file aside, so this entry goes in without
                // a note.
                EXPECT_EQ(protokoll.eintragen(protokollEintrag(QStringLiteral("/d/a.xml"), {kA}, kErstellt)),
                          QString());
            } else {
                // Without the guard, the entry itself puts the file aside and returns the note.
                hinweis = protokoll.eintragen(protokollEintrag(QStringLiteral("/d/a.xml"), {kA}, kErstellt));
            }
            const QStringList aufbewahrt
                = QDir(dir.path()).entryList({QStringLiteral("VELDRA_SepaProtokoll.bin.beschaedigt-*")}, QDir::Files);
            ASSERT_EQ(aufbewahrt.size(), 1);
            EXPECT_TRUE(hinweis.startsWith(QStringLiteral("Das Protokoll der erstellten SEPA-Dateien %1 war beschädigt "
                                                          "und wurde als %2 aufbewahrt; ein neues wurde begonnen.")
                                               .arg(protokoll.pfad(), dir.filePath(aufbewahrt.front()))))
                << hinweis.toStdString();
            EXPECT_EQ(dateiLesen(dir.filePath(aufbewahrt.front())), vorher);
            EXPECT_EQ(dateien(protokoll.eintraege()), QStringList{"a.xml"});
        }
    }
}

// A program killed inside its entry (the file complete, the entry not): the next one finds the journal as it
// was, says nothing is wrong, and goes on adding to it.
TEST(DateiProtokoll, AbgebrochenerEintragHinterlaesstNichts)
{
    QTemporaryDir dir;
    DateiProtokoll protokoll(dir.path());
    protokoll.eintragen(protokollEintrag(QStringLiteral("/d/vorher.xml"), {kA}, kErstellt));

    QProcess helfer;
    // PROTOKOLL_HELFER is the helper's path; started with haengen, it prints "bereit" while its
    // entry is open and is killed there with SIGKILL.
    helfer.start(QStringLiteral(PROTOKOLL_HELFER), {QStringLiteral("haengen"), dir.path()});
    ASSERT_TRUE(helfer.waitForReadyRead(60000)) << helfer.readAllStandardError().toStdString();
    EXPECT_EQ(helfer.readAllStandardOutput().trimmed(), "bereit");
    ::kill(pid_t(helfer.processId()), SIGKILL);
    helfer.waitForFinished(10000);
    EXPECT_TRUE(QFileInfo::exists(protokoll.pfad() + "-journal")); // SQLite's own record of the half entry

    // Reading shows only the earlier entry and throws nothing, and a new entry still goes in
    // afterwards.
    EXPECT_EQ(dateien(protokoll.eintraege()), QStringList{"vorher.xml"});
    protokoll.eintragen(protokollEintrag(QStringLiteral("/d/danach.xml"), {kB}, kErstellt.addSecs(60)));
    EXPECT_EQ(dateien(protokoll.eintraege()), (QStringList{"danach.xml", "vorher.xml"}));
}

// Two programs making files at the same moment: each entry is there, none lost or doubled.
TEST(DateiProtokoll, ZweiProgrammeZugleich)
{
    QTemporaryDir dir;
    QProcess a, b;
    // Both helpers run at once, each adding 25 entries named after its mark, a-0.xml to a-24.xml
    // and b-0.xml to b-24.xml.
    a.start(QStringLiteral(PROTOKOLL_HELFER),
            {QStringLiteral("anhaengen"), dir.path(), QStringLiteral("25"), QStringLiteral("a")});
    b.start(QStringLiteral(PROTOKOLL_HELFER),
            {QStringLiteral("anhaengen"), dir.path(), QStringLiteral("25"), QStringLiteral("b")});
    ASSERT_TRUE(a.waitForFinished(120000));
    ASSERT_TRUE(b.waitForFinished(120000));
    EXPECT_EQ(a.exitCode(), 0) << a.readAllStandardError().toStdString();
    EXPECT_EQ(b.exitCode(), 0) << b.readAllStandardError().toStdString();

    QStringList erwartet;
    for (const char* marke : {"a", "b"})
        for (int i = 0; i < 25; ++i)
            erwartet << QStringLiteral("%1-%2.xml").arg(QLatin1String(marke)).arg(i);
    QStringList gefunden = dateien(DateiProtokoll(dir.path()).eintraege());
    // Sorted because the two writers' entries interleave in no fixed order; equal lists then also
    // show that none was lost or doubled.
    gefunden.sort();
    erwartet.sort();
    EXPECT_EQ(gefunden, erwartet);
}
