/*
 * Euro amounts are kept as signed counts of ten-thousandths and moved to and from text here. Three
 * readers cover three input rules: free German decimals with rounding, the list's strict amount
 * rule with thousands points, and SEPA decimals that must not round. Every writer except
 * kuerzesteForm first rounds to whole cents through aufCentGerundet. The writers fill fixed
 * buffers from the back. addieren detects 64-bit overflow, returns false and leaves the value
 * unchanged.
 */
#include "platform/Betrag.h"

#include <limits>

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// Ten-thousandths rounded to whole cents, halves away from zero.
void aufCentGerundet(std::int64_t wert, bool& negativ, std::uint64_t& betragCent)
{
    negativ = wert < 0;
    // Negating in unsigned arithmetic gives the magnitude of every int64 value, the minimum
    // included, without signed overflow.
    const std::uint64_t u = negativ ? std::uint64_t(0) - std::uint64_t(wert) : std::uint64_t(wert);
    // The magnitude is rounded, so halves go away from zero for both signs: 12350 gives 124 cents,
    // 12349 gives 123, and -12350 gives 124 with negativ set.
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
            // Only the first four decimals count and the fifth decides the rounding; later digits
            // are checked but ignored. "1,23456" gives nach 2345, rundungsZiffer 6 and 12346.
            if (nachStellen < 4)
                nach = nach * 10 + z;
            else if (nachStellen == 4)
                rundungsZiffer = z;
            ++nachStellen;
        }
    }
    // Rejects an empty text, a lone sign and a lone ",".
    if (ganzStellen + nachStellen == 0)
        return std::nullopt;
    for (int s = nachStellen; s < 4; ++s)
        nach *= 10;
    std::uint64_t wert = ganz * 10000 + nach + (rundungsZiffer >= 5 ? 1 : 0);
    // The decimals and the rounding step can still push a value near the limit past kMax.
    if (wert > std::uint64_t(kMax))
        return std::nullopt;
    return ausZehntausendsteln(negativ ? -std::int64_t(wert) : std::int64_t(wert));
}

namespace {

// Up to twelve integer digits: the largest amount a transfer may carry has nine, and the total of a list
// stays far inside the range.
constexpr int kMaxGanzStellen = 12;

} // namespace

std::optional<Betrag> Betrag::ausBetragsText(QStringView text)
{
    text = text.trimmed();
    qsizetype i = 0;
    std::int64_t ganz = 0;
    int stellen = 0; // integer digits read
    int gruppe = 0; // digits since the last thousands point (or the start)
    bool punkt = false; // a thousands point was read
    // The loop stops at the first ",", which hands over to the decimal part.
    for (; i < text.size() && text[i] != u','; ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'.') {
            // A point must follow a group of one to three digits (the first) or exactly three (the others).
            if (gruppe == 0 || gruppe > 3 || (punkt && gruppe != 3))
                return std::nullopt;
            punkt = true;
            gruppe = 0;
            continue;
        }
        if (c < u'0' || c > u'9' || ++stellen > kMaxGanzStellen)
            return std::nullopt;
        ganz = ganz * 10 + (c - u'0');
        ++gruppe;
    }
    // With points, the last group must also have exactly three digits, so "1.5" and "12.50" are
    // refused.
    if (punkt ? gruppe != 3 : gruppe > kMaxGanzStellen)
        return std::nullopt;
    std::int64_t nach = 0;
    int nachStellen = 0;
    if (i < text.size()) { // the comma
        for (++i; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9' || ++nachStellen > 2)
                return std::nullopt;
            nach = nach * 10 + (c - u'0');
        }
        if (stellen == 0 && nachStellen == 0)
            return std::nullopt; // a lone ","
    } else if (stellen == 0) {
        return std::nullopt;
    }
    // Pads to cents: "3,5" gives nach 50 and 350 cents.
    for (int s = nachStellen; s < 2; ++s)
        nach *= 10;
    return ausCent(ganz * 100 + nach);
}

std::optional<Betrag> Betrag::ausSepaText(QStringView text)
{
    text = text.trimmed();
    const qsizetype punkt = text.indexOf(u'.');
    const QStringView ganzTeil = punkt < 0 ? text : text.first(punkt);
    const QStringView nachTeil = punkt < 0 ? QStringView() : text.sliced(punkt + 1);
    // ".5" passes as 50 cents and "5." as 500 cents; only a text without digits on both sides of
    // the point is refused.
    if (ganzTeil.size() > kMaxGanzStellen || (ganzTeil.isEmpty() && nachTeil.isEmpty()))
        return std::nullopt;
    std::int64_t cent = 0;
    for (QChar c : ganzTeil) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        cent = cent * 10 + (c.unicode() - u'0');
    }
    cent *= 100;
    for (qsizetype k = 0; k < nachTeil.size(); ++k) {
        const char16_t c = nachTeil[k].unicode();
        // Decimals from the third on must be zeros: "12.500" reads, "12.505" is refused. A second
        // "." fails the digit test.
        if (c < u'0' || c > u'9' || (k >= 2 && c != u'0'))
            return std::nullopt;
        if (k == 0)
            cent += (c - u'0') * 10;
        else if (k == 1)
            cent += c - u'0';
    }
    return ausCent(cent);
}

QString Betrag::alsBetragsText() const
{
    bool negativ;
    std::uint64_t cent;
    aufCentGerundet(m_wert, negativ, cent);
    // Written back to front into a buffer, so that a text costs one allocation: an import formats 100,000.
    char16_t puffer[40];
    char16_t* const ende = puffer + 40;
    char16_t* p = ende;
    const unsigned rest = unsigned(cent % 100);
    *--p = char16_t(u'0' + rest % 10);
    *--p = char16_t(u'0' + rest / 10);
    *--p = u',';
    std::uint64_t ganz = cent / 100;
    int stellen = 0;
    do {
        // A dot goes in before every fourth, seventh, … digit counted from the right: 123456789
        // cents gives "1.234.567,89".
        if (stellen > 0 && stellen % 3 == 0)
            *--p = u'.';
        *--p = char16_t(u'0' + ganz % 10);
        ganz /= 10;
        ++stellen;
    } while (ganz > 0);
    // The sign depends on the rounded cents, so -40 ten-thousandths writes as "0,00" without "-".
    if (negativ && cent != 0)
        *--p = u'-';
    return QString(reinterpret_cast<const QChar*>(p), ende - p);
}

QString Betrag::kuerzesteForm() const
{
    const bool negativ = m_wert < 0;
    const std::uint64_t u = negativ ? std::uint64_t(0) - std::uint64_t(m_wert) : std::uint64_t(m_wert);
    QString text = (negativ ? QStringLiteral("-") : QString()) + QString::number(u / 10000);
    std::uint64_t nach = u % 10000;
    if (nach != 0) {
        int stellen = 4;
        // Trailing zeros are stripped from the four decimals and the width shrinks with them:
        // 125000 gives "12,5", and 50 gives "0,005" after padding to three places.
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
    return QString::fromLatin1(alsSepaZiffern().ansicht());
}

Betrag::SepaZiffern Betrag::alsSepaZiffern() const
{
    bool negativ;
    std::uint64_t cent;
    aufCentGerundet(m_wert, negativ, cent);
    SepaZiffern z;
    // From the back: the two decimals, the point, the whole euros, the sign.
    const auto ziffer = [&](std::uint64_t v) { z.text[--z.anfang] = char('0' + v); };
    ziffer(cent % 10);
    ziffer(cent / 10 % 10);
    z.text[--z.anfang] = '.';
    std::uint64_t euro = cent / 100;
    do {
        ziffer(euro % 10);
        euro /= 10;
    } while (euro > 0);
    if (negativ && cent != 0)
        z.text[--z.anfang] = '-';
    return z;
}

bool Betrag::addieren(Betrag b)
{
    std::int64_t ergebnis;
    // On overflow m_wert keeps its old value.
    if (__builtin_add_overflow(m_wert, b.m_wert, &ergebnis))
        return false;
    m_wert = ergebnis;
    return true;
}
