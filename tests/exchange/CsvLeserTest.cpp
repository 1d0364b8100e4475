/*
 * Checks the CSV record reader. It splits lines into cells with quoting, reports the file line
 * each record starts on, skips blank lines, and picks Windows-1252, UTF-8 or UTF-8 with byte-order
 * mark from the bytes. Every input is read whole and also through a CsvQuelle fed in pieces of
 * several small sizes, with and without a way to go back, and all readings must produce the same
 * records or the same refusal.
 */
#include "exchange/CsvLeser.h"
#include "platform/VeldraFehler.h"

#include <QStringList>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Every record as "line:cell|cell|…", records joined by " / "; a refusal as "Fehler: message".
QString lesenMit(const std::function<void(const std::function<void(const CsvDatensatz&)>&)>& leser)
{
    QStringList saetze;
    qsizetype erwarteteNummer = 0;
    try {
        leser([&](const CsvDatensatz& d) {
            // Records are numbered from 0 without gaps, skipped blank lines excluded, while
            // d.zeile is the file line counted from 1.
            EXPECT_EQ(d.nummer, erwarteteNummer++);
            QStringList zellen;
            for (QStringView z : d.zellen)
                zellen << z.toString();
            saetze << QStringLiteral("%1:%2").arg(d.zeile).arg(zellen.join(u'|'));
        });
    } catch (const VeldraFehler& f) {
        // A refusal replaces the whole result, so records delivered before it do not appear.
        return "Fehler: " + f.meldung();
    }
    return saetze.join(QStringLiteral(" / "));
}

// The bytes read whole, and read in pieces of every small size from a source that can go back and from one
// that cannot: all must give the same.
QString lesen(const QByteArray& bytes)
{
    // The reading of the whole array is the reference that every piecewise reading must match.
    const QString ganz = lesenMit([&](const auto& jeDatensatz) { csvDatensaetzeLesen(bytes, "t.csv", jeDatensatz); });
    for (qsizetype stueck : {1, 2, 3, 5, 8, 13})
        for (bool springen : {false, true}) {
            qsizetype pos = 0;
            CsvQuelle quelle;
            // Copies min(hoechstens, stueck, bytes left) bytes and returns the count, which is 0
            // once the end is reached.
            quelle.lesen = [&](char* ziel, qsizetype hoechstens) {
                // Never more than stueck at once, whatever the reader asks for.
                const qsizetype n = std::min({hoechstens, stueck, bytes.size() - pos});
                std::memcpy(ziel, bytes.constData() + pos, std::size_t(n));
                pos += n;
                return n;
            };
            // Only one of the two runs gets springen, so the reader's path without going back is
            // tested too.
            if (springen)
                quelle.springen = [&](qint64 position) { pos = qsizetype(position); };
            const QString stueckweise
                = lesenMit([&](const auto& jeDatensatz) { csvDatensaetzeLesen(quelle, "t.csv", jeDatensatz, stueck); });
            EXPECT_EQ(stueckweise, ganz) << "in Stücken zu " << stueck << (springen ? ", springend: " : ": ")
                                         << bytes.constData();
        }
    return ganz;
}

} // namespace

TEST(CsvLeser, TeiltZitiertUndUnzitiert)
{
    const struct {
        const char* was;
        QByteArray bytes;
        QString erwartet;
    } faelle[] = {
        {"every ; splits, line ends of every kind, no line after the last break", "a;b;c\r\n1;2\nx\r;;y;",
         "1:a|b|c / 2:1|2 / 3:x / 4:||y|"},
        {"last line without break", "a;b\r\nc;d", "1:a|b / 2:c|d"},
        {"quoted: ; inside, doubled quotes", "\"a;b\";\"sagt \"\"hallo\"\"\";\"\"\r\n", "1:a;b|sagt \"hallo\"|"},
        {"line breaks inside quotes; the next record's line counts them",
         "\"Zeile 1\r\nZeile 2\nZeile 3\";x\r\nb;y\r\n", "1:Zeile 1\r\nZeile 2\nZeile 3|x / 4:b|y"},
        {"a quote inside an unquoted field is a character", "Hans \"Hannes\" M;x\r\n", "1:Hans \"Hannes\" M|x"},
        {"text after a closing quote: the field is taken as it stands", "\"ab\"cd;x\r\n", "1:\"ab\"cd|x"},
        {"a quote that never closes does not swallow the file", "\"offen;a\r\nb;c\r\n", "1:\"offen|a / 2:b|c"},
        {"quoted field at the very end", "a;\"b\"", "1:a|b"},
        {"blank lines are skipped wherever they stand",
         "\r\nk;l\r\n;;;\r\n  ; \t\r\nv;w\r\n\"\";\" \"\r\n\r\n;;;;;;\r\n", "2:k|l / 5:v|w"},
        {"a doubled quote alone is content", "a;\"\"\"\"\r\n", "1:a|\""},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(lesen(f.bytes), f.erwartet) << f.was;
}

TEST(CsvLeser, ZeichensatzAusDenBytes)
{
    const struct {
        const char* was;
        QByteArray bytes;
        CsvKodierung kodierung;
        QString erwartet;
    } faelle[] = {
        {"Windows-1252", "M\xfcller;\x80 5;\x81\r\n", CsvKodierung::Win1252, QStringLiteral("1:Müller|€ 5|\u0081")},
        {"UTF-8 without byte-order mark", "\xc5\x81ukasz;Zo\xc3\xab;\xf0\x9f\x98\x80\r\n", CsvKodierung::Utf8,
         QStringLiteral("1:Łukasz|Zoë|😀")},
        {"UTF-8 with byte-order mark",
         "\xef\xbb\xbf"
         "Empf\xc3\xa4nger;x\r\n",
         CsvKodierung::Utf8MitBom, QStringLiteral("1:Empfänger|x")},
        {"byte-order mark, plain ASCII after it",
         "\xef\xbb\xbf"
         "a\r\n",
         CsvKodierung::Utf8MitBom, QStringLiteral("1:a")},
        {"UTF-8 at first, a Windows-1252 byte later", "Zo\xc3\xab;M\xfcller\r\n", CsvKodierung::Win1252,
         QStringLiteral("1:ZoÃ«|Müller")},
        {"UTF-8 in one record, Windows-1252 in a later one: all Windows-1252",
         "a;b\r\nZo\xc3\xab;x\r\nc;d\r\nM\xfcller\r\n", CsvKodierung::Win1252,
         QStringLiteral("1:a|b / 2:ZoÃ«|x / 3:c|d / 4:Müller")},
        {"an overlong form is no UTF-8", "\xc0\xaf;x\r\n", CsvKodierung::Win1252, QStringLiteral("1:À¯|x")},
        {"plain ASCII", "a;b\r\n", CsvKodierung::Win1252, QStringLiteral("1:a|b")},
    };
    for (const auto& f : faelle) {
        // The encoding is decided once for the whole file. A single Windows-1252 byte anywhere
        // sends every record to Windows-1252, including UTF-8 sequences that come earlier.
        EXPECT_EQ(csvKodierung(f.bytes, "t.csv"), f.kodierung) << f.was;
        EXPECT_EQ(lesen(f.bytes), f.erwartet) << f.was;
    }

    // A byte-order mark promises UTF-8: broken bytes after it are not guessed at.
    EXPECT_EQ(lesen("\xef\xbb\xbf"
                    "a;b\r\n\"c\nd\";e\r\nM\xfcller\r\n"),
              "Fehler: Die Datei t.csv ist als UTF-8 gekennzeichnet, enthält aber in Zeile 4 Zeichen, die kein "
              "gültiges UTF-8 sind.");
}

TEST(CsvLeser, ErsteZeileAlsDatensatzErkannt)
{
    const struct {
        QByteArray zeile;
        bool datensatz;
    } faelle[] = {
        {"Empfänger;IBAN;BIC;Betrag;ID;Verw.-Code;Verwendungszweck", false},
        {"Name;Konto;BIC;Summe", false},
        {"nur Text", false},
        {"Erika;DE89 3704 0044 0532 0130 00;COBADEFFXXX;1.234,56;0;SALA;Lohn", true},
        {"Erika;;;12,50", true}, // the amount alone
        {"Erika;DE89370400440532013000;;", true}, // the IBAN alone
        {"Erika;fr7630006000011234567890189;;zwölf", true}, // a foreign IBAN in lower case
        {"Erika;DE89;;12.50", false}, // neither an amount nor an IBAN
    };
    for (const auto& f : faelle) {
        // Starts at the opposite of the expectation, so a callback that never runs makes the check
        // fail.
        bool datensatz = !f.datensatz;
        // Each case is one line, so the callback sees just that record.
        csvDatensaetzeLesen(f.zeile, "t.csv", [&](const CsvDatensatz& d) { datensatz = ersteZeileIstDatensatz(d); });
        EXPECT_EQ(datensatz, f.datensatz) << f.zeile.constData();
    }
}
