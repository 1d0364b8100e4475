/*
 * Tests the reader for datapacket files, the binary table format of the legacy data. Files are
 * built with the writer S, which is itself checked against a hand-written file. datapacketLesen
 * parses them into a DatapacketTabelle of field descriptions and rows. alsText renders one value
 * as text, and feldlistePruefen compares the fields with the legacy recipient layout. Further
 * tests cover the change log, which must yield only the current state of each row, and a set of
 * damaged files, each of which must end in a VeldraFehler naming the file and the defect. The last
 * test checks how altBetrag rounds stored doubles to cents.
 */
#include "stores/DatapacketLeser.h"

#include "../GtestQt.h"
#include "DatapacketSchreiber.h"
#include "platform/VeldraFehler.h"
#include "stores/AltdatenKonvertierung.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using S = DatapacketSchreiber;

// Returns the reader's message, or '(kein Fehler)' when reading succeeds. With empfaengerFelder
// the fields must also match clDatEmpfAltFelder, so layout defects are caught. Every message is
// expected to name NEmpfaenger.bin.
QString lesefehler(const QByteArray& bytes, bool empfaengerFelder = true)
{
    try {
        const DatapacketTabelle t = datapacketLesen(bytes, QStringLiteral("NEmpfaenger.bin"));
        if (empfaengerFelder)
            t.feldlistePruefen(clDatEmpfAltFelder());
    } catch (const VeldraFehler& f) {
        return f.meldung();
    }
    return QStringLiteral("(kein Fehler)");
}

// A valid one-row recipient file; the damaged-file cases patch or cut copies of it.
QByteArray einEmpfaenger()
{
    S w;
    empfaengerFelder(w);
    AltEmpfaenger anna;
    anna.name = QStringLiteral("Anna");
    empfaengerZeile(w, anna, 1);
    return w.bytes();
}

} // namespace

// The writer the tests build their files with, checked byte for byte against a file written out by hand from
// the format description: two fields, one row.
TEST(DatapacketLeser, SchreiberStimmtMitHandgeschriebenerDateiUeberein)
{
    // Multi-byte numbers are stored low byte first throughout.
    const unsigned char hand[] = {
        0x96,
        0x19,
        0xE0,
        0xBD, // magic
        0x01,
        0x00,
        0x00,
        0x00, // version 1.0
        0x18,
        0x00,
        0x00,
        0x00, // header size 24
        0x02,
        0x00, // 2 fields
        0x01,
        0x00,
        0x00,
        0x00, // 1 row
        0x03,
        0x00,
        0x00,
        0x00, // flags: metadata present, data offset valid
        0x54,
        0x00, // rows begin at byte 84
        // field "ID": size 4, type 1 (integer), attributes 0x02 (read-only), one parameter
        0x02,
        'I',
        'D',
        0x04,
        0x00,
        0x01,
        0x00,
        0x02,
        0x00,
        0x01,
        0x00,
        //   SUBTYPE: prefix width 2, type 9 + varying, 8 bytes "Autoinc" with its NUL
        0x07,
        'S',
        'U',
        'B',
        'T',
        'Y',
        'P',
        'E',
        0x02,
        0x00,
        0x49,
        0x00,
        0x08,
        0x00,
        'A',
        'u',
        't',
        'o',
        'i',
        'n',
        'c',
        0x00,
        // field "Name": prefix width 1, type 9 + varying, no attributes, one parameter
        0x04,
        'N',
        'a',
        'm',
        'e',
        0x01,
        0x00,
        0x49,
        0x00,
        0x00,
        0x00,
        0x01,
        0x00,
        //   WIDTH: size 2, type 2 (unsigned), 5
        0x05,
        'W',
        'I',
        'D',
        'T',
        'H',
        0x02,
        0x00,
        0x02,
        0x00,
        0x05,
        0x00,
        0x00,
        0x00, // no packet parameters
        // row: status 0, both fields have values (bits 00 00), ID 1, "Jö" in Windows-1252
        0x00,
        0x00,
        0x01,
        0x00,
        0x00,
        0x00,
        0x02,
        'J',
        0xF6,
    };
    const QByteArray handDatei(reinterpret_cast<const char*>(hand), sizeof hand);

    S w;
    w.autoInc("ID");
    w.text("Name", 5);
    w.zeile({S::i32(1), S::s(QStringLiteral("Jö"))});
    // Comparing spaced hex dumps makes a failure show the first byte that differs.
    EXPECT_EQ(w.bytes().toHex(' '), handDatei.toHex(' '));

    // Read back, the attributes, the autoinc subtype, the width and the Windows-1252 text come out
    // as written.
    const DatapacketTabelle t = datapacketLesen(handDatei, QStringLiteral("hand.bin"));
    ASSERT_EQ(t.felder.size(), 2u);
    EXPECT_EQ(t.felder[0].name, "ID");
    EXPECT_TRUE(t.felder[0].autoInc());
    EXPECT_EQ(t.felder[0].attribute, 0x02);
    EXPECT_EQ(t.felder[1].breite, 5);
    ASSERT_EQ(t.zeilen.size(), 1u);
    EXPECT_EQ(t.zeilen[0][0].zahl, 1);
    EXPECT_EQ(t.zeilen[0][1].text, QStringLiteral("Jö"));
}

// Every type of the format description, as the table output of veldra-cli shows it; null is empty.
TEST(DatapacketLeser, AlleTypenAlsText)
{
    // feld takes a name, a size in bytes and a type code, plus optional attributes and parameters;
    // the error messages below quote the same size and type.
    S w;
    w.feld("i2", 2, 1);
    w.feld("u4", 4, 2);
    w.feld("i8", 8, 1);
    w.feld("r8", 8, 4);
    w.geld("Geld");
    w.feld("bool", 2, 3);
    w.feld("datum", 4, 6);
    w.feld("zeit", 4, 7);
    w.feld("stempel", 8, 8);
    w.text("text", 20);
    w.feld("memo", 4, 0x4B, 0, {S::subtyp("Text")});
    w.feld("bild", 4, 0x4B, 0, {S::subtyp("Graphics")});
    w.feld("utf16", 2, 0x4A);
    const auto bytes = [](std::initializer_list<int> b) {
        QByteArray a;
        for (int x : b)
            a.append(char(x));
        return S::Wert{a};
    };
    // Prefixes the content with its 32-bit length, the form the memo and graphics values take
    // here.
    const auto laenge4 = [](const QByteArray& inhalt) {
        QByteArray a;
        S::u32(a, quint32(inhalt.size()));
        return S::Wert{a + inhalt};
    };
    QByteArray stempel;
    S::u64(stempel, [] {
        // The field is read as a double of milliseconds, so the double's bit pattern is copied
        // into the 64-bit value rather than converted.
        const double ms = 728993.0 * 86'400'000 + ((13 * 60 + 45) * 60 + 7) * 1000.0; // 30.11.1996 13:45:07
        quint64 x;
        std::memcpy(&x, &ms, 8);
        return x;
    }());
    QByteArray utf16;
    // A two-byte length of 4, then two UTF-16 code units, low byte first.
    S::u16(utf16, 4);
    utf16 += QByteArray("\x42\x01\x7A\x00", 4); // "łz"
    // Read as a signed 16-bit number, FE FF is -2. Four bytes of FF, unsigned, are 4294967295, and
    // the eight-byte value is the largest qint64. The time is 29109000 ms after midnight, which is
    // 08:05:09.
    w.zeile({bytes({0xFE, 0xFF}), bytes({0xFF, 0xFF, 0xFF, 0xFF}),
             bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}), S::d(0.1), S::d(1234.5699999999),
             bytes({0x01, 0x00}), S::i32(728993), S::i32((8 * 3600 + 5 * 60 + 9) * 1000), S::Wert{stempel},
             S::s(QStringLiteral("Grüße; \"x\"")), laenge4(inWin1252(QStringLiteral("Zeile 1\r\nÄrger"))),
             laenge4("\x89PNG"), S::Wert{utf16}});
    // Every field is null except the boolean, given as 0, so row 2 shows empty text everywhere but
    // 'Nein'.
    w.zeile({S::null(), S::null(), S::null(), S::null(), S::null(), bytes({0, 0}), S::null(), S::null(), S::null(),
             S::null(), S::null(), S::null(), S::null()});

    const DatapacketTabelle t = datapacketLesen(w.bytes(), QStringLiteral("alle.bin"));
    ASSERT_EQ(t.zeilen.size(), 2u);
    const QStringList erwartet
        = {"-2",         "4294967295", "9223372036854775807", "0,1",          "1.234,57",         "Ja",
           "30.11.1996", "08:05:09",   "30.11.1996 13:45:07", "Grüße; \"x\"", "Zeile 1\r\nÄrger", "(Binärdaten)",
           "łz"};
    // Numbers use comma decimals and dot thousands separators, so 1234.5699999999 becomes
    // 1.234,57.
    for (int f = 0; f < int(erwartet.size()); ++f) {
        EXPECT_EQ(t.alsText(0, f), erwartet[f]) << t.felder[f].name.toStdString();
        EXPECT_EQ(t.alsText(1, f), f == 5 ? "Nein" : "") << t.felder[f].name.toStdString();
    }
}

// A file saved with pending changes holds every version; only the current ones come back, "not assigned" values
// from the version before, a value set to null stays null.
TEST(DatapacketLeser, AenderungsprotokollLiefertNurDenStandDerDaten)
{
    S w;
    w.autoInc("ID");
    w.text("Name", 27);
    w.text("Ort", 27);
    w.ganzzahl("Nummer");
    w.aenderungsprotokoll({2, 0, 2, // row 2 deleted
                           4, 3, 8, // row 4 is the modification of row 3
                           5, 0, 4, // row 5 inserted
                           6, 5, 8, // and modified again as row 6
                           7, 0, 2}); // row 7 inserted and deleted
    w.zeile({S::i32(1), S::s("Bleibt"), S::s("Ort A"), S::i32(1)});
    w.zeile({S::i32(2), S::s("Geloescht"), S::s("Ort B"), S::i32(2)});
    w.zeile({S::i32(3), S::s("Alt"), S::s("Ort C"), S::i32(3)}, 0x01);
    // This row replaces row 3: its ID and Nummer are not assigned, so row 3's 3 comes through,
    // Name becomes Neu, and the place set to null stays null, giving '3|Neu||3'.
    w.zeile({S::nichtZugewiesen(), S::s("Neu"), S::null(), S::nichtZugewiesen()}, 0x08);
    w.zeile({S::i32(5), S::s("Eingefuegt"), S::s("Ort E"), S::i32(5)}, 0x05);
    // Modifying row 5 again changes only the place, giving '5|Eingefuegt|Ort F|5'.
    w.zeile({S::nichtZugewiesen(), S::nichtZugewiesen(), S::s("Ort F"), S::nichtZugewiesen()}, 0x0C);
    w.zeile({S::i32(7), S::s("Kurzlebig"), S::s("Ort G"), S::i32(7)}, 0x0E);

    const DatapacketTabelle t = datapacketLesen(w.bytes(), QStringLiteral("log.bin"));
    QStringList zeilen;
    for (int z = 0; z < int(t.zeilen.size()); ++z)
        zeilen << QStringList{t.alsText(z, 0), t.alsText(z, 1), t.alsText(z, 2), t.alsText(z, 3)}.join(u'|');
    // Deleted rows 2 and 7 and superseded rows 3 and 5 are gone; three current rows remain, in
    // file order.
    EXPECT_EQ(zeilen, QStringList({"1|Bleibt|Ort A|1", "3|Neu||3", "5|Eingefuegt|Ort F|5"}));
}

// One defect each; every one gives a message naming the file and the defect, none a crash or a huge allocation.
TEST(DatapacketLeser, BeschaedigteDateien)
{
    const QByteArray gut = einEmpfaenger();
    ASSERT_EQ(lesefehler(gut), "(kein Fehler)");
    // Copies the good file with the bytes at pos overwritten by neu, leaving the length unchanged.
    const auto geaendert = [&](int pos, QByteArray neu) {
        QByteArray b = gut;
        b.replace(pos, neu.size(), neu);
        return b;
    };

    S falscherTyp;
    S ohneNummer;
    S vertauscht;
    S bcd;
    // Each of these writers differs from the recipient layout in one way: BLZ stored as text, BLZ
    // and KtoNr swapped, an amount of type 5, or Nummer left out.
    for (S* w : {&falscherTyp, &ohneNummer, &vertauscht, &bcd}) {
        w->autoInc("ID");
        w->text("Empfaenger", 27);
    }
    falscherTyp.text("BLZ", 8);
    falscherTyp.text("KtoNr", 10);
    vertauscht.text("KtoNr", 10);
    vertauscht.ganzzahl("BLZ");
    bcd.ganzzahl("BLZ");
    bcd.text("KtoNr", 10);
    bcd.feld("Betrag", 34, 5);
    ohneNummer.ganzzahl("BLZ");
    ohneNummer.text("KtoNr", 10);
    ohneNummer.geld("Betrag");
    ohneNummer.text("Text", 5);
    for (int i = 1; i <= 6; ++i)
        ohneNummer.text("VerwZweck" + QByteArray::number(i), 27);

    S riesigerMemo;
    riesigerMemo.feld("memo", 4, 0x4B, 0, {S::subtyp("Text")});
    // The memo declares a huge length but only three bytes follow; the reader must report this
    // before it tries to allocate.
    riesigerMemo.zeile({S::Wert{QByteArray("\xF0\xFF\xFF\xFF"
                                           "abc",
                                           7)}});
    S kreis;
    kreis.ganzzahl("Nummer");
    // Rows 1 and 2 each name the other as the row they modify, a loop the reader must detect.
    kreis.aenderungsprotokoll({1, 2, 8, 2, 1, 8});
    kreis.zeile({S::nichtZugewiesen()}, 0x08);
    kreis.zeile({S::nichtZugewiesen()}, 0x08);
    S protokollZeile;
    protokollZeile.ganzzahl("Nummer");
    // The log names row 9 in a file of one row.
    protokollZeile.aenderungsprotokoll({1, 9, 8});
    protokollZeile.zeile({S::i32(1)});
    S riesigesProtokoll;
    riesigesProtokoll.ganzzahl("Nummer");
    // A CHANGE_LOG packet parameter that claims more data than the file holds.
    QByteArray protokoll = S::parameter("CHANGE_LOG", 4, 0x82, QByteArray("\x00\x00\x00\x40", 4));

    // The packet parameters follow the last field, "Nummer" (no parameters of its own).
    const auto mitPaketParameter = [](QByteArray b, const QByteArray& parameter) {
        // Skips the name 'Nummer' and the 8 bytes of size, type, attributes and parameter count
        // that follow it, which reaches the two-byte packet parameter count. It sets that count to
        // 1 and inserts the parameter after it.
        const qsizetype anzahl = b.indexOf("Nummer") + 6 + 8;
        b[anzahl] = 1;
        b.insert(anzahl + 2, parameter);
        return b;
    };
    // The data offset from header bytes 22 and 23, low byte first, locates the first row; the byte
    // after its status byte holds two status bits per field, so 0xFF gives ID the unknown status
    // 3.
    const int datenBeginn = quint8(gut[22]) | quint8(gut[23]) << 8;
    const QString vorne = QStringLiteral("Die Datei NEmpfaenger.bin ist keine lesbare KALDRON-Datenbank: ");
    // feldliste says whether the layout check runs; it is off for files not built as recipient
    // files, so only the reader's own message is compared.
    const struct {
        const char* fall;
        QByteArray bytes;
        bool feldliste;
        QString meldung;
    } faelle[] = {
        {"leer", {}, true, "sie ist mit 0 Bytes kürzer als der Dateikopf."},
        {"Kennung", geaendert(0, "\x97"), true, "die Kennung einer Datenpaket-Datei fehlt am Dateianfang."},
        {"Kopfgröße", geaendert(8, "\x19"), true, "der Dateikopf gibt 25 Bytes an statt 24."},
        {"ohne Feldbeschreibungen", geaendert(18, "\x02"), true, "die Feldbeschreibungen fehlen."},
        {"Feldanzahl", geaendert(12, "\xFF\xFF"), true, "sie gibt 65535 Felder an, für die sie zu kurz ist."},
        {"Zeilenanzahl", geaendert(14, "\xFF\xFF\xFF\xFF"), true,
         "sie gibt 4294967295 Zeilen an, für die sie zu kurz ist."},
        {"Datenbeginn", geaendert(22, QByteArray("\x10\x00", 2)), true, "die Daten sollen bei Byte 16 beginnen"},
        {"abgeschnitten im Kopf", gut.left(20), true, "sie ist mit 20 Bytes kürzer als der Dateikopf."},
        {"abgeschnitten in den Feldern", gut.left(200), true, "die Datei endet vorzeitig"},
        {"abgeschnitten in der Zeile", gut.chopped(3), true, "Zeile 1, Feld 'Nummer' endet vorzeitig."},
        {"angehängte Bytes", gut + "abc", true, "nach der letzten Zeile folgen noch 3 Bytes."},
        {"Textlänge", riesigerMemo.bytes(), false,
         "Zeile 1, Feld 'memo' gibt eine Länge von 4294967280 Bytes an, die Datei hat nur noch 3."},
        {"Protokoll zu lang", mitPaketParameter(gut, protokoll), true,
         "die Datei endet vorzeitig (Parameter 1 der Tabelle 'CHANGE_LOG'"},
        {"falscher Typ", falscherTyp.bytes(), true,
         "das Feld 'BLZ' ist kein passender Typ (Typ 9 mit 1 Bytes), erwartet eine Ganzzahl."},
        {"unlesbarer Typ", bcd.bytes(), true,
         "das Feld 'Betrag' hat einen Typ, den VELDRA nicht lesen kann (Typ 5 mit 34 Bytes)."},
        {"Feld fehlt", ohneNummer.bytes(), true, "das Feld 'Nummer' fehlt."},
        {"Felder vertauscht", vertauscht.bytes(), true, "das Feld 'BLZ' steht an Stelle 4, erwartet an Stelle 3."},
        {"Protokoll im Kreis", kreis.bytes(), false, "das Änderungsprotokoll führt im Kreis"},
        {"Protokoll ohne Zeile", protokollZeile.bytes(), false,
         "das Änderungsprotokoll nennt die Zeilen 1 und 9, die Datei hat 1 Zeilen."},
        {"Feldstatus 3", geaendert(datenBeginn + 1, "\xFF"), false,
         "Zeile 1, Feld 'ID' hat einen unbekannten Feldstatus."},
    };
    // Each message must start with the file prefix and contain the defect text; on failure the
    // case name is printed.
    for (const auto& f : faelle) {
        const QString m = lesefehler(f.bytes, f.feldliste);
        EXPECT_TRUE(m.startsWith(vorne)) << f.fall << ": " << m.toStdString();
        EXPECT_TRUE(m.contains(f.meldung)) << f.fall << ": " << m.toStdString();
    }
}

TEST(DatapacketLeser, AltBetragRundetAufCent)
{
    const struct {
        double wert;
        std::optional<qint64> cent;
    } faelle[] = {
        {1234.5699999999, 123457},
        {1234.5, 123450},
        {0.285, 29}, // stored as 0.28499999…, meant 0,285
        {-0.285, -29}, // halves away from zero
        {0.005, 1},
        {0.0049999, 0}, // not a four-decimal value: rounded as it is
        {999999999.99, 99999999999},
        {1e10, std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
        {-std::numeric_limits<double>::infinity(), std::nullopt},
    };
    // 999999999.99 must still be accepted while 1e10 and every non-finite value give no amount.
    for (const auto& f : faelle) {
        const std::optional<Betrag> b = altBetrag(f.wert);
        ASSERT_EQ(b.has_value(), f.cent.has_value()) << f.wert;
        if (b) {
            // zehntausendstel is compared with cents times 100, so every accepted value must land
            // on a whole cent.
            EXPECT_EQ(b->zehntausendstel(), *f.cent * 100) << f.wert;
        }
    }
}
