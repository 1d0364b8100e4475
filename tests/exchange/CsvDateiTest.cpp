#include "exchange/CsvDatei.h"
#include "platform/TextDatei.h"
#include "platform/VeldraFehler.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

UeberweisungsListe zweiDatensaetze()
{
    UeberweisungsListe l;
    l.ueberschriftenSetzen();
    l.anhaengen({"Müller", "DE89 3704 0044 0532 0130 00", "COBADEFFXXX", "1.234,56", "17", "SALA", "Lohn"});
    l.anhaengen({"Schmidt", "DE02 1203 0000 0000 2020 51", "BYLADEM1001", "0,44", "0", "", "Rente"});
    return l;
}

} // namespace

TEST(Csv, SpeichernUndWiederOeffnen)
{
    QTemporaryDir dir;
    const QString pfad = dir.filePath("liste.csv");
    SkriptDialoge dialoge;
    QString letzter;
    UeberweisungsListe l = zweiDatensaetze();
    dialoge.antworte(pfad);
    EXPECT_EQ(ActSpeicherCSV(l, dialoge, letzter), pfad);
    EXPECT_EQ(dialoge.protokoll().back().text, "Überweisungsdaten als csv-Datei speichern");
    EXPECT_EQ(dialoge.protokoll().back().filterIndex, 2);
    EXPECT_EQ(dateiLesen(pfad),
              "Empf\xe4nger;IBAN;BIC;Betrag;ID;Verw.-Code;Verwendungszweck\r\n"
              "M\xfcller;DE89 3704 0044 0532 0130 00;COBADEFFXXX;1.234,56;17;SALA;Lohn\r\n"
              "Schmidt;DE02 1203 0000 0000 2020 51;BYLADEM1001;0,44;0;;Rente\r\n");

    UeberweisungsListe neu;
    neu.ueberschriftenSetzen();
    dialoge.antworte(pfad);
    EXPECT_EQ(PopSCVoeffnen(neu, dialoge), pfad);
    EXPECT_EQ(dialoge.protokoll().back().text, "csv-Datei öffnen");
    EXPECT_EQ(neu.anzahl(), 2);
    EXPECT_EQ(neu.statusFeld(0), "Anzahl Datensätze: 2");
    EXPECT_EQ(neu.statusFeld(1), "Summe Betrag: 1.235,00");
    for (int z = 0; z < 3; ++z)
        for (int s = 0; s < 7; ++s)
            EXPECT_EQ(neu.tabelle.zelle(s, z), l.tabelle.zelle(s, z)) << s << "," << z;
}

TEST(Csv, OeffnenNimmtDieDateiWieSieIst)
{
    QTemporaryDir dir;
    SkriptDialoge dialoge;
    const QString pfad = dir.filePath("ohne-kopf.csv");
    // No header line: the first record becomes the heading row.
    dateiSchreiben(pfad, "A;DE89370400440532013000;X;12,50;;\r\nB;;Y;1,00;;\r\n");
    UeberweisungsListe l;
    dialoge.antworte(pfad);
    PopSCVoeffnen(l, dialoge);
    EXPECT_EQ(l.tabelle.spalten(), 6);
    EXPECT_EQ(l.statusFeld(0), "Anzahl Datensätze: 1");
    EXPECT_EQ(l.statusFeld(1), "Summe Betrag: 1,00");
    EXPECT_EQ(l.tabelle.zelle(1, 0), "DE89370400440532013000"); // the heading row is not regrouped
    EXPECT_EQ(l.tabelle.zelle(1, 1), "     ");                  // an empty IBAN becomes five blanks

    dateiSchreiben(pfad, "k;IBAN;c;Betrag\r\nA;DE89370400440532013000;X;12,50\r\n");
    dialoge.antworte(pfad);
    PopSCVoeffnen(l, dialoge);
    EXPECT_EQ(l.statusFeld(1), "Summe Betrag: 12,50");

    // Cancelled: the list stays, but its IBANs are regrouped all the same.
    l.tabelle.setzeZelle(1, 1, "DE02 120300000000202051");
    dialoge.antworteAbbrechen();
    EXPECT_EQ(PopSCVoeffnen(l, dialoge), "");
    EXPECT_EQ(l.tabelle.zelle(1, 1), "DE02 1203 0000 0000 2020 51");
    EXPECT_EQ(l.anzahl(), 1);
}

TEST(Csv, NichtsZuSpeichernUndLeereLetzteZeile)
{
    SkriptDialoge dialoge;
    QString letzter;
    UeberweisungsListe leer;
    leer.ueberschriftenSetzen();
    EXPECT_EQ(ActSpeicherCSV(leer, dialoge, letzter), "");
    EXPECT_EQ(dialoge.texte(), QStringList{"Es gibt nichts zu speichern"});
    EXPECT_EQ(dialoge.protokoll().front().art, "information");

    UeberweisungsListe l = zweiDatensaetze();
    l.tabelle.setzeZeilen(4);
    EXPECT_TRUE(csvInhalt(l).endsWith("Rente\r\n;;;;;;\r\n"));
}

TEST(Csv, UnlesbareDateiLaesstDieListeStehen)
{
    QTemporaryDir dir;
    SkriptDialoge dialoge;
    UeberweisungsListe l = zweiDatensaetze();
    dialoge.antworte(dir.filePath("fehlt.csv"));
    EXPECT_THROW(PopSCVoeffnen(l, dialoge), VeldraFehler);
    EXPECT_EQ(l.anzahl(), 2);
    EXPECT_EQ(l.tabelle.zelle(0, 2), "Schmidt");
}
