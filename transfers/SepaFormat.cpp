/*
 * Maps each message layout to its options-file name and its display text, and maps either text
 * back to the layout.
 */
#include "transfers/SepaFormat.h"

QString sepaFormatName(SepaFormat format)
{
    return format == SepaFormat::Pain00100109 ? QStringLiteral("pain.001.001.09") : QStringLiteral("pain.001.002.03");
}

QString sepaFormatAnzeige(SepaFormat format)
{
    return format == SepaFormat::Pain00100109 ? QStringLiteral("pain.001.001.09 (DK, ab November 2023)")
                                              : QStringLiteral("pain.001.002.03");
}

std::optional<SepaFormat> sepaFormatAusText(const QString& text)
{
    // Only an exact match of the plain name or the display entry counts, so text in other letter
    // case or with extra blanks gives nothing.
    for (const SepaFormat f : {SepaFormat::Pain00100203, SepaFormat::Pain00100109})
        if (text == sepaFormatName(f) || text == sepaFormatAnzeige(f))
            return f;
    return std::nullopt;
}
