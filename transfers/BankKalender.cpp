/*
 * Decides which dates are bank working days and checks an execution date against today.
 * ostersonntag feeds istTarget2Feiertag, which together with the weekday test makes
 * istBankarbeitstag. naechsterBankarbeitstag steps forward a day at a time until that test passes,
 * and ausfuehrungsdatumPruefen uses it to build the suggested date, whose question text comes from
 * wochentagUndDatum.
 */
#include "transfers/BankKalender.h"

#include "platform/Konvertierung.h"
#include "platform/VeldraFehler.h"

// The result counts 1 March as day 1: a tagImMaerz of 31 gives 1 March plus 30 days, which is 31
// March, and 33 gives 2 April.
QDate ostersonntag(int jahr)
{
    const int k = jahr / 100;
    const int m = 15 + (3 * k + 3) / 4 - (8 * k + 13) / 25;
    const int s = 2 - (3 * k + 3) / 4;
    const int a = jahr % 19;
    const int d = (19 * a + m) % 30;
    const int r = (d + a / 11) / 29;
    const int og = 21 + d - r;
    const int sz = 7 - (jahr + jahr / 4 + s) % 7;
    const int oe = 7 - (og - sz) % 7;
    const int tagImMaerz = og + oe; // 22 to 56: days counted from 1 March
    return QDate(jahr, 3, 1).addDays(tagImMaerz - 1);
}

bool istTarget2Feiertag(QDate datum)
{
    const int tag = datum.day(), monat = datum.month();
    if ((monat == 1 && tag == 1) || (monat == 5 && tag == 1) || (monat == 12 && (tag == 25 || tag == 26)))
        return true;
    // Good Friday and Easter Monday lie in March or April, so every other month skips the Easter
    // computation.
    if (monat < 3 || monat > 4)
        return false;
    const QDate ostern = ostersonntag(datum.year());
    return datum == ostern.addDays(-2) || datum == ostern.addDays(1);
}

bool istBankarbeitstag(QDate datum)
{
    return datum.dayOfWeek() <= 5 && !istTarget2Feiertag(datum);
}

QDate naechsterBankarbeitstag(QDate ab)
{
    QDate d = ab;
    while (!istBankarbeitstag(d))
        d = d.addDays(1);
    return d;
}

QString wochentagUndDatum(QDate datum)
{
    static const char* const tage[] = {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"};
    return QString::fromUtf8(tage[datum.dayOfWeek() - 1]) + QStringLiteral(", ")
        + datum.toString(QStringLiteral("dd.MM.yyyy"));
}

QString AusfuehrungsBefund::frage() const
{
    return grund + QStringLiteral(" Auf ") + wochentagUndDatum(vorschlag) + QStringLiteral(" verschieben?");
}

std::optional<AusfuehrungsBefund> ausfuehrungsdatumPruefen(QDate datum, QDate heute)
{
    const QString text = datum.toString(QStringLiteral("dd.MM.yyyy"));
    // A past date gets a suggestion counted from today, not from the date itself. A non-working
    // date in the future gets the next working day on or after that date.
    if (datum < heute)
        return AusfuehrungsBefund{QStringLiteral("Der %1 liegt in der Vergangenheit.").arg(text),
                                  naechsterBankarbeitstag(heute)};
    if (!istBankarbeitstag(datum))
        return AusfuehrungsBefund{QStringLiteral("Der %1 ist kein Bankarbeitstag.").arg(text),
                                  naechsterBankarbeitstag(datum)};
    return std::nullopt;
}

std::optional<AusfuehrungsBefund> ausfuehrungsdatumPruefen(const QString& datum, QDate heute)
{
    QDate d;
    try {
        d = StrToDate(datum);
    } catch (const VeldraFehler&) {
        return std::nullopt;
    }
    return ausfuehrungsdatumPruefen(d, heute);
}
