#include "exchange/SchnellerXmlLeser.h"
#include "exchange/SepaImportLeser.h"
#include "tests/exchange/SepaDokumentText.h"
#include "platform/TextDatei.h"
#include "platform/VeldraFehler.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

const QByteArray kKopf = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                         "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:pain.001.002.03\"><CstmrCdtTrfInitn>"
                         "<GrpHdr><NbOfTxs>1</NbOfTxs><InitgPty><Nm>Ersteller</Nm></InitgPty></GrpHdr>"
                         "<PmtInf><PmtInfId>P1</PmtInfId><CtrlSum>1.00</CtrlSum><Dbtr><Nm>Firma</Nm></Dbtr>"
                         "<CdtTrfTxInf><Amt><InstdAmt Ccy=\"EUR\">1.00</InstdAmt></Amt><Cdtr><Nm>";
const QByteArray kFuss = "</Nm></Cdtr><RmtInf><Ustrd>Lohn</Ustrd></RmtInf></CdtTrfTxInf></PmtInf>"
                         "</CstmrCdtTrfInitn></Document>\r\n";

} // namespace

TEST(SchnellerXmlLeser, LiefertDasselbeWieDerVolleLeser)
{
    // Names as they may stand in files: references, line ends, comments, child elements, Windows-1252.
    const QList<QByteArray> namen = {
        "M\xc3\xbcller &amp; S\xc3\xb6hne", "&#228;&#xE4;&lt;&gt;&quot;&apos;", "Zeile\r\nzwei\rdrei", "a<!-- x -->b",
        "<b>fett</b> und <i/>leer", "M\xfcller", "&#x1F600;", "", "   ",
    };
    for (const QByteArray& name : namen) {
        const QByteArray datei = kKopf + name + kFuss;
        EXPECT_EQ(sepaLeseErgebnisText(datei, true), sepaLeseErgebnisText(datei, false)) << name.toStdString();
        // These are all ordinary files: the quick reader takes them on itself.
        const bool utf8 = !name.contains('\xfc');
        EXPECT_NO_THROW({
            SchnellerXmlLeser leser(datei, utf8);
            while (!leser.atEnd())
                if (leser.readNext() == QXmlStreamReader::StartElement && leser.name() == u"Nm")
                    leser.readElementText(QXmlStreamReader::IncludeChildElements);
        }) << name.toStdString();
    }
    for (const QString& pfad : QDir(QStringLiteral(VELDRA_TESTDATEN "/sepaimport")).entryList({"*.xml"}, QDir::Files)) {
        const QByteArray datei = dateiLesen(QStringLiteral(VELDRA_TESTDATEN "/sepaimport/") + pfad);
        EXPECT_EQ(sepaLeseErgebnisText(datei, true), sepaLeseErgebnisText(datei, false)) << pfad.toStdString();
    }
}

TEST(SchnellerXmlLeser, FehlerhaftesXmlMeldetDerVolleLeser)
{
    // Each is broken or outside the quick reader's subset: the outcome is the full reader's, message included.
    const QList<QByteArray> faelle = {
        kKopf + "offen" + kFuss.left(kFuss.size() - 14),      // ends inside the document
        kKopf + "x</Nm></Cdtr>" + kFuss,                      // end tag without start
        kKopf + "a &foo; b" + kFuss,                          // unknown entity
        kKopf + "a & b" + kFuss,                              // bare ampersand
        kKopf + "a ]]> b" + kFuss,                            // "]]>" in text
        kKopf + "a \x01 b" + kFuss,                           // control character
        kKopf + "a &#1; b" + kFuss,                           // reference to a control character
        kKopf + "<![CDATA[x]]>" + kFuss,                      // CDATA: full reader
        kKopf + "<!-- a -- b -->" + kFuss,                    // "--" in a comment
        kKopf + "<?pi x?>" + kFuss,                           // processing instruction
        kKopf + "x" + kFuss + "<Noch/>",                      // second root
        kKopf + "x" + kFuss + "Text",                         // text after the root
        "\xef\xbb\xbf" + kKopf + "x" + kFuss,                 // byte order mark
        "<?xml version=\"1.1\"?>" + kKopf.mid(38) + "x" + kFuss,
        QByteArray(kKopf).replace("Ccy=\"EUR\"", "Ccy=\"EUR\" Ccy=\"EUR\"") + "x" + kFuss, // attribute twice
        QByteArray(kKopf).replace("Ccy=\"EUR\"", "Ccy=\"E<R\"") + "x" + kFuss,           // "<" in a value
        QByteArray(kKopf).replace("Ccy=\"EUR\"", "Ccy=EUR") + "x" + kFuss,               // unquoted
        QByteArray(kKopf).replace("<Nm>Firma", "<Nm\xc3\xa4>Firma") + "x" + kFuss,     // non-ASCII name
        "<!DOCTYPE Document>" + kKopf.mid(38) + "x" + kFuss,
        kKopf + "\xef\xbf\xbe" + kFuss,                       // U+FFFE
        "",
    };
    for (const QByteArray& datei : faelle)
        EXPECT_EQ(sepaLeseErgebnisText(datei, true), sepaLeseErgebnisText(datei, false)) << datei.left(300).toStdString();
}
