/*
 * Tests sepaDokumentLesen, sepaDokumentAusDatei and SepaVorpruefung. It covers values decoded as
 * they stand in the document, error messages with line and column, files cut off anywhere, the
 * refusal of any DOCTYPE, and equal results whether the bytes arrive at once or in pieces. It also
 * checks that reading from a file matches reading from memory, and that the program's own XML
 * reader matches libxml2 alone. Most cases splice one snippet into a small pain.001 document built
 * from kKopf and kFuss.
 */
#include "exchange/SepaImportLeser.h"
#include "platform/TextDatei.h"
#include "platform/VeldraFehler.h"
#include "tests/hilfe/SepaWerte.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QByteArray kKopf = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                         "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:pain.001.002.03\"><CstmrCdtTrfInitn>"
                         "<GrpHdr><NbOfTxs>1</NbOfTxs><InitgPty><Nm>Ersteller</Nm></InitgPty></GrpHdr>"
                         "<PmtInf><PmtInfId>P1</PmtInfId><CtrlSum>1.00</CtrlSum><Dbtr><Nm>Firma</Nm></Dbtr>"
                         "<CdtTrfTxInf><Amt><InstdAmt Ccy=\"EUR\">1.00</InstdAmt></Amt><Cdtr><Nm>";
const QByteArray kFuss = "</Nm></Cdtr><RmtInf><Ustrd>Lohn</Ustrd></RmtInf></CdtTrfTxInf></PmtInf>"
                         "</CstmrCdtTrfInitn></Document>\r\n";

using testhilfe::ergebnisText;

// Returns the message of a VeldraFehler, or an empty string when the file reads.
QString meldung(const QByteArray& datei)
{
    try {
        sepaDokumentLesen(datei, QStringLiteral("f.xml"));
    } catch (const VeldraFehler& f) {
        return f.meldung();
    }
    return {};
}

// The name of the first transaction of the first message.
QString name(const QByteArray& datei)
{
    const SepaDokument d = sepaDokumentLesen(datei, QStringLiteral("f.xml"));
    return d.nachrichten.at(0).transaktionen.at(0).name();
}

} // namespace

TEST(SepaImportLeser, WerteWieSieImDokumentStehen)
{
    // Names as they may stand in files: references, line ends, comments, child elements, CDATA, Windows-1252.
    struct Fall {
        QByteArray roh;
        QString wert;
    };
    // Each raw snippet is paired with the value the reader must return. CR and CRLF become LF,
    // comments and processing instructions vanish, and the text of child elements is joined.
    const Fall faelle[] = {
        {"M\xc3\xbcller &amp; S\xc3\xb6hne", "Müller & Söhne"},
        {"&#228;&#xE4;&lt;&gt;&quot;&apos;", "ää<>\"'"},
        {"Zeile\r\nzwei\rdrei", "Zeile\nzwei\ndrei"},
        {"a<!-- x -->b", "ab"},
        {"<b>fett</b> und <i/>leer", "fett und leer"},
        {"<![CDATA[a<b & c]]>", "a<b & c"},
        {"a<?pi x?>b", "ab"},
        {"M\xfcller \x80", "Müller €"}, // no UTF-8: the whole file is read as Windows-1252
        {"&#x1F600;", QString::fromUtf8("\xF0\x9F\x98\x80")},
        {"", ""},
        {"   ", "   "},
    };
    for (const Fall& f : faelle) {
        // Labels every failure in the loop with the raw bytes.
        SCOPED_TRACE(f.roh.toStdString());
        EXPECT_EQ(name(kKopf + f.roh + kFuss), f.wert);
    }
    // A byte order mark and namespace prefixes change nothing.
    EXPECT_EQ(name("\xef\xbb\xbf" + kKopf + "x" + kFuss), "x");
    QByteArray praefix = kKopf + "x" + kFuss;
    // A declared prefix on the root and on Cdtr.
    praefix.replace("<Document xmlns=", "<ns2:Document xmlns:ns2=").replace("</Document>", "</ns2:Document>");
    praefix.replace("<Cdtr>", "<ns2:Cdtr>").replace("</Cdtr>", "</ns2:Cdtr>");
    EXPECT_EQ(name(praefix), "x");
    // Even an undeclared prefix: the names are read by their local part.
    EXPECT_EQ(name(QByteArray(kKopf + "x" + kFuss).replace("<Cdtr>", "<q:Cdtr>").replace("</Cdtr>", "</q:Cdtr>")), "x");
}

TEST(SepaImportLeser, FehlerhaftesXmlMitZeileUndSpalte)
{
    struct Fall {
        QByteArray datei;
        QString meldung;
    };
    // kaputt carries the line and column of the fault; kurz names the line where the file ends.
    const QString kaputt
        = QStringLiteral("Die Datei f.xml ist keine gültige XML-Datei: Fehler in Zeile %1, Spalte %2.");
    const QString kurz
        = QStringLiteral("Die Datei f.xml ist unvollständig: sie endet in Zeile %1 mitten im XML-Dokument.");
    const Fall faelle[] = {
        {kKopf + "offen" + kFuss.left(kFuss.size() - 14), kurz.arg(2)},
        {kKopf + "x</Nm></Cdtr>" + kFuss, kaputt.arg(2).arg(328)}, // end tag without start
        {kKopf + "a &foo; b" + kFuss, kaputt.arg(2).arg(317)}, // undeclared entity
        {kKopf + "a & b" + kFuss, kaputt.arg(2).arg(313)}, // bare ampersand
        {kKopf + "a ]]> b" + kFuss, kaputt.arg(2).arg(312)}, // "]]>" in text
        {kKopf + "a \x01 b" + kFuss, kaputt.arg(2).arg(312)}, // control character
        {kKopf + "a &#1; b" + kFuss, kaputt.arg(2).arg(316)}, // reference to one
        {kKopf + "\xef\xbf\xbe" + kFuss, kaputt.arg(2).arg(310)}, // U+FFFE
        {kKopf + "<!-- a -- b -->" + kFuss, kaputt.arg(2).arg(317)}, // "--" in a comment
        {kKopf + "x" + kFuss + "<Noch/>", kaputt.arg(3).arg(1)}, // second root
        {kKopf + "x" + kFuss + "Text", kaputt.arg(3).arg(1)}, // text after the root
        {QByteArray(kKopf).replace("Ccy=\"EUR\"", "Ccy=\"EUR\" Ccy=\"EUR\"") + "x" + kFuss, kaputt.arg(2).arg(288)},
        {QByteArray(kKopf).replace("Ccy=\"EUR\"", "Ccy=\"E<R\"") + "x" + kFuss, kaputt.arg(2).arg(275)},
        {QByteArray(kKopf).replace("Ccy=\"EUR\"", "Ccy=EUR") + "x" + kFuss, kaputt.arg(2).arg(273)},
        {QByteArray(kKopf).replace("<Nm>Firma", "<Nm\xc3\xa4>Firma") + "x" + kFuss, kaputt.arg(2).arg(235)},
        {"<?xml version=\"1.0\"?>\n<Document>\n<Offen>\n", kurz.arg(4)},
        {"<?xml version=\"1.0\"?>", kurz.arg(1)},
        {"<?xml version=\"1.0\"?>\n<a/>",
         "Die Datei f.xml enthält keinen SEPA-Überweisungsauftrag (CstmrCdtTrfInitn)."},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(meldung(f.datei).toStdString(), f.meldung.toStdString()) << f.datei.left(400).toStdString();
}

TEST(SepaImportLeser, JedesAbgeschnitteneEndeIstUnvollstaendig)
{
    // Whereever the file breaks off after its first line, the message says so and names the last line.
    const QByteArray datei = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Document>\n<CstmrCdtTrfInitn><GrpHdr>"
                             "<NbOfTxs>1</NbOfTxs></GrpHdr>\n<PmtInf a=\"1\"><!-- k --><PmtInfId>P&amp;1</PmtInfId>"
                             "<![CDATA[x]]></PmtInf>\n</CstmrCdtTrfInitn>\n</Document>";
    // The whole file must read without a message, so each message below comes only from the cut.
    ASSERT_EQ(meldung(datei), QString());
    for (qsizetype n = datei.indexOf('\n') + 1; n < datei.size(); ++n) {
        const QByteArray teil = datei.left(n);
        EXPECT_EQ(meldung(teil).toStdString(),
                  QStringLiteral("Die Datei f.xml ist unvollständig: sie endet in Zeile %1 mitten im XML-Dokument.")
                      .arg(teil.count('\n') + 1)
                      .toStdString())
            << teil.toStdString();
    }
}

TEST(SepaImportLeser, DoctypeUndEntitaetenWerdenAbgewiesen)
{
    // Nothing is expanded, nothing loaded: any DOCTYPE refuses the file before its internal subset.
    QTemporaryDir dir;
    // A real local file that an external entity could pull into a value.
    const QString geheim = dir.filePath("geheim.txt");
    dateiSchreiben(geheim, "GEHEIM");
    const QByteArray doc = "<Document><CstmrCdtTrfInitn><GrpHdr><NbOfTxs>1</NbOfTxs><InitgPty><Nm>&e;</Nm></InitgPty>"
                           "</GrpHdr></CstmrCdtTrfInitn></Document>";
    // A bare DOCTYPE, nested entity expansion, an external entity naming the local file, an
    // external DTD, and an external parameter entity.
    const QList<QByteArray> faelle = {
        "<?xml version=\"1.0\"?>\n<!DOCTYPE Document>\n" + QByteArray(doc).replace("&e;", "x"),
        // A billion laughs.
        "<?xml version=\"1.0\"?>\n<!DOCTYPE Document [<!ENTITY a \"hahahahaha\"><!ENTITY b "
        "\"&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY e \"&b;&b;&b;&b;&b;&b;&b;&b;\">]>\n"
            + doc,
        // An external entity naming a local file, and a DTD from the network.
        "<?xml version=\"1.0\"?>\n<!DOCTYPE Document [<!ENTITY e SYSTEM \"file://" + geheim.toUtf8() + "\">]>\n" + doc,
        "<?xml version=\"1.0\"?>\n<!DOCTYPE Document SYSTEM \"http://127.0.0.1:9/x.dtd\">\n" + doc,
        "<?xml version=\"1.0\"?>\n<!DOCTYPE Document [<!ENTITY % p SYSTEM \"http://127.0.0.1:9/p\"> %p;]>\n" + doc,
    };
    // Every case gets the same refusal, whatever its internal subset holds.
    for (const QByteArray& datei : faelle)
        EXPECT_EQ(meldung(datei),
                  "Die Datei f.xml enthält eine Dokumenttyp-Deklaration (DOCTYPE). Eine SEPA-Datei braucht "
                  "keine; da sie Inhalte nachladen oder vervielfachen kann, wird die Datei nicht gelesen.")
            << datei.toStdString();
    // Without a DOCTYPE an entity is simply undeclared.
    EXPECT_TRUE(meldung("<?xml version=\"1.0\"?>\n" + doc)
                    .startsWith("Die Datei f.xml ist keine gültige XML-Datei: Fehler in Zeile 2"));
}

TEST(SepaImportLeser, StueckweiseWieAmStueck)
{
    // The checks beside the XML reader give the same answers however the bytes are cut into pieces.
    QList<QByteArray> dateien = {"<?xml version=\"1.0\"?>\r\n<a/>",
                                 "<?xml version=\"1.0\"?>\r<a/>",
                                 "\xc3\xa4\r\n\xe2\x82",
                                 "<?xml version=\"1.0\"?>\n1\n2\nx CONTAINER\n<hashAlgorithm>",
                                 "<?Xml Version=x",
                                 "a\n\n\n\n\ncontainer"};
    // Every sample file in the test data joins the hand-written inputs.
    for (const QString& name : QDir(QStringLiteral(VELDRA_TESTDATEN "/sepaimport")).entryList({"*.xml"}, QDir::Files))
        dateien << dateiLesen(QStringLiteral(VELDRA_TESTDATEN "/sepaimport/") + name);
    for (const QByteArray& datei : dateien) {
        SepaVorpruefung ganz;
        // The result from one call with the whole file is the reference for the pieces.
        ganz.weiter(datei);
        ganz.ende();
        for (qsizetype stueck : {1, 2, 3, 7, 64}) {
            SepaVorpruefung p;
            // The last piece takes what is left: 10 bytes in pieces of 3 become 3, 3, 3 and 1.
            for (qsizetype i = 0; i < datei.size(); i += stueck)
                p.weiter(QByteArrayView(datei).sliced(i, std::min(stueck, datei.size() - i)));
            p.ende();
            EXPECT_EQ(p.istSepaDatei(), ganz.istSepaDatei()) << stueck << datei.left(100).toStdString();
            EXPECT_EQ(p.layout(), ganz.layout()) << stueck << datei.left(100).toStdString();
            EXPECT_EQ(p.hashZeile(), ganz.hashZeile()) << stueck << datei.left(100).toStdString();
            EXPECT_EQ(p.utf8(), ganz.utf8()) << stueck << datei.left(100).toStdString();
        }
    }
    // The reader too: values and messages, also where an encoding is switched, a Windows-1252 file read again
    // or the file breaks off.
    const QByteArray utf7Kaputt
        = "<?xml version=\"1.0\" encoding=\"UTF-7\"?>\n<Document><a></b>" + QByteArray(200, ' ') + "\xff</Document>";
    // These files are added after the SepaVorpruefung loop, so only the full reader sees them.
    // kKopf.mid(40) drops kKopf's declaration, so the ISO-8859-1 declaration replaces it.
    dateien << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n" + kKopf.mid(40) + "M\xfcller" + kFuss
            << kKopf + "M\xfcller" + kFuss << kKopf + "a & b" + kFuss << kKopf + "x" << kKopf + "<!-- k"
            << kKopf + "&am"
            // A stateful encoding, decoded across the pieces; a byte it does not know after an XML error.
            << "<?xml version=\"1.0\" encoding=\"UTF-7\"?>\n" + kKopf.mid(40) + "A+AOQ-b+-c" + kFuss
            << utf7Kaputt
            // A CDATA section never closed, long enough to be handed on in parts.
            << kKopf + "<![CDATA[" + QByteArray("<x>\n").repeated(200) + kFuss;
    for (const QByteArray& datei : dateien) {
        // The third argument to sepaDokumentLesen is the size of the pieces; the result without it
        // is the reference.
        const QString ganz = ergebnisText([&] { return sepaDokumentLesen(datei, "f.xml"); });
        for (qsizetype stueck : {1, 3, 64})
            EXPECT_EQ(ergebnisText([&] { return sepaDokumentLesen(datei, "f.xml", stueck); }).toStdString(),
                      ganz.toStdString())
                << stueck << datei.left(100).toStdString();
    }

    // With pieces of one byte, the broken UTF-7 file is refused for its bytes, not for its XML
    // error.
    EXPECT_EQ(
        ergebnisText([&] { return sepaDokumentLesen(utf7Kaputt, "f.xml", 1); }),
        "Fehler: Die Datei f.xml enthält Bytes, die in ihrer Zeichencodierung \u201eutf-7\u201c nicht vorkommen; sie "
        "wurde nicht gelesen.");

    SepaVorpruefung p;
    // "CONTAINER" and a hashAlgorithm line make the file a container, as the expectations below
    // show.
    p.weiter("<?xml version=\"1.0\"?>\n1\n2\nx CONTAINER\n<hashAlgorithm>");
    p.ende();
    EXPECT_TRUE(p.istSepaDatei());
    EXPECT_EQ(p.layout(), SepaLayout::Container);
    EXPECT_TRUE(p.hashZeile());
    SepaVorpruefung q;
    // A complete "ä" followed by the first two bytes of a three-byte sequence.
    q.weiter("\xc3\xa4\xe2\x82");
    q.ende();
    EXPECT_FALSE(q.utf8()); // a sequence left open at the end
}

TEST(SepaImportLeser, AusDerDateiWieAusDemSpeicher)
{
    // Larger than one piece, with a byte that is no UTF-8 near the end: the reading starts again as Windows-1252.
    QByteArray gross = kKopf + "Anfang" + kFuss;
    QByteArray tx
        = "<CdtTrfTxInf><Amt><InstdAmt Ccy=\"EUR\">2.00</InstdAmt></Amt><Cdtr><Nm>Name</Nm></Cdtr></CdtTrfTxInf>\r\n";
    // 3000 more transactions make the file larger than one piece.
    gross.insert(gross.indexOf("</PmtInf>"), tx.repeated(3000));
    QByteArray win1252 = gross;
    // One transaction with a Windows-1252 "ü" near the end, which forces a second reading as
    // Windows-1252.
    win1252.insert(win1252.indexOf("</PmtInf>"), "<CdtTrfTxInf><Cdtr><Nm>M\xfcller</Nm></Cdtr></CdtTrfTxInf>");
    // dateien and namen run in parallel: the file at index i is written under namen[i].
    QList<QByteArray> dateien
        = {gross, win1252, kKopf + "x</Nm></Cdtr>" + kFuss, "<?xml version=\"1.0\"?>\n<Document>\n"};
    QStringList namen = {"gross.xml", "win1252.xml", "kaputt.xml", "kurz.xml"};
    for (const QString& name : QDir(QStringLiteral(VELDRA_TESTDATEN "/sepaimport")).entryList({"*.xml"}, QDir::Files)) {
        dateien << dateiLesen(QStringLiteral(VELDRA_TESTDATEN "/sepaimport/") + name);
        namen << name;
    }
    QTemporaryDir dir;
    for (qsizetype i = 0; i < dateien.size(); ++i) {
        const QString pfad = dir.filePath(namen[i]);
        dateiSchreiben(pfad, dateien[i]);
        // The memory reading is given the path as its name, so the messages can match.
        EXPECT_EQ(ergebnisText([&] { return sepaDokumentAusDatei(pfad); }),
                  ergebnisText([&] { return sepaDokumentLesen(dateien[i], pfad); }))
            << namen[i].toStdString();
    }
    const SepaDokument d = sepaDokumentAusDatei(dir.filePath("win1252.xml"));
    // The first transaction, the 3000 added ones, and Müller: 3002.
    EXPECT_EQ(d.nachrichten[0].transaktionen.size(), 3002u);
    EXPECT_EQ(d.nachrichten[0].transaktionen.back().name(), "Müller");

    // Only the file's own reading says that it is none.
    dateiSchreiben(dir.filePath("text.xml"), "kein XML");
    // A file that is not XML gets the file reading's own message, which names the whole path.
    try {
        sepaDokumentAusDatei(dir.filePath("text.xml"));
        ADD_FAILURE();
    } catch (const VeldraFehler& f) {
        EXPECT_EQ(f.meldung(), dir.filePath("text.xml") + " ist keine Sepa-Datei");
    }
    // A missing file throws as well.
    EXPECT_THROW(sepaDokumentAusDatei(dir.filePath("fehlt.xml")), VeldraFehler);
}

TEST(SepaImportLeser, EigenerLeserWieLibxml2)
{
    // The program's own reader takes the common file and leaves the rest to libxml2: either way the values, or
    // the message word for word, are those of libxml2 alone, at any size of the pieces. Each case changes a
    // small file at one place: in a name, in the amount's tag, in the root's tag, before or after the root.
    const QByteArray vorlage
        = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!--Erstellt-->\r\n"
          "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:pain.001.002.03\" "
          "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation=\"urn:x pain.xsd\">\r\n"
          " <CstmrCdtTrfInitn>\r\n  <GrpHdr><NbOfTxs>2</NbOfTxs><InitgPty><Nm>Ersteller</Nm></InitgPty></GrpHdr>\r\n"
          "  <PmtInf><PmtInfId>P1</PmtInfId><CtrlSum>3.00</CtrlSum><ReqdExctnDt>2026-01-02</ReqdExctnDt>"
          "<Dbtr><Nm>Firma</Nm></Dbtr>\r\n"
          "   <CdtTrfTxInf><Amt><InstdAmt Ccy=\"EUR\">1.00</InstdAmt></Amt><Cdtr><Nm>NAME</Nm></Cdtr>"
          "<CdtrAcct><Id><IBAN>DE02120300000000202051</IBAN></Id></CdtrAcct>"
          "<RmtInf><Ustrd>Lohn</Ustrd></RmtInf></CdtTrfTxInf>\r\n"
          "   <CdtTrfTxInf><Amt><AMT></Amt><Cdtr><Nm>Zwei</Nm></Cdtr></CdtTrfTxInf>\r\n"
          "  </PmtInf>\r\n </CstmrCdtTrfInitn>\r\n</Document>\r\nNACHHER";
    struct Fall {
        const char* wo;
        QByteArray wert;
    };
    // 300 nested x elements. The first 450 bytes open 150 of them and the last 600 bytes close
    // 150, so the first case below nests 150 levels deep.
    const QByteArray tief = QByteArray("<x>").repeated(300) + QByteArray("</x>").repeated(300);
    const Fall faelle[] = {
        {"NAME", "M\xc3\xbcller &amp; S\xc3\xb6hne &lt;&gt;&quot;&apos;"},
        {"NAME", "Zeile\r\nzwei\rdrei\n\tvier"},
        {"NAME", "a<!-- x - y -->b<!---->c"},
        {"NAME", "a<!-- x -- y -->b"},
        {"NAME", "a<!-- x --->b"},
        {"NAME", "<b>fett</b> und <i/>leer<j\r\n k = 'v' />"},
        {"NAME", "<![CDATA[a<b & c]]>"},
        {"NAME", "a<?pi x?>b"},
        {"NAME", "&#228;&#xE4;"},
        {"NAME", "&e;"},
        {"NAME", "a & b"},
        {"NAME", "a ]] b ]> c"},
        {"NAME", "a ]]> b"},
        {"NAME", "a\x01z"},
        {"NAME", "a\xef\xbf\xbe"},
        {"NAME", "a\xef\xbf\xbd"},
        {"NAME", "M\xfcller"}, // no UTF-8: read again as Windows-1252
        {"NAME", "</Nm>"},
        {"NAME", "<Nm>x</Nm >"},
        {"NAME", "<Nm>x</Mn>"},
        {"NAME", "< Nm>x</Nm>"},
        {"NAME", "<p:b xmlns:p=\"urn:p\">x</p:b>"},
        {"NAME", "<b:c>x</b:c>"},
        {"NAME", "<n\xc3\xa4me>x</n\xc3\xa4me>"},
        {"NAME", "<1a/>"},
        {"NAME", "<a.b-c_d/>"},
        {"NAME", tief.mid(0, 150 * 3) + tief.mid(tief.size() - 150 * 4)},
        {"NAME", tief},
        {"NAME", QByteArray(3 << 20, 'x')},
        {"<AMT>", "<InstdAmt Ccy=\"EUR\">2.00</InstdAmt>"},
        {"<AMT>", "<InstdAmt Ccy='USD'>2.00</InstdAmt>"},
        {"<AMT>", "<InstdAmt\r\n Ccy = \"EUR\" >2.00</InstdAmt>"},
        {"<AMT>", "<InstdAmt>2.00</InstdAmt>"},
        {"<AMT>", "<InstdAmt Ccy=\"EUR\" Ccy=\"EUR\">2.00</InstdAmt>"},
        {"<AMT>", "<InstdAmt Ccy=\"EUR\"Ccy2=\"x\">2.00</InstdAmt>"},
        {"<AMT>", "<InstdAmt Ccy=\"E&amp;R\">2.00</InstdAmt>"},
        {"<AMT>", "<InstdAmt Ccy=\"E\tR\">2.00</InstdAmt>"},
        {"<AMT>", "<InstdAmt Ccy=\"E<R\">2.00</InstdAmt>"},
        {"<AMT>", "<InstdAmt Ccy=\"E>R\">2.00</InstdAmt>"},
        {"<AMT>", "<InstdAmt Ccy=EUR>2.00</InstdAmt>"},
        {"<AMT>", "<InstdAmt Ccy=\"EUR>2.00</InstdAmt>"},
        {"<AMT>", "<InstdAmt p:Ccy=\"USD\">2.00</InstdAmt>"},
        {"<AMT>", "<InstdAmt xmlns:p=\"urn:p\" p:Ccy=\"USD\">2.00</InstdAmt>"},
        {"<AMT>", "<InstdAmt xmlns:Ccy=\"urn:p\">2.00</InstdAmt>"},
        {"<AMT>", "<InstdAmt Ccy=\"EUR\" xmlns=\"\">2.00</InstdAmt>"},
        {"<AMT>", "<InstdAmt Ccy=\"EUR\"/>"},
        {"<AMT>", "<InstdAmt Ccy=\"EUR\" / >2.00</InstdAmt>"},
        {"xsi:schemaLocation", "xsi:schemaLocation=\"a\" xsi:schemaLocation"},
        {"xsi:schemaLocation", "xsj:schemaLocation"},
        {"xsi:schemaLocation", "xml:lang=\"de\" xsi:schemaLocation"},
        {"xsi:schemaLocation", "xmlns:xml=\"urn:x\" xsi:schemaLocation"},
        {"xsi:schemaLocation", "xmlns:p=\"\" xsi:schemaLocation"},
        {"xmlns:xsi", "xmlns:xsi=\"urn:a\" xmlns:xsi"},
        {"\r\nNACHHER", ""},
        {"NACHHER", ""},
        {"NACHHER", "<!-- danach -->\r\n"},
        {"NACHHER", "<a/>"},
        {"NACHHER", "<?pi?>"},
        {"NACHHER", "</Document>"},
        {"<!--Erstellt-->", "<!DOCTYPE Document>"},
        {"<!--Erstellt-->", "<?pi x?>"},
        {"<!--Erstellt-->", "x"},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<?xml version='1.0' encoding='utf-8' standalone='yes'?>"},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<?xml version=\"1.0\"?>"},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<?xml version=\"1.1\" encoding=\"UTF-8\"?>"},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<?xml version=\"1.0\" standalone=\"no\" encoding=\"UTF-8\"?>"},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<?xml version=\"1.0\"encoding=\"UTF-8\"?>"},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<?xml  version = \"1.0\"  encoding = \"UTF-8\"  ?>"},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"UTF-8\"?>"},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", " <?xml version=\"1.0\" encoding=\"UTF-8\"?>"},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<?XML version=\"1.0\" encoding=\"UTF-8\"?>"},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>"},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>"},
    };
    // Reads the same bytes with the same piece size twice, once with the default reader and once
    // with libxml2 alone, and returns both texts.
    const auto beide = [](const QByteArray& datei, qsizetype stueck) {
        return std::pair{
            testhilfe::vollerText([&] { return sepaDokumentLesen(datei, "f.xml", stueck); }),
            testhilfe::vollerText([&] { return sepaDokumentLesen(datei, "f.xml", stueck, SepaXmlLeser::NurLibxml2); })};
    };
    for (const Fall& f : faelle) {
        QByteArray datei = vorlage;
        // The case's own replacement comes first, so the default filling below never overwrites
        // it.
        datei.replace(f.wo, f.wert).replace("NAME", "Name").replace("<AMT>", "<InstdAmt Ccy=\"EUR\">2.00</InstdAmt>");
        // NACHHER stands for text after the root and becomes empty unless a case replaced it.
        datei.replace("NACHHER", "");
        for (qsizetype stueck : {kSepaStueck, qsizetype(1), qsizetype(7)}) {
            // Only the 3 MiB name exceeds 100000 bytes, so it runs with the program's own piece
            // size alone.
            if (stueck < kSepaStueck && datei.size() > 100000)
                continue; // the long name only in the program's pieces (libxml2 takes tiny ones slowly)
            const auto [eigen, libxml2] = beide(datei, stueck);
            EXPECT_EQ(eigen.toStdString(), libxml2.toStdString()) << stueck << " " << datei.left(600).toStdString();
        }
    }
    // The file cut off anywhere.
    const QByteArray datei = QByteArray(vorlage)
                                 .replace("NAME", "A&amp;B")
                                 .replace("NACHHER", "")
                                 .replace("<AMT>", "<InstdAmt Ccy=\"EUR\">2.00</InstdAmt>");
    // Every prefix length from 0 up to one byte short of the file is read with the program's piece
    // size.
    for (qsizetype n = 0; n < datei.size(); ++n) {
        const auto [eigen, libxml2] = beide(datei.left(n), kSepaStueck);
        EXPECT_EQ(eigen.toStdString(), libxml2.toStdString()) << datei.left(n).toStdString();
    }
}
