/*
 * GoogleTest suite for the SEPA credit-transfer import: it feeds files from the test-data
 * directory, or files made by the program's own writer in temporary directories, through the
 * reader and checks the list rows, status fields, originator fields, view text and messages that
 * result. Fenster bundles the state the open actions work on (transfer list, originator data, XML
 * view and scripted dialogs), so one instance acts as a window without widgets. Reading is tested
 * at three depths: the stages sepaDokumentLesen, sepaPruefen and sepaUebernehmen called by hand;
 * sepaDateiLesen through Fenster::lesen with no dialogs; and the dialog-driven actions
 * ActOeffneSepa and PopSEPAmOeffnen. Scripted answers are queued before each action and consumed
 * in the order its dialogs appear, and the dialog log is then read back by kind.
 */
#include "exchange/SepaImport.h"
#include "platform/TextDatei.h"
#include "platform/VeldraFehler.h"
#include "transfers/SepaSchreiber.h"
#include "transfers/VerwendungszweckCodes.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds the path of a fixture in the sepaimport folder under VELDRA_TESTDATEN; the macro must be
// a string literal, since it is joined to the suffix by literal concatenation.
QString fixture(const char* name)
{
    return QStringLiteral(VELDRA_TESTDATEN "/sepaimport/") + QString::fromUtf8(name);
}

// The window's state without widgets.
struct Fenster {
    // Once ueberschriftenSetzen has run in the constructor, row 0 of the table holds the headers
    // and record n sits in row n, which is why tabelle.zeilen() is always expected one higher than
    // anzahl() in these tests.
    UeberweisungsListe liste;
    AuftraggeberDaten auftraggeber;
    SpeicherXmlAnsicht ansicht;
    // Answers are queued with antworte or antworteDateien and taken in the order the code under
    // test opens dialogs; protokoll and texte then give what was shown, filtered by kind such as
    // fehler, frage or information.
    SkriptDialoge dialoge;
    Fenster() { liste.ueberschriftenSetzen(); }

    // Collects one table row as its cells, column by column, so a whole record can be compared
    // with a seven-entry list; zeile(0) would return the header row, zeile(1) the first record.
    QStringList zeile(int z) const
    {
        QStringList zellen;
        for (int s = 0; s < UeberweisungsListe::kSpalten; ++s)
            zellen << liste.tabelle.zelle(s, z);
        return zellen;
    }
    // Queues the path as the next dialog answer and runs the full open action; answers queued
    // before this call are consumed before the path.
    SepaImportErgebnis oeffnen(const QString& datei)
    {
        dialoge.antworte(datei);
        return ActOeffneSepa(liste, auftraggeber, ansicht, dialoge);
    }
    // Reads a file straight into list, originator fields and view with no dialogs; the default
    // mode replaces the list, so reading two files in a row leaves only the second file's records.
    SepaLeseErgebnis lesen(const QString& datei, ImportModus modus = ImportModus::Ersetzen)
    {
        return sepaDateiLesen(datei, modus, liste, auftraggeber, ansicht);
    }
};

// A file of our own writer: records in, message out.
QString eigeneDatei(const QTemporaryDir& dir, const QString& name, const QList<QStringList>& datensaetze,
                    AuftraggeberDaten auftraggeber)
{
    // Fills a fresh list as the window would and writes it with the program's own writer at a
    // fixed creation time, so every run produces the same bytes; the file is saved in the
    // temporary directory under the given name.
    UeberweisungsListe l;
    l.ueberschriftenSetzen();
    for (const QStringList& d : datensaetze)
        l.anhaengen(d);
    SpeicherXmlAnsicht ansicht;
    ActCreateSepa(l, auftraggeber, ansicht, QDateTime(QDate(2024, 1, 31), QTime(14, 30, 5)));
    const QString pfad = dir.filePath(name);
    ansicht.dateiSpeichern(pfad);
    return pfad;
}

// Originator data for the writer: the umlaut in the name comes back from the file as "oe", while
// the purpose text, which the import rebuilds from the category code, keeps its umlauts.
AuftraggeberDaten stadtwerke()
{
    AuftraggeberDaten a;
    a.name = QStringLiteral("Stadtwerke Köln & Partner");
    a.iban = QStringLiteral("DE02120300000000202051");
    a.bic = QStringLiteral("BYLADEM1001");
    a.paymentInfoId = QStringLiteral("LOHN-2024-01");
    a.ausfuehrungsDatum = QStringLiteral("07.03.2024");
    a.purposeText = QStringLiteral("SALA (Löhne und Gehälter)");
    return a;
}

// The three amounts add up to 12.346.913,45 (1.234,50 + 0,05 + 12.345.678,90). The second record
// has no BIC and no purpose code. Umlauts, IBAN spaces and the fifth column's values do not come
// back unchanged from a written file, as the expectations below show.
const QList<QStringList> kDrei = {
    {"Müller & Söhne", "DE89 3704 0044 0532 0130 00", "COBADEFFXXX", "1.234,50", "17", "PENS", "Rente März"},
    {"Schmidt", "DE02 1203 0000 0000 2020 51", "", "0,05", "0", "", "Lohn"},
    {"Weber", "DE12 5001 0517 0648 4898 90", "INGDDEFFXXX", "12.345.678,90", "3", "SALA", "Gehalt (Januar)"},
};

// What the view shows of a file: its lines joined by "\n".
QByteArray alsAnsicht(const QByteArray& datei)
{
    // Splitting keeps a trailing empty line after a final line break, so "Hallo\r\n" becomes
    // "Hallo" plus "\n" plus an empty line, giving "Hallo\n".
    QByteArray text;
    const QList<QByteArrayView> zeilen = zeilenTeilen(datei, true);
    for (qsizetype i = 0; i < zeilen.size(); ++i)
        text += (i > 0 ? "\n" : "") + zeilen[i].toByteArray();
    return text;
}

QByteArray einzeilig(const QByteArray& datei)
{
    // Removes only CR LF pairs; for a file of the program's own writer this yields a single line,
    // which the tests below then expect to be read in the single-line layout.
    QByteArray b = datei;
    b.replace("\r\n", "");
    return b;
}

} // namespace

// Checks the two byte-level probes run before any parsing: istSepaDatei decides whether the bytes
// begin with an XML declaration, and sepaLayout decides between one line, several lines and a
// container.
TEST(SepaImport, ErkennungUndLayout)
{
    struct Fall {
        QByteArray bytes;
        bool sepa;
        SepaLayout layout;
    };
    // Each case gives bytes with the expected answer of both probes. Leading spaces, upper case
    // and a UTF-8 byte order mark still count as SEPA, but a line break before the declaration
    // does not; an empty input is no SEPA file yet its layout reads as one line.
    const Fall faelle[] = {
        {"<?xml version=\"1.0\"?><Document/>", true, SepaLayout::EineZeile},
        // The final line break makes a second, empty line: no longer the single-line layout.
        {"<?xml version=\"1.0\"?><Document/>\r\n", true, SepaLayout::Zeilen},
        {"  <?XML VERSION=\"1.0\"?>\n<a/>", true, SepaLayout::Zeilen},
        {"<?xml version=\"1.0\"?>\r<conxml xmlns=\"urn:conxml:xsd:container.nnn.001.02\">\r</conxml>", true,
         SepaLayout::Container},
        // "Container" in the sixth line is too late.
        {"<?xml version=\"1.0\"?>\n1\n2\n3\n4\n<!-- Container -->", true, SepaLayout::Zeilen},
        {"<?xml  version=\"1.0\"?>\n<a/>", false, SepaLayout::Zeilen}, // the test wants "<?XML VERSION=" as it stands
        {"\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<a/>", true, SepaLayout::Zeilen},
        {"\n<?xml version=\"1.0\"?>", false, SepaLayout::Zeilen},
        {"", false, SepaLayout::EineZeile},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(istSepaDatei(f.bytes), f.sepa) << f.bytes.constData();
        EXPECT_EQ(sepaLayout(f.bytes), f.layout) << f.bytes.constData();
    }
}

// The writer's output is read three ways (as written, flattened to one line and wrapped in a
// container) and each must give the same records, originator data, status fields and matching
// control sum.
TEST(SepaImport, EigeneDateiKommtVollstaendigZurueck)
{
    QTemporaryDir dir;
    const QString pfad = eigeneDatei(dir, "lohn.xml", kDrei, stadtwerke());
    // The same message on one line and inside a container must give the same result.
    const QByteArray zeilen = dateiLesen(pfad);
    dateiSchreiben(dir.filePath("einzeilig.xml"), einzeilig(zeilen));
    QByteArray container
        = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<conxml xmlns=\"urn:conxml:xsd:container.nnn.001.02\">\r\n"
          "<MsgPain001>\r\n<HashValue>00</HashValue>\r\n<HashAlgorithm>SHA256</HashAlgorithm>\r\n";
    // The container takes the flattened message from its Document element onward, so the message's
    // own XML declaration is dropped and only the container's declaration remains.
    container += einzeilig(zeilen).mid(einzeilig(zeilen).indexOf("<Document")) + "\r\n</MsgPain001>\r\n</conxml>";
    dateiSchreiben(dir.filePath("container.xml"), container);

    for (const char* name : {"lohn.xml", "einzeilig.xml", "container.xml"}) {
        SCOPED_TRACE(name);
        Fenster f;
        const SepaLeseErgebnis e = f.lesen(dir.filePath(name));
        // The writer's own file has several lines, the flattened copy one, and the wrapped copy is
        // recognised as a container.
        EXPECT_EQ(e.layout,
                  name == QStringLiteral("lohn.xml")            ? SepaLayout::Zeilen
                      : name == QStringLiteral("einzeilig.xml") ? SepaLayout::EineZeile
                                                                : SepaLayout::Container);
        EXPECT_EQ(f.liste.anzahl(), 3);
        EXPECT_EQ(f.liste.tabelle.zeilen(), 4);
        // Names and remittance text return with umlauts as ae/oe/ue, IBAN spaces are gone, and the
        // fifth column is empty although the writer was given 17 here.
        EXPECT_EQ(f.zeile(1),
                  QStringList({"Mueller & Soehne", "DE89370400440532013000", "COBADEFFXXX", "1.234,50", "", "PENS",
                               "Rente Maerz"}));
        EXPECT_EQ(f.zeile(2), QStringList({"Schmidt", "DE02120300000000202051", "", "0,05", "", "", "Lohn"}));
        EXPECT_EQ(f.zeile(3),
                  QStringList({"Weber", "DE12500105170648489890", "INGDDEFFXXX", "12.345.678,90", "", "SALA",
                               "Gehalt (Januar)"}));
        EXPECT_EQ(f.auftraggeber.name, "Stadtwerke Koeln & Partner");
        EXPECT_EQ(f.auftraggeber.iban, "DE02120300000000202051");
        EXPECT_EQ(f.auftraggeber.bic, "BYLADEM1001");
        EXPECT_EQ(f.auftraggeber.paymentInfoId, "LOHN-2024-01");
        EXPECT_EQ(f.auftraggeber.ausfuehrungsDatum, "07.03.2024");
        EXPECT_EQ(f.auftraggeber.purposeText, "SALA (Löhne und Gehälter)");
        // Status field 0 holds the record count, field 1 the total and field 3 the creator named
        // in the file.
        EXPECT_EQ(f.liste.statusFeld(0), "Anzahl Datensätze: 3");
        EXPECT_EQ(f.liste.statusFeld(1), "Summe Betrag: 12.346.913,45");
        EXPECT_EQ(f.liste.statusFeld(3), "Die importierte Datei wurde erstellt von: VELDRA 1.0.1.0");
        // The file holds exactly one message, and its control sum must equal the sum of the placed
        // records, 12.346.913,45.
        ASSERT_EQ(e.nachrichten.size(), 1u);
        ASSERT_TRUE(e.nachrichten[0].kontrollsumme);
        EXPECT_EQ(*e.nachrichten[0].kontrollsumme, f.liste.summe());
        EXPECT_TRUE(e.kontrollsummeStimmt());
        // The view shows the file as it is.
        EXPECT_EQ(f.ansicht.text(), alsAnsicht(dateiLesen(dir.filePath(name))));
    }
}

// Reads a fixture from another producer, indented and with extra elements, and checks that every
// transaction still fills the same seven columns and that originator fields the import does not
// touch keep their values.
TEST(SepaImport, FremdeGewohnheitenLandenInDenRichtigenSpalten)
{
    Fenster f;
    f.auftraggeber.ort = QStringLiteral("Bremen");
    f.auftraggeber.id = QStringLiteral("42");
    const SepaLeseErgebnis e = f.lesen(fixture("fremd-eingerueckt.xml"));
    EXPECT_EQ(e.layout, SepaLayout::Zeilen);
    // Address blocks, an ultimate creditor, a missing creditor agent and a structured remittance
    // change nothing about the columns.
    EXPECT_EQ(
        f.zeile(1),
        QStringList({"Anna Schmidt", "DE89370400440532013000", "COBADEFFXXX", "1.000,00", "", "SALA", "Gehalt Maerz"}));
    // The second transaction has neither BIC nor purpose code nor remittance text, and each of
    // these columns stays empty.
    EXPECT_EQ(f.zeile(2), QStringList({"Bernd Mueller", "DE12500105170648489890", "", "500,20", "", "", ""}));
    EXPECT_EQ(
        f.zeile(3),
        QStringList({"Carla Weber", "DE02500105170137075030", "INGDDEFFXXX", "0,05", "", "PENS", "Betriebsrente"}));
    EXPECT_EQ(f.auftraggeber.name, "Baeckerei Korn GmbH");
    EXPECT_EQ(f.auftraggeber.ausfuehrungsDatum, "07.03.2024");
    EXPECT_EQ(f.auftraggeber.purposeText, "SALA (Löhne und Gehälter)");
    // Place and ID are not the import's business.
    EXPECT_EQ(f.auftraggeber.ort, "Bremen");
    EXPECT_EQ(f.auftraggeber.id, "42");
    // kErstelltVon is the fixed text before the creator's name in status field 3.
    EXPECT_EQ(f.liste.statusFeld(3), kErstelltVon + "Lohnbuero Nord");
    EXPECT_TRUE(e.kontrollsummeStimmt());
}

TEST(SepaImport, EinzeiligUtf8UndContainer)
{
    Fenster f;
    // A different purpose text is preset so that the check below shows the file's category code
    // replacing it.
    f.auftraggeber.purposeText = QStringLiteral("TAXS (Steuern)");
    SepaLeseErgebnis e = f.lesen(fixture("eine-zeile.xml"));
    EXPECT_EQ(e.layout, SepaLayout::EineZeile);
    // The declared encoding counts: umlauts arrive as written. The first transaction has no purpose:
    // the second one's is not taken for it.
    EXPECT_EQ(f.zeile(1),
              QStringList({"Jürgen Weiß", "DE89370400440532013000", "COBADEFFXXX", "812,40", "", "", "Rente März"}));
    EXPECT_EQ(f.zeile(2), QStringList({"Zoë Ørsted", "DE12500105170648489890", "", "1,50", "", "PENS", "Witwenrente"}));
    EXPECT_EQ(f.auftraggeber.name, "Versorgungswerk Süd");
    EXPECT_EQ(f.auftraggeber.purposeText, "PENS (Pensionszahlungen)");
    EXPECT_EQ(f.auftraggeber.ausfuehrungsDatum, "28.03.2024");
    EXPECT_TRUE(e.kontrollsummeStimmt());

    // A container without a category purpose sets "kein Code"; its document is read, not the wrapper.
    e = f.lesen(fixture("container.xml"));
    EXPECT_EQ(e.layout, SepaLayout::Container);
    EXPECT_EQ(f.auftraggeber.purposeText, kKeinCode);
    EXPECT_EQ(f.auftraggeber.paymentInfoId, "CONT-1");
    EXPECT_EQ(f.auftraggeber.ausfuehrungsDatum, "02.04.2024");
    EXPECT_EQ(f.liste.statusFeld(3), kErstelltVon + "Bank-Client 7");
    EXPECT_EQ(f.liste.anzahl(), 2);
    EXPECT_EQ(f.zeile(1)[0], "Jürgen Weiß");

    // A container without its "HashAlgorithm" line is refused with a message naming the file; nothing is placed.
    QTemporaryDir dir;
    // Removing the HashAlgorithm line with its CR LF is enough for the reader to refuse the
    // container.
    QByteArray ohneHash = dateiLesen(fixture("container.xml"));
    ohneHash.replace("<HashAlgorithm>SHA256</HashAlgorithm>\r\n", "");
    const QString ohneHashPfad = dir.filePath("ohne-hash.xml");
    dateiSchreiben(ohneHashPfad, ohneHash);
    try {
        // The bytes are passed in directly; the path only supplies the file name quoted in the
        // error message checked below.
        sepaDokumentLesen(ohneHash, ohneHashPfad);
        ADD_FAILURE() << "no message";
    } catch (const VeldraFehler& fehler) {
        EXPECT_TRUE(fehler.meldung().contains(ohneHashPfad)) << fehler.what();
        EXPECT_TRUE(fehler.meldung().contains("HashAlgorithm")) << fehler.what();
    }
}

TEST(SepaImport, MehrereZahlungsbloecke)
{
    Fenster f;
    const SepaLeseErgebnis e = f.lesen(fixture("mehrere-bloecke.xml"));
    // N from the group header; the originator fields from the last block; the blocks' sums together.
    EXPECT_EQ(e.nachrichten[0].angegeben, 3);
    EXPECT_EQ(f.liste.anzahl(), 3);
    EXPECT_EQ(f.zeile(3),
              QStringList({"Dritter", "DE02500105170137075030", "INGDDEFFXXX", "50,50", "", "PENS", "Rente B1"}));
    EXPECT_EQ(f.auftraggeber.paymentInfoId, "BLOCK-B");
    EXPECT_EQ(f.auftraggeber.name, "Firma Beta");
    EXPECT_EQ(f.auftraggeber.iban, "DE75512108001245126199");
    EXPECT_EQ(f.auftraggeber.bic, "SOGEDEFFXXX");
    EXPECT_EQ(f.auftraggeber.ausfuehrungsDatum, "06.03.2024");
    EXPECT_EQ(f.auftraggeber.purposeText, "PENS (Pensionszahlungen)");
    ASSERT_TRUE(e.nachrichten[0].kontrollsumme);
    // The control sum is reported in the list's amount format with a decimal comma, and the placed
    // records must match it.
    EXPECT_EQ(e.nachrichten[0].kontrollsumme->alsBetragsText(), "350,50");
    EXPECT_TRUE(e.kontrollsummeStimmt());
    // The blocks name different originators: the user is told whose data the fields now hold.
    const QString hinweis = "Die Zahlungsblöcke der Datei " + fixture("mehrere-bloecke.xml")
        + " haben unterschiedliche "
          "Auftraggeberdaten (Name, IBAN, BIC oder Ausführungsdatum). Übernommen wurden die von "
          "Zahlungsblock 2 (Payment-Information-ID \u201eBLOCK-B\u201c, IBAN DE75512108001245126199, "
          "Ausführungsdatum 06.03.2024).";
    EXPECT_EQ(e.auftraggeberHinweis, hinweis);
    // The list already holds three records, so the open action asks whether to append; false
    // replaces. The hint must appear as an information dialog and no error is shown.
    f.dialoge.antworte(fixture("mehrere-bloecke.xml"));
    f.dialoge.antworte(false);
    f.oeffnen(fixture("mehrere-bloecke.xml"));
    EXPECT_EQ(f.dialoge.texte("information"), QStringList{hinweis});
    EXPECT_TRUE(f.dialoge.texte("fehler").isEmpty());

    // Blocks that differ in nothing but their ID and purpose say nothing; one other date or BIC is enough.
    QTemporaryDir dir;
    // replace by value changes every occurrence, so afterwards name, execution date, IBAN and BIC
    // are equal in both blocks and only ID and purpose differ.
    QByteArray gleich = dateiLesen(fixture("mehrere-bloecke.xml"));
    for (const auto& [alt, neu] : {std::pair{"Firma Alpha", "Firma Beta"},
                                   {"2024-03-05", "2024-03-06"},
                                   {"DE02120300000000202051", "DE75512108001245126199"},
                                   {"BYLADEM1001", "SOGEDEFFXXX"}})
        gleich.replace(alt, neu);
    struct Fall {
        const char* alt;
        const char* neu;
        bool hinweis;
    };
    // The first case changes nothing and expects no hint; the other two change one date or shorten
    // one BIC and expect it. The angle brackets make each match a whole element value.
    for (const Fall& fall :
         {Fall{"", "", false}, Fall{">2024-03-06<", ">2024-03-07<", true}, Fall{">SOGEDEFFXXX<", ">SOGEDEFF<", true}}) {
        SCOPED_TRACE(fall.neu);
        QByteArray datei = gleich;
        // An empty alt marks the unchanged case; replacing at the first indexOf hit alters one
        // block only, where the replace by value above would alter both.
        if (*fall.alt)
            datei.replace(datei.indexOf(fall.alt), qsizetype(qstrlen(fall.alt)), fall.neu); // the first block only
        dateiSchreiben(dir.filePath("b.xml"), datei);
        Fenster g;
        EXPECT_EQ(g.lesen(dir.filePath("b.xml")).auftraggeberHinweis.isEmpty(), !fall.hinweis);
    }
}

TEST(SepaImport, ContainerMitZweiNachrichten)
{
    // Every message of a container is read, in file order; each is checked against what was placed from it.
    Fenster f;
    // The list is still empty, so the open action asks no append question and the single queued
    // path is enough.
    f.dialoge.antworte(fixture("container-zwei-nachrichten.xml"));
    const SepaImportErgebnis e = ActOeffneSepa(f.liste, f.auftraggeber, f.ansicht, f.dialoge);
    EXPECT_TRUE(f.dialoge.texte("fehler").isEmpty()) << f.dialoge.texte().join('|').toStdString();
    EXPECT_EQ(f.liste.anzahl(), 3);
    EXPECT_EQ(
        f.zeile(1),
        QStringList({"Anna Schmidt", "DE89370400440532013000", "COBADEFFXXX", "100,00", "", "SALA", "Gehalt Maerz"}));
    EXPECT_EQ(f.zeile(2),
              QStringList({"Bernd Mueller", "DE12500105170648489890", "", "200,00", "", "", "Gehalt Maerz"}));
    EXPECT_EQ(
        f.zeile(3),
        QStringList({"Carla Weber", "DE02500105170137075030", "INGDDEFFXXX", "50,25", "", "PENS", "Betriebsrente"}));
    EXPECT_EQ(f.liste.statusFeld(0), "Anzahl Datensätze: 3");
    EXPECT_EQ(f.liste.statusFeld(1), "Summe Betrag: 350,25");
    EXPECT_EQ(f.liste.statusFeld(3), kErstelltVon + "Lohnbuero Nord");
    // The second message's block is the last: its data fill the fields, and the user learns that.
    EXPECT_EQ(f.auftraggeber.paymentInfoId, "RENTE-03");
    EXPECT_EQ(f.auftraggeber.iban, "DE75512108001245126199");
    EXPECT_EQ(f.auftraggeber.ausfuehrungsDatum, "29.03.2024");
    EXPECT_EQ(f.auftraggeber.purposeText, "PENS (Pensionszahlungen)");
    EXPECT_EQ(
        f.dialoge.texte("information"),
        QStringList{
            "Die Zahlungsblöcke der Datei " + fixture("container-zwei-nachrichten.xml")
            + " haben unterschiedliche "
              "Auftraggeberdaten (Name, IBAN, BIC oder Ausführungsdatum). Übernommen wurden die von Zahlungsblock 2 "
              "(Payment-Information-ID \u201eRENTE-03\u201c, IBAN DE75512108001245126199, Ausführungsdatum "
              "29.03.2024)."});

    // Count and control sum per message: the second announces two and carries one cent too much.
    QTemporaryDir dir;
    // Only the second message carries this exact count-and-sum text, so the first message stays
    // correct and the second now announces 2 transactions and 50.26 while holding 1 of 50.25.
    QByteArray datei = dateiLesen(fixture("container-zwei-nachrichten.xml"));
    datei.replace("<NbOfTxs>1</NbOfTxs><CtrlSum>50.25</CtrlSum>", "<NbOfTxs>2</NbOfTxs><CtrlSum>50.26</CtrlSum>");
    datei.replace("<NbOfTxs>1</NbOfTxs><CtrlSum>50.25</CtrlSum>", "<NbOfTxs>2</NbOfTxs><CtrlSum>50.26</CtrlSum>");
    const QString pfad = dir.filePath("c.xml");
    dateiSchreiben(pfad, datei);
    Fenster g;
    const SepaLeseErgebnis l = g.lesen(pfad);
    ASSERT_EQ(l.nachrichten.size(), 2u);
    // gelesen counts records placed across messages: 2 from the first plus the 1 present in the
    // second.
    EXPECT_EQ(l.gelesen(), 3);
    EXPECT_TRUE(l.nachrichten[0].kontrollsummeStimmt());
    // The count message gets the path from its argument and names message 2, the only one whose
    // count is short.
    EXPECT_EQ(l.anzahlMeldungen(pfad),
              QStringList{"Die Datei " + pfad
                          + " enthält in Nachricht 2 nur 1 der angegebenen 2 "
                            "Überweisungen. Übernommen wurden die 1 vorhandenen."});
    // The control-sum message keeps its three lines and adds a fourth naming the message as 2 of
    // 2; the first message's sum matched and adds nothing.
    EXPECT_EQ(l.kontrollsummenMeldungen(),
              QStringList{"Fehler beim Import\nKontrollsumme lt. Sepa-Datei: 50,26\n"
                          "Summe importierter Datensätze: 50,25\n(Nachricht 2 von 2 der Datei)"});

    // A refused amount in the second message refuses the whole file, naming the transaction by its place in the file.
    datei.replace("<InstdAmt Ccy=\"EUR\">50.25</InstdAmt>", "<InstdAmt Ccy=\"EUR\">50.251</InstdAmt>");
    dateiSchreiben(pfad, datei);
    try {
        g.lesen(pfad);
        ADD_FAILURE();
    } catch (const VeldraFehler& fehler) {
        EXPECT_EQ(fehler.meldung(),
                  "Die Datei " + pfad
                      + " wurde nicht übernommen, weil eine Angabe ungültig ist:\n"
                        "Überweisung 3 (Carla Weber): '50.251' ist kein gültiger Betrag");
    }
    // The refused read leaves g's list as the earlier successful read left it, with three records.
    EXPECT_EQ(g.liste.anzahl(), 3);
}

TEST(SepaImport, EinCentDifferenzZeigtDieDreiZeilenUndBehaeltDieDatensaetze)
{
    Fenster f;
    // A control-sum mismatch is reported in an error dialog, but the file still counts as read and
    // its two records are kept.
    const SepaImportErgebnis e = f.oeffnen(fixture("cent-fehler.xml"));
    EXPECT_EQ(e.dateien, QStringList{fixture("cent-fehler.xml")});
    EXPECT_EQ(f.dialoge.texte("fehler"),
              QStringList{"Fehler beim Import\nKontrollsumme lt. Sepa-Datei: 813,89\n"
                          "Summe importierter Datensätze: 813,90"});
    EXPECT_EQ(f.liste.anzahl(), 2);

    // Also in the line layout, which never used to check.
    QTemporaryDir dir;
    QByteArray datei = dateiLesen(fixture("mehrere-bloecke.xml"));
    // Raising one block's control sum by a cent raises the file's reported sum from 350,50 to
    // 350,51, while the placed records still add up to 350,50.
    datei.replace("<CtrlSum>50.50</CtrlSum>", "<CtrlSum>50.51</CtrlSum>");
    dateiSchreiben(dir.filePath("b.xml"), datei);
    Fenster g;
    const SepaLeseErgebnis l = g.lesen(dir.filePath("b.xml"));
    EXPECT_EQ(l.layout, SepaLayout::Zeilen);
    EXPECT_EQ(
        l.kontrollsummenMeldungen(),
        QStringList{"Fehler beim Import\nKontrollsumme lt. Sepa-Datei: 350,51\nSumme importierter Datensätze: 350,50"});
}

TEST(SepaImport, OeffnenFragtUndHaengtAn)
{
    QTemporaryDir dir;
    const QString pfad = eigeneDatei(dir, "lohn.xml", kDrei, stadtwerke());
    Fenster f;
    SepaImportErgebnis e = f.oeffnen(pfad);
    ASSERT_EQ(f.dialoge.protokoll().size(), 1u); // an empty list is not asked about
    const SkriptDialoge::Eintrag& dialog = f.dialoge.protokoll()[0];
    EXPECT_EQ(dialog.art, "oeffnen");
    EXPECT_EQ(dialog.text, "Sepa-Datei öffnen");
    EXPECT_EQ(dialog.filterIndex, 4);
    EXPECT_EQ(dialog.standardEndung, "xml");
    // The caption is built from the absolute path of the chosen file.
    EXPECT_EQ(e.beschriftung, "Geöffnete Datei: " + QFileInfo(pfad).absoluteFilePath());
    EXPECT_TRUE(e.listeErsetzt);
    EXPECT_EQ(f.liste.anzahl(), 3);

    // Yes: appended.
    f.dialoge.leeren();
    // The path answers the file dialog and true answers the append question, which is asked now
    // because the list holds records.
    f.dialoge.antworte(pfad);
    f.dialoge.antworte(true);
    e = ActOeffneSepa(f.liste, f.auftraggeber, f.ansicht, f.dialoge);
    EXPECT_EQ(f.dialoge.texte("frage"), QStringList{"An bestehende Überweisungsliste anhängen?"});
    EXPECT_FALSE(e.listeErsetzt);
    EXPECT_EQ(f.liste.anzahl(), 6);
    EXPECT_EQ(f.liste.statusFeld(0), "Anzahl Datensätze: 6");
    // Row 4 holds the first appended record, equal to row 1, because the same file was appended
    // after the three existing rows.
    EXPECT_EQ(f.zeile(4), f.zeile(1));
    // The total doubles: 2 × 12.346.913,45 = 24.693.826,90.
    EXPECT_EQ(f.liste.summe().alsBetragsText(), "24.693.826,90");
    EXPECT_TRUE(f.dialoge.texte("fehler").isEmpty()); // the control sum is this file's, not the list's

    // No: replaced, from row 1; but the appended list is a changed list, so it is asked for first.
    // Nein keeps it as it was.
    f.dialoge.leeren();
    // Three answers for three dialogs in order: the file, false to appending, false to saving
    // changes; the save question follows because appending changed the list.
    f.dialoge.antworte(fixture("fremd-eingerueckt.xml"));
    f.dialoge.antworte(false);
    f.dialoge.antworte(false);
    e = ActOeffneSepa(f.liste, f.auftraggeber, f.ansicht, f.dialoge);
    EXPECT_EQ(f.dialoge.texte("frage"),
              QStringList({"An bestehende Überweisungsliste anhängen?",
                           "Die Überweisungsliste wurde geändert. Änderungen speichern?"}));
    EXPECT_FALSE(e.listeErsetzt);
    // The declined save question ends the action before any reading, so no file is listed.
    EXPECT_TRUE(e.dateien.isEmpty());
    EXPECT_EQ(f.liste.anzahl(), 6);
    EXPECT_EQ(f.liste.statusFeld(1), "Summe Betrag: 24.693.826,90");
    EXPECT_TRUE(f.liste.geaendert());

    // Same order, but true to the save question lets the replacement go on, and the other
    // fixture's three records fill rows 1 to 3.
    f.dialoge.antworte(fixture("fremd-eingerueckt.xml"));
    f.dialoge.antworte(false);
    f.dialoge.antworte(true);
    e = ActOeffneSepa(f.liste, f.auftraggeber, f.ansicht, f.dialoge);
    EXPECT_TRUE(e.listeErsetzt);
    EXPECT_EQ(f.liste.anzahl(), 3);
    EXPECT_EQ(f.liste.tabelle.zeilen(), 4);
    EXPECT_EQ(f.zeile(1)[0], "Anna Schmidt");
    // Read from a file, the list equals that file: replacing it again asks nothing more.
    EXPECT_FALSE(f.liste.geaendert());
    f.dialoge.leeren();
    f.dialoge.antworte(pfad);
    f.dialoge.antworte(false);
    ActOeffneSepa(f.liste, f.auftraggeber, f.ansicht, f.dialoge);
    EXPECT_EQ(f.dialoge.texte("frage"), QStringList{"An bestehende Überweisungsliste anhängen?"});
    EXPECT_EQ(f.liste.anzahl(), 3);
    EXPECT_EQ(f.zeile(1)[0], "Mueller & Soehne");

    // Cancelled: nothing.
    e = ActOeffneSepa(f.liste, f.auftraggeber, f.ansicht, f.dialoge);
    EXPECT_TRUE(e.beschriftung.isEmpty());
    EXPECT_EQ(f.liste.anzahl(), 3);
}

TEST(SepaImport, ListeMitErstemDatensatzOhneNamenGiltNichtAlsLeer)
{
    Fenster f;
    // anhaengen puts a nameless record in row 1; growing the table to three rows and writing row 2
    // directly places a named record after it.
    f.liste.anhaengen({"", "DE89370400440532013000", "", "1,00", "", "", "x"});
    f.liste.tabelle.setzeZeilen(3);
    f.liste.tabelle.setzeZeile(2, {"B", "DE02120300000000202051", "", "2,00", "", "", "y"});
    f.dialoge.antworte(fixture("eine-zeile.xml"));
    // true answers the append question. The single-line fixture's two records go to rows 3 and 4,
    // so the table has five rows with the header, and "B" stays in row 2.
    f.dialoge.antworte(true);
    ActOeffneSepa(f.liste, f.auftraggeber, f.ansicht, f.dialoge);
    EXPECT_EQ(f.dialoge.texte("frage").size(), 1);
    EXPECT_EQ(f.liste.tabelle.zeilen(), 5);
    EXPECT_EQ(f.zeile(2)[0], "B");
    EXPECT_EQ(f.zeile(3)[0], "Jürgen Weiß");
}

TEST(SepaImport, MehrereDateien)
{
    QTemporaryDir dir;
    // zwei holds the first two records of kDrei (1.234,55 in total), drei all three; the CSV file
    // is not a SEPA file.
    const QString zwei = eigeneDatei(dir, "zwei.xml", kDrei.mid(0, 2), stadtwerke());
    const QString drei = eigeneDatei(dir, "drei.xml", kDrei, stadtwerke());
    dateiSchreiben(dir.filePath("liste.csv"), "kein XML\r\n");
    Fenster f;
    f.liste.anhaengen({"Alt", "DE89370400440532013000", "", "9,99", "", "", "weg"});
    // Status field 3 is preset so the test can see which layouts overwrite it during a multi-file
    // run.
    f.liste.setzeStatusFeld(3, "vorher");
    // A changed list: Nein keeps it, and nothing is read.
    f.dialoge.antworteDateien({zwei});
    f.dialoge.antworte(false);
    SepaImportErgebnis e = PopSEPAmOeffnen(f.liste, f.auftraggeber, f.ansicht, f.dialoge);
    EXPECT_EQ(f.dialoge.texte("frage"), QStringList{"Die Überweisungsliste wurde geändert. Änderungen speichern?"});
    EXPECT_FALSE(e.listeErsetzt);
    EXPECT_EQ(f.liste.anzahl(), 1);
    EXPECT_EQ(f.zeile(1)[0], "Alt");
    EXPECT_TRUE(f.ansicht.text().isEmpty());

    f.dialoge.leeren();
    // Four files are chosen, and true to the save question lets the run start.
    f.dialoge.antworteDateien({zwei, drei, dir.filePath("liste.csv"), fixture("eine-zeile.xml")});
    f.dialoge.antworte(true);
    e = PopSEPAmOeffnen(f.liste, f.auftraggeber, f.ansicht, f.dialoge);
    const SkriptDialoge::Eintrag& dialog = f.dialoge.protokoll()[0];
    EXPECT_EQ(dialog.text, "Mehrere SEPA - Dateien gleichzeitig öffnen");
    EXPECT_EQ(dialog.filterIndex, 4);
    // dateien lists only the files actually placed, in the order chosen.
    EXPECT_EQ(e.dateien, QStringList({zwei, drei}));
    EXPECT_TRUE(e.listeErsetzt);
    // A multi-file run sets no caption.
    EXPECT_TRUE(e.beschriftung.isEmpty());
    // The list was emptied once; 2 + 3 records; the third file ends the run and the fourth is not read.
    EXPECT_EQ(f.liste.anzahl(), 5);
    EXPECT_EQ(f.liste.tabelle.zeilen(), 6);
    EXPECT_EQ(f.zeile(1)[0], "Mueller & Soehne");
    EXPECT_EQ(f.zeile(3)[0], "Mueller & Soehne");
    EXPECT_EQ(f.zeile(5)[0], "Weber");
    // Both files together: 1.234,55 + 12.346.913,45 = 12.348.148,00.
    EXPECT_EQ(f.liste.statusFeld(1), "Summe Betrag: 12.348.148,00");
    // In a multi-file run the error names the file's path, unlike the single open's "Das ist keine
    // Sepa-Datei".
    EXPECT_EQ(f.dialoge.texte("fehler"), QStringList{dir.filePath("liste.csv") + " ist keine Sepa-Datei"});
    // The line layout leaves the status field alone in such a run; the view shows the last file loaded.
    EXPECT_EQ(f.liste.statusFeld(3), "vorher");
    // The refused CSV file was still loaded into the view, so the view shows its text and not the
    // last file placed.
    EXPECT_EQ(f.ansicht.text(), "kein XML\n");

    // The single-line layout sets it, in every mode. The list read from files counts as unchanged: no question.
    EXPECT_FALSE(f.liste.geaendert());
    f.dialoge.leeren();
    f.dialoge.antworteDateien({fixture("eine-zeile.xml"), zwei});
    // No save question is queued, and none is asked; the single-line fixture (2 records) and zwei
    // (2 records) replace the list, giving 4.
    PopSEPAmOeffnen(f.liste, f.auftraggeber, f.ansicht, f.dialoge);
    EXPECT_TRUE(f.dialoge.texte("frage").isEmpty());
    EXPECT_EQ(f.liste.anzahl(), 4);
    EXPECT_EQ(f.liste.statusFeld(3), kErstelltVon + "Rentenkasse 2.0");

    // A refused file ends the run and adds nothing of its own; the files before it stay.
    QByteArray falsch = dateiLesen(zwei);
    falsch.replace("<InstdAmt Ccy=\"EUR\">0.05</InstdAmt>", "<InstdAmt Ccy=\"EUR\">0,05</InstdAmt>");
    dateiSchreiben(dir.filePath("falsch.xml"), falsch);
    f.dialoge.leeren();
    f.dialoge.antworteDateien({zwei, dir.filePath("falsch.xml"), drei});
    e = PopSEPAmOeffnen(f.liste, f.auftraggeber, f.ansicht, f.dialoge);
    EXPECT_EQ(e.dateien, QStringList{zwei});
    // Only zwei was placed: 2 records, 1.234,55 in total; drei comes after the refused file and is
    // never read.
    EXPECT_EQ(f.liste.anzahl(), 2);
    EXPECT_EQ(f.liste.statusFeld(0), "Anzahl Datensätze: 2");
    EXPECT_EQ(f.liste.statusFeld(1), "Summe Betrag: 1.234,55");
    EXPECT_EQ(
        f.dialoge.texte("fehler"),
        QStringList{"Die Datei " + dir.filePath("falsch.xml")
                    + " wurde nicht übernommen, "
                      "weil eine Angabe ungültig ist:\nÜberweisung 2 (Schmidt): '0,05' ist kein gültiger Betrag"});
}

TEST(SepaImport, KaputteOderAbgewieseneDateienLassenDieListeWieSieWar)
{
    QTemporaryDir dir;
    // A minimal message with neither control sums nor originator data; the lambda below completes
    // it, and its closing tags can be swapped to break the XML.
    const QByteArray kopf = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Document><CstmrCdtTrfInitn><GrpHdr><NbOfTxs>";
    const QByteArray tx
        = "<CdtTrfTxInf><Amt><InstdAmt Ccy=\"EUR\">%1</InstdAmt></Amt><Cdtr><Nm>%2</Nm></Cdtr></CdtTrfTxInf>";
    // mit announces n transactions in the group header, opens one PmtInf block and adds one line
    // per amount-and-name pair; schluss replaces the regular closing tags so a case can leave the
    // file malformed or truncated.
    auto mit = [&](const char* n, const QList<std::pair<const char*, const char*>>& txs,
                   const char* schluss = "</PmtInf></CstmrCdtTrfInitn></Document>") {
        QByteArray b = kopf + n + "</NbOfTxs></GrpHdr><PmtInf><PmtInfId>P</PmtInfId>\n";
        for (const auto& [betrag, name] : txs)
            b += QString::fromLatin1(tx).arg(betrag, name).toUtf8() + "\n";
        return b + schluss;
    };
    // %1 is replaced by the path in each case, so one prefix serves every refused-value case.
    const QString abgewiesen = QStringLiteral("Die Datei %1 wurde nicht übernommen, weil eine Angabe ungültig ist:\n");
    struct Fall {
        const char* name;
        QByteArray inhalt;
        QString meldung; // %1: the file's path
    };
    const Fall faelle[] = {
        {"tag.xml", mit("1", {{"1.00", "A"}}, "</PmtInf></Document>"),
         "Die Datei %1 ist keine gültige XML-Datei: Fehler in Zeile 4, Spalte 21."},
        {"ende.xml", mit("1", {{"1.00", "A"}}, "</PmtInf>"),
         "Die Datei %1 ist unvollständig: sie endet in Zeile 4 mitten im XML-Dokument."},
        {"kein-pain.xml", "<?xml version=\"1.0\"?>\n<Document><CstmrDrctDbtInitn/></Document>",
         "Die Datei %1 enthält keinen SEPA-Überweisungsauftrag (CstmrCdtTrfInitn)."},
        // Counts and amounts are refused, never guessed, and the file is refused as a whole.
        {"anzahl.xml", mit("drei", {{"1.00", "A"}}),
         abgewiesen + "Anzahl der Überweisungen: 'drei' ist keine gültige Zahl"},
        {"negativ.xml", mit("-1", {{"1.00", "A"}}),
         abgewiesen + "Anzahl der Überweisungen: '-1' ist keine gültige Zahl"},
        {"betrag.xml", mit("3", {{"1.00", "A"}, {"zehn", "B"}, {"2.00", "C"}}),
         abgewiesen + "Überweisung 2 (B): 'zehn' ist kein gültiger Betrag"},
        {"gerundet.xml", mit("2", {{"1.00", "A"}, {"12.505", "Erika Mustermann"}}),
         abgewiesen + "Überweisung 2 (Erika Mustermann): '12.505' ist kein gültiger Betrag"},
        {"leer.xml", mit("1", {{"", ""}}), abgewiesen + "Überweisung 1: '' ist kein gültiger Betrag"},
        // Beyond the announced count too: every transaction is checked.
        {"danach.xml", mit("1", {{"1.00", "A"}, {"-2.00", "B"}}),
         abgewiesen + "Überweisung 2 (B): '-2.00' ist kein gültiger Betrag"},
        // The list holds euros: an amount in another currency is not taken as euros.
        {"waehrung.xml",
         QByteArray(mit("2", {{"1.00", "A"}, {"2.00", "B"}})).replace("Ccy=\"EUR\">2.00", "Ccy=\"CHF\">2.00"),
         abgewiesen + "Überweisung 2 (B): der Betrag ist in 'CHF', nicht in Euro"},
        {"ohne-waehrung.xml", QByteArray(mit("1", {{"1.00", "A"}})).replace(" Ccy=\"EUR\"", ""),
         abgewiesen + "Überweisung 1 (A): der Betrag nennt keine Währung"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const QString pfad = dir.filePath(fall.name);
        dateiSchreiben(pfad, fall.inhalt);
        Fenster f;
        // Each case starts from a changed one-record list with a preset status and originator
        // name, so any partial placement would show.
        f.liste.anhaengen({"Alt", "DE89370400440532013000", "", "9,99", "", "", "weg"});
        f.liste.setzeStatusFeld(3, "vorher");
        f.auftraggeber.name = "Firma";
        f.dialoge.antworte(pfad);
        // false and true are queued for the append and save questions, yet the refusal comes first
        // and neither is used, as the empty frage list confirms.
        f.dialoge.antworte(false);
        f.dialoge.antworte(true);
        const SepaImportErgebnis e = ActOeffneSepa(f.liste, f.auftraggeber, f.ansicht, f.dialoge);
        EXPECT_EQ(f.dialoge.texte("fehler"), QStringList{QString(fall.meldung).replace("%1", pfad)});
        // Refused before the question: the list, its count, total and status and the fields stay as they were.
        EXPECT_TRUE(f.dialoge.texte("frage").isEmpty());
        EXPECT_FALSE(e.listeErsetzt);
        EXPECT_TRUE(e.dateien.isEmpty());
        EXPECT_EQ(f.liste.tabelle.zeilen(), 2);
        EXPECT_EQ(f.zeile(1), QStringList({"Alt", "DE89370400440532013000", "", "9,99", "", "", "weg"}));
        EXPECT_EQ(f.liste.statusFeld(0), "Anzahl Datensätze: 1");
        EXPECT_EQ(f.liste.statusFeld(1), "Summe Betrag: 9,99");
        EXPECT_EQ(f.liste.statusFeld(3), "vorher");
        // The list is still marked as changed, so a later open would still ask to save it.
        EXPECT_TRUE(f.liste.geaendert());
        EXPECT_EQ(f.auftraggeber.name, "Firma");
        // Even a refused file is shown in the view line by line.
        EXPECT_EQ(f.ansicht.text(), alsAnsicht(fall.inhalt));
    }
}

TEST(SepaImport, WenigerOderMehrUeberweisungenAlsAngegeben)
{
    QTemporaryDir dir;
    // %1 takes the announced count verbatim, spaces included.
    const QByteArray kopf
        = "<?xml version=\"1.0\"?>\n<Document><CstmrCdtTrfInitn><GrpHdr><NbOfTxs>%1</NbOfTxs></GrpHdr><PmtInf>";
    const QByteArray tx
        = "<CdtTrfTxInf><Amt><InstdAmt Ccy=\"EUR\">1.00</InstdAmt></Amt><Cdtr><Nm>%1</Nm></Cdtr></CdtTrfTxInf>";
    const QByteArray fuss = "</PmtInf></CstmrCdtTrfInitn></Document>";
    struct Fall {
        const char* anzahl;
        int vorhanden;
        QString meldung;
        int gelesen;
    };
    // Announced 3 with 2 present takes both; announced 1 with 2 present takes the first; " 0 " is
    // trimmed to 0, takes none and still reports the one present.
    const Fall faelle[] = {
        {"3", 2, "Die Datei %1 enthält nur 2 der angegebenen 3 Überweisungen. Übernommen wurden die 2 vorhandenen.", 2},
        {"1", 2, "Die Datei %1 enthält 2 Überweisungen, angegeben sind aber 1. Übernommen wurden die ersten 1.", 1},
        {" 0 ", 1, "Die Datei %1 enthält 1 Überweisungen, angegeben sind aber 0. Übernommen wurden die ersten 0.", 0},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.anzahl);
        QByteArray inhalt = QString::fromLatin1(kopf).arg(fall.anzahl).toLatin1();
        for (int i = 0; i < fall.vorhanden; ++i)
            inhalt += QString::fromLatin1(tx).arg(QChar(u'A' + i)).toLatin1();
        const QString pfad = dir.filePath("datei.xml");
        dateiSchreiben(pfad, inhalt + fuss);
        Fenster f;
        f.oeffnen(pfad);
        EXPECT_EQ(f.dialoge.texte("fehler"), QStringList{QString(fall.meldung).replace("%1", pfad)});
        // Count and total describe exactly the records placed.
        EXPECT_EQ(f.liste.anzahl(), fall.gelesen);
        EXPECT_EQ(f.liste.statusFeld(0), QStringLiteral("Anzahl Datensätze: %1").arg(fall.gelesen));
        // Each placed record is worth 100 cents, so the sum must be 100 × gelesen cents, for
        // example 200 in the first case.
        EXPECT_EQ(f.liste.summe(), Betrag::ausCent(100 * fall.gelesen));
    }
}

TEST(SepaImport, AbgewieseneBetraegeWerdenAlleGezaehlt)
{
    // Every transaction is read and checked before the list is touched; the message names the first 20.
    QByteArray datei = "<?xml version=\"1.0\"?>\n<Document><CstmrCdtTrfInitn><GrpHdr><NbOfTxs>50</NbOfTxs>"
                       "<CtrlSum>1,00</CtrlSum></GrpHdr><PmtInf><CtrlSum>x</CtrlSum>";
    // Odd i get 1.5, which is accepted; even i get 1.234,50 with a comma, which is refused. With
    // 25 bad transactions and the two bad control sums, 27 values are invalid.
    for (int i = 1; i <= 50; ++i)
        datei
            += QStringLiteral(
                   "<CdtTrfTxInf><Amt><InstdAmt Ccy=\"EUR\">%1</InstdAmt></Amt><Cdtr><Nm>N%2</Nm></Cdtr></CdtTrfTxInf>")
                   .arg(i % 2 ? QStringLiteral("1.5") : QStringLiteral("1.234,50"))
                   .arg(i)
                   .toUtf8();
    datei += "</PmtInf></CstmrCdtTrfInitn></Document>";
    QStringList zeilen = {"Die Datei d.xml wurde nicht übernommen, weil 27 Angaben ungültig sind:",
                          "Kontrollsumme: '1,00' ist kein gültiger Betrag",
                          "Zahlungsblock 1: Kontrollsumme 'x' ist kein gültiger Betrag"};
    // After the heading come the two control sums and then transactions 2, 4, …, 36 (18 of them),
    // 20 error lines in all; the remaining 27 − 20 = 7 are summed up in the last line.
    for (int i = 2; i <= 36 && zeilen.size() < 21; i += 2)
        zeilen << QStringLiteral("Überweisung %1 (N%1): '1.234,50' ist kein gültiger Betrag").arg(i);
    zeilen << "… und 7 weitere.";
    try {
        // The document is parsed first and then checked; the expected message lists all bad values
        // at once, not just the first.
        sepaPruefen(sepaDokumentLesen(datei, "d.xml"), "d.xml");
        ADD_FAILURE();
    } catch (const VeldraFehler& f) {
        EXPECT_EQ(f.meldung().toStdString(), zeilen.join('\n').toStdString());
    }
}

TEST(SepaImport, KeineSepaDateiUndUnlesbareDatei)
{
    QTemporaryDir dir;
    Fenster f;
    f.liste.anhaengen({"Alt", "DE89370400440532013000", "", "9,99", "", "", "weg"});
    SepaImportErgebnis e;
    // The view gets the file exactly as its own loading would show it, whatever the line breaks.
    for (const QByteArray& inhalt :
         {QByteArray("Hallo\r\n"), QByteArray("a\rb\r\n\nc\r"), QByteArray("x\ny"), QByteArray("")}) {
        dateiSchreiben(dir.filePath("text.xml"), inhalt);
        SpeicherXmlAnsicht vergleich;
        vergleich.dateiLaden(dir.filePath("text.xml"));
        e = f.oeffnen(dir.filePath("text.xml"));
        EXPECT_EQ(f.ansicht.text(), vergleich.text());
        EXPECT_EQ(f.ansicht.zeilenumbruch(), vergleich.zeilenumbruch());
    }
    dateiSchreiben(dir.filePath("text.xml"), "Hallo\r\n");
    f.dialoge.leeren();
    e = f.oeffnen(dir.filePath("text.xml"));
    // The single open reports a non-SEPA file without its path, still sets the caption and leaves
    // the list as it was.
    EXPECT_EQ(f.dialoge.texte("fehler"), QStringList{"Das ist keine Sepa-Datei"});
    EXPECT_EQ(f.ansicht.text(), "Hallo\n");
    EXPECT_FALSE(e.beschriftung.isEmpty());
    EXPECT_FALSE(e.listeErsetzt);
    EXPECT_EQ(f.liste.anzahl(), 1);

    f.dialoge.leeren();
    // For a missing file the error begins with the path, the caption stays empty and the view
    // keeps the text loaded before.
    e = f.oeffnen(dir.filePath("fehlt.xml"));
    EXPECT_TRUE(f.dialoge.texte("fehler").value(0).startsWith("Datei " + dir.filePath("fehlt.xml")
                                                              + " kann nicht geöffnet werden."));
    EXPECT_TRUE(e.beschriftung.isEmpty());
    EXPECT_EQ(f.ansicht.text(), "Hallo\n");
}

TEST(SepaImport, ZeichencodierungNachDeklaration)
{
    QTemporaryDir dir;
    // The initiating party's name is the message's only data, and the reader exposes it as the
    // creator of message 0; deklaration is inserted right after the version attribute.
    auto datei = [](const QByteArray& deklaration, const QByteArray& name) {
        return "<?xml version=\"1.0\"" + deklaration
            + "?>\n<Document><CstmrCdtTrfInitn><GrpHdr><NbOfTxs>1</NbOfTxs>"
              "<InitgPty><Nm>"
            + name + "</Nm></InitgPty></GrpHdr></CstmrCdtTrfInitn></Document>";
    };
    struct Fall {
        QByteArray inhalt;
        QString ersteller;
    };
    // Without a declaration the bytes are read as UTF-8, and a file declared UTF-8 whose bytes are
    // not valid UTF-8 is read as Windows-1252. The declaration may use either quote style and
    // either letter case.
    const Fall faelle[] = {
        {datei(" encoding=\"UTF-8\"", "M\xC3\xBCller \xE2\x82\xAC"), "Müller €"},
        {datei("", "M\xC3\xBCller"), "Müller"},
        // Declared UTF-8, written in Windows-1252, as our own writer does with an umlaut in a field it
        // writes as typed.
        {datei(" encoding=\"UTF-8\"", "M\xFCller \x80"), "Müller €"},
        {datei(" encoding=\"windows-1252\"", "M\xFCller \x80"), "Müller €"},
        {datei(" encoding=\"ISO-8859-15\"", "M\xFCller \xA4"), "Müller €"},
        {datei(" encoding='iso-8859-1'", "M\xFCller"), "Müller"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.inhalt.constData());
        SepaDokument d;
        try {
            // Any throw fails the case at once and reports the reader's message.
            d = sepaDokumentLesen(fall.inhalt, "x.xml");
        } catch (const VeldraFehler& f) {
            FAIL() << f.what();
        }
        ASSERT_TRUE(d.nachrichten.at(0).ersteller);
        EXPECT_EQ(*d.nachrichten[0].ersteller, fall.ersteller);
    }
    try {
        // An encoding name the reader does not know is refused, and the message quotes the name as
        // declared.
        sepaDokumentLesen(datei(" encoding=\"x-gibt-es-nicht\"", "M\xfcller"), "x.xml");
        ADD_FAILURE();
    } catch (const VeldraFehler& f) {
        EXPECT_EQ(f.meldung(),
                  "Die Datei x.xml ist in der Zeichencodierung \u201ex-gibt-es-nicht\u201c geschrieben, die nicht "
                  "gelesen werden kann.");
    }
    // A byte the declared encoding does not have is not guessed at.
    try {
        // US-ASCII has no bytes above 0x7F, so the umlaut byte is refused; the message quotes the
        // name lowercased, as us-ascii.
        sepaDokumentLesen(datei(" encoding=\"US-ASCII\"", "M\xfcller"), "x.xml");
        ADD_FAILURE();
    } catch (const VeldraFehler& f) {
        EXPECT_EQ(f.meldung(),
                  "Die Datei x.xml enthält Bytes, die in ihrer Zeichencodierung \u201eus-ascii\u201c nicht vorkommen; "
                  "sie wurde nicht gelesen.");
    }
}

TEST(SepaImport, WerteDerZeilenDateiBeschnitten)
{
    // Header values of the line layout were always trimmed; transaction values never.
    const QByteArray datei
        = "<?xml version=\"1.0\"?>\n<Document><CstmrCdtTrfInitn><GrpHdr><NbOfTxs> 1 </NbOfTxs></GrpHdr>\n"
          "<PmtInf><PmtInfId> P 1 </PmtInfId><PmtTpInf><CtgyPurp><Cd>XXXX</Cd></CtgyPurp></PmtTpInf>\n"
          "<CdtTrfTxInf><Amt><InstdAmt Ccy=\"EUR\"> 1.00 </InstdAmt></Amt><Cdtr><Nm>Name </Nm></Cdtr></CdtTrfTxInf>"
          "</PmtInf></CstmrCdtTrfInitn></Document>";
    // The three stages are run by hand: parse, check, then place with ImportModus::Ersetzen into
    // the list and originator fields.
    const SepaDokument d = sepaDokumentLesen(datei, "x.xml");
    Fenster f;
    sepaUebernehmen(sepaPruefen(d, "x.xml"), ImportModus::Ersetzen, f.liste, f.auftraggeber);
    EXPECT_EQ(f.auftraggeber.paymentInfoId, "P 1");
    EXPECT_EQ(f.auftraggeber.purposeText, kKeinCode); // not one of the seven
    // The amount with surrounding spaces is accepted and shown with a decimal comma, the name
    // keeps its trailing space, and columns with no element in the file stay empty.
    EXPECT_EQ(f.zeile(1), QStringList({"Name ", "", "", "1,00", "", "", ""}));
}

// Files in the banks' version 09, as our writer makes them, are read like the old layouts: on lines, on one line,
// in a container and several at once; the list they give writes the same message again.
TEST(SepaImport, Version09HinUndZurueck)
{
    QTemporaryDir dir;
    AuftraggeberDaten a = stadtwerke();
    // Pain00100109 makes the writer produce version 09; the assertion below recognises it by the
    // BICFI element and by the execution date inside a Dt element.
    a.format = SepaFormat::Pain00100109;
    a.nachrichtenId = QStringLiteral("MES-ID-20240131143005"); // every message would get a new one
    const QString pfad = eigeneDatei(dir, "lohn09.xml", kDrei, a);
    const QByteArray zeilen = dateiLesen(pfad);
    ASSERT_TRUE(zeilen.contains("<BICFI>") && zeilen.contains("<Dt>2024-03-07</Dt>"));
    dateiSchreiben(dir.filePath("einzeilig.xml"), einzeilig(zeilen));
    QByteArray container
        = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<conxml xmlns=\"urn:conxml:xsd:container.nnn.001.02\">\r\n"
          "<MsgPain001>\r\n<HashValue>00</HashValue>\r\n<HashAlgorithm>SHA256</HashAlgorithm>\r\n";
    container += einzeilig(zeilen).mid(einzeilig(zeilen).indexOf("<Document")) + "\r\n</MsgPain001>\r\n</conxml>";
    dateiSchreiben(dir.filePath("container.xml"), container);

    for (const char* name : {"lohn09.xml", "einzeilig.xml", "container.xml"}) {
        SCOPED_TRACE(name);
        Fenster f;
        const SepaLeseErgebnis e = f.lesen(dir.filePath(name));
        EXPECT_TRUE(e.kontrollsummeStimmt());
        EXPECT_EQ(f.zeile(1),
                  QStringList({"Mueller & Soehne", "DE89370400440532013000", "COBADEFFXXX", "1.234,50", "", "PENS",
                               "Rente Maerz"}));
        EXPECT_EQ(f.zeile(2),
                  QStringList({"Schmidt", "DE02120300000000202051", "", "0,05", "", "", "Lohn"})); // IBAN-only
        EXPECT_EQ(f.zeile(3)[2], "INGDDEFFXXX");
        EXPECT_EQ(f.auftraggeber.bic, "BYLADEM1001");
        EXPECT_EQ(f.auftraggeber.ausfuehrungsDatum, "07.03.2024");
        EXPECT_EQ(f.auftraggeber.purposeText, "SALA (Löhne und Gehälter)");
        EXPECT_EQ(f.liste.statusFeld(1), "Summe Betrag: 12.346.913,45");

        // And back: the same message, byte for byte.
        AuftraggeberDaten zurueck = f.auftraggeber;
        zurueck.format = SepaFormat::Pain00100109;
        zurueck.nachrichtenId = a.nachrichtenId;
        SpeicherXmlAnsicht ansicht;
        ActCreateSepa(f.liste, zurueck, ansicht, QDateTime(QDate(2024, 1, 31), QTime(14, 30, 5)));
        ansicht.dateiSpeichern(dir.filePath("wieder.xml"));
        EXPECT_EQ(dateiLesen(dir.filePath("wieder.xml")).toStdString(), zeilen.toStdString());
    }

    Fenster f;
    // The line file and the container of the same message are opened together: 3 + 3 records, and
    // row 5 is the second file's second record, whose IBAN must come back without spaces.
    f.dialoge.antworteDateien({pfad, dir.filePath("container.xml")});
    PopSEPAmOeffnen(f.liste, f.auftraggeber, f.ansicht, f.dialoge);
    EXPECT_TRUE(f.dialoge.texte("fehler").isEmpty()) << f.dialoge.texte().join('|').toStdString();
    EXPECT_EQ(f.liste.anzahl(), 6);
    EXPECT_EQ(f.zeile(5)[1], "DE02120300000000202051");
}
