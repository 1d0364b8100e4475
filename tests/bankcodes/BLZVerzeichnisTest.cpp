#include "bankcodes/BLZImport.h"

#include "platform/TextDatei.h"
#include "platform/VeldraFehler.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kDaten = QStringLiteral(VELDRA_TESTDATEN "/bankdaten/");

class Verzeichnis : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(blzImportieren(verzeichnis, kDaten + "blz-klein.txt", dir.path()), 7); }
    QTemporaryDir dir;
    BLZVerzeichnis verzeichnis;
};

} // namespace

TEST_F(Verzeichnis, NachschlagenIstNaechsterTrefferNachBLZ)
{
    struct Fall {
        const char* blz;
        bool gefunden;
        int landetAuf; // bank code of the current record afterwards
        const char* bic;
    } faelle[] = {
        {"37040044", true, 37040044, "COBADEFFXXX"}, // first of two records
        {"20041111", true, 20041111, ""},
        {"20000000", false, 20041111, ""}, // the next one up
        {"99999999", false, 37040044, ""}, // past the end: on the last record
        {"1234", false, 10000000, "MARKDEF1100"}, // a partial code is a small number
        {"", false, 10000000, "MARKDEF1100"},
        {"037040044", false, 37040044, "COBADEFFXXX"}, // same number, other text: not found
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(verzeichnis.nachschlagen(f.blz), f.gefunden) << f.blz;
        ASSERT_NE(verzeichnis.aktueller(), nullptr);
        EXPECT_EQ(verzeichnis.aktueller()->blz, f.landetAuf) << f.blz;
    }
    try {
        verzeichnis.nachschlagen("3704OO44");
        ADD_FAILURE();
    } catch (const VeldraFehler& e) {
        EXPECT_EQ(e.meldung(), "'3704OO44' ist kein gültiger Integerwert");
    }
}

TEST_F(Verzeichnis, SucheNachBLZGleichWelcheAnsichtsordnung)
{
    ASSERT_TRUE(verzeichnis.nachschlagen("37040044"));
    // The user sorts the grid by name: the current record of the lookups stays, and lookups still go by bank code.
    verzeichnis.tabelle.sortieren(u"Bez");
    ASSERT_NE(verzeichnis.aktueller(), nullptr);
    EXPECT_EQ(verzeichnis.aktueller()->id, 3);
    const auto bank = verzeichnis.gleicheBLZabAktuellem();
    ASSERT_EQ(bank.size(), 2u);
    EXPECT_EQ(bank[1]->id, 4);
    EXPECT_TRUE(verzeichnis.nachschlagen("20041111"));
    EXPECT_EQ(verzeichnis.aktueller()->id, 6);

    // In bank code order the table's own cursor follows when asked to, so the grid shows the bank.
    verzeichnis.tabelle.sortieren(u"BLZ");
    verzeichnis.nachschlagen("37040044", true);
    EXPECT_EQ(verzeichnis.tabelle.ganzzahl(u"ID"), 3);
}

TEST_F(Verzeichnis, LeeresVerzeichnisHatKeinenAktuellenSatz)
{
    BLZVerzeichnis leer;
    EXPECT_FALSE(leer.nachschlagen("37040044"));
    EXPECT_EQ(leer.aktueller(), nullptr);
    EXPECT_TRUE(leer.gleicheBLZabAktuellem().empty());
}

TEST_F(Verzeichnis, StartLaedtTabelleUndLoeschliste)
{
    BLZVerzeichnis v;
    // The import wrote the file of its own deletions; this one is an older program's.
    QFile::remove(dir.filePath(kBLZInfoDatei));
    QFile::copy(kDaten + "info-beispiel.txt", dir.filePath(kBLZInfoDatei));
    BLZLadeErgebnis e = blzVerzeichnisLaden(v, dir.path());
    EXPECT_TRUE(e.fehler.isEmpty());
    EXPECT_TRUE(v.geladen);
    EXPECT_EQ(e.datensaetzeText, "7 Datensätze");
    EXPECT_EQ(v.versionsInfo, "Bankleitzahlendatenbank Stand 02.12.2024");
    EXPECT_EQ(v.loeschungenTitel, "Löschungen BLZ zum 03.03.2025");
    EXPECT_EQ(v.loeschDatum(), "03.03.2025");
    EXPECT_EQ(v.loeschungen.zelle(0, 0), "Löschungen BLZ");
    EXPECT_EQ(v.loeschungen.zelle(0, 1), "13061088");
    EXPECT_EQ(v.loeschungen.zelle(1, 2), "00000000");
    EXPECT_EQ(v.loeschungen.zeilen(), 3);

    // A date not written with ten characters is no deletion date.
    dateiSchreiben(dir.filePath(kBLZInfoDatei), "A;B\r\nStand;2.12.2024\r\nzum;3.3.2025\r\n13061088;13061078\r\n");
    blzVerzeichnisLaden(v, dir.path());
    EXPECT_EQ(v.loeschungenTitel, "Löschungen BLZ zum 3.3.2025");
    EXPECT_EQ(v.loeschDatum(), "");
}

TEST_F(Verzeichnis, StartOhneDateienOderMitKaputterTabelle)
{
    QTemporaryDir leer;
    BLZVerzeichnis v;
    BLZLadeErgebnis e = blzVerzeichnisLaden(v, leer.path());
    EXPECT_FALSE(v.geladen);
    EXPECT_TRUE(e.fehler.isEmpty());
    EXPECT_EQ(e.datensaetzeText, "BLZ - Datenbank nicht gefunden");
    EXPECT_EQ(v.loeschungen.zelle(0, 0), "Löschungen BLZ");
    EXPECT_EQ(v.loeschungen.zelle(1, 0), "Nachfolge-BLZ");
    EXPECT_EQ(v.loeschDatum(), "");

    dateiSchreiben(leer.filePath(kBLZDatenbankDatei), "keine Tabelle");
    e = blzVerzeichnisLaden(v, leer.path());
    EXPECT_FALSE(v.geladen); // no checks against a directory that is not there
    ASSERT_EQ(e.fehler.size(), 1);
    EXPECT_EQ(v.tabelle.anzahl(), 0);
}
