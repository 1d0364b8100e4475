#include "platform/Betrag.h"

#include <limits>

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// Ten-thousandths rounded to whole cents, halves away from zero.
void aufCentGerundet(std::int64_t wert, bool& negativ, std::uint64_t& betragCent)
{
    negativ = wert < 0;
    const std::uint64_t u = negativ ? std::uint64_t(0) - std::uint64_t(wert) : std::uint64_t(wert);
    betragCent = u / 100 + (u % 100 >= 50 ? 1 : 0);
}

} // namespace

std::optional<Betrag> Betrag::lesen(QStringView text)
{
    text = text.trimmed();
    qsizetype i = 0;
    bool negativ = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negativ = text[i] == u'-';
        ++i;
    }
    std::uint64_t ganz = 0;
    int ganzStellen = 0, nachStellen = 0;
    std::uint64_t nach = 0; // first four decimals
    int rundungsZiffer = -1;
    bool komma = false;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u',' && !komma) {
            komma = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int z = c - u'0';
        if (!komma) {
            if (ganz > (std::uint64_t(kMax) / 10000 - z) / 10)
                return std::nullopt;
            ganz = ganz * 10 + z;
            ++ganzStellen;
        } else {
            if (nachStellen < 4)
                nach = nach * 10 + z;
            else if (nachStellen == 4)
                rundungsZiffer = z;
            ++nachStellen;
        }
    }
    if (ganzStellen + nachStellen == 0)
        return std::nullopt;
    for (int s = nachStellen; s < 4; ++s)
        nach *= 10;
    std::uint64_t wert = ganz * 10000 + nach + (rundungsZiffer >= 5 ? 1 : 0);
    if (wert > std::uint64_t(kMax))
        return std::nullopt;
    return ausZehntausendsteln(negativ ? -std::int64_t(wert) : std::int64_t(wert));
}

QString Betrag::alsBetragsText() const
{
    bool negativ;
    std::uint64_t cent;
    aufCentGerundet(m_wert, negativ, cent);
    const QString ganz = QString::number(cent / 100);
    QString text;
    text.reserve(ganz.size() + ganz.size() / 3 + 4);
    if (negativ && cent != 0)
        text += u'-';
    for (qsizetype i = 0; i < ganz.size(); ++i) {
        if (i > 0 && (ganz.size() - i) % 3 == 0)
            text += u'.';
        text += ganz[i];
    }
    text += u',';
    const unsigned rest = unsigned(cent % 100);
    text += QChar(u'0' + rest / 10);
    text += QChar(u'0' + rest % 10);
    return text;
}

QString Betrag::kuerzesteForm() const
{
    const bool negativ = m_wert < 0;
    const std::uint64_t u = negativ ? std::uint64_t(0) - std::uint64_t(m_wert) : std::uint64_t(m_wert);
    QString text = (negativ ? QStringLiteral("-") : QString()) + QString::number(u / 10000);
    std::uint64_t nach = u % 10000;
    if (nach != 0) {
        int stellen = 4;
        while (nach % 10 == 0) {
            nach /= 10;
            --stellen;
        }
        text += u',' + QString::number(nach).rightJustified(stellen, u'0');
    }
    return text;
}

QString Betrag::alsSepaText() const
{
    bool negativ;
    std::uint64_t cent;
    aufCentGerundet(m_wert, negativ, cent);
    return (negativ && cent != 0 ? QStringLiteral("-") : QString()) + QString::number(cent / 100) + u'.'
           + QString::number(cent % 100).rightJustified(2, u'0');
}

bool Betrag::addieren(Betrag b)
{
    std::int64_t ergebnis;
    if (__builtin_add_overflow(m_wert, b.m_wert, &ergebnis))
        return false;
    m_wert = ergebnis;
    return true;
}
