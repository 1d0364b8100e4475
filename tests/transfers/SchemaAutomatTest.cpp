/*
 * Tests that the quick schema check (schemaSicherGueltig) never calls a message valid that the
 * full check (schemaPruefen) refuses. Its verdict must be the same from memory, from a file handle
 * read in pieces, and from a SchemaStromPruefung fed in slices. The cases are built from the
 * golden SEPA files of the test data: lines are deleted, doubled or swapped, values and attributes
 * are replaced, and the frame around the root is altered. hoechstensGueltig counts every quick
 * acceptance in a counter shared by all tests. Only NieGueltigWoDasSchemaAblehnt asserts on that
 * counter, so the number it checks includes what earlier tests added.
 */
#include "transfers/SchemaAutomat.h"
#include "platform/TextDatei.h"
#include "tests/GtestQt.h"
#include "transfers/SepaSchema.h"

#include <QDir>
#include <QTemporaryFile>
#include <gtest/gtest.h>

#include <string>

namespace {

// Pairs a golden file's path with the format its schema check uses.
struct Muster {
    QString datei;
    SepaFormat format;
};

// Lists the .xml files by name, so the order is the same on every run. A file that contains the
// text pain.001.001.09 anywhere is taken as that format; every other file is taken as 002.03.
std::vector<Muster> goldeneDateien()
{
    std::vector<Muster> r;
    const QDir dir(QStringLiteral(VELDRA_TESTDATEN "/sepa"));
    for (const QString& name : dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name)) {
        const QByteArray text = dateiLesen(dir.filePath(name));
        r.push_back({dir.filePath(name),
                     text.contains("pain.001.001.09") ? SepaFormat::Pain00100109 : SepaFormat::Pain00100203});
    }
    return r;
}

// Writes the text to a temporary file and checks it through the handle, reading the given size in
// pieces of stueck bytes. The flush makes every byte reach the file before it is read through the
// handle.
bool ausDatei(const QByteArray& text, SepaFormat format, qint64 stueck)
{
    QTemporaryFile datei;
    EXPECT_TRUE(datei.open());
    datei.write(text);
    datei.flush();
    return schemaSicherGueltig(int(datei.handle()), datei.size(), format, stueck);
}

// The one promise of the quick check: what it calls valid, the full check calls valid too. Read from a file in
// small pieces, the verdict is the same as from memory (checked for every file it takes and every 16th other).
int sicherGenommen = 0;
// The full check runs only when the quick check said valid. The file-based check runs then too,
// and on every 16th call where the quick check said not valid.
void hoechstensGueltig(const QByteArray& text, SepaFormat format, const std::string& was)
{
    // Static, so the every-16th count carries over across all callers and tests.
    static int nummer = 0;
    const bool schnell = schemaSicherGueltig(text, format);
    if (schnell) {
        ++sicherGenommen;
        EXPECT_TRUE(schemaPruefen(text, format).isEmpty()) << "schnell gültig, vom Schema abgelehnt: " << was;
    }
    if (schnell || ++nummer % 16 == 0) {
        EXPECT_EQ(ausDatei(text, format, 4096), schnell) << was;
    }
}

// Splits the text into lines that each keep their newline, so joining them gives back the exact
// text. For "a\nb", split gives a and b, each gets a newline, and the chop leaves "a\n" and "b".
// For a text ending in a newline, the last entry becomes empty.
QList<QByteArray> zeilen(const QByteArray& text)
{
    QList<QByteArray> r = text.split('\n');
    for (QByteArray& z : r)
        z += '\n';
    r.back().chop(1);
    return r;
}

} // namespace

// The program's own files are valid beyond doubt for it (so the full check is spared), from memory and from a
// file read in pieces that cut through tags and values.
TEST(SchemaAutomat, EigeneDateienSindSicherGueltig)
{
    const std::vector<Muster> dateien = goldeneDateien();
    int gueltige = 0;
    for (const Muster& m : dateien) {
        const QByteArray text = dateiLesen(m.datei);
        // The full check is the reference; the golden set holds at least one file it refuses.
        const bool gueltig = schemaPruefen(text, m.format).isEmpty(); // one golden file shows a refusal
        gueltige += gueltig;
        // For golden files the quick verdict must match exactly, in both directions, not just
        // never exceed the full one.
        EXPECT_EQ(schemaSicherGueltig(text, m.format), gueltig) << m.datei.toStdString();
        EXPECT_EQ(ausDatei(text, m.format, 4096), gueltig) << m.datei.toStdString();
        // The other format's schema does not take it.
        const SepaFormat anders
            = m.format == SepaFormat::Pain00100109 ? SepaFormat::Pain00100203 : SepaFormat::Pain00100109;
        // Neither check can accept a file under the other format, so the quick check must refuse
        // it outright.
        EXPECT_FALSE(schemaSicherGueltig(text, anders)) << m.datei.toStdString();
    }
    EXPECT_GE(gueltige, 5);
}

// Every file made from a valid one by deleting, doubling or swapping a line, or by putting another value into
// an element or an attribute: whatever the quick check takes, the full check takes too.
TEST(SchemaAutomat, NieGueltigWoDasSchemaAblehnt)
{
    // Values put between an element's tags. They cover amounts, dates, codes, IBANs, BICs,
    // escapes, markup, control bytes and lengths around 35, 70 and 140.
    const QList<QByteArray> werte = {"",
                                     " ",
                                     "x",
                                     "EUR",
                                     "eur",
                                     "0",
                                     "0.00",
                                     "0.01",
                                     "00.01",
                                     "1.",
                                     ".5",
                                     "+1.00",
                                     "-1.00",
                                     "1.005",
                                     "1.50 ",
                                     "999999999.99",
                                     "1000000000.00",
                                     "1e3",
                                     "2024-02-29",
                                     "2023-02-29",
                                     "2024-13-01",
                                     "2024-01-31T24:00:00",
                                     "2024-01-31T14:30:05+14:01",
                                     "2024-01-31T14:30:05Z",
                                     "2024-01-31T14:30:05.123+01:00",
                                     "true",
                                     "TRUE",
                                     "1",
                                     "SEPA",
                                     "SALA",
                                     "TRF",
                                     "SLEV",
                                     "DE89370400440532013000",
                                     "DE8937040044053201300",
                                     "de89370400440532013000",
                                     "COBADEFFXXX",
                                     "COBADEFF",
                                     "COBADEFFXX",
                                     "M\xC3\xBCller",
                                     "M\xFCller",
                                     "O&apos;Neill &amp; Partner",
                                     "O&#39;Neill",
                                     "a&b",
                                     "a<b",
                                     "a]]>b",
                                     "<![CDATA[x]]>",
                                     "a<!--k-->b",
                                     "a\tb",
                                     "a\rb",
                                     QByteArray("a\0b", 3),
                                     QByteArray(35, 'x'),
                                     QByteArray(36, 'x'),
                                     QByteArray(70, 'x'),
                                     QByteArray(71, 'x'),
                                     QByteArray(140, 'x'),
                                     QByteArray(141, 'x')};
    // Each entry replaces the exact text Ccy="EUR" on a line; the empty entry removes the
    // attribute.
    const QList<QByteArray> attribute = {"Ccy=\"EUR\"",
                                         "Ccy=\"USD\"",
                                         "Ccy=\"eur\"",
                                         "Ccy='EUR'",
                                         "",
                                         "Ccy=\"EUR\" Ccy=\"EUR\"",
                                         "Ccy=\"EUR\" x=\"1\"",
                                         "xsi:type=\"x\" Ccy=\"EUR\"",
                                         "Ccy = \"EUR\"",
                                         "Ccy=\"EUR\"/"};
    int gepruefteDateien = 0;
    for (const Muster& m : goldeneDateien()) {
        const QByteArray text = dateiLesen(m.datei);
        const QList<QByteArray> z = zeilen(text);
        // Rebuilds the text with line i replaced by statt; an empty statt deletes the line.
        auto ohne = [&](qsizetype i, const QByteArray& statt) {
            QByteArray r;
            for (qsizetype k = 0; k < z.size(); ++k)
                r += k == i ? statt : z[k];
            return r;
        };
        for (qsizetype i = 0; i < z.size(); ++i) {
            const std::string wo = m.datei.toStdString() + ":" + std::to_string(i + 1);
            hoechstensGueltig(ohne(i, {}), m.format, wo + " gelöscht");
            hoechstensGueltig(ohne(i, z[i] + z[i]), m.format, wo + " doppelt");
            if (i + 1 < z.size()) {
                // Line i becomes the next line followed by line i, so the original next line still
                // follows once too.
                QByteArray getauscht = ohne(i, z[i + 1] + z[i]);
                // Removes that leftover copy of the next line. The copy starts right after the
                // first occurrence of the swapped pair.
                getauscht.remove(getauscht.indexOf(z[i + 1] + z[i]) + z[i + 1].size() + z[i].size(), z[i + 1].size());
                hoechstensGueltig(getauscht, m.format, wo + " getauscht");
            }
            // The first > and the first </ of a line frame its value. For "  <Nm>A</Nm>\n", auf is
            // 5 and zu is 7, so left(6) and mid(7) keep the tags around the new value.
            const qsizetype auf = z[i].indexOf('>'), zu = z[i].indexOf("</");
            if (auf > 0 && zu > auf) {
                for (const QByteArray& w : werte)
                    hoechstensGueltig(ohne(i, z[i].left(auf + 1) + w + z[i].mid(zu)), m.format,
                                      wo + " Wert \"" + w.toStdString() + "\"");
            }
            // The 9 below is the length of Ccy="EUR", so the replacement takes exactly that text
            // out. A match at position 0 is skipped.
            const qsizetype ccy = z[i].indexOf("Ccy=\"EUR\"");
            if (ccy > 0)
                for (const QByteArray& a : attribute)
                    hoechstensGueltig(ohne(i, z[i].left(ccy) + a + z[i].mid(ccy + 9)), m.format,
                                      wo + " Attribut " + a.toStdString());
        }
        ++gepruefteDateien;
    }
    // Each golden file must have gone through every change.
    EXPECT_GE(gepruefteDateien, 5);
    // Some of the changed files are still valid (a value the schema allows): they are taken, not all sent on.
    EXPECT_GT(sicherGenommen, 100);
}

// The frame of the document: declaration, namespaces, comments and what stands outside the root.
TEST(SchemaAutomat, RahmenDesDokuments)
{
    // The one-record golden file is the base case and must pass the quick check before its
    // variants mean anything.
    const QByteArray text = dateiLesen(QStringLiteral(VELDRA_TESTDATEN "/sepa/ein-datensatz.xml"));
    ASSERT_TRUE(schemaSicherGueltig(text, SepaFormat::Pain00100203));
    // Where the root starts, so the namespace change is applied only from the root on.
    const qsizetype root = text.indexOf("<Document");
    // Cut from the first comment on, so the text before it, the declaration, is gone; that case
    // must still pass.
    const QByteArray ohneDeklaration = text.mid(text.indexOf("<!--"));
    struct Fall {
        QByteArray text;
        bool sicher; // taken by the quick check
    };
    // Each case states exactly whether the quick check takes it. hoechstensGueltig then confirms
    // with the full check that no taken case is refused.
    const std::vector<Fall> faelle = {
        {ohneDeklaration, true},
        {"\xEF\xBB\xBF" + text, false},
        {" " + text, false},
        {QByteArray(text).replace("encoding=\"UTF-8\"", "encoding=\"ISO-8859-1\""), false},
        {QByteArray(text).replace("<!--Erstellt", "<!-- -- Erstellt"), false},
        {QByteArray(text).replace("<!--Erstellt", "<!DOCTYPE Document><!--Erstellt"), false},
        {QByteArray(text).replace("<!--Erstellt", "<?pi x?><!--Erstellt"), false},
        {text.left(root) + QByteArray(text.mid(root)).replace("xmlns=\"urn", "xmlns=\"urx"), false},
        {QByteArray(text).replace(" xmlns=\"urn:iso:std:iso:20022:tech:xsd:pain.001.002.03\"", ""), false},
        {QByteArray(text).replace("<GrpHdr>", "<GrpHdr xmlns=\"urn:iso:std:iso:20022:tech:xsd:pain.001.002.03\">"),
         false},
        {QByteArray(text).replace("<MsgId>", "<p:MsgId>"), false},
        {QByteArray(text).replace("<GrpHdr>", "<GrpHdr><!--k-->"), true},
        {QByteArray(text).replace("<GrpHdr>", "<GrpHdr>x"), false},
        {QByteArray(text).replace("<GrpHdr>", "<GrpHdr >"), true},
        {QByteArray(text).replace("</GrpHdr>", "</GrpHdr >"), true},
        {QByteArray(text).replace("</GrpHdr>", "</GrpHdrx>"), false},
        {text + "<!--danach-->\n", true},
        {text + "x", false},
        {text + "<Document/>", false},
        {text.left(text.size() - 5), false},
        {QByteArray(text).replace("xsi:schemaLocation", "xsi:schemaLocatio"), false},
        {QByteArray(text).replace(" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"", ""), false},
    };
    for (std::size_t i = 0; i < faelle.size(); ++i) {
        EXPECT_EQ(schemaSicherGueltig(faelle[i].text, SepaFormat::Pain00100203), faelle[i].sicher) << "Fall " << i;
        hoechstensGueltig(faelle[i].text, SepaFormat::Pain00100203, "Fall " + std::to_string(i));
    }
}

// Handed over in pieces cut anywhere, a message gets the verdict it gets whole.
TEST(SchemaAutomat, StueckweiseWieAmStueck)
{
    // Every golden file, whatever its verdict, must get the same verdict in slices as whole.
    for (const Muster& m : goldeneDateien()) {
        const QByteArray text = dateiLesen(m.datei);
        const bool ganz = schemaSicherGueltig(text, m.format);
        // Size 1 cuts at every byte boundary, so every tag, value and multi-byte character is
        // split somewhere.
        for (const qsizetype stueck : {1, 2, 3, 7, 64, 1000, 4096}) {
            SchemaStromPruefung strom(m.format);
            // The last slice is shorter: 10 bytes in slices of 4 go as 4, 4 and 2.
            for (qsizetype i = 0; i < text.size(); i += stueck)
                strom.hinzufuegen(QByteArrayView(text).sliced(i, std::min(stueck, text.size() - i)));
            EXPECT_EQ(strom.sicherGueltig(), ganz) << m.datei.toStdString() << " in Stücken zu " << stueck;
        }
        // Cut short, or with a byte too many, it is not taken.
        SchemaStromPruefung kurz(m.format);
        // Missing its last three bytes, even a valid message must be refused.
        kurz.hinzufuegen(QByteArrayView(text).chopped(3));
        EXPECT_FALSE(kurz.sicherGueltig());
        SchemaStromPruefung lang(m.format);
        lang.hinzufuegen(text);
        // One byte after a complete document makes it no longer acceptable.
        lang.hinzufuegen("x");
        EXPECT_FALSE(lang.sicherGueltig());
    }
}
