#pragma once

#include <QString>
#include <QStringView>

// A value from outside (a cell, a field of a file, a name) as a message quotes it: at most its first
// kMeldungswertLaenge characters, then "…"; control characters written as escapes ("\n", "\x1B", "\u202E"), so that
// a message stays one readable line and no byte of a file reaches the terminal as a command. Every message
// that names such a value takes it through here.
inline constexpr qsizetype kMeldungswertLaenge = 70;
QString wertFuerMeldung(QStringView wert);

// Only the escapes, nothing cut: for output whose values must stay whole (a table on the terminal).
QString steuerzeichenMaskieren(QStringView wert);
