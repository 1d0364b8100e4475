#include "transfers/TextRoutinen.h"

#include "transfers/IbanFormat.h"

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
    // Written through a pointer into a string of the largest length it can need, then cut: this runs for every
    // record of a list that is loaded.
    QString ohneBlanks(iban.size(), Qt::Uninitialized);
    QChar* aus = ohneBlanks.data();
    for (QChar c : iban)
        if (c != u' ')
            *aus++ = c;
    ohneBlanks.truncate(aus - ohneBlanks.constData());
    if (!gruppiert)
        return ohneBlanks;

    // Grouped from the text without blanks: an IBAN typed in groups (or with stray blanks) is grouped anew
    // rather than torn. Always the six pieces of a German IBAN (empty ones too); a longer foreign IBAN goes on
    // in fours instead of losing its tail. Four characters, not code units: a character beyond the BMP
    // (whatever an import brought) is never cut in two.
    const QStringView zeichen(ohneBlanks);
    QString ergebnis(std::max<qsizetype>(29, zeichen.size() + zeichen.size() / 4 + 6), Qt::Uninitialized);
    aus = ergebnis.data();
    int stuecke = 1, imStueck = 0;
    for (qsizetype i = 0; i < zeichen.size();) {
        if (imStueck == 4) {
            *aus++ = u' ';
            ++stuecke;
            imStueck = 0;
        }
        const qsizetype laenge
            = zeichen[i].isHighSurrogate() && i + 1 < zeichen.size() && zeichen[i + 1].isLowSurrogate() ? 2 : 1;
        for (qsizetype k = 0; k < laenge; ++k)
            *aus++ = zeichen[i + k];
        i += laenge;
        ++imStueck;
    }
    // The six pieces are a German IBAN's; one of another country of the SEPA area ends with its last character.
    const bool auslaendisch = zeichen.size() >= 2 && !zeichen.startsWith(u"DE", Qt::CaseInsensitive)
        && ibanLaengeDesLandes(zeichen.first(2).toString().toUpper()) > 0;
    for (; stuecke < 6 && !auslaendisch; ++stuecke)
        *aus++ = u' ';
    ergebnis.truncate(aus - ergebnis.constData());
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
