#pragma once

#include "bankcodes/BLZImport.h"
#include "platform/TextDatei.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// A line of the Bundesbank file with the fields at their positions (168 characters).
inline QByteArray bbZeile(const char* blz, const QString& kurz = "Testbank", const char* bic = "TESTDEFFXXX",
                          const char* pz = "09", const char* nach = "00000000")
{
    const QString z = QString::fromLatin1(blz).leftJustified(8, u' ', true) + u'1'
        + QStringLiteral("Testbank").leftJustified(58) + QStringLiteral("12345")
        + QStringLiteral("Ort").leftJustified(35) + kurz.leftJustified(27, u' ', true) + QStringLiteral("00000")
        + QString::fromLatin1(bic).leftJustified(11, u' ', true) + QString::fromLatin1(pz).leftJustified(2, u' ', true)
        + QStringLiteral("000001U0") + QString::fromLatin1(nach).leftJustified(8, u' ', true);
    return z.toLatin1();
}

// A directory as the program has it after start-up: the small Bundesbank fixture (or the lines given)
// imported into a working directory, then loaded with the deletions list of the info fixture.
class MitVerzeichnis : public ::testing::Test {
protected:
    void laden(const QByteArray& bundesbank = {})
    {
        const QString daten = QStringLiteral(VELDRA_TESTDATEN "/bankdaten/");
        QString quelle = daten + "blz-klein.txt";
        if (!bundesbank.isEmpty()) {
            quelle = dir.filePath("bb.txt");
            dateiSchreiben(quelle, bundesbank);
        }
        BLZVerzeichnis hilfe;
        blzImportieren(hilfe, quelle, dir.path());
        QFile::remove(dir.filePath(kBLZInfoDatei));
        QFile::copy(daten + "info-beispiel.txt", dir.filePath(kBLZInfoDatei));
        const BLZLadeErgebnis e = blzVerzeichnisLaden(verzeichnis, dir.path());
        ASSERT_TRUE(e.fehler.isEmpty());
        ASSERT_TRUE(verzeichnis.geladen);
    }
    void SetUp() override { laden(); }

    QTemporaryDir dir;
    BLZVerzeichnis verzeichnis;
    SkriptDialoge dialoge;
};
