#include "app/DateneingabeBank.h"

#include "bankcheck/IbanPruefung.h"
#include "bankcodes/BLZVerzeichnis.h"
#include "transfers/TextRoutinen.h"

bool DateneingabeBank::geladen() const
{
    return m_verzeichnis.geladen;
}

QString DateneingabeBank::ibanPruefen(const QString& iban)
{
    return IBANPruefen(iban, m_verzeichnis);
}

std::optional<BankAuskunft::Bank> DateneingabeBank::nachschlagen(const QString& blz)
{
    // With the IBAN check switched off any text can get here; what is no bank code is an unknown bank,
    // not a conversion error.
    if (blz.size() != 8 || !NurZiffern(blz) || !m_verzeichnis.nachschlagen(blz, true))
        return std::nullopt;
    Bank bank;
    bank.bezKurz = m_verzeichnis.aktueller()->bezKurz;
    for (const BLZEintrag* e : m_verzeichnis.gleicheBLZabAktuellem())
        if (!e->bic.isEmpty()) {
            bank.bic = e->bic;
            break;
        }
    return bank;
}
