#include "bankcheck/VerzeichnisAuskunft.h"

#include <algorithm>

const BLZEintrag* VerzeichnisAuskunft::erster(QStringView blz) const
{
    if (blz.size() != 8)
        return nullptr;
    std::int32_t wert = 0;
    for (QChar c : blz) {
        if (c < u'0' || c > u'9')
            return nullptr;
        wert = wert * 10 + (c.unicode() - u'0');
    }
    const std::vector<BLZEintrag>& e = m_verzeichnis.eintraege();
    const auto it = std::lower_bound(e.begin(), e.end(), wert, [](const BLZEintrag& a, std::int32_t b) { return a.blz < b; });
    return it != e.end() && it->blz == wert ? &*it : nullptr;
}

bool VerzeichnisAuskunft::blzBekannt(QStringView blz)
{
    return erster(blz) != nullptr;
}

QString VerzeichnisAuskunft::bicZurBlz(QStringView blz)
{
    const BLZEintrag* e = erster(blz);
    if (!e)
        return {};
    const std::vector<BLZEintrag>& alle = m_verzeichnis.eintraege();
    for (auto it = alle.begin() + (e - alle.data()); it != alle.end() && it->blz == e->blz; ++it)
        if (!it->bic.isEmpty())
            return it->bic;
    return {};
}
