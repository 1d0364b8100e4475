/*
 * Tests the originator store operations. The first test saves entered originator data, checking
 * its validation and the help context of each error, and then takes a stored record back into the
 * form. The other two tests cover importing originators from semicolon-separated files.
 * SkriptDialoge records every dialog's text, help context and filter index, and it supplies
 * scripted answers such as a file name. The CSV tests check that the whole file is validated
 * before any row reaches the table, so a bad file leaves both the record count and the changed
 * flag as they were.
 */
#include "stores/Auftraggeberspeicher.h"

#include "../GtestQt.h"
#include "platform/TextDatei.h"
#include "platform/VeldraFehler.h"
#include "stores/SpeicherTabellen.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A complete, valid originator; each test clears or lengthens one field of it to hit one rule. The
// IBAN has spaces, and the save is expected to store it without them.
AuftraggeberDaten auftraggeber()
{
    AuftraggeberDaten a;
    a.name = QStringLiteral("Muster GmbH");
    a.ort = QStringLiteral("Köln");
    a.iban = QStringLiteral("DE89 3704 0044 0532 0130 00");
    a.bic = QStringLiteral("COBADEFFXXX");
    a.glaeubigerId = QStringLiteral("DE98ZZZ09999999999");
    return a;
}

// The message of a refused CSV text, or empty when it was read.
QString lesenMeldung(const QByteArray& inhalt, std::vector<AuftraggeberZeile>* zeilen = nullptr)
{
    // zeilen is filled only when asked for, so one helper serves both the accepted and the refused
    // cases.
    try {
        auto gelesen = auftraggeberCsvLesen(inhalt, QStringLiteral("a.csv"));
        if (zeilen)
            *zeilen = std::move(gelesen);
        return {};
    } catch (const VeldraFehler& f) {
        return f.meldung();
    }
}

} // namespace

TEST(Auftraggeberspeicher, SpeichernMitHilfekontextDesFehlendenFeldes)
{
    Tabelle auftr(Tabellen::ClDataSetAuftr());
    SkriptDialoge dialoge;
    // Each entry clears one required field and gives the help context the error dialog must carry.
    const struct {
        QString AuftraggeberDaten::*feld;
        int kontext;
    } fehlt[] = {{&AuftraggeberDaten::iban, 1053},
                 {&AuftraggeberDaten::bic, 1052},
                 {&AuftraggeberDaten::ort, 1051},
                 {&AuftraggeberDaten::name, 1050}};
    for (const auto& fall : fehlt) {
        dialoge.leeren();
        AuftraggeberDaten a = auftraggeber();
        // A member pointer clears the field under test on a fresh copy, so only that field is
        // missing.
        a.*fall.feld = QString();
        EXPECT_FALSE(BtnAuftrSpeichClick(a, auftr, dialoge));
        ASSERT_EQ(dialoge.protokoll().size(), 1u);
        EXPECT_EQ(dialoge.protokoll()[0].text, QStringLiteral("Auftraggeberdaten sind unvollständig"));
        EXPECT_EQ(dialoge.protokoll()[0].hilfeKontext, fall.kontext);
    }
    // Name and IBAN both missing: the IBAN is named.
    AuftraggeberDaten beide = auftraggeber();
    beide.name.clear();
    beide.iban.clear();
    dialoge.leeren();
    // The first dialog carries the IBAN's context, so the IBAN is checked before the name.
    EXPECT_FALSE(BtnAuftrSpeichClick(beide, auftr, dialoge));
    EXPECT_EQ(dialoge.protokoll()[0].hilfeKontext, 1053);

    // A creditor ID longer than the store holds is refused, not cut.
    AuftraggeberDaten lang = auftraggeber();
    // Twenty characters, two more than the valid ID; the error must name that length.
    lang.glaeubigerId = QStringLiteral("DE98ZZZ0999999999999");
    dialoge.leeren();
    EXPECT_FALSE(BtnAuftrSpeichClick(lang, auftr, dialoge));
    EXPECT_TRUE(dialoge.texte("fehler").first().startsWith("Die Gläubiger-ID DE98ZZZ0999999999999 hat 20 Zeichen"));
    // The refusal comes before anything is inserted.
    EXPECT_EQ(auftr.anzahl(), 0);

    // A valid save inserts the first record with ID 0, stores the IBAN without spaces and marks
    // the table changed.
    ASSERT_TRUE(BtnAuftrSpeichClick(auftraggeber(), auftr, dialoge));
    EXPECT_EQ(auftr.ganzzahl(u"ID"), 0);
    EXPECT_EQ(auftr.text(u"IBAN"), QStringLiteral("DE89370400440532013000"));
    EXPECT_TRUE(auftr.geaendert());

    AuftraggeberDaten bisher;
    bisher.paymentInfoId = QStringLiteral("PID");
    // Fields the store holds are copied from the current record, with the ID as text, into a copy
    // of bisher.
    const auto genommen = PopAuftrUseClick(auftr, bisher);
    ASSERT_TRUE(genommen);
    EXPECT_EQ(genommen->name, QStringLiteral("Muster GmbH"));
    EXPECT_EQ(genommen->id, QStringLiteral("0"));
    EXPECT_EQ(genommen->glaeubigerId, QStringLiteral("DE98ZZZ09999999999"));
    EXPECT_EQ(genommen->paymentInfoId, QStringLiteral("PID")); // what the store does not hold stays
    // A filter matching no record makes PopAuftrUseClick return nothing.
    auftr.filterSetzen(u"ID=5");
    EXPECT_FALSE(PopAuftrUseClick(auftr, bisher));
}

// Lines are CRLF-separated and fields ';'-terminated, and blank lines are skipped; any bad line
// refuses the whole file, with a message giving each line's reason.
TEST(Auftraggeberspeicher, CsvWirdGanzGeprueftBevorEtwasGespeichertWird)
{
    std::vector<AuftraggeberZeile> zeilen;
    // Every field closed by ";", blank lines skipped, the last field also without its ";".
    EXPECT_EQ(lesenMeldung("7;Muster GmbH;Köln;DE89370400440532013000;COBADEFFXXX;DE98ZZZ09999999999;\r\n"
                           "\r\n"
                           "8;Zweite;Bonn;DE02120300000000202051;BYLADEM1001;DE98ZZZ09999999999\r\n",
                           &zeilen),
              QString());
    ASSERT_EQ(zeilen.size(), 2u);
    EXPECT_EQ(zeilen[0].id, 7);
    EXPECT_EQ(zeilen[0].ort, QStringLiteral("Köln"));
    EXPECT_EQ(zeilen[1].glaeubigerId, QStringLiteral("DE98ZZZ09999999999"));

    const struct {
        QByteArray zeile;
        QString grund;
    } falsch[] = {
        {"ID;Name;Ort;IBAN;BIC;Gläubiger-ID;", "Zeile 1: ID ID ist nicht numerisch"},
        {";Name;Ort;DE89370400440532013000;COBADEFFXXX;;", "Zeile 1: ID  ist nicht numerisch"},
        {"1;Name;Ort;DE8937040044053201300;COBADEFFXXX;;",
         "Zeile 1: Die IBAN DE8937040044053201300 ist nicht 22-stellig"},
        {"1;Name;Ort;DE89370400440532013000;COBADEFFXXXX;;", "Zeile 1: Die BIC COBADEFFXXXX ist zu lang"},
        {"1;Name;Ort;DE89370400440532013000;COBADEFFXXX;DE98ZZZ0999999999999;",
         "Zeile 1: Die Gläubiger-ID DE98ZZZ0999999999999 ist zu lang"},
        {"1;Name;Ein Ort mit mehr als zwanzig Zeichen;DE89370400440532013000;COBADEFFXXX;;",
         "Zeile 1: Der Ort Ein Ort mit mehr als zwanzig Zeichen hat 36 Zeichen"},
    };
    // Every refusal starts with the same header, which names the file and says that nothing was
    // taken over; the message is printed when a check fails.
    for (const auto& fall : falsch) {
        const QString meldung = lesenMeldung(fall.zeile);
        EXPECT_TRUE(meldung.startsWith("Die Datei a.csv wurde nicht importiert, kein Auftraggeber wurde übernommen:\n"))
            << meldung.toStdString();
        EXPECT_TRUE(meldung.contains(fall.grund)) << meldung.toStdString();
    }

    // Many bad lines: the first twenty and how many more.
    QByteArray viele;
    for (int i = 0; i < 25; ++i)
        viele += "x;Name;Ort;DE89370400440532013000;COBADEFFXXX;;\r\n";
    const QString meldung = lesenMeldung(viele);
    EXPECT_TRUE(meldung.contains("Zeile 20: ")) << meldung.toStdString();
    EXPECT_FALSE(meldung.contains("Zeile 21: "));
    EXPECT_TRUE(meldung.endsWith("… und 5 weitere"));
}

TEST(Auftraggeberspeicher, ImportFragtNachDerDateiUndFuegtAlleOderKeinenHinzu)
{
    QTemporaryDir dir;
    Tabelle auftr(Tabellen::ClDataSetAuftr());
    SkriptDialoge dialoge;
    ASSERT_TRUE(BtnAuftrSpeichClick(auftraggeber(), auftr, dialoge));
    // The changed flag is cleared so that a refused import can be seen to leave it false.
    auftr.setzeGeaendert(false);

    const QString schlecht = dir.filePath("schlecht.csv");
    dateiSchreiben(schlecht, "1;A;Ort;DE89370400440532013000;COBADEFFXXX;;\r\n2;B;Ort;DE89;COBADEFFXXX;;\r\n");
    dialoge.antworte(schlecht);
    EXPECT_THROW(auftraggeberCsvImportieren(auftr, dialoge), VeldraFehler);
    EXPECT_EQ(auftr.anzahlGesamt(), 1);
    EXPECT_FALSE(auftr.geaendert());
    EXPECT_EQ(dialoge.protokoll()[0].text, QStringLiteral("csv - Datei importieren"));
    EXPECT_EQ(dialoge.protokoll()[0].filterIndex, 2);

    const QString gut = dir.filePath("gut.csv");
    dateiSchreiben(gut,
                   "1;A;Ort;DE89370400440532013000;COBADEFFXXX;;\r\n2;B;Ort;DE02120300000000202051;BYLADEM1001;;\r\n");
    dialoge.leeren();
    dialoge.antworte(gut);
    // Both rows are appended, their count is returned and reported in an information dialog, and
    // the table is marked changed.
    EXPECT_EQ(auftraggeberCsvImportieren(auftr, dialoge), 2);
    EXPECT_EQ(auftr.anzahlGesamt(), 3);
    EXPECT_TRUE(auftr.geaendert());
    EXPECT_EQ(dialoge.texte("information"), QStringList{"2 Auftraggeber wurden importiert."});

    // After leeren no file name is scripted, so the file dialog yields none.
    dialoge.leeren();
    EXPECT_EQ(auftraggeberCsvImportieren(auftr, dialoge), 0); // dialog cancelled
    EXPECT_EQ(auftr.anzahlGesamt(), 3);
}
