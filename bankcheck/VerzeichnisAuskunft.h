#pragma once

#include "bankcodes/BLZVerzeichnis.h"
#include "transfers/Dateneingabe.h"
#include "transfers/SepaPruefung.h"

// The bank code directory as the entry fields and the checks of a SEPA message ask it. The checks go through the
// directory's own index and leave its current record alone; the entry's lookups move the current record, so that
// the page of bank codes follows the bank typed.
class VerzeichnisAuskunft : public SepaBankAuskunft, public BankAuskunft {
public:
    explicit VerzeichnisAuskunft(BLZVerzeichnis& verzeichnis) : m_verzeichnis(verzeichnis) { }

    bool geladen() const override { return m_verzeichnis.geladen; }

    // The checks of a message.
    bool blzBekannt(QStringView blz) override;
    QString bicZurBlz(QStringView blz) override;

    // The entry fields.
    QString ibanPruefen(const QString& iban) override;
    std::optional<Bank> nachschlagen(const QString& blz) override;

private:
    // The first record of the bank code in lookup order, or nullptr.
    const BLZEintrag* erster(QStringView blz) const;
    BLZVerzeichnis& m_verzeichnis;
};
