#include "bankcodes/VerzeichnisAlter.h"

#include <gtest/gtest.h>

TEST(VerzeichnisAlter, DreiMonateNachDemStand)
{
    struct Fall {
        QDate stand, heute;
        bool veraltet;
    };
    const Fall faelle[] = {
        {QDate(2026, 6, 1), QDate(2026, 9, 1), false}, // exactly three months: still current
        {QDate(2026, 6, 1), QDate(2026, 9, 2), true},
        {QDate(2026, 3, 9), QDate(2026, 6, 8), false}, // the day before the next edition is due
        {QDate(2025, 11, 30), QDate(2026, 2, 28), false}, // the month ends earlier: its last day
        {QDate(2025, 11, 30), QDate(2026, 3, 1), true},
        {QDate(2026, 12, 1), QDate(2026, 11, 1), false}, // a date ahead of today is no reason
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(verzeichnisVeraltet(f.stand, f.heute), f.veraltet)
            << f.stand.toString().toStdString() << " / " << f.heute.toString().toStdString();
}

TEST(VerzeichnisAlter, TextNurFuerEinGeladenesAltesVerzeichnis)
{
    BLZVerzeichnis v;
    v.versionsInfo = QStringLiteral("Bankleitzahlendatenbank Stand 01.06.2026");
    EXPECT_EQ(verzeichnisVeraltetText(v, QDate(2026, 12, 16)), QString()); // not loaded
    v.geladen = true;
    EXPECT_EQ(verzeichnisStand(v), QDate(2026, 6, 1));
    EXPECT_EQ(verzeichnisVeraltetText(v, QDate(2026, 12, 16)),
              "Das Bankleitzahlenverzeichnis (Stand 01.06.2026) ist älter als drei Monate. Die Bundesbank gibt alle "
              "drei Monate eine neue Bankleitzahlendatei heraus.");
    EXPECT_EQ(verzeichnisVeraltetText(v, QDate(2026, 8, 31)), QString());
    // Without an edition date (no info file, or a broken one) nothing is claimed.
    for (const char* info : {"", "Bankleitzahlendatenbank Stand ", "Bankleitzahlendatenbank Stand 31.02.2026"}) {
        v.versionsInfo = QString::fromUtf8(info);
        EXPECT_EQ(verzeichnisVeraltetText(v, QDate(2030, 1, 1)), QString()) << info;
    }
}
