#pragma once

#include <QString>
#include <optional>

// The message layouts the writer knows. pain.001.002.03 stays the default; the German banks take ISO version
// 09 (the DK subset GBIC_4) since November 2023, and many take nothing else.
enum class SepaFormat { Pain00100203, Pain00100109 };

// "pain.001.002.03", "pain.001.001.09": the name in the options file and on the command line.
QString sepaFormatName(SepaFormat format);
// The entry of the selection "SEPA-Format" on the page "Optionen".
QString sepaFormatAnzeige(SepaFormat format);
// From a name or a display text; nothing for any other text.
std::optional<SepaFormat> sepaFormatAusText(const QString& text);
