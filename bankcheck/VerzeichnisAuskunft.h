#pragma once

#include "bankcodes/BLZVerzeichnis.h"
#include "transfers/SepaPruefung.h"

// The bank data for the checks of a SEPA message, answered from the bank code directory. Lookups go through
// the directory's own index and leave its current record alone.
class VerzeichnisAuskunft : public SepaBankAuskunft {
public:
    explicit VerzeichnisAuskunft(const BLZVerzeichnis& verzeichnis) : m_verzeichnis(verzeichnis) {}

    bool geladen() const override { return m_verzeichnis.geladen; }
    bool blzBekannt(QStringView blz) override;
    QString bicZurBlz(QStringView blz) override;

private:
    // The first record of the bank code in lookup order, or nullptr.
    const BLZEintrag* erster(QStringView blz) const;
    const BLZVerzeichnis& m_verzeichnis;
};
