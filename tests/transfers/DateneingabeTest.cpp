/*
 * Tests the data-entry logic behind the transfer window without any widgets. A scripted dialog
 * object answers the questions and records what was shown, and a directory that knows one bank
 * code stands in for the bank lookup. Each test builds a list, wraps it in a Dateneingabe with the
 * dialogs, and calls Enter, take-over, search and replace, edit or delete. It then checks the
 * cells, the status sum, the changed flag, the focus target and the dialog texts. Answers must be
 * queued with antworte before the call that asks, in the order its questions come: search value
 * first, then the replacement.
 */
#include "transfers/Dateneingabe.h"
#include "platform/Dialoge.h"
#include "tests/GtestQt.h"
#include "transfers/VerwendungszweckCodes.h"

#include <gtest/gtest.h>

namespace {

// A directory of one bank code, answering as the entry check would.
class TestBank : public BankAuskunft {
public:
    // Value of geladen(); when false, Enter in the IBAN field leaves the focus where it is (Keins)
    // and shows nothing.
    bool istGeladen = true;
    // Returned by every ibanPruefen call: "ok" lets Enter go on, and any other text is shown as an
    // error while the focus stays in the IBAN field.
    QString pruefAntwort = QStringLiteral("ok");
    // BIC of the one known bank; an empty string makes Enter leave the BIC field untouched even
    // with automatic BIC on.
    QString bic = QStringLiteral("COBADEFFXXX");
    // Counts ibanPruefen calls, so a test can see that the check ran once when switched on and
    // never when switched off.
    int pruefungen = 0;

    bool geladen() const override { return istGeladen; }
    QString ibanPruefen(const QString&) override
    {
        ++pruefungen;
        return pruefAntwort;
    }
    // Only code 37040044 is known. In a German IBAN the bank code is characters 5 to 12, so DE89
    // 3704 0044 … is found and DE00 5001 0517 … (50010517) is not.
    std::optional<Bank> nachschlagen(const QString& blz) override
    {
        if (blz != QLatin1String("37040044"))
            return std::nullopt;
        return Bank{QStringLiteral("Commerzbank"), bic};
    }
};

// The stale BIC "ALTERBICXXX" shows whether Enter replaced it (EnterErgebnis::bic set) or left it
// (nullopt).
EingabeFelder mitIBAN(const QString& iban)
{
    EingabeFelder f;
    f.iban = iban;
    f.bic = QStringLiteral("ALTERBICXXX");
    return f;
}

} // namespace

// Each case sets the IBAN-check switch (pruefen), the directory state (geladen), automatic BIC
// (bicAuto), the answer to a question (antwortJa) and the directory's replies, then presses Enter
// in the IBAN field once.
TEST(Dateneingabe, EnterImIBANFeld)
{
    const QString bekannt = QStringLiteral("DE89370400440532013000");
    const QString unbekannt = QStringLiteral("DE00500105170000000001");
    // fokus is where Enter sends the cursor, neuerBIC is the BIC Enter writes, and klartext is the
    // bank name it shows; nullopt means nothing is written or shown.
    struct Fall {
        const char* name;
        QString iban;
        bool pruefen, geladen, bicAuto, antwortJa;
        QString pruefAntwort, bic;
        EingabeFeld fokus;
        std::optional<QString> neuerBIC, klartext;
        QStringList gezeigt; // errors and questions, in order
    };
    // Asked only when the check is off and the bank code is not in the directory.
    const QString frage = QStringLiteral("Die BLZ 50010517 gibt es nicht. Trotzdem übernehmen?");
    // A failed check keeps the focus on the IBAN and shows the check's text. An Austrian IBAN gets
    // no bank name and moves to the BIC. With the check off, an unknown code is asked about: No
    // keeps the focus, Yes shows "unbekannte Bank" and moves to the BIC.
    const Fall faelle[] = {
        {"gut, BIC eingesetzt",
         bekannt,
         true,
         true,
         true,
         false,
         "ok",
         "COBADEFFXXX",
         EingabeFeld::Betrag,
         "COBADEFFXXX",
         "Commerzbank",
         {}},
        {"keine Bank der BLZ hat einen BIC",
         bekannt,
         true,
         true,
         true,
         false,
         "ok",
         "",
         EingabeFeld::Betrag,
         std::nullopt,
         "Commerzbank",
         {}},
        {"ohne Automatik zum BIC",
         bekannt,
         true,
         true,
         false,
         false,
         "ok",
         "COBADEFFXXX",
         EingabeFeld::BIC,
         std::nullopt,
         "Commerzbank",
         {}},
        {"Prüfung meldet, der Fokus bleibt im Feld",
         bekannt,
         true,
         true,
         true,
         false,
         "Die IBAN-Prüfziffer 88 ist falsch",
         "X",
         EingabeFeld::IBAN,
         std::nullopt,
         std::nullopt,
         {"Die IBAN-Prüfziffer 88 ist falsch"}},
        {"ausländische IBAN, zum BIC",
         QStringLiteral("AT611904300234573201"),
         true,
         true,
         true,
         false,
         "ok",
         "X",
         EingabeFeld::BIC,
         std::nullopt,
         std::nullopt,
         {}},
        {"ohne Verzeichnis bleibt der Fokus",
         bekannt,
         true,
         false,
         true,
         false,
         "ok",
         "X",
         EingabeFeld::Keins,
         std::nullopt,
         std::nullopt,
         {}},
        {"ungeprüft, unbekannte BLZ, Nein",
         unbekannt,
         false,
         true,
         true,
         false,
         "nie gefragt",
         "X",
         EingabeFeld::Keins,
         std::nullopt,
         std::nullopt,
         {frage}},
        {"ungeprüft, unbekannte BLZ, Ja",
         unbekannt,
         false,
         true,
         true,
         true,
         "nie gefragt",
         "X",
         EingabeFeld::BIC,
         std::nullopt,
         "unbekannte Bank",
         {frage}},
    };
    for (const Fall& f : faelle) {
        // Names the failing case in the output, since all cases share one loop.
        SCOPED_TRACE(f.name);
        UeberweisungsListe liste;
        SkriptDialoge dialoge;
        Dateneingabe eingabe(liste, dialoge);
        TestBank bank;
        bank.istGeladen = f.geladen;
        bank.pruefAntwort = f.pruefAntwort;
        bank.bic = f.bic;
        EingabeSchalter schalter;
        schalter.ibanPruefen = f.pruefen;
        schalter.bicAutomatisch = f.bicAuto;
        // Queued before Enter; only the two unknown-code cases consume it.
        dialoge.antworte(f.antwortJa);
        const EnterErgebnis e = eingabe.enter(EingabeFeld::IBAN, mitIBAN(f.iban), schalter, bank);
        EXPECT_EQ(e.fokus, f.fokus);
        EXPECT_EQ(e.bic, f.neuerBIC);
        EXPECT_EQ(e.bankKlartext, f.klartext);
        // The IBAN-ok mark appears exactly when the directory found the bank, which here is when
        // the text is "Commerzbank".
        EXPECT_EQ(e.ibanOkZeigen, f.klartext == QStringLiteral("Commerzbank"));
        EXPECT_EQ(dialoge.texte(), f.gezeigt);
        // The check runs once whenever it is on, also for foreign IBANs and an unloaded directory.
        EXPECT_EQ(bank.pruefungen, f.pruefen ? 1 : 0);
        // Every dialog raised by Enter carries help context 1003.
        for (const auto& p : dialoge.protokoll())
            EXPECT_EQ(p.hilfeKontext, 1003);
    }
}

TEST(Dateneingabe, UebernehmenSchreibtDieZellenUndBereitetDenNaechstenVor)
{
    UeberweisungsListe liste;
    liste.ueberschriftenSetzen();
    SkriptDialoge dialoge;
    Dateneingabe eingabe(liste, dialoge);
    EingabeFelder f;
    f.empfaenger = QStringLiteral("Anna");
    // Stored upper case in blocks of four: "de89 3704 …" becomes "DE89 3704 0044 0532 0130 00".
    f.iban = QStringLiteral("de89 3704 0044 0532 0130 00"); // typed with blanks: regrouped, upper case
    f.bic = QStringLiteral("cobadeffxxx");
    // "1234,5" is written as "1.234,50", with a thousands dot and two decimals.
    f.betrag = QStringLiteral("1234,5");
    f.verwendungszweck = QStringLiteral("Lohn");
    // Only the code before the bracket, "TAXS", goes into its cell; the cell order is name, IBAN,
    // BIC, amount, id, purpose code, text.
    f.purposeText = QStringLiteral("TAXS (Steuern)");
    f.id = QStringLiteral("7");
    EingabeSchalter schalter;
    TestBank bank;
    const UebernahmeErgebnis u = eingabe.uebernehmen(f, schalter, bank);
    ASSERT_TRUE(u.uebernommen);
    // The first record fills the empty row 1 left after the header row instead of appending a row.
    EXPECT_EQ(u.zeile, 1);
    EXPECT_EQ(liste.tabelle.zeile(1),
              (QStringList{"Anna", "DE89 3704 0044 0532 0130 00", "COBADEFFXXX", "1.234,50", "7", "TAXS", "Lohn"}));
    EXPECT_EQ(liste.statusFeld(1), QStringLiteral("Summe Betrag: 1.234,50"));
    // Taking a record runs the same single IBAN check as Enter.
    EXPECT_EQ(bank.pruefungen, 1); // the IBAN check of Enter, also for a click
    EXPECT_TRUE(liste.geaendert());
    EingabeFelder naechste;
    naechste.purposeText = f.purposeText;
    naechste.id = f.id;
    // The next fields are empty except purpose code and id, which carry over to the next record.
    EXPECT_EQ(u.felder, naechste);
    EXPECT_EQ(u.fokus, EingabeFeld::Empfaenger);
    EXPECT_TRUE(dialoge.protokoll().empty());
}

TEST(Dateneingabe, LoeschenUndSuchenAufLeererListeUndImEditModus)
{
    UeberweisungsListe liste;
    liste.ueberschriftenSetzen();
    SkriptDialoge dialoge;
    Dateneingabe eingabe(liste, dialoge);

    // The placeholder row is no record: an empty search value finds nothing there.
    dialoge.antworte(QString());
    dialoge.antworte(QStringLiteral("X"));
    EXPECT_EQ(eingabe.suchenErsetzen(0, 1), 0);
    EXPECT_EQ(liste.tabelle.zelle(0, 1), QString());
    // The placeholder row cannot be edited.
    EXPECT_FALSE(eingabe.editierenBeginnen(1));

    EingabeFelder f;
    f.empfaenger = QStringLiteral("Anna");
    f.iban = QStringLiteral("DE89370400440532013000");
    f.betrag = QStringLiteral("5");
    f.verwendungszweck = QStringLiteral("Lohn");
    f.purposeText = kKeinCode;
    TestBank bank;
    eingabe.uebernehmen(f, {}, bank);
    f.empfaenger = QStringLiteral("Bert");
    eingabe.uebernehmen(f, {}, bank);
    ASSERT_TRUE(eingabe.editierenBeginnen(2));
    // While a row is being edited, saving all is switched off in the menu.
    EXPECT_EQ(eingabe.menue().alleSpeichern, false);

    // Rows must not move under the row being edited.
    dialoge.leeren();
    // An answer is queued, yet no question is shown: deletion is refused before asking.
    dialoge.antworte(true);
    EXPECT_FALSE(eingabe.zeileLoeschen(1));
    EXPECT_TRUE(dialoge.protokoll().empty());
    dialoge.leeren();

    // "new" or an import ends edit mode: the next record is appended.
    eingabe.editModusBeenden();
    EXPECT_FALSE(eingabe.editModus());
    EXPECT_TRUE(eingabe.menue().alleSpeichern);
    f.empfaenger = QStringLiteral("Carl");
    // Carl is appended as row 3 rather than written over Bert in the row that was being edited.
    EXPECT_EQ(eingabe.uebernehmen(f, {}, bank).zeile, 3);
    EXPECT_EQ(liste.tabelle.zelle(0, 2), QStringLiteral("Bert"));
}

// Taking a record refuses what the bank or the amount rule would refuse, and writes nothing then.
TEST(Dateneingabe, UebernehmenLehntAbStattZuRaten)
{
    struct Fall {
        QString iban, betrag, pruefAntwort, meldung;
        EingabeFeld fokus;
    };
    // A wrong check digit sends the focus to the IBAN. Three decimals, a lone comma, zero and
    // 1000000000 (above 999.999.999,99) send it to the amount.
    const Fall faelle[] = {
        {"DE88370400440532013000", "1,00", "Die IBAN-Prüfziffer 88 ist falsch", "Die IBAN-Prüfziffer 88 ist falsch",
         EingabeFeld::IBAN},
        {"DE89370400440532013000", "1,005", "ok",
         "'1,005' ist kein gültiger Betrag (deutsche Schreibweise, z. B. 1.234,56)", EingabeFeld::Betrag},
        {"DE89370400440532013000", ",", "ok", "',' ist kein gültiger Betrag (deutsche Schreibweise, z. B. 1.234,56)",
         EingabeFeld::Betrag},
        {"DE89370400440532013000", "0,00", "ok", "Betrag darf nicht Null sein", EingabeFeld::Betrag},
        {"DE89370400440532013000", "1000000000", "ok", "Betrag darf höchstens 999.999.999,99 sein",
         EingabeFeld::Betrag},
    };
    for (const Fall& f : faelle) {
        UeberweisungsListe liste;
        liste.ueberschriftenSetzen();
        SkriptDialoge dialoge;
        Dateneingabe eingabe(liste, dialoge);
        TestBank bank;
        bank.pruefAntwort = f.pruefAntwort;
        EingabeFelder felder;
        felder.empfaenger = QStringLiteral("Anna");
        felder.iban = f.iban;
        felder.betrag = f.betrag;
        felder.verwendungszweck = QStringLiteral("Lohn");
        // Each case shows one error, and the list stays empty and unchanged.
        const UebernahmeErgebnis u = eingabe.uebernehmen(felder, {}, bank);
        EXPECT_FALSE(u.uebernommen) << f.meldung.toStdString();
        EXPECT_EQ(u.fokus, f.fokus) << f.meldung.toStdString();
        EXPECT_EQ(dialoge.texte("fehler"), QStringList{f.meldung});
        EXPECT_TRUE(liste.istLeer());
        EXPECT_FALSE(liste.geaendert());
    }
}

// A first record without recipient or IBAN (an import can bring one) is a record: it is neither overwritten
// nor out of reach of editing and deleting.
TEST(Dateneingabe, ErsterDatensatzOhneEmpfaengerBleibtEinDatensatz)
{
    UeberweisungsListe liste;
    liste.ueberschriftenSetzen();
    // Row 1 as an import could leave it: no recipient or IBAN, only amount and text.
    liste.tabelle.setzeZeilen(2);
    liste.tabelle.setzeZeile(1, {"", "", "", "5,00", "", "", "ohne Namen"});
    liste.SummeBerechnen(true);
    SkriptDialoge dialoge;
    Dateneingabe eingabe(liste, dialoge);
    TestBank bank;
    EingabeFelder f;
    f.empfaenger = QStringLiteral("Anna");
    f.iban = QStringLiteral("DE89370400440532013000");
    f.betrag = QStringLiteral("1");
    f.verwendungszweck = QStringLiteral("Lohn");
    // The new record goes into row 2, so the nameless row 1 is not taken for the empty
    // placeholder.
    EXPECT_EQ(eingabe.uebernehmen(f, {}, bank).zeile, 2);
    EXPECT_EQ(liste.tabelle.zelle(6, 1), "ohne Namen");
    EXPECT_EQ(liste.anzahl(), 2);
    EXPECT_TRUE(eingabe.editierenBeginnen(1));
    eingabe.editierenAbbrechen();
    dialoge.antworte(true);
    // After deleting row 1, Anna moves up and the sum drops to her 1,00.
    EXPECT_TRUE(eingabe.zeileLoeschen(1));
    EXPECT_EQ(liste.tabelle.zelle(0, 1), "Anna");
    EXPECT_EQ(liste.statusFeld(1), "Summe Betrag: 1,00");
}

// A replaced amount enters in German notation or not at all.
TEST(Dateneingabe, ErsetzenImBetragNurInDeutscherSchreibweise)
{
    UeberweisungsListe liste;
    liste.ueberschriftenSetzen();
    SkriptDialoge dialoge;
    Dateneingabe eingabe(liste, dialoge);
    TestBank bank;
    EingabeFelder f;
    f.empfaenger = QStringLiteral("Anna");
    f.iban = QStringLiteral("DE89370400440532013000");
    f.betrag = QStringLiteral("10");
    f.verwendungszweck = QStringLiteral("Lohn");
    eingabe.uebernehmen(f, {}, bank);
    // Cleared so the test can see whether a refused replacement marks the list as changed.
    liste.setzeGeaendert(false);
    dialoge.antworte(QStringLiteral("10,00"));
    // "12.50" in English notation is refused: nothing is replaced, the cell stays "10,00" and the
    // flag stays clear.
    dialoge.antworte(QStringLiteral("12.50"));
    EXPECT_EQ(eingabe.suchenErsetzen(UeberweisungsListe::BetragSpalte, 1), 0);
    EXPECT_EQ(dialoge.texte("fehler"),
              QStringList{"'12.50' ist kein gültiger Betrag (deutsche Schreibweise, z. B. 1.234,56)"});
    EXPECT_EQ(liste.tabelle.zelle(UeberweisungsListe::BetragSpalte, 1), "10,00");
    EXPECT_FALSE(liste.geaendert());
    dialoge.antworte(QStringLiteral("10,00"));
    // "1250" is accepted and written as "1.250,00", and the status sum follows.
    dialoge.antworte(QStringLiteral("1250"));
    EXPECT_EQ(eingabe.suchenErsetzen(UeberweisungsListe::BetragSpalte, 1), 1);
    EXPECT_EQ(liste.tabelle.zelle(UeberweisungsListe::BetragSpalte, 1), "1.250,00");
    EXPECT_EQ(liste.statusFeld(1), "Summe Betrag: 1.250,00");
    EXPECT_TRUE(liste.geaendert());
}

TEST(Dateneingabe, LoeschenUndErsetzenAendernDieListe)
{
    UeberweisungsListe liste;
    liste.ueberschriftenSetzen();
    liste.anhaengen({"Anna", "DE89 3704 0044 0532 0130 00", "", "1,00", "0", "", "a"});
    liste.anhaengen({"Bert", "DE89 3704 0044 0532 0130 00", "", "2,00", "0", "", "b"});
    // Cleared so the changed flag starts as for a freshly opened file.
    liste.setzeGeaendert(false); // as opened from a file
    SkriptDialoge dialoge;
    Dateneingabe eingabe(liste, dialoge);

    // No cell holds "Zora", so nothing is replaced and the flag stays clear.
    dialoge.antworte(QStringLiteral("Zora"));
    dialoge.antworte(QStringLiteral("X"));
    EXPECT_EQ(eingabe.suchenErsetzen(0, 1), 0);
    EXPECT_FALSE(liste.geaendert()); // nothing replaced

    dialoge.antworte(QStringLiteral("Anna"));
    dialoge.antworte(QStringLiteral("Anja"));
    EXPECT_EQ(eingabe.suchenErsetzen(0, 1), 1);
    EXPECT_TRUE(liste.geaendert());

    liste.setzeGeaendert(false);
    // The Yes answer confirms the deletion question.
    dialoge.antworte(true);
    EXPECT_TRUE(eingabe.zeileLoeschen(2));
    EXPECT_TRUE(liste.geaendert());
}

TEST(Dateneingabe, Zwischenablage)
{
    // Blanks, tabs and line ends are dropped and letters raised to upper case, giving a bare
    // 22-character IBAN.
    EXPECT_EQ(ibanAusZwischenablage(QStringLiteral(" de89 3704\t0044 0532 0130 00\r\n")),
              QStringLiteral("DE89370400440532013000"));
}
