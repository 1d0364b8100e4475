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

// The amount rule of the list (Betrag::ausBetragsText). Throws kBetragsFehler with the text.
Betrag betragsText(const QString& text);
// "'%1' ist kein gültiger Betrag (deutsche Schreibweise, z. B. 1.234,56)": the message of a refused amount;
// callers put the file line or record in front.
QString betragsFehler(const QString& text);

// "'%s' ist kein gültiges Datum". dd.mm.yyyy (one- or two-digit day and month, blanks around allowed).
QDate StrToDate(const QString& text);

// A count as the user reads it, with thousands points: "13.877".
QString anzahlText(qint64 anzahl);
// "1 Datensatz", "13.877 Datensätze".
QString datensaetzeText(qint64 anzahl);
