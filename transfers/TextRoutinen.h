#pragma once

#include "common/NurZiffern.h"

#include <QString>
#include <QStringView>

// Removes the first "." and then the first "." of the result: at most two thousands dots.
QString TausenderpunkteEntfernen(QString betragsText);

// Grouped: characters 1-4, 5-8, 9-12, 13-16, 17-20 and 21-22 joined by single blanks (a German IBAN);
// a longer IBAN goes on in groups of four. Not grouped: every blank removed.
QString IBANFormatieren(QStringView iban, bool gruppiert);
// Whether iban stands exactly as IBANFormatieren(iban, true) would write it.
bool ibanGruppiert(QStringView iban);

// The SEPA amount text ("1234.50") of an amount text or of a number text with a decimal comma.
QString BetragMitPunkt(QString betragsText);

inline bool NurZiffern(const QString& text)
{
    return NurZiffern(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())));
}
