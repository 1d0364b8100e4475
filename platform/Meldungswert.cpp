/*
 * Prepares outside text for messages. anhaengen copies the text and writes control characters and
 * lone surrogate halves as escapes. wertFuerMeldung first cuts the text to kMeldungswertLaenge
 * UTF-16 units and marks the cut with an ellipsis.
 */
#include "platform/Meldungswert.h"

namespace {

// Characters that move the cursor, change the terminal's state or turn the direction of the text.
bool istSteuerzeichen(char16_t c)
{
    // C0 controls, and DEL through the C1 range, are caught by their code range before the
    // category check.
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return true;
    switch (QChar::category(char32_t(c))) {
    case QChar::Other_Format: // bidirectional overrides and the like
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return true;
    default: return false;
    }
}

void anhaengen(QString& ziel, QStringView wert)
{
    for (qsizetype i = 0; i < wert.size(); ++i) {
        const char16_t c = wert[i].unicode();
        // A complete surrogate pair is copied as it stands; a half without its partner falls
        // through and is escaped.
        if (QChar::isHighSurrogate(c) && i + 1 < wert.size() && QChar::isLowSurrogate(wert[i + 1].unicode())) {
            ziel += wert[i];
            ziel += wert[++i];
            continue;
        }
        if (QChar::isSurrogate(c) || istSteuerzeichen(c)) {
            switch (c) {
            case u'\n': ziel += QStringLiteral("\\n"); break;
            case u'\r': ziel += QStringLiteral("\\r"); break;
            case u'\t': ziel += QStringLiteral("\\t"); break;
            default:
                ziel += (c < 0x100 ? QStringLiteral("\\x") : QStringLiteral("\\u"))
                    + QString::number(c, 16).toUpper().rightJustified(c < 0x100 ? 2 : 4, u'0');
            }
            continue;
        }
        ziel += wert[i];
    }
}

} // namespace

QString wertFuerMeldung(QStringView wert)
{
    qsizetype laenge = wert.size();
    bool gekuerzt = false;
    if (laenge > kMeldungswertLaenge) {
        laenge = kMeldungswertLaenge;
        // A surrogate pair is one character: never cut between its halves.
        if (QChar::isHighSurrogate(wert[laenge - 1].unicode()))
            --laenge;
        gekuerzt = true;
    }
    QString ergebnis;
    // The extra unit is for the ellipsis; escapes can still make the string grow.
    ergebnis.reserve(laenge + 1);
    anhaengen(ergebnis, wert.first(laenge));
    if (gekuerzt)
        ergebnis += u'…';
    return ergebnis;
}

QString steuerzeichenMaskieren(QStringView wert)
{
    QString ergebnis;
    ergebnis.reserve(wert.size());
    anhaengen(ergebnis, wert);
    return ergebnis;
}
