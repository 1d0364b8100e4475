#include "platform/Betrag.h"
#include "platform/Dialoge.h"
#include "platform/Konvertierung.h"
#include "platform/Meldungswert.h"
#include "platform/TextDatei.h"
#include "platform/Win1252.h"
#include "platform/XmlAnsicht.h"
#include <cerrno>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>

namespace {

QByteArray dateiInhalt(const QString& pfad)
{
    QFile f(pfad);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

} // namespace

TEST(Win1252, JedesByteUeberlebtDieRundreise)
{
    QByteArray alle;
    for (int b = 0; b < 256; ++b)
        alle += char(b);
    EXPECT_EQ(inWin1252(ausWin1252(alle)), alle);
    EXPECT_EQ(ausWin1252("\x80\x84\xe4\xdf"), QStringLiteral("€„äß"));
    EXPECT_EQ(inWin1252(QStringLiteral("Ä€–ł")), QByteArray("\xc4\x80\x96?"));
}

TEST(TextDatei, ZeilenTeilenKenntAlleUmbrueche)
{
    struct Fall {
        QByteArray bytes;
        bool leereLetzte;
        QList<QByteArray> zeilen;
    };
    const Fall faelle[] = {
        {"a\r\nb\rc\nd", false, {"a", "b", "c", "d"}},
        {"a\r\n", false, {"a"}}, // a final break makes no further line
        {"a\r\n", true, {"a", ""}}, // ... except in the XML view
        {"", false, {}},
        {"", true, {""}},
        {"\r\n\r\n", false, {"", ""}},
        {"a\n\rb", false, {"a", "", "b"}}, // LF then CR are two breaks
    };
    for (const Fall& f : faelle) {
        QList<QByteArray> ist;
        for (QByteArrayView z : zeilenTeilen(f.bytes, f.leereLetzte))
            ist << z.toByteArray();
        EXPECT_EQ(ist, f.zeilen) << f.bytes.toStdString();
    }
}

TEST(TextDatei, SchreibenErsetztGanzOderGarNicht)
{
    QTemporaryDir dir;
    const QString pfad = dir.filePath("liste.csv");
    dateiSchreiben(pfad, "alt");
    dateiSchreiben(pfad, "neu\r\n");
    EXPECT_EQ(dateiInhalt(pfad), "neu\r\n");
    // No temporary file left behind, hidden ones included.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"liste.csv"});

    // The file and a German reason, never the system's English text.
    const auto meldung = [](auto f) {
        try {
            f();
        } catch (const VeldraFehler& e) {
            return e.meldung();
        }
        return QString();
    };
    const QString unmoeglich = dir.filePath("fehlt/liste.csv");
    EXPECT_EQ(meldung([&] { dateiSchreiben(unmoeglich, "x"); }),
              "Die Datei " + unmoeglich + " kann nicht erstellt werden. Ordner nicht gefunden.");
    // A missing file is no missing folder.
    EXPECT_EQ(meldung([&] { dateiLesen(dir.filePath("gibtsnicht.csv")); }),
              "Datei " + dir.filePath("gibtsnicht.csv") + " kann nicht geöffnet werden. Datei nicht gefunden.");
    EXPECT_EQ(meldung([&] { dateiLesen(unmoeglich); }),
              "Datei " + unmoeglich + " kann nicht geöffnet werden. Ordner nicht gefunden.");
    EXPECT_EQ(meldung([&] { EingabeDatei e(dir.path()); }),
              "Datei " + dir.path() + " kann nicht geöffnet werden. Das ist ein Ordner.");
    // A bound is kept before anything is read.
    EXPECT_EQ(meldung([&] { dateiLesen(pfad, 3); }), "Die Datei " + pfad + " ist zu groß oder beschädigt.");
    EXPECT_EQ(dateiLesen(pfad, 5), "neu\r\n");
    EXPECT_EQ(meldung([&] { dateiLesen(dir.path()); }),
              "Datei " + dir.path() + " kann nicht geöffnet werden. Das ist ein Ordner.");
    if (geteuid() != 0) { // the superuser writes anywhere
        QFile(dir.path()).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        EXPECT_EQ(meldung([&] { dateiSchreiben(pfad, "x"); }),
                  "Die Datei " + pfad + " kann nicht erstellt werden. Zugriff verweigert.");
        QFile(dir.path()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    EXPECT_EQ(systemGrund(ENOSPC), "Datenträger voll");
    EXPECT_EQ(systemGrund(EDQUOT), "Datenträger voll");
    EXPECT_EQ(systemGrund(EROFS), "Datenträger ist schreibgeschützt");
    EXPECT_EQ(systemGrund(EACCES), "Zugriff verweigert");

    // The mode of a replaced file stays.
    QFile(pfad).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    dateiSchreiben(pfad, "wieder");
    EXPECT_EQ(QFileInfo(pfad).permissions()
                  & (QFileDevice::ReadOther | QFileDevice::ReadGroup | QFileDevice::WriteOwner),
              QFileDevice::WriteOwner);
}

TEST(TextDatei, SchreibfehlerLaesstAlteDateiStehen)
{
    QTemporaryDir dir;
    const QString pfad = dir.filePath("ueberweisung.xml");
    dateiSchreiben(pfad, "alt");

    // A file size limit makes the write fail midway, like a full disk.
    rlimit alt{};
    getrlimit(RLIMIT_FSIZE, &alt);
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit klein = alt;
    klein.rlim_cur = 1024;
    setrlimit(RLIMIT_FSIZE, &klein);
    QString meldung;
    try {
        dateiSchreiben(pfad, QByteArray(1 << 16, 'x'));
    } catch (const VeldraFehler& f) {
        meldung = f.meldung();
    }
    setrlimit(RLIMIT_FSIZE, &alt);
    EXPECT_EQ(meldung,
              "Die Datei " + pfad
                  + " konnte nicht geschrieben werden. Datei zu groß. Eine vorhandene Datei bleibt unverändert.");
    EXPECT_EQ(dateiInhalt(pfad), "alt");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"ueberweisung.xml"});

    // Never renamed over something that is not an ordinary file.
    EXPECT_THROW(dateiSchreiben(dir.path(), "x"), VeldraFehler);
    EXPECT_TRUE(QFileInfo(dir.path()).isDir());
}

// A link stays a link and its file is replaced whole; a link to a file not there yet makes it.
TEST(TextDatei, SchreibenDurchEinenVerweis)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("daten");
    const QString ziel = dir.filePath("daten/liste.csv"), verweis = dir.filePath("liste.csv");
    dateiSchreiben(ziel, "alt");
    ASSERT_TRUE(QFile::link("daten/liste.csv", verweis));
    dateiSchreiben(verweis, "neu");
    EXPECT_TRUE(QFileInfo(verweis).isSymLink());
    EXPECT_EQ(dateiInhalt(ziel), "neu");
    EXPECT_EQ(QDir(dir.filePath("daten")).entryList(QDir::Files | QDir::Hidden), QStringList{"liste.csv"});

    // Also for a file a library writes (a PDF, a workbook, a store).
    {
        ZwischenDatei z(verweis);
        QFile f(z.pfad());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("pdf");
        f.close();
        z.uebernehmen();
    }
    EXPECT_TRUE(QFileInfo(verweis).isSymLink());
    EXPECT_EQ(dateiInhalt(ziel), "pdf");

    const QString offen = dir.filePath("offen.csv");
    ASSERT_TRUE(QFile::link("daten/spaeter.csv", offen));
    dateiSchreiben(offen, "x");
    EXPECT_TRUE(QFileInfo(offen).isSymLink());
    EXPECT_EQ(dateiInhalt(dir.filePath("daten/spaeter.csv")), "x");
}

// What a killed program left beside a target goes when the target is next written: exactly the temporary files
// of that target, once nobody holds them and they have rested a moment. Anything else stays.
TEST(TextDatei, ResteEinesAbgebrochenenSchreibensGehen)
{
    QTemporaryDir dir;
    const QString pfad = dir.filePath("lohn.xml");
    const auto anlegen = [&](const QString& name, bool alt) {
        const QString p = dir.filePath(name);
        dateiSchreiben(p, "rest");
        if (alt) {
            QFile f(p);
            f.open(QIODevice::ReadWrite);
            f.setFileTime(QDateTime::currentDateTime().addSecs(-600), QFileDevice::FileModificationTime);
        }
        return p;
    };
    anlegen(".lohn.xml.aB3xY9", true);
    anlegen(".lohn.xml.Qq0000", true);
    const QString gehalten = anlegen(".lohn.xml.HALTEN", true);
    const QStringList bleiben = {".lohn.xml.frisch", ".lohn.xml.kurz1",    ".lohn.xml.zulang7", ".lohn.xml.ab-cde",
                                 ".lohnxml.aB3xY9",  ".andere.xml.aB3xY9", "lohn.xml.aB3xY9"};
    anlegen(".lohn.xml.frisch", false);
    for (const QString& name : bleiben.mid(1))
        anlegen(name, true);
    // A writer still at work holds its file.
    const int fd = ::open(QFile::encodeName(gehalten).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    dateiSchreiben(pfad, "neu");
    ::close(fd);

    QStringList erwartet = bleiben;
    erwartet << ".lohn.xml.HALTEN"
             << "lohn.xml";
    erwartet.sort();
    QStringList da = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    da.sort();
    EXPECT_EQ(da.join(u' ').toStdString(), erwartet.join(u' ').toStdString());
}

TEST(Meldungswert, KurzUndOhneSteuerzeichen)
{
    struct Fall {
        QString wert, gezeigt;
    };
    const QString siebzig(70, u'x');
    const QString emoji = QStringLiteral("\U0001F600");
    const Fall faelle[] = {
        {"Erika Mustermann", "Erika Mustermann"},
        {siebzig, siebzig}, // exactly as long as shown: whole
        {siebzig + "y", siebzig + "…"}, // one more: cut, with the mark
        {QString(1 << 20, u'A'), QString(70, u'A') + "…"}, // however long
        {"a\x1B[31mrot\x1B[0m", "a\\x1B[31mrot\\x1B[0m"}, // terminal commands shown, not done
        {"Zeile\r\n2\tTab", "Zeile\\r\\n2\\tTab"},
        {QString("a") + QChar(0x9B) + QChar(0x7F), "a\\x9B\\x7F"}, // C1 control and DEL
        {QString("abc") + QChar(0x202E) + "fdp.exe", "abc\\u202Efdp.exe"}, // a reversal of direction
        {QString(69, u'x') + emoji, QString(69, u'x') + "…"}, // a character is never cut in half
        {QString(68, u'x') + emoji, QString(68, u'x') + emoji},
        {QString(1, QChar(0xD800)), "\\uD800"}, // half a character on its own
        {"Müller & Söhne ÄÖÜß", "Müller & Söhne ÄÖÜß"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(wertFuerMeldung(f.wert), f.gezeigt) << f.wert.left(80).toStdString();
    EXPECT_EQ(steuerzeichenMaskieren(QString(100, u'x') + "\n"), QString(100, u'x') + "\\n");
}

TEST(Betrag, LesenUndSchreiben)
{
    struct Fall {
        const char* text;
        std::int64_t zehntausendstel;
        const char* betragsText;
        const char* kurz;
        const char* sepa;
    };
    const Fall faelle[] = {
        {"1234,5", 12345000, "1.234,50", "1234,5", "1234.50"},
        {",5", 5000, "0,50", "0,5", "0.50"},
        {"7", 70000, "7,00", "7", "7.00"},
        {" -12,345 ", -123450, "-12,35", "-12,345", "-12.35"}, // halves away from zero
        {"0,005", 50, "0,01", "0,005", "0.01"},
        {"+1,23456", 12346, "1,23", "1,2346", "1.23"}, // fifth decimal rounds
        {"12345678,90", 123456789000, "12.345.678,90", "12345678,9", "12345678.90"},
        {"0", 0, "0,00", "0", "0.00"},
        {"-0,004", -40, "0,00", "-0,004", "0.00"},
        {"922337203685477,5807", INT64_MAX, "922.337.203.685.477,58", "922337203685477,5807", "922337203685477.58"},
    };
    for (const Fall& f : faelle) {
        const auto b = Betrag::lesen(QString::fromUtf8(f.text));
        ASSERT_TRUE(b) << f.text;
        EXPECT_EQ(b->zehntausendstel(), f.zehntausendstel) << f.text;
        EXPECT_EQ(b->alsBetragsText(), f.betragsText) << f.text;
        EXPECT_EQ(b->kuerzesteForm(), f.kurz) << f.text;
        EXPECT_EQ(b->alsSepaText(), f.sepa) << f.text;
    }
    for (const char* falsch : {"", " ", ",", "1,2,3", "1.234", "abc", "12a", "1e3", "--1", "922337203685478"})
        EXPECT_FALSE(Betrag::lesen(QString::fromUtf8(falsch))) << falsch;
}

// The amount rule: German notation keeps its value; every other shape is refused, never guessed.
TEST(Betrag, DeutscheSchreibweiseOderAbgelehnt)
{
    const std::pair<const char*, std::int64_t> gueltig[] = {
        {"12,50", 1250},
        {"12,5", 1250},
        {"12", 1200},
        {"12,", 1200},
        {",5", 50},
        {" 1.234,56 ", 123456},
        {"1.234", 123400},
        {"12.345.678,90", 1234567890},
        {"999.999.999,99", 99999999999},
        {"0,01", 1},
        {"0012,50", 1250},
        {"1234567,8", 123456780},
        {"0", 0},
        {"999999999999,99", 99999999999999},
    };
    for (const auto& [text, cent] : gueltig) {
        const auto b = Betrag::ausBetragsText(QString::fromUtf8(text));
        ASSERT_TRUE(b) << text;
        EXPECT_EQ(b->zehntausendstel(), cent * 100) << text;
    }
    for (const char* falsch : {"12.50",
                               "1.5",
                               "07.03.2024",
                               "1,005",
                               "1,234.56",
                               "1.23,45",
                               "1234.567",
                               ".5",
                               "1.,5",
                               "1..234",
                               "",
                               " ",
                               ",",
                               "-5,00",
                               "+5",
                               "5 00",
                               "1e3",
                               "12,5a",
                               "0,001",
                               "1.234.56",
                               "1000000000000",
                               "1.000.000.000.000"})
        EXPECT_FALSE(Betrag::ausBetragsText(QString::fromUtf8(falsch))) << falsch;
}

TEST(Betrag, SepaSchreibweise)
{
    const std::pair<const char*, std::int64_t> gueltig[] = {
        {"1234.50", 123450}, {"1234.5", 123450}, {"0.05", 5},
        {"12", 1200},        {"12.", 1200},      {".5", 50},
        {"12.500", 1250},    {" 7.10 ", 710},    {"999999999.99", 99999999999},
    };
    for (const auto& [text, cent] : gueltig) {
        const auto b = Betrag::ausSepaText(QString::fromUtf8(text));
        ASSERT_TRUE(b) << text;
        EXPECT_EQ(b->zehntausendstel(), cent * 100) << text;
    }
    for (const char* falsch :
         {"12.505", "1,50", "1.234.50", "", ".", "-1.00", "+1.00", "1e2", "abc", "1 000.00", "1000000000000.00"})
        EXPECT_FALSE(Betrag::ausSepaText(QString::fromUtf8(falsch))) << falsch;
}

TEST(Konvertierung, DeutscheFehlermeldungen)
{
    EXPECT_EQ(StrToInt(" 42"), 42);
    EXPECT_EQ(StrToDate("31.01.2024"), QDate(2024, 1, 31));
    EXPECT_EQ(StrToBetrag("1,5").zehntausendstel(), 15000);
    const auto meldung = [](auto f) {
        try {
            f();
        } catch (const VeldraFehler& e) {
            return e.meldung();
        }
        return QString();
    };
    EXPECT_EQ(meldung([] { StrToInt("x1"); }), "'x1' ist kein gültiger Integerwert");
    EXPECT_EQ(meldung([] { StrToInt("99999999999"); }), "'99999999999' ist kein gültiger Integerwert");
    EXPECT_EQ(meldung([] { StrToBetrag(","); }), "',' ist kein gültiger Gleitkommawert");
    EXPECT_EQ(meldung([] { betragsText("12.50"); }),
              "'12.50' ist kein gültiger Betrag (deutsche Schreibweise, z. B. 1.234,56)");
    EXPECT_EQ(meldung([] { StrToDate("  .  .    "); }), "'  .  .    ' ist kein gültiges Datum");
    EXPECT_EQ(meldung([] { StrToDate("31.02.2024"); }), "'31.02.2024' ist kein gültiges Datum");
}

TEST(XmlAnsicht, BehaeltDieUmbruchartDerGeladenenDatei)
{
    QTemporaryDir dir;
    const QString quelle = dir.filePath("lf.xml"), ziel = dir.filePath("neu.xml");
    dateiSchreiben(quelle, "<a>\n<b/>\n</a>\n");
    SpeicherXmlAnsicht ansicht;
    ansicht.dateiLaden(quelle);
    EXPECT_EQ(ansicht.text(), "<a>\n<b/>\n</a>\n"); // the final break gives a further, empty line
    ansicht.dateiSpeichern(ziel);
    EXPECT_EQ(dateiInhalt(ziel), "<a>\n<b/>\n</a>\n");

    SpeicherXmlAnsicht neu;
    neu.setzeText("x\ny");
    neu.dateiSpeichern(ziel);
    EXPECT_EQ(dateiInhalt(ziel), "x\r\ny"); // CR LF, nothing after the last line
}

TEST(DialogOrdner, BeginntWoDerBenutzerArbeitet)
{
    QTemporaryDir dokumente, listen, sepa;
    DialogOrdner ordner(dokumente.path());
    const DateiDialog csvOeffnen{"csv-Datei öffnen", "csv-Dateien|*.csv", 1, "csv", {}};
    const DateiDialog xlsxOeffnen{"Excel-Datei öffnen", "Excel|*.xlsx", 1, "xlsx", {}};
    const DateiDialog provia{"Provia", "Text|*.txt", 1, "txt", {}, "listen"};
    const DateiDialog blz{"BLZ", "Text|*.txt", 1, "txt", {}, "bankdaten"};

    // Nothing chosen yet: the documents folder, never the folder the program runs in.
    EXPECT_EQ(ordner.start(csvOeffnen, false).ordner, dokumente.path());
    EXPECT_EQ(ordner.start(csvOeffnen, false).datei, QString());

    // A list opened from a folder: every kind of list starts there, other kinds do not.
    ordner.gewaehlt(csvOeffnen, listen.filePath("lohn.csv"));
    EXPECT_EQ(ordner.start(xlsxOeffnen, false).ordner, listen.path());
    EXPECT_EQ(ordner.start(provia, false).ordner, listen.path());
    EXPECT_EQ(ordner.start(blz, false).ordner, dokumente.path());

    // Saving a SEPA file after the list: the list's folder and name, with the ending of a SEPA file.
    const DateiDialog sepaSpeichern{"Sepa-Datei speichern", "Sepa|*.xml", 1, "xml", listen.filePath("liste2b.csv")};
    EXPECT_EQ(ordner.start(sepaSpeichern, true).ordner, listen.path());
    EXPECT_EQ(ordner.start(sepaSpeichern, true).datei, QStringLiteral("liste2b.xml"));
    // Once a SEPA file went elsewhere, SEPA files start there.
    ordner.gewaehlt(sepaSpeichern, sepa.filePath("lohn.xml"));
    EXPECT_EQ(ordner.start(sepaSpeichern, true).ordner, sepa.path());
    EXPECT_EQ(ordner.start(csvOeffnen, false).ordner, listen.path());

    // A remembered folder that is gone falls back to the documents.
    const QString weg = listen.path();
    listen.remove();
    EXPECT_EQ(ordner.start(csvOeffnen, false).ordner, dokumente.path());
    EXPECT_FALSE(QFileInfo(weg).exists());
}
