#pragma once

#include <QDate>
#include <QString>
#include <optional>

// The days on which banks execute SEPA credit transfers: Monday to Friday except the TARGET2 closing days
// (1 January, Good Friday, Easter Monday, 1 May, 25 and 26 December).

// Easter Sunday of a Gregorian year (the computus of Gauss in the form of Lichtenberg).
QDate ostersonntag(int jahr);
bool istTarget2Feiertag(QDate datum);
bool istBankarbeitstag(QDate datum);
// The date itself when it is a bank working day, else the next one.
QDate naechsterBankarbeitstag(QDate ab);

// What is wrong with an execution date, and the date offered instead.
struct AusfuehrungsBefund {
    QString grund; // "Der 25.12.2026 ist kein Bankarbeitstag."
    QDate vorschlag;
    // "Der 25.12.2026 ist kein Bankarbeitstag. Auf Montag, 28.12.2026 verschieben?"
    QString frage() const;
};

// A date before today, or one that is no bank working day; nothing for a good date (today included: the
// bank executes it on its next working day at the latest).
std::optional<AusfuehrungsBefund> ausfuehrungsdatumPruefen(QDate datum, QDate heute);
// The same for the text of the field; nothing for a text that is no date (the writer names that one).
std::optional<AusfuehrungsBefund> ausfuehrungsdatumPruefen(const QString& datum, QDate heute);

// "Montag, 28.12.2026".
QString wochentagUndDatum(QDate datum);
