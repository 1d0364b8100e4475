#include "bankcheck/VerzeichnisAuskunft.h"

#include "bankcheck/IbanPruefung.h"
#include "transfers/TextRoutinen.h"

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
    const auto it
        = std::lower_bound(e.begin(), e.end(), wert, [](const BLZEintrag& a, std::int32_t b) { return a.blz < b; });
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

QString VerzeichnisAuskunft::ibanPruefen(const QString& iban)
{
    return IBANPruefen(iban, m_verzeichnis);
}

std::optional<BankAuskunft::Bank> VerzeichnisAuskunft::nachschlagen(const QString& blz)
{
    // With the IBAN check switched off any text can get here; what is no bank code is an unknown bank,
    // not a conversion error.
    if (blz.size() != 8 || !NurZiffern(blz) || !m_verzeichnis.nachschlagen(blz, true))
        return std::nullopt;
    // The record found is the first of its bank code, as for the checks: the BIC is the one they name.
    Bank bank;
    bank.bezKurz = m_verzeichnis.aktueller()->bezKurz;
    bank.bic = bicZurBlz(blz);
    return bank;
}
