#include "transfers/TextRoutinen.h"

#include "transfers/IbanFormat.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cstring>

QString TausenderpunkteEntfernen(QString betragsText)
{
    for (int mal = 0; mal < 2; ++mal) {
        const qsizetype punkt = betragsText.indexOf(u'.');
        if (punkt >= 0)
            betragsText.remove(punkt, 1);
    }
    return betragsText;
}

namespace {

// Room for any IBAN on the stack: this runs for every record of a list that is loaded.
using IbanZeichen = QVarLengthArray<QChar, 48>;

void ohneBlanksSchreiben(QStringView iban, IbanZeichen& aus)
{
    aus.resize(iban.size());
    QChar* p = aus.data();
    for (QChar c : iban)
        if (c != u' ')
            *p++ = c;
    aus.resize(p - aus.data());
}

// Grouped from the text without blanks: an IBAN typed in groups (or with stray blanks) is grouped anew
// rather than torn. Always the six pieces of a German IBAN (empty ones too); a longer foreign IBAN goes on
// in fours instead of losing its tail. Four characters, not code units: a character beyond the BMP
// (whatever an import brought) is never cut in two.
void gruppiertSchreiben(QStringView zeichen, IbanZeichen& aus)
{
    aus.resize(std::max<qsizetype>(29, zeichen.size() + zeichen.size() / 4 + 6));
    QChar* p = aus.data();
    int stuecke = 1;
    const qsizetype n = zeichen.size();
    if (std::none_of(zeichen.begin(), zeichen.end(), [](QChar c) { return c.isSurrogate(); })) {
        // The common case: every code unit a character, four at a time.
        for (qsizetype i = 0; i < n; i += 4) {
            if (i > 0) {
                *p++ = u' ';
                ++stuecke;
            }
            const qsizetype k = std::min<qsizetype>(4, n - i);
            std::memcpy(p, zeichen.data() + i, std::size_t(k) * sizeof(QChar));
            p += k;
        }
    } else {
        int imStueck = 0;
        for (qsizetype i = 0; i < n;) {
            if (imStueck == 4) {
                *p++ = u' ';
                ++stuecke;
                imStueck = 0;
            }
            const qsizetype laenge
                = zeichen[i].isHighSurrogate() && i + 1 < n && zeichen[i + 1].isLowSurrogate() ? 2 : 1;
            for (qsizetype k = 0; k < laenge; ++k)
                *p++ = zeichen[i + k];
            i += laenge;
            ++imStueck;
        }
    }
    // The six pieces are a German IBAN's; one of another country of the SEPA area ends with its last character.
    const bool auslaendisch = zeichen.size() >= 2 && !zeichen.startsWith(u"DE", Qt::CaseInsensitive)
        && ibanLaengeDesLandes(zeichen.first(2).toString().toUpper()) > 0;
    for (; stuecke < 6 && !auslaendisch; ++stuecke)
        *p++ = u' ';
    aus.resize(p - aus.data());
}

} // namespace

QString IBANFormatieren(QStringView iban, bool gruppiert)
{
    IbanZeichen ohne;
    ohneBlanksSchreiben(iban, ohne);
    if (!gruppiert)
        return QString(ohne.constData(), ohne.size());
    IbanZeichen aus;
    gruppiertSchreiben(QStringView(ohne.constData(), ohne.size()), aus);
    return QString(aus.constData(), aus.size());
}

bool ibanGruppiert(QStringView iban)
{
    // A German IBAN in its six pieces, as nearly every list holds it, without writing it out again.
    if (iban.size() == 27 && iban.startsWith(u"DE", Qt::CaseInsensitive)) {
        bool so = true;
        for (qsizetype i = 0; i < 27 && so; ++i)
            so = (i % 5 == 4) == (iban[i] == u' ') && !iban[i].isSurrogate();
        if (so)
            return true;
    }
    IbanZeichen ohne, aus;
    ohneBlanksSchreiben(iban, ohne);
    gruppiertSchreiben(QStringView(ohne.constData(), ohne.size()), aus);
    return QStringView(aus.constData(), aus.size()) == iban;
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
