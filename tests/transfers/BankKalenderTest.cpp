#include "transfers/BankKalender.h"
#include "tests/GtestQt.h"

#include <gtest/gtest.h>
#include <map>
#include <vector>

TEST(BankKalender, ostersonntag)
{
    // Published dates, the earliest (22 March) and latest (25 April) possible ones included.
    const std::pair<int, QDate> faelle[] = {
        {1818, QDate(1818, 3, 22)}, {1943, QDate(1943, 4, 25)}, {2000, QDate(2000, 4, 23)}, {2008, QDate(2008, 3, 23)},
        {2019, QDate(2019, 4, 21)}, {2024, QDate(2024, 3, 31)}, {2025, QDate(2025, 4, 20)}, {2026, QDate(2026, 4, 5)},
        {2027, QDate(2027, 3, 28)}, {2028, QDate(2028, 4, 16)}, {2038, QDate(2038, 4, 25)}, {2285, QDate(2285, 3, 22)},
    };
    for (const auto& [jahr, ostern] : faelle)
        EXPECT_EQ(ostersonntag(jahr), ostern) << jahr;
}

TEST(BankKalender, Target2SchliesstageUeberMehrereJahre)
{
    // Every closing day of 2024 to 2027 and nothing else: the days of a year that are no weekend but closed.
    const std::map<int, std::vector<QDate>> geschlossen = {
        {2024,
         {QDate(2024, 1, 1), QDate(2024, 3, 29), QDate(2024, 4, 1), QDate(2024, 5, 1), QDate(2024, 12, 25),
          QDate(2024, 12, 26)}},
        {2025,
         {QDate(2025, 1, 1), QDate(2025, 4, 18), QDate(2025, 4, 21), QDate(2025, 5, 1), QDate(2025, 12, 25),
          QDate(2025, 12, 26)}},
        // 2026: 26 December is a Saturday, so only five closing days fall on weekdays.
        {2026, {QDate(2026, 1, 1), QDate(2026, 4, 3), QDate(2026, 4, 6), QDate(2026, 5, 1), QDate(2026, 12, 25)}},
        // 2027: 1 May and both Christmas days fall on a weekend.
        {2027, {QDate(2027, 1, 1), QDate(2027, 3, 26), QDate(2027, 3, 29)}},
    };
    for (const auto& [jahr, tage] : geschlossen) {
        std::vector<QDate> gefunden;
        for (QDate d(jahr, 1, 1); d.year() == jahr; d = d.addDays(1))
            if (d.dayOfWeek() <= 5 && !istBankarbeitstag(d))
                gefunden.push_back(d);
        EXPECT_EQ(gefunden, tage) << jahr;
    }
    EXPECT_TRUE(istTarget2Feiertag(QDate(2026, 12, 26))); // closed also when it falls on a weekend
    EXPECT_FALSE(istTarget2Feiertag(QDate(2024, 10, 3))); // German holidays are bank working days in TARGET2
    EXPECT_FALSE(istTarget2Feiertag(QDate(2024, 12, 24)));
    EXPECT_FALSE(istTarget2Feiertag(QDate(2024, 5, 9))); // Ascension Day
}

TEST(BankKalender, NaechsterBankarbeitstagUndFrage)
{
    EXPECT_EQ(naechsterBankarbeitstag(QDate(2026, 12, 16)), QDate(2026, 12, 16));
    EXPECT_EQ(naechsterBankarbeitstag(QDate(2026, 12, 25)), QDate(2026, 12, 28)); // Fri closed, weekend
    EXPECT_EQ(naechsterBankarbeitstag(QDate(2025, 4, 18)), QDate(2025, 4, 22)); // Good Friday to Tuesday
    EXPECT_EQ(naechsterBankarbeitstag(QDate(2027, 12, 25)), QDate(2027, 12, 27));

    const QDate heute(2026, 12, 16);
    struct Fall {
        QDate datum;
        const char* frage;
    };
    const Fall faelle[] = {
        {QDate(2026, 12, 25), "Der 25.12.2026 ist kein Bankarbeitstag. Auf Montag, 28.12.2026 verschieben?"},
        {QDate(2026, 12, 19), "Der 19.12.2026 ist kein Bankarbeitstag. Auf Montag, 21.12.2026 verschieben?"},
        {QDate(2026, 12, 15), "Der 15.12.2026 liegt in der Vergangenheit. Auf Mittwoch, 16.12.2026 verschieben?"},
        {QDate(2026, 12, 16), nullptr}, // today
        {QDate(2026, 12, 28), nullptr},
    };
    for (const Fall& f : faelle) {
        const auto befund = ausfuehrungsdatumPruefen(f.datum, heute);
        if (!f.frage) {
            EXPECT_FALSE(befund) << f.datum.toString().toStdString();
        } else {
            ASSERT_TRUE(befund) << f.datum.toString().toStdString();
            EXPECT_EQ(befund->frage(), QString::fromUtf8(f.frage));
        }
    }
    // From the field: a past date on a Sunday offers the next working day from today; no date is no question.
    EXPECT_EQ(ausfuehrungsdatumPruefen(QStringLiteral("25.12.2026"), QDate(2026, 12, 27))->vorschlag,
              QDate(2026, 12, 28));
    EXPECT_FALSE(ausfuehrungsdatumPruefen(QStringLiteral("31.02.2026"), heute));
    EXPECT_FALSE(ausfuehrungsdatumPruefen(QStringLiteral("  .  .    "), heute));
}
