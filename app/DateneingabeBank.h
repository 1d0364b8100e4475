#pragma once

#include "transfers/Dateneingabe.h"

class BLZVerzeichnis;

// The bank data of the entry fields, answered from the bank code directory of the start-up.
class DateneingabeBank : public BankAuskunft {
public:
    explicit DateneingabeBank(BLZVerzeichnis& verzeichnis) : m_verzeichnis(verzeichnis) {}
    bool geladen() const override;
    QString ibanPruefen(const QString& iban) override;
    std::optional<Bank> nachschlagen(const QString& blz) override;

private:
    BLZVerzeichnis& m_verzeichnis;
};
