// The commands under a memory limit: hostile files are refused without taking the memory they claim, and a
// command that does run out of memory says so in German, naming its file, instead of ending by signal.

#include "platform/TextDatei.h"
#include "tests/exchange/MappenHelfer.h"
#include "tests/hilfe/CliLauf.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAdressSanitizer = true;
#else
constexpr bool kAdressSanitizer = false;
#endif

using Lauf = testhilfe::CliLauf;

// The command with about 1 GiB. AddressSanitizer reserves terabytes of address space, so a limit on it would
// stop the start; there the sanitizer's own bound on each allocation (and malloc answering null, as the system
// does at its limit) stands in for it. Its warnings about the refused allocation are left out of stderr.
Lauf begrenzt(const QStringList& argumente)
{
    Lauf l;
    if (kAdressSanitizer) {
        const QString bisher = qEnvironmentVariable("ASAN_OPTIONS");
        l = testhilfe::veldraCli(argumente, {},
                                 {QStringLiteral("ASAN_OPTIONS=") + (bisher.isEmpty() ? QString() : bisher + u':')
                                  + QStringLiteral("allocator_may_return_null=1:max_allocation_size_mb=256")});
    } else {
        l = testhilfe::veldraCli(argumente, [] {
            rlimit r{rlim_t(1) << 30, rlim_t(1) << 30};
            setrlimit(RLIMIT_AS, &r);
        });
    }
    QStringList fehler;
    for (const QString& z : l.fehler.split(u'\n'))
        if (!z.startsWith(QStringLiteral("==")))
            fehler << z;
    l.fehler = fehler.join(u'\n');
    return l;
}

} // namespace

TEST(Speichergrenze, FeindlicheDateienBleibenKlein)
{
    QTemporaryDir dir;
    // 300 MB of text in one cell, packed to a few hundred kilobytes: read without ever being held.
    const QString text = dir.filePath("text.xlsx");
    auto teile = helfer::xlsxTeile(
        "<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"D1\"><v>1</v></c></row></sheetData>",
        "<si><t>" + QByteArray(300 << 20, 'A') + "</t></si>");
    for (helfer::ZipTeil& t : teile)
        t.packen = true;
    dateiSchreiben(text, helfer::zipTeile(teile));
    Lauf l = begrenzt({"pruefen", text, "--arbeitsverzeichnis", dir.path()});
    EXPECT_FALSE(l.abgestuerzt);
    EXPECT_EQ(l.code, 2) << l.fehler.toStdString();
    EXPECT_TRUE(l.aus.startsWith(
        "Datensatz 1 (ohne Empfänger): Spalte A enthält mehr als 32.767 Zeichen, mehr als eine Zelle fasst\n"))
        << l.aus.left(300).toStdString();

    // A field of 50 MB in a CSV list.
    const QString feld = dir.filePath("feld.csv");
    dateiSchreiben(
        feld, "Empf\xe4nger;IBAN;BIC;Betrag\r\n" + QByteArray(50 << 20, 'A') + ";DE89370400440532013000;X;1,00\r\n");
    l = begrenzt({"sepa-erstellen", feld, "-o", dir.filePath("x.xml"), "--arbeitsverzeichnis", dir.path()});
    EXPECT_FALSE(l.abgestuerzt);
    EXPECT_EQ(l.code, 1);
    EXPECT_TRUE(l.fehler.contains("ist länger als 1 MB")) << l.fehler.left(300).toStdString();
}

// A file the command must read whole and that does not fit: the German sentence names it, nothing is written.
TEST(Speichergrenze, ZuWenigSpeicherIstEinSatz)
{
    QTemporaryDir dir;
    const QString riesig = dir.filePath("blz_2026_06.txt");
    {
        // Three gigabytes that take no room on the disk.
        QFile f(riesig);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(qint64(3) << 30));
    }
    const Lauf l = begrenzt({"blz-import", riesig, "--arbeitsverzeichnis", dir.path()});
    EXPECT_FALSE(l.abgestuerzt);
    EXPECT_EQ(l.code, 1);
    EXPECT_EQ(l.fehler,
              "Die Datei " + riesig
                  + " konnte nicht verarbeitet werden. Der Arbeitsspeicher reicht nicht aus. "
                    "Es wurde nichts geschrieben.\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"blz_2026_06.txt"});
}
