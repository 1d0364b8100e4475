// Files made to hurt, and files that are simply wrong, through the commands a script runs: each gets one true
// German sentence and its exit code, in bounded time and memory, and nothing is written.

#include "platform/TextDatei.h"
#include "tests/exchange/MappenHelfer.h"
#include "tests/hilfe/CliLauf.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <sys/resource.h>

namespace {

using Lauf = testhilfe::CliLauf;
using testhilfe::veldraCli;

// What every answer must be: German sentences of a readable length, no byte of the file acting on the terminal.
// The findings of a check may be many, one line each; a message is a screenful at most, not the file again.
void ordentlich(const Lauf& l, const std::string& was)
{
    EXPECT_FALSE(l.abgestuerzt) << was;
    EXPECT_LT(l.fehler.size(), 8000) << was;
    for (const QString& text : {l.aus, l.fehler}) {
        for (const QString& zeile : text.split(u'\n')) {
            EXPECT_LE(zeile.size(), 400) << was << ": " << zeile.left(100).toStdString();
            for (QChar c : zeile)
                ASSERT_FALSE(c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0))
                    << was << ": " << zeile.left(100).toStdString();
        }
    }
}

const QByteArray kKopf = "Empf\xe4nger;IBAN;BIC;Betrag;ID;Verw.-Code;Verwendungszweck\r\n";

// A workbook whose first sheet has these rows; the shared texts and parts can be changed before it is packed.
std::vector<helfer::ZipTeil> mappe(const QByteArray& zeilen, const QByteArray& texte = "<si><t>x</t></si>")
{
    return helfer::xlsxTeile("<sheetData>" + zeilen + "</sheetData>", texte);
}

QByteArray zeileMit(int nr, const QByteArray& betrag)
{
    const QByteArray r = QByteArray::number(nr);
    return "<row r=\"" + r + "\"><c r=\"A" + r + "\" t=\"inlineStr\"><is><t>Erika</t></is></c><c r=\"B" + r
        + "\" t=\"inlineStr\"><is><t>DE89370400440532013000</t></is></c><c r=\"D" + r + "\">" + betrag + "</c></row>";
}

// A DOCTYPE whose entity would make the amount of row 1.
QByteArray mitDoctype(QByteArray xml)
{
    const QByteArray doctype = "<!DOCTYPE x [<!ENTITY amt \"4711,00\">]>";
    const qsizetype nachDeklaration = xml.startsWith("<?xml") ? xml.indexOf("?>") + 2 : 0;
    return xml.insert(nachDeklaration, doctype);
}

// The compound document of an .xls whose directory claims a workbook stream far beyond any sheet.
QByteArray xlsMitRiesenstrom()
{
    QByteArray d = helfer::verbund(QStringLiteral("Workbook"), helfer::satz(0x0809, QByteArray("\x00\x06\x05\x00", 4)));
    const qsizetype groesse = 512 + 512 + 128 + 120; // header, allocation table, second directory entry, its size
    const quint32 riesig = 0xF0000000u;
    for (int i = 0; i < 4; ++i)
        d[groesse + i] = char(riesig >> (8 * i) & 0xFF);
    return d;
}

QByteArray zufall(quint32 saat, qsizetype n)
{
    QRandomGenerator g(saat);
    QByteArray b(n, Qt::Uninitialized);
    for (char& c : b)
        c = char(g.bounded(256));
    return b;
}

struct Feindlich {
    const char* was;
    QString name;
    std::function<QByteArray()> inhalt;
    QStringList befehl; // the file goes after the command's name
    int code;
    QString meldung; // a line of stderr, %1 the file; empty: only the general rules
};

} // namespace

TEST(FeindlicheDateien, JedeEinSatzUndIhrExitCode)
{
    QTemporaryDir dir;
    const QString ziel = dir.filePath("ergebnis.xml");
    const QStringList pruefen{"pruefen"}, erstellen{"sepa-erstellen", "-o", ziel};
    const QString zuGross = QStringLiteral("Die Datei %1 ist zu groß oder beschädigt.");
    const auto doctype = [&](const QByteArray& teilName) {
        return Feindlich{"DOCTYPE",
                         "dt.xlsx",
                         [=] {
                             auto t = mappe(zeileMit(1, "<v>&amt;</v>"));
                             helfer::teil(t, teilName).inhalt = mitDoctype(helfer::teil(t, teilName).inhalt);
                             return helfer::zipTeile(t);
                         },
                         erstellen,
                         1,
                         "Die Datei %1 enthält in " + QString::fromLatin1(teilName)
                             + " eine Dokumenttyp-Deklaration (DOCTYPE). Eine Excel-Arbeitsmappe enthält keine; die "
                               "Datei wird nicht gelesen."};
    };
    const std::vector<Feindlich> faelle = {
        // 600 MB of shared text claimed by a few bytes: refused before a byte is unpacked.
        {"Bombe in den geteilten Texten", "bombe.xlsx",
         [] {
             auto t = mappe(zeileMit(1, "<v>1</v>"));
             helfer::teil(t, "xl/sharedStrings.xml").packen = true;
             helfer::teil(t, "xl/sharedStrings.xml").angegeben = qint64(600) << 20;
             return helfer::zipTeile(t);
         },
         pruefen, 1, zuGross},
        // The sheet claims a kilobyte and unpacks to megabytes: stopped while unpacking.
        {"Bombe im Blatt, Größe gelogen", "blatt.xlsx",
         [] {
             QByteArray zeilen;
             for (int i = 1; i <= 60000; ++i)
                 zeilen += zeileMit(i, "<v>1</v>");
             auto t = mappe(zeilen);
             helfer::teil(t, "xl/worksheets/sheet1.xml").packen = true;
             helfer::teil(t, "xl/worksheets/sheet1.xml").angegeben = 1000;
             return helfer::zipTeile(t);
         },
         erstellen, 1, zuGross},
        {"Strom einer .xls", "strom.xls", xlsMitRiesenstrom, erstellen, 1, zuGross},
        // A field of 50 MB: the record is not held, the reading stops at its line.
        {"Feld von 50 MB", "feld.csv",
         [] { return kKopf + QByteArray(50 << 20, 'A') + ";DE89370400440532013000;COBADEFFXXX;1,00;0;;x\r\n"; },
         erstellen, 1,
         "Die Datei %1 wurde nicht gelesen: Der Datensatz in Zeile 2 ist länger als 1 MB; so lange Felder hat keine "
         "Überweisungsliste."},
        {"Feld von 50 MB, geprüft", "feld.csv",
         [] { return kKopf + "A;DE89370400440532013000;COBADEFFXXX;1,00;0;;" + QByteArray(50 << 20, 'x') + "\r\n"; },
         pruefen, 1,
         "Die Datei %1 wurde nicht gelesen: Der Datensatz in Zeile 2 ist länger als 1 MB; so lange Felder hat keine "
         "Überweisungsliste."},
        // 50 MB in one shared text of a workbook: a cell holds 32,767 characters, the row is named.
        {"Text von 50 MB im Arbeitsblatt", "text.xlsx",
         [] {
             auto t = mappe("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" "
                            "t=\"inlineStr\"><is><t>DE89370400440532013000</t></is></c>"
                            "<c r=\"D1\"><v>1</v></c></row>",
                            "<si><t>" + QByteArray(50 << 20, 'A') + "</t></si>");
             helfer::teil(t, "xl/sharedStrings.xml").packen = true;
             return helfer::zipTeile(t);
         },
         erstellen, 1, "Zeile 1: Spalte A enthält mehr als 32.767 Zeichen, mehr als eine Zelle fasst"},
        doctype("xl/workbook.xml"),
        doctype("xl/_rels/workbook.xml.rels"),
        doctype("xl/sharedStrings.xml"),
        doctype("xl/worksheets/sheet1.xml"),
        {"OpenDocument", "liste.ods",
         [] {
             return helfer::zip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                                 {"content.xml", "<office:document-content/>"}});
         },
         erstellen, 1,
         "Die Datei %1 ist eine OpenDocument-Tabelle (.ods); solche Dateien liest VELDRA nicht. Bitte im "
         "Tabellenprogramm als "
         "Excel-Arbeitsmappe (.xlsx) speichern und diese Datei öffnen."},
        {"Betrag 1e300", "gross.xlsx", [] { return helfer::zipTeile(mappe(zeileMit(1, "<v>1e300</v>"))); }, erstellen,
         1, "Zeile 1: 1,0E+300 ist kein gültiger Betrag"},
        {"Betrag 1e300, geprüft",
         "gross.xlsx",
         [] { return helfer::zipTeile(mappe(zeileMit(1, "<v>1e300</v>"))); },
         pruefen,
         2,
         {}},
        // Control characters of a file are shown, never done.
        {"Steuerzeichen", "steuer.csv", [] { return kKopf + "\x1b[2J\x07;DE89;X;\x1b[31m12.50;0;;x\r\n"; }, erstellen,
         1, "Zeile 2: '\\x1B[31m12.50' ist kein gültiger Betrag (deutsche Schreibweise, z. B. 1.234,56)"},
        {"Zufall .csv", "z.csv", [] { return zufall(1, 1 << 16); }, erstellen, 1, {}},
        {"Zufall .xlsx", "z.xlsx", [] { return zufall(2, 1 << 16); }, pruefen, -1, {}},
        {"Zufall .xls", "z.xls", [] { return zufall(3, 1 << 16); }, erstellen, 1, {}},
        {"Zufall .txt", "z.txt", [] { return zufall(4, 1 << 16); }, pruefen, -1, {}},
        {"Zufall als Arbeitsmappe", "pk.xlsx", [] { return "PK\x03\x04" + zufall(5, 1 << 16); }, erstellen, 1,
         "Die Datei %1 ist keine lesbare Excel-Arbeitsmappe (kein Inhaltsverzeichnis)."},
        {"Zufall als .xls",
         "cd.xls",
         [] { return QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + zufall(6, 1 << 16); },
         erstellen,
         1,
         {}},
        {"Zufall .xml", "z.xml", [] { return zufall(7, 1 << 16); }, {"lesen"}, 1, {}},
    };
    for (const Feindlich& f : faelle) {
        const QString pfad = dir.filePath(f.name);
        dateiSchreiben(pfad, f.inhalt());
        QStringList argumente{f.befehl.front(), pfad};
        argumente << f.befehl.mid(1) << "--arbeitsverzeichnis" << dir.path();
        if (f.befehl.front() == u"lesen")
            argumente = QStringList{"lesen", pfad};
        const Lauf l = veldraCli(argumente);
        ordentlich(l, f.was);
        if (f.code >= 0) {
            EXPECT_EQ(l.code, f.code) << f.was << "\n" << l.fehler.toStdString();
        } else {
            EXPECT_TRUE(l.code == 1 || l.code == 2) << f.was << "\n" << l.fehler.toStdString();
        }
        if (!f.meldung.isEmpty()) {
            EXPECT_TRUE(l.fehler.split(u'\n').contains(QString(f.meldung).replace(QStringLiteral("%1"), pfad)))
                << f.was << "\n"
                << l.fehler.toStdString();
        }
        EXPECT_FALSE(QFile::exists(ziel)) << f.was;
        QFile::remove(pfad);
    }
}

// What the user is told about a file that is not there, or not a file, or not a name the command writes.
TEST(FeindlicheDateien, FalscheNamenUndOrdner)
{
    QTemporaryDir dir;
    const QString fehlt = dir.filePath("fehlt.csv"), ordnerFehlt = dir.filePath("gibtsnicht/liste.csv");
    const QString ziel = dir.filePath("aus.xml");
    struct Fall {
        QStringList argumente;
        QString meldung;
    };
    const QString nichtGefunden = QStringLiteral("Datei %1 kann nicht geöffnet werden. Datei nicht gefunden.");
    const QString keinOrdner = QStringLiteral("Datei %1 kann nicht geöffnet werden. Ordner nicht gefunden.");
    const QString istOrdner = QStringLiteral("Datei %1 kann nicht geöffnet werden. Das ist ein Ordner.");
    const Fall faelle[] = {
        {{"pruefen", fehlt}, nichtGefunden.arg(fehlt)},
        {{"sepa-erstellen", fehlt, "-o", ziel}, nichtGefunden.arg(fehlt)},
        {{"drucken", fehlt, "--bericht", "-o", dir.filePath("b.pdf")}, nichtGefunden.arg(fehlt)},
        {{"blz-import", fehlt}, nichtGefunden.arg(fehlt)},
        {{"lesen", fehlt}, nichtGefunden.arg(fehlt)},
        {{"altdaten", fehlt}, nichtGefunden.arg(fehlt)},
        {{"pruefen", ordnerFehlt}, keinOrdner.arg(ordnerFehlt)},
        {{"lesen", dir.path()}, istOrdner.arg(dir.path())},
        {{"altdaten", dir.path()}, istOrdner.arg(dir.path())},
        {{"pruefen", dir.path()}, istOrdner.arg(dir.path())},
    };
    for (const Fall& f : faelle) {
        QStringList argumente = f.argumente;
        if (argumente.front() != u"altdaten" && argumente.front() != u"lesen" && argumente.front() != u"drucken")
            argumente << "--arbeitsverzeichnis" << dir.path();
        const Lauf l = veldraCli(argumente);
        ordentlich(l, argumente.join(u' ').toStdString());
        EXPECT_EQ(l.code, 1) << argumente.join(u' ').toStdString();
        EXPECT_TRUE(l.fehler.endsWith(f.meldung + u'\n')) << l.fehler.toStdString();
    }

    // Only .csv and .xlsx are written, and a wrong name is refused before the file is even read.
    for (const char* name : {"liste.xls", "liste.ods", "liste", "liste.csv.txt"}) {
        const QString aus = dir.filePath(QString::fromLatin1(name));
        const Lauf l = veldraCli({"lesen", fehlt, "-o", aus});
        EXPECT_EQ(l.code, 1) << name;
        EXPECT_EQ(l.fehler,
                  "Die Liste wird nur als csv-Datei (.csv) oder Excel-Arbeitsmappe (.xlsx) gespeichert, nicht als "
                      + aus + ". Es wurde nichts gelesen und nichts geschrieben.\n");
        EXPECT_FALSE(QFile::exists(aus));
    }

    // A report of nothing would go to the bank as if it were one.
    const QString leer = dir.filePath("leer.csv");
    dateiSchreiben(leer, kKopf);
    const QString pdf = dir.filePath("bericht.pdf");
    const Lauf l = veldraCli({"drucken", leer, "--begleitzettel", "-o", pdf});
    EXPECT_EQ(l.code, 1);
    EXPECT_EQ(l.fehler, "Keine Empfängerdaten vorhanden\n");
    EXPECT_FALSE(QFile::exists(pdf));
}

// A workbook and a Provia list are checked record by record as a CSV list is: every unreadable amount is a
// finding of its record, and the others are checked all the same.
TEST(FeindlicheDateien, PruefenNenntJedenDatensatzEinerArbeitsmappe)
{
    QTemporaryDir dir;
    const QString pfad = dir.filePath("lohn.xlsx");
    QByteArray zeilen = "<row r=\"1\"><c r=\"D1\" t=\"inlineStr\"><is><t>Betrag</t></is></c></row>";
    zeilen += zeileMit(2, "<v>1e300</v>");
    zeilen += zeileMit(3, "<v>12.5</v>");
    zeilen += "<row r=\"4\"><c r=\"A4\" t=\"inlineStr\"><is><t>Hans</t></is></c><c r=\"B4\" t=\"e\"><v>#REF!</v></c>"
              "<c r=\"D4\" s=\"1\"><v>45000</v></c></row>";
    dateiSchreiben(pfad,
                   helfer::xlsx("<sheetData>" + zeilen + "</sheetData>", {},
                                "<cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs>"));
    const Lauf l = veldraCli({"pruefen", pfad, "--arbeitsverzeichnis", dir.path()});
    EXPECT_EQ(l.code, 2) << l.fehler.toStdString();
    EXPECT_EQ(l.aus,
              "Datensatz 1 (Erika): 1,0E+300 ist kein gültiger Betrag\n"
              "Datensatz 1 (Erika): BIC fehlt\n"
              "Datensatz 1 (Erika): Verwendungszweck fehlt\n"
              "Datensatz 2 (Erika): BIC fehlt\n"
              "Datensatz 2 (Erika): Verwendungszweck fehlt\n"
              "Datensatz 3 (Hans): Spalte B enthält den Fehlerwert #REF!\n"
              "Datensatz 3 (Hans): Spalte D enthält das Datum 15.03.2023, keinen Betrag\n"
              "Datensatz 3 (Hans): BIC fehlt\n"
              "Datensatz 3 (Hans): Verwendungszweck fehlt\n");
}

// A file-size limit (ulimit -f) ends nothing by signal: the write fails with a German sentence, and no temporary
// file stays beside the target; no library speaks on the terminal.
TEST(FeindlicheDateien, DateigroessenGrenze)
{
    QTemporaryDir dir;
    const QString liste = dir.filePath("liste.csv"), gross = dir.filePath("gross.xml");
    QByteArray csv = kKopf;
    for (int i = 0; i < 2000; ++i)
        csv += "Erika Mustermann;DE89370400440532013000;COBADEFFXXX;1,00;0;;Lohn " + QByteArray::number(i) + "\r\n";
    dateiSchreiben(liste, csv);
    const QStringList auftraggeber{"--auftraggeber",         "Firma",   "--iban",
                                   "DE02120300000000202051", "--bic",   "BYLADEM1001",
                                   "--arbeitsverzeichnis",   dir.path()};
    ASSERT_EQ(veldraCli(QStringList{"sepa-erstellen", liste, "-o", gross} + auftraggeber).code, 0);
    const auto grenze = [] {
        rlimit r{4 * 1024, 4 * 1024};
        setrlimit(RLIMIT_FSIZE, &r);
    };
    const QString xml = dir.filePath("lohn.xml"), xlsx = dir.filePath("liste.xlsx"),
                  csvZiel = dir.filePath("zurueck.csv"), pdf = dir.filePath("liste.pdf");
    const std::pair<QStringList, QString> faelle[] = {
        {QStringList{"sepa-erstellen", liste, "-o", xml, "--erneut"} + auftraggeber, xml}, // the same payments again
        {{"lesen", gross, "-o", xlsx}, xlsx},
        {{"lesen", gross, "-o", csvZiel}, csvZiel},
        {{"drucken", liste, "--bericht", "-o", pdf}, pdf},
    };
    for (const auto& [argumente, ziel] : faelle) {
        SCOPED_TRACE(ziel.toStdString());
        const Lauf l = veldraCli(argumente, grenze);
        ordentlich(l, ziel.toStdString());
        EXPECT_EQ(l.code, 1) << l.fehler.toStdString();
        EXPECT_TRUE(l.fehler.endsWith("Die Datei " + ziel
                                      + " konnte nicht geschrieben werden. Datei zu groß. Eine vorhandene "
                                        "Datei bleibt unverändert.\n"))
            << l.fehler.toStdString();
        EXPECT_FALSE(QFile::exists(ziel));
    }
    QStringList uebrig = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    uebrig.sort();
    EXPECT_EQ(uebrig.join(u' ').toStdString(), "VELDRA_SepaProtokoll.bin gross.xml liste.csv");
}

// Three scripts started at the same moment make three files with three message and payment information IDs (the
// same payments, meant: --erneut).
TEST(FeindlicheDateien, DreiProzesseDreiKennungen)
{
    QTemporaryDir dir;
    const QString liste = dir.filePath("liste.csv");
    dateiSchreiben(liste, kKopf + "Erika Mustermann;DE89370400440532013000;COBADEFFXXX;1,00;0;;Lohn\r\n");
    std::vector<std::unique_ptr<QProcess>> laeufe;
    for (int i = 0; i < 3; ++i) {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral(VELDRA_CLI),
                 {"sepa-erstellen", liste, "-o", dir.filePath(QStringLiteral("lohn%1.xml").arg(i)), "--auftraggeber",
                  "Firma", "--iban", "DE02120300000000202051", "--bic", "BYLADEM1001", "--arbeitsverzeichnis",
                  dir.path(), "--erneut"});
        laeufe.push_back(std::move(p));
    }
    QSet<QByteArray> msgIds, pmtInfIds;
    const QRegularExpression msgId("<MsgId>(MES-ID-\\d{17}-[A-Z0-9]{6})</MsgId>"),
        pmtInfId("<PmtInfId>(\\d{17}-[A-Z0-9]{6})</PmtInfId>");
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(laeufe[std::size_t(i)]->waitForFinished(60000));
        ASSERT_EQ(laeufe[std::size_t(i)]->exitCode(), 0)
            << laeufe[std::size_t(i)]->readAllStandardError().toStdString();
        const QString datei = QString::fromLatin1(dateiLesen(dir.filePath(QStringLiteral("lohn%1.xml").arg(i))));
        const auto m = msgId.match(datei), p = pmtInfId.match(datei);
        ASSERT_TRUE(m.hasMatch() && p.hasMatch()) << datei.left(600).toStdString();
        msgIds.insert(m.captured(1).toLatin1());
        pmtInfIds.insert(p.captured(1).toLatin1());
    }
    EXPECT_EQ(msgIds.size(), 3);
    EXPECT_EQ(pmtInfIds.size(), 3);
}
