#include "transfers/TextRoutinen.h"

QString TausenderpunkteEntfernen(QString betragsText)
{
    for (int mal = 0; mal < 2; ++mal) {
        const qsizetype punkt = betragsText.indexOf(u'.');
        if (punkt >= 0)
            betragsText.remove(punkt, 1);
    }
    return betragsText;
}

QString IBANFormatieren(QStringView iban, bool gruppiert)
{
    QString ohneBlanks;
    ohneBlanks.reserve(iban.size());
    for (QChar c : iban)
        if (c != u' ')
            ohneBlanks += c;
    if (!gruppiert)
        return ohneBlanks;

    // Always the six pieces of a German IBAN (empty ones too); a longer foreign IBAN goes on in fours
    // instead of losing its tail.
    const qsizetype gruppen = std::max<qsizetype>(6, (iban.size() + 3) / 4);
    QString ergebnis;
    ergebnis.reserve(gruppen * 5);
    for (qsizetype g = 0; g < gruppen; ++g) {
        if (g > 0)
            ergebnis += u' ';
        ergebnis += iban.mid(g * 4, 4);
    }
    return ergebnis;
}

QString BetragMitPunkt(QString text)
{
    text = TausenderpunkteEntfernen(std::move(text));
    const qsizetype komma = text.indexOf(u',');
    if (komma >= 0)
        text[komma] = u'.';
    const qsizetype punkt = text.indexOf(u'.');
    if (punkt >= 0) {
        if (text.size() - punkt - 1 == 1)
            text += u'0';
    } else {
        text += QStringLiteral(".00");
    }
    return text;
}
