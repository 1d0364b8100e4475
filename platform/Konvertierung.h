#pragma once

#include "platform/Betrag.h"
#include "platform/VeldraFehler.h"

#include <QDate>
#include <QString>

// Conversions that stop the running command with the German conversion error when the text is no value.

// "'%s' ist kein gültiger Integerwert". Decimal, optional sign and blanks; must fit 32 bits.
int StrToInt(const QString& text);

// "'%s' ist kein gültiger Gleitkommawert". German decimal comma, see Betrag::lesen.
Betrag StrToBetrag(const QString& text);

// "'%s' ist kein gültiges Datum". dd.mm.yyyy (one- or two-digit day and month, blanks around allowed).
QDate StrToDate(const QString& text);
