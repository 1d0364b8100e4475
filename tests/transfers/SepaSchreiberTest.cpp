/*
 * Tests the SEPA credit-transfer writer from the character cleaning of names and purposes, through
 * date formatting and the finished XML in both pain formats, to ID stamping and the save command.
 * Each test builds a list with liste() and takes the shared originator from auftraggeber().
 * gespeichert() turns them into the saved bytes and also checks them against the streamed message
 * whenever both IDs are given. Golden files fix every byte, and counts of CRLF-split lines pin the
 * layout, so any change to indentation, line endings or element order fails here first.
 */
#include "transfers/SepaSchreiber.h"
#include "platform/TextDatei.h"
#include "platform/VeldraFehler.h"
#include "tests/GtestQt.h"
#include "tests/transfers/SepaTestDaten.h"
#include "transfers/SepaErstellen.h"
#include "transfers/SepaPruefung.h"
#include "transfers/SepaSchema.h"
#include "transfers/SepaZeichen.h"
#include "transfers/TextRoutinen.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Schema handed to xmllint, if it is installed, in the schema test; it is built from
// VELDRA_QUELLEN at compile time.
const QString kSchema = QStringLiteral(VELDRA_QUELLEN "/transfers/schema/pain.001.002.03.xsd");

// One recipient row as the tests write it, in the order liste() passes its fields on.
struct Satz {
    QString name, iban, bic, betrag, code, zweck;
};

// Builds a list with its header row, then one row per Satz; the fifth field is always "0", so a
// Satz leaves it out.
UeberweisungsListe liste(const std::vector<Satz>& saetze)
{
    UeberweisungsListe l;
    // Headers go in before any anhaengen call, so the records follow them.
    l.ueberschriftenSetzen();
    for (const Satz& s : saetze)
        l.anhaengen({s.name, s.iban, s.bic, s.betrag, "0", s.code, s.zweck});
    return l;
}

QList<QByteArray> zeilen(const QByteArray& datei)
{
    // Splits on '\n' only, so each line keeps its trailing '\r'; the last piece holds
    // "</Document>" without one, because the file ends without a line break.
    return datei.split('\n');
}

} // namespace

// The three stages are checked apart and together: "Müller & Söhne" passes SepaZeichenFiltern
// unchanged, and UmlauteErsetzen then makes it "Mueller & Soehne".
TEST(SepaSchreiber, TextReinigung)
{
    // Umlauts stay for the second step; other Latin letters become their base letters; "&" and "'" are kept
    // (the German banks take both); what has no Latin equivalent becomes a blank.
    struct Fall {
        QString ein, gefiltert, ersetzt;
    };
    // Each forbidden character becomes one blank: in "a<b>\"c;d\te" the '>' and the quote sit side
    // by side and leave two blanks between b and c. In "张伟 Ωmega" the two CJK signs, the space and
    // Ω give four blanks.
    const Fall faelle[] = {
        {"Müller & Söhne", "Müller & Söhne", "Mueller & Soehne"},
        {"O'Neill", "O'Neill", "O'Neill"},
        {"René Dupré è", "Rene Dupre e", "Rene Dupre e"},
        {"Zoë Élodie Çelik Muñoz", "Zoe Elodie Celik Munoz", "Zoe Elodie Celik Munoz"},
        {"Łukasz Wałęsa", "Lukasz Walesa", "Lukasz Walesa"},
        {"Ærøskøbing Åse Œuvre", "AEroskobing Ase OEuvre", "AEroskobing Ase OEuvre"},
        {"Þór Ðorđe Nguyễn ǖ", "THor Dorde Nguyen u", "THor Dorde Nguyen u"},
        {"ÄÖÜäöüß", "ÄÖÜäöüß", "AEOEUEaeoeuess"},
        {"a<b>\"c;d\te", "a b  c d e", "a b  c d e"},
        {"[\\]^_`{}~", "[\\]^_`   ", "[\\]^_`   "},
        {"€ 5,- (netto) ?:/+.", "  5,- (netto) ?:/+.", "  5,- (netto) ?:/+."},
        {"张伟 Ωmega", "    mega", "    mega"},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(SepaZeichenFiltern(f.ein), f.gefiltert) << f.ein.toStdString();
        EXPECT_EQ(UmlauteErsetzen(SepaZeichenFiltern(f.ein)), f.ersetzt) << f.ein.toStdString();
        // sepaText must equal the filter followed by the umlaut step, so its result matches the
        // third column.
        EXPECT_EQ(sepaText(f.ein), f.ersetzt) << f.ein.toStdString();
    }
    // Characters from 196 up that are no umlaut are dropped; those below stay.
    EXPECT_EQ(UmlauteErsetzen(u"aÅb©c"), "ab©c");
}

// Names a clerk types, through the writer in both formats: the file carries what the bank takes, the golden
// files hold the exact bytes, and both are valid against their schema.
TEST(SepaSchreiber, NamenMitSonderzeichenInBeidenFormaten)
{
    // Six recipients alternate between two IBAN/BIC pairs, with amounts 1,00 to 6,00, so each name
    // can be found by its own Nm element.
    UeberweisungsListe l = liste({
        {"O'Neill & Partner", "DE89370400440532013000", "COBADEFFXXX", "1,00", "", "Gehalt 'Januar' & Bonus"},
        {"Zoë Élodie Çelik", "DE02120300000000202051", "BYLADEM1001", "2,00", "", "Lohn"},
        {"Łukasz Nowak", "DE89370400440532013000", "COBADEFFXXX", "3,00", "", "Lohn"},
        {"Ærøskøbing Œuvres Muñoz", "DE02120300000000202051", "BYLADEM1001", "4,00", "", "Lohn"},
        {"Müller 张伟", "DE89370400440532013000", "COBADEFFXXX", "5,00", "", "Lohn"},
        // 70 characters ending in "æ": the limit counts the written text, so the second letter of "ae" goes.
        {QString(68, u'x') + QStringLiteral(" æ"), "DE89370400440532013000", "COBADEFFXXX", "6,00", "", "Lohn"},
    });
    // The same list goes through both formats, and each result is compared with its own golden
    // file.
    for (const auto& [format, golden] : {std::pair{SepaFormat::Pain00100203, "zeichen-0203.xml"},
                                         std::pair{SepaFormat::Pain00100109, "zeichen-09.xml"}}) {
        AuftraggeberDaten a = auftraggeber();
        // Expected as "Baeckerei O'Brien &amp; Soehne": the ampersand is escaped in the XML and
        // the apostrophe is written as it stands.
        a.name = QStringLiteral("Bäckerei O'Brien & Söhne");
        a.format = format;
        const QByteArray datei = gespeichert(l, a);
        vergleicheMitGolden(datei, golden);
        // Every finding of the format's own schema check becomes a failure that names the golden
        // file and the finding's line text.
        for (const SepaBefund& b : schemaPruefen(datei, format))
            ADD_FAILURE() << golden << ": " << b.zeile().toStdString();
        EXPECT_TRUE(datei.contains("<Nm>O'Neill &amp; Partner</Nm>")) << golden;
        EXPECT_TRUE(datei.contains("<Ustrd>Gehalt 'Januar' &amp; Bonus</Ustrd>")) << golden;
        EXPECT_TRUE(datei.contains("<Nm>Zoe Elodie Celik</Nm>")) << golden;
        EXPECT_TRUE(datei.contains("<Nm>Lukasz Nowak</Nm>")) << golden;
        EXPECT_TRUE(datei.contains("<Nm>AEroskobing OEuvres Munoz</Nm>")) << golden;
        // Reads "Mueller" plus three blanks: the space and one blank for each CJK sign, with the
        // trailing blanks kept.
        EXPECT_TRUE(datei.contains("<Nm>Mueller   </Nm>")) << golden;
        EXPECT_TRUE(datei.contains("<Nm>" + QByteArray(68, 'x') + " a</Nm>")) << golden;
        EXPECT_TRUE(datei.contains("<Nm>Baeckerei O'Brien &amp; Soehne</Nm>")) << golden;
        // The program's own check of list and originator finds nothing to object to in these
        // names.
        EXPECT_TRUE(sepaBefunde(l, a, nullptr).isEmpty()) << golden;
    }
}

// The first argument picks the form: 1 gives compact digits, 2 gives ISO with milliseconds and Z,
// and 3 gives the date only. One-digit day and month are accepted, and 29.02.2023 is no date, so
// it throws.
TEST(SepaSchreiber, DatumZeitText)
{
    const QTime t(9, 5, 7);
    EXPECT_EQ(DatumZeitText(1, "31.01.2024", t), "20240131090507");
    EXPECT_EQ(DatumZeitText(2, "1.2.2024", t), "2024-02-01T09:05:07.000Z");
    EXPECT_EQ(DatumZeitText(3, "29.02.2024", t), "2024-02-29");
    EXPECT_THROW(DatumZeitText(3, "29.02.2023", t), VeldraFehler);
}

// One record with a grouped IBAN and a German amount, and no purpose code.
TEST(SepaSchreiber, EinDatensatzOhneCodes)
{
    UeberweisungsListe l
        = liste({{"Erika Mustermann", "DE89 3704 0044 0532 0130 00", "COBADEFFXXX", "1.234,50", "", "Gehalt Januar"}});
    const QByteArray datei = gespeichert(l, auftraggeber());
    vergleicheMitGolden(datei, "ein-datensatz.xml");

    const auto z = zeilen(datei);
    // 64 CRLF pairs give 65 pieces.
    EXPECT_EQ(z.size(), 65);
    // NbOfTxs appears twice, once in the group header and once in the payment information, and
    // both count the single record.
    EXPECT_EQ(z[7], "     <NbOfTxs>1</NbOfTxs>\r");
    EXPECT_EQ(z[16], "     <NbOfTxs>1</NbOfTxs>\r");
    EXPECT_TRUE(datei.endsWith("\r\n</Document>"));
    EXPECT_EQ(datei.count("\r\n"), 64);
}

TEST(SepaSchreiber, CodesUmlauteKuerzungenUndZehnPlusDatensaetze)
{
    // 70 characters with two umlauts: after expansion 72, cut back to 70.
    const QString langerName
        = QStringLiteral("Ärztekammer Nordrhein Versorgungswerk für Ärztinnen und Ärzte Düsseldorf").left(70);
    // "Lohn ü " is 7 characters, so twenty of them make 140; each ü grows to "ue", giving 160, and
    // the writer must cut back to 140.
    const QString langerZweck = QString(QStringLiteral("Lohn ü ")).repeated(20);
    std::vector<Satz> saetze = {
        {"Müller & Söhne", "DE89370400440532013000", "COBADEFFXXX", "0,05", "PENS", "Rente Februar"},
        {langerName, "DE02 1203 0000 0000 2020 51", "BYLADEM1001", "12.345.678,90", "", langerZweck},
        {"Café <Olé> \"Zöllner\"", "DE02100100100006820101", "", "7", "SALA", "Lohn & Gehalt 01/2024"},
    };
    // Nine more records, for twelve in all, so the five-digit sequence numbers go past 00009.
    // Record 4 pays "4,28" (4*7 = 28) and record 10 pays "10,70"; only records 6, 9 and 12 carry
    // SALA.
    for (int i = 4; i <= 12; ++i)
        saetze.push_back({QStringLiteral("Empfänger %1").arg(i), "DE12 5001 0517 0648 4898 90", "INGDDEFFXXX",
                          QStringLiteral("%1,%2").arg(i).arg(i * 7 % 100, 2, 10, QChar('0')), i % 3 ? "" : "SALA",
                          QStringLiteral("Zahlung %1").arg(i)});
    UeberweisungsListe l = liste(saetze);
    AuftraggeberDaten a = auftraggeber();
    a.name = langerName;
    // Only the code SALA from this text reaches the file, as CtgyPurp/Cd.
    a.purposeText = QStringLiteral("SALA (Löhne und Gehälter)");
    const QByteArray datei = gespeichert(l, a);
    vergleicheMitGolden(datei, "zwoelf-datensaetze.xml");

    const auto z = zeilen(datei);
    // Twelve records of 24 lines each, plus three lines for each of the five record codes (Purp,
    // Cd, closing tag).
    EXPECT_EQ(z.size(), 38 + 3 + 12 * 24 + 5 * 3 + 3); // batch code, five record codes
    EXPECT_TRUE(datei.contains("<Nm>AErztekammer Nordrhein Versorgungswerk fuer AErztinnen und AErzte Dues</Nm>"));
    EXPECT_TRUE(datei.contains("<Nm>Mueller &amp; Soehne</Nm>"));
    // "Café <Olé> \"Zöllner\"": '<', '>' and both quotes become blanks, hence two blanks after
    // Cafe, three before Zoellner and one at the end.
    EXPECT_TRUE(datei.contains("<Nm>Cafe  Ole   Zoellner </Nm>"));
    EXPECT_TRUE(datei.contains("<EndToEndId>LfdNr-00010</EndToEndId>"));
    // "12.345.678,90" loses its thousands dots and takes a decimal point; "7" below is padded to
    // "7.00".
    EXPECT_TRUE(datei.contains("<InstdAmt Ccy=\"EUR\">12345678.90</InstdAmt>"));
    EXPECT_TRUE(datei.contains("<InstdAmt Ccy=\"EUR\">7.00</InstdAmt>"));
    EXPECT_TRUE(datei.contains("<IBAN>DE02120300000000202051</IBAN>"));
    EXPECT_TRUE(datei.contains("<CtgyPurp>\r\n         <Cd>SALA</Cd>"));
    // The third record has no BIC, and it is still written, as an empty element; the schema test
    // below counts on this.
    EXPECT_TRUE(datei.contains("<BIC></BIC>"));
    // Line distances from the amount line that readers of our own layout rely on.
    const int l1 = int(z.indexOf("       <InstdAmt Ccy=\"EUR\">0.05</InstdAmt>\r"));
    // indexOf gives -1 if the line is missing, so this stops the test before the offsets below
    // read outside the list.
    ASSERT_GT(l1, 0);
    EXPECT_EQ(z[l1 + 4], "           <BIC>COBADEFFXXX</BIC>\r");
    EXPECT_EQ(z[l1 + 8], "         <Nm>Mueller &amp; Soehne</Nm>\r");
    EXPECT_EQ(z[l1 + 12], "           <IBAN>DE89370400440532013000</IBAN>\r");
    EXPECT_EQ(z[l1 + 15], "       <Purp>\r");
    EXPECT_EQ(z[l1 + 19], "         <Ustrd>Rente Februar</Ustrd>\r");
    // The second record has no code, so its RmtInf sits at +15; in the first record the three Purp
    // lines push it to +18, and its Ustrd follows at +19.
    const int l2 = int(z.indexOf("       <InstdAmt Ccy=\"EUR\">12345678.90</InstdAmt>\r"));
    EXPECT_EQ(z[l2 + 15], "       <RmtInf>\r");
    EXPECT_EQ(z[l2 + 16].size(), 9 + 7 + 140 + 8 + 1); // remittance cut to 140 after the umlauts grew
}

TEST(SepaSchreiber, GegenDasSchemaGueltig)
{
    UeberweisungsListe l = liste({{"Müller & Söhne", "DE89370400440532013000", "COBADEFFXXX", "0,05", "PENS", "Rente"},
                                  {"B", "DE02 1203 0000 0000 2020 51", "BYLADEM1001", "1.234,50", "", "Lohn"}});
    AuftraggeberDaten a = auftraggeber();
    a.purposeText = QStringLiteral("SALA (Löhne und Gehälter)");
    // The directory and the file written into it are removed when the test ends.
    QTemporaryDir dir;
    const QString pfad = dir.filePath("x.xml");
    dateiSchreiben(pfad, gespeichert(l, a));
    // Both the shipped golden file and a freshly written message must pass.
    for (const QString& datei : {QStringLiteral(VELDRA_TESTDATEN "/sepa/ein-datensatz.xml"), pfad}) {
        // The program's own check, and xmllint as a second opinion on the shipped schema.
        for (const SepaBefund& b : schemaPruefen(dateiLesen(datei)))
            ADD_FAILURE() << datei.toStdString() << ": " << b.zeile().toStdString();
        // Without xmllint on the PATH only the program's own check runs.
        if (system("command -v xmllint >/dev/null 2>&1") == 0) {
            const QString befehl = QStringLiteral("xmllint --noout --schema '%1' '%2' 2>/dev/null").arg(kSchema, datei);
            EXPECT_EQ(system(befehl.toLocal8Bit().constData()), 0) << datei.toStdString();
        }
    }
    // The golden file with twelve records holds an empty BIC: the schema refuses it, naming the line.
    const QList<SepaBefund> befunde
        = schemaPruefen(dateiLesen(QStringLiteral(VELDRA_TESTDATEN "/sepa/zwoelf-datensaetze.xml")));
    // Exactly one finding: the empty BIC, and nothing else in that file.
    ASSERT_EQ(befunde.size(), 1);
    EXPECT_EQ(befunde[0].zeile(), "Nachricht: Zeile 102 hat nicht die vorgeschriebene Form");
}

TEST(SepaSchreiber, LeereZahlungsIdWirdGestempelt)
{
    UeberweisungsListe l = liste({{"A", "DE89370400440532013000", "COBADEFFXXX", "1,00", "", "x"}});
    AuftraggeberDaten a = auftraggeber();
    a.paymentInfoId.clear();
    a.nachrichtenId.clear();
    SpeicherXmlAnsicht ansicht;
    // Fills a.paymentInfoId in place, which is why the test reads it afterwards.
    ActCreateSepa(l, a, ansicht, kJetzt);
    // The moment to the millisecond and six letters or digits; the message ID is the same stamp.
    EXPECT_TRUE(QRegularExpression("^20240131143005000-[A-Z0-9]{6}$").match(a.paymentInfoId).hasMatch())
        << a.paymentInfoId.toStdString();
    EXPECT_TRUE(ansicht.text().contains(("<PmtInfId>" + a.paymentInfoId + "</PmtInfId>").toLatin1()));
    EXPECT_TRUE(ansicht.text().contains(("<MsgId>MES-ID-" + a.paymentInfoId + "</MsgId>").toLatin1()));
    // "MES-ID-" (7) + 17 digits + '-' + 6 characters = 31, inside the 35 allowed.
    EXPECT_LE(QStringLiteral("MES-ID-").size() + a.paymentInfoId.size(), 35);
    // The moment the message was made, with its zone; not the execution date.
    EXPECT_TRUE(ansicht.text().contains("<CreDtTm>2024-01-31T14:30:05+01:00</CreDtTm>"));
    EXPECT_EQ(erstellungsZeitpunkt(QDateTime(QDate(2024, 7, 1), QTime(8, 0), Qt::UTC)), "2024-07-01T08:00:00Z");
    // UTC is written as Z, and an offset of -3.5 hours as -03:30.
    EXPECT_EQ(erstellungsZeitpunkt(QDateTime(QDate(2024, 7, 1), QTime(8, 0), Qt::OffsetFromUTC, -(3 * 3600 + 1800))),
              "2024-07-01T08:00:00-03:30");
}

// A bank refuses a message ID it has seen: two messages made in the same millisecond still differ, and the
// payment information ID the window keeps in its field after the first is not carried into the second. One the
// user gave stays.
TEST(SepaSchreiber, JedeNachrichtHatIhreEigeneKennung)
{
    UeberweisungsListe l = liste({{"A", "DE89370400440532013000", "COBADEFFXXX", "1,00", "", "x"}});
    AuftraggeberDaten a = auftraggeber();
    a.paymentInfoId.clear();
    a.nachrichtenId.clear();
    QSet<QByteArray> nachrichtenIds;
    QSet<QString> zahlungsIds;
    // All fifty runs use the same kJetzt, so the timestamp alone cannot keep the IDs apart.
    for (int i = 0; i < 50; ++i) {
        SpeicherXmlAnsicht ansicht;
        ActCreateSepa(l, a, ansicht, kJetzt);
        const QByteArray text = ansicht.text();
        // Adding 7 skips the "<MsgId>" tag itself.
        const qsizetype von = text.indexOf("<MsgId>") + 7;
        nachrichtenIds.insert(text.mid(von, text.indexOf("</MsgId>") - von));
        zahlungsIds.insert(a.paymentInfoId);
    }
    EXPECT_EQ(nachrichtenIds.size(), 50);
    // After the first run a.paymentInfoId holds a stamp, yet each later run makes a new one
    // instead of reusing it.
    EXPECT_EQ(zahlungsIds.size(), 50);

    a.paymentInfoId = QStringLiteral("LOHN-2024-02");
    SpeicherXmlAnsicht ansicht;
    ActCreateSepa(l, a, ansicht, kJetzt);
    EXPECT_EQ(a.paymentInfoId, "LOHN-2024-02");
    // A user-given ID is not taken for a stamp of this run, so it is kept as it was.
    EXPECT_FALSE(kennungVonDiesemLauf(a.paymentInfoId));
}

TEST(SepaSchreiber, KonvertierungsfehlerHaltenAnDerRichtigenStelle)
{
    UeberweisungsListe l = liste({{"A", "DE89370400440532013000", "COBADEFFXXX", "1,00", "", "x"}});
    SpeicherXmlAnsicht ansicht;
    AuftraggeberDaten a = auftraggeber();
    // An empty masked date field, blanks and dots only.
    a.ausfuehrungsDatum = QStringLiteral("  .  .    ");
    try {
        ActCreateSepa(l, a, ansicht, kJetzt);
        FAIL();
    } catch (const VeldraFehler& f) {
        EXPECT_EQ(f.meldung(), "'  .  .    ' ist kein gültiges Datum");
    }
    // The view holds six lines, which shows where writing stopped before the bad date was reached.
    EXPECT_EQ(ansicht.text().count('\n') + 1, 6);
}

TEST(SepaSchreiber, BefehlFragtNachDateiUndSpeichert)
{
    QTemporaryDir dir;
    SkriptDialoge dialoge;
    SpeicherXmlAnsicht ansicht;
    AuftraggeberDaten a = auftraggeber();
    QString letzter = dir.filePath("vorher.csv");
    bool seiteGezeigt = false;

    // With no records the command reports an error and returns "" before any page is shown or
    // anything is written.
    UeberweisungsListe leer = liste({});
    EXPECT_EQ(sepaDateiErstellen(
                  leer, a, ansicht, dialoge, letzter, [&] { seiteGezeigt = true; }, nullptr, kJetzt),
              "");
    EXPECT_EQ(dialoge.texte("fehler"), QStringList{"Keine Empfängerdaten vorhanden"});
    EXPECT_FALSE(seiteGezeigt);
    EXPECT_TRUE(ansicht.text().isEmpty());

    UeberweisungsListe l = liste({{"A", "DE89370400440532013000", "COBADEFFXXX", "1,00", "", "x"}});
    // Cancelling the save dialog still shows the page, and the function returns "".
    dialoge.antworteAbbrechen();
    EXPECT_EQ(sepaDateiErstellen(
                  l, a, ansicht, dialoge, letzter, [&] { seiteGezeigt = true; }, nullptr, kJetzt),
              "");
    EXPECT_TRUE(seiteGezeigt);
    EXPECT_FALSE(ansicht.text().isEmpty()); // the message stays in the view
    const auto& speichern = dialoge.protokoll().back();
    EXPECT_EQ(speichern.text, "Sepa-Datei speichern");
    // The dialog suggests the last path used, with filter index 1 and the default extension "xml".
    EXPECT_EQ(speichern.vorschlag, letzter);
    EXPECT_EQ(speichern.filterIndex, 1);
    EXPECT_EQ(speichern.standardEndung, "xml");

    const QString ziel = dir.filePath("lohn.xml");
    dialoge.antworte(ziel);
    // An empty callback is accepted; on success the chosen path is returned and also stored in
    // letzter.
    EXPECT_EQ(sepaDateiErstellen(l, a, ansicht, dialoge, letzter, {}, nullptr, kJetzt), ziel);
    EXPECT_EQ(letzter, ziel);
    EXPECT_TRUE(dateiLesen(ziel).endsWith("</Document>"));
}
