/*
 * Tests the IBAN, BIC, bank-code and account checks against a small Bundesbank fixture that
 * MitVerzeichnis imports and loads before each test. Most tests are tables that pair one input
 * with the exact text expected. SkriptDialoge replays scripted answers to questions and records
 * each dialog shown, so the Enter handlers are judged by their messages, help contexts and the
 * focus and field texts they return. Setting the directory's geladen flag by hand checks what
 * remains when no directory is loaded. The list checks run ActPruefeIBANBICExecute over lists
 * built by liste.
 */
#include "bankcheck/IbanPruefung.h"

#include "BankTestDaten.h"
#include "bankcheck/IbanRechnung.h"
#include "digitor/DigitorQt.h"
#include "platform/VeldraFehler.h"
#include "platform/Win1252.h"
#include "transfers/TextRoutinen.h"

namespace {

// GoogleTest builds a new fixture for each test, so every test starts from a freshly imported and
// loaded temporary directory.
class Pruefung : public MitVerzeichnis { };

// The fixture's Commerzbank account that passes its method 13, and one that does not.
const QString kGutesKonto = "0532013000";
// Asks the check routine itself for a failing account instead of fixing one, so the expected
// messages take whatever number it returns. For example, if 532013001 already fails, the result is
// "0" + "532013001" = "0532013001": ten digits, like kGutesKonto.
QString falschesKonto()
{
    // The loop counts up from the number right after the good account and has no other exit: it
    // ends at the first number that method 13 rejects.
    for (int k = 532013001;; ++k)
        if (!digitor::KtoNrPruefen(QString::number(k), "37040044", "13"))
            return "0" + QString::number(k);
}
// The check digits come from IBANPruefziffer, so the IBAN's own check digits are always right and
// only the bank code or the account can be at fault. For the good account at 37040044 this gives
// DE89370400440532013000, which the table accepts.
QString iban(const QString& blz, const QString& konto)
{
    return "DE" + IBANPruefziffer(blz, konto) + blz + konto;
}

} // namespace

TEST_F(Pruefung, IBANPruefenDerReiheNach)
{
    // Checks the premise first: if the fixture's method 13 stopped accepting this account, the
    // cases below would fail for the wrong reason.
    ASSERT_TRUE(digitor::KtoNrPruefen(kGutesKonto, "37040044", "13"));
    const QString falsch = falschesKonto();
    struct Fall {
        QString iban;
        // Copied into verzeichnis.geladen for each case, so one loaded directory serves the cases
        // with and without a directory.
        bool mitVerzeichnis;
        // The exact text returned; "ok" means the IBAN passed.
        QString antwort;
    } faelle[] = {
        {"", true, "IBAN fehlt oder kürzer als 22 Stellen"},
        {"DE8937040044053201300", true, "IBAN fehlt oder kürzer als 22 Stellen"},
        // Other countries of the SEPA area by their length and check digits.
        {"AT61 1904 3002 3457 3201", true, "ok"},
        {"at611904300234573201", true, "ok"},
        {"AT61 1904 3002 3457 320", true, "IBAN fehlt oder kürzer als 20 Stellen"},
        {"AT62 1904 3002 3457 3201", true, "IBAN AT621904300234573201: die Prüfziffer ist falsch"},
        {"AT89370400440532013000", true, "IBAN AT89370400440532013000 hat 22 statt 20 Stellen"},
        {"NO93 8601 1117 947", true, "ok"},
        {"XX89370400440532013000", true,
         "IBAN XX89370400440532013000: das Länderkennzeichen XX gehört nicht zum SEPA-Raum"},
        {"DE88370400440532013000", true, "Die IBAN-Prüfziffer 88 ist falsch"},
        {"de89370400440532013000", true, "ok"}, // the country is compared upper-cased
        {"DE89370400440532013000", true, "ok"},
        {"DE89 3704 0044 0532 0130 00", true, "ok"}, // typed in groups, as printed on invoices
        {"DE89 3704 0044 0532 0130 0", true, "IBAN fehlt oder kürzer als 22 Stellen"},
        {"DE893704004405320130001", true, "Die IBAN hat 23 Stellen; eine deutsche IBAN hat 22"},
        {iban("37040045", kGutesKonto), true, "Die BLZ 37040045 ist nicht in der Datenbank"},
        {iban("37040044", falsch), true, "Die Kto.Nr. " + falsch + " ist wahrscheinlich falsch"},
        // Without a directory only length, country and check digits count.
        {iban("37040045", kGutesKonto), false, "ok"},
        {iban("37040044", falsch), false, "ok"},
    };
    for (const Fall& f : faelle) {
        verzeichnis.geladen = f.mitVerzeichnis;
        // The IBAN is streamed with the failure so that the failing row can be identified.
        EXPECT_EQ(IBANPruefen(f.iban, verzeichnis), f.antwort) << f.iban.toStdString();
    }
    // The last cases left the flag false; the throw and the lookup below need the directory
    // loaded.
    verzeichnis.geladen = true;
    // A letter O in place of a zero in the German part is not answered with a message: IBANPruefen
    // throws.
    EXPECT_THROW(IBANPruefen("DE89370400440532O13000", verzeichnis), VeldraFehler);
    // The entry found is where the BIC of the record entry comes from.
    IBANPruefen("DE89370400440532013000", verzeichnis);
    // IBANPruefen leaves the directory on the bank code it looked up, and the fixture's 37040044
    // carries this BIC.
    EXPECT_EQ(verzeichnis.aktueller()->bic, "COBADEFFXXX");
}

// Shows that a BIC must match the bank code's entry character for character; an empty BIC passes
// where a record of that bank code has none.
TEST_F(Pruefung, BICpasstZurBLZ)
{
    EXPECT_TRUE(BICpasstZurBLZ("37040044", "COBADEFFXXX", verzeichnis));
    EXPECT_TRUE(BICpasstZurBLZ("37040044", "", verzeichnis)); // the branch without a BIC
    EXPECT_TRUE(BICpasstZurBLZ("20041111", "COBADEHDXXX", verzeichnis)); // on the second record
    // Case-sensitive: the lower-cased form of a matching BIC fails.
    EXPECT_FALSE(BICpasstZurBLZ("37040044", "cobadeffxxx", verzeichnis));
    // The eight-character short form does not match the eleven-character BIC that ends in XXX.
    EXPECT_FALSE(BICpasstZurBLZ("37040044", "COBADEFF", verzeichnis));
    EXPECT_FALSE(BICpasstZurBLZ("37040044", "COBADEBBXXX", verzeichnis)); // another bank's
    EXPECT_FALSE(BICpasstZurBLZ("37040045", "", verzeichnis)); // past the end of the table
    EXPECT_FALSE(BICpasstZurBLZ("20000000", "COBADEHDXXX", verzeichnis)); // lands on the next bank code
}

TEST_F(Pruefung, NachfolgeBLZundTastenfilter)
{
    // The deletions list of the info fixture names 13061078 as the successor.
    EXPECT_EQ(NachfolgeBLZ("13061088", verzeichnis.loeschungen), "13061078");
    // A code that was deleted without a successor gives eight zeros.
    EXPECT_EQ(NachfolgeBLZ("50010060", verzeichnis.loeschungen), "00000000");
    // A code that is not in the deletions list gives "nein".
    EXPECT_EQ(NachfolgeBLZ("37040044", verzeichnis.loeschungen), "nein");
    EXPECT_EQ(NachfolgeBLZ("Löschungen BLZ", verzeichnis.loeschungen), "nein"); // the title row is no entry
    EXPECT_EQ(NachfolgeBLZ("", verzeichnis.loeschungen), "nein");

    // Only the ASCII digits and backspace are accepted.
    for (QChar c : QStringLiteral("0123456789\b"))
        EXPECT_TRUE(LEdiUebBLZKeyPress(c));
    // Enter, letters, blanks, signs and separators are refused, and so are non-ASCII digits such
    // as the superscript two and the Arabic-Indic three. The code of each character is streamed so
    // that a failure names it.
    for (QChar c : QStringLiteral("\r\na -+.,²٣"))
        EXPECT_FALSE(LEdiUebBLZKeyPress(c)) << int(c.unicode());
}

TEST_F(Pruefung, EnterImBLZFeld)
{
    // The deletions fall on 03.03.2025. On that day and before it, the message says "wird"; from
    // the day after, it says "wurde".
    const QDate vorher(2025, 3, 2), amTag(2025, 3, 3), danach(2025, 3, 4);
    struct Fall {
        const char* name;
        QString blz;
        QDate heute;
        std::vector<bool> antworten;
        // One entry per dialog, as "art:text".
        QStringList gezeigt; // art: text
        BankFeld fokus;
        // An empty optional expects the result to leave that text unset; "" expects it to be set
        // empty, as in the case where Nein is answered for an unknown code.
        std::optional<QString> blzText, klartext;
    } faelle[] = {
        {"zu kurz",
         "3704004",
         amTag,
         {},
         {"fehler:Bankleitzahl fehlt oder kürzer als 8 Stellen"},
         BankFeld::BLZ,
         {},
         {}},
        {"bekannt", "37040044", amTag, {}, {}, BankFeld::KtoNr, {}, "Commerzbank Köln"},
        {"unbekannt, Nein",
         "37040045",
         amTag,
         {false},
         {"frage:Diese Bankleitzahl gibt es nicht. Trotzdem übernehmen?"},
         BankFeld::BLZ,
         "",
         {}},
        {"unbekannt, Ja",
         "37040045",
         amTag,
         {true},
         {"frage:Diese Bankleitzahl gibt es nicht. Trotzdem übernehmen?"},
         BankFeld::KtoNr,
         {},
         {}},
        {"ohne Nachfolger, vorbei",
         "50010060",
         danach,
         {true},
         {"frage:Diese Bankleitzahl gibt es nicht. Trotzdem übernehmen?",
          "information:Die BLZ 50010060 wurde zum 03.03.2025\nohne Nachfolge-BLZ gelöscht."},
         BankFeld::KtoNr,
         {},
         {}},
        {"ohne Nachfolger, heute",
         "50010060",
         amTag,
         {true},
         {"frage:Diese Bankleitzahl gibt es nicht. Trotzdem übernehmen?",
          "information:Die BLZ 50010060 wird zum 03.03.2025\nohne Nachfolge-BLZ gelöscht."},
         BankFeld::KtoNr,
         {},
         {}},
        {"Nachfolger übernommen",
         "13061088",
         vorher,
         {true},
         {"frage:Die BLZ 13061088 wird zum 03.03.2025 durch\nNachfolge-BLZ 13061078 ersetzt. Nachfolge-BLZ "
          "übernehmen?"},
         BankFeld::KtoNr,
         "13061078",
         "nicht in BLZ-DB"},
        {"Nachfolger abgelehnt",
         "13061088",
         danach,
         {false},
         {"frage:Die BLZ 13061088 wurde zum 03.03.2025 durch\nNachfolge-BLZ 13061078 ersetzt. Nachfolge-BLZ "
          "übernehmen?"},
         BankFeld::BLZ,
         {},
         "VB u Raiffbk -alt-"},
    };
    for (const Fall& f : faelle) {
        // A fresh SkriptDialoge for each case, so that answers and records do not carry over from
        // one case to the next.
        SkriptDialoge d;
        // The answers are used up in order by the questions that the case asks.
        for (bool a : f.antworten)
            d.antworte(a);
        const BLZEnterErgebnis e = LEdiUebBLZEnter(f.blz, verzeichnis, d, f.heute);
        QStringList gezeigt;
        for (const auto& eintrag : d.protokoll()) {
            gezeigt << eintrag.art + ":" + eintrag.text;
            // Every question and error of this handler carries help context 1003; the informations
            // are not checked.
            if (eintrag.art != "information") {
                EXPECT_EQ(eintrag.hilfeKontext, 1003) << f.name;
            }
        }
        EXPECT_EQ(gezeigt, f.gezeigt) << f.name;
        EXPECT_EQ(e.fokus, f.fokus) << f.name;
        EXPECT_EQ(e.blzText, f.blzText) << f.name;
        EXPECT_EQ(e.bankKlartext, f.klartext) << f.name;
    }

    // A successor in the table shows its short name and leaves the directory on it.
    laden(bbZeile("13061078", "Neue Bank", "NEUEDEFFXXX") + "\r\n" + bbZeile("13061088", "Alte Bank", "ALTEDEFFXXX"));
    // Answers yes to the one question, whether to take the successor.
    dialoge.antworte(true);
    BLZEnterErgebnis e = LEdiUebBLZEnter("13061088", verzeichnis, dialoge, vorher);
    EXPECT_EQ(e.blzText, "13061078");
    EXPECT_EQ(e.bankKlartext, "Neue Bank");
    // The directory stays on the successor's entry, so its BIC is the one that counts from now on.
    EXPECT_EQ(verzeichnis.aktueller()->bic, "NEUEDEFFXXX");

    // A caption whose date is not ten characters long: no deletion message. One that is no date: its error.
    verzeichnis.loeschungenTitel = "Löschungen BLZ zum 3.3.2025";
    // Clears the record of dialogs so that the next check sees only the dialogs of this call.
    dialoge.leeren();
    // With no deletion message, Enter moves on to the account field. The date is left out here, so
    // the handler's default date is used.
    EXPECT_EQ(LEdiUebBLZEnter("13061088", verzeichnis, dialoge).fokus, BankFeld::KtoNr);
    EXPECT_TRUE(dialoge.protokoll().empty());
    // Ten characters long but no real day, so reading the date fails and the handler throws.
    verzeichnis.loeschungenTitel = "Löschungen BLZ zum 31.02.2025";
    EXPECT_THROW(LEdiUebBLZEnter("13061088", verzeichnis, dialoge), VeldraFehler);

    // Without a directory Enter does nothing.
    verzeichnis.geladen = false;
    e = LEdiUebBLZEnter("1", verzeichnis, dialoge);
    // Even the one-digit code gets no length error: nothing is checked and no field gets the
    // focus.
    EXPECT_EQ(e.fokus, BankFeld::Keins);
}

TEST_F(Pruefung, EnterImKontoFeld)
{
    const QString falsch = falschesKonto();
    // Places the directory on the fixture's Commerzbank before the account is checked.
    ASSERT_TRUE(verzeichnis.nachschlagen("37040044"));
    // The account without its leading zero still passes method 13.
    KtoNrEnterErgebnis e = LEdiUebKtoNrEnter("532013000", "37040044", verzeichnis, dialoge);
    EXPECT_TRUE(e.ktoNrOKzeigen);
    EXPECT_EQ(e.fokus, BankFeld::IBANbilden);
    EXPECT_TRUE(dialoge.protokoll().empty());

    // Answers No, so the field is cleared and the focus stays on the account.
    dialoge.antworte(false);
    e = LEdiUebKtoNrEnter(falsch, "37040044", verzeichnis, dialoge);
    EXPECT_FALSE(e.ktoNrOKzeigen);
    EXPECT_TRUE(e.feldLeeren);
    EXPECT_EQ(e.fokus, BankFeld::KtoNr);
    ASSERT_EQ(dialoge.protokoll().size(), 1u);
    EXPECT_EQ(dialoge.protokoll()[0].text, "Die Kontonummer " + falsch + " ist falsch. Trotzdem übernehmen?");
    // The account question uses help context 5001, not the BLZ handler's 1003.
    EXPECT_EQ(dialoge.protokoll()[0].hilfeKontext, 5001);

    dialoge.antworte(true);
    // With Yes the wrong account is kept and the focus moves on, but it gets no tick.
    e = LEdiUebKtoNrEnter(falsch, "37040044", verzeichnis, dialoge);
    EXPECT_FALSE(e.ktoNrOKzeigen);
    EXPECT_FALSE(e.feldLeeren);
    EXPECT_EQ(e.fokus, BankFeld::IBANbilden);

    dialoge.leeren();
    // An empty account raises an error rather than a question, so no scripted answer is used.
    e = LEdiUebKtoNrEnter("", "37040044", verzeichnis, dialoge);
    EXPECT_EQ(e.fokus, BankFeld::KtoNr);
    ASSERT_EQ(dialoge.protokoll().size(), 1u);
    EXPECT_EQ(dialoge.protokoll()[0].text, "Kontonummer fehlt");
    EXPECT_EQ(dialoge.protokoll()[0].hilfeKontext, 1004);

    // A bank code the directory does not know (kept after its question): no tick from a neighbour's method.
    dialoge.leeren();
    // The return value is ignored: what is checked is that the handler does not judge the account
    // by the entry the failed lookup left the directory on.
    verzeichnis.nachschlagen("37040045");
    e = LEdiUebKtoNrEnter("532013000", "37040045", verzeichnis, dialoge);
    EXPECT_FALSE(e.ktoNrOKzeigen);
    EXPECT_EQ(e.fokus, BankFeld::IBANbilden);
    EXPECT_TRUE(dialoge.protokoll().empty());
}

namespace {

// Every row gets the same four cells after the three given ones, with amount 1,00. Two rows are
// therefore equal unless their name, IBAN or BIC differ or a cell is changed afterwards.
UeberweisungsListe liste(const std::vector<QStringList>& zeilen)
{
    UeberweisungsListe l;
    l.ueberschriftenSetzen();
    for (const QStringList& z : zeilen)
        l.anhaengen(z + QStringList{"1,00", "0", "", "Lohn"});
    return l;
}

// A day on which the fixture's directory (edition 02.12.2024) is still current.
const QDate kAktuell(2025, 1, 15);

} // namespace

TEST_F(Pruefung, ListePruefenNenntJedenBefund)
{
    const QString falsch = falschesKonto();
    // Record 1 is clean. Record 2 gives three findings, record 3 two, record 4 two and record 5
    // one: 0 + 3 + 2 + 2 + 1 = 8.
    const UeberweisungsListe l = liste({
        {"Alles richtig", "DE89 3704 0044 0532 0130 00", "COBADEFFXXX"},
        {"Ein Name von dreißig Zeichen!!", "AT48 3704 0044 0532 0130 00", "cobadeffxxx"}, // BIC upper-cased first
        {"Prüfziffer", "DE88 3704 0044 0532 0130 00", "COBADEFF"},
        {"Unbekannt", IBANFormatieren(iban("37040045", kGutesKonto), true), "COBADEFFXXX"},
        {"Konto", IBANFormatieren(iban("37040044", falsch), true), "COBADEFFXXX"},
    });
    // kAktuell keeps the directory within its three months, so no age note joins the findings.
    const ListenPruefErgebnis e = ActPruefeIBANBICExecute(l, verzeichnis, SepaFormat::Pain00100203, kAktuell);
    EXPECT_TRUE(e.ausgefuehrt);
    EXPECT_EQ(e.befunde, 8);
    EXPECT_EQ(e.zusammenfassung(), "8 Befunde in 5 Datensätzen:");
    const QString dreissig = QStringLiteral("Datensatz 2 (Ein Name von dreißig Zeichen!!): ");
    EXPECT_EQ(
        e.zeilen.join(u'\n').toStdString(),
        QStringList(
            {
                dreissig + "IBAN AT48370400440532013000 falsch - die ersten beiden Stellen müssen DE lauten",
                dreissig + "IBAN AT48 3704 0044 0532 0130 00 falsch - die Prüfziffer 48 ist falsch - korrekt ist 89",
                dreissig + "BIC cobadeffxxx enthält Kleinbuchstaben", // what the writer refuses, too
                "Datensatz 3 (Prüfziffer): IBAN DE88 3704 0044 0532 0130 00 falsch - die Prüfziffer 88 ist falsch - "
                "korrekt ist 89",
                "Datensatz 3 (Prüfziffer): BIC COBADEFF passt nicht zur Bankleitzahl 37040044",
                "Datensatz 4 (Unbekannt): BLZ 37040045 - die BLZ ist nicht in der Bankleitzahlen-Datenbank",
                "Datensatz 4 (Unbekannt): BIC COBADEFFXXX passt nicht zur Bankleitzahl 37040045",
                "Datensatz 5 (Konto): Kto.Nr. " + falsch + " - die Kontonummer ist wahrscheinlich falsch",
            })
            .join(u'\n')
            .toStdString());

    // Without a directory only what the record itself shows is checked.
    verzeichnis.geladen = false;
    // Four of the eight findings need the directory: record 3's BIC against its bank code, record
    // 4's unknown bank code and its BIC, and record 5's account. That leaves 8 − 4 = 4.
    EXPECT_EQ(ActPruefeIBANBICExecute(l, verzeichnis, SepaFormat::Pain00100203, kAktuell).befunde, 4);
}

TEST_F(Pruefung, ListeOhneBefundeLeerOderAbgebrochen)
{
    // An empty list: nothing happens.
    ListenPruefErgebnis e = ActPruefeIBANBICExecute(liste({}), verzeichnis);
    // An empty list is not checked at all, so not even a summary applies.
    EXPECT_FALSE(e.ausgefuehrt);

    e = ActPruefeIBANBICExecute(liste({{"A", "DE89 3704 0044 0532 0130 00", "COBADEFFXXX"}}), verzeichnis,
                                SepaFormat::Pain00100203, kAktuell);
    EXPECT_TRUE(e.ausgefuehrt);
    EXPECT_EQ(e.befunde, 0);
    EXPECT_TRUE(e.zeilen.isEmpty());
    // The summary is worded for a single record.
    EXPECT_EQ(e.zusammenfassung(), "Der Datensatz ist in Ordnung.");

    // A record that cannot be read as a German IBAN stops nothing: every record is checked and named.
    UeberweisungsListe l = liste({{"A", "DE88 3704 0044 0532 0130 00", "COBADEFFXXX"},
                                  {"B", "GB29 NWBK 6016 1331 9268 19", "NWBKGB2L"},
                                  {"C", "DE89 3704 0044 0532 0130 0X", "COBADEFFXXX"},
                                  {"D", "DE89 3704 0044 0532 0130 001", "COBADEFFXXX"},
                                  {"E", "DE89370400440532013000", "unbekannt!!"}});
    // Rows are addressed from 1, like the records in the messages: this sets record E. A point as
    // the decimal separator is not German notation.
    l.tabelle.setzeZelle(UeberweisungsListe::BetragSpalte, 5, "12.50");
    // 141 characters, one more than the 140 allowed.
    l.tabelle.setzeZelle(UeberweisungsListe::Verwendungszweck, 5, QString(141, u'x'));
    e = ActPruefeIBANBICExecute(l, verzeichnis, SepaFormat::Pain00100203, kAktuell);
    EXPECT_EQ(
        e.zeilen.join(u'\n').toStdString(),
        QStringList({
                        "Datensatz 1 (A): IBAN DE88 3704 0044 0532 0130 00 falsch - die Prüfziffer 88 ist falsch - "
                        "korrekt ist 89",
                        // a good IBAN of another SEPA country is none: "B" has no line
                        "Datensatz 3 (C): IBAN DE8937040044053201300X falsch - nach DE dürfen nur Ziffern folgen",
                        "Datensatz 4 (D): IBAN DE893704004405320130001 hat 23 statt 22 Stellen",
                        "Datensatz 5 (E): BIC 'unbekannt!!' ist ungültig",
                        "Datensatz 5 (E): '12.50' ist kein gültiger Betrag (deutsche Schreibweise, z. B. 1.234,56)",
                        "Datensatz 5 (E): Verwendungszweck hat 141 Zeichen, erlaubt sind 140",
                    })
            .join(u'\n')
            .toStdString());
}

TEST_F(Pruefung, ListeNenntDuplikateVeraltetesVerzeichnisUndNimmtIn09FehlendeBICs)
{
    // A and B have the same IBAN, typed once in groups and once without blanks, and the same
    // amount and text.
    UeberweisungsListe l
        = liste({{"A", "DE89 3704 0044 0532 0130 00", ""}, {"B", "DE89370400440532013000", "COBADEFFXXX"}});
    verzeichnis.versionsInfo = QStringLiteral("Bankleitzahlendatenbank Stand 01.06.2026");
    // pain.001.002.03 wants the BIC; both records are one payment.
    ListenPruefErgebnis e = ActPruefeIBANBICExecute(l, verzeichnis, SepaFormat::Pain00100203, QDate(2026, 9, 1));
    // The two findings are the missing BIC of A and the duplicate: the IBANs are compared without
    // their blanks.
    EXPECT_EQ(e.befunde, 2);
    EXPECT_EQ(e.zeilen, QStringList({"Datensatz 1 (A): BIC fehlt", "Datensätze 1 und 2 sind gleich (A, 1,00)."}));

    // In 09 a missing BIC is no finding; a directory past its three months is named after the findings.
    l.tabelle.setzeZelle(UeberweisungsListe::Verwendungszweck, 2, QStringLiteral("Lohn 2"));
    // The text of record 2 now differs, so the two records are no longer equal. The date has moved
    // one day on from the run above, which raised no age note: from the directory's 01.06.2026,
    // 01.09.2026 still counts as current and 02.09.2026 does not.
    e = ActPruefeIBANBICExecute(l, verzeichnis, SepaFormat::Pain00100109, QDate(2026, 9, 2));
    // The age note appears among the lines but is not counted as a finding.
    EXPECT_EQ(e.befunde, 0);
    EXPECT_EQ(e.zusammenfassung(), "Alle 2 Datensätze sind in Ordnung.");
    EXPECT_EQ(e.zeilen,
              QStringList({"Hinweis: Das Bankleitzahlenverzeichnis (Stand 01.06.2026) ist älter als drei Monate. Die "
                           "Bundesbank gibt alle drei Monate eine neue Bankleitzahlendatei heraus."}));
}
