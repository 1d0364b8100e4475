#pragma once

#include "bankcodes/BLZVerzeichnis.h"

#include <QDate>
#include <QString>
#include <optional>

// The Bundesbank publishes a new bank code file every three months; a directory older than that may miss
// new bank codes and still know deleted ones.

// The edition date of the loaded directory ("Bankleitzahlendatenbank Stand 01.06.2026"); nothing without one.
std::optional<QDate> verzeichnisStand(const BLZVerzeichnis& verzeichnis);

// True when the edition is more than three months old on that day.
bool verzeichnisVeraltet(QDate stand, QDate heute);

// "Das Bankleitzahlenverzeichnis (Stand 01.06.2026) ist älter als drei Monate. …", or empty while the
// directory is current, not loaded or without an edition date.
QString verzeichnisVeraltetText(const BLZVerzeichnis& verzeichnis, QDate heute);
