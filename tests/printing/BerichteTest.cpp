#include "DruckTestHilfe.h"

#include "../GtestQt.h"
#include "platform/VeldraFehler.h"
#include "printing/Berichte.h"

#include <QTemporaryDir>

using namespace drucktest;

namespace {

const QDate kHeute(2024, 1, 29);

// Umlauts, a purpose code, an amount of ten million, a long remittance text, a long name and a long foreign IBAN.
UeberweisungsListe gemischteListe()
{
    return liste({
        {"Müller & Söhne", "DE89 3704 0044 0532 0130 00", "COBADEFFXXX", "1.234,56", "0", "SALA", "Lohn 03/2024"},
        {"Erika Mustermann", "DE02120300000000202051", "BYLADEM1001", "12.345.678,90", "0", "", "Rente"},
        {"Pensionskasse der Stadtwerke Kiel und der Verkehrsbetriebe Kieler Förde", "MT84MALT011000012345MTLCAST001S",
         "MALTMTMTXXX", "0,05", "0", "PENS",
         "Rente Januar 2024 Versorgungsbezug nach Paragraph 12 der Satzung in der Fassung vom 1. Juli 2019 "
         "einschliesslich "
         "der Nachzahlung fuer Dezember 2023 und der Anpassung"},
    });
}

QString text(const DruckDokument& d, int seite, int i)
{
    return d.seite(seite).texte.at(std::size_t(i)).text;
}

} // namespace

TEST(Berichte, GespeicherteUeberweisungslisteUndBegleitzettel)
{
    UeberweisungsListe l = gemischteListe();
    // The saved report copies an amount as it stands, also one that is no number.
    l.tabelle.setzeZelle(UeberweisungsListe::BetragSpalte, 3, QStringLiteral("12.50"));
    QTemporaryDir dir;
    ueberweisungslisteSpeichern(l, auftraggeber(), dir.filePath("liste.txt"));
    const QByteArray liste = dateiLesen(dir.filePath("liste.txt"));
    vergleicheMitGolden(liste, QStringLiteral("ueberweisungsliste.txt"));
    // The edge cases as the report has always written them: the amount padded to ten after nine blanks, an
    // amount of 13 characters unpadded, the purpose code before the remittance text, the IBAN as typed.
    EXPECT_TRUE(liste.contains(
        "IBAN: DE89 3704 0044 0532 0130 00, BIC: COBADEFFXXX           1.234,56\r\nSALA Lohn 03/2024\r\n\r\n"));
    EXPECT_TRUE(liste.contains("BIC: BYLADEM1001         12.345.678,90\r\nRente\r\n"));
    EXPECT_TRUE(liste.startsWith("Sepa - \xdc"
                                 "berweisungsliste - Ausf\xfchrungsdatum: 31.01.2024\r\n"));
    EXPECT_TRUE(liste.contains("IBAN: DE02 1203 0000 0000 2020 51,  BIC: BYLADEM1001\r\n"));
    EXPECT_TRUE(liste.endsWith(
        "12.50\r\nPENS Rente Januar 2024 Versorgungsbezug nach Paragraph 12 der Satzung in der Fassung vom "
        "1. Juli 2019 einschliesslich der Nachzahlung fuer Dezember 2023 und der Anpassung\r\n\r\n"));

    l.tabelle.setzeZelle(UeberweisungsListe::BetragSpalte, 3, QStringLiteral("0,05"));
    begleitzettelSpeichern(l, auftraggeber(), dir.filePath("zettel.txt"), kHeute);
    const QByteArray zettel = dateiLesen(dir.filePath("zettel.txt"));
    vergleicheMitGolden(zettel, QStringLiteral("begleitzettel.txt"));
    const QList<QByteArray> zeilen = zettel.split('\n');
    ASSERT_EQ(zeilen.size(), 40); // 39 lines, each with CR LF
    EXPECT_EQ(zeilen[14], QByteArray(9, ' ') + QByteArray(69, '-') + '\r');
    EXPECT_EQ(zeilen[16],
              "         Anzahl \xdc"
              "berweisungen:  3\r");
    EXPECT_EQ(zeilen[18], "         Summe Betr\xe4ge in Euro: 12.346.913,51\r");
    EXPECT_EQ(zeilen[28], "         Auftraggeber-IBAN:     DE02 1203 0000 0000 2020 51\r"); // grouped anew, not torn
}

TEST(Berichte, BegleitzettelOrtUndLeereListe)
{
    struct Fall {
        QString ort, zeile34;
    };
    const Fall faelle[] = {
        {"Kiel", QString(9, ' ') + "Kiel, den " + QString(13, ' ') + QString(46, '.')},
        {"", "         Datum:                 " + QString(46, '.')},
        {"Garmisch-Partenkirchen", QString(9, ' ') + "Garmisch-Partenkirchen, den " + QString(41, '.')},
        {QString(70, 'X'), QString(9, ' ') + QString(70, 'X') + ", den "}, // longer than 78: no dots
    };
    for (const Fall& f : faelle) {
        AuftraggeberDaten a = auftraggeber();
        a.ort = f.ort;
        const QStringList z = begleitzettelZeilen(0, Betrag(), a, kHeute);
        ASSERT_EQ(z.size(), 39);
        EXPECT_EQ(z[33], f.zeile34) << f.ort.toStdString();
        EXPECT_EQ(z[16], "         Anzahl Überweisungen:  0");
        EXPECT_EQ(z[18], "         Summe Beträge in Euro: 0,00");
        EXPECT_EQ(z[38], "         Unterschrift:          " + QString(46, '.'));
        EXPECT_EQ(z[38].size(), 78);
    }
}

// A bad amount is named before anything is printed or saved: no page goes out without a total, no file appears,
// and an existing file stays as it was.
TEST(Berichte, UngueltigeBetraegeStoppenVorDemDruck)
{
    UeberweisungsListe l = kurzeListe(25);
    for (int d = 3; d <= 25; ++d)
        l.tabelle.setzeZelle(UeberweisungsListe::BetragSpalte, d, QStringLiteral("%1.50").arg(d));
    QTemporaryDir dir;
    const QString pdf = dir.filePath("liste.pdf");
    dateiSchreiben(pdf, "alt");
    try {
        ueberweisungslisteDrucken(l, auftraggeber(), {kPdfDrucker, pdf});
        FAIL() << "gedruckt";
    } catch (const VeldraFehler& f) {
        const QStringList zeilen = f.meldung().split(u'\n');
        ASSERT_EQ(zeilen.size(), 22);
        EXPECT_EQ(zeilen[0], "Die Überweisungsliste wird nicht gedruckt, denn 23 Beträge sind ungültig:");
        EXPECT_EQ(zeilen[1],
                  "Datensatz 3 (Empfänger 3): '3.50' ist kein gültiger Betrag (deutsche Schreibweise, z. B. 1.234,56)");
        EXPECT_EQ(zeilen[21], "… und 3 weitere.");
    }
    EXPECT_EQ(dateiLesen(pdf), "alt");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"liste.pdf"});

    UeberweisungsListe eine = kurzeListe(2);
    eine.tabelle.setzeZelle(UeberweisungsListe::BetragSpalte, 2, QStringLiteral("abc"));
    for (const auto& befehl :
         std::vector<std::function<void()>>{[&] {
                                                begleitzettelDrucken(eine, auftraggeber(), {kPdfDrucker, pdf});
                                            },
                                            [&] { begleitzettelSpeichern(eine, auftraggeber(), pdf); }}) {
        try {
            befehl();
            ADD_FAILURE() << "nicht abgewiesen";
        } catch (const VeldraFehler& f) {
            EXPECT_TRUE(
                f.meldung().endsWith(", denn ein Betrag ist ungültig:\nDatensatz 2 (Empfänger 2): 'abc' ist kein "
                                     "gültiger Betrag (deutsche Schreibweise, z. B. 1.234,56)"))
                << f.meldung().toStdString();
        }
        EXPECT_EQ(dateiLesen(pdf), "alt");
    }
}

// The printed report as data, whole: heading with the IBAN grouped, wrapped recipient and remittance texts, the
// foreign IBAN on a line of its own, the large amount set smaller beside "EUR", the total under the amounts.
TEST(Berichte, GedruckteUeberweisungslisteAufA4)
{
    const UeberweisungsListe l = gemischteListe();
    const FesterDruckMesser messer;
    const DruckDokument d = ueberweisungslisteLayout(l, auftraggeber(), betraegePruefen(l, {}), kA4, messer);
    vergleicheMitGolden(beschreiben(d), QStringLiteral("ueberweisungsliste-a4.layout"));
    pruefeLesbar(d, kA4, messer);
    EXPECT_EQ(text(d, 0, 2), "IBAN: DE02 1203 0000 0000 2020 51,  BIC: BYLADEM1001");
    EXPECT_EQ(d.seite(0).texte.back().text, "12.346.913,51");
}

// Pages break by the space counter, as the report always did, and also where the next line would leave the page:
// on tall paper the counter alone let lines run off the bottom.
TEST(Berichte, Seitenumbruch)
{
    struct Fall {
        Seitenmass seite;
        int datensaetze;
        std::vector<int> zeilenJeSeite; // texts per page, "Seite n" included
        const char* name;
    };
    // Texts: the heading 5 (the sixth line is empty), a record 6 (recipient; IBAN, BIC, "EUR", amount; remittance),
    // the total 2, "Seite n" 1.
    const Fall faelle[] = {
        {kA4, 0, {5 + 2}, "leere Liste: Kopf und Summe"},
        {kA4, 16, {5 + 16 * 6 + 2}, "16 Datensätze passen auf eine Seite"},
        // Record 17 runs across the break: recipient and IBAN line on page 1, its remittance text on page 2.
        {kA4, 17, {5 + 16 * 6 + 5, 1 + 1 + 2}, "Datensatz über den Seitenumbruch"},
        // Pages 2 and 3 hold the same: the end of a record, 17 records, the start of the next.
        {kA4, 53, {5 + 16 * 6 + 5, 1 + 1 + 17 * 6 + 5, 1 + 1 + 17 * 6 + 5, 1 + 1 + 2}, "gleich hohe Folgeseiten"},
        // A3: the counter alone would allow 28 records on page 1, whose last lines lie below the paper.
        {kA3, 60, {5 + 26 * 6, 1 + 27 * 6 + 1, 1 + 5 + 6 * 6 + 2}, "hohe Seite"},
    };
    const FesterDruckMesser messer;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const UeberweisungsListe l = kurzeListe(f.datensaetze);
        const DruckDokument d = ueberweisungslisteLayout(l, auftraggeber(), betraegePruefen(l, {}), f.seite, messer);
        std::vector<int> ist;
        for (int s = 0; s < d.seitenAnzahl; ++s) {
            const DruckSeite seite = d.seite(s);
            ist.push_back(int(seite.texte.size()));
            if (s > 0) {
                EXPECT_EQ(seite.texte[0].text, QStringLiteral("Seite %1").arg(s + 1));
                EXPECT_EQ(seite.texte[0].y, 70);
            }
            for (const DruckText& t : seite.texte)
                EXPECT_LE(t.y + 36, f.seite.hoehe - 70) << t.text.toStdString();
        }
        EXPECT_EQ(ist, f.zeilenJeSeite);
        pruefeLesbar(d, f.seite, messer);
        EXPECT_EQ(text(d, d.seitenAnzahl - 1, int(d.seite(d.seitenAnzahl - 1).texte.size()) - 2), "Summe:");
    }
}

TEST(Berichte, BegleitzettelGedruckt)
{
    const FesterDruckMesser messer;
    AuftraggeberDaten a = auftraggeber();
    QStringList zeilen = begleitzettelZeilen(3, Betrag::ausCent(123456), a, kHeute);
    DruckDokument d = begleitzettelLayout(zeilen, kA4, messer);
    ASSERT_EQ(d.seitenAnzahl, 1);
    const DruckSeite seite = d.seite(0);
    ASSERT_EQ(seite.texte.size(), 39u);
    for (int i = 0; i < 39; ++i) {
        EXPECT_EQ(seite.texte[std::size_t(i)].text, zeilen[i]);
        EXPECT_EQ(seite.texte[std::size_t(i)].x, 20);
        EXPECT_EQ(seite.texte[std::size_t(i)].y, 20 + 60 * i);
        EXPECT_EQ(seite.texte[std::size_t(i)].schrift, (DruckSchrift{"Courier New", 45}));
    }

    // A name longer than the page goes on below in the value column; the lines after it move down.
    a.name = QStringLiteral("Zweckverband Wasserversorgung und Abwasserbeseitigung der Gemeinden am Nord-Ostsee-Kanal");
    zeilen = begleitzettelZeilen(3, Betrag::ausCent(123456), a, kHeute);
    const Seitenmass schmal{1400, 2870}; // 90 characters a line here
    d = begleitzettelLayout(zeilen, schmal, messer);
    pruefeLesbar(d, schmal, messer);
    const DruckSeite lang = d.seite(0);
    ASSERT_EQ(lang.texte.size(), 40u);
    EXPECT_EQ(lang.texte[24].text,
              "         Auftraggeber-Name:     Zweckverband Wasserversorgung und Abwasserbeseitigung der");
    EXPECT_EQ(lang.texte[25].text, QString(32, ' ') + "Gemeinden am Nord-Ostsee-Kanal");
    EXPECT_EQ(lang.texte[39].y, 20 + 60 * 39);

    // Paper too short for the sheet: the lines go on on a second page instead of below the paper.
    d = begleitzettelLayout(begleitzettelZeilen(3, Betrag(), auftraggeber(), kHeute), {2000, 1400}, messer);
    EXPECT_EQ(d.seitenAnzahl, 2);
    pruefeLesbar(d, {2000, 1400}, messer);
}

TEST(Berichte, UmbrechenUndEinpassen)
{
    const FesterDruckMesser messer; // 12 per character at 36
    const DruckSchrift s{"Arial", 36};
    struct Fall {
        QString text;
        double breite;
        QStringList zeilen;
    };
    const Fall faelle[] = {
        {"kurz", 120, {"kurz"}},
        {"", 120, {""}},
        {"eins zwei drei vier", 120, {"eins zwei", "drei vier"}}, // at the blank, blanks dropped
        {"eins   zwei", 60, {"eins", "zwei"}},
        {"DE89370400440532013000", 120, {"DE89370400", "4405320130", "00"}}, // no blank: between characters
        {"a Donaudampfschiff", 120, {"a", "Donaudampf", "schiff"}},
        {"x", 1, {"x"}},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(textUmbrechen(f.text, f.breite, s, messer), f.zeilen) << f.text.toStdString();
    EXPECT_EQ(schriftEinpassen("12.345.678,90", 200, s, messer).hoehe, 36);
    EXPECT_EQ(schriftEinpassen("12.345.678,90", 144, s, messer).hoehe, 33);
}
