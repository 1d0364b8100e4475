/*
 * Tests the one-time conversion of legacy recipient and originator datapacket files into the
 * program's stores. Each test writes legacy files into the fixture's temporary directory with the
 * datapacket writer and runs AlteDatenbankenKonvertieren against the two fixture tables and the
 * fixture's bank code directory. It then checks the returned log lines, the error flag and skip
 * count, the table rows, and which store files exist afterwards. pfad, schreiben and konvertieren
 * all work on the same directory. konvertieren can pass a custom save function, which lets a
 * failing save be simulated. A store that already holds records or already has a file is left
 * alone, so running the conversion a second time does nothing.
 */
#include "stores/AltdatenKonvertierung.h"

#include "../bankcheck/BankTestDaten.h"
#include "DatapacketSchreiber.h"
#include "bankcheck/IbanRechnung.h"
#include "platform/VeldraFehler.h"
#include "stores/SpeicherTabellen.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using S = DatapacketSchreiber;

// Exactly 27 characters, so six of them joined by single spaces give 6*27+5 = 167 characters, more
// than the 140 the converted remittance text keeps.
const QString k27 = QStringLiteral("Zeile mit 27 Zeichen Text..");

// Fresh, empty recipient and originator tables built from the store schemas; being empty and
// fileless is what makes both stores due for conversion.
class AltdatenKonvertierung : public MitVerzeichnis {
protected:
    Tabelle empf{Tabellen::ClDataSetEmpf()};
    Tabelle auftr{Tabellen::ClDataSetAuftr()};

    QString pfad(const QString& name) const { return dir.filePath(name); }
    void schreiben(const QString& name, const QByteArray& bytes) { dateiSchreiben(pfad(name), bytes); }
    // With the default empty save function the tests find the store files written into the same
    // directory, so they can check files as well as tables.
    KonvertierungsErgebnis konvertieren(const TabelleSpeichern& speichern = {})
    {
        return AlteDatenbankenKonvertieren(dir.path(), verzeichnis, empf, auftr, speichern);
    }

    // Two originator rows: row 1 converts, and its 27-character place must be cut to 20 in the
    // store; row 2 has bank code 99 and a null place and must be refused because 99 does not have
    // eight digits.
    static QByteArray auftraggeberDatei()
    {
        S w;
        auftraggeberFelder(w);
        w.zeile({S::i32(1), S::i32(7), S::s("Stadtwerke Beispiel"), S::s("Bad Beispielhausen-Nordwest"),
                 S::i32(37040044), S::s("532013000")});
        w.zeile({S::i32(2), S::i32(8), S::s("Kasse"), S::null(), S::i32(99), S::s("1")});
        return w.bytes();
    }
};

// One string per row, the fields from index 1 joined by '|', so whole rows compare against
// literals; an empty field leaves two separators side by side, as in rows with no text key.
QStringList zeilen(const Tabelle& t)
{
    QStringList z;
    for (int r = 0; r < t.anzahl(); ++r) {
        QStringList felder;
        for (int f = 1; f < t.felder().size(); ++f) // without the record number
            felder << t.textIn(r, f);
        z << felder.join(u'|');
    }
    return z;
}

} // namespace

// The Part's cases in one legacy recipient file: joined and cut remittance text, text keys, the fourth-digit
// rule, an unknown bank code, umlauts, nulls, amounts stored as doubles, and records that cannot become an IBAN.
TEST_F(AltdatenKonvertierung, EmpfaengerMitProtokoll)
{
    S w;
    empfaengerFelder(w);
    int id = 0;
    // Each call appends one row with the next ID, starting at 1, so the log's record numbers 5 to
    // 8 follow the order of these calls.
    const auto satz = [&](AltEmpfaenger e) { empfaengerZeile(w, e, ++id); };
    // A double just below 1234.57 must come out as 1234,57; the empty first purpose line joined
    // with 'Lohn' gives ' Lohn', and key 53000 shows up as SALA in the expected rows.
    satz({"Jörg Müller", 37040044, "532013000", 1234.5699999999, "53000", {"", "Lohn"}, 3});
    // The stored 0.285 is expected as 0,29, and the six joined lines are cut to 140 characters and
    // logged as shortened.
    satz({"Sechs Zeilen", 37040044, "532013000", 0.285, "54", {k27, k27, k27, k27, k27, k27}, 1});
    // Account 1234567 is expected inside the IBAN as 0123456700, the fourth-digit case named
    // above; key 51000 leaves the text key empty.
    satz({"Vierte Ziffer", 10040000, "1234567", 10, "51000", {"Rente"}, 2});
    // An unknown bank code still converts: the IBAN is what IBANausBLZKto builds, the BIC becomes
    // 'unbekannt!!', a warning is logged, and a null text key gives an empty one.
    satz({"Unbekannte Bank", 12345678, "1", 0, QString(), {}, 2});
    // This row and the next three are each refused for one reason, logged with record number and
    // name: a non-digit account, a seven-digit bank code, a blank account and a NaN amount.
    satz({"Falsches Konto", 37040044, "12A4", 1, "53", {}, 1});
    satz({"Kurze BLZ", 3704004, "532013000", 1, "53", {}, 1});
    satz({"Leeres Konto", 37040044, " ", 1, "53", {}, 1});
    satz({"Kein Betrag", 37040044, "532013000", std::numeric_limits<double>::quiet_NaN(), "53", {}, 1});
    // The legacy bytes are kept so the test can show later that the source file is left byte for
    // byte as it was.
    const QByteArray alt = w.bytes();
    schreiben(kKaldronEmpfDatei, alt);

    const KonvertierungsErgebnis e = konvertieren();
    // The log order is fixed: opening line, recipient search and find, per-record notes in record
    // order, summary with counts, save, then the originator search that finds no file, then the
    // closing line.
    EXPECT_EQ(e.protokoll,
              QStringList({
                  "Alte KALDRON-Datenbanken in Veldra-Datenbanken konvertieren...",
                  "Suche KALDRON-Empfänger-Datenbank...",
                  "KALDRON-Empfänger-Datenbank gefunden",
                  "Konvertiere in VELDRA-Empfänger-Datenbank...",
                  "Verwendungszweck von Empfänger Sechs Zeilen gekürzt",
                  "zu BLZ 12345678 keine BIC gefunden",
                  "Datensatz 5 (Falsches Konto) nicht übernommen: die Kontonummer '12A4' besteht nicht aus höchstens "
                  "zehn Ziffern",
                  "Datensatz 6 (Kurze BLZ) nicht übernommen: die Bankleitzahl 3704004 hat nicht acht Ziffern",
                  "Datensatz 7 (Leeres Konto) nicht übernommen: die Kontonummer fehlt",
                  "Datensatz 8 (Kein Betrag) nicht übernommen: der Betrag NaN ist kein gültiger Betrag",
                  "KALDRON-Empfänger-Datenbank erfolgreich in VELDRA-Empfänger-Datenbank konvertiert",
                  "4 von 8 Datensätzen übernommen, 4 übersprungen",
                  "VELDRA-Empfänger-Datenbank gespeichert",
                  "Suche KALDRON-Auftraggeber-Datenbank...",
                  "KALDRON-Auftraggeber-Datenbank nicht gefunden",
                  "Konvertierungsvorgang abgeschlossen",
              }));
    EXPECT_FALSE(e.fehler);
    // Only refused records count as skipped; the cut text and the unknown bank code still count as
    // taken over.
    EXPECT_EQ(e.uebersprungen, 4);

    // Six lines joined by single spaces and cut to 140 characters is the remittance text the store
    // must hold.
    const QString sechs = QStringList(6, k27).join(u' ').left(140);
    const QStringList erwartet = {
        // sorted by ID, as the start-up orders a loaded store
        "1|Sechs Zeilen|DE89370400440532013000|COBADEFFXXX|0,29|" + sechs + "|CBFF",
        "2|Vierte Ziffer|DE68100400000123456700|COBADEBBXXX|10|Rente|",
        "2|Unbekannte Bank|" + IBANausBLZKto("12345678", "1", verzeichnis) + "|unbekannt!!|0||",
        "3|Jörg Müller|DE89370400440532013000|COBADEFFXXX|1234,57| Lohn|SALA",
    };
    EXPECT_EQ(zeilen(empf), erwartet);
    EXPECT_FALSE(empf.geaendert()); // saved already
    // The conversion reads the legacy file but never rewrites it.
    EXPECT_EQ(dateiLesen(pfad(kKaldronEmpfDatei)), alt);

    // The next start loads what was saved and converts nothing again: no log, no duplicates.
    Tabelle geladen(Tabellen::ClDataSetEmpf());
    // Reloading the saved file and sorting by ID, as the start-up does, must give the same rows,
    // so the save round-trips.
    geladen.laden(pfad("VELDRA_EmpfDB.bin"));
    geladen.sortieren("ID");
    EXPECT_EQ(zeilen(geladen), erwartet);
    // A second run against the reloaded, non-empty recipient table must log nothing and add
    // nothing: 4 recipients stay, and the originator store stays empty.
    const KonvertierungsErgebnis wieder = AlteDatenbankenKonvertieren(dir.path(), verzeichnis, geladen, auftr);
    EXPECT_TRUE(wieder.protokoll.isEmpty());
    EXPECT_EQ(geladen.anzahlGesamt(), 4);
    EXPECT_EQ(auftr.anzahlGesamt(), 0);
}

// Without a bank code directory the conversion waits: it says why, writes nothing, and stays due for the start
// that finds one.
TEST_F(AltdatenKonvertierung, OhneVerzeichnisWirdNichtsKonvertiert)
{
    schreiben(kKaldronAuftrDatei, auftraggeberDatei());
    // With a default-constructed, empty BLZVerzeichnis the run logs only its opening line and
    // kOhneVerzeichnisText, and sets verzeichnisFehlt.
    BLZVerzeichnis leer;
    const KonvertierungsErgebnis ohne = AlteDatenbankenKonvertieren(dir.path(), leer, empf, auftr);
    EXPECT_TRUE(ohne.verzeichnisFehlt);
    EXPECT_EQ(ohne.protokoll,
              QStringList({"Alte KALDRON-Datenbanken in Veldra-Datenbanken konvertieren...", kOhneVerzeichnisText}));
    EXPECT_EQ(auftr.anzahlGesamt(), 0);
    // No store file is written, so the next start still finds the originator store due.
    EXPECT_FALSE(QFile::exists(pfad("VELDRA_AuftrDB.bin")));

    // The same legacy file then converts with the fixture's directory; one of its two rows is
    // taken over.
    const KonvertierungsErgebnis mit = konvertieren();
    EXPECT_FALSE(mit.verzeichnisFehlt);
    EXPECT_EQ(auftr.anzahlGesamt(), 1);
    EXPECT_TRUE(QFile::exists(pfad("VELDRA_AuftrDB.bin")));
}

// Only the originator file exists: the recipient search reports nothing found and writes no
// recipient file, and the row with bank code 99 is refused.
TEST_F(AltdatenKonvertierung, NurAuftraggeber)
{
    schreiben(kKaldronAuftrDatei, auftraggeberDatei());
    const KonvertierungsErgebnis e = konvertieren();
    EXPECT_EQ(e.protokoll,
              QStringList({
                  "Alte KALDRON-Datenbanken in Veldra-Datenbanken konvertieren...",
                  "Suche KALDRON-Empfänger-Datenbank...",
                  "KALDRON-Empfänger-Datenbank nicht gefunden",
                  "Suche KALDRON-Auftraggeber-Datenbank...",
                  "KALDRON-Auftraggeber-Datenbank gefunden",
                  "Konvertiere in VELDRA-Auftraggeber-Datenbank...",
                  "Datensatz 2 (Kasse) nicht übernommen: die Bankleitzahl 99 hat nicht acht Ziffern",
                  "KALDRON-Auftraggeber-Datenbank erfolgreich in VELDRA-Auftraggeber-Datenbank konvertiert",
                  "1 von 2 Datensätzen übernommen, 1 übersprungen",
                  "VELDRA-Auftraggeber-Datenbank gespeichert",
                  "Konvertierungsvorgang abgeschlossen",
              }));
    // Only ID 7 survives. Its place is cut to the 20 characters 'Bad Beispielhausen-N', its IBAN
    // is built from bank code and account, and its last field is empty.
    EXPECT_EQ(zeilen(auftr),
              QStringList{"7|Stadtwerke Beispiel|Bad Beispielhausen-N|DE89370400440532013000|COBADEFFXXX|"});
    EXPECT_TRUE(QFile::exists(pfad("VELDRA_AuftrDB.bin")));
    EXPECT_FALSE(QFile::exists(pfad("VELDRA_EmpfDB.bin")));
}

// A damaged legacy file is logged and skipped, nothing of it reaches the store, and the other file is still
// converted; an empty one says so.
TEST_F(AltdatenKonvertierung, BeschaedigteUndLeereAltdatei)
{
    QByteArray kaputt = auftraggeberDatei();
    // Dropping the final byte cuts the last field of row 2 short: its length prefix still declares
    // 1 byte while 0 remain, and that is what the message names.
    kaputt.chop(1);
    schreiben(kKaldronAuftrDatei, kaputt);
    // Field descriptions but no rows: this file is reported as empty and nothing is converted from
    // it.
    S leer;
    empfaengerFelder(leer);
    schreiben(kKaldronEmpfDatei, leer.bytes());

    const KonvertierungsErgebnis e = konvertieren();
    // The damaged file sets fehler, yet the run still reaches its closing line.
    EXPECT_TRUE(e.fehler);
    EXPECT_TRUE(e.protokoll.contains("KALDRON-Empfänger-Datenbank ist leer. Es wird nichts konvertiert"));
    const qsizetype i = e.protokoll.indexOf("KALDRON-Auftraggeber-Datenbank gefunden");
    ASSERT_GE(i, 0);
    EXPECT_EQ(e.protokoll[i + 1],
              "Die Datei NAuftraggeber.bin ist keine lesbare KALDRON-Datenbank: Zeile 2, Feld 'AKtoNr' gibt eine Länge "
              "von 1 Bytes an, die Datei hat nur noch 0.");
    EXPECT_EQ(e.protokoll[i + 2], "KALDRON-Auftraggeber-Datenbank wird übersprungen");
    EXPECT_EQ(e.protokoll.back(), "Konvertierungsvorgang abgeschlossen");
    EXPECT_EQ(auftr.anzahlGesamt(), 0);
    EXPECT_FALSE(QFile::exists(pfad("VELDRA_AuftrDB.bin")));
    // The damaged source is left exactly as it was.
    EXPECT_EQ(dateiLesen(pfad(kKaldronAuftrDatei)), kaputt);
}

// A failed save logs no "gespeichert" and leaves the store marked changed for the shutdown.
TEST_F(AltdatenKonvertierung, FehlgeschlagenesSpeichern)
{
    schreiben(kKaldronAuftrDatei, auftraggeberDatei());
    // This save function replaces the real save and throws; the run still returns, with fehler set
    // and a note that saving will be retried at shutdown.
    const KonvertierungsErgebnis e = konvertieren([](Tabelle&, const QString& p) {
        throw VeldraFehler("Die Datei " + p + " kann nicht geschrieben werden: Datenträger voll");
    });
    EXPECT_TRUE(e.fehler);
    EXPECT_FALSE(e.protokoll.contains("VELDRA-Auftraggeber-Datenbank gespeichert"));
    EXPECT_TRUE(e.protokoll.contains("VELDRA-Auftraggeber-Datenbank wurde nicht gespeichert; das Programm versucht es "
                                     "beim Beenden noch einmal"));
    // The converted record stays in memory and the table stays marked changed, which a save at
    // shutdown relies on.
    EXPECT_EQ(auftr.anzahlGesamt(), 1);
    EXPECT_TRUE(auftr.geaendert());
}

// A store that exists (holds records, or has a file the start-up may have found damaged) gets nothing; its file
// stays as it is.
TEST_F(AltdatenKonvertierung, VorhandenerSpeicherBleibtUnberuehrt)
{
    schreiben(kKaldronAuftrDatei, auftraggeberDatei());
    S empfaenger;
    empfaengerFelder(empfaenger);
    AltEmpfaenger neu;
    neu.name = QStringLiteral("Neu");
    empfaengerZeile(empfaenger, neu, 1);
    schreiben(kKaldronEmpfDatei, empfaenger.bytes());
    // A damaged store file counts as an existing store even though the recipient table is empty.
    schreiben("VELDRA_EmpfDB.bin", "beschädigt");
    // One posted record makes the originator store count as existing.
    auftr.einfuegen();
    auftr.setzeText("Name", "Schon da");
    auftr.post();

    // With both stores present, nothing is logged, no file is touched and no record is added.
    EXPECT_TRUE(konvertieren().protokoll.isEmpty());
    EXPECT_EQ(dateiLesen(pfad("VELDRA_EmpfDB.bin")), "beschädigt");
    EXPECT_EQ(empf.anzahlGesamt(), 0);
    EXPECT_EQ(auftr.anzahlGesamt(), 1);

    // With one store due, the other is named as there already.
    QFile::remove(pfad("VELDRA_EmpfDB.bin"));
    // With the recipient file removed, only that store is due: it gets its one record, while the
    // originator store is reported as already present and keeps its single record.
    const KonvertierungsErgebnis e = konvertieren();
    EXPECT_TRUE(e.protokoll.contains("VELDRA-Auftraggeber-Datenbank ist schon vorhanden. Es wird nichts konvertiert"));
    EXPECT_EQ(empf.anzahlGesamt(), 1);
    EXPECT_EQ(auftr.anzahlGesamt(), 1);
}
